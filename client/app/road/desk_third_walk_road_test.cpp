// The circulation desk walked a third time by keyboard, on the real programs
// with a private CUPS queue as the only printer: a blocked patron overridden
// once keeps the transaction over a cancelled item, its loans and receipts
// carry it and the override is on record; a barcode scanned over an item's
// question or a patron's block answers nothing and goes once the question is
// answered, or is refused by name when the answer ends the transaction.

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/road/real_print_support.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// Lendable items of the demo start nobody has, asks for or lends as a set.
std::vector<std::string> FreeItems(TRoad& road, size_t count) {
    std::vector<std::string> found;
    ServerQuery(road,
                "SELECT i.barcode FROM items i LEFT JOIN item_status s ON s.item = i.id"
                " WHERE i.barcode > '39500001012' AND i.barcode LIKE '39500001%' AND i.loan_period <> 0"
                " AND IFNULL(s.group_id, 0) = 0 AND i.id NOT IN (SELECT item FROM loans WHERE returned_at IS NULL)"
                " AND NOT EXISTS (SELECT 1 FROM requests r WHERE r.item = i.id OR (r.item IS NULL AND r.record = i.record))"
                " ORDER BY i.barcode",
                nullptr, [&](sqlite3_stmt* statement) {
                    if (found.size() < count) found.push_back(ColumnBytes(statement, 0));
                });
    return found;
}

bool WaitForRow(TRoad& road, const std::string& item) {
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows) {
            if (!w.Active || w.Caption.rfind("Check Out/Renew", 0) != 0) continue;
            for (const std::string& row : w.TextsOf("ItemsListView"))
                if (row.find(item) != std::string::npos) return true;
        }
        return false;
    });
}

// The number after "TRN:" on a printed receipt ("" when none).
std::string PrintedTransaction(const std::vector<std::string>& page) {
    for (const std::string& line : LinesWith(page, "TRN:")) {
        std::string number;
        for (char c : line.substr(line.find("TRN:") + 4))
            if (c >= '0' && c <= '9') number += c;
            else if (!number.empty()) break;
        return number;
    }
    return "";
}

// The operator number and the blocks the last check-out of an item records.
std::pair<long long, std::string> LoggedOverride(TRoad& road, const std::string& item) {
    std::pair<long long, std::string> logged{-2, ""};
    ServerQuery(road,
                "SELECT f.override_user, f.conditions FROM translog_facts f JOIN translog t ON t.id = f.log"
                " JOIN items i ON i.id = t.item WHERE t.action = 'checkout' AND i.barcode = ? ORDER BY t.id DESC LIMIT 1",
                BindText(item), [&](sqlite3_stmt* statement) {
                    logged = {sqlite3_column_int64(statement, 0), ColumnBytes(statement, 1)};
                });
    return logged;
}

class DeskThirdWalkRoad : public RealPrintRoad {
protected:
    void SetUp() override {
        RealPrintRoad::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_) << road_.ClientLog();
    }
    TRoad road_{Programs()};
};

