#pragma once
// Applies the language table to a whole window: its caption and the texts of
// every component it owns, looked up under the window's base name; frames
// under their class name. Made for one window and dropped after one
// translation.

#include <string>

namespace halvex {

namespace ui {
class TComponent;
class TForm;
class TFrame;
class TStrings;
}  // namespace ui
class TLanguageTable;

class TFormTranslator {
public:
    explicit TFormTranslator(ui::TForm* form);
    void Translate();
    void TranslateComponent(const std::string& section, ui::TComponent* component);
    void TranslateFrame(const std::string& section, ui::TFrame* frame);

    // GetComponentBaseName (utilities/message_lookup.h): "PatronEditor_2" and
    // "PatronEditor_" -> "PatronEditor"; "Form12" and "_12" stay.
    static std::string GetBaseFormName(const std::string& name);
    // Assigns the lines of text (ending at CR LF) to the existing items in
    // order; adds and removes none.
    static void SetItemLines(const std::string& text, ui::TStrings& strings);

private:
    std::string Get(const std::string& section, const std::string& component, const std::string& property,
                    const std::string& defaultText);
    ui::TForm* form_;
    TLanguageTable& table_;
};

// The display-language switch: sets the table's language, posts the
// translate request (2024) to every open window and retranslates the actions
// and menu items of every data module at once.
void ApplyLanguage(const std::string& languageName);
// Writes the language to the registry, then applies it.
void SwitchLanguage(const std::string& languageName);
// Retranslates the actions and menu items of every data module.
void TranslateDataModules();

}  // namespace halvex
