#pragma once
// A month calendar whose days can be marked (shown in bold), the system's
// month calendar with day states: one month at a time, the arrow keys move
// the chosen day (Page Up and Page Down the month), a click chooses a day.
// The window hands the marks of the months it is asked for.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controls.h"
#include "utilities/date_time.h"

namespace halvex::ui {

class TMonthCalendar : public TControl {
public:
    explicit TMonthCalendar(TComponent* owner);
    ~TMonthCalendar() override;

    // The chosen day (whole days). Setting it from the program fires no
    // OnChange; a day before the minimum date is raised to it.
    TDateTime GetDate() const;
    void SetDate(TDateTime day);
    // Earlier days cannot be chosen; 0: no limit.
    void SetMinDate(TDateTime day);
    TDateTime GetMinDate() const;

    // The month on the page shown (1..12) and its year.
    int GetShownMonth() const;
    int GetShownYear() const;

    // Marks the days of one month (day 1 at index 0); the months not given
    // keep their marks. ClearMarks unmarks every day.
    void SetMonthMarks(int year, int month, const std::vector<bool>& marked);
    void ClearMarks();
    bool IsMarked(TDateTime day) const;

    // The user chose a day (by key or mouse).
    TNotifyEvent OnChange;
    // The page turned to another month: the window may hand its marks.
    std::function<void(TObject* sender, int year, int month)> OnGetMonthInfo;

private:
    struct TMarks;
    std::unique_ptr<TMarks> marks_;
    TDateTime minDate_ = 0;
};

}  // namespace halvex::ui
