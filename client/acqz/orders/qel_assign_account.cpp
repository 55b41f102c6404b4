/*
 * Asks the server for an account for one record at one location and keeps the answer for the
 * caller. The constructor does the whole exchange, so the object is final once built and the
 * getters only read it. Each early return leaves the members at their initial values, which is how
 * a caller sees that no usable answer came.
 */
#include "client/acqz/orders/qel_assign_account.h"

#include <memory>
#include <string>

#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kTaskAborted = 3;
constexpr int kUnableToAssignAccount = 3278;

}  // namespace

TQelAssignAccount::TQelAssignAccount(TConnection* connection, int32_t recordId, int32_t locationId)
{
    // No box is shown here; Answered() stays false.
    if (!connection) return;
    TXarESQelAssignAccountRequest request(connection);
    request.SetObjectId(recordId);
    request.SetAccountId(locationId);
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get());
    if (!response) {
        // A transport failure or a reply of another kind: its class, and nothing assigned.
        ui::MessageDlg("Received " + (reply ? reply->ClassName() : std::string("nil")) +
                           " instead of an extended services response.",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    if (!package) return;
    // Checked before the package is read as an assignment, since an aborted task is reported
    // without looking for its result.
    if (package->GetTaskStatus() == kTaskAborted) {
        ui::MessageDlg("A failure response was received without diagnostics.", ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    const TXarQelAssignAccountResponse* cast = nullptr;
    try {
        cast = &package->AsQelAssignAccount();
    } catch (const EInvalidCast& e) {
        ui::MessageDlg(e.Message(), ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    const TXarQelAssignAccountResponse& answer = *cast;
    // Set before the success flag is read, so a refusal also counts as answered; the account id of
    // -1 tells it apart.
    answered_ = true;
    // A refused assignment names no account, whatever the answer holds.
    accountId_ = answer.GetSuccess() ? answer.GetField3() : -1;
    treatment_ = answer.GetField4();
    shipMethodId_ = answer.GetField5();
    // The Messages window is created only when no account was assigned and there are diagnostics
    // to list.
    if (accountId_ != -1 || answer.GetDiagnosticCount() == 0) return;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    for (int i = 0; i < answer.GetDiagnosticCount(); ++i)
        if (const TXarDiagRec* diagnostic = answer.GetDiagnostic(i))
            messages->AddMessage(diagnostic->GetCondition() == kUnableToAssignAccount
                                     ? GetDiagnosticMessage("Diagnostic" + std::to_string(kUnableToAssignAccount))
                                     : diagnostic->GetMessage());
    messages->ShowIfNotEmpty();
}

}  // namespace halvex
