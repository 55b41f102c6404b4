/*
 * Builds the requests that add, change, check in and predict serial issues or edit routing lists,
 * and reads the responses and records that answer them. A request's constructor makes a body from
 * its tag table, fills in starting values and hands it to SetOperation; the setters then replace
 * single slots of that stored body and the Add methods grow its lists. Responses check what they
 * were given before they read it, and their getters supply a default for an absent slot.
 * RegisterSerialsMessageClasses has to run before the factories can deliver the classes defined
 * here.
 */
#include "client/protocol/serials/ser_issues.h"

#include <algorithm>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/serials/ser_obj.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// Turns a tag number, counted from 1, into a position counted from 0: tag 4 is slot 3. It fits
// only sequences whose tags run from 1 without gaps; a tag of 0 would wrap round to a huge index.
constexpr size_t Slot(int tag) { return static_cast<size_t>(tag - 1); }
constexpr const char* kNoDiagnosticText = "No diagnostic exists for this Add Response.";

// The caller chooses what an absent slot means, and that choice often decides the outcome, as in
// the Succeeded methods below. Yes/no fields are read through here too and compared with 0.
int SlotInt(const TBERValue& seq, size_t slot, int absent)
{
    const TBERValue& value = SlotOf(seq, slot);
    return value.IsPresent() ? static_cast<int>(value.GetInt()) : absent;
}

std::string SlotText(const TBERValue& seq, size_t slot)
{
    const TBERValue& value = SlotOf(seq, slot);
    return value.IsPresent() ? value.GetText() : std::string();
}

// An empty text leaves the slot absent instead of storing an empty string. Setting "" therefore
// also removes a text set earlier.
TBERValue RequiredText(const std::string& text) { return text.empty() ? TBERValue() : TBERValue::Text(text); }
TBERValue OptionalText(const std::string& text) { return text.empty() ? TBERValue() : TBERValue::Text(text); }
// -1 stands for "not given" and leaves the slot absent; 0 and other negative numbers are sent as
// they are.
TBERValue OptionalInt(int32_t value) { return value == -1 ? TBERValue() : TBERValue::Integer(value); }

// Puts the newest element first, so adding 1, 2 and 3 yields the list 3, 2, 1. An absent list is
// created on first use.
void PushFront(TBERValue& list, TBERValue element)
{
    if (!list.IsPresent()) list = TBERValue::SequenceOf();
    list.Items().insert(list.Items().begin(), std::move(element));
}

void PushBack(TBERValue& list, TBERValue element)
{
    if (!list.IsPresent()) list = TBERValue::SequenceOf();
    list.Items().push_back(std::move(element));
}

// The slots named in lists start as present but empty lists, so those requests carry the list even
// when nothing is added. A list that is not named stays absent until the first push creates it.
TBERValue NewBody(const TTagTable& table, std::initializer_list<size_t> lists = {})
{
    TBERValue body = TBERValue::Sequence(table);
    for (size_t slot : lists) body[slot] = TBERValue::SequenceOf();
    return body;
}

TPartialPtr<TXarDiagRec> DiagnosticAt(TBERValue& body, size_t slot)
{
    // The count is checked before indexing, so a body that ends before the diagnostic's slot
    // simply has no diagnostic.
    if (body.GetCount() > slot && body[slot].IsPresent()) return TXarDiagRec::Create(&body[slot]);
    return nullptr;
}

std::string DiagnosticText(const TXarDiagRec* diagnostic)
{
    return diagnostic ? diagnostic->GetMessage() : std::string(kNoDiagnosticText);
}

}  // namespace

