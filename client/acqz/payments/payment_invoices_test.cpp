// Invoice entries, their lists and the payment record of a voucher: which
// invoices can be paid, their balances, and the vendor's address block.

#include "client/acqz/payments/payment_invoices.h"

#include <gtest/gtest.h>

#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace pay_invoices_fixture {

using acq_test::Amount;

// Expected values are in whole currency units, while wire amounts are integers with two implied
// decimals: "250" on the wire reads back as Dec("2.5").
TDecimalAmount Dec(const char* text) { return TDecimalAmount::Parse(text); }

// Fills the account, the year and the amount and leaves the last two slots absent. The same shape
// serves as an entry of fees, taxes and items, and as an account amount of a payment without
// invoices.
TBERValue AccountEntry(int account, const char* amount, const char* currency = "USD")
{
    TBERValue entry = TBERValue::Sequence(5);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(2026);
    entry[2] = Amount(amount, currency, 2);
    return entry;
}

// The id also makes the credit's name, so 1 gives "CR-1". A date of 0 stands for no date and
// leaves slot 2 absent.
TBERValue Credit(int id, const char* amount, TDateTime date = 0)
{
    TBERValue credit = TBERValue::Sequence(6);
    credit[0] = TBERValue::Integer(id);
    credit[1] = TBERValue::Text("CR-" + std::to_string(id));
    if (date != 0) credit[2] = CircZDateTimeValue(date);
    credit[3] = Amount(amount, "USD", 2);
    return credit;
}

// An empty vector still gives a present list, one without entries. That is not the same as an
// absent slot, and the currency of an invoice is checked for both.
TBERValue List(std::vector<TBERValue> items) { return TBERValue::SequenceOf(std::move(items)); }

// One line of an invoice: item accounts with what was paid on them before.
TBERValue Detail(std::vector<TBERValue> itemAccounts, const char* paidOnItems = nullptr, const char* currency = "USD")
{
    // Slots not filled here stay absent, and the tests count on it. The GetValue names count from
    // 1 and the slots from 0, so slot 16 is read by GetValue17(), and GetValue9() has nothing to
    // read in slot 8.
    TBERValue detail = TBERValue::Sequence(18);
    detail[0] = TBERValue::Integer(5001);
    detail[1] = TBERValue::Integer(1);
    detail[2] = TBERValue::Integer(3);
    if (!itemAccounts.empty()) detail[4] = List(std::move(itemAccounts));
    detail[9] = TBERValue::Text("Das Kapital");
    detail[10] = TBERValue::Integer(11);
    // This is one amount for the whole line; the record divides it among the line's item accounts.
    if (paidOnItems) detail[11] = Amount(paidOnItems, currency, 2);
    detail[14] = TBERValue::Text("PO-5001");
    detail[15] = Amount("0", currency, 2);
    detail[16] = TBERValue::Integer(17);
    return detail;
}

// The parts of an invoice a test may choose, set by designated initializers. Those have to follow
// the order of declaration, so reordering the members breaks calls that name several of them.
struct TInvoice {
    const char* Id = "INV-1";
    std::vector<TBERValue> Fees;
    std::vector<TBERValue> Taxes;
    std::vector<TBERValue> Details;
    std::vector<TBERValue> Credits;
    const char* PaidOnFees = nullptr;
};

TBERValue Invoice(TInvoice spec)
{
    TBERValue invoice = TBERValue::Sequence(11);
    invoice[0] = TBERValue::Text(spec.Id);
    // An empty vector leaves its slot absent, so a present list without entries has to be put in
    // by hand afterwards. Details go to slot 2 and taxes to slot 3, the reverse of their order in
    // TInvoice.
    if (!spec.Fees.empty()) invoice[1] = List(std::move(spec.Fees));
    if (!spec.Details.empty()) invoice[2] = List(std::move(spec.Details));
    if (!spec.Taxes.empty()) invoice[3] = List(std::move(spec.Taxes));
    if (!spec.Credits.empty()) invoice[4] = List(std::move(spec.Credits));
    invoice[5] = CircZDateTimeValue(EncodeDate(2026, 3, 2));
    invoice[6] = TBERValue::Integer(7);
    invoice[7] = TBERValue::Integer(8);
    if (spec.PaidOnFees) invoice[8] = Amount(spec.PaidOnFees, "USD", 2);
    return invoice;
}

