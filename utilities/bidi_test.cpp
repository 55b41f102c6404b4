/*
 * Checks direction detection and the drawing flags against tables of cases. The range test takes
 * code points on and just beside the bounds, the text test shows which character of a mixed string
 * decides, and the flag test runs the three flag functions over each pairing of text direction and
 * reading order. Its reading orders come from ReadingOrderFor, so it also rests on the mapping
 * that the last test checks.
 */
#include "utilities/bidi.h"

#include <gtest/gtest.h>

#include "utilities/utf8.h"

namespace halvex {
namespace {

// Gives the code point as UTF-8, the form GetTextDirection takes, so the range test passes through
// the conversion as well as the table.
std::string Char(char32_t c) { return UTF32ToUTF8(std::u32string(1, c)); }

TEST(BiDiTest, RangeBoundsAreInclusive) {
    // 0x058F and 0x0590 are neighbours with opposite directions and no neutral gap between them,
    // so a bound that is off by one there shows as the wrong direction.
    const struct {
        char32_t Code;
        TTextDirection Direction;
    } cases[] = {
        {0x0040, tdNeutral},     {0x0041, tdLeftToRight}, {0x005A, tdLeftToRight}, {0x005B, tdNeutral},
        {0x0060, tdNeutral},     {0x0061, tdLeftToRight}, {0x007A, tdLeftToRight}, {0x007B, tdNeutral},
        {0x00BF, tdNeutral},     {0x00C0, tdLeftToRight}, {0x00D6, tdLeftToRight}, {0x00D7, tdNeutral},
        {0x00D8, tdLeftToRight}, {0x00F6, tdLeftToRight}, {0x00F7, tdNeutral},     {0x00F8, tdLeftToRight},
        {0x02AF, tdLeftToRight}, {0x02B0, tdNeutral},     {0x036F, tdNeutral},     {0x0370, tdLeftToRight},
        {0x058F, tdLeftToRight}, {0x0590, tdRightToLeft}, {0x07BF, tdRightToLeft}, {0x07C0, tdNeutral},
        {0x08FF, tdNeutral},     {0x0900, tdLeftToRight}, {0x1FFF, tdLeftToRight}, {0x2000, tdNeutral},
        {0x2E7F, tdNeutral},     {0x2E80, tdLeftToRight}, {0x32FF, tdLeftToRight}, {0x3300, tdNeutral},
        {0x33FF, tdNeutral},     {0x3400, tdLeftToRight}, {0xFA5F, tdLeftToRight}, {0xFA60, tdNeutral},
        {0xFAFF, tdNeutral},     {0xFB00, tdLeftToRight}, {0xFB17, tdLeftToRight}, {0xFB18, tdNeutral},
        {0xFB1C, tdNeutral},     {0xFB1D, tdRightToLeft}, {0xFEFE, tdRightToLeft}, {0xFEFF, tdNeutral},
        {0xFF20, tdNeutral},     {0xFF21, tdLeftToRight}, {0xFF3A, tdLeftToRight}, {0xFF3B, tdNeutral},
        {0xFF40, tdNeutral},     {0xFF41, tdLeftToRight}, {0xFF5A, tdLeftToRight}, {0xFF5B, tdNeutral},
        {0xFF65, tdNeutral},     {0xFF66, tdLeftToRight}, {0xFFDF, tdLeftToRight}, {0xFFE0, tdNeutral},
        {0xFFFD, tdNeutral},
    };
    for (const auto& c : cases) {
        // Hex output lets a failure be found in the table, which is written in hex.
        EXPECT_EQ(GetTextDirection(Char(c.Code)), c.Direction) << std::hex << static_cast<unsigned>(c.Code);
    }
}

TEST(BiDiTest, FirstCharacterInARangeDecides) {
    // The row with a Hebrew letter before an a splits its literal, because a is a hexadecimal
    // digit and would be read as part of the escape before it. The bytes F0 9F 98 80 become the
    // surrogates 0xD83D and 0xDE00, both inside the range 0x3400 to 0xFA5F.
    const struct {
        const char* Text;
        TTextDirection Direction;
    } cases[] = {
        {"abc", tdLeftToRight},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", tdRightToLeft},  // Hebrew
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", tdRightToLeft},  // Arabic
        {"12345", tdNeutral},
        {"", tdNeutral},
        {"\xE2\x82\xAC--", tdNeutral},  // euro sign and dashes
        {"123 abc", tdLeftToRight},
        {"123 \xD7\xA9", tdRightToLeft},
        {"a\xD7\xA9", tdLeftToRight},
        {"\xD7\xA9" "a", tdRightToLeft},
        // Judged by its surrogate units, a character outside the basic plane
        // reads left to right.
        {"\xF0\x9F\x98\x80", tdLeftToRight},
        {"\x80 \xD7\xA9", tdRightToLeft},  // a broken byte is neutral
    };
    for (const auto& c : cases) EXPECT_EQ(GetTextDirection(c.Text), c.Direction) << c.Text;
}

TEST(BiDiTest, ReadingOrderFlags) {
    const TReadingOrder ltr = ReadingOrderFor(TDirectionality::dirLeftToRight);
    const TReadingOrder soft = ReadingOrderFor(TDirectionality::dirLeftToRightSoft);
    const TReadingOrder rtl = ReadingOrderFor(TDirectionality::dirRightToLeft);
    // The bytes D7 A9 decode to 0x05E9, which lies in the range 0x0590 to 0x07BF.
    const std::string latin = "abc", hebrew = "\xD7\xA9", digits = "42";
    const std::uint32_t base = 0x100;  // some format bit the flags leave alone
    // The soft order differs from the plain one only for right-to-left text, where it adds
    // DT_RIGHT. Printer and screen differ only when text and application both run right to left.
    const struct {
        const char* Name;
        std::string Text;
        TReadingOrder Order;
        std::uint32_t Draw, Printer, TextOut;
    } cases[] = {
        {"ltr text, ltr app", latin, ltr, base, base, base},
        {"ltr text, soft app", latin, soft, base, base, base},
        {"ltr text, rtl app", latin, rtl, base | DT_RTLREADING, base | DT_RTLREADING, base | ETO_RTLREADING},
        {"rtl text, ltr app", hebrew, ltr, base | DT_RTLREADING, base | DT_RTLREADING, base | ETO_RTLREADING},
        {"rtl text, soft app", hebrew, soft, base | DT_RTLREADING | DT_RIGHT, base | DT_RTLREADING | DT_RIGHT,
         base | ETO_RTLREADING},
        {"rtl text, rtl app", hebrew, rtl, base, base | DT_RTLREADING | DT_RIGHT, base},
        {"neutral text, ltr app", digits, ltr, base, base, base},
        {"neutral text, soft app", digits, soft, base, base, base},
        {"neutral text, rtl app", digits, rtl, base, base, base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DrawTextFormat(c.Text, base, c.Order), c.Draw);
        EXPECT_EQ(PrinterDrawTextFormat(c.Text, base, c.Order), c.Printer);
        EXPECT_EQ(TextOutOptions(c.Text, base, c.Order), c.TextOut);
    }
}

// BiDiMode alone cannot tell the soft setting from the plain one, so the flag is checked for all
// three settings.
TEST(BiDiTest, DirectionalitySettingMapsToReadingOrder) {
    EXPECT_EQ(ReadingOrderFor(TDirectionality::dirLeftToRightSoft).BiDiMode, TBiDiMode::bdLeftToRight);
    EXPECT_TRUE(ReadingOrderFor(TDirectionality::dirLeftToRightSoft).LeftToRightSoft);
    EXPECT_EQ(ReadingOrderFor(TDirectionality::dirRightToLeft).BiDiMode, TBiDiMode::bdRightToLeft);
    EXPECT_FALSE(ReadingOrderFor(TDirectionality::dirRightToLeft).LeftToRightSoft);
    EXPECT_FALSE(ReadingOrderFor(TDirectionality::dirLeftToRight).LeftToRightSoft);
}

}  // namespace
}  // namespace halvex
