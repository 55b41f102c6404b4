#pragma once
// The MARC editor's tag and field clipboard: whole display rows copied from
// one record and pasted into the same or another open record, or into
// every open record at once. The rows live in a program-wide store apart
// from the system clipboard, which carries only the edit box's text.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/singleton.h"

namespace halvex {

class TEditorWindow;
class TMARCDisplay;
class TMARCDisplayRow;
class TEditorCommandStack;

namespace ui {
class TButton;
class TRadioGroup;
}  // namespace ui

class TStoredRowManager : public TSingletonObject {
public:
    static TStoredRowManager& Instance();
    // Appends a copy the manager owns.
    void Add(std::unique_ptr<TMARCDisplayRow> row);
    void Clear() { rows_.clear(); }
    const std::vector<std::unique_ptr<TMARCDisplayRow>>& GetStoredRows() const { return rows_; }
    // Something was stored since the program started (Clear keeps it).
    bool HasStoredRows() const { return hasStoredRows_; }
    // Back to the program's start (tests).
    void Reset();

private:
    std::vector<std::unique_ptr<TMARCDisplayRow>> rows_;
    bool hasStoredRows_ = false;
};

// The institution whose patron types a pasted 030 must name; false when the
// check does not apply (no connection or no circulation parameters).
using TPatronInstitutionSource = std::function<bool(TEditorWindow& window, std::string& institution)>;

class TEditorHelper {
public:
    TEditorHelper() = delete;
    // All act on the active editor window and its current display.
    static void CopyRows();
    // Raises Exception "Paste was allowed to be called prior to cut/copy."
    // when nothing was ever stored.
    static void Paste(bool alwaysSorted);
    static void PasteTags(bool alwaysSorted);
    static void PasteField();
    // Into every record open in every editor window but the source; each
    // window keeps its tab, and the source's window ends in front.
    static void PasteToAll(TMARCDisplay* sourceDisplay);
    static void DeleteRows(TEditorCommandStack& commandStack);
    static bool IsPastedPatronTypeValid();
    static TEditorWindow* FindEditorForDisplay(const TMARCDisplay* display);
    // nullptr restores the connection's circulation parameters.
    static void SetPatronInstitutionSource(TPatronInstitutionSource source);
};

class TPasteTagDlg : public THalvexForm {
public:
    explicit TPasteTagDlg(ui::TComponent* owner);
    void SetAfterCursor(bool afterCursor);
    bool GetAfterCursor() const;
    void Fix();

    ui::TRadioGroup* TagPositionRadioGroup;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    bool Fixed = false;
};

}  // namespace halvex
