/*
 * Builds the shared actions and menus in code and carries out the services behind them: currency
 * loading, TLS settings, language switching, What's This help and printer setup. Currency formats
 * load when a control joins the controller, guarded by a mark that GeneralDataModuleCreate clears
 * at each login. A language action stores its language, drops the cached settings and calls
 * SetLanguage, which changes the global language table before it posts to the windows and
 * translates the actions. Many methods work on program-wide objects such as the language table,
 * the TLS handler and the printer, so their effect reaches beyond one module instance.
 */
#include "client/shell/general_data_module.h"

#include <cmath>
#include <set>
#include <vector>

#include "client/cat/fields/parameter_fields.h"
#include "client/shell/halvex_form.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/halvex_ini_file.h"
#include "components/currency_controller.h"
#include "platform/net/ssl_io_handler.h"
#include "platform/ui/actions.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/printer.h"
#include "utilities/int_unit.h"
#include "utilities/language/language_table.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/language_registry.h"
#include "utilities/settings/registry_interface.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

// Serves both as the entry's first caption and as one of the marks by which HideWhatsThisMenuItem
// recognizes such an entry.
constexpr const char* kWhatsThis = "What's This?";

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

// Passes the two message texts to the base class, then builds one action per entry of
// GetLanguageInfos(), the two setup actions and the pop-up. The component names double as
// translation keys in TranslateActions, so renaming one cuts it off from its translations.
TGeneralDataModule::TGeneralDataModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "GeneralDataModule",
                         {
                             {"LockMessage", "Record locked:"},
                             {"NewConnectionStart",
                              "Please wait while a new connection is established for background printing."},
                         })
{
    LanguageActions = new ui::TActionList(this);
    LanguageActions->SetName("LanguageActions");
    for (const TLanguageInfo& info : GetLanguageInfos()) {
        auto* action = new TLanguageAction(this);
        action->SetName(info.ActionName);
        action->SetCaption(info.Caption);
        action->SetLanguageName(info.LanguageName);
        action->SetActionList(LanguageActions);
        // action is captured by value: it is a local of the loop body, and a reference to it would
        // dangle once the handler runs.
        action->OnExecute = [this, action](TObject*) { LanguageActionsExecute(*action); };
        action->OnUpdate = [this, action](TObject*) { LanguageActionUpdateExecute(*action); };
    }
    OtherActions = new ui::TActionList(this);
    OtherActions->SetName("OtherActions");
    PrintSetupAction = new ui::TAction(this);
    PrintSetupAction->SetName("PrintSetupAction");
    PrintSetupAction->SetCaption("Printer Setup");
    PrintSetupAction->SetActionList(OtherActions);
    PrintSetupAction->OnExecute = [this](TObject*) { PrintSetupActionExecute(); };
    ReceiptPrintSetupAction = new ui::TAction(this);
    ReceiptPrintSetupAction->SetName("ReceiptPrintSetupAction");
    ReceiptPrintSetupAction->SetCaption("Receipt Printer Setup");
    ReceiptPrintSetupAction->SetActionList(OtherActions);
    ReceiptPrintSetupAction->OnExecute = [this](TObject*) { ReceiptPrintSetupActionExecute(); };

    GeneralWhatsThisMenu = new ui::TPopupMenu(this);
    GeneralWhatsThisMenu->SetName("GeneralWhatsThisMenu");
    WhatsThisMenuItem = new ui::TMenuItem(this);
    WhatsThisMenuItem->SetName("WhatsThisMenuItem");
    WhatsThisMenuItem->SetCaption(kWhatsThis);
    WhatsThisMenuItem->OnClick = [this](TObject* sender) { WhatsThisMenuItemClick(sender); };
    GeneralWhatsThisMenu->GetItems()->Add(WhatsThisMenuItem);
    GeneralWhatsThisMenu->OnPopup = [this](TObject*) { GeneralWhatsThisMenuPopup(); };
    GeneralDataModuleCreate();
}

void TGeneralDataModule::GeneralDataModuleCreate()
{
    currencyFormatsLoaded_ = false;
    // While the constructor runs no controller is set yet, so this takes effect only in the calls
    // after a login. LoadCurrencyFormats sets the label as well, for a controller that arrives
    // later.
    if (currencyController_)
        currencyController_->SetHomeCurrencyLabel(GetUnitMessage("TGeneralDataModule", "HomeCurrencyLabel"));
}

// ---- Currencies

