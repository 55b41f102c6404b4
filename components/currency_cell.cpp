/*
 * Paints amounts as formatted text and edits them in a currency edit, with whole ten-thousandths
 * as the common unit. The cell keeps its settings in fields until the first edit request made with
 * a grid; GetEditLink then copies them into the new editor, and the accessors use the link and
 * editor from then on. Values enter the editor through the link's SetValue and come back through
 * GetValue in the form the data type asks for.
 */
#include "components/currency_cell.h"

#include <cmath>

namespace halvex {

using namespace ui;

// ---- TCurrencyEditor

TCurrencyEditor::TCurrencyEditor(TComponent* owner) : TOvelCurrencyEdit(RefuseOrdinaryConstruction(owner)) {}

TCurrencyEditor::TCurrencyEditor(TCurrencyLink* link, int) : TOvelCurrencyEdit(link), link_(link) {
    SetEnabled(link->CanModify());
}

TCurrencyEditor* TCurrencyEditor::CreateWithGrid(TCurrencyLink* link, TAbstractHalvexGrid*) {
    return new TCurrencyEditor(link, 0);
}

void TCurrencyEditor::KeyDown(TKey& key, TShiftState shift) {
    // The caret is measured before the edit handles the key, so the shared rules judge the
    // position as it was when the key went down.
    cell_editor::KeyDown(TCellEditorKind::ckText, link_, key, shift, cell_editor::CaretOf(*this, GetText()));
    if (key) TOvelCurrencyEdit::KeyDown(key, shift);
}

void TCurrencyEditor::KeyPress(char32_t& key) {
    cell_editor::KeyPress(TCellEditorKind::ckText, link_, key, cell_editor::CaretOf(*this, GetText()), this);
    if (key) TOvelCurrencyEdit::KeyPress(key);
}

void TCurrencyEditor::KeyUp(TKey& key, TShiftState shift) {
    cell_editor::KeyUp(TCellEditorKind::ckText, link_, key, shift);
    if (key) TOvelCurrencyEdit::KeyUp(key, shift);
}

bool TCurrencyEditor::WantsKey(TKey key) const { return cell_editor::WantsKey(link_, key); }

// ---- TCurrencyLink

TCurrencyLink::TCurrencyLink(TComponent* owner)
    : TCellEditLink(static_cast<THalvexCell*>(RefuseOrdinaryConstruction(owner)), nullptr), editor_(nullptr) {}

// The base link must come first: the editor's constructor asks the link for CanModify, which the
// base part answers.
TCurrencyLink::TCurrencyLink(TCurrencyGridCell* cell, TAbstractHalvexGrid* grid, int)
    : TCellEditLink(cell, grid), editor_(TCurrencyEditor::CreateWithGrid(this, grid)) {
    Attach(editor_);
    editor_->OnChange = [this](TObject*) { EditorChanged(); };
}

TCurrencyLink* TCurrencyLink::CreateWithGrid(TCurrencyGridCell* cell, TAbstractHalvexGrid* grid) {
    return new TCurrencyLink(cell, grid, 0);
}

void TCurrencyLink::SetValue(const TVariant& value) {
    // The guard's destructor restores the flag even when VariantToAmount raises; a flag left set
    // would make later edits look like loading.
    TLoadingValue loading(loading_);
    // An empty value resets the editor to 0 whatever the data type, even for edInteger, where the
    // switch below leaves the editor alone.
    if (value.IsEmpty()) {
        editor_->SetValue(0);
        return;
    }
    switch (GetDataType()) {
        case TEditDataType::edDouble:
        case TEditDataType::edCurrency: editor_->SetValue(VariantToAmount(value)); break;
        case TEditDataType::edString: editor_->SetText(value.ToString()); break;
        default: break;
    }
}

void TCurrencyLink::GetValue(TVariant& value) {
    switch (GetDataType()) {
        // An editor amount of 125000 comes back as 12.5 here, while edCurrency hands over the
        // 125000 unchanged.
        case TEditDataType::edDouble: value = double(editor_->GetValue()) / 10000.0; break;
        case TEditDataType::edCurrency: value = TVariant::Currency(editor_->GetValue()); break;
        case TEditDataType::edString: value = editor_->GetText(); break;
        default: break;
    }
}

// ---- TCurrencyGridCell

TCurrencyGridCell::TCurrencyGridCell(TComponent* owner) : THalvexCell(owner) { SetColor(clWindow); }

void TCurrencyGridCell::Paint(int col, int row, const TVariant& value, TGridDrawState state, const TRect& rect) {
    if (GetDataType() != TEditDataType::edCurrency) {
        THalvexCell::Paint(col, row, value, state, rect);
        return;
    }
    TCustomHalvexGrid* grid = GetGrid();
    if (!grid) return;
    std::string text;
    try {
        TCurrencyAmount amount = VariantToAmount(value);
        if (TCurrencyController* controller = GetController()) {
            text = controller->FormatAmount(GetCurrencyCode(), amount);
        } else {
            // No formats: the locale's currency layout alone.
            TCurrencyController plain;
            text = plain.FormatAmount("", amount);
        }
    } catch (const std::exception&) {
        return;   // a value of another kind paints empty
    }
    grid->Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, text);
}

