// "XML Record Import" against the stand-in server through the real
// connection: MARCXML that yaz-marcdump wrote from records yaz-ztest served,
// prefixed MARCXML, MODS, a self-closing and a long record, a malformed file
// and Cancel during a run. The server stores what yaz-marcdump reads from
// the file, field for field.

#include <filesystem>
#include <fstream>
#include <set>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/import/import_diagnostics.h"
#include "client/cat/import/import_test_support.h"
#include "client/cat/import/xml_import_form.h"
#include "client/parameters/current_connection.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/process.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex::import_test {
namespace {

using namespace ui;

// The closing message of a run. It also comes after a malformed file, so seeing it does not mean
// that records were stored.
constexpr const char* kImportComplete = "Import is complete. Please check log files for details.";

// The ISO records of a file of several (each record's length leads it).
std::vector<server::TIsoRecord> SplitIso(const std::string& octets)
{
    // Walks from record to record by the five digits that lead each one: a record starting with
    // 00120 at offset 0 puts the next at 120. The loop condition makes sure that five characters
    // are left to read.
    std::vector<server::TIsoRecord> records;
    for (size_t at = 0; at + 5 <= octets.size();) {
        const size_t length = std::stoul(octets.substr(at, 5));
        // A length of 0 would not move the offset, and the loop would never end.
        if (length == 0) break;
        // A record that cannot be parsed is left out but still stepped over, so it shows only as a
        // shorter list. Callers therefore check the size.
        if (auto record = server::ParseIso(octets.substr(at, length))) records.push_back(*record);
        at += length;
    }
    return records;
}

// Stands in for the cataloguer who presses Cancel as the answer to the
// third record arrives.
class TCancellingImportForm : public TXMLImportForm {
public:
    using TXMLImportForm::TXMLImportForm;
    void HandleServerMessage(TXarPDU& pdu) override
    {
        // The base class goes first, so the third answer is fully counted before Cancel is
        // pressed. The test for exactly 3 makes it a single click, which matters because Cancel
        // closes an idle window.
        TXMLImportForm::HandleServerMessage(pdu);
        if (++Answers == 3) CancelButton->Click();
    }
    int Answers = 0;
};

// Fixture with a server of its own and a logged-in connection to it. The tests judge a run by what
// the server stored and logged, and by the settings and files the window left behind.
class XMLImportLoopbackTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        editor_test::RegisterLoopbackRecordClasses();
        folder_ = folders_->MakeDataFolder("import");
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
        TConnection* connection = editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret");
        // A fatal failure here ends SetUp and gtest skips the test body, but TearDown still runs.
        // It only sets null and calls the base class, so it also works after a partial set-up.
        ASSERT_TRUE(connection->IsInitialized());
        connection->RequestParameters(pkGeneral, {});
        SetConnectionHandler(&handler_);
        handler_.SetCurrentConnection(connection);
        // The lambda holds a bare pointer to the connection and does not own it, so TearDown has
        // to remove the provider before the fixture goes.
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        // Taken last, so that Stored() leaves out everything the server held before the test's own
        // run.
        before_ = Ids();
    }
    void TearDown() override
    {
        // Both globals refer to things that live in this fixture. They are cleared before its
        // members are destroyed, so nothing can follow them afterwards.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        ImportTest::TearDown();
    }
    std::set<int64_t> Ids()
    {
        const auto ids = server_->Catalogue().AllRecords();
        return {ids.begin(), ids.end()};
    }
    // The records the server stored since the test began, in the order
    // they came.
    std::vector<server::TIsoRecord> Stored()
    {
        // The ids come from a sorted set, so the order of arrival rests on the server numbering
        // upwards. With before_ at {1, 2} and {1, 2, 3, 4} now, records 3 and 4 are returned in
        // that order. One that does not parse is dropped.
        std::vector<server::TIsoRecord> records;
        for (int64_t id : Ids())
            if (!before_.count(id))
                if (auto record = server::ParseIso(server_->Catalogue().GetRecord(id))) records.push_back(*record);
        return records;
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // MARCXML of count titles: the title and its number.
    std::string WriteTitles(const std::string& name, const std::string& title, int count)
    {
        // "Qqcancel" with a count of 5 gives the titles Qqcancel1 to Qqcancel5. The elements have
        // no namespace, which the import accepts because it matches "record" by its local name.
        std::string text = "<collection>";
        for (int i = 1; i <= count; ++i)
            text += "<record><leader>00000nam a2200000 a 4500</leader><datafield tag=\"245\" ind1=\"0\" ind2=\"0\">"
                    "<subfield code=\"a\">" + title + std::to_string(i) + "</subfield></datafield></record>";
        return Write(name, text + "</collection>");
    }
    // A run as the cataloguer starts it: the file typed in, the element
    // chosen, OK; the run ends with its message.
    template <class Form = TXMLImportForm>
    Form* Run(const std::string& path, const std::string& entry)
    {
        // Form can be a subclass that acts during the run, which is how the Cancel and closing
        // tests step in between two answers.
        auto* form = Create<Form>(&Application());
        form->Show();
        form->FileNameEdit->SetText(path);
        form->RecordElementComboBox->SetItemIndex(form->RecordElementComboBox->GetItems().IndexOf(entry));
        // The message is expected before the click because Click() returns only when the run is
        // over. The callers can therefore read counters and files straight away.
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, kImportComplete);
        form->OKButton->Click();
        Responder().VerifyAndClear();
        // No events are pumped before returning, so a window that is to close after its run may
        // still be open here.
        return form;
    }
    size_t UpdatesLogged()
    {
        // Counts the Updates that reached the server, by the log line each one leaves, whether or
        // not the record was then stored.
        size_t count = 0;
        for (const std::string& line : server_->Log())
            if (line.find("sent load options: ") != std::string::npos) ++count;
        return count;
    }

    std::string folder_;
    std::unique_ptr<server::testing::TTestServer> server_;
    // Declared after server_ and so destroyed before it: the connections go while the server still
    // exists.
    TConnectionHandler handler_;
    std::set<int64_t> before_;
};

