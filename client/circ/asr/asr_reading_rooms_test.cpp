// Seats, slip codes and cancel reasons over small parameter trees (bad rows
// are left out), and the reading rooms of a placement record: deep copies
// that outlive the record, the first of two rooms with one number.

#include "client/circ/asr/asr_reading_rooms.h"

#include <gtest/gtest.h>

#include "client/circ/asr/asr_record.h"
#include "client/organisation/reference_list_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/strings.h"
#include "server/opac_records.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

using ASRReadingRoomsTest = organisation_test::TReferenceListTest;

// Reads back the number each string carries as its object, in string order, so a test can compare
// the numbers with the names beside them.
std::vector<int32_t> Ids(const ui::TStrings& strings)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < strings.GetCount(); ++i) ids.push_back(ObjectId(strings.GetObject(i)));
    return ids;
}

TEST_F(ASRReadingRoomsTest, SeatsComeByRoomAndAnUnknownRoomFallsBack)
{
    // Rows count from 0. Row 1 has a text where the room number belongs, and row 3 has a seat
    // whose number is the text "x", which costs the room its whole row. Rooms 201 and 202 remain,
    // so the count is 2.
    Connection.General({Nested(71, {TItem{201, TItem{1, "A"}, TItem{2, "B"}}, TItem{"bad", TItem{1, "X"}},
                                    TItem{202}, TItem{203, TItem{"x", "Y"}}})});
    const TReadingRoomSeats seats(&Connection);
    EXPECT_EQ(seats.GetCount(), 2);
    EXPECT_TRUE(Logged("row 1 of parameter 0/71 left out"));
    EXPECT_TRUE(Logged("row 3 of parameter 0/71 left out"));

    ui::TStringList strings;
    seats.FillSeats(201, strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"A", "B"}));
    EXPECT_EQ(Ids(strings), (std::vector<int32_t>{1, 2}));
    // Room 305 has no row, so nothing is added. The count of 2 also shows that the names from the
    // call before stay in place.
    seats.FillSeats(305, strings);
    EXPECT_EQ(strings.GetCount(), 2);
    EXPECT_EQ(seats.FindRoom(305).GetRoom(), -1);
    EXPECT_EQ(seats.FindRoom(305).GetSeats()->Count(), 0);
    // A room with only its number has no seats.
    EXPECT_EQ(seats.FindRoom(202).GetSeats()->Count(), 0);

    // The reference points into seats, so seats has to stay alive while it is used.
    const TReadingRoomSeat& room = seats.FindRoom(201);
    ASSERT_NE(room.FindSeat(2), nullptr);
    EXPECT_EQ(room.FindSeat(2)->GetName(), "B");
    EXPECT_EQ(room.FindSeat(3), nullptr);
    EXPECT_EQ(TReadingRoomSeats(nullptr).GetCount(), 0);
}

TEST_F(ASRReadingRoomsTest, SlipCodesAndCancelReasonsSkipBadRows)
{
    // The bad row stands in the middle of each parameter, so the rows after it prove that reading
    // goes on past a bad one.
    Connection.General({Nested(72, {TItem{1, "Request slip"}, TItem{"two", "Broken"}, TItem{2, "Reading room slip"}}),
                        Nested(75, {TItem{1, "DUP", "Duplicate request"}, TItem{"bad", 4},
                                    TItem{3, "FRAGILE", "Item too fragile to issue"}})});
    const TSlipCodeParameters codes(&Connection);
    ui::TStringList slips;
    codes.FillStrings(slips);
    EXPECT_EQ(slips.ToVector(), (Strings{"Request slip", "Reading room slip"}));
    // A left-out row leaves no gap: index 1 holds code 2. The object still belongs to codes, so
    // codes must outlive this use of the strings.
    EXPECT_EQ(static_cast<TSlipCodeParameter*>(slips.GetObject(1))->Code, 2);

    const TASRCancelReasonParameters reasons(&Connection);
    ui::TStringList descriptions;
    reasons.FillStrings(descriptions);
    EXPECT_EQ(descriptions.ToVector(), (Strings{"Duplicate request", "Item too fragile to issue"}));
    ASSERT_NE(reasons.FindReason(3), nullptr);
    EXPECT_EQ(reasons.FindReason(3)->Text, "FRAGILE");
    // The 4 occurs only as the second column of the row left out, never as a code.
    EXPECT_EQ(reasons.FindReason(4), nullptr);
    EXPECT_TRUE(Logged("row 1 of parameter 0/75 left out"));
}

TEST_F(ASRReadingRoomsTest, ReadingRoomsAreCopiesAndTheFirstOfANumberAnswers)
{
    // Registration has to come before CreateRecord, which picks the class by the schema; the cast
    // to TASRStackRequestRecord below depends on it.
    RegisterASRRecordClasses();
    auto room = [](int number, bool seats) {
        return server::GrsSubtree({server::GrsElement(3, 1, server::GrsNumber(number)),
                                   server::GrsElement(4, 1, TBERValue::Choice(-1, TBERValue::Boolean(seats)))});
    };
    // The first element names the schema under tag type 1. The third room is an empty subtree,
    // there to test the defaults of absent elements.
    std::vector<TBERValue> elements{server::GrsElement(1, 1, server::GrsText(SchemaOid(kASRStackRequestSchema)), 1),
                                    server::GrsElement(2, 1, room(201, true)),
                                    server::GrsElement(2, 2, room(201, false)),
                                    server::GrsElement(2, 3, server::GrsSubtree({}))};
    TPartialPtr<TXarGenericRecord> record =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, TBERValue::SequenceOf(std::move(elements)));
    auto* placement = dynamic_cast<TASRStackRequestRecord*>(record.get());
    ASSERT_NE(placement, nullptr);
    const IListPtr rooms = placement->GetReadingRooms();
    record.reset();  // the rooms own copies of their elements
    const auto list = ListItems<IReadingRoomRecord>(rooms);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetNumber(), 201);
    EXPECT_TRUE(list[0]->IsSeatRequired());
    EXPECT_FALSE(list[1]->IsSeatRequired());
    std::string name = "before";
    // The room has no number and so reads -1; the name must then be emptied, not left at "before".
    list[2]->GetName(name);
    EXPECT_EQ(name, "");
    EXPECT_EQ(list[2]->GetNumber(), -1);
    // The element had no children, so the setters have to create the values that the getters then
    // find.
    list[2]->SetNumber(305);
    list[2]->SetSeatRequired(true);
    EXPECT_EQ(list[2]->GetNumber(), 305);
    EXPECT_TRUE(list[2]->IsSeatRequired());
    list[0]->GetName(name);
    EXPECT_EQ(name, "201");
    EXPECT_THROW(TReadingRoomRecord(nullptr), EXarInvalidData);
}

TEST_F(ASRReadingRoomsTest, AnEmptyBarcodeChangesNothing)
{
    TASRReadingRoomManager manager;
    ui::TStringList strings;
    strings.Add("kept");
    // With no barcode the call returns before a room list exists. The count is therefore 0, and no
    // room asks for a seat.
    manager.GetReadingRooms("", 77, "128", strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"kept"}));
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_FALSE(manager.IsSeatRequired(201));
}

}  // namespace
}  // namespace halvex
