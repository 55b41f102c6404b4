// The secretaries of the thank-you letters: remembering gifts in the user's
// own file, one letter per recipient through the letter choice, a Cancel
// that sends and marks nothing, and, in the ISSN register on the stand-in
// server, a letter e-mailed to the publisher and the thanked 541 marked on
// the server under the record lock, or sent through the e-mail window to an
// SMTP sink.

#include "client/acqz/issn/thank_you_secretary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "client/acqz/issn/thank_you_lines.h"
#include "client/output/email_form.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/formatters/mail_settings.h"
#include "client/output/export/marc_generators.h"
#include "client/output/output_test_support.h"
#include "client/output/record_commands.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "platform/mail/smtp_sink_test_support.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using output_test::Field;
using output_test::FileLines;
using Lines = std::vector<std::string>;

constexpr const char* kStoredStart = "Thank you letter data from this record now resides in a file.";

class ThankYouSecretaryTest : public testing::TUiTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the temporary folders come and go while
        // the UI fixture is in place.
        TUiTest::SetUp();
        // From here on ThankYouDataPath points into the temporary folder, as the first test
        // checks, so the tests don't write to a real user's file.
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("thankyousec");
        const std::string letters = folders_->MakeDataFolder("thankyou");
        // Two labels follow [GIFT]: the first takes the gift's title, the second its author.
        std::ofstream(letters + "/Plain.tyl") << "Dear [NAME],\r\n  [GIFT]Title: ,By: \r\n";
        // There is no blank after "Dear" because the ISSN line stores its contact with a leading
        // one: " Marie Durand" gives "Dear Marie Durand,".
        std::ofstream(letters + "/ISSNPublisher.tyl") << "Dear[NAME],\r\n[COMPANY_NAME]\r\n[GIFT]Title: \r\n";
    }
    void TearDown() override
    {
        folders_.reset();
        TUiTest::TearDown();
    }
    // Answers the letter choice: OK with the first template, or Cancel.
    void AnswerChoice(bool ok, std::vector<std::string>* recipients = nullptr, bool sameLetter = true)
    {
        // The lambda runs when PrintLetters opens the dialog, after this method has returned. It
        // therefore copies its captures, and the vector behind recipients has to outlive that
        // later call. One expectation answers one dialog.
        Responder().ExpectForm(
            "TThankYouLetterChoice",
            [=](TForm& f) {
                auto& choice = static_cast<TThankYouLetterChoice&>(f);
                if (recipients) recipients->push_back(choice.LetterRecipientEdit->GetText());
                // Set before the click, which ends the dialog; PrintLetters reads the box
                // afterwards to decide whether to ask again.
                choice.UseSameLetterCheckBox->SetChecked(sameLetter);
                testing::Click(ok ? choice.OKButton : choice.CancelButton);
            },
            mrCancel);
    }
    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
};

// The address has one comma, so it fills two fields of the line. Author and main title both come
// from title, so two gifts of one donor differ in both fields and give distinct lines.
TPartialPtr<TMARCRec> Gift(const std::string& donor, const std::string& title)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("100", Field("1 $aAuthor of " + title));
    record->InsertTagFromFieldData("245", Field("10$a" + title));
    record->InsertTagFromFieldData("541", Field("  $a" + donor + "$b1 Road, Town$cGift$d2026"));
    return record;
}

TEST_F(ThankYouSecretaryTest, AGiftIsKeptOnceInTheUsersOwnFile)
{
    // No connection is needed: the plain variant stores the pointer but its methods don't use it.
    TThankYouSecretary secretary(nullptr);
    TPartialPtr<TMARCRec> record = Gift("Ada Reader", "First book");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, std::string(kStoredStart) +
                                                                    " (ThankYou.dat)\r\nYou can print this data and "
                                                                    "other previously stored thank  you data by "
                                                                    "selecting the Print Thank You Letters menu item.");
    secretary.AddRecord(*record);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "The same thank you letter data has already been stored in ThankYou.dat. Duplication is "
                              "not permitted.");
    secretary.AddRecord(*record);
    EXPECT_EQ(ThankYouDataPath(), folders_->DataFolder() + "/ThankYou.dat");
    EXPECT_EQ(FileLines(ThankYouDataPath()).size(), 1u);
    struct stat info {};
    ASSERT_EQ(stat(ThankYouDataPath().c_str(), &info), 0);
    // 0777 keeps the permission bits and drops the file type; 0600 is read and write for the
    // owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "donors' names and addresses";
}

