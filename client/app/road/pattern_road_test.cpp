// The road of a publication pattern: the real halvex on halvex-server
// --demo opens the holdings record "PATTERN 1" (853s $8 1 and 2) by its id,
// Edit puts it in the MARC editor, and "Add New Serials Pattern" of the
// "MARC Editor" menu opens the Pattern Editor. By keys alone two
// enumeration levels get their captions, the chronology year and month,
// the frequency Monthly, and Enter writes the field; F11 saves the record,
// which the server keeps with the new 853 $8 3.

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

std::string StoredHoldings(TRoad& road, long long id)
{
    std::string marc;
    ServerQuery(
        road, "SELECT marc FROM holdings WHERE id = ?",
        [&](sqlite3_stmt* statement) { sqlite3_bind_int64(statement, 1, id); },
        [&](sqlite3_stmt* statement) { marc = ColumnBytes(statement, 0); });
    return marc;
}

bool FocusIs(TRoad& road, const std::string& caption, const std::string& control)
{
    return WaitForFocus(road, caption, control);
}

TEST(PatternRoad, ANewPatternFieldAddedByKeysThroughThePatternEditor)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    long long holdings = -1;
    ServerQuery(
        road, "SELECT id, marc FROM holdings", nullptr, [&](sqlite3_stmt* statement) {
            if (ColumnBytes(statement, 1).find("PATTERN 1") != std::string::npos)
                holdings = sqlite3_column_int64(statement, 0);
        });
    ASSERT_GT(holdings, 0);
    ASSERT_EQ(StoredHoldings(road, holdings).find("pt."), std::string::npos);

    STEP(OpenHoldingsById(road, holdings));
    STEP(WalkToHoldingsItems(road));
    STEP(FocusControl(road, "EditBtn"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("MARC Editor", 0) == 0) return true;
        return false;
    })) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("MARC Editor", "PATTERN 1")) << road.Why() << Shown(road);

    STEP(MenuEntry(road, "m", "Add New Serials Pattern"));
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "PageControl")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "RadioButtonNone")) << Shown(road);
    road.Keys("Down");
    road.Keys("Down");
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "RadioButton2")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "Level1CaptionEdit")) << Shown(road);
    road.Type("t.");
    road.Keys("Tab");
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "Level2CaptionEdit")) << Shown(road);
    road.Type("pt.");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "Level1ChronoCombo")) << Shown(road);
    road.Keys("Home");
    ASSERT_TRUE(road.WaitForShown("Pattern Editor", "year")) << Shown(road);
    road.Keys("Tab");
    road.Keys("Tab");
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "Level2ChronoCombo")) << Shown(road);
    road.Keys("Home");
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Pattern Editor", "month")) << Shown(road);
    for (int i = 0; i < 4; ++i) road.Keys("Tab");
    ASSERT_TRUE(FocusIs(road, "Pattern Editor", "FrequencyCombo")) << Shown(road);
    road.Type("Mo");
    ASSERT_TRUE(road.WaitForShown("Pattern Editor", "Monthly")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("MARC Editor", 0) == 0 && w.Shows("pt.")) return true;
        return false;
    })) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);

    road.Keys("F11");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return StoredHoldings(road, holdings).find("pt.") != std::string::npos;
    })) << road.Why() << Shown(road);
    const std::string stored = StoredHoldings(road, holdings);
    EXPECT_NE(stored.find("\x1f" "83\x1f" "at.\x1f" "bpt.\x1f" "i(year)\x1f" "j(month)\x1f" "wm"), std::string::npos)
        << stored;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
