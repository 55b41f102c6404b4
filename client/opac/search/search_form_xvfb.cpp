// The Search window on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot of every page, and the searches of the
// Browse, Keyword and Control Number pages by keyboard alone with real key
// events, from the focus each command gives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "components/hint_labels.h"
#include "components/ovel_combo_box.h"
#include "client/shell/data_modules.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/search_form.h"
#include "client/opac/search/search_form_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/opac/search/search_filters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;
namespace tp = testing_parameters;

// Common ground for the two suites below, which derive from it only to give their tests separate
// suite names. Each test gets its own server, environment and logged-in connection, and the search
// window is left for the test to open, because the command number used decides the page, the
// search type and the focus.
class TRealSearchFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A key script that hangs would block the run for good, so SIGALRM ends the process after
        // 120 seconds. TearDown cancels the timer with alarm(0), so the limit is per test and not
        // for the whole suite.
        alarm(120);
        env_ = std::make_unique<opac_test::TSearchFormTestEnvironment>();
        windows_ = env_->Windows;
        // The captions of the search types.
        types_ = ui::Create<TSearchTypesDataModule>(&ui::Application());
        // The module owns this table, so the pointer has to be withdrawn before the module is
        // freed, as TearDown does.
        SetSearchTypesModule(&types_->GetMessageTable());
        connection_ = env_->LogIn(server_.Port(), "alice", "secret");
        // LogIn gives nullptr when the login is refused. The fatal failure then skips the test
        // body, but TearDown still runs, so it must cope with members that were never set.
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        alarm(0);
        // The windows go before the environment, whose destructor clears the connection handler
        // and the other hooks they were opened with. A test may have freed its window already or
        // never opened one, hence the null tests.
        if (TOPACSearchForm* form = TOPACSearchForm::Instance()) ui::TComponent::Free(form);
        if (TOPACResultSetForm* list = TOPACResultSetForm::Instance()) ui::TComponent::Free(list);
        SetSearchTypesModule(nullptr);
        if (types_) ui::TComponent::Free(types_);
        windows_.reset();
        env_.reset();
    }

    // Looks for a recorded call that begins with the prefix; whatever follows it is ignored. Calls
    // pile up during a test, so a script that waits twice needs a different prefix each time, or
    // the second wait would be met by the first call.
    bool Called(const std::string& prefix) const
    {
        for (const std::string& call : windows_->Calls)
            if (call.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // Declared first and so destroyed last, after the connection and the windows that talk to it.
    // It is built with the fixture, which is why SetUp can already ask for its port.
    server::testing::TTestServer server_{{}, true, false};
    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
    TSearchTypesDataModule* types_ = nullptr;
    TConnection* connection_ = nullptr;
};

class SearchScreenshot : public TRealSearchFormTest {};

TEST_F(SearchScreenshot, EveryPage)
{
    // Command 101 opens the Browse page on the author index; the loops below then reach the other
    // pages without going through their commands.
    TOPACSearchForm::OpenSearchPage(101);
    TOPACSearchForm* form = TOPACSearchForm::Instance();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const struct {
        ui::TTabSheet* Page;
        const char* File;
    } pages[] = {
        {form->BrowseTab, "search_browse.png"},
        {form->KeywordTab, "search_keyword.png"},
        {form->ControlNumberTab, "search_control_number.png"},
        {form->HeadingSearchTabSheet, "search_heading.png"},
        {form->HoldingKeywordTab, "search_holdings_keyword.png"},
        {form->PatronTab, "search_patron.png"},
    };
    // Each page's index list shows the shipped captions, never a key. (The
    // stand-in's holdings keyword list names indexes of the keyword family,
    // 1016, 4, 1003 and 20, which the holdings family has no caption for.)
    const struct {
        ui::TComboBox* Box;
        const char* Caption;
        bool EveryEntry;
    } lists[] = {
        {form->BrowseTypeCombo, "Author", true},   {form->FirstTypeCombo, "General", true},
        {form->CtlNumTypeCombo, "Bib ID", true},   {form->HeadingTypeCombo, "Subject", true},
        {form->PatronTypeCombos[0], "Phone number from 270 subfield k", false},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.Box->GetName());
        const std::vector<std::string> items = list.Box->GetItems().ToVector();
        EXPECT_NE(std::find(items.begin(), items.end(), list.Caption), items.end());
        // For the patron list only the presence of the one caption is checked, not that the other
        // entries are free of keys.
        if (!list.EveryEntry) continue;
        // An index without a caption shows its message key, which contains SearchAttributes, so
        // finding that text means a caption is missing.
        for (const std::string& item : items) EXPECT_EQ(item.find("SearchAttributes"), std::string::npos) << item;
    }
    for (const auto& page : pages) {
        SCOPED_TRACE(page.File);
        EXPECT_TRUE(page.Page->GetTabVisible());
        // The page is switched directly, so the buttons are arranged by hand for it, and the
        // pending messages are handled before the snapshot so that the picture shows the new page.
        form->SearchPageBook->SetActivePage(page.Page);
        form->ArrangeButtons();
        ui::pumpMessages();
        const ui::TBitmap shot = form->Snapshot();
        // A picture that cannot be saved ends the test, while a blank one is only recorded and the
        // remaining pages are still taken.
        ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + page.File));
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
    }
    // Command 121 below must start from a new window, built after the ISSN parameters have been
    // stored in the connection. The old pointer is dead from here on and is fetched again after
    // opening.
    ui::TComponent::Free(form);
    ui::pumpMessages();

    // The ISSN register's keyword page with its seven limits.
    connection_->StoreParameters(tp::OverTheWire(tp::Payload(
        pkGeneral, {tp::Scalar(48, 0), tp::Scalar(49, 6), tp::Nested(10068, {{1, "FR", "France"}, {2, "SE", "Sweden"}}),
                    tp::Nested(10067, {{1, "_0", "International Centre", 1}})})));
    TOPACSearchForm::OpenSearchPage(121);
    form = TOPACSearchForm::Instance();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Only the choice of page and the fact that something was drawn are checked here; the limits
    // themselves can be seen in the picture alone.
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->ISSNKeywordTab);
    ui::pumpMessages();
    const ui::TBitmap shot = form->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/search_issn_keyword.png"));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
}

