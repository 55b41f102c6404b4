// The issue display: enumeration (compact and expanded, general parameter
// 159), chronology with month and season names, ordinals, notes and the
// type of unit, captions out of order, fields without a pattern, the
// texts a table lacks, and the ideographic order (general parameter 141
// with a table holding "ChineseTrad").

#include "client/serials/serials_display.h"

#include <gtest/gtest.h>

#include "client/parameters/current_connection_test_util.h"
#include "client/serials/serials_pattern.h"
#include "client/serials/serials_test_support.h"
#include "client/serials/serials_translated_display.h"
#include "client/serials/serials_value.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using serials_test::Field;
using serials_test::TSubfields;
using testing_parameters::Flat;

// Captions in parentheses steer how a value is read but are not shown: "(month)" turns "03" into
// "Mar.", while "v." and "no." appear before their values.
const TSubfields kMonthly = {{'8', "1"}, {'a', "v."}, {'b', "no."}, {'i', "(year)"}, {'j', "(month)"}};

// Builds both fields, sets up a display and returns its text. The pattern's tag is the holdings
// tag less 10: 863 goes with 853, 864 with 854, 865 with 855.
std::string TagText(const TSubfields& pattern, const TSubfields& holdings, bool showTypeOfUnit = false,
                    const std::string& language = "English", int tag = 863)
{
    // Both fields are locals that live until the return, because the display gets plain pointers
    // to them.
    const auto patternField = Field(tag - 10, pattern);
    const auto holdingsField = Field(tag, holdings);
    TSerialsTagDisplay display(holdingsField.get(), false, patternField.get());
    display.SetShowTypeOfUnit(showTypeOfUnit);
    display.SetLanguage(language);
    return display.GetDisplay();
}

TEST(SerialsDisplay, OneFieldThroughItsPattern)
{
    // Ranges are expected in the expanded form, where start and end each repeat their captions. A
    // value that names no month or season, such as month 13 or season 25, shows as it stands.
    // Where $a is "(year)" the field has no enumeration, and the chronology is read from $a and
    // $b. Where $b comes after $i the captions are out of order, so the values follow the
    // pattern's order with single blanks: "v. 5 2004 no. 7".
    struct TCase {
        TSubfields Pattern, Holdings;
        const char* Text;
    } const cases[] = {
        {kMonthly, {{'a', "12"}, {'b', "3"}, {'i', "2005"}, {'j', "03"}}, "v. 12 no. 3   Mar. 2005"},
        {kMonthly, {{'a', "1"}, {'b', "1-12"}, {'i', "2005"}, {'j', "01-12"}}, "v. 1 no. 1-v. 1 no. 12   Jan.-Dec. 2005"},
        {kMonthly, {{'a', "12-13"}, {'b', "12-1"}, {'i', "2005-2006"}, {'j', "12-01"}},
         "v. 12 no. 12-v. 13 no. 1   Dec. 2005-Jan. 2006"},
        {kMonthly, {{'a', "14"}, {'b', "1/2"}, {'i', "2007"}, {'j', "01/02"}}, "v. 14 no. 1/2   Jan./Feb. 2007"},
        {kMonthly, {{'a', "12"}, {'b', "3"}, {'i', "2005"}, {'j', "03"}, {'z', "Lacks pages 10-12"}},
         "v. 12 no. 3   Mar. 2005  --Lacks pages 10-12"},
        {kMonthly, {{'a', "12"}, {'b', "3"}, {'i', "2005"}, {'j', "13"}}, "v. 12 no. 3   13 2005"},
        {kMonthly, {{'i', "2005"}, {'j', "03"}}, "Mar. 2005"},  // no values of the enumeration: no blanks before
        {{{'a', "v."}, {'i', "(year)"}, {'j', "(month)"}, {'k', "(day)"}},
         {{'a', "3"}, {'i', "2005"}, {'j', "03"}, {'k', "05"}},
         "v. 3   5 Mar. 2005"},
        {{{'a', "v."}, {'i', "(year)"}, {'j', "(month)"}, {'k', "(day)"}},
         {{'a', "3"}, {'i', "2005"}, {'j', "03"}, {'k', "0"}},
         "v. 3   Mar. 2005"},  // day 0 is its removed zero
        {{{'a', "(year)"}, {'b', "(month)"}}, {{'a', "2005"}, {'b', "03"}}, "Mar. 2005"},
        {{{'a', "v."}, {'i', "(year)"}, {'j', "(season)"}}, {{'a', "2"}, {'i', "2005"}, {'j', "21"}}, "v. 2   Spring 2005"},
        {{{'a', "v."}, {'i', "(year)"}, {'j', "(season)"}}, {{'a', "2"}, {'i', "2005"}, {'j', "25"}}, "v. 2   25 2005"},
        {{{'a', "+ed."}, {'i', "(year)"}}, {{'a', "2"}, {'i', "2005"}}, "2nd ed.   2005"},
        {{{'a', "v.+"}, {'i', "year"}}, {{'a', "2"}, {'i', "2005"}}, "v. 2nd   year 2005"},
        {{{'a', "v."}, {'g', "no."}}, {{'a', "5"}, {'g', "27"}}, "v. 5 (no. 27)"},
        {{{'a', "v."}, {'i', "(year)"}, {'m', "(season)"}}, {{'a', "5"}, {'i', "2005"}, {'m', "21-22"}},
         "v. 5   2005 (Spring-Summer)"},
        {{{'a', "v."}, {'i', "(year)"}, {'b', "no."}}, {{'a', "5"}, {'b', "7"}, {'i', "2004"}}, "v. 5 2004 no. 7"},
        {{{'a', "v."}, {'i', "(year)"}, {'j', "part"}}, {{'a', "5"}, {'i', "2004"}, {'j', "B"}}, "v. 5   2004 B"},
    };
    // The holdings are printed on a failure, since the line number alone would not tell which case
    // broke.
    for (const TCase& c : cases)
        EXPECT_EQ(TagText(c.Pattern, c.Holdings), c.Text) << serials_test::FieldText(c.Holdings);
}

