#pragma once
// "Patron Editor": a patron who registers while the server cannot be
// reached. Save appends the patron's record to the station's new-patron
// file (new_patron_record.h) and records a "New Patron" transaction.

#include <string>

#include "offline/new_patron_record.h"
#include "platform/ui/forms.h"

namespace halvex::ui {
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMemo;
class TPanel;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TMainForm;

class TPatEditorDlg : public ui::TForm {
public:
    TPatEditorDlg(ui::TComponent* owner, TMainForm& mainForm);

    // The record of what the window holds, dated today.
    std::string BuildRecord() const;
    std::string GetPatronNumber() const;
    // "Patron: " and the patron number.
    std::string GetDisplayText() const;
    // What the window holds.
    TNewPatron GetPatron() const;

    ui::TComboBox* NameKindCombo;
    ui::TPanel* PersonalPage;
    ui::TLabel* LastLabel;
    ui::TEdit* LastEdit;
    ui::TLabel* FirstLabel;
    ui::TEdit* FirstEdit;
    ui::TLabel* MiddleLabel;
    ui::TEdit* MiddleEdit;
    ui::TPanel* CorporatePage;
    ui::TLabel* CorporateLabel;
    ui::TEdit* CorporateEdit;
    ui::TGroupBox* AdditionalGroup;
    ui::TLabel* PatronNumberLabel;
    ui::TEdit* PatronNumberEdit;
    ui::TLabel* PatronTypeLabel;
    ui::TComboBox* PatronTypeCombo;
    ui::TLabel* AlternateIdLabel;
    ui::TEdit* AlternateIdEdit;
    ui::TLabel* HomeLibraryLabel;
    ui::TComboBox* HomeLibraryCombo;
    ui::TGroupBox* AddressGroup;
    ui::TMemo* AddressMemo;
    ui::TLabel* CityLabel;
    ui::TEdit* CityEdit;
    ui::TLabel* StateLabel;
    ui::TEdit* StateEdit;
    ui::TLabel* CountryLabel;
    ui::TEdit* CountryEdit;
    ui::TLabel* ZipLabel;
    ui::TEdit* ZipEdit;
    ui::TLabel* PhoneLabel;
    ui::TEdit* PhoneEdit;
    ui::TButton* SaveBtn;
    ui::TButton* CancelBtn;

    void BeforeShow() override;

private:
    ui::TEdit* AddEdit(const char* name);
    void ShowNamePage();
    void UpdateSave();
    void SaveClick();

    TMainForm& mainForm_;
};

}  // namespace halvex::tarvik
