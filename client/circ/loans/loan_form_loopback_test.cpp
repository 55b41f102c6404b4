// "Loans/Pages" against the stand-in's desk over real connections: a
// library's lines worked to the end (satisfy, deny three bottom-up with the
// references chained, resubmit to a group, delete), the window closing with
// its message; loans of a second server denied at that server; the
// enabling by library and the sort by request date.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "client/circ/desk/circ_info_form.h"
#include "client/circ/circ_windows_test_support.h"
#include "client/circ/loans/loan_form.h"
#include "client/circ/loans/loan_page_access.h"
#include "client/shell/window_registry.h"
#include "client/circ/loans/loan_test_support.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/circ/desk/patron_access.h"
#include "client/output/export/export_loans.h"
#include "client/output/record_output_test_support.h"
#include "client/shell/output_service.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

using loan_testing::TLoansDesk;
using namespace ui;
using namespace ui::testing;

class LoansLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<TLoansDesk>();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of setup. The windows work on the desk's connection,
        // so they are released and the events processed before the desk goes.
        Responder().VerifyAndClear();
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TCircLoansForm*>(form) || dynamic_cast<TCircInfoForm*>(form)) form->Release();
        ProcessEvents();
        desk_.reset();
        TUiTest::TearDown();
    }
    // Counts visible windows only, so one that is hidden but still in the screen's list is left
    // out.
    static int VisibleLoanWindows()
    {
        int count = 0;
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TCircLoansForm*>(form) && form->GetVisible()) ++count;
        return count;
    }
    // Turns the loop until the window's requests have their replies.
    static bool Settle(TCircLoansForm* form)
    {
        // The deadline turns a lost reply into a false result, which the caller asserts on,
        // instead of a test that hangs. IsRequestUnderWay covers both the queued requests and the
        // one awaiting its reply, so a batch is not taken for finished between two of its
        // requests. The form is read on each turn, so this must not be called for an action that
        // closes the window.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (form->IsRequestUnderWay() && std::chrono::steady_clock::now() < until) ProcessEvents();
        return !form->IsRequestUnderWay();
    }
    static void SelectRows(TListView* list, std::initializer_list<int> rows)
    {
        // Every row is cleared first, so the selection afterwards is exactly the given rows. The
        // indexes are not checked against the list.
        TListItems& items = list->GetItems();
        for (int i = 0; i < items.GetCount(); ++i) items.GetItem(i)->SetSelected(false);
        for (int row : rows) items.GetItem(row)->SetSelected(true);
    }
    std::unique_ptr<TLoansDesk> desk_;
};

