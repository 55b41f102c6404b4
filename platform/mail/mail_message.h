#pragma once
// Every e-mail the program sends: the message, what a road of sending it
// answers, and the checks made before anything leaves. A message goes by one
// transport: the mail server over SMTP (smtp_transport.h) or the desktop's
// mail program (desktop_transport.h).

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

struct TMailAttachment {
    // The name the message gives the attachment.
    std::string Name;
    // The file to attach; when empty, Data is the attachment's content.
    std::string Path;
    std::string Data;
};

struct TMailMessage {
    std::string From;
    std::string ReplyTo;  // may be empty
    std::string To;
    std::string Subject;
    std::string Body;
    // The body's character set: "UTF-8", "ISO-8859-1" or "ISO-8859-15".
    std::string Charset = "UTF-8";
    std::vector<TMailAttachment> Attachments;
};

enum class TMailError {
    meNone,
    // Refused before anything was sent (an address, the subject, a name).
    meRefused,
    // The workstation lacks the program the road needs.
    meSoftwareMissing,
    // The server or the program did not take the message.
    meFailed,
};

struct TMailResult {
    bool Sent = false;
    TMailError Error = TMailError::meNone;
    // Why it was not sent, for the user; never holds a credential.
    std::string Text;

    static TMailResult Done() { return {true, TMailError::meNone, {}}; }
    static TMailResult Failure(TMailError error, std::string text) { return {false, error, std::move(text)}; }
};

class IMailTransport : public virtual IInterface {
public:
    virtual TMailResult Send(const TMailMessage& message) = 0;
    // The road needs the sender's address (the desktop program has its own).
    virtual bool NeedsSender() const = 0;
    // Attached files must stay after Send: the program reads them later.
    virtual bool KeepsAttachments() const = 0;
};
using IMailTransportPtr = std::shared_ptr<IMailTransport>;

// A plain address "local@domain": a dot-atom of ASCII before the one "@",
// a domain of letters, digits and inner hyphens after it.
bool IsValidMailAddress(const std::string& address);

// Whether a header text holds CR, LF or NUL (which would end or split it).
bool HasLineBreakOrNul(const std::string& text);

// Why a message cannot be sent, empty when it may: CR, LF or NUL in an
// address, the subject or an attachment's name; a missing or invalid
// recipient; an invalid sender or reply-to address (when given, and the
// sender when required).
std::string CheckMailMessage(const TMailMessage& message, bool senderRequired);

// "localhost", 127.0.0.0/8 and ::1 (also in brackets).
bool IsLoopbackMailHost(const std::string& host);

// The body as UTF-8 when it was mapped to ISO-8859-1 or -15.
std::string BodyAsUTF8(const TMailMessage& message);

}  // namespace halvex
