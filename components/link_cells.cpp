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

TURLCell::TURLCell(TComponent* owner) : THalvexCell(owner) {
    SetColor(clWindow);
    MakeLinkCell(*this); }

TURLCell* TURLCell::CreateWithFont(TComponent* owner, const TFont* font) {
    auto* cell = new TURLCell(owner);
    // The given font, then the link look over it.
    if (font) {
        cell->SetFont(*font);
        MakeLinkCell(*cell);
    }
    return cell;
}

TSearchCell::TSearchCell(TComponent* owner) : TWordWrapCell(owner) {
    SetColor(clWindow);
    MakeLinkCell(*this); }

TSearchCell* TSearchCell::CreateWithFont(TComponent* owner, const TFont* font) {
    auto* cell = new TSearchCell(owner);
    if (font) {
        cell->SetFont(*font);
        MakeLinkCell(*cell);
    }
    return cell;
}

}  // namespace halvex
