// An acquisitions librarian's day on the real programs by keyboard, checked
// in the stand-in's database after each step: alice opens a demo order with
// Orders > "Update...", prices its line in "Order Line Editor" with the
// point as she types money anywhere ("12.50" in a euro layout is twelve
// fifty), saves the line and the order; the fund is encumbered to the cent,
// and the order opened again shows the line's one copy and its price.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kNumber = "AB/PF-5301";
const std::string kTitle = "The Old Man and the Sea";

// No window's caption starts with `caption`.
bool Gone(TRoad& road, const std::string& caption)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind(caption, 0) == 0) return false;
        return true;
    });
}

// The row of the active window's control that holds `text` ("" when none).
std::string RowHolding(const std::vector<TShownWindow>& windows, const std::string& control, const std::string& text)
{
    for (const auto& w : windows)
        if (w.Active)
            for (const std::string& row : w.TextsOf(control))
                if (row.find(text) != std::string::npos) return row;
    return "";
}

// The hundredths the order encumbers, over all its accounts.
long long Encumbered(TRoad& road, const std::string& number)
{
    return ServerScalar(road,
                        "SELECT COALESCE(SUM(e.amount), 0) FROM order_encumbrances e JOIN orders o ON o.id = e.order_id"
                        " WHERE o.number = ?",
                        number);
}

// The encumbrance of all accounts, hundredths.
long long AllEncumbrance(TRoad& road) { return ServerScalar(road, "SELECT SUM(encumbrance) FROM accounts"); }

// Orders > "Update..." with the number, Enter: the order window.
void UpdateOrder(TRoad& road, const std::string& number)
{
    MainMenuEntry(road, "a", "&Orders");
    if (::testing::Test::HasFatalFailure()) return;
    RunOpenMenuEntry(road, "&Update...");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Update PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type(number);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Update Order", kTitle)) << road.Why() << Shown(road);
}

TEST(AcquisitionsDayRoad, AnOrderLinePricedWithAPointIsEncumberedToTheCentAndReadsBackItsCopy)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long before = AllEncumbrance(road);
    ASSERT_EQ(Encumbered(road, kNumber), 0);  // its line is priced 0

    // The line's "Unit Price:" takes "12.50" typed with the point.
    STEP(UpdateOrder(road, kNumber));
    STEP(FocusControl(road, "LineItemsTree"));
    road.Keys("Home");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "UnitPriceEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type("12.50");
    road.Keys("alt+s");
    ASSERT_TRUE(Gone(road, "Order Line Editor")) << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowHolding(windows, "LineItemsTree", kTitle).find("12,50") != std::string::npos;
    })) << Shown(road);

    // The order saved: its fund is encumbered with 12.50 exactly.
    STEP(SaveOrderCompletingTheHeader(road, "Update Order"));
    ASSERT_TRUE(road.WaitForShown("", "Purchase order saved: " + kNumber)) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Gone(road, "Update Order")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    EXPECT_EQ(Encumbered(road, kNumber), 1250);
    EXPECT_EQ(AllEncumbrance(road), before + 1250);

    // Opened again: one copy at 12.50, as it was saved (Price, Qty., Total).
    STEP(UpdateOrder(road, kNumber));
    EXPECT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowHolding(windows, "LineItemsTree", kTitle).find("| 12,50 € | 1 | 12,50 € |") != std::string::npos;
    })) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
