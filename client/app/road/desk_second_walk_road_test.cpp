// The circulation desk walked a second time by keyboard, on the real
// programs: the boxed set lent to a blocked patron, the check-in statuses by
// name, the patron's account from the Circulation menu, a reserve's question
// in the desk's words, a payment whose method is chosen after the amount,
// and the stops of stack requests by their names.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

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

// The row of `list` in the active window that holds `text` ("" when none).
std::string RowWith(TRoad& road, const std::string& list, const std::string& text) {
    if (auto active = road.ActiveWindow())
        for (const std::string& row : active->TextsOf(list))
            if (row.find(text) != std::string::npos) return row;
    return "";
}

int WindowsCaptioned(TRoad& road, const std::string& caption) {
    int count = 0;
    for (const std::string& title : road.TopLevelTitles())
        if (title.rfind(caption, 0) == 0) ++count;
    return count;
}

const std::string kNoPrinter = "The receipt could not be printed";

class DeskSecondWalkRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();
    }
    TRoad road_{Programs()};
};

// Dan's card is reported lost: overridden once, the boxed set goes out
// together from one group window, which Escape leaves.
TEST_F(DeskSecondWalkRoad, TheBoxedSetIsLentToABlockedPatronOnceOverridden) {
    road_.Keys("F5");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0004");
    road_.Keys("Tab Right Left");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Blocks", "Card reported lost")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(WaitForFocus(road_, "Check Out/Renew", "ItemNumEdit")) << Shown(road_);
    road_.Type("39500001011");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("", "part of a group")) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Group Checkout/Renew", "ItemNumEdit")) << Shown(road_);
    for (const char* item : {"39500001010", "39500001012"}) {
        road_.Type(item);
        road_.Keys("Return");
        if (std::string(item) == "39500001010") {
            ASSERT_TRUE(WaitForRow(road_, "Group Checkout/Renew", "ItemsListView", item)) << Shown(road_);
        }
    }
    // All three lent in the one group window; no block asked again.
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return Borrower(road_, "39500001010") == "P0004" && Borrower(road_, "39500001011") == "P0004" &&
               Borrower(road_, "39500001012") == "P0004";
    })) << Shown(road_);
    EXPECT_EQ(WindowsCaptioned(road_, "Group Checkout/Renew"), 1) << Shown(road_);
    EXPECT_EQ(WindowsCaptioned(road_, "Blocks"), 0) << Shown(road_);
    // The receipt's message (no printer here) comes up over the dialog with
    // the keyboard: Return closes it.
    if (road_.WaitForShown("Messages", "The receipt could not be printed", 5000)) road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Group Checkout/Renew")) << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return WindowsCaptioned(road_, "Group Checkout/Renew") == 0;
    })) << Shown(road_);
    // The opener lists the three.
    for (const char* item : {"39500001010", "39500001011", "39500001012"})
        EXPECT_TRUE(WaitForRow(road_, "Check Out/Renew", "ItemsListView", item)) << item << "\n" << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// F4: each returned item's status by its name in the list.
