#pragma once
// Message texts looked up by name: a module's native captions, with the
// language table's translation asked first. The language table installs the
// translator; until it does (or when it has no entry) the native caption
// stands, and at worst the name itself. Lookups never fail.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halvex {

// One message-string component: its name and native caption.
struct TMessageEntry {
    std::string Name;
    std::string Caption;
};

// A data module's (or window's) message texts. The module's name is the
// language-table section of its texts.
class TMessageTable {
public:
    TMessageTable(std::string name, std::vector<TMessageEntry> entries);
    virtual ~TMessageTable() = default;

    const std::string& GetName() const { return name_; }
    int GetCount() const { return static_cast<int>(entries_.size()); }
    // Raises ERangeError "TMessageTable: Data out of range (n)".
    const TMessageEntry& GetEntry(int index) const;
    // The component of that name (case-sensitive); nullptr when none.
    const TMessageEntry* Find(std::string_view name) const;

private:
    std::string name_;
    std::vector<TMessageEntry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

// The language table's answer for (section, key, property); empty when it
// has none.
using TMessageTranslator =
    std::function<std::string(const std::string& section, const std::string& key, const std::string& property)>;

// Replaces the translator; nullptr removes it.
void SetMessageTranslator(TMessageTranslator translator);
// The installed translator's answer with property "Caption"; empty without
// a translator or entry.
std::string TranslateMessage(const std::string& section, const std::string& key);

// An error box for layers below the windows (the protocol's optional-date
// getters): the language layer installs one that shows the platform's
// message box; without one the text goes nowhere.
using TErrorBoxHandler = std::function<void(const std::string& text)>;
void SetErrorBoxHandler(TErrorBoxHandler handler);
void ShowErrorBox(const std::string& text);

// The language-table section of a window made several times: the name
// without a trailing "_" and the digits after it, if any ("PatronEditor_2"
// and "PatronEditor_" -> "PatronEditor"). Digits without a "_" before them
// stay ("Form12"); a name that is only "_" and digits, or one character,
// stays whole, so a section is never empty.
std::string GetComponentBaseName(std::string_view name);

// Section: the module's name; fallback: the component's caption, else Name.
std::string GetDataModuleMessage(const TMessageTable& module, std::string_view name);
// Section: the module's name, key: the component's name; fallback: its
// caption. Empty for nullptr.
std::string GetDataModuleMessageString(const TMessageTable& module, const TMessageEntry* messageString);
// A window's text: section the window's name cut by GetComponentBaseName;
// fallback: the caption. Empty for nullptr.
std::string GetFormMessage(const TMessageTable& form, const TMessageEntry* messageString);
// The text of Owner's component Name: section Owner's name cut as above;
// fallback: the component's caption, else Name.
std::string GetComponentMessage(const TMessageTable& owner, std::string_view name);
// A frame's texts: section the frame's class name without its "T".
std::string GetFrameMessage(std::string_view frameClassName, const TMessageTable& frame, std::string_view name);
std::string GetFrameMessageString(std::string_view frameClassName, const TMessageEntry* messageString);

// The legacy message module's text named UnitName + Key (blank, "$", "&",
// "(", ")", "*", "/", ";" and "\" become "_"), Key when even that is empty;
// then everything up to and including the first "CircObj" is cut off, and
// after that the same for "PatInfo".
std::string GetUnitMessage(std::string_view unitName, std::string_view key);
// The key GetUnitMessage looks up.
std::string GetUnitMessageKey(std::string_view unitName, std::string_view key);

// The caption of a use attribute (its decimal text) in the search types of
// Kind: 0 browse, 1 keyword, 2 control number, 3 heading, 4 holdings keyword,
// 5 patron keyword; the key "SearchAttributes<Kind><UseText>", an empty key
// for any other Kind.
std::string GetSearchAttributeCaption(std::string_view useText, int kind);

// The modules these lookups read. Until the shell installs its own, empty
// modules named "OldMessagesModule" and "SearchTypesDataModule" stand in (so
// that the translator still sees the right section). nullptr restores them.
void SetOldMessagesModule(const TMessageTable* module);
const TMessageTable& GetOldMessagesModule();
void SetSearchTypesModule(const TMessageTable* module);
const TMessageTable& GetSearchTypesModule();

}  // namespace halvex