// Builds a pair of wrappers, one for the date and one for the time. Both wrappers are always
// present; a missing part leaves its wrapper's first slot absent, which SerialsDateTimeOf reads
// back as no date or no time.
TBERValue SerialsDateTimeValue(TDateTime value)
{
    const TZDateTime z = DateTimeToZDateTime(value);
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[1] = TBERValue::Sequence(bt::T62);
    if (z.Date) {
        TBERValue date = TBERValue::Sequence(bt::T58);
        date[0] = TBERValue::Integer(z.Date->Year);
        // Month and day form alternative 1 of the part-of-year choice. For 14 March 2024, date[0]
        // is 2024 and this pair is 3 and 14; a missing day becomes 1.
        TBERValue monthAndDay = TBERValue::Sequence(2);
        monthAndDay[0] = TBERValue::Integer(z.Date->PartOfYear->Month);
        monthAndDay[1] = TBERValue::Integer(z.Date->PartOfYear->Day.value_or(1));
        date[1] = TBERValue::Choice(1, std::move(monthAndDay));
        result[0][0] = std::move(date);
    }
    if (z.Time) {
        TBERValue time = TBERValue::Sequence(bt::T60);
        time[0] = TBERValue::Integer(z.Time->Hour);
        time[1] = TBERValue::Integer(z.Time->Minute.value_or(0));
        time[2] = TBERValue::Integer(z.Time->Second.value_or(0));
        // Slot 3 between the seconds and this choice stays absent, so any fraction of a second is
        // not sent.
        time[4] = TBERValue::Choice(1, TBERValue::Null());
        result[1][0] = std::move(time);
    }
    return result;
}

// The reverse of SerialsDateTimeValue, with 0 as the answer for no date. Gaps are filled as it
// reads: a missing month or day counts as 1, a missing hour, minute or second as 0.
TDateTime SerialsDateTimeOf(const TBERValue& field)
{
    if (!field.IsPresent()) return 0;
    TZDateTime z;
    // Outer slot 0 is the date wrapper and its slot 0 the date itself; the time below is found the
    // same way from outer slot 1.
    const TBERValue& date = SlotOf(SlotOf(field, 0), 0);
    if (date.IsPresent()) {
        TZDate d;
        d.Year = SlotInt(date, 0, 0);
        const TBERValue& part = SlotOf(date, 1);
        // Only the month-and-day alternative is understood. With any other the year is kept and
        // the part of the year stays unset.
        if (part.IsPresent() && part.GetChoice() == 1) {
            const TBERValue& monthAndDay = part.GetAlternative();
            d.PartOfYear = TZPartOfYear{1, SlotInt(monthAndDay, 0, 1), SlotInt(monthAndDay, 1, 1)};
        }
        z.Date = d;
    }
    const TBERValue& time = SlotOf(SlotOf(field, 1), 0);
    if (time.IsPresent()) {
        TZTime t;
        t.Hour = SlotInt(time, 0, 0);
        t.Minute = SlotInt(time, 1, 0);
        t.Second = SlotInt(time, 2, 0);
        z.Time = t;
    }
    // A time without a date gives 0 as well, since it cannot be placed on a day.
    return z.Date ? ZDateTimeToDateTime(z) : 0;
}

// ---------------------------------------------------------------------------

TXarSerialsAddIssueRequest::TXarSerialsAddIssueRequest(TObject* connection) : TXarOvelRequest(connection, psSerials)
{
    // The id, the date and the special flag get starting values, so these slots are present even
    // if their setters are never called. The issue text has none and stays absent until it is set.
    TBERValue body = NewBody(bt::T356);
    body[Slot(1)] = TBERValue::Integer(0);
    body[Slot(3)] = SerialsDateTimeValue(0);
    body[Slot(4)] = TBERValue::Boolean(false);
    SetOperation(kSerialsAddIssue, std::move(body));
}

void TXarSerialsAddIssueRequest::SetHoldingsId(int32_t id) { GetOperationRecord()[Slot(1)] = TBERValue::Integer(id); }
void TXarSerialsAddIssueRequest::SetIssueText(const std::string& text) { GetOperationRecord()[Slot(2)] = RequiredText(text); }
void TXarSerialsAddIssueRequest::SetExpectedDate(TDateTime value)
{
    GetOperationRecord()[Slot(3)] = SerialsDateTimeValue(value);
}
void TXarSerialsAddIssueRequest::SetSpecial(bool special) { GetOperationRecord()[Slot(4)] = TBERValue::Boolean(special); }

