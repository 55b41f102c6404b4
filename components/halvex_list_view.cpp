#include "components/halvex_list_view.h"

#include <algorithm>
#include <vector>

#include "platform/ui/forms.h"

namespace halvex {

using namespace ui;

namespace {

// 16 x 16, a black frame two pixels wide on white; the checked one has a
// tick inside. White is the background that the row shows through.
TBitmap MakeCheckBitmap(bool checked) {
    TBitmap bitmap(16, 16);
    TCanvas& canvas = bitmap.GetCanvas();
    canvas.SetBrushColor(clWhite);
    canvas.FillRect(TRect{0, 0, 16, 16});
    canvas.SetBrushColor(clBlack);
    canvas.FillRect(TRect{1, 1, 15, 3});
    canvas.FillRect(TRect{1, 13, 15, 15});
    canvas.FillRect(TRect{1, 1, 3, 15});
    canvas.FillRect(TRect{13, 1, 15, 15});
    if (checked) {
        // The tick: down from (4, 7) to (6, 10), then up to (11, 5), two pixels thick.
        const int tick[][2] = {{4, 7}, {5, 8}, {6, 9}, {7, 8}, {8, 7}, {9, 6}, {10, 5}, {11, 4}};
        for (const auto& p : tick) canvas.FillRect(TRect{p[0], p[1], p[0] + 1, p[1] + 2});
    }
    return bitmap;
}

// Draws the non-white pixels of a two-colour bitmap.
void DrawMasked(TCanvas& canvas, const TBitmap& bitmap, int x, int y) {
    TColor brush = canvas.GetBrushColor();
    for (int py = 0; py < bitmap.GetHeight(); ++py)
        for (int px = 0; px < bitmap.GetWidth(); ++px) {
            TColor pixel = bitmap.GetPixel(px, py);
            if (pixel == clWhite) continue;
            canvas.SetBrushColor(pixel);
            canvas.FillRect(TRect{x + px, y + py, x + px + 1, y + py + 1});
        }
    canvas.SetBrushColor(brush);
}

// An image of a list, cut at clipRight.
void DrawImage(TCanvas& canvas, const TImageList& images, int index, int x, int y, int clipRight) {
    if (index < 0 || index >= images.GetCount()) return;
    const TBitmap& image = images.GetBitmap(index);
    int width = std::min(image.GetWidth(), clipRight - x);
    if (width <= 0) return;
    if (width == image.GetWidth()) {
        canvas.Draw(x, y, image);
        return;
    }
    TBitmap part(width, image.GetHeight());
    part.GetCanvas().Draw(0, 0, image);
    canvas.Draw(x, y, part);
}

struct TRowColours {
    TColor captionBack, captionText, subBack, subText;
};

TRowColours ColoursOf(const TListItemDrawState& state, bool hideSelection, bool rowSelect) {
    auto both = [](TColor back, TColor text) { return TRowColours{back, text, back, text}; };
    auto sub = [&](TColor back, TColor text, TColor otherBack, TColor otherText) {
        return rowSelect ? TRowColours{back, text, back, text} : TRowColours{back, text, otherBack, otherText};
    };
    if (state.Enabled) {
        if (state.DropTarget) return sub(clHighlight, clHighlightText, clWindow, clWindowText);
        if (!state.Selected) return both(clWindow, clWindowText);
        if (state.ListFocused) return sub(clHighlight, clHighlightText, clWindow, clWindowText);
        if (!hideSelection) return sub(cl3DLight, clBtnText, clWindow, clWindowText);
        return both(clWindow, clWindowText);
    }
    if (!state.Selected || hideSelection) return both(cl3DLight, clWindowText);
    return sub(clHighlight, clHighlightText, cl3DLight, clWindowText);
}

unsigned AlignFlags(TAlignment alignment, bool rtl) {
    switch (alignment) {
        case TAlignment::taCenter: return dt::Center;
        case TAlignment::taRightJustify: return rtl ? dt::Left : dt::Right;
        default: return rtl ? dt::Right : dt::Left;
    }
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

THalvexListView::THalvexListView(TComponent* owner)
    : TListView(owner), checked_(MakeCheckBitmap(true)), unchecked_(MakeCheckBitmap(false)) {
    OnDrawReportItem = [this](TListView*, TListItem* item, TCanvas& canvas, const TRect& rect,
                              const TListItemDrawState& state) { PaintRow(item, canvas, rect, state); };
    UpdateRowHeight();
}

void THalvexListView::SetStateImages(TImageList* images) {
    stateImages_ = images;
    UpdateRowHeight();
}

void THalvexListView::SetSmallImages(TImageList* images) {
    TListView::SetSmallImages(images);
    UpdateRowHeight();
}

void THalvexListView::SetCheckboxes(bool checkboxes) {
    TListView::SetCheckboxes(checkboxes);
    UpdateRowHeight();
}

void THalvexListView::SetHideSelection(bool hide) {
    hideSelection_ = hide;
    InvalidateRows();
}

void THalvexListView::SetBiDiMode(TBiDiMode mode) {
    TListView::SetBiDiMode(mode);
    InvalidateRows();
}

int THalvexListView::RowHeight() {
    TCanvas measure;
    measure.SetFont(GetFont());
    int height = measure.TextHeight("Wg");
    if (stateImages_) height = std::max(height, stateImages_->GetHeight());
    else if (GetCheckboxes()) height = std::max({height, checked_.GetHeight(), unchecked_.GetHeight()});
    if (GetSmallImages()) height = std::max(height, GetSmallImages()->GetHeight());
    return height + 1;
}

void THalvexListView::UpdateRowHeight() { SetRowHeight(RowHeight()); }

TBitmap THalvexListView::RenderRow(TListItem* item, const TListItemDrawState& state) {
    int total = 0;
    for (int c = 0; c < GetColumnCount(); ++c) total += GetColumn(c).Width;
    TBitmap target(std::max(1, total), RowHeight());
    PaintRow(item, target.GetCanvas(), TRect{0, 0, total, target.GetHeight()}, state);
    return target;
}

void THalvexListView::PaintRow(TListItem* item, TCanvas& canvas, const TRect& rect,
                               const TListItemDrawState& state) {
    // The layout follows the reading direction: a right-to-left row is the
    // left-to-right one mirrored, images and text kept the right way round.
    const bool rtl = GetBiDiMode() != TBiDiMode::bdLeftToRight;
    const int shift = rtl ? 1 : 0;
    const int columns = GetColumnCount();
    std::vector<int> widths;
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        widths.push_back(GetColumn(c).Width);
        total += widths.back();
    }
    if (columns == 0 || total <= 0) return;
    const int height = RowHeight();
    TImageList* small = GetSmallImages();
    const bool checkboxes = GetCheckboxes() && !stateImages_;
    const int checkWidth = std::max(checked_.GetWidth(), unchecked_.GetWidth());
    const int stateWidth = stateImages_ ? stateImages_->GetWidth() : checkboxes ? checkWidth : 0;
    // Where the control puts the item: after its state image or check box.
    const int itemLeft = 2 + stateWidth;

    auto mirror = [&](TRect r) { return rtl ? TRect{total - r.Right, r.Top, total - r.Left, r.Bottom} : r; };
    auto fill = [&](TCanvas& c, const TRect& r, TColor colour) {
        c.SetBrushColor(colour);
        c.FillRect(mirror(r));
    };
    auto drawBitmapAt = [&](TCanvas& c, const TBitmap& b, int x, int y) {
        DrawMasked(c, b, rtl ? total - x - b.GetWidth() : x, y);
    };
    auto drawImageAt = [&](TCanvas& c, const TImageList& images, int index, int x, int y, int clipRight) {
        int width = std::min(images.GetWidth(), clipRight - x);
        if (width <= 0) return;
        if (!rtl) {
            DrawImage(c, images, index, x, y, clipRight);
            return;
        }
        // Mirrored, the cut falls on the image's left side.
        TBitmap part(width, images.GetHeight());
        DrawImage(part.GetCanvas(), images, index, 0, 0, width);
        c.Draw(total - x - width, y, part);
    };
    auto drawText = [&](TCanvas& c, const std::string& text, TRect r, TAlignment alignment, TColor colour) {
        TFont font = GetFont();
        font.Color = colour;
        c.SetFont(font);
        c.SetBrushStyle(TBrushStyle::bsClear);
        TRect m = mirror(r);
        c.DrawText(text, m,
                   AlignFlags(alignment, rtl) | dt::EndEllipsis | dt::NoPrefix | dt::SingleLine | dt::VCenter |
                       (rtl ? dt::RtlReading : 0));
        c.SetBrushStyle(TBrushStyle::bsSolid);
    };

    TRect r{itemLeft - shift, 0, widths[0] - shift, height};
    TBitmap row(total, height);
    TCanvas& bc = row.GetCanvas();
    bc.SetFont(GetFont());
    fill(bc, TRect{0, 0, total, height}, clWindow);

    const int imageBottom = small ? small->GetHeight() : 0;
    if (checkboxes) {
        const TBitmap& box = item->GetChecked() ? checked_ : unchecked_;
        int top = imageBottom > box.GetHeight() ? imageBottom - box.GetHeight() : r.Top;
        drawBitmapAt(bc, box, r.Left - box.GetWidth(), top);
    }
    if (stateImages_ && item->GetStateIndex() >= 0) {
        int top = imageBottom > stateImages_->GetHeight() ? imageBottom - stateImages_->GetHeight() : r.Top;
        drawImageAt(bc, *stateImages_, item->GetStateIndex(), r.Left - stateImages_->GetWidth(), top, r.Left);
    }
    if (small) {
        drawImageAt(bc, *small, item->GetImageIndex(), r.Left - shift, r.Top, r.Right);
        r.Left += small->GetWidth();
    }
    TRect focus = r;
    focus.Right = total - shift;
    if (!state.Enabled) fill(bc, r, cl3DLight);

    const TRowColours colours = ColoursOf(state, hideSelection_, GetRowSelect());
    TRect caption = r;
    int textRight = r.Left + bc.TextWidth(item->GetCaption()) + 8;
    caption.Right = GetRowSelect() || textRight > r.Right ? r.Right : textRight;
    fill(bc, caption, colours.captionBack);
    drawText(bc, item->GetCaption(), TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2},
             GetColumn(0).Alignment, colours.captionText);

