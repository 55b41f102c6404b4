#pragma once
// The deposit-account receipt: heading, patron lines, transaction type,
// date, payment method (deposits), amount, new balance, reference number,
// withdrawal reason (withdrawals) and ending, each line labelled from the
// server's deposit-account printout layout when it defines one, else from
// the user's settings (deposit_account_registry.h). A line whose label is
// empty is left out. Printed on the receipt printer.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/receipts/circ_printout_config.h"
#include "utilities/date_time.h"

namespace halvex {

class TConnection;

class IDepositAccountReceiptFormatter {
public:
    virtual ~IDepositAccountReceiptFormatter() = default;
    // Amounts in hundredths; newBalance -1 and refNum "-1" when the server
    // sent none.
    virtual void PrintDepositReceipt(int paymentMethod, int amount, TDateTime transactionDate, int newBalance,
                                     const std::string& transactionRefNum) = 0;
    virtual void PrintWithdrawalReceipt(int amount, int newBalance, const std::string& transactionRefNum,
                                        const std::string& reason, TDateTime transactionDate) = 0;
};

class TDepositAccountReceiptFormatter : public IDepositAccountReceiptFormatter {
public:
    // Looks up the connection's deposit-account layout (none: the settings).
    TDepositAccountReceiptFormatter(TConnection* connection, std::string patronId, std::string patronName);
    // With the layout given (tests; nullptr: none).
    TDepositAccountReceiptFormatter(TConnection* connection, std::string patronId, std::string patronName,
                                    ICircPrintoutConfigPtr config);

    void PrintDepositReceipt(int paymentMethod, int amount, TDateTime transactionDate, int newBalance,
                             const std::string& transactionRefNum) override;
    void PrintWithdrawalReceipt(int amount, int newBalance, const std::string& transactionRefNum,
                                const std::string& reason, TDateTime transactionDate) override;

    // The lines of the last receipt built.
    const std::vector<std::string>& GetLines() const { return lines_; }
    // The copies a receipt is printed in: one under a layout.
    int GetCopies() const;
    // The receipt text of a payment method code (empty for another code).
    static std::string PaymentMethodText(int code);

private:
    void BuildLines(bool deposit, int paymentMethod, int amount, TDateTime date, int newBalance,
                    const std::string& refNum, const std::string& reason);
    void Print();

    TConnection* connection_;
    std::string patronId_;
    std::string patronName_;
    ICircPrintoutConfigPtr config_;
    std::vector<std::string> lines_;
};

}  // namespace halvex
