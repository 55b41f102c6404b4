// Course reserve records and messages: the reserve record's lists and their
// ownership, instructors' names, the request data objects and request
// fields, the responses' fields and refusals, and the information lines of
// reserve items, on/off items and due lines.

#include <gtest/gtest.h>

#include <functional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/ovel_request.h"
#include "client/parameters/current_connection_test_util.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

namespace bt = ber_tables;

// Yields a reference into the sequence, so a test sets a field by assigning to the call; the tag,
// not a position, picks the field in the given table.
TBERValue& ReserveF(TBERValue& seq, const TTagTable& table, int tag) { return CircFieldForWrite(seq, table, tag); }
TBERValue ReserveText(const std::string& text) { return TBERValue::Text(text, TTagKind::TTbPChar); }

// Encodes the request and decodes the bytes again, so the checks see what goes over the wire and
// not the value the request holds. The body comes back by value; a check that reads a field
// straight off the call has to finish within that one expression, as the loops below do.
TBERValue ReserveSentBody(TXarPDU& request)
{
    // One static holds the latest decoded PDU, and the next call overwrites it.
    static TBERValue decoded;
    decoded = DecodePDU(request.Encode());
    return PrivateOperationRecordOf(decoded);
}

// Wraps a body as a private circulation PDU with the given operation and sends it through encoding
// and decoding, so the response constructors get a decoded record like the one a server reply
// yields.
TBERValue ReserveReply(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

// Builds an item whose only text with content is the barcode. The information lines test counts on
// this when it expects no title line.
TBERValue ReserveItemValue(const std::string& barcode)
{
    TBERValue item = TBERValue::Sequence(bt::T153);
    ReserveF(item, bt::T153, 1) = ReserveText(barcode);
    // Each number equals its own tag, so a value read from the wrong field shows at once; 13 can
    // only have come from [13]. Tag 10 is the exception: it gets 1, which the lines later show as
    // "Yes".
    for (int tag : {4, 8, 10, 13, 14, 15, 23}) ReserveF(item, bt::T153, tag) = TBERValue::Integer(tag == 10 ? 1 : tag);
    ReserveF(item, bt::T153, 5) = ReserveText("");
    // The tag doubles as the day of the month: [6] is 6 March, [7] is 7 March and [16] is 16 March
    // 2026, each at 08:00.
    for (int tag : {6, 7, 16}) ReserveF(item, bt::T153, tag) = CircDateAndTimeValue(EncodeDateTime(2026, 3, tag, 8, 0, 0, 0));
    return item;
}

// Derives everything from the id: 1 gives course "C-1", title "Course 1" and a single item with
// barcode "I1". The section number stays absent. An empty list of names gives an instructor list
// that is present but has no entries.
TBERValue ReserveValue(int id, const std::vector<std::string>& instructors)
{
    TBERValue reserve = TBERValue::Sequence(bt::T155);
    ReserveF(reserve, bt::T155, 1) = TBERValue::Integer(id);
    ReserveF(reserve, bt::T155, 2) = ReserveText("C-" + std::to_string(id));
    ReserveF(reserve, bt::T155, 3) = ReserveText("Course " + std::to_string(id));
    std::vector<TBERValue> people;
    for (const std::string& name : instructors) {
        TBERValue person = TBERValue::Sequence(bt::T154);
        // These two are set by position, not by tag: 0 is the identifier and 1 the name. "A"
        // becomes identifier "id-A" with name "A".
        person[0] = ReserveText("id-" + name);
        person[1] = ReserveText(name);
        people.push_back(std::move(person));
    }
    ReserveF(reserve, bt::T155, 4) = TBERValue::SequenceOf(std::move(people));
    ReserveF(reserve, bt::T155, 7) = TBERValue::SequenceOf({ReserveItemValue("I" + std::to_string(id))});
    return reserve;
}

// Leaves [3] and the messages out on purpose of the checks: the record must read them as an empty
// second text and a message count of 0. The reserves go into [5] in the order given, which is the
// order GetData indexes.
TPartialPtr<TXarRecCircReserve> ReserveRecord(std::vector<TBERValue> reserves)
{
    TBERValue record = TBERValue::Sequence(bt::T156);
    ReserveF(record, bt::T156, 1) = TBERValue::Integer(210);
    ReserveF(record, bt::T156, 2) = ReserveText("key");
    ReserveF(record, bt::T156, 4) = TBERValue::Integer(1);
    ReserveF(record, bt::T156, 5) = TBERValue::SequenceOf(std::move(reserves));
    return MakePartial<TXarRecCircReserve>(kCircReserveSyntax, std::move(record));
}

std::string ReserveLineValue(const TItemDataList& lines, const std::string& caption)
{
    for (const auto& line : lines)
        if (line->Caption == caption) return line->Value;
    return "<none>";
}

// A connection as the reserve classes find it: an object that is a parameter connection.
class TReserveFakeLink : public TObject, public testing_parameters::TFakeConnection {};

class ReserveMessages : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each test.
    static void SetUpTestSuite() { RegisterCirculationClasses(); }
};

