/*
 * Builds and runs a dialog with one edit box for each value of TLoansPagesSetupRegistryInterface.
 * The list of values drives everything: the constructor makes the boxes in its order, and loading,
 * saving and lookup then pair box and value by index. The constructor leaves the boxes empty, so
 * FormCreate has to run before the form is shown. Edited texts stay in the boxes until Save writes
 * them back.
 */
#include "client/circ/setup/loan_page_setup.h"

#include <memory>
#include <string>

#include "platform/ui/std_ctrls.h"
#include "utilities/settings/loan_pages_setup_registry.h"

namespace halvex {

using namespace ui;

namespace {

// The edit box of each value, in the values' order.
constexpr const char* kEditNames[] = {
    "PatronNameEdit",       "AuthorEdit",         "TitleEdit",
    "CallNumberEdit",       "SecondCallNumberEdit", "ItemBarcodeEdit",
    "CopyNumberEdit",       "EditionEdit",        "BibIDEdit",
    "UnitsEdit",            "ShelfLocationEdit",  "PickupLocationEdit",
    "NonParameterizedShelfLocationEdit", "RequestDateEdit", "CollectionCodeEdit",
    "CopiesEdit",           "AccessionNumberEdit", "GroupRequestEdit",
    "ItemClassEdit",
};

}  // namespace

// kEditNames is indexed by the position of a value, so it needs a name for every value, in the
// same order. A value added in the middle of the list needs its edit name at the same place, or
// the later boxes get the wrong names.
TLoanPageSetupForm::TLoanPageSetupForm(TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("LoanPageSetupForm");
    SetCaption("Loans/Pages Setup");
    SetHelpContext(2250);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    const auto& values = TLoansPagesSetupRegistryInterface::Values();
    auto& column = SetColumnLayout();
    auto& columns = column.AddRow();
    TFormLayout* left = &columns.AddForm();
    TFormLayout* right = &columns.AddForm();
    // The first half of the values, rounded up, goes to the left column: with 19 values the limit
    // is (19 + 1) / 2 = 10, so 0 to 9 stand left and 10 to 18 right.
    for (size_t i = 0; i < values.size(); ++i) {
        // A copy, so trimming the trailing spaces changes only the caption and not the default
        // label itself.
        std::string caption = values[i].DefaultLabel;
        while (!caption.empty() && caption.back() == ' ') caption.pop_back();
        auto* label = new TLabel(this);
        label->SetName(std::string(kEditNames[i]) + "Label");
        label->SetCaption(caption);
        auto* edit = new TEdit(this);
        edit->SetName(kEditNames[i]);
        edit->SetMinSize(170, 0);
        label->SetFocusControl(edit);
        (i < (values.size() + 1) / 2 ? left : right)->AddRow(label, edit);
        Edits.push_back(edit);
    }
    NoteLabel = new TLabel(this);
    NoteLabel->SetName("NoteLabel");
    NoteLabel->SetCaption("(Only named fields will be printed.)");
    column.Add(NoteLabel);
    SaveButton = new TButton(this);
    SaveButton->SetName("SaveButton");
    SaveButton->SetCaption("&Save");
    SaveButton->SetDefault(true);
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    auto& buttons = column.AddRow();
    buttons.AddStretch(1);
    buttons.Add(SaveButton);
    buttons.Add(CancelButton);

    // Save has no modal result of its own, unlike Cancel: the dialog closes only after the labels
    // are written, and stays open if writing throws.
    SaveButton->OnClick = [this](halvex::TObject*) {
        SaveButtonClick();
        SetModalResult(mrOk);
    };
}

// The name must match exactly, including case.
TEdit* TLoanPageSetupForm::EditOf(const std::string& value) const
{
    const auto& values = TLoansPagesSetupRegistryInterface::Values();
    for (size_t i = 0; i < values.size() && i < Edits.size(); ++i)
        if (value == values[i].Name) return Edits[i];
    return nullptr;
}

void TLoanPageSetupForm::FormCreate()
{
    const TLoansPagesSetupRegistryInterface settings;
    const auto& values = TLoansPagesSetupRegistryInterface::Values();
    for (size_t i = 0; i < values.size(); ++i) Edits[i]->SetText(settings.GetLabel(values[i].Name));
    if (!Edits.empty()) SetActiveControl(Edits.front());
}

// Writes every label, changed or not; a box the user emptied is stored as an empty text.
void TLoanPageSetupForm::SaveButtonClick()
{
    TLoansPagesSetupRegistryInterface settings;
    const auto& values = TLoansPagesSetupRegistryInterface::Values();
    for (size_t i = 0; i < values.size(); ++i) settings.SetLabel(values[i].Name, Edits[i]->GetText());
}

void ShowLoanPageSetup()
{
    auto* form = Create<TLoanPageSetupForm>(&Application());
    // Declared before FormCreate runs, so the form is freed even when loading the labels throws.
    struct TFree {
        TLoanPageSetupForm* Form;
        ~TFree() { TComponent::Free(Form); }
    } release{form};
    form->FormCreate();
    form->ShowModal();
}

}  // namespace halvex
