/*
 * Shows a modal dialog with a drop-down of four transmit methods and hands back the index of the
 * chosen one. ChooseMethod creates the form, shows it and frees it; the constructor wires the
 * combo box and OK so that method_ is written before the dialog closes with mrOk.
 */
#include "client/acqz/edifact/transmit_method_change_form.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

TTransmitMethodChangeForm::TTransmitMethodChangeForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("TransmitMethodChangeForm");
    SetCaption("Change Transmit Method");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetPosition(ui::TPosition::poScreenCenter);
    MethodLabel = new ui::TLabel(this);
    MethodLabel->SetName("MethodLabel");
    MethodLabel->SetCaption("Select Transmit Method:");
    TransmitMethodCombo = new ui::TComboBox(this);
    TransmitMethodCombo->SetName("TransmitMethodCombo");
    TransmitMethodCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    TransmitMethodCombo->SetMinSize(220, 0);
    // The position in this list is the result: picking "EDIFACT" gives 2. Inserting or reordering
    // items changes the numbers that callers get.
    for (const char* item : {"Print", "Email", "EDIFACT", "EDIFACT and Print"})
        TransmitMethodCombo->GetItems().Add(item);
    MethodLabel->SetFocusControl(TransmitMethodCombo);
    OKButton = new ui::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->SetEnabled(false);
    // OK carries no modal result of its own, so the dialog closes here only after a real choice
    // has been stored.
    OKButton->OnClick = [this](ui::TObject*) {
        method_ = TransmitMethodCombo->GetItemIndex();
        if (method_ >= 0) SetModalResult(ui::mrOk);
    };
    TransmitMethodCombo->OnChange = [this](ui::TObject*) {
        OKButton->SetEnabled(TransmitMethodCombo->GetItemIndex() >= 0);
    };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    column.Add(MethodLabel);
    column.Add(TransmitMethodCombo);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    SetActiveControl(TransmitMethodCombo);
}

int TTransmitMethodChangeForm::ChooseMethod()
{
    auto* form = ui::Create<TTransmitMethodChangeForm>(&ui::Application());
    // Frees the form on every way out, an exception from ShowModal included. The return value is
    // computed before the destructor runs, so GetMethod still reads a live form.
    struct TFree {
        ui::TComponent* form;
        ~TFree() { ui::TComponent::Free(form); }
    } freeing{form};
    return form->ShowModal() == ui::mrOk ? form->GetMethod() : -1;
}

}  // namespace halvex