TEST(SerialsDisplay, TheTypeOfUnitShowsForSupplementsAndIndexes)
{
    const TSubfields supplement = {{'8', "1"}, {'a', "no."}};
    // The type of unit stands between the number and any notes, one blank from each neighbour.
    EXPECT_EQ(TagText(supplement, {{'a', "1"}, {'o', "Index"}}, true, "English", 864), "no. 1 Index");
    // The pattern's $o stands in for the field's.
    EXPECT_EQ(TagText({{'a', "no."}, {'o', "Suppl."}}, {{'a', "1"}}, true, "English", 864), "no. 1 Suppl.");
    // Neither field has a $o, so asking for the type of unit adds nothing. Two $z are joined by a
    // blank into one note.
    const TSubfields index = {{'8', "1"}, {'a', "v."}, {'i', "(year)"}};
    EXPECT_EQ(TagText(index, {{'a', "12"}, {'i', "2005"}, {'z', "Author index"}, {'z', "Title index"}}, true, "English",
                      865),
              "v. 12   2005  --Author index Title index");

    // Notes stop at the first empty one.
    const auto holdings = Field(863, {{'z', "one"}, {'z', ""}, {'z', "three"}});
    // Notes come from the holdings field alone, so no pattern is needed here; the empty second $z
    // cuts off "three" as well.
    EXPECT_EQ(TSerialsNotesDisplay(holdings.get(), nullptr).GetNotes(), "one");
}

TEST(SerialsDisplay, AFieldWithoutPattern)
{
    // $8 and $l lie outside $a-$k, so neither "1.1" nor "x" may appear in the text.
    const auto field = Field(864, {{'8', "1.1"}, {'a', "1"}, {'b', "2"}, {'o', "Index"}, {'z', "Loose"}, {'l', "x"}});
    TSerialsPatternlessTagDisplay display(field.get());
    // The notes bring " --" with their own blank and the joining adds another, hence two blanks.
    // With a type of unit the joining blank falls before "Index" and one is left before the
    // dashes.
    EXPECT_EQ(display.GetDisplay(), "1 2  --Loose");
    // The same display is asked again after the switch, so the text has to be built on each call
    // and not kept from the first.
    display.SetShowTypeOfUnit(true);
    EXPECT_EQ(display.GetDisplay(), "1 2 Index --Loose");
}

