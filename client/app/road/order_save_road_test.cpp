// The order window's save on the real programs by keyboard. alice opens a
// new order from Acquisitions > Orders > "Add...", "&Insert Item" takes her
// to the catalogue's author browse, and the title's View Record adds itself
// to the open order with "Add to Purchase Order"; the order window takes the
// keyboard back on the new line. OK checks the order before it goes: a line
// without its required enriched data stops the save, and she sets it in the
// line's "Order Line Editor" (its Enriched Data page, F2 on the value) before
// the order is added. A number taken by another order by then is refused
// and "Order Number Request" takes the server's next one. A demo order
// opened with Orders > "Update..." loses a line with "&Delete Item"; OK asks
// for the header's missing choices, which she picks with the arrows, and
// then for the remaining line's enriched data, or saves it when its lines
// have theirs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/order_steps.h"
#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kNumber = "RD-6110";

// No window's caption starts with `caption`.
bool Gone(TRoad& road, const std::string& caption)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind(caption, 0) == 0) return false;
        return true;
    });
}

// The stored orders with that number.
long long OrdersNumbered(TRoad& road, const std::string& number)
{
    return ServerScalar(road, "SELECT count(*) FROM orders WHERE number = ?", number);
}

// The lines the server keeps for the order with that number.
long long LinesOf(TRoad& road, const std::string& number)
{
    return ServerScalar(road,
                        "SELECT count(*) FROM order_lines l JOIN orders o ON o.id = l.order_id WHERE o.number = ?",
                        number);
}

// The focused control of the active window.
std::string FocusOf(TRoad& road)
{
    const auto window = road.ActiveWindow();
    return window ? window->Focus : std::string();
}

// The row of the active window's control that holds `text` ("" when none).
std::string RowHolding(const std::vector<TShownWindow>& windows, const std::string& control, const std::string& text)
{
    for (const auto& w : windows)
        if (w.Active)
            for (const std::string& row : w.TextsOf(control))
                if (row.find(text) != std::string::npos) return row;
    return "";
}

// The lines the order window shows (-1 without the window).
int LineCount(const std::vector<TShownWindow>& windows)
{
    for (const auto& w : windows)
        if (w.Caption.rfind("Add Order", 0) == 0 || w.Caption.rfind("Update Order", 0) == 0) {
            int lines = 0;
            for (const auto& t : w.Texts)
                if (t.Control == "LineItemsTree" && (t.Kind == "item" || t.Kind == "current-item")) ++lines;
            return lines;
        }
    return -1;
}

class OrderSaveRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }

    // Orders > "Add...", the number, Tab to the vendor, Demo Books Ltd with
    // the arrows, Enter (Retrieve).
    void AddOrder(const std::string& number) { AddDemoBooksOrder(road_, number); }

    // Enter on the OK button. While the header lacks a choice the save
    // says so and leaves the keyboard on that list: Down takes its first
    // entry, as a librarian picks one, and OK again.
    void SaveCompletingTheHeader(const std::string& caption) { STEP(SaveOrderCompletingTheHeader(road_, caption)); }

    // "&Insert Item": the catalogue's author browse, an author with one
    // title, that title's View Record, whose "Add to Purchase Order" adds it
    // to the one open order as its first line.
    void AddTitleFromTheCatalogue()
    {
        road_.Keys("alt+i");
        ASSERT_TRUE(road_.WaitForShown("Search", "Author")) << road_.Why() << Shown(road_);
        road_.Type("Wagner, Richard");
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active && w.Caption.rfind("Browse", 0) == 0)
                    for (const auto& t : w.Texts)
                        if (t.Kind == "current-item" && t.Text.find("Wagner, Richard") != std::string::npos)
                            return true;
            return false;
        })) << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active && (w.Caption.rfind("View Bibliographic Record", 0) == 0 ||
                                 w.Caption.rfind("List of Titles", 0) == 0))
                    return true;
            return false;
        })) << Shown(road_);
        if (road_.ActiveWindow() && road_.ActiveWindow()->Caption.rfind("List of Titles", 0) == 0)
            road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("View Bibliographic Record")) << road_.Why() << Shown(road_);
        road_.Keys("alt+v");
        STEP(RunMenuEntryFromTheEnd(road_, "Add to Purchase Order"));
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) { return LineCount(windows) == 1; }))
            << Shown(road_);
    }

    // The order window's first line opened with Space: the line window
    // comes up on "Unit Price:".
    void OpenFirstLine(const std::string& orderCaption)
    {
        ASSERT_TRUE(road_.WaitForShown(orderCaption)) << road_.Why() << Shown(road_);
        STEP(FocusControl(road_, "LineItemsTree"));
        road_.Keys("Home");
        road_.Keys("space");
        ASSERT_TRUE(WaitForFocus(road_, "Order Line Editor", "UnitPriceEdit")) << road_.Why() << Shown(road_);
        ASSERT_TRUE(road_.WaitForWindow("Order Line Editor")) << road_.FocusedTitle() << "\n" << Shown(road_);
    }

    // In the line window: Ctrl+Tab to the Enriched Data page, Home to the
    // Binding row (on its order value), F2 opens the value list, Home takes
    // its first value (Hardback), Enter keeps it.
    void SetTheBinding()
    {
        for (int i = 0; i < 6 && FocusOf(road_) != "EnrichedValuesTree"; ++i) {
            const std::string before = FocusOf(road_);
            road_.Keys("ctrl+Tab");
            road_.WaitUntil([&](const std::vector<TShownWindow>&) { return FocusOf(road_) != before; }, 2000);
        }
        ASSERT_TRUE(WaitForFocus(road_, "Order Line Editor", "EnrichedValuesTree")) << Shown(road_);
        road_.Keys("Home");
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active)
                    for (const std::string& row : w.TextsOf("EnrichedValuesTree", "current-item"))
                        if (row.find("Binding") != std::string::npos) return true;
            return false;
        })) << Shown(road_);
        road_.Keys("F2");
        ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active) return w.Caption.rfind("Order Line Editor", 0) == 0 && w.Focus != "EnrichedValuesTree";
            return false;
        })) << "F2 opened no value list\n" << Shown(road_);
        road_.Keys("Home");
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
            return RowHolding(windows, "EnrichedValuesTree", "Binding").find("Hardback") != std::string::npos;
        })) << Shown(road_);
    }

    // "&Save" of the line window: the order window has the keyboard again.
    void SaveTheLine(const std::string& orderCaption)
    {
        ASSERT_TRUE(WaitForFocus(road_, "Order Line Editor", "EnrichedValuesTree")) << Shown(road_);
        road_.Keys("alt+s");
        ASSERT_TRUE(Gone(road_, "Order Line Editor")) << Shown(road_);
        ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
            for (const auto& w : windows)
                if (w.Active) return w.Caption.rfind(orderCaption, 0) == 0;
            return false;
        })) << Shown(road_);
    }

    // Orders > "Update..." with the number, Enter: the order window.
    void UpdateOrder(const std::string& number, const std::string& shows)
    {
        STEP(MainMenuEntry(road_, "a", "&Orders"));
        STEP(RunOpenMenuEntry(road_, "&Update..."));
        ASSERT_TRUE(WaitForFocus(road_, "Update PO Request", "OrderNumberEdit")) << road_.Why() << Shown(road_);
        road_.Type(number);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitForShown("Update Order", shows)) << road_.Why() << Shown(road_);
    }

    // The order window shows two lines; "&Delete Item" on the focused one
    // asks first, and Enter (Yes) leaves one.
    void DeleteOneOfTwoLines()
    {
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) { return LineCount(windows) == 2; }))
            << Shown(road_);
        road_.Keys("alt+d");
        ASSERT_TRUE(road_.WaitForShown("", "Do you really want to remove the line item from the order?"))
            << road_.Why() << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) { return LineCount(windows) == 1; }))
            << Shown(road_);
    }

    // The save's last word, Enter on it, and the order window gone.
    void TakeTheSaveText(const std::string& text, const std::string& orderCaption)
    {
        ASSERT_TRUE(road_.WaitForShown("", text)) << road_.Why() << Shown(road_);
        road_.Keys("Return");
        ASSERT_TRUE(Gone(road_, orderCaption)) << Shown(road_);
        EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
    }

    TRoad road_{Programs()};
};

TEST_F(OrderSaveRoad, ACatalogueTitleBecomesALineAndTheSaveAsksForItsEnrichedData)
{
    STEP(AddOrder(kNumber));
    ASSERT_TRUE(road_.WaitForShown("Add Order", kNumber)) << road_.Why() << Shown(road_);

    // "&Insert Item", and View Record's "Add to Purchase Order".
    STEP(AddTitleFromTheCatalogue());

    // Enter on the OK button (its caption says "&Save" for a new order):
    // the new line still lacks its required enriched data, so the save
    // stops on it and nothing reaches the server.
    ASSERT_TRUE(road_.WaitForShown("Add Order")) << road_.Why() << Shown(road_);
    STEP(FocusControl(road_, "OKBtn"));
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Information", "Required Enriched Data type is not set."))
        << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Add Order")) << road_.Why() << Shown(road_);
    EXPECT_EQ(OrdersNumbered(road_, kNumber), 0);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);

    // The line's Binding set in its window; then the order is added under
    // the number she typed.
    STEP(OpenFirstLine("Add Order"));
    STEP(SetTheBinding());
    STEP(SaveTheLine("Add Order"));
    STEP(SaveCompletingTheHeader("Add Order"));
    STEP(TakeTheSaveText("Purchase order added: " + kNumber, "Add Order"));
    EXPECT_EQ(OrdersNumbered(road_, kNumber), 1);
    EXPECT_EQ(LinesOf(road_, kNumber), 1);
}

