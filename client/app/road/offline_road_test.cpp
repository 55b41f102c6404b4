// The offline desk's road, both programs real: a clerk's login writes the
// library's locations into Tarvik's settings; while the server is away the
// real tarvik lends a book, lends a barcode the library does not have and
// takes back an overdue item at a selected time; back online the librarian
// uploads the station's file from the Tarvik menu, has the server process
// all locations, reviews the failed transactions (Print reached, the log
// saved as the printout lays it out) and the warnings. Real keys all the
// way; the server's catalogue says what it kept and applied.

#include <sqlite3.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "client/app/road/road_support.h"
#include "utilities/station_files.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The desk demo (docs/server.md): a free book, Ben's audio-visual item
// overdue by three days, and a barcode nobody has.
const std::string kBook = "39500001006";
const std::string kOverdue = "39500001002";
const std::string kUnknown = "39599999999999";

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a station file, each ended by CR LF.
std::vector<std::string> LinesOf(const std::string& path)
{
    const std::string text = Slurp(path);
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The texts the server kept of the uploads (none before the first).
std::vector<std::string> Uploads(TRoad& road)
{
    std::vector<std::string> texts;
    ServerQuery(road, "SELECT text FROM offline_uploads ORDER BY id", nullptr,
                [&](sqlite3_stmt* statement) { texts.push_back(ColumnBytes(statement, 0)); });
    return texts;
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

// The rows of a list in the active window.
std::vector<std::string> RowsOf(TRoad& road, const std::string& list)
{
    std::vector<std::string> rows;
    if (auto active = road.ActiveWindow())
        for (const auto& shown : active->Texts)
            if (shown.Control == list && (shown.Kind == "item" || shown.Kind == "current-item"))
                rows.push_back(shown.Text);
    return rows;
}

// Circulation > Tarvik > the entry (and the entry of its submenu).
void TarvikEntry(TRoad& road, const std::string& caption, const std::string& subEntry = "")
{
    MenuEntry(road, "c", "Tarvik");
    RunOpenMenuEntry(road, caption);
    if (!subEntry.empty()) RunOpenMenuEntry(road, subEntry);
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

    // File > Exit, Yes: the client ends.
    void ExitClient()
    {
        road_.Keys("alt+x");
        ASSERT_TRUE(road_.WaitForShown("Confirm", "Are you sure you want to exit?")) << road_.Why() << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForClientExit()) << Shown(road_);
    }

    // A day at the desk without the server, in the real tarvik.
    void LendAndTakeBackOffline()
    {
        ASSERT_TRUE(road_.StartProgram(HALVEX_TARVIK_PROGRAM)) << road_.Why();
        ASSERT_TRUE(WaitForFocus(road_, "Login for Station: R1", "UserEdit")) << road_.Why() << Shown(road_);
        road_.Type("bob");
        // The locations the clerk's login wrote: Main Library, by its name.
        road_.Keys("Tab");
        ASSERT_TRUE(WaitForFocus(road_, "Login for Station: R1", "LocationCombo")) << road_.Why() << Shown(road_);
        road_.Type("Main");
        ASSERT_TRUE(road_.WaitForShown("Login for Station: R1", "Main Library")) << road_.Why() << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik", "Log-in")) << road_.Why() << Shown(road_);

        // Ada borrows the book; a second loan is scanned with a barcode the
        // library does not have.
        road_.Keys("ctrl+o");
        ASSERT_TRUE(WaitForFocus(road_, "Patron Access - Check-out", "BarcodeEdit")) << road_.Why() << Shown(road_);
        road_.Type("P0001");
        road_.Keys("Return");
        ASSERT_TRUE(WaitForFocus(road_, "Check Out - P0001", "ItemEdit")) << road_.Why() << Shown(road_);
        for (const std::string& item : {kBook, kUnknown}) {
            road_.Type(item);
            road_.Keys("Return");
        }
        ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return LinesOf(trans_).size() == 3; }))
            << Slurp(trans_) << Shown(road_);

        // Ben's overdue item comes back at the selected time (the window's
        // moment: days after its due date). Ctrl+I works from Ada's window.
        road_.Keys("ctrl+i");
        ASSERT_TRUE(WaitForFocus(road_, "Check In", "ItemEdit")) << road_.Why() << Shown(road_);
        road_.Keys("alt+s");
        ASSERT_TRUE(WaitForFocus(road_, "Check In", "UseTimeCheck")) << road_.Why() << Shown(road_);
        ASSERT_TRUE(road_.WaitForShown("Check In", "[x] Use &Selected Time:")) << road_.Why() << Shown(road_);
        road_.Keys("alt+b");
        ASSERT_TRUE(WaitForFocus(road_, "Check In", "ItemEdit")) << road_.Why() << Shown(road_);
        road_.Type(kOverdue);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) { return LinesOf(trans_).size() == 4; }))
            << Slurp(trans_) << Shown(road_);
        EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
        // File > Exit, from the window in front.
        road_.Keys("alt+f x");
        ASSERT_TRUE(road_.WaitForClientExit()) << Shown(road_);
        EXPECT_EQ(road_.ClientExitCode(), 0) << road_.ClientLog();
    }

    TRoad road_{Programs()};
    std::string offline_, trans_;
};

