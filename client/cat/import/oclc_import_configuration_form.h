#pragma once
// "Import Configuration": the settings of the import from an outside
// cataloguing service's export file (registry section "Cataloging"): the
// file, its character set and record format, and what becomes of each
// record (saved, opened in an editor, or only validated with the database;
// the file's name sent along, masked). The "Import Records" window opens it
// from "Configure", modally.
//
// The file name chooses for the user as it changes: ".utf8", ".5426" or
// ".marc" in it picks the character set, "-MA21-", "-UNIM-" or "-ISSN-" the
// format, and "-0." validating only; the stored settings then override
// those choices when the dialog shows. OK writes the character set as the
// decimal code of its entry (empty with none chosen) and the format as its
// position (-1 with none).
//
// Keys: the dialog opens in FileNameEdit; Tab goes on to the character set
// and format lists (letter keys choose in them), the destination buttons,
// the check boxes, OK and Cancel. Enter is OK, Esc Cancel.

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TOpenDialog;
class TRadioButton;
}  // namespace ui

class TOCLCImportConfigurationForm : public THalvexForm {
public:
    explicit TOCLCImportConfigurationForm(ui::TComponent* owner);

    void FormShow();
    void FileNameEditChange();
    void BrowseBtnClick();
    void OkBtnClick();
    void SaveRecordsToDatabaseRadioBtnClick();
    void OpenOrValidateRadioBtnClick();

    ui::TGroupBox* SourceOptionsGroupBox;
    ui::TLabel* FileNameLabel;
    ui::TEdit* FileNameEdit;
    ui::TButton* BrowseBtn;
    ui::TLabel* CharacterSetLabel;
    ui::TComboBox* CharacterSetComboBox;
    ui::TLabel* FormatLabel;
    ui::TComboBox* FormatComboBox;
    ui::TGroupBox* DestinationOptionsGroupBox;
    ui::TRadioButton* SaveRecordsToDatabaseRadioBtn;
    ui::TRadioButton* OpenRecordsInMARCEditorRadioBtn;
    ui::TRadioButton* ValidateRadioButton;
    ui::TCheckBox* AddImportFilenameCheckBox;
    ui::TCheckBox* MaskCheckBox;
    ui::TButton* OkBtn;
    ui::TButton* CancelBtn;
    ui::TOpenDialog* ExportFileOpenDialog;

private:
    // Selects the entry of that text (none when the list has none).
    void SelectText(ui::TComboBox& list, const std::string& text);
    void CheckRadio(ui::TRadioButton& radio);
};

}  // namespace halvex
