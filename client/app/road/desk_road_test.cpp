// The circulation desk's road: the programs as the README starts them, a new
// user's configuration, the desk's demo patrons and items, real keys. Each
// road asserts what the librarian sees and what the server stored. With a
// private CUPS queue as the workstation's only printer, the receipt printer
// nobody chose is the queue, and each check-out's receipt is read back from
// the PDF it printed.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "client/app/road/real_print_support.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The desk demo's free items (docs/server.md): a periodical and a book.
const std::string kPeriodical = "39500001004";
const std::string kBook = "39500001006";

// The open loan of an item: its due date as the server stores it
// (yyyymmddhhnnss) and its renewals so far; empty and -1 when none.
struct TStoredLoan {
    std::string Due;
    int Renewals = -1;
};

TStoredLoan StoredLoan(TRoad& road, const std::string& item) {
    TStoredLoan loan;
    bool found = false;
    ServerQuery(road,
                "SELECT l.due_at, l.renewals FROM loans l JOIN items i ON i.id = l.item"
                " WHERE i.barcode = ? AND l.returned_at IS NULL",
                BindText(item), [&](sqlite3_stmt* statement) {
                    if (found) return;
                    found = true;
                    loan.Due = ColumnBytes(statement, 0);
                    loan.Renewals = sqlite3_column_int(statement, 1);
                });
    return loan;
}

// A stored date as the desk shows it: "12/31/2026" (month and day without
// leading zeros).
std::string ShownDate(const std::string& stamp) {
    if (stamp.size() < 8) return "?";
    return std::to_string(std::stoi(stamp.substr(4, 2))) + "/" + std::to_string(std::stoi(stamp.substr(6, 2))) + "/" +
           stamp.substr(0, 4);
}

// The active window's caption starts with `caption` and one row of `list`
// holds `text`.
bool WaitForRow(TRoad& road, const std::string& caption, const std::string& list, const std::string& text) {
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows) {
            if (!w.Active || w.Caption.rfind(caption, 0) != 0) continue;
            for (const std::string& row : w.TextsOf(list))
                if (row.find(text) != std::string::npos) return true;
        }
        return false;
    });
}

// The rows of a list in the active window, the current one among them.
std::vector<std::string> RowsOf(TRoad& road, const std::string& list) {
    std::vector<std::string> rows;
    if (auto active = road.ActiveWindow())
        for (const auto& shown : active->Texts)
            if (shown.Control == list && (shown.Kind == "item" || shown.Kind == "current-item"))
                rows.push_back(shown.Text);
    return rows;
}

// No raw code or unset count on the window the librarian looks at.
void ExpectReadable(TRoad& road) {
    auto active = road.ActiveWindow();
    ASSERT_TRUE(active);
    for (const auto& shown : active->Texts) {
        EXPECT_EQ(shown.Text.find("Diagnostic message"), std::string::npos) << shown.Control << ": " << shown.Text;
        EXPECT_EQ(shown.Text.find("-1/"), std::string::npos) << shown.Control << ": " << shown.Text;
    }
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}


const std::string kNoPrinter = "The receipt could not be printed: no printer is installed.";

// A new workstation has no printer: the first receipt of the run says so, in
// the "Messages" window, and Return closes it.
bool CloseTheNoPrinterNote(TRoad& road) {
    if (!road.WaitForShown("Messages", kNoPrinter)) return false;
    road.Keys("Return");
    return road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Shows(kNoPrinter)) return false;
        return true;
    });
}

// The item scanned into the barcode box (once the box has the focus) and
// its row. The run's first receipt brings the no-printer note first.
bool CheckOutItem(TRoad& road, const std::string& item, bool firstReceipt = false) {
    if (!WaitForFocus(road, "Check Out/Renew", "ItemNumEdit")) return false;
    road.Type(item);
    road.Keys("Return");
    if (firstReceipt && !CloseTheNoPrinterNote(road)) return false;
    return WaitForRow(road, "Check Out/Renew", "ItemsListView", item);
}

class DeskRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();
    }
    TRoad road_{Programs()};
};

TEST_F(DeskRoad, TwoItemsCheckedOutToAdaShowTheirRows) {
    ASSERT_TRUE(OpenCheckOut(road_, "P0001"));
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Ada")) << Shown(road_);
    ASSERT_TRUE(CheckOutItem(road_, kPeriodical, true)) << Shown(road_);
    // Told once: the second item goes on without the note.
    ASSERT_TRUE(CheckOutItem(road_, kBook)) << Shown(road_);
    const std::vector<std::string> rows = RowsOf(road_, "ItemsListView");
    ASSERT_EQ(rows.size(), 2u) << Shown(road_);
    for (const std::string& row : rows) {
        EXPECT_NE(row.find("Regular"), std::string::npos) << row;
        // The title as catalogued, and a due date.
        EXPECT_NE(row.find("Record view demonstration title"), std::string::npos) << row;
        EXPECT_NE(row.find("/20"), std::string::npos) << row;
    }
    ExpectReadable(road_);
    EXPECT_EQ(Borrower(road_, kPeriodical), "P0001");
    EXPECT_EQ(Borrower(road_, kBook), "P0001");
}

