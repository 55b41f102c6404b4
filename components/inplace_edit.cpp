#include "components/inplace_edit.h"

namespace halvex {

using namespace ui;

TPlainEditLink::TPlainEditLink(TComponent* owner) : TInplaceEditLink(owner) {
    SetDataType(TEditDataType::edString);
}

void TPlainEditLink::SetGrid(TAbstractHalvexGrid* grid) {
    if (grid == grid_) return;
    grid_ = grid;
    if (!edit_) {
        edit_ = new TEdit(this);
        edit_->SetWantDialogKeys(true);
        edit_->SetVisible(false);
        edit_->OnChange = [this](TObject*) {
            if (grid_ && !loading_ && edit_->GetVisible()) grid_->EditorChanged();
        };
        edit_->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
            if (grid_) grid_->EditorKeyDown(key, shift);
        };
        edit_->OnKeyPress = [this](TObject*, char32_t& key) {
            if (grid_) grid_->EditorKeyPress(key);
        };
        edit_->OnExit = [this](TObject*) {
            if (grid_ && edit_->GetVisible()) grid_->EditorExited();
        };
    }
    edit_->SetParent(grid);
    edit_->SetVisible(false);
}

void TPlainEditLink::Deselect() {
    if (!edit_) return;
    edit_->SetSelStart(int(edit_->GetText().size()));
    edit_->SetSelLength(0);
}

bool TPlainEditLink::CanModify() {
    auto* cell = dynamic_cast<THalvexCell*>(GetOwner());
    return !cell || cell->GetCanModify();
}

void TPlainEditLink::GetValue(TVariant& value) {
    if (edit_) value = edit_->GetText();
}

void TPlainEditLink::SetValue(const TVariant& value) {
    if (!edit_) return;
    loading_ = true;   // loading is no change to report
    edit_->SetText(value.ToString());
    loading_ = false;
}

void TPlainEditLink::SelectAll() {
    if (edit_) edit_->SelectAll();
}

void TPlainEditLink::Hide() {
    if (!edit_ || !edit_->GetVisible()) return;
    // The focus goes back to the grid before the editor hides, so that it
    // never wanders to the next control.
    if (edit_->Focused() && grid_ && grid_->CanFocus()) grid_->SetFocus();
    edit_->SetVisible(false);
}

void TPlainEditLink::Move(const TRect& rect) {
    if (!edit_) return;
    if (rect.IsEmpty()) {
        Hide();
        return;
    }
    edit_->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    bool focus = grid_ && grid_->Focused();
    edit_->SetVisible(true);
    if (focus) edit_->SetFocus();
}

TPlainEditCell::TPlainEditCell(TComponent* owner) : THalvexCell(owner), link_(new TPlainEditLink(this)) {
    SetColor(clWindow);
    SetFont(TFont{});
}

void TPlainEditCell::SetGrid(TCustomHalvexGrid* grid) {
    THalvexCell::SetGrid(grid);
    link_->SetGrid(grid);
}

}  // namespace halvex
