// The notes of acquisitions objects: what a note read from the server
// writes back before and after an edit, where new and edited notes go, the
// attached notes' shapes and copies, the kinds' names, and the request's
// note chain.
#include "client/acqz/shared/acqz_notes.h"

#include <gtest/gtest.h>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Builds one note as a protocol sequence: date, id, text, priority, kind, transmit at positions 0
// to 5. A negative kind or transmit leaves that element absent, which is not the same as a 0 that
// is present.
TBERValue Note(int id, const char* text, int priority, int kind, int transmit)
{
    TBERValue data = TBERValue::Sequence(bt::T253);
    data[0] = CircZDateTimeValue(EncodeDateTime(2026, 10, 5, 14, 30, 0, 0));
    data[1] = TBERValue::Integer(id);
    data[2] = TBERValue::Text(text);
    data[3] = TBERValue::Integer(priority);
    if (kind >= 0) data[4] = TBERValue::Integer(kind);
    if (transmit >= 0) data[5] = TBERValue::Integer(transmit);
    return data;
}

// The notes element as the codec reads it.
TBERValue Attached(std::vector<TBERValue> own, std::vector<TBERValue> family, bool withFamily)
{
    // An empty own list leaves element 0 absent, while the family element depends on withFamily,
    // so a family list that is present but empty can be built too.
    TBERValue data = TBERValue::Sequence(bt::T254);
    if (!own.empty()) data[0] = TBERValue::SequenceOf(std::move(own));
    if (withFamily) data[1] = TBERValue::SequenceOf(std::move(family));
    const TTagEntry entry{16, 0, false, TTagKind::TTbSeq, false, &bt::T254, nullptr, 0, 0};
    // Encoding and decoding again gives the tests a value with the shape the codec produces,
    // including how absent elements come out, instead of the one put together by hand.
    return DecodeValue(EncodeValue(data, entry), entry);
}

// Joins the texts with commas, as in "P1,P2,N1", so one comparison covers order and count.
std::string Texts(const TXarAcqzNoteList& list)
{
    std::string texts;
    for (int i = 0; i < list.GetCount(); ++i) texts += (i ? "," : "") + list.GetNote(i).Text;
    return texts;
}

// Follows one note through reading, writing back untouched, and writing back after an edit. Only
// the untouched one names the server's record by id.
TEST(AcqzNotesTest, AnUntouchedNoteGoesBackWithItsIdAndDateAnEditedOneWithout)
{
    const TBERValue data = Attached({Note(5, "Ship by air", 0, 2, 1)}, {}, false);
    TXarAcqzAttachedNotes notes(&data);
    TXarAcqzNoteRecord& note = notes.GetNotes().GetNote(0);
    EXPECT_EQ(note.NoteId, 5);
    EXPECT_EQ(note.NoteDate, EncodeDateTime(2026, 10, 5, 14, 30, 0, 0));
    EXPECT_EQ(note.Kind, 2);
    EXPECT_TRUE(note.TransmitToVendor);
    EXPECT_FALSE(note.Priority);
    EXPECT_FALSE(note.Changed);

    TBERValue wire = note.ToProtocol(true);
    EXPECT_TRUE(wire[0].IsPresent());
    EXPECT_EQ(wire[1].GetInt(), 5);
    EXPECT_FALSE(wire[4].IsPresent());  // the kind is never written back
    EXPECT_EQ(wire[5].GetInt(), 1);
    // The argument of ToProtocol decides whether the transmit element is written at all; with
    // false it is absent even though the note's own flag is true.
    EXPECT_FALSE(note.ToProtocol(false)[5].IsPresent());

    note.Text = "Ship by sea";
    // Setting Text alone does not finish an edit: UpdateNote takes the new priority and the index,
    // and after it the note has today's date and goes out without id and date.
    notes.GetNotes().UpdateNote(false, 0);
    // Fetched again by index, because UpdateNote can move the record within the list.
    wire = notes.GetNotes().GetNote(0).ToProtocol(false);
    EXPECT_FALSE(wire[0].IsPresent());
    EXPECT_FALSE(wire[1].IsPresent());
    EXPECT_EQ(wire[2].GetText(), "Ship by sea");
    // A plain note still writes its priority, as a 0 that is present.
    EXPECT_EQ(wire[3].GetInt(), 0);
    EXPECT_EQ(notes.GetNotes().GetNote(0).NoteDate, Date());
}

