// The conditions of the item units search for every combination of the
// four range fields, and the depreciation texts of the Acquisitions tab.

#include <gtest/gtest.h>

#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/cat/items/item_search_manager.h"

namespace halvex {
namespace {

using TLeaves = std::vector<TItemUnitsQueryLeaf>;

TEST(ItemUnitsQuery, EveryCombinationOfTheFourRangeFields)
{
    const TItemUnitsQueryLeaf id{"4711", 12101, 0};
    for (int mask = 0; mask < 16; ++mask) {
        const std::string minE = mask & 1 ? "1" : "", maxE = mask & 2 ? "3" : "";
        const std::string minC = mask & 4 ? "2023" : "", maxC = mask & 8 ? "2025" : "";
        TLeaves expected{id};
        // A minimum alone is equality; with a maximum it is ">=".
        if (!minE.empty()) expected.push_back({"1", 12150, maxE.empty() ? 3 : 4});
        if (!maxE.empty()) expected.push_back({"3", 12150, 2});
        if (!minC.empty()) expected.push_back({"2023", 12151, maxC.empty() ? 3 : 4});
        if (!maxC.empty()) expected.push_back({"2025", 12151, 2});
        EXPECT_EQ(ItemUnitsQueryLeaves("4711", minE, maxE, minC, maxC), expected) << "mask " << mask;
    }
}

TEST(ItemUnitsQuery, TheRecordIdAndTheTermsAreSentAsGiven)
{
    const TLeaves leaves = ItemUnitsQueryLeaves("00012 x", "v", "", "", "Spring");
    EXPECT_EQ(leaves, (TLeaves{{"00012 x", 12101, 0}, {"v", 12150, 3}, {"Spring", 12151, 2}}));
}

TEST(DepreciationTexts, HundredthsOfAPercentWithTheWorkstationsSeparator)
{
    const std::tuple<int32_t, char, std::string> cases[] = {
        {0, '.', "0%"},       {1250, '.', "12.5%"}, {1250, ',', "12,5%"}, {1234, '.', "12.34%"},
        {1200, '.', "12%"},   {5, ',', "0,05%"},    {-150, '.', "-1.5%"}, {10000, '.', "100%"},
    };
    for (const auto& [hundredths, separator, text] : cases)
        EXPECT_EQ(DepreciationText(hundredths, separator), text) << hundredths;
}

}  // namespace
}  // namespace halvex
