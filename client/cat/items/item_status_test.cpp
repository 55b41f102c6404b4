// Status texts of an item without a connection, and the status formatter's
// columns.

#include <gtest/gtest.h>

#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_status_formatter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

constexpr TDateTime kItemStatusDue = 46010.5;
constexpr TDateTime kItemStatusOut = 46000.25;
constexpr TDateTime kItemStatusRecall = 46005;

std::unique_ptr<TXarTaggedElement> ItemStatusElement(int32_t code, std::vector<std::pair<int32_t, ElementValue>> children)
{
    auto status = test::Element(4, 5, 1);
    status->AddElement(test::Element(4, 47, 1, ElementValue(code)));
    for (auto& [tag, value] : children) status->AddElement(test::Element(4, tag, 1, value));
    return status;
}

std::string ItemStatusDate(TDateTime date) { return FormatDateTime("ddddd tt", date); }

TEST(ItemStatus, CirculationTextsByCodeAndNote)
{
    const auto due = ElementValue::FromDateTime(kItemStatusDue);
    const auto out = ElementValue::FromDateTime(kItemStatusOut);
    const auto recall = ElementValue::FromDateTime(kItemStatusRecall);
    const struct {
        int32_t Code;
        std::vector<std::pair<int32_t, ElementValue>> Children;
        std::string Text;
    } cases[] = {
        {1, {{49, due}}, "In-house Due: " + ItemStatusDate(kItemStatusDue)},
        {1, {{49, due}, {58, ElementValue("Reading room")}}, "Reading room, In-house Due: " + ItemStatusDate(kItemStatusDue)},
        // Without the recall rule a recall date does not count.
        {2, {{49, due}, {54, out}, {56, recall}}, "Due: " + ItemStatusDate(kItemStatusDue)},
        {2, {{49, due}, {58, ElementValue("Bindery")}}, "Bindery, Due: " + ItemStatusDate(kItemStatusDue)},
        {9903, {{49, due}}, "Reserve Due: " + ItemStatusDate(kItemStatusDue)},
        {4, {{49, due}}, "4 "},
    };
    for (const auto& c : cases) {
        TItemRecord item;
        item.GetElement()->AddElement(ItemStatusElement(c.Code, c.Children));
        TItemRecord loaded(TXarTaggedElement::CreateCopy(item.GetElement()));
        ASSERT_EQ(loaded.GetStatusCount(), 1);
        EXPECT_NE(dynamic_cast<TItemCircStatus*>(loaded.GetStatus(1)), nullptr) << c.Code;
        EXPECT_EQ(loaded.GetStatus(1)->GetText(), c.Text) << c.Code;
    }
    // A status of no item is its code alone.
    auto lone = ItemStatusElement(2, {{49, due}});
    EXPECT_EQ(TItemCircStatus(lone.get()).GetText(), "2 ");
}

TEST(ItemStatus, StackStatusTextsAndTheirPlaces)
{
    const struct {
        int32_t Code;
        int32_t Location, ToLocation;
        const char* Text;
    } cases[] = {
        {9000, 3, 4, "Requested to 4"}, {9000, 3, -1, "Requested to"}, {9001, 3, 4, "In transit to 4"},
        {9002, 3, 4, "At 3"},           {9003, 3, 4, "Out to reader at 3"}, {9004, 3, 4, "=> Stacks"},
    };
    for (const auto& c : cases) {
        TItemRecord item;
        item.GetElement()->AddElement(
            ItemStatusElement(c.Code, {{51, ElementValue(c.Location)}, {52, ElementValue(c.ToLocation)}}));
        TItemRecord loaded(TXarTaggedElement::CreateCopy(item.GetElement()));
        EXPECT_EQ(loaded.GetStatus(1)->GetText(), c.Text) << c.Code;
    }
}

TEST(ItemStatus, ErrorsOfTheStatusConstructors)
{
    EXPECT_THROW(TItemStatus::CreateProperStatus(nullptr), Exception);
    auto noCode = test::Element(4, 5, 1);
    try {
        TItemSpecialStatus status(noCode.get());
        ADD_FAILURE() << "a status without code was made";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TItemStatus constructor: received a status tag with no status code subtag.");
    }
    auto other = test::Element(4, 6, 1);
    try {
        TItemSpecialStatus status(other.get());
        ADD_FAILURE() << "a status of another tag was made";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TItemStatus constructor: received non-status tag.  Type= 4, Value = 6");
    }
}