// Follows one reserve out of the record, back in, out again and past the record's end, checking at
// each stop who owns it and its items.
TEST_F(ReserveMessages, TheRecordHandsOutAndTakesBackReserves)
{
    auto record = ReserveRecord({ReserveValue(1, {"A", "B"}), ReserveValue(2, {})});
    EXPECT_EQ(record->GetCount(1), 210);
    EXPECT_EQ(record->GetCount(2), 2);
    EXPECT_EQ(record->GetCount(3), 0);
    EXPECT_EQ(record->GetCount(4), -1);
    EXPECT_EQ(record->GetText(1), "key");
    EXPECT_EQ(record->GetText(2), "");
    EXPECT_TRUE(record->IsActive(1));
    EXPECT_FALSE(record->IsActive(2));
    // A bare carriage return joins the names, with no line feed and none after the last name.
    EXPECT_EQ(record->GetData(0)->GetInstructorNames(), "A\rB");
    EXPECT_EQ(record->GetData(1)->GetInstructorNames(), "");
    // The item's owner is the record itself, not the reserve that holds it; the item finds its
    // connection through that owner.
    EXPECT_EQ(record->GetData(0)->GetItem(0)->GetOwner(), record.get());

    // Removing index 0 closes the gap, so the reserve with id 2 moves from index 1 to index 0.
    std::unique_ptr<TXarReserveData> removed = record->RemoveData(0);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(record->GetCount(2), 1);
    EXPECT_EQ(record->GetData(0)->ReserveId, 2);
    // AddData appends, so the order is now id 2, then id 1. The next check shows that the
    // reserve's items are handed to the record again along with the reserve.
    record->AddData(std::move(removed));
    EXPECT_EQ(record->GetData(1)->ReserveId, 1);
    EXPECT_EQ(record->GetData(1)->GetItem(0)->GetOwner(), record.get());
    // The replacement takes the place of id 2 at index 0 and leaves id 1 at index 1, which is why
    // the next removal asks for index 1.
    record->ReplaceData(0, std::make_unique<TXarReserveData>(nullptr, ReserveValue(3, {"C"})));
    EXPECT_EQ(record->GetData(0)->ReserveId, 3);
    // The reserve has to leave the record before the reset; one still inside would be destroyed
    // with it.
    std::unique_ptr<TXarReserveData> kept = record->RemoveData(1);
    record.reset();
    // The record is gone; the reserve it gave away lives on without leading back to it.
    EXPECT_EQ(kept->CourseId, "C-1");
    // Both links must be cut, the reserve's and its items'. An item that still pointed to the
    // record would follow a dangling pointer when asked for its connection.
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(kept->GetItem(0)->GetConnection(), nullptr);
    EXPECT_EQ(kept->GetItem(0)->ItemBarcode, "I1");
}

// Guards the border between the array for tags 18 to 21 and the separate field for tag 22.
TEST_F(ReserveMessages, TheLinkAddressIsFieldTwentyTwoAndTheFourTextsStayApart)
{
    TBERValue value = ReserveItemValue("I1");
    for (int tag = 18; tag <= 21; ++tag) ReserveF(value, bt::T153, tag) = ReserveText("text " + std::to_string(tag));
    // Built before [22] is set, so it covers the absent address; the second item, built from the
    // same value afterwards, covers the present one.
    TXarReserveItem without(nullptr, value);
    EXPECT_EQ(without.LinkAddress, "");
    // This text is written without the TTbPChar kind the other texts use, and the item reads it
    // all the same.
    ReserveF(value, bt::T153, 22) = TBERValue::Text("https://example.org/list");
    TXarReserveItem with(nullptr, value);
    EXPECT_EQ(with.LinkAddress, "https://example.org/list");
    // The array index is the tag less 18, so [18] is at 0 and [21] at 3.
    EXPECT_EQ(with.Texts18To21[0], "text 18");
    EXPECT_EQ(with.Texts18To21[3], "text 21");
}

