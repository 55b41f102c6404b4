#pragma once
// E-mail that the library server sends on the client's behalf: whether the
// library has switched it on (general parameter 146), and the send itself
// as an extended-services request (1.2.840.10003.9.1000.24.22) from the
// reply-to and from addresses of the user's cataloguing settings.

#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

class TSendEmailFlag {
public:
    // The current connection's general parameter 146 holds a non-zero
    // integer; false without a connection.
    static bool IsSet();
};

class ISendEmailRequestManager : public virtual IInterface {
public:
    // True when the server reports the e-mail as sent.
    virtual bool SendEmail(const std::string& sendTo, const std::string& subject, const std::string& attachmentData,
                           const std::string& attachmentName, const std::string& body) = 0;
};

class TSendEmailRequestManager : public ISendEmailRequestManager {
public:
    // A missing send-to, reply-to or from address or a missing body and
    // attachment shows the first of those that applies and answers false; so
    // does a reply of another kind. A line break or NUL in an address or the
    // subject answers false at once. Nothing is sent in those cases.
    bool SendEmail(const std::string& sendTo, const std::string& subject, const std::string& attachmentData,
                   const std::string& attachmentName, const std::string& body) override;
};

// The e-mail texts of the cataloguing module ("ServerEmailFailedMessage",
// "ServerEmailSendToMissing", ...), through the language table.
std::string GetServerEmailText(const std::string& key);

}  // namespace halvex
