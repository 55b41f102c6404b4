#pragma once
// The cataloguing unit's state of the MARC editor windows: the open editor
// windows in creation order, the active one, the program-wide list of records
// open in editor windows (in the order they were opened), and the factory
// through which EnsureEditorWindow makes a new window (the editor registers
// it; this layer cannot see the window class).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMARCDisplay;
class TMARCRec;
class TObject;
class TXarPDU;
struct TEditorMenuFacts;
struct TEditorMenuState;
struct TRecordMenuFacts;
struct TRecordMenuState;
namespace ui { class TForm; }

// What the cataloguing code uses of an editor window.
class ICatEditor {
public:
    virtual ~ICatEditor() = default;
    virtual ui::TForm* GetEditorForm() = 0;
    // The record of the current display; nullptr when none.
    virtual TMARCRec* GetCurrentRecord() = 0;
    // A record of a local file as a new record; false when nothing opened.
    virtual bool OpenRecordFile(const std::string& fileName) = 0;
    virtual bool OpenWorkformFile(const std::string& fileName) = 0;
    // A record fetched from the server; the window takes it.
    virtual void OpenDatabaseRecord(TPartialPtr<TMARCRec> record) = 0;
    virtual void OpenRecord(TPartialPtr<TMARCRec> record, bool imported) = 0;
    virtual void RefreshDisplay() = 0;
    virtual void RefreshTabCaptions() = 0;
    // Some open record of the connection has this 001.
    virtual bool IsRecordOpen(const std::string& controlNumber, TConnection* connection) = 0;
    virtual int CountOpenRecordsOfFile(const std::string& fileName) = 0;
    // Closes the current record without questions.
    virtual void CloseCurrentRecord() = 0;
    // The user's Close Record: asks before unsaved changes go and releases a
    // database record's lock; the default suits an editor without either.
    virtual void CloseRecordCommand() { CloseCurrentRecord(); }

    // What saving, deleting and the file commands use; the defaults suit an
    // editor without these controls.
    virtual TMARCDisplay* GetCurrentMARCDisplay() { return nullptr; }
    virtual void FocusEditor() {}
    virtual bool IsMaskedChecked() { return false; }
    // The ISSN range panel: its box enabled and checked, and its two edits.
    virtual bool IsCreateMultipleChecked() { return false; }
    virtual std::string GetStartISSN() { return ""; }
    virtual std::string GetNumberToCreate() { return ""; }
    // The load option and its number for the current record (-1: none).
    virtual bool GetLoadOption() { return false; }
    virtual int GetLoadOptionNumber() { return -1; }
    // The replies the editor waits for.
    virtual bool GetSentToDatabase() { return false; }
    virtual void SetSentToDatabase(bool /*value*/) {}
    virtual bool GetValidateOnlySent() { return false; }
    virtual void SetValidateOnlySent(bool /*value*/) {}
    virtual bool GetDeleteSent() { return false; }
    virtual void SetDeleteSent(bool /*value*/) {}
    // Binds the editor to the connection its record is sent on.
    virtual void SetEditorConnection(TConnection* /*connection*/) {}
    // A reply to a request the editor sent; the default hands it to the
    // editor's form when that is a window of the system.
    virtual void HandleServerReply(TObject* connection, TObject& reply);
    // The record to its own file, under another name, or appended to a file;
    // false when nothing was written.
    virtual bool SaveRecordToFile() { return false; }
    virtual bool SaveRecordToFileAs(const std::string& /*fileName*/) { return false; }
    virtual bool AppendRecordToFile(const std::string& /*fileName*/) { return false; }
    // Broadcasts. The record at offset of the file was deleted, and the
    // records after it moved back by length; the file itself was deleted.
    virtual void RebuildDisplays() {}
    virtual void ForgetFileRecord(const std::string& /*fileName*/, std::int32_t /*offset*/) {}
    virtual void MoveFileOffsets(const std::string& /*fileName*/, std::int32_t /*offset*/, std::int32_t /*length*/) {}
    virtual void ForgetFile(const std::string& /*fileName*/) {}
    // Cataloging Options changed how records show: every display is built
    // again, with labelsMode taking the stored mode first.
    virtual void DisplaySettingsChanged(bool /*labelsMode*/) { RefreshDisplay(); }

    // ---- The cataloguing menu (catalog_menu_state.h): the commands the main
    // window sends to the active editor, and the editor's part of the menu
    // state. The defaults suit an editor without these controls.
    virtual void CutText() {}
    virtual void CopyText() {}
    virtual void PasteText() {}
    virtual void AddTagOrField() {}
    virtual void DeleteTagOrField() {}
    virtual void CopyTagOrField() {}
    virtual void PasteTagOrField() {}
    // "Edit 008": the fixed-field editor on the coded data field.
    virtual void EditCodedField() {}
    // What only the editor knows: the record index, the text box and the
    // clipboard, the stored rows, whether the row may go, whether the record
    // changed since its file.
    virtual void AddMenuFacts(TRecordMenuFacts& /*record*/, TEditorMenuFacts& /*editor*/) {}
    // The editor's own items (Previous/Next Record, its Cut ... Delete Tag,
    // pop-up items, Validate, ZAZIV) take the states.
    virtual void ApplyMenuState(const TRecordMenuState& /*record*/, const TEditorMenuState& /*editor*/) {}
    // Save Copy To Database marks the editor while its copy is on the way.
    virtual void SetCopying(bool /*value*/) {}
};

// In creation order; the editor manager adds, a window removes itself.
const std::vector<ICatEditor*>& GetOpenEditors();
void AddOpenEditor(ICatEditor* editor);
// Also clears the active editor when it was this one.
void RemoveOpenEditor(ICatEditor* editor);
ICatEditor* GetActiveEditor();
void SetActiveEditor(ICatEditor* editor);

// Records open in any editor window, in the order they were opened.
const std::vector<TMARCRec*>& GetOpenRecords();
void AddOpenRecord(TMARCRec* record);
void RemoveOpenRecord(TMARCRec* record);

// Makes a new editor window (listed and active). nullptr removes it.
using TEditorWindowFactory = std::function<ICatEditor*()>;
void RegisterEditorWindowFactory(TEditorWindowFactory factory);
// The active editor, or a new one when there is none or the cataloguing
// setting "MultipleEditors" is on; nullptr without a factory.
ICatEditor* EnsureEditorWindow();

}  // namespace halvex
