// The MARC editor's side of the cataloguing menu: the commands the main
// window sends to the active editor, the facts only the editor knows, and
// its own items taking the states the main window's items get.

#include "client/cat/catalog_menu_state.h"
#include "client/cat/editor/editor_clipboard.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/shell/connection_configuration.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/marc_display.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

// These commands forward to the click handlers of the editor's own menu items, so a command sent
// by the main window and one chosen in the editor run the same code.
void TEditorWindow::CutText() { CutClick(); }
void TEditorWindow::CopyText() { CopyClick(); }
void TEditorWindow::PasteText() { PasteClick(); }
void TEditorWindow::AddTagOrField() { AddTagOrFieldMenuItemClick(); }
void TEditorWindow::DeleteTagOrField() { DeleteTagOrFieldMenuItemClick(); }
void TEditorWindow::CopyTagOrField() { CopyTagOrFieldMenuItemClick(); }
void TEditorWindow::PasteTagOrField() { PasteTagOrFieldMenuItemClick(); }
void TEditorWindow::EditCodedField() { EditorEdit008Click(); }

// Writes just the facts it can establish and leaves the other members as the caller passed them,
// so both structures must arrive holding the values that mean "nothing there".
void TEditorWindow::AddMenuFacts(TRecordMenuFacts& record, TEditorMenuFacts& editor) {
    if (TMARCRec* current = GetCurrentRecord())
        record.UnchangedSinceFile = current->GetInFile() && current->GetSavedToFile();
    // Without a current display there is no row, text box or position to report, and the editor
    // facts stay untouched.
    if (!current_) return;
    editor.RecordIndex = IndexOfDisplay(current_);
    editor.RecordCount = GetDisplayCount();
    editor.TextBoxExists = EditBox != nullptr;
    // The text box may not exist yet; its three facts then keep the passed values, and the
    // clipboard test below relies on them.
    if (EditBox) {
        editor.TextBoxReadOnly = EditBox->GetReadOnly();
        editor.TextBoxShowing = EditBox->GetVisible();
        editor.HasSelectedText = EditBox->GetSelLength() > 0;
    }
    // The clipboard is asked only where its text could be pasted.
    if (editor.TextBoxShowing && !editor.TextBoxReadOnly) editor.ClipboardHasText = !ui::GetClipboardText().empty();
    // The stored rows belong to one shared manager, not to this window, so rows copied in one
    // editor count in another too.
    editor.StoredRows = TStoredRowManager::Instance().HasStoredRows();
    // The leader row has no field to delete.
    editor.RowDeletable = current_->CurrentRow && current_->CurrentRow->GetTag();
    TMARCRec* shown = current_->GetRecord();
    // The format comes from the record's connection, not from the record itself; a record without
    // a connection leaves ConnectionFormat as it was.
    if (TConnection* connection = GetObjectConnection(shown))
        editor.ConnectionFormat = TMARCFlag(MakeMARCFlagConnection(connection)).GetRecordFormat();
}

// Decides nothing about the commands it is handed: it copies finished states onto the items. Most
// commands have two items here, one of them on the main menu, and both must get the same state or
// the menus would disagree.
void TEditorWindow::ApplyMenuState(const TRecordMenuState& record, const TEditorMenuState& editor) {
    auto set = [](ui::TMenuItem* item, bool enabled) {
        // An item that does not exist is skipped.
        if (item) item->SetEnabled(enabled);
    };
    set(PreviousRecordMenuItem, editor.Previous);
    set(NextRecordMenuItem, editor.Next);
    set(CutMenuItem, editor.Cut);
    set(CutMainMenuItem, editor.Cut);
    set(CopyMenuItem, editor.Copy);
    set(CopyMainMenuItem, editor.Copy);
    // Paste may hold no value, which differs from false: the two paste items then keep the state
    // they have.
    if (editor.Paste) {
        set(PasteMenuItem, *editor.Paste);
        set(PasteMainMenuItem, *editor.Paste);
    }
    set(AddTagOrFieldMenuItem, editor.AddTag);
    set(AddTagMainMenuItem, editor.AddTag);
    set(CopyTagOrFieldMenuItem, editor.CopyTag);
    set(CopyTagMainMenuItem, editor.CopyTag);
    for (ui::TMenuItem* item : {PasteTagOrFieldMenuItem, PasteTagMainMenuItem, PasteTagOrFieldToAllMenuItem,
                                PasteTagToAllMainMenuItem})
        set(item, editor.PasteTag);
    set(DeleteTagOrFieldMenuItem, editor.DeleteTag);
    set(DeleteTagMainMenuItem, editor.DeleteTag);
    set(CloseRecordMenuItem, record.Close);
    set(ValidateRecordMainMenuItem, record.Validate);
    // These three take nothing from the passed states and work out their own items.
    UpdateISBNCommands();
    CreatePOActionUpdate();
    UpdateFieldActions();
    // Looked up by name because the popup may lack it; where present it is hidden as well as
    // disabled.
    if (ui::TMenuItem* zaziv = EditorPopUpMenu->FindItemByName("ZAZIVMenuItem")) {
        zaziv->SetEnabled(editor.Zaziv);
        zaziv->SetVisible(editor.Zaziv);
    }
}

void TEditorWindow::UpdateRecordMenus() {
    EditorHost().UpdateRecordMenuState();
    // The main window's own permission rules run first; the record's state
    // then decides what of it is enabled.
    halvex::UpdateRecordMenuState();
}

// Keeps the order of UpdateRecordMenus: the host goes first, so the shared rules have the last
// word.
void TEditorWindow::UpdateEditorMenus() {
    EditorHost().UpdateEditorMenuState();
    halvex::UpdateEditorMenuState();
}

}  // namespace halvex