// Balance: the total when it is 0, else total minus previously paid; only
// invoices with something to pay are offered, a voucher keeps all it holds.
struct TBalanceCase {
    // Total and Paid are wire integers, Balance is in whole units: "4000" paid of "10000" leaves
    // "60".
    const char* Total;
    const char* Paid;  // nullptr: nothing paid before
    const char* Balance;
    bool Offered;
};

class PaymentBalances : public ::testing::TestWithParam<TBalanceCase> {};

TEST_P(PaymentBalances, DecideWhatIsOffered)
{
    const TBalanceCase& c = GetParam();
    // One invoice with one line and one account, so the balance of the list is that of the single
    // line. Both lists below read this same element.
    const TBERValue list = List({Invoice({.Details = {Detail({AccountEntry(1, c.Total)}, c.Paid)}})});
    const auto possible = std::make_unique<TXarAcqzPaymentCredits>();
    TXarAcqzPaymentInvoices offered(&list, false, possible.get());
    TXarAcqzPaymentInvoices kept(&list, true, nullptr);
    // The list made with true has to hold the invoice in each row, the fully paid ones too, or the
    // balance checked next would not be that of the invoice.
    ASSERT_EQ(kept.GetCount(), 1);
    EXPECT_EQ(kept.GetBalance(), Dec(c.Balance));
    EXPECT_EQ(offered.GetCount(), c.Offered ? 1 : 0);
}

// The fourth row shows the zero-total rule: 50 was paid on a total of 0, yet the balance is 0 and
// not -50. The last row is overpaid by 20; its balance stays negative and the invoice is not
// offered, just like one that is settled.
INSTANTIATE_TEST_SUITE_P(Cases, PaymentBalances,
                         ::testing::Values(TBalanceCase{"10000", "10000", "0", false},
                                           TBalanceCase{"10000", "4000", "60", true},
                                           TBalanceCase{"10000", nullptr, "100", true},
                                           TBalanceCase{"0", "5000", "0", false},
                                           TBalanceCase{"10000", "12000", "-20", false}));

TEST(PaymentInvoices, CreditsArePartOfThePaymentNotASecondReduction)
{
    const TBERValue credits = List({Credit(1, "3000")});
    const auto possible = TXarAcqzPaymentCredits::Create(&credits);
    const TBERValue list = List({Invoice({.Details = {Detail({AccountEntry(1, "10000")})}})});
    // The credit of 30 is smaller than the invoice of 100 on purpose: taken off a second time, it
    // would leave a new balance of -30 instead of 0.
    TXarAcqzPaymentInvoices invoices(&list, false, possible.get());
    TXarAcqzPaymentInvoiceRecord& invoice = invoices.GetInvoice(0);
    // The payment of 100 is set before the credits are applied. The credit then covers 30 of it,
    // and the payment itself stays at 100.
    invoice.PayInFull();
    invoices.ApplyCredits();
    EXPECT_EQ(invoice.GetPayment(), Dec("100"));
    EXPECT_EQ(invoice.GetCredits(), Dec("30"));
    EXPECT_EQ(invoice.GetNewBalance(), Dec("0"));
    // The applied amount is looked up by the credit object, not by its id. The list of credits is
    // likewise expected to hold that very object, not an equal copy.
    EXPECT_EQ(invoices.GetAppliedAmount(possible->GetCredit(0).get()), Dec("30"));
    ASSERT_NE(invoices.GetCreditList(), nullptr);
    EXPECT_EQ(invoices.GetCreditList()->GetCredit(0), possible->GetCredit(0));
}