TXarBulkSerialsAddIssueRequest::TXarBulkSerialsAddIssueRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    // Differs from the single request in its first slot, which is a list of ids that starts empty
    // and keeps the order of the AddId calls.
    TBERValue body = NewBody(bt::T357, {Slot(1)});
    body[Slot(3)] = SerialsDateTimeValue(0);
    body[Slot(4)] = TBERValue::Boolean(false);
    SetOperation(kBulkSerialsAddIssue, std::move(body));
}

void TXarBulkSerialsAddIssueRequest::AddId(int32_t id) { PushBack(GetOperationRecord()[Slot(1)], TBERValue::Integer(id)); }
void TXarBulkSerialsAddIssueRequest::SetIssueText(const std::string& text)
{
    GetOperationRecord()[Slot(2)] = RequiredText(text);
}
void TXarBulkSerialsAddIssueRequest::SetExpectedDate(TDateTime value)
{
    GetOperationRecord()[Slot(3)] = SerialsDateTimeValue(value);
}
void TXarBulkSerialsAddIssueRequest::SetSpecial(bool special)
{
    GetOperationRecord()[Slot(4)] = TBERValue::Boolean(special);
}

TXarSerialsModifyIssuesRequest::TXarSerialsModifyIssuesRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    SetOperation(kSerialsModifyIssues, NewBody(bt::T359, {Slot(1)}));
}

// Issues land in the request in reverse: the one added last comes first. The element is finished
// before it is pushed, so the list never holds a half-filled issue.
void TXarSerialsModifyIssuesRequest::AddIssue(const TXarSerialsIssueToModify& issue)
{
    TBERValue element = TBERValue::Sequence(bt::T358);
    element[Slot(1)] = TBERValue::Integer(issue.HoldingsId);
    element[Slot(2)] = TBERValue::Integer(issue.IssueId);
    element[Slot(3)] = RequiredText(issue.IssueText);
    element[Slot(4)] = SerialsDateTimeValue(issue.ExpectedDate);
    // A received date of 0 means not received and is left out, while the expected date above is
    // written even when it is 0.
    if (issue.ReceivedDate != 0) element[Slot(5)] = SerialsDateTimeValue(issue.ReceivedDate);
    element[Slot(6)] = OptionalInt(issue.ItemId);
    element[Slot(7)] = TBERValue::Integer(issue.BindingStatus);
    element[Slot(8)] = OptionalText(issue.Note);
    element[Slot(9)] = OptionalInt(issue.Copies);
    // Only true is written; false is expressed by leaving the slot absent.
    if (issue.PreventReminders) element[Slot(10)] = TBERValue::Boolean(true);
    PushFront(GetOperationRecord()[Slot(1)], std::move(element));
}

bool TXarSerialsModifyIssuesRequest::IsEmpty() const
{
    // The constructor creates the list empty, so the count is 0 until the first AddIssue.
    return SlotOf(PrivateOperationRecordOf(record_), Slot(1)).GetCount() == 0;
}

TXarBulkSerialsModifyIssuesRequest::TXarBulkSerialsModifyIssuesRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    SetOperation(kBulkSerialsModifyIssues, NewBody(bt::T361, {Slot(1)}));
}

void TXarBulkSerialsModifyIssuesRequest::AddIssue(const TXarBulkSerialsIssueToModify& issue)
{
    TBERValue element = TBERValue::Sequence(bt::T360);
    element[Slot(1)] = TBERValue::Integer(issue.IssueId);
    element[Slot(2)] = RequiredText(issue.IssueText);
    element[Slot(3)] = OptionalText(issue.Note);
    element[Slot(4)] = TBERValue::Boolean(issue.NoteChange);
    // Any negative count is left out, whereas 0 is a real value and is sent. This is wider than
    // OptionalInt, which leaves out -1 alone.
    if (issue.ExpectedCount >= 0) element[Slot(5)] = TBERValue::Integer(issue.ExpectedCount);
    PushFront(GetOperationRecord()[Slot(1)], std::move(element));
}

TXarSerialsDeleteIssuesRequest::TXarSerialsDeleteIssuesRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    SetOperation(kSerialsDeleteIssues, NewBody(bt::T362, {Slot(1)}));
}

