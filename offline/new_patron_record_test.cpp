// The new-patron record: the exchange layout byte by byte, and the same
// records as yaz-marcdump reads them back.

#include "offline/new_patron_record.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utilities/testing/process.h"

namespace halvex::tarvik {
namespace {

// A fixed day keeps the 008 field, and with it the whole record, the same on every run.
const TDateTime kToday = EncodeDate(2024, 1, 5);

// The smallest case: no alternate ID, middle name or address, which leaves six fields. The tests
// copy it and change only what they are about.
TNewPatron Personal() {
    TNewPatron p;
    p.Number = "P100";
    p.CategoryCode = "AD";
    p.CategoryName = "Adult";
    p.LastName = "Chan";
    p.FirstName = "Tai";
    p.HomeLibrary = "Main Desk";
    return p;
}

std::vector<std::string> Tags(const std::vector<TPatronField>& fields) {
    std::vector<std::string> tags;
    for (const TPatronField& field : fields) tags.push_back(field.Tag);
    return tags;
}

// Literals are split after \x1f because a hex escape takes in every hex digit that follows, and
// the subfield code "a" is one. The data adds up to 33 + 9 + 7 + 14 + 10 + 14 = 87 bytes; with the
// 97 before it and the record terminator that makes 185.
TEST(NewPatronRecord, ASixFieldRecordByteByByte) {
    const std::string record = NewPatronRecord(NewPatronFields(Personal(), kToday));
    // 24 + 6 x 12 + 1 = 97; 185 bytes in all.
    const std::string expected =
        "00185nha    00097   4500"
        "008003300000" "015000900033" "030000700042" "100001400049" "245001000063" "247001400073" "\x1e"
        "20240105ca0000              0   \x1e"
        "  \x1f" "aP100\x1e"
        "  \x1f" "aAD\x1e"
        "10\x1f" "aChan, Tai\x1e"
        "  \x1f" "aAdult\x1e"
        "1 \x1f" "aMain Desk\x1e"
        "\x1d";
    EXPECT_EQ(record, expected);
    EXPECT_EQ(record.size(), 185u);
}

TEST(NewPatronRecord, TheFieldsOfEachKindOfPatron) {
    TNewPatron middle = Personal();
    middle.MiddleName = "Man";
    // The personal names stay filled in, so the case also shows that Corporate alone decides
    // between 100 and 110.
    TNewPatron corporate = Personal();
    corporate.Corporate = true;
    corporate.CorporateName = "Kowloon Reading Club";
    TNewPatron full = Personal();
    full.AlternateId = "A1234563";
    // The empty middle line must come out as an empty subfield, while the unset State and Zip must
    // leave no trace.
    full.AddressLines = {"Flat 3", "", "12 Nathan Road"};
    full.City = "Kowloon";
    full.Country = "Hong Kong";
    full.Phone = "2345 6789";
    TNewPatron phoneOnly = Personal();
    phoneOnly.Phone = "2345 6789";

    // Each case compares the full list of tags, but the contents of one field only, the one named
    // by tag.
    const struct {
        const char* name;
        TNewPatron patron;
        std::vector<std::string> tags;
        std::string tag;
        std::string data;
    } cases[] = {
        {"no middle name", Personal(), {"008", "015", "030", "100", "245", "247"}, "100", "10\x1f" "aChan, Tai"},
        {"a middle name", middle, {"008", "015", "030", "100", "245", "247"}, "100", "10\x1f" "aChan, Tai Man"},
        {"corporate", corporate, {"008", "015", "030", "110", "245", "247"}, "110", "20\x1f" "aKowloon Reading Club"},
        {"alternate ID and address", full, {"008", "015", "016", "030", "100", "245", "247", "270"}, "270",
         "1 \x1f" "aFlat 3\x1f" "a\x1f" "a12 Nathan Road\x1f" "bKowloon\x1f" "fHong Kong\x1f" "k2345 6789"},
        {"a phone alone", phoneOnly, {"008", "015", "030", "100", "245", "247", "270"}, "270", "1 \x1f" "k2345 6789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TPatronField> fields = NewPatronFields(c.patron, kToday);
        EXPECT_EQ(Tags(fields), c.tags);
        // A missing tag would skip this comparison silently; the check of the tags above is what
        // catches it.
        for (const TPatronField& field : fields)
            if (field.Tag == c.tag) { EXPECT_EQ(field.Data, c.data); }
        const std::string record = NewPatronRecord(fields);
        // The expected digits are padded by hand, so the length is not checked with the formatting
        // code under test.
        EXPECT_EQ(record.substr(0, 5), std::string(5 - std::to_string(record.size()).size(), '0') +
                                           std::to_string(record.size()));
        EXPECT_EQ(std::stoul(record.substr(12, 5)), 24 + 12 * fields.size() + 1);
        EXPECT_EQ(record.back(), kRecordTerminator);
    }
}

// The name's three bytes replace the four of "Chan", so field 100 shrinks from 14 to 13 bytes and
// the record from 185 to 184. Counting characters would give 11 for the field.
TEST(NewPatronRecord, LengthsCountBytes) {
    TNewPatron p = Personal();
    p.LastName = "\xE9\x99\xB3";  // one character, three bytes
    const std::vector<TPatronField> fields = NewPatronFields(p, kToday);
    const std::string record = NewPatronRecord(fields);
    // 100: "10", the delimiter, "a", three bytes, ", Tai", the terminator.
    EXPECT_EQ(record.substr(24 + 3 * 12, 12), "100001300049");
    EXPECT_EQ(record.size(), 184u);
}

// The patron is reset before each new kind of problem, because only the first one found is
// reported.
TEST(NewPatronRecord, WhatCannotBeWrittenIsNamed) {
    EXPECT_EQ(NewPatronProblem(Personal(), kToday), "");
    TNewPatron p = Personal();
    p.City = std::string(9994, 'x');  // "1 ", "$b" and the terminator: 9999 bytes
    EXPECT_EQ(NewPatronProblem(p, kToday), "");
    // One byte more crosses the limit, which pins it at exactly 9999 with the terminator.
    p.City += "x";
    EXPECT_EQ(NewPatronProblem(p, kToday),
              "The Primary Address is too long for the new-patron file: 10000 bytes in its field, at most 9999.");
    p = Personal();
    // "10", the delimiter and "a" take 4 bytes, "Chan, " 6, the first name 10000 and the
    // terminator 1, together 10011.
    p.FirstName = std::string(10000, 'y');
    EXPECT_EQ(NewPatronProblem(p, kToday),
              "The name is too long for the new-patron file: 10011 bytes in its field, at most 9999.");
    p = Personal();
    p.AddressLines = {"Flat 3\x1d"};
    EXPECT_EQ(NewPatronProblem(p, kToday),
              "The Primary Address holds a character that cannot be written to the new-patron file.");
    p = Personal();
    // Split because "\x1f1" would be read as one escape with three hex digits.
    p.Number = "P\x1f" "1";
    EXPECT_EQ(NewPatronProblem(p, kToday),
              "The Patron Number holds a character that cannot be written to the new-patron file.");
}

// An independent reader has to find the second record from the first one's length alone, as
// nothing separates them in the file.
TEST(NewPatronRecord, YazReadsTwoRecordsOneAfterTheOther) {
    const std::string yaz = test_support::FindProgram("yaz-marcdump");
    if (yaz.empty()) GTEST_SKIP() << "yaz-marcdump (yaz) is not installed";
    TNewPatron second = Personal();
    second.Number = "P101";
    second.Corporate = true;
    second.CorporateName = "\xE4\xB9\x9D\xE9\xBE\x8D Reading Club";
    second.AddressLines = {"12 Nathan Road"};
    second.Zip = "999077";
    const std::string file = (std::filesystem::temp_directory_path() / "halvex-newpat-yaz.DAT").string();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the program reads it. Binary mode keeps the bytes from being translated.
    std::ofstream(file, std::ios::binary) << NewPatronRecord(NewPatronFields(Personal(), kToday))
                                          << NewPatronRecord(NewPatronFields(second, kToday));
    std::string text;
    // The result is kept so that the file is removed before ASSERT_TRUE can leave the test.
    const bool read = test_support::RunProgram(yaz, {"-f", "utf-8", "-t", "utf-8", file}, text);
    std::filesystem::remove(file);
    ASSERT_TRUE(read);
    // The leader is the program's own rendering: it prints "22" at 10-11, where the record has
    // blanks.
    const std::string expected =
        "00185nha  2200097   4500\n"
        "008 20240105ca0000              0   \n"
        "015    $a P100\n"
        "030    $a AD\n"
        "100 10 $a Chan, Tai\n"
        "245    $a Adult\n"
        "247 1  $a Main Desk\n";
    // Its warnings about the leader's blank counts come first.
    const size_t leader = text.find("00185nha");
    // This must stop the test, since substr throws when its start is npos.
    ASSERT_NE(leader, std::string::npos) << text;
    EXPECT_EQ(text.substr(leader, expected.size()), expected) << text;
    // The second record is checked by two lines that only it can produce, its corporate name and
    // its address.
    EXPECT_NE(text.find("110 20 $a \xE4\xB9\x9D\xE9\xBE\x8D Reading Club\n"), std::string::npos) << text;
    EXPECT_NE(text.find("270 1  $a 12 Nathan Road $e 999077\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace halvex::tarvik
