// The offline desk's road: a clerk's login writes the library's locations
// into Tarvik's settings, and a station's day of transactions, written
// while the server was away, goes up from the Tarvik menu of the real
// program. Real keys; the server's catalogue says what it kept.

#include <sqlite3.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/app/road/road_support.h"
#include "utilities/station_files.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The desk demo's free book (docs/server.md), and a barcode nobody has.
const std::string kBook = "39500001006";
const std::string kUnknown = "39599999999999";

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts the server kept of the uploads (none before the first).
std::vector<std::string> Uploads(TRoad& road)
{
    sqlite3* db = nullptr;
    std::vector<std::string> texts;
    if (sqlite3_open_v2(road.ServerDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT text FROM offline_uploads ORDER BY id", -1, &statement, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                texts.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return texts;
}

// With the Tarvik submenu open: down to the entry, Return.
void SubmenuEntry(TRoad& road, const std::string& caption)
{
    for (int i = 0; i < 20; ++i) {
        for (const auto& w : road.Windows())
            for (const auto& t : w.Texts)
                if (t.Kind == "current-menu" && t.Text.rfind(caption, 0) == 0) {
                    road.Keys("Return");
                    return;
                }
        road.Keys("Down");
    }
    ADD_FAILURE() << "no Tarvik entry " << caption << "\n" << Shown(road);
}

// No window of that caption is left.
bool Closed(TRoad& road, const std::string& caption)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Caption.rfind(caption, 0) == 0) return false;
        return true;
    });
}

// Circulation > Tarvik > the entry.
void TarvikEntry(TRoad& road, const std::string& caption)
{
    MenuEntry(road, "c", "Tarvik");
    SubmenuEntry(road, caption);
}

class OfflineRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("HALVEX_OFFLINE_DIR", (road_.Folder() + "/offline").c_str(), 1);
        offline_ = OfflineFolder();
        ASSERT_FALSE(offline_.empty());
            // Tarvik made its settings when the station was named.
        std::ofstream(StationFilePath(offline_, "Tarvik.INI")) << "[MAIN]\r\nstation=R1\r\n";
        trans_ = StationFilePath(offline_, TransactionFileName("R1"));
        ASSERT_TRUE(road_.Start()) << road_.Why();
    }
    void TearDown() override { unsetenv("HALVEX_OFFLINE_DIR"); }

    TRoad road_{Programs()};
    std::string offline_, trans_;
};

TEST_F(OfflineRoad, AStationsDayGoesUpFromTheTarvikMenu)
{
    // A clerk's login writes the library's locations into Tarvik's settings.
    ASSERT_TRUE(LogInAs(road_, "bob", "builder")) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();
    const std::string settings = Slurp(StationFilePath(offline_, "Tarvik.INI"));
    EXPECT_NE(settings.find("station=R1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[LOCATIONS]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Main Library"), std::string::npos) << settings;

    // Ada borrowed the book while the server was away; a second loan was
    // scanned with a barcode the library does not have.
    const std::string lines[] = {"2;20261217093000;10000;bob;P0001;" + kBook + ";1",
                                 "2;20261217093100;10000;bob;P0001;" + kUnknown + ";1"};
    for (const std::string& line : lines) ASSERT_TRUE(AppendStationLine(trans_, line));

    TarvikEntry(road_, "Upload Transactions");
    ASSERT_TRUE(road_.WaitForShown("Confirm")) << Shown(road_) << road_.ClientLog();
    road_.Keys("Return");
    ASSERT_TRUE(Closed(road_, "Confirm")) << Shown(road_);
    EXPECT_FALSE(std::filesystem::exists(trans_));
    const std::vector<std::string> uploads = Uploads(road_);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].find(kUnknown), std::string::npos) << uploads[0];
    EXPECT_EQ(Borrower(road_, kBook), "") << "kept, not yet applied";

    // Processing and the log files are walked by keys in the app's
    // keyboard test: here no window manager gives the main window the focus
    // back once the confirmation closes.
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
