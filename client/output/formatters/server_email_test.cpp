// E-mail the library server sends, through the real connection to the
// stand-in server: the clerk's road (general parameter 146), what the
// server keeps and refuses, its relay to our SMTP sink, and the messages of
// a setting that is missing.

#include "client/output/formatters/server_email.h"

#include <gtest/gtest.h>

#include "client/output/formatters/email_formatter.h"
#include "client/output/formatters/formatter_factory.h"
#include "client/output/output_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/halvex_ini_file.h"
#include "platform/mail/smtp_sink_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/email_service.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

// The wording of ServerEmailFailedMessage as a literal: a box with other words fails the tests
// that expect it.
constexpr const char* kFailed = "Sorry, the server encountered a problem, your message was not sent.";

// One server serves the whole suite, while the language, the settings and the connection are set
// up for each test. Its outbox therefore grows from test to test, and the tests compare its size
// with a count taken beforehand instead of a fixed number.
class ServerEmailTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { server_ = new server::testing::TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        output_test::UseTestMailSettings();
        // A test can leave a relay address or the fail-all switch behind in the shared catalogue,
        // so each one starts by setting both again.
        server::SetEmailSettings(server_->Catalogue(), "", false);
        server::testing::TClient::Register();
    }
    void TearDown() override
    {
        // The server's log is printed only for a failed test.
        if (HasFailure())
            for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
        // The provider and the handler setting hold plain pointers, so both are taken back before
        // handler_ is destroyed.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
        // Released after the base's TearDown, the reverse of the order in SetUp.
        language_.reset();
    }
    // The user's connection, current for the program, with its general parameters read.
    TConnection* LogIn(const std::string& user, const std::string& password)
    {
        // A second call in one test destroys the handler of the first, as when bob follows alice;
        // do not use a connection returned earlier after that.
        handler_ = std::make_unique<TConnectionHandler>();
        TConnection* connection = server::testing::LogIn(*handler_, server_->Port(), user, password);
        // TSendEmailFlag looks at a general parameter, so these must be read before a test asks
        // for the flag.
        connection->RequestParameters(pkGeneral, {});
        handler_->SetCurrentConnection(connection);
        // Two roads lead to the connection: SendEmail goes through the handler, the parameter
        // flags through the provider set below.
        SetConnectionHandler(handler_.get());
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        return connection;
    }
    // Read straight from the server's catalogue and not through the client, so it shows what the
    // server really kept.
    static std::vector<server::TOutboxMessage> Outbox() { return server::OutboxMessages(server_->Catalogue()); }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& message : Responder().Messages()) texts.push_back(message.text);
        return texts;
    }
    // A small but complete run in the order the formatter interface asks for: options, BeginDoc,
    // one line, EndDoc.
    static void Generate(IPSEFormatter& formatter)
    {
        formatter.SetServerName("Main Library");
        formatter.SetHeading("List of Titles from Catalogue");
        formatter.BeginDoc();
        formatter.OutputLine("The Hobbit", oaLeft, 0, 50);
        formatter.NewLine();
        formatter.EndDoc();
    }

    // Static because the suite hooks create and delete it once; a test must not delete it.
    static inline server::testing::TTestServer* server_ = nullptr;
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TConnectionHandler> handler_;
};

