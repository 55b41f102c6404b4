// The real tarvik on the test's own X server, walked by keyboard alone as
// a librarian at a desk without the server would: the station is set up,
// the operator logs in, every log-in is a row and a line of the station's
// file; a cancel anywhere before the first login ends with no file. At the
// desk: check-outs for a patron, a blocked patron turned away, a renewal,
// check-ins, payments, a receipt and the log printed to the PDF file that
// Printer Setup chose, and the summary. At the customer library's desk: a
// barcode, an identity card read by the reader client's typed line, a
// denied barcode, and the card typed in by hand after the reader failed.

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utilities/testing/process.h"
#include "utilities/testing/road.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using test_support::TRoad;
using test_support::TShownWindow;

// Starts the program in a folder of its own and offers the tests waits on its windows and a view
// of its files. The keys go to the real focus, so a test waits for the window and control it
// expects before it types; otherwise the text could land in the previous window.
class TarvikRoad : public ::testing::Test {
protected:
    TarvikRoad() : road_({"", HALVEX_TARVIK_PROGRAM, "", ""}) {}
    void SetUp() override {
        // The folder is only named here, not created: the first-start test needs the program to
        // begin with nothing, and other tests create it themselves.
        offline_ = road_.Folder() + "/offline";
        // The skip returns from this function only; a derived SetUp has to ask IsSkipped() before
        // it goes on.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    }
    bool Start() { return road_.StartProgram(HALVEX_TARVIK_PROGRAM, {{"HALVEX_OFFLINE_DIR", offline_}}); }
    std::string Shown() {
        std::string out;
        for (const TShownWindow& w : road_.Windows()) out += w.Dump();
        return out;
    }
    // The active window's caption starts with `caption` and its focused
    // control is `focus`.
    bool WaitForFocus(const std::string& caption, const std::string& focus) {
        // The condition is tried on the windows shown until it holds or the wait gives up. The
        // caption is compared by its beginning, so "Patron Access" also fits "Patron Access -
        // Check-out"; the control's name has to match exactly.
        return road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const TShownWindow& w : windows)
                if (w.Active && w.Caption.rfind(caption, 0) == 0 && w.Focus == focus) return true;
            return false;
        });
    }
    // The rows of the main window's list.
    std::vector<std::string> Rows() {
        // The row under the cursor is reported as "current-item", not "item"; both kinds have to
        // be taken or one row would be lacking from the count.
        std::vector<std::string> rows;
        for (const TShownWindow& w : road_.Windows()) {
            if (w.Caption != "Halvex Tarvik") continue;
            for (const auto& text : w.Texts)
                if (text.Kind == "item" || text.Kind == "current-item") rows.push_back(text.Text);
        }
        return rows;
    }
    // Holds when the main window is active, its list has exactly `count` rows and at least one of
    // them contains `part`. The exact count also catches a row too many.
    bool WaitForRows(size_t count, const std::string& part) {
        return road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const TShownWindow& w : windows) {
                if (!w.Active || w.Caption != "Halvex Tarvik") continue;
                size_t rows = 0;
                bool found = false;
                for (const auto& text : w.Texts)
                    if (text.Kind == "item" || text.Kind == "current-item") {
                        ++rows;
                        found = found || text.Text.find(part) != std::string::npos;
                    }
                return rows == count && found;
            }
            return false;
        });
    }
    std::vector<std::string> Lines() {
        std::ifstream in(offline_ + "/Trans01.DAT", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        // After the loop, start stands just behind the last "\r\n"; it equals the size only when
        // nothing follows. An absent file reads as empty text and passes with no lines.
        EXPECT_EQ(start, text.size()) << "the file does not end in a whole line";
        return lines;
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        // With an error code, a folder that does not exist gives an empty list instead of an
        // exception, which is what the tests of a cancelled start rely on.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(offline_, error))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Demands an end with exit code 0, so a crash or a refused folder does not pass for a normal
    // close.
    bool Ended() { return road_.WaitForClientExit() && road_.ClientExitCode() == 0; }

    TRoad road_;
    std::string offline_;
};

TEST_F(TarvikRoad, FirstStartSetsUpTheStationAndLogsIn) {
    ASSERT_TRUE(Start()) << road_.Why();
    // An empty folder: the station is asked for before anything else.
    ASSERT_TRUE(road_.WaitForShown("Warning", "Tarvik has no station yet")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Configuration", "StationEdit")) << road_.Why() << Shown();
    // OK without a station keeps the dialog.
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Warning", "Enter a Station ID")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Configuration", "StationEdit")) << road_.Why() << Shown();
    road_.Type("01");
    road_.Keys("Return");

    ASSERT_TRUE(WaitForFocus("Login for Station: 01", "UserEdit")) << road_.Why() << Shown();
    road_.Type("alice");
    // Tab leaves the user field for the location, Down picks the one entry there is, Return
    // accepts.
    road_.Keys("Tab Down Return");
    ASSERT_TRUE(WaitForRows(1, "Log-in")) << road_.Why() << Shown();
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The settings name no locations, so the one chosen is "<Unknown>" and the line carries its
    // number, -1.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("0;\\d{14};-1;alice"))) << lines[0];

    // The same station again asks nothing: the main window comes back.
    road_.Keys("alt+f c");
    ASSERT_TRUE(WaitForFocus("Configuration", "StationEdit")) << road_.Why() << Shown();
    ASSERT_TRUE(road_.WaitForShown("Configuration", "01")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();

    // Log In... and Esc keep the operator and log nothing.
    road_.Keys("alt+f l");
    ASSERT_TRUE(WaitForFocus("Login for Station: 01", "UserEdit")) << road_.Why() << Shown();
    // The dialog comes up with the present operator already filled in.
    ASSERT_TRUE(road_.WaitForShown("Login for Station: 01", "alice")) << road_.Why();
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();
    // Both the list and the file are checked: a login that was cancelled must not show in either.
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Lines().size(), 1u);

    road_.Keys("alt+h a");
    // The version followed by the build in parentheses. The text is spelled out here, so a change
    // of the constants in tarvik_globals.h has to be made here too.
    ASSERT_TRUE(road_.WaitForShown("About", "16.1(16.1.SP3-43-g007aa6b)")) << road_.Why() << Shown();
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown();
    road_.Keys("alt+f x");
    ASSERT_TRUE(Ended()) << road_.Why() << road_.ClientLog();

    // A second start lists nothing of the first over the same file.
    ASSERT_TRUE(Start()) << road_.Why();
    ASSERT_TRUE(WaitForFocus("Login for Station: 01", "UserEdit")) << road_.Why() << Shown();
    road_.Type("bob");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Confirm", "Transaction file already exists. Clear the file?")) << road_.Why();
    // Escape takes the default, No: the file stays, and bob's log-in is appended behind alice's.
    // There is no new-patron file, so this is the one question asked.
    road_.Keys("Escape");
    ASSERT_TRUE(WaitForRows(1, "bob")) << road_.Why() << Shown();
    // The list starts empty with the program although the file now holds two lines; the two are
    // not to be expected equal after a restart.
    EXPECT_EQ(Rows().size(), 1u);
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("0;\\d{14};-1;bob"))) << lines[1];
    road_.Keys("alt+f x");
    ASSERT_TRUE(Ended()) << road_.Why() << road_.ClientLog();
}

