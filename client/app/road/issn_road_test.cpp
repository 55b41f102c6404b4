// The ISSN register's road on the real programs by keyboard: iris searches
// the register's keyword "register", the ISSN List of Titles opens on the
// demo serials, Down, Space checks the second title into the subset, and
// Enter views the subset in View Record.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(ISSNRoad, ATitleCheckedInTheListOfTitlesIsViewed)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "iris", "register")) << road.Why() << "\n" << Shown(road);

    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("register");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("ISSN List of Titles", "Titles 1 - 6 / 6")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("space");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "1 / 1")) << road.Why() << Shown(road);
}

}  // namespace
}  // namespace halvex::road
