// Cancelling outstanding copies: the shares of fee and discount (a table),
// and the order window's "Cancel All" and line cancels over the real
// connection to the stand-in's order desk, saved with the cancel and read
// back from the desk.
#include "client/acqz/orders/window/po_line_cancel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/current_connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/orders.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// An amount with two decimals for comparing with the tables; a line that holds no fee or discount
// object gives "-" instead of a null access.
std::string Amount(const TCurrencyUnit* unit) { return unit ? unit->GetValue().Rescaled(2).ToString() : "-"; }

// Runs "Cancel All" on an order of one partly received line and checks both halves of the split.
// The setting leaves CustomerDatabase and MultipleLocations false, so this is the plain split by
// quantity, with no location entries, volume parts or accounts involved.
TEST(LineCancelShares, TheLineKeepsItsCopiesShareAndTheNewLineTheRest)
{
    // quantity is what was ordered and received is what stays on the line; the kept columns belong
    // to the old line, the new columns to the appended one. For each row, kept plus new must give
    // back the original amount.
    struct Case {
        int32_t quantity, received;
        const char* fee;
        const char* discount;
        const char* keptFee;
        const char* keptDiscount;
        const char* newFee;
        const char* newDiscount;
    };
    // The kept share is multiplied out before it is rounded. In the third row 10.00 * 2 / 3 gives
    // 6.67, where rounding the amount per copy first would give 2 * 3.33 = 6.66. The new line is
    // then the remainder, 10.00 - 6.67 = 3.33, and for the discount 0.10 - 0.07 = 0.03.
    const std::vector<Case> cases{
        {5, 2, "10.00", "5.00", "4.00", "2.00", "6.00", "3.00"},
        {3, 1, "10.00", "0.00", "3.33", "0.00", "6.67", "-"},
        {3, 2, "10.00", "0.10", "6.67", "0.07", "3.33", "0.03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quantity) + " copies, " + std::to_string(c.received) + " received, fee " + c.fee);
        auto line = TXarAcqzPODetail::CreateEmpty();
        line->Quantity = c.quantity;
        line->ReceivedQuantity = c.received;
        line->LineNumber = 1;
        line->StatusType = 5;
        // The new line starts as a copy of this one, so beginning with the unchanged action shows
        // that the split itself sets kPOActionNew on the copy.
        line->ActionCode = kPOActionUnchanged;
        line->GetSurcharge()->SetValue(TDecimalAmount::Parse(c.fee));
        line->GetDiscount()->SetValue(TDecimalAmount::Parse(c.discount));
        TPartialPtr<TXarRecAcqzPO> order = TXarRecAcqzPO::CreateNew();
        order->OrderType = 0;
        order->OrderId = 77;
        // The list takes the line over here and the local pointer is empty afterwards; the checks
        // below reach the line through the order.
        order->SetLines(TXarAcqzPODetailList::CreateWith(std::move(line)));
        po_cancel::TCancelSetting setting;
        // The order's number goes into the setting as well as the order, because it is the second
        // half of the split reference expected below.
        setting.OrderId = 77;
        setting.CancelStatusId = 7;
        // The date 0 has no part in this case, as the order is not a serial one. The call must
        // succeed before the line at index 1 can be read.
        ASSERT_TRUE(po_cancel::CancelAll(*order, setting, 0));
        ASSERT_EQ(order->LineCount(), 2);
        const TXarAcqzPODetail& kept = order->GetLines()->GetDetail(0);
        const TXarAcqzPODetail& made = order->GetLines()->GetDetail(1);
        EXPECT_EQ(kept.Quantity, c.received);
        EXPECT_EQ(made.Quantity, c.quantity - c.received);
        EXPECT_EQ(Amount(kept.GetSurcharge()), c.keptFee);
        EXPECT_EQ(Amount(kept.GetDiscount()), c.keptDiscount);
        EXPECT_EQ(Amount(made.GetSurcharge()), c.newFee);
        // A "-" in the table means the row doesn't check the new line's discount. That row has a
        // discount of 0.00, so there is nothing to share, and the test leaves open what the new
        // line holds for it.
        if (std::string(c.newDiscount) != "-") { EXPECT_EQ(Amount(made.GetDiscount()), c.newDiscount); }
        // The number of the line that was split, then the order's number. FindCancelledPart relies
        // on the leading line number to find this line again for a further cancel.
        EXPECT_EQ(made.SplitReference, "1-77");
        EXPECT_EQ(made.StatusId, 7);
        EXPECT_EQ(made.ActionCode, kPOActionNew);
        // The received copies stay behind on the old line, so the count that came over with the
        // copy has to be cleared; otherwise the cancelled line would claim copies that it never
        // got.
        EXPECT_EQ(made.ReceivedQuantity, 0);
        EXPECT_EQ(made.LineNumber, 2);
    }
}

// A customer's serial line is split by issues and not by copies: 12 issues are expected and 6 are
// not yet added, so half of the subscription and half of its money move to the cancelled line.
TEST(LineCancelShares, ACustomerSerialLineIsMarkedSplitAndItsNewLineTakesTheIssuesNotYetAdded)
{
    auto line = TXarAcqzPODetail::CreateEmpty();
    line->Quantity = 1;
    // This is larger than the quantity of 1 because issues are counted here, not copies. Quantity
    // less received would be negative, so the outstanding part has to come from IssuesNotYetAdded.
    line->ReceivedQuantity = 6;
    line->ExpectedIssues = 12;
    line->IssuesNotYetAdded = 6;
    line->LineNumber = 1;
    line->StatusType = 5;
    line->GetUnitPrice()->SetValue(TDecimalAmount::Parse("60.00"));
    line->GetSurcharge()->SetValue(TDecimalAmount::Parse("12.00"));
    // A new location list already has its first entry, which is why GetLocation(0) works without
    // an Add. The tests with two locations call Add once for the same reason.
    line->SetMultipleLocations(std::make_unique<TXarAcqzMultipleLocationList>());
    line->GetMultipleLocations()->GetLocation(0).Copies = 1;
    TPartialPtr<TXarRecAcqzPO> order = TXarRecAcqzPO::CreateNew();
    order->OrderType = 1;
    order->OrderId = 5243;
    order->SetLines(TXarAcqzPODetailList::CreateWith(std::move(line)));
    po_cancel::TCancelSetting setting;
    setting.OrderType = 1;
    setting.OrderId = 5243;
    setting.CancelStatusId = 7;
    setting.CustomerDatabase = true;
    setting.MultipleLocations = true;
    // The cancel date of a customer's serial line; the split writes it to the new line's
    // SubscriptionCancelDate, checked below.
    const TDateTime day = EncodeDate(2026, 6, 30);
    ASSERT_TRUE(po_cancel::CancelAll(*order, setting, day));
    ASSERT_EQ(order->LineCount(), 2);
    const TXarAcqzPODetail& kept = order->GetLines()->GetDetail(0);
    const TXarAcqzPODetail& made = order->GetLines()->GetDetail(1);
    // The flag marks the old line as one that has been split. Its expected issues fall from 12 to
    // the 6 that are not cancelled, and the unit price follows them: 60.00 * 6 / 12 = 30.00.
    EXPECT_TRUE(kept.AlreadySplit);
    EXPECT_EQ(kept.ExpectedIssues, 6);
    EXPECT_EQ(Amount(kept.GetUnitPrice()), "30.00");
    EXPECT_EQ(made.ExpectedIssues, 6);
    // The single subscription copy stays with the old line. The new line carries the cancelled
    // issues and their money, but no copy of its own.
    EXPECT_EQ(made.Quantity, 0);
    EXPECT_EQ(Amount(made.GetUnitPrice()), "30.00");
    EXPECT_EQ(made.SubscriptionCancelDate, day);
    // The fee by issues: 6 of 12 stay.
    EXPECT_EQ(Amount(kept.GetSurcharge()), "6.00");
    // The remainder, 12.00 - 6.00. Shares by copies would not come to this, since the old line
    // keeps its whole quantity of 1.
    EXPECT_EQ(Amount(made.GetSurcharge()), "6.00");
}

// The customer's accounts of a split line: percents from the cancel
// quantities of the locations charged to each account, and a multi-volume
// line's accounts rebuilt from its parts with the per-copy fee and discount.
std::unique_ptr<TXarAcqzPOAccountList> TwoAccounts()
{
    // Two accounts, with the ids 2 and 3, which the location entries and volume parts in the tests
    // refer to. Both start at 50 %, so a result such as 33.33 or 100.00 must have been worked out
    // by the split.
    auto accounts = std::make_unique<TXarAcqzPOAccountList>();
    while (accounts->Count() < 2) accounts->Add(nullptr);
    for (int i = 0; i < 2; ++i) {
        TXarAcqzPOAccount& account = accounts->GetAccount(i);
        account.SetAccountId(i + 2);
        account.SetFiscalYearId(1);
        account.SetAccountName(i == 0 ? "Books" : "Fiction");
        account.SetPercent(TDecimalAmount{50, 0});
        account.EnsureAmount().SetCurrencyCode("EUR");
    }
    return accounts;
}

// A percentage with two decimals, so thirds compare as 33.33 and 66.67.
std::string Percent(const TXarAcqzPOAccount& account) { return account.GetPercent().Rescaled(2).ToString(); }

// "Cancel All" on an order of one line in the customer database mode with
// several locations a line.
TPartialPtr<TXarRecAcqzPO> CustomerCancelAll(std::unique_ptr<TXarAcqzPODetail> line, int32_t orderType,
                                             int32_t orderId)
{
    // Takes the line over and hands back the order, through which the caller reads both halves.
    TPartialPtr<TXarRecAcqzPO> order = TXarRecAcqzPO::CreateNew();
    order->OrderType = orderType;
    order->OrderId = orderId;
    order->SetLines(TXarAcqzPODetailList::CreateWith(std::move(line)));
    po_cancel::TCancelSetting setting;
    setting.OrderType = orderType;
    setting.OrderId = orderId;
    setting.CancelStatusId = 7;
    setting.CustomerDatabase = true;
    setting.MultipleLocations = true;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value. Callers therefore check LineCount before they read the second line.
    EXPECT_TRUE(po_cancel::CancelAll(*order, setting, 0));
    return order;
}

TEST(LineCancelShares, TheCustomersPercentsFollowTheCancelledCopiesOfEachLocation)
{
    // 5 copies: 3 at Main on Books (2 received), 2 at the Branch on Fiction.
    auto line = TXarAcqzPODetail::CreateEmpty();
    // The line's totals have to agree with its entries below: 3 + 2 copies ordered, 2 + 0
    // received.
    line->Quantity = 5;
    line->ReceivedQuantity = 2;
    line->LineNumber = 1;
    line->StatusType = 5;
    line->SetAccounts(TwoAccounts());
    auto places = std::make_unique<TXarAcqzMultipleLocationList>();
    places->Add();
    // No cancel quantity is set on the entries, so "Cancel All" marks the outstanding copies
    // itself: 3 - 2 = 1 at Main and 2 - 0 = 2 at the Branch.
    const struct {
        int32_t location, account, copies, received;
    } entries[] = {{10000, 2, 3, 2}, {10001, 3, 2, 0}};
    for (int i = 0; i < 2; ++i) {
        TXarAcqzMultipleLocationRecord& entry = places->GetLocation(i);
        entry.LocationId = entries[i].location;
        entry.AccountId = entries[i].account;
        entry.Copies = entries[i].copies;
        entry.ReceivedCopies = entries[i].received;
    }
    line->SetMultipleLocations(std::move(places));
    TPartialPtr<TXarRecAcqzPO> order = CustomerCancelAll(std::move(line), 0, 78);
    ASSERT_EQ(order->LineCount(), 2);
    const TXarAcqzPODetail& kept = order->GetLines()->GetDetail(0);
    const TXarAcqzPODetail& made = order->GetLines()->GetDetail(1);
    // The received two stay; Main's third copy and the Branch's two go.
    EXPECT_EQ(kept.Quantity, 2);
    EXPECT_EQ(made.Quantity, 3);
    ASSERT_EQ(made.GetMultipleLocations()->Count(), 2);
    EXPECT_EQ(made.GetMultipleLocations()->GetLocation(0).Copies, 1);
    EXPECT_EQ(made.GetMultipleLocations()->GetLocation(1).Copies, 2);
    // The new line: 1 of 3 copies on Books, 2 of 3 on Fiction.
    ASSERT_EQ(made.GetAccounts()->Count(), 2);
    EXPECT_EQ(Percent(made.GetAccounts()->GetAccount(0)), "33.33");
    EXPECT_EQ(Percent(made.GetAccounts()->GetAccount(1)), "66.67");
    // The line that stays keeps Main's two received copies, all on Books.
    EXPECT_EQ(Percent(kept.GetAccounts()->GetAccount(0)), "100.00");
    // An account that no kept copy is charged to stays in the list at 0.00. This differs from the
    // volume lines further down, whose accounts are rebuilt and where an account without copies
    // drops out.
    EXPECT_EQ(Percent(kept.GetAccounts()->GetAccount(1)), "0.00");
}

// The line window's cancel of some copies over several locations: the line
// that stays is charged by the copies it keeps (its cancel quantities are
// cleared by the split), the new line by the copies it takes; each sums to
// 100 %.
TEST(LineCancelShares, AfterTheLineWindowsCancelBothLinesAccountsSumTo100)
{
    // The two cancel figures are the input; the other columns are the percentages expected on each
    // line after the split.
    struct Case {
        int32_t mainCancel, branchCancel;  // Main 3 copies on Books, Branch 2 on Fiction
        const char* keptBooks;
        const char* keptFiction;
        const char* madeBooks;
        const char* madeFiction;
    };
    // The first row keeps 3 - 1 = 2 copies at Main and none at the Branch, so 100 and 0, while the
    // new line has 1 and 2 of 3. In the third row one copy stays at each location, so 50 and 50;
    // charging the kept line by its cancel quantities would wrongly give 66.67 and 33.33.
    const std::vector<Case> cases{
        {1, 2, "100.00", "0.00", "33.33", "66.67"},
        {1, 0, "50.00", "50.00", "100.00", "0.00"},
        {2, 1, "50.00", "50.00", "66.67", "33.33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cancel " + std::to_string(c.mainCancel) + " at Main, " + std::to_string(c.branchCancel) +
                     " at the Branch");
        auto line = TXarAcqzPODetail::CreateEmpty();
        // Nothing is set as received, so what the old line keeps follows from the cancelled copies
        // alone and not from a received count.
        line->Quantity = 5;
        line->LineNumber = 1;
        line->StatusType = 5;
        line->SetAccounts(TwoAccounts());
        auto places = std::make_unique<TXarAcqzMultipleLocationList>();
        places->Add();
        const int32_t cancels[] = {c.mainCancel, c.branchCancel};
        for (int i = 0; i < 2; ++i) {
            TXarAcqzMultipleLocationRecord& entry = places->GetLocation(i);
            entry.LocationId = 10000 + i;
            entry.AccountId = i + 2;
            entry.Copies = i == 0 ? 3 : 2;
            // Here the cancel quantities are in the entries beforehand, as the user entered them.
            // A zero must stay zero on this path: in the second row the new line is charged 100 %
            // to Books, so the Branch's two outstanding copies are not swept in as "Cancel All"
            // would do.
            entry.CancelledCopies = cancels[i];
        }
        line->SetMultipleLocations(std::move(places));
        TPartialPtr<TXarRecAcqzPO> order = TXarRecAcqzPO::CreateNew();
        order->OrderId = 79;
        order->SetLines(TXarAcqzPODetailList::CreateWith(std::move(line)));
        po_cancel::TCancelSetting setting;
        setting.OrderId = 79;
        setting.CancelStatusId = 7;
        setting.CustomerDatabase = true;
        setting.MultipleLocations = true;
        po_cancel::TLineCancel cancel;
        cancel.Index = 0;
        // The total has to match the cancel quantities of the entries, since with several
        // locations the entries decide what moves to the new line.
        cancel.Quantity = c.mainCancel + c.branchCancel;
        // The quantity from before the edit. The rows cancel 3, 1 and 3 of these 5 copies, so in
        // each of them the line is split and not cancelled whole.
        cancel.OpenedQuantity = 5;
        // True because the old line still has copies on it and remains active.
        EXPECT_TRUE(po_cancel::CancelFromLineWindow(*order, cancel, setting));
        ASSERT_EQ(order->LineCount(), 2);
        const TXarAcqzPODetail& kept = order->GetLines()->GetDetail(0);
        const TXarAcqzPODetail& made = order->GetLines()->GetDetail(1);
        ASSERT_EQ(kept.GetAccounts()->Count(), 2);
        ASSERT_EQ(made.GetAccounts()->Count(), 2);
        EXPECT_EQ(Percent(kept.GetAccounts()->GetAccount(0)), c.keptBooks);
        EXPECT_EQ(Percent(kept.GetAccounts()->GetAccount(1)), c.keptFiction);
        EXPECT_EQ(Percent(made.GetAccounts()->GetAccount(0)), c.madeBooks);
        EXPECT_EQ(Percent(made.GetAccounts()->GetAccount(1)), c.madeFiction);
    }
}

// With volume parts the unit price, percentages and account amounts of both lines are worked out
// again from the parts each line ends up with.
TEST(LineCancelShares, ACustomersVolumeLineHasItsAccountsRebuiltFromItsParts)
{
    // v. 1 (2, both received) on Books, v. 2 (1) and v. 3 (2, one received)
    // on Fiction, 30.00 a copy; fee 10.00 and discount 5.00 over 5 copies.
    auto line = TXarAcqzPODetail::CreateEmpty();
    // The sum of the parts below, 2 + 1 + 2, and 2 + 0 + 1 received. It is also what the fee and
    // discount are divided by, for both lines: 10.00 / 5 = 2.00 and 5.00 / 5 = 1.00 a copy.
    line->Quantity = 5;
    line->ReceivedQuantity = 3;
    line->LineNumber = 1;
    line->StatusType = 5;
    line->GetSurcharge()->SetValue(TDecimalAmount::Parse("10.00"));
    line->GetDiscount()->SetValue(TDecimalAmount::Parse("5.00"));
    line->SetAccounts(TwoAccounts());
    auto parts = std::make_unique<TXarAcqzVolumePartList>();
    while (parts->Count() < 3) parts->Add();
    const struct {
        const char* volume;
        int32_t quantity, received, account;
    } volumes[] = {{"v. 1", 2, 2, 2}, {"v. 2", 1, 0, 3}, {"v. 3", 2, 1, 3}};
    for (int i = 0; i < 3; ++i) {
        TXarAcqzVolumeRecord& part = parts->GetVolumePart(i);
        part.VolumeDesignation = volumes[i].volume;
        part.Quantity = volumes[i].quantity;
        part.ReceivedQuantity = volumes[i].received;
        part.AccountId = volumes[i].account;
        part.GetUnitPrice().SetCurrencyCode("EUR");
        part.GetUnitPrice().SetValue(TDecimalAmount::Parse("30.00"));
    }
    line->SetVolumeParts(std::move(parts));
    // Order type 5 is the one with volume parts; with it the split works on the parts and not on
    // location entries.
    TPartialPtr<TXarRecAcqzPO> order = CustomerCancelAll(std::move(line), 5, 79);
    ASSERT_EQ(order->LineCount(), 2);
    const TXarAcqzPODetail& kept = order->GetLines()->GetDetail(0);
    const TXarAcqzPODetail& made = order->GetLines()->GetDetail(1);
    // Kept: v. 1's two copies and v. 3's received one, 30.00 each with
    // 2.00 fee and 1.00 discount a copy.
    EXPECT_EQ(kept.Quantity, 3);
    EXPECT_EQ(Amount(kept.GetUnitPrice()), "30.00");
    ASSERT_EQ(kept.GetAccounts()->Count(), 2);
    EXPECT_EQ(kept.GetAccounts()->GetAccount(0).GetAccountId(), 2);
    EXPECT_EQ(Percent(kept.GetAccounts()->GetAccount(0)), "66.67");
    // A kept copy costs 30.00 + 2.00 - 1.00 = 31.00, so v. 1's two copies put 62.00 on Books, and
    // v. 3's received copy puts 31.00 on Fiction.
    EXPECT_EQ(Amount(kept.GetAccounts()->GetAccount(0).GetAmount()), "62.00");
    EXPECT_EQ(kept.GetAccounts()->GetAccount(1).GetAccountId(), 3);
    EXPECT_EQ(Percent(kept.GetAccounts()->GetAccount(1)), "33.33");
    EXPECT_EQ(Amount(kept.GetAccounts()->GetAccount(1).GetAmount()), "31.00");
    // The new line: v. 2 and v. 3's outstanding copy, both on Fiction, merged.
    EXPECT_EQ(made.Quantity, 2);
    EXPECT_EQ(Amount(made.GetUnitPrice()), "30.00");
    // Books has no cancelled volume and is left out of the rebuilt list. The two parts on Fiction
    // share one account entry: 2 * 31.00 = 62.00.
    ASSERT_EQ(made.GetAccounts()->Count(), 1);
    EXPECT_EQ(made.GetAccounts()->GetAccount(0).GetAccountId(), 3);
    // The parts carry just the account's id; the name has to be brought over from the accounts the
    // line had before the split.
    EXPECT_EQ(made.GetAccounts()->GetAccount(0).GetAccountName(), "Fiction");
    EXPECT_EQ(Percent(made.GetAccounts()->GetAccount(0)), "100.00");
    EXPECT_EQ(Amount(made.GetAccounts()->GetAccount(0).GetAmount()), "62.00");
}

// The new line of a split holds new rows: its location entries and volume
// parts go without the ids of the rows they were copied from (the server
// numbers them), while the line that stays keeps its own.
TEST(LineCancelShares, TheNewLinesEntriesTakeNoneOfTheSplitLinesIds)
{
    // The order type selects which kind of entries the line gets and which id field is compared.
    struct Case {
        const char* name;
        int32_t orderType;  // 0 locations, 1 a serial with issues received, 5 volumes
    };
    for (const Case& c : {Case{"monograph over two locations", 0}, Case{"serial with issues received", 1},
                          Case{"multi-volume set", 5}}) {
        SCOPED_TRACE(c.name);
        auto line = TXarAcqzPODetail::CreateEmpty();
        // Two entries of one copy each, the first received and the second outstanding, so that
        // both halves of the split have something to hold.
        line->Quantity = 2;
        line->ReceivedQuantity = 1;
        line->LineNumber = 1;
        line->StatusType = 5;
        line->SetAccounts(TwoAccounts());
        // A serial is split by issues, so it also needs the expected issues and those not yet
        // added; without outstanding issues there would be nothing to cancel.
        if (c.orderType == 1) {
            line->ExpectedIssues = 12;
            line->IssuesNotYetAdded = 6;
        }
        if (c.orderType == 5) {
            auto parts = std::make_unique<TXarAcqzVolumePartList>();
            parts->Add();
            for (int i = 0; i < 2; ++i) {
                TXarAcqzVolumeRecord& part = parts->GetVolumePart(i);
                part.VolumeDesignation = "v. " + std::to_string(i + 1);
                part.Quantity = 1;
                part.ReceivedQuantity = 1 - i;
                part.AccountId = i + 2;
                // Value13 holds the volume part's row id, and Value11 below does the same for a
                // location entry. The two ranges differ, so an id in a failed check shows which
                // kind of row it came from.
                part.Value13 = 591001 + i;
            }
            line->SetVolumeParts(std::move(parts));
        } else {
            auto places = std::make_unique<TXarAcqzMultipleLocationList>();
            places->Add();
            for (int i = 0; i < 2; ++i) {
                TXarAcqzMultipleLocationRecord& entry = places->GetLocation(i);
                entry.LocationId = 10000 + i;
                entry.AccountId = i + 2;
                entry.Copies = 1;
                entry.ReceivedCopies = 1 - i;
                entry.Value11 = 591101 + i;
            }
            line->SetMultipleLocations(std::move(places));
        }
        TPartialPtr<TXarRecAcqzPO> order = CustomerCancelAll(std::move(line), c.orderType, 80);
        ASSERT_EQ(order->LineCount(), 2);
        const TXarAcqzPODetail& kept = order->GetLines()->GetDetail(0);
        const TXarAcqzPODetail& made = order->GetLines()->GetDetail(1);
        // The ids are gathered in list order, so the comparison below covers the number of entries
        // and their order as well as the values.
        std::vector<int32_t> keptIds, madeIds;
        if (c.orderType == 5) {
            for (int i = 0; i < kept.GetVolumeParts()->Count(); ++i)
                keptIds.push_back(kept.GetVolumeParts()->GetVolumePart(i).Value13);
            for (int i = 0; i < made.GetVolumeParts()->Count(); ++i)
                madeIds.push_back(made.GetVolumeParts()->GetVolumePart(i).Value13);
        } else {
            for (int i = 0; i < kept.GetMultipleLocations()->Count(); ++i)
                keptIds.push_back(kept.GetMultipleLocations()->GetLocation(i).Value11);
            for (int i = 0; i < made.GetMultipleLocations()->Count(); ++i)
                madeIds.push_back(made.GetMultipleLocations()->GetLocation(i).Value11);
        }
        const int32_t first = c.orderType == 5 ? 591001 : 591101;
        // The customer's line keeps both participants; a set keeps the volume that came.
        const std::vector<int32_t> expectedKept =
            c.orderType == 5 ? std::vector<int32_t>{first} : std::vector<int32_t>{first, first + 1};
        EXPECT_EQ(keptIds, expectedKept);
        // Without this check an empty list would pass the next comparison, which builds its
        // expected list from the same size.
        ASSERT_FALSE(madeIds.empty());
        // -1 stands for a row that has no id yet. If the copied ids stayed, two lines would name
        // the same stored row when the order is saved.
        EXPECT_EQ(madeIds, std::vector<int32_t>(madeIds.size(), -1));
    }
}

// Runs the real order window against a test server started for each test. A test opens an order in
// the cancel mode, cancels through the window's buttons, saves, and then fetches the order again,
// so it checks what was stored and not just what the window holds. The orders are picked by number
// from the server's test data.
class LineCancelDesk : public ui::testing::TUiTest {
protected:
    // Extra parameter lines for the server, empty by default. SetUp asks for them, so a derived
    // fixture can change the server's behaviour before the client connects.
    virtual std::string ExtraParameters() const { return {}; }

    void SetUp() override
    {
        TUiTest::SetUp();
        po_hdr_test::RegisterOrderWindowClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // This has to come before the session is opened and the window's parameters are requested,
        // or the client could read the values from before the change.
        if (!ExtraParameters().empty()) server_->Parameters().LoadText(ExtraParameters(), "test");
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // If the login fails, the test body is skipped but TearDown still runs, with links_ not
        // yet set.
        ASSERT_TRUE(session_->IsInitialized());
        po_hdr_test::RequestOrderWindowParameters(session_->Connection());
        // The provider keeps a pointer to this fixture and reads session_ at each call, so
        // TearDown has to remove it before the session goes.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        // Shared with the window code and also kept here, because the tests reach the recorded
        // line window and its callback through it.
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        SetOrderWindowLinks(links_);
        TAcqzSaveOptions(session_->Connection().GetName(), 10000).SetPurchaseOrderSaveOption(0);
    }
    void TearDown() override
    {
        // The forms were given a pointer to the session's connection, so they are released, and
        // the pending events run, while that connection still exists. Next go the global links and
        // the provider, then the session, and after it the server it talks to.
        for (ui::TForm* form : ui::Screen().GetForms())
            if (dynamic_cast<TAcqzPO_HdrForm*>(form)) form->Release();
        ui::testing::ProcessEvents();
        SetOrderWindowLinks(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Opens the order the way the user would to cancel it. On a failed fetch the failure is
    // recorded and null is returned, so callers check the result before using the form. The
    // application owns the form, and TearDown releases it.
    TAcqzPO_HdrForm* OpenForCancel(int64_t id)
    {
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), id, 1);
        EXPECT_NE(order, nullptr) << id;
        if (!order) return nullptr;
        // The fetched order is marked unchanged before the window gets it, so that a change found
        // at saving comes from the test's own cancel.
        order->ChangeState = kPOActionUnchanged;
        auto* form = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        form->SetConnection(&session_->Connection());
        // The form takes the order over; from here on the tests reach it through GetOrder().
        form->OpenOrder(std::move(order), pmCancelOrder);
        return form;
    }
    // OK, Yes to the cancel question, and the reply's text.
    void SaveCancel(TAcqzPO_HdrForm& form, const std::string& reply)
    {
        // The answers are queued before the click because the dialogs open while the click is
        // being handled. They are expected in this order: the question first, then the server's
        // reply.
        Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you want to proceed with cancellation?");
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, reply);
        form.OKBtn->Click();
        // Makes a dialog that never appeared fail here, before a later step can queue its own
        // answers.
        Responder().VerifyAndClear();
        EXPECT_EQ(form.GetMode(), pmClosing);
    }
    // The order as the desk now holds it.
    TPartialPtr<TXarRecAcqzPO> Stored(int64_t id) { return po_hdr_test::FetchOrder(session_->Connection(), id, 2); }
    // Asks the server for the id of the first status of type 6, the same one the window cancels
    // with, so the desk tests don't depend on a fixed id such as the 7 used above.
    int32_t CancelStatus() { return TAcqzStatuses(&session_->Connection(), 1, 10002).FindStatusByType(6).Id; }
    // The line window closed in the cancel mode with the copies cancelled.
    void CancelThroughLineWindow(TAcqzPO_HdrForm& form, int index, int32_t copies)
    {
        // Stands in for the line window: it opens the line through the Edit button and then calls
        // the callback that the window would have called on closing. The tree's root nodes are in
        // the order of the lines, so one index serves for both.
        TXarAcqzPODetail& line = form.GetOrder()->GetLines()->GetDetail(index);
        ui::TVirtualNode* node = form.LineItemsTree->GetRoot(index);
        form.LineItemsTree->SetFocusedNode(node);
        form.LineItemsTree->SetSelected(node, true);
        // Must be set before the click, so that the recording links take the line window as opened
        // and keep its callback.
        links_->LineWindowOpens = true;
        form.EditItemBtn->Click();
        // A failure here leaves just this helper, and the calling test goes on; its own LineCount
        // check then reports that nothing was cancelled.
        ASSERT_TRUE(links_->LastLine.LineSaved);
        // The node must still lead to the very same line object, since that is the one marked as
        // changed next and the one the callback works on.
        ASSERT_EQ(form.LineOfNode(node), &line);
        line.Changed = true;
        links_->LastLine.LineSaved(copies, 0);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
};

// With nothing received there is no part to keep, so the line itself takes the cancel status. It
// keeps its quantity of 1, also after saving, and no second line is made.
TEST_F(LineCancelDesk, CancelAllWithNothingReceivedCancelsTheLineWholeAndAddsNone)
{
    TAcqzPO_HdrForm* form = OpenForCancel(5003);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CancelAllBtn->GetVisible());
    form->CancelAllBtn->Click();
    ASSERT_EQ(form->GetOrder()->LineCount(), 1);
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(0).StatusId, CancelStatus());
    EXPECT_TRUE(form->OKBtn->GetEnabled());
    // The reply names the whole order because its single line is cancelled. When a line stays
    // active, the tests below expect "Line Item is canceled." instead.
    SaveCancel(*form, "Purchase order canceled: AB/D-03");
    TPartialPtr<TXarRecAcqzPO> stored = Stored(5003);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 1);
    EXPECT_EQ(stored->GetLines()->GetDetail(0).StatusId, CancelStatus());
    EXPECT_EQ(stored->GetLines()->GetDetail(0).Quantity, 1);
}

