/*
 * Brings MARC records into an editor from a search, a workform or a local file, and sends them
 * back to the server. A record goes either to the archive or patron editor behind the replaceable
 * IRecordEditors, or to a TEditorWindow, which is reused or newly made depending on the
 * MultipleEditors setting. Records held on a server of kind 0 are searched for again before
 * opening, so that editing starts from the server's copy. The methods share the active editor, the
 * folder and histories in CatSys(), and the hooks held in function-local statics. SaveRecord sends
 * a record with or without a depositor, while CancelModLock gives up a lock through SendESUpdate.
 */
#include "client/cat/editor/editor_manager.h"

#include <filesystem>
#include <system_error>

#include "client/cat/catalogue_services.h"
#include "client/cat/derive/save_copies.h"
#include "client/cat/edi_import_qualifier.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/editor_list.h"
#include "client/cat/record_files.h"
#include "client/cat/record_updates.h"
#include "client/shell/connection_configuration.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/management/record_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/record_copier.h"
#include "client/protocol/records/catalogue/record_file.h"
#include "client/protocol/records/catalogue/record_transformers.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/xar_message.h"
#include "client/protocol/xar_pdu.h"
#include "client/views/display_row.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// Falls back to the English text when the lookup gives nothing or merely hands back the message
// key, so a missing translation never shows a raw key to the user.
std::string UnitText(const char* unit, const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage(unit, key);
    return text.empty() || text == GetUnitMessageKey(unit, key) ? english : text;
}
std::string CatSysText(const std::string& key, const std::string& english) { return UnitText("CatSys", key, english); }

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }
void ShowException(const std::exception& e) { ErrorBox(DescribeException(e)); }

// The static lives inside the function and is built on first use, so a hook can be set from other
// static initialisers without depending on their order. The chooser and the selection below work
// alike.
std::shared_ptr<IRecordEditors>& EditorsPtr() {
    static std::shared_ptr<IRecordEditors> editors;
    return editors;
}
TFileChooser& Chooser() {
    static TFileChooser chooser;
    return chooser;
}
TRecordSelection& Selection() {
    static TRecordSelection selection;
    return selection;
}

// The error_code overload keeps a bad or unreadable path from throwing: it simply counts as no
// file. Folders fail the test too, and an empty path is refused at once.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}
std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }
std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }
// Moves the name to the front without doubling it: with a.rec, b.rec in the history, remembering
// b.rec gives b.rec, a.rec. Folders are dropped, so files of the same name in different folders
// share one entry.
void Remember(std::vector<std::string>& history, const std::string& path) {
    const std::string name = NameOf(path);
    std::erase(history, name);
    history.insert(history.begin(), name);
}

std::string RecordFileFilter() {
    const std::string records = CatSysText("RecordFiles", "Record Files");
    return records + " (*.rec)|*.REC|" + records + " (*.dat)|*.DAT|" + CatSysText("AllFiles", "All Files") +
           " (*.*)|*.*|";
}
std::string WorkformDialogFilter(const char* key, const char* english) {
    return CatSysText(key, english) + " (*.wfm)|*.WFM|" + CatSysText("AllFiles", "All Files") + " (*.*)|*.*|";
}

void WorkformMissing() { ErrorBox(CatSysText("WorkformDoesNotExist", "The workform does not exist.")); }

// Null both when no editor is active and when the active editor's form is not a TEditorWindow, so
// callers have to test the result even after an editor was ensured.
TEditorWindow* ActiveWindow() {
    ICatEditor* editor = GetActiveEditor();
    return editor ? dynamic_cast<TEditorWindow*>(editor->GetEditorForm()) : nullptr;
}

// The setting is read anew on each call, so a change takes effect at the next opening.
bool MultipleEditors() { return TCatalogingRegistryInterface().GetMultipleEditors(); }

TConnection* CurrentConnection() {
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

void PatronEditorWithoutConnection() {
    ErrorBox(GetNewMessage("PatronEditorWithoutConnection"));
}

bool IsUnimarc(int format) {
    return format == kFormatUNIMARCWithMARC21Auth || format == kFormatUNIMARCWithUNIMARCAuth;
}

}  // namespace

// The default takes ownership of the record and does nothing else, so the record is released on
// return.
void IRecordEditors::ShowPatronEditor(TPartialPtr<TMARCRec>, int) {}

void SetRecordEditors(std::shared_ptr<IRecordEditors> editors) { EditorsPtr() = std::move(editors); }
std::shared_ptr<IRecordEditors> GetRecordEditors() { return EditorsPtr(); }
// Gives callers something to call even when no editors are set: the plain IRecordEditors stands in
// with its default behaviour. That is why the calls below need no null test.
IRecordEditors& RecordEditors() {
    static IRecordEditors none;
    return EditorsPtr() ? *EditorsPtr() : none;
}
void SetFileChooser(TFileChooser chooser) { Chooser() = std::move(chooser); }

