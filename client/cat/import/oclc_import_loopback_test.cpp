// "Import Records" against the stand-in server through the real connection:
// yaz-client appends what it fetches from yaz-ztest to the export file as
// the outside service's client does, and the watching window sends each new
// record. The server's log shows what went with each record.

#include <filesystem>
#include <fstream>
#include <set>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/import/import_test_support.h"
#include "client/cat/import/oclc_import_configuration_form.h"
#include "client/cat/import/oclc_import_form.h"
#include "client/cat/load_options.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/load_options_registry.h"
#include "utilities/testing/process.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex::import_test {
namespace {

using namespace ui;

// Looks at the first field numbered tag and takes its first subfield a, even when the tag is
// repeated. A record without the field gives an empty string, so a comparison with an expected
// title fails as an ordinary mismatch.
std::string SubfieldA(const TMARCRec& record, int tag)
{
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (record.GetTag(i)->GetTagNumber() == tag) return record.GetTag(i)->GetSubfield('a', 0);
    return "";
}

// One bibliographic record as octets ready to append. Title("Qqvalid") holds field 245 alone. An
// isbn adds 020, which the duplicate tests match on, and fixedField adds the 008 that the general
// validation rules ask for. The zeros in the leader's length are filled in by BuildIso: the
// cut-short test expects the leader to give the record's real size.
std::string Title(const std::string& title, const std::string& isbn = "", const char* indicators = "10",
                  bool fixedField = false)
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    if (fixedField) record.Fields.push_back({"008", "261217s2026    sw            000 0 swe d"});
    if (!isbn.empty()) record.Fields.push_back({"020", server::DataField("  ", {{'a', isbn}})});
    record.Fields.push_back({"245", server::DataField(indicators, {{'a', title}})});
    return server::BuildIso(record);
}

