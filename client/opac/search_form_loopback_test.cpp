// The Search window against the stand-in server on loopback: every page
// searches the server and reaches the window its search leads to, a server
// without scan opens the window on the keyword page, another server's kind
// hides the Heading page, and the ISSN register's user gets its page.

#include <gtest/gtest.h>

#include "client/data_modules.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/result_set_form.h"
#include "client/opac/search_filters.h"
#include "client/opac/search_form.h"
#include "client/opac/search_form_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/opac_record.h"
#include "client/protocol/search/search_test_support.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using namespace ui::testing;

class SearchFormLoopbackTest : public TUiTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server_->Catalogue().Circulation().LoadDemo();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        TUiTest::SetUp();
        env_ = std::make_unique<opac_test::TSearchFormTestEnvironment>();
        windows_ = env_->Windows;
        InstallOPACSearchForm();
    }
    void TearDown() override
    {
        env_->FreeModules();
        TUiTest::TearDown();
        SetOPACSearchPageOpener(nullptr);
        windows_.reset();
        env_.reset();
    }

    TConnection* LogIn(const std::string& user, const std::string& password, bool scan = true, bool generic = false)
    {
        return env_->LogIn(server_->Port(), user, password, scan, generic);
    }

    TOPACSearchForm* Page(int command)
    {
        OpenOPACSearchPage(command);
        ProcessEvents();
        return TOPACSearchForm::Instance();
    }

    void Search(TOPACSearchForm* form)
    {
        form->SearchBtn->Click();
        ProcessEvents();
    }

    static std::string Messages()
    {
        std::string text;
        for (const std::string& line : opac_test::MessageWindowLines()) text += line + "\n";
        return text;
    }

    std::string LastCall() const { return windows_->Calls.empty() ? "<none>" : windows_->Calls.back(); }

    static server::testing::TTestServer* server_;
    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
};
server::testing::TTestServer* SearchFormLoopbackTest::server_ = nullptr;

TEST_F(SearchFormLoopbackTest, EveryPageReachesTheWindowItsSearchLeadsTo)
{
    ASSERT_NE(LogIn("alice", "secret"), nullptr);

    TOPACSearchForm* form = Page(101);
    ASSERT_NE(form, nullptr);
    form->SetSearchTerm("twain");
    Search(form);
    EXPECT_EQ(LastCall(), "OpenBrowse twain 1003");

    form = Page(124);
    form->SetSearchTerm("computer");
    Search(form);
    ASSERT_NE(TOPACResultSetForm::Instance(), nullptr);
    EXPECT_GT(TOPACResultSetForm::Instance()->GetManager()->GetCount(), 1);
    ui::TComponent::Free(TOPACResultSetForm::Instance());

    form = Page(132);  // Bib ID
    form->SetSearchTerm("1");
    Search(form);
    EXPECT_EQ(LastCall(), "ShowRecordView 1");

    form = Page(151);
    form->SetSearchTerm("twain");
    Search(form);
    EXPECT_EQ(LastCall(), "ShowHeadingList 1003 DEFAULT-HEADINGS B");

    // Holdings keyword: the holdings records of the titles found.
    form->SearchPageBook->SetActivePage(form->HoldingKeywordTab);
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->HoldingsTypeCombos[0], 4));
    form->HoldingsTermCombos[0]->SetText("computer");
    Search(form);
    ASSERT_NE(TOPACResultSetForm::Instance(), nullptr) << LastCall();
    const std::shared_ptr<ISearchManager> holdings = TOPACResultSetForm::Instance()->GetManager();
    EXPECT_EQ(holdings->GetSearch()->GetSearchKind(), 4);
    EXPECT_GT(holdings->GetCount(), 1);
    ui::TComponent::Free(TOPACResultSetForm::Instance());

    // Patron by name, and by birthdate: one patron.
    form->SearchPageBook->SetActivePage(form->PatronTab);
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->PatronTypeCombos[0], 3038));
    form->PatronTermCombos[0]->SetText("19610415");
    Search(form);
    EXPECT_EQ(LastCall().rfind("ShowPatron", 0), 0u) << LastCall() << " " << Messages();
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->PatronTypeCombos[0], 3033));
    form->PatronTermCombos[0]->SetText("555-020 2");
    Search(form);
    EXPECT_EQ(LastCall().rfind("ShowPatron", 0), 0u) << LastCall() << " " << Messages();
}

TEST_F(SearchFormLoopbackTest, AServerWithoutScanOpensOnTheKeywordPage)
{
    ASSERT_NE(LogIn("alice", "secret", false), nullptr);
    TOPACSearchForm* form = TOPACSearchForm::Open();
    ProcessEvents();
    EXPECT_FALSE(form->BrowseTab->GetTabVisible());
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->KeywordTab);
    EXPECT_EQ(form->GetActiveControl(), form->FirstTermCombo);
    // A browse command still says why nothing is browsed.
    form->SelectSearchCommand(101);
    form->SetSearchTerm("twain");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "Sorry, Browse search is not available.");
    Search(form);
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->KeywordTab);
    EXPECT_TRUE(windows_->Calls.empty());
}

TEST_F(SearchFormLoopbackTest, AnotherKindOfServerHasNoHeadingPage)
{
    ASSERT_NE(LogIn("alice", "secret", true, true), nullptr);
    TOPACSearchForm* form = TOPACSearchForm::Open();
    ProcessEvents();
    EXPECT_FALSE(form->HeadingSearchTabSheet->GetTabVisible());
    EXPECT_FALSE(form->CollectionGroupsBtn->GetVisible());
    // Switching back to the own server does not bring the button back.
    TConnection* own = LogIn("alice", "secret");
    ASSERT_NE(own, nullptr);
    form->SetConnection(own);
    EXPECT_TRUE(form->HeadingSearchTabSheet->GetTabVisible());
    EXPECT_FALSE(form->CollectionGroupsBtn->GetVisible());
    EXPECT_NE(form->GetCaption().find(" - halvex"), std::string::npos) << form->GetCaption();
}

TEST_F(SearchFormLoopbackTest, TheISSNRegistersUserSearchesWithItsLimits)
{
    ASSERT_NE(LogIn("iris", "register"), nullptr);
    TOPACSearchForm* form = Page(121);
    ASSERT_TRUE(form->IsISSNFormat());
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->ISSNKeywordTab);
    EXPECT_EQ(form->GetActiveControl(), form->FirstISSNTermCombo);
    EXPECT_EQ(form->CountryCombo->GetItems().GetCount(), 4);
    EXPECT_EQ(form->CentreCombo->GetItems().GetCount(), 4);
    form->SetSearchTerm("computer");
    Search(form);
    // The register's titles have a list of their own.
    EXPECT_EQ(LastCall(), "ShowISSNListOfTitles");
}

}  // namespace
}  // namespace halvex