void TXarSerialsDeleteIssuesRequest::AddIssueId(int32_t id)
{
    // Ids are put in front, so the request lists them in the reverse of the order in which they
    // were added. Check-in, by contrast, keeps the order of the calls.
    PushFront(GetOperationRecord()[Slot(1)], TBERValue::Integer(id));
}

TXarSerialsCheckinIssuesRequest::TXarSerialsCheckinIssuesRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    SetOperation(kSerialsCheckinIssues, NewBody(bt::T363, {Slot(1)}));
}

void TXarSerialsCheckinIssuesRequest::AddIssueId(int32_t id)
{
    PushBack(GetOperationRecord()[Slot(1)], TBERValue::Integer(id));
}

// Splits the text at its commas and appends each piece, so "A1,A2" adds two barcodes and a second
// call adds to those already there. Pieces are taken as they are, spaces included. An empty text
// adds nothing and does not create the list.
void TXarSerialsCheckinIssuesRequest::AddBarcodes(const std::string& barcodes)
{
    if (barcodes.empty()) return;
    std::vector<std::string> pieces;
    size_t start = 0;
    // The loop ends after the piece that has no comma behind it, so a trailing comma yields one
    // last empty piece: "A1," gives "A1" and "", and is refused below as barcode 2.
    for (;;) {
        const size_t comma = barcodes.find(',', start);
        pieces.push_back(barcodes.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // An empty piece would only fail in the encoder, after the window
    // thinks the request is on its way.
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].empty())
            throw EXarError("AddBarcodes: barcode " + std::to_string(i + 1) + " of \"" + barcodes + "\" is empty");
    // The request is touched only after every piece has passed, so a refused text leaves the
    // barcodes added earlier unchanged.
    TBERValue& list = GetOperationRecord()[Slot(2)];
    for (auto& piece : pieces) PushBack(list, TBERValue::Text(std::move(piece)));
}

TXarSerialsUncheckinIssuesRequest::TXarSerialsUncheckinIssuesRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    SetOperation(kSerialsUncheckinIssues, NewBody(bt::T364, {Slot(1)}));
}

void TXarSerialsUncheckinIssuesRequest::AddIssueId(int32_t id)
{
    PushFront(GetOperationRecord()[Slot(1)], TBERValue::Integer(id));
}

TXarSerialsPredictAndAddIssueRequest::TXarSerialsPredictAndAddIssueRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = NewBody(bt::T365);
    body[Slot(1)] = TBERValue::Integer(0);
    SetOperation(kSerialsPredictAndAddIssue, std::move(body));
}

void TXarSerialsPredictAndAddIssueRequest::SetHoldingsId(int32_t id)
{
    GetOperationRecord()[Slot(1)] = TBERValue::Integer(id);
}

TXarBulkSerialsPredictAndAddIssueRequest::TXarBulkSerialsPredictAndAddIssueRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    SetOperation(kBulkSerialsPredictAndAddIssue, NewBody(bt::T366, {Slot(1)}));
}

void TXarBulkSerialsPredictAndAddIssueRequest::AddId(int32_t id)
{
    PushBack(GetOperationRecord()[Slot(1)], TBERValue::Integer(id));
}

TXarSerialsPredictRequest::TXarSerialsPredictRequest(TObject* connection) : TXarOvelRequest(connection, psSerials)
{
    // Both texts are present from the start, and the setters store an empty text as an empty
    // string. This differs from the add requests, where an empty text makes the slot absent.
    TBERValue body = NewBody(bt::T367);
    body[Slot(1)] = TBERValue::Text("");
    body[Slot(2)] = TBERValue::Text("");
    SetOperation(kSerialsPredict, std::move(body));
}

void TXarSerialsPredictRequest::SetIssueText(const std::string& text) { GetOperationRecord()[Slot(1)] = TBERValue::Text(text); }
void TXarSerialsPredictRequest::SetPatternText(const std::string& text)
{
    GetOperationRecord()[Slot(2)] = TBERValue::Text(text);
}

