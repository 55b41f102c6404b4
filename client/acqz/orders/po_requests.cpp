/*
 * Builds the bodies of four small acquisitions requests. Three constructors hand a BER tree to
 * SetOperation under a private operation number, and the setters later write into that same tree
 * through GetOperationRecord, so a request can be filled in after it is made. The account search
 * instead sets numbered fields, one query term and its attributes on the search message it derives
 * from.
 */
#include "client/acqz/orders/po_requests.h"

#include <memory>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/query.h"
#include "client/protocol/records/int_unit_ber.h"

namespace halvex {

namespace bt = ber_tables;

TXarAcqzPOIdRequest::TXarAcqzPOIdRequest(TObject* connection, int32_t prefixId, const std::string& number)
    : TXarOvelRequest(connection, psAcquisitions)
{
    TBERValue body = TBERValue::Sequence(bt::T317);
    body[0] = TBERValue::Integer(1);
    if (!number.empty()) body[1] = TBERValue::Text(number);
    // Slot n carries tag n + 1. Zero is an ordinary prefix id and is sent; -1 alone leaves the
    // slot absent.
    if (prefixId != -1) body[2] = TBERValue::Integer(prefixId);
    SetOperation(kOrderNumberRequest, std::move(body));
}

TXarAcqzSerialPOIdRequest::TXarAcqzSerialPOIdRequest(TObject* connection)
    : TXarOvelRequest(connection, psAcquisitions)
{
    SetOperation(kRenewalOrderNumberRequest, TBERValue::Sequence(bt::T318));
}

void TXarAcqzSerialPOIdRequest::SetOrderNumber(const std::string& number)
{
    if (number.empty()) return;
    GetOperationRecord()[0] = TBERValue::Text(number);
}

TXarAcqzFundTransferRequest::TXarAcqzFundTransferRequest(TObject* connection)
    : TXarOvelRequest(connection, psAcquisitions)
{
    TBERValue body = TBERValue::Sequence(bt::T309);
    body[0] = TBERValue::Integer(0);
    SetOperation(kFundTransferRequest, std::move(body));
}

void TXarAcqzFundTransferRequest::SetTransfer(int32_t sourceAccountId, int32_t targetAccountId,
                                              const std::string& currencyCode, const TDecimalAmount& amount)
{
    TBERValue& body = GetOperationRecord();
    body[0] = TBERValue::Integer(sourceAccountId == -1 ? 0 : 1);
    // Built afresh on each call, so the source of an earlier transfer cannot survive into a later
    // allocation.
    TBERValue transfer = TBERValue::Sequence(bt::T308);
    if (sourceAccountId != -1) transfer[0] = TBERValue::Integer(sourceAccountId);
    transfer[1] = TBERValue::Integer(targetAccountId);
    TCurrencyUnit unit;
    unit.SetCurrencyCode(currencyCode);
    unit.SetValue(amount);
    // The amount travels as an int-unit record, so code and decimal pass through TCurrencyUnit
    // first.
    transfer[2] = IntUnitToBER(*unit.GetIntUnitRecord());
    body[1] = std::move(transfer);
}

TXarAcqzAccountRequest::TXarAcqzAccountRequest(TObject* connection, const std::string& term, bool forUpdate)
    : TXarSearchRequest(connection)
{
    SetString(1, kAccountResultSet);
    SetString(5, kAccountRecordSyntax);
    // The lower bound first: the upper must stay below it.
    SetInteger(2, 2);
    SetInteger(1, 1);
    SetReplaceIndicator(true);
    TXarAttributesPlusTerm& simple = GetSimpleTerm();
    simple.GetAttributes().Add(TXarAttribute::CreateNumeric(1, kAccountUseAttribute));
    if (forUpdate) simple.GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    simple.GetTerm().SetText(term);
}

}  // namespace halvex