TEST_F(ThankYouSecretaryTest, ACancelledChoiceSendsNothingAndTheFileStaysForTheNextRun)
{
    output_test::TRecordOutputScope output;
    TThankYouSecretary secretary(nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "You must first collect thank you letter data. To do this,\r\nbring the records of the "
                              "gifts into the MARC Editor and select the\r\nRemember for Thank You Letter menu item "
                              "under the MARC Editor menu.");
    secretary.PrintLetters();

    // Three gifts but two recipients: both lines with "Ada Reader" in field 1 make one group and
    // so one letter.
    for (const auto& [donor, title] : {std::pair{"Ada Reader", "First book"}, std::pair{"Ada Reader", "Second book"},
                                       std::pair{"Bo Giver", "Third book"}}) {
        TPartialPtr<TMARCRec> record = Gift(donor, title);
        Responder().ExpectMessage(mrOk);
        secretary.AddRecord(*record);
    }
    // Cancelled at the first recipient, so the loop ends before a letter is built.
    AnswerChoice(false);
    secretary.PrintLetters();
    EXPECT_TRUE(output->Calls.empty());

    std::vector<std::string> recipients;
    // One answer for two recipients: the box stays checked, so Bo Giver gets the same template
    // without a second dialog, and two prints follow.
    AnswerChoice(true, &recipients);
    secretary.PrintLetters();
    EXPECT_EQ(recipients, (Lines{"Ada Reader"})) << "the same letter for the others";
    ASSERT_EQ(output->Kinds(), (Lines{"print", "print"}));
    const auto* letter = dynamic_cast<const TExportThankYouData*>(output->Calls[0].Data.get());
    ASSERT_NE(letter, nullptr);
    // The block is written once per gift, with the template's two-blank indent on its lines and a
    // line of one blank between the gifts.
    EXPECT_EQ(letter->GetLines(), (Lines{"Dear Ada Reader,", "  Title: First book", "  By: Author of First book", " ",
                                         "  Title: Second book", "  By: Author of Second book"}));
    EXPECT_EQ(output->Calls[0].Title, "Thank You Secretary");
    EXPECT_EQ(FileLines(ThankYouDataPath()).size(), 3u) << "printing keeps the gifts";

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtConfirmation,
                              "Are you sure you want to clear all the thank you letter data you've collected so far?");
    secretary.ClearData();
    EXPECT_TRUE(FileLines(ThankYouDataPath()).empty());
}

TEST_F(ThankYouSecretaryTest, TheChoiceListsOnlyTheTemplatesOfItsVariant)
{
    for (const bool issn : {false, true}) {
        auto* choice = new TThankYouLetterChoice(&Application(), issn);
        choice->FormShow();
        // The user's own and the one shipped with the program, by name.
        EXPECT_EQ(choice->LetterFileListBox->GetItems().ToVector(),
                  issn ? (Lines{"ISSNPublisher.tyl", "ISSNThankYou.tyl"}) : (Lines{"Plain.tyl", "ThankYou.tyl"}));
        // The first of the sorted names is preselected: "Plain.tyl" stands before "ThankYou.tyl",
        // so the path is the one in the user's folder.
        EXPECT_EQ(choice->GetLetterFile(), folders_->DataFolder() + "/thankyou/" + (issn ? "ISSNPublisher.tyl" : "Plain.tyl"));
        EXPECT_TRUE(choice->UseSameLetter());
        TComponent::Free(choice);
    }
}

