// The E-mail command with its window, through the real connection to the
// stand-in server: the formats offered, the exclusive mappings kept as the
// user's settings, the message at our SMTP sink in the chosen character set,
// the clerk's server road with its address checks, and an address that is
// not ASCII.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "client/output/email_form.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/formatters/mail_settings.h"
#include "client/output/export/marc_generators.h"
#include "client/output/output_test_support.h"
#include "client/output/record_commands.h"
#include "client/output/record_output.h"
#include "client/output/formatters/server_email.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/halvex_ini_file.h"
#include "client/protocol/new_messages.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "platform/mail/smtp_sink_test_support.h"
#include "platform/net/net_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/email_service.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using mail_test::HeaderOf;
using mail_test::TSmtpSink;

constexpr int kUseAnyWord = 1016;

// The cast is to a reference, so a form of another class throws std::bad_cast here instead of
// giving a null pointer.
THalvexEmailForm& EmailWindow(ui::TForm& form) { return dynamic_cast<THalvexEmailForm&>(form); }

// One server serves the whole suite, while the directory, the certificates and the environment are
// made anew for each test. What a test leaves in the server's catalogue can therefore still be
// there for the next one.
class RecordEmailerTest : public output_test::TStandInTest {
protected:
    // The temporary bin directory goes in front of the old PATH, so the mail program written there
    // is found before an installed one of the same name.
    RecordEmailerTest()
        : pki_(net_test::MakePki(dir_)), runtime_("XDG_RUNTIME_DIR", dir_.File("run")),
          cache_("XDG_CACHE_HOME", dir_.File("cache")), path_("PATH", dir_.File("bin") + ":" + std::getenv("PATH")),
          argv_("HALVEX_FAKE_MAIL_OUT", dir_.File("argv"))
    {
        // The XDG rules want the runtime directory open to its owner alone, and a directory made
        // under the usual umask is wider than that, hence the mode set afterwards.
        std::filesystem::create_directories(dir_.File("run"));
        ::chmod(dir_.File("run").c_str(), 0700);
        mail_test::WriteFakeXdgEmail(dir_.File("bin"));
    }
    static void SetUpTestSuite() { StartServer(); }
    static void TearDownTestSuite() { StopServer(); }
    void SetUp() override
    {
        TStandInTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        output_test::UseTestMailSettings();
        server::SetEmailSettings(server_->Catalogue(), "", false);
        // The registry is shared by the whole program. It is emptied first so that the formats a
        // window offers depend on these three generators alone.
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        TPSEGeneratorFactory::RegisterGenerator("TMARC2709Generator", [] { return std::make_shared<TMARC2709Generator>(); });
        TPSEGeneratorFactory::RegisterGenerator("TMARCTextGenerator", [] { return std::make_shared<TMARCTextGenerator>(); });
        TPSEGeneratorFactory::RegisterGenerator("TTextGenerator", [] { return std::make_shared<TTextGenerator>(); });
        InstallRecordCommands();
        // These settings outlive a window, and one test checks that they do. Each test starts with
        // all three off, so a mapping kept by an earlier one cannot decide its result.
        TOPACRegistryInterface settings;
        settings.SetMapEmailToISO8859(false);
        settings.SetMapEmailToISO885915(false);
        settings.SetSendDataAsAttachment(false);
    }
    void TearDown() override
    {
        RemoveRecordCommands();
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        // The provider and the connection handler hold plain pointers to a connection and to
        // clerk_. Both are cleared before clerk_ is destroyed and before the base class tears down
        // its own part.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        clerk_.reset();
        TStandInTest::TearDown();
        language_.reset();
    }
    // The mail server settings of Cataloging Options for the sink.
    void UseMailServer(int port)
    {
        // The port is the sink's, and the CA file comes from the same test PKI as the sink's
        // certificate, so the STARTTLS handshake has a root to check it against. ASSERT_TRUE
        // leaves only this function: after a refused password the CA file and timeout stay unset
        // and the test itself goes on.
        TMailServerSettings settings;
        settings.SetHost("localhost");
        settings.SetPort(port);
        settings.SetSecurity(TSmtpSecurity::ssStartTls);
        settings.SetUser("desk");
        ASSERT_TRUE(settings.SetPassword("s3cret-pass"));
        settings.SetCAFile(pki_.caCert);
        settings.SetTimeout(10);
    }
    // The user's connection current for the program, its general parameters read.
    void MakeCurrent(TConnection* connection)
    {
        connection->RequestParameters(pkGeneral, {});
        // The lambda captures the bare pointer, so the connection must live until TearDown removes
        // the provider.
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    }
    TConnection* LogInClerk()
    {
        // The handler is kept in the fixture because the returned connection and the program-wide
        // handler pointer are used after this function ends.
        clerk_ = std::make_unique<TConnectionHandler>();
        TConnection* clerk = server::testing::LogIn(*clerk_, server_->Port(), "bob", "builder");
        clerk_->SetCurrentConnection(clerk);
        SetConnectionHandler(clerk_.get());
        MakeCurrent(clerk);
        return clerk;
    }
    // A data set of a single line. The tests search the sent body for that same line to see that
    // the content arrived, whichever road it took.
    static std::shared_ptr<TExportText> Text() { return std::make_shared<TExportText>(std::vector<std::string>{"The Hobbit, 1937"}, "the Message Display Window"); }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& message : Responder().Messages()) texts.push_back(message.text);
        return texts;
    }

    // Declared first because the certificates and the environment values are built from its path;
    // members are destroyed in reverse order, so the directory also goes last.
    net_test::TTempDir dir_;
    net_test::TPki pki_;
    mail_test::TEnvironment runtime_, cache_, path_, argv_;
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TConnectionHandler> clerk_;
};

