// The upload loses nothing, both programs real: a station file with a
// damaged line is uploaded and processed from the Tarvik menu (its good
// lines applied once, the damaged one listed as failed); the same file,
// restored from a backup with new lines, is uploaded again (nothing is
// booked twice); and in the real tarvik a blocked patron is scanned in a
// scanner's rhythm, item and all, without being let through, and a barcode
// scanned at a write failure's message is refused with a row in the list. Real keys all
// the way; the server's catalogue says what it kept and applied.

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

// The desk demo (docs/server.md): free items, Fay who owes 12.50, Dan
// whose card is reported lost.
const std::string kBook = "39500001006";
const std::string kSecond = "39500001004";
const std::string kThird = "39500001012";
const std::string kDamaged = "2;2026122811;10000;bob;P0001";

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Closed(TRoad& road, const std::string& caption)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Caption.rfind(caption, 0) == 0) return false;
        return true;
    });
}

std::vector<std::string> RowsOf(TRoad& road, const std::string& list)
{
    std::vector<std::string> rows;
    if (auto active = road.ActiveWindow())
        for (const auto& shown : active->Texts)
            if (shown.Control == list && (shown.Kind == "item" || shown.Kind == "current-item"))
                rows.push_back(shown.Text);
    return rows;
}

void TarvikEntry(TRoad& road, const std::string& caption, const std::string& subEntry = "")
{
    MenuEntry(road, "c", "Tarvik");
    RunOpenMenuEntry(road, caption);
    if (!subEntry.empty()) RunOpenMenuEntry(road, subEntry);
}

// What Fay has paid, in hundredths.
std::string PaidByFay(TRoad& road)
{
    std::string paid;
    ServerQuery(road,
                "SELECT IFNULL(SUM(amount), 0) FROM account_tx WHERE kind = 'payment' AND patron ="
                " (SELECT id FROM patrons WHERE barcode = 'P0006')",
                nullptr, [&](sqlite3_stmt* statement) { paid = ColumnBytes(statement, 0); });
    return paid;
}

class OfflineUploadRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("HALVEX_OFFLINE_DIR", (road_.Folder() + "/offline").c_str(), 1);
        offline_ = OfflineFolder();
        ASSERT_FALSE(offline_.empty());
        std::ofstream(StationFilePath(offline_, "Tarvik.INI")) << "[MAIN]\r\nstation=R1\r\n";
        trans_ = StationFilePath(offline_, TransactionFileName("R1"));
    }
    void TearDown() override { unsetenv("HALVEX_OFFLINE_DIR"); }

    // Upload Transactions; the success box shows `said`; Return closes it.
    void Upload(const std::string& said)
    {
        TarvikEntry(road_, "Upload Transactions");
        ASSERT_TRUE(road_.WaitForShown("Confirm", "Offline transactions were uploaded successfully.")) << road_.Why()
                                                                                                   << Shown(road_);
        // The server's words alone after the success message.
        EXPECT_TRUE(road_.WaitForShown("Confirm", "Offline transactions were uploaded successfully.\n\n" + said))
            << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(Closed(road_, "Confirm")) << Shown(road_);
        // The success box alone: no message window beside it.
        for (const TShownWindow& w : road_.Windows()) EXPECT_NE(w.Caption, "Messages") << Shown(road_);
    }
    // Process Transactions > All Locations: the reminder and the confirmation.
    void ProcessAll()
    {
        TarvikEntry(road_, "Process Transactions", "All Locations");
        ASSERT_TRUE(road_.WaitForShown("Warning", "upload Tarvik data from all workstations")) << road_.Why()
                                                                                              << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("Confirm")) << road_.Why() << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(Closed(road_, "Confirm")) << Shown(road_);
    }
    std::string DatedFile() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(offline_))
            if (std::regex_match(entry.path().filename().string(), std::regex(R"(TransR1_\d{8}\.\d{4}(-\d+)?\.DAT)")))
                return entry.path().string();
        return {};
    }

    TRoad road_{Programs()};
    std::string offline_, trans_;
};

