// The setup windows of the circulation options menu on a real X server, one
// PNG each beside the build output: the eight receipt and slip setups (the
// tabbed ones on their labels), the patron address label setup and the loan
// page labels. Runs under xvfb-run; skips without a display.

#include <gtest/gtest.h>

#include "client/circ/desk/circ_screenshot_support.h"
#include "client/circ/setup/loan_page_setup.h"
#include "client/circ/setup/patron_address_label_setup.h"
#include "client/circ/setup/receipt_setup_forms.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

// The language fixture gives the settings a folder of the test's own.
class SetupWindowsScreenshot : public circ_screenshot::TScreenshotTest {};

TEST_F(SetupWindowsScreenshot, EveryWindow)
{
    for (const TReceiptSetupWindow& window : ReceiptSetupWindows()) {
        SCOPED_TRACE(window.Action);
        TReceiptSetupForm* form = CreateReceiptSetupForm(window.Action, &ui::Application());
        form->Show();
        if (form->PageControl) form->PageControl->SetActivePage(form->LabelsTabSheet);
        Shoot(*form, window.Name, 400, 300, false);
        ExpectTextsWhole({form->FieldLabelsGroupBox, form->NoteLabel, form->OKButton, form->CancelButton});
        if (form->ShowAllCharactersRadioButton)
            ExpectTextsWhole({form->ShowAllCharactersRadioButton, form->ShowSomeCharactersRadioButton});
        if (form->ShowLocationRadioGroup) ExpectTextsWhole({form->ShowLocationRadioGroup});
        for (const TSetupValueRow& row : window.Rows)
            if (auto* box = form->CheckBox(row.Control)) ExpectTextsWhole({box});
        ui::TComponent::Free(form);
    }

    auto* label = Create<TPatronAddressLabelSetupForm>(&ui::Application());
    Shoot(*label, "patron_address_label_setup", 400, 250);
    ExpectTextsWhole({label->LayoutLabel, label->PrinterLabel, label->FontLabel, label->ChangeFontBtn,
                      label->OkButton, label->CancelButton});
    EXPECT_EQ(label->FontEdit->GetText(), "Arial 12");

    auto* loans = Create<TLoanPageSetupForm>(&ui::Application());
    loans->FormCreate();
    Shoot(*loans, "loan_page_setup", 400, 250);
    ExpectTextsWhole({loans->NoteLabel, loans->SaveButton, loans->CancelButton});
}

}  // namespace
}  // namespace halvex
