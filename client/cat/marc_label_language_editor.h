#pragma once
// The "Edit Languages" dialog of the label editor: adds, renames and deletes
// the label languages of the editor's label set (position 0, the default
// language, is not listed: list entry i is language i + 1). Changes go to
// the set at once and are saved with the label editor's next save.

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TListBox;
}  // namespace ui
class TMARCLabels;
class TMessageString;

class TLanguageEditor : public THalvexForm {
public:
    explicit TLanguageEditor(ui::TComponent* owner);
    void BeforeDestruction() override;

    ui::TLabel* LanguageListLabel;
    ui::TLabel* LanguageNameLabel;
    ui::TListBox* LanguageListBox;
    ui::TEdit* LanguageNameEdit;
    ui::TButton* DeleteLanguageButton;
    ui::TButton* NewLanguageButton;
    TMessageString* AddOneLanguageAtATime;

    // Before it is shown; the set stays the caller's.
    void SetLabels(TMARCLabels* labels) { labels_ = labels; }

    // Handlers.
    void FormShow();
    void FormClose(ui::TCloseAction& action);
    void LanguageNameEditChange();
    void LanguageNameExit();
    void LanguageNameKeyPress(char32_t& key);
    void NewLanguage();
    void DeleteLanguage();

    void ShowSelectedLanguage();
    void ClearLanguage();
    bool HasDuplicateNames() const;

private:
    void FillList();
    void SelectLastEntry(const std::string& text);
    void Refuse();

    TMARCLabels* labels_ = nullptr;
    bool filling_ = false;
};

}  // namespace halvex
