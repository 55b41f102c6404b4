// The parts of invoice lines: what a missing chain gives, the quantities
// and prices a volume part or location offers, which parts a filtered copy
// keeps, fee and tax totals, and the lists' refusals.
#include "client/acqz/invoices/invoice_components.h"

#include <functional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "components/currency_controller.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

namespace bt = ber_tables;
using namespace invoice_test;

// Fills the six elements that carry a part's text, its three quantities and its two prices. The
// price strings are whole hundredths, because Amount gets them with scale 2: "4000" reads as 40.
// Optional elements after these are left out, which is why a part built here reads its ship-to
// address as -1.
TBERValue PricedPart(int ordered, int received, int invoiced, const char* price, const char* invoicePrice)
{
    TBERValue part = TBERValue::Sequence(bt::T261);
    part[0] = TBERValue::Text("v. 1");
    part[1] = TBERValue::Integer(ordered);
    part[2] = TBERValue::Integer(received);
    part[3] = TBERValue::Integer(invoiced);
    part[4] = Amount(price, "USD", 2);
    part[5] = Amount(invoicePrice, "USD", 2);
    return part;
}

// Runs the action and gives back the text of the Exception it throws. "no error" equals none of
// the expected texts, so a call that fails to refuse shows up as a failed comparison that names
// the message it should have thrown. Exceptions of other types are not caught and fail the test
// through the framework.
std::string InvErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.what();
    }
    return "no error";
}

TEST(InvoiceComponentsTest, AMissingChainGivesOnePlaceholderExceptForFees)
{
    // The account placeholder carries the whole charge: 100 percent, with -1 for the ids that name
    // nothing yet.
    const TXarAcqzInvoiceAccountList accounts(nullptr);
    ASSERT_EQ(accounts.GetCount(), 1);
    EXPECT_EQ(accounts.GetAccount(0).AccountId, -1);
    EXPECT_EQ(accounts.GetAccount(0).Percent, (TDecimalAmount{100, 0}));
    EXPECT_EQ(accounts.GetAccount(0).FiscalYearId, -1);

    // Here the missing address is 0, not -1. The -1 belongs to a part that was sent without one,
    // as the end of this test shows, so the two cases can be told apart.
    const TXarInvoiceVolumePartList parts(nullptr, false, false);
    ASSERT_EQ(parts.GetCount(), 1);
    EXPECT_EQ(parts.GetPart(0).ShipToAddressId, 0);
    EXPECT_TRUE(parts.GetPart(0).Include);

    const TXarAcqzInvMultipleLocationList locations(nullptr, true, false);
    ASSERT_EQ(locations.GetCount(), 1);
    EXPECT_EQ(locations.GetLocation(0).LocationId, 0);

    // The placeholder is built two levels deep: the issue brings a Copies list that holds a
    // placeholder copy itself, so code walking issues and their copies finds one entry at both
    // levels.
    const TXarAcqzInvoiceDetailIssueList issues(nullptr);
    ASSERT_EQ(issues.GetCount(), 1);
    EXPECT_EQ(issues.GetIssue(0).IssueId, -1);
    ASSERT_EQ(issues.GetIssue(0).Copies->GetCount(), 1);
    EXPECT_EQ(issues.GetIssue(0).Copies->GetCopy(0).CopyId, -1);

    // The placeholder tax counts as added, whereas a tax read from a chain starts as
    // kFeeUnchanged, as the totals test checks.
    const TXarAcqzTaxList taxes(nullptr);
    ASSERT_EQ(taxes.GetCount(), 1);
    EXPECT_EQ(taxes.GetTax(0).TaxId, -1);
    EXPECT_EQ(taxes.GetTax(0).TaxSAPCode, -1);
    EXPECT_EQ(taxes.GetTax(0).TaxAction, kFeeAdded);

    // Fees have no placeholder: both the list and the single record throw on null. The wording is
    // in small letters here, unlike the "Nil Constructor Data" of the CreateCopy calls, and the
    // comparison is exact.
    EXPECT_EQ(InvErrorText([] { TXarAcqzFeeList fees(nullptr); }), "TXarAcqzFeeList: nil constructor data");
    EXPECT_EQ(InvErrorText([] { TXarAcqzFeeRecord fee(nullptr); }), "TXarAcqzFeeRecord: nil constructor data");

    // Absent optional ids of a part or location that was sent read -1.
    const TBERValue partChain = TBERValue::SequenceOf({PricedPart(2, 0, 0, "1000", "0")});
    EXPECT_EQ(TXarInvoiceVolumePartList(&partChain, false, true).GetPart(0).ShipToAddressId, -1);
    const TBERValue locationChain = TBERValue::SequenceOf({Location(1, 0, 0)});
    EXPECT_EQ(TXarAcqzInvMultipleLocationList(&locationChain, false, true).GetLocation(0).ShipToAddressId, -1);
}

