/*
 * Checks the conversions against tables of input and expected text, then by a round trip in which
 * repaired text must survive further conversion unchanged. Each table drives one loop that traces
 * the case name, so a failure tells its row. Separate tests follow the position DecodeUTF8 leaves
 * behind and the limits of the lead byte ranges.
 */
#include "utilities/utf8.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Bytes and Expected carry their own length, so the case with an embedded zero keeps its three
// characters.
struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    std::u32string Expected;
};

// The count of U+FFFD matters here. In E0 80 AF the 80 lies below A0, so E0 is replaced alone and
// the two stray bytes follow, three in all; E2 82 at the end is a valid beginning and gives one.
const TDecodeCase kDecodeCases[] = {
    {"ascii", "abc", U"abc"},
    {"two bytes", "\xC3\xA9", U"\u00E9"},
    {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
    {"four bytes, highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"embedded zero", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    {"lone continuation byte", "\x80", U"\uFFFD"},
    {"continuation bytes each replaced", "a\x80\xBF" "b", U"a\uFFFD\uFFFDb"},
    {"overlong two bytes", "\xC0\xAF", U"\uFFFD\uFFFD"},
    {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"five-byte form", "\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"byte FF", "\xFF", U"\uFFFD"},
    {"truncated at end", "ab\xE2\x82", U"ab\uFFFD"},
    {"truncated before ascii", "\xE2\x82" "a", U"\uFFFDa"},
    {"truncated four-byte before a good one", "\xF0\x9F\x98\xC3\xA9", U"\uFFFD\u00E9"},
};

TEST(UTF8Test, DecodesStrictlyToUTF32AndUTF16) {
    for (const auto& c : kDecodeCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(UTF8ToUTF32(c.Bytes), c.Expected);
        // The UTF-16 form is the same text.
        EXPECT_EQ(UTF8ToWide(c.Bytes), UTF8ToWide(UTF32ToUTF8(c.Expected)));
    }
}

// 0x10FFFF less 0x10000 is 0xFFFFF, so both ten-bit halves are full: DBFF DFFF.
TEST(UTF8Test, SupplementaryCharacterBecomesSurrogatePair) {
    EXPECT_EQ(UTF8ToWide("\xF4\x8F\xBF\xBF"), u"\xDBFF\xDFFF");
    EXPECT_EQ(UTF8ToWide("\xF0\x9F\x98\x80"), u"\xD83D\xDE00");
}

struct TWideCase {
    const char* Name;
    std::u16string Units;
    std::string Expected;
};

// In the reversed pair neither unit finds its partner, so each is replaced. After a lone high
// surrogate the "a" must survive and not be swallowed as a second half.
const TWideCase kWideCases[] = {
    {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"lone high surrogate", std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
    {"lone low surrogate", std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
    {"high then non-surrogate", std::u16string{char16_t(0xD800), u'a'}, "\xEF\xBF\xBD" "a"},
    {"reversed pair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"bmp", u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
};

TEST(UTF8Test, EncodesUTF16StrictlyToUTF8) {
    for (const auto& c : kWideCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(WideToUTF8(c.Units), c.Expected);
    }
}

TEST(UTF8Test, InvalidUTF32ValuesBecomeReplacement) {
    // The first value past the range and the first surrogate; the "x" shows that conversion goes
    // on after them.
    EXPECT_EQ(UTF32ToUTF8(std::u32string{char32_t(0x110000), char32_t(0xD800), U'x'}),
              "\xEF\xBF\xBD\xEF\xBF\xBD" "x");
}

TEST(UTF8Test, AnyInputConvertsToValidText) {
    // Every output is well formed: decoding it again changes nothing.
    std::string bytes;
    // In ascending order no lead byte is followed by a fitting continuation byte, so each byte
    // from 0x80 up is ill-formed.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    // The final E2 adds a sequence cut off by the end of the text.
    bytes += bytes.substr(0x80) + "\xE2";
    const std::string repaired = AnsiToUTF8(bytes);
    EXPECT_EQ(UTF8ToAnsi(repaired), repaired);
    EXPECT_EQ(WideToUTF8(UTF8ToWide(repaired)), repaired);
    EXPECT_EQ(repaired.substr(0, 128), bytes.substr(0, 128));
}

TEST(UTF8Test, DecodeStepsOverBrokenPartsAndStopsAtTheEnd) {
    // E2 and 82 are consumed together, "a" stops the sequence at position 2, and the call at the
    // end leaves position 3 as it is.
    const std::string text = "\xE2\x82" "a";
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUTF8(text, pos), kReplacementCharacter);
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(DecodeUTF8(text, pos), U'a');
    EXPECT_EQ(DecodeUTF8(text, pos), kReplacementCharacter);
    EXPECT_EQ(pos, 3u);
}

TEST(UTF8Test, LeadByteLength) {
    const struct {
        // An int, so that a failure prints the byte as a number and not as a character.
        int Byte;
        int Length;
    } cases[] = {{0x41, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xC3, 2}, {0xDF, 2}, {0xE0, 3},
                 {0xE2, 3}, {0xEF, 3}, {0xF0, 4}, {0xF8, 4}, {0xF9, 1}, {0xFF, 1}};
    for (const auto& c : cases) EXPECT_EQ(UTF8LeadByteLength(static_cast<std::uint8_t>(c.Byte)), c.Length) << c.Byte;
}

}  // namespace
}  // namespace halvex