TEST_F(RecordEmailerTest, TheWindowOffersEveryFormatButTheExchangeFile)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "Default", 5, kUseAnyWord, "vineyard");
    search->Execute();
    std::vector<std::string> entries;
    std::string type;
    // The callback runs while Email has the window open, so what it sees is copied into locals and
    // compared after the call. Capturing by reference is enough, as the locals outlive that call.
    Responder().ExpectForm("THalvexEmailForm", [&](ui::TForm& form) {
        type = EmailWindow(form).DataSetTypeLabel->GetCaption();
        for (int i = 0; i < EmailWindow(form).FormatCombo->GetItems().GetCount(); ++i)
            entries.push_back(EmailWindow(form).FormatCombo->GetItems().Get(i));
        EXPECT_FALSE(EmailWindow(form).RangeGroupBox->GetEnabled());
    }, ui::mrCancel);
    // The data set gets a bare pointer to the search; the local search pointer keeps it alive
    // during the call.
    GetRecordOutput()->Email(std::make_shared<TExportSingleBibRecords>(search.get()), false);
    EXPECT_EQ(type, "Bibliographic Records");
    // Three generators are registered but a single entry is expected for bibliographic records.
    // Comparing the whole vector also catches an extra entry.
    EXPECT_EQ(entries, std::vector<std::string>{"MARC"});
    EXPECT_TRUE(GetRecordOutput()->IsEmailCancelled());
}

