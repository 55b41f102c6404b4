// The installed programs' road: `cmake --install` put halvex, halvex-server
// and halvex-validate into a prefix (HALVEX_INSTALLED_PREFIX, set by
// packaging/install_test.sh --road); the installed server runs with its
// installed demo configuration, the installed client with its installed
// server list. A cataloguer searches "history", opens a title, changes its
// 500 in the MARC editor and saves it with F11 while "Validate when Saving
// to Database" is on, as it is for a new user; yaz-client reads the change
// back from the server.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

test_support::TRoadPrograms InstalledPrograms(const std::string& prefix) {
    test_support::TRoadPrograms programs = Programs();
    programs.Server = prefix + "/bin/halvex-server";
    programs.Client = prefix + "/bin/halvex";
    programs.ServerConfig = prefix + "/share/halvex-server";
    programs.ClientData = prefix + "/share/halvex";
    return programs;
}

// The $a of the first 500 of each stored title, by record id.
std::vector<std::pair<int64_t, std::string>> StoredNotes(TRoad& road) {
    std::vector<std::pair<int64_t, std::string>> notes;
    ServerQuery(road, "SELECT id, marc FROM records", nullptr, [&](sqlite3_stmt* statement) {
        const std::string marc = ColumnBytes(statement, 1);
        // ISO 2709: the directory's entries of 12 after the 24-byte leader.
        if (marc.size() < 24) return;
        const size_t base = size_t(std::atoi(marc.substr(12, 5).c_str()));
        for (size_t at = 24; at + 12 <= marc.size() && marc[at] != '\x1e'; at += 12) {
            if (marc.compare(at, 3, "500") != 0) continue;
            const size_t length = size_t(std::atoi(marc.substr(at + 3, 4).c_str()));
            const size_t start = base + size_t(std::atoi(marc.substr(at + 7, 5).c_str()));
            if (start + length > marc.size()) return;
            const std::string field = marc.substr(start, length);
            const size_t a = field.find("\x1f" "a");
            if (a == std::string::npos) return;
            const std::string text = field.substr(a + 2, field.find_first_of("\x1f\x1e", a + 2) - a - 2);
            if (!text.empty()) notes.emplace_back(sqlite3_column_int64(statement, 0), text);
            return;
        }
    });
    return notes;
}

// The text of the focused edit box of the MARC editor ("" when elsewhere).
std::string FocusedEditText(const std::vector<TShownWindow>& windows) {
    for (const auto& w : windows) {
        if (!w.Active || w.Caption.rfind("MARC Editor", 0) != 0 || w.Focus != "EditBox") continue;
        const std::vector<std::string> texts = w.TextsOf("EditBox");
        return texts.empty() ? std::string() : texts.front();
    }
    return "";
}

class InstalledRoad : public ::testing::Test {
protected:
    void SetUp() override {
        const char* prefix = std::getenv("HALVEX_INSTALLED_PREFIX");
        if (!prefix || !*prefix) GTEST_SKIP() << "HALVEX_INSTALLED_PREFIX names no installed copy";
        prefix_ = prefix;
        road_ = std::make_unique<TRoad>(InstalledPrograms(prefix_));
        ASSERT_TRUE(road_->Start()) << road_->Why();
        ASSERT_TRUE(LogIn(*road_)) << road_->Why() << "\n" << Shown(*road_);
    }

    std::string prefix_;
    std::unique_ptr<TRoad> road_;
};

TEST_F(InstalledRoad, AHistoryTitlesNoteIsChangedAndSavedWithValidationAndReadBackByYazClient) {
    TRoad& road = *road_;
    const std::vector<std::pair<int64_t, std::string>> notes = StoredNotes(road);
    ASSERT_FALSE(notes.empty()) << "the demo catalogue has no 500";

    road.Keys("F12");
    ASSERT_TRUE(road.WaitForShown("Search")) << road.Why();
    road.Type("history");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("List of Titles")) << road.Why() << Shown(road);
    road.Keys("Return");
    // The title shown is the one whose stored note the view shows.
    std::pair<int64_t, std::string> title{-1, ""};
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows) {
            if (!w.Active || w.Caption.rfind("View Bibliographic Record", 0) != 0) continue;
            for (const auto& note : notes)
                if (w.Shows(note.second)) {
                    title = note;
                    return true;
                }
        }
        return false;
    })) << "no title with a 500 opened\n" << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);

    // Edit: the focus on the first field's tag; Down the tags to the 500,
    // Tab past its indicators to its text.
    STEP(FocusControl(road, "EditButton"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitForWindow("MARC Editor")) << road.Why() << Shown(road);
    std::string shown;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        shown = FocusedEditText(windows);
        return !shown.empty();
    })) << Shown(road);
    for (int fields = 0; shown != "500" && fields < 80; ++fields) {
        const std::string before = shown;
        road.Keys("Down");
        // The next tag; the same tag again only past the last field.
        road.WaitUntil(
            [&](const std::vector<TShownWindow>& windows) {
                shown = FocusedEditText(windows);
                return !shown.empty() && shown != before;
            },
            5000);
    }
    ASSERT_EQ(shown, "500") << (road.ActiveWindow() ? road.ActiveWindow()->Dump() : Shown(road));
    road.Keys("Tab Tab Tab");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        shown = FocusedEditText(windows);
        return shown.find(title.second) != std::string::npos;
    })) << "the note \"" << title.second << "\" was not reached, the field shows \"" << shown << "\"\n"
        << (road.ActiveWindow() ? road.ActiveWindow()->Dump() : Shown(road));
    const std::string added = " Qqzinstalled change.";
    road.Keys("End");
    road.Type(added);
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        return FocusedEditText(windows).find(title.second + added) != std::string::npos;
    })) << Shown(road);

    // F11: validated by the installed validator, then saved.
    road.Keys("F11");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Shows("Record Validation Errors") || w.Shows("could not be found")) return true;
        return StoredMarc(road, title.first).find(title.second + added) != std::string::npos;
    })) << road.Why() << Shown(road);
    ASSERT_NE(StoredMarc(road, title.first).find(title.second + added), std::string::npos)
        << "the record was not saved\n" << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);

    // yaz-client finds the title by the new word and shows the changed note.
    const std::string yaz = test_support::FindProgram("yaz-client");
    ASSERT_FALSE(yaz.empty()) << "yaz-client is not installed (scripts/setup-deps.sh installs it)";
    const std::string commands = road.Folder() + "/yaz-commands";
    std::ofstream(commands) << "auth alice secret\nopen tcp:127.0.0.1:" << road.Port()
                            << "\nfind qqzinstalled\nshow 1\nquit\n";
    const test_support::TProcessResult result = test_support::RunProcess(yaz, {}, std::chrono::minutes(1), commands);
    ASSERT_TRUE(result.Started && !result.TimedOut) << result.Errors;
    EXPECT_NE(result.Output.find("Number of hits: 1"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("500    $a " + title.second + added), std::string::npos) << result.Output;
}

}  // namespace
}  // namespace halvex::road