TEST_F(DeskSecondWalkRoad, TheCheckInListNamesTheStatuses) {
    road_.Keys("F4");
    ASSERT_TRUE(WaitForFocus(road_, "Check In", "ItemNumEdit")) << Shown(road_);
    bool noted = false;
    for (const char* item : {"CIN-HOME", "CIN-ELSEWHERE"}) {
        road_.Type(item);
        road_.Keys("Return");
        // What the desk is told closes by Return (the item's status, the
        // run's first receipt without a printer) until the row shows.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
                for (const TShownWindow& w : windows) {
                    if (!w.Active) continue;
                    if (w.Caption.rfind("Check In", 0) != 0) return true;
                    for (const std::string& row : w.TextsOf("ItemListView"))
                        if (row.find(item) != std::string::npos) return true;
                }
                return false;
            })) << Shown(road_);
            auto active = road_.ActiveWindow();
            if (!active || active->Caption.rfind("Check In", 0) == 0) break;
            noted = noted || active->Shows(kNoPrinter);
            road_.Keys("Return");
        }
        ASSERT_TRUE(WaitForRow(road_, "Check In", "ItemListView", item)) << Shown(road_);
    }
    EXPECT_TRUE(noted) << Shown(road_);
    const std::string home = RowWith(road_, "ItemListView", "CIN-HOME");
    const std::string elsewhere = RowWith(road_, "ItemListView", "CIN-ELSEWHERE");
    EXPECT_NE(home.find("In transit"), std::string::npos) << home;
    EXPECT_NE(elsewhere.find("Requested - in transit"), std::string::npos) << elsewhere;
    for (const std::string& row : {home, elsewhere}) {
        EXPECT_EQ(row.find("5700"), std::string::npos) << row;
        EXPECT_EQ(row.find("5705"), std::string::npos) << row;
    }
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// Circulation > Patron > Account...: the patron's account, not the activity.
// The window opened on the account knows the patron on its other pages too,
// takes the place of the one F2 left open, and offers the summary's Payment
// on its page.
TEST_F(DeskSecondWalkRoad, TheAccountEntryOpensTheAccountPage) {
    // The patron's activity seen first, from F2, and the window left open.
    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0091");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Card, Cora", "PatronInfoPageControl")) << Shown(road_);
    road_.Keys("alt+c");
    STEP(RunOpenMenuEntry(road_, "&Patron"));
    STEP(RunOpenMenuEntry(road_, "A&ccount"));
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0091");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Patron Information - Card, Cora")) << Shown(road_);
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Active && w.Caption.rfind("Patron Information", 0) == 0)
                for (const auto& shown : w.Texts)
                    if (shown.Kind == "current-tab" && shown.Text == "Account") return true;
        return false;
    })) << Shown(road_);
    EXPECT_EQ(WindowsCaptioned(road_, "Patron Information"), 1) << Shown(road_);
    auto account = road_.ActiveWindow();
    ASSERT_TRUE(account);
    const auto* payment = account->PlaceOf("AccountPaymentButton");
    ASSERT_NE(payment, nullptr) << account->Dump();
    EXPECT_TRUE(account->Frame.Holds(payment->X + payment->Width / 2, payment->Y + payment->Height / 2))
        << payment->X << "," << payment->Y << " in " << account->Frame.X << "," << account->Frame.Y << " "
        << account->Frame.Width << "x" << account->Frame.Height;
    // Ctrl+Tab from the last page: the card, of this patron.
    road_.Keys("ctrl+Tab");
    ASSERT_TRUE(road_.WaitForShown("Patron Information - Card, Cora", "P0091")) << Shown(road_);
    EXPECT_TRUE(road_.ActiveWindow()->Shows("Card, Cora")) << Shown(road_);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// A new list for an instructor who is no patron, and an item of HIST-101
