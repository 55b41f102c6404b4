// Batch reminders on a real connection to the stand-in server: the
// response record's views, the query each selection sends (read from the
// server's term log) and what the server finds with it, the letters built
// from the periodicals' and publishers' records, the joined document (one
// page per letter, its folder gone afterwards) and e-mail stopping at the
// first letter not sent.

#include "client/regoffice/batch_reminders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/output/output_test_support.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/regoffice/regoffice_test_support.h"
#include "client/regoffice/zun_reminder_response.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "server/email_service.h"
#include "server/opac_records.h"
#include "server/catalogue/zun_reminders.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using server::GrsElement;
using server::GrsNumber;
using server::GrsSubtree;
using server::GrsText;

// Writes a date as fourteen digits, year first and seconds last: midnight of 5 March 2026 becomes
// 20260305000000. The expected terms are built with it from the same dates the search is given.
std::string Stamp(TDateTime date) { return FormatDateTime("yyyymmddhhnnss", date); }

// Counts occurrences that do not overlap, since each search starts behind the part just found:
// "aa" is counted twice in "aaaa". The part must not be empty, or the position would never move
// on.
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Needs no server: the records are put together by hand, so that elements can be left out and the
// views' defaults seen.
TEST(ZunReminderResponse, TheRecordsViews)
{
    // The casts below need CreateRecord to give the schema's own class, so that class is
    // registered before the first record is made.
    RegisterZunReminderResponseClass();
    const auto record = [](std::vector<TBERValue> elements) {
        // Puts the schema's identifier in front of the given elements, so every record made here
        // names its schema, even the one that has nothing else in it.
        elements.insert(elements.begin(), GrsElement(1, 1, GrsText("1.2.840.10003.13.1000.24.59"), 1));
        return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, TBERValue::SequenceOf(std::move(elements)));
    };
    auto empty = record({});
    auto* none = dynamic_cast<TZunReminderResponse*>(empty.get());
    ASSERT_TRUE(none) << "the schema's record class";
    // A record without reminders gives a list with no items, not a null pointer, so a caller can
    // count it without a check.
    EXPECT_EQ(none->GetReminders()->Count(), 0);

    // Two reminders. The first has an authority number and nothing more; the second goes down
    // through one periodical to one issue, whose elements are just a text and "chi", so its other
    // getters have nothing to read.
    auto full = record(
        {GrsElement(1, 1, GrsSubtree({GrsElement(2, 1, GrsNumber(880004))})),
         GrsElement(1, 2,
                    GrsSubtree({GrsElement(2, 1, GrsNumber(880001)),
                                GrsElement(3, 1,
                                           GrsSubtree({GrsElement(4, 1, GrsNumber(881001)),
                                                       GrsElement(5, 1,
                                                                  GrsSubtree({GrsElement(6, 1, GrsText("v.1")),
                                                                              GrsElement(8, 1, GrsText("chi"))}))}))}))});
    auto* response = dynamic_cast<TZunReminderResponse*>(full.get());
    ASSERT_TRUE(response);
    ASSERT_EQ(response->GetReminders()->Count(), 2);
    // Compares the pointers, not the contents: the second call has to return the very list the
    // first one built.
    EXPECT_EQ(response->GetReminders(), response->GetReminders());
    auto first = std::dynamic_pointer_cast<IZunReminder>(response->GetReminders()->GetItem(0));
    EXPECT_EQ(first->GetAuthorityNumber(), 880004);
    EXPECT_EQ(first->GetPeriodicals()->Count(), 0) << "a reminder without periodicals";
    auto second = std::dynamic_pointer_cast<IZunReminder>(response->GetReminders()->GetItem(1));
    EXPECT_EQ(second->GetPeriodicals(), second->GetPeriodicals()) << "built once and kept";
    auto periodical = std::dynamic_pointer_cast<IBibIDHoldingsIssue>(second->GetPeriodicals()->GetItem(0));
    EXPECT_EQ(periodical->GetBibID(), 881001);
    auto issue = std::dynamic_pointer_cast<IHoldingsIssue>(periodical->GetIssues()->GetItem(0));
    EXPECT_EQ(issue->GetIssueText(), "v.1");
    // Elements that the record leaves out read as an empty text, false and 0; the getters do not
    // throw for them.
    EXPECT_EQ(issue->GetPatternText(), "");
    EXPECT_FALSE(issue->GetRawFlag());
    EXPECT_EQ(issue->GetReceivedCount(), 0) << "a missing count";
    // The count is five less the issues received, held at 0: none received gives 5, two give 3,
    // and seven would give -2 but give 0.
    EXPECT_EQ(MissingIssueCount(issue->GetReceivedCount()), 5);
    EXPECT_EQ(MissingIssueCount(2), 3);
    EXPECT_EQ(MissingIssueCount(7), 0) << "never below 0";

    // Each of the three factories refuses a null element when it is called, so no view exists
    // without data behind it.
    EXPECT_THROW(TZunReminderFactory::CreateReminder(nullptr), EXarInvalidData);
    EXPECT_THROW(TBibIDHoldingsIssueFactory::CreateIssue(nullptr), EXarInvalidData);
    EXPECT_THROW(THoldingsIssueFactory::CreateIssue(nullptr), EXarInvalidData);
}

