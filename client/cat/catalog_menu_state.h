#pragma once
// The main window's cataloguing items and buttons follow the active MARC
// editor and its record: the rules (facts in, enabled states out) and the
// routines that gather the facts and set the items. Items are found on the
// main window by their command tag; the editor's own items take the same
// states through ICatEditor::ApplyMenuState.

#include <functional>
#include <optional>
#include <string>

namespace halvex {

class ICatEditor;
class TConnection;
class TMARCRec;
namespace ui { class TForm; }

struct TRecordMenuFacts {
    bool HasRecord = false;
    // Read from or saved to a file and not changed since.
    bool UnchangedSinceFile = false;
    bool Workform = false;
    // The record's connection (or the current one) grants editing / deleting it.
    bool MayEdit = false;
    bool MayDelete = false;
    bool GuestLogin = false;
    int Kind = 0;
    bool PatronFormatFlag = false;
    // Consortium mode and a holdings record whose location the consortium
    // location manager refuses.
    bool ConsortiumRefusesHoldings = false;
};

struct TRecordMenuState {
    bool Save = false;
    bool SaveAs = false;
    bool AppendTo = false;
    bool SaveToDatabase = false;
    bool DeleteFromDatabase = false;
    bool Close = false;
    bool Validate = false;
};

TRecordMenuState RecordMenuState(const TRecordMenuFacts& facts);

struct TEditorMenuFacts {
    // An active editor with a display and a current row.
    bool HasDisplay = false;
    int RecordIndex = 0;
    int RecordCount = 0;
    bool TextBoxExists = false;
    bool TextBoxReadOnly = false;
    bool TextBoxShowing = false;
    bool HasSelectedText = false;
    bool ClipboardReadable = true;
    bool ClipboardHasText = false;
    bool RowCurrent = false;
    bool StoredRows = false;
    bool RowDeletable = true;
    // The current row, or any selected row, is an 008 row.
    bool Touches008 = false;
    int Count008 = 0;
    // The current row is a UNIMARC 100 field.
    bool OnUNIMARC100 = false;
    int Count100 = 0;
    int Format = 0;
    int Kind = 0;
    // The format the MARC flag of the record's connection gives.
    int ConnectionFormat = 0;
};

struct TEditorMenuState {
    bool Previous = false;
    bool Next = false;
    bool Cut = false;
    bool Copy = false;
    // Left as it was when the clipboard cannot be read.
    std::optional<bool> Paste;
    bool AddTag = false;
    bool CopyTag = false;
    bool PasteTag = false;
    bool DeleteTag = false;
    bool Edit008 = false;
    bool Zaziv = false;
};

TEditorMenuState EditorMenuState(const TEditorMenuFacts& facts);
// "Edit 008" works on the coded data field: the 100 of a format 5
// bibliographic or authority record, else the 008.
bool CanEdit008(int format, int kind, bool has100, bool has008);
// The "Edit 008" button's image.
int Edit008ImageIndex(int format, int kind);

// The facts of an editor's current record and display; the editor adds what
// only it knows (ICatEditor::AddMenuFacts).
TRecordMenuFacts CollectRecordMenuFacts(ICatEditor* editor);
TEditorMenuFacts CollectEditorMenuFacts(ICatEditor* editor);

// The routines the editors and the main window call whenever the active
// editor, its record or its current row changes.
void UpdateRecordMenuState();
void UpdateEditorMenuState();
void UpdateSaveCopyCommand();
void UpdateSaveAsFRBRCommand();
void UpdateSaveAsCombinedCommand();
void UpdateEdit008Image();
// The hints of the four tag buttons, by "MARCEditorUseLabelsMode".
void UpdateTagCommandHints();

// Sets Enabled (and Visible when given) of every main-window item and button
// with the tag.
void SetMainCommandState(int tag, bool enabled, std::optional<bool> visible = std::nullopt);

// The active cataloguing window (a MARC editor or a record view); the main
// window provides it, else the active editor's.
using TActiveCatalogingFormSource = std::function<ui::TForm*()>;
void SetActiveCatalogingFormSource(TActiveCatalogingFormSource source);
ui::TForm* GetActiveCatalogingForm();

// Whether the user may work with a holdings record's location, as the
// consortium location manager of the connection says (the application
// installs it; unset, every location may be worked with). Deleting holdings
// in a consortium and changing their masking ask it.
using THoldingsLocationConsent = std::function<bool(TConnection* connection, const TMARCRec& record)>;
void SetHoldingsLocationConsent(THoldingsLocationConsent consent);
bool HoldingsLocationConsents(TConnection* connection, const TMARCRec& record);

}  // namespace halvex