TEST_F(OfflineUploadRoad, ADamagedLineFailsAloneAndARestoredFileDoublesNothing)
{
    const std::string day = "0;20261228090000;10000;bob\r\n"
                            "2;20261228091000;10000;bob;P0001;" + kBook + ";1\r\n" + kDamaged + "\r\n" +
                            "5;20261228092000;10000;bob;P0006;100\r\n";
    std::ofstream(trans_, std::ios::binary) << day;
    ASSERT_TRUE(road_.Start()) << road_.Why();
    ASSERT_TRUE(LogInAs(road_, "bob", "builder")) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();

    // The good lines are kept, the damaged one said in plain words.
    Upload("Line 3 from station R1 could not be read as a transaction and was not applied: " + kDamaged);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(std::filesystem::exists(trans_));
    ProcessAll();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Borrower(road_, kBook), "P0001");
    EXPECT_EQ(PaidByFay(road_), "100");

    // View Failed Transactions lists the damaged line with its number.
    TarvikEntry(road_, "View Failed Transactions");
    ASSERT_TRUE(road_.WaitForShown("Tarvik Log Files")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(WaitForFocus(road_, "Tarvik Log Files", "PrintTree")) << road_.Why() << Shown(road_);
    const std::vector<std::string> rows = RowsOf(road_, "PrintTree");
    ASSERT_EQ(rows.size(), 1u) << Shown(road_);
    EXPECT_NE(rows[0].find("Check-out"), std::string::npos) << rows[0];
    road_.Keys("Down");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        for (const std::string& row : RowsOf(road_, "DiagnosticsView"))
            if (row.find("Line 3") != std::string::npos && row.find(kDamaged) != std::string::npos) return true;
        return false;
    })) << Shown(road_);
    // By its user's login, as processing names users.
    EXPECT_NE(rows[0].find("Bob"), std::string::npos) << rows[0];

    // The processed file comes back from a backup with two new loans.
    const std::string dated = DatedFile();
    ASSERT_FALSE(dated.empty());
    EXPECT_EQ(Slurp(dated), day);
    std::ofstream(trans_, std::ios::binary) << day << "2;20261228093000;10000;bob;P0001;" << kSecond << ";1\r\n"
                                            << "2;20261228093100;10000;bob;P0001;" << kThird << ";1\r\n";
    // Its four old lines, the damaged one too, were had before.
    Upload("4 transactions of this file were received before and are not counted again.");
    if (HasFatalFailure()) return;
    ProcessAll();
    if (HasFatalFailure()) return;
    EXPECT_EQ(PaidByFay(road_), "100") << "paid once";
    EXPECT_EQ(Borrower(road_, kSecond), "P0001");
    EXPECT_EQ(Borrower(road_, kThird), "P0001");
    EXPECT_EQ(Borrower(road_, kBook), "P0001");
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

