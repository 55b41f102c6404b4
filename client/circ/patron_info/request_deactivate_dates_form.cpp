/*
 * Shows a dialog for the start and the optional end of a request's suspension and hands each back
 * as one date-time value. Date and time of day are picked in separate controls; Combine joins them
 * whenever a getter is called, so the pickers hold the only copy and the getters need a living
 * form. Save goes through CheckDates, which uses the same getters, and sets mrOk only when that
 * passes.
 */
#include "client/circ/patron_info/request_deactivate_dates_form.h"

#include <cmath>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// Takes the whole days from date and the day fraction from time, so a time of day in the first or
// a day in the second has no effect. For 45000.75 and 45010.25 the result is 45000 + 0.25 =
// 45000.25.
TDateTime Combine(TDateTime date, TDateTime time)
{
    return std::floor(date) + (time - std::floor(time));
}

}  // namespace

TRequestDeactivateDatesForm::TRequestDeactivateDatesForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("RequestDeactivateDatesForm");
    SetCaption("Add Suspension Dates");
    SetHelpContext(2483);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    UserInstructions = new TLabel(this);
    UserInstructions->SetName("UserInstructions");
    UserInstructions->SetCaption(
        "Please select a start date/time for the request suspension. An ending date/time is optional.");
    UserInstructions->SetWordWrap(true);
    StartDateLabel = new TLabel(this);
    StartDateLabel->SetName("StartDateLabel");
    StartDateLabel->SetCaption("Start Date:");
    StartDate = new TDateTimePicker(this);
    StartDate->SetName("StartDate");
    StartTime = new TDateTimePicker(this);
    StartTime->SetName("StartTime");
    StartTime->SetKind(TDateTimeKind::dtkTime);
    StartDateLabel->SetFocusControl(StartDate);
    EndGroup = new TGroupBox(this);
    EndGroup->SetName("EndGroup");
    UseEndDateCheckBox = new TCheckBox(this);
    UseEndDateCheckBox->SetName("UseEndDateCheckBox");
    UseEndDateCheckBox->SetCaption("Use End Date");
    EndDateLabel = new TLabel(this);
    EndDateLabel->SetName("EndDateLabel");
    EndDateLabel->SetCaption("End Date:");
    EndDate = new TDateTimePicker(this);
    EndDate->SetName("EndDate");
    EndTime = new TDateTimePicker(this);
    EndTime->SetName("EndTime");
    EndTime->SetKind(TDateTimeKind::dtkTime);
    SaveBtn = new TButton(this);
    SaveBtn->SetName("SaveBtn");
    SaveBtn->SetCaption("Save");
    SaveBtn->SetDefault(true);
    // Save has no modal result of its own, as a refused check must leave the dialog open. Cancel
    // carries mrCancel and skips the check.
    SaveBtn->OnClick = [this](TObject*) {
        if (CheckDates()) SetModalResult(mrOk);
    };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    CancelBtn->SetModalResult(mrCancel);

    // One clock reading fills both time pickers, so the preset end lies a day after the preset
    // start and passes CheckDates.
    const TDateTime now = Now();
    StartDate->SetDate(Date() - 1);
    StartTime->SetTime(now);
    EndDate->SetDate(Date());
    EndTime->SetTime(now);
    const auto followCheck = [this]() {
        const bool on = UseEndDateCheckBox->GetChecked();
        EndDateLabel->SetEnabled(on);
        EndDate->SetEnabled(on);
        EndTime->SetEnabled(on);
    };
    // The handler holds its own copy of followCheck, because the local one ends with the
    // constructor.
    UseEndDateCheckBox->OnClick = [followCheck](TObject*) { followCheck(); };
    // No click has happened yet, so the end controls get their first state here.
    followCheck();

    auto& column = SetColumnLayout();
    column.Add(UserInstructions);
    auto& start = column.AddRow();
    start.Add(StartDateLabel);
    start.Add(StartDate);
    start.Add(StartTime);
    auto& group = EndGroup->SetColumnLayout();
    group.Add(UseEndDateCheckBox);
    auto& end = group.AddRow();
    end.Add(EndDateLabel);
    end.Add(EndDate);
    end.Add(EndTime);
    column.Add(EndGroup);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(SaveBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(StartDate);
}

TDateTime TRequestDeactivateDatesForm::GetStartDateTime() const
{
    return Combine(StartDate->GetDate(), StartTime->GetTime());
}

TDateTime TRequestDeactivateDatesForm::GetEndDateTime() const
{
    // Unticked, the end pickers keep their values, but the result is 0, to be read as no end.
    return UseEndDateCheckBox->GetChecked() ? Combine(EndDate->GetDate(), EndTime->GetTime()) : 0;
}

bool TRequestDeactivateDatesForm::CheckDates()
{
    // Equal values are refused as well. The box is tested first because the 0 of a missing end
    // would fail the comparison.
    if (UseEndDateCheckBox->GetChecked() && !(GetStartDateTime() < GetEndDateTime())) {
        MessageDlg("The end date/time must occur after the start date/time.", TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

}  // namespace halvex
