#pragma once
// "BI Profile Editor": the BI profile fields of a bibliographic record. 998
// (second indicator 9) shows the grid of the fixed-field editor, with the
// rejection reason editable only while the status reads "BI Rejected"; 697
// (second indicator 8) and 698 (second indicator 9) show only the value
// choice, one field per chosen value.

#include "client/cat/fields/fixed_field_file.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMARCRec;
class TMARCTag;

namespace ui {
class TButton;
class TControl;
class TGroupBox;
}  // namespace ui

class TBIEditor : public THalvexForm {
public:
    explicit TBIEditor(ui::TComponent* owner);

    // Creates, sets up, runs and frees the editor. Raises
    // EFixedFieldFileError for a field without template or section. Answers
    // mrOk when the values were written.
    static ui::TModalResult Execute(TMARCRec& record, TMARCTag& tag);

    // The steps of Execute.
    void Setup(TMARCRec& record, TMARCTag& tag);
    ui::TModalResult Run();
    void ChoiceButtonClick(TObject* sender);
    // The section for a field; empty for one the editor does not serve.
    static std::string SectionName(const TMARCTag& tag);

    const TFixedFieldList& GetElements() const { return *elements_; }

    ui::TGroupBox* FieldGroupBox;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;

private:
    ui::TModalResult Choose(ui::TControl* button);
    void StatusChanged();
    const TFixedFieldList* elements_;
    TMARCRec* record_ = nullptr;
    TMARCTag* tag_ = nullptr;
};

}  // namespace halvex
