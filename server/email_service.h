#pragma once
// E-mail the server sends for a client: the private package
// 1.2.840.10003.9.1000.24.22 (send-to, reply-to, attachment text, from,
// attachment name, body, subject). A logged-in user is needed; a line break
// or NUL in an address, the subject or the attachment name, or an address
// without "@", is refused with the task Boolean false and diagnostic 224
// giving the reason. An accepted message is kept in the table outbox, and
// passed on to the SMTP relay when one is set. The e-mail settings of a run
// (relay, refuse everything) are kept in the data folder.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kSendEmailPackageOid = "1.2.840.10003.9.1000.24.22";

// relay "HOST:PORT" (empty: none): plain SMTP to a loopback host, STARTTLS
// with the system's CAs to any other. fail: every e-mail answers false.
void SetEmailSettings(TCatalogue& catalogue, const std::string& relay, bool fail);

struct TEmailOutcome {
    bool Sent = false;
    int Condition = 0;  // Bib-1 diagnostic when not sent
    std::string Reason;
};

// The request APDU's package part, checked, kept and relayed.
TEmailOutcome SendEmail(TCatalogue& catalogue, const std::string& user, const TBERValue& request);
// The taskPackage alternative of the package's reply.
TBERValue SendEmailResult(bool sent);

struct TOutboxMessage {
    std::string User;
    std::string SentAt;  // UTC yyyymmddhhnnss
    std::string SendTo, ReplyTo, Attachment, From, AttachmentName, Body, Subject;
};
std::vector<TOutboxMessage> OutboxMessages(TCatalogue& catalogue);

}  // namespace halvex::server