class OCLCImportLoopbackTest : public ImportTest {
protected:
    // The base class comes first because it provides folders_. The export file's path is set here,
    // but the file itself does not exist until a test appends or fetches something.
    void SetUp() override
    {
        ImportTest::SetUp();
        editor_test::RegisterLoopbackRecordClasses();
        folder_ = folders_->MakeDataFolder("export");
        export_ = folder_ + "/export.dat";
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
        SetEditorManager(editors_);
        TCatalogingRegistryInterface settings;
        settings.SetOCLCImportExportFile(export_);
        settings.SetOCLCImportCharacterSetByIndex("6");
        // Taken after the server is up and before a test sends anything, so that titles the
        // catalogue holds from the start are not counted as stored by the import.
        before_ = Ids();
    }
    // The window goes first, stopped and then freed, while the connection, the settings and the
    // editors it uses still exist. The providers are cleared next because one of them holds a bare
    // pointer to a connection, and handler_ is destroyed with the fixture. The base class cleans
    // up last.
    void TearDown() override
    {
        if (TOCLCImportForm* form = TOCLCImportForm::GetInstance()) {
            // A test that failed half way can leave a run going on, so the run is ended before its
            // window is freed.
            if (!form->IsStopped()) form->StopBtnClick();
            TComponent::Free(form);
        }
        SetLoadOptionsBuilder(nullptr);
        SetEditorManager(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        ImportTest::TearDown();
    }
    // Makes a logged-in connection the current one, both for the connection handler and for the
    // parameter lookups. It also switches the client's own validation off, so a test that wants
    // the validator must switch it on after this call.
    void LogIn(const std::string& user = "alice", const std::string& password = "secret")
    {
        TConnection* connection = editor_test::LogInToStandIn(handler_, server_->Port(), user, password);
        ASSERT_TRUE(connection->IsInitialized());
        connection->RequestParameters(pkGeneral, {});
        SetConnectionHandler(&handler_);
        handler_.SetCurrentConnection(connection);
        // The lambda keeps the bare pointer, so the provider must not outlive the connection;
        // TearDown clears it.
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        // The validator's switch is kept per user once logged in.
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
    }
    // The ids of the catalogue's titles at this moment, as a set so that two moments can be
    // compared. Authority records do not appear among them.
    std::set<int64_t> Ids()
    {
        const auto ids = server_->Catalogue().AllRecords();
        return {ids.begin(), ids.end()};
    }
    // Counts the titles whose ids were not there at SetUp. An authority that was stored does not
    // raise it, and neither does a change to a title that was there before.
    size_t StoredCount()
    {
        size_t count = 0;
        for (int64_t id : Ids()) count += !before_.count(id);
        return count;
    }
    // The temporary stream is closed at the end of the statement, so the whole record is in the
    // file before the window next compares sizes. Append mode creates the file on first use and
    // leaves earlier records in place; binary mode keeps the record's control characters as they
    // are.
    void Append(const std::string& octets) { std::ofstream(export_, std::ios::binary | std::ios::app) << octets; }
    // yaz-client fetches the range of the hits of "computer" into the export file.
    void Fetch(const std::string& range)
    {
        // Started at the first Fetch and kept for the later ones, so that successive ranges come
        // from the same server and continue the same result list.
        if (!ztest_) {
            ztest_ = std::make_unique<test_support::TYazZtest>();
            ASSERT_TRUE(ztest_->Start());
        }
        const std::string commands = folder_ + "/commands.txt";
        // The range is a start and a count: "1+5" fetches hits 1 to 5, "6+3" hits 6 to 8 and "9+2"
        // hits 9 and 10. The three calls together leave ten different hits in the file in order.
        std::ofstream(commands) << "open tcp:127.0.0.1:" << ztest_->GetPort() << "\nfind computer\nshow " << range
                                << "\nquit\n";
        const auto fetched = test_support::RunProcess(test_support::FindProgram("yaz-client"), {"-m", export_},
                                                      std::chrono::seconds(30), commands);
        ASSERT_EQ(fetched.ExitCode, 0) << fetched.Errors;
    }
    // Both programs are needed, yaz-ztest to serve the records and yaz-client to fetch them, so
    // the lack of either one skips the test.
    static bool YazMissing()
    {
        return test_support::TYazZtest::Missing() || test_support::FindProgram("yaz-client").empty();
    }
    // The server's log lines that hold text.
    std::vector<std::string> Logged(const std::string& text)
    {
        // The lines come in the order of the log, so an index is also the order of sending. The
        // log is read from its beginning at each call: the counts are totals since SetUp, not
        // since the last look, which is why one test expects 5, then 8, then 10.
        std::vector<std::string> lines;
        for (const std::string& line : server_->Log())
            if (line.find(text) != std::string::npos) lines.push_back(line);
        return lines;
    }
    // The first look takes place inside the click, and each Update is answered before the next
    // record goes. When this returns, the records already in the file have been handled and can be
    // checked without waiting.
    TOCLCImportForm* Start()
    {
        TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
        form->StartBtn->Click();
        return form;
    }
    // The captions in the order total, failed validation, database errors, successes. "3 0 1 2"
    // means three records handled, none refused by the client's validator, one refused by the
    // server and two successful.
    static std::string Counters(const TOCLCImportForm& form)
    {
        return form.Counters.TotalLabel->GetCaption() + " " + form.Counters.FailedLabel->GetCaption() + " " +
               form.Counters.ErrorsLabel->GetCaption() + " " + form.Counters.SuccessLabel->GetCaption();
    }

    std::string folder_;
    std::string export_;
    // Declared before handler_ and therefore destroyed after it, so the handler is taken down
    // while the server still stands. The lost-connection test is the exception, since it resets
    // the server itself.
    std::unique_ptr<server::testing::TTestServer> server_;
    // Null until the first Fetch; tests that build their own records never start it.
    std::unique_ptr<test_support::TYazZtest> ztest_;
    std::shared_ptr<TRecordingEditors> editors_ = std::make_shared<TRecordingEditors>();
    TConnectionHandler handler_;
    std::set<int64_t> before_;
};

// Follows one export file through two windows: a first look, a look after the file has grown,
// looks without growth, a stop, a close, a second window that resumes, and a reset refused and
// then accepted.
TEST_F(OCLCImportLoopbackTest, RecordsArriveAsTheServicesClientExportsThemAndTheCountsLast)
{
    if (YazMissing()) GTEST_SKIP() << "yaz is not installed";
    LogIn();
    // With this on, an Update carries the file's name and the record's position, and the server
    // logs them. The " with import file " lines counted below depend on it.
    TCatalogingRegistryInterface().SetAddImportFilenameToRecord(true);
    Fetch("1+5");
    TOCLCImportForm* form = Start();
    EXPECT_FALSE(form->IsStopped());
    EXPECT_EQ(form->StartBtn->GetCaption(), "Stop");
    EXPECT_FALSE(form->ConfigureBtn->GetEnabled());
    std::vector<std::string> sent = Logged(" with import file ");
    ASSERT_EQ(sent.size(), 5u);
    // Positions count from 0, while the record numbers shown to the user count from 1: the fifth
    // record is position 4. The file's name is sent without its folder.
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_NE(sent[i].find("alice sent action 1 with import file export.dat position " + std::to_string(i)),
                  std::string::npos)
            << sent[i];

    // Three more copied while the run watches: the next look takes them.
    Fetch("6+3");
    // Moves the test clock by one timer interval, which gives exactly one look without a real
    // wait.
    ui::testing::AdvanceTime(1000);
    sent = Logged(" with import file ");
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_NE(sent[7].find("position 7"), std::string::npos);
    const TCatalogingRegistryInterface settings;
    EXPECT_EQ(settings.GetOCLCImportRecordCount(), 8);
    // The size is stored once all records in the file have been taken, and it is what later looks
    // compare with to see growth.
    EXPECT_EQ(settings.GetOCLCImportSourceFileSize(), static_cast<std::int32_t>(std::filesystem::file_size(export_)));
    EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "8");
    // The server may refuse some of the fetched records, so the sum is checked and not how it
    // divides. All eight must have been answered one way or the other.
    EXPECT_EQ(settings.GetOCLCImportSuccessCount() + settings.GetOCLCImportDatabaseErrorsCount(), 8);
    EXPECT_EQ(StoredCount(), static_cast<size_t>(settings.GetOCLCImportSuccessCount()));
    // A look at a file that has not grown sends nothing.
    ui::testing::AdvanceTime(3000);
    // Three more looks have passed. The total staying at 8 shows that the stored size kept the
    // file from being read again.
    EXPECT_EQ(Logged(" with import file ").size(), 8u);

