// The check-out window, "Blocks" and "Check Out: Number of Pieces" on a
// real X server, one PNG each beside the build output: the window after
// two items were lent to Ben Borrower against the stand-in's desk, and its
// limits page. Runs under xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/client_test_support.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

class CkOutScreenshot : public circ_screenshot::TScreenshotTest {
};

TEST_F(CkOutScreenshot, CheckOutWindowAndItsLimits)
{
    ckout_testing::TCkOutDesk desk;
    server::testing::TLoggedInConnection link(desk.Port(), "alice", "secret", "DEFAULT");
    link.Connection().RequestParameters(0, {2, 3, 18});
    link.Connection().RequestParameters(2, {10, 11, 12, 13, 18, 22, 35});
    SetReceiptPrinter(std::make_shared<TRecordingReceiptPrinter>());
    TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptAfterAll);
    TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(&link.Connection(), "P0002", 1, "");
    ASSERT_NE(form, nullptr);
    for (size_t item : {12u, 13u}) {
        form->ItemNumEdit->SetText(desk.Items.at(item));
        form->CkOutBtnClick(nullptr);
    }
    ASSERT_EQ(form->GetItems().size(), 2u);
    Shoot(*form, "circ_checkout", 500, 380, false);
    ExpectTextsWhole({form->SelRadio, form->DateEdit, form->TimeEdit});
    form->CkOutBook->SetActivePage(form->PatronLimitsTab);
    form->CkOutBookChange(nullptr);
    Shoot(*form, "circ_checkout_limits", 500, 380, false);
    SetReceiptPrinter(nullptr);
}

TEST_F(CkOutScreenshot, Blocks)
{
    auto* form = ui::Create<TBlockDisplayForm>(&ui::Application());
    form->BlocksMemo->GetLines().Add("Patron is blocked: Card reported lost");
    form->BlocksMemo->GetLines().Add("Limit of 3 loans of this class reached");
    Shoot(*form, "circ_checkout_blocks");
}

TEST_F(CkOutScreenshot, Pieces)
{
    auto* form = ui::Create<TPiecesCheckOutForm>(&ui::Application());
    form->Pieces = 3;
    form->Notes = "1 book, 2 discs";
    form->Prepare();
    Shoot(*form, "circ_checkout_pieces");
}

}  // namespace
}  // namespace halvex