std::vector<std::string> ChooseFiles(const TFileChoice& choice) {
    // A chooser that has been set replaces the dialog entirely, and its answer is passed on
    // unchecked against the filter or MultiSelect.
    if (Chooser()) return Chooser()(choice);
    ui::TOpenDialog dialog(nullptr);
    dialog.Title = choice.Title;
    dialog.Filter = choice.Filter;
    dialog.DefaultExt = choice.DefaultExt;
    dialog.InitialDir = choice.InitialDir;
    dialog.FileName = choice.FileName;
    dialog.Options = ui::ofHideReadOnly | ui::ofFileMustExist | (choice.MultiSelect ? ui::ofAllowMultiSelect : 0u);
    // A cancelled dialog gives an empty list, which callers take as the user's wish to stop.
    if (!dialog.Execute()) return {};
    if (choice.MultiSelect && !dialog.Files.empty()) return dialog.Files;
    return {dialog.FileName};
}

void SetRecordSelection(TRecordSelection selection) { Selection() = std::move(selection); }

// The tests run from the outside in: the search itself, then a first record, then its MARC form.
// Each failure is reported here, so callers add no message; after true they may use
// FindRecord(1)->GetMARCRecord() without testing it.
bool CheckEditorSearchResult(TAPISearch& search) {
    if (search.Failed()) {
        search.ShowErrors();
        return false;
    }
    TXarRecord* found = search.GetResultCount() > 0 ? search.FindRecord(1) : nullptr;
    if (!found) {
        ErrorBox(CatSysText("RecordMissing", "The record could not be found on the server."));
        return false;
    }
    if (!found->GetMARCRecord()) {
        ErrorBox(CatSysText("RecordClassNotSupported", "Records of this kind cannot be opened in the MARC editor."));
        return false;
    }
    return true;
}

// ---- windows

TEditorWindow* TEditorManager::NewEditorWindow(TConnection* connection) {
    // The count and the active editor are read before the window is created, since creation can
    // change both. With one editor open, the old window becomes "MARC Editor:1" and the new one
    // "MARC Editor:2"; a first window keeps its own caption.
    const std::size_t open = GetOpenEditors().size();
    ICatEditor* previous = GetActiveEditor();
    TEditorWindow* window = TEditorWindow::CreateWindow();
    // With a null connection the window keeps whatever connection it set up for itself.
    if (connection) window->SetConnection(connection);
    if (open > 0) {
        const std::string caption = UnitText("CatSys", "MARC_Editor", "MARC Editor");
        if (auto* active = previous ? dynamic_cast<THalvexForm*>(previous->GetEditorForm()) : nullptr) {
            active->SetCaption(caption + ":" + std::to_string(open));
            active->UpdateCaption();
        }
        window->SetCaption(caption + ":" + std::to_string(open + 1));
        window->UpdateCaption();
    }
    return window;
}

// Prepares the search but does not run it; the caller calls Execute. GetModLockTarget turns the
// record's kind and id into the search term and the use attribute. A null connection throws, so
// callers either test for one first or catch the exception.
TAPISearchPtr TEditorManager::CreateRecordSearch(const TMARCRec& record, const std::string& recordId,
                                                 TConnection* connection) {
    std::string term;
    int use = 0;
    const int kind = record.GetRecordKind();
    GetModLockTarget(kind, recordId, term, use);
    if (!connection) throw Exception("The record has no connection.");
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                        connection->GetDefaultDatabase(), 1, use, term);
    search->GetSearchRequest().SetString(1, "CATALOG1");
    // The present request has to name the result set that the search request creates, so both
    // strings must stay the same.
    search->GetPresentRequest().SetResultSetId("CATALOG1");
    // The default holds unless a case below applies. The connection's own format is tested first
    // and so wins over the record's: with format 6, even a CATMARC bibliographic record is asked
    // for in that syntax. An authority record marked CATMARC matches no case and keeps the
    // default.
    std::string syntax = "1.2.840.10003.5.10";
    const int format = record.GetRecordFormat();
    if (TMARCFlag(MakeMARCFlagConnection(connection)).GetRecordFormat() == 6)
        syntax = "1.2.840.10003.5.1000.24.40";
    else if (kind == kRecordKindBib && format == kFormatCATMARC)
        syntax = "1.2.840.10003.5.22";
    else if ((kind == kRecordKindBib || kind == kRecordKindAuthority) && IsUnimarc(format))
        syntax = "1.2.840.10003.5.1";
    // The syntax goes into the search request as well as the present request, so that records
    // returned with either come in the same form.
    search->GetSearchRequest().SetString(5, syntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(syntax);
    search->GetSearchRequest().GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    return search;
}

