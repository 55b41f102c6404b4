// The agency request road on the real programs by keyboard, as sam (who
// works at both libraries): at the County Library a Main title is found by a
// keyword search and "Agency Req" in View Record places a request for one
// copy, the expiry a year on; Manage lists it and Modify asks for two
// copies. At Main the request is on the pull list and a copy checked in
// there is sent to the County.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

void AgencyMenuEntry(TRoad& road, const std::string& location, const std::string& entry)
{
    ASSERT_TRUE(AtLocation(road, location)) << Shown(road);
    MainMenuEntry(road, "c", "A&gency Requests");
    if (::testing::Test::HasFatalFailure()) return;
    RunOpenMenuEntry(road, entry);
}

TEST(AgencyRoad, TheCountyRequestsAMainTitleChangesItAndMainSendsACopy)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "sam", "shelves")) << road.Why() << Shown(road);
    ChangeLocation(road, "Main Library", "County Library");
    if (HasFatalFailure()) return;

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
    EXPECT_TRUE(request->Shows("County Library")) << request->Dump();
    EXPECT_TRUE(request->Shows("/ 2")) << request->Dump();
    road.Keys("ctrl+a");
    road.Type("1");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "New Agency Request For Bib ID: ", "ExpirationDateTimePicker")) << Shown(road);
    road.Keys("End Up");
    FocusControl(road, "SaveButton");
    if (HasFatalFailure()) return;
    road.Keys("space");
    const std::string placed = "(SELECT MAX(id) FROM agency_requests WHERE requesting = 20000)";
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM agency_requests r JOIN records t ON t.id = r.record"
                                  " WHERE r.requesting = 20000 AND instr(t.marc, 'hxb50001') > 0") == 1;
    })) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Information")) << road.Why() << Shown(road);
    road.Keys("Return");
    EXPECT_EQ(ServerScalar(road, "SELECT copies = 1 AND sent = 0 AND substr(expires_at, 1, 4) > substr(requested_at, 1, 4)"
                                 " FROM agency_requests WHERE id = " + placed),
              1)
        << Shown(road);

    // Still at the County: Manage lists the request and Modify asks for two copies.
    AgencyMenuEntry(road, "County Library", "Manage");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Manage Agency Requests", "LocationListBox")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Manage Agency Requests", "Merging catalogue records")) << road.Why() << Shown(road);
    FocusControl(road, "ManageListView");
    if (HasFatalFailure()) return;
    road.Keys("Home");
    ASSERT_TRUE(PressUntil(road, "Down", 8,
                           [](const auto& windows) { return CurrentItemIn(windows, "Merging catalogue records"); }))
        << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Manage Agency Requests", "DetailsButton")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Manage Agency Requests", "ModifyButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Modify Agency Request For Bib ID: ", "NumberOfCopiesOvelNumericEdit"))
        << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type("2");
    FocusControl(road, "SaveButton");
    if (HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT copies FROM agency_requests WHERE id = " + placed) == 2;
    })) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Information")) << road.Why() << Shown(road);
    road.Keys("Return");

    // At Main the pull list opens on Main and names the title.
    ChangeLocation(road, "County Library", "Main Library");
    if (HasFatalFailure()) return;
    AgencyMenuEntry(road, "Main Library", "Pull List");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("Agency Request Pull List", "Merging catalogue records")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT copies FROM agency_requests WHERE id = " + placed), 2);

    // A copy checked in at Main goes to the County: in transit, one sent.
    const long long copy = ServerScalar(road, "SELECT barcode FROM items WHERE record = (SELECT record FROM"
                                              " agency_requests WHERE id = " + placed + ") AND location = 10000"
                                              " ORDER BY id LIMIT 1");
    ASSERT_GT(copy, 0);
    road.Keys("F4");
    ASSERT_TRUE(WaitForFocus(road, "Check In", "ItemNumEdit")) << road.Why() << Shown(road);
    road.Type(std::to_string(copy));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT sent FROM agency_requests WHERE id = " + placed) == 1;
    })) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT state = 1 AND pending = 20000 FROM agency_request_items WHERE request = " + placed),
              1);

    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
