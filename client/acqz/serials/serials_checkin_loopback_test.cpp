// "Serials Check-In" over the real connection to the stand-in's demo serials:
// the lists, check-in and uncheck, Next with and without expected issues,
// the pull count question, the binding change that skips a Bound issue, the
// closed location in override mode, the location that is no number, and
// the sort settings that carry to the next window.
#include "client/acqz/serials/serials_checkin_form.h"

#include "client/acqz/claims/claims_form.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/cat/extended_services.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/serials/issue_notes_forms.h"
#include "client/cat/serials_holdings_notes_form.h"
#include "client/acqz/serials/serials_issue_editors.h"
#include "client/acqz/serials/serials_issue_routing_form.h"
#include "client/acqz/serials/serials_routing_form.h"
#include "client/cat/items/holdings_search.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/opac/opac_windows.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/search_link.h"
#include "client/views/view_hyperlink.h"
#include "client/views/view_presentation.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/undelivered_periodical_title.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/forms.h"
#include "server/serials/serial_routing.h"
#include "client/serials/chronology_edit.h"
#include "client/serials/enumeration_edit.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/shell/connection_configuration.h"
#include "platform/ui/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "components/halvex_grid.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serials.h"
#include "server/claim_demo.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;

// Each test gets its own server, demo holdings and logged-in session. The tests call the window's
// handlers as a user would, then look in two places: the window's lists for what is shown, and
// Rows() for what the server stored.
class SerialsCheckInLoopbackTest : public ui::testing::TUiTest {
protected:
    // The demo issues are in the catalogue before the session logs in, and demo_ keeps the ids of
    // the holdings records the tests open. A fatal failure here makes the test framework skip the
    // test body but still run TearDown, so TearDown has to cope with a session or server that was
    // never made.
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        server_ = std::make_unique<server::testing::TTestServer>();
        demo_ = server::AddDemoSerialCheckIn(server_->Catalogue());
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // Some tests install a source whose lambda reads session_ through this fixture. It is
        // cleared first so that nothing can call it once the session is gone.
        TMARCFlag::SetCurrentConnectionSource(nullptr);
        // The client end goes before the server it is connected to. Resetting an empty pointer
        // does nothing, so this also works after a SetUp that stopped early.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The window is owned by the application, so a test ends it with Close and does not delete it.
    // When the id is not found the window closes itself, which is why some tests look at
    // IsReleased before they go on.
    TSerialsCheckInForm* Open(int64_t holdings)
    {
        auto* window = new TSerialsCheckInForm(&ui::Application());
        // The connection has to be set before OpenByHoldingsId, which already searches for the
        // record on it.
        window->SetConnection(&session_->Connection());
        window->OpenByHoldingsId(std::to_string(holdings));
        return window;
    }
    // The stand-in keeps issue texts with 0x1F before each code and
    // without the blank after each value.
    static std::string Stored(const std::string& text)
    {
        // "$a30 $b10 " becomes 0x1F a30 0x1F b10. Blanks inside a value would be dropped as well,
        // so this suits coded enumeration and chronology; the free text of a special issue is
        // compared as it stands.
        std::string stored;
        for (char c : text) {
            if (c == ' ') continue;
            stored += c == '$' ? '\x1f' : c;
        }
        return stored;
    }
    // Rows are positions in the order shown at the moment. A change reads the lists again and a
    // sort reorders them, so look rows up again with RowOf before selecting after either.
    static void SelectRows(ui::TStringTree* tree, std::initializer_list<int> rows)
    {
        // The new rows replace the old selection. Without this, issues selected earlier, by the
        // window or by a previous step, would go along with the next command.
        tree->ClearSelection();
        for (int row : rows) tree->SetSelected(tree->GetRoot(row), true);
    }
    // Gives the first row whose issue text contains the display text, or -1. Because it is a
    // substring search, "no. 1" would also match "no. 10" and "no. 12"; callers that mean issue 1
    // pass "no. 1 " with the blank that follows the number.
    static int RowOf(TSerialsCheckInForm& window, bool expected, const std::string& display)
    {
        const int count = expected ? window.ExpectedCount() : window.ReceivedCount();
        for (int row = 0; row < count; ++row) {
            const std::vector<std::string> texts = expected ? window.ExpectedTexts(row) : window.ReceivedTexts(row);
            const int column = expected ? TSerialsCheckInForm::kExpectedIssue : TSerialsCheckInForm::kReceivedIssue;
            if (texts[static_cast<size_t>(column)].find(display) != std::string::npos) return row;
        }
        return -1;
    }
    // Reads the server's catalogue directly, past the window and its connection. A test that
    // compares these rows proves what was stored, not just what the lists show.
    std::vector<server::TSerialIssueRow> Rows(int64_t holdings)
    {
        return server::SerialIssueRows(server_->Catalogue(), holdings);
    }

    // The sort settings the windows keep: a store of the test's own, which
    // another test program running beside it never rewrites.
    testing_support::TTemporaryUserFolders folders_{"serials-checkin"};
    // Declared before session_, so that even plain member destruction, which runs in reverse
    // order, ends the session first.
    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoSerialIssueHoldings demo_;
    // Tests that need another user or a fresh login assign a new session here. That destroys the
    // old connection, so a window opened on the old session has to be closed before.
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(SerialsCheckInLoopbackTest, ListsShowTheIssuesThroughTheirPattern)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    ASSERT_FALSE(window->IsReleased());
    EXPECT_EQ(window->GetCaption().rfind("Serials Check-In", 0), 0u);
    // The pull count test starts from these same figures, 4 expected and 8 received; a change to
    // the monthly demo data moves the numbers in both.
    EXPECT_EQ(window->ExpectedCount(), 4);
    EXPECT_EQ(window->ReceivedCount(), 8);
    EXPECT_FALSE(window->IsOverride());
    // Check-In and Override are alternatives: outside override mode it is Check-In that shows. The
    // closed location test holds the opposite case.
    EXPECT_TRUE(window->CheckInBtn->GetVisible());
    const int claimed = RowOf(*window, true, "no. 7");
    ASSERT_GE(claimed, 0);
    EXPECT_EQ(window->ExpectedTexts(claimed)[TSerialsCheckInForm::kExpectedStatus], "Claimed");
    // A special issue has no enumeration to run through the pattern, so it is found by its own
    // text.
    EXPECT_NE(RowOf(*window, true, "Anniversary supplement"), -1);
    const int bound = RowOf(*window, false, "no. 12");
    ASSERT_GE(bound, 0);
    EXPECT_EQ(window->ReceivedTexts(bound)[TSerialsCheckInForm::kReceivedBinding], "Bound");
    // The header: the holdings record through its view, without an empty first row.
    std::vector<std::pair<std::string, std::string>> header;
    for (int row = 0; row < window->HeaderGrid->GetRowLimit(); ++row) {
        TVariant label, value;
        window->HeaderGrid->GetValue(0, row, label);
        window->HeaderGrid->GetValue(1, row, value);
        std::string text = value.ToString();
        // Cuts trailing blanks. For a value that is all blanks the search gives npos, npos + 1
        // wraps to 0, and the whole text is erased, so such a value compares as empty.
        text.erase(text.find_last_not_of(' ') + 1);
        header.emplace_back(label.ToString(), text);
    }
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header.front(), (std::pair<std::string, std::string>{"Location:", "10000"}));
    EXPECT_NE(std::find(header.begin(), header.end(), std::pair<std::string, std::string>{"Call Number:", "CHECKIN 1"}),
              header.end());
    window->Close();
}

