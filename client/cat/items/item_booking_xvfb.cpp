// The booking windows on a real X server, logged in to the stand-in server:
// screenshots of "Bookings For Item" (the day of a booking and the list
// page), the patron barcode dialog and "Item Bookings Overview", and a
// booking made by real keys: a day picked in the calendar by the arrows,
// Tab to Add, the patron barcode typed, Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <optional>

#include "client/cat/items/item_booking_form.h"
#include "client/cat/items/item_booking_record.h"
#include "client/msg_disp_form.h"
#include "client/cat/items/item_record.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/opac_record.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/item_bookings.h"
#include "server/lost_damaged.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ItemBookingXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);
        folders_.emplace("itembookingxvfb");
        // What the program registers at start: the item inside the OPAC record.
        RegisterOPACRecordClass();
        InstallItemRecordClass();
        RegisterExtendedServicesClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        barcodes_ = server::AddDemoLostDamagedItems(server_->Catalogue());
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        connection_->RequestParameters(pkGeneral, {});
        handler_.SetCurrentConnection(connection_);
    }
    void TearDown() override
    {
        if (HasFailure() && server_) {
            for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
            for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
                if (auto* window = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i)))
                    for (const std::string& line : window->GetMessages()) std::cerr << "messages: " << line << "\n";
        }
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* form = dynamic_cast<ui::TForm*>(ui::Application().GetComponent(i))) ui::TComponent::Free(form);
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    }
    template <class T>
    static T* Open()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* found = dynamic_cast<T*>(form)) return found;
        return nullptr;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::vector<std::string> barcodes_;
};

using ItemBookingScreenshot = ItemBookingXvfb;
using ItemBookingKeyboard = ItemBookingXvfb;

TEST_F(ItemBookingScreenshot, DetailsListDialogAndOverview)
{
    const TDateTime day = std::floor(Now()) + 3;
    server::AddDemoBooking(server_->Catalogue(), barcodes_[1], "P0001", FormatDateTime("yyyymmdd", day) + "090000",
                           FormatDateTime("yyyymmdd", day) + "100000", FormatDateTime("yyyymmdd", day + 2) + "100000",
                           FormatDateTime("yyyymmdd", day + 2) + "103000", 10000);
    TItemBookingForm* window = TItemBookingForm::ShowForBarcode(connection_, barcodes_[1]);
    ASSERT_NE(window, nullptr);
    window->MonthCalendar->SetDate(day);
    window->MonthCalendarClick();
    window->SelectRow(static_cast<int>(window->GetPlan().size()) - 1);
    TKeyScript script;
    script.WaitForWindow(window->GetCaption())
        .Pause(300)
        .Do([window] { Shoot(*window, "item_booking_details"); })
        .Do([window] {
            window->BookingsPageControl->SetActivePage(window->ListOverviewSheet);
            window->BookingsPageControlChange();
        })
        .Pause(200)
        .Do([window] { Shoot(*window, "item_booking_list"); })
        .Do([] {
            auto* dialog = ui::Create<TPatronBarcodeForm>(&ui::Application());
            dialog->Show();
        })
        .WaitForWindow("Please enter the patron barcode")
        .Pause(200)
        .Do([] {
            auto* dialog = Open<TPatronBarcodeForm>();
            Shoot(*dialog, "patron_barcode_dialog");
            ui::TComponent::Free(dialog);
        })
        .Do([window] {
            auto* overview = ui::Create<TItemBookingOverviewForm>(&ui::Application());
            overview->SetConnection(window->GetConnection());
            std::vector<TItemBookingRecord*> bookings;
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
    ASSERT_EQ(window->GetBookingCount(), 1);
    EXPECT_EQ(window->GetBooking(0)->GetPatronBarcode(), "P0001");
    EXPECT_NEAR(window->GetBooking(0)->GetPrepStart(), day, 1.0 / 86400);
}

}  // namespace
}  // namespace halvex
