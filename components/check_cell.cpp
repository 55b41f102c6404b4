/*
 * Shows a Boolean as a drawn check mark and edits it with a real check box. The cell makes its
 * link on the first request, the link makes and owns the editor, and a click travels from the
 * editor through the link to the grid. Painting and loading convert the value the same way, but
 * painting swallows a failed conversion while loading raises it again with the link's own message.
 * Keys pass through the shared rules first and reach the check box only when still set.
 */
#include "components/check_cell.h"

namespace halvex {

using namespace ui;

// ---- TCheckEditor

TCheckEditor::TCheckEditor(TComponent* owner) : TCheckBox(RefuseOrdinaryConstruction(owner)) {}

// A check editor keeps the enabled state of a new check box.
TCheckEditor::TCheckEditor(TCheckLink* link, int) : TCheckBox(link), link_(link) {}

TCheckEditor* TCheckEditor::CreateWithGrid(TCheckLink* link, TAbstractHalvexGrid*) { return new TCheckEditor(link, 0); }

void TCheckEditor::KeyDown(TKey& key, TShiftState shift) {
    // An empty caret will do, because the shared rules read it only for text editors.
    cell_editor::KeyDown(TCellEditorKind::ckCheck, link_, key, shift, {});
    if (key) TCheckBox::KeyDown(key, shift);
}

void TCheckEditor::KeyPress(char32_t& key) {
    cell_editor::KeyPress(TCellEditorKind::ckCheck, link_, key, {}, nullptr);
    if (key) TCheckBox::KeyPress(key);
}

void TCheckEditor::KeyUp(TKey& key, TShiftState shift) {
    cell_editor::KeyUp(TCellEditorKind::ckCheck, link_, key, shift);
    if (key) TCheckBox::KeyUp(key, shift);
}

bool TCheckEditor::WantsKey(TKey key) const { return cell_editor::WantsKey(link_, key); }

// ---- TCheckLink

TCheckLink::TCheckLink(TComponent* owner)
    : TCellEditLink(static_cast<THalvexCell*>(RefuseOrdinaryConstruction(owner)), nullptr), editor_(nullptr) {}

TCheckLink::TCheckLink(TCheckCell* cell, TAbstractHalvexGrid* grid, int) : TCellEditLink(cell, grid) {
    centred_ = true;
    editor_ = TCheckEditor::CreateWithGrid(this, grid);
    Attach(editor_);
    SetDataType(TEditDataType::edBoolean);
    editor_->OnClick = [this](TObject*) { EditorChanged(); };
}

TCheckLink* TCheckLink::CreateWithGrid(TCheckCell* cell, TAbstractHalvexGrid* grid) {
    return new TCheckLink(cell, grid, 0);
}

void TCheckLink::SetValue(const TVariant& value) {
    bool checked = false;
    try {
        // Converted before the editor is touched, so a failure leaves the old check mark standing.
        checked = VariantToBoolean(value);
    } catch (const std::exception&) {
        throw Exception(kCheckLinkConversionMessage);
    }
    // Marks the change as a load, so that a click event raised by SetChecked does not count as an
    // edit.
    TLoadingValue loading(loading_);
    editor_->SetChecked(checked);
}

void TCheckLink::GetValue(TVariant& value) { value = editor_->GetChecked(); }

// ---- TCheckCell

TCheckCell::TCheckCell(TComponent* owner) : THalvexCell(owner) { SetColor(clWindow); }

void DrawCheckGlyph(TCanvas& canvas, const TRect& rect, bool checked) {
    const int size = TCheckCell::GlyphSize;
    // In a row 20 pixels high the box starts (20 - 13) / 2 = 3 pixels down, and the odd pixel goes
    // below it.
    int top = rect.Top + (rect.Height() - size) / 2;
    int left = rect.Left + (rect.Width() - size) / 2;
    TRect box = Rect(left, top, left + size, top + size);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(clWindow);
    canvas.FillRect(box);
    canvas.SetBrushColor(clBtnShadow);
    canvas.FrameRect(box);
    if (!checked) return;
    // A tick three pixels thick, as the system's glyph draws it.
    canvas.SetBrushColor(clWindowText);
    for (int x = 3; x <= 9; ++x) {
        // The top of the stroke falls from 5 at x = 3 to 7 at x = 5, then climbs to 3 at x = 9,
        // which keeps it inside the frame.
        int y = x <= 5 ? 5 + (x - 3) : 7 - (x - 5);
        canvas.FillRect(Rect(left + x, top + y, left + x + 1, top + y + 3));
    }
}

void TCheckCell::Paint(int, int, const TVariant& value, TGridDrawState, const TRect& rect) {
    TCustomHalvexGrid* grid = GetGrid();
    if (!grid) return;
    if (value.IsEmpty() || (value.Type() == TVarType::vtObject && !value.AsObject())) return;
    bool checked = false;
    try {
        checked = VariantToBoolean(value);
    } catch (const std::exception&) {
        return;   // no Boolean: the cell keeps its background
    }
    DrawCheckGlyph(grid->Canvas(), rect, checked);
}

TInplaceEditLink* TCheckCell::GetEditLink() {
    if (!link_) link_ = TCheckLink::CreateWithGrid(this, GetGrid());
    return link_;
}

void TCheckCell::SetGrid(TCustomHalvexGrid* grid) {
    THalvexCell::SetGrid(grid);
    // The link may have been made without a grid, so a later grid has to be passed on to it.
    if (link_) link_->SetGrid(grid);
}

}  // namespace halvex