TEST_F(TarvikRoad, CancelInTheConfigurationEndsWithNoFile) {
    ASSERT_TRUE(Start()) << road_.Why();
    ASSERT_TRUE(road_.WaitForShown("Warning", "Tarvik has no station yet")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Configuration", "StationEdit")) << road_.Why() << Shown();
    road_.Type("01");
    road_.Keys("Escape");
    ASSERT_TRUE(Ended()) << road_.Why() << road_.ClientLog();
    // The message after << is evaluated only when the check fails, that is when there is a name to
    // show; front() is not called on an empty list.
    EXPECT_TRUE(Files().empty()) << Files().front();
}

TEST_F(TarvikRoad, CancelAtTheLoginEndsWithNoFile) {
    fs::create_directories(offline_);
    // The mode create_directories gives depends on the umask; chmod makes it owner-only whatever
    // the umask is.
    chmod(offline_.c_str(), 0700);
    std::ofstream(offline_ + "/Tarvik.INI") << "[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n";
    ASSERT_TRUE(Start()) << road_.Why();
    ASSERT_TRUE(WaitForFocus("Login for Station: 01", "UserEdit")) << road_.Why() << Shown();
    road_.Type("alice");
    road_.Keys("Escape");
    ASSERT_TRUE(Ended()) << road_.Why() << road_.ClientLog();
    // Only the settings file the test wrote itself: typing a name and cancelling leaves no
    // transaction file.
    EXPECT_EQ(Files(), std::vector<std::string>{"Tarvik.INI"});
}

// The lines of the station's file without their time stamps: "2;12;alice;...".
std::vector<std::string> Untimed(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_search(line, std::regex("^\\d;\\d{14};"))) << line;
        // The kind and its ";" take 2 characters, the time stamp 14 and the next ";" one, together
        // 17: "2;20240105143000;12;alice" becomes "2;12;alice". The check above makes sure the
        // line has that form; a shorter line is passed on as it is.
        out.push_back(line.size() > 17 ? line.substr(0, 2) + line.substr(17) : line);
    }
    return out;
}

