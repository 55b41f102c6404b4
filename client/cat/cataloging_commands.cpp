/*
 * Turns the tag of a chosen menu item or button into a cataloguing action. HandleCatalogingCommand
 * looks in three places in turn: the commands registered at run time, the help files, and a switch
 * over the built-in tags, so a registered command hides the others of its tag. Editing commands go
 * to the active editor, copying and validating also involve the validation window, and the
 * arranging commands place both sorts of window from the screen's work area and the main window's
 * lower edge. The table of registered commands is shared by the whole program and lives until it
 * ends.
 */
#include "client/cat/cataloging_commands.h"

#include <algorithm>
#include <map>

#include "client/cat/catalog_menu_state.h"
#include "client/cat/catalogue_services.h"
#include "client/cat/editor_list.h"
#include "client/cat/marc_label_editor.h"
#include "client/cat/options_dialog.h"
#include "client/cat/record_files.h"
#include "client/cat/thank_you.h"
#include "client/cat/record_updates.h"
#include "platform/ui/component.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/window_metrics.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

// The map is created at the first call, so a module can register a command during program start
// whatever the order in which static objects are set up.
std::map<int, TCatalogingCommand>& Commands() {
    static std::map<int, TCatalogingCommand> commands;
    return commands;
}

// A lookup that finds nothing may return an empty text or the message key itself; in both cases
// the English text is used, so the user does not see a bare key.
std::string CatSysText(const std::string& key, const std::string& english) {
    const std::string text = GetUnitMessage("CatSys", key);
    return text.empty() || text == GetUnitMessageKey("CatSys", key) ? english : text;
}

// The editor command of a tag, then the focus back to the editor.
void RunOnEditor(void (ICatEditor::*command)()) {
    ICatEditor* editor = GetActiveEditor();
    if (!editor) return;
    (editor->*command)();
    // The editor is used again after its command, so a command that may destroy the editor must
    // not run through here. cmCloseRecord calls its editor directly and sets no focus.
    editor->FocusEditor();
}

// Whether a stands above b in the screen's window order.
bool IsAbove(ui::TForm* a, ui::TForm* b) {
    const std::vector<ui::TForm*> forms = ui::Screen().GetForms();
    const auto ia = std::find(forms.begin(), forms.end(), a);
    const auto ib = std::find(forms.begin(), forms.end(), b);
    // The front window comes first in the list, so a smaller position means higher up. A form a
    // that is not listed is not above anything; a listed a is above a b that is missing, such as a
    // null form.
    return ia != forms.end() && (ib == forms.end() || ia < ib);
}

void CopyCommand() {
    ICatEditor* editor = GetActiveEditor();
    ui::TForm* validation = CatalogueServices().GetValidationWindow();
    // Visibility is checked as well as order, because a hidden window can still stand first in the
    // list. Without an editor a visible validation window is taken whatever its position.
    if (validation && validation->GetVisible() && (!editor || IsAbove(validation, editor->GetEditorForm()))) {
        CatalogueServices().CopyFromValidationWindow();
        validation->SetFocus();
        return;
    }
    RunOnEditor(&ICatEditor::CopyText);
}

void ValidateCommand() {
    ICatEditor* editor = GetActiveEditor();
    TMARCRec* record = editor ? editor->GetCurrentRecord() : nullptr;
    if (!record) return;
    // The focus is set before the validation runs, so that it is not pulled away from a window
    // that ShowValidation opens.
    editor->FocusEditor();
    // True means there were findings, and their window stays. Otherwise the user is told that the
    // record is valid, and a window left from an earlier validation is closed.
    if (CatalogueServices().ShowValidation(*record)) return;
    ui::MessageDlg(CatSysText("ValidRecord", "The record is valid."), ui::TMsgDlgType::mtInformation, ui::mbOK);
    CatalogueServices().CloseValidationWindow();
}

void CatalogingOptionsCommand() {
    ExecuteCatalogingOptions([](const TOptionsDlg& dialog) {
        // The editors took the changes (ApplyCatalogingOptions); the tag
        // buttons follow the labels mode.
        if (dialog.LabelsModeChanged) UpdateTagCommandHints();
    });
}

void LabelEditorCommand() {
    ExecuteMARCLabelEditor([] {
        // The displays depend on the labels in labels mode alone, so without it the rebuilding is
        // skipped. With it all open editors are rebuilt, not just the active one.
        if (!TCatalogingRegistryInterface().GetMARCEditorUseLabelsMode()) return;
        for (ICatEditor* editor : GetOpenEditors()) editor->RebuildDisplays();
    });
}

bool IsCatalogingWindow(ui::TForm* form) {
    if (form == CatalogueServices().GetValidationWindow()) return true;
    for (ICatEditor* editor : GetOpenEditors())
        if (editor->GetEditorForm() == form) return true;
    return false;
}

// With a main window at top 0 and 80 high this gives 80; without a main window the arranged forms
// start at the top of the work area.
int MainWindowBottom() {
    ui::TForm* main = ui::Application().GetMainForm();
    return main ? main->GetTop() + main->GetHeight() : ui::Screen().GetWorkArea().Top;
}

}  // namespace

// An empty function removes the entry instead of being stored, so whatever the handler finds in
// the table can be called. Registering a tag again replaces its command.
void RegisterCatalogingCommand(int tag, TCatalogingCommand command) {
    if (command)
        Commands()[tag] = std::move(command);
    else
        Commands().erase(tag);
}

