/*
 * Converts reserve messages between BER values and typed objects: course reserve requests and
 * replies, reserve-due lines, and items put on or taken off reserve. Response and record
 * constructors decode fields by tag through the table constants, while request setters map small
 * public indexes to tags and write into the request's own value. Reserve data, items and
 * instructors carry a raw owner pointer, which ConnectionOf climbs to reach the connection whose
 * parameters turn codes into names. Reserve data that changes hands therefore has to be re-pointed
 * with SetOwner. GetInfoLines flattens an object into key and value lines.
 */
#include "client/protocol/circ/reserve_messages.h"

#include <utility>

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/xar_pdu.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// Both hooks are shared by the whole program and stay null until SetReserveNameHooks runs. The
// GetInfoLines methods test them before calling, so without a letter type hook the bare number is
// shown, and without a status hook the name comes from the circulation parameters.
TReserveLetterTypeNamer gLetterTypes = nullptr;
TCirculationStatusTest gCirculationStatus = nullptr;

// Returns absent when the field is missing, so each caller picks a default that suits it: -1 where
// missing must differ from zero, 0 elsewhere. The 64-bit wire value is narrowed to int.
int Int(const TBERValue& seq, const TTagTable& table, int tag, int64_t absent)
{
    return static_cast<int>(CircInteger(CircField(seq, table, tag), absent));
}
std::string Str(const TBERValue& seq, const TTagTable& table, int tag) { return CircText(CircField(seq, table, tag)); }

std::string ShortDate(TDateTime value) { return TStringWizard::FormatDateTimeUTF8("ddddd", value); }

void Add(TItemDataList& list, const char* key, std::string value)
{
    list.push_back(std::make_unique<TItemData>(CircObjText(key), std::move(value)));
}
// Leaves out the whole line when the text is empty, whereas Add writes the key regardless.
void AddPresent(TItemDataList& list, const char* key, const std::string& value)
{
    if (!value.empty()) Add(list, key, value);
}

TCirculationParameters* CircParameters(TObject* connection)
{
    // A cross-cast from TObject to the interface. The result is null for a connection without
    // circulation parameters, and callers then fall back to printing the raw code.
    auto* c = dynamic_cast<IParameterConnection*>(connection);
    return c ? c->GetCirculationParameterSet() : nullptr;
}

// The connection an owner leads to: a PDU's, a record's owner's, or the
// owner itself when it is one.
TObject* ConnectionOf(TObject* owner)
{
    // Each pass climbs one owner. An item owned by a record, for example, goes from the record to
    // the record's owner, which is returned if it is a parameter source. The limit of 100 steps
    // ends the walk with null if the owners ever form a loop.
    for (int depth = 0; owner != nullptr && depth < 100; ++depth) {
        if (auto* pdu = dynamic_cast<TXarPDU*>(owner)) return pdu->GetConnection();
        if (auto* record = dynamic_cast<TXarRecord*>(owner)) {
            owner = record->GetOwner();
            continue;
        }
        // Reserve data is a link in the chain like a record, so an object owned by it still
        // reaches the connection.
        if (auto* reserve = dynamic_cast<TXarReserveData*>(owner)) {
            owner = reserve->GetOwner();
            continue;
        }
        return dynamic_cast<IParameterSource*>(owner) ? owner : nullptr;
    }
    return nullptr;
}

// Absent entries are skipped, so positions in the result can differ from those on the wire: with
// three entries and the second absent, the third ends up at index 1. An absent list gives an empty
// vector.
std::vector<std::unique_ptr<TXarReserveData>> ReservesOf(TObject* owner, const TBERValue& list)
{
    std::vector<std::unique_ptr<TXarReserveData>> reserves;
    if (list.IsPresent())
        for (const TBERValue& r : list.Items())
            if (r.IsPresent()) reserves.push_back(std::make_unique<TXarReserveData>(owner, r));
    return reserves;
}

// Fills the sequence slots in the order year, month, day, so 5 March 2024 becomes 2024, 3, 5.
TBERValue DateValue(TDateTime value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    TBERValue date = TBERValue::Sequence(bt::T51);
    date[0] = TBERValue::Integer(y);
    date[1] = TBERValue::Integer(m);
    date[2] = TBERValue::Integer(d);
    return date;
}

