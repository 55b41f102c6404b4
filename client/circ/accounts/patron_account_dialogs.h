#pragma once
// The Account page's dialogs as the program has them: "Account Payment"
// (with card payments through the terminal), the "Fine Adjustment Wizard"
// and the adjustment reason; the activity page's note dialog.

#include "client/circ/patron_info/circ_pat_info_form.h"

namespace halvex {

class TPatronAccountDialogs : public IPatronAccountDialogs {
public:
    bool TakePayment(TXarPatAcctRequest& request, TXarPatAccountRecord& record, const std::string& caption,
                     int64_t payableCents, TAccountPaymentResult& result) override;
    bool AdjustFees(TXarPatAcctRequest& request, int64_t payableCents, bool restricted, const std::string& caption,
                    const std::string& categoryLabel, TAccountPaymentResult& result) override;
    bool AskReason(TXarPatAcctRequest& request) override;
    // "Deposit Account" for the patron, reloading the patron's window after
    // a transaction.
    void ShowDepositAccount(TConnection* connection, const std::string& patronName, int patronId,
                            TCircPatInfoForm& display) override;
    // The deposit-account search window, searching for the patron at once.
    void SearchDepositAccounts(TConnection* connection, const std::string& patronBarcode) override;
};

class TCircPatPayDlg;
// What "Account Payment" closed with OK leaves for its opener.
void ReadPaymentResult(TCircPatPayDlg& dialog, TAccountPaymentResult& result);

// The dialogs and "Session Payment" behind the desk's pay buttons.
void InstallPatronAccountDialogs();
void RemovePatronAccountDialogs();

}  // namespace halvex