// One library's lines go through every action in turn, and each step builds on the counts left by
// the one before. Outstanding goes from 4 to 3 by the satisfy and to 0 by the denials; denied goes
// from 2 to 5 on refresh, to 4 by the resubmit and to 0 by the deletes.
TEST_F(LoansLoopback, ALibrarysLoansWorkedToTheEnd)
{
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(form->GetCaption(), "Loans/Pages - Main Library");
    ASSERT_EQ(form->OutstandingListView->GetItems().GetCount(), 4);
    ASSERT_EQ(form->DeniedListView->GetItems().GetCount(), 2);
    EXPECT_TRUE(form->DenyByStatusButton->GetVisible());
    EXPECT_TRUE(form->AgencyRequestButton->GetVisible());
    EXPECT_FALSE(form->AgencyRequestButton->GetEnabled());

    // Satisfy the first row with an item.
    const std::string barcode = desk_->AnItemBarcode();
    ASSERT_FALSE(barcode.empty());
    SelectRows(form->OutstandingListView, {0});
    // Field 6 is the loan's id, the same number as the id column of loan_lines. It is read before
    // the click because the reply takes the row away.
    const int satisfied = form->LineOf(form->OutstandingListView->GetItems().GetItem(0))->GetField(6);
    // The dialog opens inside the click on Satisfy, so its answer has to be scripted beforehand.
    Responder().ExpectForm("TCircItemAccessForm", [&](TForm& dialog) {
        auto& access = dynamic_cast<TCircItemAccessForm&>(dialog);
        access.InputEdit->SetText(barcode);
        access.OKBtn->Click();
    }, mrOk);
    form->SatisfyBtn->Click();
    ASSERT_TRUE(Settle(form));
    Responder().VerifyAndClear();
    EXPECT_EQ(form->OutstandingListView->GetItems().GetCount(), 3);
    // A satisfied request is gone from the desk's table altogether, while a denied one stays and
    // changes its state.
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM loan_lines WHERE id = " + std::to_string(satisfied)), 0);
    EXPECT_EQ(desk_->Texts("SELECT detail FROM translog WHERE action = 'LoanSatisfied'").size(), 1u);

    // Deny the other three: bottom row first, each with the reference of
    // the reply before it.
    std::vector<int> ids;
    // The ids are collected from the bottom row up, the order in which the batch is sent: ids[0]
    // belongs to row 2 and ids[2] to row 0. They must be taken now, since the rows are gone once
    // the batch is done.
    for (int i = 2; i >= 0; --i) ids.push_back(form->LineOf(form->OutstandingListView->GetItems().GetItem(i))->GetField(6));
    SelectRows(form->OutstandingListView, {0, 1, 2});
    form->DenyBtn->Click();
    ASSERT_TRUE(Settle(form));
    EXPECT_EQ(form->OutstandingListView->GetItems().GetCount(), 0);
    // The reference is back at 0 once the batch is finished, so the next batch starts a chain of
    // its own.
    EXPECT_EQ(form->GetTransactionRef(), 0);
    const auto denials = desk_->Texts("SELECT detail FROM translog WHERE action = 'LoanDenied' ORDER BY id");
    // The earlier satisfy is included on purpose, which shifts the indexes by one: rows[0] is the
    // satisfy and rows[1] the first denial. Denial i therefore has to refer to rows[i]. For i = 1
    // that is the log id of denial 0, and for i = 2 that of denial 1.
    const auto rows = desk_->Texts("SELECT id FROM translog WHERE action IN ('LoanSatisfied', 'LoanDenied') ORDER BY id");
    ASSERT_EQ(denials.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The space after the id keeps a short id from matching the start of a longer one, as 12
        // would in 123.
        EXPECT_NE(denials[i].find("loan=" + std::to_string(ids[i]) + " "), std::string::npos) << denials[i];
        // The first denial carries 0 and not the id of the satisfy, because the satisfy was a
        // batch of its own.
        const std::string previous = i == 0 ? "0" : rows[i];
        EXPECT_TRUE(denials[i].ends_with(" ref=" + previous)) << denials[i];
    }

    // A reply takes the row off its list; the denied list shows the
    // server's after Refresh: five rows, the three denied at this library.
    EXPECT_EQ(form->DeniedListView->GetItems().GetCount(), 2);
    // The denials only removed rows from the outstanding list. The denied list is not touched by
    // them and has to be loaded again to show the three new lines.
    form->RefreshButton->Click();
    ASSERT_EQ(form->DeniedListView->GetItems().GetCount(), 5);
    int deniedHere = 0;
    for (int i = 0; i < 5; ++i) deniedHere += form->LineOf(form->DeniedListView->GetItems().GetItem(i))->GetField(2) == 10000;
    EXPECT_EQ(deniedHere, 3);
    EXPECT_EQ(form->OutstandingListView->GetItems().GetCount(), 0);
    // Resubmit one to "Main and County".
    form->TableBook->SetActivePage(form->DeniedTab);
    // Field 8 is the group key, with -1 for a line that has none. The last match wins, and a
    // result of -1 is caught by the assertion before it is used as a row index.
    int grouped = -1;
    for (int i = 0; i < 5; ++i)
        if (form->LineOf(form->DeniedListView->GetItems().GetItem(i))->GetField(8) != -1) grouped = i;
    ASSERT_GE(grouped, 0);
    SelectRows(form->DeniedListView, {grouped});
    form->UpdateButtons();
    EXPECT_TRUE(form->GroupCombo->GetEnabled());
    form->GroupCombo->SetItemIndex(form->GroupCombo->GetItems().IndexOf("Main and County"));
    // Taken before the click, since the row leaves the denied list with the reply and the later
    // queries need the id.
    const int resubmitted = form->LineOf(form->DeniedListView->GetItems().GetItem(grouped))->GetField(6);
    form->ResubmitBtn->Click();
    ASSERT_TRUE(Settle(form));
    EXPECT_EQ(form->DeniedListView->GetItems().GetCount(), 4);
    // The line keeps its id and returns to state 1 with the key of the chosen group. The window
    // does not add it to its outstanding list, which is why that list still counts as empty when
    // the last denied line is deleted.
    EXPECT_EQ(desk_->Number("SELECT group_key FROM loan_lines WHERE state = 1 AND id = " + std::to_string(resubmitted)), 2);

    // A line without a group key leaves the combo off.
    int ungrouped = -1;
    for (int i = 0; i < 4; ++i)
        if (form->LineOf(form->DeniedListView->GetItems().GetItem(i))->GetField(8) == -1) ungrouped = i;
    ASSERT_GE(ungrouped, 0);
    SelectRows(form->DeniedListView, {ungrouped});
    form->UpdateButtons();
    EXPECT_FALSE(form->GroupCombo->GetEnabled());

    // Delete the rest one by one; the last closes the window.
    for (int left = 4; left > 0; --left) {
        // Row 0 is right every time, because each reply removes the row and the next one moves up.
        SelectRows(form->DeniedListView, {0});
        // With the last line gone both lists are empty, and the window reports that and closes.
        // The box is scripted only for this round; in the earlier ones it would be an expectation
        // never met.
        if (left == 1)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No loans data to view for this location.");
        form->DeleteBtn->Click();
        // After the last delete the window closes itself, so the form must not be read again and
        // Settle is left out.
        if (left > 1) {
            ASSERT_TRUE(Settle(form));
        }
    }
    Responder().VerifyAndClear();
    ProcessEvents();
    EXPECT_EQ(VisibleLoanWindows(), 0);
    // The one line left in state 1 is the resubmitted request. The satisfied line and the four
    // deleted ones are gone.
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM loan_lines WHERE library = 10000 AND state = 1"), 1);
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'LoanDeleted'"), 4);
}