    form->StartBtn->Click();
    EXPECT_TRUE(form->IsStopped());
    EXPECT_EQ(form->StartBtn->GetCaption(), "Start");
    // The report stands beside the export file under the same name with the extension log, and it
    // is written by the Stop just clicked.
    const std::string report = ReadWhole(folder_ + "/export.log");
    EXPECT_NE(report.find("Number of Records Processed: 8\r\n"), std::string::npos) << report;

    // The program ends and starts again: the next run goes on after record 8.
    form->CloseBtn->Click();
    // The closed window is destroyed from the event loop, so GetInstance gives nullptr only after
    // the events have run. The old form pointer must not be used from here until Start assigns a
    // new one.
    ui::testing::ProcessEvents();
    EXPECT_EQ(TOCLCImportForm::GetInstance(), nullptr);
    Fetch("9+2");
    form = Start();
    // The new window began at the stored count of 8 and took two more. Had it begun at 0, the log
    // would hold eight further lines and the ninth would give position 0.
    EXPECT_EQ(form->GetRecordNumber(), 10);
    sent = Logged(" with import file ");
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_NE(sent[8].find("position 8"), std::string::npos);
    form->StartBtn->Click();

    // Reset answered No changes nothing.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, form->Text("ConfirmResetImport"));
    form->ResetBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(settings.GetOCLCImportRecordCount(), 10);
    EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "10");
    // The lists are the window's: this window's run alone.
    EXPECT_EQ(form->GetSuccesses().size(), 2u);
    // Yes starts the file anew.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "");
    form->ResetBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(Counters(*form), "0 0 0 0");
    // With the size back at 0 the file counts as grown at the next look, so its records are read
    // again from the first.
    EXPECT_EQ(settings.GetOCLCImportSourceFileSize(), 0);
    EXPECT_TRUE(form->GetSuccesses().empty());
}

// Appends three records that must take different ways: a valid title and a title lacking 245 go to
// the server as validate only, while the authority is sent as an ordinary insert although the run
// is set to validate.
TEST_F(OCLCImportLoopbackTest, ValidatingOnlyStoresNoTitleAndAnAuthorityGoesAsAPlainInsert)
{
    LogIn();
    TCatalogingRegistryInterface settings;
    settings.SetOCLCImportSaveRecordsToDatabase(false);
    settings.SetImportValidateWithDatabaseOnly(true);
    settings.SetAddImportFilenameToRecord(true);
    server::TIsoRecord authority;
    // The z in the leader's seventh place is the MARC 21 record type for authorities; it is what
    // sets this record apart from the two titles, which have a there.
    authority.Leader = "00000nz  a2200000n  4500";
    authority.Fields.push_back({"100", server::DataField("1 ", {{'a', "Qqlindqvist, Maja"}})});
    // A good title, one without 245 (an error) and an authority.
    server::TIsoRecord untitled;
    untitled.Leader = "00000nam a2200000 a 4500";
    untitled.Fields.push_back({"500", server::DataField("  ", {{'a', "Qqnote"}})});
    Append(Title("Qqvalid") + server::BuildIso(untitled) + server::BuildIso(authority));
    TOCLCImportForm* form = Start();
    EXPECT_EQ(Logged(" sent action 5 to validate only").size(), 2u);
    // The setting is on, yet neither the two validations nor the authority's insert carries the
    // file's name.
    EXPECT_TRUE(Logged(" with import file ").empty());
    // No title was stored; the authority was (the catalogue's titles leave
    // authorities out).
    EXPECT_EQ(StoredCount(), 0u);
    // The untitled record is the one database error. The good title counts as a success although
    // nothing was stored, and so does the authority.
    EXPECT_EQ(Counters(*form), "3 0 1 2");
    form->StartBtn->Click();
    // A validating run writes its report and error log with the extensions logv and errv, so they
    // do not mix with the log and err files of a saving run. The last check makes sure that no err
    // file appears.
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/export.logv"));
    const std::string log = ReadWhole(folder_ + "/export.errv");
    // Record numbers in the log count from 1, so number 2 is the untitled record, second in the
    // file.
    EXPECT_NE(log.find("Record Number: 2\r\nDiagnostics:\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("290000(Validation): Error: Record missing required tag:  245"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/export.err"));
}

