// Closed windows on the real programs by keyboard: a window that closes is
// gone, so nothing finds it again as an open one. alice cancels a new order,
// opens another and adds a title from its View Record with "Add to Purchase
// Order": the title lands in the order that is open, without a chooser. From
// Serials Check-In she opens the Claims of "no. 41", closes them, and claims
// "no. 42": the claim is stored against no. 42, and no. 41 keeps its three
// (its maximum) and refuses a fourth. wren
// runs Zun > "Generate Batch Reminder Letters" with nothing chosen: the
// server's message comes up while the dialog is open, its Close closes it
// and the dialog takes the keyboard back. alice imports a file through
// Import Records whose titles the server refuses as duplicates, then the
// same titles again: each run's refusals go to one Messages window, and the
// client's memory stays where it was. After each road the client keeps no
// closed window alive (road_support.h).

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/order_steps.h"
#include "client/app/road/road_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/load_options_registry.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The shown windows whose caption starts with `caption`.
int WindowsCaptioned(const std::vector<TShownWindow>& windows, const std::string& caption)
{
    int count = 0;
    for (const auto& w : windows) count += w.Caption.rfind(caption, 0) == 0;
    return count;
}

// The lines the order window of that number shows (-1 without it).
int LinesOfOrderWindow(const std::vector<TShownWindow>& windows, const std::string& number)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("Add Order", 0) == 0 && w.Shows(number)) {
            int lines = 0;
            for (const auto& t : w.Texts)
                if (t.Control == "LineItemsTree" && (t.Kind == "item" || t.Kind == "current-item")) ++lines;
            return lines;
        }
    return -1;
}

// Orders > "Add...", the number, Tab to the vendor, Demo Books Ltd with the
// arrows, Enter: the new order's window.
void AddOrder(TRoad& road, const std::string& number)
{
    AddDemoBooksOrder(road, number);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(road.WaitForShown("Add Order", number)) << road.Why() << Shown(road);
}

TEST(ClosedWindowsRoad, ATitleGoesToTheOrderThatIsOpenNotToOneCancelled)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    // A new order given up: No to saving it.
    STEP(AddOrder(road, "RD-7101"));
    road.Keys("alt+c");
    ASSERT_TRUE(road.WaitForShown("", "Do you want to save your changes to this purchase order?")) << road.Why()
                                                                                                 << Shown(road);
    road.Keys("alt+n");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return WindowsCaptioned(windows, "Add Order") == 0;
    })) << Shown(road);

    // The next order, and a title's View Record: "Add to Purchase Order"
    // has one open order to add to.
    STEP(AddOrder(road, "RD-7102"));
    road.Keys("F12");
    ASSERT_TRUE(WaitForFocus(road, "Search", "FirstTermCombo")) << road.Why() << Shown(road);
    road.Type("missing lanterns of spring");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Bibliographic Record", "MISSING Lanterns of Spring")) << road.Why()
                                                                                             << Shown(road);
    road.Keys("alt+v");
    STEP(RunMenuEntryFromTheEnd(road, "Add to Purchase Order"));
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return LinesOfOrderWindow(windows, "RD-7102") == 1;
    })) << Shown(road);
    const std::vector<TShownWindow> windows = road.Windows();
    EXPECT_EQ(WindowsCaptioned(windows, "Select PO"), 0) << Shown(road);
    EXPECT_EQ(WindowsCaptioned(windows, "Add Order"), 1) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// The expected issue whose text holds `issue` is the current row: Home, then
// Down, each step waiting for the move.
void ChooseExpectedIssue(TRoad& road, const std::string& issue)
{
    const auto current = [](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const auto& t : w.Texts)
                    if (t.Control == "ExpectedIssueTree" && t.Kind == "current-item") return t.Text;
        return std::string();
    };
    road.Keys("Home");
    for (int i = 0; i < 40 && current(road.Windows()).find(issue) == std::string::npos; ++i) {
        const std::string before = current(road.Windows());
        road.Keys("Down");
        road.WaitUntil([&](const std::vector<TShownWindow>& windows) { return current(windows) != before; }, 2000);
    }
    ASSERT_NE(current(road.Windows()).find(issue), std::string::npos) << issue << "\n" << Shown(road);
}

// The rows the Claims window lists.
int ClaimRows(const std::vector<TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("Claims", 0) == 0) {
            int rows = 0;
            for (const auto& t : w.Texts)
                if (t.Control == "ClaimRecordTree" && (t.Kind == "item" || t.Kind == "current-item")) ++rows;
            return rows;
        }
    return -1;
}

