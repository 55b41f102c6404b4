#pragma once
// "Patron Type Editor": field 030 of a patron record in a consortium, where
// patron types belong to institutions. OK writes the chosen type's code
// into subfield a.

#include <string>
#include <vector>

#include "client/cat/fixedfield/patron_types.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMARCTag;

namespace ui {
class TButton;
class TComboBox;
class TGroupBox;
}  // namespace ui

class TPatronTypeEditorForm : public THalvexForm {
public:
    explicit TPatronTypeEditorForm(ui::TComponent* owner);

    // Shows the dialog for the field with the institution's types.
    static ui::TModalResult Execute(const std::string& institution, TMARCTag& tag);

    // Loads the types and selects the field's (Execute does it).
    void Setup(const std::string& institution, TMARCTag& tag);
    // The selected type's code; empty when none.
    std::string GetSelectedCode() const;

    ui::TGroupBox* PatronGroupBox;
    ui::TComboBox* PatronTypeCombo;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;

private:
    void OkButtonClick();
    std::vector<TPatronType> types_;
    TMARCTag* tag_ = nullptr;
};

}  // namespace halvex
