// The main window's own entries: reading direction, the user font, the
// window list, the visibility of entries by the active server, the offline
// circulation program and the option toggles.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "client/cat/editor/editor_services.h"
#include "client/shell/browse_filter.h"
#include "client/shell/connection_configuration.h"
#include "client/shell/general_data_module.h"
#include "client/shell/hyperlink_color_form.h"
#include "client/shell/language_picker.h"
#include "client/main/main_form.h"

#include <functional>
#include "client/shell/msg_disp_form.h"
#include "client/shell/offline_transactions.h"
#include "client/circ/offline/tarvik_errors_warnings.h"
#include "client/circ/offline/tarvik_process_config_form.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/general_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/shell/window_manager.h"
#include "client/shell/window_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "utilities/data_path.h"
#include "utilities/process_runner.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/font_manager.h"
#include "utilities/settings/language_registry.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

// Holds the folder given to SetProgramFolder for the whole run. Empty means none was given, and
// GetProgramFolder then works it out itself.
std::string& ProgramFolderSlot()
{
    static std::string folder;
    return folder;
}

// The Window menu's fixed entries: Close All, Close All Messages and the two
// cataloguing window commands.
constexpr int kFixedWindowEntries = 4;

constexpr const char* kTarvikNotFound = "Tarvik.exe could not be located in your installation.";
constexpr const char* kProcessSuccess = "Request to process offline transactions was successfully received.";
constexpr const char* kProcessAllWarning1 =
    "Reminder: To minimize failed transactions, upload Tarvik data from all workstations at all locations before "
    "processing.";
constexpr const char* kProcessAllWarning2 = "Are you sure you want to process all transactions?";
constexpr const char* kProcessLoginWarning1 =
    "Reminder: To minimize failed transactions, upload Tarvik data from all workstations for your login location:";
constexpr const char* kProcessLoginWarning2 = "Are you sure you want to process these transactions?";

// The windows listed: open (shown, not closing), other than the main window,
// front first.
std::vector<ui::TForm*> ListedWindows(const ui::TForm* main)
{
    // Built anew on each call. The Window menu and ShowWindow both number windows by their place
    // in this list, so its order must stay the same for both.
    std::vector<ui::TForm*> windows;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (form != main && form->IsOpen()) windows.push_back(form);
    return windows;
}

// Flips one Boolean setting of a settings class.
template <class TSettings>
void Toggle(bool (TSettings::*get)() const, void (TSettings::*set)(bool))
{
    // The new value is the opposite of the stored one at this moment, not of the menu's check
    // mark. Callers therefore refresh the marks afterwards with UpdateOptionChecks.
    TSettings settings;
    (settings.*set)(!(settings.*get)());
}

void NotAvailable() { ui::MessageDlg(kWindowNotAvailable, ui::TMsgDlgType::mtInformation, ui::mbOK); }

bool HasCurrentConnection()
{
    // There may be no handler at all, or a handler with no current connection; both count as not
    // connected.
    TConnectionHandler* handler = GetConnectionHandler();
    return handler && handler->GetCurrentConnection();
}

// Asks for a window by its registered class name, so this code needs no knowledge of the form
// itself. The kind tells apart entries that open the same class; -1 is passed when the caller
// gives none.
void OpenRegistered(const char* className, char pattern, int kind = -1, bool modal = false)
{
    TWindowRequest request;
    request.ClassName = className;
    request.Pattern = pattern;
    request.Kind = kind;
    request.Modal = modal;
    OpenModuleWindow(request);
}

// A workform of the Catalog folder opened as a new record in the MARC
// editor; a missing workform is the editor manager's to report.
void OpenCatalogWorkformAsNewRecord(const std::string& name)
{
    IEditorManager* manager = GetEditorManager();
    if (!manager) return NotAvailable();
    const std::string relative = "Catalog\\" + name;
    // A workform that is found is opened by its resolved path. Otherwise the described path is
    // handed over, so that the manager has a name to put in its report.
    manager->OpenWorkformAsNewRecord(ResolveDataPath(relative).value_or(DescribeDataPath(relative)));
}

}  // namespace

