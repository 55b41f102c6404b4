#include "client/acqz/orders/po_modify_request.h"

#include "client/acqz/orders/po_record.h"
#include "client/protocol/ber/z3950_tables.h"

namespace halvex {

namespace {
constexpr size_t kOrderId = 0, kHeader = 1, kLines = 2, kAction = 3, kConfirmed = 4, kReason = 5;
}

TXarAcqzModifyPORequest::TXarAcqzModifyPORequest(TObject* connection) : TXarOvelRequest(connection, psAcquisitions)
{
    TBERValue body = TBERValue::Sequence(ber_tables::T277);
    body[kOrderId] = TBERValue::Integer(-1);
    body[kAction] = TBERValue::Integer(-1);
    body[kConfirmed] = TBERValue::Boolean(false);
    SetOperation(kModifyOrderRequest, std::move(body));
}

void TXarAcqzModifyPORequest::SetOrderId(int32_t id) { GetOperationRecord()[kOrderId] = TBERValue::Integer(id); }

void TXarAcqzModifyPORequest::SetAction(int32_t code) { GetOperationRecord()[kAction] = TBERValue::Integer(code); }

void TXarAcqzModifyPORequest::SetConfirmed(bool confirmed)
{
    GetOperationRecord()[kConfirmed] = TBERValue::Boolean(confirmed);
}

void TXarAcqzModifyPORequest::SetDeletionReason(const std::string& reason)
{
    GetOperationRecord()[kReason] = TBERValue::Text(reason);
}

void TXarAcqzModifyPORequest::SetOrder(const TXarRecAcqzPO* order)
{
    SetHeader(order);
    SetLines(order ? order->GetLines() : nullptr);
}

void TXarAcqzModifyPORequest::SetHeader(const TXarRecAcqzPO* order)
{
    TBERValue& header = GetOperationRecord()[kHeader];
    header.Clear();
    if (order) header = order->WriteHeader();
}

void TXarAcqzModifyPORequest::SetLines(const TXarAcqzPODetailList* lines)
{
    TBERValue& written = GetOperationRecord()[kLines];
    written.Clear();
    if (lines && lines->Count() > 0) written = lines->Write();
}

}  // namespace halvex