// Keeps hours and minutes only. DecodeTime also yields seconds and milliseconds, but they are
// dropped, so 14:35:50 is sent as 14 and 35.
TBERValue TimeValue(TDateTime value)
{
    int h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(value, h, n, s, ms);
    TBERValue time = TBERValue::Sequence(bt::T50);
    time[0] = TBERValue::Integer(h);
    time[1] = TBERValue::Integer(n);
    return time;
}

}  // namespace

// Replaces both hooks together; passing null for one restores its fallback.
void SetReserveNameHooks(TReserveLetterTypeNamer letterTypes, TCirculationStatusTest circulationStatus)
{
    gLetterTypes = letterTypes;
    gCirculationStatus = circulationStatus;
}

// ------------------------------------------------------------ reserve item

TXarReserveItem::TXarReserveItem(TObject* owner, const TBERValue& item) : owner_(owner)
{
    const TTagTable& t = bt::T153;
    ItemBarcode = Str(item, t, 1);
    Title = Str(item, t, 2);
    // The default is -1 because GetInfoLines omits the status line for that value; a default of 0
    // would show up as a real status.
    Status = Int(item, t, 3, -1);
    ItemClass = Int(item, t, 4, 0);
    Text5 = Str(item, t, 5);
    BeginDate = CircDateAndTime(CircField(item, t, 6));
    EndDate = CircDateAndTime(CircField(item, t, 7));
    ReserveLocation = Int(item, t, 8, 0);
    CallNumber = Str(item, t, 9);
    AllowRequests = Int(item, t, 10, 0) != 0;
    Author = Str(item, t, 11);
    Enumeration = Str(item, t, 12);
    CopyNumber = Int(item, t, 13, 0);
    BibId = Int(item, t, 14, 0);
    OwningLocation = Int(item, t, 15, 0);
    PullDate = CircDateAndTime(CircField(item, t, 16));
    Notes = Str(item, t, 17);
    // Four consecutive tags fill the array: slot 0 takes tag 18 and slot 3 takes tag 21.
    for (int i = 0; i < 4; ++i) Texts18To21[i] = Str(item, t, 18 + i);
    LinkAddress = Str(item, t, 22);
    // Only the low byte counts towards the flag: 1 gives true, while 256 is cut to 0 and gives
    // false.
    Flag23 = static_cast<unsigned char>(Int(item, t, 23, 0)) != 0;
}

TXarReserveItem::~TXarReserveItem() = default;

// Looked up anew on each call, so a change made through SetOwner takes effect at once.
TObject* TXarReserveItem::GetConnection() const { return ConnectionOf(owner_); }

// Appends to the caller's list and returns that same list. Optional texts appear only when they
// hold something, but the barcode, codes, dates and locations get a line every time.
TItemDataList& TXarReserveItem::GetInfoLines(TItemDataList& list) const
{
    TObject* connection = GetConnection();
    // Checked before the first Add, so a failed lookup leaves the caller's list untouched.
    if (!connection) throw Exception("TXarReserveItem: cannot locate a connection for this reserve item.");
    TCirculationParameters* parameters = CircParameters(connection);
    Add(list, "ItemNumber", ItemBarcode);
    AddPresent(list, "CallNumber", CallNumber);
    AddPresent(list, "Author", Author);
    AddPresent(list, "Title", Title);
    AddPresent(list, "Enumeration", Enumeration);
    if (Status != -1) {
        // The hook decides which source names the status. If it accepts the code, the text comes
        // from the StatusLabels messages; otherwise the parameters name it for the owning
        // location. With neither a hook nor parameters, status 5 is shown as "5".
        if (gCirculationStatus && gCirculationStatus(Status))
            Add(list, "Status", GetUnitMessage("StatusLabels", std::to_string(Status)));
        else
            Add(list, "Status", parameters ? parameters->GetNameForInstitution(Status, OwningLocation)
                                           : std::to_string(Status));
    }
    Add(list, "ItemClass", parameters ? parameters->GetCodeDescription(ItemClass) : std::to_string(ItemClass));
    Add(list, "BibId", std::to_string(BibId));
    Add(list, "CopyNo", std::to_string(CopyNumber));
    Add(list, "BeginDate", ShortDate(BeginDate));
    Add(list, "EndDate", ShortDate(EndDate));
    Add(list, "PullDate", ShortDate(PullDate));
    Add(list, "OwningLocation", CircLocationName(connection, OwningLocation));
    Add(list, "ReserveLocation", CircLocationName(connection, ReserveLocation));
    Add(list, "AllowRequests", TYesNoTranslator::Translate(AllowRequests));
    AddPresent(list, "Notes", Notes);
    return list;
}