TEST_F(LineCancelDesk, NothingOutstandingIsSaidAndChangesNothing)
{
    TAcqzPO_HdrForm* form = OpenForCancel(5011);
    ASSERT_NE(form, nullptr);
    // CancelAll returns false when it finds nothing to cancel, and the window turns that into this
    // message. The order isn't saved in this test.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No line items are valid for cancellation.");
    form->CancelAllBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetOrder()->LineCount(), 1);
}

TEST_F(LineCancelDesk, AnOrderWithoutLinesTakesTheCancelStatus)
{
    // Fetched here and not through OpenForCancel, because the lines have to be taken away before
    // the window opens the order.
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5003, 1);
    ASSERT_NE(order, nullptr);
    order->ChangeState = kPOActionUnchanged;
    order->SetLines(nullptr);
    auto* form = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
    form->SetConnection(&session_->Connection());
    form->OpenOrder(std::move(order), pmCancelOrder);
    form->CancelAllBtn->Click();
    // With no line to carry it, the status goes to the order itself; the check after saving reads
    // it from the server's own summary.
    EXPECT_EQ(form->GetOrder()->StatusId, CancelStatus());
    SaveCancel(*form, "Purchase order canceled: AB/D-03");
    EXPECT_EQ(server::OrderSummary(server_->Catalogue(), 5003).Status, CancelStatus());
}

