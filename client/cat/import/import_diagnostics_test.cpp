// The diagnostics file of an import run, its counting, and the statistics
// report written beside the imported file.

#include "client/cat/import/import_diagnostics.h"

#include <filesystem>
#include <fstream>

#include "client/cat/import/import_test_support.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "server/iso_record.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::import_test {
namespace {

// Puts the given text into the diagnostics file as it stands, so a test decides every byte without
// going through AppendResponse. Opening the stream truncates the file, so a second call replaces
// the lines of the first, and binary mode leaves the CR LF pairs as written.
void WriteDiagnostics(const std::string& text)
{
    const std::string path = TImportDiagnostics::GetFileName();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds the record by way of its ISO form and the record factory, so 022 $a holds the given ISSN
// where GetISSN looks for it.
TPartialPtr<TMARCRec> Serial(const std::string& issn)
{
    server::TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields = {{"022", server::DataField("  ", {{'a', issn}})}, {"245", server::DataField("00", {{'a', "Port"}})}};
    return TMARCRecFactory::CreateRecord(server::BuildIso(record), "1.2.840.10003.5.10");
}

using ImportDiagnosticsTest = ImportTest;

TEST_F(ImportDiagnosticsTest, EachMessageIsALineReadFromItsEnd)
{
    // AppendResponse adds to the file, so the three answers below must start from an empty one for
    // the golden comparison to hold.
    TImportDiagnostics::Clear();
    // An error-state save of record 4: the failure and the 5711, without record.
    const auto kept = UpdateAnswer(2, 4, "17 101 Record put into error state", {{kBib1, 5711, ""}});
    // The validator is built over the raw pointer, so the answer stays in a variable of its own
    // and is used again for the notices further down.
    TImportDiagnostics::AppendResponse(TExtendedServicesValidator(kept.get()), nullptr, 4);
    // A saved serial with a validation warning and a message holding "^", "*"
    // and a line break.
    const auto saved = UpdateAnswer(1, 1, "18 101 Record inserted",
                                    {{kValidationWarningSet, 290018, "245"}, {kBib1, 9999, "a^b*c\r\nd"}});
    // The temporary record lives until the end of this statement, long enough for the call to read
    // its ISSN from the bare pointer.
    TImportDiagnostics::AppendResponse(TExtendedServicesValidator(saved.get()), Serial("0317-8471").get(), 5);
    // An answer without messages writes nothing.
    const auto quiet = UpdateAnswer(1, 1, "19 101 Record inserted", {});
    TImportDiagnostics::AppendResponse(TExtendedServicesValidator(quiet.get()), nullptr, 6);
    ExpectGolden(ReadWhole(TImportDiagnostics::GetFileName()), "diagnostics_lines.dat");

    // The keys carry neither ISSN nor record number. The CR LF inside the last message has become
    // a single blank, so "a^b*c\r\nd" is found as "a^b*c d".
    EXPECT_EQ(TImportDiagnostics::GetKeys(),
              (std::vector<std::string>{"000000 Record Update failed", "005711 Record put into error state. ",
                                        "009999 Diagnostic message: 9999 a^b*c d",
                                        "290018(Validation) Warning: Record missing required subfield:  245"}));
    std::string issns, numbers;
    EXPECT_EQ(TImportDiagnostics::CollectByKey("009999 Diagnostic message: 9999 a^b*c d", issns, numbers), 1);
    EXPECT_EQ(issns, "0317-8471 ");
    EXPECT_EQ(numbers, "5 ");

    // The notices of the error state (with the new record's id) and of a duplicate.
    const std::string id = "17";
    // The notice begins with a blank because 5711 has no validation marker. Two blanks stand
    // before "Record Number: " because the message itself ends in one, as its key above shows, and
    // the separator adds another.
    EXPECT_EQ(TImportDiagnostics::FormatNotices(TExtendedServicesValidator(kept.get()), 4, &id, true),
              " Record put into error state.  Record Number: 4 Bib ID: 17\r\n");
    const auto duplicate = UpdateAnswer(3, 4, "", {{kBib1, 5710, "12"}});
    // Without an id the line still ends in the blank that follows the number.
    EXPECT_EQ(TImportDiagnostics::FormatNotices(TExtendedServicesValidator(duplicate.get()), 3, nullptr, false),
              " Duplicate match to existing bib record:  12 Record Number: 3 \r\n");
    // This answer holds only a 5710, so asking for error-state notices gives an empty string.
    EXPECT_EQ(TImportDiagnostics::FormatNotices(TExtendedServicesValidator(duplicate.get()), 3, nullptr, true), "");
}

TEST_F(ImportDiagnosticsTest, CountingRecordsOfRulesAndCodes)
{
    WriteDiagnostics(
        "290381(Validation) Error: Subfield data does not match: 022^1234-5679*1\r\n"
        // The same rule under another text is counted too.
        "290381(Validation) Warning: Subfield data does not match: 022 $2^*2\r\n"
        "290381 Subfield data does not match: 022^*3\r\n"
        "290366(Validation) Error: ISSN not canceled suppressed:  022^*4\r\n"
        "290400(Validation) Error: ISSN not canceled suppressed:  022^*4\r\n"
        "290429(Validation) Error: ISSN not canceled suppressed:  022^*5\r\n"
        "220164(Validation) Error: ISSN not canceled suppressed:  022^*6\r\n"
        // No rule of that check.
        "220366(Validation) Error: Validation rule: 220366 022^*7\r\n"
        "015778 Record category changed^*8\r\n"
        "000000 Record Update failed^*9\r\n"
        "015778 Record category changed^*9\r\n"
        "015779 Switched to cancelled^*10\r\n"
        "015779 Switched to cancelled^*10\r\n"
        "009999 Text a^b*c^0000-0000*12\r\n");
    std::string set;
    // Records 1 and 2 carry the marker straight after the digits. Record 3 has the same number
    // followed by a blank and is left to the count without validation.
    EXPECT_EQ(TImportStatistics::CountByNumber(290381, true, set), 2);
    EXPECT_EQ(set, "1 2 ");
    set.clear();
    EXPECT_EQ(TImportStatistics::CountByNumber(290381, false, set), 1);
    // Four lines match, but record 4 appears under both 290366 and 290400 and counts once, which
    // leaves records 4, 5 and 6.
    EXPECT_EQ(TImportStatistics::CountSuppressedCancelled(), 3);
    // Record 10 has two identical lines, and both count here because this counter does not remove
    // repeats.
    EXPECT_EQ(TImportStatistics::CountSwitchedToCancelled(), 2);

    // Blank-delimited: 12 is new against "112 ", 112 would not be.
    const struct {
        const char* Set;
        bool Add;
        int Count;
        // The set as it must be after the call: longer only when Add is true and the number was
        // not yet in it.
        const char* After;
    } sets[] = {
        {"112 ", true, 1, "112 12 "}, {"12 ", true, 0, "12 "}, {"3 12 ", true, 0, "3 12 "}, {"", false, 1, ""},
    };
    for (const auto& c : sets) {
        // CountRecords changes the set in place, so each case works on its own copy. Only the line
        // of record 12 holds "009999 "; a plain search for "12 " would wrongly find it inside "112
        // ", while "12 " at the start or the end of a set must be recognised.
        std::string recordSet = c.Set;
        EXPECT_EQ(TImportDiagnostics::CountRecords("009999 ", c.Add, recordSet), c.Count) << c.Set;
        EXPECT_EQ(recordSet, c.After) << c.Set;
    }
    // The "^" and "*" of the message stay in its key.
    std::string issns, numbers;
    EXPECT_EQ(TImportDiagnostics::CollectByKey("009999 Text a^b*c", issns, numbers), 1);
    EXPECT_EQ(issns, "0000-0000 ");
    EXPECT_EQ(numbers, "12 ");

    int fresh = 0, errorSame = 0, same = 0, switched = 0;
    // Records 8 and 9 changed category and only 9 failed. So 8 is new and 9 is switched, failed
    // without a switch is 1 - 1 = 0, and the rest is 12 - 1 - 1 = 10.
    TImportStatistics::CountCategories(12, fresh, errorSame, same, switched);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(errorSame, 0);
    EXPECT_EQ(same, 10);
}

TEST_F(ImportDiagnosticsTest, OneChangedRecordIsNewOrSwitched)
{
    const struct {
        const char* Lines;
        int New, Switched;
    } cases[] = {
        {"015778 Record category changed^*3\r\n", 1, 0},
        {"000000 Record Update failed^*3\r\n015778 Record category changed^*3\r\n", 0, 1},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        WriteDiagnostics(c.Lines);
        // Starting at -1 makes a counter that was never assigned differ from an expected 0.
        int fresh = -1, errorSame = -1, same = -1, switched = -1;
        TImportStatistics::CountCategories(5, fresh, errorSame, same, switched);
        EXPECT_EQ(fresh, c.New) << c.Lines;
        EXPECT_EQ(switched, c.Switched) << c.Lines;
    }
    // A missing file must read like an empty one: no records and no keys, and no exception.
    std::filesystem::remove(TImportDiagnostics::GetFileName());
    std::string set;
    EXPECT_EQ(TImportStatistics::CountByCode("000000", false, set), 0);
    EXPECT_TRUE(TImportDiagnostics::GetKeys().empty());
}

TEST_F(ImportDiagnosticsTest, TheReportAndLogTakeTheFilesNameWithAnotherSuffix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/data/records.xml", "/data/records.log"},
        {"/data/records.XML.xml", "/data/records.XML.log"},
        {"/data.d/records", "/data.d/records.log"},
        {"records", "records.log"},
        {"/data/records.log", "/data/records.log.log"},
        {"/data/.xml", "/data/.xml.log"},
        {"", ".log"},
    };
    // Only the last suffix is replaced. A name that merely starts with a dot, such as ".xml",
    // counts as having none and gets the new one added. A source already ending in "log" gets a
    // second suffix, since the report would otherwise overwrite the imported file.
    for (const auto& [source, report] : cases) EXPECT_EQ(ImportSideFileName(source, "log"), report) << source;
}

// WriteReport takes only lists and flags as arguments, so the fixture stores the source, start
// time and counters in the settings beforehand.
class ImportReportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        folder_ = folders_->MakeDataFolder("import");
        TCatalogingRegistryInterface settings;
        // This path also decides where the report goes: records.xml leads to records.log in the
        // same folder, which is the file Report reads.
        settings.SetXMLImportFile(folder_ + "/records.xml");
        settings.SetXMLImportDateTime("12/17/2026 3:02:11 PM");
        settings.SetXMLImportRecordCount(4);
        // The two successes and the two database errors below add up to the four records; of the
        // successes, one has a warning and one has no diagnostics.
        settings.SetXMLImportSuccessCount(2);
        settings.SetXMLImportDatabaseErrorsCount(2);
        settings.SetXMLImportSuccessWarningCount(1);
        settings.SetXMLImportSaveWithoutDiagnosticsCount(1);
        settings.SetISSNImportDBErrorsSuppressed(7);
    }
    // The report with the test's own folder written as "<data>".
    std::string Report()
    {
        std::string text = ReadWhole(folder_ + "/records.log");
        // The folder differs between runs, so it has to be replaced before the comparison with a
        // golden file. folder_ must not be empty, because find would then match at every pass and
        // the loop would not end.
        for (size_t at = text.find(folder_); at != std::string::npos; at = text.find(folder_, at))
            text.replace(at, folder_.size(), "<data>");
        return text;
    }
    std::string folder_;
};