// Each test writes its whole script first, starts it, and only then opens the window, since the
// first step waits for that window to appear. Finish tells whether every step was met, so results
// are read after it.
class SearchKeyboard : public TRealSearchFormTest {};

TEST_F(SearchKeyboard, BrowseFromTheTermBox)
{
    TKeyScript script;
    // The focus is checked before typing because real key events go to whatever control has it,
    // and a wrong start would otherwise show up only as a missing search.
    script.WaitForWindow("Search - halvex")
        .ExpectFocus("BrowseTermCombo")
        .Type("Twain")
        .Keys("Return")
        .WaitFor("the browse window on the term", [this] { return Called("OpenBrowse Twain 1003"); });
    // Started before the window exists; the first step does the waiting.
    script.Start();
    TOPACSearchForm::OpenSearchPage(101);
    EXPECT_TRUE(script.Finish());
}

// The Title command (F9) on the open window after a search: the last term
// is selected, so the new one replaces it.
TEST_F(SearchKeyboard, TheNextTermReplacesTheLast)
{
    TKeyScript script;
    // The second command runs as a step of the script, while the window from the first search is
    // still open. Were the old term not selected, Adams would be added to Twain and no call would
    // begin with OpenBrowse Adams 4.
    script.WaitForWindow("Search - halvex")
        .ExpectFocus("BrowseTermCombo")
        .Type("Twain")
        .Keys("Return")
        .WaitFor("the browse window on the term", [this] { return Called("OpenBrowse Twain 1003"); })
        .Do([] { TOPACSearchForm::OpenSearchPage(102); })
        .ExpectFocus("BrowseTermCombo")
        .Type("Adams")
        .Keys("Return")
        .WaitFor("the title browse on the new term", [this] { return Called("OpenBrowse Adams 4"); });
    script.Start();
    TOPACSearchForm::OpenSearchPage(101);
    EXPECT_TRUE(script.Finish());
}

// Ctrl+Tab goes through every page shown, round to the first, each with its
// term box in the focus; Ctrl+Shift+Tab goes back.
TEST_F(SearchKeyboard, CtrlTabReachesEveryPage)
{
    TKeyScript script;
    script.WaitForWindow("Search - halvex").ExpectFocus("BrowseTermCombo");
    // The order is that of the tabs, starting after Browse, and the sixth press comes back to it.
    // The ISSN keyword page is not in the round.
    for (const char* box : {"FirstTermCombo", "CtlNumTermCombo", "FirstHeadingCombo", "HoldingsFirstTermCombo",
                            "PatronFirstTermCombo", "BrowseTermCombo"})
        script.Keys("ctrl+Tab").ExpectFocus(box);
    // From Browse one step back wraps to the last page, Patron. The typed name shows that the keys
    // really arrive in the box that reports the focus.
    script.Keys("ctrl+shift+Tab").ExpectFocus("PatronFirstTermCombo").Type("Lindqvist");
    script.Start();
    TOPACSearchForm::OpenSearchPage(101);
    EXPECT_TRUE(script.Finish());
    TOPACSearchForm* form = TOPACSearchForm::Instance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->PatronTab);
    EXPECT_EQ(form->PatronTermCombos[0]->GetText(), "Lindqvist");
}

