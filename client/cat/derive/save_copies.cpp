/*
 * Sends the record of the active cataloguing window onward as a cleaned copy, as an FRBR record or
 * as a combined one. The copy path strips fields from a clone, which goes to the chosen connection
 * or to the local file; the two save paths share SaveInOtherForm and send the window's own record.
 * Every path works out whether the window is an editor or a record view, and HandlerOf routes the
 * server's reply back to it. For a view, GetRecordOfForm asks for the lock before the save, and
 * SaveInOtherForm gives it back when a check stops the send.
 */
#include "client/cat/derive/save_copies.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/cat/cat_modules.h"
#include "client/cat/cat_record_view.h"
#include "client/cat/catalog_menu_state.h"
#include "client/cat/catalogue_services.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/derive/copy_to_connection_form.h"
#include "client/cat/derive/host_item_entry.h"
#include "client/cat/editor_list.h"
#include "client/cat/record_updates.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/system_fields.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/data_path.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr int kUseBibliographic = 12101;
constexpr const char* kUnFRBRizedElementSet = "UF";

void Inform(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtInformation, ui::mbOK); }

// Matches on the window's identity in the list of open editors, not by a cast, so a window whose
// editor is not in that list counts as no editor.
ICatEditor* EditorOf(ui::TForm* form)
{
    if (!form) return nullptr;
    for (ICatEditor* editor : GetOpenEditors())
        if (editor->GetEditorForm() == form) return editor;
    return nullptr;
}

// A null form is allowed: the cast then yields nullptr. The form must derive from ICatRecordView
// as well as TForm to be found.
ICatRecordView* ViewOf(ui::TForm* form) { return dynamic_cast<ICatRecordView*>(form); }

// The reply handler of the window that sent the record.
TUpdateReplyHandler HandlerOf(ui::TForm* form)
{
    // The lambdas keep a plain pointer to the editor or view, so that object has to live until the
    // reply has been handled.
    if (ICatEditor* editor = EditorOf(form))
        return [editor](TObject* connection, TObject& reply) { editor->HandleServerReply(connection, reply); };
    if (ICatRecordView* view = ViewOf(form))
        return [view](TObject* connection, TObject& reply) { view->HandleViewReply(connection, reply); };
    // Any other window, or none, gets a handler that drops the reply, so the result can be called
    // without a test.
    return [](TObject*, TObject&) {};
}

// Some editor holds a record with this 001 on the connection.
bool OpenInEditor(const TMARCRec& record, TConnection* connection)
{
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    // A record without a number cannot be matched with an open one, so it counts as not open and a
    // view will ask for its lock.
    if (number.empty()) return false;
    for (ICatEditor* editor : GetOpenEditors())
        if (editor->IsRecordOpen(number, connection)) return true;
    return false;
}

// The record's connection; a record without one is bound to the current
// connection. Without any, "CannotSendRecord" and nullptr.
TConnection* SendingConnection(TMARCRec& record, ui::TForm* form)
{
    TConnection* connection = GetObjectConnection(&record);
    if (!connection) {
        TConnectionHandler* handler = GetConnectionHandler();
        connection = handler ? handler->GetCurrentConnection() : nullptr;
        if (connection) record.SetOwner(connection);
    }
    if (!connection) {
        const std::string text = GetUnitMessage("CatSys", "CannotSendRecord");
        // A missing text can show up as an empty string or as the message key itself; both are
        // replaced by the built-in sentence, so the user does not see a bare key.
        ui::MessageDlg(text.empty() || text == GetUnitMessageKey("CatSys", "CannotSendRecord")
                           ? "The record cannot be sent to the database \r\nbecause the connection to the database is down."
                           : text,
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return nullptr;
    }
    // The window follows the connection even when the record already had one. Forms of another
    // class are passed over.
    if (auto* window = dynamic_cast<THalvexForm*>(form)) window->SetConnection(connection);
    return connection;
}

// Records are appended one after another in binary mode, so earlier copies stay and line ends are
// not translated.
void AppendToSavedCopies(const TMARCRec& copy)
{
    const std::string fileName = SavedCopiesFileName();
    std::error_code error;
    // The error code is not examined here: if the folder is still missing, the file cannot be
    // opened and the stream check below throws.
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), error);
    std::ofstream out(fileName, std::ios::binary | std::ios::app);
    out << BuildRecordText(copy, false);
    if (!out) throw Exception("Cannot write " + fileName);
}

}  // namespace

