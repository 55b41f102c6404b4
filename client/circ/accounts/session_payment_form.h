#pragma once
// "Session Payment": the accounts of the patrons a desk session served (a
// family at the counter), one tab each after an "Accounts" tab that lists
// them all. Staff pay one account, a category or an entry, pay all accounts
// in one run with one receipt, and waive, reinstate or delete entries.
// Every request goes over the window's connection, one at a time; amounts
// stay whole cents.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/desk/checkin_services.h"
#include "client/circ/patron_info/categ_info.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/types.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMultiColumnListBox;
class TXarPatAccountRecord;
class TXarPatAccountItem;
class TXarPatAcctRequest;
class TXarPatAcctResponse;
class TXarRecord;

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TTabControl;
}  // namespace ui

class TCircSessionPaymentForm : public THalvexForm {
public:
    explicit TCircSessionPaymentForm(ui::TComponent* owner);
    ~TCircSessionPaymentForm() override;

    // The open window brought to the front (the barcodes unused), else a
    // new one on the current connection, refreshed and shown.
    static TCircSessionPaymentForm* ShowSessionPayment(const std::vector<std::string>& barcodes);
    // The open window; nullptr when there is none.
    static TCircSessionPaymentForm* OpenWindow();

    std::vector<std::string> SessionBarcodes;

    void RefreshButtonClick();
    void SessionTabControlChange();
    void FinesTabClick();
    void ItemsListDblClick();
    void AccountCommandButtonClick(ui::TButton* button);

    // -1 on "Accounts", else the account's index.
    int GetSessionAccount() const;
    // The shown category tab's category: -1 on "Accounts", 0 the summary.
    int GetCategory() const;
    int GetAccountCount() const { return static_cast<int>(accounts_.size()); }
    TXarPatAccountRecord* GetAccount(int index) const;
    int64_t GetTotalAmount() const { return totalAmount_; }
    int64_t GetPayableAmount() const { return payableAmount_; }
    ui::TButton* GetCommandButton(int command) const;
    // Selects session tab index (0 "Accounts") and shows its page.
    void SelectSessionTab(int index);
    // Selects the category tab of category on a patron's page; false when absent.
    bool SelectCategory(int category);

    ui::TTabControl* SessionTabControl = nullptr;
    TMultiColumnListBox* ItemsList = nullptr;
    ui::TTabControl* FinesTab = nullptr;
    ui::TLabel* FinesTotalLabel = nullptr;
    ui::TLabel* PayableFinesLabel = nullptr;
    ui::TCheckBox* PrintReceiptCheckBox = nullptr;
    ui::TButton* RefreshButton = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TButton* AccountPaymentButton = nullptr;
    ui::TButton* AccountInfoButton = nullptr;
    ui::TButton* AccountAddButton = nullptr;
    ui::TButton* AccountNotesButton = nullptr;
    ui::TButton* AccountWaiveButton = nullptr;
    ui::TButton* AccountReinstateButton = nullptr;
    ui::TButton* AccountDeleteButton = nullptr;
    ui::TButton* AccountModifyButton = nullptr;
    ui::TMainMenu* MainMenu = nullptr;
    ui::TMenuItem* SessionInformationMenu = nullptr;
    ui::TMenuItem* ItemRecordMainMenuItem = nullptr;
    ui::TMenuItem* AuditTrailMainMenuItem = nullptr;

private:
    void BuildControls();
    void Arrange();
    void StepSessionTab(ui::TKey& key, ui::TShiftState shift);
    void ShowAccountsPage();
    void ShowPatronPage();
    void PlaceButtons(int category);
    void UpdateTotals();
    void EnableEntryButtons();
    void UpdateMenu();
    TXarPatAccountItem* CurrentItem() const;
    TAccountInstitution Institution() const;
    std::unique_ptr<TXarPatAcctRequest> BuildRequest(int command);
    void Pay(TXarPatAcctRequest& request);
    void PayAll(TXarPatAcctRequest& request, const TAccountPaymentResult& result);
    // Sends and waits; the account answer, nullptr after a refusal (reported).
    std::unique_ptr<TXarPatAcctResponse> Send(TXarPatAcctRequest& request);
    void PrintFeeReceipt();
    void ShowInfo();

    std::vector<TPartialPtr<TXarRecord>> accounts_;
    std::vector<std::unique_ptr<TAcctSessionCategInfo>> categories_;
    std::vector<ui::TButton*> placed_;
    // The answers of the payments the next fee receipt lists.
    std::vector<std::unique_ptr<TXarPatAcctResponse>> responses_;
    int lastPaymentMethod_ = -1;
    bool paymentTaken_ = false;
    std::vector<std::string> cardReceipt_;
    int64_t totalAmount_ = 0, payableAmount_ = 0;
};

// "Session Payment" behind the desk windows' pay buttons.
class TSessionPayment : public ISessionPayment {
public:
    void ShowSessionPayment(const std::vector<std::string>& patronBarcodes) override;
};

}  // namespace halvex