// Follows the counts through both directions: 4 expected and 8 received become 2 and 10 after
// checking in two issues, then 3 and 9 after one is unchecked.
TEST_F(SerialsCheckInLoopbackTest, TwoIssuesCheckedInReachThePullCountAndOneIsUnchecked)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 8"), RowOf(*window, true, "no. 9")});
    // The answer is queued before the click because the box opens and is answered while
    // CheckInBtnClick is still running. The number in the text covers Not Bound issues, not the
    // whole list of 10.
    Responder().ExpectMessage(mrYes, ui::TMsgDlgType::mtInformation,
                              "There are 8 received issues with the Not Bound status.  Would you like to visit the "
                              "Received tab to select the issues that should be pulled for binding?");
    window->CheckInBtnClick();
    EXPECT_EQ(window->ExpectedCount(), 2);
    EXPECT_EQ(window->ReceivedCount(), 10);
    // Answering Yes moves the user to the Received tab and selects the issues to pull.
    EXPECT_EQ(window->PageControl->GetActivePage(), window->ReceivedTab);
    for (ui::TVirtualNode* node : window->ReceivedIssueTree->GetSelectedNodes())
        EXPECT_EQ(window->ReceivedIssue(node->Index())->GetBindingStatus(), kNotBound);
    // The loop above would pass with nothing selected, so the number is checked too. Of the 10
    // received issues 8 are selected; no. 12, which is Bound, is among those left out.
    EXPECT_EQ(window->ReceivedIssueTree->GetSelectedNodes().size(), 8u);

    // Eight issues are still selected from the pull question. SelectRows clears them, so that
    // Uncheck moves back one issue and not eight.
    SelectRows(window->ReceivedIssueTree, {RowOf(*window, false, "no. 9")});
    window->UnCheckinBtnClick();
    EXPECT_EQ(window->ExpectedCount(), 3);
    EXPECT_EQ(window->ReceivedCount(), 9);
    window->Close();
}

// Next works from issues that are already expected. The first half predicts no. 3 from the
// existing ones; the second half empties the Expected list and shows that there is then nothing to
// predict from.
TEST_F(SerialsCheckInLoopbackTest, NextPredictsTheIssueAndSendsNothingWithoutExpectedIssues)
{
    TSerialsCheckInForm* window = Open(demo_.Quarterly);
    window->ExpectedNextBtnClick();
    EXPECT_EQ(window->ExpectedCount(), 2);
    EXPECT_NE(RowOf(*window, true, "no. 3"), -1);
    // Without expected issues: the message and nothing sent.
    SelectRows(window->ExpectedIssueTree, {0, 1});
    window->CheckInBtnClick();
    ASSERT_EQ(window->ExpectedCount(), 0);
    // Checked-in issues stay as rows with another status, so the number of rows changes only if
    // Next really adds one.
    const size_t before = Rows(demo_.Quarterly).size();
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "You must manually add the first issue before any prediction.");
    window->ExpectedNextBtnClick();
    EXPECT_EQ(Rows(demo_.Quarterly).size(), before);
    window->Close();
}

// A binding change on three selected issues, one of them already Bound. No to the warning leaves
// out that one issue and lets the change go on for the other two.
TEST_F(SerialsCheckInLoopbackTest, BoundAnsweredNoKeepsThatIssueAndTheOthersKeepTheirCopies)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    window->PageControl->SetActivePage(window->ReceivedTab);
    const int bound = RowOf(*window, false, "no. 12");
    // The blank in "no. 1 " matters here: without it the search could stop at no. 10, no. 11 or
    // no. 12, two of which are selected in their own right.
    SelectRows(window->ReceivedIssueTree, {RowOf(*window, false, "no. 1 "), bound, RowOf(*window, false, "no. 11")});
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtWarning, {});
    window->SetBindingStatus(kSentForBinding);
    int sent = 0;
    for (const server::TSerialIssueRow& row : Rows(demo_.Monthly)) {
        if (row.Binding == kSentForBinding) {
            ++sent;
            // A change is sent as the whole issue with one value altered. A copy count lost on the
            // way would show here as something other than 1.
            EXPECT_EQ(row.Copies, 1) << row.Data863;
        }
        // The stored text has no blank between code and value, so "b12" finds issue number 12
        // directly. The month sits under code j and cannot be mistaken for it.
        if (row.Data863.find("b12") != std::string::npos) {
            EXPECT_EQ(row.Binding, kBound);
        }
        // No. 11 is one of the two issues that did change, and its note has to come through the
        // modify untouched.
        if (row.Data863.find("b11") != std::string::npos) {
            EXPECT_EQ(row.Note, "Cover torn");
        }
    }
    // The checks in the loop say nothing if no row was changed at all; the count makes sure that
    // exactly two of the three selected issues were.
    EXPECT_EQ(sent, 2);
    window->Close();
}

// The location is judged when the window opens: Override takes the place of Check-In and Next is
// disabled until the user overrides.
TEST_F(SerialsCheckInLoopbackTest, TheClosedLocationOpensInOverrideModeAndItsChangesPass)
{
    TSerialsCheckInForm* window = Open(demo_.ClosedLocation);
    EXPECT_TRUE(window->IsOverride());
    EXPECT_TRUE(window->OverrideBtn->GetVisible());
    EXPECT_FALSE(window->CheckInBtn->GetVisible());
    EXPECT_FALSE(window->ExpectedNextBtn->GetEnabled());
    SelectRows(window->ExpectedIssueTree, {0});
    // Override switches the mode and checks in the selected issue in one press; the received count
    // goes to 1 without a second click.
    window->OverrideBtnClick();
    EXPECT_EQ(window->ReceivedCount(), 1);
    // No refusal and no question came up on the way, so the check that runs before each change let
    // this one pass.
    EXPECT_TRUE(Responder().Messages().empty());
    window->Close();
}

// A location that cannot be read as a number is a different case from a closed one: the window
// opens without override mode and the refusal comes at the change itself.
TEST_F(SerialsCheckInLoopbackTest, ALocationThatIsNoNumberRefusesEveryChange)
{
    TSerialsCheckInForm* window = Open(demo_.UnknownLocation);
    EXPECT_FALSE(window->IsOverride());
    SelectRows(window->ExpectedIssueTree, {0});
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "The 852 tag, subfield b does not contain a valid location.");
    window->CheckInBtnClick();
    // Status 0 is an issue still expected and 1 a received one, as the other tests use them. The
    // refusal came before anything was sent.
    EXPECT_EQ(Rows(demo_.UnknownLocation).front().Status, 0);
    window->Close();
}