// The desk belongs to library 10000 and opens the list of 20000, so it may look but not act until
// its location changes.
TEST_F(LoansLoopback, AnotherLibrarysListIsReadOnlyAndAnnouncesItsPullList)
{
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Agency requests exist for this location.");
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 20000);
    ASSERT_NE(form, nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetAgencyCount(), 2);
    // Without the agency requests' windows the pull list has nowhere to open.
    EXPECT_FALSE(form->AgencyRequestButton->GetEnabled());
    EXPECT_FALSE(form->AgencyRequestsMenuItem->GetEnabled());
    // "Pull List" and its popup entry open the agency pull list on the
    // window's connection.
    {
        // The recorder is installed for this block only. UpdateButtons is called afterwards so
        // that the buttons are worked out again with the windows present.
        circ_testing::TInstalledCircWindows windows;
        form->UpdateButtons();
        EXPECT_TRUE(form->AgencyRequestButton->GetEnabled());
        EXPECT_TRUE(form->AgencyRequestsMenuItem->GetEnabled());
        form->AgencyRequestButton->Click();
        form->AgencyRequestsMenuItem->Click();
        EXPECT_EQ(windows->Calls, (std::vector<std::string>{"pull list", "pull list"}));
        // The pointers themselves are compared, so a second connection to the same server would
        // not pass.
        EXPECT_EQ(windows->Connections, (std::vector<TConnection*>{desk_->Connection(), desk_->Connection()}));
    }
    SelectRows(form->OutstandingListView, {0});
    form->UpdateButtons();
    EXPECT_TRUE(form->OutItemInfoBtn->GetEnabled());
    EXPECT_FALSE(form->SatisfyBtn->GetEnabled());
    EXPECT_FALSE(form->DenyBtn->GetEnabled());
    // A desk of that library may work it.
    form->SetCurrentLocation(20001);
    form->UpdateButtons();
    EXPECT_TRUE(form->SatisfyBtn->GetEnabled());
    EXPECT_TRUE(form->DenyByStatusButton->GetEnabled());

    // Opening the same library again leaves one window.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Agency requests exist for this location.");
    ASSERT_NE(ShowLoansForLibrary(desk_->Connection(), 20000), nullptr);
    ProcessEvents();
    EXPECT_EQ(VisibleLoanWindows(), 1);
}

TEST_F(LoansLoopback, LoansOfASecondServerAreDeniedThere)
{
    // A second desk with its own database and connection. The window has to send on the connection
    // it was opened with, not on that of the fixture's desk.
    TLoansDesk other;
    TCircLoansForm* form = ShowLoansForLibrary(other.Connection(), 10000);
    ASSERT_NE(form, nullptr);
    SelectRows(form->OutstandingListView, {0});
    form->DenyBtn->Click();
    ASSERT_TRUE(Settle(form));
    EXPECT_EQ(other.Number("SELECT COUNT(*) FROM translog WHERE action = 'LoanDenied'"), 1);
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'LoanDenied'"), 0);
    // The second desk is destroyed when this test returns, before TearDown runs. Its window has to
    // be released here while the connection still exists.
    form->Release();
    ProcessEvents();
}

