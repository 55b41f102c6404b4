/*
 * Turns finished output into mail, as the body or as an attached file. The text formatter gathers
 * everything in body_ and picks its road in EndDoc; the attachment formatter picks it in BeginDoc,
 * because the folder of its file depends on it. TSendEmailFlag decides between the server and a
 * local transport. A send reported as failed ends in an error box, while calls out of order throw.
 */
#include "client/output/formatters/email_formatter.h"

#include <fstream>
#include <iterator>

#include "client/output/formatters/mail_settings.h"
#include "client/output/formatters/server_email.h"
#include "client/protocol/new_messages.h"
#include "platform/mail/mail_files.h"
#include "platform/ui/dialogs.h"
#include "utilities/char_mapper.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

constexpr const char* kLineBreak = "\r\n";
constexpr int kMaxSubjectCharacters = 255;
// One day, 86400 seconds: the age limit given to PruneMailFiles for attachments that a transport
// keeps.
constexpr long kKeptAttachmentSeconds = 24 * 60 * 60;

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

void SendThroughServer(const std::string& address, const std::string& subject, const std::string& attachment,
                       const std::string& attachmentName, const std::string& body)
{
    if (!TSendEmailRequestManager().SendEmail(address, subject, attachment, attachmentName, body))
        ErrorBox(GetServerEmailText("ServerEmailFailedMessage"));
}

// Takes the message by value because it fills in the sender and cuts the subject itself. True
// means the transport reported it sent; each false has already shown its error box.
bool SendThroughTransport(IMailTransport& transport, TMailMessage message)
{
    TCatalogingRegistryInterface settings;
    message.From = settings.ReadString("EmailFromAddress", "");
    message.ReplyTo = settings.ReadString("EmailReplyToAddress", "");
    message.Subject = TStringWizard::UTF8LeftChars(message.Subject, kMaxSubjectCharacters, false);
    // Checked before sending, so that a missing sender gets a message of its own.
    if (transport.NeedsSender() && message.From.empty()) {
        ErrorBox(GetServerEmailText("ServerEmailFromAddressMissing"));
        return false;
    }
    const TMailResult result = transport.Send(message);
    if (result.Sent) return true;
    ErrorBox(result.Error == TMailError::meSoftwareMissing ? GetNewMessage("RequiredSoftwareNotFound") : result.Text);
    return false;
}