// A desk already set up: station 01, the single location 12 and one blocked patron. The files are
// written before the tests call Start(), so the program finds them at its first reading.
class TarvikDeskRoad : public TarvikRoad {
protected:
    void SetUp() override {
        TarvikRoad::SetUp();
        // A skip in the base returns only from the base; without this the preparation would go on
        // for a test that is not going to run.
        if (IsSkipped()) return;
        fs::create_directories(offline_);
        chmod(offline_.c_str(), 0700);
        std::ofstream(offline_ + "/Tarvik.INI") << "[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n";
        // The fields are barcode, balance in hundredths and reason code. 1234 appears in the
        // warning as 12.34, and the code A is turned into "Overdue items" by the second file.
        std::ofstream(offline_ + "/ptrnblok", std::ios::binary) << "21234000999999;1234;A\r\n";
        std::ofstream(offline_ + "/ptrnblok.txt", std::ios::binary) << "A;Overdue items\r\n";
    }
    // The texts of a control in the active window.
    std::vector<std::string> ActiveTexts(const std::string& control) {
        const auto active = road_.ActiveWindow();
        return active ? active->TextsOf(control) : std::vector<std::string>{};
    }
    // Unlike ActiveTexts this accepts any window whose caption begins so, active or not, and
    // compares the control's text whole, with "&" marks and the check box sign included.
    bool WaitForText(const std::string& caption, const std::string& control, const std::string& text) {
        return road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const TShownWindow& w : windows) {
                if (w.Caption.rfind(caption, 0) != 0) continue;
                for (const std::string& t : w.TextsOf(control))
                    if (t == text) return true;
            }
            return false;
        });
    }
    bool WaitForLines(size_t count) {
        // Ignores the windows and polls the file: a line on disk is the sign that a transaction
        // was recorded, whatever the window shows by then.
        return road_.WaitUntil([&](const std::vector<TShownWindow>&) { return LinesNow().size() == count; });
    }
    // Reads like Lines() but without its check for a whole last line. It is polled while the
    // program may be writing, when an unfinished line is normal; such a line is left out now and
    // counted on a later try.
    std::vector<std::string> LinesNow() {
        std::ifstream in(offline_ + "/Trans01.DAT", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    bool IsSkipped() const { return ::testing::Test::IsSkipped(); }
    // What the next printout put into the PDF file Printer Setup chose (the
    // home folder's print.pdf), as text, a line a visible line; the file is
    // removed for the next one.
    std::vector<std::string> Printed() {
        const std::string pdf = road_.Folder() + "/home/print.pdf";
        const std::string pdftotext = test_support::FindProgram("pdftotext");
        if (pdftotext.empty()) {
            ADD_FAILURE() << "pdftotext (poppler-utils) is needed to read the printout";
            return {};
        }
        std::vector<std::string> lines;
        std::string text;
        // Three things have to hold together: the "Printing" dialog is not shown, the file exists,
        // and text can be read from it. The dialog alone is not enough, because right after the
        // key press it may not have appeared yet.
        const bool read = road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            // The print-abort dialog is gone once the job has ended.
            for (const TShownWindow& w : windows)
                if (w.Caption == "Printing") return false;
            return fs::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) && !text.empty();
        });
        // Removed even when the wait failed, so that the next call cannot take an old or partial
        // printout for its own. An empty result means that nothing readable was printed in time.
        fs::remove(pdf);
        if (!read) return {};
        return lines;
    }
};

