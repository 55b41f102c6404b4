/*
 * Checks the two free functions that the item list relies on, CalculateSingleItemCounts for the
 * status counts and CompareUnits for the order of units, without a window or a server. Both tests
 * run a table of cases over items built in memory: one helper writes raw record elements, the
 * other mostly uses the item's setters. The expected values are exact, so a change to a counting
 * rule or to the sort order fails on the row that describes it.
 */
#include "client/opac/holdings/item_list_frame.h"

#include <gtest/gtest.h>

#include "client/cat/items/item_record.h"
#include "client/protocol/records/grs1_test_support.h"

namespace halvex {
namespace {

std::unique_ptr<TItemRecord> ItemListFrameTestItem(const std::vector<int32_t>& codes, const char* flags = "YNNNN",
                                                   int loanPeriod = 28)
{
    auto element = test::Element(4, 82, 1);
    element->AddElement(test::Element(4, 24, 1, ElementValue(flags)));
    element->AddElement(test::Element(4, 6, 1, ElementValue(loanPeriod)));
    // Each code adds its own pair of elements, so an item can carry several statuses at once, and
    // an empty list leaves it with none.
    for (int32_t code : codes)
        element->AddElement(test::Element(4, 5, 1))->AddElement(test::Element(4, 47, 1, ElementValue(code)));
    return std::make_unique<TItemRecord>(std::move(element));
}

TEST(ItemListStatusCounts, EachItemCountsOncePerCount)
{
    // Two codes of one kind count once, as {1, 2} gives CheckedOut 1, while {9903, 4705} raises
    // three different counts. The counts can thus add up to more than TotalItems, which stays 1
    // for one item. Without codes the flags and loan period decide: "YNYNN" is other with a period
    // of 0 and available with 14.
    struct Case {
        std::vector<int32_t> Codes;
        const char* Flags;
        int LoanPeriod;
        TItemStatusCounts Expected;  // checked out, available, on hold, on reserve, requested, other, total
    } cases[] = {
        {{}, "YNNNN", 28, {0, 1, 0, 0, 0, 0, 1}},
        {{1, 2}, "YNNNN", 28, {1, 0, 0, 0, 0, 0, 1}},
        {{9903, 4705}, "YNNNN", 28, {1, 0, 1, 1, 0, 0, 1}},
        {{2700, 5710}, "YNNNN", 28, {0, 0, 0, 1, 1, 0, 1}},
        {{5701}, "YNNNN", 28, {0, 0, 0, 0, 0, 1, 1}},
        {{}, "YNYNN", 0, {0, 0, 0, 0, 0, 1, 1}},  // not circulating: other, not available
        {{}, "YNYNN", 14, {0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const auto item = ItemListFrameTestItem(c.Codes, c.Flags, c.LoanPeriod);
        const TItemStatusCounts n = CalculateSingleItemCounts(item.get());
        // TItemStatusCounts has no comparison operator, so both sides are spread into vectors in
        // the same order; a new count has to join both lists to be checked.
        const std::vector<int> got{n.CheckedOut, n.Available, n.OnHold, n.OnReserve, n.Requested, n.Other, n.TotalItems};
        const TItemStatusCounts& e = c.Expected;
        const std::vector<int> want{e.CheckedOut, e.Available, e.OnHold, e.OnReserve, e.Requested, e.Other, e.TotalItems};
        EXPECT_EQ(got, want) << c.Codes.size() << " " << c.Flags << " " << c.LoanPeriod;
    }
}

// Units: -1 no display order; type 0 none, 1 enumerated, 2 free text.
std::unique_ptr<TItemRecord> ItemListFrameTestUnits(int order, int type, std::vector<std::string> enumeration = {},
                                                    const char* sortKey = "")
{
    auto item = std::make_unique<TItemRecord>();
    // An order of -1 is never stored, so these items have no display order instead of one set to
    // -1.
    if (order != -1) item->SetDisplayOrder(order);
    item->SetUnitsType(type);
    if (type == 1) {
        item->SetEnumerationValues(enumeration);
        item->SetEnumerationValues2({});
    }
    if (type == 2) item->WriteTag(34, ElementValue(sortKey));
    return item;
}

TEST(ItemListCompareUnits, Pairs)
{
    struct Case {
        const char* Name;
        std::unique_ptr<TItemRecord> A, B;
        int Expected;
    };
    // Levels compare as numbers, so 12:1 follows 11:4 on the first level alone, and "3-4" ties
    // with "3/5" because both start with 3. Sort keys compare as characters: "v.2" follows "v.10"
    // since '2' is above '1'. When just one item has a display order, free text puts that item
    // first, but enumerated units put it last, even with 9 against 1.
    Case cases[] = {
        {"display orders", ItemListFrameTestUnits(5, 1, {"1"}), ItemListFrameTestUnits(2, 2), 1},
        {"no units after units", ItemListFrameTestUnits(-1, 0), ItemListFrameTestUnits(-1, 2), 1},
        {"units before no units", ItemListFrameTestUnits(-1, 1, {"3"}), ItemListFrameTestUnits(-1, 0), -1},
        {"enumerations", ItemListFrameTestUnits(-1, 1, {"12", "1"}), ItemListFrameTestUnits(-1, 1, {"11", "4"}), 1},
        {"second level", ItemListFrameTestUnits(-1, 1, {"12", "1"}), ItemListFrameTestUnits(-1, 1, {"12", "2"}), -1},
        {"fewer levels first", ItemListFrameTestUnits(-1, 1, {"12"}), ItemListFrameTestUnits(-1, 1, {"12", "1"}), -1},
        {"ranges by their start", ItemListFrameTestUnits(-1, 1, {"3-4"}), ItemListFrameTestUnits(-1, 1, {"3/5"}), 0},
        {"enumerated after free text", ItemListFrameTestUnits(-1, 1, {"1"}), ItemListFrameTestUnits(-1, 2, {}, "a"), 1},
        {"free text before enumerated", ItemListFrameTestUnits(-1, 2, {}, "z"), ItemListFrameTestUnits(-1, 1, {"1"}), -1},
        {"free text by sort key", ItemListFrameTestUnits(-1, 2, {}, "v.2"), ItemListFrameTestUnits(-1, 2, {}, "v.10"), 1},
        {"sort key case counts", ItemListFrameTestUnits(-1, 2, {}, "B"), ItemListFrameTestUnits(-1, 2, {}, "a"), -1},
        {"free text with order first", ItemListFrameTestUnits(-1, 2, {}, "a"), ItemListFrameTestUnits(4, 2, {}, "z"), 1},
        {"enumerated with one order", ItemListFrameTestUnits(-1, 1, {"9"}), ItemListFrameTestUnits(4, 1, {"1"}), -1},
    };
    // Exact equality asks for -1, 0 or 1 here, which is stricter than the sign a sort needs.
    for (const Case& c : cases) EXPECT_EQ(CompareUnits(*c.A, *c.B), c.Expected) << c.Name;
}

}  // namespace
}  // namespace halvex