std::string THalvexMainForm::GetProgramFolder()
{
    // A folder that was set wins over the one found from the running program.
    if (!ProgramFolderSlot().empty()) return ProgramFolderSlot();
    std::error_code error;
    // On Linux this link names the running executable, so a program at /opt/app/bin/client gives
    // /opt/app/bin. The error code form does not throw when the link cannot be read; the current
    // folder "." is used then.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : exe.parent_path().string();
}

// Setting an empty string brings back the lookup through the running program.
void THalvexMainForm::SetProgramFolder(const std::string& folder) { ProgramFolderSlot() = folder; }

ui::TMenuItem* THalvexMainForm::FindMenuItem(const std::string& name) const { return MainMenu->FindItemByName(name); }

// ---- Language

void THalvexMainForm::LoadLanguage()
{
    // Stays in force when reading the registry throws, because the assignment happens only after
    // the read has succeeded. A language is thus set in either case.
    std::string stored = "English";
    try {
        stored = TLanguageRegistryInterface().GetLanguageName();
    } catch (const std::exception&) {
    }
    TGeneralDataModule::SetLanguage(stored);
}

// ---- Directionality

void THalvexMainForm::LoadDirectionality()
{
    // The order follows the stored numbers: 0 left to right, 1 the soft variant, 2 right to left.
    // The click handlers store the same numbers.
    ui::TMenuItem* entries[] = {FindMenuItem("LeftToRightMenuItem"), FindMenuItem("LeftToRightSoftMenuItem"),
                                FindMenuItem("RightToLeftMenuItem")};
    for (ui::TMenuItem* entry : entries) entry->SetChecked(false);
    ui::TApplication& app = ui::Application();
    switch (TDirectionalityRegistryInterface().GetDirection()) {
    case 0:
        entries[0]->SetChecked(true);
        // The soft flag goes before the mode, since BiDiModeChanged reads both to decide which
        // entry to check.
        app.SetLeftToRightSoft(false);
        app.SetBiDiMode(ui::TBiDiMode::bdLeftToRight);
        break;
    case 1:
        entries[1]->SetChecked(true);
        app.SetLeftToRightSoft(true);
        app.SetBiDiMode(ui::TBiDiMode::bdLeftToRight);
        break;
    // The stored 2 lands here, and so does any other number apart from 0 and 1.
    default:
        entries[2]->SetChecked(true);
        app.SetLeftToRightSoft(false);
        app.SetBiDiMode(ui::TBiDiMode::bdRightToLeft);
        break;
    }
}

void THalvexMainForm::LeftToRightMenuItemClick()
{
    ui::TApplication& app = ui::Application();
    // Cleared before the mode changes, so that whoever reacts to left to right already sees the
    // plain variant.
    app.SetLeftToRightSoft(false);
    // The step through right to left makes every window hear of the change.
    app.SetBiDiMode(ui::TBiDiMode::bdRightToLeftNoAlign);
    // BiDiModeChanged ignores the intermediate mode, so the check mark moves only with this second
    // change.
    app.SetBiDiMode(ui::TBiDiMode::bdLeftToRight);
    TDirectionalityRegistryInterface().SetDirection(0);
}

void THalvexMainForm::LeftToRightSoftMenuItemClick()
{
    ui::TApplication& app = ui::Application();
    // From plain left to right the mode is already bdLeftToRight, and setting it again would be no
    // change. The detour through right to left makes it one, with the soft flag raised in between.
    // If the flag is already up, the detour is left out.
    if (!app.GetLeftToRightSoft()) {
        app.SetBiDiMode(ui::TBiDiMode::bdRightToLeft);
        app.SetLeftToRightSoft(true);
    }
    app.SetBiDiMode(ui::TBiDiMode::bdLeftToRight);
    TDirectionalityRegistryInterface().SetDirection(1);
}

void THalvexMainForm::RightToLeftMenuItemClick()
{
    // Every window lays itself out again on the change; no minimize and
    // restore is needed to redraw them.
    ui::TApplication& app = ui::Application();
    // Here the mode may come before the flag, because BiDiModeChanged does not consult the flag
    // for right to left.
    app.SetBiDiMode(ui::TBiDiMode::bdRightToLeft);
    app.SetLeftToRightSoft(false);
    TDirectionalityRegistryInterface().SetDirection(2);
}

