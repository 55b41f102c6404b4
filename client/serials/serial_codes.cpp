/*
 * Splits a serial's code into ISSN, year, part 2, part 3 and enumeration levels. ParseSerialCode
 * picks the reader by the presence of a dash. The SICI reader goes by brackets, colons and the
 * places of slashes, while the SISAC reader takes format numbers from the code and looks up field
 * lengths in two tables built on first use. A field that must be a number goes through
 * NumberField, which sets Error when it is not. A failed parse keeps the fields filled so far, and
 * enumeration entries are appended, so each parse needs a fresh TSerialCodeValues.
 */
#include "client/serials/serial_codes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

namespace halvex {

namespace {

// A whole number with an optional sign, as its decimal text; false for
// anything else (an empty field too).
bool CodeInteger(const std::string& text, std::string& out)
{
    // Going through a number drops a plus sign and leading zeros: "+007" gives "7". out is written
    // only on success.
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Checked at each digit, so value cannot overflow however long the text is, and the result
        // fits the std::stoi calls in ParseSISACCode. The sign is not counted in: 2147483647
        // passes, -2147483648 does not.
        if (value > INT32_MAX) return false;
    }
    out = std::to_string(negative ? -value : value);
    return true;
}

bool NumberField(const std::string& text, const char* name, std::string& out, TSerialCodeValues& values)
{
    if (CodeInteger(text, out)) return true;
    values.Error = std::string("the ") + name + " \"" + text + "\" is not a number";
    return false;
}

// Characters from a position counted from 1; what lies beyond the text is
// left out.
std::string Piece(const std::string& text, int start, int length)
{
    // Keeps substr from throwing for a start past the end. The empty result is then refused by
    // NumberField, while a field cut short still yields the characters there are.
    if (start < 1 || static_cast<size_t>(start) > text.size()) return {};
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

}  // namespace

// Entries stand for levels by position, so an empty piece before a colon is kept, while one after
// the last colon is dropped: "012::A3:" gives "12", "" and "A3".
void ParseSICIEnumeration(const std::string& enumeration, std::vector<std::string>& entries)
{
    size_t from = 0;
    while (true) {
        const size_t colon = enumeration.find(':', from);
        const std::string piece = enumeration.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        if (colon == std::string::npos) {
            if (!piece.empty()) {
                std::string number;
                entries.push_back(CodeInteger(piece, number) ? number : piece);
            }
            return;
        }
        std::string number;
        entries.push_back(CodeInteger(piece, number) ? number : piece);
        from = colon + 1;
    }
}

// The text marks nothing but ranges, so its length L and the slash positions, counted from 1,
// decide what each digit belongs to. Without a slash it is year, part 2, part 3: 19980512 gives
// 1998, 05 and 12. Empty text is accepted and sets nothing.
bool ParseSICIChronology(const std::string& s, TSerialCodeValues& values)
{
    if (s.empty()) return true;
    const int L = static_cast<int>(s.size());
    const auto slash = [&](int p) { return p >= 1 && p <= L && s[static_cast<size_t>(p - 1)] == '/'; };

    std::string year;
    if (!NumberField(Piece(s, 1, 4), "year", year, values)) return false;
    // 1998/1999 has its second year at 6, 199812/199901 at 8 and 19981231/19990101 at 10. Length
    // 14 is excluded for a slash at 7, because there the slash belongs to part 2, as in
    // 199811/1205/06.
    int secondYear = 0;
    if (slash(5)) secondYear = 6;
    else if (slash(7) && L >= 13 && L != 14) secondYear = 8;
    else if (slash(9) && L == 17) secondYear = 10;
    if (secondYear) {
        std::string second;
        if (!NumberField(Piece(s, secondYear, 4), "second year", second, values)) return false;
        year += "/" + second;
    }
    values.Year = year;

    // A second year at 6 pushes part 2 to 10; otherwise part 2 follows the first year at 5.
    // 1998/1999 is 9 long and so has no part 2.
    int part2 = 0;
    if (slash(5)) part2 = L >= 10 ? 10 : 0;
    else if (L >= 6) part2 = 5;
    int part2Second = 0;
    if (part2) {
        // The first part 2 is kept as written, so 05 keeps its zero; a second one goes through
        // NumberField.
        std::string text = Piece(s, part2, 2);
        // With two years, 199812/199901 has its second part 2 at 12, and 1998/199911/12 has it at
        // 13.
        if (secondYear) {
            if (slash(7) && L > 12 && L != 14) part2Second = 12;
            else if (slash(9) && L == 17) part2Second = 14;
            else if (slash(5) && slash(12)) part2Second = 13;
            else if (slash(5) && slash(14) && L == 18) part2Second = 15;
        }
        // With one year, 199811/12 has its second part 2 at 8 and 19980531/0601 at 10.
        if (!part2Second) {
            if (slash(7) && L > 8) part2Second = 8;
            else if (slash(9) && L == 13) part2Second = 10;
        }
        if (part2Second) {
            std::string second;
            if (!NumberField(Piece(s, part2Second, 2), "second part 2", second, values)) return false;
            text += "/" + second;
        }
        values.Part2 = text;
    }

    // Take off the second values, and more than 7 left means a part 3 follows: 199811/12 leaves 9
    // - 3 = 6 and stops, 199811/1205 leaves 11 - 3 = 8. A second year at 8 costs 4 and not 5,
    // since its slash is already in the 3.
    int remaining = L;
    if (part2Second == 8 || part2Second == 12 || part2Second == 13) remaining -= 3;
    if (secondYear == 8) remaining -= 4;
    else if (secondYear == 6) remaining -= 5;
    if (remaining <= 7) return true;
    // Part 3 moves behind the second values that stand before it: it is at 14 in 199812/19990105,
    // 15 in 1998/199911/1205, 12 in 1998/19991112, 10 in 199811/1205, and otherwise at 7.
    int part3 = 0;
    if (secondYear) {
        if (slash(7) && L > 13 && L != 14) part3 = 14;
        else if (slash(5) && slash(12) && L > 14) part3 = 15;
        else if (slash(5) && L > 9) part3 = 12;
    }
    if (!part3 && part2Second == 8) part3 = 10;
    if (!part3) part3 = 7;
    std::string text;
    if (!NumberField(Piece(s, part3, 2), "part 3", text, values)) return false;
    int part3Second = 0;
    // The second part 3 comes last in the text: 19981231/19990101 has it at 16, which gives 31/1.
    if (secondYear) {
        if (slash(9) && L == 17) part3Second = 16;
        else if (slash(5) && slash(14) && L == 16) part3Second = 15;
        else if (slash(5) && slash(14) && L == 18) part3Second = 17;
        else if (slash(5) && slash(12) && slash(17)) part3Second = 18;
        else if (slash(7) && slash(16) && L == 18) part3Second = 17;
    }
    if (!part3Second && part2Second) {
        if (slash(7) && slash(12)) part3Second = 13;
        else if (slash(9) && L == 13) part3Second = 12;
    }
    // A range in part 3 alone, as in 19980512/13, gives 12/13.
    if (!part3Second && slash(9) && L == 11) part3Second = 10;
    if (part3Second) {
        std::string second;
        if (!NumberField(Piece(s, part3Second, 2), "second part 3", second, values)) return false;
        text += "/" + second;
    }
    values.Part3 = text;
    return true;
}

bool ParseSICICode(const std::string& code, TSerialCodeValues& values)
{
    // 1234-5678(199805)12:3 gives the ISSN, the chronology 199805 and the enumeration 12:3.
    // Without an opening bracket the whole text is the ISSN; without a closing one the rest is
    // chronology and there is no enumeration.
    const size_t open = code.find('(');
    values.Issn = code.substr(0, open);
    if (open == std::string::npos) return true;
    const size_t close = code.find(')', open + 1);
    const std::string chronology =
        code.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::string enumeration;
    if (close != std::string::npos) {
        const std::string rest = code.substr(close + 1);
        enumeration = rest.substr(0, rest.find_first_of("*+;<"));
    }
    if (!ParseSICIChronology(chronology, values)) return false;
    ParseSICIEnumeration(enumeration, values.Enumeration);
    return true;
}

// --- SISAC ---

namespace {

// Start:length of year, year end, part 2, part-2 end, part 3, part-3 end,
// and the total length, for the codes 900-949.
constexpr int kChronologyRows[50][13] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},        // 900
    {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},        // 901
    {1, 4, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 8},        // 902
    {1, 4, 0, 0, 5, 1, 0, 0, 0, 0, 0, 0, 5},        // 903
    {1, 4, 0, 0, 5, 1, 6, 1, 0, 0, 0, 0, 6},        // 904
    {1, 4, 0, 0, 5, 1, 6, 2, 0, 0, 0, 0, 7},        // 905
    {1, 4, 6, 4, 5, 1, 10, 1, 0, 0, 0, 0, 10},      // 906
    {1, 4, 6, 4, 5, 1, 10, 2, 0, 0, 0, 0, 11},      // 907
    {1, 4, 0, 0, 5, 1, 0, 0, 6, 1, 0, 0, 6},        // 908
    {1, 4, 0, 0, 5, 1, 0, 0, 6, 1, 7, 1, 7},        // 909
    {1, 4, 0, 0, 5, 1, 0, 0, 6, 1, 7, 2, 8},        // 910
    {1, 4, 0, 0, 5, 1, 7, 1, 6, 1, 8, 1, 8},        // 911
    {1, 4, 0, 0, 5, 1, 7, 1, 6, 1, 8, 2, 9},        // 912
    {1, 4, 0, 0, 5, 1, 7, 2, 6, 1, 9, 1, 9},        // 913
    {1, 4, 0, 0, 5, 1, 7, 2, 6, 1, 9, 2, 10},       // 914
    {1, 4, 7, 4, 5, 1, 11, 1, 6, 1, 12, 1, 12},     // 915
    {1, 4, 7, 4, 5, 1, 11, 1, 6, 1, 12, 2, 13},     // 916
    {1, 4, 7, 4, 5, 1, 11, 2, 6, 1, 13, 1, 13},     // 917
    {1, 4, 7, 4, 5, 1, 11, 2, 6, 1, 13, 2, 14},     // 918
    {1, 4, 0, 0, 5, 1, 0, 0, 6, 2, 0, 0, 7},        // 919
    {1, 4, 0, 0, 5, 1, 0, 0, 6, 2, 8, 2, 9},        // 920
    {1, 4, 0, 0, 5, 1, 8, 1, 6, 2, 9, 1, 9},        // 921
    {1, 4, 0, 0, 5, 1, 8, 1, 6, 2, 9, 2, 10},       // 922
    {1, 4, 0, 0, 5, 1, 8, 2, 6, 2, 10, 1, 10},      // 923
    {1, 4, 0, 0, 5, 1, 8, 2, 6, 2, 10, 2, 11},      // 924
    {1, 4, 8, 4, 5, 1, 12, 1, 6, 2, 13, 1, 13},     // 925
    {1, 4, 8, 4, 5, 1, 12, 1, 6, 2, 13, 2, 14},     // 926
    {1, 4, 8, 4, 5, 1, 12, 2, 6, 2, 14, 1, 14},     // 927
    {1, 4, 8, 4, 5, 1, 12, 2, 6, 2, 14, 2, 15},     // 928
    {1, 4, 0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 6},        // 929
    {1, 4, 0, 0, 5, 2, 7, 2, 0, 0, 0, 0, 8},        // 930
    {1, 4, 7, 4, 5, 2, 11, 1, 0, 0, 0, 0, 11},      // 931
    {1, 4, 7, 4, 5, 2, 11, 2, 0, 0, 0, 0, 12},      // 932
    {1, 4, 0, 0, 5, 2, 0, 0, 7, 1, 0, 0, 7},        // 933
    {1, 4, 0, 0, 5, 2, 0, 0, 7, 1, 8, 1, 8},        // 934
    {1, 4, 0, 0, 5, 2, 0, 0, 7, 1, 8, 2, 9},        // 935
    {1, 4, 0, 0, 5, 2, 8, 2, 7, 1, 10, 1, 10},      // 936
    {1, 4, 0, 0, 5, 2, 8, 2, 7, 1, 10, 2, 11},      // 937
    {1, 4, 8, 4, 5, 2, 12, 1, 7, 1, 13, 1, 13},     // 938
    {1, 4, 8, 4, 5, 2, 12, 1, 7, 1, 13, 2, 14},     // 939
    {1, 4, 8, 4, 5, 2, 12, 2, 7, 1, 14, 1, 14},     // 940
    {1, 4, 8, 4, 5, 2, 12, 2, 7, 1, 14, 2, 15},     // 941
    {1, 4, 0, 0, 5, 2, 0, 0, 7, 2, 0, 0, 8},        // 942
    {1, 4, 0, 0, 5, 2, 0, 0, 7, 2, 9, 2, 10},       // 943
    {1, 4, 0, 0, 5, 2, 9, 2, 7, 2, 11, 1, 11},      // 944
    {1, 4, 0, 0, 5, 2, 9, 2, 7, 2, 11, 2, 12},      // 945
    {1, 4, 9, 4, 5, 2, 13, 1, 7, 2, 14, 1, 14},     // 946
    {1, 4, 9, 4, 5, 2, 13, 1, 7, 2, 14, 2, 15},     // 947
    {1, 4, 9, 4, 5, 2, 13, 2, 7, 2, 15, 1, 15},     // 948
    {1, 4, 9, 4, 5, 2, 13, 2, 7, 2, 15, 2, 16},     // 949
};