TEST(PaymentInvoices, WithoutDetailsTheFeesAndTaxesCount)
{
    // Fees and taxes get different currencies so that the result shows whose code the invoice
    // takes. The amounts are added regardless: 5 and 2.5 make 7.5.
    const TBERValue both = Invoice({.Fees = {AccountEntry(1, "500", "EUR")}, .Taxes = {AccountEntry(2, "250", "SEK")}});
    const TBERValue feesOnly = Invoice({.Fees = {AccountEntry(1, "500", "EUR")}, .PaidOnFees = "200"});
    TXarAcqzPaymentInvoiceRecord withTaxes(&both, nullptr);
    TXarAcqzPaymentInvoiceRecord withFees(&feesOnly, nullptr);
    EXPECT_EQ(withTaxes.GetDetails(), nullptr);
    EXPECT_EQ(withTaxes.GetTotal(), Dec("7.5"));
    EXPECT_EQ(withTaxes.GetCurrencyCode(), "SEK");
    EXPECT_EQ(withFees.GetCurrencyCode(), "EUR");
    // The 2 paid on the fees before comes off their total of 5.
    EXPECT_EQ(withFees.GetBalance(), Dec("3"));
    withFees.PayInFull();
    EXPECT_EQ(withFees.GetNewBalance(), Dec("0"));
    EXPECT_EQ(withFees.GetValue11(), -1);
    // An invoice cannot be made without an element. A line without one throws EInvalidPointer
    // instead, and a payment record accepts null.
    EXPECT_THROW(TXarAcqzPaymentInvoiceRecord(nullptr, nullptr), ERangeError);

    // A tax list without entries names no currency: the fees' is the
    // invoice's, which its voucher letter formats the amount in.
    TBERValue emptyTaxes = Invoice({.Fees = {AccountEntry(1, "1782", "EUR")}});
    emptyTaxes[3] = List({});
    TXarAcqzPaymentInvoiceRecord feesWithEmptyTaxes(&emptyTaxes, nullptr);
    // The empty list has to exist as an object; if it were null, the currency check below would
    // only repeat the case without taxes.
    ASSERT_NE(feesWithEmptyTaxes.GetTaxAccounts(), nullptr);
    EXPECT_EQ(feesWithEmptyTaxes.GetCurrencyCode(), "EUR");
}

TEST(PaymentInvoices, BalancesOfFeesTaxesAndLinesPaidBeforeAndNow)
{
    const TBERValue element = Invoice({.Fees = {AccountEntry(1, "500")},
                                       .Taxes = {AccountEntry(2, "250")},
                                       .Details = {Detail({AccountEntry(1, "600"), AccountEntry(2, "400")}, "500")},
                                       .PaidOnFees = "200"});
    TXarAcqzPaymentInvoiceRecord invoice(&element, nullptr);
    TXarAcqzPaymentDetailRecord& line = invoice.GetDetails()->GetDetail(0);
    // Pays the 5 still open on the line of 10 and leaves fees and taxes unpaid, so the sums below
    // mix old and new payments. The total is 5 + 2.5 + 10 = 17.5, and 2 + 5 = 7 was paid before.
    line.PayInFull();
    const TXarAcqzPaySums sums = invoice.GetSums();
    EXPECT_EQ(sums.Total, Dec("17.5"));
    EXPECT_EQ(sums.PreviouslyPaid, Dec("7"));
    EXPECT_EQ(sums.Payment, Dec("5"));
    EXPECT_EQ(invoice.GetBalance(), Dec("10.5"));
    EXPECT_EQ(invoice.GetNewBalance(), Dec("5.5"));
    EXPECT_EQ(line.GetBalance(), Dec("5"));
    EXPECT_EQ(line.GetNewBalance(), TDecimalAmount{});
    // Paying the whole invoice after one line raises the payment from 5 to the balance of 10.5.
    // The 5 is not counted twice, which would give 15.5.
    invoice.PayInFull();
    EXPECT_EQ(invoice.GetPayment(), Dec("10.5"));
    EXPECT_EQ(invoice.GetNewBalance(), TDecimalAmount{});
}

TEST(PaymentInvoices, TheInvoiceCreditsGoToItsFeesAndAreReachable)
{
    const TBERValue wire = List({Credit(9, "9900")});
    const auto possible = TXarAcqzPaymentCredits::Create(&wire);
    // The vendor offers 99 and the invoice brings a credit of 5. The amounts are far apart, so a
    // mix-up of the two would show in the sums below.
    const TBERValue element = Invoice({.Fees = {AccountEntry(1, "1000"), AccountEntry(2, "1000")},
                                       .Credits = {Credit(1, "500", EncodeDate(2026, 2, 1))}});
    TXarAcqzPaymentInvoiceRecord invoice(&element, possible.get());
    ASSERT_NE(invoice.GetCreditList(), nullptr);
    ASSERT_EQ(invoice.GetCreditList()->GetCount(), 1);
    EXPECT_EQ(invoice.GetCreditList()->GetCredit(0)->GetRecordId(), 1);
    // The invoice's own credit stops the vendor's credits being offered.
    EXPECT_EQ(invoice.GetFeeAccounts()->GetEntry(1).GetAppliedCredits(), nullptr);
    invoice.PayInFull();
    invoice.ApplyCredits();
    EXPECT_EQ(invoice.GetCredits(), Dec("5"));
    EXPECT_EQ(possible->GetApplied(), TDecimalAmount{});
}