bool TGeneralDataModule::AddCurrency(const TConfigurationParameter& parameter, int row)
{
    // The row is laid out on a controller of its own: a cell of the wrong
    // kind raises there, and the row is left out.
    TCurrencyRow cells;
    for (int column = 0, n = parameter.GetCountAt({row}); column < n; ++column)
        cells.push_back(CurrencyCellOf(parameter.GetValue({row, column})));
    // A row of 12 cells is refused here without a probe; one of 13 or more goes on to the probe
    // with all its cells.
    if (cells.size() < 13) return false;
    try {
        // The probe only tests the row and is then discarded; LoadCurrencyFormats reads the cells
        // again for the real controller.
        TCurrencyController probe;
        probe.LoadFormats({cells});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TGeneralDataModule::LoadCurrencyFormats(TCurrencyController& controller, bool& loaded)
{
    if (loaded) return;
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (!connection) {
        ErrorBox(GetUnitMessage("GeneralDataModule", "NoConnection"));
        return;
    }
    controller.SetHomeCurrencyLabel(GetUnitMessage("TGeneralDataModule", "HomeCurrencyLabel"));
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, kCurrencyFormatsParameter);
    if (!parameter || parameter->GetCount() == 0) {
        // A foreign server has no currency table of the system's kind.
        if (connection->GetServerKind() == skHalvex) ErrorBox(GetUnitMessage("GeneralDataModule", "NoCurrency"));
        return;
    }
    // Set first: loading tells every client, and a client joining then must
    // not load again.
    loaded = true;
    // Good rows are gathered and loaded in one call. With three rows of which the second is bad,
    // the controller gets the first and the third.
    std::vector<TCurrencyRow> rows;
    bool failed = false;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        if (!AddCurrency(*parameter, row)) {
            failed = true;
            continue;
        }
        TCurrencyRow cells;
        for (int column = 0, n = parameter->GetCountAt({row}); column < n; ++column)
            cells.push_back(CurrencyCellOf(parameter->GetValue({row, column})));
        rows.push_back(std::move(cells));
    }
    // Shown once after the loop, however many rows failed.
    if (failed) ErrorBox(GetUnitMessage("GeneralDataModule", "GettingACurrencyFailed"));
    // If no row is usable the controller keeps what it had. The mark stays set even then, so the
    // next control does not load again until the mark is cleared.
    if (!rows.empty()) controller.LoadFormats(rows);
}

// Passes the module's own mark by reference, so a successful load is remembered across all
// controls that join until the next login.
void TGeneralDataModule::CurrencyControllerClientConnect(TCurrencyController& controller)
{
    LoadCurrencyFormats(controller, currencyFormatsLoaded_);
}

// The module's controller comes first and the shared one stands in for it; without either the text
// is empty.
std::string TGeneralDataModule::FormatCurrency(const std::string& code, std::int64_t amount) const
{
    TCurrencyController* controller = currencyController_ ? currencyController_ : GetSharedCurrencyController();
    return controller ? controller->FormatAmount(code, amount) : std::string();
}

// A value of 12.34 has the digits 123400 at scale 4, the form FormatCurrency takes.
std::string TGeneralDataModule::FormatCurrencyUnit(const TCurrencyUnit& unit) const
{
    // The unit's value in ten-thousandths, to the nearest.
    const std::int64_t amount = unit.GetValue().Rescaled(4).Digits;
    return FormatCurrency(unit.GetCurrencyCode(), amount);
}

// Picks the controller as FormatCurrency does. Without one the result is 0, which a caller cannot
// tell from a text that means zero.
std::int64_t TGeneralDataModule::ParseCurrency(const std::string& text, const std::string& code) const
{
    TCurrencyController* controller = currencyController_ ? currencyController_ : GetSharedCurrencyController();
    return controller ? controller->ParseAmount(text, code) : 0;
}

// ---- TLS

std::shared_ptr<TIOHandlerSSL> TGeneralDataModule::GetSSLIOHandler() { return GetSharedTLSHandler(); }

// Changes the one shared handler, so it concerns every connection that uses it, not just the
// caller's.
void TGeneralDataModule::UseTLSv1() { GetSharedTLSHandler()->UseTLSv1(); }

bool TGeneralDataModule::IsSSLv23() { return GetSharedTLSHandler()->IsSSLv23(); }

// Copies the setting to the shared handler at the time of the call; a later change to the INI
// entry needs another call.
void TGeneralDataModule::ApplyTLSSettings()
{
    const std::string file = TSingleton<THalvexIniFile>::Instance().ReadString("Main", "CAFile", "");
    GetSharedTLSHandler()->SetCAFile(file);
}