// The setting is read on each call, so the copy command and the open command agree on the file as
// long as the setting and the folder stay the same.
std::string SavedCopiesFileName()
{
    std::string folder = TCatalogingRegistryInterface().GetSavedCopiesRec();
    std::error_code error;
    // The overload with an error code returns false instead of throwing, so a path that cannot be
    // examined also leads to the user's folder.
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) folder = GetUserDataFolder() + "/Catalog/";
    // The folder cannot be empty here, so back() is valid. For example, "D:/cat" gives
    // "D:/cat/SavedCopies.rec".
    if (folder.back() != '/') folder += '/';
    return folder + "SavedCopies.rec";
}

// The values are split at white space and compared whole: with "OCoLC  DLC" a 003 of "DLC" matches
// the second value, while "DL" matches none. Without a 003 the record keeps its 001.
void RemoveCopyCatIds(TMARCRec& copy)
{
    const TMARCTag* field003 = copy.FindTag(3, 0);
    if (!field003 || field003->GetData().empty()) return;
    std::istringstream values(TCatalogingRegistryInterface().GetCopyCat003Values());
    for (std::string value; values >> value;) {
        if (value != field003->GetData()) continue;
        // The 001 goes together with the 003 that says whose number it is. field003 points at a
        // tag that is removed here, so the loop must not run on and read it again.
        copy.DeleteTag(1, 0);
        copy.DeleteTag(3, 0);
        return;
    }
}

// Hands back a separate record in each case, so the caller can change it without touching the one
// in the window.
TPartialPtr<TMARCRec> GetUnFRBRizedClone(TMARCRec& record, TConnection* shownOn)
{
    TConnection* connection = GetObjectConnection(&record);
    if (!connection) connection = shownOn;
    if (TFRBRMARCAdapter::IsManifestation(&record) && connection) {
        TPartialPtr<TMARCRec> combined;
        try {
            // Looks the manifestation up by its control number in the connection's default
            // database and asks for the combined form of it.
            TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection),
                                                                connection->GetDefaultDatabase(), 1, kUseBibliographic,
                                                                TMARCGeneralAdapter::GetControlNumber(&record));
            search->GetSearchRequest().SetString(3, kUnFRBRizedElementSet);
            search->GetSearchRequest().SetString(4, kUnFRBRizedElementSet);
            search->Execute();
            if (search->GetState() == ssReady && search->FindRecord(1)) {
                TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
                if (TMARCRec* marc = found ? found->GetMARCRecord() : nullptr) {
                    // Cloned because the found record goes out of scope with this block, while the
                    // result has to outlive it.
                    combined = marc->Clone();
                    combined->SetOwner(connection);
                }
            }
        } catch (const std::exception&) {
            // Falls back to the record itself below.
        }
        if (combined) return combined;
        // Reached when the search is not ready, finds nothing, yields no MARC record or throws;
        // the user is told once and the plain clone follows.
        Inform(GetNewMessage("UnFRBRizeFailed"));
    }
    return record.Clone();
}

