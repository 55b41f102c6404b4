// The customer's View Record, on the real programs by keyboard as dora: the
// demo title found by a keyword, its Circulars tab showing each circular's
// type and status as texts, and its Shipment tab the boxes its copies went
// in with their status texts.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool OnShipmentTab(const TShownWindow& w, const std::string& tab)
{
    for (const auto& t : w.Texts)
        if (t.Kind == "current-tab" && t.Text.find(tab) != std::string::npos) return true;
    return false;
}

class ShipmentTabsRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogInAs(road_, "dora", "reasons")) << road_.Why() << "\n" << Shown(road_);
    }
    // Right along the tabs until the tab is the current one.
    void TurnTo(const std::string& tab)
    {
        for (int i = 0; i < 12; ++i) {
            if (i) road_.Keys("Right");
            auto view = road_.ActiveWindow();
            ASSERT_TRUE(view) << Shown(road_);
            if (OnShipmentTab(*view, tab)) return;
        }
        FAIL() << "no tab " << tab << "\n" << Shown(road_);
    }
    TRoad road_{Programs()};
};

TEST_F(ShipmentTabsRoad, ATitlesCircularsAndBoxesShowTheirStatusTexts)
{
    road_.Keys("F12");
    ASSERT_TRUE(road_.WaitForShown("Search")) << road_.Why();
    road_.Type("fifty");
    road_.Keys("Return");
    // The only hit opens itself; a list opens its first title on Return.
    const bool opened = road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows) {
            if (w.Active && w.Caption.rfind("View Bibliographic Record", 0) == 0) return true;
            if (w.Active && w.Caption.rfind("List of Titles", 0) == 0 && w.Shows("demonstration")) {
                road_.Keys("Return");
                return false;
            }
        }
        return false;
    });
    ASSERT_TRUE(opened) << road_.Why() << Shown(road_);
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", "demonstration")) << road_.Why() << Shown(road_);

    road_.Keys("ctrl+Tab");
    STEP(TurnTo("Circulars"));
    EXPECT_TRUE(road_.WaitForShown("View Bibliographic Record", "Spring acquisitions")) << Shown(road_);
    EXPECT_TRUE(road_.WaitForShown("View Bibliographic Record", "Closed")) << Shown(road_);
    EXPECT_TRUE(road_.WaitForShown("View Bibliographic Record", "Approved")) << Shown(road_);
    STEP(TurnTo("Shipment"));
    EXPECT_TRUE(road_.WaitForShown("View Bibliographic Record", "B30000-0001")) << Shown(road_);
    EXPECT_TRUE(road_.WaitForShown("View Bibliographic Record", "Shipped")) << Shown(road_);
    EXPECT_TRUE(road_.WaitForShown("View Bibliographic Record", "North Participant Library")) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