TXarBulkSerialsAddPatternRequest::TXarBulkSerialsAddPatternRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = NewBody(bt::T368);
    // The id starts at -1 and is sent as such unless SetId is called; the pattern text starts
    // absent.
    body[Slot(1)] = TBERValue::Integer(-1);
    SetOperation(kBulkSerialsAddPattern, std::move(body));
}

void TXarBulkSerialsAddPatternRequest::SetId(int32_t id) { GetOperationRecord()[Slot(1)] = TBERValue::Integer(id); }
void TXarBulkSerialsAddPatternRequest::SetPatternText(const std::string& text)
{
    GetOperationRecord()[Slot(2)] = OptionalText(text);
}

TXarBulkSerialsIssueBindingStatusRequest::TXarBulkSerialsIssueBindingStatusRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = NewBody(bt::T369, {Slot(1)});
    // The status holds for all the copies in the list: there is one slot for it, and the last
    // SetStatus call counts.
    body[Slot(2)] = TBERValue::Integer(0);
    SetOperation(kBulkSerialsIssueBindingStatus, std::move(body));
}

void TXarBulkSerialsIssueBindingStatusRequest::AddCopyId(int32_t id)
{
    PushBack(GetOperationRecord()[Slot(1)], TBERValue::Integer(id));
}
void TXarBulkSerialsIssueBindingStatusRequest::SetStatus(int32_t status)
{
    GetOperationRecord()[Slot(2)] = TBERValue::Integer(status);
}

TXarSerialsModifyRoutingListRequest::TXarSerialsModifyRoutingListRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = NewBody(bt::T378);
    body[Slot(1)] = TBERValue::Integer(-1);
    SetOperation(kSerialsModifyRoutingList, std::move(body));
}

void TXarSerialsModifyRoutingListRequest::SetHoldingsId(int32_t id)
{
    GetOperationRecord()[Slot(1)] = TBERValue::Integer(id);
}

// Patrons stay in the order of the calls. Only the first slot of an entry, the patron's id, is
// filled. The list itself is not created by the constructor, so a request without patrons leaves
// it absent.
void TXarSerialsModifyRoutingListRequest::AddPatronId(int32_t id)
{
    TBERValue entry = TBERValue::Sequence(bt::T377);
    entry[0] = TBERValue::Integer(id);
    PushBack(GetOperationRecord()[Slot(2)], std::move(entry));
}

TXarSerialsDeleteRoutingListPatronRequest::TXarSerialsDeleteRoutingListPatronRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = NewBody(bt::T381);
    body[Slot(1)] = TBERValue::Integer(0);
    SetOperation(kSerialsDeleteRoutingListPatron, std::move(body));
}

void TXarSerialsDeleteRoutingListPatronRequest::SetPatronId(int32_t id)
{
    GetOperationRecord()[Slot(1)] = TBERValue::Integer(id);
}
void TXarSerialsDeleteRoutingListPatronRequest::SetRoutingListId(int32_t id)
{
    // -1 leaves the routing list out of the request, and also clears an id set by an earlier call.
    GetOperationRecord()[Slot(2)] = OptionalInt(id);
}

// T383: [1], the replacing patron's CHOICE, [4], [5].
TXarSerialsReplaceRoutingListPatronRequest::TXarSerialsReplaceRoutingListPatronRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    // Plain positions are used here instead of Slot: the choice takes one position but has its own
    // alternatives, so tag 4 is at position 2 and tag 5 at position 3.
    TBERValue body = NewBody(bt::T383);
    body[0] = TBERValue::Integer(0);
    body[1] = TBERValue::Choice(3, TBERValue::Integer(0));
    body[2] = TBERValue::Integer(0);
    body[3] = TBERValue::Boolean(false);
    SetOperation(kSerialsReplaceRoutingListPatron, std::move(body));
}

