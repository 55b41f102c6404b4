// A binder's rate grid on the real programs by keyboard: dora (the customer
// profile) opens vendor 120, Riverside Bindery, which holds no rates, from
// the search window's "Vendor ID", edits it and pages to the binding rates:
// the customer's three active binding types by its three sizes at 0, named
// from the binding tables. She types 0.57 (its dollars) as the rate of "Quarter
// Leather" in "25 to 35 cm" (F2 on the row) and saves; opened again, the grid shows
// the rate as typed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

void OpenVendorById(TRoad& road, const std::string& id)
{
    road.Keys("F12");
    ASSERT_TRUE(WaitForFocus(road, "Search", "FirstTermCombo")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTypeCombo")) << Shown(road);
    road.Type("V");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search", "CtlNumTermCombo")) << Shown(road);
    road.Type(id);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "View Vendor - ID " + id, "EditButton")) << road.Why() << Shown(road);
}

TEST(BindingRoad, ABinderWithoutRatesGetsItsGridAndARateIsSavedAsTyped)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    OpenVendorById(road, "120");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 120", "PrimaryNameEdit")) << road.Why() << Shown(road);
    for (int page = 0; page < 6; ++page) road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 120", "BindingRateTree")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Edit Vendor - ID 120", "Library Buckram")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Edit Vendor - ID 120", "Perfect Binding")) << Shown(road);
    // Down to the fifth row: the second type in the second size.
    road.Keys("Down Down Down Down");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const std::string& row : w.TextsOf("BindingRateTree", "current-item"))
                    if (row == "Quarter Leather | 25 to 35 cm | 0") return true;
        return false;
    })) << Shown(road);
    // F2 is the rate's editor here, not the main menu's patron activity.
    road.Keys("F2");
    // In the layout of the binder's invoice currency (US dollars, decimal point).
    road.Type("0.57");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Edit Vendor - ID 120", "Quarter Leather | 25 to 35 cm | 0.57")) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 120", "BindingRateTree")) << Shown(road);
    road.Keys("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Edit Vendor - ID 120", "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("View Vendor - ID 120")) << road.Why() << Shown(road);

    // Opened again from the server: the rate as typed.
    FocusControl(road, "CloseButton");
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why() << Shown(road);
    OpenVendorById(road, "120");
    for (int page = 0; page < 6; ++page) road.Keys("ctrl+Tab");
    EXPECT_TRUE(road.WaitForShown("View Vendor - ID 120", "Quarter Leather | 25 to 35 cm | 0.57")) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
