// Publication patterns: captions with their marks, levels read while their
// codes follow each other, the chronology by its words, frequency,
// calendar change and regularity, the regularity's wrapping iterator, and
// writing the model back into an 853 that reads back to the same model.

#include "client/serials/serials_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "client/serials/serials_pattern_tag_visitor.h"
#include "client/serials/serials_test_support.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using serials_test::Field;
using serials_test::Subfields;
using serials_test::TSubfields;

// Uses a new visitor per call, because a visitor's code letters run on and its field is moved out
// by GetTag.
std::unique_ptr<TMARCTag> Written(const TSerialsPattern& pattern)
{
    TSerialsPatternTagVisitor visitor;
    pattern.Accept(visitor);
    return visitor.GetTag();
}

// Reads the subfields as an 853, writes the model back and returns the new field's subfields as
// text, such as "$a v. $b no.".
std::string RoundTrip(const TSubfields& subfields)
{
    const auto field = Field(853, subfields);
    return Subfields(*Written(TSerialsPattern(field.get())));
}

// The marks come off in a fixed order. "+(ed.)" loses its leading "+", then the "(" marks it
// hidden and the text is cut at ")", leaving "ed.". In "(year) x" the same cut also drops the "
// x". Ordinal holds the numbers of TKind: 0 none, 1 leading, 2 trailing.
TEST(SerialsPattern, CaptionsLoseTheirMarks)
{
    struct TCase {
        const char* Text;
        const char* Caption;
        bool Displayed;
        int Ordinal;
    } const cases[] = {
        {"(year)", "year", false, 0}, {"+ed.", "ed.", true, 1},    {"v.+", "v.", true, 2},
        {"+(ed.)", "ed.", false, 1},  {"(v.+)", "v.", false, 2},   {"+ no. ", "no.", true, 1},
        {"(year) x", "year", false, 0}, {"", "", true, 0},
    };
    for (const TCase& c : cases) {
        const TSerialsPatternLevel level(c.Text);
        EXPECT_EQ(level.GetCaption(), c.Caption) << c.Text;
        EXPECT_EQ(level.GetDisplayCaption(), c.Displayed) << c.Text;
        EXPECT_EQ(level.GetOrdinal().GetKind(), c.Ordinal) << c.Text;
    }
    // Translated, the four chronology words are the module's texts.
    EXPECT_EQ(TSerialsPatternLevel("(month)").GetCaption(true), "month");
    // "mo" is not one of the four translated words, so it comes back as it is, even with
    // translation on.
    EXPECT_EQ(TSerialsPatternLevel("mo").GetCaption(true), "mo");
}