TEST_F(DeskRoad, ABlockedPatronIsAskedOnceAndOverridden) {
    ASSERT_TRUE(OpenCheckOut(road_, "P0004"));
    ASSERT_TRUE(road_.WaitForShown("Blocks", "Card reported lost")) << Shown(road_);
    // Space on Override: a scanner's Return answers the block nothing.
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Dan")) << Shown(road_);
    // The card says why.
    EXPECT_TRUE(road_.ActiveWindow()->Shows("Card reported lost")) << Shown(road_);
    ASSERT_TRUE(CheckOutItem(road_, kPeriodical, true)) << Shown(road_);
    for (const std::string& title : road_.TopLevelTitles()) EXPECT_NE(title.rfind("Blocks", 0), 0u) << title;
    ExpectReadable(road_);
    EXPECT_EQ(Borrower(road_, kPeriodical), "P0004");
}

TEST_F(DeskRoad, FayOwingHasHerFineWaived) {
    ASSERT_TRUE(OpenCheckOut(road_, "P0006"));
    // The amount in the home currency as the user writes it.
    ASSERT_TRUE(road_.WaitForShown("Messages", "12,50")) << Shown(road_);
    auto messages = road_.ActiveWindow();
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->Dump().find("Diagnostic message"), std::string::npos) << messages->Dump();
    // The focus is on "Accept All"; "Accept All / Waive" is the button left of it.
    EXPECT_EQ(messages->Focus, "AcceptButton") << messages->Dump();
    road_.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road_, "", "AcceptWaiveButton")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Fay")) << Shown(road_);
    ExpectReadable(road_);
    EXPECT_EQ(ServerScalar(road_,
                     "SELECT COUNT(*) FROM fines WHERE state = 0 AND patron = (SELECT id FROM patrons WHERE barcode = ?)",
                     "P0006"),
              0);
}

TEST_F(DeskRoad, AnOverdueItemComesBackWithItsFine) {
    road_.Keys("F4");
    ASSERT_TRUE(road_.WaitForShown("Check In")) << Shown(road_);
    ASSERT_TRUE(WaitForFocus(road_, "Check In", "ItemNumEdit")) << Shown(road_);
    road_.Type("39500001002");
    road_.Keys("Return");
    // "Skip fines notification" starts checked: no fine message, the fine is
    // in the row. The receipt is the run's first.
    ASSERT_TRUE(CloseTheNoPrinterNote(road_)) << Shown(road_);
    ASSERT_TRUE(WaitForRow(road_, "Check In", "ItemListView", "39500001002")) << Shown(road_);
    // Ben's audio-visual item, three days late at 1.00 a day, in the home
    // currency (EUR).
    bool fineShown = false;
    for (const std::string& row : road_.ActiveWindow()->TextsOf("ItemListView"))
        if (row.find("39500001002") != std::string::npos) fineShown = row.find("3,00 €") != std::string::npos;
    EXPECT_TRUE(fineShown) << Shown(road_);
    ExpectReadable(road_);
    EXPECT_EQ(Borrower(road_, "39500001002"), "");
    EXPECT_EQ(ServerScalar(road_,
                     "SELECT SUM(amount) FROM fines WHERE state = 0 AND patron = (SELECT id FROM patrons WHERE barcode = ?)",
                     "P0002"),
              300);
}

