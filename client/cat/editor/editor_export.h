#pragma once
// The record as a copy in a local file: the character set local files are
// written in ("DestinationCharacterSetByIndex": a set's name or number), and
// "Export to Ovel Format", which writes the record's ISO 2709 form to a file
// of the user's choice, appending to it or replacing it when it exists,
// without binding the record to that file.
//
// Keys of the "Export to Ovel Format" question: the focus starts on Append;
// Tab reaches Replace and Cancel, Enter or Space presses the focused button,
// Esc is Cancel.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TEditorWindow;
class TMARCRec;

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

// Converts a copy's text out of UTF-8 into the set the setting names and
// sets its character coding: a name other than "UTF-8" and "No Mapping", or
// a number other than 6 and 28, converts; any value but "No Mapping" and 28
// sets the coding. exportMode: the export's rule, where "No Mapping" and 28
// convert nothing but still set the coding.
void ConvertForLocalFile(TMARCRec& copy, const std::string& setting, bool exportMode);

// The question when the export file exists: Append (mrOk), Replace (mrAbort)
// or Cancel (mrCancel).
class TExportAppendReplaceForm : public THalvexForm {
public:
    explicit TExportAppendReplaceForm(ui::TComponent* owner);

    ui::TLabel* QuestionLabel;
    ui::TButton* AppendButton;
    ui::TButton* ReplaceButton;
    ui::TButton* CancelButton;
};

// Writes the export of the record to the file (asking first when it
// exists); false when nothing was written. The record keeps its own file.
bool ExportRecordToOvelFormat(const TMARCRec& record, std::string fileName);

// The editor's "&Export to Ovel Format...": the save dialog for the current
// record, then the export; the current part is shown again after writing.
void ExportToOvelFormatMenuItemClick(TEditorWindow& window);

}  // namespace halvex
