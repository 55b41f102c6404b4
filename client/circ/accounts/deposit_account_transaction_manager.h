#pragma once
// One deposit-account transaction (a deposit, or a withdrawal with its
// reason) sent to the server's deposit-account service: the server's
// diagnostics in the message window, whether it succeeded, the account's new
// balance, and the receipt when asked for.

#include <memory>
#include <string>

namespace halvex {

class TConnection;

// A window showing the patron's account, reloaded after a transaction.
class IDepositAccountDisplay {
public:
    virtual ~IDepositAccountDisplay() = default;
    virtual void Refresh() = 0;
};

class IDepositAccountTransactionManager {
public:
    virtual ~IDepositAccountTransactionManager() = default;
    // Amounts in hundredths; paymentMethod 0 other, 1 cash, 2 cheque, 3
    // debit card, 4 credit card.
    virtual void Deposit(int patronId, int amount, int paymentMethod, const std::string& patronName,
                         bool printReceipt) = 0;
    // reasonNumber -1 when the reason is the typed text.
    virtual void Withdraw(int patronId, int amount, int reasonNumber, const std::string& reasonText,
                          const std::string& patronName, bool printReceipt) = 0;
    // The outcome of the last transaction (false before the first).
    virtual bool Succeeded() const = 0;
    // The balance the server gave after the last successful transaction, in
    // hundredths; -1 when it gave none.
    virtual int GetNewBalance() const = 0;
};

class TDepositAccountTransactionManager : public IDepositAccountTransactionManager {
public:
    // Sends on the connection (nullptr: the current one at each call).
    explicit TDepositAccountTransactionManager(TConnection* connection = nullptr) : connection_(connection) {}

    void Deposit(int patronId, int amount, int paymentMethod, const std::string& patronName,
                 bool printReceipt) override;
    void Withdraw(int patronId, int amount, int reasonNumber, const std::string& reasonText,
                  const std::string& patronName, bool printReceipt) override;
    bool Succeeded() const override { return succeeded_; }
    int GetNewBalance() const override { return newBalance_; }

private:
    struct TTransaction;
    void Run(const TTransaction& transaction);
    TConnection* Connection() const;

    TConnection* connection_;
    bool succeeded_ = false;
    int newBalance_ = -1;
    int patronId_ = 0;
    std::string patronName_;
};

}  // namespace halvex
