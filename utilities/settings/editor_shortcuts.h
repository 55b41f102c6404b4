#pragma once
// Editor keyboard shortcuts: a keystroke bound to a text that the MARC
// editor types at the cursor. The list is kept in the subkey
// "EditorShortCuts" of the section "Cataloging", one REG_SZ value a shortcut,
// named by its code in unsigned decimal and holding the text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace halvex {

class TRegistry;

// A shortcut code is the keyboard shortcut value: the key code (0-255) in the
// low byte, 0x2000 for Shift, 0x4000 for Ctrl, 0x8000 for Alt (Ctrl+F1 is
// 0x4070, 16496).
class IShortCut {
public:
    virtual ~IShortCut() = default;
    virtual std::uint16_t GetShortCut() const = 0;
    virtual std::string GetText() const = 0;
    virtual void SetShortCut(std::uint16_t code) = 0;
    virtual void SetText(const std::string& text) = 0;
};

using TShortCutList = std::vector<std::shared_ptr<IShortCut>>;

class TShortCutImpl : public IShortCut {
public:
    TShortCutImpl(std::uint16_t code, std::string text) : code_(code), text_(std::move(text)) {}
    std::uint16_t GetShortCut() const override { return code_; }
    std::string GetText() const override { return text_; }
    void SetShortCut(std::uint16_t code) override { code_ = code; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::uint16_t code_;
    std::string text_;
};

class TShortCutFactory {
public:
    static std::shared_ptr<IShortCut> CreateShortCut(std::uint16_t code, const std::string& text);
};

// The predicate that finds a shortcut by its code (std::find_if over a list).
class TShortcutMatch {
public:
    explicit TShortcutMatch(std::uint16_t code) : code_(code) {}
    bool Matches(const std::shared_ptr<IShortCut>& item) const { return item && item->GetShortCut() == code_; }
    bool operator()(const std::shared_ptr<IShortCut>& item) const { return Matches(item); }

private:
    std::uint16_t code_;
};

// Stores one shortcut in the key that the store object has open.
class TShortCutRegistrySetter {
public:
    explicit TShortCutRegistrySetter(TRegistry& registry) : registry_(registry) {}
    bool Apply(const std::shared_ptr<IShortCut>& item);
    bool operator()(const std::shared_ptr<IShortCut>& item) { return Apply(item); }

private:
    TRegistry& registry_;  // not owned
};

// The code a value name stands for: plain decimal digits, 0 to 65535.
// Anything else is no shortcut.
bool ParseShortCutName(const std::string& name, std::uint16_t& code);

}  // namespace halvex
