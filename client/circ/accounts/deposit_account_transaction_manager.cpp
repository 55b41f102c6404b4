/*
 * Sends one deposit or withdrawal to the server and works out its outcome. Deposit and Withdraw
 * store the patron and fill a TTransaction, and Run does the rest: it sends the request, checks
 * the reply, shows the diagnostics, records success and balance, and prints the receipt if wanted.
 * Succeeded is to be read after each call, since neither method returns a result.
 */
#include "client/circ/accounts/deposit_account_transaction_manager.h"

#include "client/circ/accounts/deposit_account_receipt_formatter.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/patron_acct_adjust_reasons.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/diag_rec.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

constexpr const char* kDepositAccountPackage = "1.2.840.10003.9.1000.24.30";
constexpr int kTaskAborted = 3;
constexpr int kWithdrawalAboveBalance = 4174;

}  // namespace

// What differs between the two kinds of transaction. PaymentMethod is read only for a deposit, the
// reason fields only for a withdrawal.
struct TDepositAccountTransactionManager::TTransaction {
    bool Withdrawal = false;
    int Amount = 0;
    int PaymentMethod = 1;
    int ReasonNumber = -1;
    std::string ReasonText;
    bool PrintReceipt = false;
};

// Asked for at each transaction, so a manager made without a connection follows the current one
// when it changes.
TConnection* TDepositAccountTransactionManager::Connection() const
{
    if (connection_) return connection_;
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

void TDepositAccountTransactionManager::Deposit(int patronId, int amount, int paymentMethod,
                                                const std::string& patronName, bool printReceipt)
{
    patronId_ = patronId;
    patronName_ = patronName;
    TTransaction transaction;
    transaction.Amount = amount;
    transaction.PaymentMethod = paymentMethod;
    transaction.PrintReceipt = printReceipt;
    Run(transaction);
}

void TDepositAccountTransactionManager::Withdraw(int patronId, int amount, int reasonNumber,
                                                 const std::string& reasonText, const std::string& patronName,
                                                 bool printReceipt)
{
    patronId_ = patronId;
    patronName_ = patronName;
    TTransaction transaction;
    transaction.Withdrawal = true;
    transaction.Amount = amount;
    transaction.ReasonNumber = reasonNumber;
    transaction.ReasonText = reasonText;
    transaction.PrintReceipt = printReceipt;
    Run(transaction);
}

void TDepositAccountTransactionManager::Run(const TTransaction& t)
{
    // Each call stands on its own reply: an earlier success must not show
    // through a reply that says nothing.
    succeeded_ = false;
    TConnection* connection = Connection();
    if (!connection) return;
    TXarESDepositAccountRequest request(connection);
    if (t.Withdrawal) request.SetTransaction2(patronId_, t.Amount, t.ReasonText, t.ReasonNumber);
    else request.SetTransaction1(patronId_, t.Amount, t.PaymentMethod);
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    if (!response) {
        // Without any reply the message names "nil", otherwise the class of the message that came
        // instead.
        ui::MessageDlg("Received " + (reply ? reply->ClassName() : std::string("nil")) +
                           " instead of a deposit account service response",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    // The package type is checked before the result is read as a deposit-account one. Returning
    // here leaves succeeded_ false and shows no message.
    if (!package || package->GetPackageType() != kDepositAccountPackage || !package->GetResult()) return;
    const TXarDepositAccountServicesResponse& result = package->AsDepositAccountServices();
    bool succeeded = package->GetTaskStatus() != kTaskAborted;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (int i = 0; i < result.GetDiagnosticCount(); ++i) {
        const TXarDiagRec* diagnostic = result.GetDiagnostic(i);
        messages->AddMessage(diagnostic->GetMessage());
        // Diagnostics are otherwise only shown and do not change the outcome; this one marks a
        // withdrawal as failed even when the task status is not aborted.
        if (t.Withdrawal && diagnostic->GetCondition() == kWithdrawalAboveBalance) succeeded = false;
    }
    // The window is created before it is known whether there is anything to show, so an empty one
    // has to be freed here.
    if (messages->GetMessageCount() > 0) messages->ShowIfNotEmpty();
    else ui::TComponent::Free(messages);
    succeeded_ = succeeded;
    if (!succeeded_) return;
    // Taken over only after a success; a failed transaction leaves the balance of the last
    // successful one in place.
    newBalance_ = result.GetField4();
    if (!t.PrintReceipt) return;
    const TDateTime date = result.GetTransactionDateTime();
    const std::string refNum = std::to_string(result.GetField3());
    TDepositAccountReceiptFormatter formatter(connection, std::to_string(patronId_), patronName_);
    if (!t.Withdrawal) {
        formatter.PrintDepositReceipt(t.PaymentMethod, t.Amount, date, newBalance_, refNum);
        return;
    }
    // Reason -1 stands for the typed text; any other number is turned into its text through the
    // connection's list of reasons, so the receipt shows words and not the number.
    const std::string reason =
        t.ReasonNumber == -1 ? t.ReasonText : TPatronAcctAdjustReasons(connection).GetReasonText(t.ReasonNumber);
    formatter.PrintWithdrawalReceipt(t.Amount, newBalance_, refNum, reason, date);
}

}  // namespace halvex