// Brings the three check marks in line with the application's current mode. It reads that state
// and writes nothing to the registry; storing the choice is left to the click handlers.
void THalvexMainForm::BiDiModeChanged()
{
    ui::TMenuItem* ltr = FindMenuItem("LeftToRightMenuItem");
    ui::TMenuItem* soft = FindMenuItem("LeftToRightSoftMenuItem");
    ui::TMenuItem* rtl = FindMenuItem("RightToLeftMenuItem");
    // The change can be announced while the menu does not have all three entries, and then there
    // is nothing to mark.
    if (!ltr || !soft || !rtl) return;
    const ui::TApplication& app = ui::Application();
    ui::TMenuItem* checked = nullptr;
    // The soft flag matters only within left to right, where it picks one of two entries.
    if (app.GetBiDiMode() == ui::TBiDiMode::bdLeftToRight) checked = app.GetLeftToRightSoft() ? soft : ltr;
    else if (app.GetBiDiMode() == ui::TBiDiMode::bdRightToLeft) checked = rtl;
    // A mode without an entry of its own, such as bdRightToLeftNoAlign, leaves the marks as they
    // are.
    if (!checked) return;
    for (ui::TMenuItem* entry : {ltr, soft, rtl}) entry->SetChecked(entry == checked);
}

// ---- Font

void THalvexMainForm::FontMenuItemClick()
{
    TIniFileFontManager fonts(TSingleton<THalvexIniFile>::Instance().GetIniFile());
    ui::TFontDialog dialog(this);
    // The dialog opens on the stored font, so confirming it without a change stores the same name
    // and weight again.
    dialog.Font.Name = fonts.GetFontName();
    dialog.Font.Size = fonts.GetFontSize();
    dialog.Font.Style.Bold = fonts.GetFontBold();
    // Cancelling leaves the stored font and the text margin untouched.
    if (!dialog.Execute()) return;
    // The sizes offered run from 6 to 24.
    const int size = std::clamp(dialog.Font.Size, 6, 24);
    // The limited size is stored, not the dialog's own: 72 becomes 24 and 4 becomes 6.
    fonts.SetFontName(dialog.Font.Name);
    fonts.SetFontSize(size);
    fonts.SetFontBold(dialog.Font.Style.Bold);
    MeasureEditTextMargin();
}

// ---- Window menu

void THalvexMainForm::WindowMenuItemClick()
{
    // Rebuilds the list at each opening. Entries are taken off from the end, so the fixed ones at
    // the front keep their places.
    while (WindowMenuItem->GetCount() > kFixedWindowEntries) {
        ui::TMenuItem* item = WindowMenuItem->GetItem(WindowMenuItem->GetCount() - 1);
        // Taken off the menu before it is freed, so the menu does not keep a pointer to a deleted
        // entry.
        WindowMenuItem->Remove(item);
        ui::TComponent::Free(item);
    }
    const std::vector<ui::TForm*> windows = ListedWindows(this);
    for (size_t n = 0; n < windows.size(); ++n) {
        // The separator comes only with the first window; with no window open the menu ends after
        // its fixed entries.
        if (n == 0) Item(WindowMenuItem, "", "-");
        // The first window reads "&1 " followed by its caption, where the ampersand makes the
        // digit the access key.
        auto* item = Item(WindowMenuItem, "", "&" + std::to_string(n + 1) + " " + windows[n]->GetCaption());
        // The position is looked up at the click rather than stored. The handler belongs to the
        // entry it captures, and both go at the next rebuild.
        item->OnClick = [this, item](halvex::TObject*) { ShowWindow(WindowMenuItem->IndexOf(item)); };
    }
}

// Turns a menu position into a place in the window list. With four fixed entries and the separator
// at 4, position 5 gives 0, the first window, and position 6 gives 1. The separator itself would
// give -1 and is ignored.
void THalvexMainForm::ShowWindow(int position)
{
    // Past the fixed entries and the separator.
    const int n = position - kFixedWindowEntries - 1;
    // Listed afresh, so no pointer is kept from the time the menu was opened. The numbers fit as
    // long as the open windows and their order have not changed in between.
    const std::vector<ui::TForm*> windows = ListedWindows(this);
    if (n >= 0 && n < static_cast<int>(windows.size())) windows[static_cast<size_t>(n)]->Show();
}