TEST_F(OfflineUploadRoad, ABlockedPatronScannedInAScannersRhythmIsNotLetThrough)
{
    std::ofstream(StationFilePath(offline_, "ptrnblok"), std::ios::binary) << "P0004;0;01\r\n";
    std::ofstream(StationFilePath(offline_, "ptrnblok.txt"), std::ios::binary) << "01;Card reported lost\r\n";
    ASSERT_TRUE(road_.StartServer()) << road_.Why();
    ASSERT_TRUE(road_.StartProgram(HALVEX_TARVIK_PROGRAM)) << road_.Why();
    ASSERT_TRUE(WaitForFocus(road_, "Login for Station: R1", "UserEdit")) << road_.Why() << Shown(road_);
    road_.Type("bob");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik", "Log-in")) << road_.Why() << Shown(road_);

    road_.Keys("ctrl+o");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Access - Check-out", "BarcodeEdit")) << road_.Why() << Shown(road_);
    // The patron's card, then at once the item, each ended by Return.
    road_.Type("P0004");
    road_.Keys("Return");
    road_.Type(kBook);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Warning", "blocked for the following reason(s) -- Card reported lost"))
        << road_.Why() << Shown(road_);
    // The scan answered nothing: Space on the focused default, Cancel,
    // leaves the desk with no check-out window.
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        if (windows.empty()) return false;
        for (const TShownWindow& w : windows)
            if (w.Caption.rfind("Warning", 0) == 0 || w.Caption.rfind("Check Out", 0) == 0 ||
                w.Caption.rfind("Patron Access", 0) == 0)
                return false;
        return true;
    })) << Shown(road_);
    EXPECT_EQ(Slurp(trans_).find("P0004"), std::string::npos) << Slurp(trans_);

    // A patron who is not blocked goes on, scan after scan.
    road_.Keys("ctrl+o");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Access - Check-out", "BarcodeEdit")) << road_.Why() << Shown(road_);
    road_.Type("P0001");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Check Out - P0001", "ItemEdit")) << road_.Why() << Shown(road_);
    road_.Type(kBook);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return Slurp(trans_).find(";P0001;" + kBook + ";1") != std::string::npos;
    })) << Slurp(trans_) << Shown(road_);
    // Escape closes the check-out window.
    road_.Keys("Escape");
    ASSERT_TRUE(Closed(road_, "Check Out - P0001")) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    road_.Keys("alt+f x");
    ASSERT_TRUE(road_.WaitForClientExit()) << Shown(road_);
}

// Another program holds the station file's lock: the check-out cannot be
// written and says so in a box. A barcode scanned at the box neither closes
// it nor vanishes: the list names it as not recorded, the field keeps the
// item that was not written, and Return there writes that one once.
TEST_F(OfflineUploadRoad, AScanAtTheWriteFailureIsRefusedWithARowInTheList)
{
    ASSERT_TRUE(road_.StartServer()) << road_.Why();
    ASSERT_TRUE(road_.StartProgram(HALVEX_TARVIK_PROGRAM)) << road_.Why();
    ASSERT_TRUE(WaitForFocus(road_, "Login for Station: R1", "UserEdit")) << road_.Why() << Shown(road_);
    road_.Type("bob");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik", "Log-in")) << road_.Why() << Shown(road_);
    road_.Keys("ctrl+o");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Access - Check-out", "BarcodeEdit")) << road_.Why() << Shown(road_);
    road_.Type("P0001");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Check Out - P0001", "ItemEdit")) << road_.Why() << Shown(road_);
    {
        TStationFileLock held(trans_);
        ASSERT_TRUE(held.IsLocked());
        road_.Type(kBook);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("Error", "could not be written")) << road_.Why() << Shown(road_);
        road_.Type(kSecond);
        road_.Keys("Return");
        // Keys arrive in order: the scan reached the box before Space.
        road_.Keys("space");
        ASSERT_TRUE(Closed(road_, "Error")) << Shown(road_);
    }
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Caption.rfind("Halvex Tarvik", 0) == 0 && w.Shows("Not recorded: " + kSecond)) return true;
        return false;
    })) << Shown(road_);
    ASSERT_TRUE(WaitForFocus(road_, "Check Out - P0001", "ItemEdit")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ActiveWindow()->Shows(kBook)) << Shown(road_);
    EXPECT_EQ(Slurp(trans_).find(kBook), std::string::npos) << Slurp(trans_);
    // The lock given back: Return writes the kept item, once; the refused
    // scan never reaches the file.
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return Slurp(trans_).find(";P0001;" + kBook + ";1") != std::string::npos;
    })) << Slurp(trans_) << Shown(road_);
    const std::string file = Slurp(trans_);
    EXPECT_EQ(file.find(kBook), file.rfind(kBook)) << file;
    EXPECT_EQ(file.find(kSecond), std::string::npos) << file;
    road_.Keys("Escape");
    ASSERT_TRUE(Closed(road_, "Check Out - P0001")) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    road_.Keys("alt+f x");
    ASSERT_TRUE(road_.WaitForClientExit()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
