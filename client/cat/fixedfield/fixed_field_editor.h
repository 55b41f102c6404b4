#pragma once
// The fixed-field editor: the elements of a control field (with the leader
// positions edited beside it), a UNIMARC coded-data field or a patron field
// laid out as a grid of labelled lists and boxes; OK writes every editable
// element back. Elements that hold several codes get a button that opens the
// value-choice dialog, a check list of their descriptions.
//
// The MARC editor window keeps one editor and calls Edit for each field.

#include <string>

#include "client/cat/fields/fixed_field_file.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMARCRec;
class TMARCTag;
class TMessageString;

namespace ui {
class TButton;
class TCheckListBox;
class TControl;
class TGroupBox;
}  // namespace ui

class TFixedFieldChoiceForm : public THalvexForm {
public:
    explicit TFixedFieldChoiceForm(ui::TComponent* owner);

    // Shows the dialog for an element at a screen position; the ticks
    // rebuild the element's box at once. Limited: at most MaxCodes ticks.
    // Separated: codes joined with blanks. Answers the modal result (mrOk:
    // Close).
    static ui::TModalResult Choose(TFixedField& element, int top, int left, bool separated, bool unlimited);

    // Fills the list from the element and ticks its codes (Choose does it).
    void Setup(TFixedField& element, bool separated, bool unlimited);

    ui::TCheckListBox* ValueDescsCheckListBox;
    ui::TButton* CloseButton;
    TMessageString* PickUpToMessageString;
    TMessageString* SelectValuesMessageString;

private:
    void ClickCheck(int index);
    TFixedField* element_ = nullptr;
    bool separated_ = false;
    bool unlimited_ = false;
};

class TFixedFieldEditor : public THalvexForm {
public:
    explicit TFixedFieldEditor(ui::TComponent* owner);
    ~TFixedFieldEditor() override;

    // Edits one field of the record. Raises EFixedFieldFileError for a field
    // without template or section. Answers mrOk when the values were
    // written. 997 shows only the value choice.
    ui::TModalResult Edit(TMARCRec& record, TMARCTag& tag);
    // The choice for the element of a button (the first element without
    // one).
    void ChoiceButtonClick(TObject* sender);

    // The section being edited (empty outside Edit).
    const TFixedFieldList& GetElements() const { return *elements_; }
    // The section name for a field.
    static std::string SectionName(const TMARCTag& tag);

    ui::TGroupBox* FixedFieldGroupBox;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;
    TMessageString* PatronFieldEditorCaption;
    TMessageString* Unimarc1xxCaption;
    TMessageString* FixedFieldEditorCaption;
    TMessageString* PatronCaption;

private:
    ui::TModalResult Choose(ui::TControl* button);
    const TFixedFieldList* elements_;
    TMARCRec* record_ = nullptr;
    TMARCTag* tag_ = nullptr;
};

// The help file of the editor for a record format: the UNIMARC one for
// formats 4 and 5.
std::string FixedFieldHelpFile(int recordFormat);

}  // namespace halvex