// Choosing a new column sorts it ascending, and choosing the same column again turns the order
// round. Both the column and the direction have to reach the next window.
TEST_F(SerialsCheckInLoopbackTest, SortSettingsCarryToTheNextWindow)
{
    TSerialsCheckInForm* first = Open(demo_.Monthly);
    first->SortReceived(TSerialsCheckInForm::kReceivedIssue);
    // The received list starts on column 6, so this first call on column 4 sorts ascending and the
    // oldest issue, v. 29 no. 11, comes to the top.
    EXPECT_EQ(first->ReceivedTexts(0)[TSerialsCheckInForm::kReceivedIssue].rfind("v. 29 no. 11 ", 0), 0u)
        << first->ReceivedTexts(0)[TSerialsCheckInForm::kReceivedIssue];
    first->SortReceived(TSerialsCheckInForm::kReceivedIssue);
    // After the second call the order is descending. The top row is remembered and, as checked at
    // the end, belongs to v. 30.
    const std::string top = first->ReceivedTexts(0)[TSerialsCheckInForm::kReceivedIssue];
    first->Close();
    // A fresh settings object reads the values back, so they come from the store and not from the
    // members of the closed window.
    const TSerialsCheckinRegistryInterface settings;
    EXPECT_EQ(settings.GetReceivedSortColumn(), TSerialsCheckInForm::kReceivedIssue);
    EXPECT_TRUE(settings.GetReceivedSortDescending());
    TSerialsCheckInForm* second = Open(demo_.Monthly);
    // The second window was never told to sort. The same top row means that it applied the stored
    // column and direction while filling its list.
    EXPECT_EQ(second->ReceivedTexts(0)[TSerialsCheckInForm::kReceivedIssue], top);
    EXPECT_NE(top.find("v. 30"), std::string::npos) << top;
    second->Close();
}

// Goes from the menu item through the editor to the stored row, so it covers the menu's wiring,
// the text the editor builds and the request together.
TEST_F(SerialsCheckInLoopbackTest, AddRegularSendsTheTextTheEditorBuilt)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    const size_t before = Rows(demo_.Monthly).size();
    // Runs when the modal editor opens inside the menu command and plays the user's part. It has
    // to be queued first, and the command returns once the editor has closed.
    Responder().ExpectForm("TSerialsEditRegularIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditRegularIssueForm&>(form);
        EXPECT_EQ(editor.GetCaption(), "Add Regular Expected Issue");
        editor.EnumerationFrame->LevelBox(0)->SetText("30");
        editor.EnumerationFrame->LevelBox(1)->SetText("10");
        editor.ChronologyFrame->RowBox(0)->SetText("2026");
        // Item indexes count from 0, so index 9 is the tenth entry, October, and is stored as
        // $j10.
        editor.ChronologyFrame->RowBox(1)->SetItemIndex(9);
        editor.SetExpectedDate(EncodeDate(2026, 10, 15));
        editor.OKBtnClick();
    });
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("AddRegularMenuItem")));
    const std::vector<server::TSerialIssueRow> rows = Rows(demo_.Monthly);
    ASSERT_EQ(rows.size(), before + 1);
    // The server appends a new issue, so the last row is the one just added; the assertion before
    // it proves that there is a new row at all.
    const server::TSerialIssueRow& added = rows.back();
    EXPECT_EQ(added.Data863, Stored("$a30 $b10 $i2026 $j10 "));
    EXPECT_EQ(added.Link, 1);
    EXPECT_FALSE(added.Special);
    // The stored value goes on after the day with a time. The first eight characters are the date,
    // here 15 October 2026.
    EXPECT_EQ(added.Expected.substr(0, 8), "20261015");
    // The new issue appears in the list without a manual refresh, and its codes a and b are shown
    // through the pattern as "v. 30 no. 10".
    EXPECT_NE(RowOf(*window, true, "v. 30 no. 10"), -1);
    window->Close();
}

// The cancelled editor comes first, while the row count is untouched. The same count then serves
// as the base for the issue that is really added.
TEST_F(SerialsCheckInLoopbackTest, AddSpecialSendsItsFreeTextAndACancelSendsNothing)
{
    TSerialsCheckInForm* window = Open(demo_.Quarterly);
    const size_t before = Rows(demo_.Quarterly).size();
    Responder().ExpectForm("TSerialsEditSpecialIssueForm", ui::mrCancel);
    window->AddSpecialIssue();
    EXPECT_EQ(Rows(demo_.Quarterly).size(), before);
    Responder().ExpectForm("TSerialsEditSpecialIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditSpecialIssueForm&>(form);
        editor.SetText("Index 2026");
        editor.OKBtnClick();
    });
    window->AddSpecialIssue();
    const std::vector<server::TSerialIssueRow> rows = Rows(demo_.Quarterly);
    ASSERT_EQ(rows.size(), before + 1);
    EXPECT_TRUE(rows.back().Special);
    // Free text is stored with its blank and without codes, so it is compared directly and not
    // through Stored().
    EXPECT_EQ(rows.back().Data863, "Index 2026");
    EXPECT_NE(RowOf(*window, true, "Index 2026"), -1);
    window->Close();
}

// A received issue carries more than its text. Changing the number from 11 to 13 must leave note,
// binding, copies and received status as they were.
TEST_F(SerialsCheckInLoopbackTest, EditingAReceivedIssueKeepsItsNoteBindingAndCopies)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    window->PageControl->SetActivePage(window->ReceivedTab);
    SelectRows(window->ReceivedIssueTree, {RowOf(*window, false, "no. 11")});
    Responder().ExpectForm("TSerialsEditRegularIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditRegularIssueForm&>(form);
        EXPECT_EQ(editor.GetCaption(), "Modify Regular Received Issue");
        // The editor opens filled from the stored issue: level box 1 holds code b and the first
        // chronology box the year. If it opened empty, OK would wipe the parts the user did not
        // retype.
        EXPECT_EQ(editor.EnumerationFrame->LevelBox(1)->GetText(), "11");
        EXPECT_EQ(editor.ChronologyFrame->RowBox(0)->GetText(), "2025");
        editor.EnumerationFrame->LevelBox(1)->SetText("13");
        editor.OKBtnClick();
    });
    // This warning belongs to received issues and appears after the editor's OK, so it is queued
    // behind the form.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtWarning,
                              "A received issue was modified.  The 863/866 tag may need to be manually updated.");
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("PopupEditMenuItem")));
    // The row is looked up by its note because the edit changes its number. If the note were lost
    // the loop would check nothing, and this flag turns that into a failure.
    bool found = false;
    for (const server::TSerialIssueRow& row : Rows(demo_.Monthly))
        if (row.Note == "Cover torn") {
            found = true;
            // Compared with the issue before the edit only code b differs: 11 has become 13, while
            // volume 29, year 2025 and month 11 stay.
            EXPECT_EQ(row.Data863, Stored("$a29 $b13 $i2025 $j11 "));
            EXPECT_EQ(row.Binding, 1);
            EXPECT_EQ(row.Copies, 1);
            EXPECT_EQ(row.Status, 1);
        }
    EXPECT_TRUE(found);

    // An unchanged special issue closes with Cancel: nothing is sent.
    window->PageControl->SetActivePage(window->ExpectedTab);
    const int special = RowOf(*window, true, "Anniversary supplement");
    SelectRows(window->ExpectedIssueTree, {special});
    Responder().ExpectForm("TSerialsEditSpecialIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditSpecialIssueForm&>(form);
        EXPECT_EQ(editor.GetText(), "Anniversary supplement");
        // OK on an unchanged text ends the editor with Cancel. The caller sends a change only when
        // the editor closes with OK, so no request goes out.
        editor.OKBtnClick();
        EXPECT_EQ(editor.GetModalResult(), mrCancel);
    });
    window->EditIssue();
    // Messages are collected over the whole test. The single one is the warning about the received
    // issue; the special issue added none.
    EXPECT_TRUE(Responder().Messages().size() == 1u);
    window->Close();
}