// Written often differs from Read, because the model keeps less than the field and the writer has
// one form for it. Lists are joined with ", ", captions of a pattern without enumeration move from
// $a and $b to $i and $j, and $8, $o and a second $y are dropped.
TEST(SerialsPattern, FieldsWriteBackAsTheyWereRead)
{
    struct TCase {
        TSubfields Read;
        const char* Written;
    } const cases[] = {
        {{{'a', "v."}, {'i', "(year)"}}, "$a v. $i (year)"},
        {{{'a', "+ed."}}, "$a +ed."},
        {{{'a', "v.+"}, {'b', "no."}}, "$a v.+ $b no."},
        {{{'a', "+(ed.)"}, {'b', "(v.+)"}}, "$a +(ed.) $b (v.+)"},
        {{{'a', "v."}, {'u', "12"}, {'v', "r"}, {'b', "no."}}, "$a v. $u 12 $v r $b no."},
        {{{'a', "v."}, {'u', "4"}, {'v', "c"}, {'g', "no."}, {'u', "52"}, {'v', "c"}, {'h', "pt."}},
         "$a v. $u 4 $v c $g no. $u 52 $v c $h pt."},
        {{{'a', "v."}, {'u', "var"}, {'v', "c"}}, "$a v."},        // no number: not written back
        {{{'a', "v."}, {'c', "no."}, {'d', "pt."}}, "$a v."},       // only while the codes follow each other
        {{{'a', "(year)"}, {'b', "(month)"}, {'w', "m"}}, "$i (year) $j (month) $w m"},
        {{{'a', "v."}, {'i', "(year)"}, {'j', "(season)"}, {'m', "(month)"}}, "$a v. $i (year) $j (season) $m (month)"},
        {{{'a', "v."}, {'i', "(year)"}, {'j', "(week)"}}, "$a v. $i (year)"},  // weeks are not written
        {{{'a', "no."}, {'i', "(year)"}, {'w', "24"}}, "$a no. $i (year) $w 24"},
        {{{'a', "v."}, {'y', "pm01,02,03"}}, "$a v. $y pm01, 02, 03"},
        {{{'a', "v."}, {'y', "pm01, 02, 03"}}, "$a v. $y pm01, 02, 03"},
        {{{'a', "v."}, {'y', "om06,07"}}, "$a v. $y om06, 07"},
        {{{'a', "v."}, {'y', "pd0115"}}, "$a v. $y pd0115"},
        {{{'a', "v."}, {'y', "pw05"}}, "$a v. $y pw05"},
        {{{'a', "v."}, {'y', "pw010203"}}, "$a v. $y pw010203"},
        {{{'a', "v."}, {'y', "ps21,23"}}, "$a v. $y ps21, 23"},
        {{{'a', "v."}, {'y', "pdmo,we"}}, "$a v. $y pdmo, we"},  // letter codes as they stand
        {{{'a', "v."}, {'x', "0101, 21, 06"}}, "$a v. $x 0101, 21, 06"},
        {{{'a', "v."}, {'x', "0101,x"}}, "$a v. $x 0101"},
        {{{'8', "1"}, {'a', "v."}, {'o', "note"}, {'y', "pm01"}, {'y', "pm02"}}, "$a v. $y pm01"},
    };
    for (const TCase& c : cases) EXPECT_EQ(RoundTrip(c.Read), c.Written) << serials_test::FieldText(c.Read);
}

TEST(SerialsPattern, LevelsUnitsAndOutOfRangeIndexes)
{
    // The second level has a $v directly after its caption and no $u between them, which is the
    // case the continuity check below depends on.
    const auto field = Field(853, {{'a', "v."}, {'u', "12"}, {'v', "r"}, {'b', "no."}, {'v', "c"}});
    const TSerialsPattern pattern(field.get());
    const TSerialsEnumPattern& levels = pattern.GetEnumPattern();
    ASSERT_NE(levels.GetEnum(1), nullptr);
    EXPECT_EQ(levels.GetEnum(1)->GetUnitsPerNextLevel(), 12);
    EXPECT_FALSE(levels.GetEnum(1)->IsContinuous());
    EXPECT_EQ(levels.GetEnum(2)->GetCaption(), "no.");
    EXPECT_FALSE(levels.GetEnum(2)->IsContinuous());  // $v only two places after the caption counts
    // The field has captions in $a and $b only; a valid index without a level gives nullptr, not
    // an exception.
    EXPECT_EQ(levels.GetEnum(3), nullptr);
    EXPECT_EQ(pattern.GetChronoPattern().GetFrequency(), nullptr);
    try {
        // Written as try and catch because the message is compared as well, which EXPECT_THROW
        // would not do. ADD_FAILURE runs only if nothing was thrown.
        levels.GetAltEnum(3);
        ADD_FAILURE();
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "TSerialsPattern.GetAltEnum: Index Out Of Range");
    }
    TSerialsEnumPattern empty;
    // 7 is the first index past the six levels. It is refused even though the value is nullptr.
    EXPECT_THROW(empty.SetEnum(7, nullptr), ERangeError);

    // The frequency keeps its whole text; its code is the first character.
    const TSerialsPattern frequent(Field(853, {{'a', "no."}, {'w', "24"}}).get());
    // The field was a temporary and is already gone here, so the frequency has to live in the
    // pattern's own copy of the text.
    ASSERT_NE(frequent.GetChronoPattern().GetFrequency(), nullptr);
    EXPECT_EQ(frequent.GetChronoPattern().GetFrequency()->GetText(), "24");
    EXPECT_EQ(frequent.GetChronoPattern().GetFrequency()->GetCode(), '2');
}