TEST_F(LoansLoopback, RequestDateSortsByTheStampAndTheColumnClickFlips)
{
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    TListView* list = form->OutstandingListView;
    // Reads the stamps from the lines behind the rows and not from the cells, whose date text need
    // not sort in time order.
    const auto dates = [&] {
        std::vector<TDateTime> seen;
        for (int i = 0; i < list->GetItems().GetCount(); ++i) seen.push_back(form->LineOf(list->GetItems().GetItem(i))->GetDate(1));
        return seen;
    };
    // The window starts out sorted by column 2, so this first click chooses a new column and sorts
    // it upwards. The second click finds the column already chosen and turns the order round.
    form->ColumnClick(list, kLoanRequestDateColumn[0]);
    EXPECT_FALSE(form->IsSortDescending());
    auto ascending = dates();
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    form->ColumnClick(list, kLoanRequestDateColumn[0]);
    EXPECT_TRUE(form->IsSortDescending());
    auto descending = dates();
    // Read from the end, a descending list is ascending. Equal stamps are allowed in either
    // direction.
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    // The sort column is shared with the denied list.
    EXPECT_EQ(form->GetSortColumn(), kLoanRequestDateColumn[0]);
}

TEST_F(LoansLoopback, ALoadTheServerRefusesIsLoggedAndTheWindowGoesWithoutABox)
{
    auto log = std::make_shared<TMemoryLogger>();
    // The logger serves the whole process. It is swapped just for the load and put back before the
    // text is examined, which the local pointer keeps alive.
    SetLogger(log);
    // The stand-in refuses a location number below 0 with a diagnostic.
    EXPECT_EQ(ShowLoansForLibrary(desk_->Connection(), -5), nullptr);
    SetLogger(nullptr);
    ProcessEvents();
    EXPECT_EQ(VisibleLoanWindows(), 0);
    const std::string text = log->GetText();
    EXPECT_NE(text.find("Loans: "), std::string::npos) << text;
    // The log has to carry the refused number, so that the failed request can be told from others.
    EXPECT_NE(text.find("-5"), std::string::npos) << text;
}

TEST_F(LoansLoopback, ANewReadingDirectionRefillsBothListsInTheirOrder)
{
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    TListView* list = form->OutstandingListView;
    // Two clicks give the request date in descending order. That differs from the order a new
    // window starts with, so a refill that fell back to the default would show.
    form->ColumnClick(list, kLoanRequestDateColumn[0]);
    form->ColumnClick(list, kLoanRequestDateColumn[0]);
    ASSERT_TRUE(form->IsSortDescending());
    const auto rows = [form](TListView* view) {
        std::vector<int> ids;
        for (int i = 0; i < view->GetItems().GetCount(); ++i) ids.push_back(form->LineOf(view->GetItems().GetItem(i))->GetField(6));
        return ids;
    };
    const std::vector<int> outstanding = rows(list);
    // The denied ids are sorted on both sides and so compared as a set. Only the outstanding list
    // has its order checked.
    std::vector<int> denied = rows(form->DeniedListView);
    std::sort(denied.begin(), denied.end());

    // The mode is set on the application and reaches the open window, which fills both lists
    // again. Rows are fetched by index from here on, since items held from before the change may
    // be gone.
    Application().SetBiDiMode(TBiDiMode::bdRightToLeft);
    EXPECT_EQ(rows(list), outstanding);
    // The shared sort column applies to the denied list too.
    std::vector<int> deniedNow = rows(form->DeniedListView);
    std::sort(deniedNow.begin(), deniedNow.end());
    EXPECT_EQ(deniedNow, denied);
    EXPECT_EQ(list->GetItems().GetCount(), static_cast<int>(form->GetOutstanding().size()));
    // The denied line with a group has it chosen in the refilled combo.
    EXPECT_GT(form->GroupCombo->GetItems().GetCount(), 0);
    int grouped = -1;
    for (int i = 0; i < form->DeniedListView->GetItems().GetCount(); ++i)
        if (form->LineOf(form->DeniedListView->GetItems().GetItem(i))->GetField(8) != -1) grouped = i;
    ASSERT_GE(grouped, 0);
    // The combo was filled again as well. Selecting a line with a group key must still find its
    // group, which an index of 0 or more shows.
    SelectRows(form->DeniedListView, {grouped});
    form->UpdateButtons();
    EXPECT_GE(form->GroupCombo->GetItemIndex(), 0);
    // The new rows carry their lines: a denial still reaches the server.
    SelectRows(list, {0});
    form->UpdateButtons();
    form->DenyBtn->Click();
    EXPECT_TRUE(Settle(form));
    // The direction applies to the whole application and is put back for the tests that follow.
    Application().SetBiDiMode(TBiDiMode::bdLeftToRight);
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM translog WHERE action = 'LoanDenied'"), 1);
    EXPECT_EQ(list->GetItems().GetCount(), static_cast<int>(outstanding.size()) - 1);
}

