/*
 * Keeps one service object for the whole program and supplies default bodies for its virtual
 * methods, so callers can work before anything is installed. Callers reach the object through
 * CatalogueServices(), and SetCatalogueServices() swaps it. The methods that show a record or a
 * record file ask EnsureEditorWindow() for an editor and do nothing when it returns null. Others
 * pass the call on to the connection manager, the help service, a message window or the library
 * symbol code.
 */
#include "client/cat/catalogue_services.h"

#include <filesystem>
#include <system_error>

#include "client/cat/digital_content.h"
#include "client/cat/editor_list.h"
#include "client/cat/library_symbols.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/help_service.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {
// Built on the first call, so it does not depend on the order of static initialisation. The
// pointer itself is returned by reference, which lets SetCatalogueServices() replace it.
std::shared_ptr<ICatalogueServices>& Services() {
    static std::shared_ptr<ICatalogueServices> services = std::make_shared<ICatalogueServices>();
    return services;
}
}  // namespace

bool ICatalogueServices::ValidateRecord(TMARCRec&) { return true; }

void ICatalogueServices::ShowTitlesSearch(TAPISearchPtr search, bool, bool) {
    // Without the OPAC's result windows: the first record goes to the editor.
    if (!search) return;
    search->Execute();
    // Records count from 1 here. A search that is not ready, or has no first record, ends without
    // a message.
    if (search->GetState() != ssReady || !search->FindRecord(1)) return;
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    TMARCRec* marc = found ? found->GetMARCRecord() : nullptr;
    if (!marc) return;
    // The editor takes over the record it is given, while marc is a plain pointer obtained from
    // found, so a copy is handed on. The owner must be set before the move, which leaves record
    // empty.
    TPartialPtr<TMARCRec> record = marc->Clone();
    record->SetOwner(found->GetOwner());
    if (ICatEditor* editor = EnsureEditorWindow()) editor->OpenDatabaseRecord(std::move(record));
}

void ICatalogueServices::ShowHoldingsSearch(TAPISearchPtr search) { ShowTitlesSearch(std::move(search), true, false); }

void ICatalogueServices::SetCatalogingRequestConnection(TConnection* connection) {
    TSingleton<TConnectionManager>::Instance().SetCatalogingConnection(connection);
}

void ICatalogueServices::ShowMessages(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    auto* window = ui::Create<TMsgDispForm>(&ui::Application());
    window->AddMessages(lines);
    window->ShowIfNotEmpty();
}

void ICatalogueServices::EditRecord(TPartialPtr<TMARCRec> record) {
    if (!record) return;
    if (ICatEditor* editor = EnsureEditorWindow()) editor->OpenRecord(std::move(record), false);
}

void ICatalogueServices::OpenSavedCopies(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw: a missing path, a folder and a failed query
    // all give false and lead to the message.
    if (!std::filesystem::is_regular_file(path, error)) {
        ui::MessageDlg(GetIso2709Message("TMARCRec", "FileDoesNotExist") + "\n" + path, ui::TMsgDlgType::mtError,
                       ui::mbOK);
        return;
    }
    if (ICatEditor* editor = EnsureEditorWindow()) editor->OpenRecordFile(path);
}

void ICatalogueServices::OpenRecordWithEditorManager(TMARCRec& record) {
    if (ICatEditor* editor = EnsureEditorWindow()) editor->OpenDatabaseRecord(record.Clone());
}

void SetCatalogueServices(std::shared_ptr<ICatalogueServices> services) {
    Services() = services ? std::move(services) : std::make_shared<ICatalogueServices>();
}

// The reference holds no share in the object. Once SetCatalogueServices() has swapped it, the old
// one may be gone, so fetch it again rather than store it.
ICatalogueServices& CatalogueServices() { return *Services(); }

void ICatalogueServices::WithdrawRepositoryObject(const std::string& pid) { WithdrawRepositoryObjectOf(pid); }

void ICatalogueServices::ShowHelpFile(const std::string& fileName) {
    const std::shared_ptr<IHelpService>& help = Globals().GetHelpService();
    if (!help) return;
    // The file's contents page; the program's own help file again afterwards.
    const std::string previous = help->GetHelpFile();
    // previous is a copy made before this call, so setting the new name cannot change it.
    help->SetHelpFile(fileName);
    help->ShowHelpContext(0);
    help->SetHelpFile(previous);
}

bool ICatalogueServices::IsSymbolEditingEnabled(TConnection* connection) {
    if (!connection) return false;
    // Not always preloaded at login.
    if (!connection->GetConfigurationParameter(pkGeneral, 8)) connection->RequestParameters(pkGeneral, {8});
    // Read after the request above, so that parameters fetched just now count in the answer.
    return connection->GetGeneralParameters().IsSymbolEditingEnabled();
}

void ICatalogueServices::AddLibrarySymbol(TConnection* connection, const std::string& key, const std::string&) {
    // The window sends the user's default symbol itself.
    if (connection) AddDefaultSymbolQuietly(connection, key);
}

}  // namespace halvex
