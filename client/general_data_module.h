#pragma once
// The general data module: what many windows share. For now it holds the
// slot of the program's one currency controller, the two message texts other
// layers read, and the language switch; the currency loading, TLS settings,
// What's This help and printer setup arrive with the module's own work.

#include <string>

#include "client/data_modules.h"

namespace halvex {

class TCurrencyController;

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

private:
    TCurrencyController* currencyController_ = nullptr;
    bool currencyFormatsLoaded_ = false;
};

}  // namespace halvex