// The letter and the number of digits together decide what a value means. After "d", 0115 is month
// 01 and day 15, while 15 is a day alone. After "w", 05 is a month, 0203 is week 02 and day 03,
// and 010203 is all three. An unknown letter as in "px01" still yields one value, with its parts
// empty, whereas an empty text yields no value at all.
TEST(SerialsPattern, RegularityAndCalendarChangeValues)
{
    struct TCase {
        const char* Text;
        bool Omitted;
        int Code;
        const char* Values;  // season/month/week/day per value
    } const cases[] = {
        {"pm01,02,03", false, TSerialsRegularity::rcMonth, "/01//;/02//;/03//;"},
        {"om06,07", true, TSerialsRegularity::rcMonth, "/06//;/07//;"},
        {"pd0115", false, TSerialsRegularity::rcDay, "/01//15;"},
        {"pd15", false, TSerialsRegularity::rcDay, "///15;"},
        {"pw05", false, TSerialsRegularity::rcWeek, "/05//;"},
        {"pw0203", false, TSerialsRegularity::rcWeek, "//02/03;"},
        {"pw010203", false, TSerialsRegularity::rcWeek, "/01/02/03;"},
        {"ps 21, 24", false, TSerialsRegularity::rcSeason, "21///;24///;"},
        {"px01", false, TSerialsRegularity::rcNone, "///;"},
        {"", false, TSerialsRegularity::rcNone, ""},
    };
    for (const TCase& c : cases) {
        const auto regularity = TSerialsRegularity::CreateFromText(c.Text);
        EXPECT_EQ(regularity->IsOmitted(), c.Omitted) << c.Text;
        EXPECT_EQ(regularity->GetChronologyCode(), c.Code) << c.Text;
        // Joins the values into one string, each closed by ";", so that a wrong count shows up as
        // well as a wrong part: one empty value reads "///;", none reads "".
        std::string values;
        for (int i = 0; i < regularity->GetCount(); ++i) {
            const TSerialsRegularityValue& v = regularity->GetValue(i);
            values += v.Season + "/" + v.Month + "/" + v.Week + "/" + v.Day + ";";
        }
        EXPECT_EQ(values, c.Values) << c.Text;
    }

    // The comma, the blanks and the "x" all separate values here, leaving 0101, 21, 06 and 123.
    // Four digits are a month and a day; of the two-digit values 06 is a month and 21 falls under
    // Other; three digits are not recognised but still count as a value.
    const auto change = TSerialsCalendarChange::CreateFromText("0101, 21,06 x 123");
    ASSERT_EQ(change->GetCount(), 4);
    EXPECT_EQ(change->GetValue(0).Kind, TSerialsCalendarChangeValue::ccMonthDay);
    EXPECT_EQ(change->GetValue(0).Month + change->GetValue(0).Day, "0101");
    EXPECT_EQ(change->GetValue(1).Kind, TSerialsCalendarChangeValue::ccOther);
    EXPECT_EQ(change->GetValue(1).Other, "21");
    EXPECT_EQ(change->GetValue(2).Kind, TSerialsCalendarChangeValue::ccMonth);
    EXPECT_EQ(change->GetValue(2).Month, "06");
    EXPECT_EQ(change->GetValue(3).Kind, TSerialsCalendarChangeValue::ccUnrecognised);
    change->First();
    // Compares addresses, so the cursor has to return the stored value itself, not a copy of it.
    EXPECT_EQ(change->CurrentValue(), &change->GetValue(0));
}