TEST(ItemStatus, SetCodeAndSetLocationWriteTheirChildren)
{
    TItemSpecialStatus status;
    EXPECT_EQ(status.GetStartDate(), Date());
    EXPECT_EQ(status.GetReportNumber(), 0);
    EXPECT_EQ(status.GetElement()->GetChildCount(), 1);
    status.SetLocation(10001);
    status.SetLocation(10001);
    EXPECT_EQ(status.GetElement()->CountElements({{4, 51, -1}}), 1);
    EXPECT_EQ(status.GetLocation(), 10001);
    status.SetCode(5702);
    EXPECT_EQ(status.GetElement()->FindElement({{4, 47, 1}})->GetContent().AsInteger(), 5702);
    // The current code changes nothing, even without its child.
    status.GetElement()->RemoveElement(status.GetElement()->FindElement({{4, 47, 1}}));
    status.SetCode(5702);
    EXPECT_THROW(status.SetCode(5701), Exception);
    EXPECT_EQ(status.GetCode(), 5702);
}

TEST(ItemStatusFormatter, ColumnsOfEachKindOfStatus)
{
    const auto due = ElementValue::FromDateTime(kItemStatusDue);
    const auto out = ElementValue::FromDateTime(kItemStatusOut);
    TItemRecord item;
    item.GetElement()->AddElement(ItemStatusElement(2, {{49, due}, {54, out}}));
    item.GetElement()->AddElement(ItemStatusElement(
        5700, {{51, ElementValue(3)}, {52, ElementValue(4)}, {53, out}, {55, ElementValue(17)}}));
    item.GetElement()->AddElement(ItemStatusElement(5701, {{51, ElementValue(3)}, {52, ElementValue(4)}, {53, out}}));
    TItemRecord loaded(TXarTaggedElement::CreateCopy(item.GetElement()));
    const TItemStatusFormatter formatter(nullptr);
    const std::string outDate = FormatDateTime("ddddd", kItemStatusOut);
    EXPECT_EQ(formatter.FormatStatus(nullptr), "ERROR\tMissing Status");
    EXPECT_EQ(formatter.FormatStatus(loaded.GetStatus(1)),
              "Due: " + ItemStatusDate(kItemStatusDue) + "\t" + outDate + "\t" + FormatDateTime("ddddd", kItemStatusDue));
    EXPECT_EQ(formatter.FormatStatus(loaded.GetStatus(2)), "5700\t" + outDate + "\t3\t4\t17");
    // Only an item in transit shows its destination.
    EXPECT_EQ(formatter.FormatStatus(loaded.GetStatus(3)), "5701\t" + outDate + "\t3\t\t0");
}

TEST(ItemStatusFormatter, TheItemWindowNamesStackStatesAndShowsMoreDestinations)
{
    const auto out = ElementValue::FromDateTime(kItemStatusOut);
    const std::string outDate = FormatDateTime("ddddd", kItemStatusOut);
    const struct {
        int32_t Code;
        int32_t ToLocation;
        std::string Line;
    } cases[] = {
        {5700, 4, "5700\t" + outDate + "\t3\t4\t17"},
        {5705, 4, "5705\t" + outDate + "\t3\t4\t17"},
        {5705, -1, "5705\t" + outDate + "\t3\t\t17"},
        {5701, 4, "5701\t" + outDate + "\t3\t\t17"},
        {9000, 4, "Requested\t" + outDate + "\t3\t4\t17"},
        {9001, 4, "Shipping to reading room\t" + outDate + "\t3\t4\t17"},
        {9002, 4, "Awaiting consultation\t" + outDate + "\t3\t4\t17"},
        {9003, 4, "Out to reader\t" + outDate + "\t3\t4\t17"},
        {9004, -1, "Shipping to stacks\t" + outDate + "\t3\t\t17"},
    };
    for (const auto& c : cases) {
        TItemRecord item;
        item.GetElement()->AddElement(ItemStatusElement(
            c.Code, {{51, ElementValue(3)}, {52, ElementValue(c.ToLocation)}, {53, out}, {55, ElementValue(17)}}));
        TItemRecord loaded(TXarTaggedElement::CreateCopy(item.GetElement()));
        EXPECT_EQ(TItemInformationForm::StatusLine(loaded.GetStatus(1), nullptr), c.Line) << c.Code;
    }
    // A loan keeps the formatter's columns: the due date under "Location".
    TItemRecord loan;
    const auto due = ElementValue::FromDateTime(kItemStatusDue);
    loan.GetElement()->AddElement(ItemStatusElement(2, {{49, due}, {54, out}}));
    TItemRecord loaded(TXarTaggedElement::CreateCopy(loan.GetElement()));
    EXPECT_EQ(TItemInformationForm::StatusLine(loaded.GetStatus(1), nullptr),
              TItemStatusFormatter(nullptr).FormatStatus(loaded.GetStatus(1)));
    EXPECT_EQ(TItemInformationForm::StatusLine(nullptr, nullptr), "ERROR\tMissing Status");
}

}  // namespace
}  // namespace halvex
