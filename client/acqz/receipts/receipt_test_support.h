/*
 * Builds receipts as BER values and turns them into the records the tests work on. Copies, groups
 * and notes are put into lines by the test, and lines go into a receipt body, which can take a
 * trip through the encoder before Receipt wraps it in a record. The builders fill a basic set of
 * elements and leave the others absent, so a test adds the optional ones it needs before it nests
 * the value. Raised turns an expected exception into text that can be compared.
 */
#pragma once
// Receipts as the server sends them, for the tests of the receipt files.

#include <string>
#include <vector>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "utilities/exceptions.h"

namespace halvex::receipt_test {

// Element n of a receipt table.
constexpr size_t Slot(int element) { return static_cast<size_t>(element - 1); }

// The quantity fills elements 1 and 12 alike. A test that needs the two to differ must overwrite
// one afterwards.
inline TBERValue CopyElement(int quantity, int status, int copyRef)
{
    TBERValue copy = TBERValue::Sequence(ber_tables::T283);
    copy[Slot(1)] = TBERValue::Integer(quantity);
    copy[Slot(2)] = TBERValue::Integer(status);
    copy[Slot(3)] = CircZDateTimeValue(EncodeDateTime(2026, 5, 4, 0, 0, 0, 0));
    copy[Slot(4)] = TBERValue::Boolean(false);
    copy[Slot(5)] = TBERValue::Integer(1);
    copy[Slot(6)] = TBERValue::Integer(copyRef);
    copy[Slot(12)] = TBERValue::Integer(quantity);
    copy[Slot(15)] = TBERValue::Boolean(false);
    return copy;
}

// Ordered comes before distributed, and the group last: (10000, 2, 0, 3) is library 10000 in group
// 3 with two ordered and none distributed.
inline TBERValue GroupElement(int library, int ordered, int distributed, int group)
{
    TBERValue entry = TBERValue::Sequence(ber_tables::T274);
    entry[0] = TBERValue::Integer(library);
    entry[1] = TBERValue::Integer(ordered);
    entry[2] = TBERValue::Integer(distributed);
    entry[3] = TBERValue::Integer(group);
    return entry;
}

inline TBERValue VolumeElement(const std::string& designation, int ordered, int received)
{
    TBERValue part = TBERValue::Sequence(ber_tables::T260);
    part[0] = TBERValue::Text(designation);
    part[1] = TBERValue::Integer(ordered);
    part[2] = TBERValue::Integer(received);
    part[7] = TBERValue::Boolean(false);
    return part;
}

// Attached notes of one own note, a priority note sent to the vendor.
inline TBERValue NotesElement(const char* text)
{
    TBERValue note = TBERValue::Sequence(ber_tables::T253);
    note[0] = CircZDateTimeValue(EncodeDateTime(2026, 5, 4, 9, 0, 0, 0));
    note[1] = TBERValue::Integer(1);
    note[2] = TBERValue::Text(text);
    note[3] = TBERValue::Integer(1);
    note[5] = TBERValue::Integer(1);
    TBERValue notes = TBERValue::Sequence(ber_tables::T254);
    // Only the first list, the own notes, is filled, so a line or copy with this value has no
    // family notes.
    notes[0] = TBERValue::SequenceOf({note});
    return notes;
}

// A line with only the elements the server always sends.
inline TBERValue LineElement(int number, int ordered)
{
    TBERValue line = TBERValue::Sequence(ber_tables::T284);
    line[Slot(1)] = TBERValue::Integer(number);
    line[Slot(3)] = TBERValue::Integer(ordered);
    line[Slot(4)] = TBERValue::Integer(1);
    line[Slot(6)] = TBERValue::Text("Title " + std::to_string(number));
    line[Slot(7)] = TBERValue::Integer(1);
    line[Slot(12)] = TBERValue::Integer(0);
    line[Slot(13)] = TBERValue::Boolean(false);
    line[Slot(22)] = TBERValue::Integer(900 + number);
    line[Slot(27)] = TBERValue::Boolean(false);
    return line;
}

// The vendor id is fixed at 3, and the order number text is made from the id: 501 gives "AB /
// 501".
inline TBERValue ReceiptElement(int poId, std::vector<TBERValue> lines)
{
    TBERValue body = TBERValue::Sequence(ber_tables::T285);
    body[Slot(1)] = TBERValue::Integer(poId);
    body[Slot(2)] = TBERValue::Integer(3);
    body[Slot(3)] = TBERValue::SequenceOf(std::move(lines));
    body[Slot(4)] = TBERValue::Text("AB / " + std::to_string(poId));
    body[Slot(6)] = TBERValue::Integer(0);
    body[Slot(7)] = TBERValue::Integer(10000);
    return body;
}

inline const TTagEntry& ReceiptEntry() { return FindExternalType(kReceiptSyntax)->Content; }

// Encodes and decodes with the same table entry, so a value that doesn't fit the receipt's table
// shows up here and not in the record.
inline TBERValue OverTheWire(const TBERValue& body)
{
    return DecodeValue(EncodeValue(body, ReceiptEntry()), ReceiptEntry());
}

inline TPartialPtr<TXarRecAcqzReceipt> Receipt(TBERValue body)
{
    return MakePartial<TXarRecAcqzReceipt>(kReceiptSyntax, std::move(body));
}

// Gives the message of the exception, or a fixed text when none came, so a missing exception fails
// as a plain mismatch. Exceptions not derived from Exception pass through to the test.
template <class F>
std::string Raised(F run)
{
    try {
        run();
    } catch (const Exception& e) {
        return e.what();
    }
    return "nothing raised";
}

}  // namespace halvex::receipt_test