TEST_F(XMLImportLoopbackTest, MARCXMLOfARealServersRecordsIsStoredAsYazReadsIt)
{
    if (test_support::TYazZtest::Missing() || test_support::FindProgram("yaz-client").empty() ||
        test_support::FindProgram("yaz-marcdump").empty())
        GTEST_SKIP() << "yaz is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    const std::string served = folder_ + "/served.mrc";
    // "show 1+5" asks for five records starting at the first, and -m makes yaz-client keep them in
    // served.mrc. That is where the 5 in the checks below comes from.
    const std::string commands = Write("commands.txt", "open tcp:127.0.0.1:" + std::to_string(ztest.GetPort()) +
                                                           "\nfind computer\nshow 1+5\nquit\n");
    const auto fetched = test_support::RunProcess(test_support::FindProgram("yaz-client"), {"-m", served},
                                                  std::chrono::seconds(30), commands);
    ASSERT_EQ(fetched.ExitCode, 0) << fetched.Errors;
    std::string xml, read;
    ASSERT_TRUE(test_support::RunProgram(test_support::FindProgram("yaz-marcdump"),
                                         {"-i", "marc", "-o", "marcxml", served}, xml));
    const std::string path = Write("served.xml", xml);
    // The expected records are read back from the XML file, not from served.mrc. Both sides then
    // start from the same text, and a loss in the first conversion cannot be blamed on the import.
    ASSERT_TRUE(test_support::RunProgram(test_support::FindProgram("yaz-marcdump"),
                                         {"-i", "marcxml", "-o", "marc", path}, read));
    const std::vector<server::TIsoRecord> expected = SplitIso(read);
    ASSERT_EQ(expected.size(), 5u);

    auto* form = Run(path, "MARCXML");
    EXPECT_EQ(form->RecordCountLabel->GetCaption(), "5");
    const std::vector<server::TIsoRecord> stored = Stored();
    // Fatal on purpose: the loop below uses one index for both lists.
    ASSERT_EQ(stored.size(), expected.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        // Compares leader positions 5 to 9 and 17 onwards. The parts left out hold the record
        // length and the base address of the data, which change when the server writes its own 001
        // and 005.
        EXPECT_EQ(stored[i].Leader.substr(5, 5), expected[i].Leader.substr(5, 5));
        EXPECT_EQ(stored[i].Leader.substr(17), expected[i].Leader.substr(17));
        // The server numbers a record in its 001 and stamps the time of the
        // change in its 005.
        auto fields = [](const server::TIsoRecord& record) {
            std::vector<std::pair<std::string, std::string>> list;
            for (const auto& field : record.Fields)
                if (field.Tag != "001" && field.Tag != "005") list.emplace_back(field.Tag, field.Data);
            return list;
        };
        // The lists are compared in order, so a field moved to another place fails as well as a
        // changed one.
        EXPECT_EQ(fields(stored[i]), fields(expected[i]));
    }
    const TCatalogingRegistryInterface settings;
    EXPECT_EQ(settings.GetXMLImportRecordCount(), 5);
    EXPECT_EQ(settings.GetXMLImportSuccessCount(), 5);
    EXPECT_EQ(settings.GetXMLImportDatabaseErrorsCount(), 0);
    // All five successes are also counted as saved without diagnostics, which fits the missing
    // .err file checked below.
    EXPECT_EQ(settings.GetXMLImportSaveWithoutDiagnosticsCount(), 5);
    // The typed file names the report; a run without messages writes no log.
    EXPECT_EQ(settings.GetXMLImportFile(), path);
    const std::string report = ReadWhole(folder_ + "/served.log");
    EXPECT_NE(report.find("Import Source File: " + path + "\r\n"), std::string::npos);
    EXPECT_NE(report.find("Number of Records Successfully Saved to/Validated in DB: 5\r\n"), std::string::npos);
    EXPECT_EQ(report.find("Number of new records saved to DB"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/served.err"));
    // The box still names the file imported, not only its folder.
    EXPECT_EQ(form->FileNameEdit->GetText(), path);
    // Each record went with the user's load options of the XML operation.
    EXPECT_EQ(UpdatesLogged(), 5u);
}

TEST_F(XMLImportLoopbackTest, PrefixedSelfClosingAndLongRecords)
{
    // Past 10,240 characters in notes of 3,000 (a MARC field holds at most 9,999).
    const std::string note(3000, 'n');
    // Four notes of 3,000 characters make 12,000, past the 10,240 mentioned above, while each
    // field stays well below 9,999.
    std::string notes;
    for (int i = 0; i < 4; ++i)
        notes += "<marc:datafield tag=\"520\" ind1=\" \" ind2=\" \"><marc:subfield code=\"a\">" + note +
                 "</marc:subfield></marc:datafield>";
    // The file has three record elements, and the middle one is self-closing. The long record also
    // carries an empty subfield 5 in its 500, which draws the server's warning.
    const std::string path = Write(
        "prefixed.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\">\n"
        "<marc:record><marc:leader>00000nam a2200000 a 4500</marc:leader>"
        "<marc:controlfield tag=\"008\">      s2026    xx            000 0 eng d</marc:controlfield>"
        "<marc:datafield tag=\"245\" ind1=\"0\" ind2=\"0\"><marc:subfield code=\"a\">Qqprefixedtitle</marc:subfield>"
        "</marc:datafield></marc:record>\n"
        "<marc:record/>\n"
        "<marc:record><marc:leader>00000nam a2200000 a 4500</marc:leader>"
        "<marc:datafield tag=\"245\" ind1=\"0\" ind2=\"0\"><marc:subfield code=\"a\">Qqlongtitle</marc:subfield>"
        "</marc:datafield><marc:datafield tag=\"500\" ind1=\" \" ind2=\" \"><marc:subfield code=\"a\">Notes"
        "</marc:subfield><marc:subfield code=\"5\"></marc:subfield></marc:datafield>" +
            notes + "</marc:record>\n</marc:collection>\n");
    auto* form = Run(path, "MARCXML");
    // The self-closing record is neither sent nor counted, so the third element of the file is
    // record 2. The log below uses the same number.
    EXPECT_EQ(form->RecordCountLabel->GetCaption(), "2");
    const std::vector<server::TIsoRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 2u) << ReadWhole(folder_ + "/prefixed.err");
    const std::vector<std::pair<std::string, std::string>> first = {
        {"008", "      s2026    xx            000 0 eng d"}, {"245", server::DataField("00", {{'a', "Qqprefixedtitle"}})}};
    // With the server's 001 and 005.
    EXPECT_EQ(stored[0].Fields.size(), 4u);
    // Looks for each field by content and not by place. Since the record holds exactly four
    // fields, finding these two beside 001 and 005 leaves no room for an extra one.
    for (const auto& [tag, data] : first) {
        bool found = false;
        for (const auto& field : stored[0].Fields) found |= field.Tag == tag && field.Data == data;
        EXPECT_TRUE(found) << tag;
    }
    // The four notes are identical, so they are counted: each comparison adds 0 or 1.
    int notesStored = 0;
    for (const auto& field : stored[1].Fields)
        notesStored += field.Tag == "520" && field.Data == server::DataField("  ", {{'a', note}});
    EXPECT_EQ(notesStored, 4);
    // Stored with a warning: counted apart, and logged in plain words.
    const TCatalogingRegistryInterface settings;
    // A record stored with a warning is still a success: 2 successes are 1 with a warning and 1
    // without diagnostics.
    EXPECT_EQ(settings.GetXMLImportSuccessCount(), 2);
    EXPECT_EQ(settings.GetXMLImportSuccessWarningCount(), 1);
    EXPECT_EQ(settings.GetXMLImportSaveWithoutDiagnosticsCount(), 1);
    const std::string log = ReadWhole(folder_ + "/prefixed.err");
    EXPECT_NE(log.find("Record Number: 2\r\nDiagnostics:\r\n100485(Validation): Warning: Tag contains an empty "
                       "subfield:  500\r\n"),
              std::string::npos)
        << log;
}

TEST_F(XMLImportLoopbackTest, MODSIsStoredAsMARCAndRefusalsAreReportedAndLogged)
{
    // The two numbers differ only in the check digit. Weighted 1 and 3 in turn, the first twelve
    // digits of 9780306406157 add up to 93, so 7 completes the 100 and the 8 of the second record
    // is wrong.
    const std::string path = Write(
        "mods.xml",
        "<modsCollection xmlns=\"http://www.loc.gov/mods/v3\">"
        "<mods><titleInfo><title>Qqmodstitle</title></titleInfo><name><namePart>Lindqvist, Maja</namePart></name>"
        "<originInfo><place><placeTerm>Oslo</placeTerm></place><publisher>Fjell</publisher>"
        "<dateIssued>2024</dateIssued></originInfo><identifier type=\"isbn\">9780306406157</identifier>"
        "<subject><topic>Fjords</topic></subject></mods>"
        // A wrong ISBN check digit: refused by the server's validation.
        "<mods><titleInfo><title>Qqmodsrefused</title></titleInfo>"
        "<identifier type=\"isbn\">9780306406158</identifier></mods>"
        "</modsCollection>");
    Run(path, "MODS");
    const std::vector<server::TIsoRecord> stored = Stored();
    // Fatal, because stored[0] is read next. The refused record must be missing altogether.
    ASSERT_EQ(stored.size(), 1u);
    std::vector<std::string> tags;
    for (const auto& field : stored[0].Fields) tags.push_back(field.Tag);
    // The tags ascend although the XML gives title, name, origin, ISBN and subject in that order.
    // 001 and 005 are the server's own.
    EXPECT_EQ(tags, (std::vector<std::string>{"001", "005", "020", "100", "245", "260", "650"}));

    const TCatalogingRegistryInterface settings;
    // A refused record still counts as processed: 2 records are 1 success and 1 database error.
    EXPECT_EQ(settings.GetXMLImportRecordCount(), 2);
    EXPECT_EQ(settings.GetXMLImportSuccessCount(), 1);
    EXPECT_EQ(settings.GetXMLImportDatabaseErrorsCount(), 1);
    // The refusal in plain words, under the second record's number.
    const std::string log = ReadWhole(folder_ + "/mods.err");
    EXPECT_NE(log.find("Record Number: 2\r\nDiagnostics:\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("100013(Validation): Error: Not a valid ISBN. The check digit is incorrect. 020\r\n"),
              std::string::npos)
        << log;
    // Neither record has an ISSN, so the log must not show a label for one.
    EXPECT_EQ(log.find("ISSN: "), std::string::npos);
    const std::string report = ReadWhole(folder_ + "/mods.log");
    EXPECT_NE(report.find("Number of Records Not Saved to/Not Valid according to DB: 1\r\n"), std::string::npos);
    // The space after the number belongs to the report's format.
    EXPECT_NE(report.find("Record Number(s): 2 \r\n"), std::string::npos) << report;
}

TEST_F(XMLImportLoopbackTest, AMalformedFileSendsNothing)
{
    // The leader opened on the third line is closed by the record's end tag, which is the first
    // error and the only one shown.
    const std::string path = Write("broken.xml", "<collection>\n<record>\n<leader>x</record>\n</collection>\n");
    // The steps of Run() are written out here because this run shows two messages, the error first
    // and the closing message after it.
    auto* form = Create<TXMLImportForm>(&Application());
    form->Show();
    form->FileNameEdit->SetText(path);
    form->RecordElementComboBox->SetItemIndex(0);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "The file is not well-formed XML: line 3: Opening and ending tag mismatch: leader line 3 "
                              "and record");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, kImportComplete);
    form->OKButton->Click();
    Responder().VerifyAndClear();
    // The whole file is parsed before any record is handed out, so a fault in it keeps every
    // record back. The count is 0 because the counters are reset before the file is read.
    EXPECT_EQ(UpdatesLogged(), 0u);
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(TCatalogingRegistryInterface().GetXMLImportRecordCount(), 0);
}

