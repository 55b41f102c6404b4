#include "client/cat/items/item_record.h"

#include <gtest/gtest.h>

#include "client/protocol/records/grs1_test_support.h"

namespace halvex {
namespace {

// A status element (4, 5) with its code and further (4, tag) contents.
std::unique_ptr<TXarTaggedElement> ItemRecordTestStatus(int32_t code,
                                                        std::vector<std::pair<int32_t, ElementValue>> children = {})
{
    auto status = test::Element(4, 5, 1);
    status->AddElement(test::Element(4, 47, 1, ElementValue(code)));
    for (auto& [tag, value] : children) status->AddElement(test::Element(4, tag, 1, value));
    return status;
}

TEST(ItemRecord, AnEmptyItemReadsItsAbsentValues)
{
    TItemRecord item;
    EXPECT_EQ(item.GetItemID(), 0);
    EXPECT_EQ(item.GetStatusCount(), 0);
    EXPECT_EQ(item.GetElement()->GetChildCount(), 0);
    EXPECT_EQ(item.GetDisplayOrder(), -1);
    EXPECT_EQ(item.GetNonParamShelfLocation(), -1);
    EXPECT_FALSE(item.IsStackRequestEligible());
    EXPECT_TRUE(item.GetEnumerationValues().empty());
}

TEST(ItemRecord, FlagStringPositions)
{
    struct Case {
        const char* Flags;
        bool Requests, OwnPeriod;
    } cases[] = {{"YN", false, false}, {"YNYN", true, true}, {"NNYNN", false, true}, {"YNNNN", true, false}};
    for (const Case& c : cases) {
        TItemRecord item;
        item.SetFlags(c.Flags);
        EXPECT_EQ(item.AllowsRequests(), c.Requests) << c.Flags;
        EXPECT_EQ(item.UsesOwnLoanPeriod(), c.OwnPeriod) << c.Flags;
    }
}

TEST(ItemRecord, SettersLeaveOneChildAndValueListsKeepTheirOrder)
{
    TItemRecord item;
    item.SetBarcode("A");
    item.SetBarcode("");
    EXPECT_EQ(item.GetElement()->CountElements({{4, 25, -1}}), 1);
    std::vector<std::string> chronology{"5", "12", "0"};
    item.SetChronologyValues(chronology);
    EXPECT_EQ(chronology, (std::vector<std::string>{"05", "12", "0"}));
    EXPECT_EQ(item.GetChronologyValues(), chronology);
    item.SetEnumerationValues({});
    ASSERT_NE(item.GetElement()->FindElement({{4, 65, 1}}), nullptr);
    EXPECT_TRUE(item.GetEnumerationValues().empty());
    item.SetRecordId("17");
    EXPECT_EQ(item.GetItemID(), 17);
    item.SetRecordId("x");
    EXPECT_EQ(item.GetItemID(), -1);
}

TEST(ItemRecord, StatusesLoadByTheirCodeAndDeleteWithTheirElements)
{
    auto element = test::Element(4, 82, 1);
    element->AddElement(ItemRecordTestStatus(4));
    element->AddElement(ItemRecordTestStatus(5710, {{53, ElementValue::FromDateTime(45000)}}));
    TItemRecord item(std::move(element));
    ASSERT_EQ(item.GetStatusCount(), 2);
    EXPECT_NE(dynamic_cast<TItemCircStatus*>(item.GetStatus(1)), nullptr);
    EXPECT_EQ(item.GetStatus(1)->GetText(), "4 ");
    EXPECT_NE(dynamic_cast<TItemSpecialStatus*>(item.GetStatus(2)), nullptr);
    EXPECT_EQ(item.GetStatus(2)->GetDate(), 45000);
    EXPECT_TRUE(item.HasStatus5710());
    item.DeleteStatus(1);
    EXPECT_EQ(item.GetStatusCount(), 1);
    EXPECT_EQ(item.GetElement()->CountElements({{4, 5, -1}}), 1);
    EXPECT_THROW(item.DeleteStatus(2), ERangeError);
}

TEST(ItemRecord, StackStatusesNameTheirPlace)
{
    auto element = test::Element(4, 82, 1);
    element->AddElement(ItemRecordTestStatus(9004, {{51, ElementValue(3)}, {52, ElementValue(4)}}));
    element->AddElement(ItemRecordTestStatus(9000, {{52, ElementValue(-1)}}));
    element->AddElement(ItemRecordTestStatus(9002, {{51, ElementValue(7)}}));
    TItemRecord item(std::move(element));
    EXPECT_EQ(item.GetStatus(1)->GetText(), "=> Stacks");
    EXPECT_EQ(item.GetStatus(2)->GetText(), "Requested to");
    EXPECT_EQ(item.GetStatus(3)->GetText(), "At 7");
}

TEST(ItemRecord, ANewSpecialStatusJoinsTheItem)
{
    TItemRecord item;
    auto status = std::make_unique<TItemSpecialStatus>();
    EXPECT_EQ(status->GetLocation(), -1);
    status->SetCode(5701);
    item.AddStatus(std::move(status));
    ASSERT_EQ(item.GetStatusCount(), 1);
    EXPECT_EQ(item.GetStatus(1)->GetCode(), 5701);
    EXPECT_EQ(item.GetElement()->CountElements({{4, 5, -1}}), 1);
}

TEST(ItemRecord, ABadStatusElementStopsTheItem)
{
    auto element = test::Element(4, 82, 1);
    element->AddElement(test::Element(4, 5, 1))->AddElement(test::Element(4, 49, 1, ElementValue(1)));
    EXPECT_THROW(TItemRecord(std::move(element)), Exception);
    EXPECT_THROW(TItemRecord(test::Element(4, 83, 1)), Exception);
}

TEST(ItemRecord, JoinedUnitsText)
{
    TItemRecord item;
    item.SetEnumerationValues({"12", "3"});
    std::vector<std::string> chronology{"2024"};
    item.SetChronologyValues(chronology);
    EXPECT_EQ(JoinedUnitsText(item), "12:3 (2024)");
}

}  // namespace
}  // namespace halvex