TXarReserveInstructor::TXarReserveInstructor(TObject* owner, const TBERValue& instructor)
    : Id(Str(instructor, bt::T154, 1)), Name(Str(instructor, bt::T154, 2)), owner_(owner)
{
}

// ------------------------------------------------------------ reserve

TXarReserveData::TXarReserveData(TObject* owner, const TBERValue& reserve) : owner_(owner)
{
    const TTagTable& t = bt::T155;
    ReserveId = Int(reserve, t, 1, 0);
    CourseId = Str(reserve, t, 2);
    CourseTitle = Str(reserve, t, 3);
    SectionNumber = Str(reserve, t, 6);
    // Instructors and items receive the same owner as the reserve rather than the reserve itself,
    // which is why SetOwner has to update them one by one. Absent entries are skipped.
    const TBERValue& instructors = CircField(reserve, t, 4);
    if (instructors.IsPresent())
        for (const TBERValue& i : instructors.Items())
            if (i.IsPresent()) instructors_.push_back(std::make_unique<TXarReserveInstructor>(owner, i));
    const TBERValue& items = CircField(reserve, t, 7);
    if (items.IsPresent())
        for (const TBERValue& i : items.Items())
            if (i.IsPresent()) items_.push_back(std::make_unique<TXarReserveItem>(owner, i));
}

TXarReserveData::~TXarReserveData() = default;

// Must reach the children as well, because each holds its own copy of the owner pointer. Updating
// only the reserve would leave its items looking for a connection through the previous owner.
void TXarReserveData::SetOwner(TObject* owner)
{
    owner_ = owner;
    for (auto& item : items_) item->SetOwner(owner);
    for (auto& instructor : instructors_) instructor->SetOwner(owner);
}

// Kind 1 counts items and kind 2 counts instructors; an unknown kind gives -1, which cannot be
// mistaken for an empty list.
int TXarReserveData::GetCount(int kind) const
{
    if (kind == 1) return static_cast<int>(items_.size());
    if (kind == 2) return static_cast<int>(instructors_.size());
    return -1;
}

// The reserve keeps ownership, so the pointer is valid only until the item is deleted, taken out
// or destroyed with the reserve.
TXarReserveItem* TXarReserveData::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(items_.size())) throw ERangeError("TXarReserveData: Item out of range");
    return items_[static_cast<size_t>(index)].get();
}

void TXarReserveData::DeleteItem(int index)
{
    // Called for its range check alone: it throws ERangeError before erase can be handed an
    // invalid iterator.
    GetItem(index);
    items_.erase(items_.begin() + index);
}

std::unique_ptr<TXarReserveItem> TXarReserveData::TakeItem(int index)
{
    // The result is ignored; the call is there to throw on a bad index before anything is moved.
    GetItem(index);
    // The pointer is moved out first, so the erase below removes an emptied slot and the item
    // survives for the caller. Later items shift down by one.
    std::unique_ptr<TXarReserveItem> item = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
}

void TXarReserveData::InsertItem(int index, std::unique_ptr<TXarReserveItem> item)
{
    // An index equal to the size is allowed and appends: with three items, 3 is valid and 4
    // throws.
    if (index < 0 || index > static_cast<int>(items_.size())) throw ERangeError("TXarReserveData: Item out of range");
    items_.insert(items_.begin() + index, std::move(item));
}

void TXarReserveData::AddItem(std::unique_ptr<TXarReserveItem> item) { items_.push_back(std::move(item)); }

TXarReserveInstructor* TXarReserveData::GetInstructor(int index) const
{
    if (index < 0 || index >= static_cast<int>(instructors_.size()))
        throw ERangeError("TXarReserveData: Instructor out of range");
    return instructors_[static_cast<size_t>(index)].get();
}

// Joins the names with a carriage return between them and none at the end, so "A" and "B" give
// "A\rB". Without instructors the result is empty.
std::string TXarReserveData::GetInstructorNames() const
{
    std::string names;
    for (size_t i = 0; i < instructors_.size(); ++i) {
        if (i) names += '\r';
        names += instructors_[i]->Name;
    }
    return names;
}

// ------------------------------------------------------------ reserve record

