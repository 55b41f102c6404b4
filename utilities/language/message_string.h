#pragma once
// The non-visual components that carry texts for the language table: one
// message text on a window, frame or data module (TMessageString), a list of
// them (TMessageStringList), and the display-language menu's action
// (TLanguageAction) with the 42 languages it offers.

#include <array>
#include <string>

#include "platform/ui/actions.h"
#include "platform/ui/component.h"

namespace halvex {

// Its Caption is the native text; lookups ask the language table for
// (section, Name, "Caption") first.
class TMessageString : public ui::TComponent {
public:
    explicit TMessageString(ui::TComponent* owner, const std::string& name = {}, const std::string& caption = {});
    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }

private:
    std::string caption_;
};

class TMessageStringList : public ui::TComponent {
public:
    explicit TMessageStringList(ui::TComponent* owner) : TComponent(owner) {}
};

class TLanguageAction : public ui::TAction {
public:
    explicit TLanguageAction(ui::TComponent* owner) : TAction(owner) {}
    // The language's text column in the language table.
    const std::string& GetLanguageName() const { return languageName_; }
    void SetLanguageName(const std::string& name) { languageName_ = name; }

private:
    std::string languageName_;
};

// One display language: its action's name, the menu caption, the language
// table's column and the word of its "Enabled" flag in the registry.
struct TLanguageInfo {
    const char* ActionName;
    const char* Caption;
    const char* LanguageName;
    const char* RegistryWord;
};

// The 42 languages in the order of the "Available Languages" list.
const std::array<TLanguageInfo, 42>& GetLanguageInfos();
// The language whose column is languageName (without regard to case);
// nullptr when none.
const TLanguageInfo* FindLanguageInfo(const std::string& languageName);

}  // namespace halvex