TEST(ClosedWindowsRoad, ClaimsOfTwoIssuesFromCheckInEachClaimTheirOwnIssue)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    // The demo's issue with three claims of vendor 1, at most three.
    const long long first = ServerScalar(road,
                                         "SELECT issue FROM grs1_records WHERE database = ? AND vendor = 1 AND issue > 0"
                                         " GROUP BY issue HAVING count(*) = 3 LIMIT 1",
                                         "DEFAULT-SCLAIM");
    ASSERT_GT(first, 0);
    const long long holdings = ServerScalar(
        road, "SELECT holdings FROM grs1_records WHERE database = ? AND issue = " + std::to_string(first) + " LIMIT 1",
        "DEFAULT-SCLAIM");
    ASSERT_GT(holdings, 0);
    const auto claimsOf = [&](const std::string& where) {
        return ServerScalar(road, "SELECT count(*) FROM grs1_records WHERE database = ? AND holdings = " +
                                      std::to_string(holdings) + " AND " + where,
                            "DEFAULT-SCLAIM");
    };

    STEP(OpenSerialsCheckIn(road, holdings));
    const auto claimsOfIssue = [&](const std::string& issue) {
        STEP(FocusControl(road, "ExpectedIssueTree"));
        STEP(ChooseExpectedIssue(road, issue));
        STEP(FocusControl(road, "ClaimsBtn"));
        road.Keys("space");
        ASSERT_TRUE(WaitForFocus(road, "Claims", "ClaimRecordTree")) << road.Why() << Shown(road);
    };
    const auto closeClaims = [&] {
        STEP(FocusControl(road, "CloseBtn"));
        road.Keys("space");
        ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) { return ClaimRows(windows) < 0; }))
            << Shown(road);
        ASSERT_TRUE(road.WaitForShown("Serials Check-In")) << road.Why() << Shown(road);
    };

    STEP(claimsOfIssue("no. 41"));
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) { return ClaimRows(windows) == 3; }))
        << Shown(road);
    STEP(closeClaims());

    // The next issue's Claims list none; New Claim claims that issue.
    STEP(claimsOfIssue("no. 42"));
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) { return ClaimRows(windows) == 0; }))
        << Shown(road);
    STEP(FocusControl(road, "NewClaimBtn"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return claimsOf("1 = 1") == 4; }))
        << Shown(road);
    EXPECT_EQ(claimsOf("issue = " + std::to_string(first)), 3);
    EXPECT_EQ(claimsOf("issue <> " + std::to_string(first)), 1);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) { return ClaimRows(windows) == 1; }))
        << Shown(road);
    STEP(closeClaims());

    // no. 41 still has its three, and a fourth is refused.
    STEP(claimsOfIssue("no. 41"));
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) { return ClaimRows(windows) == 3; }))
        << Shown(road);
    STEP(FocusControl(road, "NewClaimBtn"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("", "Maximum number of claims exceeded.")) << road.Why() << Shown(road);
    road.Keys("Return");
    STEP(closeClaims());
    EXPECT_EQ(claimsOf("1 = 1"), 4);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(ClosedWindowsRoad, TheBatchRemindersMessagesCloseWhileTheDialogIsOpen)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "wren", "letters")) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "z", "Generate Batch Reminder Letters");
    ASSERT_TRUE(WaitForFocus(road, "Batch Reminders", "LanguageFilterListBox")) << road.Why() << Shown(road);
    // OK with nothing chosen: the server's answer is a message.
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Messages", 0) == 0) return true;
        return false;
    })) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Messages", "CloseBtn")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return WindowsCaptioned(windows, "Messages") == 0;
    })) << Shown(road);
    // The dialog is still up and has the keyboard; Escape cancels it.
    ASSERT_TRUE(road.WaitForShown("Batch Reminders")) << road.Why() << Shown(road);
    EXPECT_EQ(WindowsCaptioned(road.Windows(), "Messages"), 0) << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return WindowsCaptioned(windows, "Batch Reminders") == 0;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

// One ISO 2709 title: its 020 $a and 245 $a.
std::string TitleWithIsbn(const std::string& title, const std::string& isbn)
{
    const std::string isbnField = std::string("  \x1F" "a") + isbn + "\x1E";
    const std::string titleField = std::string("10\x1F" "a") + title + "\x1E";
    const auto digits = [](size_t value, size_t width) {
        const std::string text = std::to_string(value);
        return std::string(width - text.size(), '0') + text;
    };
    const std::string directory = "020" + digits(isbnField.size(), 4) + digits(0, 5) + "245" +
                                  digits(titleField.size(), 4) + digits(isbnField.size(), 5);
    const size_t base = 24 + directory.size() + 1;
    const size_t length = base + isbnField.size() + titleField.size() + 1;
    return digits(length, 5) + "nam a22" + digits(base, 5) + " a 4500" + directory + "\x1E" + isbnField + titleField +
           "\x1D";
}

