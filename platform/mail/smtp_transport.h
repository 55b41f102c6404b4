#pragma once
// E-mail through a mail server over SMTP (libcurl): STARTTLS required or
// SMTPS, a plain connection only to a loopback host; TLS 1.2 or later with
// the server's chain and host name checked (the system's trust store plus an
// optional CA file); AUTH only when a user is given; time limits on the
// connection and the whole exchange. The message is our own MIME
// (mime.h). Nothing is traced, and no answer carries the credentials.

#include <functional>
#include <string>

#include "platform/mail/mail_message.h"

namespace halvex {

enum class TSmtpSecurity { ssStartTls, ssSmtps, ssNone };

struct TSmtpSettings {
    std::string Host;
    int Port = 587;
    TSmtpSecurity Security = TSmtpSecurity::ssStartTls;
    std::string User;
    std::string Password;
    // A PEM file of further trusted CA certificates; "" for the system's store.
    std::string CAFile;
    int TimeoutSeconds = 60;
    // Called between the steps of a send, so that windows stay alive.
    std::function<void()> Pump;
};

// "STARTTLS", "SMTPS" and "NONE" (any case); STARTTLS for anything else.
TSmtpSecurity SmtpSecurityFromText(const std::string& text);
std::string SmtpSecurityText(TSmtpSecurity security);

class TSmtpMailTransport : public IMailTransport {
public:
    explicit TSmtpMailTransport(TSmtpSettings settings);

    TMailResult Send(const TMailMessage& message) override;
    bool NeedsSender() const override { return true; }
    bool KeepsAttachments() const override { return false; }

    const TSmtpSettings& GetSettings() const { return settings_; }

private:
    TSmtpSettings settings_;
};

}  // namespace halvex
