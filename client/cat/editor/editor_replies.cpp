// The editor window's handlers of the server's save, validation and delete
// replies, and the installation of the editor manager. A reply goes to the
// record its request was sent for (not to the first record of the window
// that waits for something); a save or delete closes that record only when
// the server reports success and names the record, otherwise the record
// stays open with its changes and waits for nothing.

#include <memory>

#include "client/cat/catalogue_services.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/multi_select_rec_dlg.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/record_updates.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/xar_pdu.h"
#include "client/views/marc_display.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

std::string DiagnosticText(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage("Diagnostics", key);
    return text.empty() || text == GetUnitMessageKey("Diagnostics", key) ? english : text;
}

// The display of the record the reply answers: the one being sent, else
// the first one still waiting (a reply that came by another road).
TMARCDisplay* RepliedDisplay(TEditorWindow& window) {
    if (TMARCRec* sent = GetRecordBeingSent())
        if (TMARCDisplay* display = window.FindDisplay(sent)) return display;
    for (int i = 0; i < window.GetDisplayCount(); ++i)
        if (window.GetDisplay(i)->GetRecord()->GetUpdateAction() != 0) return window.GetDisplay(i);
    return nullptr;
}

void Guarded(const std::function<void()>& handle) {
    try {
        handle();
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

void SaveReply(TEditorWindow& window, TXarPDU& pdu) {
    TMARCDisplay* display = RepliedDisplay(window);
    TMARCRec* record = display ? display->GetRecord() : nullptr;
    if (record) record->SetUpdateAction(0);
    TExtendedServicesValidator validator(&pdu);
    std::string key;
    const int result = GetUpdateResultKey(validator, key);
    const bool saved = result == 0 && !validator.GetRecordId().empty();
    const bool purchaseOrder = window.CreatePurchaseOrder;
    // The view that showed the record knows it by the 001 it was sent with.
    const std::string sentAs = record ? TMARCGeneralAdapter::GetControlNumber(record) : std::string();
    window.CreatePurchaseOrder = false;
    if (record && window.KeepAfterSave) {
        if (saved) {
            record->SetInDatabase(true);
            record->SetSavedToDatabase(true);
        }
        window.RefreshModifiedPanel();
    } else if (display && saved) {
        // The stored record comes back under its id: the sent copy goes
        // without giving up a lock the save already released, and an editor
        // left empty closes (the window is not touched after this).
        record->SetSavedToDatabase(true);
        record->SetInDatabase(false);
        window.CloseDisplay(display, true);
    }
    // The editor that held the record may be gone: the status bar says that
    // the save went through, without taking the focus from the window in
    // front; a refused save clears what an earlier one said.
    EditorHost().ShowStatusMessage(
        saved ? EditorMessage("RecordSaved", "Record has been successfully saved") + ": " + validator.GetRecordId()
              : std::string());
    ShowUpdateResult(pdu, purchaseOrder, sentAs);
    if (saved) BroadcastToForms(GetObjectConnection(&pdu), key, true);
}

void ValidationReply(TEditorWindow& window, TXarPDU& pdu) {
    if (TMARCDisplay* display = RepliedDisplay(window)) display->GetRecord()->SetUpdateAction(0);
    TExtendedServicesValidator validator(&pdu);
    std::string key;
    if (GetUpdateResultKey(validator, key) != 2) {
        if (validator.GetRecordId().empty())
            ui::MessageDlg("The server did not provide a record ID.", ui::TMsgDlgType::mtError, ui::mbOK);
        else if (validator.GetMessages().empty())
            ui::MessageDlg(EditorMessage("RecordIsValidMessageString", "The record is valid."),
                           ui::TMsgDlgType::mtInformation, ui::mbOK);
    }
    CatalogueServices().ShowMessages(validator.GetMessages());
}

void DeleteReply(TEditorWindow& window, TXarPDU& pdu) {
    SetLastDeleteSucceeded(false);
    TMARCDisplay* display = RepliedDisplay(window);
    TMARCRec* record = display ? display->GetRecord() : nullptr;
    if (record) record->SetUpdateAction(0);
    TExtendedServicesValidator validator(&pdu);
    std::string key;
    GetUpdateResultKey(validator, key);
    const bool deleted = validator.GetSuccess() && !validator.GetRecordId().empty();
    TConnection* connection = GetObjectConnection(&pdu);
    if (deleted) {
        ui::MessageDlg(EditorMessage("RecordDeleted", "Record has been successfully deleted"),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        SetLastDeleteSucceeded(true);
        BroadcastToForms(connection, key, false);
    }
    const std::vector<std::string>& codes = validator.GetMessageCodes();
    if (!deleted && codes.size() >= 2 && codes[1] == "015801") {
        const std::string question = DiagnosticText(
            "Diagnostic15801",
            "Deleting this bib record will remove the Acquisition Status tab. Do you want to continue? ");
        if (ui::MessageDlg(question, ui::TMsgDlgType::mtWarning, ui::mbYesNoCancel) == ui::mrYes && record) {
            window.SetDeleteSent(true);
            TEditorWindow* target = &window;
            if (!UpdateRecordOnServer(14, *record, false, false, [target](TObject* from, TObject& reply) {
                    target->HandleServerReply(from, reply);
                }))
                window.SetDeleteSent(false);
        }
        return;
    }
    CatalogueServices().ShowMessages(validator.GetMessages());
    if (!deleted || !display) return;
    if (RecordTypeCode(record->GetRecordKind()) == "101") {
        const std::string parent = TMARCGeneralAdapter::GetParentBibId(record);
        if (!parent.empty()) OpenRecordByKey(connection, parent + " 101", true);
    }
    record->SetInDatabase(false);
    record->SetSavedToDatabase(true);
    window.CloseDisplay(display, false);
}

}  // namespace

bool TEditorCatalogueServices::ValidateRecord(TMARCRec& record) { return TMARCValidationInterface::Validate(record); }

void TEditorCatalogueServices::SelectRecordsToDelete(const std::string& fileName) {
    TMultiSelectRecDlg::ShowDialogForDelete(fileName);
}

void TEditorCatalogueServices::EditRecord(TPartialPtr<TMARCRec> record) {
    if (IEditorManager* manager = GetEditorManager()) manager->EditRecord(std::move(record), nullptr, false);
}

void TEditorCatalogueServices::OpenRecordWithEditorManager(TMARCRec& record) {
    if (IEditorManager* manager = GetEditorManager()) manager->OpenRecord(record);
}

void TEditorCatalogueServices::OpenSavedCopies(const std::string&) {
    if (IEditorManager* manager = GetEditorManager()) manager->OpenSavedCopies();
}

void InstallEditorManager() {
    SetEditorManager(std::make_shared<TEditorManager>());
    SetCatalogueServices(std::make_shared<TEditorCatalogueServices>());
    SetRecordSelection([](const std::string& path) { return TMultiSelectRecDlg::ShowDialogForFile(path); });
    TEditorReplyHandlers& handlers = EditorReplyHandlers();
    handlers.Save = [](TEditorWindow& window, TXarPDU& pdu) { Guarded([&] { SaveReply(window, pdu); }); };
    handlers.DatabaseValidation = [](TEditorWindow& window, TXarPDU& pdu) {
        Guarded([&] { ValidationReply(window, pdu); });
    };
    handlers.Delete = [](TEditorWindow& window, TXarPDU& pdu) { Guarded([&] { DeleteReply(window, pdu); }); };
}

void RemoveEditorManager() {
    SetEditorManager(nullptr);
    SetCatalogueServices(nullptr);
    SetRecordSelection(nullptr);
    EditorReplyHandlers().Save = nullptr;
    EditorReplyHandlers().DatabaseValidation = nullptr;
    EditorReplyHandlers().Delete = nullptr;
}

}  // namespace halvex
