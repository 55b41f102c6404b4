/*
 * Asks for the prefix entirely inside the constructor, so the outcome is settled once the object
 * is built. The reply is narrowed step by step: response type, task package, task status, then the
 * grant itself. Only a successful grant sets the prefix; the other paths that return leave it
 * empty.
 */
#include "client/regoffice/isbn_publisher_prefix.h"

#include <memory>

#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

constexpr int kTaskFailed = 3;

void PrefixErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

TISBNPublisherPrefix::TISBNPublisherPrefix(TConnection* connection, int32_t industry, int32_t country, int32_t range)
{
    if (!connection) return;
    std::unique_ptr<TXarMessage> reply;
    {
        TXarESISBNPublisherPrefixRequest request(connection);
        request.SetField1(industry);
        request.SetField2(country);
        request.SetField3(range);
        reply = connection->SendRequest(request);
    }
    // Casting a null reply gives null too, so no reply and a reply of another kind share the
    // branch below, which writes "nil" for the first.
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    if (!response) {
        PrefixErrorBox("Receieved " + (reply ? reply->ClassName() : std::string("nil")) +
                       " instead of an ISBN publisher prefix response");
        return;
    }
    TXarTaskPackageRecord* package = response->GetTaskPackage();
    if (!package)
        throw EInvalidCast("Cannot cast this task package to an ISBN Publisher Prefix Response - incompatible type");
    if (package->GetTaskStatus() == kTaskFailed) {
        PrefixErrorBox("A failure response was received without diagnostics.");
        return;
    }
    const TXarISBNPublisherPrefixResponse& granted = package->AsISBNPublisherPrefix();
    if (granted.GetSuccess()) {
        prefix_ = granted.GetPrefix();
        return;
    }
    // A refusal without diagnostics opens no window: the caller sees only the empty prefix.
    if (granted.GetDiagnosticCount() == 0) return;
    auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
    messages->SetConnection(connection);
    for (int i = 0; i < granted.GetDiagnosticCount(); ++i) messages->AddMessage(granted.GetDiagnostic(i)->GetMessage());
    messages->ShowIfNotEmpty();
}

}  // namespace halvex