const char* HelpFileOfTag(int tag) {
    switch (tag) {
        case cmMARC21AuthHelp: return "Help/VuveZudi.HLP";
        case cmMARC21BibHelp: return "Help/DeveZev.HLP";
        case cmMARC21HoldingsHelp: return "Help/Holdings.HLP";
        case cmMARC21CommunityHelp: return "Help/CommInfo.HLP";
        case cmPatronMARCHelp: return "Help/Patron.HLP";
        case cmCATMARCHelp: return "Help/devezev.hlp";
        case cmCATMARCLeaderHelp: return "Help/CatLeader06.hlp";
        case cmUNIMARCBibHelp: return "Help/Unibib.hlp";
        case cmUNIMARCAuthHelp: return "Help/Uniauth.hlp";
        // An empty string, not a null pointer, marks a tag without help, as the handler builds a
        // std::string from the result.
        default: return "";
    }
}

void CascadeCatalogingWindows() {
    const int step = ui::GetFrameAndCaptionHeight();
    const ui::TRect area = ui::Screen().GetWorkArea();
    const int top0 = MainWindowBottom();
    // The loop works on a copy of the list, as BringToFront changes the window order while it
    // runs.
    const std::vector<ui::TForm*> forms = ui::Screen().GetForms();
    for (size_t n = 0; n < forms.size(); ++n) {
        ui::TForm* form = forms[n];
        if (!IsCatalogingWindow(form)) continue;
        // n is the place among all the screen's forms, so a form of another kind leaves a gap of
        // one step. With top0 80 and a step of 30, the form at place 2 starts at 140.
        const int top = top0 + static_cast<int>(n) * step;
        // The width is kept and centred, and the height is whatever reaches the bottom of the work
        // area: from 140 in an area of 0 to 1000 it is 860.
        form->SetBounds(area.Left + (area.Width() - form->GetWidth()) / 2, top, form->GetWidth(),
                        area.Top + area.Height() - top);
        // Later forms start lower and end up in front, which leaves the captions of the earlier
        // ones visible above them.
        form->BringToFront();
    }
}

void TileCatalogingWindows() {
    ui::TForm* validation = CatalogueServices().GetValidationWindow();
    const int count = static_cast<int>(GetOpenEditors().size()) + (validation && validation->GetVisible() ? 1 : 0);
    // Also keeps the division below from dividing by zero.
    if (count == 0) return;
    const ui::TRect area = ui::Screen().GetWorkArea();
    ui::TForm* main = ui::Application().GetMainForm();
    // Whole pixels: an area 1000 wide shared by 3 gives 333 each and leaves 1 unused at the right.
    const int width = area.Width() / count;
    const int top = MainWindowBottom();
    const int height = area.Height() - (main ? main->GetHeight() : 0);
    int left = area.Left;
    for (ui::TForm* form : ui::Screen().GetForms()) {
        if (!IsCatalogingWindow(form)) continue;
        form->SetBounds(left, top, width, height);
        left += width;
    }
}

void HandleCatalogingCommand(ui::TComponent* sender) {
    if (!sender) return;
    // Runs ahead of every command, registered ones and help included.
    InitializeCatSys();
    const int tag = static_cast<int>(sender->GetTag());
    if (auto found = Commands().find(tag); found != Commands().end()) {
        // The call runs the function stored in the table, so a command must not remove or replace
        // the entry of its own tag while it runs.
        found->second(sender);
        return;
    }
    if (const std::string help = HelpFileOfTag(tag); !help.empty()) {
        CatalogueServices().ShowHelpFile(help);
        return;
    }
    switch (tag) {
        case cmCreateRecordFromWorkform:
        // The tag is passed on because it is all that tells the two workform commands apart.
        case cmCreateRecordFromOtherWorkform: return CreateRecordFromWorkform(tag);
        case cmSaveRecord: return SaveRecord();
        case cmSaveRecordToDatabase: return SaveRecordToDatabase();
        case cmCut: return RunOnEditor(&ICatEditor::CutText);
        case cmCopy: return CopyCommand();
        case cmPaste: return RunOnEditor(&ICatEditor::PasteText);
        case cmAddTag: return RunOnEditor(&ICatEditor::AddTagOrField);
        case cmDeleteTag: return RunOnEditor(&ICatEditor::DeleteTagOrField);
        case cmCopyTag: return RunOnEditor(&ICatEditor::CopyTagOrField);
        case cmPasteTag: return RunOnEditor(&ICatEditor::PasteTagOrField);
        case cmEdit008: return RunOnEditor(&ICatEditor::EditCodedField);
        // One routine serves both deletions; the flag is true for local records and false for
        // workforms.
        case cmDeleteLocalRecord: return DeleteLocalFiles(true);
        case cmDeleteWorkform: return DeleteLocalFiles(false);
        case cmCloseRecord:
            if (ICatEditor* editor = GetActiveEditor()) editor->CloseRecordCommand();
            return;
        case cmSaveRecordAs: return SaveRecordAs();
        case cmCatalogingOptions: return CatalogingOptionsCommand();
        case cmCascadeWindows: return CascadeCatalogingWindows();
        case cmTileWindows: return TileCatalogingWindows();
        case cmLabelEditor: return LabelEditorCommand();
        case cmDeleteRecordFromDatabase: return DeleteRecordFromDatabase();
        case cmAppendRecordTo: return AppendRecordTo();
        case cmValidate: return ValidateCommand();
        case cmAboutCataloging: return CatalogueServices().ShowAboutBox();
        case cmPrintThankYouLetters:
            // No secretary is created without a current connection, and the command then does
            // nothing.
            if (auto secretary = TThankYouFactory::CreateSecretary()) secretary->PrintLetters();
            return;
        case cmClearThankYou:
            if (auto secretary = TThankYouFactory::CreateSecretary()) secretary->ClearData();
            return;
        default:
            // 300, 302, 330, 352, 354, 357-361 are carried out by modules above
            // this one, which register them; the tags outside the table do nothing.
            break;
    }
}

}  // namespace halvex