TXarRecCircReserve::TXarRecCircReserve(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    HX_ASSERT(Root().IsPresent(), "TXarRecCircReserve: constructor received nil pointer");
    // The record passes itself as owner, so items inside the reserves find the connection by way
    // of the record's own owner.
    reserves_ = ReservesOf(this, CircField(Root(), bt::T156, 5));
    messages_ = MessagesOf(CircField(Root(), bt::T156, 6));
}

TXarRecCircReserve::~TXarRecCircReserve() = default;

// Kind 1 is a number read from the record's data, -1 if absent, and does not follow AddData or
// RemoveData. Kinds 2 and 3 count the decoded reserves and messages held now.
int TXarRecCircReserve::GetCount(int kind) const
{
    switch (kind) {
    case 1: return Int(Root(), bt::T156, 1, -1);
    case 2: return static_cast<int>(reserves_.size());
    case 3: return static_cast<int>(messages_.size());
    default: return -1;
    }
}

// Public indexes sit one below their tags: 1 reads tag 2 and 2 reads tag 3. Other indexes give an
// empty string.
std::string TXarRecCircReserve::GetText(int index) const
{
    if (index == 1) return Str(Root(), bt::T156, 2);
    if (index == 2) return Str(Root(), bt::T156, 3);
    return std::string();
}

bool TXarRecCircReserve::IsActive(int index) const { return index == 1 && Int(Root(), bt::T156, 4, 0) != 0; }

void TXarRecCircReserve::CheckIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(reserves_.size()))
        throw ERangeError("TXarRecCircReserve: Data out of range");
}

TXarReserveData* TXarRecCircReserve::GetData(int index) const
{
    CheckIndex(index);
    return reserves_[static_cast<size_t>(index)].get();
}

// Destroys the reserve that was in the slot, so pointers to it from GetData become invalid. Null
// is accepted and leaves an empty slot that still counts, for which GetData returns null.
void TXarRecCircReserve::ReplaceData(int index, std::unique_ptr<TXarReserveData> data)
{
    CheckIndex(index);
    if (data) data->SetOwner(this);
    reserves_[static_cast<size_t>(index)] = std::move(data);
}

// A null reserve is stored too and raises the count by one.
void TXarRecCircReserve::AddData(std::unique_ptr<TXarReserveData> data)
{
    if (data) data->SetOwner(this);
    reserves_.push_back(std::move(data));
}

// Ownership passes to the caller and later reserves move down by one. If the record leads to no
// connection, the reserve's new owner is null, and GetInfoLines on its items will then throw.
std::unique_ptr<TXarReserveData> TXarRecCircReserve::RemoveData(int index)
{
    CheckIndex(index);
    std::unique_ptr<TXarReserveData> data = std::move(reserves_[static_cast<size_t>(index)]);
    reserves_.erase(reserves_.begin() + index);
    // It outlives the record: it must not lead back to it.
    if (data) data->SetOwner(ConnectionOf(this));
    return data;
}

// ------------------------------------------------------------ request data

TXarReserveReqListData::TXarReserveReqListData() : value_(TBERValue::Sequence(bt::T157))
{
    // Tags 1 to 3 exist from the start, even when empty. Tag 4 is left unset until SetText writes
    // index 3.
    CircFieldForWrite(value_, bt::T157, 1) = TBERValue::Text("", TTagKind::TTbPChar);
    CircFieldForWrite(value_, bt::T157, 2) = TBERValue::Text("", TTagKind::TTbPChar);
    CircFieldForWrite(value_, bt::T157, 3) = TBERValue::SequenceOf({});
}

void TXarReserveReqListData::SetText(int index, const std::string& text)
{
    if (index < 1 || index > 3) return;
    // Tag 3 holds the instructor list, so text index 3 has to skip over it to tag 4, while 1 and 2
    // map straight through.
    TBERValue& f = CircFieldForWrite(value_, bt::T157, index == 3 ? 4 : index);
    // Only the third text is optional: empty input removes it, whereas the first two stay present
    // as empty strings.
    if (index == 3 && text.empty()) f.Clear();
    else SetCircText(f, text);
}

std::string TXarReserveReqListData::GetText(int index) const
{
    if (index < 1 || index > 3) return std::string();
    return CircText(CircField(value_, bt::T157, index == 3 ? 4 : index));
}

// Relies on tag 3 already being a list, which the constructor and ClearInstructors both ensure.
void TXarReserveReqListData::AddInstructor(const std::string& id)
{
    CircFieldForWrite(value_, bt::T157, 3).Items().push_back(TBERValue::Text(id, TTagKind::TTbString));
}