// The registration office counts copies: an issue with fewer than five is
// asked about, and Cancel sends nothing at all.
TEST_F(SerialsCheckInLoopbackTest, TheRegistrationOfficeAsksAboutFewCopiesAndCancelSendsNothing)
{
    // An expected issue with 3 copies, below the limit of five. It is added before the window
    // opens because the lists are read on opening.
    server::TSerialIssueRow few;
    few.Holdings = demo_.Monthly;
    few.Link = 1;
    few.Data863 = "$a30 $b10 $i2026 $j10 ";
    few.Expected = "20261015000000";
    few.Copies = 3;
    server::AddSerialIssue(server_->Catalogue(), few);
    // The user has to exist before the login that follows. The new session then replaces the one
    // SetUp made for alice.
    server_->Catalogue().SetUser({"regina", server::test_passwords::kRegina, false, "regoffice"});
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "regina", "office");
    ASSERT_TRUE(session_->IsInitialized());
    // The lambda looks at session_ when it is called, not now. TearDown removes it again before
    // the session goes.
    TMARCFlag::SetCurrentConnectionSource([this] { return MakeMARCFlagConnection(&session_->Connection()); });
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    EXPECT_TRUE(window->IsRegistrationOffice());
    const int eight = RowOf(*window, true, "no. 8"), ten = RowOf(*window, true, "no. 10");
    ASSERT_GE(ten, 0);
    // Column 4 of the expected list has no constant in the form; for this user it shows the number
    // of copies.
    EXPECT_EQ(window->ExpectedTexts(ten)[4], "3");
    // Counts the received rows on the server. Each comparison adds 0 or 1.
    const auto received = [this] {
        int count = 0;
        for (const server::TSerialIssueRow& row : Rows(demo_.Monthly)) count += row.Status == 1;
        return count;
    };
    const int before = received();
    // No. 8 is selected along with no. 10 on purpose: Cancel on the question about few copies must
    // hold back both issues, not just the one asked about.
    SelectRows(window->ExpectedIssueTree, {eight, ten});
    const std::string question = "Less than 5 copies have been received for this issue. Do you want to continue?";
    Responder().ExpectMessage(mrCancel, ui::TMsgDlgType::mtConfirmation, question);
    window->CheckInBtnClick();
    EXPECT_EQ(received(), before);
    // The old row numbers are still good here, since the cancelled check-in changed neither the
    // lists nor their order.
    SelectRows(window->ExpectedIssueTree, {eight, ten});
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtConfirmation, question);
    // Once the copies question is confirmed the issues are checked in, and the question about
    // pulling issues for binding follows. No leaves the user on the current tab.
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->CheckInBtnClick();
    // One OK lets both selected issues through.
    EXPECT_EQ(received(), before + 2);
    window->Close();
}

// With routing shown at check-in (general parameter 187), Check-In first
// opens the selected issue's routing sheet, while the issue is still
// expected; Override does not.
TEST_F(SerialsCheckInLoopbackTest, RoutingShownAtCheckInOpensTheIssuesSheetFirst)
{
    RegisterCirculationClasses();
    const server::TDemoRoutingLists routing = server::AddDemoSerialRouting(server_->Catalogue());
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 8")});
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->CheckInBtnClick();
    EXPECT_EQ(Responder().Messages().size(), 1u) << "routing is off without the parameter";
    window->Close();

    // The parameter is read at login.
    server_->Parameters().LoadText("0 187 tree 1", "test");
    // A new login is needed for the new value to take effect, and the first window is already
    // closed, so nothing still uses the old connection.
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
    ASSERT_TRUE(session_->IsInitialized());
    // The sheet's search names the issue still expected: a holdings record
    // without a list says so before the check-in's own question.
    window = Open(demo_.Monthly);
    // No. 8 was received by the first window and is no longer in the expected list, so this part
    // takes no. 9.
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 9")});
    // The two answers are queued in the order the boxes appear: the routing message comes before
    // the check-in, the question about pulling issues after it.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation,
                              "The issue routing list was put on the printer queue.");
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->CheckInBtnClick();
    // Nothing pending means that both boxes really appeared; a routing step that was skipped would
    // leave its answer waiting.
    EXPECT_EQ(Responder().Pending(), 0u);
    // Override checks in without the sheet.
    const size_t before = Responder().Messages().size();
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 7")});
    Responder().ExpectMessage(mrNo, ui::TMsgDlgType::mtInformation, {});
    window->OverrideBtnClick();
    EXPECT_EQ(Responder().Messages().size(), before + 1);
    window->Close();

    // A listed serial: the sheet of the selected issue opens over the window
    // with the issue's text and its patrons, and the issue is then checked in.
    window = Open(routing.Listed);
    ASSERT_FALSE(window->IsReleased());
    SelectRows(window->ExpectedIssueTree, {0});
    // The id and the text are copied before the click. The check-in reads the lists again, and the
    // issue is then no longer in the expected list to ask.
    const int32_t issueId = window->ExpectedIssue(0)->GetIssueId();
    const std::string issueText = window->IssueDisplay(*window->ExpectedIssue(0));
    window->CheckInBtnClick();
    // The sheet does not block: it is found among the window's own components after the click has
    // returned, and it is still open while the check-in goes through.
    TSerialsIssueRoutingForm* sheet = nullptr;
    for (int i = 0; i < window->GetComponentCount(); ++i)
        if (auto* found = dynamic_cast<TSerialsIssueRoutingForm*>(window->GetComponent(i))) sheet = found;
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->RoutingListEdit->GetText().find(issueText), std::string::npos) << sheet->RoutingListEdit->GetText();
    for (const server::TSerialIssueRow& row : server::SerialIssueRows(server_->Catalogue(), routing.Listed))
        if (row.Id == issueId) { EXPECT_EQ(row.Status, 1); }
    window->Close();
}