// added to it: the question in the desk's words, the period as offered.
TEST_F(DeskSecondWalkRoad, AReservesQuestionReadsInTheDesksWords) {
    std::string item;
    ServerQuery(road_,
                "SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item JOIN courses k ON k.id = c.course"
                " WHERE k.code = 'HIST-101' AND c.item NOT IN (SELECT item FROM loans WHERE returned_at IS NULL)"
                " AND c.item NOT IN (SELECT item FROM course_items GROUP BY item HAVING COUNT(*) > 1)"
                " ORDER BY i.barcode",
                nullptr, [&](sqlite3_stmt* statement) {
                    if (item.empty()) item = ColumnBytes(statement, 0);
                });
    ASSERT_FALSE(item.empty());
    road_.Keys("ctrl+h");
    ASSERT_TRUE(WaitForFocus(road_, "Create Reserve List", "InstructorEdit")) << Shown(road_);
    road_.Type("I-0001");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Create Reserve List", "I-0001")) << Shown(road_);
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Create Reserve List", "CourseEdit")) << Shown(road_);
    road_.Type("ENG-300");
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Create Reserve List", "SectionEdit")) << Shown(road_);
    road_.Type("A");
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Create Reserve List", "TitleEdit")) << Shown(road_);
    road_.Type("Essays");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("View Reserves", "ENG-300")) << Shown(road_);
    // The instructor by the name the other list knows.
    EXPECT_TRUE(road_.ActiveWindow()->Shows("Archer, Ann")) << Shown(road_);
    ASSERT_TRUE(TabUntilFocus(road_, "ItemAddBtn")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(WaitForFocus(road_, "Create Reserve Item", "ItemNumEdit")) << Shown(road_);
    road_.Type(item);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("", "Add this item here too?")) << Shown(road_);
    auto question = road_.ActiveWindow();
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->Shows("HIST-101")) << question->Dump();
    EXPECT_EQ(question->Dump().find("Diagnostic message"), std::string::npos) << question->Dump();
    road_.Keys("Return");
    // Stored with the period the dialog offered (the library's reserve
    // period, general circulation parameter 2001), not the server's default.
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road_,
                            "SELECT COUNT(*) FROM course_items c JOIN courses k ON k.id = c.course"
                            " JOIN items i ON i.id = c.item WHERE k.code = 'ENG-300' AND i.barcode = ?",
                            item) == 1;
    })) << Shown(road_);
    // The demo's period runs from the day the server started for 120 days;
    // the server's own, for an item sent without one, for 90.
    const auto day = [](int after) {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        parts.tm_mday += after;
        parts.tm_hour = 12;
        std::mktime(&parts);
        return (parts.tm_year + 1900) * 10000LL + (parts.tm_mon + 1) * 100LL + parts.tm_mday;
    };
    EXPECT_EQ(ServerScalar(road_,
                           "SELECT CAST(substr(c.ends, 1, 8) AS INTEGER) FROM course_items c JOIN courses k"
                           " ON k.id = c.course JOIN items i ON i.id = c.item WHERE k.code = 'ENG-300' AND i.barcode = ?",
                           item),
              day(120));
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// Account Payment: the amount tendered first, then the method by the arrow
// keys; the payment goes with the amount tendered and shows the change.
TEST_F(DeskSecondWalkRoad, APaymentKeepsTheAmountTenderedWhenTheMethodIsChosenAfter) {
    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0091");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Card, Cora", "PatronInfoPageControl")) << Shown(road_);
    road_.Keys("ctrl+Tab");
    FocusControl(road_, "AccountPaymentButton");
    ASSERT_TRUE(WaitForFocus(road_, "Patron Information - Card, Cora", "AccountPaymentButton")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForWindow("Account Payment for:P0091")) << Shown(road_);
    FocusControl(road_, "TenderedEdit");
    ASSERT_TRUE(WaitForFocus(road_, "Account Payment for:P0091", "TenderedEdit")) << Shown(road_);
    road_.Type("50");
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Account Payment for:P0091", "PaymentMethodComboBox")) << Shown(road_);
    // From no method down: the card first, then cash.
    road_.Keys("Home");
    road_.Keys("Down");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows)
            if (w.Active)
                for (const std::string& text : w.TextsOf("PaymentMethodComboBox"))
                    if (text == "Cash") return true;
        return false;
    })) << Shown(road_);
    auto dialog = road_.ActiveWindow();
    ASSERT_TRUE(dialog);
    const std::vector<std::string> tendered = dialog->TextsOf("TenderedEdit");
    ASSERT_FALSE(tendered.empty()) << dialog->Dump();
    EXPECT_NE(tendered.front().find("50"), std::string::npos) << dialog->Dump();
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("", "Change Due to Patron")) << Shown(road_) << road_.ClientLog();
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitForShown("Messages", kNoPrinter)) << Shown(road_);
    road_.Keys("Return");
    EXPECT_GT(ServerScalar(road_,
                           "SELECT COUNT(*) FROM account_tx WHERE patron = (SELECT id FROM patrons WHERE barcode = ?)",
                           "P0091"),
              0);
}

// Options > ASR Options > View Requests: a reader's stack requests name
// the closed stacks and the rooms they go to, not their numbers.
TEST_F(DeskSecondWalkRoad, StackRequestsNameTheirStops) {
    MainMenuEntry(road_, "o", "&ASR Options");
    STEP(RunOpenMenuEntry(road_, "View Requests"));
    ASSERT_TRUE(road_.WaitForShown("Search Stack Requests")) << Shown(road_);
    FocusControl(road_, "BrowseTypeCombo");
    ASSERT_TRUE(WaitForFocus(road_, "Search Stack Requests", "BrowseTypeCombo")) << Shown(road_);
    road_.Keys("Home");
    ASSERT_TRUE(PressUntil(road_, "Down", 12, [](const std::vector<TShownWindow>& windows) {
        return ComboIn(windows, "BrowseTypeCombo", "Patron Barcode");
    })) << Shown(road_);
    FocusControl(road_, "BrowseTermCombo");
    ASSERT_TRUE(WaitForFocus(road_, "Search Stack Requests", "BrowseTermCombo")) << Shown(road_);
    road_.Type("P0104");
    road_.Keys("Return");
    ASSERT_TRUE(WaitForRow(road_, "Search Stack Requests", "RequestTree", "Main Closed Stacks")) << Shown(road_);
    const std::string north = RowWith(road_, "RequestTree", "Reading Room North");
    EXPECT_NE(north.find("Main Closed Stacks"), std::string::npos) << Shown(road_);
    for (const std::string& row : road_.ActiveWindow()->TextsOf("RequestTree"))
        for (const char* number : {"10005", "10006", "10007"}) EXPECT_EQ(row.find(number), std::string::npos) << row;
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