// With two values the iterator moves through a cycle of three positions: 01, 02, done, then 01
// again. Next at the done position is thus a valid step that starts over.
TEST(SerialsPattern, TheRegularityIteratorWrapsAfterOneDonePosition)
{
    const auto regularity = TSerialsRegularity::CreateFromText("pm01,02");
    const auto iterator = regularity->GetIterator();
    iterator->First();
    ASSERT_NE(iterator->CurrentValue(), nullptr);
    EXPECT_EQ(iterator->CurrentValue()->Month, "01");
    iterator->Next();
    EXPECT_EQ(iterator->CurrentValue()->Month, "02");
    iterator->Next();
    EXPECT_TRUE(iterator->IsDone());
    // At the done position CurrentValue is nullptr, so callers must test before using it.
    EXPECT_EQ(iterator->CurrentValue(), nullptr);
    iterator->Next();
    ASSERT_NE(iterator->CurrentValue(), nullptr);
    EXPECT_EQ(iterator->CurrentValue()->Month, "01");
    iterator->First();
    // The done position passed on the way does not make Skip return true; the iterator ends on a
    // value.
    EXPECT_FALSE(iterator->Skip(4));  // 02, done, 01, 02
    EXPECT_EQ(iterator->CurrentValue()->Month, "02");

    const auto none = TSerialsRegularity::CreateFromText("");
    const auto empty = none->GetIterator();
    // Without values the done position is the only one, so Next stays there.
    empty->Next();
    EXPECT_TRUE(empty->IsDone());
}

// --- every pattern the visitor writes reads back to the same model

std::string Describe(const TSerialsPatternLevel* level)
{
    // "-" stands for a missing level and differs from a level that exists without a caption, which
    // prints "|1|0|0|0". A displayed "v." with 12 units, not continuous, prints "v.|1|0|12|0".
    if (!level) return "-";
    std::ostringstream text;
    text << level->GetCaption() << "|" << level->GetDisplayCaption() << "|" << level->GetOrdinal().GetKind() << "|"
         << level->GetUnitsPerNextLevel() << "|" << level->IsContinuous();
    return text.str();
}

// Puts the whole model into one string, so that two patterns can be compared with a single check
// and a mismatch shows where they differ. A property added to the model is covered by the
// round-trip test only once it is printed here.
std::string Describe(const TSerialsPattern& pattern)
{
    std::ostringstream text;
    // The indexes start at 1 and the loops stop at 6 and 2, the last ones that do not throw.
    for (int i = 1; i <= 6; ++i) text << "e" << i << "=" << Describe(pattern.GetEnumPattern().GetEnum(i)) << ";";
    for (int i = 1; i <= 2; ++i) text << "g" << i << "=" << Describe(pattern.GetEnumPattern().GetAltEnum(i)) << ";";
    const TSerialsChronoPattern& chronology = pattern.GetChronoPattern();
    for (const TSerialsPatternLevel* level : {&chronology.GetYearLevel(), &chronology.GetSeasonLevel(),
                                              &chronology.GetMonthLevel(), &chronology.GetDayLevel(),
                                              &chronology.GetWeekLevel(), &chronology.GetAltLevel()})
        text << "c=" << Describe(level) << ";";
    text << "w=" << (chronology.GetFrequency() ? chronology.GetFrequency()->GetText() : "-") << ";x=";
    const TSerialsCalendarChange& change = chronology.GetCalendarChange();
    for (int i = 0; i < change.GetCount(); ++i)
        text << change.GetValue(i).Kind << ":" << change.GetValue(i).Month << "/" << change.GetValue(i).Day << "/"
             << change.GetValue(i).Other << ",";
    const TSerialsRegularity& regularity = chronology.GetRegularity();
    text << ";y=" << regularity.IsOmitted() << regularity.GetChronologyCode() << ":";
    for (int i = 0; i < regularity.GetCount(); ++i) {
        const TSerialsRegularityValue& v = regularity.GetValue(i);
        text << v.Season << "/" << v.Month << "/" << v.Week << "/" << v.Day << ",";
    }
    return text.str();
}