TEST(SerialsDisplay, OrdinalsAndNames)
{
    // 11, 111 and 112 take "th" although they end in 1 or 2, while 21 and 101 take "st". "02"
    // loses its zero before the suffix is chosen, "x" is no number and stays, and "0" gives an
    // empty text.
    struct TCase {
        const char* Value;
        const char* Text;
    } const cases[] = {{"1", "1st"},     {"2", "2nd"},     {"3", "3rd"},     {"11", "11th"},   {"21", "21st"},
                       {"30", "30th"},   {"31", "31st"},   {"100", "100th"}, {"101", "101st"}, {"111", "111th"},
                       {"112", "112th"}, {"02", "2nd"},    {"x", "x"},       {"0", ""}};
    for (const TCase& c : cases) EXPECT_EQ(TSerialsOrdinalValueDisplay(c.Value, "").GetText(), c.Text) << c.Value;
    EXPECT_EQ(TranslateMonthValue("01", "English"), "Jan.");
    // A month is found with or without its leading zero: "9" here, "01" above.
    EXPECT_EQ(TranslateMonthValue("9", "English"), "Sept.");
    EXPECT_EQ(TranslateMonthValue("13", "English"), "13");
    EXPECT_EQ(TranslateSeasonValue("21", "English"), "Spring");
    EXPECT_EQ(TranslateSeasonValue("25", "English"), "25");
}

TEST(SerialsDisplay, TextsTheTableHoldsEmptyFallBackAsTheyShould)
{
    // The rows are tab-separated, and the first three leave both Native and English empty. That is
    // a different case from a row that is absent, which the last check covers.
    testing_support::TLanguageFixture fixture;
    fixture.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\n"
                 "SerialsValueStrings\tOrdinalSuffix2\tCaption\t1\t\t\n"
                 "SerialsValueStrings\tMonthName03\tCaption\t2\t\t\n"
                 "SerialsValueStrings\tSeasonName21\tCaption\t3\t\t\n"
                 "SerialsValueStrings\tMonthName04\tCaption\t4\tApr.\tApril\n");
    // The three lookups treat an empty text differently: the ordinal keeps its bare number, the
    // month falls back to its value "03", and the season gives an empty text.
    EXPECT_EQ(TSerialsOrdinalValueDisplay("2", "English").GetText(), "2");
    EXPECT_EQ(TranslateMonthValue("03", "English"), "03");
    EXPECT_EQ(TranslateSeasonValue("21", "English"), "");
    // Native and English differ in this row, which shows that the English column is the one read.
    EXPECT_EQ(TranslateMonthValue("04", "English"), "April");
    EXPECT_EQ(TranslateMonthValue("05", "English"), "May");  // no row: the module's text
}