std::string ReadText(const std::string& path)
{
    // Binary mode keeps the line breaks exactly as the formatter wrote them.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError("Cannot read the file \"" + path + "\"");
    return TStringWizard::StripUTF8BOM(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

}  // namespace

TEmailFormatter::TEmailFormatter(std::string address, TCharMapper* mapper, std::string subject)
    : TTextFormatter(true), address_(std::move(address)), mapper_(mapper), subject_(std::move(subject))
{
}

std::string TEmailFormatter::CharsetOf(const TCharMapper* mapper)
{
    if (!mapper) return "UTF-8";
    const std::string name = mapper->GetFilePath() + " " + mapper->GetName();
    // The longer name is tested first: "8859-15" also contains "8859-1" and would otherwise be
    // labelled ISO-8859-1.
    if (name.find("8859-15") != std::string::npos) return "ISO-8859-15";
    if (name.find("8859-1") != std::string::npos) return "ISO-8859-1";
    return "UTF-8";
}

void TEmailFormatter::BeginDoc()
{
    TTextFormatter::BeginDoc();
    active_ = true;
    body_.clear();
    if (printHeaders_)
        body_ = serverName_ + kLineBreak + NowText() + kLineBreak + heading_ + kLineBreak + title_ + kLineBreak +
                kLineBreak;
}

void TEmailFormatter::BeginSection()
{
    TTextFormatter::BeginSection();
    // The gap only parts a section from earlier text; without headers the first section starts at
    // the top of the body.
    if (!body_.empty()) body_ += std::string(kLineBreak) + kLineBreak + kLineBreak;
    body_ += heading_ + kLineBreak + title_ + kLineBreak + kLineBreak;
}

void TEmailFormatter::WriteLine(const std::string& text)
{
    if (!active_) throw Exception("TEmailFormatter: Cannot write line until output begins.");
    // The break goes before the text, so the last line ends without one.
    body_ += kLineBreak + text;
}

void TEmailFormatter::EndDoc()
{
    if (!active_) throw Exception("TEmailFormatter: Cannot send the email until it is created.");
    // The output is over whatever the send gives.
    std::string body = std::move(body_);
    // A moved-from string has an unspecified value, so it is cleared explicitly.
    body_.clear();
    active_ = false;
    if (mapper_) body = mapper_->Map(body);
    if (TSendEmailFlag::IsSet()) {
        SendThroughServer(address_, subject_, "", "", body);
        return;
    }
    TMailMessage message;
    message.To = address_;
    message.Subject = subject_;
    message.Body = body;
    // The charset comes from the same mapper that converted the body, so label and bytes go
    // together.
    message.Charset = CharsetOf(mapper_);
    const IMailTransportPtr transport = CreateMailTransport();
    SendThroughTransport(*transport, std::move(message));
}

void TEmailFormatter::Abort()
{
    if (!active_) throw Exception("TEmailFormatter: Cannot abort.  There is no email in progress.");
    body_.clear();
    active_ = false;
}

// ---------------------------------------------------------------------------

TEmailAttachmentFormatter::TEmailAttachmentFormatter(std::string address, std::string subject)
    : TFileFormatter("", TWriteMode::wmOverwrite), address_(std::move(address)), subject_(std::move(subject))
{
    printHeaders_ = true;
}

TEmailAttachmentFormatter::~TEmailAttachmentFormatter()
{
    // Output that failed or never ended leaves no file behind.
    CloseFileQuietly();
    if (!handedOver_) RemoveFile();
}

void TEmailAttachmentFormatter::BeginDoc()
{
    // Tested first, so that a second BeginDoc cannot remove the file still being written.
    if (IsActive()) throw Exception("TTextFormatter: Output has already begun.");
    if (!handedOver_) RemoveFile();
    handedOver_ = false;
    // Remembered for EndDoc, so a flag changed meanwhile does not switch the road of a file
    // already begun.
    serverRoad_ = TSendEmailFlag::IsSet();
    transport_ = serverRoad_ ? nullptr : CreateMailTransport();
    // On the server road transport_ is null, so kept is false and the file goes to the runtime
    // folder.
    const bool kept = transport_ && transport_->KeepsAttachments();
    const std::string folder = kept ? MailCacheFolder() : MailRuntimeFolder();
    if (kept) PruneMailFiles(folder, kKeptAttachmentSeconds);
    fileName_ = MakePrivateMailFile(folder, AttachmentName);
    try {
        // The private file already has its name here, so a failed start has to remove it before
        // passing the exception on.
        TFileFormatter::BeginDoc();
    } catch (...) {
        RemoveFile();
        throw;
    }
}

// Forgets the name as well, so later calls, such as the destructor's after EndDoc, do nothing.
void TEmailAttachmentFormatter::RemoveFile()
{
    if (!fileName_.empty()) RemovePrivateMailFile(fileName_);
    fileName_.clear();
}

void TEmailAttachmentFormatter::EndDoc()
{
    if (!active_)
        throw Exception(
            "TFileFormatter: An attempt was made to close the  file but there is no file being saved.");
    // If closing fails, nothing is sent and the file goes.
    try {
        CloseFile();
    } catch (...) {
        RemoveFile();
        throw;
    }
    if (serverRoad_) {
        std::string text;
        try {
            text = ReadText(fileName_);
        } catch (...) {
            RemoveFile();
            throw;
        }
        // The text is in memory by now, so the file goes before the send, whatever the server
        // answers.
        RemoveFile();
        SendThroughServer(address_, subject_, text, AttachmentName, "");
        return;
    }
    TMailMessage message;
    message.To = address_;
    message.Subject = subject_;
    message.Body = AttachedBody;
    message.Attachments.push_back({AttachmentName, fileName_, ""});
    const bool sent = SendThroughTransport(*transport_, std::move(message));
    // The file outlives this object only when it was sent by a transport that keeps attachments.
    // handedOver_ then stops the destructor and the next BeginDoc from deleting it.
    if (sent && transport_->KeepsAttachments()) handedOver_ = true;
    else
        RemoveFile();
}

void TEmailAttachmentFormatter::Abort()
{
    if (!active_)
        throw Exception(
            "TFileFormatter: An attempt was made to close the  file but there is no file being saved.");
    // Closed before it is removed; closing quietly lets the removal go ahead.
    CloseFileQuietly();
    RemoveFile();
}

}  // namespace halvex