TEST_F(OCLCImportLoopbackTest, ARecordTheValidatorRefusesOpensInAnEditor)
{
    LogIn();
    // Must come after LogIn, which switches this off for the user who has logged in.
    TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(true);
    // The general rules, which want 008 and a 245 first indicator of 0 or 1.
    TCatalogingRegistryInterface().SetUseSpecificValidationRuleFiles(false);
    // The first title fails on two points, its first indicator 3 and the lack of 008. The second
    // has indicators 10 and an 008, so it passes and is sent, which shows that a refusal does not
    // end the run.
    Append(Title("Qqrefused", "", "30") + Title("Qqaccepted", "", "10", true));
    TOCLCImportForm* form = Start();
    ASSERT_EQ(editors_->Opened.size(), 1u);
    // The refused record is opened with no connection attached and not marked as imported.
    EXPECT_EQ(editors_->Opened[0].Connection, nullptr);
    EXPECT_FALSE(editors_->Opened[0].Imported);
    // Two records handled, one refused by the client's validator, no database error, one stored. A
    // refusal by the validator is counted apart from a refusal by the server.
    EXPECT_EQ(Counters(*form), "2 1 0 1");
    EXPECT_EQ(StoredCount(), 1u);
    // The report lists the stored record alone under its successes.
    EXPECT_EQ(form->GetSuccesses().size(), 1u);
    // The validator's window says why.
    TMARCValidationInterface* validator = TMARCValidationInterface::GetInstance();
    ASSERT_NE(validator, nullptr);
    EXPECT_TRUE(validator->GetVisible());
    validator->OKButton->Click();
}

// Two titles with one ISBN are sent under load options that test for duplicates on field 020. The
// answers must be sorted into the window's lists and also shown in the run's message window.
TEST_F(OCLCImportLoopbackTest, ErrorStatesAndDuplicatesAreListedAndShown)
{
    LogIn();
    // Installed before Start, so that the options set below go with the Updates; TearDown removes
    // it again.
    InstallLoadOptionsBuilder();
    TLoadOptionsRegistryInterface options;
    options.SetBibNonDuplActionOverride(true);
    options.SetBibNonDuplAction(2);
    options.SetBibDuplicateTestsOverride(true);
    options.SetBibDuplicateTests("020{1}");
    // The first is no duplicate: kept in the error state; the second
    // replaces it as its duplicate.
    Append(Title("Qqfirst", "9780306406157") + Title("Qqsecond", "9780306406157"));
    TOCLCImportForm* form = Start();
    ASSERT_EQ(form->GetErrorStates().size(), 1u);
    // The space after the 1 keeps a number such as 10 or 12 from matching.
    EXPECT_NE(form->GetErrorStates()[0].find("Record Number: 1 "), std::string::npos) << form->GetErrorStates()[0];
    ASSERT_EQ(form->GetDuplicates().size(), 1u);
    EXPECT_NE(form->GetDuplicates()[0].find("Record Number: 2"), std::string::npos);
    ASSERT_EQ(form->GetSuccesses().size(), 1u);
    EXPECT_FALSE(form->GetSuccesses()[0].empty());
    TMsgDispForm* messages = form->GetRunMessages();
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->GetVisible());
    EXPECT_EQ(messages->GetFormStyle(), TFormStyle::fsNormal);
    // A lower bound, because the server may send more than one message for a record.
    EXPECT_GE(messages->GetMessageCount(), 2);
    form->StartBtn->Click();
    const std::string report = ReadWhole(folder_ + "/export.log");
    EXPECT_NE(report.find("Record Number: 1"), std::string::npos) << report;
}