// ---- Languages

bool TGeneralDataModule::IsLanguageEnabled(const std::string& name)
{
    // Languages are found by their display name but stored under a registry word, as "French
    // (France)" is under "FrenchFrance". An unknown name and a failed read both count as enabled,
    // so a settings problem does not take a language away.
    for (const TLanguageInfo& info : GetLanguageInfos())
        if (name == info.LanguageName) {
            try {
                return TLanguageRegistryInterface().GetLanguageEnabled(info.RegistryWord);
            } catch (const std::exception&) {
                return true;
            }
        }
    return true;
}

namespace {

// The stored language and the enabled languages as the update handlers last
// read them: the handlers run at every idle pass, the settings change only
// through the language actions and the language picker.
struct TLanguageSettingsCache {
    // False until the first read and again after LanguageSettingsChanged; the next LanguageCache
    // call then reads the settings.
    bool Valid = false;
    std::string Stored;
    // Holds display names, not registry words, because the update handler looks up the action's
    // language name.
    std::set<std::string> Disabled;
};

// Returns the one cache, filling it first when it is not valid. There is no lock, so all callers
// must be on the same thread.
TLanguageSettingsCache& LanguageCache()
{
    static TLanguageSettingsCache cache;
    if (!cache.Valid) {
        // The loop below only adds names, so a language that has been enabled again would stay
        // hidden without this.
        cache.Disabled.clear();
        try {
            TLanguageRegistryInterface registry;
            cache.Stored = registry.GetLanguageName();
            for (const TLanguageInfo& info : GetLanguageInfos())
                if (!registry.GetLanguageEnabled(info.RegistryWord)) cache.Disabled.insert(info.LanguageName);
        } catch (const std::exception&) {
            // Any failed read ends here, also one after the stored name was already read: the name
            // becomes English, and the disabled languages found up to then stay in the set.
            cache.Stored = "English";
        }
        // Set after a failure too, otherwise each idle pass would try the failing settings again
        // for every action.
        cache.Valid = true;
    }
    return cache;
}

}  // namespace

// LanguageCache() fills a cache that is already invalid before the mark is cleared again. Either
// way the next update handler reads the settings anew.
void TGeneralDataModule::LanguageSettingsChanged() { LanguageCache().Valid = false; }

// The setting is written first: if that throws, the cache and the running language stay as they
// were. The cache is dropped before the switch so that the check mark moves to the new language at
// the next update.
void TGeneralDataModule::LanguageActionsExecute(TLanguageAction& action)
{
    TLanguageRegistryInterface().SetLanguageName(action.GetLanguageName());
    LanguageSettingsChanged();
    SetLanguage(action.GetLanguageName());
}

// The check mark follows the stored setting, not the language table, so calling SetLanguage alone
// does not move it.
void TGeneralDataModule::LanguageActionUpdateExecute(TLanguageAction& action)
{
    const TLanguageSettingsCache& cache = LanguageCache();
    action.SetChecked(action.GetLanguageName() == cache.Stored);
    action.SetVisible(cache.Disabled.count(action.GetLanguageName()) == 0);
}

void TGeneralDataModule::FillLanguageMenu(ui::TMenuItem* parent)
{
    for (int i = 0; i < LanguageActions->GetActionCount(); ++i) {
        auto* item = new ui::TMenuItem(parent->GetOwner());
        // "FrenchFranceLanguageAction" gives "FrenchFranceLanguageActionMenuItem". The entry is
        // owned by the owner of parent, not by this module.
        item->SetName(LanguageActions->GetAction(i)->GetName() + "MenuItem");
        item->SetRadioItem(true);
        item->SetAction(LanguageActions->GetAction(i));
        parent->Add(item);
    }
}

// The name must match exactly; nullptr when no action has it.
TLanguageAction* TGeneralDataModule::FindLanguageAction(const std::string& languageName) const
{
    for (int i = 0; i < LanguageActions->GetActionCount(); ++i) {
        auto* action = dynamic_cast<TLanguageAction*>(LanguageActions->GetAction(i));
        if (action && action->GetLanguageName() == languageName) return action;
    }
    return nullptr;
}

// ---- What's This

