/*
 * Checks the heading record through the same path a received record takes: elements go into a
 * scratch generic record, its data goes to the factory, and the result is read by the typed
 * getters. The tests cover the choice of class, the defaults for absent or odd content, the values
 * themselves, the two predicates over the counts and the joining of repeated notes. They share one
 * builder, which also does the registration, so they can run in any order.
 */
#include "client/protocol/records/catalogue/heading_record.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {
namespace {

// One element to put into a test record; the tag type is 4 for all of them and the occurrence
// follows from the list order.
struct THeadingElementForTest {
    int Tag;
    ElementValue Value;
};

// A heading record as the factory makes it from the elements.
TPartialPtr<TXarHeadingRecord> HeadingRecordForTest(const std::vector<THeadingElementForTest>& elements)
{
    // Must come before CreateRecord, which otherwise would not know the class for this schema.
    RegisterHeadingRecordClass();
    TXarGenericRecord scratch;
    // Stores the schema's OID in the scratch record, so that the factory can tell which class to
    // make.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(4)), 1, 1, -1, true, scratch.GetRoot());
    // Indexed by tag value, so test tags must stay below 32; the highest used here is 15.
    std::vector<int> occurrences(32, 0);
    // Occurrences are numbered per tag from 1, as GetAllOccurrences expects: the tags 7, 8, 7 get
    // the occurrences 1, 1, 2.
    for (const auto& [tag, value] : elements)
        scratch.GetRoot()->AddElement(test::Element(4, tag, ++occurrences[static_cast<size_t>(tag)], value));
    TPartialPtr<TXarGenericRecord> made = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
    // A record of another class would give a null pointer here, which the first test asserts
    // against.
    return TPartialPtr<TXarHeadingRecord>(dynamic_cast<TXarHeadingRecord*>(made.release()));
}

TEST(HeadingRecord, TheFactoryMakesItForTheHeadingSchema)
{
    auto record = HeadingRecordForTest({{2, ElementValue("Smith, John")}});
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetSchemaClassName(SchemaOid(4)), "TXarHeadingRecord");
    EXPECT_EQ(record->GetHeading(), "Smith, John");
}

TEST(HeadingRecord, AbsentAndUnreadableElementsGiveTheDefaults)
{
    auto none = HeadingRecordForTest({});
    EXPECT_EQ(none->GetHeadingId(), -1);
    EXPECT_EQ(none->GetHeading(), "");
    EXPECT_EQ(none->GetHeadingType(), "");
    EXPECT_EQ(none->GetHitCount(), -1);
    EXPECT_FALSE(none->IsBlind());
    EXPECT_EQ(none->GetReferenceCount(), -1);
    EXPECT_EQ(none->GetNotes(), "");
    EXPECT_EQ(none->GetSeeAlsoNotes(), "");
    EXPECT_EQ(none->GetSource(), "");
    EXPECT_EQ(none->GetSubjectSource(), "");
    EXPECT_EQ(none->GetFieldText(), "");
    EXPECT_EQ(none->GetMultilingualHeading(), "");
    // GetHeading gives "" for an absent element and for an empty one; the raw value is what tells
    // them apart.
    EXPECT_TRUE(none->GetElementValue(2).IsUnassigned());

    // Texts that are no numbers, an empty element and a null one.
    auto odd = HeadingRecordForTest({{1, ElementValue("n42")},
                                     {4, ElementValue("")},
                                     {5, ElementValue("maybe")},
                                     {6, ElementValue::Null()}});
    // "n42" fails to convert, and the getter turns that error into its default.
    EXPECT_EQ(odd->GetHeadingId(), -1);
    EXPECT_EQ(odd->GetHitCount(), -1);
    EXPECT_FALSE(odd->IsBlind());
    // A null value is caught by the check before any conversion is tried.
    EXPECT_EQ(odd->GetReferenceCount(), -1);
}

TEST(HeadingRecord, ReadsEveryElement)
{
    auto record = HeadingRecordForTest({{1, ElementValue(42)},
                                        {2, ElementValue("Cats")},
                                        {3, ElementValue("s")},
                                        {4, ElementValue("17")},
                                        {5, ElementValue(true)},
                                        {6, ElementValue(3)},
                                        {9, ElementValue("DLC")},
                                        {10, ElementValue("lcsh")},
                                        {11, ElementValue("\x1f" "aCats")},
                                        {15, ElementValue("Chats")}});
    EXPECT_EQ(record->GetHeadingId(), 42);
    EXPECT_EQ(record->GetHeadingType(), "s");
    // The element holds the text "17", so numbers sent as text read like real integers.
    EXPECT_EQ(record->GetHitCount(), 17);
    EXPECT_TRUE(record->IsBlind());
    EXPECT_EQ(record->GetReferenceCount(), 3);
    EXPECT_EQ(record->GetSource(), "DLC");
    EXPECT_EQ(record->GetSubjectSource(), "lcsh");
    // The literal is in two pieces because a hex escape takes in all hex digits that follow, and
    // the "a" of the subfield code is one.
    EXPECT_EQ(record->GetFieldText(), "\x1f" "aCats");
    EXPECT_EQ(record->GetMultilingualHeading(), "Chats");
}

TEST(HeadingRecord, SeeOnlyAndHitsAndReferencesByTheCounts)
{
    struct TCase {
        std::vector<THeadingElementForTest> Elements;
        bool SeeOnly;
        bool Both;
    };
    // A count of 0 is a present count; -1 alone means absent. So a lone reference count of 0 still
    // makes a see-only heading, and two zeros count as having both.
    const TCase cases[] = {
        {{}, false, false},
        {{{6, ElementValue(2)}}, true, false},
        {{{6, ElementValue(0)}}, true, false},
        {{{4, ElementValue(5)}}, false, false},
        {{{4, ElementValue(5)}, {6, ElementValue(1)}}, false, true},
        {{{4, ElementValue(0)}, {6, ElementValue(0)}}, false, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Names the failing row, since the expectations below look the same for all of them.
        SCOPED_TRACE(i);
        auto record = HeadingRecordForTest(cases[i].Elements);
        EXPECT_EQ(record->IsSeeOnly(), cases[i].SeeOnly);
        EXPECT_EQ(record->HasHitsAndReferences(), cases[i].Both);
    }
}

TEST(HeadingRecord, AllOccurrencesAreJoinedByAnEmptyLine)
{
    auto notes = HeadingRecordForTest({{7, ElementValue("first")},
                                       {8, ElementValue("also")},
                                       {7, ElementValue("second")},
                                       {7, ElementValue("third")}});
    // The tag 8 element listed between the notes has its own numbering and does not interrupt
    // theirs.
    EXPECT_EQ(notes->GetNotes(), "first\r\n\r\nsecond\r\n\r\nthird");
    EXPECT_EQ(notes->GetSeeAlsoNotes(), "also");
    // An empty first occurrence adds no separator before the next one; an
    // empty later one still adds its separator.
    auto gaps = HeadingRecordForTest({{7, ElementValue("")}, {7, ElementValue("b")}, {7, ElementValue::Null()}});
    // Traced: "" leaves the text empty, so "b" gets no separator; the null third occurrence adds
    // its separator and nothing after it.
    EXPECT_EQ(gaps->GetNotes(), "b\r\n\r\n");
}

}  // namespace
}  // namespace halvex