// Checks the exact text of each refusal, then that the refused calls changed nothing in the
// reserve's item list.
TEST_F(ReserveMessages, OutOfRangeIndexesRaiseTheirTexts)
{
    auto record = ReserveRecord({ReserveValue(1, {})});
    TXarReserveData* data = record->GetData(0);
    TXarReserveReqListData course;
    course.AddInstructor("x");
    // The lambdas capture by reference and run in the loop below, so the record, the reserve and
    // the course must outlive this table. The reserve has one item and no instructors, the course
    // one instructor; index 1 is thus the first one past the end for items and for the course, and
    // index 0 already is for the reserve's instructors.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { record->GetData(1); }, "TXarRecCircReserve: Data out of range"},
        {[&] { record->GetData(-1); }, "TXarRecCircReserve: Data out of range"},
        {[&] { record->RemoveData(1); }, "TXarRecCircReserve: Data out of range"},
        {[&] { data->GetItem(1); }, "TXarReserveData: Item out of range"},
        {[&] { data->DeleteItem(1); }, "TXarReserveData: Item out of range"},
        {[&] { data->GetInstructor(0); }, "TXarReserveData: Instructor out of range"},
        {[&] { course.GetInstructor(1); }, "TXarReserveReqListData: Instructor out of range"},
    };
    for (const auto& [call, text] : cases) {
        try {
            call();
            // Reached only when the call returns normally. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << text;
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.what(), text);
        }
    }
    // Inserting at 0 puts the new item before "I1", and adding puts the other one after it:
    // "first", "I1", "last". The count of 3 also shows that the refused DeleteItem above took
    // nothing away.
    data->InsertItem(0, std::make_unique<TXarReserveItem>(nullptr, ReserveItemValue("first")));
    data->AddItem(std::make_unique<TXarReserveItem>(nullptr, ReserveItemValue("last")));
    ASSERT_EQ(data->GetCount(1), 3);
    EXPECT_EQ(data->GetItem(0)->ItemBarcode, "first");
    // Removes "I1" from the middle, so "last" moves from index 2 to index 1.
    data->DeleteItem(1);
    EXPECT_EQ(data->GetItem(1)->ItemBarcode, "last");
    EXPECT_EQ(data->GetCount(3), -1);
}

