// The audit trail and the transaction log over the real connection to the
// stand-in with its demo entries of today: the terms a date range and the
// filter off send, the records' values as they arrive, and both windows'
// rows, sorting and details.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/acqz/search/acq_audit_form.h"
#include "client/acqz/search/acq_audit_managers.h"
#include "client/acqz/search/acq_search_filters_frame.h"
#include "client/acqz/search/acq_trans_log_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/acquisitions/acq_audit.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

using Rows = TAcqLogDetailRows;

// Adds the demo log entries and a log-in to the request-window fixture. The tests work at two
// levels: the managers alone, for the terms sent and the values received, and the two windows, for
// rows, sorting and details. The static helpers take the common base class, so they read both
// windows alike.
class AcqLogLoopback : public request_test::TRequestWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first because it provides server_, which the next line fills.
        TRequestWindowTest::SetUp();
        server::LoadDemoAcqLogs(server_->Catalogue());
        connection_ = LogOn("alice", "secret");
    }
    void TearDown() override
    {
        // The windows were opened on the connection, so they go before the base tears down. The
        // loop asks again by name after each one until none is left.
        for (const char* name : {"TAcqAuditForm", "TAcqTransLogForm"})
            while (ui::TForm* form = FindOpenWindow(name)) ui::TComponent::Free(form);
        TRequestWindowTest::TearDown();
    }
    // The search terms the server has received, in the order they came.
    std::vector<std::string> Terms() { return server::AcqLogSearchTerms(server_->Catalogue()); }
    // The rows of a window's details view.
    static Rows Details(TAcqLogWindow& form)
    {
        Rows rows;
        for (int i = 0; i < form.DetailsView->GetItems().GetCount(); ++i) {
            // Label and value are the first two subitems of the item, not its caption.
            ui::TListItem* item = form.DetailsView->GetItems().GetItem(i);
            rows.emplace_back(item->GetSubItems()[0], item->GetSubItems()[1]);
        }
        return rows;
    }
    // Column texts of the tree's rows in display order.
    static std::vector<std::string> Column(TAcqLogWindow& form, int column)
    {
        // Walks the nodes as the tree has them, so after a click on a header the texts come in the
        // new order, while the results behind them keep theirs.
        std::vector<std::string> texts;
        for (ui::TVirtualNode* n = form.Tree->GetFirst(); n; n = form.Tree->GetNext(n))
            texts.push_back(form.Tree->GetText(n, column));
        return texts;
    }
    // First row whose text in that column is exactly the given one, or null if there is none.
    static ui::TVirtualNode* RowWith(TAcqLogWindow& form, int column, const std::string& text)
    {
        for (ui::TVirtualNode* n = form.Tree->GetFirst(); n; n = form.Tree->GetNext(n))
            if (form.Tree->GetText(n, column) == text) return n;
        return nullptr;
    }
    // Clears first, so that a single row is selected, then moves the focus to it as well. No mouse
    // event is sent, so the click handler is called directly to fill the details view.
    static void Choose(TAcqLogWindow& form, ui::TVirtualNode* node)
    {
        form.Tree->ClearSelection();
        form.Tree->SetSelected(node, true);
        form.Tree->SetFocusedNode(node);
        form.TreeClick();
    }
    TConnection* connection_ = nullptr;
};

TEST_F(AcqLogLoopback, ARangeSendsItsBoundsAndNoRangeAsksForEveryEntry)
{
    // Times with hours, minutes and seconds, to show that the whole value is sent: 6 May 2026,
    // 9:30:15 must arrive as 20260506093015.
    const TDateTime from = EncodeDateTime(2026, 5, 5, 10, 0, 0, 0);
    const TDateTime to = EncodeDateTime(2026, 5, 6, 9, 30, 15, 0);
    TAcqAuditTrailManager audit(connection_);
    EXPECT_FALSE(audit.Search(from, to));  // no entries then
    TAcqTransLogManager log(connection_);
    // Zero for both bounds means no range. That sends one term with an empty value in place of the
    // two bounds, as the last of the three expected terms shows.
    EXPECT_TRUE(log.Search(0, 0));
    EXPECT_EQ(log.GetResults().size(), 6u);
    EXPECT_EQ(Terms(), (std::vector<std::string>{"30 4 20260505100000", "30 2 20260506093015", "30 103 "}));
}

