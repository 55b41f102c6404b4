/*
 * Edits a coded field as a grid of controls or as a list of values to tick, and writes the result
 * back to the record. Edit finds the template section for the tag, lays out the form and creates
 * the controls, then shows the grid or, for 997, opens the value list at once. The list puts the
 * ticked codes into the element's text at each click, but the record is written only by
 * StoreElements after mrOk. The elements come from the template file, so what Edit attaches to
 * them is released again when it ends, also by an exception.
 */
#include "client/cat/fixedfield/fixed_field_editor.h"

#include <algorithm>

#include "client/cat/fields/fixed_fields.h"
#include "client/cat/fields/tag_editor_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/check_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

namespace {

// Target of elements_ while no edit is running, so that Choose meets an empty list and not a null
// pointer.
const TFixedFieldList kNoElements;

// Strips spaces only, at both ends. For " ab " the first other character is at 1 and the last at
// 2, so 2 - 1 + 1 = 2 characters are kept; a text of spaces alone gives an empty string.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Decides the window caption only; the template section is chosen separately in SectionName.
bool IsPatronField(int number)
{
    return number == 30 || number == 302 || number == 248 || number == 997 || number == 998;
}

TButton* MakeButton(TComponent* owner, TWinControl* parent, const char* name, const char* caption,
                    TModalResult result)
{
    auto* button = new TButton(owner);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetModalResult(result);
    button->SetParent(parent);
    return button;
}

// The help file in force while an editor is open.
struct THelpFileSwap {
    // The old name is saved by the initialiser, before the body replaces it; the destructor then
    // puts it back on every way out of Edit.
    explicit THelpFileSwap(const std::string& file) : saved(Application().GetHelpFile())
    {
        Application().SetHelpFile(file);
    }
    ~THelpFileSwap() { Application().SetHelpFile(saved); }
    std::string saved;
};

// The element controls go with the editor's opening however it ends.
struct TControlsScope {
    const TFixedFieldList& elements;
    ~TControlsScope() { TTagEditorManager::FreeControls(elements); }
};

}  // namespace

std::string FixedFieldHelpFile(int recordFormat)
{
    return recordFormat == 4 || recordFormat == 5 ? "Help\\UNIFIXED.HLP" : "Help\\CATFFPOP.HLP";
}

// --- TFixedFieldChoiceForm --------------------------------------------------

TFixedFieldChoiceForm::TFixedFieldChoiceForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("FixedFieldChoiceForm");
    SetCaption("Select value(s)");
    SetBorderStyle(TFormBorderStyle::bsToolWindow);
    SetFormStyle(TFormStyle::fsStayOnTop);
    ValueDescsCheckListBox = new TCheckListBox(this);
    ValueDescsCheckListBox->SetName("ValueDescsCheckListBox");
    ValueDescsCheckListBox->SetShowHint(true);
    ValueDescsCheckListBox->SetMouseTracking(true);
    ValueDescsCheckListBox->SetParent(this);
    ValueDescsCheckListBox->SetBounds(8, 8, 320, 240);
    ValueDescsCheckListBox->OnClickCheck = [this](TObject*, int index) { ClickCheck(index); };
    ValueDescsCheckListBox->OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        // Long descriptions can be read in the hint.
        const int row = ValueDescsCheckListBox->ItemAtPos({x, y});
        ValueDescsCheckListBox->SetHint(row >= 0 ? ValueDescsCheckListBox->GetItems().Get(row) : std::string());
    };
    CloseButton = MakeButton(this, this, "CloseButton", "Close", mrOk);
    CloseButton->SetDefault(true);
    CloseButton->SetBounds(253, 256, 75, 25);
    SetFixedSize(336, 289);
    PickUpToMessageString = new TMessageString(this, "PickUpToMessageString", "Pick up to");
    SelectValuesMessageString = new TMessageString(this, "SelectValuesMessageString", "Select value(s)");
}

