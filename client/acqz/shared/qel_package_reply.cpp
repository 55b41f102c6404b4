/*
 * Takes a reply through a chain of checks (its class, the task package, the task status, the
 * service's part) and stops with nullptr at the first that fails. The caller's function picks the
 * part out of the package, so one routine serves several services. The returned pointer must not
 * outlive the reply.
 */
#include "client/acqz/shared/qel_package_reply.h"

#include <string>
#include <vector>

#include "client/protocol/cat/extended_services.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/xar_message.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int kQelTaskAborted = 3;

void QelReplyError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

const TXarESResult* QelPackageResult(const TXarMessage* reply, const TQelPackagePart& part)
{
    const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply);
    // A null reply fails the cast too and is reported as "nil".
    if (!response) {
        QelReplyError("Received " + (reply ? reply->ClassName() : std::string("nil")) +
                      " instead of an extended services response.");
        return nullptr;
    }
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    // Without a task package the caller gets nullptr and no message box.
    if (!package) return nullptr;
    if (package->GetTaskStatus() == kQelTaskAborted) {
        QelReplyError("A failure response was received without diagnostics.");
        return nullptr;
    }
    const TXarESResult* result = nullptr;
    try {
        result = &part(*package);
    } catch (const EInvalidCast& e) {
        // A package of another service: shown here, not raised into the windows.
        QelReplyError(e.Message());
        return nullptr;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < result->GetDiagnosticCount(); ++i)
        if (const TXarDiagRec* diagnostic = result->GetDiagnostic(i)) lines.push_back(diagnostic->GetMessage());
    // Shown whatever the success flag says, so a successful part can still bring up messages.
    if (!lines.empty()) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        messages->AddMessages(lines);
        messages->ShowIfNotEmpty();
    }
    return result->GetSuccess() ? result : nullptr;
}

}  // namespace halvex
