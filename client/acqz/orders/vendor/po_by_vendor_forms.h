#pragma once
// A vendor's purchase orders: "PO By Vendor Request Form" asks for the
// vendor and optional limits (an order status, a range of one of five
// dates) and searches the orders; "PO By Vendor" pages through what it
// found, 30 orders at a time, and opens an order in the order request
// window on a double click or Enter.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TGroupBox;
class TLabel;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TAcqzStatuses;
class TMessageString;
class TOvelComboBox;
class TXarRecAcqzPO;

// The date types in the chooser's order and their use attributes.
int POByVendorDateUse(int dateType);

class TPOByVendorRequestForm : public THalvexForm {
public:
    explicit TPOByVendorRequestForm(ui::TComponent* owner);
    ~TPOByVendorRequestForm() override;

    // "Search By Vendor": a window on the current connection.
    static void RegisterWindow();
    static TPOByVendorRequestForm* Open(TConnection* connection);

    void FormCreate();
    void ByDateCheckBoxClick();
    void SearchButtonClick();
    // The search the window's choices make (not run).
    TAPISearchPtr BuildSearch();

    TOvelComboBox* VendorCombo;
    ui::TComboBox* StatusCombo;
    ui::TGroupBox* DateGroupBox;
    ui::TCheckBox* ByDateCheckBox;
    ui::TLabel* DateTypeLabel;
    ui::TComboBox* DateTypeCombo;
    ui::TLabel* StartDateLabel;
    ui::TDateTimePicker* StartDatePicker;
    ui::TLabel* StopDateLabel;
    ui::TDateTimePicker* StopDatePicker;
    ui::TButton* SearchButton;
    ui::TButton* CancelButton;
    TMessageString* All;

private:
    std::unique_ptr<TAcqzStatuses> statuses_;
    std::vector<int32_t> vendorIds_;
    int32_t vendorId_ = -1;
    bool focusedOnce_ = false;
};

class TPOByVendorForm : public THalvexForm {
public:
    enum : int { kColId = 0, kColLines, kColOrderedBy, kColDate, kColCurrency, kColTotal, kColStates };

    explicit TPOByVendorForm(ui::TComponent* owner);
    ~TPOByVendorForm() override;

    // A new list window (owner: the application) over the search's hits.
    static TPOByVendorForm* ShowOrders(TConnection* connection, int32_t vendorId, TAPISearchPtr search);

    // The order of a row, fetched with the next 30 when it is not there yet.
    TXarRecAcqzPO* OrderOfRow(int row);
    std::string CellText(int row, int column);
    // 2 (update) when the order's last state is Needs Approval or Approved,
    // else 1 (view).
    static int OpenModeOf(const TXarRecAcqzPO& order);
    std::string StatesText(const TXarRecAcqzPO& order) const;
    void POSearchRecordTreeColumnDblClick();
    const TAPISearch* GetSearch() const { return search_.get(); }

    ui::TStringTree* POSearchRecordTree;
    ui::TButton* CloseButton;

private:
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    int32_t vendorId_ = -1;
    bool fetching_ = false;
    std::string designCaption_;
};

}  // namespace halvex
