/*
 * Turns a TMailMessage into the complete text handed to a mail server. BuildMimeMessage writes the
 * headers and then either the body alone or, with attachments, a multipart message with the body
 * as its first part. The subject, the body and the attachments each go through an encoder of their
 * own, while the addresses and the character set name are written as they stand, so
 * CheckMailMessage has to accept the message first. The body's bytes are not converted: they must
 * already be in message.Charset.
 */
#include "platform/mail/mime.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "utilities/exceptions.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kHex = "0123456789ABCDEF";

std::string RandomToken()
{
    std::random_device device;
    std::string token;
    for (int i = 0; i < 24; ++i) token += "0123456789abcdefghijklmnopqrstuvwxyz"[device() % 36];
    return token;
}

std::string DateNow()
{
    // The names are spelled out here because strftime would give them in the language of the
    // current locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds, the header wants hours and minutes. An offset of -12600 becomes
    // -210 minutes and is printed as "-0330"; the sign is written separately so that the two
    // numbers stay positive.
    const long offset = local.tm_gmtoff / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday % 7],
                  local.tm_mday, months[local.tm_mon % 12], local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec, offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

bool IsPlainHeaderText(const std::string& text)
{
    // Plain text containing "=?" could be taken for an encoded word by the reader's mail program,
    // so it is encoded as well.
    if (text.find("=?") != std::string::npos) return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; });
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The body's lines, whatever ends them; a line end at the end leaves an
// empty last line, so that it is kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines = SplitLines(text);
    if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) lines.emplace_back();
    return lines;
}

std::string ReadAttachment(const TMailAttachment& attachment)
{
    // Path wins: Data is ignored when both are set.
    if (attachment.Path.empty()) return attachment.Data;
    std::ifstream in(attachment.Path, std::ios::binary);
    if (!in) throw EFileError("Cannot read the attachment \"" + attachment.Name + "\"");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// filename="..." for ASCII names, RFC 2231 for the others.
std::string FileNameParameter(const char* parameter, const std::string& name)
{
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; })) {
        std::string quoted;
        for (char c : name) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return std::string(parameter) + "=\"" + quoted + "\"";
    }
    // Bytes are escaped one at a time, so a two-byte letter gives two escapes: C3 A9 becomes
    // "%C3%A9". The result is labelled UTF-8, so the name has to be UTF-8 already.
    std::string encoded;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') encoded += static_cast<char>(c);
        else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return std::string(parameter) + "*=UTF-8''" + encoded;
}

bool EndsWithText(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".txt";
}

std::string DomainOf(const std::string& address)
{
    const size_t at = address.rfind('@');
    // The sender may be empty where it is not required; the Message-ID still needs a right part,
    // and ".invalid" is a reserved ending that belongs to no real host.
    return at == std::string::npos || at + 1 >= address.size() ? "halvex.invalid" : address.substr(at + 1);
}

}  // namespace

std::string MimeBase64(const std::string& bytes, size_t lineLength)
{
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t column = 0;
    auto put = [&](char c) {
        // The break is written before the character that would not fit, so the output never ends
        // in CR LF. With 76 columns, 57 bytes fill one line exactly and the 58th starts the next.
        // A lineLength of 0 means no breaks.
        if (lineLength > 0 && column == lineLength) {
            out += kCrLf;
            column = 0;
        }
        out += c;
        ++column;
    };
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned a = static_cast<unsigned char>(bytes[i]);
        // Missing bytes count as 0 and their places are filled with "=": the single byte 0x61
        // gives "YQ==".
        const unsigned b = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const unsigned c = i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0;
        const unsigned group = (a << 16) | (b << 8) | c;
        put(alphabet[(group >> 18) & 63]);
        put(alphabet[(group >> 12) & 63]);
        put(i + 1 < bytes.size() ? alphabet[(group >> 6) & 63] : '=');
        put(i + 2 < bytes.size() ? alphabet[group & 63] : '=');
    }
    return out;
}