TEST_F(TarvikDeskRoad, LendRenewTakeReturnsAndPaymentsThenPrint) {
    ASSERT_TRUE(Start()) << road_.Why();
    ASSERT_TRUE(WaitForFocus("Login for Station: 01", "UserEdit")) << road_.Why() << Shown();
    road_.Type("alice");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForRows(1, "Log-in")) << road_.Why() << Shown();

    // Check Out: the patron, then three items, each with Enter.
    road_.Keys("ctrl+o");
    ASSERT_TRUE(WaitForFocus("Patron Access - Check-out", "BarcodeEdit")) << road_.Why() << Shown();
    road_.Type("21234000456789");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Check Out - 21234000456789", "ItemEdit")) << road_.Why() << Shown();
    for (const char* item : {"31234000000001", "31234000000002", "31234000000003"}) {
        road_.Type(item);
        road_.Keys("Return");
    }
    ASSERT_TRUE(WaitForText("Check Out - 21234000456789", "TotalLabel", "3")) << road_.Why() << Shown();
    // The log-in and three check-outs. Later waits count on from here, so a transaction added to
    // this test shifts the numbers after it.
    ASSERT_TRUE(WaitForLines(4)) << road_.Why();

    // A blocked patron: the warning, Esc, and no window for him.
    road_.Keys("ctrl+o");
    ASSERT_TRUE(WaitForFocus("Patron Access - Check-out", "BarcodeEdit")) << road_.Why() << Shown();
    road_.Type("21234000999999");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Warning", "Account Balance:     12.34.  This patron is blocked for the following "
                                              "reason(s) -- Overdue items"))
        << road_.Why() << Shown();
    // Dismissing the warning leads back to the check-out window of the previous patron, which is
    // still open for him.
    road_.Keys("Escape");
    ASSERT_TRUE(WaitForFocus("Check Out - 21234000456789", "ItemEdit")) << road_.Why() << Shown();
    for (const TShownWindow& w : road_.Windows()) EXPECT_EQ(w.Caption.find("21234000999999"), std::string::npos);

    // Renew.
    road_.Keys("ctrl+r");
    ASSERT_TRUE(WaitForFocus("Patron Access - Renewal", "BarcodeEdit")) << road_.Why() << Shown();
    road_.Type("21234000456789");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Renew - 21234000456789", "ItemEdit")) << road_.Why() << Shown();
    road_.Type("31234000000004");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(5)) << road_.Why();

    // Check In, without and with a selected time.
    road_.Keys("ctrl+i");
    ASSERT_TRUE(WaitForFocus("Check In", "ItemEdit")) << road_.Why() << Shown();
    road_.Type("31234000000001");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(6)) << road_.Why();
    // The access key ticks the box and moves the focus to it. The box stays ticked when Alt+B goes
    // back to the item field, so the next check-in carries the selected time.
    road_.Keys("alt+s");
    ASSERT_TRUE(WaitForFocus("Check In", "UseTimeCheck")) << road_.Why() << Shown();
    ASSERT_TRUE(WaitForText("Check In", "UseTimeCheck", "[x] Use &Selected Time:")) << road_.Why() << Shown();
    road_.Keys("alt+b");
    ASSERT_TRUE(WaitForFocus("Check In", "ItemEdit")) << road_.Why() << Shown();
    road_.Type("31234000000002");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(7)) << road_.Why();

    // Payments of -5 and 0.125. The check-in's item field keeps Ctrl+A for
    // its text: the menu opens the payment window.
    road_.Keys("ctrl+a");
    ASSERT_TRUE(WaitForFocus("Check In", "ItemEdit")) << road_.Why() << Shown();
    road_.Keys("alt+t a");
    ASSERT_TRUE(WaitForFocus("Account Payment", "BarcodeEdit")) << road_.Why() << Shown();
    road_.Type("21234000456789");
    road_.Keys("Tab");
    road_.Type("-5");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(8)) << road_.Why();
    ASSERT_TRUE(WaitForFocus("Account Payment", "BarcodeEdit")) << road_.Why() << Shown();
    road_.Type("21234000456789");
    road_.Keys("Tab");
    road_.Type("0.125");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(9)) << road_.Why();
    ASSERT_TRUE(WaitForFocus("Account Payment", "BarcodeEdit")) << road_.Why() << Shown();
    road_.Keys("Escape");

    // The second check-in ends in a selected time that the test cannot know beforehand, so those
    // 14 characters are taken from the file itself and their form is checked separately below.
    // Amounts are hundredths: -5 gives -500, and 0.125, which is 12.5 hundredths, is written as
    // 12.
    std::vector<std::string> lines = Untimed(LinesNow());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "0;12;alice",
                         "2;12;alice;21234000456789;31234000000001;1",
                         "2;12;alice;21234000456789;31234000000002;1",
                         "2;12;alice;21234000456789;31234000000003;1",
                         "3;12;alice;21234000456789;31234000000004;1",
                         "1;12;alice;31234000000001",
                         "1;12;alice;31234000000002;" + LinesNow()[6].substr(LinesNow()[6].size() - 14),
                         "5;12;alice;21234000456789;-500",
                         "5;12;alice;21234000456789;12",
                     }));
    EXPECT_TRUE(std::regex_match(LinesNow()[6], std::regex("1;\\d{14};12;alice;31234000000002;\\d{14}")));
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 9u) << Shown();
    // The newest row stands first. It shows the amount as typed, 0.125, while the file has 12.
    EXPECT_NE(rows[0].find("Payment"), std::string::npos) << rows[0];
    EXPECT_NE(rows[0].find("Patron: 21234000456789; Amount: 0.125"), std::string::npos) << rows[0];

    // This desk has no printer: Printer Setup chooses a PDF file.
    road_.Keys("alt+f r");
    ASSERT_TRUE(road_.WaitForWindow("Print")) << road_.Why() << road_.FocusedTitle();
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();

    // Two check-out rows: from the newest row down to the third item's
    // check-out, then Shift+Down over the second's.
    road_.Keys("Down Down Down Down Down shift+Down");
    road_.Keys("alt+f p");
    std::vector<std::string> printed = Printed();
    ASSERT_FALSE(printed.empty()) << road_.Why() << Shown();
    std::vector<std::string> items;
    for (const std::string& line : printed)
        if (line.rfind("Item: ", 0) == 0) items.push_back(line);
    EXPECT_EQ(printed.front(), "Checkout Receipt from Station: 01");
    // The receipt follows the order of the list, newest first, and leaves out the first item,
    // which was not selected.
    EXPECT_EQ(items, (std::vector<std::string>{"Item: 31234000000003", "Item: 31234000000002"}));
    EXPECT_EQ(printed.back(), "All items are subject to recall");

    // The log: the file's raw fields, the data whole.
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();
    road_.Keys("alt+f o");
    printed = Printed();
    // The largest index used below is 12, so 13 lines have to be there before any is read.
    ASSERT_GE(printed.size(), 13u) << road_.Why() << Shown();
    EXPECT_EQ(printed[0], "Transaction Log for Station: 01");
    // A row's number is the place of its line in the file counted from 0: number 1 is the first
    // check-out, behind the log-in, and number 8 the last payment. Number n stands at printed[n +
    // 4].
    EXPECT_TRUE(std::regex_match(printed[5], std::regex("1 +2 +\\d{14} +12 +alice +21234000456789;31234000000001.*")))
        << printed[5];
    EXPECT_TRUE(std::regex_match(printed[12], std::regex("8 +5 +\\d{14} +12 +alice +21234000456789;12"))) << printed[12];

    // The summary counts the file; Print prints it, Enter closes it.
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();
    road_.Keys("alt+f s");
    ASSERT_TRUE(WaitForFocus("Summary Report for Station: 01", "CloseBtn")) << road_.Why() << Shown();
    // One log-in, two check-ins, three check-outs, one renewal and two payments: together the nine
    // lines of the file.
    const std::pair<const char*, const char*> counts[] = {{"LogInsLabel", "1"},   {"CheckInsLabel", "2"},
                                                          {"CheckOutsLabel", "3"}, {"RenewalsLabel", "1"},
                                                          {"PaymentsLabel", "2"}};
    for (const auto& [label, count] : counts)
        EXPECT_EQ(ActiveTexts(label), std::vector<std::string>{count}) << label << Shown();
    road_.Keys("alt+p");
    printed = Printed();
    ASSERT_GE(printed.size(), 6u) << road_.Why() << Shown();
    EXPECT_EQ(printed[0], "Summary Report for Station: 01");
    EXPECT_TRUE(std::regex_match(printed[5], std::regex("Checkouts: +3"))) << printed[5];
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown();
    road_.Keys("alt+f x");
    ASSERT_TRUE(Ended()) << road_.Why() << road_.ClientLog() << Shown() << road_.FocusedTitle();
    // Receipt, log and summary are read-only for the station's file: after printing it still has
    // the nine lines.
    EXPECT_EQ(LinesNow().size(), 9u);
}