// Another message window kept hidden (as the batch item editor keeps one) is
// not the run's: every server message of a run goes to the run's one window,
// and the file run again adds no window either.
TEST_F(OCLCImportLoopbackTest, OneMessagesWindowServesARunOfManyServerErrors)
{
    LogIn();
    InstallLoadOptionsBuilder();
    TLoadOptionsRegistryInterface options;
    options.SetBibNonDuplActionOverride(true);
    options.SetBibNonDuplAction(2);
    options.SetBibDuplicateTestsOverride(true);
    options.SetBibDuplicateTests("020{1}");
    // Made before the run, so it is there already when the run needs a message window. The run
    // must still open one of its own and leave this one hidden.
    auto* kept = Create<TMsgDispForm>(&Application());
    kept->KeepOnClose();
    // Counts the message windows other than the kept one. A window already released can still be
    // in the application's list until it is destroyed, so it is left out.
    const auto runWindows = [kept] {
        int count = 0;
        for (TForm* window : Application().Forms())
            if (window != kept && dynamic_cast<TMsgDispForm*>(window) && !window->IsReleased()) ++count;
        return count;
    };
    const std::string titles = Title("Qqone", "9780306406157") + Title("Qqtwo", "9780306406157") +
                               Title("Qqthree", "9780306406157") + Title("Qqfour", "9780306406157");
    Append(titles);
    TOCLCImportForm* form = Start();
    // All four titles share one ISBN. The first finds nothing to match, and the other three each
    // match what came before: 4 - 1 = 3 duplicates.
    ASSERT_EQ(form->GetDuplicates().size(), 3u);
    EXPECT_EQ(runWindows(), 1);
    ASSERT_NE(form->GetRunMessages(), nullptr);
    EXPECT_GE(form->GetRunMessages()->GetMessageCount(), 3);
    form->StartBtn->Click();
    // The same octets are added at the end of the file, so the second run begins with record 5 and
    // brings four more matching titles. The count of windows must stay at one.
    Append(titles);
    form->StartBtn->Click();
    EXPECT_EQ(runWindows(), 1);
    ASSERT_NE(form->GetRunMessages(), nullptr);
    EXPECT_TRUE(form->GetRunMessages()->GetVisible());
    EXPECT_FALSE(kept->GetVisible());
    form->StartBtn->Click();
}