    TStrings& subItems = item->GetSubItems();
    int columnEnd = 0;
    for (int i = 0; i + 1 < columns; ++i) {
        columnEnd += widths[size_t(i)];
        int left = itemLeft + columnEnd - shift - 2 - stateWidth;
        TRect cell{left, 0, left + widths[size_t(i) + 1], height};
        fill(bc, cell, colours.subBack);
        TRect text = cell;
        int image = item->GetSubItemImage(i);
        if (small && image >= 0) {
            drawImageAt(bc, *small, image, cell.Left, cell.Top, cell.Right);
            text.Left = cell.Left + small->GetWidth() + 2;
        }
        text.Left += 2;
        TAlignment alignment = GetColumn(i + 1).Alignment;
        if (alignment == TAlignment::taLeftJustify) text.Left += 2;
        else text.Right -= 2;
        text = TRect{text.Left + 2, text.Top + 2, text.Right - 2, text.Bottom - 2};
        if (i < subItems.GetCount()) drawText(bc, subItems.Get(i), text, alignment, colours.subText);
    }

    if (state.Focused && state.ListFocused) {
        if (GetRowSelect()) bc.DrawFocusRect(mirror(focus));
        else if (caption.Right > caption.Left) bc.DrawFocusRect(mirror(caption));
    }
    canvas.Draw(rect.Left, rect.Top, row);
}

std::string THalvexListView::SelectionText() const {
    auto& items = const_cast<THalvexListView*>(this)->GetItems();
    auto trimEnd = [](std::string& text) {
        while (!text.empty() && IsBlankOrControl(text.back())) text.pop_back();
    };
    std::string text;
    for (int i = 0; i < items.GetCount(); ++i) {
        TListItem* item = items.GetItem(i);
        if (!item->GetSelected()) continue;
        std::string line = item->GetCaption() + " ";
        TStrings& subItems = item->GetSubItems();
        for (int c = 1; c < GetColumnCount(); ++c) line += (c - 1 < subItems.GetCount() ? subItems.Get(c - 1) : "") + " ";
        // No line ends in blanks, not only the last one.
        trimEnd(line);
        text += line + "\r\n";
    }
    trimEnd(text);
    std::size_t begin = 0;
    while (begin < text.size() && IsBlankOrControl(text[begin])) ++begin;
    return text.substr(begin);
}

void THalvexListView::CopyToClipboard() {
    if (GetSelCount() < 1) return;
    SetClipboardText(SelectionText());
}

}  // namespace halvex
