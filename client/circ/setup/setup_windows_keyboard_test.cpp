// The setup windows of the circulation options menu by keyboard alone on a
// real display (real key events), each shown as the menu shows it, modally:
// the focus starts in the first field, typing goes there, Tab moves on,
// Enter stores what was typed and Esc stores nothing. What the keys did is
// checked in the settings.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/patron_editor/patron_address_labels.h"
#include "client/circ/receipts/receipt_settings.h"
#include "client/circ/setup/circ_setup_dialogs.h"
#include "client/circ/setup/receipt_setup_forms.h"
#include "platform/registry/registry.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/loan_pages_setup_registry.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class SetupKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
    }
    static size_t StoredCount(const std::string& section)
    {
        return TRegistryInterface(section).GetRegistry().GetValueNames().size();
    }
    static bool FocusLeft(const std::string& control)
    {
        const std::string now = ui::testing::FocusedControlName();
        return !now.empty() && now != control;
    }

    testing_support::TLanguageFixture language_;
};

// Each receipt and slip window: the starting text typed into, Tab to the
// ending text and on out of it, Enter. The typed text is stored with the
// rest of the window.
TEST_F(SetupKeyboard, ReceiptWindowsStoreOnEnter)
{
    for (const TReceiptSetupWindow& window : ReceiptSetupWindows()) {
        SCOPED_TRACE(window.Action);
        TKeyScript script;
        script.WaitForWindow(window.Caption)
            .ExpectFocus("StartingTextMemo")
            .Type("Hx ")
            .Keys("Tab")
            .ExpectFocus("EndingTextMemo")
            .Keys("Tab")
            .WaitFor("the focus out of the ending text", [] { return FocusLeft("EndingTextMemo"); })
            .Keys("Return");
        script.Start();
        ASSERT_TRUE(ShowCircSetupDialog(window.Action));
        ASSERT_TRUE(script.Finish());
        const auto settings = CreateReceiptSettings(window.Kind);
        EXPECT_EQ(settings->ReadString("StartingText", ""), "Hx " + DefaultStartingText(window.Kind));
        EXPECT_EQ(settings->ReadString("EndingText", ""), DefaultEndingText(window.Kind));
        EXPECT_EQ(settings->ReadInteger("CopiesToPrint", 0), 1);
    }
}

TEST_F(SetupKeyboard, ReceiptWindowsStoreNothingOnEscape)
{
    for (const TReceiptSetupWindow& window : ReceiptSetupWindows()) {
        SCOPED_TRACE(window.Action);
        TKeyScript script;
        script.WaitForWindow(window.Caption)
            .ExpectFocus("StartingTextMemo")
            .Type("Hx ")
            .Keys("Tab")
            .ExpectFocus("EndingTextMemo")
            .Keys("Escape");
        script.Start();
        ASSERT_TRUE(ShowCircSetupDialog(window.Action));
        ASSERT_TRUE(script.Finish());
        EXPECT_EQ(StoredCount(CreateReceiptSettings(window.Kind)->GetSection()), 0u);
    }
}

// The layout typed into, Tab on to the printer and the font, Enter; then
// again with Esc.
TEST_F(SetupKeyboard, AddressLabel)
{
    for (const char* last : {"Return", "Escape"}) {
        SCOPED_TRACE(last);
        TKeyScript script;
        script.WaitForWindow("Patron Address Label Setup")
            .ExpectFocus("LayoutMemo")
            .Type("Dear ")
            .Keys("Tab")
            .ExpectFocus("PrinterComboBox")
            .Keys("Tab")
            .ExpectFocus("FontEdit")
            .Keys(last);
        script.Start();
        ASSERT_TRUE(ShowCircSetupDialog("PatronAddressLabelSetupAction"));
        ASSERT_TRUE(script.Finish());
    }
    TPatronAddressLabelConfiguration configuration;
    EXPECT_EQ(configuration.GetLayout(), "Dear " + TPatronAddressLabelConfiguration::DefaultLayout());
    EXPECT_EQ(configuration.GetFont().Name, "Arial");
}

// The patron name label typed over, Tab to the author's, Enter; then the
// title's typed and Esc.
TEST_F(SetupKeyboard, LoanPages)
{
    TKeyScript script;
    script.WaitForWindow("Loans/Pages Setup")
        .ExpectFocus("PatronNameEdit")
        .Keys("ctrl+a")
        .Type("Reader: ")
        .Keys("Tab")
        .ExpectFocus("AuthorEdit")
        .Keys("Return");
    script.Start();
    ASSERT_TRUE(ShowCircSetupDialog("LoansPagesSetupAction"));
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(TLoansPagesSetupRegistryInterface().ReadString("PatronName", ""), "Reader: ");
    EXPECT_EQ(StoredCount("LoanPagesSetup"), TLoansPagesSetupRegistryInterface::Values().size());

    TKeyScript again;
    again.WaitForWindow("Loans/Pages Setup")
        .ExpectFocus("PatronNameEdit")
        .Keys("ctrl+a")
        .Type("Who: ")
        .Keys("Escape");
    again.Start();
    ASSERT_TRUE(ShowCircSetupDialog("LoansPagesSetupAction"));
    ASSERT_TRUE(again.Finish());
    EXPECT_EQ(TLoansPagesSetupRegistryInterface().GetLabel("PatronName"), "Reader: ");
}

}  // namespace
}  // namespace halvex