void TGeneralDataModule::WhatsThisMenuItemClick(TObject* sender)
{
    auto* item = dynamic_cast<ui::TMenuItem*>(sender);
    if (!item) return;
    // The pop-up the item belongs to, and the control it was opened on.
    for (ui::TComponent* owner = item->GetOwner(); owner; owner = owner->GetOwner()) {
        // Each owner up the chain is searched for a pop-up among its direct components, so the
        // item may sit in a menu of any window or module that owns it, directly or further up.
        for (int i = 0; i < owner->GetComponentCount(); ++i) {
            auto* menu = dynamic_cast<ui::TPopupMenu*>(owner->GetComponent(i));
            if (!menu || menu->GetItems()->IndexOf(item) < 0) continue;
            auto* control = dynamic_cast<ui::TControl*>(menu->GetPopupComponent());
            if (control) ui::Application().HelpContext(control->GetHelpContext());
            // The menu is found, so the search ends even when it was opened on something that is
            // not a control and no help is shown.
            return;
        }
    }
}

void TGeneralDataModule::GeneralWhatsThisMenuPopup()
{
    auto* control = dynamic_cast<ui::TControl*>(GeneralWhatsThisMenu->GetPopupComponent());
    // A help context of 0 means no help: a control with 150 shows the entry, one with 0 hides it.
    // Without a control the entry keeps its last state.
    if (control) HideWhatsThisMenuItem(GeneralWhatsThisMenu, control->GetHelpContext() != 0);
}

void TGeneralDataModule::HideWhatsThisMenuItem(ui::TPopupMenu* menu, bool visible)
{
    ui::TMenuItem* items = menu->GetItems();
    if (items->GetCount() == 0) return;
    // Known by its handler, not its caption, so a translated entry hides too.
    ui::TMenuItem* first = items->GetItem(0);
    // The module pointer is tested first because this method is static and may run before the
    // module exists. The two names cover entries in the menus of other windows.
    const bool whatsThis = first->GetCaption() == kWhatsThis ||
                           (GeneralDataModule && first == GeneralDataModule->WhatsThisMenuItem) ||
                           first->GetName() == "WhatsThisMenuItem" || first->GetName() == "WhatsThisMenu";
    if (!whatsThis) return;
    first->SetVisible(visible);
    // Only a separator directly below the entry goes with it, so that the menu does not open with
    // a bare line.
    if (items->GetCount() > 1 && items->GetItem(1)->GetCaption() == "-") items->GetItem(1)->SetVisible(visible);
}

// ---- Printer setup

namespace {

// The stored paper sizes are the platform's numbers (1 letter, 5 legal,
// 7 executive, 8 A3, 9 A4, 11 A5).
ui::TPaperSize PaperOf(int number)
{
    switch (number) {
    case 5: return ui::TPaperSize::Legal;
    case 7: return ui::TPaperSize::Executive;
    case 8: return ui::TPaperSize::A3;
    case 9: return ui::TPaperSize::A4;
    case 11: return ui::TPaperSize::A5;
    // Covers 1 as well as any number without a case, so an unknown stored value opens the dialog
    // with letter paper.
    default: return ui::TPaperSize::Letter;
    }
}

// The inverse of PaperOf: a new size needs a case in both, or a stored choice comes back as
// another size.
int NumberOf(ui::TPaperSize size)
{
    switch (size) {
    case ui::TPaperSize::Legal: return 5;
    case ui::TPaperSize::Executive: return 7;
    case ui::TPaperSize::A3: return 8;
    case ui::TPaperSize::A4: return 9;
    case ui::TPaperSize::A5: return 11;
    case ui::TPaperSize::Letter: return 1;
    }
    return 1;
}

// Restores a role's stored choice to the shared printer, runs the dialog and stores what the
// printer then holds. The prefix keeps the roles apart: "MainPrinter" uses the keys "MainPrinter",
// "MainPrinterPortrait", "MainPrinterPaperSize" and "MainPrinterScale".
void RunPrinterSetup(ui::TComponent* owner, const std::string& prefix)
{
    TRegistryInterface registry("PrinterSetup");
    ui::TPrinter& printer = ui::Printer();
    const std::string stored = registry.ReadString(prefix, "");
    // A stored PDF file (an absolute path) is the printer the setup chose before.
    const bool file = stored.size() > 1 && stored.front() == '/';
    // Set on every run, also to nothing: the printer is shared, and the file of the other role
    // would otherwise stay in force.
    printer.SetOutputFile(file ? stored : std::string());
    // SetPrinterName is tried only for a plain name. If it refuses the name, the stored
    // orientation, size and scale are not applied either, and the dialog starts from the printer's
    // current state.
    if (file || (!stored.empty() && printer.SetPrinterName(stored))) {
        printer.SetOrientation(registry.ReadBool(prefix + "Portrait", true) ? ui::TPrinterOrientation::poPortrait
                                                                             : ui::TPrinterOrientation::poLandscape);
        printer.SetPaperSize(PaperOf(registry.ReadInteger(prefix + "PaperSize", 1)));
        printer.SetScale(registry.ReadInteger(prefix + "Scale", 100));
    }
    ui::TPrinterSetupDialog dialog(owner);
    // The result is not used: the lines below store the printer's state whether or not the dialog
    // was accepted.
    dialog.Execute();
    // Printing to a PDF file leaves no printer name: the file is the choice.
    const std::string output = printer.GetOutputFile();
    registry.WriteString(prefix, output.empty() ? printer.GetPrinterName() : output);
    registry.WriteBool(prefix + "Portrait", printer.GetOrientation() == ui::TPrinterOrientation::poPortrait);
    registry.WriteInteger(prefix + "PaperSize", NumberOf(printer.GetPaperSize()));
    registry.WriteInteger(prefix + "Scale", printer.GetScale());
}

}  // namespace

