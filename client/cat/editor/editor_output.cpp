// Print, Save and E-mail of the record being edited through the program's
// record output, and "Save/Create Purchase Order" of the selection lists.

#include <algorithm>

#include "client/cat/editor/editor_window.h"
#include "client/cat/record_updates.h"
#include "client/output/export/export_records.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "utilities/exceptions.h"

namespace halvex {

void TEditorWindow::DoOutput(int command) {
    TMARCRec* record = GetCurrentRecord();
    const std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    if (!record || !output) return;
    TConnectionHandler* handler = GetConnectionHandler();
    try {
        // The record as it is being edited, by its kind.
        output->Output(command, CreateSingleRecordExport(record, handler ? handler->GetCurrentConnection() : nullptr));
    } catch (const EAssertionFailed&) {
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

namespace {
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

bool TEditorWindow::CreatePOActionUpdate() {
    TMARCRec* record = GetCurrentRecord();
    const TMARCTag* selection = record ? record->FindTag(998, 0) : nullptr;
    const bool offered =
        TQelDatabaseFlag::IsSet() && selection && Trimmed(selection->GetSubfield('f', 0)) == "BI Selected";
    if (ui::TMenuItem* item = EditorPopUpMenu->FindItemByName("CreatePOMenuItem")) {
        item->SetVisible(offered);
        item->SetEnabled(offered);
    }
    if (ui::TMenuItem* separator = EditorPopUpMenu->FindItemByName("CreatePOSeparator")) separator->SetVisible(offered);
    return offered;
}

void TEditorWindow::CreatePOActionExecute() {
    if (!CreatePOActionUpdate()) return;
    SetActiveEditor(this);
    // The reopened record starts its purchase order (the save reply hands
    // the flag on).
    CreatePurchaseOrder = true;
    SaveRecordToDatabase();
    if (!Pending.Save) CreatePurchaseOrder = false;
}

}  // namespace halvex
