#pragma once
// "Canceled Orders Summary": one row per order line a bulk cancel asked
// for, its status and why it failed, sorted by any column; its pop-up
// opens the order for cancelling and the requestors' patron records.

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TMenuItem;
class TPopupMenu;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TMessageString;

class TCancelOrdersSummaryForm : public THalvexForm {
public:
    enum : int { kColPOId = 0, kColLine, kColQuantity, kColStatus, kColBibRequestor, kColPurchaseRequestor, kColError };

    explicit TCancelOrdersSummaryForm(ui::TComponent* owner);
    ~TCancelOrdersSummaryForm() override;

    // A new window (owner: owner) over the results, shown.
    static TCancelOrdersSummaryForm* ShowResults(TConnection* connection, std::vector<IPurchaseOrderCancelPtr> results,
                                                 ui::TComponent* owner);
    void SetResults(std::vector<IPurchaseOrderCancelPtr> results);

    void CurrentPOTreeHeaderClick(int column);
    int CurrentPOTreeCompareNodes(const IPurchaseOrderCancel& a, const IPurchaseOrderCancel& b, int column) const;
    void CancelPopupMenuPopup();
    void CancelActionExecute();
    void PatronActionExecute();
    void PatronPRActionExecute();

    // The result of a row; nullptr outside.
    IPurchaseOrderCancel* ResultOf(ui::TVirtualNode* node) const;
    std::string CellText(const IPurchaseOrderCancel& result, int column) const;

    ui::TStringTree* CurrentPOTree;
    ui::TButton* CloseBtn;
    ui::TPopupMenu* CancelPopupMenu;
    ui::TMenuItem* WhatsThisMenuItem;
    ui::TAction* CancelAction;
    ui::TAction* PatronAction;
    ui::TAction* PatronPRAction;
    TMessageString* StatusSuccess;
    TMessageString* StatusFailure;

private:
    IPurchaseOrderCancel* FirstSelected() const;

    std::vector<IPurchaseOrderCancelPtr> results_;
    int sortColumn_ = -1;
    bool descending_ = false;
};

}  // namespace halvex
