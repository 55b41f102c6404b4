// The customer order line as the two other customer profiles see it, on
// the real programs by keyboard: opal (the acquisitions super user) and lina
// (one library, acquisitions 10062 = 1) open Acquisitions > Orders >
// "Update...", the demo set "AB/QL-5683", and Space on its line opens
// "Order Line Editor - Qel" on the volume tab at "Set". Tab walks to the
// volume's "Location:" and Alt+Down opens its list: every accessible
// location sorted by name after "-------" for opal, the order's library's
// two locations in the parameter's order for lina. Ctrl+Tab turns to the
// header, whose sources of selection carry their institution's symbol for
// opal and are the location's institution's own for lina.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The rows of the open drop-down list (a window of its own, no caption).
std::vector<std::string> OpenListRows(const std::vector<TShownWindow>& windows)
{
    std::vector<std::string> rows;
    for (const auto& w : windows)
        if (w.Caption.empty())
            for (const auto& text : w.Texts)
                if (text.Kind == "item" || text.Kind == "current-item") rows.push_back(text.Text);
    return rows;
}

// The rows of the control's list, opened with Alt+Down and closed again
// with Escape, which leaves the choice as it was.
std::vector<std::string> ListOf(TRoad& road, const std::string& control)
{
    std::vector<std::string> rows;
    FocusControl(road, control);
    if (::testing::Test::HasFatalFailure()) return rows;
    const std::vector<std::string> shown = road.ActiveWindow() ? road.ActiveWindow()->TextsOf(control, "combo")
                                                               : std::vector<std::string>{};
    road.Keys("alt+Down");
    EXPECT_TRUE(road.WaitUntil([&rows](const std::vector<TShownWindow>& windows) {
        rows = OpenListRows(windows);
        return !rows.empty();
    })) << Shown(road);
    road.Keys("Escape");
    EXPECT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return OpenListRows(windows).empty();
    })) << Shown(road);
    const auto active = road.ActiveWindow();
    EXPECT_TRUE(active && active->TextsOf(control, "combo") == shown) << Shown(road);
    return rows;
}

struct TOffered {
    std::vector<std::string> Locations;
    std::vector<std::string> Sources;
};

// What the line offers the user: the volume's locations, then (Ctrl+Tab to
// the header) the sources of selection.
TOffered OfferedTo(TRoad& road, const std::string& user, const std::string& password)
{
    TOffered offered;
    EXPECT_TRUE(road.Start()) << road.Why();
    if (::testing::Test::HasFailure()) return offered;
    EXPECT_TRUE(LogInAs(road, user, password)) << road.Why() << "\n" << Shown(road);
    if (::testing::Test::HasFailure()) return offered;
    OpenFirstOrderLine(road, "AB/QL-5683", "SetCheckBox");
    if (::testing::Test::HasFatalFailure()) return offered;
    offered.Locations = ListOf(road, "VolLocationCombo");
    if (::testing::Test::HasFatalFailure()) return offered;
    road.Keys("ctrl+Tab");
    EXPECT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const std::string& tab : w.TextsOf("LineItemPageControl", "current-tab"))
                    if (tab == "Line Item Header Information") return true;
        return false;
    })) << Shown(road);
    offered.Sources = ListOf(road, "SourceCombo");
    return offered;
}

bool Prefixed(const std::string& source) { return source.rfind("(", 0) == 0 && source.find(") ") != std::string::npos; }

TEST(CustomerLineProfilesRoad, TheSuperUserIsOfferedEveryLocationAndEveryInstitutionsSources)
{
    TRoad road(Programs());
    const TOffered offered = OfferedTo(road, "opal", "allsites");
    const std::vector<std::string>& rows = offered.Locations;
    ASSERT_GT(rows.size(), 5u) << Shown(road);
    EXPECT_EQ(rows.front(), "-------");
    EXPECT_TRUE(std::is_sorted(rows.begin() + 1, rows.end())) << Shown(road);
    for (const char* name : {"Main Library", "Branch Library", "North Participant Library", "South Participant Library",
                             "South Participant Library - Annex", "East Participant Library"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << name << "\n" << Shown(road);
    // Each source with its institution's symbol in front.
    ASSERT_GT(offered.Sources.size(), 1u) << Shown(road);
    EXPECT_EQ(offered.Sources.front(), "-------");
    for (size_t i = 1; i < offered.Sources.size(); ++i) EXPECT_TRUE(Prefixed(offered.Sources[i])) << offered.Sources[i];
}

TEST(CustomerLineProfilesRoad, OneLibrarysUserIsOfferedOnlyItsLocationsAndItsOwnSources)
{
    TRoad road(Programs());
    const TOffered offered = OfferedTo(road, "lina", "onelibrary");
    EXPECT_EQ(offered.Locations, (std::vector<std::string>{"-------", "Main Library", "Branch Library"})) << Shown(road);
    ASSERT_GT(offered.Sources.size(), 1u) << Shown(road);
    EXPECT_EQ(offered.Sources.front(), "-------");
    for (size_t i = 1; i < offered.Sources.size(); ++i) EXPECT_FALSE(Prefixed(offered.Sources[i])) << offered.Sources[i];
}

}  // namespace
}  // namespace halvex::road