TEST_F(AcqLogLoopback, AuditEntriesArriveWithTheirValuesAndOutliveTheSearch)
{
    TAcqAuditTrailManager manager(connection_);
    ASSERT_TRUE(manager.Search(0, 0));
    // A reference into the manager, so the manager has to stay alive as long as the entries are
    // used through it.
    const auto& entries = manager.GetResults();
    ASSERT_EQ(entries.size(), 6u);
    // Entries are picked by position, so the tests depend on the order of the demo entries.
    const IAcqAuditResponse& spent = *entries[2];
    EXPECT_EQ(spent.GetAccountNumber(), "GEN-BOOKS-FIC");
    EXPECT_EQ(spent.GetAccountName(), "Fiction");
    EXPECT_EQ(spent.GetFiscalYear(), "2026");
    EXPECT_EQ(spent.GetAction(), 3);
    // Just the time is compared, since the demo entries are dated relative to today.
    EXPECT_EQ(FormatDateTime("hhnnss", spent.GetDate()), "093000");
    EXPECT_EQ(spent.GetPOId(), "5571");
    EXPECT_EQ(spent.GetLineNumber(), 1);
    EXPECT_EQ(spent.GetInvoiceId(), "INV-7510");
    EXPECT_EQ(spent.GetLocationId(), 4242);
    EXPECT_EQ(spent.GetOperatorId(), 77);
    EXPECT_EQ(spent.GetVendorId(), 235);
    EXPECT_EQ(spent.GetMachineName(), "desk-7");
    ASSERT_NE(spent.GetAmount(), nullptr);
    // An amount is its digits and the number of decimals: 1999 with 2 is 19.99.
    EXPECT_EQ(spent.GetAmount()->GetValue(), (TDecimalAmount{1999, 2}));
    EXPECT_EQ(spent.GetAmount()->GetCurrencyCode(), "EUR");
    const IAcqAuditResponse& credited = *entries[3];
    EXPECT_EQ(credited.GetCreditNumber(), "CR-8510");
    EXPECT_EQ(credited.GetShipmentId(), "SHIP-8510");
    // The entry of an unnamed action, without an amount or a line.
    const IAcqAuditResponse& bare = *entries[4];
    EXPECT_EQ(bare.GetAction(), 11);
    // A missing amount arrives as null and not as zero, which lets the window leave the cell blank
    // and sort the entry before the others.
    EXPECT_EQ(bare.GetAmount(), nullptr);
    EXPECT_EQ(bare.GetLineNumber(), 0);
    EXPECT_EQ(bare.GetLocationId(), 0);
    EXPECT_EQ(bare.GetPOId(), "");
}

