// The booking windows on a real X server, logged in to the stand-in server:
// screenshots of "Bookings For Item" (the day of a booking and the list
// page), the patron barcode dialog and "Item Bookings Overview", and a
// booking made by real keys: a day picked in the calendar by the arrows,
// Tab to Add, the patron barcode typed, Enter.

#include <gtest/gtest.h>

#include <cmath>

#include "client/cat/items/item_booking_form.h"
#include "client/cat/items/item_booking_record.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/item_bookings.h"
#include "server/circulation/lost_damaged.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Starts the server with its demo items and logs in before each test. The two aliases below give
// the suites separate names over the same set-up.
class ItemBookingXvfb : public TItemXvfbTest {
protected:
    ItemBookingXvfb() : TItemXvfbTest("itembookingxvfb") {}
    void SetUp() override
    {
        TItemXvfbTest::SetUp();
        // A skip raised in the base SetUp leaves only that function, so without this test the
        // server would still be started here.
        if (IsSkipped()) return;
        // What the program registers at start: the item inside the OPAC record.
        RegisterOPACRecordClass();
        // The record classes are registered before the login, so they are in place before the
        // first record is read from the server.
        InstallItemRecordClass();
        RegisterExtendedServicesClasses();
        // The server must be running before LogIn, and its demo items supply the barcodes the
        // tests use.
        barcodes_ = server::AddDemoLostDamagedItems(StartServer());
        LogIn({pkGeneral});
    }

    // The tests take entries 1 and 2, so the demo has to supply at least three barcodes.
    std::vector<std::string> barcodes_;
};

using ItemBookingScreenshot = ItemBookingXvfb;
using ItemBookingKeyboard = ItemBookingXvfb;

TEST_F(ItemBookingScreenshot, DetailsListDialogAndOverview)
{
    // A TDateTime counts days, so floor gives midnight today and adding 3 gives midnight three
    // days on. Counting from today keeps the booking in the future whenever the test runs.
    const TDateTime day = std::floor(Now()) + 3;
    // Four rising times: 09:00 and 10:00 on the day, then 10:00 and 10:30 two days later. The
    // booking is put on the server before the window opens, so the window can load it.
    server::AddDemoBooking(server_->Catalogue(), barcodes_[1], "P0001", FormatDateTime("yyyymmdd", day) + "090000",
                           FormatDateTime("yyyymmdd", day) + "100000", FormatDateTime("yyyymmdd", day + 2) + "100000",
                           FormatDateTime("yyyymmdd", day + 2) + "103000", 10000);
    TItemBookingForm* window = TItemBookingForm::ShowForBarcode(connection_, barcodes_[1]);
    ASSERT_NE(window, nullptr);
    window->MonthCalendar->SetDate(day);
    // The handler is called directly, so the plan of the chosen day does not depend on SetDate
    // raising the click itself.
    window->MonthCalendarClick();
    // Rows count from 0, so size minus one is the last row of the plan; an empty plan would ask
    // for row -1.
    window->SelectRow(static_cast<int>(window->GetPlan().size()) - 1);
    TKeyScript script;
    script.WaitForWindow(window->GetCaption())
        .Pause(300)
        .Do([window] { Shoot(*window, "item_booking_details"); })
        .Do([window] {
            // As with the calendar, the page is set and its change handler then called by hand.
            window->BookingsPageControl->SetActivePage(window->ListOverviewSheet);
            window->BookingsPageControlChange();
        })
        .Pause(200)
        .Do([window] { Shoot(*window, "item_booking_list"); })
        .Do([] {
            // Show rather than a modal call returns at once, which lets the script go on to its
            // next step while the dialog is open.
            auto* dialog = ui::Create<TPatronBarcodeForm>(&ui::Application());
            dialog->Show();
        })
        .WaitForWindow("Please enter the patron barcode")
        .Pause(200)
        .Do([] {
            // The pointer of the step that made the dialog is local to that step, so the open
            // dialog is looked up again, and freed once its picture is taken.
            auto* dialog = Open<TPatronBarcodeForm>();
            Shoot(*dialog, "patron_barcode_dialog");
            ui::TComponent::Free(dialog);
        })
        .Do([window] {
            auto* overview = ui::Create<TItemBookingOverviewForm>(&ui::Application());
            overview->SetConnection(window->GetConnection());
            std::vector<TItemBookingRecord*> bookings;
            // The overview is handed the window's own record pointers, not new records, so the
            // booking window has to stay open while the overview shows them.
            for (int i = 0; i < window->GetBookingCount(); ++i) bookings.push_back(window->GetBooking(i));
            overview->SetBookings(bookings);
            overview->Show();
        })
        .WaitForWindow("Bookings Overview For Item " + barcodes_[1] + " - " + connection_->GetName())
        .Pause(300)
        .Do([] {
            auto* overview = Open<TItemBookingOverviewForm>();
            Shoot(*overview, "item_bookings_overview");
            ui::TComponent::Free(overview);
        });
    script.Start();
    // Finish reports whether the script got through, so a window that never appeared fails the
    // test here.
    EXPECT_TRUE(script.Finish());
}

TEST_F(ItemBookingKeyboard, ADayPickedByArrowsIsBookedForATypedPatron)
{
    TItemBookingForm* window = TItemBookingForm::ShowForBarcode(connection_, barcodes_[2]);
    ASSERT_NE(window, nullptr);
    // Two days right and a week down.
    const TDateTime day = std::floor(Now()) + 9;
    TKeyScript script;
    script.WaitForWindow(window->GetCaption())
        .ExpectFocus("MonthCalendar")
        .Keys("Right Right Down")
        .WaitFor("the plan of the day",
                 [window, day] {
                     // All three conditions are needed before Tab: the date shows that the arrows
                     // arrived, the plan that the day was worked out, and the enabled button that
                     // it can take the focus. Tab passes over a disabled button, and the focus
                     // check after it would then fail.
                     return window->MonthCalendar->GetDate() == day && !window->GetPlan().empty() &&
                            window->AddButton->GetEnabled();
                 })
        .Keys("Tab")
        .ExpectFocus("AddButton")
        .Keys("Return")
        .WaitForWindow("Please enter the patron barcode")
        .ExpectFocus("PatronBarcodeEdit")
        .Type("P0001")
        .Keys("Return")
        .WaitFor("the booking made", [window] { return window->GetBookingCount() == 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // An assertion that ends the test, because the lines below read booking 0.
    ASSERT_EQ(window->GetBookingCount(), 1);
    EXPECT_EQ(window->GetBooking(0)->GetPatronBarcode(), "P0001");
    // One day has 86400 seconds, so the tolerance is one second around midnight of the picked day.
    // The date passes through the record's text or binary form, and an exact comparison of
    // floating-point days would be too strict.
    EXPECT_NEAR(window->GetBooking(0)->GetPrepStart(), day, 1.0 / 86400);
}

}  // namespace
}  // namespace halvex
