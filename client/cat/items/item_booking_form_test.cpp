// "Bookings For Item" over the stand-in server on loopback: a booking added
// in a free window of the chosen day, shown and updated, a second one refused
// where it overlaps the first, and the first deleted without a question, with
// the item's booking count (167) and next booked start (199) current on the
// server; the refusals of the window itself (no barcode, an empty number
// field), the second window of an item, the list page and the overview.

#include <gtest/gtest.h>

#include <cmath>

#include "client/shell/msg_disp_test_support.h"
#include "client/cat/items/item_booking_form.h"
#include "client/cat/items/item_booking_record.h"
#include "client/cat/items/item_loopback_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/item_bookings.h"
#include "server/item_records.h"
#include "server/circulation/lost_damaged.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrOk;
using ui::TMsgDlgType;
using ui::testing::Click;
using ui::testing::ProcessEvents;

int OpenBookingWindows()
{
    int count = 0;
    for (ui::TForm* form : ui::Screen().GetForms()) count += dynamic_cast<TItemBookingForm*>(form) != nullptr;
    return count;
}

class ItemBookingWindow : public TItemLoopbackTest {
protected:
    static void SetUpTestSuite() { barcodes_ = server::AddDemoLostDamagedItems(StartServer()); }
    void SetUp() override
    {
        TItemLoopbackTest::SetUp();
        alice_ = Login("alice", "secret", {pkGeneral});
    }

    // The item's (4, tag) as the server keeps it; empty when absent.
    static std::string StoredItemTag(const std::string& barcode, int tag)
    {
        return ::halvex::StoredItemTag(Catalogue(), StoredItemId(Catalogue(), barcode), tag);
    }
    static void ChooseDay(TItemBookingForm& window, TDateTime day)
    {
        window.MonthCalendar->SetDate(day);
        window.MonthCalendarClick();
    }
    // The first row whose first entry is of that kind; -1 when none.
    static int RowOfKind(const TItemBookingForm& window, TPlanKind kind)
    {
        for (size_t row = 0; row < window.GetPlan().size(); ++row)
            if (!window.GetPlan()[row].empty() && window.GetPlan()[row].front().Kind == kind)
                return static_cast<int>(row);
        return -1;
    }
    void ExpectPatronDialog(const std::string& barcode)
    {
        Responder().ExpectForm("TPatronBarcodeForm", [barcode](ui::TForm& form) {
            auto& dialog = dynamic_cast<TPatronBarcodeForm&>(form);
            EXPECT_FALSE(dialog.OKButton->GetEnabled());
            ui::testing::Type(dialog.PatronBarcodeEdit, barcode);
            EXPECT_TRUE(dialog.OKButton->GetEnabled());
        }, mrOk);
    }

    static inline std::vector<std::string> barcodes_;
};

