/*
 * Shows the settings held in TTarvikGlobals for editing and writes them back when OK finds the
 * station acceptable. The constructor makes the controls and connects the clicks; BeforeShow fills
 * the controls anew at each showing, so what was typed before a Cancel is gone the next time. The
 * check box stands for whether a preset time exists, and a stored 0 means there is none.
 */
#include "offline/config_dialog.h"

#include <cmath>

#include "offline/dialog_layout.h"
#include "offline/tarvik_globals.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/station_files.h"

namespace halvex::tarvik {

TConfigDlg::TConfigDlg(ui::TComponent* owner, TTarvikGlobals& globals) : TForm(owner), globals_(globals) {
    SetName("ConfigDlg");
    SetCaption("Configuration");

    SettingsGroup = new ui::TGroupBox(this);
    SettingsGroup->SetName("SettingsGroup");
    SettingsGroup->SetCaption("System Settings");
    StationEdit = new ui::TEdit(this);
    StationEdit->SetName("StationEdit");
    StationLabel = FieldLabel(*this, "StationLabel", "&Station ID:", StationEdit);
    SelectTimeCheck = new ui::TCheckBox(this);
    SelectTimeCheck->SetName("SelectTimeCheck");
    SelectTimeCheck->SetCaption("Check-out Select &Time:");
    MakeTimeAndDatePickers(*this, TimePicker, DateLabel, DatePicker);
    WorkDirEdit = new ui::TEdit(this);
    WorkDirEdit->SetName("WorkDirEdit");
    WorkDirLabel = FieldLabel(*this, "WorkDirLabel", "&Work Directory:", WorkDirEdit);

    auto& fields = SettingsGroup->SetFormLayout();
    fields.AddRow(StationLabel, StationEdit);
    auto& when = fields.AddBoxRow(SelectTimeCheck);
    when.Add(TimePicker);
    when.Add(DateLabel);
    when.Add(DatePicker, 1);
    fields.AddRow(WorkDirLabel, WorkDirEdit);
    // This call makes OKBtn and CancelBtn, so it has to come before OKBtn gets its click handler.
    LayOutGroupDialog(*this, SettingsGroup, OKBtn, CancelBtn);

    SelectTimeCheck->OnClick = [this](ui::TObject*) { EnablePickers(); };
    OKBtn->OnClick = [this](ui::TObject*) { OKClick(); };
}

void TConfigDlg::BeforeShow() {
    StationEdit->SetText(globals_.GetText(tiStation));
    const TDateTime preset = globals_.GetDateTime(tiSelectedDateTime);
    const TDateTime shown = preset != 0 ? preset : Now();
    SelectTimeCheck->SetChecked(preset != 0);
    // The whole part of a TDateTime is the day and the fraction the time: 45296.75 sets the date
    // 45296 and the time 0.75, which is 18:00.
    TimePicker->SetTime(shown - std::floor(shown));
    DatePicker->SetDate(std::floor(shown));
    EnablePickers();
    WorkDirEdit->SetText(globals_.GetText(tiWorkFolder));
    StationEdit->SetFocus();
}

void TConfigDlg::EnablePickers() {
    TimePicker->SetEnabled(SelectTimeCheck->GetChecked());
    DatePicker->SetEnabled(SelectTimeCheck->GetChecked());
}

void TConfigDlg::OKClick() {
    const std::string station = StationEdit->GetText();
    if (station.empty() || !IsValidStationId(station)) {
        ui::MessageDlg(station.empty() ? kStationMissingMessage : kStationRefusedMessage, ui::TMsgDlgType::mtWarning,
                       ui::mbOK);
        StationEdit->SetFocus();
        return;
    }
    globals_.SetText(tiStation, station);
    TDateTime preset = 0;
    if (SelectTimeCheck->GetChecked()) {
        const TDateTime time = TimePicker->GetTime();
        // Each picker gives only its own half, whatever else its value carries: a date of 45296.3
        // and a time of 2.75 are stored as 45296.75.
        preset = std::floor(DatePicker->GetDate()) + (time - std::floor(time));
    }
    globals_.SetDateTime(tiSelectedDateTime, preset);
    globals_.SetText(tiWorkFolder, WorkDirEdit->GetText());
    SetModalResult(ui::mrOk);
}

}  // namespace halvex::tarvik
