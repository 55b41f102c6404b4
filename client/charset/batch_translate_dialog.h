#pragma once
// The "Batch Character Set Translations" dialog: record files and their
// source character set for the batch conversion to UTF-8.

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TListBox;
class TOpenDialog;
}  // namespace ui

class TBatchTranslateDialog : public THalvexForm {
public:
    explicit TBatchTranslateDialog(ui::TComponent* owner);

    ui::TLabel* MARCRecordFilesLabel;
    ui::TLabel* SourceCharacterSetLabel;
    ui::TListBox* FileNameListBox;
    ui::TComboBox* CharacterSetComboBox;
    ui::TButton* AddButton;
    ui::TButton* ConvertButton;
    ui::TButton* DeleteButton;
    ui::TButton* CancelButton;
    ui::TOpenDialog* RecordOpenDialog;

    // True when the dialog closed with Convert.
    bool Execute();
    // The client number of the chosen set; -1 when none is chosen.
    int GetCharacterSet() const;
    std::vector<std::string> GetFiles() const;

    void FormCreate();
    void FormShow();
    void AddButtonClick();
    void DeleteButtonClick();
};

// The cataloguing command: the dialog, then the batch over its files. A
// failure is shown in an error box; what needs a look after a batch (bytes
// without mapping, an output that took another name) in a warning.
void ExecuteBatchCharacterSetTranslation(ui::TComponent* owner);

}  // namespace halvex
