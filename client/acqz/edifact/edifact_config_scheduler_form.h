#pragma once
// "Scheduler": when a vendor's server-side EDI job runs. It edits the
// timing of a scheduler record; the vendor save later gives the record its
// command line and stores it.

#include <string>

#include "client/acqz/shared/scheduler_record.h"
#include "client/shell/halvex_form.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMessageString;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TUpDown;
}  // namespace ui

// "Edifact Orders" and the others after "Scheduling:"; "Invalid Job Type"
// for a program outside the five.
std::string ScheduledJobCaption(const std::string& program);

class TSchedulingForm : public THalvexForm {
public:
    explicit TSchedulingForm(ui::TComponent* owner);

    // Modal. After OK the edited record: the given one, edited in place, or
    // a new one that created then owns; after Cancel the given one as it
    // was (nullptr when none was given).
    static TSchedulerRecord* Schedule(TSchedulerRecord* record, const std::string& program,
                                      TPartialPtr<TSchedulerRecord>& created);

    // The controls from the record, or the defaults for a new job.
    void Load(TSchedulerRecord* record, const std::string& program);
    // Enables the window and day controls for minutes and hours.
    void UnitChange();
    // Builds the timing; false (and the dialog stays) on a refused value.
    bool Store();
    TSchedulerRecord* GetRecord() const { return record_; }

    ui::TLabel* JobLabel;
    ui::TDateTimePicker* StartDatePicker;
    ui::TDateTimePicker* StartTimePicker;
    ui::TEdit* IntervalEdit;
    ui::TComboBox* UnitCombo;
    ui::TGroupBox* BetweenGroup;
    ui::TDateTimePicker* WindowStartPicker;
    ui::TLabel* AndLabel;
    ui::TDateTimePicker* WindowEndPicker;
    ui::TGroupBox* DaysGroup;
    ui::TCheckBox* DayBoxes[7];
    ui::TEdit* TriesEdit;
    ui::TUpDown* TriesUpDown;
    ui::TEdit* EmailEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

    TMessageString* EnterInterval;
    TMessageString* EnterTries;
    TMessageString* InvalidEmail;

private:
    std::string Message(const TMessageString* text) const;

    TSchedulerRecord* record_ = nullptr;
    TPartialPtr<TSchedulerRecord> own_;
    std::string program_;
};

}  // namespace halvex
