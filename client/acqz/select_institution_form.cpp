/*
 * Lists the institutions behind the user's accessible locations and lets the user pick one as the
 * target of a vendor copy. Locations are turned into institutions, sorted, stripped of duplicates
 * and put in a combo box, with their ids kept in a parallel vector. OK turns the selected position
 * back into an id through that vector and closes the window, while a refused OK leaves it open.
 * The form must be set up before it is shown; the static chooser does both and then frees it.
 */
#include "client/acqz/select_institution_form.h"

#include "client/organisation/consortium_locations.h"
#include "client/organisation/institutions.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/language/message_string.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

using namespace ui;

// An item that is not a location adds nothing. The answer is true in either case.
bool TAppendInstitution::Execute(const std::shared_ptr<IInterface>& item)
{
    if (const auto location = Supports<ILocation>(item))
        institutions_->Append(TInstitutionFactory::CreateInstitution(location->GetInstitutionId()));
    return true;
}

// The created institutions carry just a number, so a caller that wants names has to look them up,
// as Setup does.
IListPtr AccessibleLocationInstitutions(IParameterSource* connection)
{
    IListPtr institutions = TStdTypedListFactory::CreateList<IInstitution>();
    const IListPtr locations = TConsortiumLocationManager::Create(connection)->GetAccessibleLocations();
    ForEach(locations->BeginIterator(), locations->EndIterator(), std::make_shared<TAppendInstitution>(institutions));
    // Sorting brings equal institutions together so that Unique can drop the repeats, and
    // EraseRange cuts off the leftover tail. Locations of institutions 1, 2, 1 become 1, 1, 2 and
    // then 1, 2.
    TInstitutionLess less;
    Sort(institutions->BeginIterator(), institutions->EndIterator(), less);
    TInstitutionEqual equal;
    institutions->EraseRange(Unique(institutions->BeginIterator(), institutions->EndIterator(), equal),
                             institutions->EndIterator());
    return institutions;
}

TSelectInstitutionForm::TSelectInstitutionForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("SelectInstitutionForm");
    SetCaption("Select Institution To Copy To");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    InstructionLabel = new TLabel(this);
    InstructionLabel->SetName("InstructionLabel");
    InstructionLabel->SetCaption("Copy Vendor: ");
    ToInstitutionLabel = new TLabel(this);
    ToInstitutionLabel->SetName("ToInstitutionLabel");
    ToInstitutionLabel->SetCaption("To Institution:");
    InstitutionComboBox = new TComboBox(this);
    InstitutionComboBox->SetName("InstitutionComboBox");
    // A drop-down list takes no free text, so the selection is either a listed institution or
    // none.
    InstitutionComboBox->SetStyle(TComboBoxStyle::csDropDownList);
    InstitutionComboBox->SetMinSize(280, 0);
    ToInstitutionLabel->SetFocusControl(InstitutionComboBox);
    OKButton = new TButton(this);
    OKButton->SetName("OKButton");
    OKButton->SetCaption("OK");
    OKButton->SetDefault(true);
    // OK has no modal result of its own, unlike Cancel below, because the handler must be able to
    // refuse and keep the window open.
    OKButton->OnClick = [this](TObject*) { OKButtonClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);
    DeplicateInstitution = new TMessageString(
        this, "DeplicateInstitution",
        "You are about to copy this vendor to the same Institution.  Do you really want to do this?");
    SelectInstitution =
        new TMessageString(this, "SelectInstitution", "You must select and Institution before saving.");
    CopyVendor = new TMessageString(this, "CopyVendor", "Copy Vendor: ");

    auto& column = SetColumnLayout();
    column.Add(InstructionLabel);
    column.Add(ToInstitutionLabel);
    column.Add(InstitutionComboBox);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OKButton);
    buttons.Add(CancelButton);
}

void TSelectInstitutionForm::Setup(IParameterSource* connection, const std::string& vendorName,
                                   int32_t vendorInstitution, int32_t connectionInstitution)
{
    vendorInstitution_ = vendorInstitution;
    // Forgets an earlier choice, so a form that is set up again answers -1 until the next accepted
    // OK.
    chosen_ = -1;
    InstructionLabel->SetCaption(GetFormMessage(this, CopyVendor) + vendorName);
    IListPtr institutions = TStdTypedListFactory::CreateList<IInstitution>();
    const IListPtr locations = TConsortiumLocationManager::Create(connection)->GetAccessibleLocations();
    ForEach(locations->BeginIterator(), locations->EndIterator(), std::make_shared<TAppendInstitution>(institutions));
    TInstitutionLess less;
    Sort(institutions->BeginIterator(), institutions->EndIterator(), less);
    TInstitutionEqual equal;
    institutions->EraseRange(Unique(institutions->BeginIterator(), institutions->EndIterator(), equal),
                             institutions->EndIterator());
    // The names come from the connection's institution table, since the listed institutions hold
    // only ids.
    const TInstitutions names(connection);
    TStrings& items = InstitutionComboBox->GetItems();
    items.Clear();
    // Cleared and filled together with the items, so position i means the same institution in
    // both. OKButtonClick depends on this.
    ids_.clear();
    for (const auto& institution : ListItems<IInstitution>(institutions)) {
        ids_.push_back(institution->GetId());
        items.AddObject(names.FindInstitution(institution->GetId()).Name, IdObject(institution->GetId()));
    }
    // Stays -1, which selects nothing, when the connection's institution is not listed. With ids 1
    // and 2, institution 2 gives position 1 and institution 7 gives -1. The ids are unique, so at
    // most one matches.
    int selected = -1;
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == connectionInstitution) selected = static_cast<int>(i);
    InstitutionComboBox->SetItemIndex(selected);
    SetActiveControl(InstitutionComboBox);
}

void TSelectInstitutionForm::OKButtonClick()
{
    const int index = InstitutionComboBox->GetItemIndex();
    // Covers the empty selection, and keeps the lookup below within ids_.
    if (index < 0 || index >= static_cast<int>(ids_.size())) {
        MessageDlg(GetFormMessage(this, SelectInstitution), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const int32_t id = ids_[static_cast<size_t>(index)];
    // The question is asked only when the target is the vendor's own institution. Any answer but
    // Yes returns before chosen_ or the modal result is set, so the user can pick again.
    if (id == vendorInstitution_ &&
        MessageDlg(GetFormMessage(this, DeplicateInstitution), TMsgDlgType::mtWarning, mbYesNoCancel) != mrYes)
        return;
    chosen_ = id;
    // A modal result other than mrNone is what ends ShowModal, so the id is stored first.
    SetModalResult(mrOk);
}

int32_t TSelectInstitutionForm::ChooseInstitution(IParameterSource* connection, const std::string& vendorName,
                                                  int32_t vendorInstitution, int32_t connectionInstitution)
{
    auto* form = ui::Create<TSelectInstitutionForm>(&Application());
    // Frees the form on every way out, an exception included. The destructor runs after the return
    // expression is evaluated, so the chosen id is read while the form still exists.
    struct TFree {
        TComponent* form;
        ~TFree() { TComponent::Free(form); }
    } freeing{form};
    form->Setup(connection, vendorName, vendorInstitution, connectionInstitution);
    return form->ShowModal() == mrOk ? form->GetInstitutionId() : -1;
}

}  // namespace halvex