TInplaceEditLink* TCurrencyGridCell::GetEditLink() {
    if (link_) return link_;
    // Without a grid no link is made and the fields stay in force, so a later request can still
    // succeed.
    if (!GetGrid()) return nullptr;
    link_ = TCurrencyLink::CreateWithGrid(this, GetGrid());
    // The fields are read directly because the getters already answer from the new link and
    // editor, which hold none of the cell's settings yet.
    link_->SetDataType(dataType_);
    TCurrencyEditor* editor = link_->Editor();
    editor->SetController(controller_);
    editor->SetCurrencyCode(currencyCode_);
    editor->SetMaxLength(maxLength_);
    // The limits change unit on the way: a field value of 250.5 becomes the amount 2505000.
    editor->SetMaxValue(VariantToAmount(maxValue_));
    editor->SetMinValue(VariantToAmount(minValue_));
    return link_;
}

TEditDataType TCurrencyGridCell::GetDataType() { return link_ ? link_->GetDataType() : dataType_; }

void TCurrencyGridCell::SetDataType(TEditDataType value) {
    // Relies on the declared order of TEditDataType: a type after edCurrency is ignored without an
    // error and the current one stays.
    if (value > TEditDataType::edCurrency) return;
    if (link_) link_->SetDataType(value);
    else dataType_ = value;
}

void TCurrencyGridCell::SetGrid(TCustomHalvexGrid* grid) {
    THalvexCell::SetGrid(grid);
    if (link_) link_->SetGrid(grid);
}

void TCurrencyGridCell::GetHint(const TVariant& value, std::string& hint) {
    // Cleared first, so that each early return below leaves an empty hint and not the caller's old
    // text.
    hint.clear();
    if (value.Type() != TVarType::vtDouble) return;
    TCurrencyController* controller = GetController();
    if (!controller) return;
    TCurrencyFormat* format = controller->FindFormat(GetCurrencyCode());
    if (!format) return;
    TDecimalAmount factor = format->GetConversionFactor();
    // The factor is Digits / 10^Scale. With Digits 125 and Scale 2, a value of 10.0 becomes 10 *
    // 1.25 * 10000 = 125000, shown as 12.5 in the default currency; llround settles any remaining
    // fraction.
    double home = value.AsDouble() * double(factor.Digits) / std::pow(10.0, factor.Scale) * 10000.0;
    const std::string& code = controller->GetDefaultCurrency();
    hint = controller->GetHomeCurrencyLabel() + " " +
           controller->FormatAmount(code, TCurrencyAmount(std::llround(home))) + " " + code;
}

std::string TCurrencyGridCell::GetCurrencyCode() const {
    return link_ ? link_->Editor()->GetCurrencyCode() : currencyCode_;
}

void TCurrencyGridCell::SetCurrencyCode(const std::string& code) {
    if (link_) link_->Editor()->SetCurrencyCode(code);
    else currencyCode_ = code;
    Changed();
}

TCurrencyController* TCurrencyGridCell::GetController() const {
    return link_ ? link_->Editor()->GetController() : controller_;
}

void TCurrencyGridCell::SetController(TCurrencyController* controller) {
    if (link_) {
        link_->Editor()->SetController(controller);
    } else {
        // The old controller's notification is withdrawn before the new one is requested, so the
        // cell hears only about the controller it stores.
        if (controller_) RemoveFreeNotification(controller_);
        controller_ = controller;
        if (controller_) FreeNotification(controller_);
    }
    Changed();
}

void TCurrencyGridCell::Notification(TComponent* component, TOperation operation) {
    THalvexCell::Notification(component, operation);
    // Drops the stored pointer when the controller is destroyed; otherwise GetController or a
    // later GetEditLink would use a dead object.
    if (operation == TOperation::opRemove && component == controller_) controller_ = nullptr;
}

int TCurrencyGridCell::GetMaxLength() const { return link_ ? link_->Editor()->GetMaxLength() : maxLength_; }

void TCurrencyGridCell::SetMaxLength(int length) {
    if (link_) link_->Editor()->SetMaxLength(length);
    else maxLength_ = length;
}

double TCurrencyGridCell::GetMaxValue() const {
    // Once the editor holds the limit it is exact only to ten-thousandths: 0.12346 is kept as 1235
    // and read back as 0.1235, whereas the field returns it unrounded.
    return link_ ? double(link_->Editor()->GetMaxValue()) / 10000.0 : maxValue_;
}

void TCurrencyGridCell::SetMaxValue(double value) {
    if (link_) link_->Editor()->SetMaxValue(VariantToAmount(value));
    else maxValue_ = value;
}

double TCurrencyGridCell::GetMinValue() const {
    return link_ ? double(link_->Editor()->GetMinValue()) / 10000.0 : minValue_;
}

void TCurrencyGridCell::SetMinValue(double value) {
    if (link_) link_->Editor()->SetMinValue(VariantToAmount(value));
    else minValue_ = value;
}

}  // namespace halvex
