// "Add Digital Content" on the stand-in library server and the repository
// stand-in: a title without a link gets one and is saved, a title with one
// opens its page without creating anything, and a repository that refuses
// leaves the title alone. The demo parameters give librarians the
// repository and clerks none.

#include "client/cat/digital_content.h"

#include <gtest/gtest.h>

#include <list>

#include "client/cat/cat_test_support.h"
#include "client/cat/digital_content_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

class DigitalContentTest : public ui::testing::TUiTest, protected cat_test::TRepositoryStandIn {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        server::testing::TClient::Register();
        services_ = std::make_shared<cat_test::TFakeCatalogueServices>();
        SetCatalogueServices(services_);
        StartRepository();
    }
    void TearDown() override
    {
        StopRepository();
        SetCatalogueServices(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handlers_.clear();
        SetMARCRecordFactory(nullptr);
        TUiTest::TearDown();
    }
    TConnection* LogIn(const std::string& user, const std::string& password)
    {
        // A handler holds one connection to a server.
        TConnectionHandler& handler = handlers_.emplace_back();
        SetConnectionHandler(&handler);
        TConnection* connection = server::testing::LogIn(handler, server_.Port(), user, password);
        connection->RequestParameters(pkGeneral, {});
        handler.SetCurrentConnection(connection);
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        return connection;
    }
    // A stored title as the record view holds it.
    TPartialPtr<TMARCRec> Title(TConnection* connection, const std::string& title, bool linked)
    {
        server::TIsoRecord iso;
        iso.Leader = "00000nam a2200000 a 4500";
        iso.Set("245", server::DataField("10", {{'a', title}}));
        if (linked) iso.Set("856", server::DataField("1 ", {{'i', "FENRA"}, {'w', "demo:77"}}));
        const int64_t id = server_.Catalogue().StoreRecord(-1, server::BuildIso(iso));
        TPartialPtr<TMARCRec> record =
            TMARCRecFactory::CreateRecord(server_.Catalogue().GetRecord(id), "1.2.840.10003.5.10");
        record->SetOwner(connection);
        record->SetInDatabase(true);
        ids_.push_back(id);
        return record;
    }
    std::optional<server::TIsoRecord> Stored(size_t index) { return server::ParseIso(server_.Catalogue().GetRecord(ids_[index])); }

    server::testing::TTestServer server_;
    std::list<TConnectionHandler> handlers_;
    std::shared_ptr<cat_test::TFakeCatalogueServices> services_;
    std::vector<int64_t> ids_;
};

TEST_F(DigitalContentTest, ATitleWithoutALinkGetsOneSavedAndItsPageOpens)
{
    TConnection* alice = LogIn("alice", "secret");
    TPartialPtr<TMARCRec> record = Title(alice, "Digitised title", false);
    int refreshes = 0;
    EXPECT_TRUE(AddDigitalContent(*record, nullptr, [&refreshes] { ++refreshes; }));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(services_->messages.empty());
    const std::optional<server::TIsoRecord> stored = Stored(0);
    ASSERT_TRUE(stored);
    const server::TIsoField* link = stored->Find("856");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Data.substr(0, 2), "1 ");
    EXPECT_EQ(stored->Subfield("856", 'i'), "FENRA");
    EXPECT_EQ(stored->Subfield("856", 'w'), "demo:1");
    EXPECT_EQ(opened_, std::vector<std::string>{base_ + "fenra/access/manager/Repository/demo%3A1"});
}

TEST_F(DigitalContentTest, ATitleWithALinkOpensItsPageWithoutCreatingAnything)
{
    TConnection* alice = LogIn("alice", "secret");
    TPartialPtr<TMARCRec> record = Title(alice, "Linked title", true);
    EXPECT_FALSE(AddDigitalContent(*record, nullptr, nullptr));
    EXPECT_EQ(repository_.GetCreatedCount(), 0);
    EXPECT_EQ(opened_, std::vector<std::string>{base_ + "fenra/access/manager/Repository/demo%3A77"});
}

TEST_F(DigitalContentTest, ARefusingRepositoryLeavesTheTitleAlone)
{
    TConnection* alice = LogIn("alice", "secret");
    TPartialPtr<TMARCRec> record = Title(alice, "Unlucky title", false);
    password_ = "wrong";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kDigitalContentFailedText);
    EXPECT_FALSE(AddDigitalContent(*record, nullptr, nullptr));
    Responder().VerifyAndClear();
    EXPECT_EQ(Stored(0)->Find("856"), nullptr);
    EXPECT_EQ(record->FindTag(856, 0), nullptr);
    EXPECT_TRUE(opened_.empty());
}

TEST_F(DigitalContentTest, TheDemoParametersGiveLibrariansTheRepository)
{
    LogIn("alice", "secret");
    EXPECT_EQ(TFenraParams::GetURL(), "http://127.0.0.1:2102/");
    EXPECT_EQ(TFenraParams::GetUserName(), "fenra");
    EXPECT_TRUE(TFenraParams::IsConfigured());
    LogIn("bob", "builder");
    EXPECT_FALSE(TFenraParams::IsConfigured());
}

TEST_F(DigitalContentTest, DeletingALinkedTitleSetsItsObjectInactive)
{
    TConnection* alice = LogIn("alice", "secret");
    TPartialPtr<TMARCRec> record = Title(alice, "To be withdrawn", false);
    ASSERT_TRUE(AddDigitalContent(*record, nullptr, nullptr));
    SetCatalogueServices(nullptr);  // the stand-in's own withdrawal
    CatalogueServices().WithdrawRepositoryObject("demo:1");
    CatalogueServices().WithdrawRepositoryObject("demo:404");
    EXPECT_EQ(repository_.GetInactive(), std::set<std::string>{"demo:1"});
}

}  // namespace
}  // namespace halvex