// The client's resident memory in kB (VmRSS), 0 when it cannot be read.
long ClientResidentKb(const TRoad& road)
{
    std::ifstream status("/proc/" + std::to_string(road.ClientPid()) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// How often the shown Messages windows say `text`.
int MessagesSaying(const std::vector<TShownWindow>& windows, const std::string& text)
{
    int count = 0;
    for (const auto& w : windows)
        if (w.Caption.rfind("Messages", 0) == 0)
            for (const auto& t : w.Texts)
                for (size_t at = t.Text.find(text); at != std::string::npos; at = t.Text.find(text, at + 1)) ++count;
    return count;
}

int LiveMessageWindows(TRoad& road)
{
    int count = 0;
    for (const auto& form : road.LiveForms()) count += form.Class == "TMsgDispForm";
    return count;
}

TEST(ClosedWindowsRoad, AnImportRefusedTwiceShowsOneMessagesWindowForEachRun)
{
    constexpr int kTitles = 30;
    const std::string isbn = "9780306406157";
    TRoad road(Programs());
    ASSERT_TRUE(road.StartServer()) << road.Why();
    // The file the import watches, and a duplicate test on the ISBN whose
    // duplicates are not stored: the first title goes in, every later one
    // with its ISBN is refused.
    const std::string file = road.Folder() + "/refused-export.dat";
    std::string titles;
    for (int i = 0; i < kTitles; ++i) titles += TitleWithIsbn("Qqzrefusedimport " + std::to_string(i), isbn);
    std::ofstream(file, std::ios::binary) << TitleWithIsbn("Qqzrefusedimport first", isbn) << titles;
    const auto settings = [&](const std::function<void()>& use) {
        std::filesystem::create_directories(road.ConfigFolder());
        mail_test::TEnvironment config("HALVEX_CONFIG_DIR", road.ConfigFolder());
        use();
    };
    settings([&] {
        TCatalogingRegistryInterface().SetOCLCImportExportFile(file);
        TLoadOptionsRegistryInterface options;
        options.SetBibDuplicateTestsOverride(true);
        options.SetBibDuplicateTests("020{0}");
    });
    const auto refused = [&] {
        int count = 0;
        settings([&] { count = TCatalogingRegistryInterface().GetOCLCImportDatabaseErrorsCount(); });
        return count;
    };
    {
        // The sanitizer holds freed memory back for a while (up to 256 MB),
        // which the resident memory would count as the client's.
        const char* asan = std::getenv("ASAN_OPTIONS");
        mail_test::TEnvironment noQuarantine(
            "ASAN_OPTIONS", std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=0");
        ASSERT_TRUE(road.StartClient()) << road.Why();
    }
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long before = ClientResidentKb(road);
    ASSERT_GT(before, 0);

    STEP(MenuEntry(road, "g", "&Import Records..."));
    ASSERT_TRUE(road.WaitForShown("Import Records")) << road.Why() << Shown(road);
    // One run: Start, every refusal in the one Messages window, Close on
    // it (kept for the next run), Stop.
    const auto run = [&](int refusals) {
        STEP(FocusControl(road, "StartBtn"));
        road.Keys("space");
        ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            return refused() == refusals &&
                   MessagesSaying(windows, "Duplicate match to existing bib record") >= kTitles;
        })) << "refused " << refused() << "\n" << Shown(road);
        EXPECT_EQ(WindowsCaptioned(road.Windows(), "Messages"), 1) << Shown(road);
        EXPECT_EQ(LiveMessageWindows(road), 1);
        // The run's messages come up behind Import Records, which keeps the
        // keyboard: the Window menu brings them to the front.
        road.Keys("alt+w");
        bool raised = false;
        for (int i = 0; i < 20 && !raised; ++i) {
            for (const std::string& entry : CurrentMenuEntries(road.Windows()))
                if (entry.find(" Messages") != std::string::npos) raised = true;
            if (raised) {
                road.Keys("Return");
                break;
            }
            const std::vector<std::string> current = CurrentMenuEntries(road.Windows());
            road.Keys("Down");
            road.WaitUntil([&](const std::vector<TShownWindow>& w) { return CurrentMenuEntries(w) != current; }, 2000);
        }
        ASSERT_TRUE(raised) << Shown(road);
        ASSERT_TRUE(WaitForFocus(road, "Messages", "CloseBtn")) << road.Why() << Shown(road);
        road.Keys("Return");
        ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
            return WindowsCaptioned(windows, "Messages") == 0;
        })) << Shown(road);
        ASSERT_TRUE(road.WaitForShown("Import Records", "Stop")) << road.Why() << Shown(road);
        STEP(FocusControl(road, "StartBtn"));
        road.Keys("space");
        ASSERT_TRUE(road.WaitForShown("Import Records", "Start")) << road.Why() << Shown(road);
    };
    STEP(run(kTitles));
    // The same titles again: all of them refused.
    std::ofstream(file, std::ios::binary | std::ios::app) << titles;
    STEP(run(2 * kTitles));
    EXPECT_EQ(LiveMessageWindows(road), 1);
    const long after = ClientResidentKb(road);
    EXPECT_LT(after - before, 50 * 1024) << before << " kB before, " << after << " kB after";
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