TEST_F(ServerEmailTest, TheClerksOutputGoesToTheServersOutbox)
{
    // Without a connection the flag is false; alice then has a connection but not the parameter,
    // and bob has both.
    EXPECT_FALSE(TSendEmailFlag::IsSet());
    LogIn("alice", "secret");
    EXPECT_FALSE(TSendEmailFlag::IsSet());
    LogIn("bob", "builder");
    ASSERT_TRUE(TSendEmailFlag::IsSet());
    const size_t before = Outbox().size();

    // The two calls differ in the subject and the first flag: false puts the text into the body,
    // true into an attachment.
    Generate(*TFormatterFactory::CreateEmailFormatter("reader@mail.example", "Titles", false, false, nullptr));
    Generate(*TFormatterFactory::CreateEmailFormatter("reader@mail.example", "Attached", true, false, nullptr));
    // The index is evaluated only when the expectation fails, and then there is at least one box.
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    const std::vector<server::TOutboxMessage> outbox = Outbox();
    // An assertion and not an expectation, because the lines below index the two new messages.
    ASSERT_EQ(outbox.size(), before + 2);
    const server::TOutboxMessage& body = outbox[before];
    EXPECT_EQ(body.User, "bob");
    // Only the length is compared, as the time differs with each run.
    EXPECT_EQ(body.SentAt.size(), 14u);
    EXPECT_EQ(body.SendTo, "reader@mail.example");
    EXPECT_EQ(body.ReplyTo, "help@library.example");
    EXPECT_EQ(body.From, "desk@library.example");
    EXPECT_EQ(body.Subject, "Titles");
    // rfind from position 0 can match only at the start, so this asks whether the body begins with
    // the server name.
    EXPECT_EQ(body.Body.rfind("Main Library\r\n", 0), 0u) << body.Body;
    EXPECT_NE(body.Body.find("\r\nThe Hobbit"), std::string::npos);
    EXPECT_EQ(body.Attachment, "");
    const server::TOutboxMessage& attached = outbox[before + 1];
    EXPECT_EQ(attached.AttachmentName, "RecordData.txt");
    // The text travels once: as an attachment it leaves the body empty.
    EXPECT_EQ(attached.Body, "");
    EXPECT_EQ(attached.Attachment.rfind("Main Library\r\n", 0), 0u) << attached.Attachment;
    EXPECT_NE(attached.Attachment.find("\r\nThe Hobbit\r\n"), std::string::npos);
}

TEST_F(ServerEmailTest, RefusedAndFailedMessagesAreNotKept)
{
    TConnection* connection = LogIn("bob", "builder");
    const size_t before = Outbox().size();
    // The server's own checks: a direct request, past the client's.
    struct TCase {
        const char* Name;
        std::string SendTo, Subject;
        std::string Reason;
    } cases[] = {
        {"no @", "reader", "Titles", "the send-to address is not an e-mail address"},
        {"a line break", "reader@mail.example", "Titles\r\nBcc: all@x.example", "the subject holds a line break or a NUL"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TXarESEmailRequest request(connection);
        // The other fields are valid, so a refusal can come only from the send-to address or the
        // subject of the case.
        request.SetMessage(c.SendTo, "help@library.example", "", "desk@library.example", "", "Body", c.Subject);
        const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
        auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
        ASSERT_NE(response, nullptr);
        ASSERT_NE(response->GetTaskPackage(), nullptr);
        // A refused request is still answered with a task package; its success flag is false and
        // one diagnostic gives the reason.
        EXPECT_FALSE(response->GetTaskPackage()->AsSendEmail().GetSuccess());
        ASSERT_EQ(response->GetDiagnosticCount(), 1);
        // Both refusals carry the same condition, and only the added text tells them apart.
        EXPECT_EQ(response->GetDiagnostic(0)->GetCondition(), 224);
        EXPECT_EQ(response->GetDiagnostic(0)->GetAddInfo(), c.Reason);
    }
    // Through the formatter: the client's check sends nothing; the server's
    // refusal and a server set to fail are told alike.
    const std::pair<std::string, bool> sends[] = {{"reader@mail.example\r\nBcc: all@x.example", false},
                                                  {"reader", false},
                                                  {"reader@mail.example", true}};
    for (const auto& [address, failAll] : sends) {
        server::SetEmailSettings(server_->Catalogue(), "", failAll);
        Responder().ClearMessages();
        // Announced before Generate, since the box comes up while that runs.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kFailed);
        Generate(*TFormatterFactory::CreateEmailFormatter(address, "Titles", false, false, nullptr));
        // Verified inside the loop, so that a box that did not come is noticed at its own address
        // and not at the next.
        Responder().VerifyAndClear();
    }
    // Two direct requests and three runs through the formatter have left the outbox as it was.
    EXPECT_EQ(Outbox().size(), before);
}

TEST_F(ServerEmailTest, TheFirstMissingSettingIsToldAndNothingIsSent)
{
    LogIn("bob", "builder");
    const size_t before = Outbox().size();
    // Each of the first four cases gets one check further than the one before. The third lacks
    // both body and from address and expects the body text, which fixes the order of the checks;
    // the last sends an attachment without a body.
    struct TCase {
        std::string SendTo, ReplyTo, From, Attachment, Body;
        std::string Message;  // empty: sent
    } cases[] = {
        {"", "", "", "", "", "Please enter a Send To address."},
        {"reader@mail.example", "", "", "", "", "A Reply To email address was not found, please check your configuration."},
        {"reader@mail.example", "help@library.example", "", "", "",
         "Sorry, there was a problem generating the body of your email message."},
        {"reader@mail.example", "help@library.example", "", "", "Body",
         "A From email address was not found, please check your configuration."},
        {"reader@mail.example", "help@library.example", "desk@library.example", "line 1\r\n", "", ""},
    };
    for (const TCase& c : cases) {
        // Written before the call, because SendEmail reads the addresses from the settings itself.
        TCatalogingRegistryInterface settings;
        settings.SetEmailReplyToAddress(c.ReplyTo);
        settings.SetEmailFromAddress(c.From);
        Responder().ClearMessages();
        if (!c.Message.empty()) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.Message);
        // A case without a message is the one that must succeed, so the empty text doubles as the
        // expected result.
        EXPECT_EQ(TSendEmailRequestManager().SendEmail(c.SendTo, "Titles", c.Attachment, "RecordData.txt", c.Body),
                  c.Message.empty())
            << c.Message;
        Responder().VerifyAndClear();
    }
    // Of the five cases only the last reached the outbox.
    ASSERT_EQ(Outbox().size(), before + 1);
    EXPECT_EQ(Outbox().back().Attachment, "line 1\r\n");
}

