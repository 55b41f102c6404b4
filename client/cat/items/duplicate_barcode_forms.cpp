/*
 * Lets the user pick one of several candidates that share a barcode. The base form builds the
 * controls and handles selection and OK, while the two derived forms add their columns, fill the
 * rows and turn a row back into an identifier. The caller makes the form, passes the record to
 * SetRecord, shows the form modally and then reads the chosen identifier. Rows carry no identifier
 * themselves: the row index is the link to the record's candidates.
 */
#include "client/cat/items/duplicate_barcode_forms.h"

#include "client/cat/items/dialog_buttons.h"
#include "client/cat/items/duplicate_barcode_records.h"
#include "client/cat/items/item_update_services.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

// The list stays empty here, because FillList is virtual and belongs to the derived class, whose
// constructor has yet to add the columns. SetRecord fills it later.
TDuplicateChoiceForm::TDuplicateChoiceForm(TComponent* owner, const char* name, const char* caption,
                                           const char* instruction, const char* selectMessage)
    : THalvexForm(owner), selectMessage_(selectMessage)
{
    SetName(name);
    SetCaption(caption);
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);

    InstructionLabel = new TLabel(this);
    InstructionLabel->SetName("InstructionLabel");
    InstructionLabel->SetCaption(instruction);
    CandidateList = new TListView(this);
    CandidateList->SetName("CandidateList");
    CandidateList->SetRowSelect(true);
    CandidateList->SetReadOnly(true);
    CandidateList->SetMinSize(460, 120);
    // A click and the arrow keys alike: OK follows the selection.
    CandidateList->OnSelectionChange = [this](TObject*) { UpdateOkButton(); };
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetDefault(true);
    // Nothing is selected at first, so OK, which is also the default button for Enter, starts
    // disabled.
    OkButton->SetEnabled(false);
    OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
    CancelButton = NewCancelButton(this);

    auto& column = SetColumnLayout();
    column.Add(InstructionLabel);
    column.Add(CandidateList, 1);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkButton);
    buttons.Add(CancelButton);
    SetActiveControl(CandidateList);
}

void TDuplicateChoiceForm::SetRecord(TDuplicateBarcodeRecord* record)
{
    // The pointer is kept, not just read: IdentifierAt goes back to the record when OK is pressed,
    // so the record must live until the choice is made. Null leaves the list empty.
    record_ = record;
    CandidateList->GetItems().Clear();
    if (record_) FillList(*record_);
    // No row is preselected, so the user has to make a deliberate choice.
    if (CandidateList->GetItems().GetCount() > 0) CandidateList->SetItemIndex(-1);
    UpdateOkButton();
}

void TDuplicateChoiceForm::UpdateOkButton() { OkButton->SetEnabled(CandidateList->GetSelCount() > 0); }

void TDuplicateChoiceForm::OkButtonClick()
{
    // The focused row comes first and the selected one is the fallback. With neither, a message is
    // shown and the dialog stays open.
    TListItem* focused = CandidateList->GetItemFocused();
    if (!focused) focused = CandidateList->GetSelected();
    if (!focused) {
        MessageDlg(ItemUpdateText(ClassName().c_str(), "SelectBarcode", selectMessage_.c_str()),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The identifier is stored before the modal result is set, so the caller can read it once
    // ShowModal has returned mrOk.
    chosen_ = IdentifierAt(focused->GetIndex());
    SetModalResult(mrOk);
}

TDuplicateBarcodeForm::TDuplicateBarcodeForm(TComponent* owner)
    : TDuplicateChoiceForm(owner, "DuplicateBarcodeForm", "Duplicate Patron",
                           "More than one patron is associated with this barcode.  Select one of the following:",
                           "You must select a Patron.")
{
    CandidateList->AddColumn("Patron Name", 260);
    CandidateList->AddColumn("Institution", 180);
}

void TDuplicateBarcodeForm::FillList(TDuplicateBarcodeRecord& record)
{
    // Rows are added in iterator order without skipping or sorting. IdentifierAt depends on this,
    // since it takes the row index as the candidate's position.
    for (TDuplicatePatronIterator it = record.GetPatronIterator(); !it.IsDone(); it.Next()) {
        TListItem* row = CandidateList->GetItems().Add();
        row->SetCaption(it.Current().GetName());
        row->GetSubItems().Add(it.Current().GetInstitution());
    }
}

std::string TDuplicateBarcodeForm::IdentifierAt(int row)
{
    // Takes a fresh iterator and steps to the row: row 2 skips two candidates and reads the third.
    // A row past the end gives an empty identifier.
    TDuplicatePatronIterator it = record_->GetPatronIterator();
    it.Skip(row);
    return it.IsDone() ? "" : it.Current().GetIdentifier();
}

TDuplicateItemForm::TDuplicateItemForm(TComponent* owner)
    : TDuplicateChoiceForm(owner, "DuplicateItemForm", "Duplicate Item Barcodes",
                           "More than one item is associated with this barcode.  Select one of the following:",
                           "You must select an item.")
{
    CandidateList->AddColumn("Title", 220);
    CandidateList->AddColumn("Call Number", 140);
    CandidateList->AddColumn("Institution", 120);
}

void TDuplicateItemForm::FillList(TDuplicateBarcodeRecord& record)
{
    // As with patrons, row order must stay the candidates' order; sorting the list would make OK
    // return another item's identifier.
    for (TDuplicateItemIterator it = record.GetItemIterator(); !it.IsDone(); it.Next()) {
        TListItem* row = CandidateList->GetItems().Add();
        row->SetCaption(it.Current().GetTitle());
        row->GetSubItems().Add(it.Current().GetCallNumber());
        row->GetSubItems().Add(it.Current().GetInstitution());
    }
}

std::string TDuplicateItemForm::IdentifierAt(int row)
{
    TDuplicateItemIterator it = record_->GetItemIterator();
    it.Skip(row);
    return it.IsDone() ? "" : it.Current().GetIdentifier();
}

}  // namespace halvex
