#include "components/link_cells.h"

namespace halvex {

using namespace ui;

void MakeLinkCell(THalvexCell& cell) {
    cell.SetCanModify(false);
    TFont font = cell.GetFont();
    font.Color = THalvexCell::GetHyperlinkColor();
    if (THalvexCell::GetHyperlinkUnderline()) font.Style.Underline = true;
    cell.SetFont(font);
    cell.SetHighlightTextColor(font.Color);
    cell.SetCursor(TCursor::crHandPoint);
}

namespace {

// The font with the link look the constructor has already read into the
// cell's font: the settings are read once per cell, not twice.
void ApplyLinkLook(THalvexCell& cell, const TFont& font) {
    const TFont look = cell.GetFont();
    TFont result = font;
    result.Color = look.Color;
    if (look.Style.Underline) result.Style.Underline = true;
    cell.SetFont(result);
}

}  // namespace

TURLCell::TURLCell(TComponent* owner) : THalvexCell(owner) {
    SetColor(clWindow);
    MakeLinkCell(*this); }

TURLCell* TURLCell::CreateWithFont(TComponent* owner, const TFont* font) {
    auto* cell = new TURLCell(owner);
    // The given font, then the link look over it.
    if (font) ApplyLinkLook(*cell, *font);
    return cell;
}

TSearchCell::TSearchCell(TComponent* owner) : TWordWrapCell(owner) {
    SetColor(clWindow);
    MakeLinkCell(*this); }

TSearchCell* TSearchCell::CreateWithFont(TComponent* owner, const TFont* font) {
    auto* cell = new TSearchCell(owner);
    if (font) ApplyLinkLook(*cell, *font);
    return cell;
}

}  // namespace halvex