// The partly received line, the copies over one location (several
// locations per line allowed) and without location entries.
TEST_F(LineCancelDesk, CancelAllSplitsThePartlyReceivedLineAndTheDeskKeepsBothParts)
{
    TAcqzPO_HdrForm* form = OpenForCancel(5240);
    ASSERT_NE(form, nullptr);
    form->CancelAllBtn->Click();
    // The order had two lines. The first is split, which appends a line at the end, and the second
    // is cancelled where it stands: 2 + 1 = 3.
    ASSERT_EQ(form->GetOrder()->LineCount(), 3);
    SaveCancel(*form, "Line Item is canceled.");
    TPartialPtr<TXarRecAcqzPO> stored = Stored(5240);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 3);
    // The first line had 5 copies with 2 received. Its fee of 10.00 comes back as 4.00 and 6.00,
    // and its discount of 5.00 as 2.00 and 3.00.
    const TXarAcqzPODetail& kept = stored->GetLines()->GetDetail(0);
    const TXarAcqzPODetail& whole = stored->GetLines()->GetDetail(1);
    const TXarAcqzPODetail& made = stored->GetLines()->GetDetail(2);
    EXPECT_EQ(kept.Quantity, 2);
    EXPECT_EQ(kept.ReceivedQuantity, 2);
    // The part that was received must not take the cancel status, or the copies that came would
    // count as cancelled.
    EXPECT_NE(kept.StatusId, CancelStatus());
    EXPECT_EQ(Amount(kept.GetSurcharge()), "4.00");
    EXPECT_EQ(Amount(kept.GetDiscount()), "2.00");
    ASSERT_NE(kept.GetMultipleLocations(), nullptr);
    ASSERT_EQ(kept.GetMultipleLocations()->Count(), 1);
    EXPECT_EQ(kept.GetMultipleLocations()->GetLocation(0).Copies, 2);
    EXPECT_EQ(whole.StatusId, CancelStatus());
    EXPECT_EQ(whole.Quantity, 1);
    EXPECT_EQ(made.StatusId, CancelStatus());
    EXPECT_EQ(made.Quantity, 3);
    EXPECT_EQ(made.ReceivedQuantity, 0);
    EXPECT_EQ(Amount(made.GetSurcharge()), "6.00");
    EXPECT_EQ(Amount(made.GetDiscount()), "3.00");
    EXPECT_EQ(made.SplitReference, "1-5240");
    EXPECT_EQ(made.LineNumber, 3);
    ASSERT_NE(made.GetMultipleLocations(), nullptr);
    ASSERT_EQ(made.GetMultipleLocations()->Count(), 1);
    EXPECT_EQ(made.GetMultipleLocations()->GetLocation(0).Copies, 3);
    // The order waits for its cancellation to be sent.
    const std::vector<int> states = server::OrderSummary(server_->Catalogue(), 5240).States;
    EXPECT_NE(std::find(states.begin(), states.end(), 6), states.end());
}

