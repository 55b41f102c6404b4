// The summary holdings statement as golden cases: the order of fields by
// link and sequence (also where a field stands in for another), the groups
// and their headings, the replacing textual field, the patterns given to the
// serial displays, and lines cut at 1024 characters.

#include "client/opac/holdings/holdings_formatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "utilities/partial_interface.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// The pointers are borrowed, so the strings behind them must live until HoldingsRecordOf returns.
// The golden table uses literals; other tests build a temporary in the call's own expression,
// which lasts until that expression ends.
struct THoldingsField {
    const char* Tag;
    const char* Indicators;
    const char* Data;
};

// Appends the fields in the order listed. The tests rely on this: FindTag(863, 1) has to be the
// second 863 given here, and the sorting cases need an unsorted start.
TPartialPtr<TMARCRec> HoldingsRecordOf(const std::vector<THoldingsField>& fields)
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000ny  a2200000   4500");
    for (const THoldingsField& field : fields) record->AppendTag(field.Tag, field.Indicators, field.Data);
    return record;
}

// What the serials module was asked to word.
class TRecordingSerialsDisplays : public ISerialsTagDisplays {
public:
    std::string PatternDisplay(const TMARCTag& field, int value, const TMARCTag& pattern, bool supplement,
                               const std::string& language) override
    {
        Calls.push_back(field.GetTagCode() + " " + field.GetSubfield('8', 0) + " by " + pattern.GetTagCode() + " " +
                        pattern.GetSubfield('8', 0) + (supplement ? " supplement" : "") + " value " +
                        std::to_string(value) + " in " + language);
        return plain_.PatternDisplay(field, value, pattern, supplement, language);
    }
    std::string PatternlessDisplay(const TMARCTag& field, bool supplement) override
    {
        Calls.push_back(field.GetTagCode() + " " + field.GetSubfield('8', 0) + " plain" +
                        (supplement ? " supplement" : ""));
        return plain_.PatternlessDisplay(field, supplement);
    }
    // Grows in call order and is never emptied, so comparing the whole vector checks the order and
    // the number of calls as well as their arguments.
    std::vector<std::string> Calls;

private:
    TPlainSerialsTagDisplays plain_;
};

class HoldingsFormatterTest : public TUiTest {
protected:
    // The base class goes first because the form is created on Application(). The list box is
    // owned by the form, which is why TearDown frees only form_.
    void SetUp() override
    {
        TUiTest::SetUp();
        form_ = Create<TForm>(&Application());
        list_ = new TMultiColumnListBox(form_);
    }
    void TearDown() override
    {
        // The displays are set globally, not per fixture. Without this reset the recorder of one
        // test would go on serving the tests after it.
        SetSerialsTagDisplays(nullptr);
        TComponent::Free(form_);
        TUiTest::TearDown();
    }
    // Gives the statement as the user would see it, one string per list box line. Display only
    // appends, so the list is cleared first and a test may call this repeatedly. The null
    // connection keeps institution codes unexpanded.
    std::vector<std::string> Statement(const TMARCRec& record)
    {
        list_->Clear();
        THoldingsFormatter(record, nullptr, *list_).Display();
        std::vector<std::string> lines;
        for (int i = 0; i < list_->GetItems().GetCount(); ++i) lines.push_back(list_->GetItems()[i]);
        return lines;
    }

    TForm* form_ = nullptr;
    TMultiColumnListBox* list_ = nullptr;
};

struct TGoldenHoldings {
    const char* Name;
    std::vector<THoldingsField> Fields;
    std::vector<std::string> Lines;
};

