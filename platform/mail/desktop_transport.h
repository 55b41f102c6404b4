#pragma once
// E-mail handed to the desktop's mail program through xdg-email: started
// from an argument vector, the address percent-encoded after "mailto:" so
// that it can be neither an option nor carry headers of its own, and waited
// for with the windows kept alive and a time limit. A body over 64 KiB goes
// as an attached "RecordData.txt" (the command line could not carry it).

#include <functional>
#include <string>

#include "platform/mail/mail_message.h"

namespace halvex {

struct TDesktopMailOptions {
    std::string Program = "xdg-email";
    int TimeoutMs = 60000;
    // Called while waiting, so that windows stay alive.
    std::function<void()> Pump;
};

class TDesktopMailTransport : public IMailTransport {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr const char* kAttachedBodyText = "Data attached as text file";

    explicit TDesktopMailTransport(TDesktopMailOptions options = {});

    // meSoftwareMissing when there is no xdg-email (or it lacks a tool of
    // its own, exit code 3); meFailed for another exit code or the time limit.
    TMailResult Send(const TMailMessage& message) override;
    bool NeedsSender() const override { return false; }
    bool KeepsAttachments() const override { return true; }

    // Everything but letters, digits, "-", ".", "_", "~" and "@" as %XX.
    static std::string PercentEncodeAddress(const std::string& address);

private:
    TDesktopMailOptions options_;
};

}  // namespace halvex