// Row i has to describe code 900 + i, since SisacChronologyLayout finds a row by code - 900. A
// start of 0 marks a field the layout lacks.
std::array<TSisacChronologyLayout, 50> MakeChronologyLayouts()
{
    std::array<TSisacChronologyLayout, 50> rows{};
    for (int i = 0; i < 50; ++i) {
        const int* r = kChronologyRows[i];
        TSisacChronologyLayout& row = rows[static_cast<size_t>(i)];
        row.Code = 900 + i;
        row.Year = {r[0], r[1]};
        row.YearEnd = {r[2], r[3]};
        row.Part2 = {r[4], r[5]};
        row.Part2End = {r[6], r[7]};
        row.Part3 = {r[8], r[9]};
        row.Part3End = {r[10], r[11]};
        row.Length = r[12];
    }
    return rows;
}

// Sort rank of a level-1 symbol: none, X, Y.
int SymbolRank(int value) { return value == kSisacNone ? 0 : value == kSisacX ? 1 : 2; }

// Pairs each set of start lengths with its possible end lengths. A row's place is the number
// ParseSISACCode looks it up by, so the loops and the sort fix the meaning of codes, and the total
// has to match the 765 used there.
std::vector<TSisacEnumerationLayout> MakeEnumerationLayouts()
{
    // A level appears only when those above it do, which makes 1 + 5 * (1 + 9) = 51 sets of start
    // lengths.
    std::vector<std::array<int, 4>> firsts = {{kSisacX, 0, 0, 0}};
    for (int l2 = 1; l2 <= 5; ++l2) {
        firsts.push_back({kSisacX, l2, 0, 0});
        for (int l3 = 1; l3 <= 3; ++l3)
            for (int l4 = 0; l4 <= 2; ++l4) firsts.push_back({kSisacX, l2, l3, l4});
    }
    constexpr int kMaximum[4] = {0, 5, 3, 2};
    std::vector<TSisacEnumerationLayout> rows;
    for (const auto& first : firsts) {
        int present = 0;
        while (present < 4 && first[static_cast<size_t>(present)] != 0) ++present;
        // All zero means no range end.
        std::vector<std::array<int, 4>> seconds = {{0, 0, 0, 0}};
        // Tails from level k to the last present level; each level takes
        // its first length or one more, within the level's maximum.
        for (int k = 0; k < present; ++k) {
            // Start lengths X, 2 get no end, X or Y with 2 or 3, or 2 or 3 alone: 1 + 4 + 2 = 7
            // rows. A level 2 length of 5 is at its maximum and stays 5.
            std::vector<std::array<int, 4>> partial = {{0, 0, 0, 0}};
            for (int level = k; level < present; ++level) {
                std::vector<int> choices;
                if (level == 0) choices = {kSisacX, kSisacY};
                else {
                    choices = {first[static_cast<size_t>(level)]};
                    if (first[static_cast<size_t>(level)] + 1 <= kMaximum[level])
                        choices.push_back(first[static_cast<size_t>(level)] + 1);
                }
                std::vector<std::array<int, 4>> next;
                for (const auto& p : partial)
                    for (int c : choices) {
                        auto q = p;
                        q[static_cast<size_t>(level)] = c;
                        next.push_back(q);
                    }
                partial = std::move(next);
            }
            seconds.insert(seconds.end(), partial.begin(), partial.end());
        }
        // The tails were gathered by starting level, so they are put in length order here.
        // SymbolRank keeps that order independent of the values of the X and Y constants.
        std::sort(seconds.begin(), seconds.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(SymbolRank(a[0]), a[1], a[2], a[3]) <
                   std::make_tuple(SymbolRank(b[0]), b[1], b[2], b[3]);
        });
        for (const auto& second : seconds) {
            TSisacEnumerationLayout row;
            std::copy(first.begin(), first.end(), row.First);
            std::copy(second.begin(), second.end(), row.Second);
            rows.push_back(row);
        }
    }
    return rows;
}

