#pragma once
// "Serial Order Renewal": the order lines a multiple-order search found for
// renewal, one row each. Lines can be removed (the order's later lines are
// renumbered) or edited in the order line editor's renewal mode; Renew
// renews every order left, whichever rows are selected, and closes. What
// the window reaches outside itself goes through ISerialRenewalServices.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"
#include "utilities/object.h"

namespace halvex {

namespace ui {
class TAction;
class TButton;
class TMenuItem;
class TPopupMenu;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class IMultiplePORenewManager;
class IPODetailInfo;
class TConnection;
class TXarAcqzPODetail;
class TXarRecAcqzPO;

class ISerialRenewalServices : public virtual IInterface {
public:
    // The vendor's name among the institution's vendors; empty when none.
    virtual std::string VendorName(int32_t vendorId) = 0;
    // The name of an order-line status.
    virtual std::string StatusName(int32_t statusId) = 0;
    // The line's unit price in its currency.
    virtual std::string FormatPrice(const TXarAcqzPODetail& line) = 0;
    // The order line editor in its renewal mode on that line (the order's
    // vendor fetched first when it has none); closed runs when it closes.
    // False when none opened.
    virtual bool EditLine(TXarRecAcqzPO& order, TXarAcqzPODetail& line, std::function<void()> closed) = 0;
    // Every order renewed; the results are reported as they come.
    virtual void RenewOrders(const std::vector<TXarRecAcqzPO*>& orders) = 0;
    // A catalogue record by its id: use 12101 kind 3 the title, use 12104
    // kind 4 the holdings record.
    virtual void OpenRecord(int useAttribute, int32_t id, int searchKind) = 0;
};

// The program's: vendors and statuses of the connection's institution,
// the shared currency controller, the order line editor, the renewal
// manager and the titles search on the connection. It keeps copies of the
// orders, so the window does not depend on the search that found them.
class TSerialRenewalServices : public ISerialRenewalServices {
public:
    TSerialRenewalServices(TConnection* connection, std::shared_ptr<IMultiplePORenewManager> renewer);
    ~TSerialRenewalServices() override;
    // Copies kept here for the window.
    std::vector<TXarRecAcqzPO*> KeepCopies(const std::vector<TXarRecAcqzPO*>& orders);

    std::string VendorName(int32_t vendorId) override;
    std::string StatusName(int32_t statusId) override;
    std::string FormatPrice(const TXarAcqzPODetail& line) override;
    bool EditLine(TXarRecAcqzPO& order, TXarAcqzPODetail& line, std::function<void()> closed) override;
    void RenewOrders(const std::vector<TXarRecAcqzPO*>& orders) override;
    void OpenRecord(int useAttribute, int32_t id, int searchKind) override;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

class TSerialRenewBatchForm : public THalvexForm {
public:
    enum : int {
        kOrderColumn = 0,
        kLineColumn,
        kTitleColumn,
        kVendorColumn,
        kQuantityColumn,
        kPriceColumn,
        kStartColumn,
        kEndColumn,
        kStatusColumn,
    };

    explicit TSerialRenewBatchForm(ui::TComponent* owner);
    ~TSerialRenewBatchForm() override;

    // Opened by the multiple-order search with what it found: the orders
    // (not owned) and one (order number, line) entry per row.
    static TSerialRenewBatchForm* ShowSerialRenewBatch(const std::vector<TXarRecAcqzPO*>& orders,
                                                       std::vector<std::shared_ptr<IPODetailInfo>> lineInfos,
                                                       std::shared_ptr<ISerialRenewalServices> services);
    // The program's seam: the window over copies of the orders.
    static TSerialRenewBatchForm* ShowForConnection(TConnection* connection, const std::vector<TXarRecAcqzPO*>& orders,
                                                    const std::vector<std::shared_ptr<IPODetailInfo>>& lineInfos,
                                                    std::shared_ptr<IMultiplePORenewManager> renewer);

    int GetRowCount() const { return static_cast<int>(rows_.size()); }
    std::string GetCellText(int row, int column);
    const std::vector<TXarRecAcqzPO*>& GetOrders() const { return orders_; }
    const std::vector<std::shared_ptr<IPODetailInfo>>& GetLineInfos() const { return lineInfos_; }
    void SelectRows(const std::vector<int>& rows);
    void UpdateActions();

    void EditActionExecute();
    void LineEditorClosed();
    void RemovePOActionExecute();
    void RenewActionExecute();
    void BibRecordActionExecute();
    void HoldingsRecordActionExecute();

    ui::TStringTree* RenewalTree;
    ui::TButton* EditButton;
    ui::TButton* RemoveButton;
    ui::TButton* CancelButton;
    ui::TButton* RenewButton;
    ui::TAction* EditAction;
    ui::TAction* RemovePOAction;
    ui::TAction* CancelAction;
    ui::TAction* RenewAction;
    ui::TAction* BibRecordAction;
    ui::TAction* HoldingsRecordAction;
    ui::TPopupMenu* RenewalPopup;

private:
    struct TRow {
        std::string OrderId;
        int32_t LineNumber = -1;
        TXarAcqzPODetail* Line = nullptr;
    };
    void Start(const std::vector<TXarRecAcqzPO*>& orders, std::vector<std::shared_ptr<IPODetailInfo>> lineInfos,
               std::shared_ptr<ISerialRenewalServices> services);
    void InitRow(int row);
    TXarRecAcqzPO* OrderOf(const std::string& orderId) const;
    std::vector<int> SelectedRows() const;
    TXarAcqzPODetail* SingleSelectedLine() const;

    std::vector<TXarRecAcqzPO*> orders_;
    std::vector<std::shared_ptr<IPODetailInfo>> lineInfos_;
    std::shared_ptr<ISerialRenewalServices> services_;
    std::vector<TRow> rows_;
    int editedRow_ = -1;
};

}  // namespace halvex