// The register's user on the stand-in server with one serial whose second
// 541 is still to be thanked; its 001 carries the record's number after
// four characters, as the register numbers its records.
class ThankYouRegisterTest : public ThankYouSecretaryTest {
protected:
    void SetUp() override
    {
        ThankYouSecretaryTest::SetUp();
        const server::TRecordIds before = server_.Catalogue().AllRecords();
        // The 001 has to contain the record's number before the record is loaded, so the number is
        // worked out ahead: one past the last in the catalogue, or 1 when that is empty.
        id_ = (before.empty() ? 0 : before.back()) + 1;
        server::TIsoRecord record;
        record.Leader = "00000na4 a2200000 a 4500";
        // The order of the 541s matters: the thanked one is occurrence 0 and the open one
        // occurrence 1, which is what field 22 of the remembered line will hold.
        record.Fields = {
            {"001", "ISSN" + std::to_string(id_)},
            {"022", server::DataField("0 ", {{'a', "0395-2037"}, {'2', "FR"}})},
            {"245", server::DataField("00", {{'a', "Revue d'histoire"}})},
            {"541", server::DataField("1 ", {{'a', "Old Press"}})},
            {"541", server::DataField("  ", {{'a', "Editions Sud"}, {'b', "1 quai~Marseille"}, {'j', "Durand, Marie"},
                                             {'k', "durand@example.org"}})},
        };
        ASSERT_EQ(server_.Catalogue().LoadRecords(server::BuildIso(record)), 1);
        // The number worked out above must hold, or field 21, the 001 without "ISSN", would lead
        // MarkProcessed to another record or to none.
        ASSERT_EQ(server_.Catalogue().RecordOfControlNumber("ISSN" + std::to_string(id_)), id_);
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_.Port(), "iris", "register", "Default");
        ASSERT_NE(connection_, nullptr);
    }
    // The indicators of the record's 541s, in order (the server stamps a 005
    // of its own, so they are found by tag, not by position).
    std::vector<std::string> All541() {
        std::vector<std::string> out;
        // A field's data begins with its two indicators, so "1 " is a thanked 541 and two blanks
        // an open one.
        for (const server::TIsoField& field : Parsed().Fields)
            if (field.Tag == "541") out.push_back(field.Data.substr(0, 2));
        return out;
    }
    std::string Indicators541() {
        const std::vector<std::string> all = All541();
        // The placeholder makes a record with fewer than two 541s fail the comparison rather than
        // read past the end.
        return all.size() > 1 ? all[1] : std::string("<none>");
    }
    // Parsed afresh from the catalogue at each call, so a check after a run sees what the server
    // has stored.
    server::TIsoRecord Parsed() { return *server::ParseIso(server_.Catalogue().GetRecord(id_)); }
    // The server's record as the secretary remembers it.
    TPartialPtr<TMARCRec> Fetched()
    {
        auto record = MakePartial<TMARC21IssnRec>();
        record->SetLeader("00000na4 a2200000 a 4500");
        for (const server::TIsoField& field : Parsed().Fields) record->InsertTagFromFieldData(field.Tag, field.Data);
        return record;
    }

    // Members are destroyed in reverse order, so the handler, declared after the server, goes
    // while the server is still there.
    server::testing::TTestServer server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    int64_t id_ = 0;
};

TEST_F(ThankYouRegisterTest, TheLetterGoesToThePublishersAddressAndOnlyThenIsTheGiftMarked)
{
    output_test::TRecordOutputScope output;
    TISSNThankYouSecretary secretary(connection_);
    TPartialPtr<TMARCRec> record = Fetched();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, std::string(kStoredStart) + " (ThankYou.dat)\r\n"
                                                                "You can print this data and other previously stored "
                                                                "thank  you data by selecting the Print Thank You "
                                                                "Letters menu item.");
    secretary.AddRecord(*record);
    ASSERT_EQ(FileLines(ThankYouDataPath()).size(), 1u) << "the 541 already thanked is left out";

    AnswerChoice(false);
    secretary.PrintLetters();
    EXPECT_TRUE(output->Calls.empty());
    // A cancelled choice leaves no sent lines, and MarkProcessed returns before it contacts the
    // server.
    EXPECT_EQ(Indicators541(), "  ");

    AnswerChoice(true);
    secretary.PrintLetters();
    ASSERT_EQ(output->Kinds(), (Lines{"email"}));
    EXPECT_EQ(output->Calls[0].Recipient, "durand@example.org");
    const auto* letter = dynamic_cast<const TExportThankYouData*>(output->Calls[0].Data.get());
    ASSERT_NE(letter, nullptr);
    // The template names one gift label: the ISSN follows without one.
    EXPECT_EQ(letter->GetLines(),
              (Lines{"Dear Marie Durand,", "Editions Sud", "Title: Revue d'histoire", "0395-2037"}));
    EXPECT_EQ(Indicators541(), "1 ");
    ASSERT_FALSE(All541().empty());
    // The 541 thanked earlier isn't touched: its occurrence, 0, is in no line.
    EXPECT_EQ(All541()[0], "1 ");
    EXPECT_FALSE(server_.Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id_))
        << "the lock taken for the change is given back";
}