void TXarSerialsReplaceRoutingListPatronRequest::SetPatronId(int32_t id) { GetOperationRecord()[0] = TBERValue::Integer(id); }
void TXarSerialsReplaceRoutingListPatronRequest::SetNewPatronBarcode(const std::string& barcode)
{
    // Replaces the whole choice, the constructor's alternative 3 with the number 0 included, so
    // the request then names the new patron by barcode.
    GetOperationRecord()[1] = TBERValue::Choice(2, TBERValue::Text(barcode));
}
void TXarSerialsReplaceRoutingListPatronRequest::SetEntryId(int32_t id) { GetOperationRecord()[2] = TBERValue::Integer(id); }
void TXarSerialsReplaceRoutingListPatronRequest::SetFlag(bool value) { GetOperationRecord()[3] = TBERValue::Boolean(value); }

// ---------------------------------------------------------------------------

TXarSerialsCheckinResponse::TXarSerialsCheckinResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    // The kind of message is checked before the body is touched, because the slots mean something
    // only for this operation.
    if (GetSubsystem() != psSerials || GetOperation() != kSerialsCheckinResponse)
        throw EXarInvalidData("TXarSerialsCheckinResponse: A PDU that is not an SerialsCheckinResponse was supplied to "
                              "the constructor.");
    TBERValue& body = GetOperationRecord();
    if (!body.IsPresent())
        throw EXarInvalidData(
            "TXarSerialsCheckinResponse: a nil CheckinResponse  was supplied to the constructor.");
    // The diagnostic is looked up once, here; the getters below work with a null diagnostic,
    // giving a fixed text and the condition -1.
    diagnostic_ = DiagnosticAt(body, Slot(4));
}

TXarSerialsCheckinResponse::~TXarSerialsCheckinResponse() = default;

// A status of 0 means success. An absent status reads as -1 and therefore counts as failure.
bool TXarSerialsCheckinResponse::Succeeded() const { return SlotInt(GetOperationRecord(), Slot(1), -1) == 0; }
bool TXarSerialsCheckinResponse::PullCountReached() const { return SlotInt(GetOperationRecord(), Slot(2), 0) != 0; }
int32_t TXarSerialsCheckinResponse::NotBoundCount() const { return SlotInt(GetOperationRecord(), Slot(3), -1); }
std::string TXarSerialsCheckinResponse::GetDiagnosticText() const { return DiagnosticText(diagnostic_.get()); }
int TXarSerialsCheckinResponse::GetDiagnosticCondition() const
{
    return diagnostic_ ? diagnostic_->GetCondition() : -1;
}

TXarSerialsPredictResponse::TXarSerialsPredictResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    if (GetSubsystem() != psSerials || GetOperation() != kSerialsPredictResponse)
        throw EXarInvalidData("TXarSerialsPredictResponse: A PDU that is not an SerialsPredictResponse was supplied to "
                              "the constructor.");
    TBERValue& body = GetOperationRecord();
    if (!body.IsPresent())
        throw EXarInvalidData("TXarSerialsPredictResponse: a nil PredictResponse was supplied to the constructor.");
    diagnostic_ = DiagnosticAt(body, Slot(4));
}

TXarSerialsPredictResponse::~TXarSerialsPredictResponse() = default;

// The opposite convention to the check-in response: here a non-zero value means success, and an
// absent one reads as 0, so it counts as failure too.
bool TXarSerialsPredictResponse::Succeeded() const { return SlotInt(GetOperationRecord(), Slot(1), 0) != 0; }
std::string TXarSerialsPredictResponse::GetNextIssueText() const { return SlotText(GetOperationRecord(), Slot(2)); }
std::string TXarSerialsPredictResponse::GetDiagnosticText() const { return DiagnosticText(diagnostic_.get()); }

// ---------------------------------------------------------------------------

namespace {

// Lets a constructor check its data inside the initialiser list, so that nil data raises before
// the base record is built from it.
TBERValue Required(TBERValue data, const char* error)
{
    if (!data.IsPresent()) throw EInvalidPointer(error);
    return data;
}

}  // namespace

TXarRecSerialsCheckin::TXarRecSerialsCheckin(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), Required(std::move(data), "SerialsCheckinRecord: nil data"))
{
}