TEST_F(ItemBookingWindow, BookingAddedUpdatedRefusedForOverlapAndDeleted)
{
    const std::string barcode = barcodes_[0];
    TItemBookingForm* window = TItemBookingForm::ShowForBarcode(Connection(), barcode);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption(), "Bookings For Item " + barcode + " - " + Connection()->GetName());
    EXPECT_EQ(window->GetBookingCount(), 0);
    ASSERT_FALSE(window->GetPickupLocations().empty());

    // A free day ten days ahead: the window opens at 01:00 after an hour's preparation.
    const TDateTime day = std::floor(Now()) + 10;
    ChooseDay(*window, day);
    ASSERT_EQ(window->GetPlan().size(), 1u);
    EXPECT_EQ(window->GetPlan()[0].front().Kind, TPlanKind::EarliestPrep);
    EXPECT_EQ(window->GetSelectedRow(), 0);
    EXPECT_TRUE(window->AddButton->GetEnabled());
    EXPECT_FALSE(window->DeleteButton->GetEnabled());
    EXPECT_NEAR(window->StartTimePicker->GetDateTime(), day + 1.0 / 24, 1.0 / 86400);
    ExpectPatronDialog("P0001");
    Click(window->AddButton);
    EXPECT_TRUE(MessageLines().empty());
    ASSERT_EQ(window->GetBookingCount(), 1);
    TItemBookingRecord* booking = window->GetBooking(0);
    EXPECT_EQ(booking->GetPatronBarcode(), "P0001");
    EXPECT_EQ(booking->GetItemBarcode(), barcode);
    EXPECT_NEAR(booking->GetPrepStart(), day, 1.0 / 86400);
    EXPECT_NEAR(booking->GetBookedEnd(), day + 3 + 1.0 / 24, 1.0 / 86400);
    EXPECT_NEAR(booking->GetInspectEnd(), day + 3 + 1.5 / 24, 1.0 / 86400);
    EXPECT_EQ(StoredItemTag(barcode, 167), "1");
    EXPECT_EQ(StoredItemTag(barcode, 199), FormatDateTime("yyyymmddhhnnss", day + 1.0 / 24));
    EXPECT_TRUE(window->MonthCalendar->IsMarked(day));
    EXPECT_TRUE(window->MonthCalendar->IsMarked(day + 3));
    EXPECT_FALSE(window->MonthCalendar->IsMarked(day + 4));

    // The booking's row loads its times, notes and patron.
    const int bookedRow = RowOfKind(*window, TPlanKind::Prep);
    ASSERT_GE(bookedRow, 0);
    window->SelectRow(bookedRow);
    EXPECT_TRUE(window->UpdateButton->GetEnabled());
    EXPECT_FALSE(window->AddButton->GetEnabled());
    EXPECT_EQ(window->PrepTimeEdit->GetText(), "1");
    EXPECT_EQ(window->PrepTimeUnitBox->GetItemIndex(), 1);
    EXPECT_EQ(window->DurationEdit->GetText(), "3");
    EXPECT_EQ(window->DurationUnitBox->GetItemIndex(), 2);
    EXPECT_EQ(window->InspectTimeEdit->GetText(), "30");
    EXPECT_EQ(window->InspectTimeUnitBox->GetItemIndex(), 0);
    EXPECT_EQ(window->GetShownPatron(), "P0001");

    // Two days instead of three, with a note.
    window->DurationEdit->SetText("2");
    window->NotesMemo->SetText("Collect at the desk");
    Click(window->UpdateButton);
    EXPECT_TRUE(MessageLines().empty());
    ASSERT_EQ(window->GetBookingCount(), 1);
    EXPECT_EQ(window->GetBooking(0)->GetNotes(), "Collect at the desk");
    EXPECT_NEAR(window->GetBooking(0)->GetBookedEnd(), day + 2 + 1.0 / 24, 1.0 / 86400);

    // The window after the inspection, with a start inside the booking: the
    // server refuses and the Messages window says why.
    ChooseDay(*window, day + 2);
    const int freeRow = RowOfKind(*window, TPlanKind::EarliestPrep);
    ASSERT_GE(freeRow, 0);
    window->SelectRow(freeRow);
    window->StartTimePicker->SetDateTime(day + 1.5);
    ExpectPatronDialog("P0002");
    Click(window->AddButton);
    // The booking in the way is named with its times as the librarian reads
    // them, not as the server stores them.
    bool refused = false;
    const std::string from = "the item is booked from " + FormatDateTime("c", window->GetBooking(0)->GetPrepStart()) +
                             " to " + FormatDateTime("c", window->GetBooking(0)->GetInspectEnd());
    for (const std::string& line : MessageLines()) refused = refused || line.find(from) != std::string::npos;
    EXPECT_TRUE(refused) << from << "\n" << (MessageLines().empty() ? "" : MessageLines().back());
    EXPECT_EQ(window->GetBookingCount(), 1);
    EXPECT_EQ(StoredItemTag(barcode, 167), "1");

    // Delete asks nothing (the strict responder fails on any question).
    ChooseDay(*window, day);
    window->SelectRow(RowOfKind(*window, TPlanKind::Prep));
    Click(window->DeleteButton);
    EXPECT_EQ(window->GetBookingCount(), 0);
    EXPECT_EQ(StoredItemTag(barcode, 167), "");
    EXPECT_EQ(StoredItemTag(barcode, 199), "");
    EXPECT_FALSE(window->MonthCalendar->IsMarked(day));
}

