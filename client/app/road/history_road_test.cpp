// The circulation history road on the real programs by keyboard, as alice:
// Circulation > Transactions > Transaction Log, the demo patron P0023's
// barcode and Enter list her log with its blocked, denied and rolled-back
// rows; Down walks to the denied late renewal, whose details show; Escape
// closes the window. Then the Audit Trail of Fay (P0006) lists her fee.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// The active window's rows of one list.
std::vector<std::string> Rows(TRoad& road, const std::string& list)
{
    const auto window = road.ActiveWindow();
    if (!window) return {};
    std::vector<std::string> rows;
    for (const auto& t : window->Texts)
        if (t.Control == list && (t.Kind == "item" || t.Kind == "current-item")) rows.push_back(t.Text);
    return rows;
}

bool CurrentRowShows(TRoad& road, const std::string& list, const std::string& text)
{
    const auto window = road.ActiveWindow();
    for (const auto& t : window ? window->Texts : std::vector<test_support::TShownText>{})
        if (t.Control == list && t.Kind == "current-item" && t.Text.find(text) != std::string::npos) return true;
    return false;
}

void OpenTransactionsEntry(TRoad& road, const std::string& entry)
{
    MenuEntry(road, "c", "&Transactions");
    if (::testing::Test::HasFatalFailure()) return;
    RunOpenMenuEntry(road, entry);
}

TEST(HistoryRoad, APatronsLogShowsItsMarkedRowsAndTheAuditTrailHerFee)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << Shown(road);

    OpenTransactionsEntry(road, "&Transaction Log...");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Transaction Log", "ItemBarcodeEdit")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Transaction Log", "PatronBarcodeEdit")) << road.Why() << Shown(road);
    road.Type("P0023");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return Rows(road, "TransactionList").size() >= 5;
    })) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Transaction Log", "TransactionList")) << road.Why() << Shown(road);
    const auto window = road.ActiveWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Shows("Blocked - Regular CkOut")) << Shown(road);
    EXPECT_TRUE(window->Shows("Rolled Back - Regular CkOut")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return CurrentRowShows(road, "TransactionList", "Blocked - Denied - Late Renewal");
    })) << Shown(road);
    EXPECT_TRUE(road.ActiveWindow()->Shows("Renewal limit reached")) << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Transaction Log", 0) == 0) return false;
        return true;
    })) << Shown(road);

    OpenTransactionsEntry(road, "&Audit Trail...");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Audit Trail", "ItemBarcodeEdit")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Audit Trail", "PatronBarcodeEdit")) << road.Why() << Shown(road);
    road.Type("P0006");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Audit Trail", "AuditList")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ActiveWindow()->Shows("Assessment - ")) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
