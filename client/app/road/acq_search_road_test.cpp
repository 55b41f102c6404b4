// The acquisitions search's road on the real programs by keyboard: alice
// opens Acquisitions > "Search Acquisitions", types two title rows joined
// by OR from the first type box, ticks purchase orders, receipts, invoices
// and purchase requests, and Enter searches: the results window lists each
// kind's demo records on its tab, walked with Ctrl+Tab; Escape closes it.
// On the invoices' tab the menu key's "View Invoice" opens the invoice.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

// Alice logs on and searches the titles "war" OR "sea" in orders, receipts,
// invoices and requests.
void SearchWarOrSea(TRoad& road)
{
    ASSERT_TRUE(road.StartServer()) << road.Why();
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "Search Acquisitions");
    ASSERT_TRUE(WaitForFocus(road, "Search Acquisitions", "FirstTypeCombo")) << road.Why() << Shown(road);
    road.Type("Tit");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search Acquisitions", "FirstTermCombo")) << Shown(road);
    road.Type("war");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search Acquisitions", "FirstConjunctionCombo")) << Shown(road);
    road.Type("OR");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search Acquisitions", "SecondTypeCombo")) << Shown(road);
    road.Type("Tit");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search Acquisitions", "SecondTermCombo")) << Shown(road);
    road.Type("sea");
    // Back over the rows to the record kinds above them.
    road.Keys("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Search Acquisitions", "PurchaseOrderCheckBox")) << Shown(road);
    road.Keys("space Tab space Tab space Tab Tab Tab space");
    ASSERT_TRUE(WaitForFocus(road, "Search Acquisitions", "PurchaseRequestCheckBox")) << Shown(road);
    road.Keys("Return");
}

TEST(AcqSearchRoad, TwoTitleRowsFindTheDemoOrdersReceiptsInvoicesAndRequests)
{
    TRoad road(Programs());
    SearchWarOrSea(road);
    if (::testing::Test::HasFatalFailure()) return;
    // "War and Peace" (order 5500, one entry received) and the two lines of
    // "The Old Man and the Sea" with its five invoice lines; one request.
    // The results open on the requests' tab, its first row focused.
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Search Results", "PurchaseRequestTree")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    // Out of the list to its paging buttons, then the orders' tab.
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Search Results", "PRPageUpBtn")) << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Acquisitions Search Results", "War and Peace")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Acquisitions Search Results", "ED / 5500")) << Shown(road);
    // The receipts and the invoices follow.
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Acquisitions Search Results", "Condition")) << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Acquisitions Search Results", "Vendor Name")) << Shown(road);
    // Escape closes the results; the search window stays for the next search.
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<test_support::TShownWindow>& windows) {
        bool results = false, search = false;
        for (const auto& w : windows) {
            search = search || w.Caption.rfind("Search Acquisitions", 0) == 0;
            results = results || w.Caption.rfind("Acquisitions Search Results", 0) == 0;
        }
        return search && !results;
    })) << Shown(road);
}

TEST(AcqSearchRoad, TheMenuKeyOpensTheInvoiceOfAHit)
{
    TRoad road(Programs());
    SearchWarOrSea(road);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Search Results", "PurchaseRequestTree")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Search Results", "PRPageUpBtn")) << Shown(road);
    road.Keys("ctrl+Tab ctrl+Tab ctrl+Tab");
    ASSERT_TRUE(road.WaitForShown("Acquisitions Search Results", "Vendor Name")) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Search Results", "InvoiceTree")) << Shown(road);
    // The first invoice line, then "What's This?", "Bibliographic Record",
    // "Update Invoice" and "View Invoice".
    road.Keys("Down Up");
    road.Keys("Menu");
    road.Keys("Down Down Down Down Return");
    // The first line's invoice, INV-7001 of Demo Books Ltd, for viewing.
    ASSERT_TRUE(road.WaitForShown("View Invoice", "INV-7001")) << road.Why() << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
