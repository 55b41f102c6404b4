/*
 * Keeps the mail server settings in the program's INI file and picks the road a message takes. The
 * settings object holds no values: each getter and setter goes to the shared THalvexIniFile, so
 * all instances see the same state. CreateMailTransport takes a snapshot of the settings for SMTP
 * when a host is set, else it makes the desktop transport; a later change reaches only transports
 * made after it.
 */
#include "client/output/formatters/mail_settings.h"

#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/secret_box.h"
#include "platform/mail/desktop_transport.h"
#include "platform/ui/forms.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

THalvexIniFile& Ini() { return TSingleton<THalvexIniFile>::Instance(); }

// Handed to both transports as Pump, so that the windows go on handling events while a send waits.
void KeepWindowsAlive() { ui::pumpMessages(); }

}  // namespace

std::string TMailServerSettings::GetHost() const { return Ini().ReadString(Section, "Host", ""); }
void TMailServerSettings::SetHost(const std::string& host) { Ini().WriteString(Section, "Host", host); }

int TMailServerSettings::GetPort() const { return Ini().ReadInteger(Section, "Port", DefaultPort); }
void TMailServerSettings::SetPort(int port) { Ini().WriteInteger(Section, "Port", port); }

TSmtpSecurity TMailServerSettings::GetSecurity() const
{
    return SmtpSecurityFromText(Ini().ReadString(Section, "Security", "STARTTLS"));
}
void TMailServerSettings::SetSecurity(TSmtpSecurity security)
{
    Ini().WriteString(Section, "Security", SmtpSecurityText(security));
}

std::string TMailServerSettings::GetUser() const { return Ini().ReadString(Section, "User", ""); }
void TMailServerSettings::SetUser(const std::string& user) { Ini().WriteString(Section, "User", user); }

std::string TMailServerSettings::GetPassword() const
{
    const std::string stored = Ini().ReadString(Section, "Password", "");
    if (stored.empty()) return {};
    // One typed into the file by hand still works; the dialog stores it
    // encrypted when it is next saved.
    if (!TSecretBox::IsProtected(stored)) return stored;
    // A stored text that cannot be decrypted gives an empty password here, while HasPassword,
    // which only looks at the stored text, still says true.
    return Ini().GetSecretBox().Unprotect(stored).value_or("");
}

bool TMailServerSettings::HasPassword() const { return !Ini().ReadString(Section, "Password", "").empty(); }

bool TMailServerSettings::SetPassword(const std::string& password)
{
    std::string stored;
    try {
        // Encryption comes before the write, so a failure leaves the earlier stored password as it
        // was.
        stored = Ini().GetSecretBox().Protect(password);
    } catch (const ESecretBoxError&) {
        return false;
    }
    Ini().WriteString(Section, "Password", stored);
    return true;
}

// Removes the key itself, after which HasPassword is false and GetPassword gives an empty text.
void TMailServerSettings::ClearPassword() { Ini().DeleteKey(Section, "Password"); }

std::string TMailServerSettings::GetCAFile() const { return Ini().ReadString(Section, "CAFile", ""); }
void TMailServerSettings::SetCAFile(const std::string& path) { Ini().WriteString(Section, "CAFile", path); }

int TMailServerSettings::GetTimeout() const { return Ini().ReadInteger(Section, "Timeout", DefaultTimeout); }
void TMailServerSettings::SetTimeout(int seconds) { Ini().WriteInteger(Section, "Timeout", seconds); }

TSmtpSettings TMailServerSettings::GetSmtpSettings() const
{
    TSmtpSettings settings;
    settings.Host = GetHost();
    settings.Port = GetPort();
    settings.Security = GetSecurity();
    settings.User = GetUser();
    settings.Password = GetPassword();
    settings.CAFile = GetCAFile();
    // Zero or a negative number in the file falls back to 60 seconds.
    settings.TimeoutSeconds = GetTimeout() > 0 ? GetTimeout() : DefaultTimeout;
    settings.Pump = KeepWindowsAlive;
    return settings;
}

IMailTransportPtr CreateMailTransport()
{
    const TMailServerSettings settings;
    if (!settings.GetHost().empty()) return std::make_shared<TSmtpMailTransport>(settings.GetSmtpSettings());
    TDesktopMailOptions options;
    options.Pump = KeepWindowsAlive;
    return std::make_shared<TDesktopMailTransport>(options);
}

}  // namespace halvex
