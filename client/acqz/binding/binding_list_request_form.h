#pragma once
// The two ways into the binding list window. "Binding List Request - QEL"
// starts a new list for a binder, list type and scope (or, in its hidden
// update mode, opens one of the binder's lists still to be received);
// "Binding Lists - QEL" finds lists by their filters and opens one for
// update by a double click or Enter. Both are the acquisitions module's
// "Binding List" and "Search Binding List", one window of each at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_list_filter.h"
#include "client/shell/halvex_form.h"
#include "utilities/typed_list.h"

namespace halvex {

class TQelBindingListRecord;
namespace ui {
class TVirtualNode;
class TButton;
class TCheckBox;
class TComboBox;
class TDateTimePicker;
class TEdit;
class TListBox;
class TRadioGroup;
class TStringTree;
}  // namespace ui

// The binders the request window asked about.
class TQelBinderManager {
public:
    void AddBinder(int32_t id);
    const std::vector<int32_t>& GetBinders() const { return binders_; }

private:
    std::vector<int32_t> binders_;
};

class TBindingListRequestForm : public THalvexForm {
public:
    explicit TBindingListRequestForm(ui::TComponent* owner);
    ~TBindingListRequestForm() override;

    static void RegisterWindow();

    void FormShow();
    void FillBinders();
    void ModeClick();
    void RequestStateChanged();
    void LoadEligibleLists();
    void RequestButtonClick();
    // "Qel Items Only" 1, "Non-Qel Participant Items Only" 0, "All Items" 2; -1 none.
    int32_t ScopeFromChoice() const;
    int32_t ChosenBinder() const;
    int GetMode() const { return Mode; }

    ui::TComboBox* BinderCombo;
    ui::TComboBox* ListCombo;
    ui::TRadioGroup* ModeGroup;
    ui::TRadioGroup* ListTypeGroup;
    ui::TRadioGroup* ScopeGroup;
    ui::TButton* RequestButton;
    ui::TButton* CancelButton;

private:
    IBindingListFilterManagerPtr Filter;
    TQelBinderManager Binders;
    IListPtr BinderVendors;
    int Mode = 0;
};

class TBindingListSearchForm : public THalvexForm {
public:
    explicit TBindingListSearchForm(ui::TComponent* owner);
    ~TBindingListSearchForm() override;

    static void RegisterWindow();

    void FormShow();
    void CheckBoxClick();
    void SetFilters();
    void SearchButtonClick();
    void ResultDblClick();
    std::string ResultText(const TQelBindingListRecord* list, int column) const;
    const TQelBindingListRecord* ListOf(ui::TVirtualNode* node) const;
    const IBindingListFilterManagerPtr& GetFilter() const { return Filter; }

    ui::TComboBox* FiscalYearCombo;
    ui::TEdit* ListIdEdit;
    ui::TComboBox* ListTypeCombo;
    ui::TCheckBox* BinderCheckBox;
    ui::TListBox* BinderListBox;
    ui::TCheckBox* StatusCheckBox;
    ui::TListBox* StatusListBox;
    ui::TCheckBox* CreateDateCheckBox;
    ui::TDateTimePicker* StartDatePicker;
    ui::TDateTimePicker* StopDatePicker;
    ui::TButton* SearchButton;
    ui::TButton* CloseButton;
    ui::TStringTree* ResultTree;

private:
    IBindingListFilterManagerPtr Filter;
    IListPtr BinderVendors;
    bool descending_ = false;
};

// Both windows on the acquisitions module's actions.
void RegisterBindingListWindows();

}  // namespace halvex
