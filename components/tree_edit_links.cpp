/*
 * Provides editors that are laid over a cell of a string tree, and the text conversions they use.
 * PrepareEdit keeps the tree, node and column and loads the cell's text into the control,
 * BeginEdit shows and focuses it, and EndEdit writes a changed value back, while CancelEdit writes
 * nothing. The combo and currency links also call Hook, after which leaving the control asks the
 * tree to end the edit. In the combo and date links Return, Up and Down end the edit and go on to
 * a neighbouring node.
 */
#include "components/tree_edit_links.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "components/ovel_combo_box.h"

namespace halvex {

using namespace ui;

// ---- texts of dates, times and amounts

namespace {

// Runs of digits; false when anything else than separators stands between.
bool Numbers(const std::string& text, std::vector<int>& numbers, std::string* rest) {
    numbers.clear();
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            long v = 0;
            size_t start = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                v = v * 10 + (text[i] - '0');
                // Seven digits pass and an eighth fails, which keeps the value well inside an int.
                // A date without separators, such as 20240131, is refused here.
                if (i - start > 6) return false;
                ++i;
            }
            numbers.push_back(int(v));
        } else if (c == ' ' || c == '/' || c == '.' || c == '-' || c == ':' ||
                   c == static_cast<unsigned char>(FormatSettings().DateSeparator) ||
                   c == static_cast<unsigned char>(FormatSettings().TimeSeparator)) {
            ++i;
        } else if (rest) {
            *rest = text.substr(i);
            // Everything from the first other character on goes to the caller: "10:30 PM" gives 10
            // and 30 with the rest "PM". Without rest the same text fails.
            return true;
        } else {
            return false;
        }
    }
    return true;
}

// Drops trailing spaces as well, so "pm " matches "PM".
std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

// Needs exactly three numbers and assigns them by the order of the short date format. With
// M/d/yyyy the order is "mdy", and 3/15/24 becomes March 15, 2024.
bool TryTextToDate(const std::string& text, TDateTime& value) {
    std::vector<int> n;
    if (!Numbers(text, n, nullptr) || n.size() != 3) return false;
    // The order of day, month and year as the short date format gives it.
    std::string order;
    for (char c : FormatSettings().ShortDateFormat) {
        char l = char(std::tolower(static_cast<unsigned char>(c)));
        // Only the first occurrence of a letter counts, so yyyy-MM-dd gives "ymd". A format that
        // lacks one of the three falls back to "mdy".
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
    }
    if (order.size() != 3) order = "mdy";
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < 3; ++i) (order[i] == 'd' ? day : order[i] == 'm' ? month : year) = n[i];
    // Two-digit years from 0 to 49 go to 2000 and later, 50 to 99 to the 1900s: 49 is 2049 and 50
    // is 1950.
    if (year < 100) year += year < 50 ? 2000 : 1900;
    return TryEncodeDate(year, month, day, value);
}

// Takes hours and minutes with optional seconds. Without a suffix the hour runs from 0 to 23; with
// one it must be 1 to 12. The value is written only on success.
bool TryTextToTime(const std::string& text, TDateTime& value) {
    std::vector<int> n;
    std::string rest;
    if (!Numbers(text, n, &rest) || n.size() < 2 || n.size() > 3) return false;
    int hour = n[0], minute = n[1], second = n.size() > 2 ? n[2] : 0;
    std::string suffix = Upper(rest);
    const TFormatSettings& fs = FormatSettings();
    if (!suffix.empty()) {
        bool pm = suffix == Upper(fs.TimePMString) || suffix == "PM";
        bool am = suffix == Upper(fs.TimeAMString) || suffix == "AM";
        if ((!pm && !am) || hour < 1 || hour > 12) return false;
        // Twelve counts as hour 0 of its half day, so 12 AM becomes 0, 12 PM becomes 12 and 1 PM
        // becomes 13.
        if (hour == 12) hour = 0;
        if (pm) hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59) return false;
    value = EncodeTime(hour, minute, second, 0);
    return true;
}

std::string AmountText(TCurrencyAmount amount, char decimalSeparator) {
    std::string text = TDecimalAmount{amount, CurrencyAmountScale}.Normalized().ToString();
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    return text;
}

// ---- TTreeEditLink

TTreeEditLink::TTreeEditLink(TControl* editor) : editor_(editor) {
    editor_->SetVisible(false);
    editor_->SetWantDialogKeys(true);
    editor_->OnExit = [this](TObject*) {
        // The flag keeps an exit before Hook from ending the edit. The end is requested for later,
        // so it does not run inside the control's own exit handler.
        if (hooked_ && tree_) tree_->EndEditNodeLater();
    };
}

TTreeEditLink::~TTreeEditLink() = default;

