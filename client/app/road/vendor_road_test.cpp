// The vendor editor's road on the real programs by keyboard: alice opens
// Acquisitions > "New Vendor...", types the vendor's name and its order
// address's contact, pages to "Customer Account", adds an account saved
// with Enter, and saves the vendor; the server lists it as an active vendor
// of her institution.

#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(VendorRoad, ANewVendorWithAnAccountIsSavedByKeyboard)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "New Vendor...");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "PrimaryNameEdit")) << road.Why() << Shown(road);
    road.Type("Road Test Supplies");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "AddressEdit1")) << Shown(road);
    road.Type("Mr Road");
    for (int page = 0; page < 4; ++page) road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "CustomerAccountsTree")) << Shown(road);
    road.Keys("Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "AccountNewButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "AccountNameEdit")) << Shown(road);
    road.Type("Main");
    road.Keys("Tab");
    road.Type("RT-1");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Create New Vendor", "RT-1")) << road.Why() << Shown(road);
    // Past the account's buttons, its sub-pages and the two check boxes.
    road.Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create New Vendor", "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("View Vendor - ID")) << road.Why() << Shown(road);

    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM vendors WHERE name = ? AND institution = 1 AND active = 1",
                           "Road Test Supplies"),
              1);
}

}  // namespace
}  // namespace halvex::road
