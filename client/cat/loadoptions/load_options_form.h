#pragma once
// "Load Options": the user's record-load options (settings section
// "LoadOptions") on five pages: the general ones and those of bibliographic
// (with community information), authority, holdings and patron records.
// Each option is a check box (in force or not) beside its value. OK checks
// the options against each other, says at once what does not fit and saves
// them group by group; a page's "Save To File..." writes its options as the
// line of a local options file for a batch. Command 330 shows it modally
// (ExecuteLoadOptions).

#include <memory>
#include <string>
#include <vector>

#include "client/cat/load_options.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
class TRecordStatesParameter;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TControl;
class TEdit;
class TListBox;
class TPageControl;
class TTabSheet;
}  // namespace ui

class TLoadOptionsForm : public THalvexForm {
public:
    explicit TLoadOptionsForm(ui::TComponent* owner);
    ~TLoadOptionsForm() override;

    void FormCreate();
    void FormShow();
    void OkButtonClick();
    void FormCloseQuery(bool& canClose);
    // The check box of an option was clicked (or set by the program).
    void OptionCheckBoxClick(ui::TCheckBox* box);
    // The list boxes' Add, Edit and Delete of the three pages.
    void AddTestClick(ui::TListBox* tests);
    void EditTestClick(ui::TListBox* tests);
    void DeleteTestClick(ui::TListBox* tests);
    void AddMergeClick(ui::TListBox* merges);
    void EditMergeClick(ui::TListBox* merges);
    void DeleteMergeClick(ui::TListBox* merges);
    // A local options file chosen for the edit.
    void SelectLocalOptionFile(ui::TEdit* edit);
    // The line of the button's page, from the controls as they stand.
    void SaveToFileClick(ui::TButton* button);

    // Empty when the options fit together; else every failed check's
    // message, joined by blanks.
    std::string CheckOptions() const;
    // The options as the controls hold them.
    TLoadOptionValues GetControlValues() const;
    bool IsModified() const { return modified_; }

    ui::TPageControl* LoadOptionsPageControl;
    ui::TTabSheet* GeneralTabSheet;
    ui::TTabSheet* BibliographicTabSheet;
    ui::TTabSheet* AuthorityTabSheet;
    ui::TTabSheet* HoldingsTabSheet;
    ui::TTabSheet* PatronTabSheet;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;

