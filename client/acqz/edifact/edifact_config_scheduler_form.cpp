/*
 * Shows a modal dialog that edits when a scheduled job runs and writes the answer into a scheduler
 * record. Schedule is the way in: it builds the form, lets Load fill the controls from the record
 * or from defaults, and returns the record after OK. The OK button runs Store, which checks the
 * typed values and then replaces the record's timing as a whole. Load and Store must agree on the
 * order of units and weekdays, since both go by index. A record made here for a new job belongs to
 * the form until Schedule hands it over.
 */
#include "client/acqz/edifact/edifact_config_scheduler_form.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/output/formatters/email_address.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

std::string ScheduledJobCaption(const std::string& program)
{
    static const std::pair<const char*, const char*> kJobs[] = {
        {kOrderTransmissionProgram, "Edifact Orders"},   {kInvoiceRetrievalProgram, "Edifact Invoices"},
        {kMARCRetrievalProgram, "MARC Order/Request"},   {kClaimTransmissionProgram, "Edifact Claims"},
        {kOrderResponseProgram, "Edifact Order Responses"},
    };
    // The names must match whole and in case. Any other program gets the fallback text, so the
    // label after "Scheduling:" is never blank.
    for (const auto& [name, caption] : kJobs)
        if (program == name) return caption;
    return "Invalid Job Type";
}

namespace {

// A whole number of at least minimum, else false.
bool ReadWholeNumber(const std::string& text, int minimum, int& value)
{
    try {
        size_t used = 0;
        // stoi stops at the first character that does not belong to the number and tells in used
        // how far it got: "15x" gives 15 with used 2 of 3, so it is refused. Empty text, or a
        // number too large for int, throws and ends in the catch. value may have been changed even
        // when the answer is false.
        value = std::stoi(text, &used);
        return used == text.size() && value >= minimum;
    } catch (const std::exception&) {
        return false;
    }
}

ui::TDateTimePicker* SchedulePicker(ui::TComponent* owner, const char* name, ui::TDateTimeKind kind)
{
    auto* picker = new ui::TDateTimePicker(owner);
    picker->SetName(name);
    picker->SetKind(kind);
    picker->SetDateMode(kind == ui::TDateTimeKind::dtkDate ? ui::TDTDateMode::dmComboBox : ui::TDTDateMode::dmUpDown);
    return picker;
}

}  // namespace

