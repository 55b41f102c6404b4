// Copies over two libraries on the real programs by keyboard: alice (whose
// profile allows several locations a line) opens Acquisitions > Orders >
// "Update...", the demo order "AB/PF-5301" (one copy at Main); Space on its
// line opens the line window; Ctrl+Tab twice turns to "Locations", where
// "Add" gives a new entry whose ship-to list opens at once: Down and Enter
// pick an address, Enter ends the edit; Right, Enter opens the locations:
// Down Down, Enter, Enter; Right, Enter on its order quantity, 1, Enter.
// Alt+S saves the line with two copies, OK saves the order, the server's
// stored line grows by the entry, and opened again it shows both.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The row of the active window's tree holding the text, "" when none.
std::string ActiveRow(const std::vector<TShownWindow>& windows, const std::string& tree, const std::string& text)
{
    for (const auto& w : windows)
        if (w.Active)
            for (const auto& kind : {"current-item", "item"})
                for (const std::string& row : w.TextsOf(tree, kind))
                    if (row.find(text) != std::string::npos) return row;
    return {};
}

// The rows of the line window's tree (an open editor may hold the keyboard).
int RowCount(const std::vector<TShownWindow>& windows, const std::string& tree)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("Order Line Editor", 0) == 0)
            return int(w.TextsOf(tree, "current-item").size() + w.TextsOf(tree, "item").size());
    return 0;
}

// An open list or edit holds the keyboard; the tree has it back after.
std::function<bool(const std::vector<TShownWindow>&)> Editing(bool open)
{
    return [open](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active) return (w.Focus != "LineLocationTree") == open;
        return false;
    };
}

// The drop-down list of the cell being edited is open: a window without a
// caption shows its entries. `highlighted` gets the entry it stands on.
bool ListOpen(const std::vector<TShownWindow>& windows, std::string* highlighted = nullptr)
{
    for (const auto& w : windows) {
        if (!w.Active || !w.Caption.empty()) continue;
        const std::vector<std::string> current = w.TextsOf("", "current-item");
        if (current.empty() && w.TextsOf("", "item").empty()) continue;
        if (highlighted) *highlighted = current.empty() ? std::string() : current.front();
        return true;
    }
    return false;
}

// The open list offers the entry.
bool ListOffers(const std::vector<TShownWindow>& windows, const std::string& entry)
{
    for (const auto& w : windows)
        if (w.Active && w.Caption.empty())
            for (const char* kind : {"current-item", "item"})
                for (const std::string& text : w.TextsOf("", kind))
                    if (text == entry) return true;
    return false;
}

// The cell's editor (a box or an edit without a name) shows the text.
bool EditorShows(const std::vector<TShownWindow>& windows, const char* kind, const std::string& text)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("Order Line Editor", 0) == 0)
            for (const std::string& shown : w.TextsOf("", kind))
                if (shown == text) return true;
    return false;
}

// In the open list of the cell being edited: Down `downs` times, Enter takes
// the entry, Enter again ends the edit. Each key waits until the window has
// acted on the one before: an Enter sent before the list has closed can
// still go to the list's window, and is lost there.
void ChooseFromList(TRoad& road, int downs)
{
    std::string highlighted;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) { return ListOpen(windows, &highlighted); }))
        << "no list\n" << Shown(road);
    for (int i = 0; i < downs; ++i) {
        const std::string before = highlighted;
        road.Keys("Down");
        ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            return ListOpen(windows, &highlighted) && !highlighted.empty() && highlighted != before;
        })) << "Down did not move in the list\n" << Shown(road);
    }
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        return !ListOpen(windows) && EditorShows(windows, "combo", highlighted);
    })) << "the list did not close on " << highlighted << "\n" << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil(Editing(false))) << "the edit did not end\n" << Shown(road);
}

TEST(OrderLocationsRoad, ALinesCopiesAreSpreadOverTwoLibrariesOnItsLocationsPage)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    STEP(OpenFirstOrderLine(road, "AB/PF-5301", "UnitPriceEdit"));
    // Past the accounts to the locations.
    road.Keys("ctrl+Tab");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Order Line Editor", "Order Total:")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowCount(windows, "LineLocationTree") == 1;
    })) << Shown(road);

    // "Add": a new entry whose ship-to address is edited at once.
    STEP(FocusControl(road, "AddLocationBtn"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowCount(windows, "LineLocationTree") == 2;
    })) << Shown(road);
    const auto newRow = [](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Order Line Editor", 0) == 0) {
                const auto rows = w.TextsOf("LineLocationTree", "current-item");
                return rows.empty() ? std::string() : rows.front();
            }
        return std::string();
    };
    ASSERT_TRUE(road.WaitUntil(Editing(true))) << "no ship-to list\n" << Shown(road);
    STEP(ChooseFromList(road, 1));
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        return newRow(windows).rfind(" |", 0) != 0 && !newRow(windows).empty();
    })) << "no ship-to address\n" << Shown(road);
    road.Keys("Right");
    road.Keys("Return");
    // The libraries' list (Main Library holds the first copy).
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return ListOffers(windows, "Main Library");
    })) << "no location list\n" << Shown(road);
    STEP(ChooseFromList(road, 2));
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        return newRow(windows).find(" |  |") == std::string::npos;
    })) << "no location\n" << Shown(road);
    road.Keys("Right");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return Editing(true)(windows) && EditorShows(windows, "edit", "0");
    })) << "no quantity edit\n" << Shown(road);
    road.Keys("ctrl+a");
    road.Type("1");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return EditorShows(windows, "edit", "1");
    })) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Order Line Editor", 0) == 0)
                for (const std::string& text : w.TextsOf("OrderTotalLabel"))
                    if (text == "2") return true;
        return false;
    })) << Shown(road);

    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Order Line Editor", 0) == 0) return false;
        return true;
    })) << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !ActiveRow(windows, "LineItemsTree", "| 2 |").empty();
    })) << Shown(road);

    const char* stored = "SELECT length(line) FROM order_lines WHERE order_id = 5301 AND position = 1";
    const long long before = ServerScalar(road, stored);
    ASSERT_GT(before, 0);
    STEP(SaveOrderCompletingTheHeader(road, "Update Order"));
    ASSERT_TRUE(road.WaitForShown("", "Purchase order saved: AB/PF-5301")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Update Order", 0) == 0) return false;
        return true;
    })) << Shown(road);

    // The stored line carries the new entry.
    EXPECT_GT(ServerScalar(road, stored), before);

    // Opened again: the line has its two copies, at two locations.
    MainMenuEntry(road, "a", "&Orders");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type("AB/PF-5301");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "View Order", "LineItemsTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !ActiveRow(windows, "LineItemsTree", "| 2 |").empty();
    })) << Shown(road);
    road.Keys("Home");
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Order Line Editor")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowCount(windows, "LineLocationTree") == 2;
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
