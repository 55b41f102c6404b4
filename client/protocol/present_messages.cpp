/*
 * Builds the request for records of a result set and reads the server's answer. The request fills
 * its required slots when constructed, and each setter replaces or clears one slot. The response
 * unpacks its diagnostics once, in the constructor, but makes record objects on demand from the
 * records slot. GetRecord reads that slot as const, while TakeRecord needs it writable because it
 * moves the record out.
 */
#include "client/protocol/present_messages.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/search_messages.h"

namespace halvex {

namespace {

constexpr int kPresentRequest = 24;
constexpr int kPresentResponse = 25;

// PresentRequest slots.
enum : size_t {
    kResultSetId = 1,
    kStartPoint = 2,
    kRecordsRequested = 3,
    kComposition = 4,
    kPreferredRecordSyntax = 5,
};

// PresentResponse slots.
enum : size_t { kRecordsReturned = 1, kNextPosition = 2, kPresentStatus = 3, kRecords = 4 };

// RecordComposition CHOICE: simple [19] element-set names, complex [209].
constexpr int32_t kSimpleComposition = 19;
constexpr int32_t kGenericElementSetName = 0;

}  // namespace

TXarPresentRequest::TXarPresentRequest(TObject* connection) : TXarPDU(connection)
{
    TBERValue& present = NewAPDU(record_, kPresentRequest, ber_tables::PresentRequest);
    present[kResultSetId] = TBERValue::Text("default", TTagKind::TTbString);
    present[kStartPoint] = TBERValue::Integer(0);
    present[kRecordsRequested] = TBERValue::Integer(1);
}

int TXarPresentRequest::GetInteger(int index) const
{
    // The range is tested first because the mapping below sends anything but 1 to
    // kRecordsRequested; without the test, index 7 would read the record count.
    if (index < 1 || index > 2) throw ERangeError(InvalidRangeText("PresentRequest", "integer", index));
    return static_cast<int>(SlotOf(GetAPDU(), index == 1 ? kStartPoint : kRecordsRequested).GetInt());
}

void TXarPresentRequest::SetInteger(int index, int value)
{
    if (index < 1 || index > 2) throw ERangeError(InvalidRangeText("PresentRequest", "integer", index));
    GetAPDU()[index == 1 ? kStartPoint : kRecordsRequested] = TBERValue::Integer(value);
}

void TXarPresentRequest::SetResultSetId(const std::string& name)
{
    GetAPDU()[kResultSetId] = TBERValue::Text(name, TTagKind::TTbString);
}

void TXarPresentRequest::SetPreferredRecordSyntax(const std::string& oid)
{
    // An empty text stored here would still be a present field, so the slot is cleared instead.
    if (oid.empty())
        GetAPDU()[kPreferredRecordSyntax].Clear();
    else
        GetAPDU()[kPreferredRecordSyntax] = TBERValue::Text(oid, TTagKind::TTbOID);
}

void TXarPresentRequest::SetElementSetName(const std::string& name)
{
    TBERValue& composition = GetAPDU()[kComposition];
    // Clearing first makes an empty name remove a composition of another kind as well. The name
    // "marcxml" becomes CHOICE 19 around CHOICE 0 around the text.
    composition.Clear();
    if (!name.empty())
        composition = TBERValue::Choice(kSimpleComposition,
                                        TBERValue::Choice(kGenericElementSetName, TBERValue::Text(name, TTagKind::TTbPChar)));
}

// Tests the number of both CHOICEs before going deeper, since another alternative has a different
// content. An empty result can therefore mean no composition or one of another kind.
std::string TXarPresentRequest::GetElementSetName() const
{
    const TBERValue& composition = SlotOf(GetAPDU(), kComposition);
    if (!composition.IsPresent() || composition.GetChoice() != kSimpleComposition) return std::string();
    const TBERValue& names = composition.GetAlternative();
    if (!names.IsPresent() || names.GetChoice() != kGenericElementSetName) return std::string();
    return names.GetAlternative().GetText();
}

// ---------------------------------------------------------------------------

TXarPresentResponse::TXarPresentResponse(TObject* connection, TBERValue record)
    : TXarPDU(connection, std::move(record))
{
    // The PDU number has to be settled before the next statement reads the records slot of a
    // present response.
    if (!record_.IsPresent() || record_.GetChoice() != kPresentResponse)
        throw EXarInvalidData("Create: PDU is not a Present Response");
    diagnostics_ = DiagnosticsOfRecords(SlotOf(GetAPDU(), kRecords));
}

TXarPresentResponse::~TXarPresentResponse() = default;

int TXarPresentResponse::GetInteger(int index) const
{
    const TBERValue& present = GetAPDU();
    switch (index) {
    case 1:
        return static_cast<int>(SlotOf(present, kRecordsReturned).GetInt());
    case 2:
        return static_cast<int>(SlotOf(present, kNextPosition).GetInt());
    case 3:
        return static_cast<int>(SlotOf(present, kPresentStatus).GetInt());
    // Not a field of the APDU but the size of the unpacked list, so it matches what GetDiagnostic
    // accepts: a result of 1 allows index 0 only.
    case 4:
        return static_cast<int>(diagnostics_.size());
    default:
        throw ERangeError(InvalidRangeText("PresentResponse", "int", index));
    }
}

// The index counts from 0, unlike that of GetInteger. The response keeps ownership, so the pointer
// must not be deleted or used after the response is gone.
TXarDiagRec* TXarPresentResponse::GetDiagnostic(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= diagnostics_.size())
        throw ERangeError("PresentResponse: Diagnostic out of range");
    return diagnostics_[static_cast<size_t>(index)].get();
}

TPartialPtr<TXarRecord> TXarPresentResponse::GetRecord(int index) const
{
    return RecordOfRecords(SlotOf(GetAPDU(), kRecords), index, GetConnection());
}

TPartialPtr<TXarRecord> TXarPresentResponse::TakeRecord(int index)
{
    TBERValue& present = GetAPDU();
    // kRecords is 4, so a body of four slots or fewer has no records slot to write to, and the
    // result is null.
    if (kRecords >= present.GetCount()) return nullptr;
    return TakeRecordOfRecords(present[kRecords], index, GetConnection());
}

}  // namespace halvex