// Makes random patterns limited to what a field 853 can carry and the reader can take back. Levels
// have no gaps between them, continuity is set only with units, and the week level keeps no
// caption because the writer leaves it out. Loosening one of these limits makes the round trip
// fail on a difference that the format cannot store.
class TPatternGenerator {
public:
    // The same seed gives the same patterns again, though another standard library may draw
    // different ones, since the standard does not fix the algorithm of uniform_int_distribution.
    explicit TPatternGenerator(unsigned seed) : random_(seed) {}

    std::unique_ptr<TSerialsPattern> Next()
    {
        auto pattern = std::make_unique<TSerialsPattern>();
        TSerialsEnumPattern& enumeration = pattern->GetEnumPattern();
        TSerialsChronoPattern& chronology = pattern->GetChronoPattern();
        // Gives 0 to 6 levels, filled from 1 upwards, because a gap would end the reading early.
        const int levels = Pick(7);
        for (int i = 1; i <= levels; ++i) enumeration.SetEnum(i, EnumLevel());
        // Without enumeration the reader builds no alternative levels and takes $g as the
        // alternative chronology, so none are made.
        const int alternatives = levels ? Pick(3) : 0;
        for (int i = 1; i <= alternatives; ++i) enumeration.SetAltEnum(i, EnumLevel());
        bool chronologyLevels = false;
        // Half of the calls return a level without a caption rather than a null pointer, since the
        // pattern's getters dereference the level. Only a level with a caption sets the flag.
        const auto chronologyLevel = [&](std::initializer_list<const char*> words) {
            if (Pick(2) == 0) return std::make_unique<TSerialsPatternLevel>();
            chronologyLevels = true;
            std::string word = *(words.begin() + Pick(static_cast<int>(words.size())));
            return std::make_unique<TSerialsPatternLevel>(Pick(2) ? "(" + word + ")" : word);
        };
        // Each list holds words the reader assigns to that same level. As the level is found by
        // its word, "mo" among the year words would come back as a month.
        chronology.SetYearLevel(chronologyLevel({"year", "yr", "Year"}));
        chronology.SetSeasonLevel(chronologyLevel({"season", "qtr", "quarter"}));
        chronology.SetMonthLevel(chronologyLevel({"month", "mo"}));
        chronology.SetDayLevel(chronologyLevel({"day", "dy"}));
        // Only a pattern with enumeration or chronology levels keeps its $m.
        if ((levels || chronologyLevels) && Pick(3) == 0) chronology.SetAltLevel(EnumLevel(false));
        if (Pick(2)) {
            static const char* const kFrequencies[] = {"a", "b", "m", "q", "w", "d", "24", "52", "x"};
            // The argument of Pick has to match the length of the table, here nine; the same goes
            // for the other tables in this class.
            chronology.SetFrequency(std::make_unique<TSerialsIncrementValue>(kFrequencies[Pick(9)]));
        }
        for (int i = Pick(4); i > 0; --i) {
            static const char* const kChanges[] = {"01", "06", "12", "21", "24", "31", "0101", "0715"};
            // Uses two or four digits only. A three-digit value would be unrecognised, and the
            // writer has no text for that kind.
            chronology.GetCalendarChange().Add(std::make_unique<TSerialsCalendarChangeValue>(kChanges[Pick(8)]));
        }
        // With a count of 0 the regularity is left untouched: no $y is written then, so an omitted
        // flag or a code set here would be lost on reading.
        if (const int count = Pick(4)) {
            TSerialsRegularity& regularity = chronology.GetRegularity();
            regularity.SetOmitted(Pick(2) == 1);
            static const char kLetters[] = {'d', 'm', 's', 'w'};
            const char letter = kLetters[Pick(4)];
            // The codes 1 to 4 stand for d, m, s and w in that order. The code has to agree with
            // the letter given to the values below, because the writer derives the letter in $y
            // from the code, and the reader splits the digits by that letter.
            regularity.SetChronologyCode(letter == 'd' ? 1 : letter == 'm' ? 2 : letter == 's' ? 3 : 4);
            for (int i = 0; i < count; ++i)
                regularity.Add(std::make_unique<TSerialsRegularityValue>(letter, RegularityText(letter)));
        }
        return pattern;
    }

private:
    // Returns 0 to count - 1, so count must be at least 1. The calls share one random sequence, so
    // adding or removing a call changes everything drawn after it.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    std::string TwoDigits(int low, int high)
    {
        // Both ends are included: TwoDigits(1, 5) adds 0 to 4 to 1. The leading zero matches the
        // writer's two-digit form.
        const int value = low + Pick(high - low + 1);
        return (value < 10 ? "0" : "") + std::to_string(value);
    }