TEST_F(LineCancelDesk, ThreeVolumesWithTheFirstReceivedKeepItAndCancelTheOtherTwo)
{
    TAcqzPO_HdrForm* form = OpenForCancel(5241);
    ASSERT_NE(form, nullptr);
    form->CancelAllBtn->Click();
    SaveCancel(*form, "Line Item is canceled.");
    TPartialPtr<TXarRecAcqzPO> stored = Stored(5241);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 2);
    const TXarAcqzPODetail& kept = stored->GetLines()->GetDetail(0);
    const TXarAcqzPODetail& made = stored->GetLines()->GetDetail(1);
    ASSERT_NE(kept.GetVolumeParts(), nullptr);
    // v. 1 was received in full and stays alone; the two volumes without received copies move over
    // whole and in their old order. Each line's quantity follows its parts, 1 and 2.
    ASSERT_EQ(kept.GetVolumeParts()->Count(), 1);
    EXPECT_EQ(kept.GetVolumeParts()->GetVolumePart(0).VolumeDesignation, "v. 1");
    EXPECT_EQ(kept.Quantity, 1);
    ASSERT_NE(made.GetVolumeParts(), nullptr);
    ASSERT_EQ(made.GetVolumeParts()->Count(), 2);
    EXPECT_EQ(made.GetVolumeParts()->GetVolumePart(0).VolumeDesignation, "v. 2");
    EXPECT_EQ(made.GetVolumeParts()->GetVolumePart(1).VolumeDesignation, "v. 3");
    EXPECT_EQ(made.Quantity, 2);
    EXPECT_EQ(made.StatusId, CancelStatus());
}