// The desk with customer mode switched on and the two patron lists in place. Here a check-out asks
// for a barcode or, through "Alternate", for a card, and a renewal opens without asking for a
// patron.
class TarvikCustomerRoad : public TarvikDeskRoad {
protected:
    void SetUp() override {
        TarvikDeskRoad::SetUp();
        if (IsSkipped()) return;
        // Opening the stream replaces the settings the base class wrote; "Dunq=1" is what turns
        // customer mode on.
        std::ofstream(offline_ + "/Tarvik.INI") << "[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n[CUSTOMER]\nDunq=1\n";
        // One entry has a disabled date and the other has none; the tests use the first for
        // comparing the issue date and the second for the card typed in by hand.
        std::ofstream(offline_ + "/PatronWhitelist", std::ios::binary) << "A1234563;20200101\r\nB7654321;\r\n";
        std::ofstream(offline_ + "/PatronBlacklist", std::ios::binary) << "21234567890124\r\n";
    }
    void LogIn() {
        // An ASSERT in a helper leaves only the helper. The test itself goes on and stops at its
        // own next wait.
        ASSERT_TRUE(WaitForFocus("Login for Station: 01", "UserEdit")) << road_.Why() << Shown();
        road_.Type("alice");
        road_.Keys("Return");
    }
    // Check Out, and from the barcode field to "Alternate" by the arrow key.
    void ChooseAlternate() {
        road_.Keys("ctrl+o");
        ASSERT_TRUE(WaitForFocus("Patron Access", "BarcodeEdit")) << road_.Why() << Shown();
        road_.Keys("Tab");
        ASSERT_TRUE(WaitForFocus("Patron Access", "PrimaryRadio")) << road_.Why() << Shown();
        // There is no wait after this key because what opens depends on the reader: normally the
        // card window, after a reader error the barcode field. The caller waits for the one it
        // expects.
        road_.Keys("Right");
    }
};