TEST_F(AcqLogLoopback, LogEntriesCarryTheirPairsAndTheMinusOneDefaults)
{
    TAcqTransLogManager manager(connection_);
    ASSERT_TRUE(manager.Search(0, 0));
    const auto& entries = manager.GetResults();
    ASSERT_EQ(entries.size(), 6u);
    const IAcqTransLogResponse& rejected = *entries[0];
    EXPECT_EQ(rejected.GetAction(), 903);
    // 0 is a real previous status here, which is why a missing one has to arrive as -1, as in the
    // invoice entry below.
    EXPECT_EQ(rejected.GetPreviousPRStatusId(), 0);
    EXPECT_EQ(rejected.GetPurchaseRequestId(), 12);
    EXPECT_EQ(rejected.GetPRRequestor(), "Dora Dale");
    EXPECT_EQ(rejected.GetTitle(), "The Demo Reader");
    EXPECT_EQ(rejected.GetBinderId(), -1);
    const IAcqTransLogResponse& invoice = *entries[1];
    EXPECT_EQ(invoice.GetPreviousPRStatusId(), -1);
    EXPECT_EQ(invoice.GetInvoiceId(), "INV-7511");
    // Asserted before the pairs are taken by index. The call gives a pointer to the list and the
    // list holds pointers, hence the double dereference below.
    ASSERT_EQ(invoice.GetOrderLinePairs()->size(), 2u);
    const IOrderLinePair& first = *(*invoice.GetOrderLinePairs())[0];
    const IOrderLinePair& second = *(*invoice.GetOrderLinePairs())[1];
    EXPECT_EQ(first.GetPONumber(), "5570");
    EXPECT_EQ(first.GetLineNumber(), 2);
    ASSERT_NE(OrderLinePairAmount(first), nullptr);
    EXPECT_EQ(OrderLinePairAmount(first)->GetValue(), (TDecimalAmount{1250, 2}));
    EXPECT_EQ(second.GetPONumber(), "5571");
    // The second pair has no amount, which the details view answers by leaving out its revenue
    // row.
    EXPECT_EQ(OrderLinePairAmount(second), nullptr);
    const IAcqTransLogResponse& binding = *entries[5];
    EXPECT_EQ(binding.GetBinderId(), 4);
    EXPECT_EQ(binding.GetBoxId(), "BOX-8511");
    EXPECT_EQ(binding.GetReceiptId(), 8512);
    EXPECT_EQ(binding.GetBibId(), 3);
    EXPECT_EQ(binding.GetBindingListName(), "Spring binding");
}

TEST_F(AcqLogLoopback, TheAuditWindowListsTodayAndShowsTheDetailsInTheirOrder)
{
    TAcqAuditForm* form = TAcqAuditForm::Open(connection_);
    // The filter is on in a new window and covers today, so the search below finds five of the six
    // demo entries.
    ASSERT_TRUE(form->AcqSearchFiltersFrame->UseDateTimeCheckbox->GetChecked());
    ASSERT_EQ(form->Tree->GetColumnCount(), 7);
    // A second Open gives back the same window and makes no new one.
    EXPECT_EQ(TAcqAuditForm::Open(connection_), form);
    form->AcqSearchFiltersFrameSearchButtonClick();
    // Yesterday's transfer stays out.
    ASSERT_EQ(form->Tree->GetRootNodeCount(), 5);
    EXPECT_EQ(Column(*form, 4), (std::vector<std::string>{"Allocation", "Encumbrance", "Expenditure",
                                                           "Account Credited", "AcqAuditTrailAction11"}));
    // Blank for the entries without an order; "5570 - 2" joins order and line.
    EXPECT_EQ(Column(*form, 5), (std::vector<std::string>{"", "5570 - 2", "5571 - 1", "", ""}));
    // Three cases: a known location by name, the unknown 4242 as its number, and an id of 0 as
    // blank.
    EXPECT_EQ(Column(*form, 6), (std::vector<std::string>{"Main Library", "Main Library", "4242", "", ""}));
    const std::vector<std::string> amounts = Column(*form, 3);
    // Looks for the number inside the text, because the currency format may add its own sign or
    // code around it.
    EXPECT_NE(amounts[0].find("1,500.00"), std::string::npos) << amounts[0];
    EXPECT_EQ(amounts[4], "");
    // The first row is chosen with the search.
    EXPECT_EQ(Details(*form), (Rows{{"Account Number: ", "GEN-BOOKS"}, {"Operator: ", Details(*form)[1].second},
                                    {"Machine Name: ", "desk-1"}}));
    Choose(*form, RowWith(*form, 4, "Expenditure"));
    // The unknown operator as its number; vendor 235 has no name, so no row.
    EXPECT_EQ(Details(*form), (Rows{{"Invoice ID: ", "INV-7510"},
                                    {"Account Number: ", "GEN-BOOKS-FIC"},
                                    {"Operator: ", "77"},
                                    {"Machine Name: ", "desk-7"}}));
    Choose(*form, RowWith(*form, 4, "Account Credited"));
    // The operator's value is compared with itself, so this checks its label and place alone. The
    // last line of the test then makes sure that the value is not the bare number 2.
    EXPECT_EQ(Details(*form), (Rows{{"Account Number: ", "GEN-BOOKS"},
                                    {"Operator: ", Details(*form)[1].second},
                                    {"Vendor: ", "Acme Library Supply"},
                                    {"Credit Number: ", "CR-8510"},
                                    {"Shipment Id :", "SHIP-8510"}}));
    EXPECT_NE(Details(*form)[1].second, "2");  // a known operator by name
}

