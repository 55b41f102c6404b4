/*
 * Fills the fields of circ history and audit requests and unpacks an audit response into line
 * objects that the response owns. Request setters write straight into the body through Field, and
 * do nothing when it returns null or the index is out of range. The response checks its operation
 * code first, then reads the status fields and the lines. One table of field kinds decides both
 * how a line's field is decoded and which getter may return it, so the two cannot disagree.
 */
#include "client/protocol/circ/audit_trail.h"

#include <algorithm>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// The kind also picks the storage: both text kinds go to texts_, Integer and Amount share
// numbers_, and Date goes to the single dateTime_.
enum class TAuditKind { Text, BlankedText, Integer, Amount, Date };

// The kinds of the audit line's fields [1] to [26].
constexpr TAuditKind kAuditKinds[TXarAuditData::kFieldCount + 1] = {
    TAuditKind::Text,
    TAuditKind::Text,    TAuditKind::Integer, TAuditKind::Amount,  TAuditKind::Date,    TAuditKind::Amount,
    TAuditKind::Amount,  TAuditKind::Integer, TAuditKind::Integer, TAuditKind::Integer, TAuditKind::Integer,
    TAuditKind::Text,    TAuditKind::BlankedText, TAuditKind::Integer, TAuditKind::Text, TAuditKind::Integer,
    TAuditKind::Integer, TAuditKind::Integer, TAuditKind::Integer, TAuditKind::Text,    TAuditKind::Text,
    TAuditKind::Integer, TAuditKind::Text,    TAuditKind::BlankedText, TAuditKind::Integer, TAuditKind::Text,
    TAuditKind::Text,
};

bool IsKind(int tag, std::initializer_list<TAuditKind> kinds)
{
    // Must come before the table lookup. Entry 0 is a filler marked Text, so tag 0 would otherwise
    // pass as a text field, and a tag above the count would read past the end.
    if (tag < 1 || tag > TXarAuditData::kFieldCount) return false;
    return std::find(kinds.begin(), kinds.end(), kAuditKinds[tag]) != kinds.end();
}

}  // namespace

// Replaces character by character, so the length stays the same and a CR LF pair becomes two
// spaces.
std::string CircBlankedText(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

TBERValue CircLocationListValue(const TCircLocationList& list)
{
    std::vector<TBERValue> numbers;
    numbers.reserve(list.size());
    for (int n : list) numbers.push_back(TBERValue::Integer(n));
    return TBERValue::SequenceOf(std::move(numbers));
}

// ------------------------------------------------------------ requests

TXarCircHistoryRequest::TXarCircHistoryRequest(TObject* connection, int operation, const TTagTable& table,
                                               int locationsTag)
    : TXarCircRequest(connection, operation, table), locationsTag_(locationsTag)
{
}

// An empty text removes the field from the request instead of sending it empty.
void TXarCircHistoryRequest::SetOptionalText(int tag, const std::string& text)
{
    TBERValue* f = Field(tag);
    if (!f) return;
    if (text.empty()) f->Clear();
    else SetCircText(*f, text);
}

void TXarCircHistoryRequest::SetDate(int index, TDateTime value)
{
    // Index 1 is tag 3 and index 2 is tag 4.
    if (index < 1 || index > 2) return;
    if (TBERValue* f = Field(2 + index)) SetCircDateTimeText(*f, value);
}

void TXarCircHistoryRequest::SetLocations(std::unique_ptr<TCircLocationList> list)
{
    // Checked before the move: without the field, the earlier list stays in locations_ and the one
    // passed in is destroyed on return.
    TBERValue* f = Field(locationsTag_);
    if (!f) return;
    locations_ = std::move(list);
    if (locations_) *f = CircLocationListValue(*locations_);
    else f->Clear();
}

TXarAuditRequest::TXarAuditRequest(TObject* connection)
    : TXarCircHistoryRequest(connection, coAuditRequest, bt::T198, 7)
{
}

void TXarAuditRequest::SetText(int index, const std::string& text)
{
    // Indexed from 1, with a filler at 0; index 3, for example, writes tag 8.
    static constexpr int kTags[] = {0, 1, 2, 8, 10};
    if (index >= 1 && index <= 4) SetOptionalText(kTags[index], text);
}

void TXarAuditRequest::SetField(int index, int value)
{
    static constexpr int kTags[] = {0, 5, 6, 9};
    if (index < 1 || index > 3) return;
    if (TBERValue* f = Field(kTags[index])) SetCircOptionalInteger(*f, value, -1);
}

// ------------------------------------------------------------ line

TXarAuditData::TXarAuditData(const TBERValue& line)
{
    // Values are stored under their tag number, so the getters need no translation. A missing
    // integer falls back to -1, a missing amount to 0.
    for (int tag = 1; tag <= kFieldCount; ++tag) {
        const TBERValue& f = CircField(line, bt::T197, tag);
        switch (kAuditKinds[tag]) {
        case TAuditKind::Text: texts_[tag] = CircText(f); break;
        case TAuditKind::BlankedText: texts_[tag] = CircBlankedText(CircText(f)); break;
        case TAuditKind::Integer: numbers_[tag] = CircInteger(f, -1); break;
        case TAuditKind::Amount: numbers_[tag] = CircAmount(f, 0); break;
        // One member is enough, as tag 4 is the only Date in the table.
        case TAuditKind::Date: dateTime_ = CircDateTimeText(f); break;
        }
    }
}

std::string TXarAuditData::GetText(int tag) const
{
    return IsKind(tag, {TAuditKind::Text, TAuditKind::BlankedText}) ? texts_[tag] : std::string();
}

int64_t TXarAuditData::GetInteger(int tag) const
{
    // A tag of another kind gives -1, the same value as a missing integer; asking for tag 3, an
    // Amount, does so.
    return IsKind(tag, {TAuditKind::Integer}) ? numbers_[tag] : -1;
}

int64_t TXarAuditData::GetAmount(int tag) const
{
    return IsKind(tag, {TAuditKind::Amount}) ? numbers_[tag] : 0;
}

// ------------------------------------------------------------ response

TXarAuditResponse::TXarAuditResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    // Has to precede the field reads, which interpret the body with the audit response's table.
    RequireCircOperation(coAuditResponse, "Create: PDU is not a circ Audit Response");
    const TBERValue& body = GetOperationBody();
    SetSuccess(CircInteger(CircField(body, bt::T199, 1), 0) != 0);
    SetDiagnostics(CircField(body, bt::T199, 2));
    SetMessages(CircField(body, bt::T199, 4));
    // Absent entries are skipped, so an index into lines_ can be lower than the entry's position
    // in the record.
    const TBERValue& lines = CircField(body, bt::T199, 3);
    if (lines.IsPresent())
        for (const TBERValue& line : lines.Items())
            if (line.IsPresent()) lines_.push_back(std::make_unique<TXarAuditData>(line));
}

TXarAuditResponse::~TXarAuditResponse() = default;

int TXarAuditResponse::GetCount(int kind) const
{
    // Lines are the only kind counted here; any other kind gives -1, not 0.
    return kind == 1 ? static_cast<int>(lines_.size()) : -1;
}

// The response keeps ownership, so the pointer is valid only while the response lives. With three
// lines, 0 to 2 are accepted.
TXarAuditData* TXarAuditResponse::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(lines_.size()))
        throw ERangeError("TXarAuditResponse: Item Index out of range");
    return lines_[static_cast<size_t>(index)].get();
}

}  // namespace halvex
