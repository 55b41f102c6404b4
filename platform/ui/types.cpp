/*
 * Packs a key and its modifiers into one 16-bit number and converts that number to menu text and
 * back. Both text functions search one name table first, then handle F1 to F12, letters and digits
 * by arithmetic on the key code.
 */
#include "platform/ui/types.h"

#include <cctype>

namespace halvex::ui {

// Ctrl+Shift+F5 gives 0x4000 | 0x2000 | 0x74 = 0x6074; mouse bits in the shift state are ignored.
TShortCut ShortCut(TKey key, TShiftState shift) {
    TShortCut result = TShortCut(key & 0xFF);
    if (shift & ssShift) result |= scShift;
    if (shift & ssCtrl) result |= scCtrl;
    if (shift & ssAlt) result |= scAlt;
    return result;
}

namespace {

struct KeyName {
    TKey key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {vk::Back, "BkSp"}, {vk::Tab, "Tab"}, {vk::Escape, "Esc"}, {vk::Return, "Enter"},
    {vk::Space, "Space"}, {vk::Prior, "PgUp"}, {vk::Next, "PgDn"}, {vk::End, "End"},
    {vk::Home, "Home"}, {vk::Left, "Left"}, {vk::Up, "Up"}, {vk::Right, "Right"},
    {vk::Down, "Down"}, {vk::Insert, "Ins"}, {vk::Delete, "Del"}, {vk::Add, "Num +"},
    {vk::Subtract, "Num -"},
};

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string ShortCutToText(TShortCut shortcut) {
    if (shortcut == 0) return {};
    std::string text;
    if (shortcut & scCtrl) text += "Ctrl+";
    if (shortcut & scShift) text += "Shift+";
    if (shortcut & scAlt) text += "Alt+";
    TKey key = TKey(shortcut & 0xFF);
    for (const auto& k : kKeyNames)
        if (k.key == key) return text + k.name;
    if (key >= vk::F1 && key <= vk::F12) return text + "F" + std::to_string(key - vk::F1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return text + char(key);
    // A key without a name gives an empty text, even when modifiers are set.
    return {};
}

// Case is ignored and modifiers may come in any order: "shift+ctrl+tab" gives 0x6000 | 0x09 =
// 0x6009. Modifiers with no key after them give 0.
TShortCut TextToShortCut(const std::string& input) {
    std::string text = Upper(input);
    TShortCut mods = 0;
    for (;;) {
        if (text.rfind("CTRL+", 0) == 0) { mods |= scCtrl; text.erase(0, 5); }
        else if (text.rfind("SHIFT+", 0) == 0) { mods |= scShift; text.erase(0, 6); }
        else if (text.rfind("ALT+", 0) == 0) { mods |= scAlt; text.erase(0, 4); }
        else break;
    }
    if (text.empty()) return 0;
    for (const auto& k : kKeyNames)
        if (text == Upper(k.name)) return TShortCut(mods | k.key);
    if (text == "DELETE") return TShortCut(mods | vk::Delete);
    if (text == "INSERT") return TShortCut(mods | vk::Insert);
    if (text == "RETURN") return TShortCut(mods | vk::Return);
    if (text == "ESCAPE") return TShortCut(mods | vk::Escape);
    if (text.size() >= 2 && text[0] == 'F') {
        char* end = nullptr;
        long n = std::strtol(text.c_str() + 1, &end, 10);
        // The whole rest must be a number, so "F12" gives 0x70 + 11 = 0x7B, while "F5X" and "F13"
        // fall through to 0. A lone "F" is the letter.
        if (*end == 0 && n >= 1 && n <= 12) return TShortCut(mods | (vk::F1 + n - 1));
    }
    if (text.size() == 1 && ((text[0] >= '0' && text[0] <= '9') || (text[0] >= 'A' && text[0] <= 'Z')))
        return TShortCut(mods | TKey(text[0]));
    return 0;
}

}  // namespace halvex::ui