namespace {
// The editor comes up in front of the window the user opened the record
// from, with the focus on the record.
void ShowInFront(TEditorWindow& window) {
    window.Show();
    window.FocusEditor();
}

// A database record already open in some editor: its tab is selected and its
// window comes to the front (one record is never edited twice at once).
bool FrontOpenRecord(const TMARCRec& record) {
    // Without a control number there is nothing to compare, so the record counts as not open and
    // the caller goes on to open it.
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    if (number.empty()) return false;
    TConnection* connection = GetObjectConnection(&record);
    for (ICatEditor* editor : GetOpenEditors()) {
        auto* window = dynamic_cast<TEditorWindow*>(editor);
        if (!window) continue;
        for (int i = 0; i < window->GetDisplayCount(); ++i) {
            TMARCRec* open = window->GetDisplay(i)->GetRecord();
            // Only database records count as the same record. A copy loaded from a file may carry
            // the same control number and does not stop the database record from being opened.
            if (!open || !open->GetInDatabase() || TMARCGeneralAdapter::GetControlNumber(open) != number) continue;
            // Control numbers are compared within one connection, as another server may use the
            // same number for a different record. If the wanted record has no connection, the
            // number alone decides.
            if (connection && GetObjectConnection(open) != connection) continue;
            window->SelectDisplay(i);
            SetActiveEditor(window);
            ShowInFront(*window);
            return true;
        }
    }
    return false;
}
}  // namespace

// The window gets a clone with its own owner, because the found record belongs to a search that
// the caller drops soon after. The connection is taken from the search, not from the window.
void TEditorManager::OpenSearchResult(TEditorWindow& window, TAPISearch& search) {
    if (CheckEditorSearchResult(search)) {
        TPartialPtr<TMARCRec> record = search.FindRecord(1)->GetMARCRecord()->Clone();
        record->SetOwner(search.GetConnection().GetConnectionObject());
        window.OpenDatabaseRecord(std::move(record));
        ShowInFront(window);
    } else if (window.GetDisplayCount() == 0) {
        // A window still without a display was of no use except for this search and goes away with
        // it. One that holds other records stays open.
        window.Close();
    }
}

// The active window, or a new one when there is none or "MultipleEditors"
// is on (the catalogue unit's EnsureEditorWindow, with this manager's
// numbered captions).
ICatEditor* TEditorManager::EnsureWindow() {
    // The result of NewEditorWindow is not used: the code counts on the new window having become
    // the active editor, which the next line returns.
    if (!GetActiveEditor() || MultipleEditors()) NewEditorWindow(nullptr);
    return GetActiveEditor();
}

// ---- opening records

void TEditorManager::OpenRecord(TMARCRec& record) {
    // Bibliographic and holdings records go the archive way only when both the flag and the
    // setting are on; patron records need just their setting. Authority records, for instance, go
    // straight to the MARC editor.
    const int kind = record.GetRecordKind();
    const TCatalogingRegistryInterface settings;
    if ((kind == kRecordKindBib || kind == kRecordKindHoldings) && TKamsyFlag::IsSet() && settings.GetUseKamsyEditor())
        return OpenByLockSearch(record, true);
    if (kind == kRecordKindPatron && settings.GetUsePatronEditor()) return OpenByLockSearch(record, false);
    OpenInEditor(record, true);
}

// With fetch the record is only a pointer to what should be read from the server. Without it the
// caller has just read the record, so a clone opens as it is and no second search is made.
void TEditorManager::OpenInEditor(TMARCRec& record, bool fetch) {
    InitializeCatSys();
    // This comes before a window is made, otherwise a record already open would leave an empty new
    // window behind when MultipleEditors is on.
    if (FrontOpenRecord(record)) return;
    if (!GetActiveEditor() || MultipleEditors()) NewEditorWindow(nullptr);
    TEditorWindow* window = ActiveWindow();
    if (!window) return;
    if (!fetch) {
        window->OpenDatabaseRecord(record.Clone());
        ShowInFront(*window);
        return;
    }
    TConnection* connection = GetObjectConnection(&record);
    const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(&record);
    // A fresh copy can be searched for only with a connection, a server of kind 0 and a control
    // number. In all other cases the record at hand is cloned further down.
    if (connection && connection->GetServerKind() == 0 && !controlNumber.empty()) {
        try {
            TAPISearchPtr search = CreateRecordSearch(record, controlNumber, connection);
            // The flag is up only while the search runs. The handler for ordinary exceptions
            // lowers it too, so a failed search does not mark a later opening.
            window->Pending.OpenBySearch = true;
            search->Execute();
            // The reply is in: the flag has done its work.
            window->Pending.OpenBySearch = false;
            OpenSearchResult(*window, *search);
        } catch (const EAssertionFailed&) {
            // Assertion failures are passed on instead of being shown as an ordinary error. The
            // same pair of handlers recurs in the methods below, with this one first so that the
            // general handler cannot take it.
            throw;
        } catch (const std::exception& e) {
            window->Pending.OpenBySearch = false;
            ShowException(e);
        }
        // A failed search ends here as well: the record at hand is not opened in place of the
        // server's copy.
        return;
    }
    TPartialPtr<TMARCRec> copy = record.Clone();
    copy->SetOwner(connection);
    window->OpenDatabaseRecord(std::move(copy));
    ShowInFront(*window);
}

