/*
 * Decodes acquisitions notes from their wire form, holds them in editable lists and encodes them
 * again for saving. Each list owns its notes, and the attached notes own one list that exists from
 * construction and one that may be absent. Adding or updating a note marks it changed, stamps it
 * with today's date and files it through one shared insert, which keeps the grouping by priority.
 * The changed mark later decides whether date and id are written.
 */
#include "client/acqz/shared/acqz_notes.h"

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr size_t kNoteDate = 0, kNoteId = 1, kNoteText = 2, kNotePriority = 3, kNoteKind = 4, kNoteTransmit = 5;
constexpr size_t kOwnNotes = 0, kFamilyNotes = 1;

// Gives nullptr both for a chain element too short to have the slot and for a slot left absent, so
// readers need one test per field.
const TBERValue* NoteSlot(const TBERValue& data, size_t slot)
{
    return slot < data.GetCount() && data[slot].IsPresent() ? &data[slot] : nullptr;
}

struct TKindName {
    const char* Key;
    const char* Text;
};

// Indexed by kind minus one, so the order must follow the kind numbers: kind 3 reads entry 2,
// "Receipt".
const TKindName kKindNames[] = {
    {"POHeaderNote", "Order"},     {"PODetailNote", "Order Line Item"}, {"ReceiptNote", "Receipt"},
    {"InvoiceNote", "Invoice"},    {"InvoiceDetailNote", "Invoice Line Item"},
    {"PaymentNote", "Payment"},    {"CreditNote", "Credit"},
};

}  // namespace

TXarAcqzNoteRecord::TXarAcqzNoteRecord(const TBERValue* data)
{
    if (!data) throw EInvalidPointer("TXarAcqzNoteRecord: nil constructor data");
    // A field that was not sent keeps its default from the class, for example -1 for the id and
    // the kind.
    if (const TBERValue* date = NoteSlot(*data, kNoteDate)) NoteDate = CircZDateTime(*date);
    if (const TBERValue* id = NoteSlot(*data, kNoteId)) NoteId = static_cast<int32_t>(id->GetInt());
    if (const TBERValue* text = NoteSlot(*data, kNoteText)) Text = text->GetText();
    if (const TBERValue* priority = NoteSlot(*data, kNotePriority)) Priority = priority->GetInt() > 0;
    if (const TBERValue* kind = NoteSlot(*data, kNoteKind)) Kind = static_cast<int32_t>(kind->GetInt());
    if (const TBERValue* transmit = NoteSlot(*data, kNoteTransmit)) TransmitToVendor = transmit->GetInt() > 0;
}

std::unique_ptr<TXarAcqzNoteRecord> TXarAcqzNoteRecord::CreateCopy(const TXarAcqzNoteRecord* source)
{
    std::unique_ptr<TXarAcqzNoteRecord> copy(new TXarAcqzNoteRecord());
    if (!source) return copy;
    *copy = *source;
    // The assignment above copied the mark too. Cleared here, the copy is written with its date
    // and id again; a caller that needs the mark must restore it.
    copy->Changed = false;
    return copy;
}

TBERValue TXarAcqzNoteRecord::ToProtocol(bool includeTransmit) const
{
    TBERValue data = TBERValue::Sequence(ber_tables::T253);
    if (!Changed) {
        if (NoteDate != 0) data[kNoteDate] = CircZDateTimeValue(NoteDate);
        if (NoteId != -1) data[kNoteId] = TBERValue::Integer(NoteId);
    }
    data[kNoteText] = TBERValue::Text(Text);
    data[kNotePriority] = TBERValue::Integer(Priority ? 1 : 0);
    if (includeTransmit) data[kNoteTransmit] = TBERValue::Integer(TransmitToVendor ? 1 : 0);
    return data;
}

std::string GetNoteKindName(const TXarAcqzNoteRecord& note)
{
    // Also catches the default kind of -1, which notes made by AddNote keep, before it is used as
    // an index.
    if (note.Kind < 1 || note.Kind > static_cast<int32_t>(std::size(kKindNames))) return {};
    const TKindName& name = kKindNames[note.Kind - 1];
    const std::string translated = TranslateMessage("TXarAcqzNoteRecord", name.Key);
    return translated.empty() ? name.Text : translated;
}

