/*
 * Checks the item column functions with null connections, so that view numbers resolve to the
 * built-in views and codes stay bare codes. The item and patron tests build GRS-1 elements by hand
 * and compare the formatted texts, or the rows a callback collects, with literal values. The grid
 * tests run in a UI fixture, because their grids are owned by the application object, and read the
 * cells back through TVariant. A test that builds item records does so between
 * InstallItemRecordClass and UninstallItemRecordClass.
 */
#include "client/opac/holdings/item_columns.h"

#include <gtest/gtest.h>

#include "client/cat/items/item_record.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/views/marc_view.h"
#include "client/views/view_tag_data.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// The null connection rules out a server view, so the captions come from the built-in view in
// column order.
std::vector<std::string> ItemColumnsTestCaptions(int viewNumber)
{
    TItemColumns columns;
    LoadItemColumns(viewNumber, nullptr, columns);
    std::vector<std::string> captions;
    for (const TItemColumnInfo& column : columns) captions.push_back(column.Caption);
    return captions;
}

TEST(ItemColumns, BuiltInViewsByNumber)
{
    using TCaptions = std::vector<std::string>;
    // 20026 lies between the brief item ranges and belongs to no view, hence its empty caption
    // list.
    struct Case {
        int View;
        TCaptions Captions;
    } cases[] = {
        {20019, {"Item Number", "Title", "Date Posted", "Fee Amount", "Balance"}},
        {20020, {"Call Number", "Location", "Copy", "Status", "Item Number", "Units"}},
        {20022, {"Barcode", "Title"}},
        {20026, {}},
        {99999, {"Title", "Check Out Date", "Check In Date"}},
    };
    // The view number is streamed out because EXPECT_EQ goes on after a failure and the captions
    // alone would not tell which case failed.
    for (const Case& c : cases) EXPECT_EQ(ItemColumnsTestCaptions(c.View), c.Captions) << c.View;
    TItemColumns fee;
    LoadItemColumns(20019, nullptr, fee);
    // Stops the test before fee[0] is read from a list that may be empty.
    ASSERT_EQ(fee.size(), 5u);
    EXPECT_EQ(fee[0].Element, 28);
    EXPECT_EQ(fee[0].Width, 20);
    EXPECT_EQ(GetItemView(20026, nullptr), nullptr);
}

// An item with statuses of the given codes and start dates (special statuses).
std::unique_ptr<TItemRecord> ItemColumnsTestItem(std::vector<std::pair<int32_t, double>> statuses)
{
    // The item is a (4, 82) element; its barcode is child 25, and each status is a child 5 of its
    // own with the code in 47 and the start date in 53.
    auto element = test::Element(4, 82, 1);
    element->AddElement(test::Element(4, 25, 1, ElementValue("39001")));
    element->AddElement(test::Element(4, 24, 1, ElementValue("YNNNN")));
    for (const auto& [code, date] : statuses) {
        TXarTaggedElement* status = element->AddElement(test::Element(4, 5, 1));
        status->AddElement(test::Element(4, 47, 1, ElementValue(code)));
        status->AddElement(test::Element(4, 53, 1, ElementValue::FromDateTime(date)));
    }
    return std::make_unique<TItemRecord>(std::move(element));
}

TEST(ItemColumns, TheLatestStatusNamesTheItem)
{
    // Comes before the first item record is built and is undone at the end of the test.
    InstallItemRecordClass();
    auto none = ItemColumnsTestItem({});
    EXPECT_EQ(GetItemStatusText(*none), "Available");
    // 45010 is the latest date and occurs twice; the first status that has it, 5702, wins over
    // 5703. With no name at hand the text is the code itself.
    auto two = ItemColumnsTestItem({{5701, 45000}, {5702, 45010}, {5703, 45010}});
    EXPECT_EQ(GetItemStatusText(*two), "5702");
    auto own = ItemColumnsTestItem({});
    // Differs from the helper's element 24 only in the third letter; together with the loan period
    // of 0 it turns "Available" into "Non-circulating".
    own->SetFlags("YNYNN");
    own->SetLoanPeriod(0);
    EXPECT_EQ(GetItemStatusText(*own), "Non-circulating");
    // Shelf element 148 needs a connection to find a name, so its column is empty but the
    // separator before it stays.
    const TItemColumns columns{{"Status", 15, 5}, {"Item Number", 20, 25}, {"Shelf", 10, 148}};
    EXPECT_EQ(FormatItemRow(two.get(), columns, '\t', nullptr), "5702\t39001\t");
    EXPECT_EQ(FormatItemRow(nullptr, columns, '\t', nullptr), "Item or View is Missing");
    EXPECT_EQ(FormatItemRow(two.get(), {}, '\t', nullptr), "Item or View is Missing");
    UninstallItemRecordClass();
}

