// The Renew window, its group window and the check-out window's renew
// session on a real X server, one PNG each beside the build output: Rolf
// Renewer's and Sara Settle's renewals in one session, a set renewed only
// together with one of its items entered, and a renew session after one
// renewal. Runs under xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/circ_renew_form.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/circ/desk/renew_test_support.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/client_test_support.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

class RenewScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        circ_screenshot::TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        desk_ = std::make_unique<renew_testing::TRenewDesk>();
        link_ = std::make_unique<server::testing::TLoggedInConnection>(desk_->Port(), "alice", "secret", "DEFAULT");
        link_->Connection().RequestParameters(0, {2, 3, 18, 20006});
        link_->Connection().RequestParameters(2, {10, 11, 12, 13, 18, 22, 35});
        SetReceiptPrinter(std::make_shared<TRecordingReceiptPrinter>());
        TPrintOptions().SetRenewPrintOption(true);
        TPrintOptions().SetRenewReceiptType(TPrintOptions::ReceiptAfterAll);
    }
    void TearDown() override { SetReceiptPrinter(nullptr); }
    void Scan(ui::TForm& form, const std::string& barcode, bool checkOut = false)
    {
        if (checkOut) {
            auto& window = dynamic_cast<TCircCkOutForm&>(form);
            window.ItemNumEdit->SetText(barcode);
            window.CkOutBtnClick(nullptr);
        } else {
            auto& window = dynamic_cast<TCircRenewForm&>(form);
            window.ItemNumEdit->SetText(barcode);
            window.CkOutBtnClick(nullptr);
        }
    }

    std::unique_ptr<renew_testing::TRenewDesk> desk_;
    std::unique_ptr<server::testing::TLoggedInConnection> link_;
};

TEST_F(RenewScreenshot, RenewWindowWithTwoPatrons)
{
    TCircRenewForm* form = TCircRenewForm::ShowRenewWindow(&link_->Connection());
    // Renewals that ask nothing: a modal question would wait for keys.
    Scan(*form, desk_->Demo.Plain);
    Scan(*form, desk_->Demo.Plain);
    ASSERT_EQ(form->GetResponses().size(), 2u);
    Shoot(*form, "circ_renew", 500, 380, false);
    ExpectTextsWhole({form->SelRadio, form->DateEdit, form->TimeEdit});
}

TEST_F(RenewScreenshot, GroupWindow)
{
    auto* group = ui::Create<TCircRenewForm>(&ui::Application());
    group->SetConnection(&link_->Connection());
    // Opened from a Renew window set to Selected Time, with the widest time.
    group->StartGroupRenewal(nullptr, desk_->Demo.Renewer, "0.00", "0", "0", "0", "Book", "11/10", 9,
                             EncodeDate(2026, 12, 31), EncodeTime(12, 59, 59, 0));
    group->SetGroupItems(desk_->Demo.BoxedSet);
    group->Show();
    Scan(*group, desk_->Demo.BoxedSet[0]);
    Shoot(*group, "circ_renew_group", 500, 380, false);
    ExpectTextsWhole({group->SelRadio, group->DateEdit, group->TimeEdit});
    group->Release();
}

TEST_F(RenewScreenshot, CheckOutRenewSession)
{
    auto* session = ui::Create<TCircCkOutForm>(&ui::Application());
    session->SetConnection(&link_->Connection());
    session->MakeRenewSession();
    session->Show();
    Scan(*session, desk_->Demo.Plain, true);
    ASSERT_EQ(session->GetItems().size(), 1u);
    Shoot(*session, "circ_renew_session", 400, 250, false);
    ExpectTextsWhole({session->SelRadio, session->DateEdit, session->TimeEdit});
    session->Release();
}

}  // namespace
}  // namespace halvex
