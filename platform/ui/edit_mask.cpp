/*
 * Compiles a mask string into a row of slots, one per display position, and converts between three
 * forms of a value: the stored text, the display with literals and blanks, and the text handed
 * back to the program. The constructor builds the slots and the other methods only read them, so a
 * mask does not change after construction. Positions count UTF-32 characters, which is why the
 * UTF-8 helpers sit here too.
 */
#include "platform/ui/edit_mask.h"

namespace halvex::ui {

// The lead byte's high bits give the number of continuation bytes, each adding six bits. C3 A9 has
// lead bits 110, so cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
std::u32string ToU32(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 0x6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 0xE) { cp = c & 0x0F; extra = 2; }
        else if ((c >> 3) == 0x1E) { cp = c & 0x07; extra = 3; }
        else { out += U'\uFFFD'; ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size()) { ok = false; break; }
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken or cut-off sequence gives one replacement character and skips just its lead
        // byte, so decoding picks up again at the next byte.
        if (!ok) { out += U'\uFFFD'; ++i; continue; }
        out += cp;
        i += size_t(extra) + 1;
    }
    return out;
}

std::string ToU8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
char32_t Upper(char32_t c) {
    // In Latin-1 the cases lie 0x20 apart, but 0xF7 is the division sign, whose counterpart 0xD7
    // is the multiplication sign, so neither is converted.
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    return c;
}
char32_t Lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}
}  // namespace

TEditMask::TEditMask(std::string_view maskText) {
    std::u32string mask = ToU32(maskText);
    // The last two ";" fields are the save flag and the blank, when present.
    std::u32string body = mask;
    {
        // Scan for unescaped ';' separators.
        std::vector<size_t> seps;
        for (size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] == U'\\') { ++i; continue; }
            if (mask[i] == U';') seps.push_back(i);
        }
        // For "00/00;0;*" the separators are at 5 and 7: the body is "00/00", the save field "0"
        // turns saved literals off and the blank becomes '*'. A field that is missing or empty
        // keeps its default.
        if (!seps.empty()) {
            body = mask.substr(0, seps[0]);
            std::u32string save = mask.substr(seps[0] + 1, seps.size() > 1 ? seps[1] - seps[0] - 1 : std::u32string::npos);
            if (!save.empty()) saveLiterals_ = save[0] != U'0';
            if (seps.size() > 1) {
                std::u32string blank = mask.substr(seps[1] + 1);
                if (!blank.empty()) blank_ = blank[0];
            }
        }
    }
    int caseMode = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        char32_t c = body[i];
        Slot slot;
        // The modifiers use continue and so take no display position; whatever leaves the switch
        // through break becomes a slot. A backslash at the very end of the body has nothing to
        // escape and is dropped.
        switch (c) {
            case U'!': trimLeading_ = true; continue;
            case U'>':
                if (i + 1 < body.size() && body[i + 1] == U'<') { caseMode = 0; ++i; }
                else caseMode = 1;
                continue;
            case U'<': caseMode = -1; continue;
            case U'\\':
                if (i + 1 < body.size()) { slot.literal = body[++i]; }
                else continue;
                break;
            case U'L': slot.kind = Kind::Letter; slot.required = true; break;
            case U'l': slot.kind = Kind::Letter; break;
            case U'A': slot.kind = Kind::AlphaNum; slot.required = true; break;
            case U'a': slot.kind = Kind::AlphaNum; break;
            case U'C': slot.kind = Kind::Any; slot.required = true; break;
            case U'c': slot.kind = Kind::Any; break;
            case U'0': slot.kind = Kind::Digit; slot.required = true; break;
            case U'9': slot.kind = Kind::Digit; break;
            case U'#': slot.kind = Kind::DigitOrSign; break;
            case U'_': slot.literal = U' '; break;
            default: slot.literal = c; break;
        }
        slot.caseMode = caseMode;
        slots_.push_back(slot);
    }
}

// Positions outside the mask count as literals, so Accepts refuses them before it indexes slots_.
bool TEditMask::IsLiteral(int p) const {
    return p < 0 || p >= Length() || slots_[size_t(p)].kind == Kind::Literal;
}

