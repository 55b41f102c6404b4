// "Process Lost/Damaged Item" and "Change Date" on a real X server (run
// under xvfb-run), logged in to the stand-in server as alice: screenshots
// of the window with an original price and with an invoice price and of the
// dialog, and the librarian's main paths by real keys: Alt+E, a binding cost
// typed, Tab, Enter on Continue, Enter on the confirmation; in "Change Date"
// a day later by Up and Enter (the default button, Save).

#include <gtest/gtest.h>

#include <cmath>

#include "client/cat/items/change_date_form.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/cat/items/lost_damaged_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/lost_damaged.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class LostDamagedXvfb : public TItemXvfbTest {
protected:
    LostDamagedXvfb() : TItemXvfbTest("lostdamagedxvfb") {}
    void SetUp() override
    {
        TItemXvfbTest::SetUp();
        if (IsSkipped()) return;
        RegisterExtendedServicesClasses();
        controller_.LoadFormats({{std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"),
                                  int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                  std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        InstallSharedCurrencyController(&controller_);
        barcodes_ = server::AddDemoLostDamagedItems(StartServer());
        LogIn({pkGeneral});
    }
    void TearDown() override
    {
        TItemXvfbTest::TearDown();
        InstallSharedCurrencyController(nullptr);
    }

    TCurrencyController controller_;
    std::vector<std::string> barcodes_;
};

using LostDamagedScreenshot = LostDamagedXvfb;
using LostDamagedKeyboard = LostDamagedXvfb;

TEST_F(LostDamagedScreenshot, BothPriceLayoutsAndChangeDate)
{
    TLostDamagedForm* form = TLostDamagedForm::ProcessItem(connection_, true, barcodes_[0]);
    ASSERT_TRUE(form && form->GetVisible());
    TKeyScript script;
    script.WaitForWindow("Process Lost/Damaged Item")
        .Pause(300)
        .Do([form] { Shoot(*form, "lost_damaged_original_price"); })
        .Do([this] { TLostDamagedForm::ProcessItem(connection_, false, barcodes_[1]); })
        .Pause(300)
        .Do([] { Shoot(*TLostDamagedForm::FindOpenWindow(), "lost_damaged_invoice_price"); })
        .Do([] { TLostDamagedForm::FindOpenWindow()->Close(); })
        .Do([] {
            auto* dialog = ui::Create<TChangeDateForm>(&ui::Application(), TChangeDateForm::kExpirationDateMode,
                                                       Now() + 30);
            dialog->Show();
        })
        .WaitForWindow("Change Date")
        .Pause(200)
        .Do([] {
            for (ui::TForm* each : ui::Screen().GetForms())
                if (auto* dialog = dynamic_cast<TChangeDateForm*>(each)) {
                    Shoot(*dialog, "change_date");
                    dialog->Close();
                }
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(LostDamagedKeyboard, ADamagedItemChargedWithATypedBindingCost)
{
    const auto charged = [this] {
        for (const auto& charge : server::LostDamagedCharges(server_->Catalogue()))
            if (!charge.Lost && charge.Amount == "43.5") return true;
        return false;
    };
    TLostDamagedForm* form = TLostDamagedForm::ProcessItem(connection_, false, barcodes_[1]);
    ASSERT_TRUE(form && form->GetVisible());
    TKeyScript script;
    script.WaitForWindow("Process Lost/Damaged Item")
        .Keys("alt+e")
        .ExpectFocus("BindingCostEdit")
        .Type("3.50")
        .Keys("Tab")
        .WaitFor("the total recomputed",
                 [form] { return form->TotalReplacementCostLabel->GetCaption() == "$43.50"; })
        .Keys("Return")
        .WaitFor("the charge kept", charged)
        // The server keeps the charge before the window has its reply: the
        // Return is for the message the reply brings, once it is up.
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [] { return TLostDamagedForm::FindOpenWindow() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(LostDamagedKeyboard, ChangeDateTakesADayLaterByEnter)
{
    // Noon of the 10th of a month ahead: one day up stays in that month.
    int year = 0, month = 0, day = 0;
    DecodeDate(Date() + 40, year, month, day);
    const TDateTime start = EncodeDate(year, month, 10) + 0.5;
    auto* dialog = ui::Create<TChangeDateForm>(&ui::Application(), TChangeDateForm::kExpirationDateMode, start);
    dialog->DatePicker->SetFormat("dd.MM.yyyy");
    TKeyScript script;
    script.WaitForWindow("Change Date")
        .ExpectFocus("DatePicker")
        .Keys("Up")
        .WaitFor("the day moved", [dialog, start] { return dialog->DatePicker->GetDate() == std::floor(start) + 1; })
        .Keys("Return");
    script.Start();
    const int result = dialog->ShowModal();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_NEAR(dialog->GetDateTime(), start + 1, 1.0 / 86400);
    ui::TComponent::Free(dialog);
}

}  // namespace
}  // namespace halvex
