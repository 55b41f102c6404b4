// The e-mail formatters end to end: the message reaches our SMTP sink (TLS
// with the network tests' throw-away CA) or a fake xdg-email on PATH; the
// attachment file's folder, mode and life; a send that fails says why.

#include "client/output/formatters/email_formatter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "client/output/formatters/formatter_factory.h"
#include "client/output/formatters/mail_settings.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/output/output_test_support.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "platform/mail/smtp_sink_test_support.h"
#include "platform/net/net_test_support.h"
#include "platform/ui/ui_testing.h"
#include "utilities/char_mapper.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using mail_test::DecodeBase64;
using mail_test::DecodeQuotedPrintable;
using mail_test::HeaderOf;
using mail_test::ReadWholeFile;
using mail_test::TEnvironment;
using mail_test::TSmtpSink;

// The decoded text of the message part whose headers hold marker.
std::string PartText(const std::string& data, const std::string& marker)
{
    // The marker has to stand before the part's Content-Transfer-Encoding header: the encoding is
    // looked for only between the marker and the blank line that ends the headers. If base64 is
    // not named there, the text is decoded as quoted-printable.
    const size_t part = data.find(marker);
    if (part == std::string::npos) return "(no part " + marker + ")";
    const size_t start = data.find("\r\n\r\n", part) + 4;
    const std::string raw = data.substr(start, data.find("\r\n--", start) - start);
    const std::string head = data.substr(part, start - part);
    return head.find("base64") != std::string::npos ? DecodeBase64(raw) : DecodeQuotedPrintable(raw);
}

// Gives each test a temporary folder for the runtime folder, the cache, the certificates and a
// fake xdg-email, with the environment pointing into it. A test that calls UseMailServer sends
// over SMTP; one that does not goes through the desktop program.
class EmailFormatterTest : public ui::testing::TUiTest {
protected:
    // The bin folder comes first in PATH so that the fake xdg-email is found before a real one,
    // while the other tools stay reachable.
    EmailFormatterTest()
        : pki_(net_test::MakePki(dir_)), runtime_("XDG_RUNTIME_DIR", dir_.File("run")),
          cache_("XDG_CACHE_HOME", dir_.File("cache")), path_("PATH", dir_.File("bin") + ":" + std::getenv("PATH")),
          argv_("HALVEX_FAKE_MAIL_OUT", dir_.File("argv"))
    {
        std::filesystem::create_directories(dir_.File("run"));
        ::chmod(dir_.File("run").c_str(), 0700);
        mail_test::WriteFakeXdgEmail(dir_.File("bin"));
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        output_test::UseTestMailSettings();
    }
    void TearDown() override
    {
        TUiTest::TearDown();
        language_.reset();
    }
    // The mail server settings of Cataloging Options for the sink.
    void UseMailServer(int port, TSmtpSecurity security = TSmtpSecurity::ssStartTls)
    {
        // The settings object holds no values; the setters write to the program's INI file, where
        // CreateMailTransport reads them. Setting the host is what turns the choice from the
        // desktop program to SMTP.
        TMailServerSettings settings;
        settings.SetHost("localhost");
        settings.SetPort(port);
        settings.SetSecurity(security);
        settings.SetUser("desk");
        // A failed ASSERT leaves only this helper: the CA file and the timeout would stay unset
        // and the calling test would go on.
        ASSERT_TRUE(settings.SetPassword("s3cret-pass"));
        settings.SetCAFile(pki_.caCert);
        settings.SetTimeout(10);
    }
    std::vector<std::string> XdgArguments() const { return mail_test::FakeXdgArguments(dir_.File("argv")); }
    // A short report through the formatter, as a generator writes one.
    static void Generate(IPSEFormatter& formatter, const std::string& line = "The Hobbit")
    {
        formatter.SetBold(false);
        formatter.SetServerName("Main Library");
        formatter.SetHeading("List of Titles from Catalogue");
        formatter.SetTitle("");
        formatter.BeginDoc();
        formatter.OutputLine(line, oaLeft, 0, 50);
        formatter.OutputLine("1937", oaLeft, 60, 100);
        formatter.NewLine();
        formatter.EndDoc();
    }
    std::vector<std::string> ErrorTexts()
    {
        std::vector<std::string> texts;
        for (const auto& message : Responder().Messages()) texts.push_back(message.text);
        return texts;
    }

