/*
 * Lets the user pick a patron type from a drop-down list and stores its code in subfield a of the
 * field. Execute creates the form, Setup fills the list and remembers the tag, and the OK handler
 * writes the selection. The list index is also the index into the loaded types, so the two must be
 * filled together and in the same order.
 */
#include "client/cat/fixedfield/patron_type_editor.h"

#include "client/protocol/records/marc_tag.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

TPatronTypeEditorForm::TPatronTypeEditorForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("PatronTypeEditorForm");
    SetCaption("Patron Type Editor");
    // Not resizable through its fixed size: a fixed border would size the
    // window by its layout, which holds none of these placed controls.
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetPosition(TPosition::poScreenCenter);
    PatronGroupBox = new TGroupBox(this);
    PatronGroupBox->SetName("PatronGroupBox");
    PatronGroupBox->SetCaption("Patron 030");
    PatronGroupBox->SetParent(this);
    PatronGroupBox->SetBounds(8, 8, 264, 64);
    PatronTypeCombo = new TComboBox(this);
    PatronTypeCombo->SetName("PatronTypeCombo");
    PatronTypeCombo->SetStyle(TComboBoxStyle::csDropDownList);
    PatronTypeCombo->SetParent(PatronGroupBox);
    PatronTypeCombo->SetBounds(12, 26, 240, 24);
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetModalResult(mrOk);
    OkButton->SetDefault(true);
    OkButton->SetParent(this);
    OkButton->SetBounds(116, 80, 75, 25);
    OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetModalResult(mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetParent(this);
    CancelButton->SetBounds(197, 80, 75, 25);
    // The size follows from the bounds above plus a margin of 8: 197 + 75 + 8 = 280 wide and 80 +
    // 25 + 8 = 113 high.
    SetFixedSize(280, 113);
}

void TPatronTypeEditorForm::Setup(const std::string& institution, TMARCTag& tag)
{
    // Only the address is kept, so the tag must outlive the form's use of it.
    tag_ = &tag;
    types_ = TPatronTypeManagerFactory::GetManager().GetPatronTypes(institution);
    PatronTypeCombo->Clear();
    const std::string current = tag.GetSubfield('a', 0);
    int selected = -1;
    for (size_t i = 0; i < types_.size(); ++i) {
        PatronTypeCombo->GetItems().Add(types_[i].Name);
        // The first type with the field's code wins. An empty subfield selects nothing, even if
        // some type has an empty code.
        if (selected < 0 && !current.empty() && types_[i].Code == current) selected = static_cast<int>(i);
    }
    PatronTypeCombo->SetItemIndex(selected);
    SetActiveControl(PatronTypeCombo);
}

std::string TPatronTypeEditorForm::GetSelectedCode() const
{
    const int index = PatronTypeCombo->GetItemIndex();
    // Index -1, when nothing is selected, gives an empty code.
    return index >= 0 && index < static_cast<int>(types_.size()) ? types_[static_cast<size_t>(index)].Code
                                                                  : std::string();
}

void TPatronTypeEditorForm::OkButtonClick()
{
    const std::string code = GetSelectedCode();
    // Without a selection the field keeps its old code, so an unknown type survives OK.
    if (tag_ && !code.empty()) tag_->SetSubfield('a', 0, code);
    SetModalResult(mrOk);
}

TModalResult TPatronTypeEditorForm::Execute(const std::string& institution, TMARCTag& tag)
{
    auto* form = new TPatronTypeEditorForm(nullptr);
    // Frees the form on every way out, also when Setup or ShowModal raises; the modal result is
    // taken before that.
    struct TFree {
        TComponent* c;
        ~TFree() { TComponent::Free(c); }
    } freeing{form};
    form->Setup(institution, tag);
    return form->ShowModal();
}

}  // namespace halvex
