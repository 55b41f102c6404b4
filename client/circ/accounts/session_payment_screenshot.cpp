// "Session Payment" on a real X display: the family's "Accounts" page, and
// one patron's page on a fee category with its entries.

#include <gtest/gtest.h>

#include "client/circ/accounts/session_payment_form.h"
#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/history/circ_history_test_support.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"

namespace halvex {
namespace {

class SessionPaymentScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        TScreenshotTest::SetUp();
        if (IsSkipped()) return;
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn();
        ASSERT_NE(connection_, nullptr);
        connection_->RequestParameters(0, {20019, 63, 179});
    }
    void TearDown() override
    {
        TScreenshotTest::TearDown();
        desk_.reset();
    }
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
};

TEST_F(SessionPaymentScreenshot, AccountsAndAPatronsPage)
{
    TCircSessionPaymentForm* form = TCircSessionPaymentForm::ShowSessionPayment({"P0094", "P0095", "P0092"});
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->GetAccountCount(), 3);
    Shoot(*form, "session_payment_accounts", 580, 380);
    EXPECT_GE(form->GetWidth(), 591);
    ExpectTextsWhole({form->FinesTotalLabel, form->PayableFinesLabel, form->PrintReceiptCheckBox,
                      form->AccountPaymentButton, form->RefreshButton, form->CloseButton});
    form->SelectSessionTab(3);
    ASSERT_TRUE(form->SelectCategory(6));
    EXPECT_GT(form->ItemsList->GetItems().GetCount(), 0);
    Shoot(*form, "session_payment_patron", 580, 380);
    ExpectTextsWhole({form->AccountInfoButton, form->AccountPaymentButton, form->PayableFinesLabel});
    form->Release();
}

}  // namespace
}  // namespace halvex
