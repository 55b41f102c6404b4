// The bulk serials windows on a real X server (run under xvfb-run): a
// screenshot of "Quantity", and by real keys from its focused box a number
// typed and Enter, which hands the quantity to the handler.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "client/acqz/serials/bulk_serials_distribute_form.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TQuantityKept : public IQelBulkSerialsDistributeHandler {
public:
    void Distribute(int quantity) override { Quantities.push_back(quantity); }
    std::vector<int> Quantities;
};

class TRealBulkSerialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("bulk-serials-xvfb");
        ASSERT_TRUE(folders_->Made());
    }
    void TearDown() override
    {
        alarm(0);
        folders_.reset();
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TQuantityKept handler_;
};

class BulkSerialsScreenshot : public TRealBulkSerialsTest {};

TEST_F(BulkSerialsScreenshot, Quantity)
{
    auto* form = new TBulkSerialsDistributeForm(&ui::Application());
    form->SetHandler(&handler_);
    form->QuantityEdit->SetText("2");
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/bulk_serials_quantity.png"));
    form->Close();
    ui::TComponent::Free(form);
}

class BulkSerialsKeyboard : public TRealBulkSerialsTest {};

TEST_F(BulkSerialsKeyboard, QuantityTypedAndEnter)
{
    TKeyScript script;
    script.WaitForWindow("Quantity").ExpectFocus("QuantityEdit").Type("3").Keys("Return");
    script.Start();
    EXPECT_EQ(TBulkSerialsDistributeForm::ShowDistribute(handler_), ui::mrOk);
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(handler_.Quantities, std::vector<int>{3});
}

}  // namespace
}  // namespace halvex