// The item commands follow the selected issue's item: under the title,
// under the holdings record, or none yet.
TEST_F(SerialsCheckInLoopbackTest, ItemCaptionsFollowTheIssuesItem)
{
    // One row of the table: the kind and id of the item linked to an issue, then the caption and
    // enabled state expected for the title command and for the holdings command.
    struct TCase {
        int32_t kind;
        int64_t item;
        const char* bib;
        bool bibOn;
        const char* holdings;
        bool holdingsOn;
    };
    // Kind 101 turns on the title command alone, 104 the holdings command alone, and -1 leaves
    // both on. Item id -1 reads "Add", a real id such as 900 reads "Edit Item Attached", and a
    // disabled command shows the neutral "Add/Edit".
    const std::vector<TCase> cases = {
        {101, -1, "Add Item To Bib Record", true, "Add/Edit Item To Holdings", false},
        {101, 900, "Edit Item Attached To Bib Record", true, "Add/Edit Item To Holdings", false},
        {104, -1, "Add/Edit Item To Bib Record", false, "Add Item To Holdings", true},
        {104, 901, "Add/Edit Item To Bib Record", false, "Edit Item Attached To Holdings", true},
        {-1, -1, "Add Item To Bib Record", true, "Add Item To Holdings", true},
    };
    int month = 1;
    for (const TCase& c : cases) {
        server::TSerialIssueRow row;
        row.Holdings = demo_.Monthly;
        row.Link = 1;
        // The first case gives "$a31 $b1 $i2027 $j01 " and the expected date 20270115000000. The
        // fixed 0 before the month holds for up to nine cases. Volume 31 keeps these issues apart
        // from the demo ones.
        row.Data863 = "$a31 $b" + std::to_string(month) + " $i2027 $j0" + std::to_string(month) + " ";
        row.Expected = "20270" + std::to_string(month) + "15000000";
        row.ItemKind = c.kind;
        row.ItemId = c.item;
        server::AddSerialIssue(server_->Catalogue(), row);
        ++month;
    }
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    const auto caption = [window](const char* name) {
        std::string text = static_cast<ui::TMenuItem*>(window->FindComponent(name))->GetCaption();
        // Captions mark their shortcut letter with &. It is taken out so that the comparison does
        // not depend on which letter is chosen.
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return text;
    };
    const auto enabled = [window](const char* name) {
        return static_cast<ui::TMenuItem*>(window->FindComponent(name))->GetEnabled();
    };
    // Counts from 1 again, so that each case finds the issue made for it above. The blank after
    // the number keeps the match exact.
    month = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.item));
        SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "v. 31 no. " + std::to_string(month++) + " ")});
        // The menus are brought up to date for the new selection before they are read.
        window->UpdateMenuState();
        // Each command exists in the main menu and in the pop-up menu, and both have to show the
        // same state.
        for (const char* menu : {"AddEditItemToBibPopupMenuItem", "AddEditItemToBibMenuItem"}) {
            EXPECT_EQ(caption(menu), c.bib);
            EXPECT_EQ(enabled(menu), c.bibOn);
        }
        for (const char* menu : {"AddEditItemToHoldingsPopupMenuItem", "AddEditItemToHoldingsMenuItem"}) {
            EXPECT_EQ(caption(menu), c.holdings);
            EXPECT_EQ(enabled(menu), c.holdingsOn);
        }
    }
    window->Close();
}

// An item saved in Item Information is linked to its issue by a modify
// with the item's id; the check-in window waits for the item window.
TEST_F(SerialsCheckInLoopbackTest, ASavedItemIsLinkedToItsIssue)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    const int row = RowOf(*window, true, "no. 8");
    SelectRows(window->ExpectedIssueTree, {row});
    // Kept to find the stored row later, after the lists have been read again.
    const int32_t issueId = window->ExpectedIssue(row)->GetIssueId();
    window->AddEditItemToHoldingsActionExecute();
    TItemInformationForm* item = nullptr;
    // Closed windows can stay in the screen's list for a while, so a released one is passed over.
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* found = dynamic_cast<TItemInformationForm*>(form); found && !found->IsReleased()) item = found;
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(window->GetEnabled());
    ASSERT_TRUE(item->OnItemSaved);
    // Raises the item window's event as a save would, with an invented id. That tests the link to
    // the issue without filling in and storing a whole item.
    item->OnItemSaved(item, 4321);
    for (const server::TSerialIssueRow& stored : Rows(demo_.Monthly))
        if (stored.Id == issueId) {
            EXPECT_EQ(stored.ItemId, 4321);
            // The modify carries the whole issue. Linking an item must neither check the issue in
            // nor touch its text.
            EXPECT_EQ(stored.Status, 0);
            EXPECT_EQ(stored.Data863, Stored("$a30 $b8 $i2026 $j08 "));
        }
    // The item form itself was not saved, so closing it asks about the changes. Yes lets it go,
    // and the check-in window can then be used again.
    Responder().ExpectMessage(mrYes, "Do you wish to quit without saving your changes?");
    item->Close();
    EXPECT_TRUE(window->GetEnabled());
    window->Close();
}

// The windows around the holdings record open on it: its notes, its
// reminders, a reminder for the selected issue, the issue's claims.
TEST_F(SerialsCheckInLoopbackTest, TheLinkedWindowsOpenOnTheHoldingsAndTheIssue)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    const int row = RowOf(*window, true, "no. 8");
    SelectRows(window->ExpectedIssueTree, {row});
    const int32_t issueId = window->ExpectedIssue(row)->GetIssueId();
    // The argument is a null pointer that only carries the window type and is never read. The
    // lambda returns the first open window of that type; the cast on the last line gives both
    // returns the same type.
    const auto open = [](auto* type) {
        using TWindow = std::remove_pointer_t<decltype(type)>;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* found = dynamic_cast<TWindow*>(form); found && !found->IsReleased()) return found;
        return static_cast<TWindow*>(nullptr);
    };
    const auto choose = [window](const char* name) {
        ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent(name)));
    };
    choose("HoldingNotesPopupMenuItem");
    auto* notes = open(static_cast<TSerialsHoldingsNotesForm*>(nullptr));
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(notes->GetRecord(), nullptr);
    // Field 001 holds the record's own number, so this proves that the notes window got the
    // holdings record and not the title.
    EXPECT_EQ(notes->GetRecord()->FindTag(1, 0)->GetData(), std::to_string(demo_.Monthly));
    notes->Close();

    choose("AddRemindersPopupMenuItem");
    auto* reminder = open(static_cast<TSerialsAddRemindersForm*>(nullptr));
    ASSERT_NE(reminder, nullptr);
    // The reminder is tied to the issue that was selected when the command was chosen, as well as
    // to the holdings record.
    EXPECT_EQ(reminder->IssueId, issueId);
    ASSERT_NE(reminder->GetHoldingsRecord(), nullptr);
    EXPECT_EQ(reminder->GetHoldingsRecord()->FindTag(1, 0)->GetData(), std::to_string(demo_.Monthly));
    reminder->Close();

    choose("RemindersPopupMenuItem");
    auto* reminders = open(static_cast<TSerialsRemindersForm*>(nullptr));
    ASSERT_NE(reminders, nullptr);
    EXPECT_TRUE(reminders->GetVisible());
    ASSERT_NE(reminders->GetFilter(), nullptr);
    // The reminders list opens already narrowed to this holdings record.
    EXPECT_EQ(reminders->GetFilter()->HoldingsId, demo_.Monthly);
    reminders->Close();

    int kind = -1;
    // The Claims window is modal, so it is examined inside this lambda. Its kind is copied out
    // because the form is closed before the click returns.
    Responder().ExpectForm("TClaimsForm", [&kind](ui::TForm& form) {
        kind = static_cast<TClaimsForm&>(form).GetKind();
        form.Close();
    }, mrCancel);
    window->ClaimsBtn->Click();
    EXPECT_EQ(kind, TClaimsForm::kKindSerial);
    window->Close();
}

