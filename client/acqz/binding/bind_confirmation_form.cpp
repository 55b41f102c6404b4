/*
 * Asks for the send and due dates of a binding and whether to print the list on saving. The
 * setters write a date to both the form's field and its picker, while the user's edits change only
 * the picker. Save copies the pickers back to the fields and closes with mrOk; Cancel closes
 * without copying, so the fields keep the dates set before.
 */
#include "client/acqz/binding/bind_confirmation_form.h"

#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

TBindConfirmationForm::TBindConfirmationForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BindConfirmationForm");
    SetCaption("Binding Confirmation - QEL");
    // Both pickers are made here so that they take a date only, without a time.
    const auto picker = [this](const char* name) {
        auto* made = new ui::TDateTimePicker(this);
        made->SetName(name);
        made->SetKind(ui::TDateTimeKind::dtkDate);
        return made;
    };
    auto* sentLabel = new ui::TLabel(this);
    sentLabel->SetName("SentDateLabel");
    sentLabel->SetCaption("Send Date:");
    SentDatePicker = picker("SentDatePicker");
    sentLabel->SetFocusControl(SentDatePicker);
    auto* dueLabel = new ui::TLabel(this);
    dueLabel->SetName("DueDateLabel");
    dueLabel->SetCaption("Due Date:");
    DueDatePicker = picker("DueDatePicker");
    dueLabel->SetFocusControl(DueDatePicker);
    PrintListCheckBox = new ui::TCheckBox(this);
    PrintListCheckBox->SetName("PrintListCheckBox");
    PrintListCheckBox->SetCaption("Print Binding List on Save");
    SaveButton = new ui::TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetDefault(true);
    // Save gets a handler instead of a modal result, because the dates must be copied before the
    // form closes.
    SaveButton->OnClick = [this](ui::TObject*) { SaveButtonClick(); };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);
    auto& column = SetColumnLayout();
    auto& sent = column.AddRow();
    sent.Add(sentLabel);
    sent.Add(SentDatePicker, 1);
    auto& due = column.AddRow();
    due.Add(dueLabel);
    due.Add(DueDatePicker, 1);
    column.Add(PrintListCheckBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);
    SetMinSize(300, 150);
}

void TBindConfirmationForm::SetSentDate(TDateTime date)
{
    sentDate_ = date;
    SentDatePicker->SetDateTime(date);
}

void TBindConfirmationForm::SetDueDate(TDateTime date)
{
    dueDate_ = date;
    DueDatePicker->SetDateTime(date);
}

// Read straight from the check box, so it shows the current tick even without a save.
bool TBindConfirmationForm::GetPrintList() const { return PrintListCheckBox->GetChecked(); }

void TBindConfirmationForm::SaveButtonClick()
{
    sentDate_ = SentDatePicker->GetDateTime();
    dueDate_ = DueDatePicker->GetDateTime();
    // Set last, once both fields hold the chosen dates.
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