    // General
    ui::TCheckBox* CharSetCheckBox;
    ui::TComboBox* CharacterSetComboBox;
    ui::TCheckBox* DateEnteredFlagCheckBox;
    ui::TComboBox* DateEnteredFlagComboBox;
    ui::TCheckBox* LoadOptionsFileCheckBox;
    ui::TEdit* LoadOptionsFileEdit;
    ui::TCheckBox* RecordStateCheckBox;
    ui::TComboBox* RecordStateComboBox;
    // Bibliographic (and Community Info)
    ui::TCheckBox* BibCreateItemsCheckBox;
    ui::TComboBox* BibCreateItemsComboBox;
    ui::TCheckBox* BibHalvex949LabelCheckBox;
    ui::TCheckBox* BibDatabaseActionCheckBox;
    ui::TComboBox* BibDatabaseActionComboBox;
    ui::TCheckBox* BibShelfLocationCheckBox;
    ui::TEdit* BibShelfLocationEdit;
    ui::TCheckBox* BibItemClassCheckBox;
    ui::TEdit* BibItemClassEdit;
    ui::TCheckBox* BibDuplicateTestsCheckBox;
    ui::TListBox* BibDuplicateTestsListBox;
    ui::TButton* BibDuplicateTestsAddBtn;
    ui::TButton* BibDuplicateTestsEditBtn;
    ui::TButton* BibDuplicateTestsDeleteBtn;
    ui::TCheckBox* BibMergesCheckBox;
    ui::TListBox* BibMergesListBox;
    ui::TButton* BibMergesAddBtn;
    ui::TButton* BibMergesEditBtn;
    ui::TButton* BibMergesDeleteBtn;
    ui::TCheckBox* BibNonDuplActionCheckBox;
    ui::TComboBox* BibNonDuplActionComboBox;
    ui::TCheckBox* BibFRBRSplittingCheckBox;
    ui::TCheckBox* BibLoadOptionsFileCheckBox;
    ui::TEdit* BibLoadOptionsFileEdit;
    ui::TCheckBox* BibValidateOnlyCheckBox;
    ui::TComboBox* BibValidateOnlyComboBox;
    ui::TCheckBox* BibMove880DataToNormalTagsCheckbox;
    ui::TCheckBox* BibLocalOptionsFileCheckBox;
    ui::TEdit* BibLocalOptionsFileEdit;
    ui::TButton* SelectLocalBibOptionFileButton;
    ui::TButton* SaveToFileBibButton;
    // Authority
    ui::TCheckBox* AuthorityDatabaseActionCheckBox;
    ui::TComboBox* AuthorityDatabaseActionComboBox;
    ui::TCheckBox* HeadingTypeCheckBox;
    ui::TComboBox* HeadingTypeComboBox;
    ui::TCheckBox* BlindReferencesCheckBox;
    ui::TComboBox* BlindReferencesComboBox;
    ui::TCheckBox* AuthDuplicateTestsCheckBox;
    ui::TListBox* AuthDuplicateTestsListBox;
    ui::TButton* AuthDuplicateTestsAddBtn;
    ui::TButton* AuthDuplicateTestsEditBtn;
    ui::TButton* AuthDuplicateTestsDeleteBtn;
    ui::TCheckBox* AuthMergesCheckBox;
    ui::TListBox* AuthMergesListBox;
    ui::TButton* AuthMergesAddBtn;
    ui::TButton* AuthMergesEditBtn;
    ui::TButton* AuthMergesDeleteBtn;
    ui::TCheckBox* AuthNonDuplActionCheckBox;
    ui::TComboBox* AuthNonDuplActionComboBox;
    ui::TCheckBox* AuthLoadOptionsFileCheckBox;
    ui::TEdit* AuthLoadOptionsFileEdit;
    ui::TCheckBox* AuthLocalOptionsFileCheckBox;
    ui::TEdit* AuthLocalOptionsFileEdit;
    ui::TButton* SelectLocalAuthOptionFileButton;
    ui::TButton* SaveToFileAuthButton;
    // Holdings
    ui::TCheckBox* HoldingsCreateitemsCheckBox;
    ui::TComboBox* HoldingsCreateItemsComboBox;
    ui::TCheckBox* HoldMigrationCheckBox;
    ui::TComboBox* HoldMigrationComboBox;
    ui::TCheckBox* HoldingsHalvex949LabelCheckBox;
    ui::TComboBox* HoldingsHalvex949LabelComboBox;
    ui::TCheckBox* HoldingsDatabaseActionCheckBox;
    ui::TComboBox* HoldingsDatabaseActionComboBox;
    ui::TCheckBox* HoldingsItemClassCheckBox;
    ui::TEdit* HoldingsItemClassEdit;
    ui::TCheckBox* HoldingsLoadOptionsFileCheckBox;
    ui::TEdit* HoldingsLoadOptionsFileEdit;
    ui::TCheckBox* HoldingsLocalOptionsFileCheckBox;
    ui::TEdit* HoldingsLocalOptionsFileEdit;
    ui::TButton* SelectLocalHoldingsOptionFileButton;
    ui::TButton* SaveToFileHoldingsButton;
    // Patron
    ui::TCheckBox* DatePatternCheckBox;
    ui::TComboBox* DatePatternComboBox;
    ui::TCheckBox* CheckDateCheckBox;
    ui::TComboBox* CheckDateComboBox;
    ui::TCheckBox* ExpirationDateCheckBox;
    ui::TEdit* ExpirationDateEdit;
    ui::TCheckBox* DeleteDateCheckBox;
    ui::TEdit* DeleteDateEdit;
    ui::TCheckBox* PatronDuplicateTestsCheckBox;
    ui::TListBox* PatronDuplicateTestsListBox;
    ui::TButton* PatronDuplicateTestsAddBtn;
    ui::TButton* PatronDuplicateTestsEditBtn;
    ui::TButton* PatronDuplicateTestsDeleteBtn;
    ui::TCheckBox* PatronMergesCheckBox;
    ui::TListBox* PatronMergesListBox;
    ui::TButton* PatronMergesAddBtn;
    ui::TButton* PatronMergesEditBtn;
    ui::TButton* PatronMergesDeleteBtn;
    ui::TCheckBox* PatronNonDuplActionCheckBox;
    ui::TComboBox* PatronNonDuplActionComboBox;
    ui::TCheckBox* PatronLoadOptionsFileCheckBox;
    ui::TEdit* PatronLoadOptionsFileEdit;
    ui::TCheckBox* PatronLocalOptionsFileCheckBox;
    ui::TEdit* PatronLocalOptionsFileEdit;
    ui::TButton* SelectLocalPatronOptionFileButton;
    ui::TButton* SaveToFilePatronButton;

    // The window's texts are message strings of its own (AndWithSpaces,
    // the selection and check messages, the browse titles).

    // One option: its check box and value control (none for the options
    // that are a check box alone), the values of a list's entries, and the
    // buttons that go with the check box.
    struct TOptionRow {
        const TLoadOptionInfo* Info = nullptr;
        ui::TCheckBox* Check = nullptr;
        ui::TComboBox* List = nullptr;
        std::vector<int> Values;
        ui::TEdit* Edit = nullptr;
        ui::TListBox* Lines = nullptr;
        std::vector<ui::TControl*> Buttons;
    };

private:
    TOptionRow& AddRow(const char* option, ui::TCheckBox* check);
    const TOptionRow* RowOf(const ui::TControl* control) const;
    void EnableValue(TOptionRow& row, bool enable);
    void ShowLine(ui::TListBox* box, int index);
    std::string AndText() const;
    std::string Text(const char* message) const;
    // The group of the page that holds the control.
    TLoadOptionGroup GroupOf(const ui::TControl* control) const;
    void FillRecordStates();
    void Save();
    int ListValue(const TOptionRow& row) const;
    std::string StoredValue(const TOptionRow& row) const;

    std::vector<TOptionRow> rows_;
    std::unique_ptr<TRecordStatesParameter> recordStates_;
    bool modified_ = false;
};

// Command 330: the window over the main window, shown modally and freed.
void ExecuteLoadOptions();

// A date in the patron date pattern: 0 "YYYYMMDDHH24MI", 1 the month, day
// and year first; a missing hour or minute is "00", a one-character minute
// gets its "0"; characters after the twelfth are not read.
bool FitsLoadOptionDatePattern(const std::string& text, int pattern);

}  // namespace halvex
