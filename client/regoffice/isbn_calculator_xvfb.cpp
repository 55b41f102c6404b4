// The ISBN check digit calculator on a real X server over the stand-in
// server's registration-office profile: a screenshot with a result, and
// one of the ISBN prefix window. The calculator's keyboard road runs in the
// real program (client/app/road).

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/regoffice/create_isbn_prefix_form.h"
#include "client/regoffice/isbn_check_digit_form.h"
#include "client/regoffice/regoffice_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

class ISBNCalculatorXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        folders_.emplace("isbn-calculator-xvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        connection_ = regoffice_testing::LogInToRegistrationOffice(*server_, handler_);
        form_ = Create<TISBNCheckDigitCalculatorForm>(&ui::Application());
    }
    void TearDown() override
    {
        if (form_) {
            form_->SetVisible(false);
            ui::TComponent::Free(form_);
        }
        ui::testing::ProcessEvents();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TISBNCheckDigitCalculatorForm* form_ = nullptr;
};

using ISBNCalculatorScreenshot = ISBNCalculatorXvfb;

TEST_F(ISBNCalculatorScreenshot, TheWindowWithAResult)
{
    form_->IndustryCombo->SetItemIndex(0);
    form_->ISBNInputEdit->SetText("962-7001-00");
    form_->CalculateBtnClick(nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form_->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/isbn_check_digit_calculator.png"));
}

// The prefix window with the ranges of 978-962 and a prefix from the server.
TEST_F(ISBNCalculatorScreenshot, ThePrefixWindowWithAPrefix)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeaderChar(7, 'z');
    auto* prefixes = Create<TCreateISBNPrefixForm>(&ui::Application());
    prefixes->SetConnection(connection_);
    prefixes->SetRecord(*record);
    prefixes->SetMode(0);
    prefixes->IndustryCombo->SetItemIndex(0);
    prefixes->CountryCombo->SetItemIndex(0);
    prefixes->CountryCombo->OnChange(prefixes->CountryCombo);
    prefixes->RangeCombo->SetItemIndex(2);
    prefixes->GetPrefixBtnClick(nullptr);
    EXPECT_EQ(prefixes->PrefixListBox->GetItems().GetCount(), 1);
    ASSERT_TRUE(ui::testing::ShowAndWait(*prefixes));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = prefixes->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/create_isbn_prefix.png"));
    prefixes->SetVisible(false);
    ui::TComponent::Free(prefixes);
}

}  // namespace
}  // namespace halvex
