// Reading an export file: record positions over a growing file, UNIMARC
// records through the build tree's halvex-convert, and converters that
// fail in each way they can.

#include "client/cat/import/export_file_reader.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "client/cat/import/import_test_support.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "server/iso_record.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::import_test {
namespace {

// Each pair is a tag and its finished data, so the indicators and subfields have to be put
// together with server::DataField beforehand. BuildIso then makes the bytes of one whole record.
std::string Iso(const std::string& leader, const std::vector<std::pair<std::string, std::string>>& fields)
{
    server::TIsoRecord record;
    record.Leader = leader;
    for (const auto& [tag, data] : fields) record.Fields.push_back({tag, data});
    return server::BuildIso(record);
}

std::string Marc21(const std::string& title)
{
    return Iso("00000nam a2200000 a 4500", {{"245", server::DataField("10", {{'a', title}})}});
}

// The three fields are the ones the conversion test looks for again under MARC 21 tags: 010 comes
// back as 020, 200 as 245 and 700 as 100.
std::string Unimarc(const std::string& title)
{
    return Iso("00000nam0 2200000   450 ",
               {{"010", server::DataField("  ", {{'a', "9780306406157"}})},
                {"200", server::DataField("1 ", {{'a', title}, {'f', "Maja Lindqvist"}})},
                {"700", server::DataField(" 1", {{'a', "Lindqvist"}, {'b', "Maja"}})}});
}

// The first subfield a of the tag; empty when none.
std::string SubfieldA(const TMARCRec& record, const std::string& tag)
{
    // Tags are compared as numbers, so "020" matches tag number 20. The search ends at the first
    // tag with that number, even if it has no subfield a and a later one has.
    for (int i = 0; i < record.GetTagCount(); ++i)
        if (record.GetTag(i)->GetTagNumber() == std::stoi(tag)) return record.GetTag(i)->GetSubfield('a', 0);
    return "";
}

// Gives each test its own export folder and its own reader, so positions kept by a reader in one
// test cannot reach another.
class ExportFileReaderTest : public ImportTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the next line already uses its folders_.
        ImportTest::SetUp();
        folder_ = folders_->MakeDataFolder("export");
    }
    // The default mode replaces the file, while std::ios::app adds to it, which is how the tests
    // let a file grow. Binary mode keeps line breaks and terminators byte for byte, so sizes of
    // strings can be compared with offsets in the file.
    std::string Write(const std::string& name, const std::string& text, std::ios::openmode mode = std::ios::trunc)
    {
        const std::string path = folder_ + "/" + name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before a reader or a shell opens it.
        std::ofstream(path, std::ios::binary | std::ios::out | mode) << text;
        return path;
    }
    // A converter of the test's own: a shell script.
    std::string Converter(const std::string& name, const std::string& body)
    {
        // Write alone leaves a plain file that cannot be run, hence the mode 0700 set right after
        // it.
        const std::string path = Write(name, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0700);
        return path;
    }
    // Stands in for the message table: a message name comes back in angle brackets. The tests can
    // so compare whole reasons, and see which message was chosen, without depending on its
    // wording.
    static std::string Text(const char* name) { return std::string("<") + name + ">"; }

    std::string folder_;
    TExportFileReader reader_{&ExportFileReaderTest::Text};
};