// One server with the demo reminders serves the whole suite, while every test gets its own
// language table, folders, handler and connection. The server's term log and outbox therefore
// carry over from test to test, and a test has to compare them with their size before its own
// step.
class BatchRemindersTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server::AddDemoZunReminders(server_->Catalogue());
    }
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
        server::SetEmailSettings(server_->Catalogue(), "", false);
        // The letters' folders are made here, so that none is left unseen.
        runtime_ = folders_.Root() + "/runtime";
        fs::create_directories(runtime_);
        // getenv returns a pointer into the environment, which the setenv below may change, so the
        // value is copied into oldRuntime_ first. An unset variable is kept as an empty text,
        // which TearDown takes as the sign to unset it again.
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        oldRuntime_ = old ? old : "";
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        handler_ = std::make_unique<TConnectionHandler>();
        connection_ = regoffice_testing::LogInToRegistrationOffice(*server_, *handler_);
        // The global handler is a plain pointer to what handler_ owns, so it is valid just until
        // TearDown resets handler_.
        SetConnectionHandler(handler_.get());
    }
    void TearDown() override
    {
        if (oldRuntime_.empty()) unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
        // The global handler and the connection provider are cleared before handler_ is destroyed,
        // so that nothing run in between can reach a freed object through them.
        SetConnectionHandler(nullptr);
        SetCurrentConnectionProvider(nullptr);
        handler_.reset();
        TUiTest::TearDown();
        language_.reset();
    }
    // The terms the next search sends.
    std::vector<std::string> TermsOf(const std::function<void()>& search)
    {
        // The log covers all searches since the server started, so its length is taken first and
        // that many terms are dropped afterwards. With 3 terms before and 8 after, the last 5 are
        // returned.
        const size_t before = server::ZunReminderSearchTerms(server_->Catalogue()).size();
        search();
        std::vector<std::string> terms = server::ZunReminderSearchTerms(server_->Catalogue());
        terms.erase(terms.begin(), terms.begin() + long(before));
        return terms;
    }
    // Lists the authority numbers in the order of the reminders. A null list, as a search that
    // found nothing leaves it, gives an empty result.
    static std::vector<int> Authorities(const IListPtr& reminders)
    {
        std::vector<int> numbers;
        for (int i = 0; reminders && i < reminders->Count(); ++i)
            numbers.push_back(std::dynamic_pointer_cast<IZunReminder>(reminders->GetItem(i))->GetAuthorityNumber());
        return numbers;
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    testing_support::TTemporaryUserFolders folders_{"batch-reminders"};
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TConnectionHandler> handler_;
    TConnection* connection_ = nullptr;
    std::string runtime_, oldRuntime_;
};