TEST(PaymentInvoices, ListsByCurrencyAndId)
{
    const TBERValue list = List({Invoice({.Id = "INV-7001", .Details = {Detail({AccountEntry(1, "100")})}}),
                                 Invoice({.Id = "INV-7002", .Details = {Detail({AccountEntry(1, "100", "EUR")}, nullptr, "EUR")}}),
                                 Invoice({.Id = "INV-7003", .Details = {Detail({AccountEntry(1, "300")})}})});
    TXarAcqzPaymentInvoices invoices(&list, true, nullptr);
    // Each code comes once, in the order in which it first appears, although two invoices are in
    // USD.
    EXPECT_EQ(invoices.GetCurrencyCodes(), (std::vector<std::string>{"USD", "EUR"}));
    // Trailing blanks in the code asked for do not prevent a match. The two USD invoices of 1 and
    // 3 give the total of 4.
    const auto dollars = TXarAcqzPaymentInvoices::CreateForCurrency(&invoices, "USD  ");
    ASSERT_EQ(dollars->GetCount(), 2);
    EXPECT_EQ(dollars->GetTotal(), Dec("4"));
    EXPECT_NE(invoices.FindInvoice("INV-7002"), nullptr);
    // Invoice ids are compared with regard to case.
    EXPECT_EQ(invoices.FindInvoice("inv-7002"), nullptr);

    // An index equal to the count is past the end: nothing is replaced or appended, and the last
    // invoice stays INV-7003.
    invoices.Replace(invoices.GetCount(), TXarAcqzPaymentInvoiceRecord::CreateCopy(&dollars->GetInvoice(0)));
    EXPECT_EQ(invoices.GetCount(), 3);
    EXPECT_EQ(invoices.GetInvoice(2).GetInvoiceId(), "INV-7003");
    invoices.Replace(2, TXarAcqzPaymentInvoiceRecord::CreateCopy(&dollars->GetInvoice(0)));
    EXPECT_EQ(invoices.GetInvoice(2).GetInvoiceId(), "INV-7001");
    // The copy is appended as the fourth invoice. Removing the first moves it from index 3 to
    // index 2, and the pointer returned here still has to lead to it.
    TXarAcqzPaymentInvoiceRecord* added = invoices.AddCopy(invoices.GetInvoice(1));
    invoices.Remove(&invoices.GetInvoice(0));
    EXPECT_EQ(invoices.GetCount(), 3);
    EXPECT_EQ(&invoices.GetInvoice(2), added);
    // An amount the invoice does not have stays null through copying and does not turn into zero.
    EXPECT_EQ(added->GetFurtherAmount1(), nullptr);
    EXPECT_THROW(invoices.GetInvoice(3), ERangeError);
    // Copying no list gives an empty one, so the caller need not check the result for null.
    EXPECT_EQ(TXarAcqzPaymentInvoices::CreateCopy(nullptr)->GetCount(), 0);
}

TEST(PaymentInvoices, LineDetailsCarryTheirValuesAndShareCopies)
{
    const TBERValue element = Detail({AccountEntry(1, "600"), AccountEntry(2, "400")}, "500");
    TXarAcqzPaymentDetailRecord detail(&element, nullptr);
    EXPECT_EQ(detail.GetTotal(), Dec("10"));
    EXPECT_EQ(detail.GetPreviouslyPaid(), Dec("5"));
    // The 5 paid before is split evenly over the two accounts. A split by their amounts of 6 and 4
    // would give 3 here.
    EXPECT_EQ(detail.GetItemAccounts().GetEntry(0).GetPreviouslyPaidValue(), Dec("2.5"));
    EXPECT_EQ(detail.GetValue9(), -1);
    EXPECT_EQ(detail.GetOrderNumber(), "PO-5001");
    detail.PayInFull();
    // The copy is made after the payment, so it has to carry the current state and not just what
    // the wire element said.
    const auto copy = TXarAcqzPaymentDetailRecord::CreateCopy(&detail);
    EXPECT_EQ(copy->GetPayment(), Dec("5"));
    EXPECT_EQ(copy->GetNewBalance(), Dec("0"));
    EXPECT_EQ(copy->GetTitle(), "Das Kapital");
    EXPECT_EQ(copy->GetValue17(), 17);
    EXPECT_THROW(TXarAcqzPaymentDetailRecord(nullptr, nullptr), EInvalidPointer);
}

