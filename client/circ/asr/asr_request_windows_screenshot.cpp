// The stack-request windows on a real X server, one PNG each beside the
// build output, against the stand-in's closed-stack desk as sam: New Stack
// Request with the server's quote, its additional information and last
// useful date, the patron lookup, and the cancel, renew, re-route, seat,
// change-item and re-print windows of the demo's requests. Runs under
// xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_manager.h"
#include "client/circ/asr/asr_request_form.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

class ASRRequestScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    // When the base class skips the test, desk_ stays null and the body must not run, since the
    // tests dereference it unchecked.
    void SetUp() override
    {
        circ_screenshot::TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        desk_ = std::make_unique<stack_testing::TStackDesk>();
    }
    void TearDown() override
    {
        // Windows the tests leave open were given the desk's connection, so the desk has to
        // outlive the base teardown.
        circ_screenshot::TScreenshotTest::TearDown();
        desk_.reset();
    }
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

TEST_F(ASRRequestScreenshot, NewStackRequestAndItsDialogs)
{
    auto patron = desk_->Patron("P0101");
    // The item belongs to the search the desk keeps, not to this test, and another call to Item()
    // would invalidate it. TitleRecord() reads that same search, so it has to come after this
    // line; called first, it would return null.
    TXarOvelItemRecord* item = desk_->Item("39800000000007");
    auto title = desk_->TitleRecord();
    // The form receives plain pointers to the patron and title records, which the two locals own
    // until the test ends.
    TASRRequestForm* form = ShowNewStackRequestForm("P0101", patron.get(), item, title.get(), &desk_->Connection());
    ASSERT_NE(form, nullptr);
    ui::testing::Click(form->ContinueButton);
    // Confirming has to be possible after the click on Continue; otherwise the picture would not
    // show a request ready to send, so the test stops here.
    ASSERT_TRUE(form->ConfirmRequestButton->GetEnabled());
    Shoot(*form, "asr_new_stack_request", 400, 300, false);
    ExpectTextsWhole({form->ContinueButton, form->ConfirmRequestButton, form->CancelRequestButton});

    auto* details = new TASRAddInfoForm(&ui::Application());
    // Set before Show(), so the window already has the flag when it appears.
    details->MultiItem = true;
    details->Show();
    Shoot(*details, "asr_additional_information", 300, 250);
    ExpectTextsWhole({details->YearDateLabel, details->OtherLabel, details->OKButton});

    auto* date = new TLastNeededDateForm(&ui::Application());
    // A TDateTime counts days, so adding 30 to 15 December 2026 gives 14 January 2027. Starting
    // from the desk's fixed clock keeps the date in the picture the same on every run.
    SetLastNeededDate(*date, stack_testing::kStacksNow + 30);
    Shoot(*date, "asr_last_useful_date", 200, 80);
    ExpectTextsWhole({date->LastNeededDateLabel});

    auto* lookup = new TASRRequestPatronInfoForm(&ui::Application(), &desk_->Connection());
    Shoot(*lookup, "asr_patron_lookup", 200, 80);
    ExpectTextsWhole({lookup->BarcodeLabel, lookup->OKButton});
}

TEST_F(ASRRequestScreenshot, TheWindowsActingOnARequest)
{
    TConnection* connection = &desk_->Connection();
    auto* cancel = new TASRCancelForm(&ui::Application(), connection);
    // The window is given its request number and title by plain assignment, so both must be set
    // before the picture is taken.
    cancel->RequestId = 5001;
    cancel->Title = "Charts of the Vellamo shoals";
    Shoot(*cancel, "asr_cancel", 300, 200);
    ExpectTextsWhole({cancel->ReasonLabel, cancel->OKButton});

    auto* renew = new TASRRenewForm(&ui::Application(), connection);
    renew->RequestId = 5008;
    // AskDefault() comes after RequestId is set and must succeed before the picture, which
    // includes the default date's label.
    ASSERT_TRUE(renew->AskDefault());
    Shoot(*renew, "asr_renew", 250, 100);
    ExpectTextsWhole({renew->UseDefaultRadioButton, renew->SelectLapseDateRadioButton, renew->DefaultDateLabel});

    auto* reRoute = new TASRReRouteForm(&ui::Application(), connection);
    reRoute->PatronBarcode = "P0101";
    // The desk looks the number up by barcode and gives -1 when no such item exists.
    reRoute->ItemId = desk_->ItemId("39800000000001");
    Shoot(*reRoute, "asr_re_route", 240, 120);
    // These bounds are a little tighter than the 240 and 120 passed to Shoot().
    EXPECT_GE(reRoute->GetWidth(), 245);
    EXPECT_GE(reRoute->GetHeight(), 128);
    ExpectTextsWhole({reRoute->SelectReRouteLabel});

    auto* seats = new TASRSeatRequestForm(&ui::Application());
    seats->SetConnection(connection);
    // The connection is set first, because this form's constructor does not take one as the
    // others' do.
    seats->FillSeats(10007);
    Shoot(*seats, "asr_seat_selection", 200, 80);

    auto* change = new TASRRequestItemChangeInfoForm(&ui::Application());
    Shoot(*change, "asr_change_item", 200, 80);
    ExpectTextsWhole({change->ItemBarcodeLabel, change->SaveBtn});

    auto* reprint = new TRePrintSlipForm(&ui::Application(), connection);
    reprint->RequestId = 5001;
    Shoot(*reprint, "asr_reprint_slip", 200, 80);
    ExpectTextsWhole({reprint->SlipCodeLabel, reprint->LocationLabel, reprint->PrintButton});
}

}  // namespace
}  // namespace halvex
