/*
 * Checks the text helpers of TStringWizard against literal answers. Nearly all cases are rows of
 * one table, each holding a call to run and the text it must give; a single test walks the table
 * and compares. Numbers, truth values and lists are first turned into strings so that they fit the
 * same column. What a row cannot express has a test of its own below the table: a property over
 * several calls, a change to shared format settings, or a list of lines as input.
 */
#include "utilities/string_wizard.h"

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

using W = TStringWizard;

// Spells a truth value as a word, so that a row with a yes-or-no result can be compared as text
// like the others.
std::string B(bool b) {
    return b ? "true" : "false";
}
// Takes long so that int and size results alike pass through one helper; a count of 3 becomes "3".
std::string I(long n) {
    return std::to_string(n);
}
// Brackets each entry so that empty ones and the number of entries stay visible: the entries 10,
// nothing and 60 become "[10][][60]". A list with no entries gives no text at all, while a list
// holding one empty entry gives "[]".
std::string L(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "[" + l + "]";
    return out;
}

// One row of the table. The call is stored, not its result, so the helper runs inside the test,
// where a failure is reported with the row's label, and not while the program's globals are being
// set up.
struct TCase {
    const char* what;
    std::function<std::string()> run;
    std::string expected;
};

// Must stay above the table: some rows copy it as their expected text when the table is built, and
// globals of one source file are initialized from top to bottom. The lambdas can name it without a
// capture because it is a global. When adding such bytes, remember that a hex escape swallows
// every hex digit after it, so a following letter from a to f needs a new literal, as in
// "\xC3\xA9" "b".
const std::string aAcute = "a\xC3\xA9";  // "aé", three bytes

