// The Search window against the stand-in server on loopback: every page
// searches the server and reaches the window its search leads to, a server
// without scan opens the window on the keyword page, another server's kind
// hides the Heading page, and the ISSN register's user gets its page.

#include <gtest/gtest.h>

#include <set>

#include "client/shell/data_modules.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/search_filters.h"
#include "client/opac/search/search_form.h"
#include "client/opac/search/search_form_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/typed_tags.h"
#include "client/protocol/search/search_test_support.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/server_test_support.h"
#include "utilities/boxed.h"

namespace halvex {
namespace {

using namespace ui::testing;

// One server lives for the whole suite and the tests only search it, while each test gets an
// environment, a login and a window recorder of its own. A test logs in, opens a page by its
// command number, sets a term and clicks Search. The outcome is read from the last recorded call
// or, where a result set opens, from the real result window.
class SearchFormLoopbackTest : public TUiTest {
protected:
    static void SetUpTestSuite()
    {
        // The client's tag classes as the program has them, before the
        // server in this process reads its records with the same factory.
        RegisterTypedTagClasses();
        server_ = new server::testing::TTestServer();
        server_->Catalogue().Circulation().LoadDemo();
        server_->Catalogue().LoadRecords(server::IssnRegisterRecords());
    }
    static void TearDownTestSuite()
    {
        // Paired with SetUpTestSuite, which builds a new server if the suite is run again in the
        // same process.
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
        // The modules go while the UI test base is still up; the environment they belong to is
        // released last, after the test's own reference to the recorder.
        env_->FreeModules();
        TUiTest::TearDown();
        // The opener is process-wide, so it is cleared here rather than left for the next fixture
        // to inherit.
        SetOPACSearchPageOpener(nullptr);
        windows_.reset();
        env_.reset();
    }

    // With scan false the server offers no browsing; with generic true it counts as another kind
    // of server. The tests check the result for null before they open a page.
    TConnection* LogIn(const std::string& user, const std::string& password, bool scan = true, bool generic = false)
    {
        return env_->LogIn(server_->Port(), user, password, scan, generic);
    }

    TOPACSearchForm* Page(int command)
    {
        // Goes through the installed opener, as a menu command does, and lets pending events run
        // so that page, type and focus are settled before the test looks at them.
        OpenOPACSearchPage(command);
        ProcessEvents();
        return TOPACSearchForm::Instance();
    }

    void Search(TOPACSearchForm* form)
    {
        // The queue is emptied after the click, so a window opened by a posted event is there when
        // the test checks for it.
        form->SearchBtn->Click();
        ProcessEvents();
    }

    static std::string Messages()
    {
        std::string text;
        for (const std::string& line : opac_test::MessageWindowLines()) text += line + "\n";
        return text;
    }

    // Calling back() on an empty vector is undefined, so a search that opened nothing yields a
    // readable text that fails the comparison.
    std::string LastCall() const { return windows_->Calls.empty() ? "<none>" : windows_->Calls.back(); }

    // The 001 of a hit, fetched when missing; empty when none.
    static std::string ControlNumberOf(ISearchManager& manager, int position)
    {
        // Positions count from 1. One record is fetched at a time, and a missing record or a
        // missing 001 both give an empty string.
        manager.FetchRange(position, 1);
        TMARCRec* marc = manager.GetMARCRecord(position);
        const TMARCTag* tag = marc ? marc->FindTag(1, 0) : nullptr;
        return tag ? tag->GetRawData() : "";
    }

