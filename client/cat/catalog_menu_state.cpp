/*
 * Decides which cataloguing commands are enabled and writes the result to the main window's
 * components. The Collect functions gather facts from an editor, its record or display and the
 * connections; RecordMenuState and EditorMenuState turn these facts into states without touching
 * the user interface; the Update functions then apply the states by command tag.
 * UpdateRecordMenuState ends with UpdateEditorMenuState, so one call refreshes both groups. The
 * three copy commands take another path, through ActiveRecord, because they also work on a record
 * view. The form source and the holdings consent are replaceable functions kept in static
 * variables.
 */
#include "client/cat/catalog_menu_state.h"

#include "client/cat/connection_permissions.h"
#include "client/cat/cat_record_view.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/editor_list.h"
#include "client/shell/halvex_form.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/display_row.h"
#include "client/views/marc_display.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr int kFormatUNIMARC = 5;
constexpr int kFormatUNIMARCMixed = 4;

// Being a function-local static, the source is constructed on first use and may be set at any
// point of program start. While it is empty, GetActiveCatalogingForm goes by the active editor.
TActiveCatalogingFormSource& FormSource()
{
    static TActiveCatalogingFormSource source;
    return source;
}

// Calls the body for each component of the main form that carries the tag, so a menu item and a
// tool button sharing a command are both reached. A form among the components is passed over even
// if its tag matches. Without a main form nothing happens.
template <class F>
void ForEachMainCommand(int tag, F&& body)
{
    ui::TForm* main = ui::Application().GetMainForm();
    if (!main) return;
    for (int i = 0; i < main->GetComponentCount(); ++i) {
        ui::TComponent* component = main->GetComponent(i);
        if (component->GetTag() == tag && !dynamic_cast<ui::TForm*>(component)) body(component);
    }
}

std::string CatSysText(const std::string& key, const std::string& english)
{
    const std::string text = GetUnitMessage("CatSys", key);
    // A lookup that finds no text may answer with the key itself; that and an empty text both give
    // way to the English wording.
    return text.empty() || text == GetUnitMessageKey("CatSys", key) ? english : text;
}

TConnection* ConnectionOfForm(ui::TForm* form)
{
    auto* window = dynamic_cast<THalvexForm*>(form);
    return window ? window->GetConnection() : nullptr;
}

ICatEditor* EditorOfForm(ui::TForm* form)
{
    // This is plain pointer equality, so a null form matches the first open editor that has no
    // form, as with an editor whose GetEditorForm answers nullptr.
    for (ICatEditor* editor : GetOpenEditors())
        if (editor->GetEditorForm() == form) return editor;
    return nullptr;
}

}  // namespace

TRecordMenuState RecordMenuState(const TRecordMenuFacts& facts)
{
    TRecordMenuState state;
    if (!facts.HasRecord) return state;
    // A record unchanged since its file has nothing to save, yet Save As stays available for it.
    state.Save = !facts.UnchangedSinceFile;
    state.SaveAs = true;
    state.AppendTo = !facts.Workform;
    // A workform can be neither appended, saved to the database nor deleted from it. Saving also
    // needs the edit right and a login that is not a guest's; for a patron record the patron
    // format flag blocks it, while for other kinds that flag has no effect.
    state.SaveToDatabase = !facts.Workform && facts.MayEdit && !facts.GuestLogin &&
                           !(facts.Kind == kRecordKindPatron && facts.PatronFormatFlag);
    state.DeleteFromDatabase = !facts.Workform && facts.MayDelete &&
                               !(facts.Kind == kRecordKindHoldings && facts.ConsortiumRefusesHoldings);
    state.Close = true;
    state.Validate = true;
    return state;
}

// For format 5, a bibliographic or authority record goes by its 100, so a 100 without any 008
// still enables the command. The mixed format 4 is not included: there, as for other kinds of
// record, the 008 decides.
bool CanEdit008(int format, int kind, bool has100, bool has008)
{
    // The command edits the 100 only where it is the coded data field.
    if (format == kFormatUNIMARC && (kind == kRecordKindBib || kind == kRecordKindAuthority)) return has100;
    return has008;
}

// Format 5 with kind 0 or 1 gives image 40; format 5 with kind 2, or another format with any kind,
// gives 22.
int Edit008ImageIndex(int format, int kind) { return format == kFormatUNIMARC && kind < 2 ? 40 : 22; }

