#pragma once
// "Purchase Request Search": the criteria of a purchase-request search,
// each filter a check box and a list of several choices, a date range, the
// quantity and keyword rows; Search fills the list window with what they find.

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/requests/pr_search_filters.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMessageString;
class TPurchaseRequestStatuses;
class TPurchaseRequestGroups;
class TSourceOfSelectionList;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TGroupBox;
class TListBox;
}  // namespace ui
class TFiscalYearManager;
class TUserParamList;

class TPurchaseRequestSearchForm : public THalvexForm {
public:
    explicit TPurchaseRequestSearchForm(ui::TComponent* owner);
    ~TPurchaseRequestSearchForm() override;

    static TPurchaseRequestSearchForm* Open(TConnection* connection);
    // Registers the window for the acquisitions "Search Purchase Requests" action.
    static void RegisterWindow();

    void FillLists();
    void ClearButtonClick();
    // The checks, then the filters from the controls and the list window.
    void SearchButtonClick();
    // Each list and edit enabled as its box is checked (the account list
    // only when a fiscal year is chosen too).
    void CheckBoxClick();
    // The chosen year's accounts, the first chosen.
    void FiscalYearComboChange();
    const TPRSearchFiltersPtr& GetFilters() const { return filters_; }

    struct TFilterRow {
        ui::TCheckBox* Box;
        ui::TListBox* List;
        TPRSearchFiltersManager::TFilter Filter;
    };
    std::vector<TFilterRow> Filters;
    ui::TCheckBox* LocationCheckBox;
    ui::TListBox* LocationList;
    ui::TCheckBox* VendorCheckBox;
    ui::TListBox* VendorList;
    ui::TCheckBox* StatusCheckBox;
    ui::TListBox* StatusList;
    ui::TCheckBox* CategoryCheckBox;
    ui::TListBox* CategoryList;
    ui::TCheckBox* MaterialCheckBox;
    ui::TListBox* MaterialList;
    ui::TCheckBox* StaffRequestorCheckBox;
    ui::TListBox* StaffRequestorList;
    ui::TCheckBox* GroupCheckBox;
    ui::TListBox* GroupList;
    ui::TCheckBox* SourceCheckBox;
    ui::TListBox* SourceList;
    ui::TCheckBox* SuggestionStatusCheckBox;
    ui::TListBox* SuggestionStatusList;
    ui::TGroupBox* AccountGroupBox;
    ui::TCheckBox* UseAccountsCheckBox;
    ui::TComboBox* FiscalYearCombo;
    ui::TComboBox* AccountCombo;
    ui::TDateTimePicker* StartDatePicker;
    ui::TDateTimePicker* EndDatePicker;
    ui::TCheckBox* QuantityCheckBox;
    ui::TComboBox* QuantityRelationCombo;
    ui::TEdit* QuantityEdit;
    ui::TCheckBox* NonRequestCheckBox;
    std::vector<ui::TComboBox*> KeywordTypeCombos;
    std::vector<ui::TEdit*> KeywordTermEdits;
    ui::TButton* SearchButton;
    ui::TButton* ClearButton;
    ui::TButton* CancelButton;

    TMessageString* NonRequestAlone;
    TMessageString* RequestIdTerm;
    TMessageString* QuantityDigits;

private:
    TPRSearchFiltersPtr filters_ = std::make_shared<TPRSearchFiltersManager>();
    std::unique_ptr<TPurchaseRequestStatuses> statuses_;
    std::unique_ptr<TPurchaseRequestGroups> groups_;
    std::unique_ptr<TSourceOfSelectionList> sources_;
    std::unique_ptr<TUserParamList> users_;
    std::unique_ptr<TFiscalYearManager> fiscalYears_;
    int32_t supplierId_ = 0;
    bool supplierMode_ = false;
};

}  // namespace halvex
