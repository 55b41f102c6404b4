#pragma once
// Reading direction of a text and the reading-order flags that text drawing
// adds from it. The direction test looks at UTF-16 code units, so a character
// outside the basic plane is judged by its surrogate units (which fall in a
// left-to-right range).

#include <cstdint>
#include <string_view>

namespace halvex {

enum TTextDirection : int { tdLeftToRight = 0, tdRightToLeft = 1, tdNeutral = 2 };

// The first code unit that lies in one of the direction ranges decides; a text
// with none (digits, punctuation, symbols, blanks, empty) is neutral.
TTextDirection GetTextDirection(std::string_view text);

// Direction of a single UTF-16 code unit by the same ranges.
TTextDirection GetUnitDirection(char16_t unit);

enum class TBiDiMode { bdLeftToRight, bdRightToLeft };

// The application's reading order: its BiDiMode and the LeftToRightSoft flag.
struct TReadingOrder {
    TBiDiMode BiDiMode = TBiDiMode::bdLeftToRight;
    bool LeftToRightSoft = false;
};

// The user's directionality setting and the reading order it stands for.
enum class TDirectionality { dirLeftToRight, dirLeftToRightSoft, dirRightToLeft };
TReadingOrder ReadingOrderFor(TDirectionality directionality);

// Text-drawing format and option bits that the flags below add.
inline constexpr std::uint32_t DT_RIGHT = 0x2;
inline constexpr std::uint32_t DT_MODIFYSTRING = 0x10000;
inline constexpr std::uint32_t DT_RTLREADING = 0x20000;
inline constexpr std::uint32_t ETO_RTLREADING = 0x80;

// The format for drawing text on screen with the given reading order.
std::uint32_t DrawTextFormat(std::string_view text, std::uint32_t format, TReadingOrder order);
// The same for the printer canvas, which also right-aligns right-to-left text
// in a right-to-left application.
std::uint32_t PrinterDrawTextFormat(std::string_view text, std::uint32_t format,
                                    TReadingOrder order);
// The options for drawing a text run.
std::uint32_t TextOutOptions(std::string_view text, std::uint32_t options, TReadingOrder order);

}  // namespace halvex
