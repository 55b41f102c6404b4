// Records started from another record: the FRBR marks, the link
// transformers and the copy under the user's copy options.

#include "client/protocol/records/catalogue/record_transformers.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/marc_interfaces.h"
#include "client/protocol/records/catalogue/record_copier.h"
#include "client/protocol/records/typed_tags_test_support.h"
#include "utilities/date_time.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/settings_test_support.h"

namespace halvex {
namespace {

// One line a field: tag, indicators and "$<code><data>" per subfield, or
// "=<data>" for a control field.
std::vector<std::string> Fields(const TMARCRec& record)
{
    std::vector<std::string> lines;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        std::string line = tag->GetTagCode();
        if (tag->GetTagNumber() < 10) {
            line += "=" + tag->GetData();
        } else {
            line += " " + tag->GetIndicators();
            // Raw data, so that a non-filing mark left in a copied caption would show in the
            // comparison.
            for (int s = 0; s < tag->GetSubfieldCount(); ++s)
                line += std::string("$") + tag->GetSubfieldCodeAt(s) + tag->GetRawSubfieldAt(s);
        }
        lines.push_back(line);
    }
    return lines;
}

// InsertTag puts the field at its place in tag order, behind others of the same number, so tests
// may add fields in any order. The subfields are cleared and set one by one, which leaves exactly
// the given ones.
void AddField(TMARCRec& record, const std::string& tag, const std::string& indicators,
              const std::vector<std::pair<char, std::string>>& subfields)
{
    TMARCTag* field = record.InsertTag(tag, indicators, "");
    for (int i = field->GetSubfieldCount() - 1; i >= 0; --i) field->DeleteSubfieldAt(i);
    for (const auto& [code, data] : subfields)
        field->InsertSubfieldAt(field->GetSubfieldCount(), std::string(1, code), data);
}

std::string Today()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    char text[16];
    // Two digits each for year, month and day: y 2026, m 1, d 20 gives 260120.
    std::snprintf(text, sizeof text, "%02d%02d%02d", y % 100, m, d);
    return text;
}

class RecordTransform : public testing_support::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        RegisterTypedTagClasses();
        RegisterSystemFieldClasses();
    }
    // A bibliographic record with 001 and the given 999 $a, when any.
    TPartialPtr<TMARCRec> Bib(const std::string& id = "000012345", const std::string& system = "")
    {
        auto record = MakePartial<TMARCRec>();
        record->SetLeader("00000nam a2200000 a 4500");
        // An empty id or system text leaves the field out altogether rather than adding an empty
        // one; the tests of missing links rely on this.
        if (!id.empty()) record->InsertTag("001", "", id);
        AddField(*record, "245", "10", {{'a', "A title"}});
        if (!system.empty()) AddField(*record, "999", "  ", {{'a', system}});
        return record;
    }
};

TEST_F(RecordTransform, FRBRMarksReadTheSystemField)
{
    // The mark is the letter right after HALVEX: e counts like E, and text behind the letter
    // changes nothing. No letter, another letter, or no 999 at all (the empty text) gives no mark.
    struct TCase {
        const char* System;
        bool Work, Expression, Manifestation;
    } cases[] = {
        {"HALVEXW", true, false, false}, {"HALVEXE", false, true, false}, {"HALVEXe", false, true, false},
        {"HALVEXM  x", false, false, true}, {"HALVEX", false, false, false}, {"HALVEXA", false, false, false},
        {"", false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.System);
        auto record = Bib("1", c.System);
        EXPECT_EQ(TFRBRMARCAdapter::IsWork(record.get()), c.Work);
        EXPECT_EQ(TFRBRMARCAdapter::IsExpression(record.get()), c.Expression);
        EXPECT_EQ(TFRBRMARCAdapter::IsManifestation(record.get()), c.Manifestation);
        EXPECT_EQ(TFRBRMARCAdapter::IsFRBRRecord(record.get()), c.Work || c.Expression || c.Manifestation);
    }
    EXPECT_FALSE(TFRBRMARCAdapter::IsFRBRRecord(nullptr));
}