// Covers the three request classes: first what a fresh request sends, then how empty texts, 0
// dates and -1 numbers decide between a field that is sent and one that is left out.
TEST_F(ReserveMessages, RequestsSendTheirDefaultsAndTheDataGiven)
{
    TXarReserveRequest request(nullptr);
    TBERValue fresh = ReserveSentBody(request);
    EXPECT_EQ(CircField(fresh, bt::T159, 1).GetInt(), -1);
    EXPECT_EQ(CircText(CircField(fresh, bt::T159, 2)), "");
    EXPECT_EQ(CircField(fresh, bt::T159, 3).GetInt(), 0);
    EXPECT_EQ(CircField(fresh, bt::T159, 4).GetInt(), -1);
    EXPECT_EQ(CircField(fresh, bt::T159, 6).GetInt(), 0);
    EXPECT_FALSE(CircField(fresh, bt::T159, 7).IsPresent());
    EXPECT_FALSE(CircField(fresh, bt::T159, 8).IsPresent());

    TXarReserveReqListData course;
    // An empty course identifier is still sent while an empty section number is dropped. The title
    // is not set at all, yet is expected on the wire as well.
    course.SetText(1, "");
    course.SetText(3, "");
    course.AddInstructor("I-1");
    course.AddInstructor("I-2");
    EXPECT_EQ(course.GetInstructorCount(), 2);
    EXPECT_EQ(course.GetInstructor(1), "I-2");
    TXarReserveReqItemData item;
    // Pairs given values with empty ones: class 3 against location -1, a begin date against an end
    // date of 0. The flag is set to false, which must still be sent as 0.
    item.SetText(1, "");
    item.SetText(2, "");
    item.SetField(1, 3);
    item.SetField(2, -1);
    item.SetDate(1, EncodeDateTime(2026, 3, 1, 8, 0, 0, 0));
    item.SetDate(2, 0);
    item.SetFlag(1, false);
    EXPECT_FALSE(item.GetFlag(1));
    // A field dropped for -1 reads back as -1, so the getter gives what the setter was handed.
    EXPECT_EQ(item.GetField(2), -1);
    request.SetField(1, 127);
    request.SetText(2, "N/A");
    request.SetFlag(1, true);
    // Course and item are filled before they are handed over, because the request takes them as
    // they stand at the call; a later change needs another SetCourse or SetItem.
    request.SetCourse(&course);
    request.SetItem(&item);
    TBERValue sent = ReserveSentBody(request);
    EXPECT_EQ(CircField(sent, bt::T159, 1).GetInt(), 127);
    EXPECT_EQ(CircText(CircField(sent, bt::T159, 5)), "N/A");
    EXPECT_EQ(CircField(sent, bt::T159, 3).GetInt(), 1);
    const TBERValue& c = CircField(sent, bt::T159, 7);
    EXPECT_TRUE(CircField(c, bt::T157, 1).IsPresent());  // sent even when empty
    EXPECT_TRUE(CircField(c, bt::T157, 2).IsPresent());
    EXPECT_FALSE(CircField(c, bt::T157, 4).IsPresent());
    EXPECT_EQ(CircField(c, bt::T157, 3).Items().size(), 2u);
    const TBERValue& i = CircField(sent, bt::T159, 8);
    // The four present tags answer to the empty barcode, the class, the begin date and the false
    // flag; the three absent ones to the location of -1, the end date of 0 and the empty notes.
    const std::vector<std::pair<int, bool>> presence = {{1, true}, {2, true}, {3, true}, {4, false},
                                                        {5, false}, {6, true}, {7, false}};
    for (const auto& [tag, present] : presence) EXPECT_EQ(CircField(i, bt::T158, tag).IsPresent(), present) << tag;
    EXPECT_EQ(CircField(i, bt::T158, 6).GetInt(), 0);
    // Shows that a course set earlier is removed again, not just left as it was.
    request.SetCourse(nullptr);
    EXPECT_FALSE(CircField(ReserveSentBody(request), bt::T159, 7).IsPresent());

    // Neither time nor date: the barcode alone, or nothing.
    TXarRsrvDueRequest due(nullptr);
    due.SetDate(1, 0);
    due.SetDate(2, 0);
    for (int tag = 1; tag <= 3; ++tag) EXPECT_FALSE(CircField(ReserveSentBody(due), bt::T162, tag).IsPresent()) << tag;
    due.SetText(1, "I9");
    TBERValue onlyBarcode = ReserveSentBody(due);
    EXPECT_EQ(CircText(CircField(onlyBarcode, bt::T162, 1)), "I9");
    EXPECT_FALSE(CircField(onlyBarcode, bt::T162, 2).IsPresent());
    // Both calls get the same moment, and each keeps only its half: the time sequence starts with
    // the hour, 14, and the third element of the date sequence is the day, 1.
    due.SetDate(1, EncodeDateTime(2026, 3, 1, 14, 30, 0, 0));
    due.SetDate(2, EncodeDateTime(2026, 3, 1, 14, 30, 0, 0));
    TBERValue both = ReserveSentBody(due);
    EXPECT_EQ(CircField(both, bt::T162, 2).Items()[0].GetInt(), 14);
    EXPECT_EQ(CircField(both, bt::T162, 3).Items()[2].GetInt(), 1);

    TXarRsrvOnOffRequest onOff(nullptr);
    TBERValue defaults = ReserveSentBody(onOff);
    EXPECT_EQ(CircField(defaults, bt::T166, 1).GetInt(), -1);
    EXPECT_EQ(CircText(CircField(defaults, bt::T166, 2)), "");
    EXPECT_EQ(CircField(defaults, bt::T166, 3).GetInt(), 0);
    EXPECT_EQ(CircField(defaults, bt::T166, 4).GetInt(), -1);
}

