#include "utilities/message_lookup.h"

#include <utility>

#include "utilities/exceptions.h"

namespace halvex {

TMessageTable::TMessageTable(std::string name, std::vector<TMessageEntry> entries)
    : name_(std::move(name)), entries_(std::move(entries))
{
    // The first component of a name wins, as a lookup by name would find it.
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].Name, i);
}

const TMessageEntry& TMessageTable::GetEntry(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= entries_.size())
        throw ERangeError("TMessageTable: Data out of range (" + std::to_string(index) + ")");
    return entries_[static_cast<size_t>(index)];
}

const TMessageEntry* TMessageTable::Find(std::string_view name) const
{
    const auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

namespace {

TMessageTranslator& Translator()
{
    static TMessageTranslator translator;
    return translator;
}

const TMessageTable*& OldMessagesModule()
{
    static const TMessageTable* module = nullptr;
    return module;
}

const TMessageTable*& SearchTypesModule()
{
    static const TMessageTable* module = nullptr;
    return module;
}

std::string CaptionOrName(const TMessageTable& module, std::string_view name)
{
    if (const TMessageEntry* entry = module.Find(name)) return entry->Caption;
    return std::string(name);
}

std::string TranslatedOr(const std::string& section, const std::string& key, const std::string& fallback)
{
    std::string text = TranslateMessage(section, key);
    return text.empty() ? fallback : text;
}

void CutThrough(std::string& text, std::string_view marker)
{
    const size_t at = text.find(marker);
    if (at != std::string::npos) text.erase(0, at + marker.size());
}

}  // namespace

namespace {

TErrorBoxHandler& ErrorBoxHandler()
{
    static TErrorBoxHandler handler;
    return handler;
}

}  // namespace

void SetErrorBoxHandler(TErrorBoxHandler handler)
{
    ErrorBoxHandler() = std::move(handler);
}

void ShowErrorBox(const std::string& text)
{
    if (ErrorBoxHandler()) ErrorBoxHandler()(text);
}

void SetMessageTranslator(TMessageTranslator translator)
{
    Translator() = std::move(translator);
}

std::string TranslateMessage(const std::string& section, const std::string& key)
{
    const TMessageTranslator& translator = Translator();
    if (!translator) return {};
    return translator(section, key, "Caption");
}

std::string GetComponentBaseName(std::string_view name)
{
    size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    // At least one character must stay before the "_", so that "_12" (and a
    // one-character name) keeps a section.
    if (end >= 2 && name[end - 1] == '_') return std::string(name.substr(0, end - 1));
    return std::string(name);
}

std::string GetDataModuleMessage(const TMessageTable& module, std::string_view name)
{
    const std::string key(name);
    std::string text = TranslateMessage(module.GetName(), key);
    if (!text.empty()) return text;
    return CaptionOrName(module, name);
}

std::string GetDataModuleMessageString(const TMessageTable& module, const TMessageEntry* messageString)
{
    if (!messageString) return {};
    return TranslatedOr(module.GetName(), messageString->Name, messageString->Caption);
}

std::string GetFormMessage(const TMessageTable& form, const TMessageEntry* messageString)
{
    if (!messageString) return {};
    return TranslatedOr(GetComponentBaseName(form.GetName()), messageString->Name, messageString->Caption);
}

std::string GetComponentMessage(const TMessageTable& owner, std::string_view name)
{
    std::string text = TranslateMessage(GetComponentBaseName(owner.GetName()), std::string(name));
    if (!text.empty()) return text;
    return CaptionOrName(owner, name);
}

namespace {
std::string FrameSection(std::string_view frameClassName)
{
    return std::string(frameClassName.empty() ? frameClassName : frameClassName.substr(1));
}
}  // namespace

std::string GetFrameMessage(std::string_view frameClassName, const TMessageTable& frame, std::string_view name)
{
    std::string text = TranslateMessage(FrameSection(frameClassName), std::string(name));
    if (!text.empty()) return text;
    return CaptionOrName(frame, name);
}

std::string GetFrameMessageString(std::string_view frameClassName, const TMessageEntry* messageString)
{
    if (!messageString) return {};
    return TranslatedOr(FrameSection(frameClassName), messageString->Name, messageString->Caption);
}

std::string GetUnitMessageKey(std::string_view unitName, std::string_view key)
{
    std::string name;
    name.reserve(unitName.size() + key.size());
    name.append(unitName);
    name.append(key);
    for (char& c : name) {
        switch (c) {
        case ' ': case '$': case '&': case '(': case ')': case '*': case '/': case ';': case '\\':
            c = '_';
            break;
        default:
            break;
        }
    }
    return name;
}

std::string GetUnitMessage(std::string_view unitName, std::string_view key)
{
    std::string text = GetDataModuleMessage(GetOldMessagesModule(), GetUnitMessageKey(unitName, key));
    if (text.empty()) text = std::string(key);
    CutThrough(text, "CircObj");
    CutThrough(text, "PatInfo");
    return text;
}

std::string GetSearchAttributeCaption(std::string_view useText, int kind)
{
    static const char* const kinds[] = {"SearchAttributesBrowse",  "SearchAttributesKeyword",
                                        "SearchAttributesControl", "SearchAttributesHeading",
                                        "SearchAttributesHoldingsKeyword", "SearchAttributesPatronKeyword"};
    std::string key;
    if (kind >= 0 && kind <= 5) {
        key = kinds[kind];
        key.append(useText);
    }
    return GetDataModuleMessage(GetSearchTypesModule(), key);
}

void SetOldMessagesModule(const TMessageTable* module)
{
    OldMessagesModule() = module;
}

const TMessageTable& GetOldMessagesModule()
{
    static const TMessageTable standIn("OldMessagesModule", {});
    const TMessageTable* module = OldMessagesModule();
    return module ? *module : standIn;
}

void SetSearchTypesModule(const TMessageTable* module)
{
    SearchTypesModule() = module;
}

const TMessageTable& GetSearchTypesModule()
{
    static const TMessageTable standIn("SearchTypesDataModule", {});
    const TMessageTable* module = SearchTypesModule();
    return module ? *module : standIn;
}

}  // namespace halvex