void THalvexMainForm::CloseAllMenuItemClick() { TWindowManager::CloseAllWindows(); }

void THalvexMainForm::CloseAllMsgsActionExecute() { TWindowManager::CloseAllMessageWindows(); }

// ---- Menus opened

void THalvexMainForm::SearchMenuClick()
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* current = handler ? handler->GetCurrentConnection() : nullptr;
    const bool issn = current && TMARCFlag(MakeMARCFlagConnection(current)).GetRecordFormat() ==
                                     kMARCFlagFormatMARC21ISSN;
    // Permission alone is not enough: without a current connection, or with another record format,
    // the entry is hidden.
    SerialAbbreviationSearchMenuItem->SetVisible(issn && IsPermitted(SerialAbbreviationSearchMenuItem));
}

void THalvexMainForm::CirculationMenuClick()
{
    // Read once, so the whole tree of entries is judged by the same answer.
    const bool patronFormat = TPatronFormatFlag::IsSet();
    // The entries of the submenus too ("&Circ Desk" and the module's).
    const std::function<void(ui::TMenuItem*)> apply = [&](ui::TMenuItem* menu) {
        // Works through nested submenus by calling itself, which is why it is held in a
        // std::function and captures by reference. It is used only within this method.
        for (int i = 0; i < menu->GetCount(); ++i) {
            ui::TMenuItem* item = menu->GetItem(i);
            // Skips the Tarvik menu and everything below it, so the offline entries stay visible
            // even when the patron format flag hides the rest.
            if (item == TarvikMenuItem) continue;
            item->SetVisible(!patronFormat && IsPermitted(item));
            apply(item);
        }
    };
    // Has to run before the deposit entry is handled. That step reads the entry's visibility back
    // and can only turn it off, so a missing permission is not overruled.
    apply(CirculationMenu);
    // The deposit-account search only where patrons keep deposit accounts.
    if (ui::TMenuItem* deposits = FindMenuItem("DepositAccountMenuItem"))
        deposits->SetVisible(deposits->GetVisible() && TPatronDepositAccountsFlag::IsSet());
}

namespace {

// The Tarvik entries need a current connection and what carries them out
// (the managers, the module's windows); without it they are off.
void TarvikMenuClick(THalvexMainForm& form)
{
    // Evaluated each time the menu drops down, so the entries follow a connection made or lost
    // since the last time.
    const bool connected = HasCurrentConnection();
    // The second value says whether the means for the entry exist. Upload and processing need
    // their managers; the other three need only the connection.
    const std::pair<const char*, bool> entries[] = {
        {"UploadTarvikTransactionsMenuItem", GetOfflineTransactionUploadManager() != nullptr},
        {"ProcessTarvikTransactionsMenuItem", GetOfflineTransactionProcessManager() != nullptr},
        {"ViewTarvikWarningsMenuItem", true},
        {"ViewTarvikErrorsMenuItem", true},
        {"TarvikProcessConfigMenuItem", true},
    };
    // Entries are greyed rather than hidden, and names the menu does not have are passed over.
    for (const auto& [name, there] : entries)
        if (ui::TMenuItem* item = form.FindMenuItem(name)) item->SetEnabled(connected && there);
}

}  // namespace

void THalvexMainForm::ToolbarsMenuItemClick()
{
    if (ui::TMenuItem* circ = FindMenuItem("CircToolBarMenuItem")) circ->SetVisible(!TPatronFormatFlag::IsSet());
}

void THalvexMainForm::InvoicesMenuClick()
{
    // Needs both the database flag and the user's permission, so neither alone brings the entry
    // up.
    if (ui::TMenuItem* item = FindMenuItem("AddIssueMenuItem"))
        item->SetVisible(TQelDatabaseFlag::IsSet() && IsPermitted(item));
}