// X and Y are relative: for range digit 2, X is two characters and Y three.
int Resolve(int length, int rangeDigit)
{
    if (length == kSisacX) return rangeDigit;
    if (length == kSisacY) return rangeDigit + 1;
    return length;
}

// A field's integer text; true and empty for a field the row lacks.
bool SisacNumber(const std::string& digits, TSisacField field, const char* name, std::string& out,
                 TSerialCodeValues& values)
{
    out.clear();
    if (field.Start == 0) return true;
    return NumberField(Piece(digits, field.Start, field.Length), name, out, values);
}

bool SisacPart(const std::string& digits, TSisacField field, TSisacField end, const char* name, std::string& out,
               TSerialCodeValues& values)
{
    // A range is joined with a backslash here, where SICI chronology uses a slash. A field the
    // layout lacks succeeds with empty text.
    if (!SisacNumber(digits, field, name, out, values)) return false;
    if (end.Start == 0) return true;
    std::string second;
    if (!SisacNumber(digits, end, name, second, values)) return false;
    out += "\\" + second;
    return true;
}

}  // namespace

const TSisacChronologyLayout* SisacChronologyLayout(int code)
{
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and is not the caller's to free.
    static const std::array<TSisacChronologyLayout, 50> rows = MakeChronologyLayouts();
    if (code < 900 || code > 949) return nullptr;
    return &rows[static_cast<size_t>(code - 900)];
}