    // dir_ has to stay first: members are initialised in the order of declaration, and the
    // certificates and environment values below take their paths from it. Destruction runs the
    // other way, so the folder is the last of these to go.
    net_test::TTempDir dir_;
    net_test::TPki pki_;
    TEnvironment runtime_, cache_, path_, argv_;
    std::unique_ptr<testing_support::TLanguageFixture> language_;
};

TEST_F(EmailFormatterTest, TheBodyReachesTheMailServerInTheMappersCharacterSet)
{
    TSmtpSink sink(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    UseMailServer(sink.Start());
    const std::unique_ptr<TCharMapper> latin =
        TCharMapper::CreateFromFile(std::string(HALVEX_SOURCE_DIR) + "/data/catalog/mappings/UTF8ToIso8859-1.map");
    ASSERT_NE(latin, nullptr);
    EXPECT_EQ(TEmailFormatter::CharsetOf(latin.get()), "ISO-8859-1");
    EXPECT_EQ(TEmailFormatter::CharsetOf(nullptr), "UTF-8");
    // The false and true ask for a body with columns, so the factory makes a
    // TColumnEmailFormatter. The mapper goes in as a bare pointer, so latin has to live until the
    // body has been converted.
    IPSEFormatterPtr formatter = TFormatterFactory::CreateEmailFormatter(
        "reader@mail.example", "Titles for L\xC3\xA5ngholm", false, true, latin.get());
    ASSERT_NE(dynamic_cast<IColumnFormatter*>(formatter.get()), nullptr);
    EXPECT_EQ(formatter->GetProgressText(), "Not Emailing.");
    // The line starts with a dot because SMTP ends a message with a line holding a lone dot: a
    // leading dot is doubled on the wire and has to arrive single. The letters outside ASCII show
    // the conversion: C3 B6 becomes F6 and C3 A5 becomes E5.
    Generate(*formatter, ".Sm\xC3\xB6rg\xC3\xA5sbord");
    EXPECT_FALSE(formatter->IsActive());
    // The text after << is evaluated only when the expectation fails, and then there is a message,
    // so index 0 exists.
    EXPECT_TRUE(Responder().Messages().empty()) << ErrorTexts()[0];

    ASSERT_TRUE(sink.WaitForMessages(1));
    const mail_test::TSinkMessage got = sink.Messages()[0];
    EXPECT_TRUE(got.OverTls);
    EXPECT_EQ(got.User, "desk");
    EXPECT_EQ(got.Password, "s3cret-pass");
    EXPECT_EQ(HeaderOf(got.Data, "From"), "desk@library.example");
    EXPECT_EQ(HeaderOf(got.Data, "Reply-To"), "help@library.example");
    EXPECT_EQ(HeaderOf(got.Data, "To"), "reader@mail.example");
    const std::string subject = HeaderOf(got.Data, "Subject");
    ASSERT_EQ(subject.rfind("=?UTF-8?B?", 0), 0u) << subject;
    // The prefix =?UTF-8?B? takes 10 characters and the closing ?= takes 2. The subject's 20 bytes
    // give 28 base64 characters, so the header has 40 and substr(10, 28) cuts out the text. This
    // holds for a subject that fits one encoded word, at most 75 characters long.
    EXPECT_EQ(DecodeBase64(subject.substr(10, subject.size() - 12)), "Titles for L\xC3\xA5ngholm");
    const std::string body = PartText(got.Data, "charset=ISO-8859-1");
    // The headers' lines, then the line with its leading dot intact, in Latin-1.
    EXPECT_EQ(body.rfind("Main Library\r\n", 0), 0u) << body;
    EXPECT_NE(body.find("\r\nList of Titles from Catalogue\r\n\r\n\r\n\r\n.Sm\xF6rg\xE5sbord"), std::string::npos) << body;
    EXPECT_NE(body.find("1937"), std::string::npos);
}

TEST_F(EmailFormatterTest, TheAttachmentGoesToTheMailServerAndItsPrivateFileGoes)
{
    TSmtpSink sink(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    UseMailServer(sink.Start());
    IPSEFormatterPtr formatter =
        TFormatterFactory::CreateEmailFormatter("reader@mail.example", "Titles", true, false, nullptr);
    auto* attachment = dynamic_cast<TEmailAttachmentFormatter*>(formatter.get());
    ASSERT_NE(attachment, nullptr);
    EXPECT_TRUE(attachment->GetPrintHeaders());
    formatter->SetServerName("Main Library");
    formatter->BeginDoc();
    const std::string file = attachment->GetFileName();
    EXPECT_EQ(std::filesystem::path(file).filename(), "RecordData.txt");
    EXPECT_EQ(file.rfind(dir_.File("run") + "/halvex/mail/", 0), 0u) << file;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(std::filesystem::path(file).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    formatter->OutputLine("The Hobbit", oaLeft, 0, 50);
    formatter->NewLine();
    formatter->EndDoc();
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_TRUE(sink.WaitForMessages(1));
    const std::string data = sink.Messages()[0].Data;
    EXPECT_EQ(PartText(data, "text/plain"), "Data attached as text file");
    const std::string attached = PartText(data, "filename=\"RecordData.txt\"");
    EXPECT_EQ(attached.rfind("\xEF\xBB\xBFMain Library\r\n", 0), 0u) << attached;
    EXPECT_NE(attached.find("\r\n\r\nThe Hobbit\r\n"), std::string::npos) << attached;

    // Another output gets a file of its own; an aborted one sends nothing
    // and leaves nothing.
    IPSEFormatterPtr aborted =
        TFormatterFactory::CreateEmailFormatter("reader@mail.example", "Titles", true, false, nullptr);
    aborted->BeginDoc();
    const std::string second = dynamic_cast<TFileFormatter&>(*aborted).GetFileName();
    EXPECT_NE(second, file);
    // The base's Abort is EndDoc, which keeps the file; this class overrides it to remove the file
    // and send nothing.
    aborted->Abort();
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_FALSE(aborted->IsActive());
    EXPECT_EQ(sink.Messages().size(), 1u);
}

TEST_F(EmailFormatterTest, WithoutAMailServerTheDesktopProgramGetsTheMessage)
{
    // UseMailServer is not called, so no host is set and CreateMailTransport picks the desktop
    // program.
    IPSEFormatterPtr body = TFormatterFactory::CreateEmailFormatter("reader@mail.example", "Titles", false, false, nullptr);
    Generate(*body);
    std::vector<std::string> arguments = XdgArguments();
    // The arguments are --utf8, a switch and its value for the subject, the same for the body, and
    // the address: 1 + 2 + 2 + 1 = 6. An attachment adds one more pair before the address, giving
    // 8, with the file at index 6.
    ASSERT_EQ(arguments.size(), 6u);
    EXPECT_EQ(arguments[0], "--utf8");
    EXPECT_EQ(arguments[2], "Titles");
    EXPECT_EQ(arguments[4].rfind("Main Library\r\n", 0), 0u);
    EXPECT_EQ(arguments[5], "mailto:reader@mail.example");

    IPSEFormatterPtr attached = TFormatterFactory::CreateEmailFormatter("reader@mail.example", "Titles", true, false, nullptr);
    Generate(*attached);
    arguments = XdgArguments();
    ASSERT_EQ(arguments.size(), 8u);
    EXPECT_EQ(arguments[4], "Data attached as text file");
    const std::string file = arguments[6];
    // Kept in the cache for the mail program, which reads it later.
    EXPECT_EQ(file.rfind(dir_.File("cache") + "/halvex/mail/", 0), 0u) << file;
    EXPECT_EQ(std::filesystem::path(file).filename(), "RecordData.txt");
    EXPECT_EQ(ReadWholeFile(dir_.File("argv.modes")), "600\n700\n");
    // The formatter is destroyed before the file is read, because its destructor has to leave a
    // file alone once it is handed over.
    attached.reset();
    EXPECT_NE(ReadWholeFile(file).find("The Hobbit"), std::string::npos);
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(EmailFormatterTest, AMessageThatWasNotSentSaysWhy)
{
    struct TCase {
        const char* Name;
        std::function<void()> Arrange;
        std::string Text;  // the error box's text, or its start
    };
    // The sink is destroyed at the end of the inner block, so its port is a real one on which
    // nothing listens any more.
    int closedPort = 0;
    {
        TSmtpSink gone(TSmtpSink::TMode::Plain);
        closedPort = gone.Start();
    }
    const TCase cases[] = {
        {"no mail server answers", [&] { UseMailServer(closedPort); }, "The mail server could not be reached."},
        {"no sender for the mail server",
         [&] {
             // The port is closed here as well; getting the text about the sender shows that the
             // sender is checked before a connection is tried.
             UseMailServer(closedPort);
             TCatalogingRegistryInterface().SetEmailFromAddress("");
         },
         "A From email address was not found, please check your configuration."},
        {"no desktop mail program", [&] { setenv("PATH", dir_.File("empty").c_str(), 1); },
         "Your workstation does not have software required to support this functionality."},
        {"the desktop program refuses", [&] { setenv("HALVEX_FAKE_MAIL_EXIT", "1", 1); },
         "The desktop mail program did not take the e-mail (exit code 1)."},
        {"an address the transport refuses",
         [&] { std::filesystem::remove(dir_.File("argv")); },
         "The recipient's address may not hold a line break or a NUL character."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A std::string copy is kept because setenv may free or overwrite the text getenv points
        // to.
        const std::string path = std::getenv("PATH");
        // Earlier cases leave a host or an empty sender behind, so both are reset; an empty host
        // selects the desktop program again.
        TMailServerSettings().SetHost("");
        TCatalogingRegistryInterface().SetEmailFromAddress("desk@library.example");
        Responder().ClearMessages();
        c.Arrange();
        // Only this case gets the address with the line break, after which a Bcc header of its own
        // would begin; the transport has to refuse it.
        const bool badAddress = c.Text.rfind("The recipient's address", 0) == 0;
        IPSEFormatterPtr formatter = TFormatterFactory::CreateEmailFormatter(
            badAddress ? "reader@mail.example\r\nBcc: all@x.example" : "reader@mail.example", "Titles", false, false,
            nullptr);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        Generate(*formatter);
        // PATH and the exit code are put back before the assertions, because a failed ASSERT_EQ
        // leaves the test at once.
        setenv("PATH", path.c_str(), 1);
        unsetenv("HALVEX_FAKE_MAIL_EXIT");
        // The output ends either way.
        EXPECT_FALSE(formatter->IsActive());
        ASSERT_EQ(Responder().Messages().size(), 1u);
        EXPECT_EQ(Responder().Messages()[0].text.rfind(c.Text, 0), 0u) << Responder().Messages()[0].text;
        // Arrange removed the arguments recorded in the earlier cases, so a missing file shows
        // that the program was not started.
        if (badAddress) { EXPECT_FALSE(std::filesystem::exists(dir_.File("argv"))); }
        Responder().VerifyAndClear();
    }
}

TEST_F(EmailFormatterTest, StateErrors)
{
    TEmailFormatter formatter("reader@mail.example", nullptr, "Titles");
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { formatter.EndDoc(); }, "TEmailFormatter: Cannot send the email until it is created."},
        {[&] { formatter.Abort(); }, "TEmailFormatter: Cannot abort.  There is no email in progress."},
        {[&] { formatter.WriteLine("x"); }, "TEmailFormatter: Cannot write line until output begins."},
    };
    for (const auto& [operation, message] : cases) {
        try {
            operation();
            ADD_FAILURE() << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    formatter.BeginDoc();
    EXPECT_EQ(formatter.GetProgressText(), "Emailing...");
    // A line is written first so that the empty body after Abort shows the text being dropped, not
    // a body that was empty from the start.
    formatter.WriteLine("kept?");
    formatter.Abort();
    EXPECT_EQ(formatter.GetBody(), "");
    EXPECT_FALSE(formatter.IsActive());
}

}  // namespace
}  // namespace halvex