// Dan's card is reported lost: overridden once, then an item Hana waits for
// is cancelled; the next two are lent without the block asked again, both
// receipts carry the transaction's number, and the log the override.
TEST_F(DeskThirdWalkRoad, AnOverrideHoldsForTheTransactionOverACancelledItem) {
    const std::vector<std::string> items = FreeItems(road_, 2);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(OpenCheckOut(road_, "P0004"));
    ASSERT_TRUE(road_.WaitForShown("Blocks", "Card reported lost")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(WaitForFocus(road_, "Check Out/Renew", "ItemNumEdit")) << Shown(road_);
    road_.Type("39500001003");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Messages", "requested by another patron")) << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitForShown("", "Transaction canceled")) << Shown(road_);
    road_.Keys("Return");
    for (const std::string& item : items) {
        ASSERT_TRUE(WaitForFocus(road_, "Check Out/Renew", "ItemNumEdit")) << Shown(road_);
        road_.Type(item);
        road_.Keys("Return");
        ASSERT_TRUE(WaitForRow(road_, item)) << item << "\n" << Shown(road_);
    }
    for (const std::string& title : road_.TopLevelTitles()) EXPECT_NE(title.rfind("Blocks", 0), 0u) << title;
    EXPECT_EQ(Borrower(road_, "39500001003"), "");
    ASSERT_TRUE(cups.WaitForJobs(2)) << cups.Why() << Shown(road_) << cups.Log();
    const std::string first = PrintedTransaction(cups.JobText(0));
    EXPECT_FALSE(first.empty()) << Joined(cups.JobText(0));
    EXPECT_NE(first, "0") << Joined(cups.JobText(0));
    EXPECT_EQ(PrintedTransaction(cups.JobText(1)), first) << Joined(cups.JobText(1));
    for (const std::string& item : items) {
        EXPECT_EQ(Borrower(road_, item), "P0004");
        const auto [user, conditions] = LoggedOverride(road_, item);
        EXPECT_EQ(user, 1) << item;  // alice
        EXPECT_NE(conditions.find("Card reported lost"), std::string::npos) << item << ": " << conditions;
    }
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// Ada scans an item Hana waits for and, while it asks, the next barcode:
// nothing is lent over the hold, and once Cancel answers, the next goes.
TEST_F(DeskThirdWalkRoad, ABarcodeScannedOverAHoldsQuestionGoesAfterTheAnswer) {
    const std::vector<std::string> items = FreeItems(road_, 1);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(OpenCheckOut(road_, "P0001"));
    ASSERT_TRUE(WaitForFocus(road_, "Check Out/Renew", "ItemNumEdit")) << Shown(road_);
    road_.Type("39500001003");
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Messages", "requested by another patron")) << Shown(road_);
    ASSERT_TRUE(WaitForFocus(road_, "Messages", "AcceptButton")) << Shown(road_);
    road_.Type(items[0]);
    road_.Keys("Return");
    // Keys arrive in order: once Tab has moved the focus, the scan has too.
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Messages", "CancelButton")) << Shown(road_);
    EXPECT_EQ(Borrower(road_, "39500001003"), "");
    EXPECT_EQ(Borrower(road_, items[0]), "");
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("", "Transaction canceled")) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(WaitForRow(road_, items[0])) << Shown(road_);
    EXPECT_EQ(Borrower(road_, items[0]), "P0001");
    EXPECT_EQ(Borrower(road_, "39500001003"), "");
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// Barcodes scanned while a patron's block asks answer nothing: Eve's expired
// card cancelled with Esc, hers is refused by name; Dan's lost card
// overridden with Space, his is lent once his window opens.
TEST_F(DeskThirdWalkRoad, BarcodesScannedOverAPatronsBlockGoAfterTheAnswer) {
    const std::vector<std::string> items = FreeItems(road_, 2);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(OpenCheckOut(road_, "P0005"));
    ASSERT_TRUE(WaitForFocus(road_, "Blocks", "OverrideBtn")) << Shown(road_);
    road_.Type(items[0]);
    road_.Keys("Return");
    // Keys arrive in order: once Tab has moved the focus, the scan has too.
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Blocks", "CancelBtn")) << Shown(road_);
    road_.Keys("Escape");
    ASSERT_TRUE(road_.WaitForShown("", "Transaction canceled")) << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Warning", "Not checked out: " + items[0])) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(WaitForClosed(road_, "Warning")) << Shown(road_);
    ASSERT_TRUE(WaitForClosed(road_, "Patron Access")) << Shown(road_);
    EXPECT_EQ(Borrower(road_, items[0]), "");

    ASSERT_TRUE(OpenCheckOut(road_, "P0004"));
    ASSERT_TRUE(WaitForFocus(road_, "Blocks", "OverrideBtn")) << Shown(road_);
    road_.Type(items[1]);
    road_.Keys("Return");
    road_.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Blocks", "CancelBtn")) << Shown(road_);
    EXPECT_EQ(Borrower(road_, items[1]), "");
    road_.Keys("shift+Tab");
    ASSERT_TRUE(WaitForFocus(road_, "Blocks", "OverrideBtn")) << Shown(road_);
    road_.Keys("space");
    ASSERT_TRUE(WaitForRow(road_, items[1])) << Shown(road_);
    EXPECT_EQ(Borrower(road_, items[1]), "P0004");
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
