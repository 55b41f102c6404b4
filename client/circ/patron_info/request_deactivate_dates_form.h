#pragma once
// "Add Suspension Dates": when a request stops being active, and optionally
// when it starts again.

#include "client/shell/halvex_form.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
}  // namespace ui

class TRequestDeactivateDatesForm : public THalvexForm {
public:
    explicit TRequestDeactivateDatesForm(ui::TComponent* owner);

    // The start date with the start time's time of day.
    TDateTime GetStartDateTime() const;
    // 0 without "Use End Date".
    TDateTime GetEndDateTime() const;
    // Save: refused (with the reason) when the end is not after the start.
    bool CheckDates();

    ui::TLabel* UserInstructions = nullptr;
    ui::TLabel* StartDateLabel = nullptr;
    ui::TDateTimePicker* StartDate = nullptr;
    ui::TDateTimePicker* StartTime = nullptr;
    ui::TGroupBox* EndGroup = nullptr;
    ui::TCheckBox* UseEndDateCheckBox = nullptr;
    ui::TLabel* EndDateLabel = nullptr;
    ui::TDateTimePicker* EndDate = nullptr;
    ui::TDateTimePicker* EndTime = nullptr;
    ui::TButton* SaveBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
};

}  // namespace halvex
