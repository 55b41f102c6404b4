#pragma once
// "Loans/Pages Setup": the labels of the loan and page slips the user
// chose (TLoansPagesSetupRegistryInterface), which the loans generator
// prints when the server defines no loan page layout.

#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TLoanPageSetupForm : public THalvexForm {
public:
    explicit TLoanPageSetupForm(ui::TComponent* owner);

    // Reads the nineteen labels into their boxes.
    void FormCreate();
    void SaveButtonClick();

    // The box of a value ("Edition"); nullptr for any other name.
    ui::TEdit* EditOf(const std::string& value) const;

    // In the order of the values.
    std::vector<ui::TEdit*> Edits;
    ui::TLabel* NoteLabel = nullptr;
    ui::TButton* SaveButton = nullptr;
    ui::TButton* CancelButton = nullptr;
};

// Made, loaded, shown modally and freed (also when showing fails).
void ShowLoanPageSetup();

}  // namespace halvex