// The checks run before the destination is chosen, so a refused record does not get that far. From
// then on the changes are made to the clone, and a null destination selects the local file.
void CopyRecordToDatabase(TMARCRec& record, ui::TForm* form)
{
    const TCatalogingRegistryInterface settings;
    if (settings.GetValidateAtSaveToDatabaseTime() && !CatalogueServices().ValidateRecord(record)) return;
    if (HasImproperNonSortingArea(record)) return;
    TConnection* target = TCopyToConnectionForm::ChooseDestination(record);
    TPartialPtr<TMARCRec> copy = GetUnFRBRizedClone(record);
    // Only after the clone is made does it get the target as owner; the lookup of the combined
    // form has to run on the source's connection.
    copy->SetOwner(target);
    TConnection* source = GetObjectConnection(&record);
    // Taken from the original, since RemoveCopyCatIds may drop the 001 of the copy. Number 42 is
    // noted as "42 101".
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    SetLastCopiedRecord(source, number.empty() ? "" : number + " 101");
    RemoveCopyCatIds(*copy);
    copy->DeleteTag(39, 0);
    copy->RemoveEmptyFields();
    // A copy from an editor carries that editor's load option; one from a record view gets false
    // and -1.
    if (ICatEditor* editor = EditorOf(form)) SetLoadOptions(*copy, editor->GetLoadOption(), editor->GetLoadOptionNumber());
    else
        SetLoadOptions(*copy, false, -1);
    if (copy->GetRecordKind() == kRecordKindAuthority && settings.GetConvertAuthBibLvls())
        TAuthorityTransformer::ConvertBibLevel(*copy);
    if (target) {
        // The request connection changes only when the update reports success. The file and symbol
        // steps below belong to the case without a target.
        if (UpdateRecordOnServer(1, *copy, false, false, HandlerOf(form)))
            CatalogueServices().SetCatalogingRequestConnection(target);
        return;
    }
    try {
        AppendToSavedCopies(*copy);
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
        // A failed write ends here, so neither the success note nor the library symbol follows it.
        return;
    }
    Inform(GetDataModuleMessage(CatModuleMessages(), "NoConnectionForCopyToDatabase"));
    // The symbol is added here, not again by a later reply on the source's connection.
    SetLastCopiedRecord(nullptr, "");
    // Only a bibliographic record with a number on the source gets the symbol, and only when
    // adding symbols is on there.
    if (copy->GetRecordKind() == kRecordKindBib && !number.empty() && IsAddSymbolOn(source)) {
        AddDefaultLibrarySymbol(source, number + " 101");
        OpenRecordByKey(source, number + " 101", true);
    }
}

