// The desk's paper through the real print queue: a private CUPS queue is the
// workstation's only printer, so the receipt printer that nobody chose is
// the system's default, the queue, and the PDF it printed is read back.
// alice checks two items out to Ada (F5, the primary barcode, the items
// scanned); each item's check-out receipt comes out of the queue after the
// item, laid out by the server's printout configuration.

#include <sqlite3.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/real_print_support.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The desk demo's free items (docs/server.md): a periodical and a book.
const std::string kPeriodical = "39500001004";
const std::string kBook = "39500001006";

// The due date of an item's open loan as the server stores it
// (yyyymmddhhnnss); empty when none.
std::string StoredDue(TRoad& road, const std::string& item)
{
    std::string due;
    ServerQuery(road,
                "SELECT l.due_at FROM loans l JOIN items i ON i.id = l.item"
                " WHERE i.barcode = ? AND l.returned_at IS NULL",
                BindText(item), [&](sqlite3_stmt* statement) { due = ColumnBytes(statement, 0); });
    return due;
}

// A stored date in the workstation's short date: "12/31/2026".
std::string ShortDate(const std::string& stamp)
{
    if (stamp.size() < 8) return "?";
    return std::to_string(std::stoi(stamp.substr(4, 2))) + "/" + std::to_string(std::stoi(stamp.substr(6, 2))) + "/" +
           stamp.substr(0, 4);
}

bool WaitForItemRow(TRoad& road, const std::string& item)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const TShownWindow& w : windows) {
            if (!w.Active || w.Caption.rfind("Check Out/Renew", 0) != 0) continue;
            for (const std::string& row : w.TextsOf("ItemsListView"))
                if (row.find(item) != std::string::npos) return true;
        }
        return false;
    });
}

class PrintDeskRoad : public RealPrintRoad {
protected:
    TRoad road{Programs()};
};

TEST_F(PrintDeskRoad, EachCheckOutReceiptComesOutOfTheQueueWithThePatronTheItemAndItsDueDate)
{
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    road.Keys("F5");
    ASSERT_TRUE(road.WaitForShown("Patron Access")) << Shown(road);
    road.Type("P0001");
    road.Keys("Tab Right Left");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Check Out/Renew", "Ada")) << Shown(road);

    const std::string items[] = {kPeriodical, kBook};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(WaitForFocus(road, "Check Out/Renew", "ItemNumEdit")) << Shown(road);
        road.Type(items[i]);
        road.Keys("Return");
        ASSERT_TRUE(WaitForItemRow(road, items[i])) << Shown(road);
        // After each item, its own receipt (a workstation's first setting).
        ASSERT_TRUE(cups.WaitForJobs(i + 1)) << cups.Why() << Shown(road) << cups.Log();
    }
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    ASSERT_EQ(cups.Jobs().size(), 2u);

    for (size_t i = 0; i < 2; ++i) {
        const std::vector<std::string> page = cups.JobText(i);
        const std::string due = StoredDue(road, items[i]);
        ASSERT_FALSE(due.empty()) << items[i];
        // The location's receipt heading and the server's texts around the
        // lines; the patron by name and the last four of the card; the item
        // and the day it is due.
        for (const std::string& line :
             {std::string("City Library - Loans"), std::string("Patron: Ada Reader"), std::string("Patron ID: *0001"),
              "Item: " + items[i], "Due: " + ShortDate(due), std::string("Renew online at the library's web site."),
              std::string("Please return your items on time.")})
            EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
        EXPECT_EQ(LinesWith(page, "P0001").size(), 0u) << "the card is masked\n" << Joined(page);
        // One item a receipt: the other item is not on it.
        EXPECT_EQ(LinesWith(page, items[1 - i]).size(), 0u) << Joined(page);
    }
}

}  // namespace
}  // namespace halvex::road