const std::vector<TSisacEnumerationLayout>& SisacEnumerationLayouts()
{
    static const std::vector<TSisacEnumerationLayout> rows = MakeEnumerationLayouts();
    return rows;
}

bool ParseSISACCode(const std::string& code, TSerialCodeValues& values)
{
    values.Issn = Piece(code, 1, 4) + "-" + Piece(code, 5, 4);
    std::string formatText;
    // A format that is no number counts as 900, which ends the parse with the ISSN alone.
    const int format = CodeInteger(Piece(code, 9, 3), formatText) ? std::stoi(formatText) : 900;
    if (format <= 900) return true;
    // 950 to 999 share the layouts of 900 to 949 but carry no enumeration: 951 is read like 901
    // and returns before the enumeration format.
    const TSisacChronologyLayout* layout = SisacChronologyLayout(format >= 950 ? format - 50 : format);
    if (!layout) return true;
    const std::string chronology = Piece(code, 12, layout->Length);
    if (!SisacPart(chronology, layout->Year, layout->YearEnd, "year", values.Year, values) ||
        !SisacPart(chronology, layout->Part2, layout->Part2End, "part 2", values.Part2, values) ||
        !SisacPart(chronology, layout->Part3, layout->Part3End, "part 3", values.Part3, values))
        return false;
    if (format >= 950) return true;

    // Chronology starts at 12, after eight ISSN characters and three of format. Layout 901 is 4
    // long, so its enumeration format is at 16 to 19 and the digits start at 20.
    const int formatAt = 12 + layout->Length;
    std::string numberText;
    if (!NumberField(Piece(code, formatAt, 4), "enumeration format", numberText, values)) return false;
    const int number = std::stoi(numberText);
    // Each run of 765 numbers goes through the table again with X one longer: 3 is row 3 with X =
    // 1, 768 is row 3 with X = 2. A number out of range keeps row 1 and digit 0, so all lengths
    // are 0.
    int rangeDigit = 0, row = 1;
    if (number >= 1 && number <= 4400) {
        rangeDigit = (number - 1) / 765 + 1;
        row = number - 765 * (rangeDigit - 1);
    }
    const TSisacEnumerationLayout& lengths = SisacEnumerationLayouts()[static_cast<size_t>(row - 1)];
    const std::string digits = code.size() >= static_cast<size_t>(formatAt + 4)
                                   ? code.substr(static_cast<size_t>(formatAt + 3))
                                   : std::string();
    // All start levels come before the end levels, so at runs on through both loops. Number 3 has
    // lengths X and Y, one and two characters, so the digits 912 give 9\12 for level 1.
    int at = 1;
    std::string first[4], second[4];
    for (int level = 0; level < 4; ++level) {
        const int length = Resolve(lengths.First[level], rangeDigit);
        first[level] = Piece(digits, at, length);
        at += length;
    }
    for (int level = 0; level < 4; ++level) {
        const int length = Resolve(lengths.Second[level], rangeDigit);
        second[level] = Piece(digits, at, length);
        at += length;
    }
    // Four entries are added even when some are empty, so that their order still tells the level.
    for (int level = 0; level < 4; ++level)
        values.Enumeration.push_back(second[level].empty() ? first[level] : first[level] + "\\" + second[level]);
    return true;
}

bool ParseSerialCode(const std::string& code, TSerialCodeValues& values)
{
    // A dash anywhere selects the SICI reader; ParseSISACCode expects the ISSN without one and
    // puts it in itself.
    return code.find('-') != std::string::npos ? ParseSICICode(code, values) : ParseSISACCode(code, values);
}

}  // namespace halvex