// Fills the list and ticks the rows whose codes occur in the element's present value. Rows must
// stay in the order of the descriptions, because ClickCheck uses the row number as the index of
// the code.
void TFixedFieldChoiceForm::Setup(TFixedField& element, bool separated, bool unlimited)
{
    element_ = &element;
    separated_ = separated;
    unlimited_ = unlimited;
    TStrings& items = ValueDescsCheckListBox->GetItems();
    items.Clear();
    for (const std::string& description : element.GetDescriptions()) items.Add(description);

    std::string text = element.GetValue();
    // An empty value is read as blank, so a value whose code is a blank shows as ticked.
    if (text.empty()) text = " ";
    // At least 1, since a width of 0 without separators would keep the loop below at the same
    // position for ever.
    const size_t width = static_cast<size_t>(std::max(element.GetCodeWidth(), 1));
    // Cuts the value into codes. With width 2, "ab cd" is read separated at 0 and 3, and "abcd"
    // unseparated at 0 and 2. A short last piece is padded to the full width, and a piece not
    // found that way is tried again without its blanks. One that matches no code ticks nothing.
    for (size_t at = 0; at < text.size(); at += width + (separated ? 1 : 0)) {
        std::string chunk = text.substr(at, width);
        chunk.resize(width, ' ');
        int index = element.IndexOfCode(chunk);
        if (index < 0) index = element.IndexOfCode(Trim(chunk));
        if (index >= 0) ValueDescsCheckListBox->SetChecked(index, true);
    }
    SetCaption(unlimited ? GetFormMessage(this, SelectValuesMessageString)
                         : GetFormMessage(this, PickUpToMessageString) + " " + std::to_string(element.GetMaxCodes()));
    if (items.GetCount() > 0) ValueDescsCheckListBox->SetItemIndex(0);
    SetActiveControl(CloseButton);
}

// Builds the element's text anew from all ticked rows, so the codes stand in list order, not in
// the order of the clicks.
void TFixedFieldChoiceForm::ClickCheck(int index)
{
    if (!element_) return;
    // The count includes the row just ticked: with a maximum of 2, a third tick makes 3 and is
    // taken back before the text is built.
    if (!unlimited_ && ValueDescsCheckListBox->CheckedCount() > element_->GetMaxCodes())
        ValueDescsCheckListBox->SetChecked(index, false);
    std::string text;
    for (int i = 0; i < ValueDescsCheckListBox->GetItems().GetCount(); ++i) {
        if (!ValueDescsCheckListBox->GetChecked(i)) continue;
        text += element_->GetCode(i);
        if (separated_) text += " ";
    }
    // Trim removes the separator left behind the last code: "a b " becomes "a b".
    element_->SetText(Trim(text));
}

// Runs the list for one element. The text has already been changed by the clicks when this
// returns, so the result tells the caller only whether to go on and store. The form has no owner
// and is therefore freed here, also on an exception.
TModalResult TFixedFieldChoiceForm::Choose(TFixedField& element, int top, int left, bool separated, bool unlimited)
{
    auto* form = new TFixedFieldChoiceForm(nullptr);
    struct TFree {
        TComponent* c;
        ~TFree() { TComponent::Free(c); }
    } freeing{form};
    form->Setup(element, separated, unlimited);
    form->MoveTo(left, top);
    return form->ShowModal();
}

// --- TFixedFieldEditor ------------------------------------------------------

TFixedFieldEditor::TFixedFieldEditor(TComponent* owner) : THalvexForm(owner), elements_(&kNoElements)
{
    SetName("FixedFieldEditor");
    SetCaption("Fixed Field Editor");
    // Single-bordered through the fixed size SizeForm gives it: a fixed
    // border would size the window by its layout, which holds none of the
    // placed controls.
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    FixedFieldGroupBox = new TGroupBox(this);
    FixedFieldGroupBox->SetName("FixedFieldGroupBox");
    FixedFieldGroupBox->SetParent(this);
    OkButton = MakeButton(this, this, "OkButton", "OK", mrOk);
    OkButton->SetDefault(true);
    OkButton->SetBounds(0, 0, 75, 25);
    CancelButton = MakeButton(this, this, "CancelButton", "Cancel", mrCancel);
    CancelButton->SetCancel(true);
    CancelButton->SetBounds(0, 0, 75, 25);
    PatronFieldEditorCaption = new TMessageString(this, "PatronFieldEditorCaption", "Patron Field Editor");
    Unimarc1xxCaption = new TMessageString(this, "Unimarc1xxCaption", "UNIMARC Authority 1XX Field Editor");
    FixedFieldEditorCaption = new TMessageString(this, "FixedFieldEditorCaption", "Fixed Field Editor");
    PatronCaption = new TMessageString(this, "PatronCaption", "Patron");
}

TFixedFieldEditor::~TFixedFieldEditor() = default;

// The patron tags have sections of their own, and 123 has one only when its material type is
// UNIAUTH. Any other tag, and a 123 of another type, uses the material type code itself as the
// section name.
std::string TFixedFieldEditor::SectionName(const TMARCTag& tag)
{
    switch (tag.GetTagNumber()) {
        case 30:
            return "PAT030";
        case 302:
            return "PAT302";
        case 248:
            return "PATLOC248";
        case 997:
            return "PATLOC997";
        case 998:
            return "PATLOC998";
        case 123:
            if (tag.GetMaterialTypeCode() == "UNIAUTH") return "UNIAUTH123";
            break;
        default:
            break;
    }
    return tag.GetMaterialTypeCode();
}

