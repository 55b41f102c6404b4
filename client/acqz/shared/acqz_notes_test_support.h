#pragma once
// Notes as the server sends them, for the tests of the notes windows.

#include <memory>
#include <vector>

#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "utilities/date_time.h"

namespace halvex::acq_notes_test {

inline TDateTime ServerNoteDate() { return EncodeDateTime(2026, 10, 5, 14, 30, 0, 0); }

inline TBERValue ServerNote(int id, const char* text, int priority, int kind, int transmit)
{
    TBERValue data = TBERValue::Sequence(ber_tables::T253);
    data[0] = CircZDateTimeValue(ServerNoteDate());
    data[1] = TBERValue::Integer(id);
    data[2] = TBERValue::Text(text);
    data[3] = TBERValue::Integer(priority);
    if (kind >= 0) data[4] = TBERValue::Integer(kind);
    data[5] = TBERValue::Integer(transmit);
    return data;
}

// Through the codec, as a reply brings them.
inline std::unique_ptr<TXarAcqzAttachedNotes> ServerNotes(std::vector<TBERValue> own,
                                                          std::vector<TBERValue> family = {})
{
    TBERValue data = TBERValue::Sequence(ber_tables::T254);
    if (!own.empty()) data[0] = TBERValue::SequenceOf(std::move(own));
    if (!family.empty()) data[1] = TBERValue::SequenceOf(std::move(family));
    const TTagEntry entry{16, 0, false, TTagKind::TTbSeq, false, &ber_tables::T254, nullptr, 0, 0};
    const TBERValue wire = DecodeValue(EncodeValue(data, entry), entry);
    return std::make_unique<TXarAcqzAttachedNotes>(&wire);
}

// An order's notes: a priority note and an older plain one, and a family
// priority note of its vendor.
inline std::unique_ptr<TXarAcqzAttachedNotes> OrderNotes()
{
    return ServerNotes({ServerNote(1, "Rush order", 1, 1, 1), ServerNote(2, "Check the invoice", 0, 1, 0)},
                       {ServerNote(9, "Vendor closed in July", 1, 2, 0)});
}

}  // namespace halvex::acq_notes_test
