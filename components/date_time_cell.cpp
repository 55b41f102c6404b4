#include "components/date_time_cell.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "utilities/string_wizard.h"

namespace halvex {

using namespace ui;

// ---- TDateTimeEditor

TDateTimeEditor::TDateTimeEditor(TComponent* owner) : TDateTimePicker(RefuseOrdinaryConstruction(owner)) {}

TDateTimeEditor::TDateTimeEditor(TDateTimeLink* link, int) : TDateTimePicker(link), link_(link) {
    SetEnabled(link->CanModify());
    SetKind(TDateTimeKind::dtkDate);
}

std::string PickerFormat(const std::string& format) {
    std::string out;
    const TFormatSettings& fs = FormatSettings();
    for (size_t i = 0; i < format.size();) {
        char c = char(std::tolower(static_cast<unsigned char>(format[i])));
        size_t run = 1;
        while (i + run < format.size() && std::tolower(static_cast<unsigned char>(format[i + run])) == c) ++run;
        if (c == 'a' && format.compare(i, 4, "AMPM") == 0) {
            out += "AP";
            i += 4;
            continue;
        }
        switch (c) {
            case 'd': out += std::string(std::min<size_t>(run, 4), 'd'); break;
            case 'm': out += std::string(std::min<size_t>(run, 4), 'M'); break;
            case 'y': out += run <= 2 ? "yy" : "yyyy"; break;
            case 'h': out += std::string(std::min<size_t>(run, 2), 'h'); break;
            case 'n': out += std::string(std::min<size_t>(run, 2), 'm'); break;
            case 's': out += std::string(std::min<size_t>(run, 2), 's'); break;
            case '/': out += std::string(run, fs.DateSeparator); break;
            case ':': out += std::string(run, fs.TimeSeparator); break;
            default: out += format.substr(i, run); break;
        }
        i += run;
    }
    return out;
}

void TDateTimeEditor::SetDateMode(TDTDateMode mode) {
    TDateTimePicker::SetDateMode(mode);
    SetKind(GetKind());
}

void TDateTimeEditor::SetKind(TDateTimeKind kind) {
    TDateTimePicker::SetKind(kind);
    const TFormatSettings& fs = FormatSettings();
    SetFormat(PickerFormat(kind == TDateTimeKind::dtkTime ? fs.LongTimeFormat : fs.ShortDateFormat));
}

TDateTimeEditor* TDateTimeEditor::CreateWithGrid(TDateTimeLink* link, TAbstractHalvexGrid*) {
    return new TDateTimeEditor(link, 0);
}

void TDateTimeEditor::SetMinDate(TDateTime value) {
    minDate_ = value;
    TDateTimePicker::SetMinDate(value == 0 ? EncodeDate(1752, 9, 14) : value);
}

void TDateTimeEditor::SetMaxDate(TDateTime value) {
    maxDate_ = value;
    TDateTimePicker::SetMaxDate(value == 0 ? EncodeDateTime(9999, 12, 31, 23, 59, 59, 999) : value);
}

void TDateTimeEditor::KeyDown(TKey& key, TShiftState shift) {
    cell_editor::KeyDown(TCellEditorKind::ckDateTime, link_, key, shift, {});
    if (key) TDateTimePicker::KeyDown(key, shift);
}

void TDateTimeEditor::KeyPress(char32_t& key) {
    cell_editor::KeyPress(TCellEditorKind::ckDateTime, link_, key, {}, nullptr);
    if (key) TDateTimePicker::KeyPress(key);
}

void TDateTimeEditor::KeyUp(TKey& key, TShiftState shift) {
    cell_editor::KeyUp(TCellEditorKind::ckDateTime, link_, key, shift);
    if (key) TDateTimePicker::KeyUp(key, shift);
}

bool TDateTimeEditor::WantsKey(TKey key) const { return cell_editor::WantsKey(link_, key); }

// ---- TDateTimeLink

TDateTimeLink::TDateTimeLink(TComponent* owner)
    : TCellEditLink(static_cast<THalvexCell*>(RefuseOrdinaryConstruction(owner)), nullptr), editor_(nullptr) {}

TDateTimeLink::TDateTimeLink(TDateTimeCell* cell, TAbstractHalvexGrid* grid, int)
    : TCellEditLink(cell, grid), editor_(TDateTimeEditor::CreateWithGrid(this, grid)) {
    Attach(editor_);
    SetDataType(TEditDataType::edDateTime);
    editor_->OnChange = [this](TObject*) { EditorChanged(); };
}

TDateTimeLink* TDateTimeLink::CreateWithGrid(TDateTimeCell* cell, TAbstractHalvexGrid* grid) {
    return new TDateTimeLink(cell, grid, 0);
}

void TDateTimeLink::SetValue(const TVariant& value) {
    TLoadingValue loading(loading_);
    // An empty cell starts from today rather than from the day count's origin.
    TDateTime v = value.IsEmpty() ? Now() : value.AsDouble();
    if (editor_->GetKind() == TDateTimeKind::dtkTime) editor_->SetTime(v - std::floor(v));
    else editor_->SetDate(v);
}

void TDateTimeLink::GetValue(TVariant& value) {
    if (editor_->GetKind() == TDateTimeKind::dtkTime) value = TVariant::Date(editor_->GetTime());
    else value = TVariant::Date(editor_->GetDate());
}

// ---- TDateTimeCell

TDateTimeCell::TDateTimeCell(TComponent* owner) : THalvexCell(owner) { SetColor(clWindow); }

void TDateTimeCell::Paint(int, int, const TVariant& value, TGridDrawState, const TRect& rect) {
    TCustomHalvexGrid* grid = GetGrid();
    if (!grid || value.IsEmpty() || value.IsNull()) return;
    std::string text;
    try {
        TDateTime v = value.AsDouble();
        if (GetKind() == TDateTimeKind::dtkTime) text = TStringWizard::FormatDateTimeUTF8("tt", v);
        else text = FormatDateTime(FormatSettings().ShortDateFormat, std::floor(v));
    } catch (const std::exception&) {
        return;   // no date: the cell keeps its background
    }
    grid->Canvas().TextRect(rect, rect.Left + 2, rect.Top + 2, text);
}

TInplaceEditLink* TDateTimeCell::GetEditLink() {
    if (link_) return link_;
    link_ = TDateTimeLink::CreateWithGrid(this, GetGrid());
    TDateTimeEditor* editor = link_->Editor();
    editor->SetCalAlignment(calAlignment_);
    editor->SetChecked(checked_);
    editor->SetDateFormat(dateFormat_);
    editor->SetDateMode(dateMode_);
    editor->SetKind(kind_);
    editor->SetMaxDate(maxDate_);
    editor->SetMinDate(minDate_);
    editor->SetShowCheckbox(showCheckbox_);
    return link_;
}

void TDateTimeCell::SetGrid(TCustomHalvexGrid* grid) {
    THalvexCell::SetGrid(grid);
    if (link_) link_->SetGrid(grid);
}

#define HALVEX_FORWARD(Type, Name, field)                                                  \
    Type TDateTimeCell::Get##Name() const { return link_ ? link_->Editor()->Get##Name() : field; } \
    void TDateTimeCell::Set##Name(Type value) {                                              \
        if (link_) link_->Editor()->Set##Name(value);                                        \
        else field = value;                                                                  \
        Changed();                                                                           \
    }

HALVEX_FORWARD(TDTCalAlignment, CalAlignment, calAlignment_)
HALVEX_FORWARD(bool, Checked, checked_)
HALVEX_FORWARD(TDTDateFormat, DateFormat, dateFormat_)
HALVEX_FORWARD(TDTDateMode, DateMode, dateMode_)
HALVEX_FORWARD(TDateTimeKind, Kind, kind_)
HALVEX_FORWARD(TDateTime, MaxDate, maxDate_)
HALVEX_FORWARD(TDateTime, MinDate, minDate_)
HALVEX_FORWARD(bool, ShowCheckbox, showCheckbox_)

#undef HALVEX_FORWARD

}  // namespace halvex