TEST_F(LoansLoopback, TheButtonsFollowTheDesksLibrary)
{
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    // The combo is enabled only for a line with a group key, so such a row is needed to see the
    // effect of the desk's location on it.
    int grouped = -1;
    for (int i = 0; i < form->DeniedListView->GetItems().GetCount(); ++i)
        if (form->LineOf(form->DeniedListView->GetItems().GetItem(i))->GetField(8) != -1) grouped = i;
    ASSERT_GE(grouped, 0);
    // The cases sit on both edges of library 10000. Desk 19999 loses its last four digits and
    // gives 10000, so it may work the list; 9999 gives 0 and 20000 gives itself, so neither may.
    struct Case {
        int Desk;
        bool Works;
    };
    // The desk's library: its location with the last four digits set to 0.
    for (const Case c : {Case{10000, true}, Case{10005, true}, Case{19999, true}, Case{20000, false}, Case{9999, false}}) {
        form->SetCurrentLocation(c.Desk);
        // Rows are selected in both lists, so a disabled button can be put down to the desk's
        // location and not to an empty selection.
        SelectRows(form->OutstandingListView, {0});
        SelectRows(form->DeniedListView, {grouped});
        form->UpdateButtons();
        for (TControl* control : std::initializer_list<TControl*>{form->SatisfyBtn, form->DenyBtn, form->DenyByStatusButton,
                                                                   form->ResubmitBtn, form->DeleteBtn, form->GroupCombo})
            EXPECT_EQ(control->GetEnabled(), c.Works) << c.Desk << " " << control->GetName();
        // Item information only reads, so it stays available to a desk of any library.
        EXPECT_TRUE(form->OutItemInfoBtn->GetEnabled()) << c.Desk;
        EXPECT_TRUE(form->DeniedItemInfoBtn->GetEnabled()) << c.Desk;
        // Deny By Status takes one request at a time.
        SelectRows(form->OutstandingListView, {0, 1});
        form->UpdateButtons();
        EXPECT_FALSE(form->DenyByStatusButton->GetEnabled()) << c.Desk;
        EXPECT_EQ(form->DenyBtn->GetEnabled(), c.Works) << c.Desk;
    }
}

TEST_F(LoansLoopback, RowsCompareByTheSortColumnWithTheDesksLocationFirst)
{
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    form->SetCurrentLocation(10000);
    TListView* list = form->OutstandingListView;
    // Finds a row by the author of its line, because its index changes with every sort. It gives
    // nullptr for an author not in the list, which the assertion below catches before use.
    const auto row = [&](const std::string& author) -> TListItem* {
        for (int i = 0; i < list->GetItems().GetCount(); ++i)
            if (form->LineOf(list->GetItems().GetItem(i))->GetText(2) == author) return list->GetItems().GetItem(i);
        return nullptr;
    };
    TListItem* austen = row("Austen, Jane");        // shelved at the desk's location
    TListItem* carroll = row("Carroll, Lewis");     // shelved at another location
    TListItem* dickens = row("Dickens, Charles");   // at the desk's location, requested later
    ASSERT_TRUE(austen && carroll && dickens);
    // By name alone the desk's location would come second.
    ASSERT_GT(austen->GetCaption(), carroll->GetCaption());
    // Gives -1, 0 or 1 like ColumnCompare, so the two can be compared directly.
    const auto stampOrder = [&](TListItem* a, TListItem* b) {
        const TDateTime x = form->LineOf(a)->GetDate(1), y = form->LineOf(b)->GetDate(1);
        return x < y ? -1 : x > y ? 1 : 0;
    };
    struct Case {
        int Column;
        bool Descending;
        TListItem* A;
        TListItem* B;
        int Order;
    };
    const int date = kLoanRequestDateColumn[0];
    // In column 0 Austen and Dickens are both shelved at the desk's location, both count as empty
    // and so compare equal. For a descending sort the expected sign is simply reversed.
    const Case cases[] = {
        // The desk's own shelf location counts as empty: it comes first
        // whatever its name.
        {0, false, austen, carroll, -1},
        {0, true, austen, carroll, 1},
        {0, false, austen, dickens, 0},
        {3, false, austen, carroll, -1},
        {3, true, austen, carroll, 1},
        {date, false, austen, dickens, stampOrder(austen, dickens)},
        {date, false, carroll, dickens, stampOrder(carroll, dickens)},
        {date, true, carroll, dickens, -stampOrder(carroll, dickens)},
        // A column the rows have no cell for: equal.
        {7, false, austen, carroll, 0},
    };
    // Equal stamps would make the date cases expect 0 and pass without testing the order.
    ASSERT_NE(stampOrder(austen, dickens), 0);
    for (const Case& c : cases) {
        // A click on a new column sorts upwards and one on the current column flips, so up to two
        // clicks are needed. The second date case shows it: the column is already ascending, the
        // first click turns it to descending and the next one back.
        form->ColumnClick(list, c.Column);
        if (form->IsSortDescending() != c.Descending) form->ColumnClick(list, c.Column);
        ASSERT_EQ(form->GetSortColumn(), c.Column);
        EXPECT_EQ(form->ColumnCompare(c.A, c.B), c.Order) << c.Column << (c.Descending ? " down" : " up");
        // Swapping the rows must reverse the sign. A comparison that breaks this rule gives a sort
        // no consistent order to work with.
        EXPECT_EQ(form->ColumnCompare(c.B, c.A), -c.Order) << c.Column << (c.Descending ? " down" : " up");
    }
}