TEST_F(BatchRemindersTest, TheQueryOfEachSelection)
{
    // Both ends are whole days, so their stamps end in six zeros and the expected terms do not
    // depend on the time of day at which the test runs.
    const TDateTime from = Date() - 3, to = Date();
    // The terms are compared in the order sent: the two dates, then the 12167 term, whose last
    // figure follows the government flag, then one 12168 term for each chosen language. No chosen
    // language means no 12168 term at all, not one with an empty value.
    struct TCase {
        const char* name;
        bool government;
        std::vector<int> languages;
        std::vector<std::string> terms;
        std::vector<int> authorities;
    } const cases[] = {
        {"no language", false, {}, {"30 4 " + Stamp(from), "30 2 " + Stamp(to), "12167 3 0"}, {880001, 880004}},
        {"two languages", false, {0, 6},
         {"30 4 " + Stamp(from), "30 2 " + Stamp(to), "12167 3 0", "12168 3 0", "12168 3 6"},
         // ORed to the whole query: the government title in Chinese and the
         // long overdue issue come in.
         {880001, 880004, 880003}},
        {"government publications", true, {}, {"30 4 " + Stamp(from), "30 2 " + Stamp(to), "12167 3 1"},
         {880001, 880004, 880003}},
    };
    for (const TCase& c : cases) {
        // A new manager for each case, so the reminders compared cannot be left over from the
        // search before.
        TBatchReminderManager manager(connection_);
        bool found = false;
        // The lambda stores Search's result in found because TermsOf returns the terms; both are
        // needed from the same search.
        EXPECT_EQ(TermsOf([&] { found = manager.Search(c.government, c.languages, from, to); }), c.terms) << c.name;
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(Authorities(manager.GetReminders()), c.authorities) << c.name;
    }
    TBatchReminderManager none(connection_);
    // The range lies a month ahead of today. Search returns false, and the list stays null instead
    // of becoming an empty one.
    EXPECT_FALSE(none.Search(false, {}, Date() + 30, Date() + 31)) << "nothing owed then";
    EXPECT_FALSE(none.GetReminders());
}

