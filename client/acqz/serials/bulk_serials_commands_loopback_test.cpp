// The commands of "Bulk Serials Check-in - QEL" over the real connection to
// the stand-in's demo title: check-in (patterns, barcodes, invoices, the
// binding question, the silent prediction), uncheck-in, Next, Delete, the
// distribution's kept copies and the binding marks. What changed is read
// back from the stand-in's tables.
#include "client/acqz/serials/bulk_serials_checkin_form.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/serials/bulk_serials_distribute_form.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/acqz/serials/bulk_serials_managers.h"
#include "client/acqz/serials/bulk_serials_test_support.h"
#include "client/acqz/serials/issue_notes_forms.h"
#include "client/acqz/serials/serials_issue_editors.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/output/file_chooser.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/bulk_serials.h"
#include "server/sql_statement.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Runs the window's commands and then compares the server's own tables, so a test sees what was
// stored and not only what the window shows. A test usually narrows the order lines with TickOnly,
// finds rows by their text with RowOf and marks them with Highlight. Ticks and highlights are
// separate inputs: check-in, Next, Distribute and the binding save go by ticks, while Delete, the
// issue note, Claims, uncheck-in, Print and the undo of binding go by highlighted rows. Messages
// and dialogs are registered with the responder before the command that raises them.
class BulkSerialsCommandsLoopback : public TBulkSerialsLoopbackTest {
protected:
    // Only the named order lines ("5550-1", ...) stay ticked.
    static void TickOnly(TBulkSerialsCheckinForm& window, std::initializer_list<const char*> lines)
    {
        // Goes over every row and sets or clears its tick, so the result does not depend on the
        // ticks before; an empty list leaves no order line ticked.
        for (int row = 0; row < window.OrdersTree->GetRootNodeCount(); ++row) {
            const std::string line = TBulkSerialsCheckinForm::CellText(window.OrdersTree, row, 1);
            Tick(window.OrdersTree, row,
                 std::any_of(lines.begin(), lines.end(), [&](const char* wanted) { return line == wanted; }));
        }
    }
    // Returns the first row whose shown text is exactly equal, blanks included, or -1. Tests look
    // rows up this way so that they do not rest on the row order.
    static int RowOf(ui::TStringTree* tree, int column, const std::string& text)
    {
        for (int row = 0; row < tree->GetRootNodeCount(); ++row)
            if (TBulkSerialsCheckinForm::CellText(tree, row, column) == text) return row;
        return -1;
    }
    static void Highlight(ui::TStringTree* tree, std::initializer_list<int> rows)
    {
        // Earlier highlights are cleared first, so that exactly the given rows are highlighted; an
        // empty list clears them all.
        for (int row = 0; row < tree->GetRootNodeCount(); ++row) tree->SetSelected(tree->GetRoot(row), false);
        for (int row : rows) tree->SetSelected(tree->GetRoot(row), true);
    }
    // The status codes of an issue's copies in the table's order. As the trees show them, 0 is
    // expected, 1 received, 2 claimed, 3 ready for binding and 5 bound.
    std::vector<int32_t> Statuses(int64_t issue)
    {
        std::vector<int32_t> statuses;
        for (const auto& row : server::BulkCopyRows(server_->Catalogue(), issue)) statuses.push_back(row.Status);
        return statuses;
    }
    // Uses the same rows in the same order as Statuses, so equal positions in both lists mean the
    // same copy.
    std::vector<std::string> Barcodes(int64_t issue)
    {
        std::vector<std::string> barcodes;
        for (const auto& row : server::BulkCopyRows(server_->Catalogue(), issue)) barcodes.push_back(row.Barcode);
        return barcodes;
    }
    void TypeBarcodes(TBulkSerialsCheckinForm& window, const std::string& text)
    {
        // The exit handler is run by hand, standing for the user who leaves the barcode field
        // after typing.
        window.AcqBarcodesFrame->SetBarcodes(text);
        window.AcqBarcodesFrame->OnExit(window.AcqBarcodesFrame);
    }
    int IssueCount(int64_t orderLine)
    {
        // Stays -1 if the query gives no row, which keeps a failed read apart from an order line
        // that really has 0 issues.
        int count = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement find(db, "SELECT COUNT(*) FROM bulk_issues WHERE order_line = ?");
            find.Bind(1, orderLine);
            if (find.Step()) count = static_cast<int>(find.Int(0));
        });
        return count;
    }
};

