// The editor's record commands of its "MARC Editor" menu that hand the
// record on: merging it with a workform, the card screen preview, the
// thank-you letters and a duplicate in a new window.

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "client/cat/card_preview_form.h"
#include "client/cat/derive/workform_merger.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/record_files.h"
#include "client/cat/thank_you.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// An empty answer, or one that merely repeats the message's key, counts as no text, and the
// English wording is used.
std::string CatSysText(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage("CatSys", key);
    return text.empty() || text == GetUnitMessageKey("CatSys", key) ? english : text;
}

// Works byte by byte; the unsigned char parameter matters because tolower is undefined for
// negative char values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The workform to merge: the default one of Cataloging Options, else the
// user's choice; empty when there is none.
std::string ChooseWorkform(const std::string& title) {
    // A configured workform replaces the dialog altogether. If its file is missing, the user gets
    // an error and the merge ends; the dialog is not offered instead.
    const std::string configured = TCatalogingRegistryInterface().GetMARCEditorDefaultWorkform();
    if (!configured.empty()) {
        // With an error code the check returns false for an unreadable path instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(configured, error)) return configured;
        ui::MessageDlg(CatSysText("NoDefaultWorkform",
                                  "The default workform specified in Cataloging Options does not exist."),
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return {};
    }
    InitializeCatSys();
    TFileChoice choice;
    choice.DefaultExt = "*.wfm";
    // Descriptions and patterns alternate, each closed by a bar. With the English texts the result
    // is "User Workforms (*.wfm)|*.WFM|All Files (*.*)|*.*|".
    choice.Filter = CatSysText("UserWorkforms", "User Workforms") + " (*.wfm)|*.WFM|" +
                    CatSysText("AllFiles", "All Files") + " (*.*)|*.*|";
    choice.InitialDir = CatSys().CurrentFolder;
    choice.Title = title;
    const std::vector<std::string> chosen = ChooseFiles(choice);
    if (chosen.empty()) return {};
    // Remembers the folder for the next dialog, so choosing /forms/book.wfm makes it start in
    // /forms. A cancelled dialog has already returned and leaves the folder alone.
    CatSys().CurrentFolder = std::filesystem::path(chosen.front()).parent_path().string();
    return chosen.front();
}

}  // namespace

// Whatever can be cancelled or fail while choosing and loading comes before the first change, so
// an early return leaves the record as it was.
void TEditorWindow::MergeRecordMenuItemClick() {
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    const std::string path = ChooseWorkform(FormMessage("SelectWorkformMessageString", "Select Workform"));
    if (path.empty()) return;
    TPartialPtr<TMARCRec> workform;
    try {
        workform = TMARCRecFactory::LoadRecordFromFile(path, 0);
    } catch (const EAssertionFailed&) {
        // Handlers are tried in order, so this one must stand before the general one, which would
        // turn a failed assertion into a mere message.
        throw;
    } catch (const std::exception& e) {
        ui::MessageDlg(DescribeException(e), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    if (!workform) return;
    CloseTypingRun();
    // A BI profile brings its fields without its own level.
    const bool profile = Lower(path).find("biprofile.wfm") != std::string::npos;
    // The path was lowered first, so "BIProfile.wfm" is recognised too and passes false here. The
    // merger changes the open record in place and may return no field.
    TMARCTag* field = TRecordWorkformMerger(workform.get(), record).Merge(!profile);
    DropCommandsOf(current_);
    // The display is rebuilt before SelectTag, because a field brought in by the merge has no row
    // until then.
    RefreshDisplay();
    FillBibLevelBox();
    if (field) SelectTag(field);
    RefreshModifiedPanel();
}

void TEditorWindow::CardScreenPreviewMenuItemClick() {
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    TConnection* connection = GetObjectConnection(record);
    // A record without its own connection borrows the main window's; if there is none either, the
    // preview is called with null.
    if (!connection)
        if (auto* main = dynamic_cast<THalvexForm*>(ui::Application().GetMainForm())) connection = main->GetConnection();
    TCardPreviewForm::ShowPreview(record, connection);
}

void TEditorWindow::RememberForThankYouLetterMenuItemClick() {
    TMARCRec* record = GetCurrentRecord();
    if (!record) return;
    // The factory may supply no secretary, and the command then does nothing.
    if (std::unique_ptr<IThankYouSecretary> secretary = TThankYouFactory::CreateSecretary()) secretary->AddRecord(*record);
}

void TEditorWindow::DuplicateRecordInNewWindowMenuItemClick() {
    // The manager's call below names no window or record, so this editor is made the active one
    // first.
    SetActiveEditor(this);
    if (IEditorManager* manager = GetEditorManager()) manager->DuplicateRecordInNewWindow();
}

}  // namespace halvex
