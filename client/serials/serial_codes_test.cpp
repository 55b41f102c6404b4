// The issue codes: the SICI chronology shapes, levels and splitting, the
// SISAC layouts and the barcode fields, and number fields that are none.

#include "client/serials/serial_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvex {
namespace {

using TLevels = std::vector<std::string>;

// Each row gives a chronology and the three parts it must yield. The digit count chooses the
// shape: four digits are a year, six add part 2, eight add part 3. A text after "/" is matched
// from its low end, so "/15" after eight digits is a second part 3, while "/0415" is a second part
// 2 and a second part 3.
TEST(SerialCodes, SiciChronologyShapes)
{
    // Leading zeros differ by place: the first part 2 keeps its two digits, while a second part 2
    // and part 3 are written as plain numbers. So "202604/05" gives "04/5" and "20260301/0415"
    // gives "03/4" with "1/15". In "2025/20260301" the first side has a year alone, so part 2 and
    // part 3 come from the second side with no "/".
    struct TCase {
        const char* Chronology;
        const char* Year;
        const char* Part2;
        const char* Part3;
    } const cases[] = {
        {"2026", "2026", "", ""},
        {"202603", "2026", "03", ""},
        {"20260301", "2026", "03", "1"},
        {"2025/2026", "2025/2026", "", ""},
        {"202604/05", "2026", "04/5", ""},
        {"202511/202602", "2025/2026", "11/2", ""},
        {"20260301/15", "2026", "03", "1/15"},
        {"20260301/0415", "2026", "03/4", "1/15"},
        {"20251201/20260115", "2025/2026", "12/1", "1/15"},
        {"2025/20260301", "2025/2026", "03", "1"},
        {"", "", "", ""},
    };
    for (const TCase& c : cases) {
        // A new struct for each row keeps values of the row before out of the check; the last row
        // expects all three parts to be empty.
        TSerialCodeValues values;
        ASSERT_TRUE(ParseSICIChronology(c.Chronology, values)) << c.Chronology << ": " << values.Error;
        EXPECT_EQ(values.Year, c.Year) << c.Chronology;
        EXPECT_EQ(values.Part2, c.Part2) << c.Chronology;
        EXPECT_EQ(values.Part3, c.Part3) << c.Chronology;
    }
}

// Runs whole codes through ParseSerialCode, so the "-" of the ISSN must first lead to the SICI
// parser. Part 3 is not compared, as no row has a day.
TEST(SerialCodes, SiciCodesSplitIntoIssnChronologyAndLevels)
{
    // Levels that are integers lose their zeros, "007" becoming "7", while "v.2" stays as text. A
    // "+" or "*" at the end, the part from "<" on and the part from ";" on do not reach the
    // levels. "4::2*" keeps its empty middle level, "4:" drops the empty last one, and "(2001"
    // without its ")" still gives the year.
    struct TCase {
        const char* Code;
        const char* Issn;
        const char* Year;
        const char* Part2;
        TLevels Levels;
    } const cases[] = {
        {"0361-526X(202603)12:3<45:SOTA>2.0.CO;2-7", "0361-526X", "2026", "03", {"12", "3"}},
        {"0066-4154(2026)45<1:ARS>2.0.TX;2-P", "0066-4154", "2026", "", {"45"}},
        {"0027-8424(202604)", "0027-8424", "2026", "04", {}},
        {"0028-0836(1996)007:2+<1:NAT>", "0028-0836", "1996", "", {"7", "2"}},
        {"0028-0836(1996)v.2;1-X", "0028-0836", "1996", "", {"v.2"}},
        {"0028-0836(1996)4::2*", "0028-0836", "1996", "", {"4", "", "2"}},
        {"0028-0836(1996)4:", "0028-0836", "1996", "", {"4"}},
        {"0028-0836(1996)::", "0028-0836", "1996", "", {"", ""}},
        {"0028-0836", "0028-0836", "", "", {}},
        {"0028-0836(2001", "0028-0836", "2001", "", {}},
    };
    for (const TCase& c : cases) {
        // Must be new for each row: the levels are appended, so a shared struct would still hold
        // those of earlier codes.
        TSerialCodeValues values;
        ASSERT_TRUE(ParseSerialCode(c.Code, values)) << c.Code << ": " << values.Error;
        EXPECT_EQ(values.Issn, c.Issn) << c.Code;
        EXPECT_EQ(values.Year, c.Year) << c.Code;
        EXPECT_EQ(values.Part2, c.Part2) << c.Code;
        EXPECT_EQ(values.Enumeration, c.Levels) << c.Code;
    }
}

// Checks both ends of the 765 rows. Rows 4 to 10 share the first value {X, 1} and step through the
// second: none, the lowest level alone with 1 or 2 digits, then both levels with X or Y. Rows 761
// to 765 show the same growth from the lowest level upwards, {0, 0, 0, 2} to {Y, 5, 3, 2}.
TEST(SerialCodes, EnumerationLayoutFollowsTheRule)
{
    const auto& rows = SisacEnumerationLayouts();
    ASSERT_EQ(rows.size(), 765u);
    const int X = kSisacX, Y = kSisacY;
    struct TCase {
        int Row;
        int First[4];
        int Second[4];
    } const cases[] = {
        {1, {X, 0, 0, 0}, {0, 0, 0, 0}},   {2, {X, 0, 0, 0}, {X, 0, 0, 0}},   {3, {X, 0, 0, 0}, {Y, 0, 0, 0}},
        {4, {X, 1, 0, 0}, {0, 0, 0, 0}},   {5, {X, 1, 0, 0}, {0, 1, 0, 0}},   {6, {X, 1, 0, 0}, {0, 2, 0, 0}},
        {7, {X, 1, 0, 0}, {X, 1, 0, 0}},   {8, {X, 1, 0, 0}, {X, 2, 0, 0}},   {9, {X, 1, 0, 0}, {Y, 1, 0, 0}},
        {10, {X, 1, 0, 0}, {Y, 2, 0, 0}},  {761, {X, 5, 3, 2}, {0, 0, 0, 2}}, {762, {X, 5, 3, 2}, {0, 0, 3, 2}},
        {763, {X, 5, 3, 2}, {0, 5, 3, 2}}, {764, {X, 5, 3, 2}, {X, 5, 3, 2}}, {765, {X, 5, 3, 2}, {Y, 5, 3, 2}},
    };
    for (const TCase& c : cases)
        for (int level = 0; level < 4; ++level) {
            // Row numbers start at 1 and the vector at 0, hence the subtraction; row 765 is read
            // at index 764.
            EXPECT_EQ(rows[static_cast<size_t>(c.Row - 1)].First[level], c.First[level]) << c.Row << "/" << level;
            EXPECT_EQ(rows[static_cast<size_t>(c.Row - 1)].Second[level], c.Second[level]) << c.Row << "/" << level;
        }
    // Start counts digits from 1. In the six chronology digits 202605 part 2 starts at 5 and takes
    // two, giving "05".
    const TSisacChronologyLayout* row929 = SisacChronologyLayout(929);
    ASSERT_NE(row929, nullptr);
    EXPECT_EQ(row929->Part2.Start, 5);
    EXPECT_EQ(row929->Part2.Length, 2);
    EXPECT_EQ(row929->Length, 6);
    EXPECT_EQ(SisacChronologyLayout(950), nullptr);
}

// The first row splits as 0361526X, 929, 202605, 0769, 125. F 769 lies past the 765 rows, so 769 -
// 765 = 4 picks row 4 and range digit 2; X then takes two digits, "12", and level 2 takes one,
// "5". With 0002 the range digit is 1, so "23" is read as the two values 2 and 3.
TEST(SerialCodes, SisacBarcodesReadTheirFields)
{
    struct TCase {
        const char* Code;
        const char* Year;
        const char* Part2;
        const char* Part3;
        TLevels Levels;
    } const cases[] = {
        // Year and month; F 769 is row 4 in the second range: two digits
        // of volume, one of number.
        {"0361526X9292026050769125", "2026", "5", "", {"12", "5", "", ""}},
        // Format 900: the ISSN alone.
        {"0361526X9002026050769125", "", "", "", {}},
        // Not a number: counts as 900.
        {"0361526XABC2026050769125", "", "", "", {}},
        // Two years.
        {"00284154902202520260001", "2025\\2026", "", "", {"", "", "", ""}},
        // 979 uses the row of 929 and has no enumeration.
        {"0361526X979202611", "2026", "11", "", {}},
        // F 766: row 1, range digit 2.
        {"0028083690120260766451", "2026", "", "", {"45", "", "", ""}},
        // Row 2 (first and second level-1 values) in range 1.
        {"002808369012026000223", "2026", "", "", {"2\\3", "", "", ""}},
        // F outside 1-4400: row 1 with range digit 0, nothing read.
        {"00280836901202699999", "2026", "", "", {"", "", "", ""}},
    };
    for (const TCase& c : cases) {
        TSerialCodeValues values;
        ASSERT_TRUE(ParseSerialCode(c.Code, values)) << c.Code << ": " << values.Error;
        EXPECT_EQ(values.Year, c.Year) << c.Code;
        EXPECT_EQ(values.Part2, c.Part2) << c.Code;
        EXPECT_EQ(values.Part3, c.Part3) << c.Code;
        EXPECT_EQ(values.Enumeration, c.Levels) << c.Code;
    }
    // The table has no ISSN column, so one direct call checks that the eight characters gain their
    // "-".
    TSerialCodeValues values;
    ASSERT_TRUE(ParseSISACCode("0361526X9292026050769125", values));
    EXPECT_EQ(values.Issn, "0361-526X");
}

// A failed parse must leave what was read before the bad field. In "2026/20A6" the year stays
// empty although its first half is good, because the two halves are stored together; in
// "202604/0X" the year is complete and stays. The last two codes end too early, and a missing
// field counts as no number.
TEST(SerialCodes, NumberFieldsThatAreNoneStopTheParse)
{
    struct TCase {
        const char* Code;
        const char* Issn;
        const char* Year;
        const char* Named;
    } const cases[] = {
        {"0361-526X(20X6)12", "0361-526X", "", "year"},
        {"0361-526X(2026/20A6)", "0361-526X", "", "second year"},
        {"0361-526X(202604/0X)", "0361-526X", "2026", "second part 2"},
        {"0361526X929", "0361-526X", "", "year"},
        {"0361526X929202605", "0361-526X", "2026", "enumeration format"},
    };
    for (const TCase& c : cases) {
        TSerialCodeValues values;
        EXPECT_FALSE(ParseSerialCode(c.Code, values)) << c.Code;
        // Looks for the field's name inside the message, so the rest of the wording can change
        // freely.
        EXPECT_NE(values.Error.find(c.Named), std::string::npos) << c.Code << ": " << values.Error;
        EXPECT_EQ(values.Issn, c.Issn) << c.Code;
        EXPECT_EQ(values.Year, c.Year) << c.Code;
        EXPECT_TRUE(values.Enumeration.empty()) << c.Code;
    }
}

}  // namespace
}  // namespace halvex