// Must run first in every PrepareEdit, as the later steps use the tree, node and column stored
// here. The editor is hidden before the tree adopts it and appears only with ShowEditor.
void TTreeEditLink::Keep(TStringTree* tree, TVirtualNode* node, int column) {
    tree_ = tree;
    node_ = node;
    column_ = column;
    editor_->SetVisible(false);
    tree_->AdoptEditor(editor_.get());
}

TRect TTreeEditLink::GetBounds() { return editor_->GetBoundsRect(); }

void TTreeEditLink::SetBounds(const TRect& rect) {
    int left = rect.Left, right = rect.Right;
    // The column's edges replace the left and right of the given rectangle, so the editor spans
    // the whole column; only top and height come from the caller.
    if (tree_) tree_->GetColumnEdges(column_, left, right);
    editor_->SetBounds(left, rect.Top, right - left, rect.Height());
}

void TTreeEditLink::Hook() { hooked_ = true; }

void TTreeEditLink::ShowEditor(bool visible) {
    if (tree_) tree_->SetEditorVisible(editor_.get(), visible);
}

void TTreeEditLink::Repaint() {
    if (tree_ && node_) tree_->InvalidateNode(node_);
}

// Up goes to the previous visible node, Return and Down to the next. At either end of the tree the
// edit still ends, but the focus stays where it is.
void TTreeEditLink::EndAndMove(TKey key) {
    // The tree lets go of the link while it ends; keep what is needed.
    TStringTree* tree = tree_;
    TVirtualNode* node = node_;
    tree->EndEditNode();
    TVirtualNode* next = key == vk::Up ? tree->GetPreviousVisible(node) : tree->GetNextVisible(node);
    if (!next) return;
    tree->SetFocusedNode(next);
    // Return and Down select the node they reach; Up moves the focus only.
    if (key != vk::Up) tree->SetSelected(next, true);
}

// ---- TComboEditLink

namespace {
// The search box is a TOvelComboBox; the plain box is a drop-down list, which accepts only its own
// entries.
TComboBox* MakeBox(bool useSearchBox) {
    if (useSearchBox) {
        auto* box = new TOvelComboBox(nullptr);
        box->SetAutoSizeDropDown(true);
        return box;
    }
    auto* box = new TComboBox(nullptr);
    box->SetStyle(TComboBoxStyle::csDropDownList);
    return box;
}
}  // namespace

TComboEditLink::TComboEditLink(const TStrings& strings, bool useSearchBox, bool sortEntries)
    : TTreeEditLink(MakeBox(useSearchBox)), sortEntries_(sortEntries), searchBox_(useSearchBox) {
    box_ = static_cast<TComboBox*>(editor_.get());
    entries_.Assign(strings);
}

bool TComboEditLink::PrepareEdit(TStringTree* tree, TVirtualNode* node, int column) {
    Keep(tree, node, column);
    box_->SetText(tree->GetText(node, column));
    box_->GetItems().AddStrings(entries_);
    box_->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { KeyDown(key, shift); };
    // Sorting applies to the search box alone and works on the box's items, so entries_ keeps the
    // order it was given in.
    if (searchBox_ && sortEntries_) SortComboItems(*box_);
    return true;
}

bool TComboEditLink::BeginEdit() {
    box_->SetItemIndex(itemIndex_);
    ShowEditor(true);
    box_->SetFocus();
    // Hooked only once the box has the focus, so focus changes on the way there cannot end the
    // edit.
    Hook();
    box_->SetDroppedDown(true);
    return true;
}

bool TComboEditLink::CancelEdit() {
    Unhook();
    box_->SetDroppedDown(false);
    ShowEditor(false);
    return true;
}

bool TComboEditLink::EndEdit() {
    Unhook();
    box_->SetDroppedDown(false);
    std::string text = box_->GetText();
    // An unchanged text is not written, so the tree is not told of a change that did not happen.
    if (text != tree_->GetText(node_, column_)) tree_->SetNodeText(node_, column_, text);
    ShowEditor(false);
    Repaint();
    return true;
}

int TComboEditLink::GetItemIndex() const { return box_->GetItemIndex(); }
std::string TComboEditLink::GetText() const { return box_->GetText(); }

void TComboEditLink::KeyDown(TKey& key, TShiftState shift) {
    if (key != vk::Return && key != vk::Up && key != vk::Down) return;
    // With the list down or a shift key held the box has the key.
    if (box_->GetDroppedDown() || (shift & (ssShift | ssCtrl | ssAlt))) return;
    TKey pressed = key;
    // The key is cleared so the box does not act on it as well. It is copied before, because
    // EndAndMove still needs to know the direction.
    key = 0;
    EndAndMove(pressed);
}

// ---- TDateTimeEditLink

