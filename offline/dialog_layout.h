#pragma once
// What Tarvik's dialogs share: a labelled field, the time and date pickers,
// and a group above OK (Enter) and Cancel (Esc) at the bottom right.

#include <string>

#include "platform/ui/dialogs.h"

namespace halvex::ui {
class TButton;
class TControl;
class TDateTimePicker;
class TForm;
class TGroupBox;
class TLabel;
}  // namespace halvex::ui

namespace halvex::tarvik {

// A label whose accelerator focuses `field`.
ui::TLabel* FieldLabel(ui::TForm& form, const std::string& name, const std::string& caption, ui::TControl* field);

// The time and date pickers of a row that sets when something happens, with
// the date's "Date:" label; the caller lays them out.
void MakeTimeAndDatePickers(ui::TForm& form, ui::TDateTimePicker*& time, ui::TLabel*& dateLabel,
                            ui::TDateTimePicker*& date);

// Makes OK and Cancel (which ends the dialog with mrCancel) and lays the
// form out; OK's click is the caller's.
void LayOutGroupDialog(ui::TForm& form, ui::TGroupBox* group, ui::TButton*& ok, ui::TButton*& cancel);

// A message box from a window beside the others: afterwards the keyboard
// goes back to `control`, also where no window manager hands it back.
ui::TModalResult MessageFromWindow(ui::TControl& control, const std::string& text, ui::TMsgDlgType type,
                                   ui::TMsgDlgButtons buttons = ui::mbOK);

}  // namespace halvex::tarvik