// Claims for two issues in turn: the first issue's Claims window, closed, is
// gone; the second issue's claim is stored against that issue with its own
// sequence, and the first keeps its maximum of three.
TEST_F(SerialsCheckInLoopbackTest, ClaimsOfTwoIssuesInTurnEachClaimTheirOwnIssue)
{
    // These classes are registered on top of those in SetUp, since this test also handles vendor
    // and claim records. It is done before the demo claims are added and the window opens.
    RegisterVendorRecordClasses();
    RegisterClaimRecordClasses();
    RegisterExtendedServicesClasses();
    const server::TDemoClaimHoldings demo = server::AddDemoClaims(server_->Catalogue());
    TSerialsCheckInForm* window = Open(demo.Claimed);
    // Opens Claims for one issue, lets the caller act on it, closes it and checks that it is gone.
    // The assertion on the row leaves just this lambda, and the test then goes on with its next
    // step.
    const auto press = [&](const std::string& issue, const std::function<void(TClaimsForm&)>& act) {
        const int row = RowOf(*window, true, issue);
        ASSERT_GE(row, 0) << issue;
        SelectRows(window->ExpectedIssueTree, {row});
        Responder().ExpectForm("TClaimsForm", [&](ui::TForm& form) {
            act(dynamic_cast<TClaimsForm&>(form));
            form.Close();
        }, mrCancel);
        window->ClaimsBtn->Click();
        // Closing a window does not destroy it at once. Pending events are handled first, so that
        // a Claims window still found afterwards is one that was really left alive.
        ui::testing::ProcessEvents();
        for (ui::TForm* form : ui::Application().Forms())
            EXPECT_EQ(dynamic_cast<TClaimsForm*>(form), nullptr) << "a closed Claims window lives on";
    };
    // The first visit only counts. The last one opens the same issue again to show that the work
    // on no. 42 did not change its claims.
    press("no. 41", [](TClaimsForm& claims) { EXPECT_EQ(claims.GetClaimCount(), 3); });
    press("no. 42", [&](TClaimsForm& claims) {
        ASSERT_EQ(claims.GetClaimCount(), 0);
        claims.NewClaimBtnClick();
        ASSERT_EQ(claims.GetClaimCount(), 1);
        auto* claim = dynamic_cast<TSerialClaimRecord*>(claims.GetClaim(0));
        ASSERT_NE(claim, nullptr);
        // The claim has to name the second issue. A window still holding on to no. 41 would give
        // that issue's id and a sequence number above 1.
        EXPECT_EQ(claim->GetIssueId(), demo.UnclaimedIssue);
        EXPECT_EQ(claim->GetSequenceNumber(), 1);
    });
    press("no. 41", [&](TClaimsForm& claims) {
        EXPECT_EQ(claims.GetClaimCount(), 3);
        // Messages from the earlier steps are dropped before the refusal is expected. The new
        // claim is turned down and the count stays at 3.
        Responder().ClearMessages();
        Responder().ExpectMessage(mrOk, "Maximum number of claims exceeded.");
        claims.NewClaimBtnClick();
        EXPECT_EQ(claims.GetClaimCount(), 3);
    });
    window->Close();
}

// Issue notes: added to an issue without one, then read and modified.
TEST_F(SerialsCheckInLoopbackTest, IssueNotesAreAddedAndModified)
{
    TSerialsCheckInForm* window = Open(demo_.Monthly);
    // Finds the stored note by the issue's text. "?" means that no such issue exists, which keeps
    // that case apart from an issue whose note is empty.
    const auto note = [this](const std::string& data) {
        for (const server::TSerialIssueRow& stored : Rows(demo_.Monthly))
            if (stored.Data863 == Stored(data)) return stored.Note;
        return std::string("?");
    };
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 9")});
    window->UpdateMenuState();
    // Notes and Add Issue Note exclude each other: an issue without a note offers the second, and
    // once a note is stored the first takes over.
    EXPECT_FALSE(window->ExpectedNotesBtn->GetEnabled());
    auto* add = static_cast<ui::TMenuItem*>(window->FindComponent("AddIssueNotePopUpMenuItem"));
    EXPECT_TRUE(add->GetEnabled());
    Responder().ExpectForm("TEditIssueNotesForm", [](ui::TForm& form) {
        auto& editor = static_cast<TEditIssueNotesForm&>(form);
        EXPECT_TRUE(editor.GetNote().empty());
        editor.NoteMemo->SetText("Late from the printer");
        editor.SaveBtn->Click();
    });
    ui::testing::ChooseMenuItem(add);
    EXPECT_EQ(note("$a30 $b9 $i2026 $j09 "), "Late from the printer");

    // Saving the note read the lists again, so the issue is selected anew and the menus are
    // updated before their state is checked.
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 9")});
    window->UpdateMenuState();
    EXPECT_TRUE(window->ExpectedNotesBtn->GetEnabled());
    EXPECT_FALSE(add->GetEnabled());
    // Two forms are queued for one click. Modify in the view leads on to the editor, which starts
    // with the existing note.
    Responder().ExpectForm("TViewIssueNotesForm", [](ui::TForm& form) {
        auto& view = static_cast<TViewIssueNotesForm&>(form);
        EXPECT_EQ(view.NoteMemo->GetText(), "Late from the printer");
        view.ModifyBtn->Click();
    });
    Responder().ExpectForm("TEditIssueNotesForm", [](ui::TForm& form) {
        auto& editor = static_cast<TEditIssueNotesForm&>(form);
        EXPECT_EQ(editor.GetNote(), "Late from the printer");
        editor.NoteMemo->SetText("Arrived damaged");
        editor.SaveBtn->Click();
    });
    window->ExpectedNotesBtn->Click();
    EXPECT_EQ(note("$a30 $b9 $i2026 $j09 "), "Arrived damaged");
    // A view closed with OK changes nothing.
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "no. 9")});
    Responder().ExpectForm("TViewIssueNotesForm", [](ui::TForm& form) {
        static_cast<TViewIssueNotesForm&>(form).OKBtn->Click();
    });
    window->NotesBtnClick();
    EXPECT_EQ(note("$a30 $b9 $i2026 $j09 "), "Arrived damaged");
    window->Close();
}

