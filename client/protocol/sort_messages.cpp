/*
 * Builds the sort request and reads the sort response. A request is filled slot by slot inside
 * record_, which its constructor turns into an empty APDU 43, and the setters write through
 * GetAPDU() into that same tree, so Encode() sees each change. A response checks its record first,
 * then turns the diagnostics into objects once, while the status getters read the record at each
 * call.
 */
#include "client/protocol/sort_messages.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"

namespace halvex {

namespace {

constexpr int kSortRequest = 43;
constexpr int kSortResponse = 44;

// SortRequest slots.
enum : size_t { kReferenceId = 0, kInputResultSets = 1, kSortedResultSet = 2, kSortSequence = 3 };
// SortResponse slots.
enum : size_t { kSortStatus = 1, kResultSetStatus = 2, kDiagnostics = 3 };
// SortKeySpec slots.
enum : size_t { kSortElement = 0, kSortRelation = 1, kCaseSensitivity = 2 };

constexpr int kAscending = 0;
constexpr int kDescending = 1;
constexpr int kCaseInsensitive = 1;
// SortElement CHOICE generic [1]; SortKey CHOICE sortAttributes [2].
constexpr int32_t kGenericSortElement = 1;
constexpr int32_t kSortAttributes = 2;
constexpr int32_t kNumericValue = 121;
constexpr int kUseAttribute = 1;

}  // namespace

TXarSortRequest::TXarSortRequest(TObject* connection) : TXarPDU(connection)
{
    TBERValue& sort = NewAPDU(record_, kSortRequest, ber_tables::SortRequest);
    // AddInputResultSet appends straight to this list, so it must exist from the start; the sort
    // sequence is created only by the first key.
    sort[kInputResultSets] = TBERValue::SequenceOf();
    sort[kSortedResultSet] = TBERValue::Text("", TTagKind::TTbString);
}

void TXarSortRequest::SetReferenceId(const std::string& text)
{
    // Clearing makes the slot absent, so an earlier id is removed rather than replaced by an empty
    // string.
    if (text.empty())
        GetAPDU()[kReferenceId].Clear();
    else
        GetAPDU()[kReferenceId] = TBERValue::Text(text, TTagKind::TTbOctStr);
}

void TXarSortRequest::AddInputResultSet(const std::string& name)
{
    GetAPDU()[kInputResultSets].Items().push_back(TBERValue::Text(name, TTagKind::TTbString));
}

void TXarSortRequest::SetSortedResultSetName(const std::string& name)
{
    GetAPDU()[kSortedResultSet] = TBERValue::Text(name, TTagKind::TTbString);
}

TBERValue& TXarSortRequest::AddNewSortSequence(bool ascending)
{
    TBERValue& sequence = GetAPDU()[kSortSequence];
    if (!sequence.IsPresent()) sequence = TBERValue::SequenceOf();
    TBERValue key = TBERValue::Sequence(ber_tables::T103);
    key[kSortRelation] = TBERValue::Integer(ascending ? kAscending : kDescending);
    key[kCaseSensitivity] = TBERValue::Integer(kCaseInsensitive);
    sequence.Items().push_back(std::move(key));
    // The reference points into the vector of keys, so another push_back may move the element away
    // from under it.
    return sequence.Items().back()[kSortElement];
}

void TXarSortRequest::AddSortKey(const std::string& attributeSetOid, int useValue, bool ascending)
{
    TBERValue attribute = TBERValue::Sequence(ber_tables::AttributeElement);
    // Slot 0 of the element stays absent; slot 1 holds the attribute type and slot 2 its value.
    // For useValue 4 that is type 1 with numeric value 4.
    attribute[1] = TBERValue::Integer(kUseAttribute);
    attribute[2] = TBERValue::Choice(kNumericValue, TBERValue::Integer(useValue));
    TBERValue attributes = TBERValue::Sequence(ber_tables::T98);
    attributes[0] = TBERValue::Text(attributeSetOid, TTagKind::TTbOID);
    attributes[1] = TBERValue::SequenceOf();
    attributes[1].Items().push_back(std::move(attribute));
    TBERValue& element = AddNewSortSequence(ascending);
    // Two choices are nested here: generic [1] outside, sortAttributes [2] inside.
    element = TBERValue::Choice(kGenericSortElement, TBERValue::Choice(kSortAttributes, std::move(attributes)));
}

// ---------------------------------------------------------------------------

TXarSortResponse::TXarSortResponse(TObject* connection, TBERValue record) : TXarPDU(connection, std::move(record))
{
    // Presence is tested before GetChoice, so a nil record gets its own error text.
    if (!record_.IsPresent()) throw EXarInvalidData("Sort response: nil PDU pointer");
    if (record_.GetChoice() != kSortResponse) throw EXarInvalidData("Sort response: PDU is not a sort response");
    for (const TBERValue& diagRec : SlotOf(GetAPDU(), kDiagnostics).Items())
        diagnostics_.push_back(TXarDiagRec::CreateFromRecord(diagRec));
}

TXarSortResponse::~TXarSortResponse() = default;

int TXarSortResponse::GetSortStatus() const
{
    return static_cast<int>(SlotOf(GetAPDU(), kSortStatus).GetInt());
}

int TXarSortResponse::GetResultSetStatus() const
{
    const TBERValue& status = SlotOf(GetAPDU(), kResultSetStatus);
    // An absent status reads as 4, the same number as an explicit "none".
    return status ? static_cast<int>(status.GetInt()) : 4;
}

TXarDiagRec* TXarSortResponse::GetDiagnostic(int index) const
{
    if (index < 0 || index >= GetDiagnosticCount())
        throw ERangeError("TXarSortResponse: Diagnostic " + std::to_string(index) + " is out of range");
    return diagnostics_[static_cast<size_t>(index)].get();
}

}  // namespace halvex
