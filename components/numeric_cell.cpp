/*
 * Connects a grid cell to an in-place decimal edit through three cooperating objects. The cell
 * holds plain settings until the grid asks for an edit link; the link then creates its editor, and
 * the settings are copied into both. From then on the cell's getters and setters go to the link or
 * editor, and its own fields are no longer read. Keys pass through the shared cell_editor
 * functions before the numeric edit sees them. The link translates between variants and exact
 * decimals in both directions.
 */
#include "components/numeric_cell.h"

#include <charconv>
#include <cmath>
#include <string>

namespace halvex {

using namespace ui;

// Goes through the shortest fixed text that reads back as the same double, so 0.1 becomes 1 with
// scale 1 and not its long binary expansion. The buffer has room for the longest such text, a
// little over 300 characters. Infinity and NaN give the empty amount, which as a limit means no
// limit.
TDecimalAmount DoubleToDecimal(double value) {
    if (!std::isfinite(value)) return {};
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    try {
        return TDecimalAmount::Parse(std::string(buffer, result.ptr)).Normalized();
    } catch (const std::exception&) {
        return {};   // beyond the 64-bit digits: no value
    }
}

double DecimalToDouble(const TDecimalAmount& value) {
    return std::stod(value.ToString());
}

// ---- TNumericEditor

TNumericEditor::TNumericEditor(TComponent* owner) : TOvelNumericEdit(RefuseOrdinaryConstruction(owner)) {}

// Runs while the link is still being constructed: its base part exists, but its editor_ is not set
// yet, so nothing called on the link here may reach for the editor.
TNumericEditor::TNumericEditor(TNumericLink* link, int) : TOvelNumericEdit(link), link_(link) {
    SetEnabled(link->CanModify());
}

TNumericEditor* TNumericEditor::CreateWithGrid(TNumericLink* link, TAbstractHalvexGrid*) {
    return new TNumericEditor(link, 0);
}

void TNumericEditor::KeyDown(TKey& key, TShiftState shift) {
    // The key is passed by reference. When the shared handler sets it to 0, the key is used up and
    // the edit must not act on it as well.
    cell_editor::KeyDown(TCellEditorKind::ckText, link_, key, shift, cell_editor::CaretOf(*this, GetText()));
    if (key) TOvelNumericEdit::KeyDown(key, shift);
}

void TNumericEditor::KeyPress(char32_t& key) {
    cell_editor::KeyPress(TCellEditorKind::ckText, link_, key, cell_editor::CaretOf(*this, GetText()), this);
    if (key) TOvelNumericEdit::KeyPress(key);
}

void TNumericEditor::KeyUp(TKey& key, TShiftState shift) {
    cell_editor::KeyUp(TCellEditorKind::ckText, link_, key, shift);
    if (key) TOvelNumericEdit::KeyUp(key, shift);
}

bool TNumericEditor::WantsKey(TKey key) const { return cell_editor::WantsKey(link_, key); }

// ---- TNumericLink

TNumericLink::TNumericLink(TComponent* owner)
    : TCellEditLink(static_cast<THalvexCell*>(RefuseOrdinaryConstruction(owner)), nullptr), editor_(nullptr) {}

TNumericLink::TNumericLink(TNumericCell* cell, TAbstractHalvexGrid* grid, int)
    : TCellEditLink(cell, grid), editor_(TNumericEditor::CreateWithGrid(this, grid)) {
    Attach(editor_);
    editor_->OnChange = [this](TObject*) { EditorChanged(); };
}

TNumericLink* TNumericLink::CreateWithGrid(TNumericCell* cell, TAbstractHalvexGrid* grid) {
    return new TNumericLink(cell, grid, 0);
}

void TNumericLink::SetValue(const TVariant& value) {
    // Stays in scope through each early return below, so all the editor changes made here happen
    // while it is active.
    TLoadingValue loading(loading_);
    // Tested before the data type, so an empty value shows as a formatted zero even for edString.
    if (value.IsEmpty()) {
        editor_->SetValue(TDecimalAmount{});
        return;
    }
    if (GetDataType() == TEditDataType::edString) {
        editor_->SetText(value.ToString());
        return;
    }
    // A currency variant carries an integer count of ten-thousandths: 12.50 arrives as 125000 with
    // scale 4.
    if (value.Type() == TVarType::vtCurrency) editor_->SetValue(TDecimalAmount{value.AsCurrency(), 4}.Normalized());
    else if (value.Type() == TVarType::vtInteger) editor_->SetValue(TDecimalAmount{value.AsInteger(), 0});
    else editor_->SetValue(DoubleToDecimal(value.AsDouble()));
}

void TNumericLink::GetValue(TVariant& value) {
    switch (GetDataType()) {
        case TEditDataType::edInteger:
        case TEditDataType::edDouble: value = DecimalToDouble(editor_->GetValue()); break;
        case TEditDataType::edCurrency: {
            // The reverse of SetValue: 12.5 is rescaled to 125000 with scale 4, and those digits
            // become the currency without passing through a double.
            TDecimalAmount amount = editor_->GetValue().Rescaled(4);
            value = TVariant::Currency(amount.Digits);
            break;
        }
        case TEditDataType::edString: value = editor_->GetText(); break;
        default: break;
    }
}

// ---- TNumericCell

TNumericCell::TNumericCell(TComponent* owner) : THalvexCell(owner) { SetColor(clWindow); }

TInplaceEditLink* TNumericCell::GetEditLink() {
    // An existing link is returned without looking at the grid, so the settings below are copied
    // just once.
    if (link_) return link_;
    if (!GetGrid()) return nullptr;
    link_ = TNumericLink::CreateWithGrid(this, GetGrid());
    link_->SetDataType(dataType_);
    TNumericEditor* editor = link_->Editor();
    editor->SetDecimalDigits(decimals_);
    editor->SetMaxLength(maxLength_);
    editor->SetMaxValue(DoubleToDecimal(maxValue_));
    editor->SetMinValue(DoubleToDecimal(minValue_));
    return link_;
}

TEditDataType TNumericCell::GetDataType() { return link_ ? link_->GetDataType() : dataType_; }

void TNumericCell::SetDataType(TEditDataType value) {
    // Relies on the order of the enumerators: whatever sorts after edCurrency is ignored.
    if (value > TEditDataType::edCurrency) return;
    if (link_) link_->SetDataType(value);
    else dataType_ = value;
}

void TNumericCell::SetGrid(TCustomHalvexGrid* grid) {
    THalvexCell::SetGrid(grid);
    if (link_) link_->SetGrid(grid);
}

int TNumericCell::GetDecimals() const { return link_ ? link_->Editor()->GetDecimalDigits() : decimals_; }

void TNumericCell::SetDecimals(int decimals) {
    if (link_) link_->Editor()->SetDecimalDigits(decimals);
    else decimals_ = decimals;
}

int TNumericCell::GetMaxLength() const { return link_ ? link_->Editor()->GetMaxLength() : maxLength_; }

void TNumericCell::SetMaxLength(int length) {
    if (link_) link_->Editor()->SetMaxLength(length);
    else maxLength_ = length;
}

double TNumericCell::GetMaxValue() const {
    return link_ ? DecimalToDouble(link_->Editor()->GetMaxValue()) : maxValue_;
}

void TNumericCell::SetMaxValue(double value) {
    if (link_) link_->Editor()->SetMaxValue(DoubleToDecimal(value));
    else maxValue_ = value;
}

double TNumericCell::GetMinValue() const {
    return link_ ? DecimalToDouble(link_->Editor()->GetMinValue()) : minValue_;
}

void TNumericCell::SetMinValue(double value) {
    if (link_) link_->Editor()->SetMinValue(DoubleToDecimal(value));
    else minValue_ = value;
}

}  // namespace halvex