// Reads the record afresh and hands it to the archive or the patron editor. Without a connection,
// a server of kind 0 and a control number it returns with no message.
void TEditorManager::OpenByLockSearch(TMARCRec& record, bool archive) {
    TConnection* connection = GetObjectConnection(&record);
    const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(&record);
    if (!connection || connection->GetServerKind() != 0 || controlNumber.empty()) return;
    // Declared outside the try block so that the editors are called after it: only failures of the
    // search and the cloning are shown here, not those of the editor itself.
    TPartialPtr<TMARCRec> clone;
    try {
        TAPISearchPtr search = CreateRecordSearch(record, controlNumber, connection);
        search->Execute();
        if (!CheckEditorSearchResult(*search)) return;
        clone = search->FindRecord(1)->GetMARCRecord()->Clone();
        clone->SetOwner(connection);
        if (archive) clone->SetInDatabase(true);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
        return;
    }
    if (!archive) return RecordEditors().ShowPatronEditor(std::move(clone), 0);
    // A false result means the archive editor did not take the record. The clone must then still
    // be there, since the MARC editor opens from it, without a second search.
    if (!RecordEditors().EditArchiveRecord(clone)) OpenInEditor(*clone, false);
}

// Takes over the record; a null one is ignored. The connection matters only when a new window is
// made for it.
void TEditorManager::EditRecord(TPartialPtr<TMARCRec> record, TConnection* connection, bool imported) {
    if (!record) return;
    InitializeCatSys();
    if (record->GetRecordKind() == kRecordKindPatron && TCatalogingRegistryInterface().GetUsePatronEditor()) {
        // The patron editor needs a current connection, so without one the user gets a message and
        // the record is dropped.
        if (!CurrentConnection()) return PatronEditorWithoutConnection();
        return RecordEditors().ShowPatronEditor(std::move(record), 1);
    }
    if (!GetActiveEditor() || MultipleEditors()) NewEditorWindow(connection);
    TEditorWindow* window = ActiveWindow();
    if (!window) return;
    // An editor already open behind another window comes up with its new
    // record, not only the keyboard.
    window->OpenRecord(std::move(record), imported);
    // Only a window that is already visible and now holds a record is brought forward; a hidden
    // one is not shown from here.
    if (window->GetDisplayCount() > 0 && window->GetVisible()) ShowInFront(*window);
}

// Puts the content of the given record in the place of the current one but keeps the current
// identity: owner, record id, 001 and 003. If the editor holds 001 = 123 and the given record has
// 555, the result carries 123.
void TEditorManager::ReplaceRecordInEditor(TMARCRec& record) {
    TEditorWindow* window = ActiveWindow();
    TMARCRec* current = window ? window->GetCurrentRecord() : nullptr;
    TMARCTag* number = current ? current->FindTag(1, 0) : nullptr;
    TMARCTag* source = current ? current->FindTag(3, 0) : nullptr;
    if (!number || !source) {
        ErrorBox(UnitText("OPAC", "ReplaceRecordInEditorFailed",
                          "Sorry, the 001/003 tags are missing from the record in the Editor."));
        return;
    }
    TPartialPtr<TMARCRec> clone = record.Clone();
    clone->SetOwner(current->GetOwner());
    // The new content differs from what the server holds, so it counts as unsaved, while staying a
    // database record makes a later save an update.
    clone->SetSavedToDatabase(false);
    clone->SetInDatabase(true);
    clone->SetRecordId(current->GetRecordId());
    const std::string numberData = number->GetData(), sourceData = source->GetData();
    // The clone's own control fields go first, otherwise it would end up with two 001 or 003
    // fields.
    if (clone->FindTag(1, 0)) clone->DeleteTag(1, 0);
    if (clone->FindTag(3, 0)) clone->DeleteTag(3, 0);
    clone->InsertTag("001", "  ", numberData);
    clone->InsertTag("003", "  ", sourceData);
    // The window is told that this one showing replaces the current record; the flag comes down
    // again at the end, so later openings are ordinary ones.
    window->ReplaceCurrentRecord = true;
    window->ShowRecord(std::move(clone));
    window->Show();
    window->BringToFront();
    window->ReplaceCurrentRecord = false;
}

void TEditorManager::DuplicateRecordInNewWindow() {
    TEditorWindow* window = ActiveWindow();
    TMARCRec* current = window ? window->GetCurrentRecord() : nullptr;
    if (!current) return;
    TRecordCopier copier;
    TPartialPtr<TMARCRec> copy = copier.CopyRecord(current);
    if (!copy) return;
    // The copy is cut loose from the original's connection and database state. SaveRecord will
    // therefore treat it as an insert, not as an update of the original.
    copy->SetOwner(nullptr);
    copy->SetInDatabase(false);
    copy->SetSavedToDatabase(false);
    // A new window is made here whatever the MultipleEditors setting says.
    NewEditorWindow(nullptr)->OpenRecord(std::move(copy), false);
}

// ---- new records from workforms