// Fields, words and positions count from 1, and 0 means none: the last slash of "a/b/c" is at 4. A
// field number out of range reads as empty text, and an edit with such a number returns the text
// unchanged. FieldCount is the number of delimiters plus one, so "a,b," has 3 fields. GetWord
// takes a run of delimiters as one, yet a leading run still puts an empty word first. The last
// argument of ReplaceText adds 1 for every match and 2 for ignoring case, so 3 does both.
const TCase Cases[] = {
    // Fields
    {"FieldCount empty", [] { return I(W::FieldCount("", ',')); }, "1"},
    {"FieldCount trailing delimiter", [] { return I(W::FieldCount("a,b,", ',')); }, "3"},
    {"GetField trailing empty", [] { return W::GetField("a,b,", ',', 3); }, ""},
    {"GetField empty middle", [] { return W::GetField("a,,c", ',', 2); }, ""},
    {"GetField 0", [] { return W::GetField("a,b", ',', 0); }, ""},
    {"GetField beyond", [] { return W::GetField("a,b", ',', 3); }, ""},
    {"GetField last", [] { return W::GetField("a,b,c", ',', 3); }, "c"},
    {"GetFieldWithDelimiter middle", [] { return W::GetFieldWithDelimiter("a,b,c", ',', 2); }, "b,"},
    {"GetFieldWithDelimiter last", [] { return W::GetFieldWithDelimiter("a,b,c", ',', 3); }, "c"},
    {"GetFieldWithDelimiter out", [] { return W::GetFieldWithDelimiter("a,b,c", ',', 4); }, ""},
    {"GetWord run", [] { return W::GetWord("a  b", ' ', 2); }, "b"},
    {"GetWord leading run 1", [] { return W::GetWord("  a b", ' ', 1); }, ""},
    {"GetWord leading run 2", [] { return W::GetWord("  a b", ' ', 2); }, "a"},
    {"GetWord trailing", [] { return W::GetWord("a b ", ' ', 3); }, ""},
    {"GetWord beyond", [] { return W::GetWord("a b ", ' ', 4); }, ""},
    {"GetFieldsFrom", [] { return W::GetFieldsFrom("a,b,c", ',', 2); }, "b,c"},
    {"GetFieldsFrom out", [] { return W::GetFieldsFrom("a,b,c", ',', 4); }, ""},
    {"GetFieldsThrough", [] { return W::GetFieldsThrough("a,b,c", ',', 2); }, "a,b"},
    {"GetFieldsThrough 0", [] { return W::GetFieldsThrough("a,b,c", ',', 0); }, ""},
    {"GetFirstField", [] { return W::GetFirstField("x|y", '|'); }, "x"},
    {"GetLastField", [] { return W::GetLastField("x|y", '|'); }, "y"},
    {"IsFieldOf exact", [] { return B(W::IsFieldOf("b", "a,b,c", ',')); }, "true"},
    {"IsFieldOf case", [] { return B(W::IsFieldOf("B", "a,b,c", ',')); }, "false"},
    {"IsFieldOf part", [] { return B(W::IsFieldOf("a", "ab,c", ',')); }, "false"},
    {"GetFieldEndingWith punct",
     [] { return W::GetFieldEndingWith("x,Smith, John.,y", ',', 3, "John"); }, " John"},
    {"GetFieldEndingWith no", [] { return W::GetFieldEndingWith("abc.", ',', 1, "x"); }, ""},
    {"GetFieldEndingWith only one",
     [] { return W::GetFieldEndingWith("ab;;", ',', 1, "ab"); }, ""},
    {"ReplaceField", [] { return W::ReplaceField("a,b,c", ',', 2, "x"); }, "a,x,c"},
    {"ReplaceField out", [] { return W::ReplaceField("a,b,c", ',', 4, "x"); }, "a,b,c"},
    {"ReplaceLastField", [] { return W::ReplaceLastField("a,b,", ',', "z"); }, "a,b,z"},
    {"InsertField before", [] { return W::InsertField("a,b", ',', 2, "x", false); }, "a,x,b"},
    {"InsertField after", [] { return W::InsertField("a,b", ',', 2, "x", true); }, "a,b,x"},
    {"InsertField fills empty", [] { return W::InsertField("a,,c", ',', 2, "x", false); }, "a,x,c"},
    {"InsertField empty value", [] { return W::InsertField("a,b", ',', 1, "", false); }, "a,b"},
    {"InsertField out", [] { return W::InsertField("a,b", ',', 3, "x", false); }, "a,b"},
    {"MoveField 3 to 1", [] { return W::MoveField("a,b,c", ',', 1, 3); }, "c,a,b"},
    {"MoveField 1 to 3", [] { return W::MoveField("a,b,c", ',', 3, 1); }, "b,c,a"},
    {"MoveField out", [] { return W::MoveField("a,b,c", ',', 4, 1); }, "a,b,c"},
    {"DeleteField middle", [] { return W::DeleteField("a,b,c", ',', 2); }, "a,c"},
    {"DeleteField last", [] { return W::DeleteField("a,b,c", ',', 3); }, "a,b"},
    {"DeleteField first", [] { return W::DeleteField("a,b,c", ',', 1); }, "b,c"},
    {"DeleteField out", [] { return W::DeleteField("a,b,c", ',', 4); }, "a,b,c"},
    {"DeleteField only", [] { return W::DeleteField("abc", ',', 1); }, ""},
    // Characters, counts and tests
    {"CountDigits", [] { return I(W::CountDigits("a1b22")); }, "3"},
    {"CountChar", [] { return I(W::CountChar("a,b,", ',')); }, "2"},
    {"ContainsChar", [] { return B(W::ContainsChar("abc", 'd')); }, "false"},
    {"LastCharPos", [] { return I(W::LastCharPos("a/b/c", '/')); }, "4"},
    {"LastCharPos none", [] { return I(W::LastCharPos("abc", '/')); }, "0"},
    {"CountOccurrences non-overlapping", [] { return I(W::CountOccurrences("aa", "aaaa")); }, "2"},
    {"CountOccurrences odd", [] { return I(W::CountOccurrences("aa", "aaa")); }, "1"},
    {"CountOccurrences empty", [] { return I(W::CountOccurrences("", "abc")); }, "0"},
    {"SubstringAt empty", [] { return B(W::SubstringAt("", "abc", 1)); }, "false"},
    {"SubstringAt hit", [] { return B(W::SubstringAt("bc", "abc", 2)); }, "true"},
    {"SubstringAt too long", [] { return B(W::SubstringAt("bcd", "abc", 2)); }, "false"},
    {"SubstringAt beyond", [] { return B(W::SubstringAt("c", "abc", 4)); }, "false"},
    {"IsNumeric empty", [] { return B(W::IsNumeric("")); }, "true"},
    {"IsNumeric 12a", [] { return B(W::IsNumeric("12a")); }, "false"},
    {"IsAlphabetic empty", [] { return B(W::IsAlphabetic("")); }, "true"},
    {"IsAlphabetic non-ASCII", [] { return B(W::IsAlphabetic("\xC3\xA9")); }, "false"},
    {"IsLetterOrDigit", [] { return B(W::IsLetterOrDigit('_')); }, "false"},
    {"ExtractFirstNumber", [] { return W::ExtractFirstNumber("v12 no 345"); }, "12"},
    {"ExtractLastNumber", [] { return W::ExtractLastNumber("v12 no 345."); }, "345"},
    {"ExtractFirstNumber none", [] { return W::ExtractFirstNumber("abc"); }, ""},
    {"KeepNumberChars", [] { return W::KeepNumberChars("$1,234.50 USD"); }, "1234.50"},
    {"RemoveChar", [] { return W::RemoveChar("a-b-c", '-'); }, "abc"},
    {"ExtractAfterDelimiter count 0", [] { return W::ExtractAfterDelimiter("ab:cd;ef", 0, ';', ':'); }, "ab:cd"},
    {"ExtractAfterDelimiter count 1", [] { return W::ExtractAfterDelimiter("ab:cd:x;ef", 1, ';', ':'); }, "cd:x"},
    {"ExtractAfterDelimiter too few", [] { return W::ExtractAfterDelimiter("ab:cd", 2, ';', ':'); }, ""},
    // Whitespace, trimming and lists
    {"TrimSpaces keeps tab", [] { return W::TrimSpaces("\t a  "); }, "\t a"},
    {"TrimSpaces blanks", [] { return W::TrimSpaces("   "); }, ""},
    {"CollapseWhitespace", [] { return W::CollapseWhitespace("\r\n a \t b  "); }, " a b "},
    {"LineBreaksToSpaces", [] { return W::LineBreaksToSpaces("a\r\nb"); }, "a  b"},
    {"TrimTrailingPunctuation", [] { return W::TrimTrailingPunctuation("abc ;  "); }, "abc "},
    {"TrimTrailingPunctuation hyphen", [] { return W::TrimTrailingPunctuation("abc-"); }, "abc-"},
    {"TrimTrailingPunctuation one only", [] { return W::TrimTrailingPunctuation("abc./\r\n"); }, "abc."},
    {"StripUTF8BOM", [] { return W::StripUTF8BOM("\xEF\xBB\xBFx"); }, "x"},
    {"StripUTF8BOM none", [] { return W::StripUTF8BOM("\xEF\xBBx"); }, "\xEF\xBBx"},
    {"CreateWhitespaceList", [] { return L(W::CreateWhitespaceList()); }, "[\r][\n][\t][ ]"},
    {"CreatePunctuationList",
     [] { return L(W::CreatePunctuationList()); },
     "[`][~][!][@][#][$][%][^][&][*][(][)][_][-][+][=][{][}][[][]][:][;][\"]['][<][>][,][.][?][/][|][\\]"},
    {"WrapText fits", [] { return L(W::WrapText("aaa bbb ccc", 7)); }, "[aaa bbb][ccc]"},
    {"WrapText long word", [] { return L(W::WrapText("aaaaaaaaa bb", 5)); }, "[aaaaaaaaa][bb]"},
    {"WrapText keeps blank runs", [] { return L(W::WrapText("a  b", 10)); }, "[a  b]"},
    {"WrapText empty", [] { return L(W::WrapText("", 10)); }, ""},
    {"PadLeft", [] { return W::PadLeft("7", 3, '0'); }, "007"},
    {"PadLeft long", [] { return W::PadLeft("1234", 3, '0'); }, "1234"},
    {"ReplaceText all nocase", [] { return W::ReplaceText("aXbxc", "x", "-", 3); }, "a-b-c"},
    {"ReplaceText all", [] { return W::ReplaceText("aXbxc", "x", "-", 1); }, "aXb-c"},
    {"ReplaceText first nocase", [] { return W::ReplaceText("aXbxc", "x", "-", 2); }, "a-bxc"},
    {"ReplaceText empty old", [] { return W::ReplaceText("abc", "", "-", 3); }, "abc"},
    {"ReplaceText keeps source case", [] { return W::ReplaceText("ABab", "b", "", 3); }, "Aa"},
    {"ReplaceText nocase non-ASCII",
     [] { return W::ReplaceText("\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", 3); }, "ete"},
    {"ReplaceText no rescan", [] { return W::ReplaceText("aaa", "a", "aa", 1); }, "aaaaaa"},
    // UTF-8 characters
    {"UTF8SequenceLength", [] { return I(W::UTF8SequenceLength(0xC3)) + I(W::UTF8SequenceLength(0xE2)) + I(W::UTF8SequenceLength(0xF8)) + I(W::UTF8SequenceLength(0xF9)) + I(W::UTF8SequenceLength(0x80)); }, "23411"},
    {"FirstCharLength empty", [] { return I(W::FirstCharLength("")); }, "0"},
    {"FirstCharLength truncated", [] { return I(W::FirstCharLength("\xE2\x82")); }, "1"},
    {"UTF8CharCount", [] { return I(W::UTF8CharCount(aAcute)); }, "2"},
    {"UTF8CharCount truncated", [] { return I(W::UTF8CharCount("a\xE2\x82")); }, "2"},
    {"UTF8CharIndex 2", [] { return I(W::UTF8CharIndex("\xC3\xA9" "b", 2)); }, "3"},
    {"UTF8CharIndex 1", [] { return I(W::UTF8CharIndex("abc", 1)); }, "1"},
    {"UTF8LeftChars ellipsis", [] { return W::UTF8LeftChars(aAcute, 1, true); }, "a..."},
    {"UTF8LeftChars all", [] { return W::UTF8LeftChars(aAcute, 5, true); }, aAcute},
    {"UTF8LeftBytes", [] { return W::UTF8LeftBytes(aAcute, 2); }, "a"},
    {"UTF8LeftBytes all", [] { return W::UTF8LeftBytes(aAcute, 3); }, aAcute},
    {"UTF8CopyTo", [] { return W::UTF8CopyTo(aAcute, 2); }, aAcute},
    {"UTF8CopyTo too many", [] { return W::UTF8CopyTo(aAcute, 3); }, ""},
    {"UTF8RestAfter", [] { return W::UTF8RestAfter(aAcute, 1); }, "\xC3\xA9"},
    {"UTF8RestAfter 0", [] { return W::UTF8RestAfter(aAcute, 0); }, ""},
    {"UTF8RestAfter truncated", [] { return W::UTF8RestAfter("\xE2\x82", 1); }, ""},
    // Encoding, dates and measures
    {"URLEncode", [] { return W::URLEncode("a b1"); }, "a+b%31"},
    {"URLEncode tilde", [] { return W::URLEncode("~"); }, "%7e"},
    {"URLEncode kept", [] { return W::URLEncode("*-._@Zz"); }, "*-._@Zz"},
    {"URLEncode high byte", [] { return W::URLEncode("\xC3\xA9"); }, "%c3%a9"},
    {"URLEncode stops at NUL", [] { return W::URLEncode(std::string("a\0b", 3)); }, "a"},
    {"GetQuarter October", [] { return W::GetQuarter(EncodeDate(2024, 10, 1)); }, "4"},
    {"GetQuarter March", [] { return W::GetQuarter(EncodeDate(2024, 3, 31)); }, "1"},
    {"MonthName 0", [] { return W::MonthName(0); }, ""},
    {"MonthName 13", [] { return W::MonthName(13); }, ""},
    {"MonthName 9", [] { return W::MonthName(9); }, "September"},
    {"GetCharWidthPadding", [] { return I(W::GetCharWidthPadding(7)); }, "15"},
};

