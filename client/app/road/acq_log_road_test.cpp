// The acquisitions audit trail and transaction log on the real programs by
// keyboard: alice opens Acquisitions > "Audit Trail...", Enter searches
// today from "Use Dates/Time:", Down walks to the next entry and its vendor;
// then "Transaction Log...", Enter, and up from the last change to the
// invoice and its order lines.
// The server was asked for today's range (use 30, relations 4 and 2).

#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

TEST(AcqLogRoad, TodaysAuditTrailAndTransactionLogByKeys)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.StartServer()) << road.Why();
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Audit Trail");
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Audit Trail", "UseDateTimeCheckbox")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Audit Trail", "AuditTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Acquisitions Audit Trail", "Expenditure")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Acquisitions Audit Trail", "AcqAuditTrailAction11")) << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Acquisitions Audit Trail", "Acme Library Supply")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    EXPECT_GE(ServerScalar(road, "SELECT COUNT(*) FROM acq_log_terms WHERE use = 30 AND relation = 4"), 1);
    EXPECT_GE(ServerScalar(road, "SELECT COUNT(*) FROM acq_log_terms WHERE use = 30 AND relation = 2"), 1);

    MenuEntry(road, "a", "&Transaction Log");
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Transaction Log", "UseDateTimeCheckbox")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Acquisitions Transaction Log", "TransLogTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Acquisitions Transaction Log", "Purchase Request Rejected")) << Shown(road);
    // The demo's changes come last: from the binding list up to the invoice.
    road.Keys("End Up Up Up Up");
    ASSERT_TRUE(road.WaitForShown("Acquisitions Transaction Log", "Order Line Information:")) << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Acquisitions Transaction Log", "  ------------")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
