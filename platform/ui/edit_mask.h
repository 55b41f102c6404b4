#pragma once
// The system's edit masks: "mask;save literals;blank". Mask characters:
//   0 required digit, 9 optional digit, # optional digit or sign,
//   L required letter, l optional letter, A required letter or digit,
//   a optional letter or digit, C required character, c optional character,
//   > upper case follows, < lower case follows, <> no case change,
//   \ the next character is a literal, ! leading blanks are trimmed,
//   : and / the time and date separators; everything else is a literal.
// The second field "0" drops the literals from the text (saved literals
// otherwise), the third is the blank shown in empty positions ("_").

#include <string>
#include <string_view>
#include <vector>

#include "utilities/exceptions.h"

namespace halvex::ui {

HALVEX_EXCEPTION(EDBEditError, Exception);

class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(std::string_view mask);

    bool IsMasked() const { return !slots_.empty(); }
    bool SavesLiterals() const { return saveLiterals_; }
    char32_t Blank() const { return blank_; }
    // Number of display positions.
    int Length() const { return int(slots_.size()); }
    bool IsLiteral(int position) const;
    // Whether ch may stand at position (after case conversion).
    bool Accepts(int position, char32_t ch) const;
    char32_t Convert(int position, char32_t ch) const;
    // The next editable position at or after `position`, Length() when none.
    int NextEditable(int position) const;
    int PreviousEditable(int position) const;

    // The empty display: literals with blanks in every editable position.
    std::u32string EmptyDisplay() const;
    // Puts a text (with or without literals) into display form.
    std::u32string ToDisplay(std::u32string_view text) const;
    // The text a program reads: blanks become spaces; literals dropped
    // unless they are saved.
    std::u32string ToText(std::u32string_view display) const;
    // Every required position filled with an accepted character.
    bool IsComplete(std::u32string_view display) const;
    // "Invalid input value.  Use escape key to abandon changes" when incomplete.
    void Validate(std::u32string_view display) const;

private:
    enum class Kind { Literal, Digit, DigitOrSign, Letter, AlphaNum, Any };
    struct Slot {
        Kind kind = Kind::Literal;
        bool required = false;
        char32_t literal = 0;
        int caseMode = 0;   // 1 upper, -1 lower
    };
    std::vector<Slot> slots_;
    bool saveLiterals_ = true;
    bool trimLeading_ = false;
    char32_t blank_ = U'_';
};

// UTF-8 <-> UTF-32 helpers shared by the layer.
std::u32string ToU32(std::string_view utf8);
std::string ToU8(std::u32string_view text);

}  // namespace halvex::ui
