// The patron activity record: groups read from their tag values, the summary
// order, lists 7 and 8, the late lists 17 and 18, item accessors and the
// information lines, and the item's refusal of elements of other groups.

#include <gtest/gtest.h>

#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using test::Element;

// An activity record built from (tag value, item elements) pairs.
struct TActivityRecordBuilder {
    // The tree is put together here first; Build then turns its data into the record under test.
    TXarGenericRecord scratch;
    TActivityRecordBuilder()
    {
        // Stores the schema identifier in the root. It is the one the activity record is
        // registered under, and it lets CreateRecord choose that class over the generic one.
        TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(3)), 1, 1, -1, true, scratch.GetRoot());
    }
    // Adds one item under the root. The argument is the tag value on the wire, not the group
    // number: 5 gives an item of group 12. The pointer returned belongs to the scratch tree.
    TXarTaggedElement* Add(int tagValue, std::vector<std::pair<int, ElementValue>> data = {})
    {
        TXarTaggedElement* item = scratch.GetRoot()->AddElement(Element(4, tagValue, 1));
        for (auto& [tag, value] : data) item->AddElement(Element(4, tag, 1, value));
        return item;
    }
    // Owns the built record. The pointer Build returns is valid while the builder lives and until
    // Build is called again.
    TPartialPtr<TXarGenericRecord> held;
    TXarPatronActivityRecord* Build()
    {
        // Registration has to come before CreateRecord, which otherwise would not know the
        // activity class.
        RegisterCirculationClasses();
        held = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
        auto* activity = dynamic_cast<TXarPatronActivityRecord*>(held.get());
        // Only an EXPECT, since a function that returns a value can't use ASSERT. Tests therefore
        // check the pointer themselves before using it.
        EXPECT_NE(activity, nullptr);
        return activity;
    }
};

// Puts items of several groups on the wire out of order and checks counts, lists and the summary
// against the group numbers.
TEST(PatronActivityRecord, GroupsComeFromTheirTagValuesAndTheSummaryKeepsItsOrder)
{
    TActivityRecordBuilder b;
    b.scratch.GetRoot()->AddElement(Element(4, 50, 1, ElementValue("P0001")));
    b.scratch.GetRoot()->AddElement(Element(4, 51, 1, ElementValue("Tamm, Mari")));
    // Recalled overdue (tag 5) comes before overdue (tag 2) on the wire.
    b.Add(5, {{100, ElementValue("r1")}});
    b.Add(2, {{100, ElementValue("o1")}});
    b.Add(2, {{100, ElementValue("o2")}});
    // Tag 8 is read as group 9, and tag 15 in the next line as group 17, one of the two groups
    // whose lists are filled only on request.
    b.Add(8, {{100, ElementValue("d1")}});
    b.Add(15, {{100, ElementValue("q1")}});
    auto record = b.Build();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetPatronBarcode(), "P0001");
    EXPECT_EQ(record->GetPatronName(), "Tamm, Mari");

    // Null separates a group that exists but is empty from a number that has no list. Groups 7, 8,
    // 20 and -1 must give null and count 0, while groups 1, 3 and 18 give an empty list.
    struct TCase {
        int Group, Count, ListSize;
        bool Null;
    } cases[] = {
        {1, 0, 0, false}, {2, 2, 2, false}, {3, 0, 0, false}, {12, 1, 1, false}, {9, 1, 1, false},
        {7, 0, 0, true},  {8, 0, 0, true},  {17, 1, 1, false}, {18, 0, 0, false}, {20, 0, 0, true},
        {-1, 0, 0, true},
    };
    for (const TCase& c : cases) {
        // The count is asked before the list. For group 17 this shows that it comes from the root
        // and doesn't depend on the list being filled.
        EXPECT_EQ(record->GetCount(c.Group), c.Count) << c.Group;
        TActivityItemList* list = record->GetList(c.Group);
        EXPECT_EQ(list == nullptr, c.Null) << c.Group;
        if (list) { EXPECT_EQ(static_cast<int>(list->size()), c.ListSize) << c.Group; }
    }
    // Summary: 2 before 12, then 9 and 17; group 3 has no line.
    ASSERT_EQ(record->GetSummaryCount(), 4);
    EXPECT_EQ(record->GetSummaryGroup(0), 2);
    EXPECT_EQ(record->GetSummaryGroup(1), 12);
    EXPECT_EQ(record->GetSummaryGroup(2), 9);
    EXPECT_EQ(record->GetSummaryGroup(3), 17);
    // Index 4 equals the count and is the first one outside, so it must give -1 like the larger
    // index after it.
    EXPECT_EQ(record->GetSummaryGroup(4), -1);
    EXPECT_EQ(record->GetSummaryGroup(5), -1);

    // Within a group the items keep their wire order, so the second item of tag 2 is at index 1.
    auto* o2 = dynamic_cast<TXarPatActivItem*>((*record->GetList(2))[1].get());
    ASSERT_NE(o2, nullptr);
    EXPECT_EQ(o2->GetItemNumber(), "o2");
    EXPECT_EQ(o2->GetGroup(), 2);
    auto* disputed = dynamic_cast<TXarPatActivItem*>((*record->GetList(9))[0].get());
    ASSERT_NE(disputed, nullptr);
    EXPECT_EQ(disputed->GetItemNumber(), "d1");

    // A summary line is shown as the group's name and its number of items, here the two overdue
    // ones.
    std::vector<std::string> cells;
    (*record->GetList(0))[0]->GetTableInfo(cells);
    EXPECT_EQ(cells, (std::vector<std::string>{"Overdue", "2"}));
}

