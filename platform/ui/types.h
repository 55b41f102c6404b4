#pragma once
// Plain value types of the windowing layer: geometry, colours, keys, shift
// states, modal results and the small enumerations the windows use. The
// numbers are the system's own (virtual-key codes, modal results, colours as
// 0x00BBGGRR) because window code compares and stores them.

#include <cstdint>
#include <functional>
#include <string>

#include "utilities/object.h"

namespace halvex::ui {

// The system's one root class; ClassName() is the class name without
// namespaces ("TButton", "TCircCkOutForm"): translation, permissions and
// messages find classes by it.
using TObject = halvex::TObject;

using TNotifyEvent = std::function<void(TObject* sender)>;

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) {
    return TRect{left, top, left + width, top + height};
}

// 0x00BBGGRR; the system colours have the high byte 0xFF and a colour index.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clScrollBar = 0xFF000000, clBackground = 0xFF000001, clActiveCaption = 0xFF000002,
                 clWindow = 0xFF000005, clWindowText = 0xFF000008, clBtnFace = 0xFF00000F,
                 clHighlight = 0xFF00000D, clHighlightText = 0xFF00000E, clBtnShadow = 0xFF000010,
                 clGrayText = 0xFF000011, clBtnText = 0xFF000012, clInfoBk = 0xFF000018,
                 clInfoText = 0xFF000017;
// The 3-D light edge colour (selected rows of unfocused lists).
constexpr TColor cl3DLight = 0xFF000016;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor RGBColor(int r, int g, int b) {
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
// A system colour turned into its RGB value in the current palette.
TColor ColorToRGB(TColor color);

// Shift state bits of key and mouse events.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual-key codes, as the windows compare them in their key handlers.
using TKey = std::uint16_t;
namespace vk {
constexpr TKey Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
               Pause = 0x13, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23,
               Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D,
               Delete = 0x2E, F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73, F5 = 0x74, F6 = 0x75,
               F7 = 0x76, F8 = 0x77, F9 = 0x78, F10 = 0x79, F11 = 0x7A, F12 = 0x7B,
               Add = 0x6B, Subtract = 0x6D;
// Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
}  // namespace vk

// A menu or action short cut: key | 0x2000 shift | 0x4000 ctrl | 0x8000 alt.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(TKey key, TShiftState shift);
// "Ctrl+Tab", "Ctrl+Shift+Tab", "F5", "Del", "Ctrl+S"; 0 for a text that is none.
TShortCut TextToShortCut(const std::string& text);
std::string ShortCutToText(TShortCut shortcut);

// Modal results with the system's numbers.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
                       mrThisItem = 11, mrShowGroups = 12;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TCursor { crDefault, crArrow, crHourGlass, crIBeam, crHandPoint, crSizeWE, crSizeNS, crCross };

}  // namespace halvex::ui