// Puts two records that cannot be taken, one unreadable and one a patron, between two good titles,
// and checks that the run goes past them, explains each once and does not return to them.
TEST_F(OCLCImportLoopbackTest, AnUnreadableRecordIsReportedOnceAndPassedOver)
{
    // The server keeps patrons in its own format: patron records are refused.
    server_->Parameters().LoadText("0 185 tree 1", "test");
    LogIn();
    server::TIsoRecord patron;
    patron.Leader = "00000nP  a2200000 a 4500";
    patron.Fields.push_back({"100", server::DataField("1 ", {{'a', "Qqpatron"}})});
    // The second record's length is not a number, "00x12", so it cannot be used to find the
    // record's end. The terminator 1D closes it, and the patron record begins right after.
    Append(Title("Qqbefore") + "00x12nam" + std::string(30, ' ') + "\x1D" + server::BuildIso(patron) +
           Title("Qqafter"));
    TOCLCImportForm* form = Start();
    EXPECT_EQ(StoredCount(), 2u);
    // The two passed over raise the total alone: 4 handled, 2 successful, and nothing under failed
    // validation or database errors. The other three counters therefore need not add up to the
    // total.
    EXPECT_EQ(Counters(*form), "4 0 0 2");
    EXPECT_EQ(TCatalogingRegistryInterface().GetOCLCImportRecordCount(), 4);
    TMsgDispForm* messages = form->GetRunMessages();
    ASSERT_NE(messages, nullptr);
    const std::vector<std::string> lines = messages->GetMessages();
    ASSERT_EQ(lines.size(), 2u);
    // A search that finds the text at place 0 is a test of how the line begins. The reason after
    // the number is left open here, while the patron's line is compared whole.
    EXPECT_EQ(lines[0].rfind("Record Number: 2: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Record Number: 3: " + form->Text("CannotImportPatronRecords"));
    form->StartBtn->Click();
    const std::string log = ReadWhole(folder_ + "/export.err");
    EXPECT_NE(log.find("Record Number: 3\r\nDiagnostics:\r\n000000: " + form->Text("CannotImportPatronRecords")),
              std::string::npos)
        << log;
    // The next run does not stop at them again.
    Append(Title("Qqlater"));
    // The stored count is 4, so this run reads the fifth record alone. The message count staying
    // at 2 shows that records 2 and 3 were not reported again.
    form->StartBtn->Click();
    EXPECT_EQ(StoredCount(), 3u);
    EXPECT_EQ(messages->GetMessages().size(), 2u);
    form->StartBtn->Click();
}

// A record cut to half its length, so that its terminator is gone: it is
// reported as damaged and the whole record after it is stored.
TEST_F(OCLCImportLoopbackTest, ARecordCutShortIsReportedAsDamagedAndTheNextOneStored)
{
    LogIn();
    const std::string cut = Title("Qqcut short");
    // By ISO 2709 the whole record is 24 octets of leader, 13 of directory, 16 of field 245 and 1
    // terminator, 54 in all. Half of it is 27, so the cut falls inside the directory and the next
    // record's leader follows at once.
    Append(Title("Qqbefore") + cut.substr(0, cut.size() / 2) + Title("Qqnext") + Title("Qqlast"));
    TOCLCImportForm* form = Start();
    EXPECT_EQ(Counters(*form), "4 0 0 3");
    EXPECT_EQ(StoredCount(), 3u);
    const TCatalogingRegistryInterface settings;
    EXPECT_EQ(settings.GetOCLCImportRecordCount(), 4);
    EXPECT_EQ(settings.GetOCLCImportSourceFileSize(), static_cast<std::int32_t>(std::filesystem::file_size(export_)));
    TMsgDispForm* messages = form->GetRunMessages();
    ASSERT_NE(messages, nullptr);
    const std::vector<std::string> lines = messages->GetMessages();
    ASSERT_EQ(lines.size(), 1u);
    // The same whole-number division as in the cut above, so the expected figure is right for an
    // odd size too.
    EXPECT_EQ(lines[0], "Record Number: 2: The record is damaged: its leader gives " + std::to_string(cut.size()) +
                            " bytes, " + std::to_string(cut.size() / 2) +
                            " come before the next record; its directory points past its data.");
    form->StartBtn->Click();
}

// The connection breaks between login and the first Update. The first record gets no answer and
// counts as a database error, the run stops by itself, and the second record is left for the next
// run.
TEST_F(OCLCImportLoopbackTest, ALostConnectionCountsTheRecordOutAndStopsTheRun)
{
    LogIn();
    Append(Title("Qqone") + Title("Qqtwo"));
    // The server goes away under the run.
    server_.reset();
    // Set before Start, because the error box comes up inside the click.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    TOCLCImportForm* form = Start();
    Responder().VerifyAndClear();
    EXPECT_TRUE(form->IsStopped());
    EXPECT_FALSE(form->HasPendingRecord());
    EXPECT_EQ(form->Counters.ErrorsLabel->GetCaption(), "1");
    // The window stays; the next run starts at the record not yet sent.
    EXPECT_EQ(TOCLCImportForm::GetInstance(), form);
    // The unanswered record is counted as read, so the next run begins with Qqtwo and does not
    // send Qqone twice.
    EXPECT_EQ(TCatalogingRegistryInterface().GetOCLCImportRecordCount(), 1);
    // The size is not stored while a record is left over. Otherwise the next run would see a file
    // that has not grown and would never reach Qqtwo.
    EXPECT_EQ(TCatalogingRegistryInterface().GetOCLCImportSourceFileSize(), 0);
}

// Without a server: the window's own rules.
class OCLCImportFormTest : public ImportTest {
protected:
    // As with the server, a run still going on is stopped before its window is freed, and the
    // editors are taken away after that.
    void TearDown() override
    {
        if (TOCLCImportForm* form = TOCLCImportForm::GetInstance()) {
            if (!form->IsStopped()) form->StopBtnClick();
            TComponent::Free(form);
        }
        SetEditorManager(nullptr);
        ImportTest::TearDown();
    }
};

// The counts are put in the settings before the window is made, as an earlier run would have left
// them: 1 failed + 2 errors + 9 successes = 12 handled. The window must show them before any run
// starts.
TEST_F(OCLCImportFormTest, OneWindowStartsOnStartWithItsStoredCounts)
{
    TCatalogingRegistryInterface settings;
    settings.SetOCLCImportRecordCount(12);
    settings.SetOCLCImportFailedValidationCount(1);
    settings.SetOCLCImportDatabaseErrorsCount(2);
    settings.SetOCLCImportSuccessCount(9);
    TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
    EXPECT_EQ(TOCLCImportForm::ShowOCLCImport(), form);
    EXPECT_EQ(form->GetCaption(), "Import Records");
    EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "12");
    EXPECT_EQ(form->Counters.SuccessLabel->GetCaption(), "9");
    EXPECT_EQ(form->GetActiveControl(), form->StartBtn);
    EXPECT_EQ(form->StartBtn->GetHelpContext(), 737);
    EXPECT_EQ(form->GetLeft(), 5);
    // The window's lower edge lies 30 above the bottom of the screen, whatever the window's own
    // height.
    EXPECT_EQ(form->GetTop() + form->GetHeight(), Screen().GetHeight() - 30);
}

