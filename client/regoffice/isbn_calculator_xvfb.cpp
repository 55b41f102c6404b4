// The ISBN check digit calculator on a real X server over the stand-in
// server's registration-office profile: a screenshot with a result, and
// one of the ISBN prefix window; by keyboard alone, the calculator from its
// industry list and the prefix window from "Industry:" to a printed
// acknowledgement (a stand-in soffice on PATH).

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
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/settings/printer_configuration.h"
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

using ISBNCalculatorKeyboard = ISBNCalculatorXvfb;

// From the industry list: an industry by Down, Tab, the ISBN's digits, Enter
// on Calculate.
TEST_F(ISBNCalculatorKeyboard, AnISBNIsCompletedByKeys)
{
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    ui::testing::TKeyScript script;
    // ShowAndWait has seen the window take the keyboard.
    script.ExpectFocus("IndustryCombo")
        .Keys("Down")
        .WaitFor("an industry chosen", [this] { return form_->IndustryCombo->GetItemIndex() == 0; })
        .Keys("Tab")
        .ExpectFocus("ISBNInputEdit")
        .Type("962-7001-00")
        .Keys("Return")
        .WaitFor("the ISBN completed", [this] { return form_->ResultEdit->GetText() == "978-962-7001-00-3"; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// From "Industry:": the industry, the country and the third range by Down
// and Tab, Get Prefix by its key, the granted prefix listed and chosen, then
// Tab to Output Letter and Space print the acknowledgement of that prefix
// (Alt+O is "Country:"'s key too).
TEST_F(ISBNCalculatorKeyboard, APrefixIsGrantedAndItsLetterPrintedByKeys)
{
    wordproc_testing::TFakePrograms fakes(folders_->Root());
    fakes.Office();
    const std::string pdf = folders_->Root() + "/printed.pdf";
    TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    auto record = MakePartial<TMARCRec>();
    record->SetSubfieldDelimiter('\\');
    record->SetLeaderChar(7, 'z');
    record->AppendTag("040", "  ", "\\b eng");
    record->AppendTag("160", "  ", "\\a Keyboard Press");
    auto* prefixes = Create<TCreateISBNPrefixForm>(&ui::Application());
    prefixes->SetConnection(connection_);
    prefixes->SetRecord(*record);
    prefixes->SetMode(0);
    ASSERT_TRUE(ui::testing::ShowAndWait(*prefixes));
    ui::testing::TKeyScript script;
    script.ExpectFocus("IndustryCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("CountryCombo")
        .Keys("Down")
        .WaitFor("the ranges listed", [prefixes] { return prefixes->RangeCombo->GetItems().GetCount() >= 3; })
        .Keys("Tab")
        .ExpectFocus("RangeCombo")
        .Keys("Down Down Down")
        .WaitFor("the third range chosen", [prefixes] { return prefixes->RangeCombo->GetItemIndex() == 2; })
        .Keys("alt+g")
        .WaitFor("a prefix granted",
                 [prefixes] {
                     return prefixes->PrefixListBox->GetItems().GetCount() == 1 && prefixes->PrefixListBox->GetSelected(0);
                 })
        .Keys("Tab")
        .ExpectFocus("PrefixListBox")
        // The three choices of the letter, then Get Prefix and Add to Authority.
        .Keys("Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("OutputLetterBtn")
        .Keys("space")
        .WaitFor("the letter printed", [pdf] { return wordproc_testing::Slurp(pdf).rfind("PDF of", 0) == 0; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    const std::string granted = prefixes->PrefixListBox->GetItems().GetCount() ? prefixes->PrefixListBox->GetItems().Get(0) : "";
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes.Log() + "/converted.odt")) << printed.Error();
    EXPECT_NE(printed.ContentXml().find("Keyboard Press"), std::string::npos);
    EXPECT_NE(printed.ContentXml().find(granted.substr(granted.rfind('-') + 1)), std::string::npos) << granted;
    prefixes->SetVisible(false);
    ui::TComponent::Free(prefixes);
}

}  // namespace
}  // namespace halvex
