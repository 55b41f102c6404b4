// "Deposit Account" and "Deposit Account Receipt Setup" on a real X display:
// the window as it opens for a deposit, and the setup's field labels.

#include <gtest/gtest.h>

#include "client/circ/accounts/deposit_account_form.h"
#include "client/circ/accounts/deposit_account_receipt_form.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// Sets up a logged-in desk for the pictures. The connection is a raw pointer obtained from the
// desk and is not freed here, so the desk has to stay alive while the windows use it.
class DepositAccountScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        TScreenshotTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is asked for here;
        // otherwise the desk would still be built for a skipped test.
        if (IsSkipped()) return;
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn("tess", "deposits");
        ASSERT_NE(connection_, nullptr);
        RegisterExtendedServicesClasses();
    }
    void TearDown() override
    {
        TScreenshotTest::TearDown();
        desk_.reset();
    }
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
};

TEST_F(DepositAccountScreenshot, TheDepositWindowAndTheReceiptSetup)
{
    ShowDepositAccountWindow("Saver, Sigrid", 1, nullptr, &ui::Application(), connection_);
    TDepositAccountForm* form = nullptr;
    // The window is opened by a function whose result is not used here, so it is found by its type
    // among the open forms; with several open, the last one wins.
    for (ui::TForm* open : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TDepositAccountForm*>(open)) form = window;
    ASSERT_NE(form, nullptr);
    form->PaymentMethodCombo->SetItemIndex(0);
    Shoot(*form, "deposit_account", 240, 200);
    ExpectTextsWhole({form->DepositRadio, form->WithdrawalRadio, form->PaymentMethodLabel, form->AmountLabel,
                      form->TenderedLabel, form->ReceiptCheck, form->OKBtn, form->CancelBtn});
    ui::TComponent::Free(form);

    auto* setup = ui::Create<TDepositAccountReceiptSetupForm>(&ui::Application());
    // Called by hand because the form is created directly here, and it has to run before the page
    // is chosen and the picture taken.
    setup->FormShow();
    setup->ReceiptPageControl->SetActivePage(setup->LabelsTabSheet);
    Shoot(*setup, "deposit_account_receipt_setup", 640, 492);
    EXPECT_GE(setup->GetWidth(), 640);
    ExpectTextsWhole({setup->PaymentTimeCheckBox, setup->NoteLabel, setup->OKButton, setup->CancelButton});
    ui::TComponent::Free(setup);
}

}  // namespace
}  // namespace halvex