TEST_F(LoansLoopback, InfoShowsTheSelectedLinesInformation)
{
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    SelectRows(form->OutstandingListView, {0});
    form->OutItemInfoBtn->Click();
    TCircInfoForm* info = CurrentCircInfoForm();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetSubject(), "Loans/Pages");
    bool patron = false;
    // Text 8 of the line is the patron's barcode. Any entry with that value will do, so the test
    // does not depend on the layout of the information window.
    for (const auto& line : info->GetItems()) patron = patron || line->Value == form->LineOf(form->OutstandingListView->GetSelected())->GetText(8);
    EXPECT_TRUE(patron);
}

TEST_F(LoansLoopback, LoanPageAccessPreselectsTheDesksLibraryAndOKFollowsTheChoice)
{
    auto* access = Create<TLoanPageAccessForm>(&Application());
    // The connection comes first, because the preselected library is worked out from the desk's
    // location held there.
    access->SetConnection(desk_->Connection());
    access->FormShow(access);
    EXPECT_EQ(access->SelectedLibrary(), 10000);
    EXPECT_TRUE(access->OKBtn->GetEnabled());
    access->Release();

    // A desk of no listed library: nothing is preselected and OK waits for
    // a choice.
    desk_->Connection()->GetCirculationParameters().SetLocation(990001);
    access = Create<TLoanPageAccessForm>(&Application());
    access->SetConnection(desk_->Connection());
    access->Show();
    access->FormShow(access);
    ASSERT_GT(access->LocationCombo->GetItems().GetCount(), 0);
    EXPECT_EQ(access->SelectedLibrary(), -1);
    EXPECT_FALSE(access->OKBtn->GetEnabled());
    PressKey(access->LocationCombo, vk::Down);
    const int chosen = access->SelectedLibrary();
    ASSERT_GT(chosen, 0);
    EXPECT_TRUE(access->OKBtn->GetEnabled());
    // Which library the key press reaches depends on the order of the combo. Library 20000 has
    // agency requests and announces them, so the box is expected only for that one.
    if (chosen == 20000) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Agency requests exist for this location.");
    access->OKBtn->Click();
    Responder().VerifyAndClear();
    ProcessEvents();
    TCircLoansForm* opened = nullptr;
    for (TForm* form : Screen().GetForms())
        if (auto* loans = dynamic_cast<TCircLoansForm*>(form); loans && loans->GetVisible()) opened = loans;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetLibrary(), chosen);
    access->Release();
}

// From the menu's dialog: the dialog is gone before the list says that
// agency requests exist, so the box does not come up over it.
TEST_F(LoansLoopback, ThePullListIsAnnouncedOnceTheAccessDialogHasGone)
{
    // A desk of the County Library (the parameters read first, so that the
    // location stays).
    TCirculationParameters& parameters = desk_->Connection()->GetCirculationParameters();
    parameters.GetLocation();
    parameters.SetLocation(20000);
    // Counts the announcements shown so far, so that it can be asked both while the dialog is up
    // and after it has gone.
    const auto announced = [this] {
        int count = 0;
        for (const TMessageRecord& m : Responder().Messages())
            if (m.text == "Agency requests exist for this location.") ++count;
        return count;
    };
    bool dialogShown = false;
    // Starts at -1 so that a handler that never ran, or stopped early, is not mistaken for a count
    // of 0 announcements.
    int whileUp = -1;
    Responder().ExpectForm("TLoanPageAccessForm", [&](TForm& window) {
        auto& access = dynamic_cast<TLoanPageAccessForm&>(window);
        dialogShown = access.GetVisible();
        ASSERT_EQ(access.SelectedLibrary(), 20000);
        access.OKBtn->Click();
        // Counted inside the handler, straight after the click on OK and while the dialog still
        // exists. An announcement made by the click itself would give 1 here.
        whileUp = announced();
    });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Agency requests exist for this location.");
    ShowLoanPageAccess(desk_->Connection());
    Responder().VerifyAndClear();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(whileUp, 0);
    EXPECT_EQ(announced(), 1);
    ProcessEvents();
    TCircLoansForm* opened = nullptr;
    for (TForm* form : Screen().GetForms())
        if (auto* loans = dynamic_cast<TCircLoansForm*>(form); loans && loans->GetVisible()) opened = loans;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetLibrary(), 20000);
}