TEST_F(ReserveMessages, ResponsesReadTheirFieldsAndRefuseOtherOperations)
{
    TBERValue body = TBERValue::Sequence(bt::T160);
    // Each number is its own tag again, so GetField(1) returning 2 proves that index 1 reads [2].
    // It also makes [1] and [5] nonzero, which is what success and the flag depend on.
    for (int tag : {1, 2, 5, 6, 8}) ReserveF(body, bt::T160, tag) = TBERValue::Integer(tag);
    ReserveF(body, bt::T160, 3) = ReserveText("HIST-101");
    ReserveF(body, bt::T160, 7) = ReserveText("seven");
    ReserveF(body, bt::T160, 9) = ReserveValue(4, {"A"});
    TXarReserveResponse response(nullptr, ReserveReply(coReserveResponse, std::move(body)));
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.GetField(1), 2);
    EXPECT_EQ(response.GetField(2), 6);
    EXPECT_EQ(response.GetField(3), 8);
    EXPECT_EQ(response.GetField(4), -1);
    EXPECT_EQ(response.GetText(1), "HIST-101");
    EXPECT_EQ(response.GetText(2), "seven");
    EXPECT_TRUE(response.GetFlag(1));
    ASSERT_NE(response.Reserve(), nullptr);
    // The reserve belongs to the response, and its item looks for a connection through that owner.
    // The response was made without one, so the search ends in nullptr and does not raise.
    EXPECT_EQ(response.Reserve()->GetOwner(), &response);
    EXPECT_EQ(response.Reserve()->GetItem(0)->GetConnection(), nullptr);

    // Each constructor gets a well-formed reply that belongs to another operation of the same kind
    // of PDU, so only the operation check can refuse it.
    const std::vector<std::pair<std::function<void()>, std::string>> refusals = {
        {[] { TXarReserveResponse r(nullptr, ReserveReply(coRsrvOnOffResponse, TBERValue::Sequence(bt::T167))); },
         "TXarReserveResponse: PDU sent to constructor is not a Reserve Response"},
        {[] { TXarRsrvDueResponse r(nullptr, ReserveReply(coReserveResponse, TBERValue::Sequence(bt::T160))); },
         "Create: PDU is not a circ RsrvDue Response"},
        {[] { TXarRsrvOnOffResponse r(nullptr, ReserveReply(coRsrvDueResponse, TBERValue::Sequence(bt::T163))); },
         "Create: PDU is not a circ Reserve On/Off Response"},
    };
    for (const auto& [make, text] : refusals) {
        try {
            make();
            ADD_FAILURE() << text;
        } catch (const EXarInvalidData& e) {
            EXPECT_EQ(e.what(), text);
        }
    }
    // The first record holds no decoded PDU at all; the second is a circulation PDU that carries
    // no operation. The two have separate texts and raise an assertion, not EXarInvalidData.
    const std::vector<std::pair<TBERValue, std::string>> nils = {
        {TBERValue(), "TXarReserveResponse: constructor received nil response"},
        {NewPrivatePDU(psCirculation), "TXarReserveResponse: constructor received nil PDU"},
    };
    for (const auto& [record, text] : nils) {
        try {
            TXarReserveResponse empty(nullptr, record);
            ADD_FAILURE() << text;
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(e.Text(), text);
        }
    }

    // Numbers are 10 plus the tag, with text in [3]. Index 2 must give 14 and not 13, because the
    // numeric indexes skip over the text field.
    TBERValue onOff = TBERValue::Sequence(bt::T167);
    for (int tag = 1; tag <= 5; ++tag)
        ReserveF(onOff, bt::T167, tag) = tag == 3 ? ReserveText("I1") : TBERValue::Integer(10 + tag);
    TXarRsrvOnOffResponse switched(nullptr, ReserveReply(coRsrvOnOffResponse, std::move(onOff)));
    EXPECT_EQ(switched.GetField(1), 12);
    EXPECT_EQ(switched.GetField(2), 14);
    EXPECT_EQ(switched.GetField(3), 15);
    EXPECT_EQ(switched.GetText(1), "I1");
}

