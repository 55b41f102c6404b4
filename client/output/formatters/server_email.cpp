/*
 * Sends an e-mail through the library server and supplies the texts for what can go wrong.
 * SendEmail reads the reply-to and from addresses from the settings, checks all input, and only
 * then looks for the current connection, sends one request and judges the reply. Some failures
 * show an error box and others answer false silently, so a caller cannot tell from false alone
 * whether the user has been told.
 */
#include "client/output/formatters/server_email.h"

#include "client/parameters/parameter_flags.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/mail/mail_message.h"
#include "platform/ui/dialogs.h"
#include "utilities/message_lookup.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {

namespace {

constexpr const char* kSendEmailPackage = "1.2.840.10003.9.1000.24.22";

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

bool TSendEmailFlag::IsSet() { return parameter_flags::ReadFlag(146); }

// The table is built at the first call and kept for the later ones.
std::string GetServerEmailText(const std::string& key)
{
    // The texts belong to the cataloguing module, which lies above output.
    static const TMessageTable table(
        "CatModule",
        {{"ServerEmailFailedMessage", "Sorry, the server encountered a problem, your message was not sent."},
         {"ServerEmailSendToMissing", "Please enter a Send To address."},
         {"ServerEmailReplyToMissing", "A Reply To email address was not found, please check your configuration."},
         {"ServerEmailBodyMissing", "Sorry, there was a problem generating the body of your email message."},
         {"ServerEmailFromAddressMissing", "A From email address was not found, please check your configuration."}});
    return GetDataModuleMessage(table, key);
}

bool TSendEmailRequestManager::SendEmail(const std::string& sendTo, const std::string& subject,
                                         const std::string& attachmentData, const std::string& attachmentName,
                                         const std::string& body)
{
    // Read afresh at each call, so changed addresses apply to the next send.
    TCatalogingRegistryInterface settings;
    const std::string replyTo = settings.ReadString("EmailReplyToAddress", "");
    const std::string from = settings.ReadString("EmailFromAddress", "");
    // Header text the server would put into the message as it stands.
    for (const std::string* text : {&sendTo, &replyTo, &from, &subject, &attachmentName})
        if (HasLineBreakOrNul(*text)) return false;
    // The body is checked before the from address: with send-to and reply-to filled and the rest
    // empty, the body text is shown. An attachment alone satisfies the body check.
    const char* missing = sendTo.empty()                         ? "ServerEmailSendToMissing"
                          : replyTo.empty()                      ? "ServerEmailReplyToMissing"
                          : body.empty() && attachmentData.empty() ? "ServerEmailBodyMissing"
                          : from.empty()                         ? "ServerEmailFromAddressMissing"
                                                                 : nullptr;
    if (missing) {
        ErrorBox(GetServerEmailText(missing));
        return false;
    }
    TConnectionHandler* handler = GetConnectionHandler();
    // No handler and no current connection end alike, in a silent false.
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (!connection) return false;
    TXarESEmailRequest request(connection);
    // Seven texts in a row: the compiler would not notice two of them swapped.
    request.SetMessage(sendTo, replyTo, attachmentData, from, attachmentName, body, subject);
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    // The cast of a null pointer is null, so no reply and a reply of another kind share the branch
    // below. The reply owns the response, which must not be used after it.
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    if (!response) {
        ErrorBox("Receieved " + (reply ? reply->ClassName() : std::string("nil")) +
                 " instead of a Send Email response");
        return false;
    }
    const TXarTaskPackageRecord* package = response->GetTaskPackage();
    // AsSendEmail is reached only for a package of the e-mail type that carries a result.
    if (!package || package->GetPackageType() != kSendEmailPackage || !package->GetResult()) return false;
    return package->AsSendEmail().GetSuccess();
}

}  // namespace halvex