TEST_F(BatchRemindersTest, TheJoinedLettersAndTheirFolder)
{
    TBatchReminderManager search(connection_);
    ASSERT_TRUE(search.Search(true, {}, Date() - 3, Date()));
    TDunqZunBatchReminderLetterManager letters(connection_);
    const std::string path = folders_.Root() + "/batch.odt";
    // The answer to the save dialog is queued before Produce, because the dialog opens and has to
    // be answered within that call.
    Responder().ExpectSaveFile(path);
    letters.Produce(search.GetReminders(), rlEnglish, roSave);
    // An assertion that ends the test, since the lines below index into the letters and their
    // titles.
    ASSERT_EQ(letters.GetLetters().size(), 3u);
    auto& lotus = *letters.GetLetters()[0];
    EXPECT_EQ(lotus.GetPublisherName(), "Lotus Press,");
    EXPECT_EQ(lotus.GetPublisherContact(), "Mr Chen Bo, serials");
    ASSERT_EQ(lotus.GetTitles().size(), 3u);
    EXPECT_EQ(lotus.GetTitles()[0]->GetTitle(), "LATE Lotus Quarterly");
    EXPECT_EQ(lotus.GetTitles()[0]->GetVolume(), "v. 12 no. 3   July 2026");
    // By the arithmetic of MissingIssueCount, 3 missing stands for two issues received.
    EXPECT_EQ(lotus.GetTitles()[0]->GetMissingIssueCount(), 3);
    EXPECT_EQ(lotus.GetTitles()[1]->GetMissingIssueCount(), 5) << "no count received";
    EXPECT_EQ(lotus.GetTitles()[2]->GetMissingIssueCount(), 0) << "more received than owed";
    EXPECT_EQ(letters.GetLetters()[1]->GetTitles()[0]->GetVolume(), "Autumn special") << "raw";

    std::string xml;
    // An .odt file is a zip archive with its text in content.xml. If that entry were missing, xml
    // would stay empty and the counts below would fail.
    for (const auto& entry : wordproc_testing::ReadZip(path))
        if (entry.Name == "content.xml") xml = entry.Data;
    // Breaks stand between the letters and not after the last one, so three letters have two.
    EXPECT_EQ(CountOf(xml, "text:style-name=\"HalvexPageBreak\""), 2u) << xml;
    // One row per missing issue; the long overdue one is out of the range.
    for (const auto& [title, rows] : std::vector<std::pair<std::string, size_t>>{
             {"LATE Lotus Quarterly", 2}, {"LATE Harbour Review", 1}, {"MISSING Bamboo Journal", 1}})
        EXPECT_EQ(CountOf(xml, ">" + title + "<"), rows) << title;
    // XDG_RUNTIME_DIR points here during the test, so a folder left over from the run would show
    // up in this check.
    EXPECT_TRUE(fs::is_empty(runtime_)) << "the letters' folder is gone";
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(BatchRemindersTest, AMissingTemplateStopsTheRun)
{
    TBatchReminderManager search(connection_);
    // The search has to succeed first, so that it is the template and not an empty list of
    // reminders that stops the run.
    ASSERT_TRUE(search.Search(true, {}, Date() - 3, Date()));
    TDunqZunBatchReminderLetterManager letters(connection_);
    // This folder is never created. It has to be set before Produce, which looks for the template.
    letters.TemplateFolder = folders_.Root() + "/no-templates";
    Responder().ExpectMessage(ui::mrOk,
                              "Sorry, the reminder letter cannot be printed because the template file is missing.");
    letters.Produce(search.GetReminders(), rlEnglish, roSave);
    EXPECT_EQ(Responder().Messages().size(), 1u) << "one message, no save dialog";
    // The letters' folder must not stay behind when the run fails either.
    EXPECT_TRUE(fs::is_empty(runtime_));
}

TEST_F(BatchRemindersTest, EmailStopsAtTheFirstLetterNotSent)
{
    wordproc_testing::TFakePrograms fakes(folders_.Root());
    fakes.Converter();
    TBatchReminderManager search(connection_);
    ASSERT_TRUE(search.Search(true, {}, Date() - 3, Date()));
    // The outbox belongs to the suite's server and may already hold messages, so the check at the
    // end is for one more than this.
    const size_t before = server::OutboxMessages(server_->Catalogue()).size();
    // Queues one answer to the e-mail form. The inner lambda runs later, inside Produce, when
    // answer has long returned, so it keeps its own copies of the recipient and the result.
    const auto answer = [this](const std::string& recipient, ui::TModalResult result) {
        Responder().ExpectForm("TEmailZunForm", [recipient, result](ui::TForm& form) {
            auto* sendTo = dynamic_cast<ui::TEdit*>(form.FindComponent("SendToEdit"));
            ASSERT_TRUE(sendTo);
            EXPECT_EQ(sendTo->GetText(), "") << "no recipient offered";
            sendTo->SetText(recipient);
            // Setting the modal result closes the form as its button would: mrOk sends the letter,
            // mrCancel gives it up.
            form.SetModalResult(result);
        });
    };
    // Answers are used in the order queued: the first letter is sent and the second is cancelled.
    // There is none for the third, because Produce must not ask about it.
    answer("serials@lotus.example", ui::mrOk);
    answer("", ui::mrCancel);
    TDunqZunBatchReminderLetterManager letters(connection_);
    letters.Produce(search.GetReminders(), rlEnglish, roEmail);
    const auto outbox = server::OutboxMessages(server_->Catalogue());
    ASSERT_EQ(outbox.size(), before + 1) << "the third letter is not sent";
    EXPECT_EQ(outbox.back().SendTo, "serials@lotus.example");
}

}  // namespace
}  // namespace halvex
