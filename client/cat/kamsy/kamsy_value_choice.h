#pragma once
// One value-list control of an archive window (a combo box or a
// multi-select list box) over a section of the window's value lists.
//
// A record may hold a value its list lacks: "yes(note)" read back from a
// note, a code without a description, a laboratory typed in another
// program. Such a value is shown, not dropped: an editable combo box takes
// it as its text; a pick-only combo box or a list box gets an entry of its
// own at the end of the list (the description, or the code when there is
// none). That entry gives back the stored value as it was, code included,
// until the user picks another.

#include <string>
#include <vector>

#include "client/cat/kamsy/template_manager.h"

namespace halvex {

namespace ui {
class TComboBox;
class TListBox;
class TStrings;
}  // namespace ui

// A value as a control gives it back: the entry's code (from the list, or
// as stored for a kept value) and its text. Kept: a stored value the list
// lacks, given back unchanged.
struct TKamsyListValue {
    std::string Code;
    std::string Description;
    bool Kept = false;
};

class TKamsyValueChoice {
public:
    TKamsyValueChoice(ui::TComboBox& combo, ITemplateFieldManagerPtr lists, std::string section);
    TKamsyValueChoice(ui::TListBox& list, ITemplateFieldManagerPtr lists, std::string section);
    TKamsyValueChoice(const TKamsyValueChoice&) = delete;
    TKamsyValueChoice& operator=(const TKamsyValueChoice&) = delete;

    const std::string& GetSection() const { return section_; }
    // The section into the control's items and the window's lists; kept
    // values are forgotten.
    void Load(ITemplateManager& file);
    // A combo box with entries shows its first.
    void SelectFirst();

    // A value stored as a code: the entry of its description. Empty shows
    // nothing new (a combo box keeps its entry).
    void ShowCode(const std::string& code);
    // A value stored as text: the entry with that text, case ignored.
    void ShowText(const std::string& text);
    // A value stored as both (the code decides when the list knows it, else
    // the text).
    void ShowValue(const std::string& code, const std::string& text);

    // The chosen entry of a combo box (or its typed text); empty when none.
    TKamsyListValue GetValue() const;
    // The selected entries of a list box, in list order.
    std::vector<TKamsyListValue> GetValues() const;

private:
    struct TKept {
        std::string Text;
        TKamsyListValue Value;
    };
    ui::TStrings& Items() const;
    bool Editable() const;
    void Choose(int index);
    // The entry for a value the list lacks: an existing kept entry of the
    // same text, else a new one.
    int KeptEntry(const std::string& text, const TKamsyListValue& value);
    TKamsyListValue ValueAt(int index, const std::string& text) const;

    ui::TComboBox* combo_ = nullptr;
    ui::TListBox* list_ = nullptr;
    ITemplateFieldManagerPtr lists_;
    std::string section_;
    // The list's own entries come first; the kept ones follow, in this order.
    int listed_ = 0;
    std::vector<TKept> kept_;
};

}  // namespace halvex