TEST(SerialsDisplay, NamesFollowTheTableItsLanguageAndItsMode)
{
    testing_support::TLanguageFixture fixture;
    const char* const header = "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tFrench\n";
    // The three columns hold three different texts, so each expected string tells which column it
    // came from.
    fixture.Load(std::string(header) + "SerialsValueStrings\tMonthName04\tCaption\t4\tApr.\tApril\tavril\n");
    const TSubfields holdings = {{'a', "1"}, {'b', "4"}, {'i', "2005"}, {'j', "04"}};
    EXPECT_EQ(TagText(kMonthly, holdings), "v. 1 no. 4   April 2005");
    EXPECT_EQ(TagText(kMonthly, holdings, false, "French"), "v. 1 no. 4   avril 2005");
    // Without a language of its own a lookup reads the table's.
    LanguageTable().LanguageName = "French";
    // The empty language makes the lookup follow LanguageName, so the same call answers "avril"
    // and then "April" as the name changes.
    EXPECT_EQ(TranslateMonthValue("04", ""), "avril");
    LanguageTable().LanguageName = "English";
    EXPECT_EQ(TranslateMonthValue("04", ""), "April");
    // In this mode a name comes with a number before it, "4 - avril". Turning the mode on and off
    // around the same text shows that a name looked up in one mode is not reused in the other.
    LanguageTable().InContext = true;
    EXPECT_EQ(TagText(kMonthly, holdings, false, "French"), "v. 1 no. 4   4 - avril 2005");
    LanguageTable().InContext = false;
    EXPECT_EQ(TagText(kMonthly, holdings, false, "French"), "v. 1 no. 4   avril 2005");
    // A table opened again on other rows answers anew.
    fixture.Load(std::string(header) + "SerialsValueStrings\tMonthName04\tCaption\t4\tApr.\tApr\tavr.\n");
    // Both languages are asked again, since a name remembered from the first table would still
    // give "April" or "avril".
    EXPECT_EQ(TagText(kMonthly, holdings), "v. 1 no. 4   Apr 2005");
    EXPECT_EQ(TagText(kMonthly, holdings, false, "French"), "v. 1 no. 4   avr. 2005");
}

TEST(SerialsDisplay, EachFieldIsReadThroughItsPatternAsItNowStands)
{
    // Value 21 tells the patterns apart: under "(month)" it names no month and stays "21", under
    // "(season)" it is "Spring".
    const auto pattern = Field(853, kMonthly);
    const auto other = Field(853, {{'8', "1"}, {'a', "Bd."}, {'b', "Heft"}, {'i', "(year)"}, {'j', "(season)"}});
    const auto holdings = Field(863, {{'a', "12"}, {'b', "3"}, {'i', "2005"}, {'j', "21"}});
    // Makes a new display on each call, so the pattern field is read as it stands at that moment.
    // No language is set, which leaves the display's default, English.
    const auto text = [&](const TMARCTag& through) {
        TSerialsTagDisplay display(holdings.get(), false, &through);
        return display.GetDisplay();
    };
    EXPECT_EQ(text(*pattern), "v. 12 no. 3   21 2005");
    EXPECT_EQ(text(*other), "Bd. 12 Heft 3   Spring 2005");
    // Going back to the first pattern after another one shows that the captions of the pattern
    // read last are not carried over.
    EXPECT_EQ(text(*pattern), "v. 12 no. 3   21 2005");
    // The same field changed in place: its new captions count.
    pattern->SetSubfield('a', 0, "t.");
    pattern->SetSubfield('j', 0, "(season)");
    EXPECT_EQ(text(*pattern), "t. 12 no. 3   Spring 2005");
    // A display made before the change keeps what it read.
    pattern->SetSubfield('a', 0, "v.");
    // This display is made while the caption is "v.", and its text is asked for only after the
    // field says "Jg.". The new display must see "Jg." while this one still answers "v.", so a
    // pattern already read may not be altered in place.
    TSerialsTagDisplay before(holdings.get(), false, pattern.get());
    pattern->SetSubfield('a', 0, "Jg.");
    EXPECT_EQ(text(*pattern), "Jg. 12 no. 3   Spring 2005");
    EXPECT_EQ(before.GetDisplay(), "v. 12 no. 3   Spring 2005");
}

// The tests below steer general parameters through the fixture's Connected and Connection.
class SerialsDisplayParameters : public testing_parameters::TCurrentConnectionTest {};