// The copying flag is set before the copy starts, and only when the window has a record. A view in
// a state other than 0 or -1 is refused before that.
void SaveCopyToDatabase()
{
    ui::TForm* form = GetActiveCatalogingForm();
    TMARCRec* record = nullptr;
    if (ICatEditor* editor = EditorOf(form)) {
        record = editor->GetCurrentRecord();
        if (record) editor->SetCopying(true);
    } else if (ICatRecordView* view = ViewOf(form)) {
        const int state = view->GetSpecialState();
        if (state != 0 && state != -1) {
            ui::MessageDlg(GetDataModuleMessage(CatModuleMessages(), "CopyCatalogingRecordInSpecialState"),
                           ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        record = view->GetViewRecord();
        if (record) view->SetCopying(true);
    }
    // Past this test form is not null, because a record can only have come from an editor or view
    // found for it.
    if (!record) return;
    form->SetFocus();
    CopyRecordToDatabase(*record, form);
}

TMARCRec* GetRecordOfForm(ui::TForm* form)
{
    if (ICatEditor* editor = EditorOf(form)) {
        return editor->GetCurrentRecord();
    }
    ICatRecordView* view = ViewOf(form);
    TMARCRec* record = view ? view->GetViewRecord() : nullptr;
    if (!record) return nullptr;
    // The conflict note does not refuse the save: the record is still returned, only without a
    // lock request.
    if (OpenInEditor(*record, GetObjectConnection(record))) Inform(GetNewMessage("FRBRizeConflict"));
    else
        view->RequestModLock();
    return record;
}

namespace {

// The lock GetRecordOfForm took for a record view goes again when nothing
// is sent.
void ReleaseViewLock(TMARCRec& record, ui::TForm* form)
{
    // Repeats the test of GetRecordOfForm, so a lock that was not asked for because an editor
    // holds the record is not given back either.
    if (!ViewOf(form) || OpenInEditor(record, GetObjectConnection(&record))) return;
    const std::string number = TMARCGeneralAdapter::GetControlNumber(&record);
    if (number.empty() || !GetObjectConnection(&record)) return;
    record.SetRecordId(number);
    UpdateRecordOnServer(5, record, false, false, HandlerOf(form));
}

// The in-database flag picks the action: 2 for a record already stored, 1 as for a fresh copy.
// Callers must therefore settle the flag first.
void Send(TMARCRec& record, ui::TForm* form, TConnection* connection, bool combined)
{
    WriteMARCDump(record, kMARCDumpFile);
    const int action = record.GetInDatabase() ? 2 : 1;
    if (UpdateRecordOnServer(action, record, false, combined, HandlerOf(form)))
        CatalogueServices().SetCatalogingRequestConnection(connection);
}

// Save as FRBR Record (combined false) and Save as Combined share their
// checks and the preparation of the window that sends.
void SaveInOtherForm(TMARCRec* record, ui::TForm* form, bool combined)
{
    if (!record) return;
    if (HasImproperNonSortingArea(*record)) {
        // ReleaseViewLock does nothing for editors, so the early exits can call it for either kind
        // of window.
        ReleaseViewLock(*record, form);
        return;
    }
    TConnection* connection = SendingConnection(*record, form);
    if (!connection) {
        ReleaseViewLock(*record, form);
        return;
    }
    if (ICatEditor* editor = EditorOf(form)) {
        PrepareDisplayRecord(editor->GetCurrentMARCDisplay(), false, -1, true);
        editor->RefreshDisplay();
        editor->SetSentToDatabase(true);
    } else if (ICatRecordView* view = ViewOf(form)) {
        if (!combined) {
            // Makes Send choose action 2 for a view's record. A combined save leaves the flag as
            // it stands.
            record->SetInDatabase(true);
            SetLoadOptions(*record, false, -1);
        }
        view->SetSaving(true);
    }
    // Comes after both branches because it applies to editors and views alike, but not to a
    // combined save.
    if (!combined) MarkLoadOptions(*record);
    Send(*record, form, connection, combined);
}

}  // namespace

void SaveAsFRBRRecord(TMARCRec* record, ui::TForm* form) { SaveInOtherForm(record, form, false); }

void SaveAsCombinedRecord(TMARCRec* record, ui::TForm* form) { SaveInOtherForm(record, form, true); }

void SaveAsFRBRRecord()
{
    ui::TForm* form = GetActiveCatalogingForm();
    // The lock request for a view happens inside GetRecordOfForm. A null record from any other
    // window makes the save a no-op.
    SaveAsFRBRRecord(GetRecordOfForm(form), form);
}

void SaveAsCombinedRecord()
{
    ui::TForm* form = GetActiveCatalogingForm();
    SaveAsCombinedRecord(GetRecordOfForm(form), form);
}

void InstallSaveCopyCommands(bool install)
{
    if (!install) {
        // These are the same four tags that are registered below; a command added there has to be
        // listed here too, or it stays registered.
        for (int tag : {cmSaveCopyToDatabase, cmSaveAsFRBRRecord, cmSaveAsCombined, cmOpenSavedCopies})
            RegisterCatalogingCommand(tag, nullptr);
        return;
    }
    // The lambdas ignore the sender and call the overloads without arguments, so the active window
    // is looked up when the command runs.
    RegisterCatalogingCommand(cmSaveCopyToDatabase, [](ui::TComponent*) { SaveCopyToDatabase(); });
    RegisterCatalogingCommand(cmSaveAsFRBRRecord, [](ui::TComponent*) { SaveAsFRBRRecord(); });
    RegisterCatalogingCommand(cmSaveAsCombined, [](ui::TComponent*) { SaveAsCombinedRecord(); });
    // "&Open SavedCopies.rec": the file the copies without a destination went to.
    RegisterCatalogingCommand(cmOpenSavedCopies,
                              [](ui::TComponent*) { CatalogueServices().OpenSavedCopies(SavedCopiesFileName()); });
}

}  // namespace halvex
