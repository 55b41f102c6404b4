/*
 * Builds the controls that dialogs have in common, with the form as the owner of each. New
 * controls go back to the caller as a return value or through pointer references, so a dialog's
 * members for them can be used only after the call.
 */
#include "offline/dialog_layout.h"

#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {

ui::TLabel* FieldLabel(ui::TForm& form, const std::string& name, const std::string& caption, ui::TControl* field) {
    auto* label = new ui::TLabel(&form);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetFocusControl(field);
    return label;
}

void MakeTimeAndDatePickers(ui::TForm& form, ui::TDateTimePicker*& time, ui::TLabel*& dateLabel,
                            ui::TDateTimePicker*& date) {
    time = new ui::TDateTimePicker(&form);
    time->SetName("TimePicker");
    time->SetKind(ui::TDateTimeKind::dtkTime);
    date = new ui::TDateTimePicker(&form);
    date->SetName("DatePicker");
    date->SetKind(ui::TDateTimeKind::dtkDate);
    // The date picker must exist by now, since the label keeps it as the control to focus.
    dateLabel = FieldLabel(form, "DateLabel", "&Date:", date);
}

void LayOutGroupDialog(ui::TForm& form, ui::TGroupBox* group, ui::TButton*& ok, ui::TButton*& cancel) {
    form.SetPosition(ui::TPosition::poScreenCenter);
    form.SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    ok = new ui::TButton(&form);
    ok->SetName("OKBtn");
    ok->SetCaption("OK");
    ok->SetDefault(true);
    cancel = new ui::TButton(&form);
    cancel->SetName("CancelBtn");
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(ui::mrCancel);

    auto& column = form.SetColumnLayout();
    column.Add(group);
    auto& buttons = column.AddRow();
    // The stretch goes in first and takes the spare width, which pushes both buttons to the right.
    buttons.AddStretch();
    buttons.Add(ok);
    buttons.Add(cancel);
}

ui::TModalResult MessageFromWindow(ui::TControl& control, const std::string& text, ui::TMsgDlgType type,
                                   ui::TMsgDlgButtons buttons) {
    const ui::TModalResult result = ui::MessageDlg(text, type, buttons);
    // The form may have been hidden while the message was open, so the focus is set only if the
    // form is still visible and the control can take it.
    if (ui::TForm* form = control.GetParentForm(); form && form->GetVisible() && control.CanFocus()) control.SetFocus();
    return result;
}

}  // namespace halvex::tarvik
