/*
 * Builds and takes apart the nested record of a private PDU: CHOICE 200 holds a body whose slot 1
 * chooses the subsystem, which chooses the operation, which holds the operation's record. The free
 * functions walk these levels, and the request and response classes call them on their own
 * record_. A request starts with its subsystem and gets its operation through SetOperation. A
 * response checks the PDU number when constructed and leaves subsystem and operation to
 * RequireOperation.
 */
#include "client/protocol/ovel_request.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace {

// PrivatePDU: referenceId [2], the subsystem CHOICE.
constexpr size_t kSubsystemSlot = 1;

const TBERValue* SubsystemChoice(const TBERValue& record)
{
    if (!record.IsPresent() || record.GetChoice() != kPrivatePDU) return nullptr;
    const TBERValue& choice = SlotOf(record.GetAlternative(), kSubsystemSlot);
    return choice.IsPresent() ? &choice : nullptr;
}

}  // namespace

int PrivateSubsystemOf(const TBERValue& record)
{
    const TBERValue* choice = SubsystemChoice(record);
    return choice ? choice->GetChoice() : -1;
}

// Gives -1 at either level that is missing. A record from NewPrivatePDU(3, 1, r) gives subsystem 3
// and operation 1.
int PrivateOperationOf(const TBERValue& record)
{
    const TBERValue* choice = SubsystemChoice(record);
    if (!choice) return -1;
    const TBERValue& operation = choice->GetAlternative();
    return operation.IsPresent() ? operation.GetChoice() : -1;
}

// Steps from the body to the subsystem, the operation and its record. The check covers the PDU
// number and the subsystem; whether the record is present is for the caller to test, as
// RequireOperation does.
TBERValue& PrivateOperationRecordOf(TBERValue& record)
{
    if (!SubsystemChoice(record)) throw EXarInvalidData("PrivateOperationRecordOf: PDU is not a private PDU");
    return record.GetAlternative()[kSubsystemSlot].GetAlternative().GetAlternative();
}

const TBERValue& PrivateOperationRecordOf(const TBERValue& record)
{
    // Static, so the returned reference stays valid after the call.
    static const TBERValue absent;
    if (!SubsystemChoice(record)) return absent;
    return record.GetAlternative()[kSubsystemSlot].GetAlternative().GetAlternative();
}

TBERValue NewPrivatePDU(int subsystem, int operation, TBERValue operationRecord)
{
    TBERValue body = TBERValue::Sequence(ber_tables::PrivatePDU);
    body[kSubsystemSlot] = TBERValue::Choice(subsystem, TBERValue::Choice(operation, std::move(operationRecord)));
    return TBERValue::Choice(kPrivatePDU, std::move(body));
}

// ---------------------------------------------------------------------------

TXarOvelRequest::TXarOvelRequest(TObject* connection, int subsystem) : TXarPDU(connection)
{
    // Subsystem 3 is refused here too; TXarParameterRequest, which needs it, calls NewPrivatePDU
    // itself.
    if (subsystem < psAcquisitions || subsystem > psSerials) throw EXarInvalidData("TXarOvelRequest: Invalid subsystem");
    record_ = NewPrivatePDU(subsystem);
}

int TXarOvelRequest::GetSubsystem() const
{
    return PrivateSubsystemOf(record_);
}

int TXarOvelRequest::GetOperation() const
{
    return PrivateOperationOf(record_);
}

// Replaces the former operation and its record but keeps the subsystem. The returned reference
// points into record_, so fetch it anew after another SetOperation.
TBERValue& TXarOvelRequest::SetOperation(int operation, TBERValue operationRecord)
{
    TBERValue& subsystem = record_.GetAlternative()[kSubsystemSlot];
    subsystem.GetAlternative() = TBERValue::Choice(operation, std::move(operationRecord));
    return subsystem.GetAlternative().GetAlternative();
}

TBERValue& TXarOvelRequest::GetOperationRecord()
{
    return PrivateOperationRecordOf(record_);
}

// ---------------------------------------------------------------------------

TXarOvelResponse::TXarOvelResponse(TObject* connection, TBERValue record) : TXarPDU(connection, std::move(record))
{
    // Tests record_ because the parameter has already been moved into the base class.
    if (!record_.IsPresent() || record_.GetChoice() != kPrivatePDU)
        throw EXarInvalidData("TXarOvelResponse: PDU is not Ovel Response");
}

int TXarOvelResponse::GetSubsystem() const
{
    return PrivateSubsystemOf(record_);
}

int TXarOvelResponse::GetOperation() const
{
    return PrivateOperationOf(record_);
}

TBERValue& TXarOvelResponse::GetOperationRecord()
{
    return PrivateOperationRecordOf(record_);
}

const TBERValue& TXarOvelResponse::GetOperationRecord() const
{
    return PrivateOperationRecordOf(record_);
}

void TXarOvelResponse::RequireOperation(int subsystem, int operation, const char* error) const
{
    // In this const method the const GetOperationRecord is chosen, which returns an absent value
    // instead of throwing, so a missing record raises the caller's error text.
    if (GetSubsystem() != subsystem || GetOperation() != operation || !GetOperationRecord().IsPresent())
        throw EXarInvalidData(error);
}

}  // namespace halvex