void THalvexMainForm::VouchersMenuClick()
{
    // The flag is read once for both entries, while permission is asked for each one separately.
    const bool qel = TQelDatabaseFlag::IsSet();
    for (const char* name : {"UpdateVoucherMenuItem", "DeleteVoucherMenuItem"})
        if (ui::TMenuItem* item = FindMenuItem(name)) item->SetVisible(qel && IsPermitted(item));
}

// ---- The offline program

void THalvexMainForm::LaunchTarvikClientMenuItemClick()
{
    // The program is started from an argument vector, never through a shell.
    const std::string path = FindTarvikProgram();
    // An empty path covers a missing file as well as one that may not be run; the user gets the
    // same message for both.
    if (path.empty()) {
        ui::MessageDlg(kTarvikNotFound, ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    StartProgram({path});
}

std::string THalvexMainForm::FindTarvikProgram()
{
    // Looks in the program folder only, which is the folder set by SetProgramFolder or that of the
    // running program.
    const std::string path = (std::filesystem::path(GetProgramFolder()) / "tarvik").string();
    std::error_code error;
    // A folder can carry execute permission too, so access alone would not do; the path must also
    // be a regular file. The error code form turns a failed lookup into false instead of an
    // exception.
    if (!std::filesystem::is_regular_file(path, error) || access(path.c_str(), X_OK) != 0) return {};
    return path;
}

void THalvexMainForm::UploadTarvikTransactionsActionExecute()
{
    // No connection ends the command without a word, whereas a missing manager is reported to the
    // user.
    if (!HasCurrentConnection()) return;
    auto manager = GetOfflineTransactionUploadManager();
    if (!manager) return NotAvailable();
    manager->UploadTransactions();
}

namespace {

// Shared by both processing commands, which differ in the question asked and the location passed.
// Callers check the connection first.
void ProcessOffline(const std::string& warning, std::int32_t location)
{
    // Looked up before the question, so nobody is asked to confirm something that cannot be
    // carried out.
    auto manager = GetOfflineTransactionProcessManager();
    if (!manager) return NotAvailable();
    // Only an explicit OK goes on; any other way of closing the box sends nothing.
    if (ui::MessageDlg(warning, ui::TMsgDlgType::mtWarning, ui::mbOK | ui::mbCancel) != ui::mrOk) return;
    TCIRCRegistryInterface circ;
    // The Tarvik settings are read after the confirmation, so the request carries their current
    // values. The success box appears only when the manager returns true; on false nothing more is
    // shown here.
    if (manager->ProcessTransactions(location, circ.GetTarvikForce(), circ.GetTarvikDays(), circ.GetTarvikUser(),
                                     circ.GetTarvikUserOverride()))
        ui::MessageDlg(kProcessSuccess, ui::TMsgDlgType::mtConfirmation, ui::mbOK);
}

}  // namespace

void THalvexMainForm::ProcessLoginLocTarvikTransactionsActionExecute()
{
    TConnection* connection = GetActiveConnection();
    // The active connection supplies the location, and the handler must have a current connection
    // as well. Either one missing ends the command.
    if (!connection || !HasCurrentConnection()) return;
    TCirculationParameters& circulation = connection->GetCirculationParameters();
    // The same number gives the name shown in the question and goes into the request, so the user
    // confirms exactly the location that is processed.
    const std::int32_t location = circulation.GetLocation();
    ProcessOffline(std::string(kProcessLoginWarning1) + "\n\n" + circulation.GetLocationName(location) + "\n\n" +
                       kProcessLoginWarning2,
                   location);
}

void THalvexMainForm::ProcessAllTarvikTransactionsActionExecute()
{
    if (!HasCurrentConnection()) return;
    // Passes -1 in place of a location number to mean all locations.
    ProcessOffline(std::string(kProcessAllWarning1) + "\n\n" + kProcessAllWarning2, -1);
}

void THalvexMainForm::ViewTarvikWarningsActionExecute()
{
    // Tested again at the click, because TarvikMenuClick sets the enabled state only when the menu
    // drops down.
    if (HasCurrentConnection()) ShowTarvikWarnings();
}

void THalvexMainForm::ViewTarvikErrorsActionExecute()
{
    if (HasCurrentConnection()) ShowTarvikErrors();
}

void THalvexMainForm::TarvikProcessConfigActionExecute()
{
    if (HasCurrentConnection()) ShowTarvikProcessConfig();
}

// ---- Toggles

void THalvexMainForm::ShowBlindReferenceActionExecute()
{
    // The setting is flipped first and the marks are read back afterwards; the other way round the
    // menu would show the old state.
    Toggle(&TOPACRegistryInterface::GetShowBlindReferences, &TOPACRegistryInterface::SetShowBlindReferences);
    UpdateOptionChecks();
}

void THalvexMainForm::ShowAuthoritySourceActionExecute()
{
    Toggle(&TOPACRegistryInterface::GetShowAuthoritySource, &TOPACRegistryInterface::SetShowAuthoritySource);
    UpdateOptionChecks();
}

void THalvexMainForm::ShowHeadingTypeActionExecute()
{
    Toggle(&TOPACRegistryInterface::GetShowHeadingTypes, &TOPACRegistryInterface::SetShowHeadingTypes);
    UpdateOptionChecks();
}

void THalvexMainForm::FilterHoldingsActionExecute()
{
    Toggle(&TOPACRegistryInterface::GetFilterHoldingsFlag, &TOPACRegistryInterface::SetFilterHoldingsFlag);
    UpdateOptionChecks();
}

void THalvexMainForm::FilterHoldingsActionUpdate()
{
    // Shows the holdings filter only for a current connection whose parameters report a
    // consortium. Hiding the entry does not change the stored filter setting.
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* current = handler ? handler->GetCurrentConnection() : nullptr;
    if (ui::TMenuItem* item = FindMenuItem("FilterHoldingsMenuItem"))
        item->SetVisible(current && current->GetGeneralParameters().IsConsortium());
}

// The browse filter is one shared value, so choosing an entry replaces the earlier choice instead
// of adding to it. The same holds for the two authority entries.
void THalvexMainForm::AllHeadingsActionExecute() { TBrowseFilter::Instance().SetFilter(TBrowseFilter::AllHeadings); UpdateOptionChecks(); }

void THalvexMainForm::PermanentAuthoritiesActionExecute()
{
    TBrowseFilter::Instance().SetFilter(TBrowseFilter::PermanentAuthorities);
    UpdateOptionChecks();
}

void THalvexMainForm::ProvisionalAuthoritiesActionExecute()
{
    TBrowseFilter::Instance().SetFilter(TBrowseFilter::ProvisionalAuthorities);
    UpdateOptionChecks();
}

void THalvexMainForm::SortPatronAccountActionExecute()
{
    Toggle(&TCIRCRegistryInterface::GetSortPatronAccount, &TCIRCRegistryInterface::SetSortPatronAccount);
    UpdateOptionChecks();
}

void THalvexMainForm::AutoPopulateBarcodeActionExecute()
{
    Toggle(&TCIRCRegistryInterface::GetAutoPopulateBarcode, &TCIRCRegistryInterface::SetAutoPopulateBarcode);
    UpdateOptionChecks();
}

void THalvexMainForm::ZavoDavizezidIntegrationActionExecute()
{
    Toggle(&TCIRCRegistryInterface::GetZavoDavizezidIntegration, &TCIRCRegistryInterface::SetZavoDavizezidIntegration);
    UpdateOptionChecks();
}

void THalvexMainForm::PatInfoResizeActionExecute()
{
    Toggle(&TCIRCRegistryInterface::GetAllowPatInfoResize, &TCIRCRegistryInterface::SetAllowPatInfoResize);
    UpdateOptionChecks();
}

// Sets the check marks from the stored values instead of keeping a state of its own, so it can be
// called at any time and as often as needed.
void THalvexMainForm::UpdateOptionChecks()
{
    TOPACRegistryInterface opac;
    TCIRCRegistryInterface circ;
    // The three browse entries compare the same filter value with different constants, so at most
    // one of them comes out checked.
    const std::pair<const char*, bool> checks[] = {
        {"ShowBlindReferenceMenuItem", opac.GetShowBlindReferences()},
        {"ShowAuthoritySourceMenuItem", opac.GetShowAuthoritySource()},
        {"ShowHeadingTypeMenuItem", opac.GetShowHeadingTypes()},
        {"FilterHoldingsMenuItem", opac.GetFilterHoldingsFlag()},
        {"AllHeadingsMenuItem", TBrowseFilter::Instance().GetFilter() == TBrowseFilter::AllHeadings},
        {"PermanentAuthoritiesMenuItem", TBrowseFilter::Instance().GetFilter() == TBrowseFilter::PermanentAuthorities},
        {"ProvisionalAuthoritiesMenuItem",
         TBrowseFilter::Instance().GetFilter() == TBrowseFilter::ProvisionalAuthorities},
        {"SortPatronAccountMenuItem", circ.GetSortPatronAccount()},
        {"AutoPopulateBarcodeMenuItem", circ.GetAutoPopulateBarcode()},
        {"ZavoDavizezidIntegrationMenuItem", circ.GetZavoDavizezidIntegration()},
        {"PatInfoResizeMenuItem", circ.GetAllowPatInfoResize()},
    };
    // An entry that the menu does not have is left out without an error.
    for (const auto& [name, checked] : checks)
        if (ui::TMenuItem* item = FindMenuItem(name)) item->SetChecked(checked);
}

// ---- Binding

void THalvexMainForm::BindMainEntries()
{
    // Ties a handler to an entry by name. A name that is not found is passed over silently, so
    // renaming an entry in the menu without changing it here leaves it with no handler.
    auto on = [this](const char* name, std::function<void()> handler) {
        // The handler is copied into the entry's closure, because the parameter is gone once this
        // call returns. Most handlers capture the form and therefore must not be called after it
        // is destroyed.
        if (ui::TMenuItem* item = FindMenuItem(name)) item->OnClick = [handler](halvex::TObject*) { handler(); };
    };
    on("LeftToRightMenuItem", [this] { LeftToRightMenuItemClick(); });
    on("LeftToRightSoftMenuItem", [this] { LeftToRightSoftMenuItemClick(); });
    on("RightToLeftMenuItem", [this] { RightToLeftMenuItemClick(); });
    on("FontMenuItem", [this] { FontMenuItemClick(); });
    on("CloseAllMenuItem", [this] { CloseAllMenuItemClick(); });
    on("CloseAllMsgsMenuItem", [this] { CloseAllMsgsActionExecute(); });
    on("LaunchTarvikClientMenuItem", [this] { LaunchTarvikClientMenuItemClick(); });
    on("UploadTarvikTransactionsMenuItem", [this] { UploadTarvikTransactionsActionExecute(); });
    on("ProcessLoginLocTarvikTransactionsMenuItem", [this] { ProcessLoginLocTarvikTransactionsActionExecute(); });
    on("ProcessAllTarvikTransactionsMenuItem", [this] { ProcessAllTarvikTransactionsActionExecute(); });
    on("ViewTarvikWarningsMenuItem", [this] { ViewTarvikWarningsActionExecute(); });
    on("ViewTarvikErrorsMenuItem", [this] { ViewTarvikErrorsActionExecute(); });
    on("TarvikProcessConfigMenuItem", [this] { TarvikProcessConfigActionExecute(); });
    on("ShowBlindReferenceMenuItem", [this] { ShowBlindReferenceActionExecute(); });
    on("ShowAuthoritySourceMenuItem", [this] { ShowAuthoritySourceActionExecute(); });
    on("ShowHeadingTypeMenuItem", [this] { ShowHeadingTypeActionExecute(); });
    on("FilterHoldingsMenuItem", [this] { FilterHoldingsActionExecute(); });
    on("AllHeadingsMenuItem", [this] { AllHeadingsActionExecute(); });
    on("PermanentAuthoritiesMenuItem", [this] { PermanentAuthoritiesActionExecute(); });
    on("ProvisionalAuthoritiesMenuItem", [this] { ProvisionalAuthoritiesActionExecute(); });
    on("SortPatronAccountMenuItem", [this] { SortPatronAccountActionExecute(); });
    on("AutoPopulateBarcodeMenuItem", [this] { AutoPopulateBarcodeActionExecute(); });
    on("ZavoDavizezidIntegrationMenuItem", [this] { ZavoDavizezidIntegrationActionExecute(); });
    on("PatInfoResizeMenuItem", [this] { PatInfoResizeActionExecute(); });
    // ShowModal returns when the dialog is closed, and only then is it freed.
    on("HyperlinkOptionsMenuItem", [this] {
        auto* dialog = ui::Create<THyperlinkColorForm>(this);
        dialog->ShowModal();
        ui::TComponent::Free(dialog);
    });
    // The language change is announced after the picker has been freed, and however it was closed,
    // since its result is not looked at.
    on("AvailableLanguagesMenuItem", [this] {
        auto* picker = ui::Create<TLangDispPickForm>(this);
        picker->ShowModal();
        ui::TComponent::Free(picker);
        TGeneralDataModule::LanguageSettingsChanged();
    });
    // The help file is switched only for this one call and then put back, so later help requests
    // open the main help again.
    on("HelpPermissionsMenuItem", [] {
        ui::Application().SetHelpFile("PERMISSIONS.HLP");
        ui::Application().HelpContext(0);
        ui::Application().SetHelpFile("HALVEX.HLP");
    });
    // The three label and insert entries open the same search form and differ only in the kind: 0,
    // 1 and 2.
    on("CreateSpineLabelMenuItem", [] { OpenRegistered("TSavedListSearchForm", 'N', 0); });
    on("CreateCDInsertsMenuItem", [] { OpenRegistered("TSavedListSearchForm", 'N', 1); });
    on("CreateAddressLabelsMenuItem", [] { OpenRegistered("TSavedListSearchForm", 'N', 2); });
    on("DepositAccountMenuItem", [] { OpenRegistered("TDepositAccountSearchForm", 'M'); });
    on("PublisherBrowseMenuItem", [] { OpenOPACSearchPage(115); });
    on("PrinterBrowseMenuItem", [] { OpenOPACSearchPage(116); });
    on("CreateNewPublisherMenuItem", [] { OpenCatalogWorkformAsNewRecord("ZunPublisher.wfm"); });
    on("CreateNewPrinterMenuItem", [] { OpenCatalogWorkformAsNewRecord("ZunPrinter.wfm"); });
    // The kind is written out as -1 only to reach the last parameter, which makes this window
    // modal.
    on("GenerateBatchReminderLettersMenuItem", [] { OpenRegistered("TDunqZunBatchRemindersForm", 'N', -1, true); });
    on("ISBNCheckDigitCalculatorMenuItem", [] { OpenRegistered("TISBNCheckDigitCalculatorForm", 'M'); });
    on("CreateLineItemAccessionBibMenuItem", [] { OpenRegistered("TAccessionBibEditForm", 'N'); });
    on("ExtractLocalRecordMenuItem", [] { OpenRegistered("TExtractLocalRecordForm", 'N'); });

    // Menus whose entries follow the active server each time they drop down.
    CirculationMenu->OnClick = [this](halvex::TObject*) { CirculationMenuClick(); };
    // These menus are members and are used directly, while the ones further down are looked up by
    // name and may be absent.
    ToolbarsMenuItem->OnClick = [this](halvex::TObject*) { ToolbarsMenuItemClick(); };
    // The handler is a free function, so the form is passed to it explicitly.
    TarvikMenuItem->OnClick = [this](halvex::TObject*) { TarvikMenuClick(*this); };
    WindowMenuItem->OnClick = [this](halvex::TObject*) { WindowMenuItemClick(); };
    if (ui::TMenuItem* invoices = FindMenuItem("InvoicesMenu"))
        invoices->OnClick = [this](halvex::TObject*) { InvoicesMenuClick(); };
    if (ui::TMenuItem* vouchers = FindMenuItem("VouchersMenu"))
        vouchers->OnClick = [this](halvex::TObject*) { VouchersMenuClick(); };
    if (ui::TMenuItem* display = FindMenuItem("OPACDisplayMenuItem"))
        display->OnClick = [this](halvex::TObject*) { FilterHoldingsActionUpdate(); };
    // Gives the check marks their first state, before any option has been toggled.
    UpdateOptionChecks();
}

}  // namespace halvex
