#pragma once
// "Add/View/Modify Account": one account record added, modified or viewed,
// always owned by the account management window. Modify and view work on
// the tree's own record; add on a new one that passes to the tree once the
// server has stored it. A refused add or modify keeps the window open with
// what was typed; an account fetched for update is given back on Cancel,
// and by the window itself when it goes with the lock still held.

#include <cstdint>
#include <memory>
#include <string>

#include "client/acqz/accounts/account_record.h"
#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TAcqzAcctSumForm;
class TCurrencyController;
class TLocationList;
class TMessageString;
class TOvelComboBox;
class TOvelCurrencyEdit;
class TVendorRecord;
class TOvelPercentEdit;
namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TTreeNode;
}  // namespace ui

class TAcqzAddAcctForm : public THalvexForm {
public:
    // Modes: 2 add, 3 add sent, 4 modify, 5 modify sent, 6 view, 0 released.
    enum : int { kReleased = 0, kAdd = 2, kAddSent = 3, kModify = 4, kModifySent = 5, kView = 6 };

    explicit TAcqzAddAcctForm(ui::TComponent* owner);
    ~TAcqzAddAcctForm() override;

    // The tree's record for modify and view (not owned).
    void SetRecord(TXarRecAcqzAccount* record) { record_ = record; }
    void SetParentNode(ui::TTreeNode* node) { parentNode_ = node; }
    void SetFiscalYearId(int32_t id) { fiscalYearId_ = id; }
    // Sets the mode up (when it changes) and shows the window.
    void Open(int mode);
    int GetMode() const { return mode_; }
    TXarRecAcqzAccount* GetRecord() const { return record_; }
    bool IsChanged() const { return changed_; }
    // The allocation window's answer, shown at once.
    void AllocationDone(const TDecimalAmount& amount);
    // The Cancel path without its question: a fetched account is given back.
    void CancelAndClose();

    void HandleServerMessage(TXarPDU& pdu) override;

    ui::TEdit* NameEdit;
    ui::TEdit* IDEdit;
    ui::TComboBox* ParentIDBox;
    ui::TEdit* ParentIDEdit;
    ui::TEdit* FiscalYearEdit;
    ui::TEdit* FundEdit;
    ui::TComboBox* StatusBox;
    ui::TEdit* StatusEdit;
    ui::TComboBox* CurrencyBox;
    TOvelCurrencyEdit* AllocationEdit;
    TOvelCurrencyEdit* EncumbranceEdit;
    TOvelCurrencyEdit* ExpenditureEdit;
    TOvelCurrencyEdit* DistributionEdit;
    TOvelCurrencyEdit* FreeBalanceEdit;
    TOvelCurrencyEdit* AvailableBalanceEdit;
    TOvelCurrencyEdit* DepositEdit;
    TOvelCurrencyEdit* ReplenishEdit;
    TOvelCurrencyEdit* ThresholdEdit;
    ui::TLabel* ReplenishTotalLabel;
    ui::TLabel* RevenueLabel;
    TOvelPercentEdit* OverEncumbranceEdit;
    TOvelPercentEdit* OverExpenditureEdit;
    TOvelPercentEdit* EncumbranceDepletionEdit;
    TOvelPercentEdit* ExpenditureDepletionEdit;
    ui::TCheckBox* DepositCheckBox;
    TOvelComboBox* VendorCombo;
    ui::TComboBox* CustomerAcctCombo;
    // Shown in customer database mode only.
    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationCombo;
    ui::TLabel* CountryLabel;
    ui::TComboBox* CountryCombo;
    ui::TLabel* AccountTypeLabel;
    ui::TComboBox* AccountTypeCombo;
    ui::TButton* OKBtn;
    ui::TButton* ModifyBtn;
    ui::TButton* CancelBtn;
    ui::TButton* AllocateBtn;
    ui::TButton* FundTransferBtn;
    TMessageString* NoCustomerAcct;
    TMessageString* Disabled;

private:
    TAcqzAcctSumForm* Management() const;
    void AddSetup();
    void ModifySetup();
    void ViewSetup();
    void ShowRecordValues();
    void CommonDisplay();
    void EditableSetup();
    void ShowReplenishTotal();
    bool Checks();
    void CopyIntoRecord();
    void OKBtnClick();
    void ModifyBtnClick();
    void CancelBtnClick();
    void SendRelease();
    void CloseWindow();
    bool CloseQuery();
    void Changed() { changed_ = true; }
    void FillVendors();
    void VendorChanged();
    void SearchVendor(int32_t id);
    void LoadCustomerAccounts();
    void FillCustomerDatabaseLists();
    void ShowCustomerDatabaseFields();
    void EnableCustomerDatabaseLists(bool on);

    TXarRecAcqzAccount* record_ = nullptr;
    std::unique_ptr<TXarRecAcqzAccount> newRecord_;
    ui::TTreeNode* parentNode_ = nullptr;
    int32_t fiscalYearId_ = -1;
    int mode_ = -1;
    bool changed_ = false;
    bool closedByButton_ = false;
    bool refreshTree_ = true;
    bool fetchingForModify_ = false;
    // The replenish total as loaded; the shown total is this plus the current replenish amount.
    TDecimalAmount loadedReplenishTotal_;
    // The chosen vendor's record (kept by its search) and customer account;
    // both reach the record only when it is sent.
    TAPISearchPtr vendorSearch_{nullptr, ReleaseSearch};
    TVendorRecord* vendor_ = nullptr;
    int32_t customerAccountId_ = -1;
    bool fillingVendors_ = false;
    bool customerDatabase_ = false;
    IAccountTypeManagerPtr accountTypes_;
    std::unique_ptr<TLocationList> locations_;
};

}  // namespace halvex