TEST_F(SearchKeyboard, KeywordWithASecondRowChosenByKeys)
{
    // computer OR (title) music: Tab to the first conjunction, Down to OR,
    // Tab to the second type, Down to the next type.
    TOPACSearchForm* form = nullptr;
    // Steps of the script write to form and secondType through reference captures, so both are
    // declared before it and outlive it. The starting type is noted so that the Down key can be
    // checked as one step further, whatever type the row begins with.
    int secondType = -1;
    TKeyScript script;
    script.WaitForWindow("Search - halvex")
        .ExpectFocus("FirstTermCombo")
        .Do([&] { form = TOPACSearchForm::Instance(); })
        .Type("computer")
        .Keys("Tab")
        .ExpectFocus("FirstConjunctionCombo")
        .Keys("Down")
        .WaitFor("OR chosen", [&] { return form->FirstConjunctionCombo->GetItemIndex() == 1; })
        .Keys("Tab")
        .ExpectFocus("SecondTypeCombo")
        .Do([&] { secondType = form->SecondTypeCombo->GetItemIndex(); })
        .Keys("Down")
        .WaitFor("the next type chosen",
                 [&] { return form->SecondTypeCombo->GetItemIndex() == secondType + 1; })
        .Keys("Tab")
        .ExpectFocus("SecondTermCombo")
        .Type("music")
        .Keys("Return")
        .WaitForWindow("List of Titles");
    script.Start();
    TOPACSearchForm::OpenSearchPage(124);  // any word
    // Fatal, because the checks below use the form pointer set by a step and the list that the
    // last step waits for.
    ASSERT_TRUE(script.Finish());
    TOPACResultSetForm* list = TOPACResultSetForm::Instance();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetManager(), nullptr);
    const std::string pqf = opac_test::Pqf(list->GetManager()->GetSearch()->GetSearchRequest().GetQuery().GetRoot());
    // The second index was chosen by position, so its attribute is read back from the combo box,
    // which is still there behind the list. If it were 4, the expected query would be @or @attr
    // 4=2 @attr 1=1016 computer @attr 4=2 @attr 1=4 music.
    const int32_t use = TOPACSearchForm::SelectedUseAttribute(form->SecondTypeCombo);
    EXPECT_EQ(pqf, "@or @attr 4=2 @attr 1=1016 computer @attr 4=2 @attr 1=" + std::to_string(use) + " music");
    // The list's search text names the indexes by their captions.
    const std::string term = list->TermLabel->GetCaption();
    // Only the start of the text is compared, since the caption of the second index depends on the
    // list.
    EXPECT_EQ(term.rfind("General: computer", 0), 0u) << term;
    EXPECT_EQ(term.find("SearchAttributes"), std::string::npos) << term;
    EXPECT_GT(list->GetManager()->GetCount(), 1);
}

TEST_F(SearchKeyboard, ControlNumberFromTheTermBox)
{
    // Command 131 chooses Auth ID; Shift+Tab and Up choose Bib ID before it.
    TKeyScript script;
    // The window does not exist yet when the steps are written, so the check for Bib ID, attribute
    // 12101, asks for the instance each time it runs instead of capturing a pointer.
    script.WaitForWindow("Search - halvex")
        .ExpectFocus("CtlNumTermCombo")
        .Keys("shift+Tab")
        .ExpectFocus("CtlNumTypeCombo")
        .Keys("Up")
        .WaitFor("Bib ID chosen",
                 [] { return TOPACSearchForm::SelectedUseAttribute(TOPACSearchForm::Instance()->CtlNumTypeCombo) == 12101; })
        .Keys("Tab")
        .ExpectFocus("CtlNumTermCombo")
        .Type("1")
        .Keys("Return")
        .WaitFor("the record view on the title", [this] { return Called("ShowRecordView 1"); });
    script.Start();
    TOPACSearchForm::OpenSearchPage(131);
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