TSchedulingForm::TSchedulingForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetName("SchedulingForm");
    SetCaption("Scheduler");
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    SetPosition(ui::TPosition::poScreenCenter);
    EnterInterval = new TMessageString(this, "EnterInterval", "You must enter an interval.");
    EnterTries = new TMessageString(this, "EnterTries", "You must enter the tries as a whole number from 0.");
    InvalidEmail = new TMessageString(this, "InvalidEmail", "An invalid E-Mail address has been entered, please correct.");
    JobLabel = acq_controls::Label(this, "", "Scheduling:");
    StartDatePicker = SchedulePicker(this, "StartDatePicker", ui::TDateTimeKind::dtkDate);
    StartTimePicker = SchedulePicker(this, "StartTimePicker", ui::TDateTimeKind::dtkTime);
    IntervalEdit = new ui::TEdit(this);
    IntervalEdit->SetName("IntervalEdit");
    UnitCombo = new ui::TComboBox(this);
    UnitCombo->SetName("UnitCombo");
    UnitCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    // The position in this list is what Store saves as the interval unit and Load selects again: 0
    // for minutes up to 3 for weeks. UnitChange also relies on minutes and hours being the first
    // two, so a new unit must not go before or between them.
    for (const char* unit : {"Minutes", "Hours", "Days", "Weeks"}) UnitCombo->GetItems().Add(unit);
    UnitCombo->OnChange = [this](ui::TObject*) { UnitChange(); };
    WindowStartPicker = SchedulePicker(this, "WindowStartPicker", ui::TDateTimeKind::dtkTime);
    WindowEndPicker = SchedulePicker(this, "WindowEndPicker", ui::TDateTimeKind::dtkTime);
    // The label is given WindowEndPicker, so that picker has to exist first.
    AndLabel = acq_controls::Label(this, "", "and", WindowEndPicker);
    BetweenGroup = new ui::TGroupBox(this);
    BetweenGroup->SetName("BetweenGroup");
    BetweenGroup->SetCaption("Between the hours of:");
    {
        auto& row = BetweenGroup->SetRowLayout();
        row.Add(WindowStartPicker);
        row.Add(AndLabel);
        row.Add(WindowEndPicker);
        row.AddStretch();
    }
    DaysGroup = new ui::TGroupBox(this);
    DaysGroup->SetName("DaysGroup");
    DaysGroup->SetCaption("On");
    {
        // Monday is 0 and Sunday 6, as in Load and Store; another order here would move the ticks
        // to other days.
        static const char* const kDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                             "Friday", "Saturday", "Sunday"};
        auto& row = DaysGroup->SetRowLayout();
        for (int day = 0; day < 7; ++day) {
            DayBoxes[day] = new ui::TCheckBox(this);
            DayBoxes[day]->SetName(std::string(kDays[day]) + "CheckBox");
            DayBoxes[day]->SetCaption(kDays[day]);
            row.Add(DayBoxes[day]);
        }
    }
    TriesEdit = new ui::TEdit(this);
    TriesEdit->SetName("TriesEdit");
    TriesEdit->SetText("0");
    TriesUpDown = new ui::TUpDown(this);
    TriesUpDown->SetName("TriesUpDown");
    TriesUpDown->SetMin(0);
    TriesUpDown->SetMax(10000);
    TriesUpDown->SetAssociate(TriesEdit);
    EmailEdit = new ui::TEdit(this);
    EmailEdit->SetName("EmailEdit");
    EmailEdit->SetMinSize(260, 0);
    auto* notification = new ui::TGroupBox(this);
    notification->SetName("NotificationGroup");
    notification->SetCaption("Notification");
    {
        auto& row = notification->SetRowLayout();
        row.Add(acq_controls::Label(this, "", "Tries Before Library Notification:", TriesEdit));
        row.Add(TriesEdit);
        row.Add(TriesUpDown);
        row.Add(acq_controls::Label(this, "", "Email:", EmailEdit));
        row.Add(EmailEdit, 1);
    }
    OKButton = new ui::TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    OKButton->OnClick = [this](ui::TObject*) {
        // The dialog closes only once Store has accepted everything; a refused value leaves the
        // modal result unset.
        if (Store()) SetModalResult(ui::mrOk);
    };
    CancelButton = new ui::TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(ui::mrCancel);

    auto& column = SetColumnLayout();
    column.Add(JobLabel);
    auto& start = column.AddRow();
    start.Add(acq_controls::Label(this, "", "Start:", StartDatePicker));
    start.Add(StartDatePicker);
    start.Add(StartTimePicker);
    start.AddStretch();
    auto& every = column.AddRow();
    every.Add(acq_controls::Label(this, "", "Every", IntervalEdit));
    every.Add(IntervalEdit);
    every.Add(UnitCombo);
    every.AddStretch();
    column.Add(BetweenGroup);
    column.Add(DaysGroup);
    column.Add(notification);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
    // The interval is the one value a new job must be given.
    SetActiveControl(IntervalEdit);
}

std::string TSchedulingForm::Message(const TMessageString* text) const { return GetFormMessage(this, text); }

void TSchedulingForm::Load(TSchedulerRecord* record, const std::string& program)
{
    program_ = program;
    JobLabel->SetCaption("Scheduling: " + ScheduledJobCaption(program));
    record_ = record;
    TScheduleInformation* timing = record ? record->GetScheduleInformation() : nullptr;
    // A new job gets a record that the form owns until OK. A given record stays the caller's, and
    // one without timing shows the same defaults as a new job.
    if (!record) {
        own_ = MakePartial<TSchedulerRecord>();
        record_ = own_.get();
    }
    if (!timing) {
        const TDateTime now = Now();
        StartDatePicker->SetDateTime(now);
        StartTimePicker->SetDateTime(now);
        IntervalEdit->SetText("");
        // Hours, by position in the unit list.
        UnitCombo->SetItemIndex(1);
        WindowStartPicker->SetDateTime(Date());
        WindowEndPicker->SetDateTime(Date());
        for (ui::TCheckBox* box : DayBoxes) box->SetChecked(false);
        TriesEdit->SetText("0");
        TriesUpDown->SetPosition(0);
        EmailEdit->SetText("");
    } else {
        StartDatePicker->SetDateTime(timing->GetStartDateTime());
        // Both pickers get the full value; Store later takes the day from the first and the time
        // from the second.
        StartTimePicker->SetDateTime(timing->GetStartDateTime());
        IntervalEdit->SetText(std::to_string(timing->GetInterval()));
        UnitCombo->SetItemIndex(timing->GetIntervalUnit());
        WindowStartPicker->SetDateTime(timing->GetWindowStart());
        WindowEndPicker->SetDateTime(timing->GetWindowEnd());
        const bool days[7] = {timing->IsMonday(), timing->IsTuesday(),  timing->IsWednesday(), timing->IsThursday(),
                              timing->IsFriday(), timing->IsSaturday(), timing->IsSunday()};
        for (int day = 0; day < 7; ++day) DayBoxes[day]->SetChecked(days[day]);
        TriesEdit->SetText(std::to_string(timing->GetTriesBeforeNotification()));
        TriesUpDown->SetPosition(timing->GetTriesBeforeNotification());
        EmailEdit->SetText(timing->GetNotificationEmail());
    }
    // Must follow the setting of the unit in either branch, so that the window and day controls
    // match it.
    UnitChange();
}