TXarAcqzNoteList::TXarAcqzNoteList(const TBERValue* chain)
{
    if (!chain || !chain->IsPresent()) return;
    for (const TBERValue& data : chain->Items()) notes_.push_back(std::make_unique<TXarAcqzNoteRecord>(&data));
}

std::unique_ptr<TXarAcqzNoteList> TXarAcqzNoteList::CreateCopy(const TXarAcqzNoteList& source)
{
    auto copy = std::make_unique<TXarAcqzNoteList>();
    for (const auto& note : source.notes_) copy->notes_.push_back(TXarAcqzNoteRecord::CreateCopy(note.get()));
    return copy;
}

TXarAcqzNoteRecord& TXarAcqzNoteList::GetNote(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("TXarAcqzNotes: Data out of range");
    return *notes_[static_cast<size_t>(index)];
}

// Stops at the first plain note, so in a list read from the server priority notes may still follow
// that position.
int TXarAcqzNoteList::FirstNonPriorityIndex() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (!notes_[static_cast<size_t>(i)]->Priority) return i;
    return GetCount();
}

void TXarAcqzNoteList::Insert(std::unique_ptr<TXarAcqzNoteRecord> note)
{
    // With two priority notes and one plain note, a new priority note lands at 0 and a new plain
    // one at 2, ahead of the older plain note.
    const int at = note->Priority ? 0 : FirstNonPriorityIndex();
    notes_.insert(notes_.begin() + at, std::move(note));
}

void TXarAcqzNoteList::AddNote(const std::string& text, bool priority, bool transmit)
{
    std::unique_ptr<TXarAcqzNoteRecord> note(new TXarAcqzNoteRecord());
    note->Text = text;
    note->Priority = priority;
    note->TransmitToVendor = transmit;
    note->NoteDate = Date();
    note->Changed = true;
    Insert(std::move(note));
}

int TXarAcqzNoteList::UpdateNote(bool priority, int index)
{
    // Called only for its range check, which must throw before anything is moved out of the list.
    GetNote(index);
    std::unique_ptr<TXarAcqzNoteRecord> note = std::move(notes_[static_cast<size_t>(index)]);
    // The emptied slot has to go before Insert, which walks the list and would dereference the
    // null pointer left in it. The note object itself stays at its address, as only its owner
    // moves.
    notes_.erase(notes_.begin() + index);
    note->Priority = priority;
    note->NoteDate = Date();
    note->Changed = true;
    Insert(std::move(note));
    return index;
}

void TXarAcqzNoteList::DeleteNote(int index)
{
    if (index < 0 || index >= GetCount()) throw ERangeError("TXarAcqzNoteList: Index out of range.");
    notes_.erase(notes_.begin() + index);
}

TXarAcqzAttachedNotes::TXarAcqzAttachedNotes(const TBERValue* data)
{
    const TBERValue* own = data && data->IsPresent() ? NoteSlot(*data, kOwnNotes) : nullptr;
    const TBERValue* family = data && data->IsPresent() ? NoteSlot(*data, kFamilyNotes) : nullptr;
    // Created even when no own notes were sent, because GetNotes and the print methods dereference
    // it unchecked. The family list stays nullptr so that "not sent" can be told from an empty
    // list.
    notes_ = std::make_unique<TXarAcqzNoteList>(own);
    if (family) familyNotes_ = std::make_unique<TXarAcqzNoteList>(family);
}

std::unique_ptr<TXarAcqzAttachedNotes> TXarAcqzAttachedNotes::CreateCopy(const TXarAcqzAttachedNotes& source)
{
    auto copy = std::make_unique<TXarAcqzAttachedNotes>();
    copy->notes_ = TXarAcqzNoteList::CreateCopy(*source.notes_);
    if (source.familyNotes_) copy->familyNotes_ = TXarAcqzNoteList::CreateCopy(*source.familyNotes_);
    return copy;
}

}  // namespace halvex
