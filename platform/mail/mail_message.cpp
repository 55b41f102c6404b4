/*
 * Decides whether a message may be sent and converts its body to UTF-8. CheckMailMessage runs the
 * address, subject and attachment name checks in a fixed order and returns the first complaint as
 * text, with an empty string meaning no objection. IsLoopbackMailHost judges a host by its
 * spelling, without a name lookup. The functions keep no state and change none of their arguments.
 */
#include "platform/mail/mail_message.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace halvex {

bool HasLineBreakOrNul(const std::string& text)
{
    // The length 3 is needed because the literal holds a NUL: without it the string would end
    // there and just CR and LF would be searched for.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

namespace {

// RFC 5322 atext.
bool IsAtomCharacter(unsigned char c)
{
    if (std::isalnum(c)) return true;
    return std::string_view("!#$%&'*+-/=?^_`{|}~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsDotAtom(const std::string& text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            // Reading text[i - 1] is in range, since a leading dot was refused above and i is at
            // least 1 here.
            if (text[i - 1] == '.') return false;
        } else if (!IsAtomCharacter(c)) {
            return false;
        }
    }
    return true;
}

// Walks the labels between dots: "mail.example" gives "mail", then "example", and ends when no dot
// is left. A leading, trailing or doubled dot yields an empty label and fails. A single label such
// as "localhost" passes.
bool IsDomain(const std::string& text)
{
    if (text.empty() || text.size() > 253) return false;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string label = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

std::string CheckAddress(const std::string& address, const char* what, bool required)
{
    if (HasLineBreakOrNul(address)) return std::string("The ") + what + " may not hold a line break or a NUL character.";
    // An empty address must be settled before the syntax check, which would refuse it even where
    // it is optional.
    if (address.empty()) return required ? std::string("The e-mail has no ") + what + "." : std::string();
    if (!IsValidMailAddress(address)) return std::string("The ") + what + " is not a valid e-mail address.";
    return {};
}

}  // namespace

bool IsValidMailAddress(const std::string& address)
{
    const size_t at = address.rfind('@');
    if (at == std::string::npos || address.size() > 254) return false;
    return IsDotAtom(address.substr(0, at)) && IsDomain(address.substr(at + 1));
}

std::string CheckMailMessage(const TMailMessage& message, bool senderRequired)
{
    if (std::string why = CheckAddress(message.To, "recipient's address", true); !why.empty()) return why;
    if (std::string why = CheckAddress(message.From, "sender's address", senderRequired); !why.empty()) return why;
    if (std::string why = CheckAddress(message.ReplyTo, "reply-to address", false); !why.empty()) return why;
    if (HasLineBreakOrNul(message.Subject)) return "The subject may not hold a line break or a NUL character.";
    for (const TMailAttachment& attachment : message.Attachments)
        if (HasLineBreakOrNul(attachment.Name) || attachment.Name.empty())
            return "An attachment's name is empty or holds a line break or a NUL character.";
    return {};
}

bool IsLoopbackMailHost(const std::string& input)
{
    std::string host = input;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        static const in6_addr loopback = IN6ADDR_LOOPBACK_INIT;
        return std::equal(std::begin(v6.s6_addr), std::end(v6.s6_addr), std::begin(loopback.s6_addr));
    }
    return false;
}

std::string BodyAsUTF8(const TMailMessage& message)
{
    const bool latin9 = message.Charset == "ISO-8859-15";
    if (!latin9 && message.Charset != "ISO-8859-1") return message.Body;
    std::string out;
    out.reserve(message.Body.size() + message.Body.size() / 4);
    for (unsigned char c : message.Body) {
        char32_t code = c;
        if (latin9) {
            // An ISO-8859-1 byte equals its code point. ISO-8859-15 differs from it in these eight
            // positions.
            switch (c) {
            case 0xA4: code = 0x20AC; break;
            case 0xA6: code = 0x0160; break;
            case 0xA8: code = 0x0161; break;
            case 0xB4: code = 0x017D; break;
            case 0xB8: code = 0x017E; break;
            case 0xBC: code = 0x0152; break;
            case 0xBD: code = 0x0153; break;
            case 0xBE: code = 0x0178; break;
            default: break;
            }
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three bytes are enough, as 0x20AC is the largest code that can occur: it becomes E2
            // 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace halvex
