#include "components/mask_cell.h"

namespace halvex {

using namespace ui;

// ---- TMaskEditor

TMaskEditor::TMaskEditor(TComponent* owner) : TMaskEdit(RefuseOrdinaryConstruction(owner)) {}

TMaskEditor::TMaskEditor(TMaskLink* link, int) : TMaskEdit(link), link_(link) { SetEnabled(link->CanModify()); }

TMaskEditor* TMaskEditor::CreateWithGrid(TMaskLink* link, TAbstractHalvexGrid*) { return new TMaskEditor(link, 0); }

void TMaskEditor::KeyDown(TKey& key, TShiftState shift) {
    cell_editor::KeyDown(TCellEditorKind::ckMask, link_, key, shift, cell_editor::CaretOf(*this, GetEditText()));
    if (key) TMaskEdit::KeyDown(key, shift);
}

void TMaskEditor::KeyPress(char32_t& key) {
    cell_editor::KeyPress(TCellEditorKind::ckMask, link_, key, cell_editor::CaretOf(*this, GetEditText()), this);
    if (key) TMaskEdit::KeyPress(key);
}

void TMaskEditor::KeyUp(TKey& key, TShiftState shift) {
    cell_editor::KeyUp(TCellEditorKind::ckMask, link_, key, shift);
    if (key) TMaskEdit::KeyUp(key, shift);
}

bool TMaskEditor::WantsKey(TKey key) const { return cell_editor::WantsKey(link_, key); }

// ---- TMaskLink

TMaskLink::TMaskLink(TComponent* owner)
    : TCellEditLink(static_cast<THalvexCell*>(RefuseOrdinaryConstruction(owner)), nullptr), editor_(nullptr) {}

TMaskLink::TMaskLink(TMaskCell* cell, TAbstractHalvexGrid* grid, int)
    : TCellEditLink(cell, grid), editor_(TMaskEditor::CreateWithGrid(this, grid)) {
    Attach(editor_);
    editor_->OnChange = [this](TObject*) { EditorChanged(); };
}

TMaskLink* TMaskLink::CreateWithGrid(TMaskCell* cell, TAbstractHalvexGrid* grid) {
    return new TMaskLink(cell, grid, 0);
}

void TMaskLink::SetValue(const TVariant& value) {
    TLoadingValue loading(loading_);
    editor_->SetText(value.ToString());
}

void TMaskLink::GetValue(TVariant& value) { value = editor_->GetText(); }

// ---- TMaskCell

TMaskCell::TMaskCell(TComponent* owner) : THalvexCell(owner) { SetColor(clWindow); }

TInplaceEditLink* TMaskCell::GetEditLink() {
    if (link_) return link_;
    if (!GetGrid()) return nullptr;
    link_ = TMaskLink::CreateWithGrid(this, GetGrid());
    link_->SetDataType(dataType_);
    link_->Editor()->SetEditMask(editMask_);
    return link_;
}

TEditDataType TMaskCell::GetDataType() { return link_ ? link_->GetDataType() : dataType_; }

void TMaskCell::SetDataType(TEditDataType value) {
    if (link_) link_->SetDataType(value);
    else dataType_ = value;
}

void TMaskCell::SetGrid(TCustomHalvexGrid* grid) {
    THalvexCell::SetGrid(grid);
    if (link_) link_->SetGrid(grid);
}

std::string TMaskCell::GetEditMask() const { return link_ ? link_->Editor()->GetEditMask() : editMask_; }

void TMaskCell::SetEditMask(const std::string& mask) {
    editMask_ = mask;
    if (link_) link_->Editor()->SetEditMask(mask);
}

}  // namespace halvex