TEditorMenuState EditorMenuState(const TEditorMenuFacts& facts)
{
    TEditorMenuState state;
    // With no display or no current row the defaults stand, but Paste is set to false outright: an
    // unset Paste would mean "leave the command as it is".
    if (!facts.HasDisplay || !facts.RowCurrent) {
        state.Paste = false;
        return state;
    }
    // With index 0 of 3 records, Previous is off and Next is on (0 < 2); with a single record both
    // are off.
    state.Previous = facts.RecordIndex > 0;
    state.Next = facts.RecordIndex < facts.RecordCount - 1;
    // Cut changes the text and so needs a writable box; Copy below also works in a read-only one.
    state.Cut = facts.TextBoxExists && !facts.TextBoxReadOnly && facts.TextBoxShowing && facts.HasSelectedText;
    state.Copy = facts.TextBoxExists && facts.TextBoxShowing && facts.HasSelectedText;
    // If the clipboard could not be read, Paste stays unset and UpdateEditorMenuState does not
    // touch the command, so it keeps its last state.
    if (facts.ClipboardReadable)
        state.Paste = facts.TextBoxExists && !facts.TextBoxReadOnly && facts.TextBoxShowing && facts.ClipboardHasText;
    state.AddTag = true;
    state.CopyTag = facts.RowCurrent;
    state.PasteTag = facts.StoredRows;
    // The last 008 and, in UNIMARC, the last 100 may not be deleted: Count008 of 1 with an 008
    // touched turns the command off, while a count of 2 leaves it on.
    state.DeleteTag = facts.RowDeletable && !(facts.Touches008 && facts.Count008 <= 1) &&
                      !(facts.OnUNIMARC100 && facts.Count100 <= 1);
    state.Edit008 = CanEdit008(facts.Format, facts.Kind, facts.Count100 > 0, facts.Count008 > 0);
    state.Zaziv = facts.ConnectionFormat == 6;
    return state;
}

TRecordMenuFacts CollectRecordMenuFacts(ICatEditor* editor)
{
    TRecordMenuFacts facts;
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    if (!record) return facts;
    facts.HasRecord = true;
    facts.Workform = record->GetIsWorkform();
    facts.Kind = record->GetRecordKind();
    TConnection* own = GetObjectConnection(record);
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* current = handler ? handler->GetCurrentConnection() : nullptr;
    // The edit right is asked of the record's own connection or, for a record without one, of the
    // current connection. The delete right is asked with the record's own connection alone.
    facts.MayEdit = ConnectionMayEdit(own ? own : current, record);
    facts.MayDelete = ConnectionMayDelete(own, record);
    // The guest login is that of the current connection, even when the record belongs to another
    // one.
    facts.GuestLogin = current && current->GetGuest();
    facts.PatronFormatFlag = facts.Kind == kRecordKindPatron && TPatronFormatFlag::IsSet();
    // The mode is the current connection's; the locations are those of the
    // connection the record would be deleted on.
    if (facts.Kind == kRecordKindHoldings && current && current->GetGeneralParameters().IsConsortium())
        facts.ConsortiumRefusesHoldings = !HoldingsLocationConsents(own ? own : current, *record);
    // Without the editor's word a record from a file counts as changed.
    facts.UnchangedSinceFile = false;
    TEditorMenuFacts ignored;
    // The editor comes last so that its facts can replace the values set above, such as
    // UnchangedSinceFile. AddMenuFacts fills both kinds of facts; the half not wanted here is
    // thrown away.
    editor->AddMenuFacts(facts, ignored);
    return facts;
}

TEditorMenuFacts CollectEditorMenuFacts(ICatEditor* editor)
{
    TEditorMenuFacts facts;
    TMARCDisplay* display = editor ? editor->GetCurrentMARCDisplay() : nullptr;
    TMARCRec* record = display ? display->GetRecord() : nullptr;
    if (!record) return facts;
    facts.HasDisplay = true;
    // Position 0 of 1 turns Previous and Next off unless the editor supplies the real position in
    // AddMenuFacts below.
    facts.RecordIndex = 0;
    facts.RecordCount = 1;
    facts.Format = record->GetRecordFormat();
    facts.Kind = record->GetRecordKind();
    facts.Count008 = record->CountTags(8);
    facts.Count100 = record->CountTags(100);
    TMARCDisplayRow* row = display->CurrentRow;
    facts.RowCurrent = row != nullptr;
    // A row may be missing or have no tag, so both pointers are tested before the number is read.
    auto is008 = [](const TMARCDisplayRow* r) { return r && r->GetTag() && r->GetTag()->GetTagNumber() == 8; };
    const auto& selected = display->GetSelectedRows();
    // Without a selection the current row is what counts. With one, the selected rows alone are
    // looked at, and a single 008 among them is enough.
    if (selected.empty()) facts.Touches008 = is008(row);
    else
        for (const TMARCDisplayRow* r : selected) facts.Touches008 = facts.Touches008 || is008(r);
    const bool unimarc = facts.Format == kFormatUNIMARC || facts.Format == kFormatUNIMARCMixed;
    facts.OnUNIMARC100 = unimarc && row && row->GetTag() && row->GetTag()->GetTagNumber() == 100;
    TRecordMenuFacts ignored;
    editor->AddMenuFacts(ignored, facts);
    return facts;
}

