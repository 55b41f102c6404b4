/*
 * Finds the reading direction of a text from the first UTF-16 code unit that falls in a range
 * table, and turns it into drawing flags. GetTextDirection converts the UTF-8 text and asks
 * GetUnitDirection about one unit after another. The flag functions compare the answer with the
 * application's reading order and add bits to the caller's value without clearing any; a neutral
 * text adds nothing.
 */
#include "utilities/bidi.h"

#include <string>

#include "utilities/utf8.h"

namespace halvex {

namespace {

// Both ends belong to the range: 0x005A reads left to right, 0x005B is neutral.
struct TDirectionRange {
    char16_t Low;
    char16_t High;
    TTextDirection Direction;
};

// Order matters only for readability: the ranges do not overlap.
constexpr TDirectionRange kRanges[] = {
    {0x0041, 0x005A, tdLeftToRight}, {0x0061, 0x007A, tdLeftToRight},
    {0x00C0, 0x00D6, tdLeftToRight}, {0x00D8, 0x00F6, tdLeftToRight},
    {0x00F8, 0x02AF, tdLeftToRight}, {0x0370, 0x058F, tdLeftToRight},
    {0x0900, 0x1FFF, tdLeftToRight}, {0x2E80, 0x32FF, tdLeftToRight},
    {0x3400, 0xFA5F, tdLeftToRight}, {0xFB00, 0xFB17, tdLeftToRight},
    {0xFF21, 0xFF3A, tdLeftToRight}, {0xFF41, 0xFF5A, tdLeftToRight},
    {0xFF66, 0xFFDF, tdLeftToRight}, {0x0590, 0x07BF, tdRightToLeft},
    {0xFB1D, 0xFEFE, tdRightToLeft},
};

}  // namespace

TTextDirection GetUnitDirection(char16_t unit) {
    for (const auto& r : kRanges)
        if (unit >= r.Low && unit <= r.High) return r.Direction;
    return tdNeutral;
}

TTextDirection GetTextDirection(std::string_view text) {
    for (char16_t unit : UTF8ToWide(text)) {
        TTextDirection d = GetUnitDirection(unit);
        if (d != tdNeutral) return d;
    }
    return tdNeutral;
}

TReadingOrder ReadingOrderFor(TDirectionality directionality) {
    switch (directionality) {
        case TDirectionality::dirLeftToRightSoft: return {TBiDiMode::bdLeftToRight, true};
        case TDirectionality::dirRightToLeft: return {TBiDiMode::bdRightToLeft, false};
        case TDirectionality::dirLeftToRight: break;
    }
    return {TBiDiMode::bdLeftToRight, false};
}

std::uint32_t DrawTextFormat(std::string_view text, std::uint32_t format, TReadingOrder order) {
    const TTextDirection d = GetTextDirection(text);
    // The reading flag marks text that runs against the application's order, so right-to-left text
    // in a right-to-left application does not get it here.
    if (d == tdLeftToRight && order.BiDiMode == TBiDiMode::bdRightToLeft)
        return format | DT_RTLREADING;
    if (d == tdRightToLeft && order.BiDiMode == TBiDiMode::bdLeftToRight)
        return format | DT_RTLREADING | (order.LeftToRightSoft ? DT_RIGHT : 0);
    return format;
}

std::uint32_t PrinterDrawTextFormat(std::string_view text, std::uint32_t format,
                                    TReadingOrder order) {
    // The one case that differs from the screen, where DrawTextFormat would add nothing.
    if (order.BiDiMode == TBiDiMode::bdRightToLeft && GetTextDirection(text) == tdRightToLeft)
        return format | DT_RTLREADING | DT_RIGHT;
    return DrawTextFormat(text, format, order);
}

std::uint32_t TextOutOptions(std::string_view text, std::uint32_t options, TReadingOrder order) {
    const TTextDirection d = GetTextDirection(text);
    const bool rtlApp = order.BiDiMode == TBiDiMode::bdRightToLeft;
    // The same disagreement as in DrawTextFormat, but alignment plays no part, so LeftToRightSoft
    // has no effect.
    if ((d == tdLeftToRight && rtlApp) || (d == tdRightToLeft && !rtlApp))
        return options | ETO_RTLREADING;
    return options;
}

}  // namespace halvex
