#pragma once
// The date-and-time range of the acquisitions audit trail and transaction
// log windows: "Use Dates/Time:" enables the two dates and the two times
// (each time with its own box); Search checks that the range does not end
// before it begins, and the owning window searches only when DatesValid.

#include "platform/ui/forms.h"
#include "utilities/date_time.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
}  // namespace ui

class TAcqSearchFiltersFrame : public ui::TFrame {
public:
    explicit TAcqSearchFiltersFrame(ui::TComponent* owner);

    // Sets DatesValid; a wrong range is told ("BeginDateGreater").
    void SearchButtonClick();
    void UseDateTimeCheckboxClick();
    // 0 without "Use Dates/Time:"; the start date with its time when ticked.
    TDateTime GetStartDateTime() const;
    // 0 without "Use Dates/Time:"; the end date with its time when ticked,
    // else to the day's last second.
    TDateTime GetEndDateTime() const;

    bool DatesValid = true;
    ui::TGroupBox* FiltersGroupBox;
    ui::TLabel* FromDateLabel;
    ui::TLabel* ToDateLabel;
    ui::TCheckBox* UseDateTimeCheckbox;
    ui::TDateTimePicker* DateBegin;
    ui::TDateTimePicker* DateEnd;
    ui::TDateTimePicker* TimeBegin;
    ui::TDateTimePicker* TimeEnd;
    ui::TButton* SearchButton;
    ui::TButton* CloseButton;
};

}  // namespace halvex
