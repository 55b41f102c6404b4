// The View Record window on yaz-ztest, a server that is not the system's
// own: records are fetched again in element set "F" when paging.

#include <gtest/gtest.h>

#include "client/cat/items/item_record.h"
#include "client/shell/data_modules.h"
#include "client/protocol/cat/extended_services.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/record_view/record_view_test_support.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using namespace ui::testing;

// Pages the record view through a search on a local yaz-ztest process and counts the fetches. The
// test sets up the connection itself: a handler, a session, an initialize request, then a term
// search. Its manager is wrapped in a counting one, which the form is given, so fetches can be
// checked by position and element set. The process-wide settings made at the start are undone at
// the end.
class RecordViewYazTest : public TUiTest {};

TEST_F(RecordViewYazTest, PagingOnAForeignServerFetchesEachRecordInF)
{
    connection_test::TYazZtest server;
    // Skipping returns here, before a global has been changed, so there is nothing to undo.
    if (!server.Start()) GTEST_SKIP() << "yaz-ztest is not available";
    server::testing::TTempDir config;
    setenv("HALVEX_CONFIG_DIR", config.Path().c_str(), 1);
    auto ui = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(ui);
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    {
        // The handler lives in an inner block, so it is destroyed while the record factory and the
        // search UI are still set.
        TConnectionHandler handler;
        TConnectionSettings entry;
        entry.Name = "ztest";
        entry.Address = "127.0.0.1";
        entry.Port = server.GetPort();
        entry.DefaultDatabase = "Default";
        TConnection* connection = handler.AddConnection(entry, true);
        ASSERT_NE(dynamic_cast<TXarConnect*>(connection->OpenSession().get()), nullptr);
        TXarInitializeRequest init(connection);
        init.SetString(1, "Halvex-Client");
        connection->SendRequest(init);
        ASSERT_NE(connection->GetInitializeResponse(), nullptr);
        ASSERT_NE(connection->GetServerKind(), 0);

        auto inner = TTitlesSearchManager::Create(
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 5, 4, "computer"), false, -1);
        // Made on the inner manager before the wrapper exists, so this fetch is not counted.
        inner->GetMARCRecord(1);
        // More than three hits are needed for paging as far as position 3.
        ASSERT_GT(inner->GetCount(), 3) << (ui->Errors.empty() ? "" : ui->Errors[0]);
        auto manager = std::make_shared<record_view_test::TCountingSearchManager>(inner);
        TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
        form->SetSearch(manager, 1, false);
        // Two presses, for positions 2 and 3, since the form starts at 1.
        for (int position = 2; position <= 3; ++position) PressKey(form, ui::vk::Next);
        EXPECT_EQ(form->GetPosition(), 3);
        for (int position = 1; position <= 3; ++position) {
            EXPECT_EQ(manager->Count(position, "FA"), 0) << position;
            // At most one, not exactly one, because a record may already be there in full without
            // a counted fetch.
            EXPECT_LE(manager->Count(position, "F"), 1) << position;
            ASSERT_NE(manager->GetRecord(position), nullptr);
            EXPECT_TRUE(manager->GetRecord(position)->GetFullRecord()) << position;
        }
        EXPECT_NE(form->GetCurrentMARCRecord(), nullptr);
        EXPECT_EQ(form->BiblioPositionLabel->GetCaption(), "3 / " + std::to_string(manager->GetCount()));
        // A foreign server's record may be edited; its MARC tab is there.
        EXPECT_TRUE(form->VisiblePages()[rvpMARC]);
        EXPECT_TRUE(form->EditButton->GetEnabled());
        EXPECT_FALSE(form->RequestBibButton->GetEnabled());
        // The form is freed first, then the wrapper, then the manager inside it. All of them
        // depend on the connection, which has to last until they are gone.
        ui::TComponent::Free(form);
        manager.reset();
        inner.reset();
    }
    SetMARCRecordFactory(nullptr);
    SetSearchUI(nullptr);
    unsetenv("HALVEX_CONFIG_DIR");
}

}  // namespace
}  // namespace halvex