char32_t TEditMask::Convert(int p, char32_t ch) const {
    if (p < 0 || p >= Length()) return ch;
    int mode = slots_[size_t(p)].caseMode;
    return mode > 0 ? Upper(ch) : mode < 0 ? Lower(ch) : ch;
}

bool TEditMask::Accepts(int p, char32_t ch) const {
    if (IsLiteral(p)) return false;
    switch (slots_[size_t(p)].kind) {
        case Kind::Digit: return IsDigit(ch);
        case Kind::DigitOrSign: return IsDigit(ch) || ch == U'+' || ch == U'-';
        case Kind::Letter: return IsLetter(ch);
        case Kind::AlphaNum: return IsLetter(ch) || IsDigit(ch);
        case Kind::Any: return ch >= U' ';
        case Kind::Literal: return false;
    }
    return false;
}

int TEditMask::NextEditable(int p) const {
    if (p < 0) p = 0;
    while (p < Length() && IsLiteral(p)) ++p;
    return p;
}

// The result is -1 when no editable position lies at or before p; a p past the end starts from the
// last slot.
int TEditMask::PreviousEditable(int p) const {
    if (p >= Length()) p = Length() - 1;
    while (p >= 0 && IsLiteral(p)) --p;
    return p;
}

std::u32string TEditMask::EmptyDisplay() const {
    std::u32string d;
    for (const Slot& s : slots_) d += s.kind == Kind::Literal ? s.literal : blank_;
    return d;
}

// Text counts as having its literals when its length equals the mask's and each literal stands in
// its place. With "00/00", "12/34" is copied position by position, while "1234" is dealt out to
// the editable positions in turn. Both give "12/34".
std::u32string TEditMask::ToDisplay(std::u32string_view text) const {
    std::u32string d = EmptyDisplay();
    // Text with its literals in place: take it position by position.
    bool withLiterals = text.size() == slots_.size();
    for (int p = 0; withLiterals && p < Length(); ++p)
        if (IsLiteral(p) && text[size_t(p)] != slots_[size_t(p)].literal) withLiterals = false;
    size_t k = 0;
    for (int p = 0; p < Length(); ++p) {
        if (withLiterals) {
            if (!IsLiteral(p)) {
                char32_t c = text[size_t(p)];
                d[size_t(p)] = (c == U' ' || c == blank_ || !Accepts(p, c)) ? blank_ : Convert(p, c);
            }
            continue;
        }
        if (IsLiteral(p)) continue;
        if (k >= text.size()) break;
        char32_t c = text[k++];
        // A refused character still uses up its position and leaves a blank there, so the
        // characters after it do not shift left.
        d[size_t(p)] = (c == U' ' || c == blank_ || !Accepts(p, c)) ? blank_ : Convert(p, c);
    }
    return d;
}

// With "00/00" and the blank '_', the display "12/3_" reads as "12/3 " when literals are saved and
// as "123 " when not. Leading spaces go only if the mask had '!', and a text of nothing but spaces
// then becomes empty.
std::u32string TEditMask::ToText(std::u32string_view display) const {
    std::u32string t;
    for (int p = 0; p < Length() && size_t(p) < display.size(); ++p) {
        char32_t c = display[size_t(p)];
        if (IsLiteral(p)) {
            if (saveLiterals_) t += c;
            continue;
        }
        t += c == blank_ ? U' ' : c;
    }
    if (trimLeading_) {
        size_t first = t.find_first_not_of(U' ');
        t = first == std::u32string::npos ? std::u32string() : t.substr(first);
    }
    return t;
}

bool TEditMask::IsComplete(std::u32string_view display) const {
    for (int p = 0; p < Length(); ++p) {
        // Optional positions are not looked at, so a blank there does not make the display
        // incomplete.
        if (IsLiteral(p) || !slots_[size_t(p)].required) continue;
        if (size_t(p) >= display.size()) return false;
        char32_t c = display[size_t(p)];
        if (c == blank_ || !Accepts(p, c)) return false;
    }
    return true;
}

void TEditMask::Validate(std::u32string_view display) const {
    if (!IsComplete(display))
        throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

}  // namespace halvex::ui