TEST_F(RecordTransform, ChildAndSiblingLinksGoIntoTheFirst004)
{
    // The child's own 999 decides whether the level is written: level 2 adds a blank and 2 to the
    // parent's number, but not when the child is an expression.
    struct TCase {
        const char* Name;
        int Level;
        std::string TargetSystem;
        std::string Link;
    } cases[] = {
        {"level 2", 2, "", "000012345 2"},
        {"no level", -1, "", "000012345"},
        {"an expression takes no level", 2, "HALVEXE", "000012345"},
    };
    // Outside the loop, so that it outlives the loop's records, which name it as owner.
    TObject connection;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto parent = Bib();
        parent->SetOwner(&connection);
        // The child has no 001, so the new 004 becomes its first field, ahead of 245.
        auto child = Bib("", c.TargetSystem);
        TBibChildTransformer(c.Level).Transform(parent.get(), child.get());
        ASSERT_NE(child->FindTag(4, 0), nullptr);
        EXPECT_EQ(child->FindTag(4, 0)->GetData(), c.Link);
        EXPECT_EQ(child->GetOwner(), &connection);
        EXPECT_EQ(child->GetTag(0)->GetTagNumber(), 4);  // at its place in tag order
    }
    // A target with two 004s: the first keeps its place and takes the link.
    auto child = Bib("7");
    // AppendTag puts these behind 245, out of tag order; the result shows that the link changes
    // the first one's data and moves nothing.
    child->AppendTag("004", "", "old");
    child->AppendTag("004", "", "second");
    TBibChildTransformer(1).Transform(Bib().get(), child.get());
    EXPECT_EQ(Fields(*child), (std::vector<std::string>{"001=7", "245 10$aA title", "004=000012345 1", "004=second"}));

    // No 001: no link. The sibling takes the source's 004, and nothing without one.
    auto orphan = Bib("");
    TBibChildTransformer(1).Transform(Bib("").get(), orphan.get());
    EXPECT_EQ(orphan->FindTag(4, 0), nullptr);
    auto source = Bib("55");
    // The sibling must show this 004 and not a link made from the source's own number 55.
    source->InsertTag("004", "", "000000099 3");
    auto sibling = Bib("");
    TBibSiblingTransformer().Transform(source.get(), sibling.get());
    EXPECT_EQ(sibling->FindTag(4, 0)->GetData(), "000000099 3");
    auto none = Bib("");
    TBibSiblingTransformer().Transform(Bib("56").get(), none.get());
    EXPECT_EQ(none->FindTag(4, 0), nullptr);
    // With either record missing the call has only to return; nothing is compared afterwards.
    TBibChildTransformer(1).Transform(nullptr, none.get());
    TBibChildTransformer(1).Transform(source.get(), nullptr);
}

TEST_F(RecordTransform, HoldingsTakeTheTitlesCaptionPatterns)
{
    auto bib = Bib();
    // The one field to be copied, as its $9 is exactly 853. The mark at the end of $a must be gone
    // from the copy, and so must the $9.
    AddField(*bib, "891", "20", {{'9', "853"}, {'8', "1"}, {'a', "v.\xC2\x98"}, {'i', "(year)"}});
    AddField(*bib, "891", "20", {{'9', "854"}, {'8', "2"}, {'a', "no."}});
    // A $9 that merely begins with 853 does not count.
    AddField(*bib, "891", "31", {{'9', "853x"}, {'a', "ignored"}});
    auto holdings = MakePartial<TMARCRec>();
    holdings->SetLeader("00000nx  a2200000un 4500");
    TBibHoldingsTransformer(-1).Transform(bib.get(), holdings.get());
    EXPECT_EQ(Fields(*holdings), (std::vector<std::string>{"004=000012345", "853 20$81$av.$i(year)"}));
}

