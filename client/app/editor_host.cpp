#include "client/app/editor_host.h"

#include <memory>

#include "client/app/archive_services.h"
#include "client/cat/cat_modules.h"
#include "client/cat/catalog_menu_state.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/derive/save_copies.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/editor/xml_edit_utils.h"
#include "client/cat/extract/extract_local_record.h"
#include "client/cat/editor_list.h"
#include "client/organisation/consortium_locations.h"
#include "client/cat/load_options.h"
#include "client/cat/options_dialog.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/shell/data_modules.h"
#include "client/circ/patron_editor/patron_editor_dunq.h"
#include "client/main/main_form.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/actions.h"

namespace halvex {

namespace {

class TMainWindowEditorHost : public IEditorHost {
public:
    void SetCurrentRecordWindow(ui::TForm* window) override {
        if (THalvexMainForm* main = GetMainForm()) main->SetCurrentRecordWindow(window);
    }
    void UpdateRecordMenuState() override {
        if (THalvexMainForm* main = GetMainForm()) main->UpdateRecordSaveCommands();
    }
    ui::TRect GetMainWindowRect() override {
        THalvexMainForm* main = GetMainForm();
        if (!main || !main->GetVisible()) return {};
        return main->GetBoundsRect();
    }
    int GetEditTextMargin() override {
        THalvexMainForm* main = GetMainForm();
        return main ? main->GetEditTextMargin() : 1;
    }
    void ShowStatusMessage(const std::string& text) override {
        if (THalvexMainForm* main = GetMainForm()) main->ShowStatusMessage(text);
    }
};

}  // namespace

void InstallEditorServices() {
    SetEditorHost(std::make_shared<TMainWindowEditorHost>());
    RegisterEditorWindowFactory([]() -> ICatEditor* { return TEditorWindow::CreateWindow(); });
    TEditorWindow::InstallRecordUpdateReplies();
    InstallEditorManager();
    // Patron records open in the Patron Editor when the settings ask for it.
    InstallPatronEditors();
    InstallCustomerPatronEditor();
    // Archive records open in the window of their level (joined to the
    // patron editors above).
    InstallArchiveServices();
    InstallLoadOptionsBuilder();
    // Save Copy To Database, Save as FRBR Record, Save as Combined.
    InstallSaveCopyCommands();
    // Edit Workform, Edit Local Record (menu and tool bar) through the
    // editor manager; Edit Item Records is the Batch Item Editor's action
    // (an open editor comes to the front).
    RegisterCatalogingCommand(cmEditWorkform, [](ui::TComponent*) {
        if (IEditorManager* manager = GetEditorManager()) manager->EditWorkform();
    });
    RegisterCatalogingCommand(cmEditLocalRecord, [](ui::TComponent*) {
        if (IEditorManager* manager = GetEditorManager()) manager->EditLocalRecord();
    });
    RegisterExtractLocalRecord(true);
    RegisterCatalogingCommand(cmEditItemRecords, [](ui::TComponent*) {
        if (CatModule) CatModule->BatchItemEditorAction->Execute();
    });
    // The cataloguing window the copy commands work on: the main window's
    // current record window, else the active editor.
    SetActiveCatalogingFormSource([]() -> ui::TForm* {
        THalvexMainForm* main = GetMainForm();
        if (ui::TForm* window = main ? main->GetCurrentRecordWindow() : nullptr) return window;
        ICatEditor* editor = GetActiveEditor();
        return editor ? editor->GetEditorForm() : nullptr;
    });
    // Holdings of locations the user may not work with: no delete, no masking.
    SetHoldingsLocationConsent([](TConnection* connection, const TMARCRec& record) {
        return TConsortiumLocationManager(connection).IsRecordAccessible(record);
    });
    // Cataloging Options tries an XML editor on a timer and ends it again.
    TOptionsDlg::XMLEditorCheck = TXMLEditUtils::TestXMLEditor;
}

void RemoveEditorServices() {
    RemoveEditorManager();
    SetRecordEditors(nullptr);
    RemoveArchiveServices();
    InstallCustomerPatronEditor(false);
    InstallSaveCopyCommands(false);
    for (int tag : {cmEditWorkform, cmEditLocalRecord, cmEditItemRecords}) RegisterCatalogingCommand(tag, nullptr);
    RegisterExtractLocalRecord(false);
    SetActiveCatalogingFormSource(nullptr);
    SetHoldingsLocationConsent(nullptr);
    SetLoadOptionsBuilder(nullptr);
    RegisterEditorWindowFactory(nullptr);
    SetEditorHost(nullptr);
}

}  // namespace halvex