TEST_F(ReserveMessages, InformationLinesNeedAConnectionAndNameTheFirstInstructor)
{
    // Without an owner there is no way to a connection, so asking for the lines must raise.
    TXarReserveItem orphan(nullptr, ReserveItemValue("I1"));
    TItemDataList lines;
    try {
        orphan.GetInfoLines(lines);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TXarReserveItem: cannot locate a connection for this reserve item.");
    }

    // Declared before the item, which keeps a plain pointer to it, so the connection is destroyed
    // after the item.
    TReserveFakeLink connection;
    TBERValue entry = TBERValue::Sequence(bt::T164);
    // The entry's parts are set by position: the state, the reserve item, then the reserves. State
    // 2 stands for an item that is not on reserve now.
    entry[0] = TBERValue::Integer(2);
    entry[1] = ReserveItemValue("I7");
    entry[2] = TBERValue::SequenceOf({ReserveValue(1, {"Archer, Ann", "Baker, Bo"}), ReserveValue(2, {})});
    // The owner here is the connection itself, so the item's search ends at its owner without
    // passing through a record or response.
    TXarRsrvOnOffItem item(&connection, entry);
    EXPECT_EQ(item.State, 2);
    EXPECT_EQ(item.GetCount(1), 2);
    EXPECT_THROW(item.GetData(2), ERangeError);
    EXPECT_EQ(item.GetConnection(), &connection);
    item.GetInfoLines(lines);
    EXPECT_EQ(ReserveLineValue(lines, CircObjText("ItemNumber")), "I7");
    EXPECT_EQ(ReserveLineValue(lines, CircObjText("AllowRequests")), GetYesText());
    EXPECT_EQ(ReserveLineValue(lines, CircObjText("Title")), "<none>");
    std::vector<std::string> instructors;
    int blanks = 0;
    for (const auto& line : lines) {
        // "Baker, Bo" must not turn up: just the first instructor of each reserve is named.
        if (line->Caption == CircObjText("InstructorName")) instructors.push_back(line->Value);
        // Counts the separator line before each reserve. Caption and value must both be empty, so
        // the instructor line with an empty name is not taken for a separator.
        blanks += line->Caption.empty() && line->Value.empty();
    }
    EXPECT_EQ(blanks, 2);
    // A reserve without instructors shows an empty name instead of ending the lines.
    EXPECT_EQ(instructors, (std::vector<std::string>{"Archer, Ann", ""}));
}

// Decodes a reply with one due line and checks the object made from it. The author is left out, so
// its information line must be missing too.
TEST_F(ReserveMessages, DueLinesAreHandedOutAsNewObjects)
{
    TBERValue line = TBERValue::Sequence(bt::T161);
    ReserveF(line, bt::T161, 2) = ReserveText("A title");
    ReserveF(line, bt::T161, 4) = ReserveText("one");
    ReserveF(line, bt::T161, 5) = ReserveText("two");
    for (int tag : {6, 10, 11, 12, 13, 15}) ReserveF(line, bt::T161, tag) = TBERValue::Integer(tag);
    ReserveF(line, bt::T161, 7) = CircDateAndTimeValue(EncodeDateTime(2026, 3, 1, 8, 0, 0, 0));
    ReserveF(line, bt::T161, 8) = CircDateAndTimeValue(EncodeDateTime(2026, 3, 2, 8, 0, 0, 0));
    // The letter date is a plain sequence of year, month and day, unlike the two fields above,
    // which carry a time as well.
    TBERValue date = TBERValue::Sequence(bt::T51);
    date[0] = TBERValue::Integer(2026);
    date[1] = TBERValue::Integer(3);
    date[2] = TBERValue::Integer(3);
    ReserveF(line, bt::T161, 9) = std::move(date);
    TBERValue body = TBERValue::Sequence(bt::T163);
    ReserveF(body, bt::T163, 1) = TBERValue::Integer(1);
    ReserveF(body, bt::T163, 2) = TBERValue::SequenceOf({line});
    TXarRsrvDueResponse response(nullptr, ReserveReply(coRsrvDueResponse, std::move(body)));
    EXPECT_EQ(response.GetCount(1), 1);
    EXPECT_EQ(response.GetCount(2), -1);
    // One line means that index 1 is outside; the answer is nullptr, where the reserve lists raise
    // ERangeError.
    EXPECT_EQ(response.GetItem(1), nullptr);
    std::unique_ptr<TXarRsrvDueData> due = response.GetItem(0);
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->Column2, "two");
    EXPECT_EQ(due->LetterType, 15);
    // Dates are fractions of a day, so 1.0 / 86400 allows one second of rounding.
    EXPECT_NEAR(due->DueDate, EncodeDateTime(2026, 3, 2, 8, 0, 0, 0), 1.0 / 86400);
    TItemDataList lines;
    due->GetInfoLines(lines);
    EXPECT_EQ(ReserveLineValue(lines, CircObjText("Title")), "A title");
    EXPECT_EQ(ReserveLineValue(lines, CircObjText("Author")), "<none>");
    // The expected numbers are the tags set above: renewals come from [12] and the bibliographic
    // id from [6].
    EXPECT_EQ(ReserveLineValue(lines, CircObjText("Renewals")), "12");
    EXPECT_EQ(ReserveLineValue(lines, CircObjText("BibId")), "6");
}

}  // namespace
}  // namespace halvex