// Takes a tag number, like the Int, Text and Bool helpers below: tag 5 is slot 4. An absent date
// reads as 0.
TDateTime TXarRecSerialsCheckin::GetReceivedDate() const { return SerialsDateTimeOf(SlotOf(GetData(), Slot(5))); }
TDateTime TXarRecSerialsCheckin::GetExpectedDate() const { return SerialsDateTimeOf(SlotOf(GetData(), Slot(6))); }
int32_t TXarRecSerialsCheckin::Int(int tag, int32_t absent) const { return SlotInt(GetData(), Slot(tag), absent); }
std::string TXarRecSerialsCheckin::Text(int tag) const { return SlotText(GetData(), Slot(tag)); }
bool TXarRecSerialsCheckin::Bool(int tag) const { return SlotInt(GetData(), Slot(tag), 0) != 0; }

TXarSerialsRoutingListItem::TXarSerialsRoutingListItem(const TBERValue* data)
{
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarSerialsRoutingListItem: nil constructor data");
    patronId_ = SlotInt(*data, 0, 0);
    // Slots 1 to 4 become texts 0 to 3. An absent slot adds an empty text, so the later ones keep
    // their index.
    for (size_t slot = 1; slot <= 4; ++slot) texts_.push_back(SlotText(*data, slot));
}

TXarSerialsRoutingListItem::TXarSerialsRoutingListItem(int32_t patronId, std::vector<std::string> texts)
    : patronId_(patronId), texts_(std::move(texts))
{
}

// An index outside the list gives an empty text instead of raising, unlike GetItem of the lists.
std::string TXarSerialsRoutingListItem::GetText(int index) const
{
    return index >= 0 && index < static_cast<int>(texts_.size()) ? texts_[static_cast<size_t>(index)] : std::string();
}

TXarRecSerialsRoutingList::TXarRecSerialsRoutingList(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), Required(std::move(data), "SerialsRoutingListRecord: nil data"))
{
    // The entries are turned into items once, at construction. SlotOf gives an absent value when
    // there is no such slot, and the loop then adds nothing.
    const TBERValue& entries = SlotOf(GetData(), Slot(7));
    for (size_t i = 0; i < entries.GetCount(); ++i)
        items_.push_back(std::make_unique<TXarSerialsRoutingListItem>(&entries[i]));
}

namespace {

// Only the holdings id, the bib id, slot 2 and the title are filled. Slot 3 and the entries are
// left absent, so a list made this way starts without items.
TBERValue NewRoutingList(int32_t holdingsId, int32_t bibId, const std::string& title)
{
    TBERValue body = TBERValue::Sequence(bt::T375);
    body[0] = TBERValue::Integer(holdingsId);
    body[1] = TBERValue::Integer(bibId);
    body[2] = TBERValue::Integer(0);
    body[4] = TBERValue::Text(title);
    return body;
}

}  // namespace

TXarRecSerialsRoutingList::TXarRecSerialsRoutingList(int32_t holdingsId, int32_t bibId, const std::string& title)
    : TXarGeneralRecord(kSerialsRoutingListSyntax, NewRoutingList(holdingsId, bibId, title))
{
}

TXarRecSerialsRoutingList::~TXarRecSerialsRoutingList() = default;

int32_t TXarRecSerialsRoutingList::GetHoldingsId() const { return SlotInt(GetData(), 0, -1); }
int32_t TXarRecSerialsRoutingList::GetBibId() const { return SlotInt(GetData(), 1, -1); }
std::string TXarRecSerialsRoutingList::GetTitle() const { return SlotText(GetData(), 4); }

TXarSerialsRoutingListItem* TXarRecSerialsRoutingList::GetItem(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("TXarSerialsRoutingList: Data out of range");
    return items_[static_cast<size_t>(index)].get();
}

// Appends to the items held in memory, as the delete and move below also work on them; the
// record's data is not changed by any of the three.
void TXarRecSerialsRoutingList::AddItem(int32_t patronId, const std::string& text1, const std::string& text2,
                                        const std::string& text3, const std::string& text4)
{
    items_.push_back(std::make_unique<TXarSerialsRoutingListItem>(
        patronId, std::vector<std::string>{text1, text2, text3, text4}));
}

