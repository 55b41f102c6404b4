#pragma once
// "Add Merge" and "Add Rule": how the record loader combines a duplicate
// with the incoming record. A merge is a name, rules for ranges of tags
// (narrowed by indicator ranges where given) and a default rule for the
// other tags; its line reads "BOOKS - T245/I/T600-699_f1-2/bIE/E". The
// callers show the dialogs modally and read the texts.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TScrollBox;
}  // namespace ui

class TAddMergeRuleForm : public THalvexForm {
public:
    explicit TAddMergeRuleForm(ui::TComponent* owner);

    // Appends "S", "SE", "SI", "W", "WE", "WI" (bibliographic merges).
    void AddCatalogingLevelRules();
    // The default rule: a code alone, the range edits off.
    void SetUpForDefaultRule();
    // "T600-699_f1-2/bIE", or a code alone.
    void SetRuleText(const std::string& text);
    std::string GetRuleText() const;

    void FormShow();
    void MergeRuleComboBoxChange();
    void OKButtonClick();

    ui::TEdit* TagRangeEdit;
    ui::TEdit* FirstIndicatorRangeEdit;
    ui::TEdit* SecondIndicatorRangeEdit;
    ui::TComboBox* MergeRuleComboBox;
    ui::TScrollBox* MergeRuleInfoScrollBox;
    ui::TLabel* MergeRuleInfoLabel;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

    TMessageString* EditRule;
    TMessageString* SpecifyDefaultRule;
    TMessageString* BadTagRange;
    TMessageString* BadIndicatorRange;
};

class TAddMergeForm : public THalvexForm {
public:
    explicit TAddMergeForm(ui::TComponent* owner);

    // Set by the caller for bibliographic merges: the rules may use the
    // cataloguing levels.
    bool Bibliographic = false;

    // Editing: the caption "Edit Merge", the name, rules and default rule.
    void SetMergeText(const std::string& line);
    std::string GetMergeText() const;

    void AddRuleButtonClick();
    void EditRuleButtonClick();
    void DeleteRuleButtonClick();
    void SpecifyDefaultRuleButtonClick();
    void ClearDefaultRuleButtonClick();
    void OKButtonClick();

    ui::TEdit* MergeNameEdit;
    ui::TListBox* RulesListBox;
    ui::TEdit* DefaultRuleEdit;
    ui::TButton* AddRuleButton;
    ui::TButton* EditRuleButton;
    ui::TButton* DeleteRuleButton;
    ui::TButton* SpecifyDefaultRuleButton;
    ui::TButton* ClearDefaultRuleButton;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;

    TMessageString* EditMerge;
    TMessageString* SelectRuleBeforeEdit;
    TMessageString* SelectRuleBeforeDelete;
    TMessageString* BadMergeName;
    TMessageString* MustHaveDefaultRule;
};

}  // namespace halvex