// Runs the rows in table order. A row that needs special global state does not belong in the
// table, since nothing is set up or put back between rows.
TEST(StringWizard, EdgeCases) {
    // EXPECT and not ASSERT, so one failing row does not hide those after it. The label is added
    // to the message because the line number is the same for every row.
    for (const TCase& c : Cases) EXPECT_EQ(c.run(), c.expected) << c.what;
}

// Checks that cutting a string into fields loses nothing: each piece keeps the delimiter that ends
// it, so the pieces joined in order must give the string again.
TEST(StringWizard, FieldWalkRebuildsString) {
    // Has a delimiter at the start, two in a row and one at the end, the places where a field is
    // empty. The blank is there as ordinary text. Four commas make five fields.
    const std::string s = ",a,,b c,";
    std::string rebuilt;
    // Runs from 1 up to and including the count. The pieces are ",", "a,", ",", "b c," and an
    // empty fifth, which has neither text nor a delimiter after it.
    for (int i = 1; i <= W::FieldCount(s, ','); ++i)
        rebuilt += W::GetFieldWithDelimiter(s, ',', i);
    // A piece that dropped its delimiter, or a last field given one it never had, would show here
    // as a difference in length.
    EXPECT_EQ(rebuilt, s);
}

// The one separator that KeepNumberChars keeps comes from the current format settings. With a
// comma set there, the point in "1.234,50 EUR" is dropped as a grouping mark and the comma stays.
TEST(StringWizard, KeepNumberCharsFollowsLocaleSeparator) {
    // Kept aside because the settings are shared with the other tests: the table's row for
    // "$1,234.50 USD" expects the point to be the decimal separator.
    TFormatSettings saved = FormatSettings();
    // Starts from the current settings so that only the decimal separator differs during this
    // test.
    TFormatSettings de = saved;
    de.DecimalSeparator = ',';
    SetFormatSettings(de);
    // Has to be an EXPECT: an ASSERT would leave the test on failure and skip the line that puts
    // the settings back.
    EXPECT_EQ(W::KeepNumberChars("1.234,50 EUR"), "1234,50");
    SetFormatSettings(saved);
}

