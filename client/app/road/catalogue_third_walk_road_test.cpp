// The cataloguer's third walk, on the real programs by keyboard: a price
// given to three copies in the Batch Item Editor leaves every other element
// of each copy as it was, as the server's database keeps them; a heading link
// with dates in a title's Full view opens Browse on that heading; a saved
// list's spine labels print, the demo server started with or without its
// saved-list option.

#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// A copy's row as the server keeps it, the price aside (it lives among the
// item's own elements).
struct TCopyRow {
    std::string Barcode;
    long long Location = 0, Shelf = 0, Copy = 0, ItemClass = 0, LoanPeriod = 0;
    std::string CallNumber, Flags;
    bool operator==(const TCopyRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TCopyRow& row)
{
    return out << row.Barcode << " location " << row.Location << " shelf " << row.Shelf << " copy " << row.Copy
               << " class " << row.ItemClass << " loan " << row.LoanPeriod << " call \"" << row.CallNumber
               << "\" flags " << row.Flags;
}

std::vector<TCopyRow> CopiesOf(TRoad& road, long long title)
{
    std::vector<TCopyRow> rows;
    ServerQuery(
        road,
        "SELECT barcode, location, shelf, copy, item_class, loan_period, call_number, flags FROM items"
        " WHERE record = ? ORDER BY id",
        [&](sqlite3_stmt* statement) { sqlite3_bind_int64(statement, 1, title); },
        [&](sqlite3_stmt* statement) {
            TCopyRow row;
            row.Barcode = ColumnBytes(statement, 0);
            row.Location = sqlite3_column_int64(statement, 1);
            row.Shelf = sqlite3_column_int64(statement, 2);
            row.Copy = sqlite3_column_int64(statement, 3);
            row.ItemClass = sqlite3_column_int64(statement, 4);
            row.LoanPeriod = sqlite3_column_int64(statement, 5);
            row.CallNumber = ColumnBytes(statement, 6);
            row.Flags = ColumnBytes(statement, 7);
            rows.push_back(row);
        });
    return rows;
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// A port nobody listens on now, for a service given its own port as
// scripts/run.sh gives it (0 when none could be had).
int FreePort()
{
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

class CatalogueThirdWalkRoad : public ::testing::Test {
protected:
    void Start()
    {
        ASSERT_TRUE(road_.StartServer()) << road_.Why();
        ASSERT_TRUE(road_.StartClient()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }

    void KeywordSearch(const std::string& term, const std::string& shows = "List of Titles")
    {
        road::KeywordSearch(road_, term, shows);
    }

    // The spine label template set in Cataloging Options, then File >
    // Labels > Create Spine Labels prints the demo's list "New books spine
    // labels".
    void PrintNewBooksSpineLabels()
    {
        const std::string labels = road_.Folder() + "/SpineTemplate.txt";
        std::filesystem::copy_file(std::string(HALVEX_SOURCE_DIR) + "/data/LabInput.txt", labels);

        // Cataloging > Cataloging Options...: the spine label template, Enter.
        STEP(MenuEntry(road_, "g", "Catalo&ging Options..."));
        ASSERT_TRUE(road_.WaitForWindow("Cataloging Options")) << road_.Why() << Shown(road_);
        ASSERT_TRUE(PressUntil(road_, "ctrl+Tab", 12, [](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active)
                    for (const auto& t : w.Texts)
                        if (t.Kind == "label" && t.Text.find("pine label template:") != std::string::npos)
                            return true;
            return false;
        })) << Shown(road_);
        STEP(FocusControl(road_, "SpineLabelTemplateEdit"));
        road_.Keys("ctrl+a");
        road_.Type(labels);
        road_.Keys("Return");
        ASSERT_TRUE(WaitForClosed(road_, "Cataloging Options")) << road_.Why() << Shown(road_);

        // File > Labels > Create Spine Labels: the list's name, Enter.
        road_.Keys("alt+f");
        STEP(RunOpenMenuEntry(road_, "&Labels"));
        STEP(RunOpenMenuEntry(road_, "Create &Spine Labels"));
        ASSERT_TRUE(WaitForFocus(road_, "Search for Saved List", "SavedListNameEdit")) << road_.Why() << Shown(road_);
        road_.Type("New books spine labels");
        road_.Keys("Return");

        // Two labels of the first copy, one of each other.
        const std::string output = road_.Folder() + "/SpineTemplate.OUT";
        ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Caption == "Error") return true;
            return FileLines(output).size() >= 4;
        })) << road_.Why() << Shown(road_);
        EXPECT_EQ(FileLines(output).size(), 4u);
        EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    }

    TRoad road_{Programs()};
};

