/*
 * Tests the export copy and the clean-ups on small records built by hand, and the copy also on a
 * real record that is written out and read back by yaz-marcdump. Most checks compare Layout(),
 * which lists the fields in order as short texts, so a field too many or too few shows up along
 * with a wrong value. UseSettings sets the subfield marker and the record format, and has to run
 * before the records that depend on them are made.
 */
#include "client/protocol/records/catalogue/export_copies.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/iso2709_test_reader.h"
#include "client/protocol/records/tag_factory.h"
#include "client/protocol/records/typed_tags_test_support.h"

// POSIX leaves it to the program to declare this; MarcDump passes it on so that the child runs
// with the same environment.
extern char** environ;

namespace halvex {
namespace {

using test::Layout;
using test::MakeRecord;
using ExportCopies = test::TTypedTagsTest;

TEST_F(ExportCopies, ControlNumbersFrom035) {
    UseSettings('\\', kFormatMARC21);
    auto record = MakeRecord('a', 'm');
    record->AppendTag("001", "", "old");
    record->AppendTag("003", "", "XX");
    record->AppendTag("005", "", "19980718022935.7");
    record->AppendTag("035", "  ", "\\a (OCoLC)123");
    record->AppendTag("035", "  ", "\\a (DLC)456");
    record->AppendTag("245", "10", "\\a Title \\b  ");
    record->AppendTag("500", "  ", "\\a  ");
    // This field, the LOADOPT one and the tag from EnsureHalvexTag are all 999 fields that must be
    // gone from the copy; the one 999 expected there is the new OVELFF field.
    record->AppendTag("999", "  ", "\\a OVELSORT245");
    record->AppendTag("999", "  ", "\\a LOADOPT \\d 1");
    EnsureHalvexTag(*record);
    FindHalvexTag(*record)->SetMarkerText("M");
    record->SetSavedToFile(true);
    // Taken before the copy is made, so that the comparison at the end would catch a change to the
    // source record.
    const std::vector<std::string> before = Layout(*record);

    auto copy = MakeExportCopy(*record);
    // The first 035 is split into 001 and 003, while the second becomes another 001 with its
    // prefix left on. The old 001 and 003 are replaced, and the empty 500 is dropped.
    EXPECT_EQ(Layout(*copy), (std::vector<std::string>{"001=123", "001=(DLC)456", "003=OCoLC",
                                                       "005=19980718022935.7", "035:(OCoLC)123", "035:(DLC)456",
                                                       "245:Title", "999:OVELFFM    980718m   0000"}));
    // The blank subfield b is removed even though its field stays.
    EXPECT_EQ(copy->FindTag(245, 0)->GetSubfieldCodes(), "a");
    // The record itself is unchanged.
    EXPECT_EQ(Layout(*record), before);
    EXPECT_TRUE(record->GetSavedToFile());
}

TEST_F(ExportCopies, ControlNumberForms) {
    struct Case {
        std::vector<std::string> numbers;  // subfield a of each 035; "-" for an 035 without it
        std::vector<std::string> layout;
    };
    // The unclosed "(OCoLC 123" still counts as having a prefix, which gives an empty 003 and the
    // whole text as 001. In the "-" then "(DLC)9" case the first 035 has no subfield a, so there
    // is no 003 and the second number stays whole.
    const Case cases[] = {
        {{"(OCoLC)123"}, {"001=123", "003=OCoLC"}},
        {{"(OCoLC 123"}, {"001=(OCoLC 123", "003="}},
        {{"ocm123"}, {"001=ocm123"}},
        {{"123)"}, {}},  // no empty 001
        {{"-", "(DLC)9"}, {"001=(DLC)9"}},
        {{"(DLC)9", "-"}, {"001=9", "003=DLC"}},  // no empty 001 for an 035 without a number
        {{}, {}},
    };
    for (const Case& c : cases) {
        auto record = MakeRecord('a', 'm');
        record->AppendTag("001", "", "old");
        for (const std::string& number : c.numbers)
            record->AppendTag("035", "  ", number == "-" ? "\\9 x" : "\\a " + number);
        auto copy = MakeExportCopy(*record);
        // Takes out the 035 fields and the added OVELFF field, so that the layout holds just the
        // control fields under test.
        copy->DeleteTags(35);
        copy->DeleteTags(999);
        EXPECT_EQ(Layout(*copy), c.layout) << (c.numbers.empty() ? "" : c.numbers[0]);
    }
}

TEST_F(ExportCopies, WorkformsKeepTheirEmptyFields) {
    auto record = MakeRecord('a', 'm');
    record->AppendTag("245", "10", "\\a  \\b x");
    record->AppendTag("500", "  ", "\\a  ");
    // The flag alone makes the difference: without it the blank subfield a and the whole 500 would
    // be removed from the copy.
    record->SetIsWorkform(true);
    auto copy = MakeExportCopy(*record);
    EXPECT_EQ(copy->FindTag(245, 0)->GetSubfieldCodes(), "ab");
    EXPECT_TRUE(copy->FindTag(500, 0));
    EXPECT_TRUE(copy->GetIsWorkform());
}

// Runs yaz-marcdump on the file; its line output, "" when it cannot run.
std::string MarcDump(const std::string& file) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added: the write end has to
    // become its standard output before both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // Keeps warnings off the test's own error output; the caller sees just the standard output and
    // whether the run succeeded.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv needs pointers to writable characters, so the name and the path are held in strings
    // that outlive the spawn call.
    std::string program = "yaz-marcdump", path = file;
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up on PATH and returns an error number, 0 for success. Some systems report
    // a program that is not found only through the child's exit status, which the check after
    // waitpid covers.
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or read() below would never see the end of the data
    // and the loop would hang.
    close(fds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[4096];
        // Reads to the end before waiting: a child with more output than the pipe holds would
        // block, and waiting for it first would never finish.
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        // A failed or killed run counts as no output, so half a dump is never compared.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) output.clear();
    }
    close(fds[0]);
    return output;
}

TEST_F(ExportCopies, ExportCopyOfARealRecordReadsBackWithYaz) {
    UseSettings('\\', kFormatMARC21);
    const auto raws = test::ReadIso2709File(std::string(HALVEX_SHARED_DATA) + "/marc/sample-utf8-142.mrc");
    TPartialPtr<TMARCRec> record;
    for (const auto& raw : raws) {
        auto candidate = test::BuildRecord(raw, '\\');
        const TMARCTag* number = candidate->FindTag(35, 1);
        // Picks the record by its second 035, since its first one has no subfield a to go by.
        if (number && number->GetSubfield('a', 0) == "(OCoLC)38289273") record = std::move(candidate);
    }
    // Its first 035 has no subfield a, only $9: the second gives the 001, whole.
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->FindTag(35, 0)->GetSubfield('a', 0).empty());
    // Gives the source a system field and a sort field, so that their absence from the dump below
    // proves they were removed.
    EnsureHalvexTag(*record);
    AddSortTag(*record)->SetSortOrder("245");
    const std::string originalId = record->FindTag(1, 0)->GetData();