TEST_F(XMLImportLoopbackTest, CancelAfterTheThirdRecordStopsTheSending)
{
    const std::string path = WriteTitles("five.xml", "Qqcancel", 5);
    auto* form = Run<TCancellingImportForm>(path, "MARCXML");
    // Cancel takes effect between records: the third is answered, stored and counted, and the last
    // two are never sent.
    EXPECT_EQ(form->Answers, 3);
    EXPECT_EQ(Stored().size(), 3u);
    EXPECT_EQ(UpdatesLogged(), 3u);
    EXPECT_EQ(TCatalogingRegistryInterface().GetXMLImportRecordCount(), 3);
    EXPECT_EQ(form->RecordCountLabel->GetCaption(), "3");
    // A cancelled run still writes its report, with the records processed so far.
    const std::string report = ReadWhole(folder_ + "/five.log");
    EXPECT_NE(report.find("Number of Records Processed: 3\r\n"), std::string::npos);
    // After the run the window is idle: Cancel closes it.
    EXPECT_TRUE(form->IsCancelled());
    // IsCancelled() is true both for a stopped run and for an idle window, so it cannot tell them
    // apart. This click can: during the run the same button only stopped the sending.
    form->CancelButton->Click();
    ui::testing::ProcessEvents();
    EXPECT_FALSE(IsFormOpen(form));
}

TEST_F(XMLImportLoopbackTest, ClosingDuringARunEndsItAndThenTheWindow)
{
    const std::string path = WriteTitles("four.xml", "Qqclose", 4);

    // Closes the window from inside the run, after the base class has dealt with the second
    // answer. The run has to finish first, since Run() still expects the closing message.
    class TClosingImportForm : public TXMLImportForm {
    public:
        using TXMLImportForm::TXMLImportForm;
        void HandleServerMessage(TXarPDU& pdu) override
        {
            TXMLImportForm::HandleServerMessage(pdu);
            if (++Answers == 2) Close();
        }
        int Answers = 0;
    };
    auto* form = Run<TClosingImportForm>(path, "MARCXML");
    // The window closes after the run, through the event queue. From here on the pointer is only
    // handed to IsFormOpen and not used to reach the form's members.
    ui::testing::ProcessEvents();
    EXPECT_FALSE(IsFormOpen(form));
    // The second record was already stored when the window was closed; the third and fourth are
    // never sent.
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/four.log"));
}

}  // namespace
}  // namespace halvex::import_test