// The letter through the program's own e-mail window to a mail server: our
// SMTP sink receives it at the publisher's address, and the gift is marked.
TEST_F(ThankYouRegisterTest, TheLetterReachesTheMailServerAtThePublishersAddress)
{
    mail_test::TSmtpSink sink(mail_test::TSmtpSink::TMode::Plain);
    output_test::UseTestMailSettings();
    TMailServerSettings settings;
    settings.SetHost("localhost");
    // Start gives the port the sink listens on, so the sink has to be started before the settings
    // are complete.
    settings.SetPort(sink.Start());
    settings.SetSecurity(TSmtpSecurity::ssNone);
    settings.SetTimeout(10);
    // The registry is shared by the process, so it is emptied and given the one generator this
    // letter needs, then emptied again below.
    TPSEGeneratorFactory::ClearRegisteredGenerators();
    TPSEGeneratorFactory::RegisterGenerator("TThankYouGenerator",
                                            [] { return std::make_shared<TThankYouGenerator>(); });
    // Puts the program's own record output behind GetRecordOutput, where the test above uses a
    // recording one. It is removed again after the run.
    InstallRecordCommands();

    TISSNThankYouSecretary secretary(connection_);
    TPartialPtr<TMARCRec> record = Fetched();
    Responder().ExpectMessage(mrOk);
    secretary.AddRecord(*record);
    AnswerChoice(true);
    std::string sendTo;
    // The answer runs inside PrintLetters: it notes the address the window was opened with, fills
    // in a subject and clicks OK. sendTo is captured by reference and read once the run is over.
    Responder().ExpectForm("THalvexEmailForm", [&](TForm& form) {
        auto& window = dynamic_cast<THalvexEmailForm&>(form);
        sendTo = window.GetSendTo();
        window.SubjectEdit->SetText("Thank you");
        window.OKBtn->Click();
    });
    secretary.PrintLetters();
    RemoveRecordCommands();
    TPSEGeneratorFactory::ClearRegisteredGenerators();

    EXPECT_EQ(sendTo, "durand@example.org");
    ASSERT_TRUE(sink.WaitForMessages(1));
    const mail_test::TSinkMessage message = sink.Messages()[0];
    // The envelope recipient keeps its angle brackets, while the To header has the bare address.
    EXPECT_EQ(message.Recipients, (Lines{"<durand@example.org>"}));
    EXPECT_EQ(mail_test::HeaderOf(message.Data, "To"), "durand@example.org");
    EXPECT_EQ(mail_test::HeaderOf(message.Data, "Subject"), "Thank you");
    for (const char* line : {"Dear Marie Durand,", "Editions Sud", "Title: Revue d'histoire", "0395-2037"})
        EXPECT_NE(message.Data.find(line), std::string::npos) << line << "\n" << message.Data;
    EXPECT_EQ(Indicators541(), "1 ") << "marked once the server took the message";
    EXPECT_FALSE(server_.Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id_));
}

TEST_F(ThankYouRegisterTest, NothingToMarkGivesTheLockBack)
{
    TISSNThankYouSecretary secretary(connection_);
    TPartialPtr<TMARCRec> record = Fetched();
    // Built before anything is marked, so these lines still name occurrence 1 when they are used
    // the second time.
    const Lines lines = BuildISSNThankYouLines(*record);
    ASSERT_EQ(lines.size(), 1u);
    // Called without a print run: the lines carry what it needs in fields 21 and 22, here the
    // record's number and 1.
    secretary.MarkProcessed(lines);
    ASSERT_EQ(Indicators541(), "1 ");
    // Printed again from the file: the record is fetched under the lock and
    // left as it is.
    secretary.MarkProcessed(lines);
    // The second call finds the 541 at "1", so changed stays false and the special update goes out
    // instead of a replace. The lock check below shows that this path gives the lock back as well.
    EXPECT_EQ(Indicators541(), "1 ");
    EXPECT_FALSE(server_.Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id_));
}

}  // namespace
}  // namespace halvex