// An empty visible leaves the visibility alone, so most callers change just the enabled state. A
// component that is neither a menu item nor a control is skipped.
void SetMainCommandState(int tag, bool enabled, std::optional<bool> visible)
{
    ForEachMainCommand(tag, [&](ui::TComponent* component) {
        if (auto* item = dynamic_cast<ui::TMenuItem*>(component)) {
            item->SetEnabled(enabled);
            if (visible) item->SetVisible(*visible);
        } else if (auto* control = dynamic_cast<ui::TControl*>(component)) {
            control->SetEnabled(enabled);
            if (visible) control->SetVisible(*visible);
        }
    });
}

// Setting an empty function brings back the fallback to the active editor.
void SetActiveCatalogingFormSource(TActiveCatalogingFormSource source) { FormSource() = std::move(source); }

ui::TForm* GetActiveCatalogingForm()
{
    // An installed source has the last word: if it answers nullptr, the active editor is not
    // tried.
    if (FormSource()) return FormSource()();
    ICatEditor* editor = GetActiveEditor();
    return editor ? editor->GetEditorForm() : nullptr;
}

void UpdateRecordMenuState()
{
    ICatEditor* editor = GetActiveEditor();
    // Without an active editor the facts say there is no record, so the commands below get the
    // default states.
    const TRecordMenuState state = RecordMenuState(CollectRecordMenuFacts(editor));
    SetMainCommandState(cmSaveRecord, state.Save);
    SetMainCommandState(cmSaveRecordAs, state.SaveAs);
    SetMainCommandState(cmAppendRecordTo, state.AppendTo);
    SetMainCommandState(cmSaveRecordToDatabase, state.SaveToDatabase);
    SetMainCommandState(cmDeleteRecordFromDatabase, state.DeleteFromDatabase);
    SetMainCommandState(cmCloseRecord, state.Close);
    SetMainCommandState(cmValidate, state.Validate);
    UpdateSaveCopyCommand();
    UpdateSaveAsFRBRCommand();
    UpdateSaveAsCombinedCommand();
    UpdateEditorMenuState();
}

void UpdateEditorMenuState()
{
    ICatEditor* editor = GetActiveEditor();
    const TEditorMenuState state = EditorMenuState(CollectEditorMenuFacts(editor));
    SetMainCommandState(cmCut, state.Cut);
    SetMainCommandState(cmCopy, state.Copy);
    // Paste is the one optional state; when it is unset the command is not written at all.
    if (state.Paste) SetMainCommandState(cmPaste, *state.Paste);
    SetMainCommandState(cmAddTag, state.AddTag);
    SetMainCommandState(cmCopyTag, state.CopyTag);
    SetMainCommandState(cmPasteTag, state.PasteTag);
    SetMainCommandState(cmDeleteTag, state.DeleteTag);
    SetMainCommandState(cmEdit008, state.Edit008);
    UpdateEdit008Image();
    // The record facts are collected again here because this function is also callable on its own,
    // and the editor is given both states together.
    if (editor) editor->ApplyMenuState(RecordMenuState(CollectRecordMenuFacts(editor)), state);
}

namespace {

// The record of the active editor or record view (its own connection, or
// the main window's) for the three copy commands.
struct TActiveRecord {
    TMARCRec* Record = nullptr;
    TConnection* Connection = nullptr;
};

TActiveRecord ActiveRecord()
{
    TActiveRecord active;
    ui::TForm* form = GetActiveCatalogingForm();
    // The editor is tried first. If the form belongs to an editor that holds no record, the result
    // is empty and the form is not tried as a record view.
    if (ICatEditor* editor = EditorOfForm(form)) active.Record = editor->GetCurrentRecord();
    else if (auto* view = dynamic_cast<ICatRecordView*>(form)) active.Record = view->GetViewRecord();
    if (!active.Record) return active;
    // The first connection found wins: the record's own, then the form's, then the main window's.
    // A record loaded from a file thus takes the connection of the window showing it.
    active.Connection = GetObjectConnection(active.Record);
    if (!active.Connection) active.Connection = ConnectionOfForm(form);
    if (!active.Connection) active.Connection = ConnectionOfForm(ui::Application().GetMainForm());
    return active;
}

bool FRBREnabled(TConnection* connection)
{
    return connection && connection->GetGeneralParameters().IsFRBREnabled();
}

bool AnyFRBR()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler && handler->AnyFRBREnabled();
}

}  // namespace