// In this pattern mm is the month and nn the minutes. Each part is filled to its width with zeros
// and the hour runs to 24, so 9 February 2024, 14:05:07 gives 2024 02 09 14 05 07 without gaps.
TEST(StringWizard, FormatDateTimeUTF8UsesSystemLetters) {
    // Month, day, hour, minute and second all differ, so two parts swapped by the formatter cannot
    // give the expected text by chance. Four of them are below 10 and show the leading zero.
    const TDateTime t = EncodeDateTime(2024, 2, 9, 14, 5, 7, 0);
    EXPECT_EQ(W::FormatDateTimeUTF8("yyyymmddhhnnss", t), "20240209140507");
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// A comma or a run of blanks ends an entry, and blanks around a comma count as part of it, so "
// 10 ,  60  " has two entries. Two commas in a row, or one at the end, make an empty entry, but
// blanks alone make none. Inside quotes, commas and blanks are plain text and a doubled quote
// stands for one.
TEST(StringWizard, CommaTextSplitsAtCommasAndBlanksAndKeepsQuotedEntriesWhole) {
    // Entries holds the bracketed form made by L, so an expected value with no text means a list
    // without entries, not one empty entry.
    struct {
        const char* Text;
        const char* Entries;
    } cases[] = {
        {"0,60", "[0][60]"},
        {"  10 ,  60  ", "[10][60]"},
        {"10 60", "[10][60]"},
        {"10,,60", "[10][][60]"},
        {"10,60,", "[10][60][]"},
        {"\"a, b\",5", "[a, b][5]"},
        {"\"say \"\"hi\"\"\"", "[say \"hi\"]"},
        {"", ""},
        {"   ", ""},
        {"7", "[7]"},
    };
    // The input itself serves as the label of a failing case; the remaining cases still run.
    for (const auto& c : cases) EXPECT_EQ(L(W::SplitCommaText(c.Text)), c.Entries) << c.Text;
}

// A line is cut at its first equals sign. The part before it must match the whole name, ignoring
// case, and the rest is the value, further equals signs included.
TEST(StringWizard, ValueOfNameIgnoresCaseAndTakesTheFirstLine) {
    // One line without an equals sign, two whose names differ only in case, and one whose name is
    // empty.
    const std::vector<std::string> lines = {"Note", "PONote=first=with equals", "ponote=second", "=empty name"};
    // The second and third lines both match in any case; the earlier one wins, and its value keeps
    // the second equals sign.
    EXPECT_EQ(W::ValueOfName(lines, "PONOTE"), "first=with equals");
    // The first line reads the same as the name but has no equals sign, so it holds no value to
    // return.
    EXPECT_EQ(W::ValueOfName(lines, "Note"), "");
    // The beginning of a name is not enough for a match.
    EXPECT_EQ(W::ValueOfName(lines, "PONot"), "");
    // The line that starts with an equals sign is found by an empty name. The line "Note", which
    // has no equals sign, is not taken for one with an empty name.
    EXPECT_EQ(W::ValueOfName(lines, ""), "empty name");
}

}  // namespace
}  // namespace halvex
