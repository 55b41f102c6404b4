#pragma once
// "Fund Transfer": an amount moved from a source account to a target
// account, both picked in the account tree of one fiscal year. Stays open
// until a transfer succeeds or the user closes it; a refused transfer keeps
// the chosen accounts and amount. Accounts of two fiscal years are refused
// here already.

#include <functional>
#include <memory>

#include "client/acqz/accounts/account_tree.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TCurrencyController;
class TFiscalYearManager;
class TMessageString;
class TOvelCurrencyEdit;
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TTreeNode;
class TTreeView;
}  // namespace ui

class TAcqzFundTransferForm : public THalvexForm {
public:
    explicit TAcqzFundTransferForm(ui::TComponent* owner);
    ~TAcqzFundTransferForm() override;
    // The editors and the tree go before the controls do.
    void BeforeDestruction() override;

    // For the acquisitions "Fund Transfer" action.
    static void RegisterWindow();

    // The fiscal years listed (as the management window lists them).
    void Open();
    // Below 0 the current year of the current institution (else the first);
    // its root is fetched, and the window shows once it is there.
    void SelectFiscalYear(int index);
    // The source group filled from the record, and the year of its name chosen.
    void SetSource(const TXarRecAcqzAccount& record);
    // Runs when the window closes.
    void SetOnClosed(std::function<void()> closed) { closed_ = std::move(closed); }

    void HandleServerMessage(TXarPDU& pdu) override;

    int32_t GetSourceId() const { return sourceId_; }
    int32_t GetTargetId() const { return targetId_; }

    ui::TComboBox* CurrencyBox;
    ui::TComboBox* FiscalYearBox;
    TOvelCurrencyEdit* AmountEdit;
    ui::TTreeView* AccountsTreeView;
    ui::TButton* SourceBtn;
    ui::TButton* TargetBtn;
    ui::TEdit* SourceIdEdit;
    ui::TEdit* SourceNameEdit;
    ui::TEdit* SourceYearEdit;
    TOvelCurrencyEdit* SourceAllocationEdit;
    TOvelCurrencyEdit* SourceAvailableEdit;
    ui::TEdit* TargetIdEdit;
    ui::TEdit* TargetNameEdit;
    ui::TEdit* TargetYearEdit;
    TOvelCurrencyEdit* TargetAllocationEdit;
    TOvelCurrencyEdit* TargetAvailableEdit;
    ui::TButton* SaveBtn;
    ui::TButton* CloseBtn;
    TMessageString* SameFiscalYear;

private:
    enum class TPressed { None, Source, Target };

    void FiscalYearChange();
    void Fetch(int32_t accountId);
    void ShowFetched(std::unique_ptr<TXarRecAcqzAccount> record);
    void AccountBtnClick(TPressed pressed);
    void Fill(TPressed side, const TXarRecAcqzAccount& record);
    void SetCurrency(const std::string& code);
    void UpdateSave();
    void Expanding(ui::TTreeNode* node, bool& allow);
    void SaveBtnClick();

    std::unique_ptr<TFiscalYearManager> years_;
    TAccountTree tree_;
    ui::TTreeNode* pending_ = nullptr;
    ui::TTreeNode* expanding_ = nullptr;
    TPressed pressed_ = TPressed::None;
    bool transferring_ = false;
    bool loadFailed_ = false;
    int32_t sourceId_ = -1;
    int32_t targetId_ = -1;
    int32_t sourceYear_ = -1;
    int32_t targetYear_ = -1;
    std::function<void()> closed_;
};

}  // namespace halvex
