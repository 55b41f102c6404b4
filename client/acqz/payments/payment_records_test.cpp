// The payment model on the wire: the possible-payments and voucher records
// as the server sends them, and the add-voucher request as the server
// receives it.

#include "client/acqz/payments/payment_records.h"

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {
namespace pay_records_fixture {

namespace bt = ber_tables;
using acq_test::Amount;

// Parsed from text, so an amount such as 0.004 is exact and no binary rounding can disturb the
// equality checks.
TDecimalAmount Dec(const char* text) { return TDecimalAmount::Parse(text); }

// An amount element holds its digits and its scale apart ("5000" with scale 2 is 50.00), so the
// tests compare the value it stands for instead of its parts.
TDecimalAmount ValueAt(const TBERValue& element, size_t slot)
{
    return invoice_wire::Money(&element, slot)->GetValue();
}

// The amount is given in digits at two decimals: "500" is 5.00. The same shape serves for an
// invoice's fees and for a line's item accounts.
TBERValue Entry(int account, const char* amount)
{
    TBERValue entry = TBERValue::Sequence(bt::T296);
    entry[0] = TBERValue::Integer(account);
    entry[1] = TBERValue::Integer(2026);
    entry[2] = Amount(amount, "USD", 2);
    return entry;
}

TBERValue Credit(int id, const char* amount, int scale, TDateTime date, const char* used = nullptr, int usedScale = 2)
{
    TBERValue credit = TBERValue::Sequence(bt::T295);
    credit[0] = TBERValue::Integer(id);
    credit[1] = TBERValue::Text("CR-900" + std::to_string(id));
    credit[2] = CircZDateTimeValue(date);
    credit[3] = Amount(amount, "USD", scale);
    if (used) credit[4] = Amount(used, "USD", usedScale);
    return credit;
}

// Slot 15 is fixed at 80.00 whatever the items add up to, so it disagrees with INV-7002's single
// item of 20.00. Slot 11, the amount paid on the line before, is left absent for a test to fill
// in.
TBERValue Detail(std::vector<TBERValue> items)
{
    TBERValue detail = TBERValue::Sequence(bt::T297);
    detail[0] = TBERValue::Integer(5001);
    detail[1] = TBERValue::Integer(1);
    detail[2] = TBERValue::Integer(0);
    detail[4] = TBERValue::SequenceOf(std::move(items));
    detail[10] = TBERValue::Integer(0);
    detail[15] = Amount("8000", "USD", 2);
    detail[16] = TBERValue::Integer(0);
    return detail;
}

// Empty fees leave slot 1 absent instead of writing an empty list. Slot 8, what was paid on the
// fees before, is not set here; tests that need it assign it afterwards.
TBERValue Invoice(const char* id, std::vector<TBERValue> fees, std::vector<TBERValue> details)
{
    TBERValue invoice = TBERValue::Sequence(bt::T298);
    invoice[0] = TBERValue::Text(id);
    if (!fees.empty()) invoice[1] = TBERValue::SequenceOf(std::move(fees));
    invoice[2] = TBERValue::SequenceOf(std::move(details));
    invoice[5] = CircZDateTimeValue(EncodeDate(2026, 3, 2));
    invoice[6] = TBERValue::Integer(0);
    invoice[7] = TBERValue::Integer(0);
    return invoice;
}

// Vendor 101: INV-7001 (a fee of 5.00; a line of 50.00 and 30.00) and
// INV-7002 (20.00); an April credit of 100.00 of which other vouchers used
// 50.004, and a May credit of 20.00.
TBERValue PossiblePayments()
{
    // Slots count from 0 while the record's tags count from 1: slot 0 is [1] vendor, slot 1 is [2]
    // invoices, slot 2 is [3] credits.
    TBERValue record = TBERValue::Sequence(bt::T302);
    record[0] = TBERValue::Integer(101);
    record[1] = TBERValue::SequenceOf({Invoice("INV-7001", {Entry(3, "500")}, {Detail({Entry(1, "5000"), Entry(2, "3000")})}),
                                       Invoice("INV-7002", {}, {Detail({Entry(1, "2000")})})});
    record[2] = TBERValue::SequenceOf(
        {Credit(1, "10000", 2, EncodeDate(2026, 4, 1), "50004", 3), Credit(2, "2000", 2, EncodeDate(2026, 5, 1))});
    return record;
}

// Encodes and decodes the request before handing back its body, so the tests see what survives the
// wire and not the tree held in memory. The checks are EXPECT and not ASSERT because a fatal
// GoogleTest assertion cannot be used in a function that returns a value.
TBERValue BodySent(const TXarOvelRequest& request)
{
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psAcquisitions);
    EXPECT_EQ(PrivateOperationOf(wire), kAddVoucherRequest);
    return PrivateOperationRecordOf(wire);
}

TEST(PaymentRecords, PossiblePaymentsKeepOnlyWhatCanBePaid)
{
    // Passed as an lvalue below, so the record works on its own copy and this tree can be altered
    // for the second record.
    TBERValue data = PossiblePayments();
    TXarRecAcqzPossiblePayments possible(kPossiblePaymentsSyntax, data);
    EXPECT_EQ(possible.GetVendorId(), 101);
    ASSERT_NE(possible.GetInvoices(), nullptr);
    EXPECT_EQ(possible.GetInvoices()->GetCount(), 2);
    EXPECT_TRUE(possible.GetCredits()->IsOwning());
    // 5.00 + 50.00 + 30.00 + 20.00. The balance comes from the fees and item accounts; adding the
    // lines' slot 15 instead would give 5 + 80 + 80 = 165.
    EXPECT_EQ(possible.GetInvoices()->GetTotal(), Dec("105"));

    // Paid in full before: nothing is left to pay.
    data[1][1][8] = Amount("2000", "USD", 2);
    // Slot 11 of a line is what was paid on it earlier, slot 8 of an invoice what was paid on its
    // fees. INV-7001 owes 80.00 + 5.00 and gets both, INV-7002 its 20.00, so both balances are 0
    // and both invoices are dropped.
    data[1][1][2][0][11] = Amount("2000", "USD", 2);
    data[1][0][2][0][11] = Amount("8000", "USD", 2);
    data[1][0][8] = Amount("500", "USD", 2);
    TXarRecAcqzPossiblePayments paid(kPossiblePaymentsSyntax, data);
    // When every invoice is dropped the list is empty but still there, so it can be read without a
    // null check here.
    EXPECT_EQ(paid.GetInvoices()->GetCount(), 0);

    const auto copy = TXarRecAcqzPossiblePayments::CreateCopy(&possible);
    // Different objects, not just equal values: changing a credit in the copy must not reach the
    // source's credits.
    EXPECT_NE(copy->GetCredits()->GetCredit(0), possible.GetCredits()->GetCredit(0));
    EXPECT_EQ(copy->GetInvoices()->GetCount(), 2);
    // A default-constructed value counts as an absent record.
    EXPECT_THROW(TXarRecAcqzPossiblePayments(kPossiblePaymentsSyntax, TBERValue()), EInvalidPointer);
}

TEST(PaymentRecords, VoucherRecordsWithAndWithoutTheirParts)
{
    // Just the voucher record id, slot 0. The body, credits and possible payments are optional,
    // and their getters must cope with their absence.
    TBERValue data = TBERValue::Sequence(bt::T304);
    data[0] = TBERValue::Integer(8001);
    TXarRecAcqzVoucher bare(kVoucherSyntax, data);
    EXPECT_EQ(bare.GetVoucherRecordId(), 8001);
    EXPECT_EQ(bare.GetPaymentRecord(), nullptr);
    EXPECT_EQ(bare.GetAppliedCredits(), TDecimalAmount{});

    // The body has a voucher id of its own, the text "V-8001", apart from the numeric voucher
    // record id 8001 in the outer record. Slot 10 is the status read back at the end of the test.
    TBERValue body = TBERValue::Sequence(bt::T300);
    body[0] = TBERValue::Text("V-8001");
    body[1] = TBERValue::Integer(101);
    body[2] = CircZDateTimeValue(EncodeDate(2026, 6, 1));
    // Alternative 1 of slot 5 carries invoice entries; alternative 2 carries plain account
    // amounts, for a payment without invoices.
    body[5] = TBERValue::Choice(1, TBERValue::SequenceOf({Invoice("INV-7001", {}, {Detail({Entry(1, "5000")})})}));
    body[10] = TBERValue::Integer(2);
    data[1] = body;
    data[2] = TBERValue::SequenceOf({Credit(1, "10000", 2, EncodeDate(2026, 4, 1), "3000")});
    data[3] = PossiblePayments();
    TXarRecAcqzVoucher voucher(kVoucherSyntax, data);
    ASSERT_NE(voucher.GetPaymentRecord(), nullptr);
    EXPECT_EQ(voucher.GetPaymentRecord()->GetVoucherId(), "V-8001");
    // The used 30.00 of the voucher's own credit, not its full 100.00. The 50.004 used in the
    // nested possible payments is not added.
    EXPECT_EQ(voucher.GetAppliedCredits(), Dec("30"));
    ASSERT_NE(voucher.GetPossiblePayments(), nullptr);
    // The nested record takes its own syntax, not that of the voucher around it.
    EXPECT_EQ(voucher.GetPossiblePayments()->GetRecordSyntax(), kPossiblePaymentsSyntax);

    const auto shared = TXarRecAcqzVoucher::CreateCopy(voucher, false);
    const auto deep = TXarRecAcqzVoucher::CreateCopy(voucher, true);
    // The deep copy is changed first, while the voucher must still say 30. The shared copy holds
    // the same credit objects, so setting 2 through it shows up in the voucher at once.
    deep->GetCredits()->GetCredit(0)->SetUsed(Dec("1"));
    EXPECT_EQ(voucher.GetAppliedCredits(), Dec("30"));
    shared->GetCredits()->GetCredit(0)->SetUsed(Dec("2"));
    EXPECT_EQ(voucher.GetAppliedCredits(), Dec("2"));
    EXPECT_EQ(deep->GetVoucherRecordId(), 8001);
    EXPECT_EQ(deep->GetPaymentRecord()->GetStatusId(), 2);
}

// The request from a model paid by hand: INV-7001's line paid in full,
// its fee not at all, INV-7002 not at all; the credits applied oldest
// first, so the May credit gives the line's first account the 0.004 the
// April one lacks, and the second account the rest of the May credit.
struct TPaidModel {
    TPaidModel() : Possible(kPossiblePaymentsSyntax, PossiblePayments())
    {
        TXarAcqzPaymentInvoices& invoices = *Possible.GetInvoices();
        // Pays the line's item accounts and not the whole invoice, which is what leaves the fee
        // unpaid.
        invoices.GetInvoice(0).GetDetails()->GetDetail(0).GetItemAccounts().PayInFull();
        // Comes after the payment, since credits are spread over amounts being paid. April has
        // 49.996 left for the first account's 50.00; May adds the missing 0.004 and puts its
        // remaining 19.996 towards the second account's 30.00.
        invoices.ApplyCredits();
        Record.SetVoucherId("V-8002");
        Record.SetVendorId(101);
        Record.SetPaymentDate(EncodeDate(2026, 6, 2));
        Record.SetStatusId(1);
    }
    // Builds a new request each time from the same model. SetPayment has to come before
    // SetInvoices, which adds its entries to the body that SetPayment creates; Record itself gets
    // no entries.
    TBERValue Sent(bool confirmed) const
    {
        TXarAcqzAddVoucherRequest request(nullptr);
        request.SetAction(kVoucherAdd);
        request.SetConfirmed(confirmed);
        request.SetPayment(&Record);
        request.SetInvoices(Possible.GetInvoices());
        return BodySent(request);
    }
    TXarRecAcqzPossiblePayments Possible;
    TXarAcqzPaymentRecord Record{nullptr, nullptr};
};

TEST(AddVoucherRequest, SendsOnlyWhatIsPaid)
{
    TPaidModel model;
    const TBERValue body = model.Sent(false);
    EXPECT_EQ(body[0].GetInt(), kVoucherAdd);
    EXPECT_FALSE(body[1].IsPresent());
    EXPECT_FALSE(body[4].IsPresent());
    const TBERValue& payment = body[3];
    EXPECT_EQ(payment[0].GetText(), "V-8002");
    EXPECT_FALSE(payment[3].IsPresent());  // no print file prefix
    EXPECT_TRUE(payment[8].IsPresent());   // the payer pay date, even empty
    ASSERT_EQ(payment[5].GetChoice(), 1);
    const TBERValue& invoices = payment[5].GetAlternative();
    ASSERT_EQ(invoices.GetCount(), 1u);  // INV-7002 pays nothing
    const TBERValue& invoice = invoices[0];
    EXPECT_EQ(invoice[0].GetText(), "INV-7001");
    EXPECT_FALSE(invoice[1].IsPresent());  // the fee pays nothing
    const TBERValue& items = invoice[2][0][4];
    ASSERT_EQ(items.GetCount(), 2u);
    // The May credit's 0.004 rounds to nothing and stays out.
    ASSERT_EQ(items[0][3].GetCount(), 1u);
    // In an applied credit slot 3 is the part applied here and slot 4 the credit's full amount. In
    // the credits the server sends, slot 3 is the full amount and slot 4 the part used.
    EXPECT_EQ(items[0][3][0][0].GetInt(), 1);
    // Sent with its three decimals. The currency's two decimals decide whether a credit is listed,
    // not how its amount is written: 49.996 stays as it is, while 0.004 would be 0.00 and drops
    // the credit from the list.
    EXPECT_EQ(ValueAt(items[0][3][0], 3), Dec("49.996"));
    EXPECT_EQ(ValueAt(items[0][3][0], 4), Dec("100"));
    ASSERT_EQ(items[1][3].GetCount(), 1u);
    EXPECT_EQ(items[1][3][0][0].GetInt(), 2);
    EXPECT_EQ(ValueAt(items[1][3][0], 3), Dec("19.996"));
    EXPECT_FALSE(items[0][4].IsPresent());
}

TEST(AddVoucherRequest, TheConfirmedResendCarriesTheSameElements)
{
    TPaidModel model;
    const TBERValue first = model.Sent(false);
    const TBERValue again = model.Sent(true);
    EXPECT_TRUE(again[2].GetBool());
    // The whole payment body must match; the confirmed flag in slot 2 is the intended difference.
    EXPECT_EQ(first[3], again[3]);
    // Two sends have not added to the use: 50.004 + 49.996 is 100, and 0.004 + 19.996 is 20. The
    // model still counts the 0.004 that the request leaves out.
    EXPECT_EQ(model.Possible.GetCredits()->GetCredit(0)->GetUsed().GetValue(), Dec("100"));
    EXPECT_EQ(model.Possible.GetCredits()->GetCredit(1)->GetUsed().GetValue(), Dec("20"));
}

std::string Hex(const std::string& octets)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Read as unsigned char because plain char may be signed, and an octet of 0x80 or more would
    // then give a negative index into the digits.
    for (unsigned char c : octets) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The octets of the request as they go out, for a model paid by hand and
// for one paid in full after earlier payments on a line and a fee: how the
// request is built may change, what the server reads may not.
TEST(AddVoucherRequest, TheEncodedRequestStaysTheSame)
{
    TPaidModel byHand;
    TBERValue data = PossiblePayments();
    // With 10.00 paid on the line and 1.50 on the fee, INV-7001 still owes 70.00 + 3.50 and
    // INV-7002 20.00, 93.50 in all. The credits have 69.996 left, so they run out before
    // everything is covered.
    data[1][0][2][0][11] = Amount("1000", "USD", 2);
    data[1][0][8] = Amount("150", "USD", 2);
    TXarRecAcqzPossiblePayments inFull(kPossiblePaymentsSyntax, data);
    TXarAcqzPaymentInvoices& invoices = *inFull.GetInvoices();
    for (int i = 0; i < invoices.GetCount(); ++i) invoices.GetInvoice(i).PayInFull();
    invoices.ApplyCredits();

    // The cases borrow their invoices, so both models must outlive the loop. Both use the by-hand
    // payment record; what differs between them is the invoices.
    const struct {
        const char* Name;
        const TXarAcqzPaymentInvoices* Invoices;
        const char* Octets;
    } cases[] = {
        {"by hand", byHand.Possible.GetInvoices(),
         "bf81488202d6a48202d2a48202ce810100830100a48202c48106562d38303032820165a323a110300e810207eaa208a1"
         "06820106830102a20f300d810100820100830100a5028100a6820261a182025d308202598108494e562d37303031a382"
         "01cc308201c881021389820101830100a58201833081bf810101820207eaa32981021388a223a1071b057a33393530a2"
         "0e810c69736f343231372d31393930a3058103555344840102a4818a308187810101820743522d39303031a323a11030"
         "0e810207eaa208a106820104830101a20f300d810100820100830100a5028100a42a810300c34ca223a1071b057a3339"
         "3530a20e810c69736f343231372d31393930a3058103555344840103a528810164a223a1071b057a33393530a20e810c"
         "69736f343231372d31393930a30581035553448401003081be810102820207eaa32981020bb8a223a1071b057a333935"
         "30a20e810c69736f343231372d31393930a3058103555344840102a48189308186810102820743522d39303032a323a1"
         "10300e810207eaa208a106820105830101a20f300d810100820100830100a5028100a42981024e1ca223a1071b057a33"
         "393530a20e810c69736f343231372d31393930a3058103555344840103a528810114a223a1071b057a33393530a20e81"
         "0c69736f343231372d31393930a30581035553448401008a008b01008f00b02981021f40a223a1071b057a33393530a2"
         "0e810c69736f343231372d31393930a30581035553448401029101009200a623a110300e810207eaa208a10682010383"
         "0102a20f300d810100820100830100a5028100870100880100a928810100a223a1071b057a33393530a20e810c69736f"
         "343231372d31393930a3058103555344840100aa28810100a223a1071b057a33393530a20e810c69736f343231372d31"
         "393930a30581035553448401008900aa28810100a223a1071b057a33393530a20e810c69736f343231372d31393930a3"
         "0581035553448401008b0101"},
        {"in full", &invoices,
         "bf8148820553a482054fa482054b810100830100a48205418106562d38303032820165a323a110300e810207eaa208a1"
         "06820106830102a20f300d810100820100830100a5028100a68204dea18204da308203ce8108494e562d37303031a281"
         "c03081bd810103820207eaa329810201f4a223a1071b057a33393530a20e810c69736f343231372d31393930a3058103"
         "555344840102a48188308185810101820743522d39303031a323a110300e810207eaa208a106820104830101a20f300d"
         "810100820100830100a5028100a428810123a223a1071b057a33393530a20e810c69736f343231372d31393930a30581"
         "03555344840101a528810164a223a1071b057a33393530a20e810c69736f343231372d31393930a30581035553448401"
         "00a382027e3082027a81021389820101830100a582020b3081bd810101820207eaa32981021388a223a1071b057a3339"
         "3530a20e810c69736f343231372d31393930a3058103555344840102a48188308185810101820743522d39303031a323"
         "a110300e810207eaa208a106820104830101a20f300d810100820100830100a5028100a42881012da223a1071b057a33"
         "393530a20e810c69736f343231372d31393930a3058103555344840100a528810164a223a1071b057a33393530a20e81"
         "0c69736f343231372d31393930a305810355534484010030820147810102820207eaa32981020bb8a223a1071b057a33"
         "393530a20e810c69736f343231372d31393930a3058103555344840102a4820111308186810101820743522d39303031"
         "a323a110300e810207eaa208a106820104830101a20f300d810100820100830100a5028100a429810205d8a223a1071b"
         "057a33393530a20e810c69736f343231372d31393930a3058103555344840103a528810164a223a1071b057a33393530"
         "a20e810c69736f343231372d31393930a3058103555344840100308185810102820743522d39303032a323a110300e81"
         "0207eaa208a106820105830101a20f300d810100820100830100a5028100a428810114a223a1071b057a33393530a20e"
         "810c69736f343231372d31393930a3058103555344840100a528810114a223a1071b057a33393530a20e810c69736f34"
         "3231372d31393930a30581035553448401008a008b0100ac2881010aa223a1071b057a33393530a20e810c69736f3432"
         "31372d31393930a30581035553448401008f00b02981021f40a223a1071b057a33393530a20e810c69736f343231372d"
         "31393930a30581035553448401029101009200a623a110300e810207eaa208a106820103830102a20f300d8101008201"
         "00830100a5028100870100880100a928810100a223a1071b057a33393530a20e810c69736f343231372d31393930a305"
         "8103555344840100aa28810100a223a1071b057a33393530a20e810c69736f343231372d31393930a305810355534484"
         "0100308201048108494e562d37303032a379307781021389820101830100a5343032810101820207eaa329810207d0a2"
         "23a1071b057a33393530a20e810c69736f343231372d31393930a30581035553448401028a008b01008f00b02981021f"
         "40a223a1071b057a33393530a20e810c69736f343231372d31393930a30581035553448401029101009200a623a11030"
         "0e810207eaa208a106820103830102a20f300d810100820100830100a5028100870100880100a928810100a223a1071b"
         "057a33393530a20e810c69736f343231372d31393930a3058103555344840100aa28810100a223a1071b057a33393530"
         "a20e810c69736f343231372d31393930a30581035553448401008900aa28810100a223a1071b057a33393530a20e810c"
         "69736f343231372d31393930a30581035553448401008b0101"},
    };
    for (const auto& c : cases) {
        TXarAcqzAddVoucherRequest request(nullptr);
        request.SetAction(kVoucherAdd);
        request.SetPayment(&byHand.Record);
        request.SetInvoices(c.Invoices);
        // Stricter than comparing values: a changed scale, element order or presence of an
        // optional element alters the octets even where the amounts are equal.
        EXPECT_EQ(Hex(EncodePDU(request.GetPDURecord())), c.Octets) << c.Name;
    }
}

TEST(AddVoucherRequest, ReleasesDeletionsAndVouchersWithoutInvoices)
{
    TXarAcqzAddVoucherRequest release(nullptr);
    release.SetAction(kVoucherRelease);
    // Each value is set and then cleared, to show that -1 and the empty text remove an earlier
    // setting and are not merely ignored.
    release.SetVoucherId(8001);
    release.SetVoucherId(-1);
    release.SetDeletionReason("duplicate");
    release.SetDeletionReason("");
    const TBERValue released = BodySent(release);
    EXPECT_FALSE(released[1].IsPresent());
    EXPECT_FALSE(released[4].IsPresent());

    TXarAcqzPayWithoutInvoices payment(12, 2026, false);
    payment.VoucherId = "V-8003";
    payment.VendorId = 101;
    // The constructor has already made the entry for account 12, so the test just gives it an
    // amount.
    payment.GetAccountAmounts().GetEntry(0).SetAmount(Dec("12.5"));
    TXarAcqzAddVoucherRequest plain(nullptr);
    plain.SetAction(kVoucherAdd);
    plain.SetPaymentWithoutInvoices(&payment, nullptr);
    const TBERValue body = BodySent(plain);
    ASSERT_EQ(body[3][5].GetChoice(), 2);
    const TBERValue& amounts = body[3][5].GetAlternative();
    ASSERT_EQ(amounts.GetCount(), 1u);
    EXPECT_EQ(amounts[0][0].GetInt(), 12);
    EXPECT_EQ(ValueAt(amounts[0], 2), Dec("12.5"));
    // Unlike the body of a payment with invoices, where this date is written even when empty.
    EXPECT_FALSE(body[3][8].IsPresent());
    EXPECT_FALSE(body[3][6].IsPresent());
}

}  // namespace pay_records_fixture
}  // namespace halvex
