/*
 * Paints and edits one entry of a list, stored as an index or as text depending on the data type.
 * Until the first edit request the cell keeps the list, type and sizes itself; afterwards the link
 * and its editor hold them and the cell's accessors switch over. Loading turns the grid's value
 * into an item index. A choice in the box is reported through the link, and GetValue returns it in
 * the stored form.
 */
#include "components/combo_cell.h"

namespace halvex {

using namespace ui;

// ---- TComboEditor

TComboEditor::TComboEditor(TComponent* owner) : TComboBox(RefuseOrdinaryConstruction(owner)) {}

TComboEditor::TComboEditor(TComboLink* link, int) : TComboBox(link), link_(link) {
    SetStyle(TComboBoxStyle::csDropDownList);
    // Runs while the link is still being constructed; this works because the link's base part,
    // which answers CanModify, is already complete.
    SetEnabled(link->CanModify());
}

TComboEditor* TComboEditor::CreateWithGrid(TComboLink* link, TAbstractHalvexGrid*) { return new TComboEditor(link, 0); }

void TComboEditor::KeyDown(TKey& key, TShiftState shift) {
    cell_editor::KeyDown(TCellEditorKind::ckCombo, link_, key, shift, {});
    if (key) TComboBox::KeyDown(key, shift);
}

void TComboEditor::KeyPress(char32_t& key) {
    cell_editor::KeyPress(TCellEditorKind::ckCombo, link_, key, {}, nullptr);
    if (key) TComboBox::KeyPress(key);
}

void TComboEditor::KeyUp(TKey& key, TShiftState shift) {
    cell_editor::KeyUp(TCellEditorKind::ckCombo, link_, key, shift);
    if (key) TComboBox::KeyUp(key, shift);
}

bool TComboEditor::WantsKey(TKey key) const { return cell_editor::WantsKey(link_, key); }

// ---- TComboLink

TComboLink::TComboLink(TComponent* owner)
    : TCellEditLink(static_cast<THalvexCell*>(RefuseOrdinaryConstruction(owner)), nullptr), editor_(nullptr) {}

TComboLink::TComboLink(TComboCell* cell, TAbstractHalvexGrid* grid, int)
    : TCellEditLink(cell, grid), editor_(TComboEditor::CreateWithGrid(this, grid)) {
    Attach(editor_);
    editor_->OnChange = [this](TObject*) { EditorChanged(); };
}

TComboLink* TComboLink::CreateWithGrid(TComboCell* cell, TAbstractHalvexGrid* grid) {
    return new TComboLink(cell, grid, 0);
}

void TComboLink::SetValue(const TVariant& value) {
    TLoadingValue loading(loading_);
    // -1 selects nothing. It remains for an empty value under edInteger, a failed conversion or
    // another data type, and a text that is not in the list gives it too.
    int index = -1;
    try {
        if (GetDataType() == TEditDataType::edString) index = editor_->GetItems().IndexOf(value.ToString());
        else if (GetDataType() == TEditDataType::edInteger && !value.IsEmpty()) index = int(value.AsInteger());
    } catch (const std::exception&) {
        index = -1;
    }
    editor_->SetItemIndex(index);
}

void TComboLink::GetValue(TVariant& value) {
    if (GetDataType() == TEditDataType::edString) value = editor_->GetText();
    else if (GetDataType() == TEditDataType::edInteger) value = editor_->GetItemIndex();
}

// ---- TComboCell

TComboCell::TComboCell(TComponent* owner) : THalvexCell(owner) { SetColor(clWindow); }

void TComboCell::Paint(int col, int row, const TVariant& value, TGridDrawState state, const TRect& rect) {
    TCustomHalvexGrid* grid = GetGrid();
    if (!grid) return;
    std::string text;
    try {
        if (GetDataType() == TEditDataType::edInteger && !value.IsEmpty()) {
            std::int64_t index = value.AsInteger();
            TStrings& items = GetItems();
            // With three entries, indexes 0 to 2 paint while -1 and 3 leave the cell blank.
            // Passing this check also means the narrowing to int below loses nothing.
            if (index < 0 || index >= items.GetCount()) return;   // outside the list: nothing
            text = items[int(index)];
        } else {
            text = value.ToString();
        }
    } catch (const std::exception&) {
        return;
    }
    (void)col;
    (void)row;
    (void)state;
    grid->Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, text);
}

TInplaceEditLink* TComboCell::GetEditLink() {
    if (link_) return link_;
    link_ = TComboLink::CreateWithGrid(this, GetGrid());
    // From here the accessors answer from the link and its editor, so the setup copies from the
    // fields; GetItems would hand the editor its own empty list.
    link_->SetDataType(dataType_);
    TComboEditor* editor = link_->Editor();
    editor->GetItems().Assign(items_);
    editor->SetDropDownCount(dropDownCount_);
    editor->SetItemHeight(itemHeight_);
    return link_;
}

TEditDataType TComboCell::GetDataType() { return link_ ? link_->GetDataType() : dataType_; }

void TComboCell::SetDataType(TEditDataType value) {
    // Narrowed to the two types that loading and reading have branches for. With the list A, B the
    // value 1 paints as B under edInteger but as 1 under edString.
    if (value != TEditDataType::edInteger) value = TEditDataType::edString;
    if (link_) link_->SetDataType(value);
    else dataType_ = value;
    Changed();
}

void TComboCell::SetGrid(TCustomHalvexGrid* grid) {
    THalvexCell::SetGrid(grid);
    if (link_) link_->SetGrid(grid);
}

int TComboCell::GetDropDownCount() const { return link_ ? link_->Editor()->GetDropDownCount() : dropDownCount_; }

void TComboCell::SetDropDownCount(int count) {
    if (link_) link_->Editor()->SetDropDownCount(count);
    else dropDownCount_ = count;
}

int TComboCell::GetItemHeight() const { return link_ ? link_->Editor()->GetItemHeight() : itemHeight_; }

void TComboCell::SetItemHeight(int height) {
    if (link_) link_->Editor()->SetItemHeight(height);
    else itemHeight_ = height;
}

// Call this again after GetEditLink: a reference taken earlier still names items_, whose changes
// no longer reach Paint or the drop-down list.
TStrings& TComboCell::GetItems() { return link_ ? link_->Editor()->GetItems() : static_cast<TStrings&>(items_); }

}  // namespace halvex
