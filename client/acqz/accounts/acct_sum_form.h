#pragma once
// "Account Management": the accounts of one fiscal year as a tree, loaded
// level by level from the server (one fetch per expansion), and the way to
// add, view, modify and delete accounts (the account editor), to allocate
// funds and to move them between accounts. One window only: the acquisitions
// "Setup..." action leaves an open one alone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/accounts/account_tree.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TAcqzAddAcctForm;
class TXarAddResponse;
class TXarSearchResponse;
class TFiscalYearManager;
class TMessageString;
namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TTreeNode;
class TTreeView;
}  // namespace ui

class TAcqzAcctSumForm : public THalvexForm {
public:
    explicit TAcqzAcctSumForm(ui::TComponent* owner);
    ~TAcqzAcctSumForm() override;
    // The editors and the tree go before the controls do.
    void BeforeDestruction() override;

    // Registers the window for the acquisitions "Setup..." action and joins
    // the account record to the record class table.
    static void RegisterWindow();

    // The opening: the fiscal years listed, the current one chosen and its
    // root fetched; the window shows once the root is there (an empty list
    // leaves the controls off).
    void Open();

    void EnableControls(bool on);
    // An account editor closed: controls on, a Refresh when asked, the
    // buttons after the selection, parameter 10051 reloaded.
    void AccountWindowClosed(bool refresh);
    // A newly added account under parent (nullptr: at the top).
    void AddAccountNode(ui::TTreeNode* parent, std::unique_ptr<TXarRecAcqzAccount> record);
    void RenameAccountNode(ui::TTreeNode* node, const std::string& name);
    // The allocation window's answer: the amount added to the selected
    // record's allocation, free balance and available balance.
    void AllocationDone(const TDecimalAmount& amount);

    void HandleServerMessage(TXarPDU& pdu) override;

    int32_t GetFiscalYearId() const;
    std::string GetFiscalYearText() const;
    TAccountTree& Tree() { return tree_; }
    // Account fetches sent so far.
    int GetFetchCount() const { return fetches_; }
    // The open account editors.
    std::vector<TAcqzAddAcctForm*> Editors() const;

    ui::TLabel* FiscalYearLabel;
    ui::TComboBox* fiscalBox;
    ui::TTreeView* AccountsTreeView;
    ui::TButton* AddBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* ModifyBtn;
    ui::TButton* ViewBtn;
    ui::TButton* CloseBtn;
    ui::TButton* RefreshBtn;
    ui::TButton* FundTransferBtn;
    ui::TButton* AllocateBtn;
    ui::TButton* ExpandAllBtn;
    TMessageString* ConfirmExit;

private:
    enum class TPendingButton { None, Modify, View, Allocate };
    enum class TExpected { Search, Delete, Release };

    void Fetch(int32_t accountId, bool forUpdate);
    void FetchRoot();
    void ShowFetched(std::unique_ptr<TXarRecAcqzAccount> record);
    void FinishLoad();
    void SetLoadedControls();
    void RefocusTree();
    void Activate();
    void DeletionCheck(TXarRecAcqzAccount& record);
    void HandleSearch(TXarSearchResponse& response);
    void HandleAdd(TXarAddResponse& response);
    void OpenEditor(int mode, TXarRecAcqzAccount* record, ui::TTreeNode* parent);
    void OpenAllocation(TXarRecAcqzAccount* record);
    void ExpandNode(ui::TTreeNode* node);
    void Refresh(bool clearOneExpansion);

    void FiscalBoxChange();
    void AddBtnClick();
    void ModifyOrViewBtnClick(bool modify);
    void DeleteBtnClick();
    void AllocateBtnClick();
    void FundTransferBtnClick();
    void ExpandAllBtnClick();
    void CloseBtnClick();
    void Expanding(ui::TTreeNode* node, bool& allow);
    void SelectionChanged();
    bool CanClose();

    std::unique_ptr<TFiscalYearManager> years_;
    TAccountTree tree_;
    ui::TTreeNode* pending_ = nullptr;
    ui::TTreeNode* pendingParent_ = nullptr;
    ui::TTreeNode* toDelete_ = nullptr;
    ui::TTreeNode* expanding_ = nullptr;
    TPendingButton pendingButton_ = TPendingButton::None;
    bool openEditor_ = false;
    bool forUpdate_ = false;
    bool allowOneExpansion_ = false;
    bool loadFailed_ = false;
    bool treeHadFocus_ = false;
    TExpected expected_ = TExpected::Search;
    int fetches_ = 0;
};

}  // namespace halvex