TEST_F(SerialsDisplayParameters, GeneralParameter159ChoosesTheCompactEnumeration)
{
    // One volume with a range of numbers separates the two forms: expanded repeats the volume, "v.
    // 1 no. 1-v. 1 no. 12", compact does not, "v. 1 no. 1-12". The chronology is the same in both.
    const TSubfields holdings = {{'a', "1"}, {'b', "1-12"}, {'i', "2005"}, {'j', "01-12"}};
    Connected = false;
    EXPECT_TRUE(TExpandEnumInSerialsDisplayFlag::IsSet());
    Connected = true;
    EXPECT_TRUE(TExpandEnumInSerialsDisplayFlag::IsSet());  // absent
    EXPECT_EQ(TagText(kMonthly, holdings), "v. 1 no. 1-v. 1 no. 12   Jan.-Dec. 2005");
    Connection.General({Flat(159, 1)});
    EXPECT_FALSE(TExpandEnumInSerialsDisplayFlag::IsSet());
    EXPECT_EQ(TagText(kMonthly, holdings), "v. 1 no. 1-12   Jan.-Dec. 2005");
    Connection.General({Flat(159, 0)});
    EXPECT_TRUE(TExpandEnumInSerialsDisplayFlag::IsSet());
    // A text that is no number counts as a value other than 0, so the enumeration stays compact.
    Connection.General({Flat(159, "yes")});
    EXPECT_FALSE(TExpandEnumInSerialsDisplayFlag::IsSet());

    // The expanded display builds start and end apart: a caption with "-" stays whole.
    Connection.General({Flat(159, 0)});
    // Cutting a finished text at its first "-" would split this caption after "t."; only $b is a
    // range, and $a repeats its 2 on both sides.
    EXPECT_EQ(TagText({{'a', "t.-Bd."}, {'b', "no."}}, {{'a', "2"}, {'b', "3-4"}}), "t.-Bd. 2 no. 3-t.-Bd. 2 no. 4");
    // With no value in $a the alternative level stands alone, with no blank before its
    // parenthesis.
    EXPECT_EQ(TagText({{'a', "v."}, {'g', "no."}}, {{'g', "27"}}), "(no. 27)");
    // The main and alternative levels are expanded separately, so the parentheses hold a full
    // range of their own.
    EXPECT_EQ(TagText({{'a', "v."}, {'g', "no."}}, {{'a', "1-2"}, {'g', "1-24"}}), "v. 1-v. 2 (no. 1-no. 24)");
}

TEST_F(SerialsDisplayParameters, TheIdeographicOrderPutsTheYearFirst)
{
    testing_support::TLanguageFixture fixture;
    // The ChineseTrad column is one of the conditions for putting the year first; general
    // parameter 141 and the display's own language are the others, and the checks below vary those
    // two.
    fixture.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tChineseTrad\n"
                 "SerialsValueStrings\tMonthName01\tCaption\t1\tJan.\tJan.\t一月\n"
                 "SerialsValueStrings\tMonthName03\tCaption\t2\tMar.\tMar.\t三月\n"
                 "SerialsValueStrings\tSerialsYear\tCaption\t3\tyear\tyear\t年\n"
                 "SerialsValueStrings\tOrdinalSuffix2\tCaption\t4\tnd\tnd\t\n");
    const TSubfields pattern = {{'a', "v."}, {'i', "(year)"}, {'j', "(month)"}};
    const TSubfields holdings = {{'a', "2"}, {'i', "2005"}, {'j', "01-03"}};
    // Without general parameter 141 = 1 the order stays.
    EXPECT_EQ(TagText(pattern, holdings, false, "ChineseTrad"), "v. 2   一月-三月 2005");
    // Only the parameter changes from the check before, so the year's move ahead of the months is
    // due to it alone.
    Connection.General({Flat(141, 1)});
    EXPECT_EQ(TagText(pattern, holdings, false, "ChineseTrad"), "v. 2   2005 一月-三月");
    // A shown year caption follows its value, in traditional Chinese.
    EXPECT_EQ(TagText({{'a', "v."}, {'i', "year"}}, {{'a', "2"}, {'i', "2005"}}, false, "ChineseTrad"), "v. 2   2005 年");
    // Another language keeps the usual order.
    EXPECT_EQ(TagText(pattern, holdings, false, "English"), "v. 2   Jan.-Mar. 2005");
    // Displays given ChineseTrad or English use that language for themselves and leave the table's
    // own setting as it was.
    EXPECT_EQ(LanguageTable().LanguageName, "English");
}

}  // namespace
}  // namespace halvex