TEST_F(RecordEmailerTest, TheMessageReachesTheMailServerInTheMappingChosenAndTheChoiceIsKept)
{
    // The sink is started before the settings are written, because Start returns the port they
    // need.
    TSmtpSink sink(TSmtpSink::TMode::StartTls, pki_.localhostCert, pki_.localhostKey);
    UseMailServer(sink.Start());
    MakeCurrent(connection_);
    // States the premise of this test: the clerk's test asserts the opposite, and there the
    // message lands in the server's outbox instead of at the sink.
    ASSERT_FALSE(TSendEmailFlag::IsSet());
    Responder().ExpectForm("THalvexEmailForm", [](ui::TForm& form) {
        THalvexEmailForm& window = EmailWindow(form);
        EXPECT_EQ(window.GetSendTo(), "reader@mail.example");
        // Both boxes are ticked in turn, and the second tick must clear the first. The window is
        // thus confirmed with ISO-8859-15 alone, which the message header and the kept settings
        // must both show.
        window.MapToISO88591CheckBox->SetChecked(true);
        window.MapToISO885915CheckBox->SetChecked(true);
        EXPECT_FALSE(window.MapToISO88591CheckBox->GetChecked());
        window.SubjectEdit->SetText("Titles");
        window.OKBtn->Click();
    });
    GetRecordOutput()->EmailTo(Text(), "reader@mail.example");
    // The streamed Boxes()[0] is evaluated only when the expectation fails, that is when there is
    // at least one box to show.
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_FALSE(GetRecordOutput()->IsEmailCancelled());

    // Delivery is waited for before the sink is read, and the ASSERT stops the test before
    // Messages()[0] could index an empty list.
    ASSERT_TRUE(sink.WaitForMessages(1));
    const std::string data = sink.Messages()[0].Data;
    EXPECT_EQ(HeaderOf(data, "To"), "reader@mail.example");
    EXPECT_EQ(HeaderOf(data, "Subject"), "Titles");
    EXPECT_NE(data.find("charset=ISO-8859-15"), std::string::npos) << data;
    EXPECT_NE(data.find("The Hobbit, 1937"), std::string::npos) << data;

    // A new settings object reads back what was stored, independent of the window that has closed.
    const TOPACRegistryInterface settings;
    EXPECT_FALSE(settings.GetMapEmailToISO8859());
    EXPECT_TRUE(settings.GetMapEmailToISO885915());
    // The next window opens on what was kept.
    Responder().ExpectForm("THalvexEmailForm", [](ui::TForm& form) {
        EXPECT_FALSE(EmailWindow(form).MapToISO88591CheckBox->GetChecked());
        EXPECT_TRUE(EmailWindow(form).MapToISO885915CheckBox->GetChecked());
    }, ui::mrCancel);
    GetRecordOutput()->Email(Text(), false);
    // The same output object answered false after the first window, so this also shows that the
    // flag follows the latest one.
    EXPECT_TRUE(GetRecordOutput()->IsEmailCancelled());
}

// With a mail server the message goes out from here: an empty address is
// refused in the window, which keeps what was typed.
TEST_F(RecordEmailerTest, AnEmptyAddressKeepsTheWindowWithWhatWasTyped)
{
    // Nothing is sent: no server need listen on the port.
    UseMailServer(1);
    MakeCurrent(connection_);
    // Starts at a value the test does not expect, so a callback that never ran cannot pass for a
    // refused address.
    ui::TModalResult first = ui::mrOk;
    std::string kept;
    Responder().ExpectForm("THalvexEmailForm", [&](ui::TForm& form) {
        THalvexEmailForm& window = EmailWindow(form);
        window.SubjectEdit->SetText("Titles for the reading group");
        window.OKBtn->Click();
        // The result is read straight after the click: mrNone means the window would stay open.
        // Only then is it set to cancel, which lets the modal call return.
        first = form.GetModalResult();
        kept = window.SubjectEdit->GetText();
        form.SetModalResult(ui::mrCancel);
    });
    // The box appears during the click inside Email, so it has to be announced before that call.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "The e-mail has no recipient's address.");
    GetRecordOutput()->Email(Text(), false);
    Responder().VerifyAndClear();
    EXPECT_EQ(first, ui::mrNone);
    EXPECT_EQ(kept, "Titles for the reading group");
}

TEST_F(RecordEmailerTest, WithoutAMailServerTheMailProgramComposesTheMessage)
{
    // An empty host stands for having no mail server, which sends the message to the desktop's
    // mail program.
    TMailServerSettings().SetHost("");
    MakeCurrent(connection_);
    Responder().ExpectForm("THalvexEmailForm", [](ui::TForm& form) {
        EXPECT_TRUE(EmailWindow(form).NoteLabel->GetVisible());
        EmailWindow(form).SendToEdit->SetText("reader@mail.example");
        EmailWindow(form).SubjectEdit->SetText("Titles");
        EmailWindow(form).OKBtn->Click();
    });
    GetRecordOutput()->Email(Text(), false);
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    const std::vector<std::string> arguments = mail_test::FakeXdgArguments(dir_.File("argv"));
    // The count is asserted first because the lines below index up to 5. The subject is expected
    // at 2, the body at 4 and the address last, as a mailto URI.
    ASSERT_EQ(arguments.size(), 6u);
    EXPECT_EQ(arguments[2], "Titles");
    EXPECT_NE(arguments[4].find("The Hobbit, 1937"), std::string::npos) << arguments[4];
    EXPECT_EQ(arguments[5], "mailto:reader@mail.example");
}