TEST_F(CatalogueThirdWalkRoad, ABatchPriceLeavesEveryOtherElementOfEachCopyAsItWas)
{
    STEP(Start());
    // A title whose copies differ in their circulation rules: some may be
    // requested, some lend on a loan period of their own.
    long long title = -1;
    ServerQuery(
        road_,
        "SELECT record FROM items GROUP BY record HAVING COUNT(DISTINCT flags) > 1 AND COUNT(*) >= 3"
        " ORDER BY record LIMIT 1",
        nullptr, [&](sqlite3_stmt* statement) { title = sqlite3_column_int64(statement, 0); });
    ASSERT_GT(title, 0);
    const std::vector<TCopyRow> before = CopiesOf(road_, title);
    ASSERT_GE(before.size(), 3u);

    // Cataloging > Batch Item Editor...: the three barcodes, each with
    // Enter; "12,50" in "Price:" (the home currency's layout); Alt+S saves.
    STEP(MenuEntry(road_, "g", "Batch Item Editor..."));
    ASSERT_TRUE(WaitForFocus(road_, "Batch Item Editor", "ItemIdEdit")) << road_.Why() << Shown(road_);
    for (size_t i = 0; i < 3; ++i) {
        road_.Type(before[i].Barcode);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("Batch Item Editor", before[i].Barcode)) << road_.Why() << Shown(road_);
    }
    STEP(FocusControl(road_, "PriceEdit"));
    road_.Type("12,50");
    road_.Keys("alt+s");
    ASSERT_TRUE(road_.WaitForShown("Batch Item Editor", "3 of 3 records processed")) << road_.Why() << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(WaitForClosed(road_, "Batch Item Editor")) << road_.Why() << Shown(road_);

    // Every copy keeps its location, copy number, call number, class, loan
    // period and flags.
    const std::vector<TCopyRow> after = CopiesOf(road_, title);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]);
}

TEST_F(CatalogueThirdWalkRoad, AFullViewHeadingLinkWithDatesLandsOnThatHeading)
{
    STEP(Start());
    const std::string heading = "Westrup, J. A. (Jack Allan), 1904-1975.";
    STEP(KeywordSearch("westrup", "View Bibliographic Record"));
    // The title opens on its copies: Left turns to the Full page.
    ASSERT_TRUE(WaitForFocus(road_, "View Bibliographic Record", "RecordViewPage")) << road_.Why() << Shown(road_);
    ASSERT_TRUE(PressUntil(road_, "Left", 6, [](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const auto& t : w.Texts)
                    if (t.Kind == "current-tab" && t.Text == "Full") return true;
        return false;
    })) << Shown(road_);
    ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record", heading)) << road_.Why() << Shown(road_);

    // The Full page's grid: from its first row down to the heading's row
    // (a row is a label and its value, in the order the grid paints them),
    // Return follows its link. The grid keeps the focus all along, so the
    // keys go to it in order.
    STEP(FocusControl(road_, "FullGrid"));
    int row = -1;
    {
        auto shown = road_.ActiveWindow();
        ASSERT_TRUE(shown);
        int painted = 0;
        for (const auto& t : shown->Texts) {
            if (t.Kind != "painted" || t.Control != "FullGrid") continue;
            if (t.Text.find(heading) != std::string::npos) {
                row = painted / 2;
                break;
            }
            ++painted;
        }
    }
    ASSERT_GT(row, 0) << Shown(road_);
    // Page Up to the grid's first row, then down: the record's first line
    // is the grid's second row.
    std::string keys = "Prior Prior Prior";
    for (int i = 0; i <= row; ++i) keys += " Down";
    road_.Keys(keys + " Return");
    ASSERT_TRUE(road_.WaitForShown("Browse")) << road_.Why() << Shown(road_);
    // Browse opens on the heading itself, not on the name after it.
    EXPECT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        return CurrentItemIn(windows, "Westrup, J. A. (Jack Allan), 1904-1975");
    })) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// The saved-list service on a port of its own, as scripts/run.sh starts it:
// File > Labels > Create Spine Labels prints the list's labels.
TEST_F(CatalogueThirdWalkRoad, ASpineLabelBatchFromASavedListIsPrinted)
{
    const int port = FreePort();
    ASSERT_GT(port, 0);
    road_.ServerOptions = {"--saved-lists-port", std::to_string(port)};
    STEP(Start());
    STEP(PrintNewBooksSpineLabels());
}

// The demo server started as the README gives it, with no saved-list option:
// the list its parameters name is found all the same.
TEST_F(CatalogueThirdWalkRoad, ASpineLabelBatchIsPrintedFromTheDemoStartWithoutASavedListOption)
{
    road_.SavedListsOption = false;
    STEP(Start());
    STEP(PrintNewBooksSpineLabels());
}

}  // namespace
}  // namespace halvex::road