TEST_F(BulkSerialsCommandsLoopback, CopiesOfTwoPatternsAreNotCheckedInAndTheBarcodesStay)
{
    TBulkSerialsCheckinForm& window = Open();
    // Typed before the refused check-in, so that the last assertion can show the user does not
    // have to enter it again.
    TypeBarcodes(window, "39100000099901");
    // Every copy is ticked: those of 5550 (pattern 1) and of 5551 (pattern 2).
    ASSERT_EQ(window.TotalData->GetCaption(), "5");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Copies that originated from different patterns cannot be checked in together.");
    window.CheckinButtonClick();
    // The same statuses as before the click: the refusal covers the whole check-in, and not even
    // the copies of one pattern go through.
    EXPECT_EQ(Statuses(demo_.ExpectedIssue), (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(Statuses(demo_.SecondPattern), (std::vector<int32_t>{0}));
    EXPECT_EQ(window.GetBarcodesText(), "39100000099901");
}

TEST_F(BulkSerialsCommandsLoopback, AnInvoiceAtCheckInWantsExactlyOneTickedOrder)
{
    TBulkSerialsCheckinForm& window = Open();
    // The ticked copies also come from two patterns, yet the message expected is the one about
    // invoices: that rule is checked first.
    TickOnly(window, {"5550-1", "5551-1"});
    window.CreateInvoicesCheckBox->SetChecked(true);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Only one purchase order may be automatically added to an invoice. Please select only "
                              "one purchase order.");
    window.CheckinButtonClick();
    EXPECT_EQ(Statuses(demo_.ExpectedIssue), (std::vector<int32_t>{0, 0, 2}));
    // Still empty, because the check-in stopped before it took a purchase order for the invoice.
    EXPECT_EQ(window.GetPurchaseOrderId(), "");
}

TEST_F(BulkSerialsCommandsLoopback, ACheckInThatCompletesAnIssueAsksForBindingAndYesEndsOnTheBindingPage)
{
    TBulkSerialsCheckinForm& window = Open();
    TickOnly(window, {"5550-1"});
    // The special issue's copy is left for later.
    Tick(window.ExpectedIssuesTree, RowOf(window.ExpectedIssuesTree, 4, "BULK supplement"), false);
    // What stays ticked are the three copies of v. 31 no. 1, among them the claimed one.
    ASSERT_EQ(window.TotalData->GetCaption(), "3");
    // One barcode for each ticked copy, separated by commas; they are given out in the order of
    // the copies.
    TypeBarcodes(window, "39100000099901,39100000099902,39100000099903");
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtWarning, "Issues are ready for binding. Load binding data?");
    window.CheckinButtonClick();
    // The claimed copy is received like the two expected ones, so 0, 0, 2 becomes 1, 1, 1.
    EXPECT_EQ(Statuses(demo_.ExpectedIssue), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(Barcodes(demo_.ExpectedIssue),
              (std::vector<std::string>{"39100000099901", "39100000099902", "39100000099903"}));
    // A check-in that went through uses up the barcodes, while a refused one leaves them in place.
    EXPECT_EQ(window.GetBarcodesText(), "");
    EXPECT_EQ(window.BulkCheckinPageControl->GetActivePage(), window.BindingPage);
    // The Received page was loaded on the way: the issue is among the received.
    EXPECT_GE(RowOf(window.ReceivedIssuesTree, 3, "v. 31 no. 1   Jan. 2026"), 0);
    // The special issue's copy is still there: nothing was predicted.
    EXPECT_EQ(IssueCount(5550), 3);
}

TEST_F(BulkSerialsCommandsLoopback, ACheckInThatEmptiesTheDistributionPredictsTheNextIssueOfQualifyingLines)
{
    TBulkSerialsCheckinForm& window = Open();
    // The check-in is done in two steps: first the copies of 5550, then the single copy of 5551
    // that empties the distribution.
    TickOnly(window, {"5550-1"});
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtWarning, "Issues are ready for binding. Load binding data?");
    // No barcodes were typed; copies can be checked in without them.
    window.CheckinButtonClick();
    // Copies of 5551 are still expected: nothing predicted yet.
    EXPECT_EQ(IssueCount(5550), 3);
    // After the answer No the window has left the Expected page, so the test goes back and loads
    // it again.
    window.BulkCheckinPageControl->SetActivePage(window.ExpectedPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    // 5551 has 11 issues remaining of 12 expected and qualifies; 5552 has none left.
    TickOnly(window, {"5551-1", "5552-1"});
    // The only copy left to receive is that of 5551, so the next check-in leaves nothing in the
    // distribution.
    ASSERT_EQ(window.DistributionTree->GetRootNodeCount(), 1);
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtWarning, "Issues are ready for binding. Load binding data?");
    window.CheckinButtonClick();
    EXPECT_EQ(Statuses(demo_.SecondPattern), (std::vector<int32_t>{1}));
    // One issue before and two now: the added one was predicted by the window itself.
    EXPECT_EQ(IssueCount(5551), 2);
    // A ticked line with no issues remaining is passed over and does not stop the prediction for
    // 5551.
    EXPECT_EQ(IssueCount(5552), 0);
    // Answering No ends on the Received page, where Yes would have led to the Binding page.
    EXPECT_EQ(window.BulkCheckinPageControl->GetActivePage(), window.ReceivedPage);
    // Only the two binding questions were shown, so the prediction ran without a word, even about
    // 5552.
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

TEST_F(BulkSerialsCommandsLoopback, NextIsForTickedLinesWithIssuesRemaining)
{
    TBulkSerialsCheckinForm& window = Open();
    // One line without issues left is enough to disable the command, even beside a line that has
    // some. With nothing ticked no line stands in the way, so the button stays enabled.
    struct TCase {
        std::initializer_list<const char*> ticked;
        bool enabled;
    };
    for (const TCase& c : {TCase{{"5550-1", "5552-1"}, false}, TCase{{"5552-1"}, false}, TCase{{"5550-1"}, true},
                           TCase{{}, true}}) {
        TickOnly(window, c.ticked);
        EXPECT_EQ(window.NextButton->GetEnabled(), c.enabled) << c.ticked.size();
        // The pop-up's regular issue follows the same rule as Next, and both must switch together.
        EXPECT_EQ(window.AddRegularPopupMenuItem->GetEnabled(), c.enabled) << c.ticked.size();
    }
    // No order ticked: nothing to predict for.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select at least one order.");
    // The command can be reached with no order ticked, so it checks for that itself and reports
    // it.
    window.NextActionExecute();
    TickOnly(window, {"5550-1"});
    window.NextActionExecute();
    // The line had three issues: the received one, v. 31 no. 1 and the supplement. The fourth is
    // the predicted one.
    EXPECT_EQ(IssueCount(5550), 4);
    // The prediction moves both parts on by one step: no. 1 to no. 2 and January to February.
    EXPECT_GE(RowOf(window.ExpectedIssuesTree, 4, "v. 31 no. 2   Feb. 2026"), 0);
}

TEST_F(BulkSerialsCommandsLoopback, DeleteTakesTheHighlightedExpectedIssuesWithoutAQuestion)
{
    TBulkSerialsCheckinForm& window = Open();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select at least one issue.");
    // The issues are ticked at this point but none is highlighted, and for Delete only the
    // highlight counts.
    window.DeletePopupMenuItemClick();
    Highlight(window.ExpectedIssuesTree, {RowOf(window.ExpectedIssuesTree, 4, "BULK supplement")});
    window.DeletePopupMenuItemClick();
    // Three issues less the supplement leave two.
    EXPECT_EQ(IssueCount(5550), 2);
    EXPECT_EQ(RowOf(window.ExpectedIssuesTree, 4, "BULK supplement"), -1);
    // The issue's copies go with it, so no copy row is left that points to a deleted issue.
    EXPECT_TRUE(server::BulkCopyRows(server_->Catalogue(), demo_.SpecialIssue).empty());

    // The same command is refused on the Received page, whatever is highlighted there.
    window.BulkCheckinPageControl->SetActivePage(window.ReceivedPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Only expected issues can be deleted.");
    window.DeletePopupMenuItemClick();
}

TEST_F(BulkSerialsCommandsLoopback, TheDistributionKeepsTheCopiesTheServiceNames)
{
    TBulkSerialsCheckinForm& window = Open();
    TickOnly(window, {"5550-1"});
    Tick(window.ExpectedIssuesTree, RowOf(window.ExpectedIssuesTree, 4, "BULK supplement"), false);
    // Three copies are ticked, one more than the quantity entered below, so that one of them has
    // to lose its tick.
    ASSERT_EQ(window.TotalData->GetCaption(), "3");
    // Two of the issue's expected copies; the claimed third is unticked.
    Responder().ExpectForm("TBulkSerialsDistributeForm", [](ui::TForm& form) {
        auto& quantity = static_cast<TBulkSerialsDistributeForm&>(form);
        // The quantity goes to the distribution service, and the copies it names come back to the
        // window through KeepDistributedCopies.
        quantity.QuantityEdit->SetText("2");
        quantity.DistributeBtnClick();
    });
    window.DistributeButtonClick();
    EXPECT_EQ(window.TotalData->GetCaption(), "2");
    const int claimed = RowOf(window.DistributionTree, 4, "Claimed");
    // The copy that was not kept stays listed and only loses its tick.
    ASSERT_GE(claimed, 0);
    EXPECT_EQ(window.DistributionTree->GetCheckState(window.DistributionTree->GetRoot(claimed)), 0);

    // As many ids as rows changes nothing.
    std::vector<int32_t> all;
    // Takes the ids of all expected copies, including those that are not ticked.
    for (const auto& copy : window.ExpectedCopies()) all.push_back(copy->GetCopyId());
    // Ticked again by hand, which brings the total back to 3 before the call under test.
    Tick(window.DistributionTree, claimed, true);
    window.KeepDistributedCopies(all);
    // Still 3: the ids of unticked copies are in the list too, and naming them does not tick them.
    EXPECT_EQ(window.TotalData->GetCaption(), "3");
}

TEST_F(BulkSerialsCommandsLoopback, UncheckInReturnsTheHighlightedCopyToExpected)
{
    TBulkSerialsCheckinForm& window = Open();
    window.BulkCheckinPageControl->SetActivePage(window.ReceivedPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select at least one issue.");
    // With no copy highlighted nothing is sent and the message is shown.
    window.UncheckinButtonClick();
    Highlight(window.CopiesTree, {RowOf(window.CopiesTree, 5, "Received")});
    window.UncheckinButtonClick();
    // Only the highlighted copy changes, from 1 to 0; the ones ready for binding and bound keep 3
    // and 5.
    EXPECT_EQ(Statuses(demo_.ReceivedIssue), (std::vector<int32_t>{0, 3, 5}));
    // The barcode is taken off the copy as well, so the copy is expected again without one.
    EXPECT_EQ(Barcodes(demo_.ReceivedIssue)[0], "");
}

TEST_F(BulkSerialsCommandsLoopback, UndoBindingTakesOnlyCopiesReadyForBinding)
{
    TBulkSerialsCheckinForm& window = Open();
    window.BulkCheckinPageControl->SetActivePage(window.ReceivedPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    // Both rows are looked up once, which holds for the second highlight too because the refused
    // command in between changes nothing.
    const int received = RowOf(window.CopiesTree, 5, "Received"), ready = RowOf(window.CopiesTree, 5, "Ready for Binding");
    ASSERT_GE(received, 0);
    ASSERT_GE(ready, 0);
    // First case: no highlighted copy is eligible, so the command ends with an error and sends
    // nothing.
    Highlight(window.CopiesTree, {received});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Please select at least one copy with Ready for Binding status.");
    window.UndoBindingReadyButtonClick();
    EXPECT_EQ(Statuses(demo_.ReceivedIssue), (std::vector<int32_t>{1, 3, 5}));

    // Second case: one of the two copies is eligible. The window warns and then carries on with
    // that one, so 1, 3, 5 becomes 1, 1, 5.
    Highlight(window.CopiesTree, {received, ready});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "At least one of the selected copies is not eligible for this comand. Only those "
                              "selected copies with Ready for Binding status will be processed.");
    window.UndoBindingReadyButtonClick();
    EXPECT_EQ(Statuses(demo_.ReceivedIssue), (std::vector<int32_t>{1, 1, 5}));
}

TEST_F(BulkSerialsCommandsLoopback, SaveMarksTheTickedReceivedCopiesForBinding)
{
    TBulkSerialsCheckinForm& window = Open();
    window.BulkCheckinPageControl->SetActivePage(window.BindingPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    ASSERT_EQ(window.BindingDistributionTree->GetRootNodeCount(), 3);
    // Every row is unticked first, so the test does not depend on the ticks the page opens with.
    for (int row = 0; row < 3; ++row) Tick(window.BindingDistributionTree, row, false);
    // Nothing ticked sends nothing and says nothing.
    window.BindingSaveButtonClick();
    EXPECT_TRUE(Responder().Messages().empty());
    // The status stands in column 3 of this tree and in column 5 of the Received page's copies.
    Tick(window.BindingDistributionTree, RowOf(window.BindingDistributionTree, 3, "Received"), true);
    window.BindingSaveButtonClick();
    // The ticked copy goes from 1 to 3; the unticked ones, already ready for binding and bound,
    // are left alone.
    EXPECT_EQ(Statuses(demo_.ReceivedIssue), (std::vector<int32_t>{3, 3, 5}));
}

TEST_F(BulkSerialsCommandsLoopback, TheClaimsSummaryListsTheTitlesClaimsButTheDeleted)
{
    TBulkSerialsCheckinForm& window = Open();
    window.BulkCheckinPageControl->SetActivePage(window.ClaimsSummaryPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    ASSERT_EQ(window.ClaimsTree->GetRootNodeCount(), 3);
    // The expected cells of one claim. The last field says only whether a transmit date is shown,
    // because the test does not compare the date itself.
    struct TRow {
        const char *sequence, *vendor, *status, *participant, *issue, *reason;
        bool transmitted;
    };
    const TRow rows[] = {{"1", "Verso Serials Agency", "Waiting", "County Library", "v. 31 no. 1", "", false},
                         {"2", "Verso Serials Agency", "Sent", "Branch Library", "v. 31 no. 1", "", true},
                         // Filled: the transmit date it holds is not shown.
                         {"3", "Verso Serials Agency", "Filled", "Main Library", "BULK supplement", "Received late",
                          false}};
    for (int row = 0; row < 3; ++row) {
        const TRow& want = rows[row];
        // Bound to the row of this turn of the loop, so the checks below name only their column.
        const auto cell = [&](int column) { return TBulkSerialsCheckinForm::CellText(window.ClaimsTree, row, column); };
        EXPECT_EQ(cell(0), want.sequence) << row;
        EXPECT_EQ(cell(1), want.vendor) << row;
        EXPECT_EQ(cell(2), "5550-1") << row;
        EXPECT_EQ(cell(4), want.status) << row;
        // A claim that is waiting has no date and a sent one has; for the filled one the cell must
        // be empty as well.
        EXPECT_EQ(!cell(5).empty(), want.transmitted) << row;
        EXPECT_EQ(cell(6), want.participant) << row;
        EXPECT_EQ(cell(7), want.issue) << row;
        EXPECT_EQ(cell(8), "1") << row;
        EXPECT_EQ(cell(9), want.reason) << row;
    }
}

TEST_F(BulkSerialsCommandsLoopback, AHeaderClickSortsByItsColumnAndASecondReverses)
{
    TBulkSerialsCheckinForm& window = Open();
    // Reads one column from top to bottom, which makes the row order comparable as a list.
    const auto column = [](ui::TStringTree* tree, int at) {
        std::vector<std::string> texts;
        for (int row = 0; row < tree->GetRootNodeCount(); ++row)
            texts.push_back(TBulkSerialsCheckinForm::CellText(tree, row, at));
        return texts;
    };
    using Texts = std::vector<std::string>;
    // The clicked column and the one read can differ: order lines are sorted by issues remaining
    // but recognised by their number.
    struct TCase {
        ui::TStringTree* tree;
        int clicked, shown;
        Texts ascending;
    };
    // Issues remaining and copy numbers by value; special issues first.
    const TCase cases[] = {
        {window.OrdersTree, 5, 1, {"5552-1", "5550-1", "5551-1"}},
        {window.DistributionTree, 6, 6, {"1", "1", "1", "2", "3"}},
        {window.ExpectedIssuesTree, 1, 1, {"S", "", ""}},
    };
    for (const TCase& c : cases) {
        // The first click on a column sorts ascending, the second descending, so each case needs
        // both clicks in this order.
        c.tree->OnHeaderClick(c.tree, c.clicked);
        EXPECT_EQ(column(c.tree, c.shown), c.ascending) << c.tree->GetName();
        c.tree->OnHeaderClick(c.tree, c.clicked);
        // The expected texts are simply reversed. Rows with equal keys show equal texts in these
        // columns, so their order among themselves cannot upset the comparison.
        EXPECT_EQ(column(c.tree, c.shown), Texts(c.ascending.rbegin(), c.ascending.rend())) << c.tree->GetName();
    }
    // The sort stays when the rows are made anew, and a tick acts on its own row's order line.
    window.OrdersTree->OnHeaderClick(window.OrdersTree, 5);
    // The click above is the third on this column, so the order is ascending again and 5551-1
    // stands in the last row, where 5552-1 stood before any sorting.
    TickOnly(window, {"5551-1"});
    // A tick taken by row number instead of by the row's own entry would give another id here.
    EXPECT_EQ(window.CollectTickedOrderLineIds(false), std::vector<int32_t>{5551});
    // The refresh makes the rows anew, and the order below shows that the sort is applied to them
    // again.
    window.RefreshButton->OnClick(window.RefreshButton);
    EXPECT_EQ(column(window.OrdersTree, 1), (Texts{"5552-1", "5550-1", "5551-1"}));
}

TEST_F(BulkSerialsCommandsLoopback, AddSpecialFromThePopUpAddsTheIssueToEveryTickedLine)
{
    TBulkSerialsCheckinForm& window = Open();
    // The third line stays unticked and must get no issue.
    TickOnly(window, {"5550-1", "5551-1"});
    Responder().ExpectForm("TSerialsEditSpecialIssueForm", [](ui::TForm& form) {
        auto& editor = static_cast<TSerialsEditSpecialIssueForm&>(form);
        editor.SetText("BULK index 2026");
        editor.OKBtnClick();
    });
    // Chosen through the menu item, so its connection to the command is tested along with the
    // command.
    ui::testing::ChooseMenuItem(window.AddSpecialPopUpMenuItem);
    // One new issue for each ticked line: 5550 goes from 3 to 4, 5551 from 1 to 2, and 5552 stays
    // at 0.
    EXPECT_EQ(IssueCount(5550), 4);
    EXPECT_EQ(IssueCount(5551), 2);
    EXPECT_EQ(IssueCount(5552), 0);
    // Both new issues are listed, each with the copies of its line's latest issue.
    int shown = 0;
    for (int row = 0; row < window.ExpectedIssuesTree->GetRootNodeCount(); ++row)
        shown += TBulkSerialsCheckinForm::CellText(window.ExpectedIssuesTree, row, 4) == "BULK index 2026";
    EXPECT_EQ(shown, 2);
    // The latest issue of each line has a single copy, the supplement for 5550, so each new issue
    // adds one row to the five. Had v. 31 no. 1 been the model, three would have come for 5550
    // alone.
    EXPECT_EQ(window.DistributionTree->GetRootNodeCount(), 5 + 1 + 1);
}

TEST_F(BulkSerialsCommandsLoopback, AnIssueNoteIsChangedForTheOneHighlightedIssue)
{
    TBulkSerialsCheckinForm& window = Open();
    // Two highlighted issues are one too many: the editor holds a single note and is not opened.
    Highlight(window.ExpectedIssuesTree, {0, 1});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select exactly one issue.");
    window.IssueNoteActionExecute();
    const int special = RowOf(window.ExpectedIssuesTree, 4, "BULK supplement");
    Highlight(window.ExpectedIssuesTree, {special});
    Responder().ExpectForm("TEditIssueNotesForm", [](ui::TForm& form) {
        auto& notes = static_cast<TEditIssueNotesForm&>(form);
        // The editor must open with the stored note, or saving would overwrite a text the user
        // never saw.
        EXPECT_EQ(notes.GetNote(), "Sent with the January issue");
        notes.SetNote("Sent with the February issue");
        // The OK result closes the dialog and lets the window send the new note.
        notes.SetModalResult(ui::mrOk);
    });
    window.IssueNoteActionExecute();
    // Read from the table, because the tree shows only a mark for the note.
    std::string note;
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement find(db, "SELECT note FROM bulk_issues WHERE id = ?");
        find.Bind(1, demo_.SpecialIssue);
        if (find.Step()) note = find.Text(0);
    });
    EXPECT_EQ(note, "Sent with the February issue");
}

TEST_F(BulkSerialsCommandsLoopback, SlipsAtCheckInPrintTheNewCopiesWithATreatmentOnce)
{
    // Barcode, participant, issue and order number (in the slip's volume line) a slip.
    std::vector<std::vector<std::string>> printed;
    // Kept to show that the template picked in the file chooser is the one handed to the printer.
    std::string templateUsed;
    // Takes the place of the real printer and records the slips. The function refers to this
    // test's local variables, so it has to be taken out again before they are gone.
    SetBulkSerialsReceiptPrinter([&](std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts,
                                     const std::string& templateName, TConnection*) {
        templateUsed = templateName;
        for (const auto& r : receipts) printed.push_back({r->BarcodeNumber, r->Participant, r->Issue, r->Volume});
    });
    // The librarian's own receipt template, in place of the shipped one.
    testing_support::TTemporaryUserFolders folders("bulk-receipts");
    ASSERT_TRUE(folders.Made());
    folders.MakeDataFolder("");
    // The temporary stream is closed at the end of this statement, so the template is complete on
    // disk before the file chooser looks for it.
    std::ofstream(folders.DataFolder() + "/receiptQelBulkSerials.utf") << "BeginPostTable\nIssue=Issue:,0,20\nEndPostTable\n";
    TBulkSerialsCheckinForm& window = Open();
    TickOnly(window, {"5550-1"});
    // Leaves the three copies of v. 31 no. 1, one for each barcode typed below.
    Tick(window.ExpectedIssuesTree, RowOf(window.ExpectedIssuesTree, 4, "BULK supplement"), false);
    window.PrintSlipsCheckBox->SetChecked(true);
    TypeBarcodes(window, "39100000099901,39100000099902,39100000099903");
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtWarning, "Issues are ready for binding. Load binding data?");
    // Accepts the template the chooser already offers.
    Responder().ExpectForm("TFileChooser", [](ui::TForm& form) { dynamic_cast<TFileChooser&>(form).OKBtn->Click(); });
    window.CheckinButtonClick();
    // Treatment 0 prints only under the binding-receipts parameter, which alice's profile lacks.
    EXPECT_EQ(printed, (std::vector<std::vector<std::string>>{
                           {"39100000099902", "Branch Library", "v. 31 no. 1   Jan. 2026", "5550"},
                           {"39100000099903", "County Library", "v. 31 no. 1   Jan. 2026", "5550"}}));
    EXPECT_NE(templateUsed.find("receiptQelBulkSerials"), std::string::npos) << templateUsed;

    // "Print" prints the highlighted copy whatever it is, without asking again.
    printed.clear();
    // The answer No left the window on the Received page, so its copies are there to be
    // highlighted.
    Highlight(window.CopiesTree, {RowOf(window.CopiesTree, 5, "Ready for Binding")});
    window.PrintButtonClick();
    ASSERT_EQ(printed.size(), 1u);
    // This barcode was on the copy before the test began, which shows that the slip is for the
    // highlighted copy and not for one just checked in.
    EXPECT_EQ(printed[0][0], "39100000055502");
    // Puts the normal printing back for the tests that follow.
    SetBulkSerialsReceiptPrinter(nullptr);
}

// What the bulk claims window was given, one entry per opening.
struct TRecordedBulkClaims {
    // Kept only to be compared with the window and its connection.
    ui::TComponent* Owner = nullptr;
    TConnection* Connection = nullptr;
    std::vector<std::pair<int32_t, int32_t>> Issues;  // issue id, holdings id
    std::vector<std::pair<int32_t, int32_t>> Claims;  // issue id, sequence number; -1 for a diagnostic
};

TEST_F(BulkSerialsCommandsLoopback, ClaimsGivesTheHighlightedIssuesAndTheirClaimsToTheBulkClaimsWindow)
{
    {
        // Without the claims window the button does nothing.
        TBulkSerialsCheckinForm& window = Open();
        EXPECT_FALSE(window.ClaimsButton->GetEnabled());
        window.Close();
    }
    // Must outlive the function set below, which writes into it by reference.
    std::vector<TRecordedBulkClaims> opened;
    SetBulkSerialsClaimsWindow([&](ui::TComponent* owner, TConnection* connection,
                                   const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues,
                                   const TBulkSerialsClaimList& claims) {
        TRecordedBulkClaims made{owner, connection, {}, {}};
        for (const auto& issue : issues) made.Issues.emplace_back(issue->GetIssueId(), issue->GetHoldingsId());
        for (const auto& item : claims) {
            // The list can hold a diagnostic in place of a claim. The cast then gives null and the
            // entry is recorded as -1, -1.
            const auto* claim = dynamic_cast<const TSerialClaimRecord*>(item.get());
            made.Claims.emplace_back(claim ? claim->GetIssueId() : -1, claim ? claim->GetSequenceNumber() : -1);
        }
        opened.push_back(std::move(made));
    });
    // Takes the recording function out again however the test ends, also when a failed assertion
    // leaves it early. Being declared after the list, it is destroyed first, so the function never
    // outlives the list it writes to.
    struct TRestore {
        ~TRestore() { SetBulkSerialsClaimsWindow(nullptr); }
    } restore;
    TBulkSerialsCheckinForm& window = Open();
    // A new window is opened after the function is set, and its button is now enabled.
    EXPECT_TRUE(window.ClaimsButton->GetEnabled());
    // Nothing is highlighted, so the command has to stop with the message before it opens the
    // claims window.
    Highlight(window.ExpectedIssuesTree, {});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select at least one issue.");
    window.ClaimsButton->Click();
    EXPECT_TRUE(opened.empty());

    const int supplement = RowOf(window.ExpectedIssuesTree, 4, "BULK supplement");
    const int first = RowOf(window.ExpectedIssuesTree, 4, "v. 31 no. 1   Jan. 2026");
    ASSERT_GE(supplement, 0);
    ASSERT_GE(first, 0);
    // The supplement is named first on purpose: the result must follow the rows of the tree and
    // not the order of highlighting.
    Highlight(window.ExpectedIssuesTree, {supplement, first});
    window.ClaimsButton->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Owner, &window);
    EXPECT_EQ(opened[0].Connection, &session_->Connection());
    // In the tree's order, each with its order line's holdings.
    const std::pair<int32_t, int32_t> firstIssue{static_cast<int32_t>(demo_.ExpectedIssue),
                                                  static_cast<int32_t>(demo_.Holdings)};
    const std::pair<int32_t, int32_t> supplementIssue{static_cast<int32_t>(demo_.SpecialIssue),
                                                       static_cast<int32_t>(demo_.Holdings)};
    // The expected order is worked out from the rows found above, so the check holds whichever
    // issue is listed first.
    EXPECT_EQ(opened[0].Issues, (first < supplement ? std::vector{firstIssue, supplementIssue}
                                                    : std::vector{supplementIssue, firstIssue}));
    // The claims of those issues only, the other pattern's issue has none.
    std::vector<std::pair<int32_t, int32_t>> claims = opened[0].Claims;
    std::sort(claims.begin(), claims.end());
    // Drops the claims that belong to neither highlighted issue, diagnostics with their -1
    // included. If the size is then still that of the recorded list, there was none.
    claims.erase(std::remove_if(claims.begin(), claims.end(),
                                [&](const auto& claim) { return claim.first != firstIssue.first && claim.first != supplementIssue.first; }),
                 claims.end());
    EXPECT_EQ(claims.size(), opened[0].Claims.size());
    // All three claims of the title have to be handed over, among them the one already filled.
    for (int32_t sequence : {1, 2, 3})
        EXPECT_TRUE(std::any_of(claims.begin(), claims.end(), [&](const auto& claim) { return claim.second == sequence; }))
            << sequence;
    window.Close();
}

TEST_F(BulkSerialsCommandsLoopback, BibRecordOpensTheTitlesRecordView)
{
    // Puts recording windows in place of the real ones for as long as this object lives, so the
    // call is noted and no record view opens.
    const opac_test::TInstalledRecordingWindows installed;
    TBulkSerialsCheckinForm& window = Open();
    ui::testing::ChooseMenuItem(window.BibRecordMenuItem);
    EXPECT_EQ(installed.Windows->Calls, (std::vector<std::string>{"ShowRecordView 1"}));
    ASSERT_NE(installed.Windows->Manager, nullptr);
    // The search goes by the window's own key, so it finds exactly the one title.
    EXPECT_EQ(installed.Windows->Manager->GetCount(), 1);
    window.Close();
}

}  // namespace
}  // namespace halvex