void TEditorManager::CreateFromWorkform(TMARCRec& source, const std::string& setting, bool sibling, int level) {
    // The configured workform is used if it exists; otherwise the user picks one. A cancelled
    // dialog leaves an empty path, which the second test below turns away.
    std::string workform = setting;
    if (!FileExists(workform)) {
        TFileChoice choice;
        choice.DefaultExt = "*.wfm";
        choice.Filter = WorkformDialogFilter("UserWorkforms", "User Workforms");
        choice.InitialDir = CatSys().CurrentFolder;
        choice.Title = CatSysText("CreateRecord", "Create Record");
        const std::vector<std::string> chosen = ChooseFiles(choice);
        workform = chosen.empty() ? "" : chosen.front();
    }
    if (!FileExists(workform)) {
        // A child record without a workform is simply not made.
        if (sibling) WorkformMissing();
        return;
    }
    InitializeCatSys();
    // The workform gets a window of its own, so the current record read next is the one just
    // loaded and not a record the user was working on.
    TEditorWindow* window = NewEditorWindow(nullptr);
    if (!window->OpenRecordFile(workform)) return;
    TMARCRec* target = window->GetCurrentRecord();
    // The transformer changes the record that the window already displays, so the display has to
    // be refreshed afterwards to show the new fields.
    if (sibling) {
        TBibSiblingTransformer().Transform(&source, target);
    } else {
        TBibChildTransformer(level).Transform(&source, target);
    }
    window->RefreshDisplay();
}

void TEditorManager::CreateSiblingRecord(TMARCRec& source) {
    // The level has no meaning for a sibling and is not read on that path, so -1 merely fills the
    // parameter.
    CreateFromWorkform(source, TCatalogingRegistryInterface().GetMARCEditorDefaultWorkform(), true, -1);
}

void TEditorManager::CreateChildRecord(TMARCRec& source, int level) {
    CreateFromWorkform(source, TCatalogingRegistryInterface().GetMARCEditorDefaultChildWorkform(), false, level);
}

// Uses the configured workform if it exists and asks the user otherwise. False tells the item and
// holdings variants below to stop before they transform anything.
bool TEditorManager::CreateNoteRecord() {
    const std::string workform = TCatalogingRegistryInterface().GetMARCEditorDefaultNoteWorkform();
    if (FileExists(workform)) {
        InitializeCatSys();
        ICatEditor* editor = EnsureWindow();
        return editor && editor->OpenRecordFile(workform);
    }
    TFileChoice choice;
    choice.DefaultExt = "*.wfm";
    choice.Filter = WorkformDialogFilter("UserWorkforms", "User Workforms");
    choice.InitialDir = CatSys().CurrentFolder;
    choice.Title = UnitText("Cataloging", "CreateNoteRecord", "Create New Note Record");
    const std::vector<std::string> chosen = ChooseFiles(choice);
    if (chosen.empty()) return false;
    ICatEditor* editor = EnsureWindow();
    // The folder is remembered only once the file has opened, so a bad choice does not move the
    // starting point of the next dialog.
    if (editor && editor->OpenRecordFile(chosen.front())) CatSys().CurrentFolder = FolderOf(chosen.front());
    return true;
}

void TEditorManager::CreateItemNoteRecord(TMARCRec& source, std::int64_t itemNumber) {
    if (!CreateNoteRecord()) return;
    // The workform just opened is looked up through the active window. Both the window and its
    // record are tested, because the transformer writes straight into that record.
    TEditorWindow* window = ActiveWindow();
    if (!window || !window->GetCurrentRecord()) return;
    TItemNoteTransformer(itemNumber).Transform(&source, window->GetCurrentRecord());
    window->RefreshDisplay();
}

void TEditorManager::CreateHoldingsNoteRecord(TMARCRec& source, std::int64_t holdingsNumber) {
    if (!CreateNoteRecord()) return;
    TEditorWindow* window = ActiveWindow();
    if (!window || !window->GetCurrentRecord()) return;
    THoldingsNoteTransformer(holdingsNumber).Transform(&source, window->GetCurrentRecord());
    window->RefreshDisplay();
}

void TEditorManager::OpenWorkformAsNewRecord(const std::string& path) {
    InitializeCatSys();
    // Tested before a window is ensured, so a missing workform does not leave an empty editor
    // behind.
    if (!FileExists(path)) return WorkformMissing();
    if (ICatEditor* editor = EnsureWindow()) editor->OpenRecordFile(path);
}