// The same set-up with a user of the registration office in place of alice, for the commands on
// reminders and copies. Its window is also given the title record, which opening by holdings id
// alone does not pass in.
class SerialsCheckInOfficeTest : public SerialsCheckInLoopbackTest {
protected:
    void SetUp() override
    {
        SerialsCheckInLoopbackTest::SetUp();
        server_->Catalogue().SetUser({"regina", server::test_passwords::kRegina, false, "regoffice"});
        // Replaces the session the base class made. The user has been added just before, and no
        // window is open on the old connection yet.
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "regina", "office");
        ASSERT_TRUE(session_->IsInitialized());
        TMARCFlag::SetCurrentConnectionSource([this] { return MakeMARCFlagConnection(&session_->Connection()); });
    }
    // The window on the title and its holdings record, as the OPAC opens it.
    TSerialsCheckInForm* OpenWithTitle(int64_t holdingsId)
    {
        TPartialPtr<TMARCRec> holdings = TAPIHoldingsSearch::FetchRecord(
            SearchConnectionOf(session_->Connection()), std::to_string(holdingsId), 1, 12104);
        // Field 004 of a holdings record carries the number of its title, and the search below
        // looks the title up by it. Without the field the title stays null.
        TMARCTag* link = holdings ? holdings->FindTag(4, 0) : nullptr;
        TPartialPtr<TMARCRec> title;
        if (link) {
            TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()), "", 1,
                                                                12101, link->GetData());
            search->Execute();
            if (auto* record = dynamic_cast<IOPACRecord*>(search->FindRecord(1)); record && record->GetMARCRecord())
                title = record->GetMARCRecord()->Clone();
        }
        // A non-fatal check, because the framework's fatal ones cannot be used in a function that
        // returns a value.
        EXPECT_NE(title, nullptr);
        auto* window = new TSerialsCheckInForm(&ui::Application());
        window->SetConnection(&session_->Connection());
        window->ShowHoldings(std::move(title), std::move(holdings));
        return window;
    }
    // Adds an expected issue of volume 32 and returns its id. Number 1 gives "$a32 $b1 $i2028 $j01
    // " and the date 20280115000000; the fixed 0 means that numbers from 1 to 9 fit.
    int64_t AddIssue(int number, int32_t copies, bool prevent = false)
    {
        server::TSerialIssueRow row;
        row.Holdings = demo_.Monthly;
        row.Link = 1;
        row.Data863 = "$a32 $b" + std::to_string(number) + " $i2028 $j0" + std::to_string(number) + " ";
        row.Expected = "20280" + std::to_string(number) + "15000000";
        row.Copies = copies;
        row.PreventReminders = prevent;
        return server::AddSerialIssue(server_->Catalogue(), row);
    }
};

// Holding issues for the reminder letter queues one title per issue with
// the copies still missing; an issue with reminders prevented adds none,
// and Clear empties the connection's list.
TEST_F(SerialsCheckInOfficeTest, HoldForReminderLetterQueuesTheMissingCopies)
{
    // What an issue starts with, and the number of missing copies its queued title should carry.
    struct TCase {
        int32_t copies;
        bool prevent;
        int missing;  // -1: no title
    };
    // Missing copies are five less those present, but not below 0: 0 gives 5, 3 gives 2 and 6
    // gives 0. A count of -1 is treated as no copies. Six copies still queue a title, with 0
    // missing; preventing reminders is what keeps a title out.
    const std::vector<TCase> cases = {{0, false, 5}, {3, false, 2}, {6, false, 0}, {-1, false, 5}, {2, true, -1}};
    for (size_t i = 0; i < cases.size(); ++i) AddIssue(static_cast<int>(i) + 1, cases[i].copies, cases[i].prevent);
    TSerialsCheckInForm* window = OpenWithTitle(demo_.Monthly);
    ASSERT_FALSE(window->IsReleased());
    std::vector<int> rows;
    std::vector<std::pair<std::string, int>> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        const int row = RowOf(*window, true, "v. 32 no. " + std::to_string(i + 1) + " ");
        ASSERT_GE(row, 0);
        rows.push_back(row);
        // The texts are taken from the window itself, so the queue is compared with what the user
        // sees for each issue.
        if (cases[i].missing >= 0)
            expected.emplace_back(window->IssueDisplay(*window->ExpectedIssue(row)), cases[i].missing);
    }
    // SelectRows takes a fixed list of rows, and these were collected in a loop, so they are
    // selected by hand here.
    window->ExpectedIssueTree->ClearSelection();
    for (int row : rows) window->ExpectedIssueTree->SetSelected(window->ExpectedIssueTree->GetRoot(row), true);
    window->UpdateMenuState();
    auto* hold = static_cast<ui::TMenuItem*>(window->FindComponent("ReminderHoldPopupMenuItem"));
    EXPECT_TRUE(hold->GetVisible());
    ui::testing::ChooseMenuItem(hold);
    // The queue belongs to the connection, not to the window, so titles held from several windows
    // of one session come together in it.
    const auto& titles = session_->Connection().GetPendingPeriodicalTitles().Items();
    std::vector<std::pair<std::string, int>> queued;
    for (const IUndeliveredPeriodicalTitlePtr& title : titles) {
        EXPECT_EQ(title->GetTitle(), "Check-in monthly.");
        queued.emplace_back(title->GetVolume(), title->GetMissingIssueCount());
    }
    // Both sides are sorted because the order in the queue is not part of what is tested.
    std::sort(queued.begin(), queued.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(queued, expected);
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("ReminderClearPopupMenuItem")));
    EXPECT_TRUE(session_->Connection().GetPendingPeriodicalTitles().Items().empty());
    // Not on the Received tab.
    window->PageControl->SetActivePage(window->ReceivedTab);
    // The tab was changed in code, so the menus are updated before the command is expected to be
    // hidden.
    window->UpdateMenuState();
    EXPECT_FALSE(hold->GetVisible());
    window->Close();
}

