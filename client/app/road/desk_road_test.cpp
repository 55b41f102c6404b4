// The circulation desk's road: the programs as the README starts them, a new
// user's configuration, the desk's demo patrons and items, real keys. Each
// road asserts what the librarian sees and what the server stored.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The desk demo's free items (docs/server.md): a periodical and a book.
const std::string kPeriodical = "39500001004";
const std::string kBook = "39500001006";

// One number the server's catalogue answers, read-only; -1 when it cannot.
long long Scalar(TRoad& road, const std::string& sql, const std::string& parameter) {
    sqlite3* db = nullptr;
    long long value = -1;
    if (sqlite3_open_v2(road.ServerDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Who has the item out ("" when nobody).
std::string Borrower(TRoad& road, const std::string& item) {
    sqlite3* db = nullptr;
    std::string patron;
    if (sqlite3_open_v2(road.ServerDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        const char* sql = "SELECT p.barcode FROM loans l JOIN items i ON i.id = l.item JOIN patrons p ON p.id = l.patron"
                          " WHERE i.barcode = ? AND l.returned_at IS NULL";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(statement, 1, item.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                patron = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return patron;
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

std::vector<std::string> RowsOf(TRoad& road, const std::string& list) {
    auto active = road.ActiveWindow();
    return active ? active->TextsOf(list, "item") : std::vector<std::string>{};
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

// F5, the patron by the primary barcode: the check-out window for the patron
// (after what `answer` does with the questions of the patron-only check-out).
bool OpenCheckOut(TRoad& road, const std::string& patron) {
    road.Keys("F5");
    if (!road.WaitForShown("Patron Access")) return false;
    road.Type(patron);
    // Tab reaches the first of the access kinds, "Primary"; the arrows check
    // as they move (a new workstation starts on "Alternate").
    road.Keys("Tab Right Left");
    road.Keys("Return");
    return true;
}

bool CheckOutItem(TRoad& road, const std::string& item) {
    road.Type(item);
    road.Keys("Return");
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
    ASSERT_TRUE(CheckOutItem(road_, kPeriodical)) << Shown(road_);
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
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Dan")) << Shown(road_);
    // The card says why.
    EXPECT_TRUE(road_.ActiveWindow()->Shows("Card reported lost")) << Shown(road_);
    ASSERT_TRUE(CheckOutItem(road_, kPeriodical)) << Shown(road_);
    for (const std::string& title : road_.TopLevelTitles()) EXPECT_NE(title.rfind("Blocks", 0), 0u) << title;
    ExpectReadable(road_);
    EXPECT_EQ(Borrower(road_, kPeriodical), "P0004");
}

TEST_F(DeskRoad, FayOwingHasHerFineWaived) {
    ASSERT_TRUE(OpenCheckOut(road_, "P0006"));
    ASSERT_TRUE(road_.WaitForShown("Messages", "12.50")) << Shown(road_);
    auto messages = road_.ActiveWindow();
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->Dump().find("Diagnostic message"), std::string::npos) << messages->Dump();
    // The focus is on "Accept All"; "Accept All / Waive" is the button left of it.
    EXPECT_EQ(messages->Focus, "AcceptButton") << messages->Dump();
    road_.Keys("shift+Tab");
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Focus == "AcceptWaiveButton") return true;
        return false;
    })) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Check Out/Renew", "Fay")) << Shown(road_);
    ExpectReadable(road_);
    EXPECT_EQ(Scalar(road_,
                     "SELECT COUNT(*) FROM fines WHERE state = 0 AND patron = (SELECT id FROM patrons WHERE barcode = ?)",
                     "P0006"),
              0);
}

TEST_F(DeskRoad, AnOverdueItemComesBackWithItsFine) {
    road_.Keys("F4");
    ASSERT_TRUE(road_.WaitForShown("Check In")) << Shown(road_);
    road_.Type("39500001002");
    road_.Keys("Return");
    // Ben's audio-visual item, three days late at 1.00 a day.
    road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Check In", 0) != 0) return true;  // a fine message first
        for (const auto& w : windows)
            if (w.Active)
                for (const auto& row : w.TextsOf("ItemListView", "item"))
                    if (row.find("39500001002") != std::string::npos) return true;
        return false;
    });
    // A message about the fine may come first; Return closes it.
    if (auto active = road_.ActiveWindow(); active && active->Caption.rfind("Check In", 0) != 0) {
        EXPECT_EQ(active->Dump().find("Diagnostic message"), std::string::npos) << active->Dump();
        road_.Keys("Return");
    }
    ASSERT_TRUE(WaitForRow(road_, "Check In", "ItemListView", "39500001002")) << Shown(road_);
    bool fineShown = false;
    for (const std::string& row : road_.ActiveWindow()->TextsOf("ItemListView"))
        if (row.find("39500001002") != std::string::npos) fineShown = row.find("3.00") != std::string::npos;
    EXPECT_TRUE(fineShown) << Shown(road_);
    ExpectReadable(road_);
    EXPECT_EQ(Borrower(road_, "39500001002"), "");
    EXPECT_EQ(Scalar(road_,
                     "SELECT SUM(amount) FROM fines WHERE state = 0 AND patron = (SELECT id FROM patrons WHERE barcode = ?)",
                     "P0002"),
              300);
}

TEST_F(DeskRoad, PatronInformationOpensAdaWithHerEmail) {
    road_.Keys("F2");
    ASSERT_TRUE(road_.WaitForShown("Patron Access")) << Shown(road_);
    road_.Type("P0001");
    road_.Keys("Tab Left Left");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Patron Information", "ada@example.org")) << Shown(road_);
    auto card = road_.ActiveWindow();
    EXPECT_TRUE(card->Shows("Adult")) << card->Dump();
    EXPECT_FALSE(card->Shows("20281")) << card->Dump();
    ExpectReadable(road_);
}

}  // namespace
}  // namespace halvex::road