void TGeneralDataModule::PrintSetupActionExecute() { RunPrinterSetup(this, "MainPrinter"); }

void TGeneralDataModule::ReceiptPrintSetupActionExecute() { RunPrinterSetup(this, "ReceiptPrinter"); }

void TGeneralDataModule::SetLanguage(const std::string& name) {
    // Set before anything is posted or translated, because both the windows and TranslateActions
    // look up their texts in this language.
    LanguageTable().LanguageName = name;
    // Collected first: a window may close while an earlier one translates.
    std::vector<ui::TForm*> forms = ui::Screen().GetForms();
    // IsFormOpen must come before the cast: a window closed since the list was taken may be
    // destroyed, and the cast would read it.
    for (ui::TForm* form : forms)
        if (IsFormOpen(form) && dynamic_cast<THalvexForm*>(form)) form->PostMessage(ui::WM_HALVEX_TRANSLATE);
    TranslateActions();
}

namespace {

// A marker no translation can hold: tells "no row" from an empty text.
const std::string NoTranslation("\x01\x02");

// On false, text holds the marker, so callers must test the result before using it.
bool Translate(const std::string& section, const std::string& name, const char* property, std::string& text) {
    text = LanguageTable().GetTranslation(section, name, property, NoTranslation);
    return text != NoTranslation;
}

// Both texts are looked up before either is set. With only a hint "Indice seul", caption and hint
// both become that; with neither, the action keeps its texts.
void TranslateAction(const std::string& section, ui::TAction& action) {
    std::string caption, hint;
    bool hasCaption = Translate(section, action.GetName(), "Caption", caption);
    bool hasHint = Translate(section, action.GetName(), "Hint", hint);
    if (hasCaption) action.SetCaption(caption);
    else if (hasHint) action.SetCaption(hint);
    if (hasHint) action.SetHint(hint);
    else if (hasCaption) action.SetHint(caption);
}

}  // namespace

void TGeneralDataModule::TranslateActions() {
    std::vector<ui::TDataModule*> modules = ui::Application().DataModules();
    for (ui::TDataModule* module : modules) {
        // The module's name is the section of its translations, so it must equal the form name in
        // the language table.
        const std::string& section = module->GetName();
        std::set<ui::TComponent*> done;
        auto translate = [&](ui::TComponent* component) {
            // An action can be met twice, as a component of the module and as an entry of its
            // list; the second time is skipped.
            if (!done.insert(component).second) return;
            if (auto* action = dynamic_cast<ui::TAction*>(component)) {
                TranslateAction(section, *action);
            } else if (auto* item = dynamic_cast<ui::TMenuItem*>(component)) {
                std::string caption;
                if (Translate(section, item->GetName(), "Caption", caption)) item->SetCaption(caption);
            }
        };
        for (int i = 0; i < module->GetComponentCount(); ++i) {
            ui::TComponent* component = module->GetComponent(i);
            translate(component);
            // Reaches actions that are in the list but are not components of the module, such as
            // those owned by the list itself.
            if (auto* list = dynamic_cast<ui::TActionList*>(component))
                for (int a = 0; a < list->GetActionCount(); ++a) translate(list->GetAction(a));
        }
    }
}

}  // namespace halvex