    static server::testing::TTestServer* server_;
    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
};
server::testing::TTestServer* SearchFormLoopbackTest::server_ = nullptr;

TEST_F(SearchFormLoopbackTest, EveryPageReachesTheWindowItsSearchLeadsTo)
{
    // One form is used from the first page to the last. Browse, Bib ID, heading and patron
    // searches leave a recorded call, while the two keyword searches open a real result set form.
    ASSERT_NE(LogIn("alice", "secret"), nullptr);

    TOPACSearchForm* form = Page(101);
    ASSERT_NE(form, nullptr);
    form->SetSearchTerm("twain");
    Search(form);
    // The recorded call carries the term typed and the use attribute of the selected type, here
    // 1003 from command 101.
    EXPECT_EQ(LastCall(), "OpenBrowse twain 1003");

    form = Page(124);
    form->SetSearchTerm("computer");
    Search(form);
    ASSERT_NE(TOPACResultSetForm::Instance(), nullptr);
    EXPECT_GT(TOPACResultSetForm::Instance()->GetManager()->GetCount(), 1);
    // Freed so that the check after the holdings search proves that a new result set opened, not
    // that this one was still there.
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
    // The shared pointer keeps the manager alive independently of the form, which is freed below.
    const std::shared_ptr<ISearchManager> holdings = TOPACResultSetForm::Instance()->GetManager();
    EXPECT_EQ(holdings->GetSearch()->GetSearchKind(), 4);
    EXPECT_GT(holdings->GetCount(), 1);
    ui::TComponent::Free(TOPACResultSetForm::Instance());

    // Patron by name, and by birthdate: one patron.
    form->SearchPageBook->SetActivePage(form->PatronTab);
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->PatronTypeCombos[0], 3038));
    // Typed as YYYYMMDD, the form the patron page demands for type 3038.
    form->PatronTermCombos[0]->SetText("19610415");
    Search(form);
    // With start position 0, rfind can match only at the beginning, so this is a prefix test. The
    // rest of the call is left open.
    EXPECT_EQ(LastCall().rfind("ShowPatron", 0), 0u) << LastCall() << " " << Messages();
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->PatronTypeCombos[0], 3033));
    // The hyphen and the space must not keep the number from finding its patron.
    form->PatronTermCombos[0]->SetText("555-020 2");
    Search(form);
    EXPECT_EQ(LastCall().rfind("ShowPatron", 0), 0u) << LastCall() << " " << Messages();
}

// Search > Vendor Search (command 107): the Browse page on its Vendor type,
// which browses the vendors by the name typed.
TEST_F(SearchFormLoopbackTest, VendorSearchBrowsesTheVendorsByName)
{
    ASSERT_NE(LogIn("alice", "secret"), nullptr);
    TOPACSearchForm* form = Page(107);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->BrowseTab);
    const int index = form->BrowseTypeCombo->GetItemIndex();
    // An unselected box has index -1, which must not reach GetObject.
    ASSERT_GE(index, 0);
    // Each entry of a type box carries its use attribute as a boxed integer, so the selected type
    // can be checked without depending on its caption.
    const auto* use = dynamic_cast<const TInteger*>(form->BrowseTypeCombo->GetItems().GetObject(index));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->GetValue(), 2005);
    form->SetSearchTerm("demo");
    Search(form);
    EXPECT_EQ(LastCall(), "OpenBrowse demo 2005");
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
    // The answer is registered before the click because the dialog comes up, and is answered,
    // while the click is being handled.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "Sorry, Browse search is not available.");
    Search(form);
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->KeywordTab);
    // After the warning no window may have been asked for.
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
    // The form stays open and is handed the new connection. The Heading page follows the server,
    // while the button stays as the first connection left it.
    form->SetConnection(own);
    EXPECT_TRUE(form->HeadingSearchTabSheet->GetTabVisible());
    EXPECT_FALSE(form->CollectionGroupsBtn->GetVisible());
    EXPECT_NE(form->GetCaption().find(" - halvex"), std::string::npos) << form->GetCaption();
}

TEST_F(SearchFormLoopbackTest, ItemBarcodeSearchesByTheItemsBarcode)
{
    ASSERT_NE(LogIn("alice", "secret"), nullptr);
    TOPACSearchForm* form = Page(136);  // F3
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->ControlNumberTab);
    EXPECT_EQ(TOPACSearchForm::SelectedUseAttribute(form->CtlNumTypeCombo), 12127);
    form->SetSearchTerm("39500001002");
    Search(form);
    // The window is asked for with the barcode and 127, although the type box holds 12127.
    EXPECT_EQ(LastCall(), "ShowItem 39500001002 127");
}

TEST_F(SearchFormLoopbackTest, TheCaptionNamesTheServerAsItsEntryShowsIt)
{
    // Calls the environment directly because the fixture's LogIn has no parameter for the entry's
    // name.
    TConnection* connection =
        env_->LogIn(server_->Port(), "alice", "secret", true, false, "Library server on this computer");
    ASSERT_NE(connection, nullptr);
    TOPACSearchForm* form = Page(120);
    EXPECT_EQ(form->GetCaption(), "Search - Library server on this computer");
}