// Also covers a file that does not exist: position and size are then -1, but the count is 0.
TEST_F(ExportFileReaderTest, PositionsAreTheOffsetsAfterEachTerminator)
{
    const std::string first = Marc21("Qqone"), second = Marc21("Qqtwo2"), third = Marc21("Qqthree33");
    const std::string path = Write("three.dat", first + second + third);
    // Record 0 starts at 0, record 1 after the first terminator, record 2 after the second. The
    // offset after the third terminator is the end of the file and no record starts there, so n =
    // 3 gives -1.
    const std::int64_t expected[] = {0, static_cast<std::int64_t>(first.size()),
                                     static_cast<std::int64_t>(first.size() + second.size()), -1};
    for (std::int64_t n = 0; n < 4; ++n) EXPECT_EQ(reader_.FindRecordPosition(path, n), expected[n]) << n;
    EXPECT_EQ(reader_.CountRecords(path), 3);
    EXPECT_EQ(TExportFileReader::GetFileSize(path), static_cast<std::int64_t>(first.size() + second.size() + third.size()));
    EXPECT_EQ(reader_.FindRecordPosition(folder_ + "/none.dat", 0), -1);
    EXPECT_EQ(TExportFileReader::GetFileSize(folder_ + "/none.dat"), -1);
    EXPECT_EQ(reader_.CountRecords(folder_ + "/none.dat"), 0);
}

// One reader is used throughout, since the test is about what it keeps between calls while the
// file changes under the same name.
TEST_F(ExportFileReaderTest, AGrowingFileKeepsItsPositionsAndAShrunkOneIsReadAgain)
{
    const std::string first = Marc21("Qqone"), second = Marc21("Qqtwo2");
    // The last record still without its terminator: it has a position, the
    // one after it none.
    const std::string path = Write("growing.dat", first + second.substr(0, second.size() - 1));
    // The second record lacks its last byte, so it is not counted yet, though its start is already
    // known.
    EXPECT_EQ(reader_.CountRecords(path), 1);
    EXPECT_EQ(reader_.FindRecordPosition(path, 1), static_cast<std::int64_t>(first.size()));
    EXPECT_EQ(reader_.FindRecordPosition(path, 2), -1);
    // Adds the missing terminator first, which completes the second record, then a line break and
    // a third record. The count goes from 1 to 3 in one step.
    Write("growing.dat", second.substr(second.size() - 1) + "\r\n" + Marc21("Qqthree"), std::ios::app);
    EXPECT_EQ(reader_.CountRecords(path), 3);
    const std::int64_t third = reader_.FindRecordPosition(path, 2);
    // The position is the byte after the terminator, so it points at the line break and not at the
    // third record's leader.
    EXPECT_EQ(third, static_cast<std::int64_t>(first.size() + second.size()));
    // Line breaks between records are passed over by the record reader.
    TExportRecord read = reader_.ReadRecord(path, third, kImportFormatMARC21);
    ASSERT_EQ(read.Outcome, TReadOutcome::roRead) << read.Reason;
    EXPECT_EQ(SubfieldA(*read.Record, "245"), "Qqthree");
    EXPECT_EQ(read.Record->GetSourceFileName(), path);

    // Cleared and written anew by the service's client: read from its start.
    const std::string other = Marc21("Qqnew");
    // The new file is shorter than what the reader has already gone through. Positions kept from
    // the old content would give a count of 3 and a start for record 1, where the new file has one
    // record and -1.
    Write("growing.dat", other);
    EXPECT_EQ(reader_.CountRecords(path), 1);
    EXPECT_EQ(reader_.FindRecordPosition(path, 1), -1);
    read = reader_.ReadRecord(path, reader_.FindRecordPosition(path, 0), kImportFormatMARC21);
    ASSERT_EQ(read.Outcome, TReadOutcome::roRead);
    EXPECT_EQ(SubfieldA(*read.Record, "245"), "Qqnew");
}

