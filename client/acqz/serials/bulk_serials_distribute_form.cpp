/*
 * Builds a small modal dialog that asks for one number, checks it and passes it to a handler.
 * ShowDistribute creates the form, gives it the handler and blocks until one of the two buttons
 * sets a modal result. Cancel sets its result directly, while Distribute goes through
 * DistributeBtnClick, which calls the handler before it closes the window.
 */
#include "client/acqz/serials/bulk_serials_distribute_form.h"

#include <memory>
#include <string>

#include "client/acqz/shared/acq_form_controls.h"
#include "client/serials/serials_chrono_utils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {


TBulkSerialsDistributeForm::TBulkSerialsDistributeForm(ui::TComponent* owner) : THalvexForm(owner)
{
    SetUniqueName("BulkSerialsDistributeForm");
    SetCaption("Quantity");
    SetPosition(ui::TPosition::poScreenCenter);
    SetBorderStyle(ui::TFormBorderStyle::bsDialog);
    QuantityEdit = new ui::TEdit(this);
    QuantityEdit->SetName("QuantityEdit");
    QuantityEdit->SetHelpContext(3712);
    QuantityLabel = new ui::TLabel(this);
    QuantityLabel->SetName("QuantityLabel");
    QuantityLabel->SetCaption("Quantity per Issue");
    QuantityLabel->SetFocusControl(QuantityEdit);
    DistributeBtn = acq_controls::Button(this, "DistributeBtn", "Distribute", 3713);
    DistributeBtn->SetDefault(true);
    DistributeBtn->OnClick = [this](ui::TObject*) { DistributeBtnClick(); };
    CancelBtn = acq_controls::Button(this, "CancelBtn", "Cancel", 59);
    CancelBtn->SetCancel(true);
    CancelBtn->OnClick = [this](ui::TObject*) { SetModalResult(ui::mrCancel); };
    auto& column = SetColumnLayout();
    auto& row = column.AddRow();
    row.Add(QuantityLabel);
    row.Add(QuantityEdit);
    auto& buttons = column.AddRow();
    buttons.AddStretch();
    buttons.Add(DistributeBtn);
    buttons.Add(CancelBtn);
    SetActiveControl(QuantityEdit);
}

ui::TModalResult TBulkSerialsDistributeForm::ShowDistribute(IQelBulkSerialsDistributeHandler& handler)
{
    // The unique_ptr destroys the form on return, once ShowModal has given its result, so the
    // handler only has to outlive this call.
    auto form = std::make_unique<TBulkSerialsDistributeForm>(&ui::Application());
    form->SetHandler(&handler);
    return form->ShowModal();
}

void TBulkSerialsDistributeForm::DistributeBtnClick()
{
    // A box that holds no whole number would go out as -1 copies: ask again.
    long long quantity = 0;
    // The range test runs on the long long, so the cast to int below can't lose digits: " 12 "
    // passes as 12, while 1000 is refused.
    if (!ReadSerialsInteger(TrimSerialsText(QuantityEdit->GetText()), quantity) || quantity < 1 ||
        quantity > kMaximumQuantity) {
        ui::MessageDlg("Please enter a whole number of copies from 1 to " + std::to_string(kMaximumQuantity) + ".",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        if (QuantityEdit->CanFocus()) QuantityEdit->SetFocus();
        // Leaving here keeps the modal result unset, so the window stays open with the typed text.
        return;
    }
    if (handler_) handler_->Distribute(static_cast<int>(quantity));
    SetModalResult(ui::mrOk);
}

}  // namespace halvex