TEST_F(RecordTransform, NoteRecordsTakeTheirKeyIn035)
{
    // Has035 gives the note an 035 with $a and $z before the transform: both must give way to the
    // one key, while the indicators stay.
    struct TCase {
        bool Holdings;
        int64_t Number;
        bool Has035;
        std::string Key;
    } cases[] = {
        {false, 42, false, "OVELNOTEI000000042"},
        {true, 42, true, "OVELNOTEH000000042"},
        {true, 1234567890, false, "OVELNOTEH1234567890"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        auto note = Bib("");
        if (c.Has035) AddField(*note, "035", "9 ", {{'a', "old"}, {'z', "other"}});
        // The source adds nothing to the key but must be there, since a null source stops the
        // transform.
        auto source = Bib();
        if (c.Holdings) THoldingsNoteTransformer(c.Number).Transform(source.get(), note.get());
        else TItemNoteTransformer(c.Number).Transform(source.get(), note.get());
        ASSERT_EQ(note->CountTags(35), 1);
        const TMARCTag* key = note->FindTag(35, 0);
        EXPECT_EQ(key->GetSubfieldCount(), 1);
        EXPECT_EQ(key->GetRawSubfield('a', 0), c.Key);
        EXPECT_EQ(key->GetIndicators(), c.Has035 ? "9" : "");  // trailing blanks are not shown
    }
}

TEST_F(RecordTransform, CopiesLeaveOutWhatTheOptionsName)
{
    auto source = Bib("000012345");
    source->InsertTag("005", "", "20260101120000.0");
    source->InsertTag("008", "", "061215s2026    xx            000 0 eng d");
    AddField(*source, "035", "  ", {{'a', "(OCoLC)1"}});
    // A second 245 with $b twice, to show that an option applies to each field of the number and
    // each subfield of the code.
    AddField(*source, "245", "00", {{'a', "Second"}, {'b', "sub"}, {'c', "resp"}, {'b', "again"}});
    AddField(*source, "500", "  ", {{'a', "Note"}});
    AddField(*source, "650", " 0", {{'a', "Topic"}, {'x', "one"}, {'x', "two"}});
    // The cases share one source, so each also checks that copying leaves it as it was.
    const std::vector<std::string> original = Fields(*source);

    // Tags drops whole fields, except that a named 008 is kept with just today's date. Subfields
    // drops subfields, and Data empties them but keeps their codes. In the third case 245bc takes
    // both $b and the $c, and 500a leaves a 500 without subfields, while 245 without a code and
    // 24a have no effect. In the last case 650x leaves two empty $x, and 650a, named in both
    // lists, is gone.
    struct TCase {
        const char* Name;
        std::string Tags, Subfields, Data;
        std::vector<std::string> Expected;
    } cases[] = {
        {"defaults", "001 005 035 039", "", "",
         {"008=061215s2026    xx            000 0 eng d", "245 10$aA title", "245 00$aSecond$bsub$cresp$bagain",
          "500 $aNote", "650  0$aTopic$xone$xtwo"}},
        {"008 keeps its date, made today", "008 abc 0245", "", "",
         {"001=000012345", "005=20260101120000.0", "008=" + Today(), "035 $a(OCoLC)1", "500 $aNote",
          "650  0$aTopic$xone$xtwo"}},
        {"subfields", "", "245bc  500a 245 24a", "",
         {"001=000012345", "005=20260101120000.0", "008=061215s2026    xx            000 0 eng d",
          "035 $a(OCoLC)1", "245 10$aA title", "245 00$aSecond", "500 ", "650  0$aTopic$xone$xtwo"}},
        {"data, and a subfield in both lists is gone", "", "650a", "650x 650a",
         {"001=000012345", "005=20260101120000.0", "008=061215s2026    xx            000 0 eng d",
          "035 $a(OCoLC)1", "245 10$aA title", "245 00$aSecond$bsub$cresp$bagain", "500 $aNote",
          "650  0$x$x"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCatalogingRegistryInterface settings;
        // The defaults case leaves the tag option unwritten and so tests the setting's own
        // default; its Tags text only documents that. It has to come first, before a later case
        // writes the option.
        if (std::string(c.Name) != "defaults") settings.SetTagsNotToCopyIntoNewEditorWindow(c.Tags);
        // Written in each case, so that nothing carries over from the one before.
        settings.SetSubFieldsNotToCopyIntoNewEditorWindow(c.Subfields);
        settings.SetDataNotToCopyIntoNewEditorWindow(c.Data);
        TPartialPtr<TMARCRec> copy = TRecordCopier().CopyRecord(source.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Fields(*copy), c.Expected);
        EXPECT_EQ(Fields(*source), original);
    }
}

TEST_F(RecordTransform, OptionWordsThatDoNotParseAreSkipped)
{
    // 0082 and 8 are read as the numbers 82 and 8, and 999 is the third; abc and 24a are dropped
    // without an error, and the double blank adds no entry.
    const IListPtr tags = TCatCopyOptionsParser::ParseTagOptions("0082 8 abc 24a  999");
    ASSERT_EQ(tags->Count(), 3);
    EXPECT_EQ(std::dynamic_pointer_cast<IDataField>(tags->GetItem(0))->GetTag(), 82);
    EXPECT_EQ(std::dynamic_pointer_cast<IDataField>(tags->GetItem(1))->GetTag(), 8);
    // 24a is skipped here too, but 24 alone is taken as a tag without codes, like 650. A repeated
    // code is kept, so 245bcb has three.
    const IListPtr subfields = TCatCopyOptionsParser::ParseSubfieldOptions("24a 245bcb 24 x12 650");
    ASSERT_EQ(subfields->Count(), 3);
    const auto first = std::dynamic_pointer_cast<IDataField>(subfields->GetItem(0));
    EXPECT_EQ(first->GetTag(), 245);
    EXPECT_EQ(first->GetSubfields()->Count(), 3);  // b, c, b
    EXPECT_EQ(std::dynamic_pointer_cast<IDataField>(subfields->GetItem(1))->GetTag(), 24);
    EXPECT_EQ(std::dynamic_pointer_cast<IDataField>(subfields->GetItem(2))->GetSubfields()->Count(), 0);
    EXPECT_EQ(TCatCopyOptionsParser().GetDataNotToCopy()->Count(), 0);
}

}  // namespace
}  // namespace halvex
