#pragma once
// "Quantity": how many copies of each ticked issue the bulk serials window
// distributes. The window only reads the number; the customer's
// distribution handler sends it.

#include "client/shell/halvex_form.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

// The customer's distribution handler: receives the quantity per issue.
class IQelBulkSerialsDistributeHandler : public virtual IInterface {
public:
    virtual void Distribute(int quantity) = 0;
};

class TBulkSerialsDistributeForm : public THalvexForm {
public:
    // The most copies of one issue a single distribution makes.
    static constexpr int kMaximumQuantity = 999;

    explicit TBulkSerialsDistributeForm(ui::TComponent* owner);

    // Shows the window modally; Distribute hands the quantity to handler.
    static ui::TModalResult ShowDistribute(IQelBulkSerialsDistributeHandler& handler);
    void SetHandler(IQelBulkSerialsDistributeHandler* handler) { handler_ = handler; }

    void DistributeBtnClick();

    ui::TLabel* QuantityLabel;
    ui::TEdit* QuantityEdit;
    ui::TButton* DistributeBtn;
    ui::TButton* CancelBtn;

private:
    IQelBulkSerialsDistributeHandler* handler_ = nullptr;
};

}  // namespace halvex
