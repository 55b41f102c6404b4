/*
 * Measures and draws a cell's text with the same break and prefix flags, so the height reported to
 * the grid fits what Paint then draws.
 */
#include "components/word_wrap_cell.h"

namespace halvex {

using namespace ui;

TWordWrapCell::TWordWrapCell(TComponent* owner) : THalvexCell(owner) {}

void TWordWrapCell::SetWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    Changed();
    if (GetGrid()) GetGrid()->UpdateRowHeights();
}

int TWordWrapCell::MeasureHeight(TCanvas& canvas, const TVariant& value, int width) {
    // Without wrapping the cell asks for no height of its own.
    if (!wordWrap_) return 0;
    TRect r = Rect(0, 0, width, 0);
    // With CalcRect the text is measured and not drawn.
    return canvas.DrawText(value.ToString(), r, dt::CalcRect | dt::WordBreak | dt::NoPrefix);
}

void TWordWrapCell::Paint(int, int, const TVariant& value, TGridDrawState, const TRect& rect) {
    if (!GetGrid()) return;
    TCanvas& canvas = GetGrid()->Canvas();
    TRect r = rect;
    canvas.DrawText(value.ToString(), r, wordWrap_ ? dt::WordBreak | dt::NoPrefix : dt::NoPrefix);
}

}  // namespace halvex