// Puts in an empty list rather than clearing the field, so that AddInstructor and
// GetInstructorCount can go on using its Items.
void TXarReserveReqListData::ClearInstructors() { CircFieldForWrite(value_, bt::T157, 3) = TBERValue::SequenceOf({}); }

int TXarReserveReqListData::GetInstructorCount() const
{
    return static_cast<int>(CircField(value_, bt::T157, 3).Items().size());
}

std::string TXarReserveReqListData::GetInstructor(int index) const
{
    if (index < 0 || index >= GetInstructorCount())
        throw ERangeError("TXarReserveReqListData: Instructor out of range");
    return CircField(value_, bt::T157, 3).Items()[static_cast<size_t>(index)].GetText();
}

TXarReserveReqItemData::TXarReserveReqItemData() : value_(TBERValue::Sequence(bt::T158))
{
    CircFieldForWrite(value_, bt::T158, 1) = TBERValue::Text("", TTagKind::TTbPChar);
}

// Index 1 writes tag 1 and keeps it present even when empty. Index 2 writes tag 7 and drops it for
// empty text. Other indexes are ignored.
void TXarReserveReqItemData::SetText(int index, const std::string& text)
{
    if (index == 1) SetCircText(CircFieldForWrite(value_, bt::T158, 1), text);
    else if (index == 2) {
        TBERValue& f = CircFieldForWrite(value_, bt::T158, 7);
        if (text.empty()) f.Clear();
        else SetCircText(f, text);
    }
}

std::string TXarReserveReqItemData::GetText(int index) const
{
    if (index == 1) return CircText(CircField(value_, bt::T158, 1));
    if (index == 2) return CircText(CircField(value_, bt::T158, 7));
    return std::string();
}

void TXarReserveReqItemData::SetField(int index, int value)
{
    if (index < 1 || index > 2) return;
    // Index 1 maps to tag 2 and index 2 to tag 5. The -1 stands for no value, matching what
    // GetField returns for a missing field.
    SetCircOptionalInteger(CircFieldForWrite(value_, bt::T158, index == 1 ? 2 : 5), value, -1);
}

int TXarReserveReqItemData::GetField(int index) const
{
    if (index < 1 || index > 2) return -1;
    return static_cast<int>(CircInteger(CircField(value_, bt::T158, index == 1 ? 2 : 5), -1));
}

void TXarReserveReqItemData::SetDate(int index, TDateTime value)
{
    if (index < 1 || index > 2) return;
    // The dates lie in adjacent tags: index 1 uses tag 3 and index 2 uses tag 4. A value of 0
    // means no date and removes the field; GetDate uses the same mapping.
    TBERValue& f = CircFieldForWrite(value_, bt::T158, 2 + index);
    if (value == 0) f.Clear();
    else f = CircDateAndTimeValue(value);
}

TDateTime TXarReserveReqItemData::GetDate(int index) const
{
    if (index < 1 || index > 2) return 0;
    return CircDateAndTime(CircField(value_, bt::T158, 2 + index));
}

void TXarReserveReqItemData::SetFlag(int index, bool flag)
{
    if (index == 1) SetCircInteger(CircFieldForWrite(value_, bt::T158, 6), flag ? 1 : 0);
}

bool TXarReserveReqItemData::GetFlag(int index) const
{
    return index == 1 && CircInteger(CircField(value_, bt::T158, 6), 0) != 0;
}

// ------------------------------------------------------------ course reserve request/response

TXarReserveRequest::TXarReserveRequest(TObject* connection) : TXarCircRequest(connection, coReserveRequest, bt::T159)
{
    // Fields 1 to 6 are given starting values so they are filled in even if no setter is called.
    // Fields 7 and 8 are left for SetCourse and SetItem.
    SetCircInteger(*Field(1), -1);
    SetCircText(*Field(2), std::string());
    SetCircInteger(*Field(3), 0);
    SetCircInteger(*Field(4), -1);
    SetCircText(*Field(5), std::string());
    SetCircInteger(*Field(6), 0);
}

void TXarReserveRequest::SetField(int index, int value)
{
    // Turns public indexes into tags; slot 0 is a filler because indexes start at 1. SetField(2,
    // 9), for example, writes 9 to tag 4. An index outside 1 to 3 is ignored.
    static constexpr int kTags[] = {0, 1, 4, 6};
    if (index < 1 || index > 3) return;
    if (TBERValue* f = Field(kTags[index])) SetCircInteger(*f, value);
}

