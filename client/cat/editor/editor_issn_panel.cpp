// The ISSN register's panel for creating a range of records from one: the
// start ISSN and the number to create, read by the save command.

#include "client/cat/editor/editor_window.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

void TEditorWindow::UpdateCreateMultiplePanel() {
    TMARCRec* record = GetCurrentRecord();
    if (!record || record->GetRecordFormat() != kFormatMARC21ISSN) {
        CreateMultiplePanel->Hide();
        return;
    }
    CreateMultiplePanel->Show();
    // A range is made of records at the first level the list offers only.
    const bool firstLevel = BibLevelComboBox->GetItemIndex() <= 0;
    CreateMultipleCheckBox->SetEnabled(firstLevel);
    StartISSNLabel->SetEnabled(firstLevel);
    NumberToCreateLabel->SetEnabled(firstLevel);
    const bool edits = firstLevel && CreateMultipleCheckBox->GetChecked();
    StartISSNEdit->SetEnabled(edits);
    NumberToCreateEdit->SetEnabled(edits);
}

void TEditorWindow::CreateMultipleCheckBoxClick() {
    const bool checked = CreateMultipleCheckBox->GetChecked();
    StartISSNEdit->SetEnabled(checked);
    NumberToCreateEdit->SetEnabled(checked);
    StartISSNLabel->SetEnabled(checked);
    NumberToCreateLabel->SetEnabled(checked);
    if (!checked) return;
    NumberToCreateEdit->SetText("1");
    if (StartISSNEdit->CanFocus()) StartISSNEdit->SetFocus();
}

void TEditorWindow::DigitsOnlyKeyPress(char32_t& key) {
    if ((key < U'0' || key > U'9') && key != U'\b') key = 0;
}

}  // namespace halvex
