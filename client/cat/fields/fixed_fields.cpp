/*
 * Shows and edits one run of characters of a subfield through an edit box or a drop-down list. The
 * value lists come first: codes_ and descriptions_ are parallel, and the drop-down's items repeat
 * the descriptions in the same order, so one index serves all three. CreateEditControl picks the
 * kind of control from those lists, so they must be complete before it runs; derived classes then
 * fill the control through SetText. GetValue reads the control while there is one and value_
 * otherwise, and StoreValue in the derived classes writes the result back to the field.
 */
#include "client/cat/fields/fixed_fields.h"

#include <algorithm>
#include <utility>

#include "client/cat/fields/fixed_field_file.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

std::string TrimRight(std::string text)
{
    // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Codes are ASCII; letters compare without regard to case.
bool SameText(const std::string& a, const std::string& b)
{
    // The four-iterator form also compares lengths, so "a" and "a " differ here.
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

void TFixedField::TControlDeleter::operator()(ui::TComponent* control) const
{
    ui::TComponent::Free(control);
}

TFixedField::TFixedField(std::string caption, int startPosition, int length, bool readOnly)
    : caption_(std::move(caption)), startPosition_(std::max(startPosition, 0)), length_(length), readOnly_(readOnly)
{
}

// Defined here, where the ui classes are complete: the header only declares them, and the deleter
// must convert their pointers to TComponent.
TFixedField::~TFixedField() = default;

void TFixedField::AddValue(const std::string& code, const std::string& description)
{
    const int width = std::max(GetCodeWidth(), 0);
    if (codes_.empty()) {
        codes_.assign(1, std::string(static_cast<size_t>(width), ' '));
        descriptions_.assign(1, std::string(static_cast<size_t>(width), ' '));
    }
    const std::string fitted = Fitted(code, width);
    if (!fitted.empty() && fitted[0] == '#') {
        // A "#" value changes the description only while the blank code is in front; otherwise it
        // is dropped.
        if (TrimRight(codes_.front()).empty()) descriptions_.front() = description;
        return;
    }
    // With "Book" and "Map" after the blank entry, "Film" stops the scan at "Map", index 2, and
    // both lists take the new pair there. A description equal to a listed one goes before it.
    size_t at = 0;
    while (at < descriptions_.size() && descriptions_[at] < description) ++at;
    codes_.insert(codes_.begin() + static_cast<std::ptrdiff_t>(at), fitted);
    descriptions_.insert(descriptions_.begin() + static_cast<std::ptrdiff_t>(at), description);
}

void TFixedField::ClearValues()
{
    // The count refers to entries at the head of the lists, so it must fall to zero with them, or
    // IsAddedEntry would claim ordinary entries.
    addedAtTop_ = 0;
    codes_.clear();
    descriptions_.clear();
}

void TFixedField::AppendValue(const std::string& code, const std::string& description)
{
    codes_.push_back(code);
    descriptions_.push_back(description);
}

void TFixedField::FinishValues()
{
    for (size_t i = 0; i < descriptions_.size(); ++i) {
        // The entry that AddValue makes first keeps its blank description unless a "#" value gave
        // it one; in that case the blank choice goes.
        if (!TrimRight(descriptions_[i]).empty()) continue;
        codes_.erase(codes_.begin() + static_cast<std::ptrdiff_t>(i));
        descriptions_.erase(descriptions_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void TFixedField::CopyValueLists(const TFixedField& other)
{
    codes_ = other.codes_;
    descriptions_ = other.descriptions_;
    addedAtTop_ = 0;
}

int TFixedField::GetMaxCodes() const
{
    const int width = GetCodeWidth();
    // Length 6 with code width 2 gives 3. The checks give 0 for an open-ended element and keep a
    // zero width out of the division.
    return width > 0 && length_ > 0 ? length_ / width : 0;
}

int TFixedField::IndexOfCode(const std::string& code) const
{
    // Trailing blanks count here, unlike in SameCode, so the caller must pad the code to the
    // stored width.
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

// --- Measures ---------------------------------------------------------------

namespace {

// One canvas for every measure: a bitmap's, with the font set per call.
ui::TCanvas& MeasureCanvas(const ui::TFont& font)
{
    // Shared by all elements and kept between calls. A reference held across a call with another
    // font would measure in that other font, so measure at once.
    static ui::TBitmap bitmap(1, 1);
    ui::TCanvas& canvas = bitmap.GetCanvas();
    if (!(canvas.GetFont() == font)) canvas.SetFont(font);
    return canvas;
}

int TextHeightOf(const ui::TFont& font)
{
    return MeasureCanvas(font).TextHeight("Wg");
}

ui::TFont FontOf(const ui::TWinControl* parent)
{
    return parent ? parent->GetFont() : ui::TFont();
}

}  // namespace

int TFixedField::GetLabelWidth(const ui::TFont& font) const
{
    return std::clamp(MeasureCanvas(font).TextWidth(caption_), 10, 120);
}

int TFixedField::GetControlHeight(const ui::TFont& font)
{
    return TextHeightOf(font) + 12;
}

int TFixedField::GetRowHeight(const ui::TFont& font)
{
    return std::max(MeasureCanvas(font).GetAverageCharWidth() + 12, TextHeightOf(font) + 12);
}

int TFixedField::GetControlWidth(const ui::TFont& font)
{
    // Whether there are values decides both branches below, so a shared list has to be resolved
    // before anything is measured.
    if (!sharedListName_.empty() && !HasValues()) TFixedFieldFile::ResolveSharedList(*this);
    ui::TCanvas& canvas = MeasureCanvas(font);
    int width = 0;
    if (!HasValues() || IsMultiValued()) {
        width = canvas.TextWidth(std::string(static_cast<size_t>(length_ < 0 ? 5 : length_), 'W'));
    } else {
        for (const std::string& description : descriptions_)
            if (!description.empty()) width = std::max(width, canvas.TextWidth(description));
    }
    // A widest description of 200 pixels is cut to 120, and the 32 added below makes 152; with
    // wide choices it stays 200 and makes 232.
    width = wideChoices_ ? std::max(width, 10) : std::clamp(width, 10, 120);
    return width + (HasValues() ? 32 : 16);
}

// --- Controls ---------------------------------------------------------------

bool TFixedField::IsDropDownList() const
{
    return dynamic_cast<ui::TComboBox*>(control_.get()) != nullptr;
}

ui::TControl* TFixedField::CreateEditControl(ui::TWinControl* parent, ui::TForm* /*form*/, TMARCTag* /*tag*/,
                                             TMARCRec* /*record*/)
{
    if (control_) return control_.get();
    // Must come before the choice of control: with the lists still empty, an element with a shared
    // list would get a plain edit box.
    if (!sharedListName_.empty() && !HasValues()) TFixedFieldFile::ResolveSharedList(*this);
    const ui::TFont font = FontOf(parent);
    // Length 6 with code width 2 makes a read-only box of three codes; length 2 with the same
    // width makes a drop-down list.
    if (!HasValues() || IsMultiValued()) {
        auto* edit = new ui::TEdit(nullptr);
        // The control is made without an owner component, so control_ alone frees it through
        // TControlDeleter.
        control_.reset(edit);
        const bool readOnly = readOnly_ || IsMultiValued();
        edit->SetReadOnly(readOnly);
        if (readOnly) edit->SetColor(ui::clBtnFace);
        if (length_ >= 0) edit->SetMaxLength(length_);
    } else {
        auto* list = new ui::TComboBox(nullptr);
        control_.reset(list);
        list->SetStyle(ui::TComboBoxStyle::csDropDownList);
        list->SetEnabled(!readOnly_);
        // Items go in unsorted, because SelectedIndex is used directly as an index into codes_.
        for (const std::string& description : descriptions_) list->GetItems().Add(description);
    }
    // Row 3, column 1 gives "Element3_1", and the choice button builds its name on this one.
    // SetGridPlace must therefore be called first.
    control_->SetName("Element" + std::to_string(row_) + "_" + std::to_string(column_));
    if (parent) {
        control_->SetParent(parent);
        control_->SetFont(font);
    }
    control_->SetWidth(GetControlWidth(font));
    control_->SetHeight(GetControlHeight(font));
    control_->SetHelpContext(helpContext_);
    // Row and column packed in one number: row 2, column 3 gives 131075. The column must stay
    // below 65536 for the two to be told apart.
    control_->SetTag(static_cast<std::intptr_t>(row_) * 65536 + column_);
    return control_.get();
}

void TFixedField::StoreValue(TMARCRec* /*record*/, TMARCTag* /*tag*/) {}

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
    ++addedAtTop_;
    // The open list gets the same entry at the same place; otherwise each item would be one off
    // from its code.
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
    // An empty value stands for the blank code, so it selects the blank entry if the list has one.
    const std::string code = value.empty() ? std::string(static_cast<size_t>(std::max(GetWidth(), 0)), ' ') : value;
    int index = -1;
    for (size_t i = 0; i < codes_.size() && index < 0; ++i)
        if (SameCode(codes_[i], code)) index = static_cast<int>(i);
    // A blank value without a blank entry is not added; it leaves the list with nothing chosen.
    if (index < 0 && !TrimRight(code).empty()) {
        InsertValueAtTop(code);
        index = 0;
    }
    SelectIndex(index);
    // Keeps the list's own spelling: given "a" where the list has "A", the value becomes "A".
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
    // SetText is virtual, so this also applies a derived class's rule for an empty choice, and it
    // trims the text of an edit box.
    SetText(GetValue());
}

ui::TLabel* TFixedField::CreateLabel(ui::TWinControl* parent)
{
    if (label_) return label_.get();
    label_.reset(new ui::TLabel(nullptr));
    // An ampersand in a caption is shown as it is, not taken as the mark of an accelerator key.
    label_->SetShowAccelChar(false);
    const ui::TFont font = FontOf(parent);
    if (parent) {
        label_->SetParent(parent);
        label_->SetFont(font);
    }
    label_->SetCaption(caption_);
    label_->SetWidth(GetLabelWidth(font));
    label_->SetHeight(GetControlHeight(font));
    return label_.get();
}

ui::TButton* TFixedField::CreateChoiceButton(ui::TWinControl* parent)
{
    // The button takes its name and size from the edit control, so CreateEditControl must have
    // run; before that this returns nullptr.
    if (button_ || !IsMultiValued() || !control_) return button_.get();
    button_.reset(new ui::TButton(nullptr));
    button_->SetName(control_->GetName() + "Choice");
    const ui::TFont font = FontOf(parent);
    if (parent) {
        button_->SetParent(parent);
        button_->SetFont(font);
    }
    button_->SetCaption("...");
    const int side = control_->GetHeight() - 4;
    button_->SetWidth(side);
    button_->SetHeight(side);
    return button_.get();
}

void TFixedField::UpdateHint()
{
    if (!IsMultiValued() || !control_) return;
    const std::string text = GetValue();
    // At least 1, so that the loop below moves forward.
    const size_t width = static_cast<size_t>(std::max(GetCodeWidth(), 1));
    std::string hint;
    for (size_t at = 0; at < text.size(); at += width) {
        // SetText trims the box, so the last piece can be short: with width 3, "a  b" splits into
        // "a  " and "b", and "b" must be padded to "b  " to be found.
        const int index = IndexOfCode(Fitted(text.substr(at, width), static_cast<int>(width)));
        if (index < 0) continue;
        if (!hint.empty()) hint += "\r\n";
        hint += descriptions_[static_cast<size_t>(index)];
    }
    control_->SetHint(hint);
    control_->SetShowHint(!hint.empty());
}

void TFixedField::FreeControls()
{
    // Read while the control still exists; afterwards GetValue falls back to value_, which does
    // not follow what the user typed or chose.
    value_ = GetValue();
    button_.reset();
    label_.reset();
    control_.reset();
}

// --- TSourceTagSubfield -----------------------------------------------------

TSourceTagSubfield::TSourceTagSubfield(std::string caption, int startPosition, int length, char subfieldCode,
                                       bool readOnly)
    : TFixedField(std::move(caption), startPosition, length, readOnly), subfieldCode_(subfieldCode)
{
}

std::string TSourceTagSubfield::ReadSubfield(const TMARCTag* tag) const
{
    std::string value;
    if (!tag) return value;
    const std::string subfield = tag->GetSubfield(subfieldCode_, 0);
    // A subfield that ends at or before the start position gives an empty value, which is not
    // padded.
    if (subfield.size() > static_cast<size_t>(GetStartPosition())) value = subfield.substr(GetStartPosition());
    // With start 2 and length 3, "abcd" gives "cd" and then "cd ".
    if (!value.empty() && GetLength() > 0 && value.size() < static_cast<size_t>(GetLength()))
        value.resize(static_cast<size_t>(GetLength()), ' ');
    return value;
}

ui::TControl* TSourceTagSubfield::CreateEditControl(ui::TWinControl* parent, ui::TForm* form, TMARCTag* tag,
                                                    TMARCRec* record)
{
    // Returning here also skips the reading below, so a second call does not overwrite what the
    // user has edited.
    if (GetEditControl()) return GetEditControl();
    ui::TControl* control = TFixedField::CreateEditControl(parent, form, tag, record);
    // The control must exist by now, since SetText acts on its kind; the hint is built from the
    // text just set.
    SetText(ReadSubfield(tag));
    UpdateHint();
    return control;
}

void TSourceTagSubfield::StoreValue(TMARCRec* /*record*/, TMARCTag* tag)
{
    if (!tag) return;
    const size_t start = static_cast<size_t>(GetStartPosition());
    std::string subfield = tag->GetSubfield(subfieldCode_, 0);
    const std::string value = GetValue();
    if (GetLength() < 0) {
        // Cut, then pad, so that exactly the first start characters remain: with start 3, "ab" and
        // value "xy" become "ab xy".
        subfield.resize(std::min(subfield.size(), start));
        subfield.resize(start, ' ');
        tag->SetSubfield(subfieldCode_, 0, subfield + value);
        return;
    }
    const size_t length = static_cast<size_t>(GetLength());
    // Lengthened first so that replace stays in range. With start 2 and length 3, value "x" turns
    // "abcdefg" into "abx  fg"; text outside the run is kept.
    if (subfield.size() < start + length) subfield.resize(start + length, ' ');
    subfield.replace(start, length, Fitted(value, GetLength()));
    tag->SetSubfield(subfieldCode_, 0, subfield);
}

// --- TBISubfield ------------------------------------------------------------

void TBISubfield::SetText(const std::string& value)
{
    TSourceTagSubfield::SetText(value);
    // The parent leaves nothing chosen only for a blank value without a blank entry, since it adds
    // other unlisted values to the list.
    if (IsDropDownList() && SelectedIndex() < 0 && HasValues() && TQelDatabaseFlag::IsSet()) {
        SelectIndex(0);
        // Setting the text again brings the stored value in line with the selected entry.
        TSourceTagSubfield::SetText(GetCode(0));
    }
}

}  // namespace halvex