// A payment body whose slot 5 takes the choice under test. Slot 7 is left out, so the SAP code
// reads as -1, and slot 10 is the status.
TBERValue Body(TBERValue payments)
{
    TBERValue body = TBERValue::Sequence(12);
    body[0] = TBERValue::Text("V-8001");
    body[1] = TBERValue::Integer(101);
    body[2] = CircZDateTimeValue(EncodeDate(2026, 6, 1));
    body[5] = std::move(payments);
    body[10] = TBERValue::Integer(3);
    return body;
}

TEST(PaymentRecord, ReadsInvoicesOrAccountAmounts)
{
    const TBERValue withInvoices =
        Body(TBERValue::Choice(1, List({Invoice({.Details = {Detail({AccountEntry(1, "10000")}, "10000")}})})));
    TXarAcqzPaymentRecord paid(&withInvoices, nullptr);
    EXPECT_EQ(paid.GetVoucherId(), "V-8001");
    EXPECT_EQ(paid.GetVendorId(), 101);
    EXPECT_EQ(paid.GetSAPCodeId(), -1);
    ASSERT_NE(paid.GetInvoices(), nullptr);
    EXPECT_EQ(paid.GetInvoices()->GetCount(), 1);  // paid in full, still kept
    EXPECT_EQ(paid.GetTotal(), Dec("100"));
    EXPECT_EQ(paid.GetCurrencyCode(), "USD");

    // Choice 2 holds account amounts in place of invoices. The invoice list is then null, and
    // total and currency come from these entries.
    const TBERValue withAmounts = Body(TBERValue::Choice(2, List({AccountEntry(4, "1500", "EUR")})));
    TXarAcqzPaymentRecord plain(&withAmounts, nullptr);
    EXPECT_EQ(plain.GetInvoices(), nullptr);
    ASSERT_NE(plain.GetAccountAmounts(), nullptr);
    EXPECT_EQ(plain.GetTotal(), Dec("15"));
    EXPECT_EQ(plain.GetCurrencyCode(), "EUR");
    const auto copy = TXarAcqzPaymentRecord::CreateCopy(plain);
    EXPECT_EQ(copy->GetAccountAmounts()->GetTotal(), Dec("15"));
    EXPECT_EQ(copy->GetStatusId(), 3);

    // Null is accepted here: ids read as -1 and the currency as empty text.
    TXarAcqzPaymentRecord empty(nullptr, nullptr);
    EXPECT_EQ(empty.GetVendorId(), -1);
    EXPECT_EQ(empty.GetStatusId(), -1);
    EXPECT_EQ(empty.GetCurrencyCode(), "");
}

struct TVendorCase {
    const char* Name;
    std::vector<std::pair<int, std::vector<const char*>>> Addresses;  // type, {line1, line2, line3, city}
    std::vector<std::string> Lines;
};

class PaymentVendorBlock : public ::testing::TestWithParam<TVendorCase> {};

TEST_P(PaymentVendorBlock, ShowsTheAddressToPay)
{
    const TVendorCase& c = GetParam();
    TVendorRecord vendor;
    vendor.SetName(c.Name);
    auto addresses = vendor.GetAddresses();
    for (const auto& [type, parts] : c.Addresses) {
        addresses->Append();
        TVendorAddress* address = addresses->GetCurrentAddress();
        address->SetAddressType(type);
        // Each address in the table has to give exactly these four strings, since they are read by
        // position.
        address->SetAddressLine1(parts[0]);
        address->SetAddressLine2(parts[1]);
        address->SetAddressLine3(parts[2]);
        address->SetCity(parts[3]);
        // State and postal code are the same for each address, which is why the expected city
        // lines all end in ", HE  65183".
        address->SetState("HE");
        address->SetPostalCode("65183");
    }
    TXarAcqzPaymentRecord record(nullptr, nullptr);
    record.SetVendor(&vendor);
    EXPECT_EQ(record.GetAddressLines(), c.Lines);
}