TEST_F(HoldingsFormatterTest, GoldenStatements)
{
    // Second indicators 2 and 3 are the compressible ones: 863 1.1 gives way to 866 1.5 because
    // only the links are compared, not the sequences. A heading comes with a blank line before it,
    // even when nothing precedes it, and a group without lines has no heading. A textual field
    // without a link precedes the enumeration, hence "Index 1-10" before "i.1". In the link 0 case
    // the unlinked 866 before it is lost as well as the 863, while link 2 after it stays.
    const std::vector<TGoldenHoldings> cases = {
        {"sorted by link, then sequence with 02 before 2 before 10",
         {{"863", " 0", "\\8 1.10 \\a v.10"}, {"863", " 0", "\\8 1.2 \\a v.2"}, {"863", " 0", "\\8 1.02 \\a v.02"},
          {"863", " 0", "\\8 2.1 \\a w.1"}},
         {"v.02", "v.2", "v.10", "w.1"}},
        {"an 863 with second indicator 4 is never printed",
         {{"863", " 4", "\\8 1.1 \\a gone"}, {"863", " 4", "\\a gone too"}, {"863", " 1", "\\8 1.2 \\a kept"}},
         {"kept"}},
        {"an 864 with second indicator 4 is printed only without a link",
         {{"864", " 4", "\\8 1.1 \\a linked"}, {"864", " 4", "\\a unlinked"}},
         {" ", "Supplements", "unlinked"}},
        {"an 866 with link 0 replaces the group from its place on",
         {{"863", " 0", "\\8 1.1 \\a v.1"}, {"866", " 0", "\\a unlinked before"}, {"866", " 0", "\\8 2 \\a after"},
          {"866", " 0", "\\8 0 \\a all of it"}},
         {"all of it", "after"}},
        {"a compressible 863 gives way to the 866 of its link",
         {{"863", " 2", "\\8 1.1 \\a v.1"}, {"866", " 0", "\\8 1.5 \\a v.1-9"}, {"866", " 0", "\\8 2 \\a later"},
          {"863", " 0", "\\8 3.1 \\a v.30"}},
         {"v.1-9", "later", "v.30"}},
        {"a compressible 863 whose link was printed already is dropped",
         {{"863", " 3", "\\8 1.2 \\a v.2"}, {"866", " 0", "\\8 1.1 \\a v.1-2"}},
         {"v.1-2"}},
        {"link 9 before link 10 while a field is replaced",
         {{"863", " 2", "\\8 9.1 \\a v.9"}, {"866", " 0", "\\8 10 \\a v.10"}},
         {"v.9", "v.10"}},
        {"sequence 1.2 before 1.10 in the merge",
         {{"863", " 0", "\\8 1.2 \\a v.2"}, {"866", " 0", "\\8 1.10 \\a v.10"}},
         {"v.2", "v.10"}},
        {"a link that is no number puts the textual field first",
         {{"863", " 0", "\\8 1.1 \\a v.1"}, {"866", " 0", "\\8 x \\a odd"}},
         {"odd", "v.1"}},
        {"an enumeration field of another indicator with a link is not printed",
         {{"863", " 5", "\\8 1.1 \\a v.1"}, {"863", "  ", "\\8 1.2 \\a v.2"}},
         {"v.2"}},
        {"textual fields: subfield a, then each z after a dash",
         {{"866", " 0", "\\a v.1-20 \\z lacks v.3 \\z lacks v.7"}, {"866", " 0", "\\z only a note"}},
         {"v.1-20 -- lacks v.3 -- lacks v.7", "-- only a note"}},
        {"the three groups with their headings",
         {{"868", " 0", "\\a Index 1-10"}, {"867", " 0", "\\a Supplement 1"}, {"863", " 0", "\\8 1.1 \\a v.1"},
          {"865", " 0", "\\8 1.1 \\a i.1"}},
         {"v.1", " ", "Supplements", "Supplement 1", " ", "Indexes", "Index 1-10", "i.1"}},
    };
    for (const TGoldenHoldings& golden : cases) {
        auto record = HoldingsRecordOf(golden.Fields);
        EXPECT_EQ(Statement(*record), golden.Lines) << golden.Name;
        // The builder sorts and drops fields, but only among its copies. A changed count here
        // would mean that displaying a record had altered it.
        EXPECT_EQ(record->GetTagCount(), static_cast<int>(golden.Fields.size())) << golden.Name;
    }
}

