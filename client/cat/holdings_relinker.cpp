/*
 * Gathers the control numbers of holdings records in one process-wide list and later moves those
 * records to another title on the server; a separate factory links a new or already open holdings
 * record to a title in the MARC editor. Relinking keeps only numbers, so each record is opened,
 * locked, changed and saved through its own manager, and an ordinary failure does not stop the
 * rest. The list is valid only together with its connection, so both are checked before use. The
 * factory changes the editor's current record in memory and does not save it.
 */
#include "client/cat/holdings_relinker.h"

#include <filesystem>

#include "client/cat/cat_modules.h"
#include "client/cat/editor_list.h"
#include "client/shell/data_modules.h"
#include "client/shell/halvex_form.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/management/holdings_commands.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/catalogue/record_transformers.h"
#include "platform/ui/dialogs.h"
#include "utilities/language/language_table.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

std::string CatSysText(const char* key, const char* text)
{
    return LanguageTable().GetTranslation("CatSys", key, "Caption", text);
}

// Without the cataloguing data module the built-in text is used, so a message can be shown even
// then.
std::string CatModuleText(const char* name, const char* text)
{
    return CatModule ? GetDataModuleMessage(CatModule, name) : text;
}

constexpr const char* kRelinkFailed = "Could not complete record relinking. Some records may not have been relinked.";

}  // namespace

THoldingsRelinker& THoldingsRelinker::Instance() { return TSingleton<THoldingsRelinker>::Instance(); }

void THoldingsRelinker::AddHoldings(const TMARCRec* holdings, TConnection* given)
{
    HX_ASSERT(holdings != nullptr, "HoldingsRelinker: invalid holdings");
    TConnection* connection = GetObjectConnection(holdings);
    if (!connection) connection = given;
    // The connection may still be null after this. The number is then listed, but the next
    // HasHoldings or Relink drops it.
    if (!connection)
        if (TConnectionHandler* handler = GetConnectionHandler()) connection = handler->GetCurrentConnection();
    // Numbers of two servers cannot be relinked together.
    if (connection != connection_) ids_.clear();
    connection_ = connection;
    // Only the number is kept, so the list does not hold on to the record. Duplicates are not
    // filtered: a record added twice is processed twice.
    ids_.push_back(TMARCGeneralAdapter::GetControlNumber(holdings));
}

void THoldingsRelinker::Clear() { ids_.clear(); }

void THoldingsRelinker::DropClosedConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    // Without a handler there is nothing to compare with, and a list that has a connection stays.
    if (!connection_ || (handler && !handler->Contains(connection_))) {
        ids_.clear();
        connection_ = nullptr;
    }
}

bool THoldingsRelinker::HasHoldings()
{
    DropClosedConnection();
    return !ids_.empty();
}

void THoldingsRelinker::Relink(TMARCRec* parent, std::shared_ptr<IMessageReporter> messages)
{
    HX_ASSERT(parent != nullptr, "HoldingsRelinker: invalid parent");
    // This must come before connection_ is dereferenced below: a list that is still filled
    // afterwards has a non-null connection.
    DropClosedConnection();
    if (ids_.empty()) return;
    if (!messages) messages = ui::Create<TMsgDispForm>(&ui::Application())->GetReporter();
    const ISearchConnectionPtr link = SearchConnectionOf(*connection_);
    TBibChildTransformer transformer(-1);
    for (const std::string& id : ids_) {
        try {
            // A stub with nothing but 001 is enough to name the record to the manager.
            auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
            record->InsertTag("001", "", id);
            TRecordManager manager(link, MakePartial<THoldingsWrapper>(std::move(record)), messages);
            manager.OpenRecord();
            manager.LockRecord();
            // A refused lock shows only in the state, not as an exception, so the loop goes on to
            // the next number.
            if (manager.GetState() == rsLocked) {
                auto* wrapper = dynamic_cast<THoldingsWrapper*>(manager.GetRecord());
                transformer.Transform(parent, wrapper->GetRecord());
                manager.SaveRecord();
                // A refused save leaves the record locked: give it free.
                if (manager.GetState() == rsLocked) manager.UnlockRecord();
            }
        } catch (const std::exception& e) {
            // Assertions leave at once, with the list still filled. Other exceptions cost one
            // dialog each and the loop continues.
            if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
            ui::MessageDlg(CatModuleText("RelinkFailed", kRelinkFailed), ui::TMsgDlgType::mtInformation, ui::mbOK);
        }
    }
    // Records that were refused go too; to try them again the caller must add them again.
    ids_.clear();
}

// ---------------------------------------------------------------------------

void THoldingsRecordFactory::CreateHoldingsForBib(TMARCRec* bibRecord)
{
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* open = editor ? editor->GetCurrentRecord() : nullptr;
    if (!open || open->GetRecordKind() != kRecordKindHoldings) {
        CreateHoldingsFromDefaultWorkform(bibRecord);
        return;
    }
    // Cancel matches neither branch below and so changes nothing.
    const ui::TModalResult answer = ui::MessageDlg(
        CatSysText("LinkHoldingsRecord",
                   "Do you wish to link the bib id to the holdings record already in the MARC Editor?"),
        ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo | ui::mbCancel);
    if (answer == ui::mrYes) {
        TBibHoldingsTransformer(-1).Transform(bibRecord, open);
        editor->RefreshDisplay();
    } else if (answer == ui::mrNo) {
        CreateHoldingsFromDefaultWorkform(bibRecord);
    }
}

void THoldingsRecordFactory::CreateHoldingsFromDefaultWorkform(TMARCRec* bibRecord)
{
    CreateHoldingsFromWorkform(bibRecord, TCatalogingRegistryInterface().GetMARCEditorDefaultHoldingsWorkform());
}

void THoldingsRecordFactory::CreateHoldingsFromWorkform(TMARCRec* bibRecord, const std::string& workformPath)
{
    std::string path = workformPath;
    std::error_code ignored;
    // With the error code argument an unreadable path counts as no file instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ignored)) {
        ui::TOpenDialog dialog(nullptr);
        dialog.DefaultExt = "*.wfm";
        dialog.Filter = CatSysText("UserWorkforms", "User Workforms") + " (*.wfm)|*.WFM|" +
                        CatSysText("AllFiles", "All Files") + " (*.*)|*.*|";
        // A stale path still helps: for "/work/forms/gone.wfm" the dialog starts in "/work/forms".
        if (!path.empty()) dialog.InitialDir = std::filesystem::path(path).parent_path().string();
        dialog.Title = CatSysText("CreateRecord", "Create Record");
        dialog.Options |= ui::ofFileMustExist;
        if (!dialog.Execute() || dialog.FileName.empty()) return;
        path = dialog.FileName;
    }
    ICatEditor* editor = EnsureEditorWindow();
    if (!editor || !editor->OpenRecordFile(path)) return;
    TMARCRec* record = editor->GetCurrentRecord();
    TBibHoldingsTransformer(-1).Transform(bibRecord, record);
    // The cast gives null for an editor without a form or with another kind of form, and the
    // connection is then left alone.
    if (auto* form = dynamic_cast<THalvexForm*>(editor->GetEditorForm()))
        if (TConnection* connection = GetObjectConnection(bibRecord)) form->SetConnection(connection);
    editor->RefreshDisplay();
}

}  // namespace halvex