void TEditorManager::CreatePatronRecord() {
    const TCatalogingRegistryInterface settings;
    // The database flag outranks the labels setting: with both on, participantQel.wfm is used. A
    // name that cannot be resolved becomes an empty path, which FileExists refuses.
    const char* name = TQelDatabaseFlag::IsSet()               ? "Catalog\\participantQel.wfm"
                       : settings.GetMARCEditorUseLabelsMode() ? "Catalog\\patrnlab.wfm"
                                                               : "Catalog\\Patron.wfm";
    const std::string workform = ResolveDataPath(name).value_or("");
    TConnection* connection = CurrentConnection();
    bool consortium = false;
    if (connection) {
        try {
            consortium = TGeneralParameters(connection).IsConsortium();
        } catch (const EAssertionFailed&) {
            throw;
        } catch (const std::exception&) {
            // If the parameters cannot be read, the library counts as no consortium, so the patron
            // editor stays available.
            consortium = false;
        }
    }
    // The patron editor is used only with a connection and outside a consortium; otherwise the
    // workform opens in the MARC editor.
    if (settings.GetUsePatronEditor() && connection && !consortium) {
        // The pointer stays null when the workform is missing or gives no record, and the patron
        // editor is still called with it, so its implementation has to accept null.
        TPartialPtr<TMARCRec> record;
        if (FileExists(workform)) {
            record = TMARCRecFactory::LoadRecordFromFile(workform, 0);
            if (record) {
                // The record came from the workform, but must not be tied to that file, or the new
                // patron would count as the workform itself.
                record->SetFileName("");
                record->SetInFile(false);
            }
        }
        return RecordEditors().ShowPatronEditor(std::move(record), 1);
    }
    if (!FileExists(workform)) return WorkformMissing();
    InitializeCatSys();
    ICatEditor* editor = EnsureWindow();
    if (!editor || !editor->OpenRecordFile(workform)) return;
    // The librarian types the barcode at once: it goes to the first data
    // that takes it, not over the first field's tag.
    auto* window = dynamic_cast<TEditorWindow*>(editor);
    TMARCDisplay* display = window ? window->GetCurrentMARCDisplay() : nullptr;
    // Rows count from 0, but element positions within a row count from 1. The search stops at the
    // first field or subfield data that is not read-only; if there is none, no part is opened for
    // editing.
    for (int i = 0; display && i < display->GetRowCount(); ++i) {
        TMARCDisplayRow* row = display->RowAt(i);
        for (int position = 1; row && position <= row->ElementCount(); ++position) {
            const TElementKind part = row->ElementAtPosition(position);
            if ((part == ekFieldData || part == ekSubfieldData) && !row->IsReadOnly(part)) {
                window->EditPart(part, row);
                // After the first subfield's code and its blank, where its text goes.
                const std::string text = window->EditBox->GetText();
                // For "\a 123" the caret goes to position 3, just before the 1, so typing leaves
                // the subfield code alone. Text without such a code, or shorter than three
                // characters, keeps the caret where it was.
                if (text.size() >= 3 && text[0] == '\\' && text[2] == ' ') window->EditBox->SetSelStart(3);
                return;
            }
        }
    }
}

// ---- record files

void TEditorManager::EditWorkform() {
    TFileChoice choice;
    choice.DefaultExt = "*.wfm";
    choice.Filter = WorkformDialogFilter("WorkformFiles", "Workform Files");
    choice.Title = CatSysText("EditWorkform", "Edit Workform");
    choice.InitialDir = OwnFilesFolder();
    const std::vector<std::string> chosen = ChooseFiles(choice);
    if (chosen.empty()) return;
    if (!GetActiveEditor() || MultipleEditors()) NewEditorWindow(nullptr);
    // OpenWorkformFile opens the workform itself for editing, whereas the create methods call
    // OpenRecordFile to start a record from it.
    if (TEditorWindow* window = ActiveWindow()) window->OpenWorkformFile(chosen.front());
    Remember(CatSys().WorkformHistory, chosen.front());
}

void TEditorManager::EditLocalRecord() {
    TFileChoice choice;
    choice.DefaultExt = "*.rec";
    choice.Filter = RecordFileFilter();
    choice.Title = CatSysText("EditLocalRecord", "Edit Local Record");
    choice.InitialDir = OwnFilesFolder();
    choice.MultiSelect = true;
    const std::vector<std::string> chosen = ChooseFiles(choice);
    if (!chosen.empty()) OpenLocalRecordFiles(chosen);
}

void TEditorManager::OpenSavedCopies() {
    // Where the copies without a destination are written.
    const std::string path = SavedCopiesFileName();
    // When the file is where saved copies are written, it opens without a question; the dialog is
    // only for finding it elsewhere.
    if (FileExists(path)) return OpenLocalRecordFiles({path});
    TFileChoice choice;
    choice.Filter = "(SavedCopies.rec)|SavedCopies.rec|";
    choice.Title = GetNewMessage("OpenSavedCopies");
    choice.FileName = "SavedCopies.rec";
    choice.InitialDir = ResolveDataPath("Catalog").value_or(GetUserDataFolder() + "/Catalog");
    const std::vector<std::string> chosen = ChooseFiles(choice);
    if (!chosen.empty()) OpenLocalRecordFiles(chosen);
}

void TEditorManager::OpenLocalRecordFiles(const std::vector<std::string>& files) {
    // At most one window is made for the whole batch, before any file is read. That is why
    // OpenLocalRecordFile takes the active editor without looking at MultipleEditors: the files
    // share this window.
    if (!GetActiveEditor() || MultipleEditors()) NewEditorWindow(nullptr);
    const std::vector<std::string> opened = OpenRecordFiles(files);
    if (opened.empty()) return;
    // Only files that opened count here. The last one sets the folder and ends up first in the
    // history: a.rec, b.rec gives b.rec, a.rec.
    CatSys().CurrentFolder = FolderOf(opened.back());
    for (const std::string& file : opened) Remember(CatSys().RecordFileHistory, file);
}

