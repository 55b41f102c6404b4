// The ISSN register's roads on the real programs by keyboard: iris searches
// the register's keyword "register", the ISSN List of Titles opens on the
// demo serials, Down, Space checks the second title into the subset, and
// Enter views the subset in View Record; the Menu key on the flagged title
// opens its ISSN family in a list of its own; and from Search, "Serial
// Abbreviation" browses the title-word abbreviations from a word and saves
// a changed abbreviation.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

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
    ASSERT_TRUE(road.WaitForShown("ISSN List of Titles", "Titles 1 - 9 / 9")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("space");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "1 / 1")) << road.Why() << Shown(road);
}

// The active window's focused row ("" when there is none).
std::string CurrentRow(const std::vector<test_support::TShownWindow>& windows)
{
    for (const auto& window : windows)
        if (window.Active)
            for (const auto& text : window.Texts)
                if (text.Kind == "current-item") return text.Text;
    return "";
}

// The active window's focused row shows the family flag.
bool OnFlaggedTitle(TRoad& road)
{
    return CurrentRow(road.Windows()).find("| F |") != std::string::npos;
}

// Down, and the list has moved to the next row: a look before the window
// has acted on the key would send another and pass the row looked for.
bool NextRow(TRoad& road)
{
    const std::string before = CurrentRow(road.Windows());
    road.Keys("Down");
    return road.WaitUntil([&](const std::vector<test_support::TShownWindow>& windows) {
        const std::string now = CurrentRow(windows);
        return !now.empty() && now != before;
    });
}

TEST(ISSNRoad, TheFlaggedTitlesFamilyOpensInAListOfItsOwn)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "iris", "register")) << road.Why() << "\n" << Shown(road);

    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("register");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("ISSN List of Titles", "Titles 1 - 9 / 9")) << road.Why() << Shown(road);
    for (int i = 0; i < 9 && !OnFlaggedTitle(road); ++i) ASSERT_TRUE(NextRow(road)) << Shown(road);
    ASSERT_TRUE(OnFlaggedTitle(road)) << Shown(road);
    road.Keys("Menu");
    RunOpenMenuEntry(road, "ISSN Family");
    ASSERT_TRUE(road.WaitForShown("ISSN List of Titles", "Titles 1 - 3 / 3")) << road.Why() << Shown(road);
}

// The abbreviation of a stored entry, read from the server's database.
std::string StoredAbbreviation(TRoad& road, int64_t id)
{
    std::string text;
    ServerQuery(
        road, "SELECT abbreviation FROM abbreviations WHERE id = ?",
        [&](sqlite3_stmt* statement) { sqlite3_bind_int64(statement, 1, id); },
        [&](sqlite3_stmt* statement) { text = ColumnBytes(statement, 0); });
    return text;
}

TEST(ISSNRoad, ATitleWordAbbreviationIsBrowsedAndSaved)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "iris", "register")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "s", "Serial Abbreviation");
    ASSERT_TRUE(road.WaitForShown("ISSN Search Serials Title Word Abbreviations")) << road.Why() << Shown(road);
    road.Type("journal");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("ISSN Search Serials Title Word Abbreviations", "Journ.")) << road.Why()
                                                                                             << Shown(road);
    // The second "journal" (entry 18) is edited.
    road.Keys("Tab");
    road.Keys("Down");
    road.Keys("Tab Tab Tab");
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("ISSN Edit Serials Title Word Abbreviation", "Journ.")) << road.Why()
                                                                                           << Shown(road);
    road.Keys("Tab");
    road.Keys("BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    road.Type("Jnl.");
    road.Keys("Tab Tab Tab");
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("ISSN Search Serials Title Word Abbreviations", "Jnl.")) << road.Why()
                                                                                           << Shown(road);
    EXPECT_EQ(StoredAbbreviation(road, 18), "Jnl.");
}

}  // namespace
}  // namespace halvex::road
