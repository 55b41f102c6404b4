// The item a new viewing copy gets, made against the stand-in as the
// archive user: under the copy's holdings record, at 15000000 with item
// class 104.

#include <gtest/gtest.h>

#include "client/cat/kamsy/kamsy_loopback_support.h"
#include "client/cat/kamsy/view_reel_holdings_converter.h"
#include "utilities/exceptions.h"

namespace halvex::kamsy_test {
namespace {

using ViewReelHoldingsItemLoopback = KamsyLoopback;

TEST_F(ViewReelHoldingsItemLoopback, TheItemGoesUnderTheHoldingsRecord)
{
    TConnection* maud = Archivist();
    const auto itemsOf = [this](int64_t holdings) {
        std::vector<server::TItemCopy> items;
        for (const server::TItemCopy& item : server_->Catalogue().GetCopies(demo_.Title).Items)
            if (item.Holdings == holdings) items.push_back(item);
        return items;
    };
    ASSERT_TRUE(itemsOf(demo_.ViewingHoldings).empty());
    TItemBuilder::BuildItem(std::to_string(demo_.ViewingHoldings), "104", maud);
    const auto items = itemsOf(demo_.ViewingHoldings);
    ASSERT_EQ(items.size(), 1u) << ::testing::PrintToString(ShownMessages());
    EXPECT_EQ(items.front().Location, 15000000);
    EXPECT_EQ(items.front().ShelfLocation, 15000000);
    EXPECT_EQ(items.front().ItemClass, 104);
    EXPECT_EQ(items.front().Flags, "YNNNN");

    // Nothing without an id or a connection; an id that is no number is
    // the caller's to show.
    TItemBuilder::BuildItem("", "104", maud);
    TItemBuilder::BuildItem(std::to_string(demo_.ViewingHoldings), "104", nullptr);
    EXPECT_EQ(itemsOf(demo_.ViewingHoldings).size(), 1u);
    EXPECT_THROW(TItemBuilder::BuildItem("12a", "104", maud), EConvertError);
}

}  // namespace
}  // namespace halvex::kamsy_test
