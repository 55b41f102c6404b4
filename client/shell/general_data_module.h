#pragma once
// The general data module: what many windows share. The program's one
// currency controller and the loading of the server's currency formats into
// it, the TLS settings of every encrypted connection, the interface-language
// actions and the language switch, the What's This pop-up help, the printer
// and receipt-printer setup, and two message texts other layers read.

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/data_modules.h"

namespace halvex {

class TCurrencyController;
class TCurrencyUnit;
class TConfigurationParameter;
class TIOHandlerSSL;
class TLanguageAction;
namespace ui {
class TAction;
class TActionList;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

class TGeneralDataModule : public TMessageDataModule {
public:
    explicit TGeneralDataModule(ui::TComponent* owner);

    // The one currency controller every amount control joins; nullptr until
    // the visual components provide it. Not owned.
    TCurrencyController* GetCurrencyController() const { return currencyController_; }
    void SetCurrencyController(TCurrencyController* controller) { currencyController_ = controller; }
    // The server's currency formats were loaded for the current login; the
    // New Connection command clears it again.
    bool GetCurrencyFormatsLoaded() const { return currencyFormatsLoaded_; }
    void SetCurrencyFormatsLoaded(bool loaded) { currencyFormatsLoaded_ = loaded; }

    // The language switch: sets the language table's language, posts the
    // translate request to every open window derived from THalvexForm, then
    // translates the actions. It needs no instance of the module (the main
    // window calls it before the module exists).
    static void SetLanguage(const std::string& name);
    // Every action and menu item of every data module: an action's caption
    // from its "Caption" translation, else its "Hint" one; its hint from
    // "Hint", else "Caption"; a menu item's caption from "Caption". Texts
    // without a translation stay.
    static void TranslateActions();

    // Creation, and again after every login: the next control joining the
    // controller loads the formats of the new connection.
    void GeneralDataModuleCreate();

    // A control joined the controller: loads general parameter 5 of the
    // current connection once per login. No connection: the "NoConnection"
    // box; no rows: the "NoCurrency" box (not for a foreign server), and the
    // next control tries again; a bad row is skipped after the
    // "GettingACurrencyFailed" box.
    void CurrencyControllerClientConnect(TCurrencyController& controller);
    // The same with the loaded mark held by the caller (without a module).
    static void LoadCurrencyFormats(TCurrencyController& controller, bool& loaded);
    // Whether row can be read as a currency format (the rows that cannot are
    // left out of a load).
    static bool AddCurrency(const TConfigurationParameter& parameter, int row);

    // Money texts through the controller (amounts in ten-thousandths).
    std::string FormatCurrency(const std::string& code, std::int64_t amount) const;
    std::string FormatCurrencyUnit(const TCurrencyUnit& unit) const;
    std::int64_t ParseCurrency(const std::string& text, const std::string& code) const;

    // The TLS settings of every encrypted connection: the system's trusted
    // roots, and the PEM file named by "CAFile" of the program INI file's
    // section "Main".
    static std::shared_ptr<TIOHandlerSSL> GetSSLIOHandler();
    static void UseTLSv1();
    static bool IsSSLv23();
    // Names the further trusted certificates of the program INI file on the
    // shared handler.
    static void ApplyTLSSettings();

    // The interface languages: one action per language; execute stores and
    // switches, update checks the stored one and hides disabled languages.
    static bool IsLanguageEnabled(const std::string& name);
    void LanguageActionsExecute(TLanguageAction& action);
    void LanguageActionUpdateExecute(TLanguageAction& action);
    // The update handlers read the stored language settings again (after
    // the language picker wrote them).
    static void LanguageSettingsChanged();
    // One entry per language action under parent.
    void FillLanguageMenu(ui::TMenuItem* parent);
    TLanguageAction* FindLanguageAction(const std::string& languageName) const;

    // What's This: the help pop-up of the control the menu was opened on.
    void WhatsThisMenuItemClick(TObject* sender);
    void GeneralWhatsThisMenuPopup();
    static void HideWhatsThisMenuItem(ui::TPopupMenu* menu, bool visible);

    void PrintSetupActionExecute();
    void ReceiptPrintSetupActionExecute();

    ui::TActionList* LanguageActions;
    ui::TActionList* OtherActions;
    ui::TAction* PrintSetupAction;
    ui::TAction* ReceiptPrintSetupAction;
    ui::TPopupMenu* GeneralWhatsThisMenu;
    ui::TMenuItem* WhatsThisMenuItem;

private:
    TCurrencyController* currencyController_ = nullptr;
    bool currencyFormatsLoaded_ = false;
};

}  // namespace halvex