// The output the window hands over, recorded.
class TLoanOutputRecorder : public IOutputService {
public:
    void PrintText(const std::vector<std::string>& lines, const std::string& title) override { Keep("print", lines, title); }
    void SaveText(const std::vector<std::string>& lines, const std::string& title) override { Keep("save", lines, title); }
    void EmailText(const std::vector<std::string>& lines, const std::string& title) override { Keep("email", lines, title); }
    // Calls keeps every output in order, while Lines holds just the text of the latest one.
    void Keep(const std::string& what, const std::vector<std::string>& lines, const std::string& title)
    {
        Calls.push_back(what + ": " + title);
        Lines = lines;
    }
    std::vector<std::string> Calls;
    std::vector<std::string> Lines;
};

TEST_F(LoansLoopback, ThePopupFollowsTheLineAndCopiesAndPrintsOneLinePerRequest)
{
    auto output = std::make_shared<TLoanOutputRecorder>();
    SetOutputService(output);
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    TListItems& rows = form->OutstandingListView->GetItems();
    int byItem = -1, byBib = -1;
    for (int i = 0; i < rows.GetCount(); ++i) {
        // Field 3 tells what the line's identifier names: 127 an item, 101 a bib record. The item
        // and bib entries of the popup depend on it.
        const int kind = form->LineOf(rows.GetItem(i))->GetField(3);
        if (kind == 127) byItem = i;
        if (kind == 101 && byBib < 0) byBib = i;
    }
    ASSERT_GE(byItem, 0);
    ASSERT_GE(byBib, 0);
    // The handler is called directly and not through a right click, so the list the menu belongs
    // to has to be set by hand.
    form->LoanMenu->SetPopupComponent(form->OutstandingListView);
    struct Case {
        int Row;
        int HelpContext;
        bool Help, Item, Bib;
    };
    for (const Case c : {Case{byItem, 0, false, true, false}, Case{byBib, 2440, true, false, true}}) {
        // The help entry follows the help context of the list: with 0 there is no topic and the
        // entry is hidden.
        form->OutstandingListView->SetHelpContext(c.HelpContext);
        SelectRows(form->OutstandingListView, {c.Row});
        form->LoanMenuPopup(nullptr);
        EXPECT_EQ(form->WhatsThisMenuItem->GetVisible(), c.Help) << c.Row;
        EXPECT_TRUE(form->PatronRecordMenuItem->GetVisible());
        EXPECT_TRUE(form->PatronAccountMenuItem->GetVisible());
        EXPECT_EQ(form->ItemRecordMenuItem->GetVisible(), c.Item) << c.Row;
        EXPECT_EQ(form->ItemRequestMenuItem->GetVisible(), c.Item) << c.Row;
        EXPECT_EQ(form->BibRecordMenuItem->GetVisible(), c.Bib) << c.Row;
        EXPECT_EQ(form->BibRequestsMenuItem->GetVisible(), c.Bib) << c.Row;
        EXPECT_TRUE(form->CopyMenuItem->GetVisible());
        EXPECT_TRUE(form->PrintSingleLineMenuItem->GetVisible());
    }
    // Two rows selected: no patron or item entries, still Copy.
    SelectRows(form->OutstandingListView, {0, 1});
    form->LoanMenuPopup(nullptr);
    EXPECT_FALSE(form->PatronRecordMenuItem->GetVisible());
    EXPECT_TRUE(form->CopyMenuItem->GetVisible());
    form->CopyMenuItem->Click();
    const std::string copied = GetClipboardText();
    // Two rows give two lines with a single break between them and none at the end.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 1) << copied;
    EXPECT_NE(copied.find(rows.GetItem(0)->GetSubItems().Get(1) + " " + rows.GetItem(0)->GetSubItems().Get(2)),
              std::string::npos)
        << copied;
    EXPECT_FALSE(copied.ends_with("\r\n"));

    // The patron entries open Patron Information on the window's connection.
    std::vector<TWindowRequest> opened;
    // The factory records the request and returns no window, so the test sees what would be
    // opened. It holds a reference to a local vector and is therefore unregistered right after the
    // click.
    RegisterWindowFactory("TCircPatInfoForm", [&](TComponent*, const TWindowRequest& request) -> TForm* {
        opened.push_back(request);
        return nullptr;
    });
    SelectRows(form->OutstandingListView, {byBib});
    form->LoanMenuPopup(nullptr);
    form->PatronAccountMenuItem->Click();
    RegisterWindowFactory("TCircPatInfoForm", nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Kind, 3);
    EXPECT_EQ(opened[0].Marks, std::vector<std::string>{form->LineOf(rows.GetItem(byBib))->GetText(8)});
    EXPECT_EQ(opened[0].Connection, desk_->Connection());

    // The single-line list goes to Print as the loans' data set of its own kind.
    output_test::TRecordOutputScope printed;
    form->PrintSingleLineMenuItem->Click();
    ASSERT_EQ(printed->Kinds(), std::vector<std::string>{"print"});
    EXPECT_EQ(printed->Calls[0].Class, "TExportCustomLoanData");
    EXPECT_EQ(printed->Calls[0].Title, "Outstanding Loans/Pages - Main Library");
    auto* loans = dynamic_cast<TExportLoanData*>(printed->Calls[0].Data.get());
    ASSERT_NE(loans, nullptr);
    ASSERT_TRUE(loans->IsComplete());
    // One row is selected at this point, yet the data set has all of them: the single-line print
    // covers the whole page and not the selection.
    EXPECT_EQ(loans->GetLoanCount(), rows.GetCount());
    SetOutputService(nullptr);
}