TEST_F(ItemBookingWindow, RefusesWithoutABarcodeAndForAnEmptyNumberField)
{
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "An item barcode must exist for booking.");
    EXPECT_EQ(TItemBookingForm::ShowForBarcode(Connection(), ""), nullptr);
    EXPECT_EQ(OpenBookingWindows(), 0);

    TItemBookingForm* window = TItemBookingForm::ShowForBarcode(Connection(), barcodes_[1]);
    ASSERT_NE(window, nullptr);
    const std::vector<TPlanRow> before = window->GetPlan();
    window->PrepTimeEdit->SetText("");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please enter the prep time as a whole number.");
    Click(window->RecalculateButton);
    // The same refusal stops an add before anything is sent.
    ExpectPatronDialog("P0001");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please enter the prep time as a whole number.");
    Click(window->AddButton);
    EXPECT_EQ(window->GetBookingCount(), 0);
    EXPECT_EQ(StoredItemTag(barcodes_[1], 167), "");
    // Only digits reach a number field.
    ui::testing::Type(window->PrepTimeEdit, "4x5");
    EXPECT_EQ(window->PrepTimeEdit->GetText(), "45");
    window->PrepTimeEdit->SetText("1");
    Click(window->RecalculateButton);
    EXPECT_EQ(window->GetPlan(), before);
}

TEST_F(ItemBookingWindow, ASecondWindowForTheItemClosesTheFirst)
{
    TItemBookingForm* first = TItemBookingForm::ShowForBarcode(Connection(), barcodes_[2]);
    ASSERT_NE(first, nullptr);
    TItemBookingForm* other = TItemBookingForm::ShowForBarcode(Connection(), barcodes_[3]);
    ASSERT_NE(other, nullptr);
    TItemBookingForm* second = TItemBookingForm::ShowForBarcode(Connection(), barcodes_[2]);
    ASSERT_NE(second, nullptr);
    ProcessEvents();
    EXPECT_EQ(OpenBookingWindows(), 2);
    for (ui::TForm* form : ui::Screen().GetForms()) EXPECT_NE(form, first);
    EXPECT_TRUE(second->GetVisible());
    EXPECT_TRUE(other->GetVisible());
}

