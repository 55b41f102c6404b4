#include "utilities/settings/editor_shortcuts.h"

#include "platform/registry/registry.h"

namespace halvex {

std::shared_ptr<IShortCut> TShortCutFactory::CreateShortCut(std::uint16_t code, const std::string& text) {
    return std::make_shared<TShortCutImpl>(code, text);
}

bool TShortCutRegistrySetter::Apply(const std::shared_ptr<IShortCut>& item) {
    if (!item) return true;
    std::string data = item->GetText();
    data += '\0';
    registry_.WriteValue(std::to_string(item->GetShortCut()), TRegDataType::rdString, data);
    return true;
}

bool ParseShortCutName(const std::string& name, std::uint16_t& code) {
    if (name.empty()) return false;
    unsigned value = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 65535) return false;
    }
    code = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace halvex
