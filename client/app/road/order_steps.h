#pragma once
// The order roads' shared steps: a new order for Demo Books Ltd by keys, and
// an entry near the end of an open menu.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {

// What the vendor chooser of the active window shows.
inline std::string VendorShown(const std::vector<test_support::TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Active)
            for (const std::string& text : w.TextsOf("VendorCombo"))
                if (!text.empty()) return text;
    return "";
}

// Orders > "Add...", the number, Tab to the vendor, Demo Books Ltd with the
// arrows, Enter (Retrieve).
inline void AddDemoBooksOrder(test_support::TRoad& road, const std::string& number)
{
    MainMenuEntry(road, "a", "&Orders");
    if (::testing::Test::HasFatalFailure()) return;
    RunOpenMenuEntry(road, "&Add...");
    ASSERT_TRUE(WaitForFocus(road, "Add PO Request", "OrderPrefixCombo")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add PO Request", "OrderNumberEdit")) << Shown(road);
    road.Type(number);
    road.Keys("Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add PO Request", "VendorCombo")) << Shown(road);
    for (int i = 0; i < 12 && VendorShown(road.Windows()) != "Demo Books Ltd"; ++i) {
        const std::string before = VendorShown(road.Windows());
        road.Keys("Down");
        road.WaitUntil(
            [&](const std::vector<test_support::TShownWindow>& windows) { return VendorShown(windows) != before; },
            2000);
    }
    ASSERT_EQ(VendorShown(road.Windows()), "Demo Books Ltd") << Shown(road);
    road.Keys("Return");
}

// The open menu's entry that starts with `caption`: Up from the first entry
// wraps to the last ones.
inline void RunMenuEntryFromTheEnd(test_support::TRoad& road, const std::string& caption)
{
    RunOpenMenuEntry(road, caption, "Up");
}

}  // namespace halvex::road