TEST_F(AcqLogLoopback, DownRefreshesTheDetailsAndHomeDoesNot)
{
    TAcqAuditForm* form = TAcqAuditForm::Open(connection_);
    form->AcqSearchFiltersFrameSearchButtonClick();
    ASSERT_EQ(form->Tree->GetRootNodeCount(), 5);
    // The search has chosen the first row, so Down goes to the second entry and the details
    // follow.
    ui::testing::PressKey(form->Tree, ui::vk::Down);
    EXPECT_EQ(Details(*form).back(), (std::pair<std::string, std::string>{"Machine Name: ", "desk-1"}));
    // Account, operator, vendor and machine make four, one more than the first entry shows.
    EXPECT_EQ(Details(*form).size(), 4u);  // the second entry has its vendor
    ui::testing::PressKey(form->Tree, ui::vk::Down);
    EXPECT_EQ(Details(*form).front(), (std::pair<std::string, std::string>{"Invoice ID: ", "INV-7510"}));
    // Home moves the focus to the first row, yet the details must still be those of the third
    // entry, recognised by its invoice.
    ui::testing::PressKey(form->Tree, ui::vk::Home);
    EXPECT_EQ(form->Tree->GetFocusedNode(), form->Tree->GetFirst());
    EXPECT_EQ(Details(*form).front(), (std::pair<std::string, std::string>{"Invoice ID: ", "INV-7510"}));
}

TEST_F(AcqLogLoopback, TheAuditColumnsSortAndASecondClickTurnsTheOrder)
{
    TAcqAuditForm* form = TAcqAuditForm::Open(connection_);
    form->AcqSearchFiltersFrameSearchButtonClick();
    // The first click sorts upwards: the entry without an amount leads and the allocation of
    // 1,500.00 ends the list. The second click on the same header turns this round.
    form->TreeHeaderClick(3);
    EXPECT_EQ(Column(*form, 4).front(), "AcqAuditTrailAction11");  // no amount first
    EXPECT_EQ(Column(*form, 4).back(), "Allocation");
    form->TreeHeaderClick(3);
    EXPECT_EQ(Column(*form, 4).front(), "Allocation");
    // Another column starts upwards again, although the amounts were last sorted downwards.
    form->TreeHeaderClick(0);
    EXPECT_EQ(Column(*form, 0), (std::vector<std::string>{"Books", "Books", "Books", "Fiction", "General Fund"}));
}

