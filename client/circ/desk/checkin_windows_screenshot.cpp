// The Check In window on a real X server, one PNG each beside the build
// output: the librarian's desk after three returns (one going to the
// branch), the clerk's restricted desk, and "Check In: Number of Pieces".
// Runs under xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/desk/checkin_form.h"
#include "client/circ/desk/checkin_test_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

class CheckInScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        SetReceiptPrinter(std::make_shared<TRecordingReceiptPrinter>());
        SetReceiptFailureReporter([](const std::string&) {});
        desk_ = std::make_unique<checkin_testing::TCheckInDesk>();
    }
    void TearDown() override
    {
        ui::Application().FreeComponents();
        desk_.reset();
        SetReceiptFailureReporter(nullptr);
        SetReceiptPrinter(nullptr);
    }
    void Scan(TCircCkInForm& form, const std::string& item)
    {
        form.ItemNumEdit->SetText(item);
        form.CkInBtn->Click();
    }
    std::unique_ptr<checkin_testing::TCheckInDesk> desk_;
};

TEST_F(CheckInScreenshot, LibrarianDesk)
{
    ASSERT_TRUE(desk_->LogIn("alice", "secret"));
    auto* form = ui::Create<TCircCkInForm>(&ui::Application());
    form->Show();
    for (const char* item : {"CIN-BILLED", "CIN-AGENCY", "CIN-ELSEWHERE"}) Scan(*form, item);
    ASSERT_EQ(form->Rows().size(), 3u);
    Shoot(*form, "checkin_desk");
}

TEST_F(CheckInScreenshot, RestrictedDesk)
{
    ASSERT_TRUE(desk_->LogIn("bob", "builder"));
    auto* form = ui::Create<TCircCkInForm>(&ui::Application());
    ASSERT_TRUE(form->IsRestricted());
    form->Show();
    Scan(*form, "CIN-HELD");
    Shoot(*form, "checkin_restricted");
}

TEST_F(CheckInScreenshot, Pieces)
{
    auto* form = ui::Create<TPiecesCheckInForm>(&ui::Application());
    form->PatronBarcode = "P0001";
    form->Pieces = 2;
    form->PiecesText = "1 book, 1 disc";
    form->Prepare();
    Shoot(*form, "checkin_pieces");
}

}  // namespace
}  // namespace halvex
