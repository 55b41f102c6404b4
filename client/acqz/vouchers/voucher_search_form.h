#pragma once
// "Voucher Search": saved vouchers found by voucher id, invoice number,
// accession number, vendors and a create-date range (in the customer
// database mode also by status and the embassy fiscal year and month). The
// vouchers found are listed in a sortable tree, the focused one's details
// beside it; a double click opens it in "View Voucher Request". The search
// runs on the window's own connection.
//
// A vendor or status box checked with nothing selected adds no condition.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/payments/voucher_search_filters.h"
#include "client/shell/halvex_form.h"
#include "utilities/typed_list.h"

namespace halvex {

class TAcqzStatuses;
class TMessageString;
class TXarRecAcqzVoucher;
namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TLabel;
class TListBox;
class TListView;
class TStringTree;
}  // namespace ui

class TVoucherSearchForm : public THalvexForm {
public:
    explicit TVoucherSearchForm(ui::TComponent* owner);
    ~TVoucherSearchForm() override;

    // The module's "Search Vouchers" (one window at a time).
    static void RegisterWindow();

    void FormCreate();
    void FillVendorList();
    void UseVendorCheckBoxClick();
    void UseVoucherStatusCheckBoxClick();
    void UseCreateDateCheckBoxClick();
    bool CheckFilters();
    void SearchButtonClick();
    std::string VoucherTreeText(const TXarRecAcqzVoucher* voucher, int column) const;
    int CompareVouchers(const TXarRecAcqzVoucher* a, const TXarRecAcqzVoucher* b, int column) const;
    void ShowVoucherDetails();
    void VoucherTreeColumnDblClick();

    const IVoucherSearchFiltersManagerPtr& GetFiltersManager() const { return FiltersManager; }
    // The focused node's voucher; nullptr when none.
    const TXarRecAcqzVoucher* FocusedVoucher() const;

    ui::TGroupBox* FiltersGroupBox;
    ui::TEdit* VoucherIdEdit;
    ui::TEdit* AccessionNumberEdit;
    ui::TEdit* InvoiceNumberEdit;
    ui::TLabel* EmbassyDateLabel;
    ui::TEdit* EmbassyDateEdit;
    ui::TCheckBox* UseVendorCheckBox;
    ui::TListBox* VendorListBox;
    ui::TCheckBox* UseCreateDateCheckBox;
    ui::TDateTimePicker* CreateStartDateTimePicker;
    ui::TDateTimePicker* CreateStopDateTimePicker;
    ui::TCheckBox* UseVoucherStatusCheckBox;
    ui::TListBox* StatusListBox;
    ui::TButton* SearchButton;
    ui::TButton* CancelButton;
    ui::TStringTree* VoucherTree;
    ui::TListView* VoucherDetailsView;

private:
    void RunSearch();
    void AddDetail(const std::string& label, const std::string& value);

    IListPtr Vendors;
    std::unique_ptr<TAcqzStatuses> Statuses;
    IVoucherSearchFiltersManagerPtr FiltersManager;
    bool SAPMode = false;
    int32_t Institution = -1;
    bool descending_ = false;
};

}  // namespace halvex
