#pragma once
// "Binding Confirmation - QEL": the send and due dates a list goes to the
// binder with, and whether the list prints on save. Save keeps the two
// dates and ends with OK; Cancel ends without.

#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
}  // namespace ui

class TBindConfirmationForm : public THalvexForm {
public:
    explicit TBindConfirmationForm(ui::TComponent* owner);

    void SetSentDate(TDateTime date);
    void SetDueDate(TDateTime date);
    TDateTime GetSentDate() const { return sentDate_; }
    TDateTime GetDueDate() const { return dueDate_; }
    bool GetPrintList() const;
    void SaveButtonClick();

    ui::TDateTimePicker* SentDatePicker;
    ui::TDateTimePicker* DueDatePicker;
    ui::TCheckBox* PrintListCheckBox;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

private:
    TDateTime sentDate_ = 0;
    TDateTime dueDate_ = 0;
};

}  // namespace halvex
