/*
 * Builds a modal dialog that edits one date-time in two pickers, one for the day and one for the
 * time of day. The constructor lays out the controls, adapts the wording to the mode and loads the
 * starting value through SetDateTime. Save joins the two pickers again with GetDateTime and closes
 * with mrOk, after a question when the result is in the past. The pickers keep their values after
 * that, so the result is read with GetDateTime before the form is deleted.
 */
#include "client/cat/items/change_date_form.h"

#include <cmath>

#include "client/cat/items/dialog_buttons.h"
#include "client/cat/items/item_update_services.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

TChangeDateForm::TChangeDateForm(TComponent* owner, int mode, TDateTime value) : THalvexForm(owner), mode_(mode)
{
    SetName("ChangeDateForm");
    SetCaption("Change Date");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    DateLabel = new TLabel(this);
    DateLabel->SetName("DateLabel");
    DateLabel->SetCaption("New Due Date:");
    DatePicker = new TDateTimePicker(this);
    DatePicker->SetName("DatePicker");
    DatePicker->SetKind(TDateTimeKind::dtkDate);
    TimePicker = new TDateTimePicker(this);
    TimePicker->SetName("TimePicker");
    TimePicker->SetKind(TDateTimeKind::dtkTime);
    DateLabel->SetFocusControl(DatePicker);
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("Save");
    SaveButton->SetDefault(true);
    SaveButton->OnClick = [this](TObject*) { SaveButtonClick(); };
    CancelButton = NewCancelButton(this);

    auto& column = SetColumnLayout();
    auto& row = column.AddRow();
    row.Add(DateLabel);
    row.Add(DatePicker);
    row.Add(TimePicker);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);

    // The mode changes only the label and the help contexts; any other mode keeps "New Due Date:".
    // Both pickers work the same way in either case.
    if (mode == kExpirationDateMode) {
        DateLabel->SetCaption(ItemUpdateText("TChangeDateForm", "NewExpirationDateString", "New Expiration Date:"));
        SetHelpContext(3763);
        SaveButton->SetHelpContext(60);
        CancelButton->SetHelpContext(59);
        DatePicker->SetHelpContext(3764);
        TimePicker->SetHelpContext(3765);
    }
    // Enter in either picker is the default button's: Save.
    SetDateTime(value);
}

void TChangeDateForm::SetDateTime(TDateTime value)
{
    if (value > 0) {
        DatePicker->SetDateTime(value);
        TimePicker->SetDateTime(value);
    } else {
        TimePicker->SetDateTime(Now());
    }
}

TDateTime TChangeDateForm::GetDateTime() const
{
    const TDateTime time = TimePicker->GetDateTime();
    // The whole part of a TDateTime is the day and the fraction is the time of day. Each picker
    // may hold both parts, so the unwanted one is cut off: 45000.75 in the date picker and
    // 45210.25 in the time picker give 45000 + 0.25 = 45000.25.
    return std::floor(DatePicker->GetDateTime()) + (time - std::floor(time));
}

void TChangeDateForm::SaveButtonClick()
{
    // The question is asked only for a past value. Any answer but OK returns without a modal
    // result, so the dialog stays open for another choice.
    if (GetDateTime() < Now() &&
        MessageDlg(ItemUpdateText("TChangeDateForm", "InvalidDateTime",
                                  "You have selected a date and time that is in the past."),
                   TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk)
        return;
    SetModalResult(mrOk);
}

}  // namespace halvex
