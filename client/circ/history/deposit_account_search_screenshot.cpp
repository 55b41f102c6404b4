// The deposit-account search on a real X server: the saver's transactions
// on the Results page with the withdrawal's details. Runs under xvfb-run;
// skips without a display.

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/deposit_account_search_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// Logs in at a desk of its own for each shot; the picture itself is taken by the base class.
class DepositSearchScreenshot : public circ_screenshot::TScreenshotTest {
protected:
    void SetUp() override
    {
        circ_screenshot::TScreenshotTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one must return by itself
        // before it makes a desk.
        if (IsSkipped()) return;
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn("tess", "deposits");
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        circ_screenshot::TScreenshotTest::TearDown();
        // Runs after a skipped test as well; desk_ is then still empty and reset does nothing.
        desk_.reset();
    }
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
};

TEST_F(DepositSearchScreenshot, TheSaversTransactions)
{
    auto* form = TDepositAccountSearchForm::ShowDepositAccountSearch(connection_, true, "P0097", -1);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->ResultTree->GetItems().GetCount(), 3);
    EXPECT_EQ(form->ResultTree->GetItems().GetItem(2)->GetCaption(), "P0097");
    // Row 2 is the last of the three. The details view is filled by this selection, so it must
    // come before the shot.
    form->ResultTree->SetSelected(form->ResultTree->GetItems().GetItem(2));
    // More than two detail rows show that the view is filled before the picture is taken.
    EXPECT_GT(form->DetailsView->GetItems().GetCount(), 2);
    Shoot(*form, "deposit_account_search", 540, 360);
    EXPECT_GE(form->GetWidth(), 550);
}

}  // namespace
}  // namespace halvex
