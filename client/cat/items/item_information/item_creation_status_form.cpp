/*
 * Shows the progress of a series of saves that is driven from outside. The opener names the
 * current record with SetRecordNumber before a save and asks Cancelled() after it; ShowSaveError
 * and ShowSavedBeforeCancel end the series by switching Cancel off and Ok on. The form frees
 * itself when closed, so its pointer must not be used after Close.
 */
#include "client/cat/items/item_information/item_creation_status_form.h"

#include "client/cat/items/item_update_services.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {

using namespace ui;

namespace {
std::string CreationText(const char* key, const char* fallback)
{
    return ItemUpdateText("TItemCreationStatusForm", key, fallback);
}
}  // namespace

TItemCreationStatusForm::TItemCreationStatusForm(TComponent* owner) : THalvexForm(owner)
{
    SetName("ItemCreationStatusForm");
    SetCaption("Item Creation Status");
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetPosition(TPosition::poScreenCenter);
    OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };

    SavingRecordLabel = new TLabel(this);
    SavingRecordLabel->SetName("SavingRecordLabel");
    SavingRecordLabel->SetMinSize(260, 0);
    OkBtn = new TButton(this);
    OkBtn->SetName("OkBtn");
    OkBtn->SetCaption("Ok");
    // Ok stays off while saving runs and is enabled by the two closing messages.
    OkBtn->SetEnabled(false);
    OkBtn->SetDefault(true);
    OkBtn->OnClick = [this](TObject*) { Close(); };
    CancelBtn = new TButton(this);
    CancelBtn->SetName("CancelBtn");
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    // Cancel just raises a flag and interrupts nothing. The saving loop must let window messages
    // through, or the click never arrives, and must then ask Cancelled(). Nothing here lowers the
    // flag again, so a new series needs a new form.
    CancelBtn->OnClick = [this](TObject*) { cancelled_ = true; };

    auto& column = SetColumnLayout();
    column.Add(SavingRecordLabel);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(OkBtn);
    buttons.Add(CancelBtn);
}

void TItemCreationStatusForm::SetRecordNumber(int number)
{
    number_ = number;
    SavingRecordLabel->SetCaption(CreationText("SavingRecord", "Saving Record") + " " + std::to_string(number));
}

void TItemCreationStatusForm::ShowSaveError()
{
    SavingRecordLabel->SetCaption(CreationText("SaveError", "Due to error, could not save record") + " " +
                                  std::to_string(number_));
    OkBtn->SetEnabled(true);
    CancelBtn->SetEnabled(false);
}

void TItemCreationStatusForm::ShowSavedBeforeCancel()
{
    SavingRecordLabel->SetCaption(std::to_string(number_) + " " +
                                  CreationText("SavedBeforeCancel", "records saved before cancel."));
    OkBtn->SetEnabled(true);
    CancelBtn->SetEnabled(false);
}

}  // namespace halvex