// The same bytes are read under three formats, so the differences in the result come from the
// format alone.
TEST_F(ExportFileReaderTest, UNIMARCIsConvertedByTheShippedConverterAndLoadedAsItStandsForMARC21)
{
    const std::string path = Write("unimarc.dat", Unimarc("Qqfjords"));
    // Without a converter the reads below could not succeed, so the test ends here with a clear
    // cause.
    ASSERT_FALSE(reader_.GetConverterPath().empty());
    TExportRecord read = reader_.ReadRecord(path, 0, kImportFormatUNIMARC);
    ASSERT_EQ(read.Outcome, TReadOutcome::roRead) << read.Reason;
    EXPECT_EQ(SubfieldA(*read.Record, "245"), "Qqfjords");
    // The converter joins subfields a and b of the 700 into one subfield a, with a comma and a
    // blank between them.
    EXPECT_EQ(SubfieldA(*read.Record, "100"), "Lindqvist, Maja");
    EXPECT_EQ(SubfieldA(*read.Record, "020"), "9780306406157");
    EXPECT_EQ(read.Record->GetSourceFileName(), path);

    // Format 1: the UNIMARC fields stay where they are.
    read = reader_.ReadRecord(path, 0, kImportFormatMARC21);
    ASSERT_EQ(read.Outcome, TReadOutcome::roRead);
    EXPECT_EQ(SubfieldA(*read.Record, "200"), "Qqfjords");
    EXPECT_EQ(SubfieldA(*read.Record, "245"), "");

    // No format chosen: nothing, and nothing to say.
    read = reader_.ReadRecord(path, 0, -1);
    // roStopped with an empty reason differs from the stops for a missing file, which name the
    // path.
    EXPECT_EQ(read.Outcome, TReadOutcome::roStopped);
    EXPECT_FALSE(read.Record);
    EXPECT_EQ(read.Reason, "");
}

// Both cases end in roStopped and not roSkipped: what is missing here is needed for the other
// records too, unlike a converter that fails on one of them.
TEST_F(ExportFileReaderTest, AMissingRuleFileOrConverterStopsWithItsPath)
{
    const std::string path = Write("unimarc.dat", Unimarc("Qqrules"));
    const std::string rules = folder_ + "/rules";
    // The folder exists but is empty, so the reason has to name the rule file inside it and not
    // the folder.
    std::filesystem::create_directory(rules);
    reader_.SetRuleFolder(rules);
    TExportRecord read = reader_.ReadRecord(path, 0, kImportFormatUNIMARC);
    EXPECT_EQ(read.Outcome, TReadOutcome::roStopped);
    EXPECT_EQ(read.Reason, "<FileMissingMessageString> " + rules + "/USEMARCON/UnimarcToMARC21/UnimarcToMARC21.ini");

    reader_.SetRuleFolder("");
    TCatalogingRegistryInterface().SetUSEMARCONLocation(folder_ + "/no-converter");
    // The ISSN format needs the converter as well, so a missing one stops it in the same way as
    // UNIMARC.
    read = reader_.ReadRecord(path, 0, kImportFormatISSN);
    EXPECT_EQ(read.Outcome, TReadOutcome::roStopped);
    EXPECT_EQ(read.Reason, "<FileMissingMessageString> " + folder_ + "/no-converter");
}

TEST_F(ExportFileReaderTest, AConverterThatFailsFailsThatRecordOnly)
{
    const std::string path = Write("two.dat", Unimarc("Qqgood") + Unimarc("Qqsecond"));
    const std::int64_t second = reader_.FindRecordPosition(path, 1);
    // A good conversion comes first on purpose: an output is then at hand that a later failing run
    // could wrongly pass off as its own.
    ASSERT_EQ(reader_.ReadRecord(path, 0, kImportFormatUNIMARC).Outcome, TReadOutcome::roRead);
    // The limit has to run out well before the script that sleeps for 30 seconds ends, or that
    // case would not time out.
    reader_.SetTimeLimit(300);
    struct TCase {
        const char* Script;
        std::string Reason;
    };
    // An exit status is put after the message, as in "exit 3". A script that kills itself has no
    // exit status and is reported as -1. With exec the sleep takes the place of the shell, so
    // ending that one process leaves no child behind.
    const TCase cases[] = {
        {"exit 3", "<ConverterFailedMessageString> 3"},
        {"exec sleep 30", "<ConverterTimedOutMessageString>"},
        // Writes nothing: the record before is never handed on again.
        {"exit 0", "<ConverterNoOutputMessageString>"},
        {"kill -9 $$", "<ConverterFailedMessageString> -1"},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Script);
        // The same reader is given a new converter path before each read and has to follow the
        // setting, not a path it used before. The counter makes the names fake1 to fake4.
        TCatalogingRegistryInterface().SetUSEMARCONLocation(Converter("fake" + std::to_string(++n), c.Script));
        const TExportRecord read = reader_.ReadRecord(path, second, kImportFormatUNIMARC);
        EXPECT_EQ(read.Outcome, TReadOutcome::roSkipped);
        EXPECT_EQ(read.Reason, c.Reason);
        EXPECT_FALSE(read.Record);
    }
}

