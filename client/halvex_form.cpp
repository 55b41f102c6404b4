#include "client/halvex_form.h"

#include "utilities/language/form_translator.h"
#include "utilities/language/language_table.h"
#include "utilities/message_lookup.h"

namespace halvex {

THalvexForm::THalvexForm(ui::TComponent* owner) : TForm(owner), LanguageTable(halvex::LanguageTable()) {}

void THalvexForm::AfterConstruction() {
    // The subclass has built its controls by now: translate before the
    // creation handler runs, so that it sees the translated window.
    SendMessage(ui::WM_HALVEX_TRANSLATE, 0, 0);
    TForm::AfterConstruction();
}

void THalvexForm::MessageHandler(ui::TMessage& message) {
    if (message.Msg == ui::WM_HALVEX_TRANSLATE) {
        WMTranslate();
        return;
    }
    TForm::MessageHandler(message);
}

void THalvexForm::WMTranslate() {
    TFormTranslator(this).Translate();
    UpdateCaption();
    LanguageChanged();
}

void THalvexForm::UpdateCaption() {
    std::string caption = GetCaption();
    size_t cut = caption.find(" -");
    if (cut != std::string::npos) SetCaption(caption.substr(0, cut));
}

std::string THalvexForm::GetText(const std::string& section, const std::string& component,
                                 const std::string& property) {
    std::string name = section.empty() ? GetComponentBaseName(GetName()) : section;
    return LanguageTable.GetTranslation(name, component, property, std::string());
}

}  // namespace halvex