std::string EncodeQuotedPrintable(const std::string& text)
{
    std::string out;
    const std::vector<std::string> lines = Lines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        size_t column = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            const bool last = i + 1 == line.size();
            std::string piece;
            // A blank at the end of a line is escaped because mail systems may strip it on the
            // way; elsewhere it stays readable.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
                piece = static_cast<char>(c);
            } else {
                piece = {'=', kHex[c >> 4], kHex[c & 15]};
            }
            // A soft break keeps every line within 76 characters.
            if (column + piece.size() > 75) {
                out += "=\r\n";
                column = 0;
            }
            out += piece;
            column += piece.size();
        }
        // Breaks go between lines, so a body that ends in a line end keeps it through the empty
        // last line that Lines adds.
        if (n + 1 < lines.size()) out += kCrLf;
    }
    return out;
}

std::string EncodeHeaderText(const std::string& text)
{
    if (IsPlainHeaderText(text)) return text;
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        // 45 bytes make 60 base64 characters, and with the 12 of "=?UTF-8?B?" and "?=" the word
        // has 72, below the 75 that RFC 2047 allows. The loop below then moves the cut back to the
        // start of a character.
        size_t end = std::min(text.size(), start + 45);
        while (end < text.size() && end > start && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
        // In malformed text the cut can move all the way back to start. Cutting at 45 bytes anyway
        // keeps the outer loop advancing.
        if (end == start) end = std::min(text.size(), start + 45);
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + MimeBase64(text.substr(start, end - start), 0) + "?=";
        start = end;
    }
    return out;
}

std::string BuildMimeMessage(const TMailMessage& message, const TMimeOptions& options)
{
    const std::string unique = options.Unique.empty() ? RandomToken() : options.Unique;
    std::ostringstream out;
    out << "Date: " << (options.Date.empty() ? DateNow() : options.Date) << kCrLf;
    out << "From: " << message.From << kCrLf;
    if (!message.ReplyTo.empty()) out << "Reply-To: " << message.ReplyTo << kCrLf;
    out << "To: " << message.To << kCrLf;
    out << "Subject: " << EncodeHeaderText(message.Subject) << kCrLf;
    out << "Message-ID: <" << unique << "@" << DomainOf(message.From) << ">" << kCrLf;
    out << "MIME-Version: 1.0" << kCrLf;
    const std::string bodyHeaders = "Content-Type: text/plain; charset=" + message.Charset + kCrLf +
                                    "Content-Transfer-Encoding: quoted-printable" + kCrLf;
    if (message.Attachments.empty()) {
        out << bodyHeaders << kCrLf << EncodeQuotedPrintable(message.Body) << kCrLf;
        return out.str();
    }
    // In quoted-printable a "=" is followed by hex digits or a line break, and base64 has no "_",
    // so "=_" cannot turn up inside an encoded part and be mistaken for the boundary.
    const std::string boundary = "=_halvex_" + unique;
    out << "Content-Type: multipart/mixed; boundary=\"" << boundary << "\"" << kCrLf << kCrLf;
    out << "This is a message in MIME format." << kCrLf;
    // The CR LF before a boundary line belongs to the boundary, so the part's content gains no
    // extra line end.
    out << "--" << boundary << kCrLf << bodyHeaders << kCrLf << EncodeQuotedPrintable(message.Body) << kCrLf;
    for (const TMailAttachment& attachment : message.Attachments) {
        out << "--" << boundary << kCrLf;
        if (EndsWithText(attachment.Name))
            out << "Content-Type: text/plain; charset=UTF-8; " << FileNameParameter("name", attachment.Name) << kCrLf;
        else
            out << "Content-Type: application/octet-stream; " << FileNameParameter("name", attachment.Name) << kCrLf;
        out << "Content-Disposition: attachment; " << FileNameParameter("filename", attachment.Name) << kCrLf;
        out << "Content-Transfer-Encoding: base64" << kCrLf << kCrLf;
        // An unreadable file throws here, before any text has been returned, so the caller never
        // gets half a message.
        out << MimeBase64(ReadAttachment(attachment)) << kCrLf;
    }
    out << "--" << boundary << "--" << kCrLf;
    return out.str();
}

}  // namespace halvex