TModalResult TFixedFieldEditor::Edit(TMARCRec& record, TMARCTag& tag)
{
    if (auto* connection = dynamic_cast<TConnection*>(record.GetOwner())) SetConnection(connection);
    TFixedFieldFile* file = TTagEditorManager::GetTemplateFile(tag.GetTagCode(), record.GetRecordKind());
    if (!file) throw EFixedFieldFileError("Fixed Field Editor called on unsupported tag.");
    const TFixedFieldList& elements = file->GetSection(SectionName(tag));
    elements_ = &elements;
    record_ = &record;
    tag_ = &tag;
    // Declared before the controls scope and the help file swap, so it is destroyed after them:
    // the help file is restored, the controls are freed, and only then are the pointers reset.
    struct TForget {
        TFixedFieldEditor& editor;
        ~TForget()
        {
            editor.elements_ = &kNoElements;
            editor.record_ = nullptr;
            editor.tag_ = nullptr;
        }
    } forget{*this};
    TControlsScope controls{elements};

    const int number = tag.GetTagNumber();
    // A 123 is left out although it may be UNIAUTH too; it keeps the general caption.
    const bool uniAuthority = tag.GetMaterialTypeCode() == "UNIAUTH" && number != 123;
    TTagEditorManager::AssignGrid(elements);
    TTagEditorManager::LayoutGroup(
        elements, TTagEditorManager::GroupCaption(tag, false, GetFormMessage(this, PatronCaption)),
        OkButton->GetWidth() + CancelButton->GetWidth(), *FixedFieldGroupBox);
    TTagEditorManager::SizeForm(*this, *FixedFieldGroupBox, OkButton->GetHeight());
    TTagEditorManager::CreateControls(elements, *FixedFieldGroupBox, *this, &tag, &record,
                                      [this](TObject* sender) { ChoiceButtonClick(sender); });
    // The buttons come after the grid in tab order.
    for (TButton* button : {OkButton, CancelButton}) {
        // Both buttons have had this parent since the constructor, ahead of the controls just
        // created. Taking it away and setting it again moves them behind those.
        button->SetParent(nullptr);
        button->SetParent(this);
    }
    TTagEditorManager::PlaceButtons(*this, *OkButton, *CancelButton);

    THelpFileSwap help(FixedFieldHelpFile(record.GetRecordFormat()));
    if (IsPatronField(number))
        SetCaption(GetFormMessage(this, PatronFieldEditorCaption));
    else if (uniAuthority)
        SetCaption(GetFormMessage(this, Unimarc1xxCaption));
    else
        SetCaption(GetFormMessage(this, FixedFieldEditorCaption));
    UpdateCaption();

    if (number == 997) {
        // Only the value choice: the codes go on Close.
        if (GetVisible()) Hide();
        return Choose(nullptr);
    }
    TControl* first = TTagEditorManager::FirstEditableControl(elements);
    // OK takes the focus when no control is editable or the first editable one is disabled.
    SetActiveControl(first && first->GetEnabled() ? first : static_cast<TControl*>(OkButton));
    const TModalResult result = ShowModal();
    // Any other result skips the store, and the values in the controls are dropped with them when
    // the scope ends.
    if (result == mrOk) TTagEditorManager::StoreElements(elements, &record, &tag);
    return result;
}

// A sender that is not a control becomes null, which Choose takes as a request for the first
// element.
void TFixedFieldEditor::ChoiceButtonClick(TObject* sender)
{
    Choose(dynamic_cast<TControl*>(sender));
}

// Serves both the choice buttons in the grid and the 997 path, which passes no button. An empty
// section or an unknown button gives mrNone without opening the list.
TModalResult TFixedFieldEditor::Choose(TControl* button)
{
    const TFixedFieldList& elements = *elements_;
    TFixedField* element = button ? TTagEditorManager::FindElementByButton(button, elements)
                                  : (elements.empty() ? nullptr : elements.front());
    if (!element) return mrNone;
    // Just above the button's top, at its left (the group box without one).
    const TPoint at = button ? button->ClientToScreen({0, -3}) : FixedFieldGroupBox->ClientToScreen({0, 0});
    TModalResult result = mrNone;
    // In the open grid the codes are joined without separators, up to the element's maximum, and
    // wait for the grid's OK. With the form hidden there is no such OK, so they are stored at
    // once.
    if (GetVisible()) {
        result = TFixedFieldChoiceForm::Choose(*element, at.Y, at.X, false, false);
    } else {
        result = TFixedFieldChoiceForm::Choose(*element, at.Y, at.X, true, true);
        if (result == mrOk) TTagEditorManager::StoreElements(elements, record_, tag_);
    }
    // Needed whatever the result, because clicks in the list may have changed the text before it
    // was closed.
    element->UpdateHint();
    return result;
}

}  // namespace halvex