// A file that fails does not stop the others; the result lists just the ones that opened, in the
// order given.
std::vector<std::string> TEditorManager::OpenRecordFiles(const std::vector<std::string>& files) {
    std::vector<std::string> opened;
    for (const std::string& file : files)
        if (OpenLocalRecordFile(file)) opened.push_back(file);
    return opened;
}

namespace {
void NoMarcRecords(const std::string& file) {
    ErrorBox(file + UnitText("Cataloging", "NoMarcRecords", "There are no MARC records in the file"));
}
}  // namespace

bool TEditorManager::OpenLocalRecordFile(const std::string& file) {
    // An empty file is caught first, so the user gets a clear message instead of a loading error.
    if (GetFileSize(file) == 0) {
        NoMarcRecords(file);
        return false;
    }
    // A file with several records is left to the selection hook, whose answer becomes the result.
    // With no hook set, the file counts as not opened.
    if (CountRecordsInFile(file) > 1) return Selection() ? Selection()(file) : false;
    TPartialPtr<TMARCRec> record;
    try {
        record = TMARCRecFactory::LoadRecordFromFile(file, 0);
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
        return false;
    }
    if (!record) return false;
    if (record->GetRecordKind() == kRecordKindPatron && TCatalogingRegistryInterface().GetUsePatronEditor()) {
        if (!CurrentConnection()) {
            PatronEditorWithoutConnection();
            return false;
        }
        RecordEditors().ShowPatronEditor(std::move(record), 1);
        // True here means the file was dealt with, though no MARC editor holds it; the caller then
        // adds it to the history like the rest.
        return true;
    }
    ICatEditor* editor = GetActiveEditor() ? GetActiveEditor() : EnsureWindow();
    if (!editor) return false;
    editor->OpenRecord(std::move(record), false);
    return true;
}

void TEditorManager::ExtractLocalRecords() {
    TFileChoice choice;
    choice.DefaultExt = "*.rec";
    choice.Filter = RecordFileFilter();
    choice.Title = UnitText("Cataloging", "ExtractLocalRecord", "Extract Local Records");
    choice.InitialDir = OwnFilesFolder();
    choice.MultiSelect = true;
    // Each file stands alone: an empty, unreadable or unmovable one is reported and the loop goes
    // on with the next.
    for (const std::string& file : ChooseFiles(choice)) {
        if (GetFileSize(file) == 0) {
            NoMarcRecords(file);
            continue;
        }
        // Anything but exactly one record goes to the selection hook, and such a file is not
        // renamed here.
        if (CountRecordsInFile(file) != 1) {
            if (Selection()) Selection()(file);
            continue;
        }
        TPartialPtr<TMARCRec> record;
        try {
            // Loading comes before the rename, so a file that cannot be read stays where it is
            // under its own name.
            record = TMARCRecFactory::LoadRecordFromFile(file, 0);
            if (!record) continue;
            // The file goes to its backup, not away: the record is not saved
            // anywhere yet.
            const std::string backup = ChangeFileExtension(file, "old");
            // batch.rec moves to batch.old, but a file already called batch.old would be renamed
            // to itself and so never leave its place. The exception is shown by the handler below
            // and the file is skipped.
            if (backup == file) throw EFileError("Cannot move " + file + " to its backup.");
            std::filesystem::rename(file, backup);
        } catch (const EAssertionFailed&) {
            throw;
        } catch (const std::exception& e) {
            ShowException(e);
            continue;
        }
        // The file no longer exists under this name, so open editors must drop their link to it
        // before the record comes up anew.
        for (ICatEditor* editor : GetOpenEditors()) editor->ForgetFile(file);
        // With its link to the file cleared, the record counts as unsaved until the user stores it
        // somewhere.
        record->SetFileName("");
        record->SetInFile(false);
        record->SetSavedToFile(false);
        EditRecord(std::move(record), nullptr, false);
    }
}

// ---- saving and locks

namespace {
// A depositor's record goes to the default database with the import
// qualifier; the form handles the reply, a message window the failures.
bool SaveForDepositor(TMARCRec& record, THalvexForm* form, int depositor, bool masked) {
    // The result says only whether the request was sent. The outcome of the save arrives later
    // through the handler, which passes the reply to the form; without a form or its connection
    // nothing is sent.
    TConnection* connection = form ? form->GetConnection() : nullptr;
    if (!connection) return false;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    TSimpleRecordManager manager(SearchConnectionOf(*connection), "DEFAULT", messages->GetReporter());
    const TPartialPtr<TXarGenericRecord> qualifier = TEDIMARCImportQualifier::Create(depositor, 1, masked, 1);
    const TSaveHandler handler = [form](TObject*, TObject* from, std::unique_ptr<TXarMessage> response) {
        if (response) form->DispatchAPIMessage(from, *response);
    };
    // The database mark chooses between update and insert; the qualifier and the handler are the
    // same for both.
    const bool sent = record.GetInDatabase()
                          ? manager.UpdateRecordAsync(&record, kUpdateQualifierSyntax, qualifier.get(), handler, form)
                          : manager.InsertRecordAsync(&record, kUpdateQualifierSyntax, qualifier.get(), handler, form);
    messages->ShowIfNotEmpty();
    // The reply goes to the form: a request sent without a message leaves no window behind.
    TMsgDispForm::FreeIfNotShown(messages->GetReporter());
    return sent;
}
}  // namespace

