#include "client/cat/fields/fixed_fields.h"

#include <algorithm>
#include <utility>

#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

std::string TrimRight(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Codes are ASCII; letters compare without regard to case.
bool SameText(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

bool SameCode(const std::string& a, const std::string& b)
{
    // Codes are compared without regard to case, and a blank code is the
    // code of an empty value however wide it was written.
    return SameText(TrimRight(a), TrimRight(b));
}

// Padded with blanks to width and cut to it.
std::string Fitted(std::string text, int width)
{
    if (width < 0) return text;
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

}  // namespace

void TFixedField::TControlDeleter::operator()(ui::TControl* control) const
{
    ui::TComponent::Free(control);
}

TFixedField::TFixedField(std::string caption, int startPosition, int length, bool readOnly)
    : caption_(std::move(caption)), startPosition_(std::max(startPosition, 0)), length_(length), readOnly_(readOnly)
{
}

TFixedField::~TFixedField() = default;

void TFixedField::AddValue(const std::string& code, const std::string& description)
{
    codes_.push_back(code);
    descriptions_.push_back(description);
}

int TFixedField::IndexOfCode(const std::string& code) const
{
    for (size_t i = 0; i < codes_.size(); ++i)
        if (SameText(codes_[i], code)) return static_cast<int>(i);
    return -1;
}

std::string TFixedField::GetCode(int index) const
{
    return index >= 0 && index < static_cast<int>(codes_.size()) ? codes_[static_cast<size_t>(index)] : std::string();
}

int TFixedField::GetWidth() const
{
    const int width = GetCodeWidth();
    return width < 0 ? 5 : width;
}

bool TFixedField::IsDropDownList() const
{
    return dynamic_cast<ui::TComboBox*>(control_.get()) != nullptr;
}

ui::TControl* TFixedField::CreateEditor(ui::TWinControl* parent, TMARCTag* /*tag*/)
{
    if (control_) return control_.get();
    if (!HasValues() || IsMultiValued()) {
        auto* edit = new ui::TEdit(nullptr);
        control_.reset(edit);
        edit->SetReadOnly(readOnly_ || IsMultiValued());
        if (length_ >= 0) edit->SetMaxLength(length_);
    } else {
        auto* list = new ui::TComboBox(nullptr);
        control_.reset(list);
        list->SetStyle(ui::TComboBoxStyle::csDropDownList);
        list->SetEnabled(!readOnly_);
        for (const std::string& description : descriptions_) list->GetItems().Add(description);
    }
    if (parent) control_->SetParent(parent);
    return control_.get();
}

void TFixedField::WriteValue(TMARCTag* /*tag*/) {}

int TFixedField::SelectedIndex() const
{
    auto* list = dynamic_cast<ui::TComboBox*>(control_.get());
    return list ? list->GetItemIndex() : -1;
}

void TFixedField::SelectIndex(int index)
{
    if (auto* list = dynamic_cast<ui::TComboBox*>(control_.get())) list->SetItemIndex(index);
}

void TFixedField::InsertValueAtTop(const std::string& code)
{
    codes_.insert(codes_.begin(), code);
    descriptions_.insert(descriptions_.begin(), code);
    if (auto* list = dynamic_cast<ui::TComboBox*>(control_.get())) list->GetItems().Insert(0, code);
}

void TFixedField::SetText(const std::string& value)
{
    if (auto* edit = dynamic_cast<ui::TEdit*>(control_.get())) {
        value_ = TrimRight(value);
        edit->SetText(value_);
        return;
    }
    if (!IsDropDownList()) {
        value_ = value;
        return;
    }
    const std::string code = value.empty() ? std::string(static_cast<size_t>(std::max(GetWidth(), 0)), ' ') : value;
    int index = -1;
    for (size_t i = 0; i < codes_.size() && index < 0; ++i)
        if (SameCode(codes_[i], code)) index = static_cast<int>(i);
    if (index < 0 && !TrimRight(code).empty()) {
        InsertValueAtTop(code);
        index = 0;
    }
    SelectIndex(index);
    value_ = index >= 0 ? codes_[static_cast<size_t>(index)] : std::string();
}

std::string TFixedField::GetValue() const
{
    if (auto* edit = dynamic_cast<ui::TEdit*>(control_.get())) return edit->GetText();
    if (IsDropDownList()) return GetCode(SelectedIndex());
    return value_;
}

void TFixedField::Refresh()
{
    SetText(GetValue());
}

void TFixedField::FreeControls()
{
    value_ = GetValue();
    control_.reset();
}

// --- TSourceTagSubfield -----------------------------------------------------

TSourceTagSubfield::TSourceTagSubfield(std::string caption, int startPosition, int length, char subfieldCode,
                                       bool readOnly)
    : TFixedField(std::move(caption), startPosition, length, readOnly), subfieldCode_(subfieldCode)
{
}

ui::TControl* TSourceTagSubfield::CreateEditor(ui::TWinControl* parent, TMARCTag* tag)
{
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditor(parent, tag);
    std::string value;
    if (tag) {
        const std::string subfield = tag->GetSubfield(subfieldCode_, 0);
        if (subfield.size() > static_cast<size_t>(GetStartPosition())) value = subfield.substr(GetStartPosition());
        if (!value.empty() && GetLength() > 0 && value.size() < static_cast<size_t>(GetLength()))
            value.resize(static_cast<size_t>(GetLength()), ' ');
    }
    SetText(value);
    return control;
}

void TSourceTagSubfield::WriteValue(TMARCTag* tag)
{
    if (!tag) return;
    const size_t start = static_cast<size_t>(GetStartPosition());
    std::string subfield = tag->GetSubfield(subfieldCode_, 0);
    const std::string value = GetValue();
    if (GetLength() < 0) {
        subfield.resize(std::min(subfield.size(), start));
        subfield.resize(start, ' ');
        tag->SetSubfield(subfieldCode_, 0, subfield + value);
        return;
    }
    const size_t length = static_cast<size_t>(GetLength());
    if (subfield.size() < start + length) subfield.resize(start + length, ' ');
    subfield.replace(start, length, Fitted(value, GetLength()));
    tag->SetSubfield(subfieldCode_, 0, subfield);
}

// --- TBISubfield ------------------------------------------------------------

void TBISubfield::SetText(const std::string& value)
{
    TSourceTagSubfield::SetText(value);
    if (IsDropDownList() && SelectedIndex() < 0 && HasValues() && TQelDatabaseFlag::IsSet()) {
        SelectIndex(0);
        TSourceTagSubfield::SetText(GetCode(0));
    }
}

}  // namespace halvex