// A leading zero makes a sequence sort like a decimal fraction: 05 comes before 1 and 02 before 2,
// whereas 2 comes before 10 as whole numbers. The link decides first, so 9.5 precedes 10.1. Text
// that is no number counts as 0 in a link ("a.1" equals "0.1") and as a missing sequence after the
// dot ("1.x" equals "1").
TEST_F(HoldingsFormatterTest, ComparesLinksAsNumbersAndSequencesAsFractionsOrIntegers)
{
    struct TOrder {
        const char* A;
        const char* B;
        int Sign;
    } orders[] = {
        {"1.02", "1.2", -1}, {"1.2", "1.10", -1}, {"2", "10", -1}, {"9.5", "10.1", -1},
        {"1.05", "1.1", -1}, {"1.x", "1", 0},     {"a.1", "0.1", 0}, {"3.7", "3.7", 0},
    };
    for (const TOrder& order : orders) {
        auto record = HoldingsRecordOf({{"863", " 0", (std::string("\\8 ") + order.A).c_str()},
                                        {"863", " 0", (std::string("\\8 ") + order.B).c_str()}});
        const int result = CompareByLinkAndSequence(*record->FindTag(863, 0), *record->FindTag(863, 1));
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((result > 0) - (result < 0), order.Sign) << order.A << " : " << order.B;
        // Swapping the arguments must flip the sign. An order that answered "before" both ways
        // could not be used for sorting.
        const int reverse = CompareByLinkAndSequence(*record->FindTag(863, 1), *record->FindTag(863, 0));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -order.Sign) << order.B << " : " << order.A;
    }
    // A field without subfield 8 ties even with link 5; it is not treated as link 0, which would
    // sort first.
    auto unlinked = HoldingsRecordOf({{"863", " 0", "\\a none"}, {"863", " 0", "\\8 5.1"}});
    EXPECT_EQ(CompareByLinkAndSequence(*unlinked->FindTag(863, 0), *unlinked->FindTag(863, 1)), 0);
}

TEST_F(HoldingsFormatterTest, TheSerialDisplaysGetTheLinkedPatternTheSupplementFlagAndTheLanguage)
{
    auto displays = std::make_shared<TRecordingSerialsDisplays>();
    SetSerialsTagDisplays(displays);
    // Counted from 0, "eng" stands at positions 22 to 24 of this 008, where the language is read.
    // Link 2 has the second 853, so taking simply the first pattern would fail; link 3 has none
    // and must go the patternless way; link 1 exists in both 853 and 854, so the 864 shows that
    // the pattern tag is respected.
    auto record = HoldingsRecordOf({{"008", "", "0000000u    8   4001aueng0000000"},
                                    {"853", "20", "\\8 1 \\a v."},
                                    {"853", "20", "\\8 2 \\a no."},
                                    {"854", "20", "\\8 1 \\a suppl."},
                                    {"863", " 0", "\\8 2.1 \\a 5"},
                                    {"863", " 0", "\\8 3.1 \\a 7"},
                                    {"864", " 0", "\\8 1.1 \\a 1"}});
    EXPECT_EQ(Statement(*record), (std::vector<std::string>{"5", "7", " ", "Supplements", "1"}));
    const std::string english = TMARCLanguageNamesModule::Default().GetLanguageName("eng");
    // An empty name would let the comparison below pass even if no language had reached the
    // displays.
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(displays->Calls, (std::vector<std::string>{"863 2.1 by 853 2 value 0 in " + english, "863 3.1 plain",
                                                         "864 1.1 by 854 1 supplement value 0 in " + english}));
}

TEST_F(HoldingsFormatterTest, LongStatementsAreCutInto1024CharacterLines)
{
    // 2500 characters make two full lines of 1024 and a rest of 2500 - 2048 = 452.
    auto record = HoldingsRecordOf({{"866", " 0", ("\\a " + std::string(2500, 'v')).c_str()}});
    const std::vector<std::string> lines = Statement(*record);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 1024u);
    EXPECT_EQ(lines[1].size(), 1024u);
    EXPECT_EQ(lines[2].size(), 452u);

    // Characters, not bytes: the 1024th character is a two-byte one.
    const std::string text = std::string(1023, 'v') + "\xC3\xA9" + "tail";
    // The first piece has 1024 characters but 1025 bytes. A cut counted in bytes would fall
    // between the two bytes of the last character and leave invalid UTF-8 on both sides.
    const std::vector<std::string> pieces = CutHoldingsLine(text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::string(1023, 'v') + "\xC3\xA9");
    EXPECT_EQ(pieces[1], "tail");
    EXPECT_TRUE(CutHoldingsLine("").empty());
    // A text of exactly the limit must not leave an empty second piece behind.
    EXPECT_EQ(CutHoldingsLine(std::string(1024, 'x')).size(), 1u);
}

// Both shapes of text are covered, a code followed by a statement and a code alone. Without a
// connection there is nowhere to look up a name, so each comes back unchanged.
TEST_F(HoldingsFormatterTest, NoInstitutionExpansionWithoutAConnection)
{
    EXPECT_EQ(ExpandInstitutionCode("1 v.1-10", nullptr), "1 v.1-10");
    EXPECT_EQ(ExpandInstitutionCode("1", nullptr), "1");
}

}  // namespace
}  // namespace halvex
