/*
 * Shows a record's stored values in one combo box or list box and reads the choice back as code
 * and text. The items and kept_ run in step: items below listed_ come from the value list, and
 * item listed_ + i belongs to kept_[i]. The Show calls look for a listed entry first and otherwise
 * fall back on typed text or KeptEntry; ValueAt uses the same boundary on the way back. Load
 * belongs before the Show calls, since it drops what was kept.
 */
#include "client/cat/kamsy/kamsy_value_choice.h"

#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"

namespace halvex {

TKamsyValueChoice::TKamsyValueChoice(ui::TComboBox& combo, ITemplateFieldManagerPtr lists, std::string section)
    : combo_(&combo), lists_(std::move(lists)), section_(std::move(section))
{
    listed_ = Items().GetCount();
}

TKamsyValueChoice::TKamsyValueChoice(ui::TListBox& list, ITemplateFieldManagerPtr lists, std::string section)
    : list_(&list), lists_(std::move(lists)), section_(std::move(section))
{
    listed_ = Items().GetCount();
}

ui::TStrings& TKamsyValueChoice::Items() const { return combo_ ? combo_->GetItems() : list_->GetItems(); }

bool TKamsyValueChoice::Editable() const { return combo_ && combo_->GetStyle() == ui::TComboBoxStyle::csDropDown; }

void TKamsyValueChoice::Load(ITemplateManager& file)
{
    file.LoadItems(section_, Items(), *lists_);
    listed_ = Items().GetCount();
    kept_.clear();
}

void TKamsyValueChoice::SelectFirst()
{
    if (combo_ && Items().GetCount() > 0) combo_->SetItemIndex(0);
}

void TKamsyValueChoice::Choose(int index)
{
    if (combo_)
        combo_->SetItemIndex(index);
    else
        list_->SetSelected(index, true);
}

// Returns the item index of a kept value. Text and code must both match for an entry to be used
// again, so one text with two codes gets two entries. With listed_ 3 and nothing kept yet, the new
// entry lands at 3 + 1 - 1 = 3.
int TKamsyValueChoice::KeptEntry(const std::string& text, const TKamsyListValue& value)
{
    for (size_t i = 0; i < kept_.size(); ++i)
        if (kept_[i].Text == text && kept_[i].Value.Code == value.Code) return listed_ + static_cast<int>(i);
    kept_.push_back({text, value});
    Items().Add(text);
    return listed_ + static_cast<int>(kept_.size()) - 1;
}

void TKamsyValueChoice::ShowCode(const std::string& code)
{
    if (code.empty()) return;
    const std::string description = lists_->GetDescription(section_, code);
    if (!description.empty()) {
        const int index = Items().IndexOf(description);
        // A match at or past listed_ is a kept entry; it goes through KeptEntry instead, where the
        // code is compared as well.
        if (index >= 0 && index < listed_) return Choose(index);
    }
    // Shown by its code when the list gives it no description.
    const std::string text = description.empty() ? code : description;
    Choose(KeptEntry(text, {code, text, true}));
}

void TKamsyValueChoice::ShowText(const std::string& text)
{
    const int index = Items().IndexOf(text);
    if (index >= 0 && index < listed_) return Choose(index);
    if (Editable()) {
        combo_->SetText(text);
        return;
    }
    if (text.empty()) {
        if (combo_) combo_->SetItemIndex(-1);
        return;
    }
    Choose(KeptEntry(text, {lists_->GetCode(section_, text), text, true}));
}

void TKamsyValueChoice::ShowValue(const std::string& code, const std::string& text)
{
    if (!code.empty() && !lists_->GetDescription(section_, code).empty()) return ShowCode(code);
    if (code.empty()) return ShowText(text);
    if (text.empty()) return ShowCode(code);
    const int index = Items().IndexOf(text);
    if (index >= 0 && index < listed_) return Choose(index);
    // Neither the code nor the text is in the list. Even an editable combo box gets an entry here,
    // because typed text alone could not carry the stored code.
    Choose(KeptEntry(text.empty() ? code : text, {code, text, true}));
}

TKamsyListValue TKamsyValueChoice::ValueAt(int index, const std::string& text) const
{
    if (index >= listed_ && index - listed_ < static_cast<int>(kept_.size())) return kept_[index - listed_].Value;
    return {lists_->GetCode(section_, text), text, false};
}

TKamsyListValue TKamsyValueChoice::GetValue() const
{
    if (!combo_) return {};
    // In an editable combo box the index counts only while its entry's text equals the text shown.
    const int index = combo_->GetItemIndex();
    const std::string text = combo_->GetText();
    // Typed text that is no entry is taken as it stands.
    if (index < 0 || (Editable() && Items().Get(index) != text))
        return text.empty() ? TKamsyListValue{} : TKamsyListValue{lists_->GetCode(section_, text), text, false};
    return ValueAt(index, Items().Get(index));
}

std::vector<TKamsyListValue> TKamsyValueChoice::GetValues() const
{
    std::vector<TKamsyListValue> values;
    if (!list_) return values;
    for (int i = 0, n = Items().GetCount(); i < n; ++i)
        if (list_->GetSelected(i)) values.push_back(ValueAt(i, Items().Get(i)));
    return values;
}

}  // namespace halvex