// Nothing here chooses another destination or logs in, so Start finds records to be saved and no
// connection to save them through. It must refuse with a message and leave the window stopped.
TEST_F(OCLCImportFormTest, SavingWithoutAConnectionIsRefused)
{
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
    form->StartBtn->Click();
    Responder().VerifyAndClear();
    EXPECT_TRUE(form->IsStopped());
    EXPECT_NE(form->Text("NoOpenConnection").find("no database connection is open"), std::string::npos);
}

TEST_F(OCLCImportFormTest, ClosingDuringARunIsRefusedAndManyEditorsAreAskedFor)
{
    TCatalogingRegistryInterface settings;
    settings.SetOCLCImportSaveRecordsToDatabase(false);
    settings.SetOCLCImportOpenRecordsInMARCEditor(true);
    settings.SetMultipleEditors(true);
    // The path names a file that does not exist. The run still starts and keeps watching, and no
    // record comes that would need an editor.
    settings.SetOCLCImportExportFile(folders_->MakeDataFolder("none") + "/missing.dat");
    TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning, form->Text("OpenRecordsInMultipleEditorsWarning"));
    form->StartBtn->Click();
    // No to the warning leaves the window stopped; the same click answered Yes starts the run.
    EXPECT_TRUE(form->IsStopped());
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtWarning, "");
    form->StartBtn->Click();
    EXPECT_FALSE(form->IsStopped());
    // The button's help topic changes with its role: 740 as Stop, 737 as Start.
    EXPECT_EQ(form->StartBtn->GetHelpContext(), 740);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must stop the import before closing.");
    form->CloseBtn->Click();
    // A window that had been closed would be destroyed here, so finding the same instance
    // afterwards proves that the close was refused.
    ui::testing::ProcessEvents();
    Responder().VerifyAndClear();
    EXPECT_EQ(TOCLCImportForm::GetInstance(), form);
    EXPECT_TRUE(form->GetVisible());
    // Configure and Reset wait for the run to end.
    EXPECT_FALSE(form->ResetBtn->GetEnabled());
    form->StartBtn->Click();
    EXPECT_TRUE(form->ResetBtn->GetEnabled());
}

// Editors that stop the run when the record numbered stopAt comes.
class TStoppingEditors : public TRecordingEditors {
public:
    explicit TStoppingEditors(size_t stopAt) : stopAt_(stopAt) {}
    // The base class records the editor first, so the size already includes this record. With
    // stopAt 3 the click comes while the third record is being handled, in the middle of a look,
    // and acts as Stop because a run is going on. The test for equality lets a later run pass the
    // fourth and fifth records without stopping again.
    void EditRecord(TPartialPtr<TMARCRec> record, TConnection* connection, bool imported) override
    {
        TRecordingEditors::EditRecord(std::move(record), connection, imported);
        if (Opened.size() == stopAt_) TOCLCImportForm::GetInstance()->StartBtn->Click();
    }

private:
    size_t stopAt_;
};

// Sends records to editors and not to a server, so no login is needed. The export file starts with
// five titles, and a test must set its own editor manager before it starts a run.
class OCLCImportToEditorsTest : public OCLCImportFormTest {
protected:
    void SetUp() override
    {
        OCLCImportFormTest::SetUp();
        folder_ = folders_->MakeDataFolder("export");
        TCatalogingRegistryInterface settings;
        settings.SetOCLCImportSaveRecordsToDatabase(false);
        settings.SetOCLCImportOpenRecordsInMARCEditor(true);
        settings.SetOCLCImportCharacterSetByIndex("6");
        settings.SetOCLCImportExportFile(File("export.dat", 5));
    }
    // A file of count titles, each with a note of pad letters.
    std::string File(const std::string& name, int count, size_t pad = 0)
    {
        const std::string path = folder_ + "/" + name;
        // Opened without append, so a file of the same name is replaced. The stream is closed when
        // the function returns, before a run reads the path.
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < count; ++i) {
            server::TIsoRecord record;
            record.Leader = "00000nam a2200000 a 4500";
            // The title names its file and its place in it, counted from 0, so a test can tell
            // from an opened record where the run began reading.
            record.Fields.push_back({"245", server::DataField("10", {{'a', "Qq" + name + " title number " + std::to_string(i)}})});
            if (pad > 0) record.Fields.push_back({"500", server::DataField("  ", {{'a', std::string(pad, 'x')}})});
            out << server::BuildIso(record);
        }
        return path;
    }
    std::string folder_;
};

