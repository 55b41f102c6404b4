// E-mail through a mail server: our SMTP sink on the network layer's TCP
// server with a throw-away CA, over STARTTLS, SMTPS and plain loopback.

#include "platform/mail/smtp_transport.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/mail/smtp_sink_test_support.h"
#include "platform/net/net_test_support.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

using mail_test::DecodeBase64;
using mail_test::DecodeQuotedPrintable;
using mail_test::HeaderOf;
using mail_test::TSmtpSink;

// Gives every test its own certificates in a temporary folder, with client settings and a message
// that succeed as they are; a test changes the one thing it is about.
class SmtpTransport : public ::testing::Test {
protected:
    SmtpTransport() : pki_(net_test::MakePki(dir_)) {}

    TSmtpSettings Settings(int port, TSmtpSecurity security = TSmtpSecurity::ssStartTls)
    {
        TSmtpSettings settings;
        settings.Host = "localhost";
        settings.Port = port;
        settings.Security = security;
        // The sink's certificates come from the fixture's own CA, so the client has to be told to
        // trust it.
        settings.CAFile = pki_.caCert;
        settings.TimeoutSeconds = 10;
        return settings;
    }
    static TMailMessage Message()
    {
        TMailMessage message;
        message.From = "desk@library.example";
        message.ReplyTo = "help@library.example";
        message.To = "reader@mail.example";
        // The UTF-8 form of the subject. The literal is split before "cker" because a hex escape
        // takes all hex digits that follow, and "c" is one.
        message.Subject = "L\xC3\xA5nade b\xC3\xB6" "cker";
        // The body is in ISO-8859-1, to match the Charset below: E5 and F6 are single bytes. The
        // line with the leading dot tests the dot-stuffing on the way.
        message.Body = "Due today:\r\n.hidden line\r\n\xE5ngstr\xF6m\r\n";
        message.Charset = "ISO-8859-1";
        return message;
    }

    // Declared before pki_ since members are set up in this order and the constructor writes the
    // certificates into this folder.
    net_test::TTempDir dir_;
    net_test::TPki pki_;
};