void UpdateSaveCopyCommand()
{
    const TActiveRecord active = ActiveRecord();
    bool enabled = false;
    if (active.Record && !active.Record->GetIsWorkform()) {
        TConnectionHandler* handler = GetConnectionHandler();
        const int open = handler ? handler->GetConnectionCount() : 0;
        // With no or one connection the command is enabled without asking for rights. From two on,
        // some connection other than the record's own must allow editing: for a record of A with A
        // and B present, B decides. The loop ends at the first that does.
        enabled = open < 2;
        for (int i = 0; !enabled && i < open; ++i) {
            TConnection* other = handler->GetConnection(i);
            // A record without a connection yields nullptr here, so each connection of the handler
            // counts as another one.
            enabled = other != GetObjectConnection(active.Record) && ConnectionMayEdit(other, active.Record);
        }
    }
    SetMainCommandState(cmSaveCopyToDatabase, enabled);
}

void UpdateSaveAsFRBRCommand()
{
    const TActiveRecord active = ActiveRecord();
    // The record is tested first because the later terms use it. Patron records and records that
    // are already FRBR are left out, and the record's connection must have FRBR enabled and allow
    // editing.
    const bool enabled = active.Record && active.Record->GetRecordKind() != kRecordKindPatron &&
                         !TFRBRMARCAdapter::IsFRBRRecord(active.Record) && FRBREnabled(active.Connection) &&
                         ConnectionMayEdit(active.Connection, active.Record);
    // Visibility goes by all connections and the enabled state by this record's one, so the
    // command can be shown but greyed.
    SetMainCommandState(cmSaveAsFRBRRecord, enabled, AnyFRBR());
}

void UpdateSaveAsCombinedCommand()
{
    const TActiveRecord active = ActiveRecord();
    // Only a manifestation can be saved as a combined record; other FRBR records leave the command
    // disabled.
    const bool enabled = active.Record && TFRBRMARCAdapter::IsManifestation(active.Record) &&
                         FRBREnabled(active.Connection) && ConnectionMayEdit(active.Connection, active.Record);
    SetMainCommandState(cmSaveAsCombined, enabled, AnyFRBR());
}

void UpdateEdit008Image()
{
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    // Without a record the button keeps the picture it last had.
    if (!record) return;
    const int image = Edit008ImageIndex(record->GetRecordFormat(), record->GetRecordKind());
    ForEachMainCommand(cmEdit008, [&](ui::TComponent* component) {
        // Menu items with the same tag are reached too, but only tool buttons get the picture.
        if (auto* button = dynamic_cast<ui::TToolButton*>(component)) button->SetImageIndex(image);
    });
}

void UpdateTagCommandHints()
{
    const bool labels = TCatalogingRegistryInterface().GetMARCEditorUseLabelsMode();
    // Each row has two wordings for one command: in labels mode cmDeleteTag gets "Delete Field",
    // otherwise "Delete Tag". The English texts serve when CatSysText finds no translation.
    const struct {
        int Tag;
        const char* Field;
        const char* FieldText;
        const char* TagKey;
        const char* TagText;
    } hints[] = {
        {cmAddTag, "AddField", "Add Field", "AddTag", "Add Tag"},
        {cmDeleteTag, "DeleteField", "Delete Field", "DeleteTag", "Delete Tag"},
        {cmCopyTag, "CopyField", "Copy Field", "CopyTag", "Copy Tag"},
        {cmPasteTag, "PasteField", "Paste Field", "PasteTag", "Paste Tag"},
    };
    for (const auto& hint : hints) {
        const std::string text = labels ? CatSysText(hint.Field, hint.FieldText) : CatSysText(hint.TagKey, hint.TagText);
        ForEachMainCommand(hint.Tag, [&](ui::TComponent* component) {
            if (auto* button = dynamic_cast<ui::TToolButton*>(component)) button->SetHint(text);
        });
    }
}

namespace {
// The consent starts out empty, which HoldingsLocationConsents takes as agreement.
THoldingsLocationConsent& Consent()
{
    static THoldingsLocationConsent consent;
    return consent;
}
}  // namespace

void SetHoldingsLocationConsent(THoldingsLocationConsent consent) { Consent() = std::move(consent); }

bool HoldingsLocationConsents(TConnection* connection, const TMARCRec& record)
{
    // With no function installed the answer is true, so CollectRecordMenuFacts records no refusal
    // and consortium mode by itself does not block deleting holdings.
    return !Consent() || Consent()(connection, record);
}

}  // namespace halvex