// The window's first counter and the report's records processed are one
// count, whenever Stop comes.
TEST_F(OCLCImportToEditorsTest, AStopInTheMiddleOfALookReportsWhatTheWindowShows)
{
    auto editors = std::make_shared<TStoppingEditors>(3);
    SetEditorManager(editors);
    TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
    form->StartBtn->Click();
    EXPECT_TRUE(form->IsStopped());
    // The file has five records; the two after the stop must not be opened in what is left of the
    // look.
    EXPECT_EQ(editors->Opened.size(), 3u);
    EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "3");
    EXPECT_EQ(TCatalogingRegistryInterface().GetOCLCImportRecordCount(), 3);
    const std::string report = ReadWhole(folder_ + "/export.log");
    EXPECT_NE(report.find("Number of Records Processed: 3\r\n"), std::string::npos) << report;
    // A record opened in an editor counts as a success, so this line of the report gives 3 as
    // well.
    EXPECT_NE(report.find("Number of Records Successfully Saved to/Validated in DB: 3\r\n"), std::string::npos)
        << report;
    // The next run goes on with the fourth.
    form->StartBtn->Click();
    // 3 from the first run and 2 from this one. A total of 8 would mean that the file had been
    // read from its beginning again.
    EXPECT_EQ(editors->Opened.size(), 5u);
    EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "5");
    form->StartBtn->Click();
}

// Another file chosen in Configure is read from its first record, whether it
// is longer than the one before or shorter.
TEST_F(OCLCImportToEditorsTest, AnotherFileStartsAtItsFirstRecord)
{
    auto editors = std::make_shared<TRecordingEditors>();
    SetEditorManager(editors);
    TOCLCImportForm* form = TOCLCImportForm::ShowOCLCImport();
    // The first click takes all five records, the second stops the run, since Configure is
    // disabled while one goes on.
    form->StartBtn->Click();
    form->StartBtn->Click();
    ASSERT_EQ(editors->Opened.size(), 5u);
    struct TFile {
        std::string Name;
        int Count;
        size_t Pad;
    };
    // The first file is larger than the old one but has fewer records, 3 against 5, so a record
    // count carried over would skip all of it. The second is smaller, so a size carried over would
    // make it look as if it had not grown.
    const TFile files[] = {{"longer-but-fewer.dat", 3, 400}, {"short.dat", 1, 0}};
    size_t opened = 5;
    for (const auto& [name, count, pad] : files) {
        const std::string path = File(name, count, pad);
        // The handler is set before the click because the dialog is answered while the click is
        // still being handled. It captures path by reference, which holds because path lives to
        // the end of this pass of the loop.
        Responder().ExpectForm("TOCLCImportConfigurationForm", [&path](TForm& dialog) {
            auto& configuration = dynamic_cast<TOCLCImportConfigurationForm&>(dialog);
            configuration.FileNameEdit->SetText(path);
            configuration.OkBtn->Click();
        });
        form->ConfigureBtn->Click();
        Responder().VerifyAndClear();
        // The counters go back to 0 when the dialog is accepted, before the next run starts.
        EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "0") << name;
        form->StartBtn->Click();
        opened += static_cast<size_t>(count);
        ASSERT_EQ(editors->Opened.size(), opened) << name;
        // The index is that of the first record this file added: 8 - 3 = 5 for the first file and
        // 9 - 1 = 8 for the second. Its number 0 shows that reading began at the top of the file.
        EXPECT_EQ(SubfieldA(*editors->Opened[opened - static_cast<size_t>(count)].Record, 245),
                  "Qq" + name + " title number 0");
        EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), std::to_string(count)) << name;
        form->StartBtn->Click();
    }
    // The same file chosen again keeps its place.
    Responder().ExpectForm("TOCLCImportConfigurationForm", [](TForm& dialog) {
        dynamic_cast<TOCLCImportConfigurationForm&>(dialog).OkBtn->Click();
    });
    form->ConfigureBtn->Click();
    Responder().VerifyAndClear();
    // OK without a change leaves the 1 that short.dat had reached; a reset here would show 0.
    EXPECT_EQ(form->Counters.TotalLabel->GetCaption(), "1");
}

}  // namespace
}  // namespace halvex::import_test
