/*
 * Edits a BI field by laying out controls from a template section, letting the user change them
 * and writing the values back to the record. Setup fills elements_, record_ and tag_, which Run
 * and Choose use without checking, so it has to come first. A 998 is edited in the modal grid and
 * stored on OK. The other supported fields go straight to the value list, and Choose stores them
 * because the form is not visible then.
 */
#include "client/cat/fixedfield/bi_editor.h"

#include "client/cat/fields/fixed_field_elements.h"
#include "client/cat/fields/tag_editor_manager.h"
#include "client/cat/fixedfield/fixed_field_editor.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {

// Stands in until Setup has found a section, so elements_ is never null and cleanup after a failed
// Setup walks an empty list.
const TFixedFieldList kNoElements;

TButton* MakeButton(TComponent* owner, const char* name, const char* caption, TModalResult result)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetModalResult(result);
    button->SetBounds(0, 0, 75, 25);
    return button;
}

}  // namespace

TBIEditor::TBIEditor(TComponent* owner) : THalvexForm(owner), elements_(&kNoElements)
{
    SetName("BIEditor");
    SetCaption("BI Profile Editor");
    // Single-bordered through the fixed size SizeForm gives it: a fixed
    // border would size the window by its layout, which holds none of the
    // placed controls.
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    FieldGroupBox = new TGroupBox(this);
    FieldGroupBox->SetName("FieldGroupBox");
    FieldGroupBox->SetParent(this);
    // The buttons get no parent here; Setup gives them one once the grid controls exist.
    OkButton = MakeButton(this, "OkButton", "OK", mrOk);
    OkButton->SetDefault(true);
    CancelButton = MakeButton(this, "CancelButton", "Cancel", mrCancel);
    CancelButton->SetCancel(true);
}

// Tag number and second indicator together pick the section: 697 with indicator 8 gives BIB697I8,
// while 697 with 9 gives an empty name, which Setup turns into an exception.
std::string TBIEditor::SectionName(const TMARCTag& tag)
{
    const std::string ind2 = tag.GetIndicator2();
    switch (tag.GetTagNumber()) {
        case 998:
            return "BIB998";
        case 697:
            return ind2 == "8" ? "BIB697I8" : std::string();
        case 698:
            return ind2 == "9" ? "BIB698I9" : std::string();
        default:
            return {};
    }
}

void TBIEditor::Setup(TMARCRec& record, TMARCTag& tag)
{
    if (auto* connection = dynamic_cast<TConnection*>(record.GetOwner())) SetConnection(connection);
    record_ = &record;
    tag_ = &tag;
    // Record kind 0: a patron record's 998 uses the bibliographic template too.
    TFixedFieldFile* file = TTagEditorManager::GetTemplateFile(tag.GetTagCode(), 0);
    const std::string section = SectionName(tag);
    // Thrown before elements_ is changed, so Execute can still free the editor with the empty list
    // in place.
    if (!file || section.empty()) throw EFixedFieldFileError("BI Field Editor called on unsupported tag.");
    elements_ = &file->GetSection(section);
    const TFixedFieldList& elements = *elements_;
    TTagEditorManager::AssignGrid(elements);
    TTagEditorManager::LayoutGroup(elements, TTagEditorManager::GroupCaption(tag, true, "Patron"),
                                   OkButton->GetWidth() + CancelButton->GetWidth(), *FieldGroupBox);
    TTagEditorManager::SizeForm(*this, *FieldGroupBox, OkButton->GetHeight());
    TTagEditorManager::CreateControls(elements, *FieldGroupBox, *this, &tag, &record,
                                      [this](TObject* sender) { ChoiceButtonClick(sender); });
    // The buttons after the grid in tab order.
    OkButton->SetParent(this);
    CancelButton->SetParent(this);
    TTagEditorManager::PlaceButtons(*this, *OkButton, *CancelButton);
    // The handler can be hooked up only now, because the elements have no edit controls before
    // CreateControls. It lets a change of subfield f decide whether subfield g can be edited.
    if (tag.GetTagNumber() == 998) {
        for (TFixedField* element : elements) {
            auto* status = dynamic_cast<TSpecialValueSourceTagSubfield*>(element);
            if (!status || status->GetSubfieldCode() != 'f') continue;
            if (auto* list = dynamic_cast<TComboBox*>(status->GetEditControl()))
                list->OnChange = [this](TObject*) { StatusChanged(); };
        }
    }
    TControl* first = TTagEditorManager::FirstEditableControl(elements);
    SetActiveControl(first && first->GetEnabled() ? first : static_cast<TControl*>(OkButton));
}

// Looks both controls up in elements_ at each change instead of keeping pointers to them. Subfield
// g is disabled when f has no combo box or shows any text other than kBIRejectedStatus.
void TBIEditor::StatusChanged()
{
    TControl* status = nullptr;
    for (TFixedField* element : *elements_)
        if (auto* special = dynamic_cast<TSpecialValueSourceTagSubfield*>(element))
            if (special->GetSubfieldCode() == 'f') status = special->GetEditControl();
    auto* list = dynamic_cast<TComboBox*>(status);
    if (TControl* reason = TTagEditorManager::FindSubfieldControl('g', *elements_))
        reason->SetEnabled(list && list->GetText() == kBIRejectedStatus);
}

TModalResult TBIEditor::Run()
{
    TModalResult result = mrNone;
    if (tag_->GetTagNumber() == 998) {
        result = ShowModal();
        if (result == mrOk) TTagEditorManager::StoreElements(*elements_, record_, tag_);
    } else {
        result = Choose(nullptr);
    }
    return result;
}

void TBIEditor::ChoiceButtonClick(TObject* sender)
{
    Choose(dynamic_cast<TControl*>(sender));
}

// A null button, as Run passes it, means the first element of the section. When there is no
// matching element the answer is mrNone and nothing is stored.
TModalResult TBIEditor::Choose(TControl* button)
{
    const TFixedFieldList& elements = *elements_;
    TFixedField* element = button ? TTagEditorManager::FindElementByButton(button, elements)
                                  : (elements.empty() ? nullptr : elements.front());
    if (!element) return mrNone;
    const TPoint at = button ? button->ClientToScreen({0, -3}) : FieldGroupBox->ClientToScreen({0, 0});
    // Always unlimited and separated here.
    const TModalResult result = TFixedFieldChoiceForm::Choose(*element, at.Y, at.X, true, true);
    // While the grid is visible its own OK stores all elements later; storing here would put
    // values into the record that Cancel could no longer hold back.
    if (!GetVisible() && result == mrOk) TTagEditorManager::StoreElements(elements, record_, tag_);
    element->UpdateHint();
    return result;
}

TModalResult TBIEditor::Execute(TMARCRec& record, TMARCTag& tag)
{
    auto* editor = new TBIEditor(&Application());
    // A destructor does the cleanup so that it also runs when Setup or Run throws. The element
    // controls go first, while the form they were placed on still exists.
    struct TFree {
        TBIEditor* editor;
        ~TFree()
        {
            TTagEditorManager::FreeControls(editor->GetElements());
            TComponent::Free(editor);
        }
    } freeing{editor};
    editor->Setup(record, tag);
    return editor->Run();
}

}  // namespace halvex
