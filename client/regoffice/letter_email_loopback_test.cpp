// A reminder letter e-mailed through the library server (the stand-in over
// loopback) with a stand-in soffice on PATH: the RTF reaches the server's
// outbox as "ReminderData.rtf" and leaves no file behind; Cancel and an
// empty recipient send nothing and count as not sent.

#include <gtest/gtest.h>

#include <filesystem>

#include "client/output/output_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/regoffice/reminder_letter_manager.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "server/client_test_support.h"
#include "server/email_service.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

// One server serves the whole suite, while the connection handler, language and folders are made
// anew for each test. Mail and settings left on the server therefore carry over from one test to
// the next.
class LetterEmailTest : public ui::testing::TUiTest {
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
        // Set again for each test because the server is shared: the failed-send test passes true
        // here, and without this reset its failure would spill into whichever test runs after it.
        server::SetEmailSettings(server_->Catalogue(), "", false);
        server::testing::TClient::Register();
        handler_ = std::make_unique<TConnectionHandler>();
        TConnection* connection = server::testing::LogIn(*handler_, server_->Port(), "bob", "builder");
        connection->RequestParameters(pkGeneral, {});
        handler_->SetCurrentConnection(connection);
        SetConnectionHandler(handler_.get());
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    }
    void TearDown() override
    {
        // The provider's lambda holds a raw connection pointer obtained through the handler, so
        // the provider and the global handler are cleared before the handler is destroyed.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
        language_.reset();
    }
    // Reads the server's catalogue directly, not through the client connection, so it shows what
    // really arrived.
    static std::vector<server::TOutboxMessage> Outbox() { return server::OutboxMessages(server_->Catalogue()); }

    // The e-mail dialog answered: the recipient typed over the offered one.
    void AnswerEmail(const std::string& offered, const std::string& recipient, ui::TModalResult answer)
    {
        // Only registers the answer; the handler runs later, when the letter call opens the form.
        // It captures by value because this function's parameters are gone by then.
        Responder().ExpectForm(
            "TEmailZunForm",
            [offered, recipient, answer](ui::TForm& form) {
                auto* sendTo = dynamic_cast<ui::TEdit*>(form.FindComponent("SendToEdit"));
                auto* subject = dynamic_cast<ui::TEdit*>(form.FindComponent("SubjectEdit"));
                // A failed assertion returns from the handler here, before the null pointers would
                // be used.
                ASSERT_TRUE(sendTo && subject);
                EXPECT_EQ(sendTo->GetText(), offered);
                EXPECT_EQ(subject->GetText(), "Zun Notification");
                sendTo->SetText(recipient);
                dynamic_cast<ui::TMemo*>(form.FindComponent("BodyMemo"))->SetText("Please see the letter.");
                form.SetModalResult(answer);
            });
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TConnectionHandler> handler_;
    testing_support::TTemporaryUserFolders folders_{"letter-mail"};
};

TEST_F(LetterEmailTest, TheLetterGoesToTheOutboxAsRtf)
{
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Converter();
    TDunqZunUndeliveredPeriodicalFields fields;
    fields.SetLanguage(rlChinese);
    fields.SetOutputKind(roEmail);
    fields.SetEmailAddress("serials@lotus.example");
    fields.AddTitle("Cats", "v.1", 2);
    // Counted first because the shared outbox may already hold messages from another test; the
    // checks below compare with this number.
    const size_t before = Outbox().size();

    // Each of the two refusals has a single cause: Cancel comes with a good recipient, and the
    // empty recipient comes with OK.
    AnswerEmail("serials@lotus.example", "serials@lotus.example", ui::mrCancel);
    EXPECT_FALSE(TDunqZunReminderLetterManager().UndeliveredPeriodicalLetter(fields));
    AnswerEmail("serials@lotus.example", "", ui::mrOk);
    EXPECT_FALSE(TDunqZunReminderLetterManager().UndeliveredPeriodicalLetter(fields));
    EXPECT_EQ(Outbox().size(), before);
    EXPECT_FALSE(fs::exists(fakes.Log() + "/soffice.args")) << "nothing to convert";

    // The recipient differs from the one offered, so the SendTo check below proves that the edited
    // address is used and not the one from the fields.
    AnswerEmail("serials@lotus.example", "office@lotus.example", ui::mrOk);
    EXPECT_TRUE(TDunqZunReminderLetterManager().UndeliveredPeriodicalLetter(fields));
    const std::vector<server::TOutboxMessage> outbox = Outbox();
    ASSERT_EQ(outbox.size(), before + 1);
    EXPECT_EQ(outbox.back().SendTo, "office@lotus.example");
    EXPECT_EQ(outbox.back().Subject, "Zun Notification");
    EXPECT_EQ(outbox.back().Body, "Please see the letter.");
    EXPECT_EQ(outbox.back().AttachmentName, "ReminderData.rtf");
    EXPECT_EQ(outbox.back().Attachment, "rtf of ReminderData");
    const std::vector<std::string> office = wordproc_testing::Lines(wordproc_testing::Slurp(fakes.Log() + "/soffice.args"));
    // The size is asserted first because entries 3 and 5 are read below: the target format, and a
    // path that must be gone after sending.
    ASSERT_EQ(office.size(), 7u);
    EXPECT_EQ(office[3], "rtf");
    EXPECT_FALSE(fs::exists(office[5])) << "the letter's folder stays behind";
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(LetterEmailTest, AFailedSendIsToldAndNotCounted)
{
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Converter();
    // Makes the server fail the send, so the dialog is confirmed with a recipient and the failure
    // comes only afterwards.
    server::SetEmailSettings(server_->Catalogue(), "", true);
    TDunqZunUndeliveredPeriodicalFields fields;
    fields.SetOutputKind(3);  // any kind above 2 e-mails too
    // No address was set in the fields, so the dialog must offer an empty recipient.
    AnswerEmail("", "office@lotus.example", ui::mrOk);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Sorry, the server encountered a problem, your message was not sent.");
    EXPECT_FALSE(TDunqZunReminderLetterManager().UndeliveredPeriodicalLetter(fields));
}

}  // namespace
}  // namespace halvex