TEST_F(TarvikCustomerRoad, ABarcodeACardAndADeniedBarcode) {
    ASSERT_TRUE(Start()) << road_.Why();
    LogIn();
    ASSERT_TRUE(WaitForRows(1, "Log-in")) << road_.Why() << Shown();

    road_.Keys("ctrl+o");
    ASSERT_TRUE(WaitForFocus("Patron Access", "BarcodeEdit")) << road_.Why() << Shown();
    ASSERT_TRUE(WaitForText("Patron Access", "AccessLabel", "Primary &Barcode:")) << road_.Why() << Shown();
    road_.Type("21234000456780");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Check Out - 21234000456780", "ItemEdit")) << road_.Why() << Shown();
    road_.Type("31234000000008");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(2)) << road_.Why();

    // The reader client types the card's line into the window.
    ChooseAlternate();
    ASSERT_TRUE(WaitForFocus("Insert Zirp Card", "ZirpInfoEdit")) << road_.Why() << Shown();
    // No Return follows: the line's "+END" completes it. The issue date 20200505 is later than the
    // entry's 20200101, so the card is accepted and its number becomes the patron, with "HKID:"
    // before it.
    road_.Type("HKID-A1234563+DOI-20200505+END");
    ASSERT_TRUE(WaitForFocus("Check Out - HKID:A1234563", "ItemEdit")) << road_.Why() << Shown();
    road_.Type("31234000000008");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(3)) << road_.Why();

    // A card issued before its disabled date.
    ChooseAlternate();
    ASSERT_TRUE(WaitForFocus("Insert Zirp Card", "ZirpInfoEdit")) << road_.Why() << Shown();
    // The same card number with an issue date one day before 20200101, so nothing but the date can
    // be the reason for the refusal.
    road_.Type("HKID-A1234563+DOI-20191231+END");
    ASSERT_TRUE(road_.WaitForShown("Error", "Date of Issue < Disabled Date, cannot continue.")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Check Out - HKID:A1234563", "ItemEdit")) << road_.Why() << Shown();

    // A barcode on the deny-list: the window closes, no check-out for it.
    road_.Keys("ctrl+o");
    ASSERT_TRUE(WaitForFocus("Patron Access", "BarcodeEdit")) << road_.Why() << Shown();
    road_.Type("21234567890124");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Error", "Patron was found in the Blacklist, cannot continue.")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Check Out - HKID:A1234563", "ItemEdit")) << road_.Why() << Shown();
    for (const TShownWindow& w : road_.Windows()) EXPECT_EQ(w.Caption.find("21234567890124"), std::string::npos);

    // Renew wants no patron.
    road_.Keys("ctrl+r");
    // The caption has a blank where the patron would be, and the line written has a single blank
    // in the patron field, "alice; ;", not an empty one.
    ASSERT_TRUE(WaitForFocus("Renew -  ", "ItemEdit")) << road_.Why() << Shown();
    road_.Type("31234000000008");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForLines(4)) << road_.Why();

    // Four lines for six attempts including the log-in: the refused card and the denied barcode
    // leave no trace in the file.
    EXPECT_EQ(Untimed(LinesNow()), (std::vector<std::string>{
                                       "0;12;alice",
                                       "2;12;alice;21234000456780;31234000000008;1",
                                       "2;12;alice;HKID:A1234563;31234000000008;1",
                                       "3;12;alice; ;31234000000008;1",
                                   }));
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown();
}