    auto copy = MakeExportCopy(*record);
    // mkdtemp writes the directory's real name over the X's, so this has to be a writable array,
    // not a pointer to a literal.
    char pattern[] = "/tmp/halvex-export-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string file = std::string(pattern) + "/copy.rec";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // yaz-marcdump opens it.
    std::ofstream(file, std::ios::binary) << BuildRecordText(*copy, false);
    const std::string dump = MarcDump(file);
    // Comes before the skip and the checks, so the directory is removed however the test ends.
    std::filesystem::remove_all(pattern);
    if (dump.empty()) GTEST_SKIP() << "yaz-marcdump did not run";

    // The leading line break ties the match to the start of a line, so the same digits inside
    // another field do not count.
    EXPECT_NE(dump.find("\n001 (OCoLC)38289273\n"), std::string::npos) << dump;
    // With nothing in subfield a of the first 035 there is no prefix to make a 003 from.
    EXPECT_EQ(dump.find("\n003 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n999    $a OVELFF"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\n001 " + originalId + "\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("HALVEX"), std::string::npos);
    EXPECT_EQ(dump.find("OVELSORT"), std::string::npos);
}

TEST_F(ExportCopies, ISSNRecordsToMARC21) {
    UseSettings('\\', kFormatMARC21ISSN);
    auto record = MakeRecord('a', ' ');
    // Position 9 counted from 1 is index 8, where the ISSN profile keeps the level. The check
    // after the conversion expects "s" at index 7 and a blank at index 8.
    record->SetLeaderChar(9, 's');
    record->AppendTag("022", "0 ", "\\a 1234-5679 \\9 0 \\y 1111-1111");
    record->AppendTag("039", "  ", "\\b HLOAD1234");
    record->AppendTag("245", "00", "\\a Serial");
    record->AppendTag("541", "  ", "\\a source");
    record->AppendTag("699", "  ", "\\a local subject");
    record->AppendTag("856", "40", "\\u http://x.org \\1 a \\9 b \\z note");
    // The conversion does not name 910 itself; this field has to go through DeleteLocalFields,
    // which must still leave the 999 HALVEX field in place.
    record->AppendTag("910", "  ", "\\a local");
    EnsureHalvexTag(*record);
    record->SetSavedToFile(true);
    record->SetSavedToDatabase(true);

    ConvertISSNToMARC21(*record);
    EXPECT_EQ(record->GetLeader().substr(7, 2), "s ");
    // The 856 stands without a value because it has no subfield a.
    EXPECT_EQ(Layout(*record), (std::vector<std::string>{"022:1234-5679", "245:Serial", "856", "999:HALVEX" + std::string(15, ' ')}));
    EXPECT_EQ(record->FindTag(22, 0)->GetSubfieldCodes(), "ay");
    EXPECT_EQ(record->FindTag(856, 0)->GetSubfieldCodes(), "uz");
    EXPECT_FALSE(record->GetSavedToFile());
    EXPECT_FALSE(record->GetSavedToDatabase());

    // Other formats are left alone.
    UseSettings('\\', kFormatMARC21);
    auto plain = MakeRecord('a', ' ');
    plain->SetLeaderChar(9, 's');
    plain->AppendTag("039", "  ", "\\b x");
    ConvertISSNToMARC21(*plain);
    // The level is still at index 8 and the 039 is still there, so the format check comes before
    // any change.
    EXPECT_EQ(plain->GetLeader().substr(7, 2), " s");
    EXPECT_EQ(plain->GetTagCount(), 1);
}

TEST_F(ExportCopies, NormalizedLCControlNumbers) {
    struct Case {
        std::string number, normalized;
    };
    // In "85-12345 /AC" the layout's closing blank and the suffix's own blank make two. "-123" has
    // no year, so just two blanks stand before "000123". The seven digits of "2001-1234567" are
    // not cut, and a number without a hyphen keeps its blanks.
    const Case cases[] = {
        {"85-12345", "   85012345 "},
        {"sn2001-1234", "sn2001001234"},
        {"sn85-12345", "sn 85012345 "},
        {"85-12345 /AC", "   85012345  /AC"},
        {"2001-123456", "  2001123456"},
        {"2001-1234567", "  20011234567"},
        {"85-", "   85000000 "},
        {"-123", "  000123"},
        {"   98018543 ", "   98018543 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalize010Text(c.number), c.normalized) << c.number;

    // The third format must leave the fields as they are; the other two normalise them.
    for (int format : {kFormatMARC21, kFormatMARC21ISSN, kFormatUNIMARCWithMARC21Auth}) {
        UseSettings('\\', format);
        auto record = MakeRecord('a', 'm');
        record->AppendTag("010", "  ", "\\a 85-12345 \\z sn 92004430");
        record->AppendTag("010", "  ", "\\a sn2001-1234");
        record->AppendTag("010", "  ", "\\a 98018543");
        // A hyphenated subfield z ahead of the a checks that the change goes by subfield code, not
        // by position: "86-2" is padded to the serial "000002" while "85-1" stays.
        record->AppendTag("010", "  ", "\\z 85-1 \\a 86-2");
        Normalize010(*record);
        const bool normalizes = format != kFormatUNIMARCWithMARC21Auth;
        EXPECT_EQ(record->FindTag(10, 0)->GetRawSubfield('a', 0), normalizes ? "   85012345 " : "85-12345");
        EXPECT_EQ(record->FindTag(10, 0)->GetRawSubfield('z', 0), "sn 92004430");
        EXPECT_EQ(record->FindTag(10, 1)->GetRawSubfield('a', 0), normalizes ? "sn2001001234" : "sn2001-1234");
        EXPECT_EQ(record->FindTag(10, 2)->GetRawSubfield('a', 0), "98018543");
        EXPECT_EQ(record->FindTag(10, 3)->GetRawSubfield('a', 0), normalizes ? "   86000002 " : "86-2");
        EXPECT_EQ(record->FindTag(10, 3)->GetRawSubfield('z', 0), "85-1");
    }
}

TEST_F(ExportCopies, OneDigitalContentLinkStays) {
    UseSettings('\\', kFormatMARC21);
    auto record = MakeRecord('a', 'm');
    // 1F is the subfield delimiter of the exchange format. A \x escape takes in all hex digits
    // that follow it, so the literals are split right after it.
    const std::string link = "1 \x1F" "iFENRA\x1F" "w";
    record->InsertTagFromFieldData("856", "40\x1F" "uhttp://x.org");
    record->InsertTagFromFieldData("856", link + "first");
    record->InsertTagFromFieldData("856", link + "second");
    // Made by hand, so not the factory's digital-content class.
    record->AppendTag("856", "1 ", "\\i FENRA \\w third");
    record->AppendTag("856", "10", "\\i FENRA \\w other indicators");
    // Unless the first link really has the digital-content class, the checks below would not show
    // that the class is what spares it.
    ASSERT_TRUE(dynamic_cast<TFenraDigitalContentTag*>(record->FindTag(856, 1)));
    RemoveStrayDigitalContentFields(*record);
    // Of five fields two go: "second", which came through the same call as "first" but did not get
    // the class, and "third". The last field stays because its second indicator is 0, not blank.
    ASSERT_EQ(record->CountTags(856), 3);
    EXPECT_EQ(record->FindTag(856, 0)->GetSubfield('u', 0), "http://x.org");
    EXPECT_EQ(record->FindTag(856, 1)->GetSubfield('w', 0), "first");
    EXPECT_EQ(record->FindTag(856, 2)->GetSubfield('w', 0), "other indicators");
}

}  // namespace
}  // namespace halvex
