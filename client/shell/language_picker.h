#pragma once
// The "Available Languages" dialog: which display languages the language
// menu offers (the "Enabled" flag of each language in the registry).

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TLabel;
class TListBox;
}  // namespace ui
class TMessageString;

class TLangDispPickForm : public THalvexForm {
public:
    explicit TLangDispPickForm(ui::TComponent* owner);

    ui::TLabel* LanguageLabel;
    ui::TListBox* LanguageList;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;
    TMessageString* NeedOneSelected;

    void FormCreate();
    void FormShow();
    void LanguageListClick();
    void OkButtonClick();

    void FillLanguageList();
    // False when nothing is selected; otherwise writes every flag.
    bool SaveSelection();
    void UpdateOkButton();
};

}  // namespace halvex
