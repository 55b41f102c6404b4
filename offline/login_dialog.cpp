/*
 * Builds the login dialog and hands what the operator enters to the shared globals. The change
 * events of both fields lead to UpdateOK, which keeps OK disabled until there is a user name and a
 * location. OKClick stores the two in the globals before it has the main form record the log-in,
 * because LogTransaction reads them from there and takes neither as an argument.
 */
#include "offline/login_dialog.h"

#include "offline/dialog_layout.h"
#include "offline/field_guard.h"
#include "offline/main_form.h"
#include "offline/tarvik_globals.h"
#include "offline/transaction_texts.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {

TTarvikLoginDlg::TTarvikLoginDlg(ui::TComponent* owner, TTarvikGlobals& globals, TMainForm& mainForm)
    : TForm(owner), globals_(globals), mainForm_(mainForm) {
    SetName("TarvikLoginDlg");
    SetCaption("Login for Station:");

    LoginGroup = new ui::TGroupBox(this);
    LoginGroup->SetName("LoginGroup");
    LoginGroup->SetCaption("Login Information");
    UserEdit = new ui::TEdit(this);
    UserEdit->SetName("UserEdit");
    KeepRefusedCharactersOut(*UserEdit);
    UserLabel = FieldLabel(*this, "UserLabel", "&Username:", UserEdit);
    LocationCombo = new ui::TComboBox(this);
    LocationCombo->SetName("LocationCombo");
    LocationCombo->SetStyle(ui::TComboBoxStyle::csDropDownList);
    LocationCombo->SetDropDownCount(5);
    for (const std::string& name : globals_.GetLocationNames()) LocationCombo->GetItems().Add(name);
    LocationLabel = FieldLabel(*this, "LocationLabel", "&Location:", LocationCombo);
    auto& fields = LoginGroup->SetFormLayout();
    fields.AddRow(UserLabel, UserEdit);
    fields.AddRow(LocationLabel, LocationCombo);
    LayOutGroupDialog(*this, LoginGroup, OKBtn, CancelBtn);
    OKBtn->SetEnabled(false);

    UserEdit->OnChange = [this](ui::TObject*) { UpdateOK(); };
    LocationCombo->OnChange = [this](ui::TObject*) { UpdateOK(); };
    OKBtn->OnClick = [this](ui::TObject*) { OKClick(); };
}

void TTarvikLoginDlg::BeforeShow() {
    SetCaption("Login for Station: " + globals_.GetText(tiStation));
    UserEdit->SetFocus();
    // With no locations the index is -1, so nothing is chosen and UpdateOK leaves OK disabled.
    LocationCombo->SetItemIndex(LocationCombo->GetItems().GetCount() > 0 ? 0 : -1);
    UserEdit->SetText(globals_.GetText(tiUserName));
    // Called outright, so that OK is right even if setting the fields from code raises no change
    // event.
    UpdateOK();
}

void TTarvikLoginDlg::UpdateOK() {
    OKBtn->SetEnabled(!UserEdit->GetText().empty() && !LocationCombo->GetText().empty());
}

void TTarvikLoginDlg::OKClick() {
    if (!OKBtn->GetEnabled()) return;
    // Clearing comes before the log-in is recorded, so that the new line is not among what gets
    // cleared.
    globals_.ClearStationFiles();
    globals_.SetText(tiLocation, LocationCombo->GetText());
    globals_.SetText(tiUserName, UserEdit->GetText());
    mainForm_.LogTransaction(ttLogIn, "", "");
    SetModalResult(ui::mrOk);
}

}  // namespace halvex::tarvik