// The constructor works out the quantity, the price and Include from the three counts and the two
// flags. FromOrder picks between what the invoice billed and what is still to be billed;
// NothingReceived then decides whether ordered or received copies are the base. In these rows
// Include is true just where the resulting quantity is above zero.
TEST(InvoiceComponentsTest, APartOffersWhatIsLeftToInvoiceAtThePriceThatApplies)
{
    const struct {
        bool FromOrder;
        bool NothingReceived;
        int Ordered, Received, Invoiced;
        int InvoiceQuantity;
        int ReceivedAfter;
        const char* InvoicePrice;
        bool Include;
    } cases[] = {
        // An invoice's own part: what it invoiced; the price while copies remain.
        {false, false, 3, 3, 2, 2, 3, "40", true},
        // Invoiced in full: the invoice price.
        {false, false, 2, 2, 2, 2, 2, "38.5", true},
        // Offered from an order with nothing received: the whole order, as received.
        {true, true, 3, 0, 0, 3, 3, "40", true},
        // Offered from an order: received less invoiced.
        {true, false, 3, 2, 1, 1, 2, "40", true},
        {true, false, 3, 2, 2, 0, 2, "40", false},
        {false, false, 2, 0, 0, 0, 0, "40", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.FromOrder << c.NothingReceived << c.Ordered << c.Received << c.Invoiced);
        // The two prices are the same in all rows, 40 and 38.5, so the quantities alone decide
        // which one applies. With 3 ordered and 2 invoiced a copy remains and 40 is offered; with
        // 2 of 2 invoiced it is 38.5.
        const TBERValue data = PricedPart(c.Ordered, c.Received, c.Invoiced, "4000", "3850");
        const TXarInvoiceVolumeRecord part(&data, c.FromOrder, c.NothingReceived);
        EXPECT_EQ(part.InvoiceQuantity, c.InvoiceQuantity);
        EXPECT_EQ(part.ReceivedQuantity, c.ReceivedAfter);
        EXPECT_EQ(part.InvoicePrice->GetValue(), TDecimalAmount::Parse(c.InvoicePrice));
        EXPECT_EQ(part.Include, c.Include);
    }

    // Locations follow the same quantity rules without prices. The first row shows that invoiced
    // copies come off the order too when nothing was received: 3 ordered less 1 invoiced leaves 2.
    // The third has 1 received and 1 invoiced, so nothing is left and it is not included.
    const struct {
        bool FromOrder;
        bool NothingReceived;
        int Ordered, Received, Invoiced;
        int InvoiceQuantity;
        bool Include;
    } locations[] = {
        {true, true, 3, 0, 1, 2, true},
        {true, false, 3, 2, 1, 1, true},
        {true, false, 3, 1, 1, 0, false},
        {false, false, 3, 3, 2, 2, true},
    };
    for (const auto& c : locations) {
        SCOPED_TRACE(testing::Message() << c.FromOrder << c.NothingReceived << c.Ordered << c.Received << c.Invoiced);
        const TBERValue data = Location(c.Ordered, c.Received, c.Invoiced);
        const TXarAcqzInvMultipleLocationRecord location(&data, c.FromOrder, c.NothingReceived);
        EXPECT_EQ(location.InvoiceQuantity, c.InvoiceQuantity);
        EXPECT_EQ(location.Include, c.Include);
    }
}

