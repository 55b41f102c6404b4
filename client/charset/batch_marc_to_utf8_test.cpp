// The batch conversion against yaz-marcdump, and its file handling.

#include "client/charset/batch_marc_to_utf8.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/charset/charset_test_support.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/records_test_support.h"
#include "utilities/char_mapper.h"

namespace halvex {
namespace {

using namespace charset_test;
namespace fs = std::filesystem;

// Runs batches in a temporary folder. The mapper's error callback is redirected into Errors, so a
// test can count the error boxes a user would have seen.
class BatchMARCToUTF8Test : public ::testing::Test {
protected:
    BatchMARCToUTF8Test() {
        TCharMapper::OnError = [this](const std::string& text) { Errors.push_back(text); };
    }
    // The callback captures this, so it must not outlive the fixture.
    ~BatchMARCToUTF8Test() override { TCharMapper::OnError = nullptr; }

    // Runs one batch with a new converter; set 5 is MARC-8. When Execute throws, Results and
    // Report keep what an earlier call left in them.
    void Convert(const std::vector<std::string>& files, int set = 5) {
        TBatchMARCToUTF8 batch;
        batch.Files() = files;
        batch.SetCharacterSet(set);
        batch.Execute();
        Results = batch.GetResults();
        Report = batch.GetReport();
    }
    // Files of the folder, temporary ones included.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder.Path())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TSettingsScope Settings{'$', kFormatMARC21};
    TTempFolder Folder;
    std::vector<std::string> Errors;
    std::vector<TBatchFileResult> Results;
    std::string Report;
};

// Gives the first 245 field without its opening four bytes: two indicators, the 0x1F delimiter and
// the subfield code, so "10", 0x1F, "aCafe" gives "Cafe". A missing record or field gives a marker
// text, so that a comparison fails with a readable message.
std::string TitleOf(const std::string& file, int index = 0) {
    auto records = DecodeISO2709(ReadFile(file));
    if (static_cast<int>(records.size()) <= index) return "<none>";
    for (const auto& field : records[static_cast<size_t>(index)].Fields)
        if (field.Tag == "245") return field.Data.substr(4);
    return "<no 245>";
}

// Records MARC-8 through yaz-marcdump, then converted back both by yaz and
// by the batch: the same records, field for field. Sources: the UTF-8
// sample (through MARC-8 and back), the opera collection (decomposed
// diacritics), and the zebra sample as it stands (MARC-8 by its leader,
// with some ISO-8859-1 bytes that both read as MARC-8).
TEST_F(BatchMARCToUTF8Test, GivesTheRecordsYazMarcdumpGives) {
    if (!HaveYaz()) GTEST_SKIP() << "yaz-marcdump is not installed";
    // In the yaz-marcdump arguments 9=32 writes a blank into leader/09, the sign of MARC-8; the
    // expected output below uses 9=97, the letter a, for UTF-8.
    struct {
        const char* name;
        std::vector<std::string> toMarc8;  // yaz-marcdump arguments making the MARC-8 input; empty: as it is
        const char* source;
    } cases[] = {
        {"sample", {"-f", "UTF-8", "-t", "MARC-8", "-l", "9=32", "-o", "marc"}, "sample-utf8-142.mrc"},
        {"opera", {"-i", "marcxml", "-f", "UTF-8", "-t", "MARC-8", "-l", "9=32", "-o", "marc"}, "collection-opera-43.xml"},
        {"zebra", {}, "zebra-sample-marc.mrc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = Folder / (std::string(c.name) + ".mrc");
        if (c.toMarc8.empty()) {
            fs::copy_file(SharedMarc(c.source), input);
        } else {
            std::vector<std::string> args = c.toMarc8;
            args.push_back(SharedMarc(c.source));
            WriteFile(input, RunTool("yaz-marcdump", args));
        }
        // Both converters read the same MARC-8 file, so whatever was lost in making it affects
        // both sides alike.
        const std::string expected =
            RunTool("yaz-marcdump", {"-f", "MARC-8", "-t", "UTF-8", "-l", "9=97", "-o", "marc", input});
        Convert({input});
        ASSERT_EQ(Results.size(), 1u);
        EXPECT_EQ(Results[0].OutputFile, Folder / (std::string(c.name) + ".UTF"));
        EXPECT_EQ(Results[0].UnmappedBytes, 0u);

        auto ours = DecodeISO2709(ReadFile(Results[0].OutputFile));
        auto theirs = DecodeISO2709(expected);
        ASSERT_EQ(ours.size(), theirs.size());
        EXPECT_EQ(Results[0].Records, static_cast<int>(ours.size()));
        // The decoded Leader begins at leader/05, which puts leader/09 at index 4; the ten
        // characters compared are leader/05 to leader/14.
        for (size_t r = 0; r < ours.size(); ++r) {
            SCOPED_TRACE("record " + std::to_string(r));
            // The entry map (leader/20-23) is each writer's own: yaz-marcdump
            // writes "4500" where the zebra record has a non-digit at /22.
            EXPECT_EQ(ours[r].Leader.substr(0, 10), theirs[r].Leader.substr(0, 10));
            EXPECT_EQ(ours[r].Leader[4], 'a');  // leader/09
            EXPECT_EQ(ours[r].Fields, theirs[r].Fields);
        }
    }
    EXPECT_TRUE(Errors.empty());
}

TEST_F(BatchMARCToUTF8Test, OutputNamesFollowTheInputName) {
    struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"/data/records.mrc", "/data/records.UTF"},
        {"/data/records.2020.mrc", "/data/records.UTF"},
        {"/data/records", "/data/records.UTF"},
        {"/data.v2/in.box/records", "/data.v2/in.box/records.UTF"},
        {"records.mrc", "records.UTF"},
    };
    // The name is cut at the first dot of the last path part only: records.2020.mrc loses both
    // endings, while the dots in /data.v2/in.box stay.
    for (const auto& c : cases) EXPECT_EQ(TBatchMARCToUTF8::OutputFileName(c.input), c.output) << c.input;
}

TEST_F(BatchMARCToUTF8Test, IndexSkipsBlanksAndRefusesLengthsThatGoNowhere) {
    const std::string record = Marc8Record("A");
    const std::int64_t n = static_cast<std::int64_t>(record.size());
    // The two leading blanks put the first record at 2 and the second at 2 + n; the trailing
    // blanks add no entry.
    EXPECT_EQ(TBatchMARCToUTF8::IndexRecords("  " + record + record + "   "),
              (std::vector<std::int64_t>{2, 2 + n}));
    EXPECT_TRUE(TBatchMARCToUTF8::IndexRecords("   ").empty());
    // CR, LF and the spare 0x1D terminators all have values below a blank, so they are skipped
    // like one.
    EXPECT_EQ(TBatchMARCToUTF8::IndexRecords(record + "\r\n" + record + "\x1D\x1D").size(), 2u);
    // In order: a length of 0, a non-digit, only four characters, a length of 10 that fits the
    // data but not a leader, and a record one byte short of its own length.
    for (const std::string& bad : {std::string("00000nam"), std::string("0a123"), std::string("0001"),
                                  std::string("00010xxxxx"), record.substr(0, record.size() - 1)})
        EXPECT_THROW(TBatchMARCToUTF8::IndexRecords(bad), ReadError) << bad;
}

TEST_F(BatchMARCToUTF8Test, OutputsNeverOverwriteEachOtherOrAnInput) {
    // a.mrc and a.2020.mrc both give a.UTF; a.UTF is itself an input.
    WriteFile(Folder / "a.mrc", Marc8Record("first"));
    WriteFile(Folder / "a.2020.mrc", Marc8Record("second"));
    WriteFile(Folder / "a.UTF", Marc8Record("third"));
    Convert({Folder / "a.mrc", Folder / "a.2020.mrc", Folder / "a.UTF"});
    ASSERT_EQ(Results.size(), 3u);
    // a.UTF is claimed as an input from the start, so the first file takes a_2, the second finds
    // that taken and gets a_3, and the third, whose own planned name is a.UTF too, gets a_4.
    EXPECT_EQ(Results[0].OutputFile, Folder / "a_2.UTF");
    EXPECT_EQ(Results[1].OutputFile, Folder / "a_3.UTF");
    EXPECT_EQ(Results[2].OutputFile, Folder / "a_4.UTF");
    EXPECT_EQ(TitleOf(Folder / "a.UTF"), "third");  // the input is untouched
    // A blank leader/09 shows that the input was not converted in place.
    EXPECT_EQ(DecodeISO2709(ReadFile(Folder / "a.UTF"))[0].Leader[4], ' ');
    EXPECT_EQ(TitleOf(Folder / "a_2.UTF"), "first");
    EXPECT_EQ(TitleOf(Folder / "a_3.UTF"), "second");
    EXPECT_EQ(TitleOf(Folder / "a_4.UTF"), "third");
    EXPECT_NE(Report.find("a_3.UTF"), std::string::npos) << Report;
    EXPECT_EQ(Listing(), (std::vector<std::string>{"a.2020.mrc", "a.UTF", "a.mrc", "a_2.UTF", "a_3.UTF", "a_4.UTF"}));
}

TEST_F(BatchMARCToUTF8Test, ReplacesAStaleOutputEvenWhenTheInputBeginsWithBlanks) {
    // The stale file is on disk but not in the batch, so its name is free. It holds two records,
    // so that finding just one afterwards shows the whole file was replaced.
    WriteFile(Folder / "b.UTF", Marc8Record("stale") + Marc8Record("stale"));
    WriteFile(Folder / "b.mrc", "   " + Marc8Record("fresh") + "  ");
    Convert({Folder / "b.mrc"});
    auto records = DecodeISO2709(ReadFile(Folder / "b.UTF"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(TitleOf(Folder / "b.UTF"), "fresh");
    EXPECT_TRUE(Report.empty()) << Report;
}

TEST_F(BatchMARCToUTF8Test, ABadRecordEndsTheBatchAndKeepsWhatWasDone) {
    WriteFile(Folder / "good.mrc", Marc8Record("good"));
    // The first record can be indexed; the second has a letter in its length, which stops the
    // batch while this file is still being indexed.
    WriteFile(Folder / "bad.mrc", Marc8Record("before") + "0a123nam");
    WriteFile(Folder / "bad.UTF", Marc8Record("previous"));
    WriteFile(Folder / "later.mrc", Marc8Record("later"));
    EXPECT_THROW(Convert({Folder / "good.mrc", Folder / "bad.mrc", Folder / "later.mrc"}), ReadError);
    EXPECT_EQ(TitleOf(Folder / "good.UTF"), "good");
    EXPECT_EQ(TitleOf(Folder / "bad.UTF"), "previous");  // no half-converted file
    // later.mrc has no output because the batch ends at the first failure, and no temporary file
    // is left behind.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"bad.UTF", "bad.mrc", "good.UTF", "good.mrc", "later.mrc"}));
}

TEST_F(BatchMARCToUTF8Test, AFailedOrMissingMappingIsAnErrorBeforeAnyOutput) {
    WriteFile(Folder / "c.mrc", Marc8Record("text"));
    struct {
        int set;
        // Expected calls of the error callback: a set refused by the table makes none, one whose
        // mapping file fails to load makes one.
        size_t errorBoxes;
    } cases[] = {
        {2, 1},    // CCCII: its mapping file is not there
        {4, 0},    // GB2312: no mapping in the table
        {-1, 0},   // nothing chosen
        {31, 0},   // a number without name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Errors.clear();
        EXPECT_THROW(Convert({Folder / "c.mrc"}, c.set), EBatchConversionError);
        EXPECT_EQ(Errors.size(), c.errorBoxes);
        EXPECT_EQ(Listing(), std::vector<std::string>{"c.mrc"});
    }
}

TEST_F(BatchMARCToUTF8Test, UTF8SetsAreCopiedWithTheirLeaderSet) {
    const std::string title = "Caf\xC3\xA9";
    WriteFile(Folder / "d.mrc", Marc8Record(title));
    // Each Convert uses a new batch with no claims from the last one, so d.UTF is replaced in each
    // round.
    for (int set : {6, 28, 29}) {
        SCOPED_TRACE(set);
        Convert({Folder / "d.mrc"}, set);
        EXPECT_EQ(TitleOf(Folder / "d.UTF"), title);
        EXPECT_EQ(DecodeISO2709(ReadFile(Folder / "d.UTF"))[0].Leader[4], 'a');
    }
}

TEST_F(BatchMARCToUTF8Test, CountsAndReportsBytesWithoutMapping) {
    // 0x80 has no meaning in MARC-8; it is kept, counted and reported.
    WriteFile(Folder / "e.mrc", Marc8Record("ok") + Marc8Record("x\x80y\x80") + Marc8Record("z\x80"));
    Convert({Folder / "e.mrc"});
    ASSERT_EQ(Results.size(), 1u);
    EXPECT_EQ(Results[0].Records, 3);
    // The three records keep 0, 2 and 1 unmapped bytes: 3 in all, found in two records.
    EXPECT_EQ(Results[0].RecordsWithUnmappedBytes, 2);
    EXPECT_EQ(Results[0].UnmappedBytes, 3u);
    EXPECT_NE(Report.find("3 bytes in 2 of 3 records had no mapping from MARC-8"), std::string::npos) << Report;
    EXPECT_EQ(TitleOf(Folder / "e.UTF", 1), "x\x80y\x80");
}

}  // namespace
}  // namespace halvex
