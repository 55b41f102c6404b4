#pragma once
// "Configuration": the station, the preset check-out time and the work
// folder. OK stores them through the settings in that order (a new station
// offers to clear its files); a station that is empty or could not name a
// file is refused and the dialog stays open.

#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TTarvikGlobals;

inline constexpr const char* kStationMissingMessage =
    "Enter a Station ID: the station names the transaction file of this workstation.";
inline constexpr const char* kStationRefusedMessage =
    "A Station ID may hold only letters, digits, \"_\" and \"-\", at most 20 of them: it becomes part of the name "
    "of the transaction file.";

class TConfigDlg : public ui::TForm {
public:
    TConfigDlg(ui::TComponent* owner, TTarvikGlobals& globals);

    ui::TGroupBox* SettingsGroup;
    ui::TLabel* StationLabel;
    ui::TEdit* StationEdit;
    ui::TCheckBox* SelectTimeCheck;
    ui::TDateTimePicker* TimePicker;
    ui::TLabel* DateLabel;
    ui::TDateTimePicker* DatePicker;
    ui::TLabel* WorkDirLabel;
    ui::TEdit* WorkDirEdit;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    void BeforeShow() override;

private:
    void EnablePickers();
    void OKClick();

    TTarvikGlobals& globals_;
};

}  // namespace halvex::tarvik
