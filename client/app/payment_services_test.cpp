// Program start joins the possible-payments and voucher records to the
// record factory: what a payment search returns is read as such, through
// the codec's own layout of both records.

#include <gtest/gtest.h>

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/app/program_services.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace pay_services_fixture {

namespace bt = ber_tables;

class PaymentProgramServices : public ui::testing::TUiTest {};

// Encodes the content and decodes it again with the layout registered for the syntax, so the
// factory gets what a server reply would yield and not the hand-built value. The syntax must be
// one the codec's table knows, since the lookup result is used directly.
TBERValue PayOverTheWire(const char* syntax, const TBERValue& content)
{
    const TTagEntry& entry = FindExternalType(syntax)->Content;
    return TBERValue::ExternalValue(syntax, DecodeValue(EncodeValue(content, entry), entry));
}

// One invoice with one line on one account. Amounts are whole minor units with a count of
// decimals: "4500" with 2 is 45.00 and "500" is 5.00. Elements not assigned keep their initial
// state.
TBERValue PayInvoice()
{
    TBERValue account = TBERValue::Sequence(bt::T296);
    account[0] = TBERValue::Integer(7);
    account[1] = TBERValue::Integer(2026);
    account[2] = acq_test::Amount("4500", "USD", 2);
    TBERValue detail = TBERValue::Sequence(bt::T297);
    detail[2] = TBERValue::Integer(0);
    detail[4] = TBERValue::SequenceOf({account});
    detail[9] = TBERValue::Text("Moby-Dick");
    detail[10] = TBERValue::Integer(0);
    detail[11] = acq_test::Amount("500", "USD", 2);
    detail[15] = acq_test::Amount("4500", "USD", 2);
    detail[16] = TBERValue::Integer(0);
    TBERValue invoice = TBERValue::Sequence(bt::T298);
    invoice[0] = TBERValue::Text("INV-7001");
    invoice[2] = TBERValue::SequenceOf({detail});
    invoice[5] = CircZDateTimeValue(EncodeDate(2026, 3, 2));
    invoice[6] = TBERValue::Integer(0);
    invoice[7] = TBERValue::Integer(0);
    return invoice;
}

// A credit of 20.00 with 5.00 of it used, which leaves the 15 the test expects as available.
TBERValue PayCredit()
{
    TBERValue credit = TBERValue::Sequence(bt::T295);
    credit[0] = TBERValue::Integer(9001);
    credit[1] = TBERValue::Text("CR-9001");
    credit[3] = acq_test::Amount("2000", "USD", 2);
    credit[4] = acq_test::Amount("500", "USD", 2);
    credit[5] = TBERValue::Integer(7);
    return credit;
}

TEST_F(PaymentProgramServices, PossiblePaymentsAndVouchersAreReadAsSuch)
{
    // Must come before any record is created, as this adds both record types to the factory.
    InstallProgramServices();
    TBERValue possible = TBERValue::Sequence(bt::T302);
    possible[0] = TBERValue::Integer(101);
    possible[1] = TBERValue::SequenceOf({PayInvoice()});
    possible[2] = TBERValue::SequenceOf({PayCredit()});
    TBERValue external = PayOverTheWire(kPossiblePaymentsSyntax, possible);
    TPartialPtr<TXarRecord> record = CreateRecordFromExternal(external);
    // The cast checks which class the factory chose; a record of another type would give null
    // here.
    auto* payments = dynamic_cast<TXarRecAcqzPossiblePayments*>(record.get());
    ASSERT_NE(payments, nullptr);
    EXPECT_EQ(payments->GetVendorId(), 101);
    ASSERT_EQ(payments->GetInvoices()->GetCount(), 1);
    // 45.00 less 5.00 gives 40.
    EXPECT_EQ(payments->GetInvoices()->GetBalance(), TDecimalAmount::Parse("40"));
    EXPECT_EQ(payments->GetCredits()->GetCredit(0)->GetAvailable(), TDecimalAmount::Parse("15"));
    // The credit was sent beside the invoices, yet the invoice list reaches it too.
    EXPECT_EQ(payments->GetInvoices()->GetCreditList()->GetCount(), 1);

    TBERValue body = TBERValue::Sequence(bt::T300);
    body[0] = TBERValue::Text("V-8001");
    body[1] = TBERValue::Integer(101);
    body[2] = CircZDateTimeValue(EncodeDate(2026, 6, 1));
    // Here the invoices are wrapped as alternative 1 of a choice, while the possible payments
    // carry the list directly.
    body[5] = TBERValue::Choice(1, TBERValue::SequenceOf({PayInvoice()}));
    body[10] = TBERValue::Integer(2);
    TBERValue voucher = TBERValue::Sequence(bt::T304);
    voucher[0] = TBERValue::Integer(8001);
    voucher[1] = body;
    // The credits sit next to the body in the outer voucher, not inside it.
    voucher[2] = TBERValue::SequenceOf({PayCredit()});
    external = PayOverTheWire(kVoucherSyntax, voucher);
    // Replaces the first record, so payments must not be used from here on.
    record = CreateRecordFromExternal(external);
    auto* read = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetVoucherRecordId(), 8001);
    ASSERT_NE(read->GetPaymentRecord(), nullptr);
    EXPECT_EQ(read->GetPaymentRecord()->GetInvoices()->GetInvoice(0).GetInvoiceId(), "INV-7001");
    EXPECT_EQ(read->GetPaymentRecord()->GetStatusId(), 2);
    // The 5.00 used of the single credit, not its full 20.00.
    EXPECT_EQ(read->GetAppliedCredits(), TDecimalAmount::Parse("5"));
    RemoveProgramServices();
}

}  // namespace pay_services_fixture
}  // namespace halvex