void TXarRecSerialsRoutingList::DeleteItem(int index)
{
    // Called only for its range check, which raises before the iterator arithmetic below could go
    // outside the list.
    GetItem(index);
    items_.erase(items_.begin() + index);
}

// The target is the item's final position: with A, B, C, D, moving 0 to 2 first leaves B, C, D and
// then gives B, C, A, D. Both positions must be existing ones, and they are checked before
// anything moves, so a refused call leaves the order as it was.
void TXarRecSerialsRoutingList::MoveItem(int from, int to)
{
    GetItem(from);
    GetItem(to);
    // Only the owning pointer moves, so a pointer got from GetItem still points to the same item
    // afterwards. After DeleteItem of that item it would dangle.
    auto item = std::move(items_[static_cast<size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

TXarSerialsPatronRoutingListItem::TXarSerialsPatronRoutingListItem(const TBERValue* data)
{
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarSerialsPatronRoutingListItem: nil constructor");
    entryId_ = SlotInt(*data, 0, 0);
    // Slot 1 is passed over: none of the members filled here takes its value from it.
    locationId_ = SlotInt(*data, 2, 0);
    text_ = SlotText(*data, 3);
    title_ = SlotText(*data, 4);
}

TXarRecSerialsPatronRoutingList::TXarRecSerialsPatronRoutingList(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), Required(std::move(data), "SerialsPatronRoutingListRecord: nil data"))
{
    // The entries are at tag 5 here, slot 4, and not at tag 7 as in the routing list of a title.
    const TBERValue& entries = SlotOf(GetData(), Slot(5));
    for (size_t i = 0; i < entries.GetCount(); ++i)
        items_.push_back(std::make_unique<TXarSerialsPatronRoutingListItem>(&entries[i]));
}

TXarRecSerialsPatronRoutingList::~TXarRecSerialsPatronRoutingList() = default;

int32_t TXarRecSerialsPatronRoutingList::GetPatronId() const { return SlotInt(GetData(), 0, -1); }

TXarSerialsPatronRoutingListItem* TXarRecSerialsPatronRoutingList::GetItem(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("TXarRecSerialsRoutingList: item out of bound");
    return items_[static_cast<size_t>(index)].get();
}

TXarQelDetermineBoundVolume::TXarQelDetermineBoundVolume(const TBERValue* element)
{
    // An absent element is accepted, unlike in the list items above, and leaves the members at
    // their initial values with no ids.
    if (!element || !element->IsPresent()) return;
    number_ = SlotInt(*element, 0, -1);
    text_ = SlotText(*element, 1);
    const TBERValue& ids = SlotOf(*element, 2);
    for (size_t i = 0; i < ids.GetCount(); ++i) ids_.Add(static_cast<int32_t>(ids[i].GetInt()));
}

// Makes the factories deliver these records and responses as the classes of this code. The work is
// done on the first call; if it throws, the static stays uninitialised and the next call tries
// again.
void RegisterSerialsMessageClasses()
{
    static const bool registered = [] {
        RegisterSerialsRecordClasses();
        // Expected and received issues share one record class, so it is registered under both
        // syntaxes.
        RegisterRecordClassOf<TXarRecSerialsCheckin>(kSerialsExpectedSyntax);
        RegisterRecordClassOf<TXarRecSerialsCheckin>(kSerialsReceivedSyntax);
        RegisterRecordClassOf<TXarRecSerialsRoutingList>(kSerialsRoutingListSyntax);
        RegisterRecordClassOf<TXarRecSerialsPatronRoutingList>(kSerialsPatronRoutingListSyntax);
        // Server messages are chosen by subsystem and operation, the same pair the response
        // constructors check again for themselves.
        RegisterServerMessageClass(psSerials, kSerialsCheckinResponse,
                                   [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
                                       return std::make_unique<TXarSerialsCheckinResponse>(connection,
                                                                                           std::move(record));
                                   });
        RegisterServerMessageClass(psSerials, kSerialsPredictResponse,
                                   [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
                                       return std::make_unique<TXarSerialsPredictResponse>(connection,
                                                                                           std::move(record));
                                   });
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
