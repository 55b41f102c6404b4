#pragma once
// "Login for Station: <station>": names the operator and the location of
// the transactions that follow. There is no password; the user name is
// checked against nothing. OK offers to clear the station's files, sets
// the operator and location, and records a log-in.

#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TMainForm;
class TTarvikGlobals;

class TTarvikLoginDlg : public ui::TForm {
public:
    TTarvikLoginDlg(ui::TComponent* owner, TTarvikGlobals& globals, TMainForm& mainForm);

    ui::TGroupBox* LoginGroup;
    ui::TLabel* UserLabel;
    ui::TEdit* UserEdit;
    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationCombo;
    ui::TButton* OKBtn;
    ui::TButton* CancelBtn;

    void BeforeShow() override;

private:
    void UpdateOK();
    void OKClick();

    TTarvikGlobals& globals_;
    TMainForm& mainForm_;
};

}  // namespace halvex::tarvik