// F6, Ben's two loans renewed by their barcodes: the periodical due in two
// weeks keeps its date (its rule's period is shorter, and a renewal never
// shortens a loan); the overdue audio-visual item moves forward, with the
// note that it was overdue.
TEST_F(DeskRoad, BensLoansAreRenewedAndNeverShortened) {
    const std::string periodical = "39500001001", overdue = "39500001002";
    const TStoredLoan periodicalBefore = StoredLoan(road_, periodical);
    const TStoredLoan overdueBefore = StoredLoan(road_, overdue);
    ASSERT_EQ(periodicalBefore.Renewals, 0);
    ASSERT_EQ(overdueBefore.Renewals, 0);

    road_.Keys("F6");
    ASSERT_TRUE(WaitForFocus(road_, "Renew", "ItemNumEdit")) << Shown(road_);
    road_.Type(periodical);
    road_.Keys("Return");
    ASSERT_TRUE(CloseTheNoPrinterNote(road_)) << Shown(road_);
    ASSERT_TRUE(WaitForRow(road_, "Renew", "ItemsListView", periodical)) << Shown(road_);
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return StoredLoan(road_, periodical).Renewals == 1;
    })) << Shown(road_);
    const TStoredLoan periodicalAfter = StoredLoan(road_, periodical);
    EXPECT_EQ(periodicalAfter.Due, periodicalBefore.Due);
    EXPECT_TRUE(road_.ActiveWindow()->Shows("Ben")) << Shown(road_);
    ExpectReadable(road_);

    ASSERT_TRUE(WaitForFocus(road_, "Renew", "ItemNumEdit")) << Shown(road_);
    road_.Type(overdue);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Messages", "The item was overdue when renewed.")) << Shown(road_);
    auto note = road_.ActiveWindow();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Dump().find("Diagnostic message"), std::string::npos) << note->Dump();
    road_.Keys("Return");
    ASSERT_TRUE(WaitForRow(road_, "Renew", "ItemsListView", overdue)) << Shown(road_);
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return StoredLoan(road_, overdue).Renewals == 1;
    })) << Shown(road_);
    const TStoredLoan overdueAfter = StoredLoan(road_, overdue);
    EXPECT_GT(overdueAfter.Due, overdueBefore.Due);
    // Later than today, too.
    const std::time_t now = std::time(nullptr);
    char today[16];
    std::strftime(today, sizeof today, "%Y%m%d235959", std::localtime(&now));
    EXPECT_GT(overdueAfter.Due, std::string(today));

    // Both rows with the dates the server stored.
    const std::vector<std::string> rows = RowsOf(road_, "ItemsListView");
    ASSERT_EQ(rows.size(), 2u) << Shown(road_);
    for (const auto& [item, due] : {std::pair{periodical, periodicalAfter.Due}, std::pair{overdue, overdueAfter.Due}}) {
        bool found = false;
        for (const std::string& row : rows)
            if (row.find(item) != std::string::npos) {
                found = true;
                EXPECT_NE(row.find(ShownDate(due)), std::string::npos) << row << " / " << due;
                EXPECT_NE(row.find("Renew"), std::string::npos) << row;
            }
        EXPECT_TRUE(found) << item << "\n" << Shown(road_);
    }
    ExpectReadable(road_);
}

TEST_F(DeskRoad, PatronInformationOpensAdaWithHerEmail) {
    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0001");
    road_.Keys("Tab Left Left");
    road_.Keys("Return");
    // F2 opens on the Activity page; the address is on the Card Format page,
    // two pages to the left.
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Reader, Ada", "PatronInfoPageControl")) << Shown(road_);
    road_.Keys("Left Left");
    ASSERT_TRUE(road_.WaitForShown("Patron Information", "ada@example.org")) << Shown(road_);
    auto card = road_.ActiveWindow();
    EXPECT_TRUE(card->Shows("Adult")) << card->Dump();
    EXPECT_FALSE(card->Shows("20281")) << card->Dump();
    ExpectReadable(road_);
}

class PrintDeskRoad : public RealPrintRoad {
protected:
    TRoad road_{Programs()};
};

TEST_F(PrintDeskRoad, EachCheckOutReceiptComesOutOfTheQueueWithThePatronTheItemAndItsDueDate) {
    ASSERT_TRUE(road_.Start()) << road_.Why();
    ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    ASSERT_TRUE(OpenCheckOut(road_, "P0001"));
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Ada")) << Shown(road_);
    const std::string items[] = {kPeriodical, kBook};
    for (size_t i = 0; i < 2; ++i) {
        // A printer is there: no note; after each item, its own receipt.
        ASSERT_TRUE(CheckOutItem(road_, items[i])) << Shown(road_);
        ASSERT_TRUE(cups.WaitForJobs(i + 1)) << cups.Why() << Shown(road_) << cups.Log();
    }
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    ASSERT_EQ(cups.Jobs().size(), 2u);

    for (size_t i = 0; i < 2; ++i) {
        const std::vector<std::string> page = cups.JobText(i);
        const std::string due = StoredLoan(road_, items[i]).Due;
        ASSERT_FALSE(due.empty()) << items[i];
        // The location's receipt heading and the server's texts around the
        // lines; the patron by name and the last four of the card; the item
        // and the day it is due.
        for (const std::string& line :
             {std::string("City Library - Loans"), std::string("Patron: Ada Reader"), std::string("Patron ID: *0001"),
              "Item: " + items[i], "Due: " + ShownDate(due), std::string("Renew online at the library's web site."),
              std::string("Please return your items on time.")})
            EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
        EXPECT_EQ(LinesWith(page, "P0001").size(), 0u) << "the card is masked\n" << Joined(page);
        // One item a receipt: the other item is not on it.
        EXPECT_EQ(LinesWith(page, items[1 - i]).size(), 0u) << Joined(page);
    }
}

}  // namespace
}  // namespace halvex::road