void TXarReserveRequest::SetText(int index, const std::string& text)
{
    if (index < 1 || index > 2) return;
    if (TBERValue* f = Field(index == 1 ? 2 : 5)) SetCircText(*f, text);
}

void TXarReserveRequest::SetFlag(int index, bool flag)
{
    if (index != 1) return;
    if (TBERValue* f = Field(3)) SetCircInteger(*f, flag ? 1 : 0);
}

// Null removes the course part from the request. Later changes to the course object need another
// call to this method, since the value is assigned here.
void TXarReserveRequest::SetCourse(const TXarReserveReqListData* course)
{
    TBERValue* f = Field(7);
    if (!f) return;
    if (course) *f = course->Value();
    else f->Clear();
}

void TXarReserveRequest::SetItem(const TXarReserveReqItemData* item)
{
    TBERValue* f = Field(8);
    if (!f) return;
    if (item) *f = item->Value();
    else f->Clear();
}

namespace {

// Used inside the initializer list so that the reply is checked before the base class constructor
// receives it; a check in the constructor body would come too late.
TBERValue CheckedReserveReply(TBERValue record)
{
    HX_ASSERT(record.IsPresent(), "TXarReserveResponse: constructor received nil response");
    HX_ASSERT(PrivateOperationOf(record) > 0, "TXarReserveResponse: constructor received nil PDU");
    return record;
}

}  // namespace

TXarReserveResponse::TXarReserveResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, CheckedReserveReply(std::move(record)))
{
    // Has to come before the fields are read, because the T160 tags below only make sense for a
    // reserve response body.
    RequireCircOperation(coReserveResponse, "TXarReserveResponse: PDU sent to constructor is not a Reserve Response");
    const TBERValue& body = GetOperationBody();
    SetSuccess(Int(body, bt::T160, 1, 0) != 0);
    SetMessages(CircField(body, bt::T160, 11));
    SetDiagnostics(CircField(body, bt::T160, 10));
    const TBERValue& reserve = CircField(body, bt::T160, 9);
    // The reserve part is optional, so reserve_ stays null when tag 9 is absent. When present, its
    // owner is this response, through which its items reach the connection.
    if (reserve.IsPresent()) reserve_ = std::make_unique<TXarReserveData>(this, reserve);
}

TXarReserveResponse::~TXarReserveResponse() = default;

int TXarReserveResponse::GetField(int index) const
{
    static constexpr int kTags[] = {0, 2, 6, 8};
    if (index < 1 || index > 3) return -1;
    return Int(GetOperationBody(), bt::T160, kTags[index], -1);
}

std::string TXarReserveResponse::GetText(int index) const
{
    // The tags are not in ascending order: index 1 reads tag 3, index 2 reads tag 7 and index 3
    // reads tag 4.
    static constexpr int kTags[] = {0, 3, 7, 4};
    if (index < 1 || index > 3) return std::string();
    return Str(GetOperationBody(), bt::T160, kTags[index]);
}

bool TXarReserveResponse::GetFlag(int index) const
{
    return index == 1 && Int(GetOperationBody(), bt::T160, 5, 0) != 0;
}

// ------------------------------------------------------------ reserve due

TXarRsrvDueRequest::TXarRsrvDueRequest(TObject* connection) : TXarCircRequest(connection, coRsrvDueRequest, bt::T162) {}

void TXarRsrvDueRequest::SetText(int index, const std::string& text)
{
    if (index != 1) return;
    if (TBERValue* f = Field(1)) {
        if (text.empty()) f->Clear();
        else SetCircText(*f, text);
    }
}

// Index 1 writes only the time of day to field 2, and index 2 only the date to field 3, so a full
// moment takes two calls. A value of 0 clears the field, which means midnight on day zero cannot
// be sent.
void TXarRsrvDueRequest::SetDate(int index, TDateTime value)
{
    if (index < 1 || index > 2) return;
    TBERValue* f = Field(index + 1);
    if (!f) return;
    if (value == 0) f->Clear();
    else *f = index == 1 ? TimeValue(value) : DateValue(value);
}