bool TEditorManager::SaveRecord(TMARCRec& record, ui::TForm* form, int depositor, bool masked) {
    SetLoadOptions(record, false, -1);
    bool result = true;
    if (record.GetRecordKind() == kRecordKindPatron) {
        // The institution is added before validation, so the rules see the patron record as it
        // will be sent.
        RecordEditors().AddInstitution(record);
        if (TCatalogingRegistryInterface().GetValidateAtSaveToDatabaseTime())
            result = TMARCValidationInterface::Validate(record);
    }
    // A record that failed its validation is not sent, with a depositor or not.
    if (!result) return false;
    auto* halvexForm = dynamic_cast<THalvexForm*>(form);
    // A depositor of -1 means none, and the record takes the plain route. There the action is 2
    // for a record already in the database and 1 for a new one.
    if (depositor != -1) return SaveForDepositor(record, halvexForm, depositor, masked);
    return UpdateRecordOnServer(record.GetInDatabase() ? 2 : 1, record, masked, false,
                                [halvexForm](TObject* from, TObject& reply) {
                                    if (halvexForm) halvexForm->DispatchAPIMessage(from, reply);
                                }) &&
           result;
}

void TEditorManager::CancelModLock(TMARCRec& record) {
    if (!GetObjectConnection(&record)) {
        ErrorBox(CatSysText("CannotCancelModLockRecord", "Cannot release mod lock on this record \r\n"
                                                         "because the connection it is associated with is down.\r\n"));
        return;
    }
    try {
        // A failed send has already been reported by SendESUpdate and comes back as null. The cast
        // of null is null too, so the method then ends without a second message.
        std::unique_ptr<TXarMessage> reply = SendESUpdate(5, record);
        // SendESUpdate leaves its action on the record after a successful send; it is cleared here
        // so that the release does not cling to a record that may be edited further.
        record.SetUpdateAction(0);
        auto* pdu = dynamic_cast<TXarPDU*>(reply.get());
        if (!pdu) return;
        TExtendedServicesValidator validator(pdu);
        CatalogueServices().ShowMessages(validator.GetMessages());
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

namespace {
// A lock goes by the record's key, not its text: a record that cannot be
// written (a field too long) is sent with its leader and control fields
// alone, so that closing it still gives the lock up. Null when the record
// itself can go.
TPartialPtr<TMARCRec> ReleasableCopy(const TMARCRec& record) {
    try {
        // The text is thrown away: the call is made only to see whether the record can be written
        // at all.
        BuildRecordText(record, false);
        return nullptr;
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception&) {
    }
    TPartialPtr<TMARCRec> copy = record.Clone();
    // Runs from the end because each deletion shifts the tags after it. With 001, 003, 245, 500
    // the indexes 3 and 2 are deleted, and 001 and 003 remain.
    for (int i = copy->GetTagCount() - 1; i >= 0; --i)
        if (copy->GetTag(i)->GetTagNumber() >= 10) copy->DeleteTagAt(i);
    return copy;
}
}  // namespace

// Returns the reply only if it is a PDU. Null means no connection, or a failure that has already
// been shown, so callers need no message for the latter.
std::unique_ptr<TXarMessage> TEditorManager::SendESUpdate(int action, TMARCRec& record) {
    TConnection* connection = GetObjectConnection(&record);
    if (!connection) return nullptr;
    record.SetUpdateAction(action);
    try {
        TXarESUpdateRequest request(connection, connection->GetDefaultDatabase());
        request.SetString(2, "");
        request.SetString(3, "Cataloging system bib operation");
        request.SetInteger(2, 1);
        request.SetAction(action);
        const std::string controlNumber = TMARCGeneralAdapter::GetControlNumber(&record);
        // A release goes by the record id if there is one, and other actions by the control
        // number. A record without either is sent under nine zeros, so the id is never empty.
        std::string id = action == 5 && !record.GetRecordId().empty() ? record.GetRecordId() : controlNumber;
        if (id.empty()) id = "000000000";
        // The cut-down copy is held in a local until the method ends, because the request is given
        // a bare pointer to it and is sent two lines further on.
        const TPartialPtr<TMARCRec> releasable = action == 5 ? ReleasableCopy(record) : nullptr;
        request.AddSuppliedRecord(id, releasable ? releasable.get() : &record);
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        if (dynamic_cast<TXarPDU*>(reply.get())) return reply;
        // A reply of another type is not returned but named in a message, with "none" standing for
        // no reply at all.
        if (auto* error = dynamic_cast<TXarError*>(reply.get()))
            ErrorBox(error->GetText());
        else
            ErrorBox("Unknown message: " + (reply ? reply->ClassName() : std::string("none")));
        return nullptr;
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ErrorBox(std::string("ES Update failed: ") + e.what());
        // The request did not go through, so the action set above is taken back from the record.
        record.SetUpdateAction(0);
        return nullptr;
    }
}

}  // namespace halvex
