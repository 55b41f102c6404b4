#pragma once
// "Add Patron Block": the operator picks one of the library's assignable
// block codes and, unless it is a flag code (stored without text), writes a
// note for it.

#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TStrings;
}  // namespace ui

class TAddPatronBlockForm : public THalvexForm {
public:
    explicit TAddPatronBlockForm(ui::TComponent* owner);

    // Descriptions with their TBlockCode objects (TBlockCodeList::ListAssignable).
    void SetBlockCodes(const ui::TStrings& codes);
    // Add and the note follow the selection: nothing selected disables both;
    // a flag code (a number below 26) keeps the note off and empty.
    void ApplySelection();
    static bool TakesNote(const std::string& code);

    void FormShow(ui::TObject* sender);
    void AddBtnClick(ui::TObject* sender);

    std::string BlockCode;
    std::string BlockNote;

    ui::TLabel* BlockLabel = nullptr;
    ui::TComboBox* BlockCombo = nullptr;
    ui::TLabel* NoteLabel = nullptr;
    ui::TEdit* NoteEdit = nullptr;
    ui::TButton* AddBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;

private:
    std::string SelectedCode() const;
};

}  // namespace halvex