// The folder has to last from one record to the next and go away with EndRun, so the test looks at
// it both before and after that call.
TEST_F(ExportFileReaderTest, TheConverterGetsItsFilesInAPrivateFolderThatTheRunRemoves)
{
    const std::string path = Write("one.dat", Unimarc("Qqprivate"));
    const std::string seen = folder_ + "/seen";
    // Taken before the setting is changed, because the script has to hand over to the real
    // converter and not to itself.
    const std::string shipped = reader_.GetConverterPath();
    // Notes its arguments and the folder's mode, then converts.
    TCatalogingRegistryInterface().SetUSEMARCONLocation(
        Converter("noting", "echo \"$@\" > '" + seen + "'; stat -c %a \"$(dirname \"$2\")\" >> '" + seen +
                                "'; exec '" + shipped + "' \"$@\""));
    const TExportRecord read = reader_.ReadRecord(path, 0, kImportFormatUNIMARC);
    ASSERT_EQ(read.Outcome, TReadOutcome::roRead) << read.Reason;
    const std::string noted = ReadWhole(seen);
    // Splitting at white space gives the three arguments and then the mode, as the script writes
    // them in that order. This needs paths without blanks.
    std::istringstream words(noted);
    std::string rules, input, output, mode;
    words >> rules >> input >> output >> mode;
    EXPECT_NE(rules.find("UnimarcToMARC21.ini"), std::string::npos) << noted;
    EXPECT_EQ(std::filesystem::path(input).parent_path(), std::filesystem::path(output).parent_path());
    EXPECT_EQ(mode, "700");
    // The input file outlives ReadRecord; it is EndRun that takes it away, together with its
    // folder.
    EXPECT_TRUE(std::filesystem::exists(input));
    reader_.EndRun();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(input).parent_path()));
}

// Adds a fake server connection, whose parameters decide whether patron records are accepted.
class PatronFormatTest : public ExportFileReaderTest {
protected:
    void SetUp() override
    {
        ExportFileReaderTest::SetUp();
        // The provider hands out the address of a member of this fixture, so it may not stay in
        // place longer than the fixture does.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &connection_; });
    }
    void TearDown() override
    {
        // Taken out before the base class is torn down; left in place, the lambda would point at a
        // destroyed test.
        SetCurrentConnectionProvider(nullptr);
        ExportFileReaderTest::TearDown();
    }
    testing_parameters::TFakeConnection connection_;
};

// The same file is read twice and only the parameter set in between differs, so the refusal must
// come from that and not from the record.
TEST_F(PatronFormatTest, PatronRecordsAreRefusedWhileTheServerKeepsItsOwnFormat)
{
    const std::string patron = Iso("00000nP  a2200000 a 4500", {{"100", server::DataField("1 ", {{'a', "Qqpatron"}})}});
    const std::string path = Write("patron.dat", patron);
    EXPECT_EQ(reader_.ReadRecord(path, 0, kImportFormatMARC21).Outcome, TReadOutcome::roRead);
    connection_.General({testing_parameters::Flat(185, 1)});
    const TExportRecord read = reader_.ReadRecord(path, 0, kImportFormatMARC21);
    EXPECT_EQ(read.Outcome, TReadOutcome::roSkipped);
    EXPECT_EQ(read.Reason, "<CannotImportPatronRecords>");
}