TXarRsrvDueData::TXarRsrvDueData(TObject* connection, const TBERValue& line) : connection_(connection)
{
    const TTagTable& t = bt::T161;
    Author = Str(line, t, 1);
    Title = Str(line, t, 2);
    CallNumber = Str(line, t, 3);
    Column1 = Str(line, t, 4);
    Column2 = Str(line, t, 5);
    BibId = Int(line, t, 6, 0);
    CheckOutDate = CircDateAndTime(CircField(line, t, 7));
    DueDate = CircDateAndTime(CircField(line, t, 8));
    // Read with CircDate, unlike the two fields above, which carry a date and a time.
    LetterDate = CircDate(CircField(line, t, 9));
    OwningLocation = Int(line, t, 10, 0);
    ShelfLocation = Int(line, t, 11, 0);
    Renewals = Int(line, t, 12, 0);
    ReserveLocation = Int(line, t, 13, 0);
    Notes = Str(line, t, 14);
    LetterType = Int(line, t, 15, 0);
}

// Appends to the given list. Unlike the reserve item version, it uses the connection stored at
// construction and does not climb an owner chain.
TItemDataList& TXarRsrvDueData::GetInfoLines(TItemDataList& list) const
{
    AddPresent(list, "CallNumber", CallNumber);
    AddPresent(list, "Author", Author);
    AddPresent(list, "Title", Title);
    Add(list, "BibId", std::to_string(BibId));
    Add(list, "CheckOutDateTime", TStringWizard::FormatDateTimeUTF8("ddddd tt", CheckOutDate));
    Add(list, "LetterDate", ShortDate(LetterDate));
    Add(list, "LetterType", gLetterTypes ? gLetterTypes(LetterType) : std::to_string(LetterType));
    Add(list, "Renewals", std::to_string(Renewals));
    Add(list, "OwningLocation", CircLocationName(connection_, OwningLocation));
    Add(list, "ShelfLocation", CircLocationName(connection_, ShelfLocation));
    Add(list, "ReserveLocation", CircLocationName(connection_, ReserveLocation));
    AddPresent(list, "Notes", Notes);
    return list;
}

TXarRsrvDueResponse::TXarRsrvDueResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    RequireCircOperation(coRsrvDueResponse, "Create: PDU is not a circ RsrvDue Response");
    const TBERValue& body = GetOperationBody();
    SetSuccess(Int(body, bt::T163, 1, 0) != 0);
    SetDiagnostics(CircField(body, bt::T163, 3));
    SetMessages(CircField(body, bt::T163, 4));
}

TXarRsrvDueResponse::~TXarRsrvDueResponse() = default;

// An absent list counts as 0 for kind 1; any other kind gives -1.
int TXarRsrvDueResponse::GetCount(int kind) const
{
    const TBERValue& lines = CircField(GetOperationBody(), bt::T163, 2);
    return kind == 1 ? (lines.IsPresent() ? static_cast<int>(lines.Items().size()) : 0) : -1;
}

// Decodes the line afresh on every call and hands ownership to the caller, so changes to the
// result do not reach the response. A bad index gives null instead of an exception.
std::unique_ptr<TXarRsrvDueData> TXarRsrvDueResponse::GetItem(int index) const
{
    if (index < 0 || index >= GetCount(1)) return nullptr;
    const TBERValue& line = CircField(GetOperationBody(), bt::T163, 2).Items()[static_cast<size_t>(index)];
    return std::make_unique<TXarRsrvDueData>(GetConnection(), line);
}

// ------------------------------------------------------------ reserve on/off

TXarRsrvOnOffRequest::TXarRsrvOnOffRequest(TObject* connection)
    : TXarCircRequest(connection, coRsrvOnOffRequest, bt::T166)
{
    // Gives all four fields written by SetText and SetField a starting value; -1 is used for
    // fields 1 and 4, 0 for field 3.
    SetCircInteger(*Field(1), -1);
    SetCircText(*Field(2), std::string());
    SetCircInteger(*Field(3), 0);
    SetCircInteger(*Field(4), -1);
}

void TXarRsrvOnOffRequest::SetText(int index, const std::string& text)
{
    if (index != 1) return;
    if (TBERValue* f = Field(2)) SetCircText(*f, text);
}

void TXarRsrvOnOffRequest::SetField(int index, int value)
{
    // Tag 2 is missing here because it holds the text written by SetText, so index 2 goes to tag 3
    // and index 3 to tag 4.
    static constexpr int kTags[] = {0, 1, 3, 4};
    if (index < 1 || index > 3) return;
    if (TBERValue* f = Field(kTags[index])) SetCircInteger(*f, value);
}