TEST_F(AcqLogLoopback, TheLogDetailsShowPairsStatusAndReasonOnOneLine)
{
    TAcqTransLogForm* form = TAcqTransLogForm::Open(connection_);
    form->AcqSearchFiltersFrameSearchButtonClick();
    ASSERT_EQ(form->Tree->GetRootNodeCount(), 6);
    EXPECT_EQ(Column(*form, 0)[0], "Purchase Request Rejected ");
    // A code without a text shows its key and number.
    EXPECT_EQ(Column(*form, 0)[4], "AcqTransLogAction11");
    EXPECT_EQ(Column(*form, 3)[1], "Acme Library Supply");
    EXPECT_EQ(Column(*form, 3)[2], "");  // vendor 235 is not listed
    const Rows rejected = Details(*form);
    // The rows are read by index below, so their count is asserted first.
    ASSERT_EQ(rejected.size(), 7u);
    EXPECT_EQ(rejected[0].first, "Operator ID: ");
    EXPECT_EQ(rejected[1], (std::pair<std::string, std::string>{"Purchase Request ID: ", "12"}));
    EXPECT_EQ(rejected[2], (std::pair<std::string, std::string>{"Machine Name: ", "desk-1"}));
    EXPECT_EQ(rejected[3], (std::pair<std::string, std::string>{"Title:", "The Demo Reader"}));
    EXPECT_EQ(rejected[4], (std::pair<std::string, std::string>{"Purchase Request Requestor: ", "Dora Dale"}));
    // Status 0 shows; the reason's CR LF become two blanks.
    EXPECT_EQ(rejected[5].first, "Previous Purchase Request Status: ");
    EXPECT_EQ(rejected[6], (std::pair<std::string, std::string>{"Purchase Request Status Change Reason: ",
                                                                "Over the year's budget  Ask again in spring"}));
    Choose(*form, RowWith(*form, 4, "INV-7511"));
    const Rows invoice = Details(*form);
    // Nine rows: account, operator and the heading, three for the first pair, the separator, and
    // two for the second pair, which has no revenue.
    ASSERT_EQ(invoice.size(), 9u);
    EXPECT_EQ(invoice[0], (std::pair<std::string, std::string>{"Account Number: ", "GEN-BOOKS"}));
    EXPECT_EQ(invoice[1], (std::pair<std::string, std::string>{"Operator ID: ", "77"}));
    EXPECT_EQ(invoice[2], (std::pair<std::string, std::string>{"Order Line Information:", ""}));
    EXPECT_EQ(invoice[3], (std::pair<std::string, std::string>{"  PO ID:", "5570"}));
    EXPECT_EQ(invoice[4], (std::pair<std::string, std::string>{"  PO Line Number:", "2"}));
    EXPECT_EQ(invoice[5].first, "  Revenue:");
    // 1250 with two decimals must read 12.50; the currency text around it is left open.
    EXPECT_NE(invoice[5].second.find("12.50"), std::string::npos) << invoice[5].second;
    EXPECT_EQ(invoice[6], (std::pair<std::string, std::string>{"  ------------", ""}));
    EXPECT_EQ(invoice[7], (std::pair<std::string, std::string>{"  PO ID:", "5571"}));
    // No revenue row and no separator after the last pair.
    EXPECT_EQ(invoice[8], (std::pair<std::string, std::string>{"  PO Line Number:", "1"}));
    Choose(*form, RowWith(*form, 0, "Binding List At Binder"));
    const Rows binding = Details(*form);
    EXPECT_EQ(binding[0], (std::pair<std::string, std::string>{"Receipt ID: ", "8512"}));
    EXPECT_EQ(binding[1], (std::pair<std::string, std::string>{"Bib ID: ", "3"}));
    // The binder arrives as id 4 and is shown by its name, while the receipt and the bib record
    // keep their numbers.
    EXPECT_EQ(binding[2], (std::pair<std::string, std::string>{"Binder ID: ", "Old Town Binders"}));
}

TEST_F(AcqLogLoopback, OrderLinesSortAsNumbersThenLines)
{
    TAcqTransLogForm* form = TAcqTransLogForm::Open(connection_);
    form->AcqSearchFiltersFrameSearchButtonClick();
    // One click sorts upwards, which puts the entries without an order line first.
    form->TreeHeaderClick(5);
    const std::vector<std::string> lines = Column(*form, 5);
    ASSERT_EQ(lines.size(), 6u);
    // Line 2 before line 10, which the joined texts ("55702", "557010") would turn.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"5570 - 2", "5570 - 10"}));
    // The other four entries have no order line, so they must all be blank and stand before the
    // two that do.
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end() - 2, [](const std::string& l) { return l.empty(); }));
}

}  // namespace
}  // namespace halvex
