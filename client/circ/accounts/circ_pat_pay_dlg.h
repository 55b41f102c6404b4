#pragma once
// "Account Payment": a payment on a patron's account for the selected fee,
// a fee category or the whole account, in full or in part, by any method of
// the desk or with a stored-value card through the card terminal. It sends
// nothing: it checks the amounts, writes the amount to pay into the request
// the opener prepared and leaves the change-due amounts in its fields.
// Amounts are whole cents.

#include <cstdint>
#include <optional>
#include <string>

#include "client/circ/accounts/octopus_payment_utils.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TOvelCurrencyEdit;
class TXarPatAccountRecord;
class TXarPatAcctRequest;
class TCurrencyController;

namespace ui {
class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TTimer;
}  // namespace ui

// An amount tendered is what the patron hands over, never below nothing:
// the edit's minus key beeps and changes nothing.
void RefuseMinusKey(TOvelCurrencyEdit& edit);

class TCircPatPayDlg : public THalvexForm {
public:
    // Payment method codes by list position: "Octopus Card", "Cash",
    // "Check", "Credit Card", "Debit Card", "Other", "Deposit Account".
    static constexpr int MethodCodes[] = {6, 1, 2, 4, 3, 0, 8};
    static constexpr int OctopusMethod = 6;

    TCircPatPayDlg(ui::TComponent* owner, TXarPatAcctRequest* request);
    ~TCircPatPayDlg() override;

    // Set by the opener before showing.
    TXarPatAcctRequest* Request = nullptr;
    TXarPatAccountRecord* Record = nullptr;
    std::string PatronBarcode;
    int PatronId = -1;
    int64_t PayableTotal = 0;
    bool MultiAccountPayment = false, SingleAccountPayAll = false, SummaryTabPayment = false,
         CategoryTabPayment = false;

    // Filled by the dialog.
    int64_t Tendered = 0, ChangeDue = 0, NewBalance = 0;
    TOctopusAnswer Octopus;

    int GetPaymentMethod() const;
    bool HasTendered() const { return Tendered > 0; }

    void FormShow();
    void PaymentMethodComboBoxChange();
    void PartialRadioClick();
    void FullRadioClick();
    void TenderedEditChange();
    // The OK check; false has shown why and moved the focus.
    bool Validate();
    void SetPaidAmount(int64_t cents);
    void FormClose();
    // Starts the card terminal exchange; the dialog closes with OK once a
    // whole answer arrived, with Cancel when it failed, timed out or was
    // cancelled.
    void OctopusPaymentButtonClick();
    // The exchange's outcome when it ended: true with an answer.
    bool OctopusFinished(bool answered);

    ui::TGroupBox* PayForGroupBox = nullptr;
    ui::TRadioButton* ItemRadio = nullptr;
    ui::TRadioButton* CategRadio = nullptr;
    ui::TRadioButton* AcctRadio = nullptr;
    ui::TGroupBox* PayGroupBox = nullptr;
    ui::TRadioButton* FullRadio = nullptr;
    ui::TRadioButton* PartialRadio = nullptr;
    TOvelCurrencyEdit* AmountEdit = nullptr;
    ui::TLabel* TenderedLabel = nullptr;
    TOvelCurrencyEdit* TenderedEdit = nullptr;
    ui::TLabel* PaymentMethodLabel = nullptr;
    ui::TComboBox* PaymentMethodComboBox = nullptr;
    ui::TCheckBox* ReceiptCheck = nullptr;
    ui::TButton* OctopusPaymentButton = nullptr;
    ui::TButton* OKBtn = nullptr;
    ui::TButton* CancelBtn = nullptr;

private:
    int64_t Cents(const TOvelCurrencyEdit* edit) const;
    bool Fail(const std::string& text, ui::TControl* focus);
    void EnableExchangeControls(bool enabled);
    TCurrencyController& Controller();

    bool octopusVisible_ = true;
    // What the card cleared while it was the method: a list walked through
    // by arrow keys passes it on the way to another.
    struct THeldAmounts {
        std::int64_t Amount = 0, Tendered = 0;
        bool Partial = false;
    };
    std::optional<THeldAmounts> held_;
    std::unique_ptr<TCurrencyController> ownController_;
    std::unique_ptr<TOctopusExchange> exchange_;
    ui::TTimer* exchangeTimer_ = nullptr;
};

}  // namespace halvex
