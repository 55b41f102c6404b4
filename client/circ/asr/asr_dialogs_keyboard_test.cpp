// The stack-request dialogs by keyboard alone on a real display (real key
// events), against the stand-in's closed-stack desk as sam, each from the
// focus it opens with: the patron lookup, the additional information of a
// many-piece entry, the last useful date of a reservation, the renewal
// (granted or picked date), the re-route with its seat, the change of item
// and the slip reprint. What the clerk typed is checked where it lands: the
// server's tables and log, or what the window hands back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_manager.h"
#include "client/circ/asr/asr_request_form.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/language_test_support.h"
#include "utilities/singleton.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class ASRDialogsKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        TSingleton<TASRManager>::Instance().Forget();
    }
    void TearDown() override
    {
        alarm(0);
        TSingleton<TASRManager>::Instance().Forget();
        ui::Application().FreeComponents();
        desk_.reset();
    }
    TConnection* Connection() { return &desk_->Connection(); }
    bool Logged(const std::string& text) { return desk_->Logged(text); }
    int64_t NewestRequest() { return desk_->Scalar("SELECT MAX(id) FROM stack_requests"); }
    static bool Shows(const TASRRequestForm* form, const std::string& text)
    {
        return form->RequestStatusMemo->GetText().find(text) != std::string::npos;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

// Down to the entry with this caption, from the first.
std::string DownTo(ui::TComboBox* combo, const std::string& caption)
{
    std::string keys;
    for (int i = 0; i < combo->GetItems().GetCount() && combo->GetItems()[i] != caption; ++i)
        keys += keys.empty() ? "Down" : " Down";
    return keys.empty() ? std::string("Home") : keys;
}

// --- the patron lookup --------------------------------------------------------------------

struct TLookupCase {
    const char* Name;
    const char* Key;  // what ends the barcode
};

class ASRPatronLookupKeyboard : public ASRDialogsKeyboard, public ::testing::WithParamInterface<TLookupCase> {};

TEST_P(ASRPatronLookupKeyboard, TheBarcodeTypedFindsThePatronAndOpensTheRequest)
{
    TXarOvelItemRecord* item = desk_->Item("39800000000007");
    ASSERT_NE(item, nullptr);
    TKeyScript script;
    script.WaitForWindow("Enter Patron Info For Stack Request")
        .ExpectFocus("BarcodeEdit")
        .Type("P0101")
        .Keys(GetParam().Key)
        .WaitForWindow("New Stack Request For Stackwell")
        .ExpectFocus("ReadingRoomComboBox");
    script.Start();
    TSingleton<TASRManager>::Instance().RequestForItem(nullptr, item, Connection());
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(TSingleton<TASRManager>::Instance().GetPatronBarcode(Connection()), "P0101");
}

INSTANTIATE_TEST_SUITE_P(Keys, ASRPatronLookupKeyboard,
                         ::testing::Values(TLookupCase{"Enter", "Return"}, TLookupCase{"Down", "Down"},
                                           TLookupCase{"Tab", "Tab"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- New Stack Request's own dialogs ------------------------------------------------------

// An atlas of 999 sheets: Continue asks for the details first, and the
// volume and the sheet typed go with the request, the volume qualifying it.
TEST_F(ASRDialogsKeyboard, TheDetailsOfAManyPieceEntryAreTypedAndSent)
{
    auto patron = desk_->Patron("P0101");
    TXarOvelItemRecord* item = desk_->Item("39800000000010");
    ASSERT_NE(item, nullptr);
    TASRRequestForm* form = nullptr;
    TKeyScript script;
    script.WaitForWindow("New Stack Request For Stackwell")
        .ExpectFocus("ReadingRoomComboBox")
        .Keys("Return")
        .WaitForWindow("Stack Request Additional Information")
        .ExpectFocus("YearDateEdit")
        .Keys("Tab")
        .ExpectFocus("VolumeEdit")
        .Type("4")
        .Keys("Tab Tab Tab Tab")
        .ExpectFocus("OtherEdit")
        .Type("Sheet 7")
        .Keys("Return")
        .WaitForWindow("New Stack Request For Stackwell")
        .WaitFor("the quote", [&form] { return form && form->ConfirmRequestButton->GetEnabled(); })
        .Keys("Tab Tab Tab")
        .ExpectFocus("ConfirmRequestButton")
        .Keys("space")
        .WaitFor("the request placed", [&form] { return form && Shows(form, " has been placed."); });
    script.Start();
    form = ShowNewStackRequestForm("P0101", patron.get(), item, nullptr, Connection());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_TRUE(Logged("room 10001, inputs 2, no note, check"));
    EXPECT_EQ(desk_->Text("SELECT group_concat(label || '=' || value || '/' || ifnull(flag, '-'), ';')"
                          " FROM (SELECT * FROM stack_inputs WHERE request = ? ORDER BY rowid)",
                          NewestRequest()),
              "Volume Number:=4/1;Other Info.:=Sheet 7/0");
}

// A copy waiting for another reader: Confirm asks for the last useful date,
// offered a month on; a year more is chosen with the arrows (the year, as
// a month or day section stops at the end of its year or month), and that
// date goes with the reservation.
TEST_F(ASRDialogsKeyboard, AReservationTakesTheLastUsefulDateChosen)
{
    auto patron = desk_->Patron("P0102");
    TXarOvelItemRecord* item = desk_->Item("39800000000003");
    ASSERT_NE(item, nullptr);
    TASRRequestForm* form = nullptr;
    TLastNeededDateForm* dates = nullptr;
    TDateTime offered = 0, chosen = 0;
    TKeyScript script;
    script.WaitForWindow("New Stack Request For Folio")
        .ExpectFocus("ReadingRoomComboBox")
        .Keys("Return")
        .WaitFor("the reservation offered", [&form] { return form && Shows(form, "A reservation can be placed."); })
        .Keys("Tab Tab Tab")
        .ExpectFocus("ConfirmRequestButton")
        .Keys("space")
        .WaitForWindow("Last useful date")
        .ExpectFocus("LastNeededDatePicker")
        .Do([&] {
            dates = dynamic_cast<TLastNeededDateForm*>(ui::testing::FocusedControl()->GetOwner());
            ASSERT_NE(dates, nullptr);
            offered = GetLastNeededDate(*dates);
        })
        .Keys("End Up")
        .WaitFor("the date moved on", [&] { return GetLastNeededDate(*dates) > offered; })
        .Do([&] { chosen = GetLastNeededDate(*dates); })
        .Keys("Return")
        .WaitFor("the reservation placed", [&form] { return form && Shows(form, " has been placed."); });
    script.Start();
    form = ShowNewStackRequestForm("P0102", patron.get(), item, nullptr, Connection());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(offered, std::floor(Now()) + 30);
    EXPECT_GT(chosen, offered);
    const int64_t id = NewestRequest();
    EXPECT_EQ(desk_->Scalar("SELECT status FROM stack_requests WHERE id = " + std::to_string(id)), 2);
    EXPECT_EQ(desk_->Text("SELECT last_needed FROM stack_requests WHERE id = ?", id).substr(0, 8),
              FormatDateTime("yyyymmdd", chosen));
}

// --- the windows acting on a request ------------------------------------------------------

// Request 5008 lapsed: OK takes the granted date; or, back to "Select
// Lapse Date", Space, Tab into the picker, End and Up (a year on), Enter:
// OK sends that.
struct TRenewCase {
    const char* Name;
    bool Picked;
};

class ASRRenewKeyboard : public ASRDialogsKeyboard, public ::testing::WithParamInterface<TRenewCase> {};

TEST_P(ASRRenewKeyboard, TheRenewalSendsTheDateShown)
{
    TASRRenewForm* renew = nullptr;
    TDateTime date = 0;
    TKeyScript script;
    script.WaitForWindow("Renew Stack Request - 5008")
        .ExpectFocus("OKButton")
        .Do([&] { renew = dynamic_cast<TASRRenewForm*>(ui::testing::FocusedControl()->GetOwner()); });
    if (GetParam().Picked) {
        script.Keys("shift+Tab")
            .ExpectFocus("SelectLapseDateRadioButton")
            .Keys("space")
            .WaitFor("the picker on", [&renew] { return renew && renew->SelectLapseDateDateTimePicker->GetEnabled(); })
            .Keys("Tab")
            .ExpectFocus("SelectLapseDateDateTimePicker")
            .Keys("End Up")
            .WaitFor("the date moved on", [&renew] {
                return std::floor(renew->SelectLapseDateDateTimePicker->GetDate()) > std::floor(Now());
            });
    }
    script
        .Do([&] {
            ASSERT_NE(renew, nullptr);
            date = renew->UseDefaultRadioButton->GetChecked() ? stack_testing::kStacksNow + 7
                                                             : renew->SelectLapseDateDateTimePicker->GetDate();
        })
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return");
    script.Start();
    const ui::TModalResult result = ShowRenewForm(5008, Connection());
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(desk_->Text("SELECT lapses_at FROM stack_requests WHERE id = ?", 5008).substr(0, 8),
              FormatDateTime("yyyymmdd", date));
}

INSTANTIATE_TEST_SUITE_P(Dates, ASRRenewKeyboard,
                         ::testing::Values(TRenewCase{"Granted", false}, TRenewCase{"Picked", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Request 5001 to Reading Room North: the room needs a seat, so Enter asks
// for one; Down to A2, Enter, and the window hands back the room and seat.
TEST_F(ASRDialogsKeyboard, AReRouteToARoomWithSeatsTakesTheSeatChosen)
{
    auto* form = new TASRReRouteForm(&ui::Application(), Connection());
    form->PatronBarcode = "P0101";
    form->ItemId = desk_->ItemId("39800000000001");
    TKeyScript script;
    script.WaitForWindow("ASR Re-Route Form")
        .ExpectFocus("ReadingRoomCombo")
        .Keys("to Reading Room North", [form] { return DownTo(form->ReadingRoomCombo, "Reading Room North"); })
        .Keys("Return")
        .WaitForWindow("Seat Selection")
        .ExpectFocus("SeatSelectionCombo")
        .Keys("Down")
        .Keys("Return")
        .WaitFor("the window closed", [form] { return !form->GetVisible(); });
    script.Start();
    const ui::TModalResult result = form->ShowModal();
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(form->ReadingRoom, 10007);
    EXPECT_EQ(form->Seat, 2);
}

// The new barcode typed; Enter or Down saves it.
struct TChangeCase {
    const char* Name;
    const char* Key;
};

class ASRChangeItemKeyboard : public ASRDialogsKeyboard, public ::testing::WithParamInterface<TChangeCase> {};

TEST_P(ASRChangeItemKeyboard, TheBarcodeTypedIsHandedBack)
{
    auto* form = new TASRRequestItemChangeInfoForm(&ui::Application());
    TKeyScript script;
    script.WaitForWindow("Stack Request Change Item")
        .ExpectFocus("ItemBarcodeEdit")
        .Type("39800000000002")
        .Keys(GetParam().Key);
    script.Start();
    const ui::TModalResult result = form->ShowModal();
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_EQ(form->GetBarcode(), "39800000000002");
}

INSTANTIATE_TEST_SUITE_P(Keys, ASRChangeItemKeyboard,
                         ::testing::Values(TChangeCase{"Enter", "Return"}, TChangeCase{"Down", "Down"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Request 5001's reading-room slip again, at Reading Room North: Down to
// the second slip code, Tab to the locations, down to the room, Enter; the
// server records the reprint and the window closes without a word.
TEST_F(ASRDialogsKeyboard, ASlipIsReprintedForTheCodeAndLocationChosen)
{
    auto* form = new TRePrintSlipForm(&ui::Application(), Connection());
    form->RequestId = 5001;
    TKeyScript script;
    script.WaitForWindow("Re-Print Slip")
        .ExpectFocus("SlipCodeCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("LocationCombo")
        .Keys("to Reading Room North", [form] { return DownTo(form->LocationCombo, "Reading Room North"); })
        .Keys("Return")
        .WaitFor("the window closed", [form] { return !form->GetVisible(); });
    script.Start();
    form->Show();
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_TRUE(Logged("stack slip reprint: request 5001, location 10007, slip code 2"));
    EXPECT_EQ(desk_->Text("SELECT slip_location || '/' || reprint FROM stack_events WHERE request = ?"
                          " AND type = 5 ORDER BY id DESC LIMIT 1",
                          5001),
              "Reading Room North/1");
}

}  // namespace
}  // namespace halvex
