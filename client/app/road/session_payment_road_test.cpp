// "Session Payment" on the real programs by keyboard: a check-in with the
// fines notice on, Ben's overdue item back, "Session" in the messages, "Pay"
// in the check-in session; the session's accounts open on "Accounts", Tab to
// Payment, Enter, Enter in "Pay All Accounts", and the server has the
// payment.

#include <string>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kNoPrinterNote = "The receipt could not be printed";

class SessionPaymentRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(road_.Start()) << road_.Why();
        ASSERT_TRUE(LogIn(road_)) << road_.Why() << "\n" << Shown(road_);
    }
    // The road's display has no printer: its notes (the check-in's and the
    // fee receipt's), as they come, are closed one by one.
    void CloseNoPrinterNotes(int timeoutMs)
    {
        while (road_.WaitForShown("Messages", kNoPrinterNote, timeoutMs)) {
            road_.Keys("Return");
            timeoutMs = 2000;
        }
    }
    long long Paid(const std::string& patron)
    {
        return ServerScalar(road_,
                            "SELECT IFNULL(SUM(amount), 0) FROM account_tx WHERE kind = 'payment'"
                            " AND patron = (SELECT id FROM patrons WHERE barcode = ?)",
                            patron);
    }
    TRoad road_{Programs()};
};

TEST_F(SessionPaymentRoad, BensFineIsPaidFromTheCheckInSession)
{
    const long long before = Paid("P0002");
    road_.Keys("F4");
    ASSERT_TRUE(WaitForFocus(road_, "Check In", "ItemNumEdit")) << Shown(road_);
    FocusControl(road_, "AutoFineBox");
    road_.Keys("space");
    FocusControl(road_, "ItemNumEdit");
    road_.Type("39500001002");
    road_.Keys("Return");
    // The fine's notice offers the session.
    ASSERT_TRUE(road_.WaitForShown("Messages")) << Shown(road_);
    FocusControl(road_, "SessionButton");
    road_.Keys("space");
    CloseNoPrinterNotes(3000);
    ASSERT_TRUE(road_.WaitForShown("Check In Session")) << Shown(road_);
    FocusControl(road_, "PayButton");
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Session Payment")) << Shown(road_) << road_.ClientLog();
    FocusControl(road_, "AccountPaymentButton");
    road_.Keys("space");
    ASSERT_TRUE(road_.WaitForShown("Pay All Accounts")) << Shown(road_);
    road_.Keys("Return");
    CloseNoPrinterNotes(20000);
    ASSERT_TRUE(road_.WaitForShown("Session Payment", "Total Payable: 0,00")) << Shown(road_);
    EXPECT_EQ(Paid("P0002") - before, 300) << Shown(road_);
}

}  // namespace
}  // namespace halvex::road
