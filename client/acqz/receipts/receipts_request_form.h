#pragma once
// The entry to receiving: an order number (or id) is looked up among the
// receipts and the order's receipt opened in "Receipts" to add and update
// receipts or only to view them; mode 4 prints all of the order's receipts.
//
// The search by number never asks for the lock: several receipts may
// answer it. In add/update mode only the receipt that opens is fetched
// again, by its order id, with the lock.
//
// A window driven by RequestByPOId or OpenForPrint is never shown; it
// closes itself also when the search fails, finds nothing or the choice of
// several is cancelled.

#include <cstdint>
#include <optional>
#include <string>

#include "client/shell/halvex_form.h"

namespace halvex {

class TConnection;
class TMessageString;
class TXarRecAcqzReceipt;
struct TWindowRequest;
namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

class TAcqzReceiptsRequestForm : public THalvexForm {
public:
    enum : int { kAddUpdate = 0, kView = 1, kNone = 3, kPrint = 4 };
    static constexpr int kSearchCount = 100;
    static constexpr int kUseOrderNumber = 5003;
    static constexpr int kUseOrderId = 5012;

    explicit TAcqzReceiptsRequestForm(ui::TComponent* owner);

    // The module's "Add/Update..." and "View..." receipt actions.
    static void RegisterWindow();
    // Made owned by the application and bound to the current connection.
    static void OpenForPrint(const std::string& poNumber);
    // A new request window in the mode, shown (the menu's and "Repeat This
    // Function"'s road).
    static TAcqzReceiptsRequestForm* OpenRequest(TConnection* connection, int mode);
    // Made owned by the application, bound to the connection and driven.
    static void OpenByPOId(TConnection* connection, const std::string& poIdText, int mode, int lineFilter);

    void SetMode(int mode);
    void RequestByPOId(const std::string& poIdText, int mode, int lineFilter);
    void RequestBtnClick();

    int Mode = kNone;
    int LineFilter = -1;
    std::optional<int32_t> VoucherStatusId;

    ui::TLabel* OrderNumberLabel;
    ui::TEdit* POIdEdit;
    ui::TButton* RequestBtn;
    ui::TButton* CancelBtn;
    TMessageString* ReceiptsExist;

protected:
    void BeforeShow() override;

private:
    std::string UnitText(const char* key, const char* english) const;
    void RequestWithUse(int use);
    // Closes a window that was never shown (a driven one).
    void EndUnshown();
    void LookUpVoucherStatus(const TXarRecAcqzReceipt& receipt);
    void HandOn(TXarRecAcqzReceipt& receipt);

    bool driven_ = false;
};

}  // namespace halvex