// Type 4 is preferred to type 6 whatever their order, unless its lines are blank, as in the second
// row. Type 3 is not used, which leaves the name alone. The three address lines are joined by
// blanks even when empty, hence the two trailing blanks after "Postfach 2929" and the line of two
// blanks in the last row, where the empty name gets no line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaymentVendorBlock,
    ::testing::Values(
        TVendorCase{"Harrassowitz",
                    {{6, {"Kreuzberger Ring 7", "", "", "Wiesbaden"}}, {4, {"Postfach 2929", "", "", "Wiesbaden"}}},
                    {"Harrassowitz", "Postfach 2929  ", "Wiesbaden, HE  65183"}},
        TVendorCase{"Harrassowitz",
                    {{4, {"  ", " ", "", "Nowhere"}}, {6, {"Kreuzberger Ring 7", "Haus B", "Hof", "Wiesbaden"}}},
                    {"Harrassowitz", "Kreuzberger Ring 7 Haus B Hof", "Wiesbaden, HE  65183"}},
        TVendorCase{"Harrassowitz", {{3, {"Claims Dept", "", "", "Leipzig"}}}, {"Harrassowitz"}},
        TVendorCase{"", {{6, {"", "", "", ""}}}, {"  ", ", HE  65183"}}));

TEST(PaymentRecord, ThePaymentNoteIsTakenWhenItIsToBePrinted)
{
    TVendorRecord vendor;
    vendor.SetName("Blackwell");
    auto notes = vendor.GetNotes();
    // Both notes are marked for printing, so it is the type, 5 and not 1, that decides which one
    // is taken.
    for (const auto& [type, print, text] : {std::tuple{1, true, "Order note"}, {5, true, "Pay in GBP only"}}) {
        notes->Append();
        notes->GetCurrentNote()->SetNoteType(type);
        notes->GetCurrentNote()->SetPrintNote(print);
        notes->GetCurrentNote()->SetText(text);
    }
    TXarAcqzPaymentRecord record(nullptr, nullptr);
    record.SetVendor(&vendor);
    EXPECT_EQ(record.GetPrintNote(), "Pay in GBP only");
    // The search makes the note of type 5 the current one, and the two calls below change that
    // note. With printing off, its new text is not taken and the earlier one stays.
    notes->FindNoteType(5);
    notes->GetCurrentNote()->SetPrintNote(false);
    notes->GetCurrentNote()->SetText("Hidden");
    record.SetVendor(&vendor);
    EXPECT_EQ(record.GetPrintNote(), "Pay in GBP only");
    // Setting no vendor empties the address block of the one before.
    record.SetVendor(nullptr);
    EXPECT_TRUE(record.GetAddressLines().empty());
}

TEST(PaymentRecord, WithoutInvoicesAndClassifications)
{
    TXarAcqzPayWithoutInvoices payment(12, 2026, true);
    EXPECT_EQ(payment.VendorId, -1);
    EXPECT_EQ(payment.PaymentDate, Date());
    // The constructor already makes one entry for account 12. It has no amount yet, so the total
    // is zero.
    ASSERT_EQ(payment.GetAccountAmounts().GetCount(), 1);
    EXPECT_EQ(payment.GetAccountAmounts().GetEntry(0).GetAccountId(), 12);
    EXPECT_EQ(payment.GetAccountAmounts().GetTotal(), TDecimalAmount{});

    // Without an element the list still holds one placeholder entry, whose amount is null. Copying
    // it gives that entry an amount of zero.
    TXarAccountClassificationList placeholder(nullptr);
    ASSERT_EQ(placeholder.GetCount(), 1);
    EXPECT_EQ(placeholder.GetEntry(0).GetAmount(), nullptr);
    const auto copy = TXarAccountClassificationList::CreateCopy(&placeholder);
    ASSERT_NE(copy->GetEntry(0).GetAmount(), nullptr);
    EXPECT_EQ(copy->GetEntry(0).GetAmount()->GetValue(), TDecimalAmount{});
    // Unlike the invoice list, this one refuses to copy null.
    EXPECT_THROW(TXarAccountClassificationList::CreateCopy(nullptr), EXarInvalidData);
    EXPECT_THROW(copy->GetEntry(1), ERangeError);
}

}  // namespace pay_invoices_fixture
}  // namespace halvex
