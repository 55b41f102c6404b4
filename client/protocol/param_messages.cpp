/*
 * Builds the request for configuration parameters by number and reads the answer as indexed
 * entries. The request's constructor lays out a complete private PDU, and the setters then replace
 * single slots of the operation's record inside it. The response checks subsystem and operation
 * once, when constructed, and its getters rely on that.
 */
#include "client/protocol/param_messages.h"

#include <algorithm>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace {

constexpr int kParameterRequest = 1;
constexpr int kParameterResponse = 0;

// ConfigureOperation slots.
enum : size_t { kKind = 0, kEntries = 2 };
// ParameterRequest slots.
enum : size_t { kAction = 0, kFlag = 1, kNumbers = 2 };

}  // namespace

// Action and flag start as present zeros, while the list of numbers is left unset until
// AddParameterNumber writes it.
TXarParameterRequest::TXarParameterRequest(TObject* connection) : TXarPDU(connection)
{
    TBERValue operation = TBERValue::Sequence(ber_tables::T64);
    operation[kAction] = TBERValue::Integer(0);
    operation[kFlag] = TBERValue::Integer(0);
    record_ = NewPrivatePDU(psGeneral, kParameterRequest, std::move(operation));
}

void TXarParameterRequest::SetAction(int value)
{
    PrivateOperationRecordOf(record_)[kAction] = TBERValue::Integer(value);
}

void TXarParameterRequest::SetFlag(int value)
{
    PrivateOperationRecordOf(record_)[kFlag] = TBERValue::Integer(value);
}

// Reads the whole list, extends it and writes it back as a new value. Adding 5, 9 and 5 again
// leaves 5, 9, in order of first addition.
void TXarParameterRequest::AddParameterNumber(int number)
{
    std::vector<int> numbers = GetParameterNumbers();
    if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) return;
    numbers.push_back(number);
    PrivateOperationRecordOf(record_)[kNumbers] = TBERValue::IntList(std::vector<int32_t>(numbers.begin(), numbers.end()));
}

std::vector<int> TXarParameterRequest::GetParameterNumbers() const
{
    std::vector<int> numbers;
    const TBERValue& operation = PrivateOperationRecordOf(GetPDURecord());
    for (const TBERValue& item : SlotOf(operation, kNumbers).Items()) numbers.push_back(static_cast<int>(item.GetInt()));
    return numbers;
}

// ---------------------------------------------------------------------------

TXarParameterResponse::TXarParameterResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    // The base class has checked only the PDU number; this adds subsystem, operation and the
    // presence of the record.
    RequireOperation(psGeneral, kParameterResponse, "Create: PDU is not ConfigureOperation");
}

const TBERValue& TXarParameterResponse::Operation() const
{
    return GetOperationRecord();
}

int TXarParameterResponse::GetParameterKind() const
{
    return static_cast<int>(SlotOf(Operation(), kKind).GetInt());
}

int TXarParameterResponse::GetEntryCount() const
{
    return static_cast<int>(SlotOf(Operation(), kEntries).GetCount());
}

// Slot 0 of an entry is its number and slot 1, read by GetEntryValue, its value. With three
// entries, index 2 reads the last and index 3 gives -1.
int TXarParameterResponse::GetEntryNumber(int index) const
{
    const TBERValue& entries = SlotOf(Operation(), kEntries);
    if (index < 0 || static_cast<size_t>(index) >= entries.GetCount()) return -1;
    return static_cast<int>(SlotOf(entries[static_cast<size_t>(index)], 0).GetInt());
}

const TBERValue& TXarParameterResponse::GetEntryValue(int index) const
{
    // Static, so that the reference returned for a bad index outlives the call.
    static const TBERValue absent;
    const TBERValue& entries = SlotOf(Operation(), kEntries);
    if (index < 0 || static_cast<size_t>(index) >= entries.GetCount()) return absent;
    return SlotOf(entries[static_cast<size_t>(index)], 1);
}

}  // namespace halvex
