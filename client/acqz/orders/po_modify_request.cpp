/*
 * Builds the request body once with neutral values, then lets each setter overwrite its own slot
 * of that stored body, so setters may run in any order and be repeated.
 */
#include "client/acqz/orders/po_modify_request.h"

#include "client/acqz/orders/po_record.h"
#include "client/protocol/ber/z3950_tables.h"

namespace halvex {

namespace {
constexpr size_t kModifyOrderId = 0, kModifyHeader = 1, kModifyLines = 2, kModifyAction = 3, kModifyConfirmed = 4,
                 kModifyReason = 5;
}

TXarAcqzModifyPORequest::TXarAcqzModifyPORequest(TObject* connection) : TXarOvelRequest(connection, psAcquisitions)
{
    // The header, lines and reason slots stay absent until their setters fill them; order id,
    // action and confirmed get a value here.
    TBERValue body = TBERValue::Sequence(ber_tables::T277);
    body[kModifyOrderId] = TBERValue::Integer(-1);
    body[kModifyAction] = TBERValue::Integer(-1);
    body[kModifyConfirmed] = TBERValue::Boolean(false);
    SetOperation(kModifyOrderRequest, std::move(body));
}

void TXarAcqzModifyPORequest::SetOrderId(int32_t id) { GetOperationRecord()[kModifyOrderId] = TBERValue::Integer(id); }

void TXarAcqzModifyPORequest::SetAction(int32_t code) { GetOperationRecord()[kModifyAction] = TBERValue::Integer(code); }

void TXarAcqzModifyPORequest::SetConfirmed(bool confirmed)
{
    GetOperationRecord()[kModifyConfirmed] = TBERValue::Boolean(confirmed);
}

void TXarAcqzModifyPORequest::SetDeletionReason(const std::string& reason)
{
    GetOperationRecord()[kModifyReason] = TBERValue::Text(reason);
}

void TXarAcqzModifyPORequest::SetOrder(const TXarRecAcqzPO* order)
{
    SetHeader(order);
    SetLines(order ? order->GetLines() : nullptr);
}

void TXarAcqzModifyPORequest::SetHeader(const TXarRecAcqzPO* order)
{
    TBERValue& header = GetOperationRecord()[kModifyHeader];
    // Clearing first makes a null order remove the header of an earlier call instead of resending
    // it.
    header.Clear();
    if (order) header = order->WriteHeader();
}

void TXarAcqzModifyPORequest::SetLines(const TXarAcqzPODetailList* lines)
{
    TBERValue& written = GetOperationRecord()[kModifyLines];
    written.Clear();
    // An empty list would write an empty SEQUENCE OF, so the count check keeps the slot absent.
    if (lines && lines->Count() > 0) written = lines->Write();
}

}  // namespace halvex