TEST_F(ItemBookingWindow, ListPageOverviewAndPatronRecord)
{
    const std::string barcode = barcodes_[3];
    const TDateTime day = std::floor(Now()) + 20;
    for (const auto& [patron, start] : {std::pair{"P0002", day + 5}, std::pair{"P0001", day}}) {
        server::AddDemoBooking(server_->Catalogue(), barcode, patron, FormatDateTime("yyyymmddhhnnss", start - 1.0 / 24),
                               FormatDateTime("yyyymmddhhnnss", start), FormatDateTime("yyyymmddhhnnss", start + 1),
                               FormatDateTime("yyyymmddhhnnss", start + 1.02), 10000);
    }
    TItemBookingForm* window = TItemBookingForm::ShowForBarcode(Connection(), barcode);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetBookingCount(), 2);
    // A day's plan is asked for by the calendar; the buttons follow the row.
    ChooseDay(*window, day + 5);
    window->SelectRow(RowOfKind(*window, TPlanKind::Booked));
    EXPECT_TRUE(window->DeleteButton->GetEnabled());

    window->BookingsPageControl->SetActivePage(window->ListOverviewSheet);
    window->BookingsPageControlChange();
    EXPECT_FALSE(window->AddButton->GetVisible());
    EXPECT_FALSE(window->UpdateButton->GetVisible());
    ASSERT_EQ(window->BookingsInfoTree->GetItems().GetCount(), 2);
    ASSERT_TRUE(window->BookingsInfoTree->OnColumnClick);
    window->BookingsInfoTree->OnColumnClick(window->BookingsInfoTree, 0);
    EXPECT_EQ(window->BookingsInfoTree->GetItems().GetItem(0)->GetCaption(), "P0001");
    window->BookingsInfoTree->OnColumnClick(window->BookingsInfoTree, 0);
    EXPECT_EQ(window->BookingsInfoTree->GetItems().GetItem(0)->GetCaption(), "P0002");
    window->BookingsInfoTree->OnColumnClick(window->BookingsInfoTree, 2);
    EXPECT_EQ(window->BookingsInfoTree->GetItems().GetItem(0)->GetCaption(), "P0001");

    // The patron record of the list's booking opens for its barcode.
    std::vector<std::string> opened;
    TItemBookingForm::SetPatronWindowOpener(
        [&opened](TConnection*, const std::string& patron) { opened.push_back(patron); });
    const ui::TRect second = window->BookingsInfoTree->GetItemRect(window->BookingsInfoTree->GetItems().GetItem(1));
    ui::testing::ClickAt(window->BookingsInfoTree, (second.Left + second.Right) / 2, (second.Top + second.Bottom) / 2);
    window->PatronRecordActionExecute();
    TItemBookingForm::SetPatronWindowOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"P0002"}));

    window->BookingsPageControl->SetActivePage(window->DetailsSheet);
    window->BookingsPageControlChange();
    EXPECT_TRUE(window->AddButton->GetVisible());
    EXPECT_TRUE(window->DeleteButton->GetVisible());

    // The overview marks the booked days of four months and names the item.
    Responder().ExpectForm("TItemBookingOverviewForm", [&](ui::TForm& form) {
        auto& overview = dynamic_cast<TItemBookingOverviewForm&>(form);
        EXPECT_EQ(overview.GetCaption(), "Bookings Overview For Item " + barcode + " - " + Connection()->GetName());
        int year = 0, month = 0, dayOfMonth = 0;
        DecodeDate(Date(), year, month, dayOfMonth);
        EXPECT_EQ(overview.Calendars[0]->GetShownMonth(), month);
        bool marked = false;
        for (ui::TMonthCalendar* calendar : overview.Calendars) marked = marked || calendar->IsMarked(day + 5);
        EXPECT_TRUE(marked);
        for (ui::TMonthCalendar* calendar : overview.Calendars) EXPECT_FALSE(calendar->IsMarked(day + 3));
    }, mrCancel);
    window->OverviewActionExecute();
}

TEST_F(ItemBookingWindow, NeitherOffersNorTakesAStartInThePast)
{
    const std::string barcode = barcodes_[1];
    TItemBookingForm* window = TItemBookingForm::ShowForBarcode(Connection(), barcode);
    ASSERT_NE(window, nullptr);
    const int before = window->GetBookingCount();
    // Today's free window opens no earlier than now (the calendar offers no
    // earlier day).
    const TDateTime opened = Now();
    ChooseDay(*window, std::floor(opened));
    const int free = RowOfKind(*window, TPlanKind::EarliestPrep);
    ASSERT_GE(free, 0);
    EXPECT_GE(window->GetPlan()[static_cast<size_t>(free)].front().Time, opened - 1.0 / 86400);
    window->SelectRow(free);
    EXPECT_GE(window->StartTimePicker->GetDateTime(), opened);

    // A start typed into the past is refused before anything is sent.
    ChooseDay(*window, std::floor(Now()) + 12);
    window->SelectRow(RowOfKind(*window, TPlanKind::EarliestPrep));
    ASSERT_TRUE(window->AddButton->GetEnabled());
    window->StartTimePicker->SetDateTime(Now() - 0.5);
    ExpectPatronDialog("P0003");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "The booking cannot start before now: choose a later start time.");
    Click(window->AddButton);
    EXPECT_EQ(window->GetBookingCount(), before);
}

}  // namespace
}  // namespace halvex
