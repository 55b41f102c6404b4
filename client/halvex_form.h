#pragma once
// The base window of the client. Every window translates itself from the
// language table once it is built and again on every translate request
// (window message 2024, posted by the display-language switch), then calls
// its LanguageChanged hook.

#include <string>

#include "platform/ui/forms.h"

namespace halvex {

class TLanguageTable;

class THalvexForm : public ui::TForm {
public:
    explicit THalvexForm(ui::TComponent* owner);

    // The language-table translation of (section, component, property); an
    // empty section means the window's base name. Empty when there is none.
    std::string GetText(const std::string& section, const std::string& component, const std::string& property);
    // The caption up to its first " -"; the server suffix goes behind it once
    // windows are bound to connections.
    void UpdateCaption();

    void MessageHandler(ui::TMessage& message) override;
    void AfterConstruction() override;

protected:
    // After the window was translated: refresh texts built at run time.
    virtual void LanguageChanged() {}

    TLanguageTable& LanguageTable;

private:
    void WMTranslate();
};

}  // namespace halvex
