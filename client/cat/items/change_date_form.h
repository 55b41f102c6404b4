#pragma once
// "Change Date": a new due date (or, in mode 16, a new expiration date) and
// time; a date-time in the past is taken only when staff confirm it.

#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TDateTimePicker;
class TLabel;
}  // namespace ui

class TChangeDateForm : public THalvexForm {
public:
    static constexpr int kExpirationDateMode = 16;

    TChangeDateForm(ui::TComponent* owner, int mode, TDateTime value);

    // Above 0: both pickers; else the date stays and the time is now.
    void SetDateTime(TDateTime value);
    // The date of the date picker and the time of the time picker.
    TDateTime GetDateTime() const;
    void SaveButtonClick();
    int GetMode() const { return mode_; }

    ui::TLabel* DateLabel;
    ui::TDateTimePicker* DatePicker;
    ui::TDateTimePicker* TimePicker;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;

private:
    int mode_;
};

}  // namespace halvex
