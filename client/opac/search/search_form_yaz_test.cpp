// The Search window on yaz-ztest, a Z39.50 server that is not the system's
// own (its entry marked GenericZ3950): a keyword search goes out with the
// attributes such a server takes and its hits reach the result list.

#include <gtest/gtest.h>

#include "client/opac/opac_commands.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/search_form.h"
#include "client/opac/search/search_form_test_support.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/connection/connection_test_support.h"
#include "client/protocol/init_messages.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui::testing;

// Runs the window inside the test application rather than on a real display. Its LogIn stands in
// for the environment's own, which sends a user and password and fails unless the OPAC parameters
// load.
class SearchFormYazTest : public TUiTest {
protected:
    void SetUp() override
    {
        // The base class brings up the application first, because the environment creates a module
        // owned by it.
        TUiTest::SetUp();
        env_ = std::make_unique<opac_test::TSearchFormTestEnvironment>();
        InstallOPACSearchForm();
    }
    void TearDown() override
    {
        if (TOPACResultSetForm::Instance()) ui::TComponent::Free(TOPACResultSetForm::Instance());
        // The message module belongs to the application, so it is freed before the base class
        // takes the application down. FreeModules clears its pointer, which makes the second call
        // from the environment's destructor harmless.
        env_->FreeModules();
        TUiTest::TearDown();
        SetOPACSearchPageOpener(nullptr);
        env_.reset();
    }
    // Logged in as the program does for a server of another kind: no
    // parameters are asked for.
    TConnection* LogIn(int port)
    {
        TConnectionSettings entry;
        entry.Name = "Outside";
        entry.Info = "Outside service";
        entry.Address = "127.0.0.1";
        entry.Port = port;
        entry.DefaultDatabase = "Default";
        entry.GenericZ3950 = true;
        TConnection* connection = env_->Handler.AddConnection(entry, false);
        env_->Handler.SetCurrentConnection(connection);
        // Any answer other than a connect record counts as a refusal.
        if (!dynamic_cast<TXarConnect*>(connection->OpenSession().get())) return nullptr;
        TXarInitializeRequest init(connection);
        // The same option bits as in the environment's LogIn, with scan, bit 7, always asked for.
        for (int bit : {0, 1, 7, 10, 8, 6}) init.SetBit(bit, 2, true);
        connection->SendRequest(init);
        return connection->IsInitialized() ? connection : nullptr;
    }

    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
};

TEST_F(SearchFormYazTest, AKeywordSearchOnAnOutsideServerShowsItsHits)
{
    connection_test::TYazZtest server;
    if (!server.Start()) GTEST_SKIP() << "yaz-ztest is not available";
    TConnection* connection = LogIn(server.GetPort());
    ASSERT_NE(connection, nullptr);
    // Guards the point of the test: on the system's own kind of server the search would prove
    // nothing about outside ones.
    ASSERT_NE(connection->GetServerKind(), skHalvex);

    OpenOPACSearchPage(120);
    ProcessEvents();
    TOPACSearchForm* form = TOPACSearchForm::Instance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->KeywordTab);
    // LogIn loaded no parameters, so the list of types has to be filled without them.
    EXPECT_GT(form->FirstTypeCombo->GetItems().GetCount(), 0) << "a search type to search with";
    form->SetSearchTerm("computer");
    form->SearchBtn->Click();
    ProcessEvents();
    // The streamed part is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(env_->UI->Errors.empty()) << env_->UI->Errors.front();
    ASSERT_NE(TOPACResultSetForm::Instance(), nullptr) << "no result list";
    EXPECT_GT(TOPACResultSetForm::Instance()->GetManager()->GetCount(), 0);
}

}  // namespace
}  // namespace halvex
