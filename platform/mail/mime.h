#pragma once
// The message as it goes to a mail server (RFC 5322 and MIME): headers, an
// RFC 2047 subject, the body in quoted-printable declaring its character set,
// and attachments in base64 under a multipart/mixed boundary. Lines end in
// CR LF.

#include <string>

#include "platform/mail/mail_message.h"

namespace halvex {

struct TMimeOptions {
    // "Date:" as RFC 5322 gives it; empty: now.
    std::string Date;
    // The boundary and the Message-ID's left part; empty: random.
    std::string Unique;
};

// The whole message. Attachments given by path are read; EFileError when one
// cannot be.
std::string BuildMimeMessage(const TMailMessage& message, const TMimeOptions& options = {});

// The pieces, for tests and the other roads.
std::string MimeBase64(const std::string& bytes, size_t lineLength = 76);
std::string EncodeQuotedPrintable(const std::string& text);
// Printable ASCII as it stands; anything else as UTF-8 "B" encoded words of
// whole characters, folded.
std::string EncodeHeaderText(const std::string& text);

}  // namespace halvex
