// Program start joins invoices and the orders offered for invoicing to the
// record factory: the records a search returns are read as such.

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/app/program_services.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// Takes the UI test base because installing the program services involves more than the record
// classes.
class InvoiceProgramServices : public ui::testing::TUiTest {};

// Encodes the content and decodes it again with the entry registered for the syntax, so the
// factory gets values shaped by decoding rather than the hand-built ones. The syntax must be a
// registered one, as the lookup result is used unchecked.
TBERValue OverTheWire(const char* syntax, const TBERValue& content)
{
    const TTagEntry& entry = FindExternalType(syntax)->Content;
    return TBERValue::ExternalValue(syntax, DecodeValue(EncodeValue(content, entry), entry));
}

TEST_F(InvoiceProgramServices, InvoicesAndOrdersForInvoicingAreReadAsSuch)
{
    InstallProgramServices();
    invoice_test::TLine line;
    line.Fees = {invoice_test::Fee(1, "400", "EUR", 0)};
    TBERValue external = OverTheWire(kInvoiceSyntax, invoice_test::Invoice("INV-7001", {Line(line)}));
    TPartialPtr<TXarRecord> record = CreateRecordFromExternal(external);
    // The cast is the real check: it gives null if the factory made a record of another class.
    auto* invoice = dynamic_cast<TXarRecAcqzInvoice*>(record.get());
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->InvoiceNumber, "INV-7001");
    ASSERT_NE(invoice->LineItems, nullptr);
    // The test sets only the fees, so this title comes from the invoice helpers' own defaults.
    EXPECT_EQ(invoice->LineItems->GetLine(0).Title, "The Old Man and the Sea");
    EXPECT_EQ(invoice->LineItems->GetLine(0).Fees->GetFee(0).Amount->GetCurrencyCode(), "EUR");

    namespace bt = ber_tables;
    // Fields are set by position in the sequence; positions not named here stay as Sequence
    // created them.
    TBERValue orderLine = TBERValue::Sequence(bt::T265);
    orderLine[0] = TBERValue::Integer(2);
    orderLine[1] = TBERValue::Text("The Old Man and the Sea");
    orderLine[5] = invoice_test::Amount("1850", "EUR", 2);
    orderLine[10] = TBERValue::SequenceOf({});
    orderLine[11] = CircZDateTimeValue(0);
    TBERValue order = TBERValue::Sequence(bt::T266);
    order[0] = TBERValue::Integer(5001);
    order[2] = TBERValue::SequenceOf({orderLine});
    order[3] = TBERValue::Text("AB/100");
    external = OverTheWire(kPOForInvoiceSyntax, order);
    record = CreateRecordFromExternal(external);
    auto* po = dynamic_cast<TXarAcqzPOForInvoice*>(record.get());
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->PONumber, "AB/100");
    // The order has no currency of its own here. The only "EUR" is in the amount of its single
    // line, so the code must be derived from there.
    EXPECT_EQ(po->GetCurrencyCode(), "EUR");
    RemoveProgramServices();
}

}  // namespace
}  // namespace halvex
