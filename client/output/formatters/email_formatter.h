#pragma once
// The e-mail formatters: the lines as the body of a message, the column
// variant, and the lines as an attached text file "RecordData.txt". Headers
// are on after creation. The message goes at EndDoc: through the library
// server when it is switched on for e-mail (server_email.h), else through
// the mail server or the desktop's mail program (mail_settings.h). A message
// that was not sent is told in an error box; the output ends either way.

#include <string>

#include "client/output/formatters/file_formatter.h"
#include "client/output/formatters/text_formatter.h"
#include "platform/mail/mail_message.h"

namespace halvex {

class TCharMapper;

class TEmailFormatter : public TTextFormatter {
public:
    // mapper (not owned, may be null) converts the body before it goes:
    // ISO-8859-1 or ISO-8859-15, which the message then declares.
    TEmailFormatter(std::string address, TCharMapper* mapper, std::string subject);

    void BeginDoc() override;
    void BeginSection() override;
    void EndDoc() override;
    void Abort() override;
    void NewPage() override {}
    std::string GetProgressText() override { return active_ ? "Emailing..." : "Not Emailing."; }
    bool IsActive() override { return active_; }
    void WriteLine(const std::string& text) override;

    const std::string& GetBody() const { return body_; }
    const std::string& GetAddress() const { return address_; }
    const std::string& GetSubject() const { return subject_; }

    // The character set a mapper converts into, by its file's name; UTF-8
    // without one.
    static std::string CharsetOf(const TCharMapper* mapper);

private:
    std::string address_;
    TCharMapper* mapper_;
    std::string subject_;
    std::string body_;
    bool active_ = false;
};

using TColumnEmailFormatter = TColumnTextFormatter<TEmailFormatter>;

class TEmailAttachmentFormatter : public TFileFormatter {
public:
    static constexpr const char* AttachmentName = "RecordData.txt";
    static constexpr const char* AttachedBody = "Data attached as text file";

    TEmailAttachmentFormatter(std::string address, std::string subject);
    ~TEmailAttachmentFormatter() override;

    // The file: a new private one, named RecordData.txt, in the runtime
    // folder, or in the cache when the desktop program reads it later (files
    // there older than a day go).
    void BeginDoc() override;
    // Closes and sends the file; it is removed after a send through the
    // server or a mail server.
    void EndDoc() override;
    // Closes and removes the file; nothing is sent.
    void Abort() override;

    const std::string& GetAddress() const { return address_; }
    const std::string& GetSubject() const { return subject_; }

private:
    void RemoveFile();

    std::string address_;
    std::string subject_;
    bool serverRoad_ = false;
    bool handedOver_ = false;  // the desktop program reads the file later
    IMailTransportPtr transport_;
};

}  // namespace halvex