TEST_F(ExportFileReaderTest, ABrokenRecordIsSkippedWithTheReadersReason)
{
    // The length at the start of the leader holds an "x" and cannot be read as a number. The
    // terminator is still there, so the record after it is found and read as usual.
    const std::string path = Write("broken.dat", "00x12nam" + std::string(30, ' ') + "\x1D" + Marc21("Qqafter"));
    const TExportRecord read = reader_.ReadRecord(path, 0, kImportFormatMARC21);
    EXPECT_EQ(read.Outcome, TReadOutcome::roSkipped);
    EXPECT_FALSE(read.Reason.empty());
    EXPECT_EQ(reader_.ReadRecord(path, reader_.FindRecordPosition(path, 1), kImportFormatMARC21).Outcome,
              TReadOutcome::roRead);
}

// A record cut to half its length: with no terminator of its own its bytes
// run on into the next record, which is found by its own leader; at the end
// of the file it is cut before its terminator. Either way it is reported
// with what its leader and directory say, and the records after it read.
TEST_F(ExportFileReaderTest, ACutRecordIsReportedAsDamagedAndTheNextOneRead)
{
    const std::string first = Marc21("Qqfirst"), cut = Marc21("Qqcut in half of its length"),
                      next = Marc21("Qqnext"), last = Marc21("Qqlast");
    // The front half keeps the leader, which still gives the full length. That is why the reason
    // can compare cut.size() with the bytes really there.
    const std::string half = cut.substr(0, cut.size() / 2);
    // The "%d" is filled in for each case with the bytes held.
    const std::string damage = "<DamagedRecordMessageString> its leader gives " + std::to_string(cut.size()) +
                               " bytes, %d come before the next record; its directory points past its data.";
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Titles;  // empty where the damaged record is
        size_t Held;
    };
    // In the first two cases the cut record has no terminator, yet it counts: the first file has
    // three terminators and four records. Neither the line break after the cut record nor the
    // terminator put behind it in the last case adds to the bytes held.
    const TCase cases[] = {
        {"in the middle", first + half + next + last, {"Qqfirst", "", "Qqnext", "Qqlast"}, half.size()},
        {"after line breaks", first + "\r\n" + half + "\r\n" + next, {"Qqfirst", "", "Qqnext"}, half.size()},
        {"at the end", first + next + half + "\x1D", {"Qqfirst", "Qqnext", ""}, half.size()},
    };
    for (const TCase& c : cases) {
        // A new reader for each case, because all of them write the same file name and positions
        // kept from the case before would get in the way.
        TExportFileReader reader(&ExportFileReaderTest::Text);
        const std::string path = Write("cut.dat", c.Bytes);
        ASSERT_EQ(reader.CountRecords(path), static_cast<std::int64_t>(c.Titles.size())) << c.Name;
        EXPECT_EQ(reader.FindRecordPosition(path, static_cast<std::int64_t>(c.Titles.size())), -1) << c.Name;
        for (size_t n = 0; n < c.Titles.size(); ++n) {
            const std::int64_t position = reader.FindRecordPosition(path, static_cast<std::int64_t>(n));
            const TExportRecord read = reader.ReadRecord(path, position, kImportFormatMARC21);
            if (c.Titles[n].empty()) {
                EXPECT_EQ(read.Outcome, TReadOutcome::roSkipped) << c.Name;
                std::string expected = damage;
                expected.replace(expected.find("%d"), 2, std::to_string(c.Held));
                EXPECT_EQ(read.Reason, expected) << c.Name;
            } else {
                ASSERT_EQ(read.Outcome, TReadOutcome::roRead) << c.Name << " " << n << ": " << read.Reason;
                EXPECT_EQ(SubfieldA(*read.Record, "245"), c.Titles[n]) << c.Name;
            }
        }
    }
}

}  // namespace
}  // namespace halvex::import_test