TXarRsrvOnOffResponse::TXarRsrvOnOffResponse(TObject* connection, TBERValue record)
    : TXarCircResponse(connection, std::move(record))
{
    RequireCircOperation(coRsrvOnOffResponse, "Create: PDU is not a circ Reserve On/Off Response");
    const TBERValue& body = GetOperationBody();
    SetSuccess(Int(body, bt::T167, 1, 0) != 0);
    SetDiagnostics(CircField(body, bt::T167, 6));
    SetMessages(CircField(body, bt::T167, 7));
}

int TXarRsrvOnOffResponse::GetField(int index) const
{
    // Skips tag 3, which GetText reads as text: index 2 reads tag 4 and index 3 reads tag 5. A
    // missing field or bad index gives -1.
    static constexpr int kTags[] = {0, 2, 4, 5};
    if (index < 1 || index > 3) return -1;
    return Int(GetOperationBody(), bt::T167, kTags[index], -1);
}

std::string TXarRsrvOnOffResponse::GetText(int index) const
{
    return index == 1 ? Str(GetOperationBody(), bt::T167, 3) : std::string();
}

// The entry wraps three parts: tag 1 is the state, tag 2 feeds the base class as an ordinary
// reserve item, and tag 3 lists the reserves. Item and reserves share one owner.
TXarRsrvOnOffItem::TXarRsrvOnOffItem(TObject* owner, const TBERValue& entry)
    : TXarReserveItem(owner, CircField(entry, bt::T164, 2)), State(Int(entry, bt::T164, 1, 0))
{
    reserves_ = ReservesOf(owner, CircField(entry, bt::T164, 3));
}

TXarRsrvOnOffItem::~TXarRsrvOnOffItem() = default;

int TXarRsrvOnOffItem::GetCount(int kind) const { return kind == 1 ? static_cast<int>(reserves_.size()) : -1; }

TXarReserveData* TXarRsrvOnOffItem::GetData(int index) const
{
    if (index < 0 || index >= static_cast<int>(reserves_.size()))
        throw ERangeError("TXarRsrvOnOffItem: Data out of range");
    return reserves_[static_cast<size_t>(index)].get();
}

TItemDataList& TXarRsrvOnOffItem::GetInfoLines(TItemDataList& list) const
{
    // Runs first so the item's own lines lead the list, and its exception for a missing connection
    // comes before any reserve lines are added.
    TXarReserveItem::GetInfoLines(list);
    for (const auto& reserve : reserves_) {
        // A pair with empty key and value separates each reserve from the lines before it.
        list.push_back(std::make_unique<TItemData>(std::string(), std::string()));
        Add(list, "CourseId", reserve->CourseId);
        Add(list, "CourseTitle", reserve->CourseTitle);
        Add(list, "SectionNo", reserve->SectionNumber);
        // A reserve without instructors shows an empty name rather than ending the list.
        Add(list, "InstructorName", reserve->GetCount(2) > 0 ? reserve->GetInstructor(0)->Name : std::string());
    }
    return list;
}

TXarRecCircRsrvOnOff::TXarRecCircRsrvOnOff(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // Only the messages are decoded here; entries stay in the record's data until GetEntry builds
    // them.
    messages_ = MessagesOf(CircField(GetData(), bt::T165, 2));
}

TXarRecCircRsrvOnOff::~TXarRecCircRsrvOnOff() = default;

int TXarRecCircRsrvOnOff::GetCount(int kind) const
{
    const TBERValue& entries = CircField(GetData(), bt::T165, 1);
    if (kind == 1) return entries.IsPresent() ? static_cast<int>(entries.Items().size()) : 0;
    if (kind == 2) return static_cast<int>(messages_.size());
    return -1;
}

// Builds a new entry on every call, owned by the caller, or returns null for a bad index. The
// entry names this record as its owner, so the record must outlive any use of the entry that looks
// up the connection.
std::unique_ptr<TXarRsrvOnOffItem> TXarRecCircRsrvOnOff::GetEntry(int index)
{
    if (index < 0 || index >= GetCount(1)) return nullptr;
    return std::make_unique<TXarRsrvOnOffItem>(
        this, CircField(GetData(), bt::T165, 1).Items()[static_cast<size_t>(index)]);
}

}  // namespace halvex