TEST_F(TarvikCustomerRoad, AfterTheReaderFailedTheCardIsTypedIn) {
    // Removed before the start, so the program finds no deny-list. It says so after the login and
    // still opens the main window.
    fs::remove(offline_ + "/PatronBlacklist");
    ASSERT_TRUE(Start()) << road_.Why();
    LogIn();
    ASSERT_TRUE(road_.WaitForShown("Warning", "The PatronBlacklist file could not be located.")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForRows(1, "Log-in")) << road_.Why() << Shown();

    ChooseAlternate();
    ASSERT_TRUE(WaitForFocus("Insert Zirp Card", "ZirpInfoEdit")) << road_.Why() << Shown();
    // An error comes in by the same typed line as a card. What stands between "ERR-" and "+END" is
    // shown behind "Zirp Error: ".
    road_.Type("ERR-<-503> Reader not found+END");
    ASSERT_TRUE(road_.WaitForShown("Error", "Zirp Error: <-503> Reader not found")) << road_.Why();
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Halvex Tarvik")) << road_.Why() << Shown();

    // The next opening asks for the card number as soon as Alternate is chosen.
    ChooseAlternate();
    // The failure is remembered while the program runs: the same keys now end in the barcode
    // field, with its label changed, and not in the card window.
    ASSERT_TRUE(WaitForFocus("Patron Access", "BarcodeEdit")) << road_.Why() << Shown();
    ASSERT_TRUE(WaitForText("Patron Access", "AccessLabel", "Alternate &Barcode:")) << road_.Why() << Shown();
    // Typed by hand, the card is its number, a colon and the issue date. Only the number gets into
    // the caption and the line, in the same "HKID:" form as a card that was read.
    road_.Type("B7654321:20200505");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus("Check Out - HKID:B7654321", "ItemEdit")) << road_.Why() << Shown();
    road_.Type("31234000000008");
    road_.Keys("Return");
    // The log-in and this check-out; the failed reading wrote nothing.
    ASSERT_TRUE(WaitForLines(2)) << road_.Why();
    EXPECT_EQ(Untimed(LinesNow()).back(), "2;12;alice;HKID:B7654321;31234000000008;1");
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown();
}

}  // namespace
}  // namespace halvex