TDateTimeEditLink::TDateTimeEditLink(TDateTimeKind kind) : TTreeEditLink(new TDateTimePicker(nullptr)) {
    picker_ = static_cast<TDateTimePicker*>(editor_.get());
    picker_->SetKind(kind);
}

namespace {
// Any kind other than dtkTime is read as a date.
bool ReadCell(TDateTimeKind kind, const std::string& text, TDateTime& value) {
    return kind == TDateTimeKind::dtkTime ? TryTextToTime(text, value) : TryTextToDate(text, value);
}
}  // namespace

bool TDateTimeEditLink::PrepareEdit(TStringTree* tree, TVirtualNode* node, int column) {
    Keep(tree, node, column);
    picker_->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) { KeyDown(key, shift); };
    TDateTime value = 0;
    if (ReadCell(picker_->GetKind(), tree->GetText(node, column), value)) {
        if (picker_->GetKind() == TDateTimeKind::dtkTime) picker_->SetTime(value);
        else picker_->SetDate(value);
    } else {
        // An empty or unreadable cell starts the picker at the present moment.
        picker_->SetDateTime(Now());
    }
    return true;
}

bool TDateTimeEditLink::BeginEdit() {
    ShowEditor(true);
    picker_->SetFocus();
    return true;
}

bool TDateTimeEditLink::CancelEdit() {
    ShowEditor(false);
    return true;
}

bool TDateTimeEditLink::EndEdit() {
    std::string text = tree_->GetText(node_, column_);
    if (!text.empty()) {
        const bool time = picker_->GetKind() == TDateTimeKind::dtkTime;
        TDateTime cell = 0;
        bool read = ReadCell(picker_->GetKind(), text, cell);
        // Times are compared to the second the long time format shows.
        TDateTime picked = time ? std::round(picker_->GetTime() * 86400.0) / 86400.0 : picker_->GetDate();
        // A TDateTime counts days, so a second is 1/86400. Times match within half a second, which
        // absorbs rounding: 10:30:00 is 0.4375, or 37800 seconds. For dates the fraction of the
        // cell is cut off. A text that could not be read never matches, so it is overwritten.
        bool same = read && (time ? std::fabs(picked - cell) < 0.5 / 86400.0 : picked == std::floor(cell));
        if (!same) {
            const TFormatSettings& fs = FormatSettings();
            tree_->SetNodeText(node_, column_,
                               FormatDateTime(time ? fs.LongTimeFormat : fs.ShortDateFormat, picked));
        }
    }
    ShowEditor(false);
    Repaint();
    return true;
}

void TDateTimeEditLink::KeyDown(TKey& key, TShiftState shift) {
    if (key != vk::Return && key != vk::Up && key != vk::Down) return;
    TKey pressed = key;
    // Cleared before the shift check, unlike in the combo link: with a shift key held these keys
    // do nothing, and the picker does not get them either.
    key = 0;
    if (shift & (ssShift | ssCtrl | ssAlt)) return;
    EndAndMove(pressed);
}

// ---- TCurrencyEditLink

TCurrencyEditLink::TCurrencyEditLink() : TTreeEditLink(new TOvelCurrencyEdit(nullptr)) {
    edit_ = static_cast<TOvelCurrencyEdit*>(editor_.get());
}

bool TCurrencyEditLink::PrepareEdit(TStringTree* tree, TVirtualNode* node, int column) {
    Keep(tree, node, column);
    edit_->SetShowHint(false);
    std::string text = tree->GetText(node, column);
    // An empty cell is no amount yet: it starts from 0 and stays empty
    // unless one is typed.
    loaded_ = 0;
    if (!text.empty()) {
        // The edit's own controller parses the text with the edit's currency code; without one, a
        // temporary controller does so with no code. The result is kept in loaded_ for EndEdit to
        // compare against.
        if (TCurrencyController* controller = edit_->GetController()) {
            loaded_ = controller->ParseAmount(text, edit_->GetCurrencyCode());
        } else {
            TCurrencyController plain;
            loaded_ = plain.ParseAmount(text, "");
        }
    }
    edit_->SetValue(loaded_);
    return true;
}

bool TCurrencyEditLink::BeginEdit() {
    ShowEditor(true);
    edit_->SetFocus();
    Hook();
    return true;
}

bool TCurrencyEditLink::CancelEdit() {
    Unhook();
    ShowEditor(false);
    return true;
}

// Compares amounts, not texts: a cell reading 5.00 that is left at 5 keeps its text, while a
// changed amount is written in the form AmountText gives.
bool TCurrencyEditLink::EndEdit() {
    Unhook();
    // The edit reads its text as it changes; its value is current.
    if (edit_->GetValue() != loaded_)
        tree_->SetNodeText(node_, column_, AmountText(edit_->GetValue(), FormatSettings().DecimalSeparator));
    ShowEditor(false);
    Repaint();
    return true;
}

}  // namespace halvex
