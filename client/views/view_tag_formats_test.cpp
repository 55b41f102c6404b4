// Tag specifications, fixed-field and subfield formats, the translation and
// format finders, and the rows' prefix, suffix and shared iterators.

#include "client/views/view_tag_formats.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/views/view_builtin.h"
#include "client/views/view_rows.h"

namespace halvex {
namespace {

// The index of each format is its place in the list, so a test can tell by GetIndex() which format
// a search stopped at. The code and translation lists stay blank because the finder tests look at
// the format text alone.
std::shared_ptr<TViewMARCFieldFormatInfoIterator> Formats(const std::vector<std::string>& formats) {
    auto list = std::make_shared<TInterfaceList>();
    for (std::size_t i = 0; i < formats.size(); ++i)
        list->push_back(std::make_shared<TViewMARCFieldFormatInfo>(formats[i], "", "", static_cast<int>(i)));
    return std::make_shared<TViewMARCFieldFormatInfoIterator>(list);
}

// The parts are cut by position: three characters of tag, one for each indicator, two for the
// occurrence, and whatever follows is ignored. "24514 03" thus gives 245, "1", "4" and " 0", with
// the 3 left over. A tag that is no number becomes -1, but the other parts are still cut, so
// "Leader" yields "d", "e" and "r". The two kinds are not opposites: 10 is both, 0 is neither, and
// 999 is a control field only.
TEST(ViewSpecifiers, TagSpecificationsReadTheirPartsAndKind) {
    struct Case {
        std::string spec;
        int tag;
        std::string ind1, ind2, occurrence;
        bool data, control;
    } cases[] = {
        {"245****", 245, "*", "*", "**", true, false},
        {"2701****", 270, "1", "*", "**", true, false},
        {"24514 03", 245, "1", "4", " 0", true, false},
        {"245", 245, "", "", "", true, false},
        {"010****", 10, "*", "*", "**", true, true},
        {"008****", 8, "*", "*", "**", false, true},
        {"999****", 999, "*", "*", "**", false, true},
        {"000****", 0, "*", "*", "**", false, false},
        {"Leader", -1, "d", "e", "r", false, false},
        {"", -1, "", "", "", false, false},
    };
    for (const Case& c : cases) {
        TViewMARCTagInformation info(c.spec);
        EXPECT_EQ(info.GetTagNumber(), c.tag) << c.spec;
        EXPECT_EQ(info.GetIndicator1(), c.ind1) << c.spec;
        EXPECT_EQ(info.GetIndicator2(), c.ind2) << c.spec;
        EXPECT_EQ(info.GetOccurrence(), c.occurrence) << c.spec;
        EXPECT_EQ(info.IsDataField(), c.data) << c.spec;
        EXPECT_EQ(info.IsControlField(), c.control) << c.spec;
    }
}

// Each flag string follows the order of the record's four tags, whose indicators are "14", " 0",
// two blanks and "10". A star accepts any indicator, while a blank in the specification accepts
// only a blank. So "2451***" gives 1001, and a bare "245" behaves like two blanks and finds the
// third tag alone.
TEST(ViewSpecifiers, IndicatorMatch) {
    auto record = TMARCRecFactory::CreateRecord(
        BuildViewRecordText({{"245", "14", {{'a', "x"}}}, {"245", " 0", {{'a', "x"}}}, {"245", "  ", {{'a', "x"}}},
                             {"245", "10", {{'a', "x"}}}}),
        kMARC21RecordSyntax);
    ASSERT_EQ(record->GetTagCount(), 4);
    struct Case {
        std::string spec;
        std::string matches;  // one flag per tag
    } cases[] = {
        {"245****", "1111"}, {"24514**", "1000"}, {"245 0**", "0100"}, {"245", "0010"},
        {"245*0**", "0101"}, {"2451***", "1001"}, {"245  **", "0010"},
    };
    for (const Case& c : cases) {
        TViewMARCTagInformation info(c.spec);
        std::string got;
        for (int i = 0; i < record->GetTagCount(); ++i) got += info.MatchesIndicators(*record->GetTag(i)) ? '1' : '0';
        EXPECT_EQ(got, c.matches) << c.spec;
    }
}

// Text before the percent sign is the prefix, and text after the end position is the suffix. The
// end position takes four digits at most, which is why "(%7.12345" ends at 1234 and leaves "5" as
// its suffix. A missing percent sign or a start that is no number raises EConvertError from the
// constructor.
TEST(ViewSpecifiers, FixedFieldFormats) {
    struct Case {
        std::string format;
        int start, end;
        std::string prefix, suffix;
    } cases[] = {
        {"%35.37", 35, 37, "", ""},
        {"Lang: %35.37 ;", 35, 37, "Lang: ", " ;"},
        {"%6.6", 6, 6, "", ""},
        {"%0.8x", 0, 8, "", "x"},
        {"(%7.12345", 7, 1234, "(", "5"},
    };
    for (const Case& c : cases) {
        TViewMARCFixedFieldSpecifier spec(c.format);
        EXPECT_EQ(spec.GetStartPosition(), c.start) << c.format;
        EXPECT_EQ(spec.GetEndPosition(), c.end) << c.format;
        EXPECT_EQ(spec.GetPrefix(), c.prefix) << c.format;
        EXPECT_EQ(spec.GetSuffix(), c.suffix) << c.format;
    }
    EXPECT_THROW(TViewMARCFixedFieldSpecifier("no percent"), EConvertError);
    EXPECT_THROW(TViewMARCFixedFieldSpecifier("%x.3"), EConvertError);
}

// The character after the percent sign is the code, and the star or the run of digits behind it is
// the occurrence. The digits are kept as text, so "%a12" means occurrence "12", not occurrence 1
// with the suffix "2". Only the star counts as all occurrences.
TEST(ViewSpecifiers, SubfieldFormats) {
    struct Case {
        std::string format;
        char code;
        std::string occurrence, prefix, suffix;
        bool all;
    } cases[] = {
        {"%a*", 'a', "*", "", "", true},
        {"%g* - ", 'g', "*", "", " - ", true},
        {"-- %x*", 'x', "*", "-- ", "", true},
        {"%a1", 'a', "1", "", "", false},
        {"(%a0) ", 'a', "0", "(", ") ", false},
        {"%a12", 'a', "12", "", "", false},
        {"%a", 'a', "", "", "", false},
    };
    for (const Case& c : cases) {
        TViewMARCSubfieldSpecifier spec(c.format);
        EXPECT_EQ(spec.GetCode(), c.code) << c.format;
        EXPECT_EQ(spec.GetOccurrence(), c.occurrence) << c.format;
        EXPECT_EQ(spec.GetPrefix(), c.prefix) << c.format;
        EXPECT_EQ(spec.GetSuffix(), c.suffix) << c.format;
        EXPECT_EQ(spec.IsAllOccurrences(), c.all) << c.format;
    }
}

// A code's place in the code list picks the translation at the same place. "b" is second in "a,b"
// but there is one translation, so it is not handed back as it stands, unlike "c", which the list
// lacks. Blanks and tabs around the value are dropped before the comparison, and case matters.
TEST(ViewSpecifiers, TranslationUsesTheCodeListPositionByPosition) {
    TViewMARCFieldFormatInfo info("%a*", "a,b", "Alpha", 0);
    TViewTranslationFinder finder;
    EXPECT_EQ(finder.Translate("b", info), "");
    EXPECT_EQ(finder.Translate("c", info), "c");
    EXPECT_EQ(finder.Translate(" a\t", info), "Alpha");
    EXPECT_EQ(finder.Translate("A", info), "A");
    TViewMARCFieldFormatInfo none("%a*", "", "Alpha", 0);
    EXPECT_EQ(finder.Translate("a", none), "a");
}

// Both "%a0" and "%a*" fit occurrence "0", so list order decides and index 1 wins. Occurrence "1"
// fits only the star, at index 2. The search moves the caller's own iterator: after a hit it
// stands on the format found, and after a miss it is at the end.
TEST(ViewSpecifiers, FormatFinderTakesTheFirstMatchAndStopsThere) {
    auto formats = Formats({"%b*", "%a0", "%a*"});
    TViewSubfieldFormatFinder finder;
    auto first = finder.Find('a', "0", *formats);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetIndex(), 1);
    EXPECT_EQ(formats->Current()->GetIndex(), 1);  // left where it stopped
    EXPECT_EQ(finder.Find('a', "1", *formats)->GetIndex(), 2);
    EXPECT_EQ(finder.Find('c', "0", *formats), nullptr);
    EXPECT_TRUE(formats->IsDone());
    // A format with nothing after the code never applies.
    EXPECT_EQ(finder.Find('a', "0", *Formats({"%a"})), nullptr);
}

// A # after a blank at the end of a prefix, or before one at the start of a suffix, marks that
// blank as wanted and is itself removed. Both setters get the same text to show that each getter
// looks at its own end only: "By #" loses the mark as a prefix and keeps it as a suffix. A lone #
// stays.
TEST(ViewRows, PrefixAndSuffixKeepTheirMarkedBlanks) {
    TViewMARCField row;
    struct Case {
        std::string given, prefix, suffix;
    } cases[] = {
        {"By #", "By ", "By #"},
        {"# by", "# by", " by"},
        {"#", "#", "#"},
        {"plain", "plain", "plain"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        row.SetPrefix(c.given);
        row.SetSuffix(c.given);
        EXPECT_EQ(row.GetPrefix(), c.prefix) << c.given;
        EXPECT_EQ(row.GetSuffix(), c.suffix) << c.given;
    }
}

// The row hands out one iterator with one position, also through AsCommon(), so moving it in one
// place moves it for every holder. That is why the second caller already stands on 700. Code that
// loops over a row's tags must call First() itself.
TEST(ViewRows, AFieldRowSharesItsIteratorsAColumnMakesNewOnes) {
    auto tags = std::make_shared<TInterfaceList>();
    tags->push_back(std::make_shared<TViewMARCTagInformation>("100****"));
    tags->push_back(std::make_shared<TViewMARCTagInformation>("700****"));
    auto row = std::make_shared<TViewMARCField>();
    row->SetTagInformation(std::make_shared<TViewMARCTagInformationIterator>(tags));
    std::shared_ptr<IViewMARCField> field = row;
    auto first = field->AsCommon()->GetTagInformation();
    first->First();
    first->Next();
    auto second = row->GetTagInformation();
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Current()->GetTagNumber(), 700);

    TViewMARCColumn column("Location", 40, tags, std::make_shared<TInterfaceList>());
    auto a = column.GetTagInformation();
    a->Next();
    // Moving the first iterator leaves this one on tag 100, because a column starts a new one at
    // the first tag on each call.
    auto b = column.GetTagInformation();
    EXPECT_NE(a, b);
    EXPECT_EQ(b->Current()->GetTagNumber(), 100);
    EXPECT_TRUE(column.GetFieldFormatInfo()->IsDone());
}

}  // namespace
}  // namespace halvex
