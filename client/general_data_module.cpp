#include "client/general_data_module.h"

#include <set>
#include <vector>

#include "client/halvex_form.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "utilities/language/language_table.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

TGeneralDataModule::TGeneralDataModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "GeneralDataModule",
                         {
                             {"LockMessage", "Record locked:"},
                             {"NewConnectionStart",
                              "Please wait while a new connection is established for background printing."},
                         }) {}

void TGeneralDataModule::SetLanguage(const std::string& name) {
    LanguageTable().LanguageName = name;
    // Collected first: a window may close while an earlier one translates.
    std::vector<ui::TForm*> forms = ui::Screen().GetForms();
    for (ui::TForm* form : forms)
        if (IsFormOpen(form) && dynamic_cast<THalvexForm*>(form)) form->PostMessage(ui::WM_HALVEX_TRANSLATE);
    TranslateActions();
}

namespace {

// A marker no translation can hold: tells "no row" from an empty text.
const std::string NoTranslation("\x01\x02");

bool Translate(const std::string& section, const std::string& name, const char* property, std::string& text) {
    text = LanguageTable().GetTranslation(section, name, property, NoTranslation);
    return text != NoTranslation;
}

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
        const std::string& section = module->GetName();
        std::set<ui::TComponent*> done;
        auto translate = [&](ui::TComponent* component) {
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
            if (auto* list = dynamic_cast<ui::TActionList*>(component))
                for (int a = 0; a < list->GetActionCount(); ++a) translate(list->GetAction(a));
        }
    }
}

}  // namespace halvex
