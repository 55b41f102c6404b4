// Record files: saving, appending, writing back in place and loading by
// offset, on real files in a temporary folder.

#include "client/protocol/records/catalogue/record_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/records_test_support.h"
#include "client/protocol/records/tag_factory.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

// Builds a record with two tags, an identifier and a 245 title. The leader text before type is six
// characters long, so type lands at index 6, the place that tells the kinds of record apart.
TPartialPtr<TMARCRec> MakeRecord(const std::string& title, char type = 'a') {
    auto record = MakePartial<TMARCRec>();
    record->SetLeader(std::string("00000n") + type + "m a2200000 a 4500");
    record->AppendTagObject(TMARCTagFactory::CreateTagFromText(record.get(), 1, "id-" + title));
    // The literal is split after \x1F because a following "a" would be read as one more hex digit.
    // The text is two indicators, the subfield delimiter, the code a and the title.
    record->AppendTagObject(TMARCTagFactory::CreateTagFromText(record.get(), 245, "10\x1F" "a" + title));
    return record;
}

// Binary mode on both helpers keeps line breaks and control bytes as they are, so the tests can
// compare whole files byte for byte.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes can be read back
// by the very next call.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Gives each test a folder of its own, named by process id and test name, so that runs side by
// side do not touch each other's files.
class RecordFile : public ::testing::Test {
protected:
    void SetUp() override {
        // SaveToFile looks for a dot in the whole path, so this folder name has none; with one,
        // "plain" would get no extension.
        dir_ = fs::temp_directory_path() / ("halvex-recfile-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, since some tests
        // depend on a file not being there yet.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(RecordFile, SaveAddsTheExtensionOnlyToANameWithoutADot) {
    struct {
        std::string name;
        bool workform;
        std::string written;
    } cases[] = {
        {"plain", false, "plain.rec"},
        {"form", true, "form.wfm"},
        {"given.mrc", false, "given.mrc"},
        {"dotted.dir/noext", false, "dotted.dir/noext"},
    };
    // Saving does not create folders: the temporary file is made beside the target, so the
    // target's folder has to exist first.
    fs::create_directories(dir_ / "dotted.dir");
    for (const auto& c : cases) {
        auto record = MakeRecord(c.name);
        record->SetIsWorkform(c.workform);
        SaveToFile(*record, Path(c.name), false);
        // The record takes on the name with its extension, not the one passed in, so that a later
        // UpdateInFile finds the written file.
        EXPECT_EQ(record->GetFileName(), Path(c.written));
        EXPECT_EQ(ReadAll(Path(c.written)), BuildRecordText(*record, false)) << c.name;
        EXPECT_TRUE(record->GetSavedToFile());
        EXPECT_TRUE(record->GetInFile());
        EXPECT_EQ(record->GetFileOffset(), 0);
    }
    auto record = MakeRecord("x");
    try {
        SaveToFile(*record, "", false);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "No file specified to save to.");
    }
}

TEST_F(RecordFile, AppendUpdateAndReadBackKeepTheOtherRecords) {
    const std::string file = Path("three.rec");
    auto first = MakeRecord("first");
    auto second = MakeRecord("second");
    auto third = MakeRecord("third");
    // The first append finds no file and goes through SaveToFile; the next two add to the end of
    // what is there.
    AppendToFile(*first, file);
    AppendToFile(*second, file);
    AppendToFile(*third, file);
    const int firstLength = static_cast<int>(BuildRecordText(*first, false).size());
    EXPECT_EQ(first->GetFileOffset(), 0);
    // The second record starts where the first ends, as records follow each other without a
    // separator.
    EXPECT_EQ(second->GetFileOffset(), firstLength);
    EXPECT_EQ(TMARCRecFactory::CountRecords(file), 3);

    auto loaded = MakePartial<TMARCRec>();
    ReadFromFile(*loaded, file, second->GetFileOffset());
    // Tags are counted from zero here, so index 1 is the 245 title, not the identifier.
    EXPECT_EQ(loaded->GetTag(1)->GetSubfield('a', 0), "second");
    EXPECT_TRUE(loaded->GetInFile());
    EXPECT_EQ(loaded->GetSourceFileName(), file);

    // A longer record written back replaces exactly its own bytes.
    loaded->GetTag(1)->SetSubfield('a', 0, "second, now with a much longer title");
    UpdateInFile(*loaded, false);
    const std::string bytes = ReadAll(file);
    // The third record moves further along in the file, but its bytes stay the same.
    EXPECT_EQ(bytes, BuildRecordText(*first, false) + BuildRecordText(*loaded, false) + BuildRecordText(*third, false));
    EXPECT_TRUE(loaded->GetSavedToFile());
    EXPECT_EQ(loaded->GetFileLength(), static_cast<int>(BuildRecordText(*loaded, false).size()));
    // Finding just the one file shows that the temporary file was renamed and not left behind.
    for (const auto& entry : fs::directory_iterator(dir_)) EXPECT_EQ(entry.path().filename(), "three.rec");
}

// Covers files with line breaks between records. The loader steps over them and records the true
// start, so the rewrite covers the record alone.
TEST_F(RecordFile, UpdateOfARecordLoadedPastBlanksKeepsTheBlanks) {
    const std::string file = Path("crlf.rec");
    const std::string a = BuildRecordText(*MakeRecord("alpha"), false);
    const std::string b = BuildRecordText(*MakeRecord("beta"), false);
    WriteAll(file, a + "\r\n" + b + "\r\n");
    EXPECT_EQ(TMARCRecFactory::CountRecords(file), 2);
    // Read from the offset just after the first 0x1D, as a file browser does.
    auto record = TMARCRecFactory::LoadRecordFromFile(file, static_cast<std::int64_t>(a.size()));
    EXPECT_EQ(record->GetTag(1)->GetSubfield('a', 0), "beta");
    // The search starts at the carriage return, and the two bytes of the line break put the record
    // at a.size() + 2.
    EXPECT_EQ(record->GetFileOffset(), static_cast<int>(a.size() + 2));
    EXPECT_EQ(record->GetFileLength(), static_cast<int>(b.size()));
    record->GetTag(1)->SetSubfield('a', 0, "gamma");
    UpdateInFile(*record, false);
    EXPECT_EQ(ReadAll(file), a + "\r\n" + BuildRecordText(*record, false) + "\r\n");
}

TEST_F(RecordFile, UpdateRefusesARecordWhoseBytesAreGone) {
    const std::string file = Path("short.rec");
    auto record = MakeRecord("one");
    AppendToFile(*record, file);
    // The length still covers the whole file, so a start at 10 puts the end 10 bytes past the file
    // size and the range check throws before anything is written.
    record->SetFileOffset(10);
    const std::string before = ReadAll(file);
    EXPECT_THROW(UpdateInFile(*record, false), EFileError);
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(RecordFile, MissingFilesAndBadLengths) {
    auto record = MakePartial<TMARCRec>();
    const std::string missing = Path("missing.rec");
    try {
        ReadFromFile(*record, missing, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The specified file does not exist.\n\r" + missing);
    }
    EXPECT_THROW(TMARCRecFactory::ReadRawRecord(missing, 0), Exception);
    EXPECT_EQ(TMARCRecFactory::CountRecords(missing), 0);
    EXPECT_EQ(GetFileSize(missing), 0);

    const std::string bad = Path("bad.rec");
    // Two spaces and a newline put the length field at offset 3. ReadRawRecord gets there from 0
    // by itself, while ReadFromFile skips nothing and has to be given the 3 below.
    WriteAll(bad, "  \n-0001nam");
    try {
        TMARCRecFactory::ReadRawRecord(bad, 0);
        FAIL();
    } catch (const ReadError& e) {
        // The minus sign is not a digit, so the head is refused as a whole instead of being read
        // as a negative number.
        EXPECT_EQ(e.Message(), "The record length indicated in a MARC record leader (-0001) is invalid.");
    }
    EXPECT_THROW(ReadFromFile(*record, bad, 3), ReadError);
    WriteAll(bad, "");
    EXPECT_THROW(ReadFromFile(*record, bad, 0), ReadError);
}

// Both records share one file and one settings format, so the differences in class and syntax come
// from the type letter: 'y' loads as TMARCRec, 'z' as TUNIMARCRec.
TEST_F(RecordFile, LoadChoosesTheSyntaxByTheRawKind) {
    test::TSettingsScope unimarc('$', kFormatUNIMARCWithMARC21Auth);
    const std::string file = Path("kinds.rec");
    const std::string holdings = BuildRecordText(*MakeRecord("h", 'y'), false);
    const std::string authority = BuildRecordText(*MakeRecord("z", 'z'), false);
    WriteAll(file, holdings + authority);
    auto h = TMARCRecFactory::LoadRecordFromFile(file, 0);
    EXPECT_EQ(h->GetRecordSyntax(), kMARC21RecordSyntax);
    EXPECT_EQ(h->ClassName(), "TMARCRec");
    // The holdings record fills the file up to its own size, which makes that size the offset of
    // the authority record.
    auto z = TMARCRecFactory::LoadRecordFromFile(file, static_cast<std::int64_t>(holdings.size()));
    EXPECT_EQ(z->GetRecordSyntax(), Globals().GetRecordSyntaxOid(kFormatUNIMARCWithMARC21Auth));
    EXPECT_EQ(z->ClassName(), "TUNIMARCRec");
    EXPECT_EQ(z->GetFileName(), file);
    EXPECT_TRUE(z->GetSavedToFile());
}

}  // namespace
}  // namespace halvex
