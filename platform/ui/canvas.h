#pragma once
// Drawing: fonts, the canvas of custom-painted controls, bitmaps and the
// printer. Text flags are the system's DrawText flags so that the grid engine
// and the MARC display can pass them through unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace halvex::ui {

namespace detail { struct CanvasImpl; struct BitmapImpl; }

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

// A font description. Size is in points and wins when it is above 0; Height
// is the pixel height as the system stores it (negative: the character
// height) and is used when Size is 0. Fonts read from controls carry both.
struct TFont {
    std::string Name = "DejaVu Sans";
    int Size = 8;
    int Height = 0;
    TFontStyles Style;
    TColor Color = clWindowText;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// DrawText format flags.
namespace dt {
constexpr unsigned Left = 0x0, Center = 0x1, Right = 0x2, VCenter = 0x4, Bottom = 0x8,
                   WordBreak = 0x10, SingleLine = 0x20, ExpandTabs = 0x40, NoClip = 0x100,
                   CalcRect = 0x400, NoPrefix = 0x800, EndEllipsis = 0x8000,
                   PathEllipsis = 0x4000, RtlReading = 0x20000;
}

enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psDash, psDot, psClear };

class TBitmap;

class TCanvas {
public:
    TCanvas();
    explicit TCanvas(std::unique_ptr<detail::CanvasImpl> impl);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    const TFont& GetFont() const;
    void SetFont(const TFont& font);
    TColor GetBrushColor() const;
    void SetBrushColor(TColor color);
    TBrushStyle GetBrushStyle() const;
    void SetBrushStyle(TBrushStyle style);
    TColor GetPenColor() const;
    void SetPenColor(TColor color);
    int GetPenWidth() const;
    void SetPenWidth(int width);
    void SetPenStyle(TPenStyle style);

    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void Rectangle(const TRect& rect);   // pen outline, brush fill
    void Ellipse(const TRect& rect);
    void DrawFocusRect(const TRect& rect);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint GetPenPos() const;
    void TextOut(int x, int y, const std::string& text);
    // Text clipped to rect, drawn at (x, y).
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    // The system's DrawText: returns the height of the text; with dt::CalcRect
    // nothing is drawn and rect's right and bottom become the text's extent.
    int DrawText(const std::string& text, TRect& rect, unsigned flags);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    TSize TextExtent(const std::string& text) const;
    // The distance from one line of text to the next: the font's height plus
    // its external leading (its text metrics).
    int GetLineSpacing() const;
    // The font's average character width in pixels (its text metrics).
    int GetAverageCharWidth() const;
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& rect, const TBitmap& bitmap);
    TRect GetClipRect() const;

    detail::CanvasImpl* Impl() const { return impl_.get(); }

private:
    std::unique_ptr<detail::CanvasImpl> impl_;
};

// An image in memory; its canvas draws on it.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap& other);
    TBitmap& operator=(const TBitmap& other);

    int GetWidth() const;
    int GetHeight() const;
    void SetSize(int width, int height);
    bool IsEmpty() const;
    TColor GetPixel(int x, int y) const;
    // The canvas stays valid until the size changes or the bitmap goes.
    TCanvas& GetCanvas();
    // PNG, BMP, JPEG by extension or content; false when unreadable.
    bool LoadFromFile(const std::string& path);
    bool LoadFromData(const std::vector<std::uint8_t>& bytes);
    bool SaveToFile(const std::string& path) const;

    detail::BitmapImpl* Impl() const { return impl_.get(); }

private:
    void EndCanvas() const;
    std::unique_ptr<detail::BitmapImpl> impl_;
    mutable std::unique_ptr<TCanvas> canvas_;
};

}  // namespace halvex::ui