// One list goes through all the steps, so each expected order builds on the one before it.
TEST(AcqzNotesTest, NewAndEditedNotesGoAfterThePriorityNotesAheadOfOlderOnes)
{
    const TBERValue data = Attached({Note(1, "P1", 1, 1, -1), Note(2, "P2", 1, 1, -1), Note(3, "N1", 0, 1, -1)}, {},
                                    false);
    TXarAcqzAttachedNotes notes(&data);
    TXarAcqzNoteList& list = notes.GetNotes();
    // With P1, P2, N1 the first plain note is at index 2, which is where AddNote puts the next
    // plain one.
    EXPECT_EQ(list.FirstNonPriorityIndex(), 2);
    list.AddNote("N2", false, false);
    EXPECT_EQ(Texts(list), "P1,P2,N2,N1");
    list.AddNote("P3", true, true);
    EXPECT_EQ(Texts(list), "P3,P1,P2,N2,N1");
    EXPECT_TRUE(list.GetNote(0).Changed);
    // A note made here has neither an id nor a kind from the server; -1 stands for both.
    EXPECT_EQ(list.GetNote(0).NoteId, -1);
    EXPECT_EQ(list.GetNote(0).Kind, -1);
    // An edited note made a priority one moves to the top, one no longer priority after them.
    EXPECT_EQ(list.UpdateNote(true, 4), 4);
    // N1 was last, at index 4, and went to index 0 when it became a priority note.
    EXPECT_EQ(Texts(list), "N1,P3,P1,P2,N2");
    // Index 1 is P3. Taken out, it leaves N1, P1, P2, N2 with the first plain note at index 3, and
    // P3 goes in there, ahead of N2.
    list.UpdateNote(false, 1);
    EXPECT_EQ(Texts(list), "N1,P1,P2,P3,N2");
    list.DeleteNote(0);
    EXPECT_EQ(Texts(list), "P1,P2,P3,N2");

    TXarAcqzNoteList empty;
    EXPECT_EQ(empty.FirstNonPriorityIndex(), 0);
    TXarAcqzNoteList priorities;
    priorities.AddNote("A", true, false);
    priorities.AddNote("B", true, false);
    // With priority notes only, the result equals the count, so it is a place to insert at and not
    // always the index of a note.
    EXPECT_EQ(priorities.FirstNonPriorityIndex(), 2);
    EXPECT_EQ(Texts(priorities), "B,A");

    try {
        // Four notes are left, so 4 is the first index past the end.
        list.GetNote(4);
        // Without this line a call that did not throw would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TXarAcqzNotes: Data out of range");
    }
    try {
        list.DeleteNote(-1);
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
        // GetNote and DeleteNote both throw ERangeError, but with different class names and
        // wording in the text.
        EXPECT_STREQ(e.what(), "TXarAcqzNoteList: Index out of range.");
    }
    EXPECT_THROW(TXarAcqzNoteRecord(nullptr), EInvalidPointer);
}

TEST(AcqzNotesTest, AttachedNotesAndTheirCopiesKeepTheirShape)
{
    // The own list exists even with no data behind it, so GetNotes can return a reference; the
    // family list may be missing and is a pointer that can be nullptr.
    const TXarAcqzAttachedNotes none;
    EXPECT_EQ(none.GetNotes().GetCount(), 0);
    EXPECT_EQ(none.GetFamilyNotes(), nullptr);
    const auto noneCopy = TXarAcqzAttachedNotes::CreateCopy(none);
    EXPECT_EQ(noneCopy->GetNotes().GetCount(), 0);
    EXPECT_EQ(noneCopy->GetFamilyNotes(), nullptr);

    const TBERValue data = Attached({Note(1, "Own", 0, 2, -1)}, {Note(9, "From the order", 1, 1, -1)}, true);
    TXarAcqzAttachedNotes notes(&data);
    ASSERT_NE(notes.GetFamilyNotes(), nullptr);
    EXPECT_EQ(GetNoteKindName(notes.GetFamilyNotes()->GetNote(0)), "Order");
    // The new note goes in at index 0, ahead of the plain "Own", and is marked as changed in the
    // source.
    notes.GetNotes().AddNote("Changed here", false, false);
    const auto copy = TXarAcqzAttachedNotes::CreateCopy(notes);
    ASSERT_EQ(copy->GetNotes().GetCount(), 2);
    // The copy starts with no note marked, even the one just added to the source; a caller that
    // needs the marks has to carry them over.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(copy->GetNotes().GetNote(i).Changed);
    ASSERT_NE(copy->GetFamilyNotes(), nullptr);
    EXPECT_EQ(copy->GetFamilyNotes()->GetNote(0).Text, "From the order");
    // The copy has records of its own, so writing to it does not reach the source.
    copy->GetNotes().GetNote(0).Text = "copy only";
    EXPECT_EQ(notes.GetNotes().GetNote(0).Text, "Changed here");
}

TEST(AcqzNotesTest, KindNamesFollowTheLanguageTable)
{
    // Kind 3 has a name; 8 and 0 have none and give an empty string instead of an error.
    const TBERValue data = Attached({Note(1, "a", 0, 3, -1), Note(2, "b", 0, 8, -1), Note(3, "c", 0, 0, -1)}, {},
                                    false);
    const TXarAcqzAttachedNotes notes(&data);
    EXPECT_EQ(GetNoteKindName(notes.GetNotes().GetNote(0)), "Receipt");
    EXPECT_EQ(GetNoteKindName(notes.GetNotes().GetNote(1)), "");
    EXPECT_EQ(GetNoteKindName(notes.GetNotes().GetNote(2)), "");
    SetMessageTranslator([](const std::string& section, const std::string& key, const std::string&) {
        return section == "TXarAcqzNoteRecord" && key == "ReceiptNote" ? std::string("Réception") : std::string();
    });
    // The same record now gives another name, so the name is looked up on each call and not kept
    // in the note.
    EXPECT_EQ(GetNoteKindName(notes.GetNotes().GetNote(0)), "Réception");
    // The translator is set outside the fixture-less test and would stay for the tests that run
    // after this one.
    SetMessageTranslator(nullptr);
}

TEST(AcqzNotesTest, TheRequestCarriesTheOwnNotesOnly)
{
    const TBERValue data = Attached({Note(1, "Own", 0, 2, 1)}, {Note(9, "Family", 1, 1, -1)}, true);
    const TXarAcqzAttachedNotes notes(&data);
    std::unique_ptr<TAcqNoteChain> chain;
    BuildNoteLines(chain, &notes, true);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->Notes.size(), 1u);
    EXPECT_EQ(chain->Notes[0][2].GetText(), "Own");
    EXPECT_EQ(chain->Notes[0][5].GetInt(), 1);
    // The family note is in neither list of the chain.
    EXPECT_TRUE(chain->Second.empty());

    const TXarAcqzAttachedNotes empty;
    // The chain still holds the note from the call above; without own notes BuildNoteLines resets
    // it to nullptr instead of leaving the old content.
    BuildNoteLines(chain, &empty, false);
    EXPECT_EQ(chain, nullptr);
}

}  // namespace
}  // namespace halvex