// The number typed in the order window is another order's by the time of
// the save: the server refuses it, "Order Number Request" comes up, Enter
// on its blank field takes the server's next number and the order is added
// under that.
TEST_F(OrderSaveRoad, ANumberTakenAtSaveTimeIsReplacedInOrderNumberRequest)
{
    const std::string typed = "RD-6111";
    STEP(AddOrder(typed));
    ASSERT_TRUE(road_.WaitForShown("Add Order", typed)) << road_.Why() << Shown(road_);
    STEP(AddTitleFromTheCatalogue());
    STEP(OpenFirstLine("Add Order"));
    STEP(SetTheBinding());
    STEP(SaveTheLine("Add Order"));
    // The number field: "100", which a demo order has.
    STEP(FocusControl(road_, "OrderIdEdit"));
    road_.Keys("ctrl+a");
    road_.Type("100");
    road_.Keys("Tab");
    const long long before = ServerScalar(road_, "SELECT count(*) FROM orders");
    STEP(SaveCompletingTheHeader("Add Order"));
    ASSERT_TRUE(WaitForFocus(road_, "Order Number Request", "PONumberEdit")) << road_.Why() << Shown(road_);
    road_.Keys("Return");
    const std::string added = "Purchase order added: ";
    std::string number;
    ASSERT_TRUE(road_.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const auto& t : w.Texts)
                    if (t.Text.rfind(added, 0) == 0) {
                        number = t.Text.substr(added.size());
                        return true;
                    }
        return false;
    })) << Shown(road_);
    EXPECT_NE(number, "100");
    STEP(TakeTheSaveText(added + number, "Add Order"));
    EXPECT_EQ(ServerScalar(road_, "SELECT count(*) FROM orders"), before + 1);
    EXPECT_EQ(OrdersNumbered(road_, number), 1);
    EXPECT_EQ(OrdersNumbered(road_, typed), 0);
    EXPECT_EQ(LinesOf(road_, number), 1);
    EXPECT_EQ(LinesOf(road_, "100"), 1);  // the plain demo order 100 keeps its line
}

TEST_F(OrderSaveRoad, ADemoOrdersLineIsDeletedAndTheSaveAsksForTheRestsEnrichedData)
{
    const std::string number = "AB/100";
    ASSERT_EQ(LinesOf(road_, number), 2);
    STEP(UpdateOrder(number, "Dune"));
    STEP(DeleteOneOfTwoLines());
    STEP(SaveCompletingTheHeader("Update Order"));
    // The line that stays still lacks its required enriched data: the save
    // stops on it and the server keeps both lines.
    ASSERT_TRUE(road_.WaitForShown("Information", "Required Enriched Data type is not set."))
        << road_.Why() << Shown(road_);
    road_.Keys("Return");
    ASSERT_TRUE(road_.WaitForShown("Update Order")) << road_.Why() << Shown(road_);
    EXPECT_EQ(LinesOf(road_, number), 2);
    EXPECT_TRUE(road_.ErrorWindows().empty()) << Shown(road_);
}

// A demo order whose lines have their Binding loses one with "&Delete
// Item" and is saved; the server keeps the other line.
TEST_F(OrderSaveRoad, ALineDeletedFromAnOrderWithItsEnrichedDataIsSaved)
{
    const std::string number = "AB/PF-5300";
    ASSERT_EQ(LinesOf(road_, number), 2);
    STEP(UpdateOrder(number, "Dune"));
    STEP(FocusControl(road_, "LineItemsTree"));
    road_.Keys("Home");
    STEP(DeleteOneOfTwoLines());
    STEP(SaveCompletingTheHeader("Update Order"));
    STEP(TakeTheSaveText("Purchase order saved: " + number, "Update Order"));
    EXPECT_EQ(LinesOf(road_, number), 1);
}

// From the order grid into "Order Line Editor": a new "Unit Price:", Save,
// and the order window's total and save; the order opened again shows it.
TEST_F(OrderSaveRoad, ALinesUnitPriceChangedInItsWindowIsSaved)
{
    const std::string number = "AB/PF-5301";
    STEP(UpdateOrder(number, "The Old Man and the Sea"));
    STEP(OpenFirstLine("Update Order"));
    road_.Keys("ctrl+a");
    road_.Type("12");
    road_.Keys("alt+s");
    ASSERT_TRUE(Gone(road_, "Order Line Editor")) << Shown(road_);
    ASSERT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowHolding(windows, "LineItemsTree", "The Old Man and the Sea").find("12,00") != std::string::npos;
    })) << Shown(road_);
    STEP(SaveCompletingTheHeader("Update Order"));
    STEP(TakeTheSaveText("Purchase order saved: " + number, "Update Order"));

    STEP(UpdateOrder(number, "The Old Man and the Sea"));
    EXPECT_TRUE(road_.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowHolding(windows, "LineItemsTree", "The Old Man and the Sea").find("12,00") != std::string::npos;
    })) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