TEST(InvoiceComponentsTest, AFilteredCopyKeepsIncludedPartsOrAllOfThemForASupplementalInvoice)
{
    // Included (2 received, none invoiced); not included (nothing left);
    // ordered none but invoiced 3.
    const TBERValue chain = TBERValue::SequenceOf(
        {PricedPart(2, 2, 0, "1000", "900"), PricedPart(1, 1, 1, "2000", "1900"), PricedPart(0, 3, 3, "500", "450")});
    // Read as offered from an order with receipts, so the quantities start as received less
    // invoiced: 2 - 0 = 2, 1 - 1 = 0 and 3 - 3 = 0.
    const TXarInvoiceVolumePartList parts(&chain, true, false);
    // Without flags just the included part survives. KeepAll keeps the others as they are, with
    // quantity 0 and the invoice price, since they are invoiced in full (19 and 4.5). AllParts
    // offers the parts afresh at the order price in the ordered quantity; the third part has none
    // ordered, so its 3 invoiced copies stand in.
    const struct {
        bool AllParts, KeepAll;
        std::vector<int> Quantities;
        std::vector<const char*> Prices;
    } cases[] = {
        {false, false, {2}, {"10"}},
        {false, true, {2, 0, 0}, {"10", "19", "4.5"}},
        {true, false, {2, 1, 3}, {"10", "20", "5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.AllParts << c.KeepAll);
        const auto copy = TXarInvoiceVolumePartList::CreateFiltered(&parts, c.AllParts, c.KeepAll);
        // The count is asserted, not just expected, because the loop below uses the copy's index
        // on the expected vectors.
        ASSERT_EQ(copy->GetCount(), static_cast<int>(c.Quantities.size()));
        for (int i = 0; i < copy->GetCount(); ++i) {
            EXPECT_EQ(copy->GetPart(i).InvoiceQuantity, c.Quantities[static_cast<size_t>(i)]);
            EXPECT_EQ(copy->GetPart(i).InvoicePrice->GetValue(),
                      TDecimalAmount::Parse(c.Prices[static_cast<size_t>(i)]));
        }
    }

    // The second location has 3 received and 3 invoiced, so nothing is left and the plain filter
    // drops it. With all locations asked for it comes back with its 3 invoiced copies, because it
    // has none ordered.
    const TBERValue locationChain = TBERValue::SequenceOf({Location(2, 2, 0), Location(0, 3, 3)});
    const TXarAcqzInvMultipleLocationList locations(&locationChain, true, false);
    EXPECT_EQ(TXarAcqzInvMultipleLocationList::CreateFiltered(&locations, false, false)->GetCount(), 1);
    const auto all = TXarAcqzInvMultipleLocationList::CreateFiltered(&locations, true, false);
    ASSERT_EQ(all->GetCount(), 2);
    EXPECT_EQ(all->GetLocation(1).InvoiceQuantity, 3);
}

TEST(InvoiceComponentsTest, FeeTotalsLeaveOutDeletedFeesAndConvertOtherCurrencies)
{
    TCurrencyController controller(nullptr);
    auto add = [&controller](const char* code, int32_t value, int32_t scale) {
        TCurrencyFormat* format = controller.GetFormats().Add();
        format->SetCurrencyCode(code);
        format->SetConversionValue(value);
        format->SetConversionScale(scale);
        format->SetDecimalDigits(2);
    };
    add("USD", 1, 0);
    add("EUR", 125, 2);  // 1 EUR = 1.25 USD
    // The totals find their rates through this shared controller, so it goes in with both
    // currencies before a total is asked for.
    InstallSharedCurrencyController(&controller);

    const TBERValue chain =
        TBERValue::SequenceOf({Fee(1, "250", "USD", 3), Fee(2, "1000", "USD", kFeeDeleted), Fee(3, "400", "EUR", 0)});
    // The sum is 2.50 USD plus 4.00 EUR at 1.25, that is 2.50 + 5.00 = 7.50. The deleted 10.00 is
    // left out of it but still counts as an entry and is written.
    TXarAcqzFeeList fees(&chain);
    EXPECT_EQ(fees.CurrencyCode, "USD");
    EXPECT_EQ(fees.GetCount(), 3);  // the deleted fee stays, so that the server learns of it
    EXPECT_EQ(fees.GetTotal().GetValue(), TDecimalAmount::Parse("7.5"));
    EXPECT_EQ(fees.GetTotal().GetCurrencyCode(), "USD");
    EXPECT_EQ(fees.Write().Items().size(), 3u);
    EXPECT_EQ(TXarAcqzFeeList::CreateCopy(&fees)->GetTotal().GetValue(), TDecimalAmount::Parse("7.5"));

    // Rebuilding keeps the deleted fee with its action, so the deletion is not lost on the way. An
    // empty list rebuilds to null, as the check further down shows, so callers have to test the
    // result.
    const auto rebuilt = fees.Rebuild();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetFee(1).FeeAction, kFeeDeleted);
    EXPECT_EQ(rebuilt->GetFee(0).FeeSAPCode, -1);

    // DeleteFee takes the entry out of the list, so the count falls from 3 to 2; that differs from
    // a fee marked kFeeDeleted, which stays. The reference points at the removed entry and must
    // not be read afterwards.
    const TXarAcqzFeeRecord& added = fees.GetFee(2);
    fees.DeleteFee(&added);
    EXPECT_EQ(fees.GetCount(), 2);
    // A valid fee that this list does not hold is refused, so the argument has to come from the
    // list's own GetFee.
    const auto stranger = TXarAcqzFeeRecord::CreateNew(2, "USD");
    EXPECT_EQ(InvErrorText([&] { fees.DeleteFee(stranger.get()); }), "TXarAcqzFeeList: Invalid fee to delete");
    const TBERValue empty = TBERValue::SequenceOf({});
    EXPECT_EQ(TXarAcqzFeeList(&empty).Rebuild(), nullptr);

    const TBERValue taxChain = TBERValue::SequenceOf({Tax(4, "80", "USD"), Tax(5, "120", "USD")});
    TXarAcqzTaxList taxes(&taxChain);
    EXPECT_EQ(taxes.GetTax(0).TaxAction, kFeeUnchanged);
    // 0.80 and 1.20 make 2.
    EXPECT_EQ(taxes.GetTotal()->GetValue(), TDecimalAmount::Parse("2"));
    const TXarAcqzTaxRecord& first = taxes.GetTax(0);
    taxes.DeleteTax(&first);
    // Two taxes less the deleted one plus the placeholder make 2 again.
    EXPECT_EQ(taxes.AddPlaceholder().TaxId, -1);
    EXPECT_EQ(taxes.GetCount(), 2);
    EXPECT_EQ(InvErrorText([&] { taxes.DeleteTax(&first); }), "TXarAcqzTaxList: Invalid tax to delete");
    // The controller is a local of this test, so the shared pointer is cleared before it is
    // destroyed.
    InstallSharedCurrencyController(nullptr);
}

// The totals are asked for again and again; a list whose currency changed
// in between gets its sum in the new one.
TEST(InvoiceComponentsTest, TotalsFollowTheListsCurrencyFromOneAskingToTheNext)
{
    TCurrencyController controller(nullptr);
    // The rates are those of the test above, 1 EUR = 1.25 USD, so 2.50 USD is 2.00 EUR.
    for (const auto& [code, value, scale] : {std::tuple{"USD", 1, 0}, std::tuple{"EUR", 125, 2}}) {
        TCurrencyFormat* format = controller.GetFormats().Add();
        format->SetCurrencyCode(code);
        format->SetConversionValue(value);
        format->SetConversionScale(scale);
        format->SetDecimalDigits(2);
    }
    InstallSharedCurrencyController(&controller);

    const TBERValue chain = TBERValue::SequenceOf({Fee(1, "250", "USD", 3), Fee(3, "400", "EUR", 0)});
    TXarAcqzFeeList fees(&chain);
    const TBERValue taxChain = TBERValue::SequenceOf({Tax(4, "80", "USD"), Tax(5, "100", "EUR")});
    TXarAcqzTaxList taxes(&taxChain);
    struct TCase {
        const char* ListCode;
        const char* Asked;
        const char* Fees;
        const char* Taxes;
    };
    // In dollars the fees are 2.50 + 5.00 = 7.50 and the taxes 0.80 + 1.25 = 2.05; in euros they
    // are 2.00 + 4.00 = 6.00 and 0.64 + 1.00 = 1.64. The last two rows ask in another currency
    // than the list's: the fees go by the list's code, GetTotalIn by the code asked for.
    for (const TCase& c : {TCase{"USD", "USD", "7.5", "2.05"}, TCase{"EUR", "EUR", "6", "1.64"},
                           TCase{"EUR", "USD", "6", "2.05"}, TCase{"USD", "EUR", "7.5", "1.64"}}) {
        SCOPED_TRACE(std::string(c.ListCode) + " asked in " + c.Asked);
        // The same two lists are used for all rows and only their code changes, so a sum kept from
        // the row before would show up as a wrong total.
        fees.CurrencyCode = c.ListCode;
        taxes.CurrencyCode = c.ListCode;
        EXPECT_EQ(fees.GetTotal().GetValue(), TDecimalAmount::Parse(c.Fees));
        EXPECT_EQ(fees.GetTotal().GetCurrencyCode(), c.ListCode);
        EXPECT_EQ(taxes.GetTotalIn(c.Asked), TDecimalAmount::Parse(c.Taxes));
    }
    InstallSharedCurrencyController(nullptr);
}

TEST(InvoiceComponentsTest, ListsRefuseBadIndexesAndCopiesOfNothing)
{
    // The lists built from null hold one placeholder, so index 1 is the first one past the end,
    // and -1 on the parts tests the lower bound. The fee list needs a real chain because it
    // refuses null.
    const TXarAcqzInvoiceAccountList accounts(nullptr);
    const TXarInvoiceVolumePartList parts(nullptr, false, false);
    const TXarAcqzInvMultipleLocationList locations(nullptr, false, false);
    const TXarAcqzInvoiceDetailIssueList issues(nullptr);
    const TXarAcqzTaxList taxes(nullptr);
    const TBERValue feeChain = TBERValue::SequenceOf({Fee(1, "1", "USD", 0)});
    const TXarAcqzFeeList fees(&feeChain);
    // The range errors of the fee and tax lists start with "Acqz Fee List" and "Acqz Tax List"
    // instead of the class name, so the texts are spelled out row by row.
    const struct {
        std::function<void()> Action;
        const char* Text;
    } cases[] = {
        {[&] { accounts.GetAccount(1); }, "TXarAcqzInvoiceAccountList: Data out of range"},
        {[&] { parts.GetPart(-1); }, "TXarInvoiceVolumePartList: Data out of range"},
        {[&] { locations.GetLocation(1); }, "TXarAcqzInvMultipleLocationList: Data out of range"},
        {[&] { issues.GetIssue(1); }, "TXarAcqzInvoiceDetailIssueList: Data out of range"},
        {[&] { issues.GetIssue(0).Copies->GetCopy(1); }, "TXarAcqzInvoiceDetailIssueCopyList: Data out of range"},
        {[&] { fees.GetFee(1); }, "Acqz Fee List: Data out of range"},
        {[&] { taxes.GetTax(1); }, "Acqz Tax List: Data out of range"},
        {[] { TXarAcqzInvoiceAccountList::CreateCopy(nullptr); }, "TXarAcqzInvoiceAccountList: Nil Constructor Data"},
        {[] { TXarInvoiceVolumePartList::CreateCopy(nullptr); }, "TXarInvoiceVolumePartList: Nil Constructor Data"},
        {[] { TXarInvoiceVolumePartList::CreateFiltered(nullptr, true, false); },
         "TXarInvoiceVolumePartList: Nil Constructor Data"},
        {[] { TXarAcqzInvMultipleLocationList::CreateCopy(nullptr); },
         "TXarAcqzInvMultipleLocationList: Nil Constructor Data"},
        {[] { TXarAcqzInvoiceDetailIssueList::CreateCopy(nullptr); },
         "TXarAcqzInvoiceDetailIssueList: Nil Constructor Data"},
        {[] { TXarAcqzFeeList::CreateCopy(nullptr); }, "TXarAcqzFeeList: Nil Constructor Data"},
        {[] { TXarAcqzFeeList::CreateFromFee(nullptr); }, "TXarAcqzFeeList: nil constructor data"},
        {[] { TXarAcqzTaxList::CreateCopy(nullptr); }, "TXarAcqzTaxList: Nil Constructor Data"},
        {[] { TXarAcqzInvoiceAccount::CreateCopy(nullptr); }, "TXarAcqzInvoiceAccount: Nil Constructor Data"},
        {[] { TXarInvoiceVolumeRecord::CreateCopy(nullptr); }, "TXarInvoiceVolumeRecord: Nil Constructor Data"},
        {[] { TXarAcqzTaxRecord::CreateCopy(nullptr); }, "TXarAcqzTaxRecord: Nil Constructor Data"},
    };
    for (const auto& c : cases) EXPECT_EQ(InvErrorText(c.Action), c.Text);
}

}  // namespace
}  // namespace halvex