// The item module's side of "Deny By Status", recorded.
class TRecordingLoanServices : public ILoanPageServices {
public:
    // Notes the flagged item's field and the desk's location, then gives the scripted result. With
    // saved false and an empty answer it plays the operator's cancel, with a text it plays a
    // failure.
    bool DenyByStatus(TConnection*, const TXarLoanData& line, int location, std::string& why) override
    {
        asked.push_back({line.GetField(12), location});
        why = answer;
        return saved;
    }
    bool saved = false;
    std::string answer;
    std::vector<std::pair<int, int>> asked;
};

TEST_F(LoansLoopback, DenyByStatusKeepsTheRowUnlessTheStatusWasSaved)
{
    auto services = std::make_shared<TRecordingLoanServices>();
    // The services are shared by the whole process, so they are taken out again at the end of the
    // test.
    SetLoanPageServices(services);
    TCircLoansForm* form = ShowLoansForLibrary(desk_->Connection(), 10000);
    ASSERT_NE(form, nullptr);
    TListItems& rows = form->OutstandingListView->GetItems();
    int flagged = -1, plain = -1;
    // The conditional picks which of the two variables receives the index. Field 12 is -1 when no
    // item is flagged for the request.
    for (int i = 0; i < rows.GetCount(); ++i) (form->LineOf(rows.GetItem(i))->GetField(12) != -1 ? flagged : plain) = i;
    ASSERT_GE(flagged, 0);
    ASSERT_GE(plain, 0);

    // A line without a flagged item cannot take a status.
    SelectRows(form->OutstandingListView, {plain});
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "A status cannot be added since no item is currently flagged for this request.");
    form->DenyByStatusButton->Click();
    Responder().VerifyAndClear();
    // The window refuses by itself, without asking the item module.
    EXPECT_TRUE(services->asked.empty());

    // The item is locked elsewhere: the row stays and the operator learns why.
    SelectRows(form->OutstandingListView, {flagged});
    services->answer = "The item record is locked by another user.";
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The item record is locked by another user.");
    form->DenyByStatusButton->Click();
    Responder().VerifyAndClear();
    ASSERT_EQ(services->asked.size(), 1u);
    // The location handed over is that of the desk, at which the new status is to be set.
    EXPECT_EQ(services->asked[0].second, 10000);
    EXPECT_EQ(rows.GetCount(), 4);

    // A cancel says nothing; a saved status takes the row away.
    services->answer.clear();
    // The row stayed after the failure and is still selected, so the same line is tried again. No
    // box is scripted, as an empty reason means a cancel.
    form->DenyByStatusButton->Click();
    EXPECT_EQ(rows.GetCount(), 4);
    services->saved = true;
    form->DenyByStatusButton->Click();
    // The count is read straight after the click, without Settle: the row goes as soon as the
    // service reports the status saved.
    EXPECT_EQ(rows.GetCount(), 3);
    SetLoanPageServices(nullptr);
}

}  // namespace
}  // namespace halvex
