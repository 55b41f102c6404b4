// The agency request road of the stacks librarian (sam), on the real
// programs by keyboard: a Main title found by a keyword search, "Agency Req"
// pressed in View Record, one copy typed and the expiry moved a year on,
// Save; the server holds the Main Library's request, and the circulation
// menu's Agency Requests > Manage lists it among Main's requests.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(AgencyRoad, AMainTitleIsRequestedFromViewRecordAndManaged)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "sam", "shelves")) << road.Why() << Shown(road);
    const long long before = ServerScalar(road, "SELECT COUNT(*) FROM agency_requests WHERE requesting = 10000");

    // The demo holds the title and its duplicate: the first of the list.
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("Merging catalogue records");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("List of Titles", "Merging catalogue records")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "Merging catalogue records"))
        << road.Why() << Shown(road);
    FocusControl(road, "AgencyReqButton");
    if (HasFatalFailure()) return;
    road.Keys("space");

    // The window opens on the copies; the picker's last part (the year) one up.
    ASSERT_TRUE(WaitForFocus(road, "New Agency Request For Bib ID: ", "NumberOfCopiesOvelNumericEdit"))
        << road.Why() << Shown(road);
    auto request = road.ActiveWindow();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->Shows("Main Library")) << request->Dump();
    EXPECT_TRUE(request->Shows("/ 2")) << request->Dump();
    road.Keys("ctrl+a");
    road.Type("1");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "New Agency Request For Bib ID: ", "ExpirationDateTimePicker")) << Shown(road);
    road.Keys("End Up");
    FocusControl(road, "SaveButton");
    if (HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM agency_requests WHERE requesting = 10000") == before + 1;
    })) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Information")) << road.Why() << Shown(road);
    road.Keys("Return");
    EXPECT_EQ(ServerScalar(road, "SELECT copies = 1 AND sent = 0 AND substr(expires_at, 1, 4) > substr(requested_at, 1, 4)"
                                 " FROM agency_requests WHERE id = (SELECT MAX(id) FROM agency_requests)"),
              1)
        << Shown(road);

    // Circulation > Agency Requests > Manage: Main's requests, the new one among them.
    road.Keys("Escape");
    MenuEntry(road, "c", "A&gency Requests");
    if (HasFatalFailure()) return;
    RunOpenMenuEntry(road, "Manage");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Manage Agency Requests", "LocationListBox")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Manage Agency Requests", "Lending across the county")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ActiveWindow()->Shows("Merging catalogue records")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