// A record with only its schema element has a root, so counts are 0 and not -1, and lists are
// empty but not null.
TEST(PatronActivityRecord, EmptyActivityGivesNoSummaryAndNoRootCountsMinusOne)
{
    TActivityRecordBuilder b;
    auto record = b.Build();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetSummaryCount(), 0);
    EXPECT_EQ(record->GetCount(1), 0);
    EXPECT_TRUE(record->GetList(1)->empty());
    EXPECT_EQ(record->GetPatronBarcode(), "");
}

// Compares an item with many elements to one that carries only its number, so each accessor
// checked on the second must fall back to its default.
TEST(PatronActivityRecord, ItemAccessorsReadTheirElementsAndDefaultWhenAbsent)
{
    TActivityRecordBuilder b;
    const TDateTime due = EncodeDate(2026, 12, 24) + EncodeTime(23, 59, 0, 0);
    b.Add(1, {{100, ElementValue("L-7")},
              {101, ElementValue("Kevade")},
              {104, ElementValue("39000007")},
              {105, ElementValue(563)},
              {109, ElementValue(41)},
              {111, ElementValue(3)},
              {151, ElementValue::FromDateTime(due)},
              {253, ElementValue(10001)},
              {352, ElementValue(2)},
              {553, ElementValue(4)},
              {556, ElementValue(true)},
              {562, ElementValue(1)},
              {564, ElementValue("v.2")}});
    b.Add(1, {{100, ElementValue("L-8")}});
    auto record = b.Build();
    ASSERT_TRUE(record);
    auto* full = dynamic_cast<TXarPatActivItem*>((*record->GetList(1))[0].get());
    auto* bare = dynamic_cast<TXarPatActivItem*>((*record->GetList(1))[1].get());
    // Ends the test if either cast failed, before the pointers are used.
    ASSERT_TRUE(full && bare);
    EXPECT_EQ(full->GetTitle(), "Kevade");
    EXPECT_EQ(full->GetItemBarcode(), "39000007");
    EXPECT_EQ(full->GetBibId(), 563);
    EXPECT_EQ(full->GetHoldingsId(), 41);
    EXPECT_EQ(full->GetRenewalKey(), 3);
    EXPECT_DOUBLE_EQ(full->GetDueDate(), due);
    EXPECT_EQ(full->GetRequestPickupLocation(), 10001);
    EXPECT_EQ(full->GetRequestStatus(), 2);
    EXPECT_EQ(full->GetStackRequestStatus(), 4);
    EXPECT_TRUE(full->GetRequestFlag());
    EXPECT_EQ(full->GetUnitsOption(), 1);
    // There is no element 563, so no title record exists. This also decides where the units line
    // below gets its text from.
    EXPECT_EQ(full->GetBibRecord(), nullptr);

    EXPECT_EQ(bare->GetTitle(), "");
    EXPECT_EQ(bare->GetBibId(), 0);
    EXPECT_DOUBLE_EQ(bare->GetDueDate(), 0);
    EXPECT_FALSE(bare->GetRequestFlag());
    EXPECT_TRUE(bare->GetUnitsList1().empty());

    TItemDataList lines;
    full->GetInfoLines(lines);
    std::vector<std::string> captions;
    for (const auto& line : lines) captions.push_back(line->Caption);
    // List order, and the server's units text without a title record.
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(captions.front(), "Title");
    EXPECT_EQ(captions.back(), "Units");
    // Comes from element 564, which is used because the item has no title record.
    EXPECT_EQ(lines.back()->Value, "v.2");
    TItemDataList bareLines;
    bare->GetInfoLines(bareLines);
    for (const auto& line : bareLines) EXPECT_NE(line->Caption, "DueDate");
    // The item number (100) is not among the information lines, so an item that has nothing else
    // gives no lines at all.
    EXPECT_TRUE(bareLines.empty());
}

TEST(PatronActivityRecord, InformationLinesFollowTheFixedOrderOf43)
{
    EXPECT_EQ(ActivityInfoLines().size(), 43u);
    // Position 40 holds tag 158, out of numeric order. Checking it together with the last position
    // catches a list that someone has sorted or extended in the middle.
    EXPECT_EQ(ActivityInfoLines()[40].Tag, 158);
    EXPECT_EQ(ActivityInfoLines()[42].Tag, 566);
}

// Tries both ends of the range: 1 and 17 are accepted, 0 and 18 refused. The last case has a valid
// tag value under tag type 2 and must be refused for its type alone.
TEST(PatronActivityRecord, ItemRefusesElementsOfOtherKinds)
{
    struct TCase {
        int TagType, TagValue;
        bool Accepted;
    } cases[] = {{4, 1, true}, {4, 17, true}, {4, 18, false}, {4, 0, false}, {2, 3, false}};
    for (const TCase& c : cases) {
        auto element = Element(c.TagType, c.TagValue, 1);
        if (c.Accepted) {
            EXPECT_NO_THROW(TXarPatActivItem(nullptr, 1, element.get())) << c.TagValue;
        } else {
            try {
                TXarPatActivItem item(nullptr, 1, element.get());
                ADD_FAILURE() << "accepted " << c.TagType << "/" << c.TagValue;
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "TXarPatActivItem.Create requires validPatron Activity Type");
            }
        }
    }
}

}  // namespace
}  // namespace halvex
