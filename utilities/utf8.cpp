/*
 * Converts text between UTF-8, UTF-16 and UTF-32 one code point at a time. UTF-8 is read through
 * DecodeUTF8, which moves the caller's position, and written through AppendUTF8, which replaces
 * values that cannot be encoded; the whole-string functions are loops around these two. Nothing is
 * kept between calls except that position.
 */
#include "utilities/utf8.h"

namespace halvex {

namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Expects a valid code point, as DecodeUTF8 returns; a surrogate would pass through as a lone
// unit. U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D
// DE00.
void AppendUTF16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace

char32_t DecodeUTF8(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return kReplacementCharacter;
    // Without the cast, a platform with signed char would turn 0xC3 into a negative number and
    // break the range tests.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // The lead byte is consumed before it is judged, so a call inside the text moves pos by at
    // least one and the conversion loops end.
    const std::uint8_t lead = byte(pos++);
    if (lead < 0x80) return lead;

    // Well-formed sequences (Unicode table 3-7): the second byte has a
    // narrower range after E0, ED, F0 and F4 to rule out overlong forms,
    // surrogates and values above U+10FFFF.
    int more;
    char32_t value;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kReplacementCharacter;  // continuation byte, C0, C1, F5-FF
    }
    for (int i = 0; i < more; ++i) {
        if (pos >= text.size()) return kReplacementCharacter;
        const std::uint8_t b = byte(pos);
        if (b < low || b > high) return kReplacementCharacter;  // b starts the next character
        value = (value << 6) | (b & 0x3F);
        ++pos;
        // The narrowed range holds for the second byte alone. E2 82 AC goes from 2 to 0x82 to
        // 0x20AC.
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

void AppendUTF8(std::string& out, char32_t c) {
    if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u16string UTF8ToWide(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: one to three bytes give one unit, four give two.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) AppendUTF16(out, DecodeUTF8(text, pos));
    return out;
}

std::u32string UTF8ToUTF32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) out.push_back(DecodeUTF8(text, pos));
    return out;
}

std::string WideToUTF8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bound is tested before text[i + 1] is read. D83D DE00 gives 0x10000 + 0xF400 + 0x200
        // = 0x1F600, and the extra ++i skips the second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUTF8(out, c);  // an unpaired surrogate becomes U+FFFD there
    }
    return out;
}

std::string UTF32ToUTF8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUTF8(out, c);
    return out;
}

// Well-formed text comes back unchanged; repaired text can grow, as the single byte FF becomes the
// three bytes of U+FFFD.
std::string UTF8ToAnsi(std::string_view text) { return UTF32ToUTF8(UTF8ToUTF32(text)); }

std::string AnsiToUTF8(std::string_view text) { return UTF32ToUTF8(UTF8ToUTF32(text)); }

// Looks at no other byte, so E2 gives 3 even where the text ends right after it.
int UTF8LeadByteLength(std::uint8_t b) {
    if (b >= 192 && b <= 223) return 2;
    if (b >= 224 && b <= 239) return 3;
    if (b >= 240 && b <= 248) return 4;
    return 1;
}

}  // namespace halvex
