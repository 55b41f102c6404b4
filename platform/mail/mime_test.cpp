// The message as it goes to a mail server: quoted-printable lines, encoded
// subjects of whole characters, attachments in base64 under one boundary.

#include "platform/mail/mime.h"

#include <gtest/gtest.h>

#include "platform/mail/smtp_sink_test_support.h"

namespace halvex {
namespace {

using mail_test::DecodeBase64;
using mail_test::DecodeQuotedPrintable;
using mail_test::HeaderOf;

// Checks each case in three ways: the exact encoding where one is given, the length of every
// encoded line, and decoding back to the original. The 200 letters x come out as lines of 76, 76
// and 50 characters, the first two including the "=" of the soft break. The 100 bytes E9 take
// three characters each, so 25 of them fill a line.
TEST(Mime, QuotedPrintableKeepsEveryLineWithin76AndDecodesBack)
{
    const struct {
        std::string Text;
        std::string Encoded;  // empty: only the round trip is checked
    } cases[] = {
        {"plain text", "plain text"},
        {"a=b", "a=3Db"},
        {"trailing blank ", "trailing blank=20"},
        {"caf\xC3\xA9", "caf=C3=A9"},
        {"line one\r\nline two\nline three", "line one\r\nline two\r\nline three"},
        {".starts with a dot", ".starts with a dot"},
        {std::string(200, 'x'), ""},
        {std::string(100, '\xE9'), ""},
    };
    for (const auto& c : cases) {
        const std::string encoded = EncodeQuotedPrintable(c.Text);
        if (!c.Encoded.empty()) { EXPECT_EQ(encoded, c.Encoded); }
        size_t start = 0;
        while (start <= encoded.size()) {
            size_t end = encoded.find("\r\n", start);
            if (end == std::string::npos) end = encoded.size();
            EXPECT_LE(end - start, 76u) << encoded;
            // After the last line end equals encoded.size(), so start goes past it and the loop
            // stops, also when the text holds no CR LF at all.
            start = end + 2;
        }
        // The encoder ends lines with CR LF whatever the input used, so the expected text gets a
        // CR before each bare LF in these cases: "line two\nline three" is compared as "line
        // two\r\nline three".
        std::string expected = c.Text;
        for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2)
            if (at == 0 || expected[at - 1] != '\r') expected.insert(at, "\r");
        EXPECT_EQ(DecodeQuotedPrintable(encoded), expected);
    }
}

TEST(Mime, SubjectsOtherThanPrintableASCIIBecomeEncodedWordsOfWholeCharacters)
{
    EXPECT_EQ(EncodeHeaderText("Overdue items"), "Overdue items");
    EXPECT_EQ(EncodeHeaderText("Br\xC3\xA4nnvin"), "=?UTF-8?B?" + MimeBase64("Br\xC3\xA4nnvin", 0) + "?=");
    // This subject is printable ASCII, yet it has to be encoded because it holds "=?".
    EXPECT_EQ(EncodeHeaderText("=?looks encoded?="), "=?UTF-8?B?" + MimeBase64("=?looks encoded?=", 0) + "?=");
    // Forty two-byte letters: no word may end inside one.
    std::string long_;
    // The letters take 80 bytes. A cut at byte 45 would fall inside the 23rd letter, so the first
    // word must stop at 44 bytes and the second carries the other 36.
    for (int i = 0; i < 40; ++i) long_ += "\xC3\xA5";
    const std::string encoded = EncodeHeaderText(long_);
    std::string decoded;
    size_t at = 0;
    while ((at = encoded.find("=?UTF-8?B?", at)) != std::string::npos) {
        // The prefix "=?UTF-8?B?" is 10 characters long, so the base64 text starts at at + 10 and
        // runs up to the closing "?=".
        const size_t end = encoded.find("?=", at + 10);
        const std::string word = DecodeBase64(encoded.substr(at + 10, end - at - 10));
        // C3 is the first byte of the letter; a word ending in it would have left the second byte
        // to the next word.
        EXPECT_NE(static_cast<unsigned char>(word.back()), 0xC3u) << "a word ends inside a character";
        EXPECT_LE(end + 2 - at, 75u);
        decoded += word;
        at = end;
    }
    EXPECT_EQ(decoded, long_);
    // A fold shows that the subject really was split, without which the checks in the loop would
    // prove little.
    EXPECT_NE(encoded.find("\r\n "), std::string::npos);
}

// Builds one message with a text and a binary attachment and looks for the pieces in the finished
// text. The body and attachment contents are in memory, so no file is read.
TEST(Mime, AMessageWithAnAttachmentHasItsPartsUnderOneBoundary)
{
    TMailMessage message;
    message.From = "desk@library.example";
    message.ReplyTo = "help@library.example";
    message.To = "reader@mail.example";
    message.Subject = "Your loans";
    message.Body = "Due today\r\n";
    message.Charset = "ISO-8859-15";
    message.Attachments.push_back({"RecordData.txt", "", "\xEF\xBB\xBFrecord 1\r\n"});
    // The length 3 keeps the NUL at the front; without it the content would be empty. The accented
    // name forces the "filename*" form.
    message.Attachments.push_back({"R\xC3\xA9sum\xC3\xA9.bin", "", std::string("\0\1\2", 3)});
    // A fixed date and token replace the clock and the random value, so the headers can be
    // compared exactly.
    const std::string text = BuildMimeMessage(message, {"Mon, 02 Mar 2026 10:00:00 +0000", "fixed"});
    EXPECT_EQ(HeaderOf(text, "From"), "desk@library.example");
    EXPECT_EQ(HeaderOf(text, "Reply-To"), "help@library.example");
    EXPECT_EQ(HeaderOf(text, "Date"), "Mon, 02 Mar 2026 10:00:00 +0000");
    EXPECT_EQ(HeaderOf(text, "Message-ID"), "<fixed@library.example>");
    EXPECT_EQ(HeaderOf(text, "Content-Type"), "multipart/mixed; boundary=\"=_halvex_fixed\"");
    EXPECT_NE(text.find("Content-Type: text/plain; charset=ISO-8859-15\r\nContent-Transfer-Encoding: quoted-printable"),
              std::string::npos);
    EXPECT_NE(text.find("Content-Disposition: attachment; filename=\"RecordData.txt\""), std::string::npos);
    EXPECT_NE(text.find("filename*=UTF-8''R%C3%A9sum%C3%A9.bin"), std::string::npos);
    // The first empty line after the file name ends the part's headers, and adding 4 steps over
    // its CR LF CR LF. The content then runs to the CR LF before the next boundary.
    const size_t first = text.find("\r\n\r\n", text.find("filename=\"RecordData.txt\"")) + 4;
    EXPECT_EQ(DecodeBase64(text.substr(first, text.find("\r\n--", first) - first)), "\xEF\xBB\xBFrecord 1\r\n");
    EXPECT_TRUE(text.ends_with("--=_halvex_fixed--\r\n"));
    // No line of the message is longer than SMTP allows.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 998u);
}

// Each case starts from a message that passes and changes one thing, so the complaint can come
// from that change alone. The sender is required throughout.
TEST(MailMessage, LineBreaksAndBadAddressesAreRefusedBeforeSending)
{
    const auto with = [](auto change) {
        TMailMessage message;
        message.From = "desk@library.example";
        message.To = "reader@mail.example";
        message.Subject = "Loans";
        change(message);
        return CheckMailMessage(message, true);
    };
    EXPECT_EQ(with([](TMailMessage&) {}), "");
    // The checks run while this table is built: the first string of a pair is the answer received,
    // the second the one expected. The reply-to case counts 12 characters to include the NUL after
    // the 11 of the address.
    const std::pair<std::string, std::string> refused[] = {
        {with([](TMailMessage& m) { m.To = ""; }), "The e-mail has no recipient's address."},
        {with([](TMailMessage& m) { m.To = "reader@mail.example\r\nBcc: x@y.example"; }),
         "The recipient's address may not hold a line break or a NUL character."},
        {with([](TMailMessage& m) { m.To = "reader"; }), "The recipient's address is not a valid e-mail address."},
        {with([](TMailMessage& m) { m.To = "<reader@mail.example>"; }),
         "The recipient's address is not a valid e-mail address."},
        {with([](TMailMessage& m) { m.From = ""; }), "The e-mail has no sender's address."},
        {with([](TMailMessage& m) { m.From = "desk@library.example\n"; }),
         "The sender's address may not hold a line break or a NUL character."},
        {with([](TMailMessage& m) { m.ReplyTo = std::string("a@b.example\0", 12); }),
         "The reply-to address may not hold a line break or a NUL character."},
        {with([](TMailMessage& m) { m.Subject = "Loans\r\nBcc: x@y.example"; }),
         "The subject may not hold a line break or a NUL character."},
        {with([](TMailMessage& m) { m.Attachments.push_back({"a\nb.txt", "", "x"}); }),
         "An attachment's name is empty or holds a line break or a NUL character."},
    };
    for (const auto& [why, expected] : refused) EXPECT_EQ(why, expected);
}

TEST(MailMessage, LoopbackHostsAndTheLatinBodies)
{
    for (const char* host : {"localhost", "LOCALHOST", "127.0.0.1", "127.8.9.10", "::1", "[::1]"})
        EXPECT_TRUE(IsLoopbackMailHost(host)) << host;
    for (const char* host : {"mail.library.example", "10.0.0.1", "128.0.0.1", "::2", "localhost.example", ""})
        EXPECT_FALSE(IsLoopbackMailHost(host)) << host;
    TMailMessage message;
    // E5 is the same letter in both character sets, while A4 is U+00A4 in the first and the euro
    // sign U+20AC in the second, so one body shows both the shared and the differing positions.
    message.Body = "\xE5\xA4";
    message.Charset = "ISO-8859-1";
    EXPECT_EQ(BodyAsUTF8(message), "\xC3\xA5\xC2\xA4");
    message.Charset = "ISO-8859-15";
    EXPECT_EQ(BodyAsUTF8(message), "\xC3\xA5\xE2\x82\xAC");
}

}  // namespace
}  // namespace halvex