TEST_F(LineCancelDesk, ALineOverThreeLocationsKeepsOnlyWhatWasReceived)
{
    TAcqzPO_HdrForm* form = OpenForCancel(5242);
    ASSERT_NE(form, nullptr);
    form->CancelAllBtn->Click();
    SaveCancel(*form, "Line Item is canceled.");
    TPartialPtr<TXarRecAcqzPO> stored = Stored(5242);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 2);
    const TXarAcqzMultipleLocationList* kept = stored->GetLines()->GetDetail(0).GetMultipleLocations();
    const TXarAcqzMultipleLocationList* made = stored->GetLines()->GetDetail(1).GetMultipleLocations();
    ASSERT_TRUE(kept && made);
    // The two locations left without copies are gone from the kept line. The first location shows
    // up on both lines, with its received copy here and its outstanding one on the new line, so
    // the new line has three entries: 1 + 2 + 1 = 4 copies.
    ASSERT_EQ(kept->Count(), 1);
    EXPECT_EQ(kept->GetLocation(0).LocationId, 10000);
    EXPECT_EQ(kept->GetLocation(0).Copies, 1);
    ASSERT_EQ(made->Count(), 3);
    EXPECT_EQ(made->GetLocation(0).Copies, 1);
    EXPECT_EQ(made->GetLocation(1).Copies, 2);
    EXPECT_EQ(made->GetLocation(2).Copies, 1);
    EXPECT_EQ(stored->GetLines()->GetDetail(0).Quantity, 1);
    EXPECT_EQ(stored->GetLines()->GetDetail(1).Quantity, 4);
}