TEST_F(ImportReportTest, APlainRun)
{
    // The lines agree with the counters of SetUp: record 2 is saved with a warning, while 3 (error
    // state) and 4 (duplicate) are the two failures.
    WriteDiagnostics("290018(Validation) Warning: Record missing required subfield:  245^*2\r\n"
                     "000000 Record Update failed^*3\r\n"
                     "005711 Record put into error state. ^*3\r\n"
                     "000000 Record Update failed^*4\r\n"
                     "005710 Duplicate match to existing bib record:  12^*4\r\n");
    // One id is bare and the other has a blank before it and a line break after it, so the golden
    // file fixes how both forms are printed. The notices have the form FormatNotices returns, with
    // their closing CR LF.
    TImportStatistics::WriteReport(false, {"17", " 18\r\n"}, true,
                                   {" Duplicate match to existing bib record:  12 Record Number: 4 \r\n"},
                                   {" Record put into error state.  Record Number: 3 Bib ID: 19\r\n"});
    ExpectGolden(Report(), "plain_run.log");
}

TEST_F(ImportReportTest, AnIssnRegisterRun)
{
    // Record 1 has one message text under two rule numbers, which makes two distinct keys. Record
    // 3 both changed category and failed, so it is switched and not new.
    WriteDiagnostics("220000(Validation) Error: Not a valid ISSN.  The length is incorrect. 022^0317-847*1\r\n"
                     "290187(Validation) Error: Not a valid ISSN.  The length is incorrect. 022^0317-847*1\r\n"
                     "015763 ISSN not mapped^2049-3630*2\r\n"
                     "290366(Validation) Error: ISSN not canceled suppressed:  022^2049-3630*2\r\n"
                     "015778 Record category changed^*3\r\n"
                     "000000 Record Update failed^*3\r\n"
                     "015779 Switched to cancelled^*3\r\n"
                     "290381(Validation) Error: Subfield data does not match: 022^*4\r\n"
                     "290377(Validation) Error: Invalid pairing of ISSN Center code and ISO Country code ^*4\r\n"
                     "290374(Validation) Warning: Duplicate key title exists. 222^*4\r\n"
                     "100464(Validation) Error: Invalid category change to ISSN record LDR/7: '2' to LDR/ 1^*4\r\n");
    // With all lines in the diagnostics file and both notice lists empty, the register's counters
    // can come only from that file and the settings.
    TImportStatistics::WriteReport(true, {"17", "18"}, true, {}, {});
    ExpectGolden(Report(), "issn_register_run.log");
}

}  // namespace
}  // namespace halvex::import_test
