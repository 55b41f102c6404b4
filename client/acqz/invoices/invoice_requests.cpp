/*
 * Builds the body of the modify-invoice request in place: the constructor puts it into the
 * operation record with its defaults, and each setter then overwrites its own elements there. No
 * setter depends on another, so they can be called in any order and repeated, the last call
 * winning. The invoice writes its own header and lines; this code only decides which lines go out.
 * SetInvoice has to be called before sending, since the number starts out absent.
 */
#include "client/acqz/invoices/invoice_requests.h"

#include "client/acqz/invoices/invoice_record.h"
#include "client/protocol/ber/z3950_tables.h"

namespace halvex {

namespace {
// Positions in the body counted from 0, one less than the bracketed tags: kMIAction is 3 and is
// sent as [4]. The order must stay that of the body.
enum : size_t {
    kMINumber = 0, kMIHeader, kMILines, kMIAction, kMIOverride, kMIReason, kMIAutoPayment, kMIAccession,
    kMIPaymentSAP, kMITrailer,
};

bool InvLineGoesOut(const TXarAcqzInvoiceLineItem& line)
{
    if (line.LineAction == kInvoiceLineDeleted) return true;
    return line.Quantity > 0 || line.VolumeParts || line.Locations;
}
}  // namespace

TXarAcqzModifyInvoiceRequest::TXarAcqzModifyInvoiceRequest(TObject* connection)
    : TXarOvelRequest(connection, psAcquisitions)
{
    TBERValue body = TBERValue::Sequence(ber_tables::T293);
    body[kMIAction] = TBERValue::Integer(-1);
    body[kMIOverride] = TBERValue::Boolean(false);
    body[kMIReason] = TBERValue::Text("");
    body[kMIAutoPayment] = TBERValue::Boolean(false);
    body[kMITrailer] = TBERValue::Integer(-1);
    SetOperation(kModifyInvoiceRequest, std::move(body));
}

void TXarAcqzModifyInvoiceRequest::SetInvoice(TXarRecAcqzInvoice& invoice)
{
    TBERValue& body = GetOperationRecord();
    body[kMINumber] = TBERValue::Text(invoice.InvoiceNumber);
    body[kMIHeader] = invoice.WriteHeader();
}

void TXarAcqzModifyInvoiceRequest::SetLines(const TXarRecAcqzInvoice& invoice, bool clearReceipts)
{
    TBERValue& written = GetOperationRecord()[kMILines];
    // Cleared first, so that when no line qualifies the element is absent and not an empty list,
    // and lines from an earlier call do not stay.
    written.Clear();
    if (!invoice.LineItems) return;
    std::vector<TBERValue> lines;
    for (int i = 0; i < invoice.LineItems->GetCount(); ++i) {
        const TXarAcqzInvoiceLineItem& line = invoice.LineItems->GetLine(i);
        if (InvLineGoesOut(line)) lines.push_back(line.Write(clearReceipts));
    }
    if (!lines.empty()) written = TBERValue::SequenceOf(std::move(lines));
}

void TXarAcqzModifyInvoiceRequest::SetAction(int32_t action)
{
    GetOperationRecord()[kMIAction] = TBERValue::Integer(action);
}

void TXarAcqzModifyInvoiceRequest::SetOverrideWarnings(bool flag)
{
    GetOperationRecord()[kMIOverride] = TBERValue::Boolean(flag);
}

void TXarAcqzModifyInvoiceRequest::SetDeletionReason(const std::string& text)
{
    GetOperationRecord()[kMIReason] = TBERValue::Text(text);
}

void TXarAcqzModifyInvoiceRequest::SetAutoPayment(bool flag)
{
    GetOperationRecord()[kMIAutoPayment] = TBERValue::Boolean(flag);
}

void TXarAcqzModifyInvoiceRequest::SetAccessionNumber(const std::string& text)
{
    TBERValue& field = GetOperationRecord()[kMIAccession];
    if (text.empty())
        field.Clear();
    else
        field = TBERValue::Text(text);
}

void TXarAcqzModifyInvoiceRequest::SetPaymentSAPCode(int32_t code)
{
    TBERValue& field = GetOperationRecord()[kMIPaymentSAP];
    // 0 is a code like the others and is sent; only a negative one clears the element.
    if (code < 0)
        field.Clear();
    else
        field = TBERValue::Integer(code);
}

void TXarAcqzModifyInvoiceRequest::SetTrailerValue(int32_t value)
{
    GetOperationRecord()[kMITrailer] = TBERValue::Integer(value);
}

}  // namespace halvex