// One location per line: the plain split.
class LineCancelDeskOneLocation : public LineCancelDesk {
protected:
    // SetUp loads this text into the server because it isn't empty; the base fixture's empty text
    // skips that step.
    std::string ExtraParameters() const override { return "0 148 tree 0\n"; }
};

TEST_F(LineCancelDeskOneLocation, CancellingTheSameLineTwiceAddsToTheLineTheFirstCancelMade)
{
    TAcqzPO_HdrForm* form = OpenForCancel(5240);
    ASSERT_NE(form, nullptr);
    // The first cancel takes 2 of 5 copies: 3 stay with a fee of 6.00 and a discount of 3.00, and
    // a new line gets 2 copies with 4.00 and 2.00.
    CancelThroughLineWindow(*form, 0, 2);
    ASSERT_EQ(form->GetOrder()->LineCount(), 3);
    // Before saving, the line made by the first cancel is still new and its split reference starts
    // with this line's number, so it is found again and takes the third copy. Without that lookup
    // there would be a fourth line.
    CancelThroughLineWindow(*form, 0, 1);
    ASSERT_EQ(form->GetOrder()->LineCount(), 3);
    // The second line, cancelled whole, says the order still has a line on order.
    SaveCancel(*form, "Line Item is canceled.");
    TPartialPtr<TXarRecAcqzPO> stored = Stored(5240);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->LineCount(), 3);
    const TXarAcqzPODetail& kept = stored->GetLines()->GetDetail(0);
    const TXarAcqzPODetail& made = stored->GetLines()->GetDetail(2);
    EXPECT_EQ(kept.Quantity, 2);
    EXPECT_EQ(Amount(kept.GetSurcharge()), "4.00");
    EXPECT_EQ(Amount(kept.GetDiscount()), "2.00");
    EXPECT_EQ(made.Quantity, 3);
    // The second cancel moves one more copy's share, 2.00 of the fee and 1.00 of the discount:
    // 4.00 + 2.00 = 6.00 and 2.00 + 1.00 = 3.00. The result is the same as that of a single cancel
    // of 3 copies.
    EXPECT_EQ(Amount(made.GetSurcharge()), "6.00");
    EXPECT_EQ(Amount(made.GetDiscount()), "3.00");
    EXPECT_EQ(made.SplitReference, "1-5240");
}

// Cancels the one copy of the second line, which takes the cancel status whole. The reply then
// names the order and not a line item, so the first line must not count as still active.
TEST_F(LineCancelDeskOneLocation, CancellingEveryLineSaysTheOrderIsCanceled)
{
    TAcqzPO_HdrForm* form = OpenForCancel(5012);
    ASSERT_NE(form, nullptr);
    CancelThroughLineWindow(*form, 1, 1);
    EXPECT_EQ(form->GetOrder()->GetLines()->GetDetail(1).StatusId, CancelStatus());
    SaveCancel(*form, "Purchase order canceled: AB/D-12");
}

}  // namespace
}  // namespace halvex
