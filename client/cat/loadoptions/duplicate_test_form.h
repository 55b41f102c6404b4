#pragma once
// "Add Duplicate Test": one duplicate test of the record loader composed or
// edited: its dominant tags (those the group's records may be matched on)
// and its action, or the merge it applies. The caller sets it up for a
// group, shows it modally and reads the test's line (GetTestText).

#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TMemo;
}  // namespace ui

class TAddDuplicateTestForm : public THalvexForm {
public:
    // The owner's message "AndWithSpaces" joins the tags of the line.
    explicit TAddDuplicateTestForm(ui::TComponent* owner);

    // The tags the drop-down list offers, for the group's records; the
    // bibliographic list takes 015, 024 and 028 only where the server
    // indexes them.
    void SetUpForBibliographic();
    void SetUpForAuthority();
    void SetUpForPatron();
    // The actions 5 and 6 (keep the weaker or the stronger record).
    void AddCatalogingLevelActions();
    // Editing: the caption "Edit Duplicate Test" and the line's tags and
    // action (a merge name when it is none of the action texts).
    void SetTestText(const std::string& line);
    // "020 and 022 - Replace old record", "001 - BOOKS".
    std::string GetTestText() const;
    bool IsBibliographic() const { return bibliographic_; }

    void FormShow();
    void AddComboBoxChange();
    void AddButtonClick();
    void DeleteButtonClick();
    void ActionComboBoxChange();
    void OKButtonClick();

    ui::TGroupBox* DominantTagsGroupBox;
    ui::TListBox* DominantTagListBox;
    ui::TButton* AddButton;
    ui::TComboBox* AddComboBox;
    ui::TButton* DeleteButton;
    ui::TMemo* TagDescriptionMemo;
    ui::TGroupBox* ActionGroupBox;
    ui::TComboBox* ActionComboBox;
    ui::TLabel* MergeNameLabel;
    ui::TEdit* MergeNameEdit;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

    TMessageString* DominantTagPresent;
    TMessageString* SelectBeforeDelete;
    TMessageString* EditDuplicateTest;
    TMessageString* MustHaveAtLeastOneDominantTag;
    TMessageString* BadMergeName;

private:
    static constexpr int kMergeAction = 4;
    void FillTags(const std::vector<std::string>& tags);
    void EnableMergeName(bool enable);
    std::string AndText() const;
    bool bibliographic_ = false;
};

}  // namespace halvex
