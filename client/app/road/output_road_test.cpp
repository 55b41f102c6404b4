// The output road of a cataloguer, on the real programs by keyboard: a title
// found by a keyword search, saved from View Record through File > Save into
// a file of the user's folder, and the Print and E-mail windows reached from
// the same window (Ctrl+P, File > E-mail) and closed again.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The programs started, alice logged in, and a keyword search typed into
// Search (F12) and sent.
void LogInAndSearch(TRoad& road, const std::string& term)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type(term);
    road.Keys("Return");
}

// File > Save of the active window: the name typed into the dialog, Return,
// and the file written with the text.
void SaveThroughFileMenu(TRoad& road, const std::string& path, const std::string& text)
{
    MenuEntry(road, "f", "Sa&ve");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForWindow("Save Records")) << road.Why() << Shown(road);
    road.Type(path);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return FileText(path).find(text) != std::string::npos;
    })) << road.Why() << Shown(road) << FileText(path);
}

TEST(OutputRoad, ATitleIsSavedFromViewRecordAndPrintAndEmailAreReached)
{
    TRoad road(Programs());
    LogInAndSearch(road, "spine labels in practice");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "Spine labels in practice")) << road.Why() << Shown(road);

    SaveThroughFileMenu(road, road.Folder() + "/saved-title.txt", "Spine labels in practice");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record")) << road.Why() << Shown(road);

    // Ctrl+P: the Print window with the formats of the page shown (on the
    // Items page only its list); Escape closes it unprinted.
    road.Keys("ctrl+p");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record")) << road.Why() << Shown(road);

    MenuEntry(road, "f", "&E-mail");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("E-mail Records", "Send To:")) << road.Why() << Shown(road);
    road.Keys("Escape");
    EXPECT_TRUE(road.WaitForShown("View Bibliographic Record")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The requests list: a demo title's copy found by a keyword search, its
// requests opened from View Record (View Record > Item Requests), and the
// list saved through File > Save as the requests template lays it out.
TEST(RequestsRoad, ATitlesRequestsAreSavedFromViewRequests)
{
    TRoad road(Programs());
    LogInAndSearch(road, "use of passwords for controlled access");
    if (HasFatalFailure()) return;
    // The demo holds the title twice: the first of the List of Titles.
    ASSERT_TRUE(road.WaitForShown("List of Titles", "passwords")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "passwords")) << road.Why() << Shown(road);

    // View Record opens on its items: the selected copy's requests.
    MenuEntry(road, "v", "Item Requests");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("View Requests", "Wood, Helen M.")) << road.Why() << Shown(road);

    const std::string saved = road.Folder() + "/requests.txt";
    SaveThroughFileMenu(road, saved, "Requests:");
    if (HasFatalFailure()) return;
    const std::string text = FileText(saved);
    EXPECT_NE(text.find("Requests for:"), std::string::npos) << text;
    EXPECT_NE(text.find("Item: "), std::string::npos) << text;
    EXPECT_NE(text.find("Author:                   Wood, Helen M."), std::string::npos) << text;
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