// Follows one full message from the settings to the sink: login, envelope, headers, body and
// attachment, with the log and stderr watched during the send.
TEST_F(SmtpTransport, StartTlsCarriesHeadersSubjectBodyAndAttachmentWithTheUsersLogin)
{
    TSmtpSink sink(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    TSmtpSettings settings = Settings(sink.Start());
    settings.User = "desk";
    settings.Password = "s3cret-pass";
    int pumped = 0;
    settings.Pump = [&] { ++pumped; };
    auto log = std::make_shared<TMemoryLogger>();
    // The logger is global. It is set back before the first ASSERT, as a failed ASSERT leaves the
    // test at once and the logger would stay for later tests.
    SetLogger(log);
    TMailMessage message = Message();
    message.Attachments.push_back({"RecordData.txt", "", "\xEF\xBB\xBFline 1\r\nline 2\r\n"});
    ::testing::internal::CaptureStderr();
    const TMailResult result = TSmtpMailTransport(settings).Send(message);
    // libcurl writes its trace to stderr by default, so a trace switched on by mistake would show
    // up here.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    SetLogger(nullptr);
    // Nothing is traced: neither the password nor the AUTH line that carries it.
    EXPECT_EQ(printed.find("s3cret-pass"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("AUTH"), std::string::npos) << printed;
    EXPECT_EQ(log->GetText(), "");
    ASSERT_TRUE(result.Sent) << result.Text;
    ASSERT_TRUE(sink.WaitForMessages(1));
    const mail_test::TSinkMessage got = sink.Messages()[0];
    EXPECT_TRUE(got.OverTls);
    EXPECT_EQ(got.User, "desk");
    EXPECT_EQ(got.Password, "s3cret-pass");
    EXPECT_EQ(got.MailFrom, "<desk@library.example>");
    // The envelope addresses carry angle brackets, which the From and To headers below do not.
    EXPECT_EQ(got.Recipients, std::vector<std::string>{"<reader@mail.example>"});
    EXPECT_EQ(HeaderOf(got.Data, "From"), "desk@library.example");
    EXPECT_EQ(HeaderOf(got.Data, "Reply-To"), "help@library.example");
    EXPECT_EQ(HeaderOf(got.Data, "To"), "reader@mail.example");
    const std::string subject = HeaderOf(got.Data, "Subject");
    ASSERT_EQ(subject.rfind("=?UTF-8?B?", 0), 0u) << subject;
    // The prefix takes 10 characters and the closing "?=" takes 2. The subject has 15 bytes, which
    // is 20 characters of Base64, so a value of 32 characters leaves exactly 20. This counts on a
    // single encoded word.
    EXPECT_EQ(DecodeBase64(subject.substr(10, subject.size() - 12)), message.Subject);
    // The body part: its charset, and the line with the leading dot intact.
    const size_t part = got.Data.find("Content-Type: text/plain; charset=ISO-8859-1");
    ASSERT_NE(part, std::string::npos);
    const size_t start = got.Data.find("\r\n\r\n", part) + 4;
    // The part begins after the empty line that ends its headers, hence the 4, and runs to the
    // line end before the next boundary. That line end belongs to the boundary, so the body keeps
    // its own last one.
    const std::string body = DecodeQuotedPrintable(got.Data.substr(start, got.Data.find("\r\n--", start) - start));
    EXPECT_EQ(body, "Due today:\r\n.hidden line\r\n\xE5ngstr\xF6m\r\n");
    const size_t attached = got.Data.find("filename=\"RecordData.txt\"");
    ASSERT_NE(attached, std::string::npos);
    const size_t data = got.Data.find("\r\n\r\n", attached) + 4;
    // The decoder passes over line ends, so the attachment may be wrapped at any width. The
    // expected bytes start with the UTF-8 byte order mark, which has to come through unchanged.
    EXPECT_EQ(DecodeBase64(got.Data.substr(data, got.Data.find("\r\n--", data) - data)),
              "\xEF\xBB\xBFline 1\r\nline 2\r\n");
    EXPECT_GT(pumped, 0);
}

TEST_F(SmtpTransport, SmtpsAndPlainLoopbackDeliverButPlainElsewhereIsRefusedUnsent)
{
    TSmtpSink smtps(TSmtpSink::TMode::ImplicitTls, pki_.localhostCert, pki_.localhostKey);
    const TMailResult secure = TSmtpMailTransport(Settings(smtps.Start(), TSmtpSecurity::ssSmtps)).Send(Message());
    EXPECT_TRUE(secure.Sent) << secure.Text;
    ASSERT_TRUE(smtps.WaitForMessages(1));
    // Tells that the sink ran in its TLS mode; the plain sink further down must show false.
    EXPECT_TRUE(smtps.Messages()[0].OverTls);

    TSmtpSink plain(TSmtpSink::TMode::Plain);
    TSmtpSettings loopback = Settings(plain.Start(), TSmtpSecurity::ssNone);
    loopback.Host = "127.0.0.1";
    EXPECT_TRUE(TSmtpMailTransport(loopback).Send(Message()).Sent);
    ASSERT_TRUE(plain.WaitForMessages(1));
    EXPECT_FALSE(plain.Messages()[0].OverTls);

    // Keeps ssNone and the port and changes just the host, so the refusal can come from nothing
    // but the host not being a loopback one.
    TSmtpSettings elsewhere = loopback;
    elsewhere.Host = "mail.library.example";
    const TMailResult refused = TSmtpMailTransport(elsewhere).Send(Message());
    EXPECT_FALSE(refused.Sent);
    // meRefused and the exact text show that Send's own check answered; an attempt to connect
    // would have given meFailed.
    EXPECT_EQ(refused.Error, TMailError::meRefused);
    EXPECT_EQ(refused.Text, "A mail server on another computer is reached only through STARTTLS or SMTPS.");
}

TEST_F(SmtpTransport, NoStartTlsOfferAWrongCertificateOrAnotherHostNameSendNothing)
{
    // The sink can do STARTTLS but leaves it out of its EHLO answer, as a server without
    // encryption would.
    TSmtpSink noOffer(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey, false);
    const TMailResult plainOnly = TSmtpMailTransport(Settings(noOffer.Start())).Send(Message());
    EXPECT_FALSE(plainOnly.Sent);
    // Only the start is compared, because FailureText adds libcurl's own detail in brackets.
    EXPECT_EQ(plainOnly.Text.rfind("The mail server does not offer STARTTLS", 0), 0u) << plainOnly.Text;

    // The client still asks for localhost and trusts the same CA file, but the sink shows another
    // certificate.
    TSmtpSink otherName(TSmtpSink::TMode::StartTls, pki_.otherCert, pki_.otherKey);
    const TMailResult wrongHost = TSmtpMailTransport(Settings(otherName.Start())).Send(Message());
    EXPECT_FALSE(wrongHost.Sent);
    EXPECT_EQ(wrongHost.Text.rfind("The mail server's certificate could not be verified.", 0), 0u) << wrongHost.Text;

    TSmtpSink trusted(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    TSmtpSettings untrusted = Settings(trusted.Start());
    // Without the CA file just the default trust store is left, which does not know the CA made
    // for this test.
    untrusted.CAFile = "";
    const TMailResult unknownCa = TSmtpMailTransport(untrusted).Send(Message());
    EXPECT_FALSE(unknownCa.Sent);
    EXPECT_EQ(unknownCa.Text.rfind("The mail server's certificate could not be verified.", 0), 0u) << unknownCa.Text;
    // Commands would not be empty here, since the conversation starts before encryption fails;
    // what counts is that no message got through.
    for (TSmtpSink* sink : {&noOffer, &otherName, &trusted}) EXPECT_TRUE(sink->Messages().empty());
}

TEST_F(SmtpTransport, LineBreaksInAddressesSubjectOrNamesAreRefusedBeforeConnecting)
{
    TSmtpSink sink(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    const TSmtpSettings settings = Settings(sink.Start());
    // Each change spoils one field of a fresh message: line breaks that would add a command or a
    // header, a zero byte, and missing or malformed addresses. The zero byte needs the length
    // given with it, or the string would end before it.
    const std::function<void(TMailMessage&)> changes[] = {
        [](TMailMessage& m) { m.To = "reader@mail.example\r\nRCPT TO:<x@y.example>"; },
        [](TMailMessage& m) { m.From = "desk@library.example\n"; },
        [](TMailMessage& m) { m.ReplyTo = "help@library.example\r"; },
        [](TMailMessage& m) { m.Subject = "Loans\r\nBcc: everyone@mail.example"; },
        [](TMailMessage& m) { m.Subject = std::string("Loans\0", 6); },
        [](TMailMessage& m) { m.Attachments.push_back({"Record\r\nData.txt", "", "x"}); },
        [](TMailMessage& m) { m.To = ""; },
        [](TMailMessage& m) { m.From = ""; },
        [](TMailMessage& m) { m.To = "not an address"; },
    };
    for (const auto& change : changes) {
        TMailMessage message = Message();
        change(message);
        const TMailResult result = TSmtpMailTransport(settings).Send(message);
        EXPECT_FALSE(result.Sent);
        EXPECT_EQ(result.Error, TMailError::meRefused) << result.Text;
    }
    // The sink was running and reachable all the time, so an empty log shows that the check came
    // before the first command.
    EXPECT_EQ(sink.Commands(), "");
}

TEST_F(SmtpTransport, ASinkThatGoesSilentOrAwayGivesAnErrorWithinTheTimeLimit)
{
    TSmtpSink silent(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    // The connection and the greeting succeed, so the time-out has to come from the wait for an
    // answer and not from connecting.
    silent.GoSilentAfterGreeting();
    TSmtpSettings settings = Settings(silent.Start());
    settings.TimeoutSeconds = 2;
    settings.User = "desk";
    settings.Password = "never-shown";
    const auto started = std::chrono::steady_clock::now();
    const TMailResult result = TSmtpMailTransport(settings).Send(Message());
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(result.Sent);
    EXPECT_EQ(result.Error, TMailError::meFailed);
    EXPECT_EQ(result.Text.rfind("The mail server did not answer in time.", 0), 0u) << result.Text;
    // Well above the 2 seconds set, to leave room for a slow machine, and still below the 10
    // seconds of the default test settings.
    EXPECT_LT(took, std::chrono::seconds(8));
    EXPECT_EQ(result.Text.find("never-shown"), std::string::npos);

    TSmtpSink gone(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    TSmtpSettings away = Settings(gone.Start());
    // The port was really in use a moment ago, and with the sink stopped the connection is refused
    // at once and no time-out is needed.
    gone.Stop();
    away.Password = "never-shown";
    away.User = "desk";
    const TMailResult refused = TSmtpMailTransport(away).Send(Message());
    EXPECT_FALSE(refused.Sent);
    EXPECT_EQ(refused.Text.rfind("The mail server could not be reached.", 0), 0u) << refused.Text;
    EXPECT_EQ(refused.Text.find("never-shown"), std::string::npos);
}

}  // namespace
}  // namespace halvex