    std::string RegularityText(char letter)
    {
        switch (letter) {
        // Month and day are drawn independently, so 0231 can occur; the round trip compares
        // digits, not real dates.
        case 'd': return Pick(2) ? TwoDigits(1, 31) : TwoDigits(1, 12) + TwoDigits(1, 31);
        case 'm': return TwoDigits(1, 12);
        case 's': return TwoDigits(21, 24);
        default:
            // Two digits are a month, four a week and a day, six a month, a week and a day; the
            // length is what tells the reader which parts it has.
            switch (Pick(3)) {
            case 0: return TwoDigits(1, 12);
            case 1: return TwoDigits(1, 5) + TwoDigits(1, 7);
            default: return TwoDigits(1, 12) + TwoDigits(1, 5) + TwoDigits(1, 7);
            }
        }
    }

    std::unique_ptr<TSerialsPatternLevel> EnumLevel(bool units = true)
    {
        static const char* const kCaptions[] = {"v.", "no.", "pt.", "Bd.", "ed.", "Heft", "t."};
        std::string caption = kCaptions[Pick(7)];
        switch (Pick(3)) {
        case 1: caption = "+" + caption; break;
        case 2: caption += "+"; break;
        default: break;
        }
        // A leading "+" is moved outside the parentheses, "+ed." becoming "+(ed.)", because in
        // "(+ed.)" it would no longer be the first character and would count as trailing. A
        // trailing one goes inside, as in "(v.+)".
        if (Pick(3) == 0) caption = caption[0] == '+' ? "+(" + caption.substr(1) + ")" : "(" + caption + ")";
        auto level = std::make_unique<TSerialsPatternLevel>(caption);
        // The alternative chronology passes false for units, since its $m is written without $u
        // and $v.
        if (units && Pick(2)) {
            // Starts at 1 because 0 means no units and is not written.
            level->SetUnitsPerNextLevel(1 + Pick(52));
            level->SetContinuous(Pick(2) == 1);
        }
        return level;
    }

    std::mt19937 random_;
};

TEST(SerialsPattern, EveryWrittenPatternReadsBackToTheSameModel)
{
    // The fixed seed makes a failing round come up again at the same place on the next run.
    TPatternGenerator generator(20050301);
    for (int round = 0; round < 500; ++round) {
        const auto pattern = generator.Next();
        const auto field = Written(*pattern);
        const TSerialsPattern read(field.get());
        // Compares the models first and stops at the first mismatch, showing the field that was
        // written. The check after it writes the pattern just read once more and expects the same
        // subfields, so writing settles after one pass.
        ASSERT_EQ(Describe(read), Describe(*pattern)) << Subfields(*field);
        EXPECT_EQ(Subfields(*Written(read)), Subfields(*field));
    }
}

}  // namespace
}  // namespace halvex