TEST_F(RecordEmailerTest, TheClerksRoadTakesOneAddressWithoutBlanksAndKeepsTheWindowOpenOtherwise)
{
    LogInClerk();
    ASSERT_TRUE(TSendEmailFlag::IsSet());
    // The outbox belongs to the server shared by the suite, so the test notes its size and later
    // expects exactly one message more, not a total of one.
    const size_t before = server::OutboxMessages(server_->Catalogue()).size();
    std::vector<ui::TModalResult> results;
    Responder().ExpectForm("THalvexEmailForm", [&](ui::TForm& form) {
        THalvexEmailForm& window = EmailWindow(form);
        EXPECT_FALSE(window.NoteLabel->GetVisible());
        // Blanks alone count as a missing address, and two addresses with a comma as an invalid
        // one. Each click must leave mrNone, so the same window goes on to the next address.
        for (const char* address : {"   ", "a@x.example, b@y.example"}) {
            window.SendToEdit->SetText(address);
            window.OKBtn->Click();
            results.push_back(form.GetModalResult());
        }
        window.SendToEdit->SetText(" reader@mail .example ");
        window.SubjectEdit->SetText("Loans");
        window.OKBtn->Click();
    });
    // The two boxes are announced in the order of the refused addresses above: first the missing
    // one, then the invalid one.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, GetServerEmailText("ServerEmailSendToMissing"));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, GetNewMessage("InvalidEmail"));
    GetRecordOutput()->Email(Text(), false);
    EXPECT_EQ(results, (std::vector<ui::TModalResult>{ui::mrNone, ui::mrNone}));
    EXPECT_FALSE(GetRecordOutput()->IsEmailCancelled());

    const std::vector<server::TOutboxMessage> outbox = server::OutboxMessages(server_->Catalogue());
    // Asserted before outbox.back() is used, which needs a message to be there.
    ASSERT_EQ(outbox.size(), before + 1);
    EXPECT_EQ(outbox.back().User, "bob");
    EXPECT_EQ(outbox.back().SendTo, "reader@mail.example");
    EXPECT_EQ(outbox.back().Subject, "Loans");
    EXPECT_NE(outbox.back().Body.find("The Hobbit, 1937"), std::string::npos);
}

TEST_F(RecordEmailerTest, AnAddressThatIsNotASCIIEmptiesBothFields)
{
    struct TCase {
        std::string Subject;
        ui::TModalResult Answer;
        std::string Clipboard;
    };
    // Without a subject the box has only OK. With one it asks whether to keep the subject: No
    // leaves the clipboard alone, Yes puts "Titles" on it. Both fields end up empty in all three
    // cases.
    const std::vector<TCase> cases = {
        {"", ui::mrOk, "untouched"},
        {"Titles", ui::mrNo, "untouched"},
        {"Titles", ui::mrYes, "Titles"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Subject + " " + std::to_string(static_cast<int>(c.Answer)));
        // Set again for each case, so that a subject copied by one case is not taken for the
        // result of another.
        ui::SetClipboardText("untouched");
        // The question marks differ from the expected empty strings, so the checks fail if the
        // window never opened.
        std::string sendTo = "?", subject = "?";
        Responder().ExpectForm("THalvexEmailForm", [&](ui::TForm& form) {
            THalvexEmailForm& window = EmailWindow(form);
            // The subject goes in first because changing the address brings up the box, and its
            // wording depends on whether there is a subject by then.
            window.SubjectEdit->SetText(c.Subject);
            // C3 A5 is one letter in UTF-8, two bytes outside ASCII. The n after it is no hex
            // digit and so ends the escape.
            window.SendToEdit->SetText("l\xC3\xA5ngholm@mail.example");
            sendTo = window.GetSendTo();
            subject = window.GetSubject();
        }, ui::mrCancel);
        Responder().ExpectMessage(c.Answer, ui::TMsgDlgType::mtError,
                                  c.Subject.empty() ? THalvexEmailForm::MultibyteInSendToErrorMessage
                                                    : THalvexEmailForm::MultibyteInSendToWithSubjectErrorMessage);
        GetRecordOutput()->Email(Text(), false);
        EXPECT_EQ(sendTo, "");
        EXPECT_EQ(subject, "");
        EXPECT_EQ(ui::GetClipboardText(), c.Clipboard);
        // Nothing announced may be left over, or it would answer for a window or box of the next
        // case.
        EXPECT_EQ(Responder().Pending(), 0u);
    }
}

}  // namespace
}  // namespace halvex