TEST_F(ServerEmailTest, TheServerRelaysToTheMailServer)
{
    LogIn("bob", "builder");
    mail_test::TSmtpSink sink(mail_test::TSmtpSink::TMode::Plain);
    // Start gives the port the sink listens on, which the server then takes as its relay.
    server::SetEmailSettings(server_->Catalogue(), "127.0.0.1:" + std::to_string(sink.Start()), false);
    const size_t before = Outbox().size();
    EXPECT_TRUE(TSendEmailRequestManager().SendEmail("reader@mail.example", "Titles", "line 1\r\n", "RecordData.txt",
                                                     ""));
    // Waits until the message has arrived; without it the index below could meet an empty list.
    ASSERT_TRUE(sink.WaitForMessages(1));
    const mail_test::TSinkMessage got = sink.Messages()[0];
    // The envelope addresses come in angle brackets, the header value below without them.
    EXPECT_EQ(got.MailFrom, "<desk@library.example>");
    EXPECT_EQ(got.Recipients, std::vector<std::string>{"<reader@mail.example>"});
    EXPECT_EQ(mail_test::HeaderOf(got.Data, "Reply-To"), "help@library.example");
    EXPECT_NE(got.Data.find("filename=\"RecordData.txt\""), std::string::npos);
    // A relayed message is kept in the outbox as well.
    EXPECT_EQ(Outbox().size(), before + 1);

    // A relay that is gone: not sent, not kept.
    int closed = 0;
    {
        // Started only to learn a port number; the sink is gone at the end of the block, so the
        // relay address set next has no sink behind it.
        mail_test::TSmtpSink gone(mail_test::TSmtpSink::TMode::Plain);
        closed = gone.Start();
    }
    server::SetEmailSettings(server_->Catalogue(), "127.0.0.1:" + std::to_string(closed), false);
    EXPECT_FALSE(TSendEmailRequestManager().SendEmail("reader@mail.example", "Titles", "", "", "Body"));
    // Still one more than at the start: the first message counts, the failed one does not.
    EXPECT_EQ(Outbox().size(), before + 1);
}

}  // namespace
}  // namespace halvex