// Five copies added ask for the check-in after the reply; four do not.
// Prevent Reminders sets the issue's flag and keeps its copies.
TEST_F(SerialsCheckInOfficeTest, AddCopiesAndPreventReminders)
{
    const int64_t issue = AddIssue(1, -1);
    TSerialsCheckInForm* window = OpenWithTitle(demo_.Monthly);
    // Reads the row from the server on each call, so it shows the state after the latest command.
    // An issue that is not found gives an empty row.
    const auto stored = [&] {
        for (const server::TSerialIssueRow& row : Rows(demo_.Monthly))
            if (row.Id == issue) return row;
        return server::TSerialIssueRow{};
    };
    // The chosen number replaces the stored one and is not added to it: after 4 and then 5 the
    // issue has 5 copies, not 9. The first round also starts from -1, an issue with no count yet.
    for (const int copies : {4, 5}) {
        SCOPED_TRACE(copies);
        SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "v. 32 no. 1 ")});
        window->UpdateMenuState();
        EXPECT_TRUE(window->ExpectedAddCopiesBtn->GetEnabled());
        Responder().ExpectForm("TAddCopiesForm", [copies](ui::TForm& form) {
            auto& dialog = static_cast<TAddCopiesForm&>(form);
            // The entries of the box start at 0 copies, so the index is the number itself.
            dialog.CountCombo->SetItemIndex(copies);
            dialog.OKBtn->Click();
        });
        if (copies == 5)
            Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation,
                                      "5 copies have been added, please check-in the issue.");
        const size_t before = Responder().Messages().size();
        window->ExpectedAddCopiesBtn->Click();
        // Four copies bring no message and five bring one, so the request to check in depends on
        // reaching five.
        EXPECT_EQ(Responder().Messages().size(), before + (copies == 5 ? 1 : 0));
        EXPECT_EQ(stored().Copies, copies);
    }
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "v. 32 no. 1 ")});
    window->UpdateMenuState();
    auto* yes = static_cast<ui::TMenuItem*>(window->FindComponent("PreventRemindersPopUpYesMenuItem"));
    EXPECT_TRUE(static_cast<ui::TMenuItem*>(window->FindComponent("PreventRemindersPopUpMenuItem"))->GetEnabled());
    EXPECT_FALSE(yes->GetChecked());
    ui::testing::ChooseMenuItem(yes);
    EXPECT_TRUE(stored().PreventReminders);
    EXPECT_EQ(stored().Copies, 5);
    // The change read the lists again. The tick on Yes now comes from the stored flag of the newly
    // read issue.
    SelectRows(window->ExpectedIssueTree, {RowOf(*window, true, "v. 32 no. 1 ")});
    window->UpdateMenuState();
    EXPECT_TRUE(yes->GetChecked());
    window->Close();
}

// The routing check: both "Issue &Routing" buttons only for a holdings
// record whose list has entries. Serials Routing keeps the window disabled
// until the list closes, then checks again.
TEST_F(SerialsCheckInLoopbackTest, TheRoutingCheckFollowsTheList)
{
    RegisterCirculationClasses();
    const server::TDemoRoutingLists routing = server::AddDemoSerialRouting(server_->Catalogue());
    TSerialsCheckInForm* listed = Open(routing.Listed);
    EXPECT_TRUE(listed->ExpectedIssueRoutingBtn->GetEnabled());
    EXPECT_TRUE(listed->ReceivedIssueRoutingBtn->GetEnabled());
    listed->Close();

    // This holdings record has no list yet, so the same buttons start disabled.
    TSerialsCheckInForm* window = Open(routing.Unlisted);
    ASSERT_FALSE(window->IsReleased());
    EXPECT_FALSE(window->ExpectedIssueRoutingBtn->GetEnabled());
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("SerialsRoutingPopupMenuItem")));
    TSerialsRoutingForm* list = nullptr;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* found = dynamic_cast<TSerialsRoutingForm*>(form); found && !found->IsReleased()) list = found;
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(window->GetEnabled());
    // The list gains a patron elsewhere while it is open.
    server::SetRoutingList(server_->Catalogue(), routing.Unlisted, {routing.Spare});
    list->Close();
    EXPECT_TRUE(window->GetEnabled());
    // The buttons come on although the window was not opened again, which shows that closing the
    // list made it ask the server once more.
    EXPECT_TRUE(window->ExpectedIssueRoutingBtn->GetEnabled());
    window->Close();
}

// The records around the issues: the holdings record in its view, the
// title through a title search by its number.
TEST_F(SerialsCheckInOfficeTest, BibAndHoldingsRecordOpenTheirViews)
{
    // Puts recording windows in place of the real OPAC ones: each request to open a view becomes a
    // line in Calls that the test can compare.
    const opac_test::TInstalledRecordingWindows installed;
    const std::shared_ptr<opac_test::TRecordingOPACWindows>& windows = installed.Windows;
    TSerialsCheckInForm* window = OpenWithTitle(demo_.Monthly);
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("HoldingsRecordPopupMenuItem")));
    ui::testing::ChooseMenuItem(static_cast<ui::TMenuItem*>(window->FindComponent("BibRecordMenuItem")));
    ASSERT_EQ(windows->Calls.size(), 2u);
    // The holdings record is found (in the holdings database).
    EXPECT_EQ(windows->Calls[0].rfind("ShowHoldingsSearch", 0), 0u) << windows->Calls[0];
    // One hit shows that the search by the holdings number really found the record, not merely
    // that a view was asked for.
    EXPECT_NE(windows->Calls[0].find(" hits 1"), std::string::npos) << windows->Calls[0];
    EXPECT_EQ(windows->Calls[1], "ShowRecordView 1");
    window->Close();
}

// The title in the header is a search link: a click runs it on the
// window's connection and the window is enabled again afterwards.
TEST_F(SerialsCheckInOfficeTest, AHeaderLinkRunsItsSearch)
{
    const opac_test::TInstalledRecordingWindows installed;
    const std::shared_ptr<opac_test::TRecordingOPACWindows>& windows = installed.Windows;
    InstallSearchLinks();
    // The link factory is shared by the whole program. A destructor puts it back even when an
    // assertion leaves the test early, so later tests do not inherit it.
    struct TRestore {
        ~TRestore() { SetSearchLinkFactory(nullptr); }
    } restore;
    TSerialsCheckInForm* window = OpenWithTitle(demo_.Monthly);
    // Takes the first row whose value cell carries link data. The loop stops as soon as one is
    // found, and -1 remains if there is none.
    int linkRow = -1;
    for (int row = 0; row < window->HeaderGrid->GetRowLimit() && linkRow < 0; ++row)
        if (THalvexCell* cell = window->HeaderGrid->GetCell(1, row);
            cell && dynamic_cast<TViewLinkData*>(cell->GetData()))
            linkRow = row;
    ASSERT_GE(linkRow, 0);
    TVariant label;
    window->HeaderGrid->GetValue(0, linkRow, label);
    EXPECT_EQ(label.ToString(), "Title:");
    // A cell without a link does nothing.
    window->HeaderGridCellClick(0, linkRow);
    EXPECT_TRUE(windows->Calls.empty());
    window->HeaderGridCellClick(1, linkRow);
    ASSERT_EQ(windows->Calls.size(), 1u);
    EXPECT_EQ(windows->Calls[0], "ShowRecordView 1");
    ASSERT_NE(windows->Manager, nullptr);
    ASSERT_NE(windows->Manager->GetMARCRecord(1), nullptr);
    // The record behind the view is checked as well: the link has to find this very title, not
    // just open some record.
    EXPECT_EQ(TMARCGeneralAdapter::GetTitle(windows->Manager->GetMARCRecord(1), false).rfind("Check-in monthly.", 0),
              0u);
    EXPECT_TRUE(window->GetEnabled());
    window->Close();
}

}  // namespace
}  // namespace halvex