void TSchedulingForm::UnitChange()
{
    // Minutes and hours are 0 and 1. Disabled controls keep their values, and Store still writes
    // them for an interval in days or weeks.
    const bool daily = UnitCombo->GetItemIndex() <= 1;
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{WindowStartPicker, AndLabel, WindowEndPicker, DaysGroup})
        control->SetEnabled(daily);
    for (ui::TCheckBox* box : DayBoxes) box->SetEnabled(daily);
}

// All three checks come before the timing is built, so a refused value leaves the record as it
// was. Each refusal puts the focus on the field concerned.
bool TSchedulingForm::Store()
{
    int interval = 0;
    // Zero or text would store a job that never recurs.
    if (!ReadWholeNumber(IntervalEdit->GetText(), 1, interval)) {
        ui::MessageDlg(Message(EnterInterval), ui::TMsgDlgType::mtError, ui::mbOK);
        IntervalEdit->SetFocus();
        return false;
    }
    int tries = 0;
    if (!ReadWholeNumber(TriesEdit->GetText(), 0, tries)) {
        ui::MessageDlg(Message(EnterTries), ui::TMsgDlgType::mtError, ui::mbOK);
        TriesEdit->SetFocus();
        return false;
    }
    if (!TEmailAddressValidator::IsValid(EmailEdit->GetText())) {
        ui::MessageDlg(Message(InvalidEmail), ui::TMsgDlgType::mtError, ui::mbOK);
        EmailEdit->SetFocus();
        return false;
    }
    auto timing = TScheduleInformation::CreateNew();
    const TDateTime today = std::floor(Date());
    // The whole part of a date-time is the day and the fraction the time, so 0.75 is 18:00. A date
    // picker at 45000.4 and a time picker at 45010.75 therefore give a start of 45000.75.
    auto timeOfDay = [](TDateTime value) { return value - std::floor(value); };
    timing->SetStartDateTime(std::floor(StartDatePicker->GetDateTime()) + timeOfDay(StartTimePicker->GetDateTime()));
    timing->SetInterval(interval);
    timing->SetIntervalUnit(UnitCombo->GetItemIndex());
    // The days held by the window pickers are dropped; both ends are put on the current day.
    timing->SetWindowStart(today + timeOfDay(WindowStartPicker->GetDateTime()));
    timing->SetWindowEnd(today + timeOfDay(WindowEndPicker->GetDateTime()));
    timing->SetMonday(DayBoxes[0]->GetChecked());
    timing->SetTuesday(DayBoxes[1]->GetChecked());
    timing->SetWednesday(DayBoxes[2]->GetChecked());
    timing->SetThursday(DayBoxes[3]->GetChecked());
    timing->SetFriday(DayBoxes[4]->GetChecked());
    timing->SetSaturday(DayBoxes[5]->GetChecked());
    timing->SetSunday(DayBoxes[6]->GetChecked());
    timing->SetTriesBeforeNotification(tries);
    timing->SetNotificationEmail(EmailEdit->GetText());
    record_->SetScheduleInformation(std::move(timing));
    record_->SetProgramName(program_);
    return true;
}

TSchedulerRecord* TSchedulingForm::Schedule(TSchedulerRecord* record, const std::string& program,
                                            TPartialPtr<TSchedulerRecord>& created)
{
    auto* form = ui::Create<TSchedulingForm>(&ui::Application());
    // Frees the form on every way out, also when an exception passes. The returned pointer is read
    // before this runs, and the record outlives the form because it is the caller's or has been
    // moved to created.
    struct TFree {
        ui::TComponent* form;
        ~TFree() { ui::TComponent::Free(form); }
    } freeing{form};
    form->Load(record, program);
    // Anything but OK gives back what was passed in; a record made by Load goes with the form.
    if (form->ShowModal() != ui::mrOk) return record;
    // own_ is set only for a new job. Moving it changes the owner but not the record's address, so
    // GetRecord still points to it.
    if (form->own_) created = std::move(form->own_);
    return form->GetRecord();
}

}  // namespace halvex
