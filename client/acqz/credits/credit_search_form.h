#pragma once
// "Credit Search": credits found by number, order number, status, vendor,
// create date and expiration date, listed in a sortable tree with the
// selected credit's details; a double click (or Enter) opens the credit in
// the "Credit" window, for viewing when its status is 9 or 5.

#include <cstdint>
#include <string>
#include <vector>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/credits/credit_search_filters.h"
#include "client/shell/halvex_form.h"
#include "utilities/typed_list.h"

namespace halvex {

class TAcqzStatuses;
class TXarRecAcqzCredit;
namespace ui {
class TButton;
class TCheckBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TListBox;
class TListView;
class TStringTree;
}  // namespace ui

class TCreditSearchForm : public THalvexForm {
public:
    explicit TCreditSearchForm(ui::TComponent* owner);
    ~TCreditSearchForm() override;

    // The module's "Search Credits": the open window to the front, else a
    // new one on the connection.
    static void RegisterWindow();
    static TCreditSearchForm* OpenSearch(TConnection* connection);

    void FormCreate();
    void LoadStatusList();
    void LoadVendorList();
    void SearchButtonClick();
    void ShowDetails();
    void OpenSelected();
    // Column 0 number, 1 type name, 2 vendor name, 3 status id.
    int CompareCredits(const TXarRecAcqzCredit& a, const TXarRecAcqzCredit& b, int column) const;
    void SortByColumn(int column);
    std::string CellText(const TXarRecAcqzCredit& credit, int column) const;
    std::string VendorName(int32_t vendorId) const;
    const TXarRecAcqzCredit* SelectedCredit() const;

    IListPtr Vendors;
    std::unique_ptr<TAcqzStatuses> Statuses;
    std::unique_ptr<TFiscalYearManager> FiscalYears;
    IAcqzAccountFiscalYearManagerPtr AccountManager;
    ICreditSearchFiltersManagerPtr Filters;
    // The shown rows, in the tree's order (the manager owns the credits).
    std::vector<const TXarRecAcqzCredit*> Rows;
    int SortColumn = -1;
    bool SortAscending = true;

    ui::TGroupBox* FiltersGroup;
    ui::TEdit* CreditIdEdit;
    ui::TEdit* OrderNumberEdit;
    ui::TCheckBox* StatusCheckBox;
    ui::TListBox* StatusListBox;
    ui::TCheckBox* VendorCheckBox;
    ui::TListBox* VendorListBox;
    ui::TCheckBox* CreateDateCheckBox;
    ui::TDateTimePicker* CreateStartPicker;
    ui::TDateTimePicker* CreateStopPicker;
    ui::TCheckBox* ExpirationDateCheckBox;
    ui::TDateTimePicker* ExpirationStartPicker;
    ui::TDateTimePicker* ExpirationStopPicker;
    ui::TButton* SearchButton;
    ui::TButton* CloseButton;
    ui::TStringTree* CreditTree;
    ui::TListView* CreditDetailsView;

protected:
    void ConnectionChanged() override;
};

}  // namespace halvex
