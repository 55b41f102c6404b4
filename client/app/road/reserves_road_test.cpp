// The course reserves' road on the real programs by keyboard, as alice at
// the Main Library: "&Reserves" > "&Active Items...", a free HIST-101 item's
// barcode typed and Enter archive it; Ctrl+Tab to the scheduled items, the
// barcode of the item scheduled on three lists and Enter ask, and All
// activates it on every list; "&Reserves Due..." lists the lent item's loan
// by its barcode; "&View..." opens the course's lists by its number, and
// the main window's "&View Reserves" > "I&nfo" shows the selected item's list.
// Ctrl+H ("&Create...") makes a new list from an instructor's barcode, the
// course number, section and title; on its "View Reserves" Add takes a free item's barcode.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

std::string FirstText(TRoad& road, const char* sql)
{
    std::string text;
    ServerQuery(road, sql, nullptr, [&](sqlite3_stmt* statement) {
        if (text.empty()) text = ColumnBytes(statement, 0);
    });
    return text;
}

TEST(ReservesRoad, AnItemIsArchivedAndAScheduledOneActivatedOnAllItsLists)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << Shown(road);
    const std::string free = FirstText(
        road, "SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item JOIN courses k ON k.id = c.course"
              " WHERE k.code = 'HIST-101' AND c.begins <= strftime('%Y%m%d%H%M%S', 'now', 'localtime')"
              " AND c.item NOT IN (SELECT item FROM loans WHERE returned_at IS NULL) ORDER BY i.barcode");
    const std::string scheduled = FirstText(
        road, "SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item GROUP BY c.item HAVING COUNT(*) = 3");
    ASSERT_FALSE(free.empty());
    ASSERT_FALSE(scheduled.empty());

    MenuEntry(road, "c", "&Reserves");
    if (HasFatalFailure()) return;
    RunOpenMenuEntry(road, "&Active Items...");
    ASSERT_TRUE(WaitForFocus(road, "Reserve Items", "ActiveItemNumEdit")) << road.Why() << Shown(road);
    // The edit holds the first row's barcode: typing replaces it.
    road.Keys("End shift+Home");
    road.Type(free);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT c.archived FROM course_items c JOIN items i ON i.id = c.item WHERE i.barcode = ?",
                            free) == 1;
    })) << road.Why() << Shown(road);

    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Reserve Items", "ScheduledItemBarcodeEdit")) << road.Why() << Shown(road);
    road.Keys("End shift+Home");
    road.Type(scheduled);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Warning", "all occurrences")) << road.Why() << Shown(road);
    road.Keys("alt+a");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM course_items c JOIN items i ON i.id = c.item WHERE i.barcode = ?"
                                  " AND c.begins <= strftime('%Y%m%d%H%M%S', 'now', 'localtime')",
                            scheduled) == 3;
    })) << road.Why() << Shown(road);

    // "Reserves Due" by the lent item's barcode: its loan is listed, the focus on the list.
    const std::string lent = FirstText(road, "SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item"
                                             " JOIN loans l ON l.item = c.item WHERE l.returned_at IS NULL");
    ASSERT_FALSE(lent.empty());
    MenuEntry(road, "c", "&Reserves");
    if (HasFatalFailure()) return;
    RunOpenMenuEntry(road, "&Reserves Due...");
    ASSERT_TRUE(WaitForFocus(road, "Reserves Due", "ItemNumEdit")) << road.Why() << Shown(road);
    road.Type(lent);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Reserves Due", "LogGrid")) << road.Why() << Shown(road);

    // "&View..." opens Reserves Access on its number: the course and Enter show its lists.
    MenuEntry(road, "c", "&Reserves");
    if (HasFatalFailure()) return;
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "Reserves Access", "NumberEdit")) << road.Why() << Shown(road);
    road.Type("HIST-101");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Reserves - Course: HIST-101 (Current)", "Introduction to Local History"))
        << road.Why() << Shown(road);
    // Its entry in the main window's menu: Alt+V, "I&nfo" on the selected item.
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("View Reserves - Course: HIST-101", 0) == 0) return true;
        return false;
    })) << road.Why() << Shown(road);
    road.Keys("alt+v");
    RunOpenMenuEntry(road, "I&nfo");
    ASSERT_TRUE(road.WaitForShown("Information", "Introduction to Local History")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(ReservesRoad, AListIsCreatedAndAnItemAddedToIt)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << Shown(road);
    const std::string instructor = FirstText(road, "SELECT barcode FROM patrons ORDER BY id");
    const std::string free = FirstText(road, "SELECT barcode FROM items WHERE id NOT IN (SELECT item FROM course_items)"
                                             " AND id NOT IN (SELECT item FROM loans WHERE returned_at IS NULL) ORDER BY id");
    ASSERT_FALSE(instructor.empty());
    ASSERT_FALSE(free.empty());

    road.Keys("ctrl+h");
    ASSERT_TRUE(WaitForFocus(road, "Create Reserve List", "InstructorEdit")) << road.Why() << Shown(road);
    road.Type(instructor);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Create Reserve List", instructor)) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create Reserve List", "CourseEdit")) << road.Why() << Shown(road);
    road.Type("GEO-300");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create Reserve List", "SectionEdit")) << road.Why() << Shown(road);
    road.Type("A");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Create Reserve List", "TitleEdit")) << road.Why() << Shown(road);
    road.Type("Maps and Places");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("View Reserves", "GEO-300")) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM course_instructors p JOIN courses k ON k.id = p.course"
                                 " WHERE k.code = ?",
                           "GEO-300"),
              1);

    // From the list of lists to Add, one Tab at a time.
    for (const char* control : {"CourseSaveAsBtn", "CourseModifyBtn", "CourseDeleteBtn", "CourseArchiveBtn",
                                "ItemsListView", "ItemAddBtn"}) {
        road.Keys("Tab");
        ASSERT_TRUE(WaitForFocus(road, "View Reserves", control)) << control << road.Why() << Shown(road);
    }
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Create Reserve Item", "ItemNumEdit")) << road.Why() << Shown(road);
    road.Type(free);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM course_items c JOIN courses k ON k.id = c.course"
                                  " JOIN items i ON i.id = c.item WHERE k.code = 'GEO-300' AND i.barcode = ?",
                            free) == 1;
    })) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(WaitForFocus(road, "View Reserves", "ItemAddBtn")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