TEST_F(OfflineRoad, ADayAtTarvikIsUploadedProcessedAndReviewed)
{
    // A clerk's login writes the library's locations into Tarvik's settings.
    ASSERT_TRUE(LogInAs(road_, "bob", "builder")) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();
    const std::string settings = Slurp(StationFilePath(offline_, "Tarvik.INI"));
    EXPECT_NE(settings.find("station=R1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[LOCATIONS]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Main Library"), std::string::npos) << settings;
    ExitClient();
    if (HasFatalFailure()) return;

    LendAndTakeBackOffline();
    if (HasFatalFailure()) return;
    const std::vector<std::string> lines = LinesOf(trans_);
    ASSERT_EQ(lines.size(), 4u) << Slurp(trans_);
    // Type, time, Main Library's number, the operator, the data.
    const std::string at = R"(;\d{14};10000;bob)";
    const std::string expected[] = {"0" + at, "2" + at + ";P0001;" + kBook + ";1",
                                    "2" + at + ";P0001;" + kUnknown + ";1", "1" + at + ";" + kOverdue + R"(;\d{14})"};
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i];

    const std::string day = Slurp(trans_);

    // Back online: Circulation > Tarvik > Upload Transactions.
    ASSERT_TRUE(road_.StartClient()) << road_.Why();
    ASSERT_TRUE(LogInAs(road_, "bob", "builder")) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();
    TarvikEntry(road_, "Upload Transactions");
    ASSERT_TRUE(road_.WaitForShown("Confirm", "Offline transactions were uploaded successfully.")) << road_.Why()
                                                                                               << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(Closed(road_, "Confirm")) << Shown(road_);
    EXPECT_FALSE(std::filesystem::exists(trans_));
    const std::vector<std::string> uploads = Uploads(road_);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0], day);
    // The file sent took its dated name beside the station's settings.
    std::vector<std::string> dated;
    for (const auto& entry : std::filesystem::directory_iterator(offline_))
        if (std::regex_match(entry.path().filename().string(), std::regex(R"(TransR1_\d{8}\.\d{4}\.DAT)")))
            dated.push_back(entry.path().string());
    ASSERT_EQ(dated.size(), 1u);
    EXPECT_EQ(Slurp(dated[0]), day);
    EXPECT_EQ(Borrower(road_, kBook), "") << "kept, not yet applied";

    // Process Transactions > All Locations: the reminder, OK; the
    // confirmation, OK. The book is Ada's, Ben's item is back.
    ASSERT_TRUE(road_.WaitForShown("Halvex")) << road_.Why() << Shown(road_);
    TarvikEntry(road_, "Process Transactions", "All Locations");
    ASSERT_TRUE(road_.WaitForShown("Warning", "upload Tarvik data from all workstations")) << road_.Why()
                                                                                          << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Confirm")) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(Closed(road_, "Confirm")) << Shown(road_);
    EXPECT_EQ(Borrower(road_, kBook), "P0001");
    EXPECT_EQ(Borrower(road_, kOverdue), "");

    // View Failed Transactions: the unknown barcode, with the server's
    // message below; Print reaches the Print window, Escape leaves it.
    TarvikEntry(road_, "View Failed Transactions");
    ASSERT_TRUE(road_.WaitForShown("Tarvik Log Files", kUnknown)) << road_.Why() << Shown(road_);
    ASSERT_TRUE(WaitForFocus(road_, "Tarvik Log Files", "PrintTree")) << road_.Why() << Shown(road_);
    std::vector<std::string> rows = RowsOf(road_, "PrintTree");
    ASSERT_EQ(rows.size(), 1u) << Shown(road_);
    EXPECT_NE(rows[0].find("Check-out"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("P0001"), std::string::npos) << rows[0];
    EXPECT_FALSE(RowsOf(road_, "DiagnosticsView").empty()) << Shown(road_);
    road_.Keys("alt+p");
    ASSERT_TRUE(road_.WaitForShown("Print", "Number of copies:")) << road_.Why() << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitForShown("Tarvik Log Files")) << road_.Why() << Shown(road_);
    // File > Save lays the log out as the printout does, a field a line.
    const std::string saved = road_.Folder() + "/failed.txt";
    MenuEntry(road_, "f", "Sa&ve");
    ASSERT_TRUE(road_.WaitForWindow("Save Records")) << road_.Why() << Shown(road_);
    road_.Type(saved);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return Slurp(saved).find("Diagnostic Codes:") != std::string::npos;
    })) << road_.Why() << Shown(road_) << Slurp(saved);
    const std::string log = Slurp(saved);
    EXPECT_TRUE(std::regex_search(log, std::regex("Item Barcode: +" + kUnknown))) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("Transaction Type: +Check-out"))) << log;
    EXPECT_EQ(log.find("Amount Paid:"), std::string::npos) << log;

    // View Warnings: the late return.
    TarvikEntry(road_, "View Warnings");
    ASSERT_TRUE(road_.WaitForShown("Tarvik Log Files", kOverdue)) << road_.Why() << Shown(road_);
    rows = RowsOf(road_, "PrintTree");
    ASSERT_EQ(rows.size(), 1u) << Shown(road_);
    EXPECT_NE(rows[0].find("Check-in"), std::string::npos) << rows[0];
    EXPECT_FALSE(RowsOf(road_, "DiagnosticsView").empty()) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