TEST_F(SearchFormLoopbackTest, TheISSNRegistersUserSearchesWithItsLimits)
{
    ASSERT_NE(LogIn("iris", "register"), nullptr);
    TOPACSearchForm* form = Page(121);
    ASSERT_TRUE(form->IsISSNFormat());
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->ISSNKeywordTab);
    EXPECT_EQ(form->GetActiveControl(), form->FirstISSNTermCombo);
    // The count includes the prompt in first place, so four items mean three countries; the
    // centres below are counted the same way.
    EXPECT_EQ(form->CountryCombo->GetItems().GetCount(), 4);
    EXPECT_EQ(form->CentreCombo->GetItems().GetCount(), 4);
    form->SetSearchTerm("computer");
    Search(form);
    // The register's titles have a list of their own.
    EXPECT_EQ(LastCall(), "ShowISSNListOfTitles");
}

TEST_F(SearchFormLoopbackTest, EachISSNLimitSelectsTheRegistersSerialsItNames)
{
    ASSERT_NE(LogIn("iris", "register"), nullptr);
    TOPACSearchForm* form = Page(121);
    ASSERT_TRUE(form->IsISSNFormat());
    // Lists the seven limit boxes so that each case can reset them together, whichever ones it
    // sets itself.
    ui::TComboBox* const limits[] = {form->CategoryCombo, form->CountryCombo,  form->FrequencyCombo,
                                     form->MediumCombo,   form->CentreCombo,   form->LanguageCombo,
                                     form->PublicationStatusCombo};
    // The demo serials are numbered 1-6 in their 001 (hxissn00001 ...).
    const struct {
        std::vector<std::pair<ui::TComboBox*, std::string>> Chosen;  // a language without a name shows its code
        std::set<int> Serials;
    } cases[] = {
        {{}, {1, 2, 3, 4, 5, 6}},
        {{{form->CategoryCombo, "Candidate"}}, {5}},
        {{{form->CategoryCombo, "Register"}}, {1, 2}},
        {{{form->CountryCombo, "Sweden"}}, {1, 5}},
        {{{form->FrequencyCombo, "Quarterly"}}, {2, 3}},
        {{{form->FrequencyCombo, "No attempt to code"}}, {6}},
        {{{form->MediumCombo, "Computer: Chip cartridge"}}, {6}},
        {{{form->CentreCombo, "ISSN International Centre"}}, {3, 6}},
        {{{form->CentreCombo, "ISSN France"}}, {2, 4}},
        {{{form->LanguageCombo, "French (France)"}}, {2, 4}},
        {{{form->LanguageCombo, "swe"}}, {1, 5}},
        {{{form->PublicationStatusCombo, "Serial item ceased publication"}}, {3, 4}},
        {{{form->CountryCombo, "Sweden"}, {form->PublicationStatusCombo, "Serial item currently published"},
          {form->FrequencyCombo, "Monthly"}},
         {1}},
        {{{form->CountryCombo, "United States"}, {form->CentreCombo, "ISSN France"}}, {}},
    };
    for (const auto& c : cases) {
        // Item 0 is the prompt and means no limit. Without this reset the limits of the previous
        // case would still apply.
        for (ui::TComboBox* box : limits) box->SetItemIndex(0);
        std::string chosen;
        for (const auto& [box, text] : c.Chosen) {
            const int index = box->GetItems().IndexOf(text);
            // Rejects both -1, a text that is not in the list, and 0, the prompt.
            ASSERT_GT(index, 0) << text;
            box->SetItemIndex(index);
            chosen += text + "; ";
        }
        windows_->Calls.clear();
        // A search without hits leaves no manager behind. One kept from the previous case would be
        // read as this case's result, and the last case, which expects nothing, would fail.
        windows_->Manager.reset();
        ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->FirstISSNTypeCombo, 1016));
        form->FirstISSNTermCombo->SetText("register");
        Search(form);
        std::set<int> found;
        // No manager means no hits, and the found set stays empty.
        if (windows_->Manager) {
            EXPECT_GT(windows_->Manager->GetCount(), 0) << LastCall();
            const std::shared_ptr<ISearchManager> manager = windows_->Manager;
            for (int i = 1; i <= manager->GetCount(); ++i) {
                const std::string id = ControlNumberOf(*manager, i);
                // The prefix has six characters, so hxissn00001 leaves 00001, which stoi reads as
                // 1. Records with other control numbers are passed over.
                if (id.rfind("hxissn", 0) == 0) found.insert(std::stoi(id.substr(6)));
            }
        }
        // Sets are compared, so the order of the hits does not matter. The chosen limits and the
        // message window's lines are printed on a failure.
        EXPECT_EQ(found, c.Serials) << chosen << Messages();
    }
}

}  // namespace
}  // namespace halvex
