#pragma once
// "Deposit Account": money put into a patron's deposit account or taken
// out of it, through the deposit-account transaction manager; afterwards a
// summary with the change due, the patron's window reloaded, and the window
// closed. A failed transaction leaves the window open with its input.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/accounts/deposit_account_transaction_manager.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TRadioButton;
}  // namespace ui

class TOvelCurrencyEdit;
class TCurrencyController;
class TMessageString;

// The summary's lines: amounts in hundredths (tendered and change 0 for a
// withdrawal), right-aligned in a fixed-pitch font.
std::vector<std::string> DepositSummaryLines(bool deposit, int64_t amount, int64_t tendered, int64_t change,
                                             int64_t newBalance);

class TDepositAccountForm : public THalvexForm {
public:
    explicit TDepositAccountForm(ui::TComponent* owner);
    ~TDepositAccountForm() override;

    void DepositRadioClick();
    void WithdrawalRadioClick();
    void AmountEditExit();
    void OKBtnClick();

    // The payment method code of the combo box's choice (1 with none).
    int PaymentMethodCode() const;
    bool Running() const { return running_; }

    int PatronId = 0;
    std::string PatronName;
    std::shared_ptr<IDepositAccountDisplay> Display;
    std::unique_ptr<IDepositAccountTransactionManager> Manager;
    int AmountInHundredths = 0;

    ui::TGroupBox* TransactionGroupbox = nullptr;
    ui::TRadioButton* DepositRadio = nullptr;
    ui::TRadioButton* WithdrawalRadio = nullptr;
    ui::TLabel* PaymentMethodLabel = nullptr;
    ui::TComboBox* PaymentMethodCombo = nullptr;
    ui::TLabel* AmountLabel = nullptr;
    TOvelCurrencyEdit* AmountEdit = nullptr;
    ui::TLabel* TenderedLabel = nullptr;
    TOvelCurrencyEdit* TenderedEdit = nullptr;
    ui::TCheckBox* ReceiptCheck = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;
    TMessageString* IncorrectFields = nullptr;

protected:
    void Notification(ui::TComponent* component, ui::TOperation operation) override;

private:
    friend void ShowDepositAccountWindow(const std::string&, int, std::shared_ptr<IDepositAccountDisplay>,
                                         ui::TComponent*, TConnection*, ui::TComponent*);
    int64_t Cents(const TOvelCurrencyEdit* edit) const;
    void ShowSummary(bool deposit, int64_t amount, int64_t tendered);
    TCurrencyController& Controller();

    std::unique_ptr<TCurrencyController> ownController_;
    ui::TComponent* displayWindow_ = nullptr;
    bool running_ = false;
};

// Shows the window (not modally) for the patron; display (may be nullptr)
// is reloaded after a transaction unless displayWindow, the window behind
// it, has gone. The transactions go over the connection (nullptr: the
// current one).
void ShowDepositAccountWindow(const std::string& patronName, int patronId, std::shared_ptr<IDepositAccountDisplay> display,
                              ui::TComponent* owner, TConnection* connection = nullptr,
                              ui::TComponent* displayWindow = nullptr);

}  // namespace halvex
