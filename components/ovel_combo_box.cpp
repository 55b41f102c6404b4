/*
 * Turns typed characters into a prefix search and completes the edit text to the entry found.
 * KeyPress has BuildSearchText make the search text from the run typed so far or from the shown
 * text, then FindMatch looks it up in a cached upper-case list. typedRun_ and typedRunIndex_ carry
 * the run from key to key, and mappedSearchText_ carries the sort form from BuildSearchText to
 * FindMatch, so those two go in that order. DropDown stores the index that Escape returns to.
 */
#include "components/ovel_combo_box.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/text_compare.h"
#include "utilities/char_mapper.h"
#include "utilities/data_path.h"
#include "utilities/string_wizard.h"
#include "utilities/utf8.h"

namespace halvex {

using namespace ui;

namespace {
bool StartsWith(const std::string& element, const std::string& prefix) {
    return element.size() >= prefix.size() && element.compare(0, prefix.size(), prefix) == 0;
}

// Restores a detached OnChange however the key press ends.
class TDetachedChange {
public:
    // A moved-from handler need not be empty, so the event is cleared explicitly. Until it is
    // restored, the changes made during a key press cannot reach the owner's handler.
    explicit TDetachedChange(TNotifyEvent& event) : event_(event), saved_(std::move(event)) { event_ = nullptr; }
    ~TDetachedChange() { event_ = std::move(saved_); }
    TDetachedChange(const TDetachedChange&) = delete;
    TDetachedChange& operator=(const TDetachedChange&) = delete;

private:
    TNotifyEvent& event_;
    TNotifyEvent saved_;
};
}  // namespace

TOvelComboBox::TOvelComboBox(TComponent* owner) : TComboBox(owner) {
    SetSorted(false);
    SetStyle(TComboBoxStyle::csDropDown);
    SetShowHint(true);
    SetDropDownCount(8);
    SetMouseTracking(true);
}

TOvelComboBox::~TOvelComboBox() = default;

void TOvelComboBox::SetSortKeys(const std::vector<std::string>& keys) {
    sortKeys_ = keys;
    // Even an empty vector switches the search to the keys: FindMatch then returns -1 whatever the
    // entries are.
    hasKeys_ = true;
    ++keysVersion_;
    sortMap_.reset();
    std::optional<std::string> path = ResolveDataPath(kSortMapFile);
    sortMap_ = TCharMapper::CreateFromFile(path ? *path : DescribeDataPath(kSortMapFile));
}

void TOvelComboBox::SetSortKeys(const TStrings& keys) { SetSortKeys(keys.ToVector()); }

// The folded copy is reused until a version differs from its stamp. Callers get a reference to it,
// which a later call may refill.
const std::vector<std::string>& TOvelComboBox::SearchList() {
    if (foldedVersion_ == GetItemsVersion() && foldedKeysVersion_ == keysVersion_) return folded_;
    folded_.clear();
    if (hasKeys_) {
        for (const auto& key : sortKeys_) folded_.push_back(UpperCaseSimple(key));
    } else {
        TStrings& items = GetItems();
        for (int i = 0, n = items.GetCount(); i < n; ++i) folded_.push_back(UpperCaseSimple(items.Get(i)));
    }
    // Tested on the folded bytes, the order FindMatch compares by, since a binary search of an
    // unsorted list could miss entries.
    ordered_ = std::is_sorted(folded_.begin(), folded_.end());
    foldedVersion_ = GetItemsVersion();
    foldedKeysVersion_ = keysVersion_;
    return folded_;
}

int TOvelComboBox::FindMatch(const std::string& typed) {
    // The sort form left by the last BuildSearchText wins over the argument, so with a sort map
    // the text has to be built first.
    const std::string text = UpperCaseSimple(mappedSearchText_.empty() ? typed : mappedSearchText_);
    const auto& list = SearchList();
    if (list.empty()) return -1;
    if (ordered_) {
        // The first element whose first bytes are not before the text.
        auto it = std::lower_bound(list.begin(), list.end(), text, [&](const std::string& element, const std::string& t) {
            return element.compare(0, t.size(), t) < 0;
        });
        // With ABC, ABD and XYZ, the text Q stops at XYZ, the first element not before it; only
        // the prefix test turns that into -1.
        return it != list.end() && StartsWith(*it, text) ? int(it - list.begin()) : -1;
    }
    // Lists in another order (the server's) are searched from the top.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (StartsWith(list[i], text)) return int(i);
    return -1;
}

void TOvelComboBox::BuildSearchText(char32_t key, int selStart, std::string& text) {
    const std::string current = GetText();
    const bool run = ContinuesTypedRun(selStart);
    if (key == 8) {
        // Backspace cuts whole characters.
        const int typed = TStringWizard::UTF8CharCount(typedRun_);
        // With ABC found by AB, Backspace searches A and leaves BC selected. In an edit part a run
        // of one character is not cut to nothing: the whole shown text is searched instead.
        if (run && typed > 1) text = TStringWizard::UTF8LeftChars(typedRun_, typed - 1, false);
        else if (selStart <= 1) text = UpperCaseSimple(current);
        else text = UpperCaseSimple(TStringWizard::UTF8LeftChars(current, selStart - 1, false));
    } else if (key == 13) {
        SetDroppedDown(false);
    } else if (key == 27) {
        SetDroppedDown(false);
        // Before the first drop-down the stored index is still -1, and going back to it would
        // clear the selection.
        if (droppedDownOnce_) SetItemIndex(dropDownIndex_);
    } else {
        std::string typed;
        AppendUTF8(typed, key);
        if (run) {
            // The shown entry need not start with what was typed: a vendor's
            // institution before its name, a sort form unlike the name.
            text = typedRun_ + UpperCaseSimple(typed);
        } else if (GetStyle() == TComboBoxStyle::csDropDownList) {
            // A list has no typed text of its own to go on from.
            text = UpperCaseSimple(typed);
        } else {
            int start = std::max(0, selStart);
            int length = GetSelLength();
            // The key replaces the selection: in ABC with BC selected, x is searched as AX.
            std::string before = TStringWizard::UTF8LeftChars(current, start, false);
            std::string after = start + length == 0 ? current : TStringWizard::UTF8RestAfter(current, start + length);
            text = UpperCaseSimple(before + typed + after);
        }
    }
    // Only the copy is put into sort form. KeyPress keeps text as the typed run and counts its
    // characters to place the selection.
    if (!text.empty() && sortMap_) mappedSearchText_ = sortMap_->Map(text);
}

bool TOvelComboBox::ContinuesTypedRun(int selStart) {
    if (typedRun_.empty() || typedRunIndex_ < 0 || typedRunIndex_ != GetItemIndex()) return false;
    if (GetStyle() == TComboBoxStyle::csDropDownList) return true;
    // The completion is still selected behind the typed characters.
    return selStart == TStringWizard::UTF8CharCount(typedRun_) &&
           selStart + GetSelLength() == TStringWizard::UTF8CharCount(GetText());
}

void TOvelComboBox::KeyPress(char32_t& key) {
    // Other control characters (Tab) are left to the form.
    if (key < 32 && key != 8 && key != 13 && key != 27) return;
    TControl::KeyPress(key);
    if (!key) return;
    const int previous = GetItemIndex();
    const int selStart = GetSelStart();
    const int selLength = GetSelLength();
    {
        TDetachedChange detached(OnChange);
        std::string text;
        BuildSearchText(key, selStart, text);
        if (!text.empty()) {
            int match = FindMatch(text);
            if (match == -1 && key != 8 && GetStyle() == TComboBoxStyle::csDropDownList && !typedRun_.empty()) {
                // A list shows no typed text: a key that does not go on from
                // the run starts a new one, and is dropped when that finds
                // nothing either.
                const std::string run = std::exchange(typedRun_, std::string());
                std::string alone;
                // With the run emptied, ContinuesTypedRun returns false and the key is searched
                // alone: after DEMO BOOKS a z fails as DEMO BOOKSZ, then finds ZENITH SUPPLY as Z.
                BuildSearchText(key, selStart, alone);
                match = FindMatch(alone);
                if (match == -1) typedRun_ = run;
                else text = alone;
            }
            int start = selStart;
            int end = selStart + selLength;
            if (match == -1) {
                // The key is dropped; the run typed before still holds.
                if (previous == -1) {
                    // With no earlier entry to go back to, the box is emptied so that no unmatched
                    // text stays.
                    SetText("");
                    typedRun_.clear();
                }
                match = previous;
            } else {
                typedRun_ = text;
                typedRunIndex_ = match;
                SetItemIndex(match);
                start = TStringWizard::UTF8CharCount(text);
                end = TStringWizard::UTF8CharCount(GetText());
                // A fully typed entry is selected whole, so the next key starts a new search: ABD
                // gives 3 and 3, then start 0 with length 3.
                if (start == end) start = 0;
            }
            if (match >= 0) {
                SetItemIndex(match);
                SetSelection(start, end - start);
            }
        }
    }
    key = 0;
    // Reported once, with the handler restored. Typing b after a stays on ABC, so nothing is
    // reported.
    if (OnChange && GetItemIndex() != previous) OnChange(this);
}

void TOvelComboBox::KeyDown(TKey& key, TShiftState shift) {
    if (key == vk::Delete) {
        key = 0;
        return;
    }
    TComboBox::KeyDown(key, shift);
}

void TOvelComboBox::MouseMove(TShiftState shift, int x, int y) {
    int index = GetItemIndex();
    if (index >= 0) SetHint(GetItems().Get(index));
    TComboBox::MouseMove(shift, x, y);
}

void TOvelComboBox::DropDown() {
    dropDownIndex_ = GetItemIndex();
    droppedDownOnce_ = true;
    if (autoSizeDropDown_) {
        TCanvas canvas;
        canvas.SetFont(GetFont());
        int widest = 0;
        TStrings& items = GetItems();
        for (int i = 0, n = items.GetCount(); i < n; ++i) widest = std::max(widest, canvas.TextWidth(items.Get(i)));
        int scrollBar = items.GetCount() > GetDropDownCount() ? GetScrollBarSize() : 0;
        // The screen limit is applied last and wins over the box width. With a box of 150 and a
        // screen of 1000, a needed width of 90 gives 150 and one of 900 gives 800.
        int width = std::min(std::max(widest + scrollBar + 8, GetWidth()), int(0.8 * Screen().GetWidth()));
        SetDropDownWidth(width);
    }
    TComboBox::DropDown();
}

void SortComboItems(TComboBox& box) {
    TStrings& items = box.GetItems();
    // Texts and objects are copied out first because the entries are then overwritten in place.
    std::vector<std::tuple<std::string, std::string, TObject*>> rows;
    for (int i = 0, n = items.GetCount(); i < n; ++i)
        rows.emplace_back(UpperCaseSimple(items.Get(i)), items.Get(i), items.GetObject(i));
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (int i = 0; i < int(rows.size()); ++i) {
        items.Put(i, std::get<1>(rows[size_t(i)]));
        items.PutObject(i, std::get<2>(rows[size_t(i)]));
    }
}

}  // namespace halvex
