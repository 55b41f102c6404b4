#pragma once
// The mail server the program sends e-mail through, kept in the section
// "MailServer" of the program's INI file: "Host", "Port" (587), "Security"
// (STARTTLS or SMTPS; NONE for a server on this computer only), "User",
// "Password" (encrypted with the file's secret box, never in the clear),
// "CAFile" and "Timeout" (seconds, 60). Without a host, e-mail goes through
// the desktop's mail program.

#include <string>

#include "platform/mail/mail_message.h"
#include "platform/mail/smtp_transport.h"

namespace halvex {

class TMailServerSettings {
public:
    static constexpr const char* Section = "MailServer";
    static constexpr int DefaultPort = 587;
    static constexpr int DefaultTimeout = 60;

    std::string GetHost() const;
    void SetHost(const std::string& host);
    int GetPort() const;
    void SetPort(int port);
    TSmtpSecurity GetSecurity() const;
    void SetSecurity(TSmtpSecurity security);
    std::string GetUser() const;
    void SetUser(const std::string& user);
    // The clear text; empty when none is stored or it cannot be read.
    std::string GetPassword() const;
    bool HasPassword() const;
    // Stored encrypted; false, with nothing stored, when it cannot be.
    bool SetPassword(const std::string& password);
    void ClearPassword();
    std::string GetCAFile() const;
    void SetCAFile(const std::string& path);
    int GetTimeout() const;
    void SetTimeout(int seconds);

    // What the SMTP road needs, the windows kept alive while it waits.
    TSmtpSettings GetSmtpSettings() const;
};

// The mail server when a host is set, else the desktop's mail program.
IMailTransportPtr CreateMailTransport();

}  // namespace halvex