TEST(ItemColumns, PatronRowsAndMissingLists)
{
    auto entry = test::Element(4, 90, 1);
    entry->AddElement(test::Element(4, 101, 1, ElementValue("A title")));
    // Category 3, which the call for category 2 below has to leave out.
    entry->AddElement(test::Element(4, 22, 1, ElementValue(3)));
    std::vector<TXarTaggedElement*> entries{entry.get()};
    std::vector<std::pair<std::string, int>> rows;
    const auto keep = [&rows](const std::string& row, int index) {
        rows.push_back({row, index});
        return true;
    };
    // Four calls give three rows: the missing lists yield one message row each, the activity entry
    // one row, and the category call none. The entry has a title but neither date, so two
    // separators follow it.
    FormatItemRows(nullptr, 99999, nullptr, keep, '\t');
    FormatItemRows(&entries, 99999, nullptr, keep, '|');
    FormatItemRowsOfKind(&entries, 20019, 2, keep, '|', nullptr);
    FormatItemRowsOfKind(nullptr, 20019, 2, keep, '|', nullptr);
    const std::vector<std::pair<std::string, int>> expected{
        {"Cannot view items - not a Patron Activity record.", 0},
        {"A title||", 0},
        {"Cannot view items - not a Patron Account record.", 0}};
    EXPECT_EQ(rows, expected);
}

TEST(ItemColumns, InstitutionCodesWithoutAConnectionStayCodes)
{
    EXPECT_EQ(ExpandInstitutionCodes("1 2", nullptr), "1\r\n2");
    EXPECT_EQ(ExpandInstitutionCodes("", nullptr), "");
}

class ItemColumnsGrid : public ui::testing::TUiTest {};

TEST_F(ItemColumnsGrid, ALongFieldGoesOnInRowsWithoutLabels)
{
    auto* grid = new TPersistentGrid(&ui::Application());
    grid->GetColumns().Clear();
    grid->GetColumns().Add();
    grid->GetColumns().Add();
    grid->Clear();
    // Rows are counted from here, so the test does not depend on how many rows Clear leaves.
    const int before = grid->GetRowCount();
    std::string text;
    while (text.size() < 2300) text += "word" + std::to_string(text.size() % 97) + " ";
    // 2300 characters need three rows of at most 1000. The words are at most seven characters long
    // with their blank, so breaking at blanks does not force a fourth.
    text.resize(2300);
    TTagDataAndDisplayInfo entry;
    entry.Label = "Note";
    entry.Text = text;
    AddLabeledGridRow(*grid, entry, nullptr);
    ASSERT_EQ(grid->GetRowCount() - before, 3);
    TVariant label, first, second, third;
    grid->GetValue(0, before, label);
    grid->GetValue(1, before, first);
    grid->GetValue(1, before + 1, second);
    grid->GetValue(1, before + 2, third);
    EXPECT_EQ(label.AsString(), "Note:");
    EXPECT_LE(first.AsString().size(), 1000u);
    // The break comes after a blank, which stays at the end of the row; so the three parts join up
    // to the exact text.
    EXPECT_EQ(first.AsString().back(), ' ');
    EXPECT_EQ(first.AsString() + second.AsString() + third.AsString(), text);
    ui::TComponent::Free(grid);
}

TEST_F(ItemColumnsGrid, NoRecordGivesAnErrorRow)
{
    auto* grid = new TPersistentGrid(&ui::Application());
    grid->GetColumns().Clear();
    grid->GetColumns().Add();
    grid->GetColumns().Add();
    grid->Clear();
    FillLabeledGrid(nullptr, 20002, nullptr, 5, *grid);
    TVariant value;
    // The message is read from the data cell of the last row, wherever the grid's rows begin.
    grid->GetValue(1, grid->GetRowCount() - 1, value);
    EXPECT_EQ(value.AsString(), "There is no record data");
    std::vector<std::string> seen;
    // The error pair goes through the same callback as real data and carries the caller's tag,
    // here 7.
    ForEachLabelAndData(nullptr, 20001, nullptr,
                        [&seen](const std::string& label, const std::string& data, int tag, int) {
                            seen.push_back(label + "|" + data + "|" + std::to_string(tag));
                            return true;
                        },
                        7);
    EXPECT_EQ(seen, std::vector<std::string>{"Error|There is no record data|7"});
    ui::TComponent::Free(grid);
}

}  // namespace
}  // namespace halvex
