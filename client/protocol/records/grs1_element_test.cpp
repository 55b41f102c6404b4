/*
 * Checks GRS-1 tagged elements from the value type up to the text shown for them: ElementValue
 * conversions, the element tree with its searches and edits, content storage, and display rules.
 * An element is seen from two sides here, as an object with children and as the decoded BER value
 * behind it, whose slot 3 holds the content choice, so tests that edit a tree look at both. Some
 * values are built by hand in BER form, and some also pass through test::RoundTrip to cover
 * decoded input. The display tests depend on a shared service registration, which their fixture
 * sets before a test and clears after it.
 */
#include "client/protocol/records/grs1_element.h"

#include <gtest/gtest.h>

#include <optional>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_test_support.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

using test::Element;
using test::ExpectMirrors;
using test::RawElement;
using test::TextTagElement;
using TType = ElementValue::TType;

// ---------------------------------------------------------------------------
// ElementValue

TEST(ElementValue, ConversionsFollowTheValueRules)
{
    // The nullopt convention holds for the three columns separately, so one row can expect a
    // conversion to throw while another succeeds: the text "TRUE" has no integer form but reads as
    // true.
    struct Case {
        const char* Name;
        ElementValue Value;
        std::optional<int32_t> Integer;  // nullopt: conversion error
        std::optional<bool> Boolean;
        std::optional<std::string> Text;
    };
    // Unassigned and null differ: unassigned converts to 0, false and "", while null throws for
    // all three. A boolean true is -1 as an integer and "True" as text, but the text "TRUE" keeps
    // its own spelling. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    // "99999999999" is above 2147483647, so it fails as an integer yet still counts as a non-zero
    // number for the boolean.
    const Case cases[] = {
        {"unassigned", ElementValue(), 0, false, ""},
        {"12", ElementValue(12), 12, true, "12"},
        {"0", ElementValue(0), 0, false, "0"},
        {"true", ElementValue(true), -1, true, "True"},
        {"false", ElementValue(false), 0, false, "False"},
        {"text 12", ElementValue("12"), 12, true, "12"},
        {"text -7 with blanks", ElementValue(" -7 "), -7, true, " -7 "},
        {"text 0", ElementValue("0"), 0, false, "0"},
        {"text abc", ElementValue("abc"), std::nullopt, std::nullopt, "abc"},
        {"text TRUE", ElementValue("TRUE"), std::nullopt, true, "TRUE"},
        {"text false", ElementValue("false"), std::nullopt, false, "false"},
        {"empty text", ElementValue(""), std::nullopt, std::nullopt, ""},
        {"text 12abc", ElementValue("12abc"), std::nullopt, std::nullopt, "12abc"},
        {"2.5 rounds to even", ElementValue(2.5), 2, true, "2.5"},
        {"3.5 rounds to even", ElementValue(3.5), 4, true, "3.5"},
        {"beyond 32 bits", ElementValue("99999999999"), std::nullopt, true, "99999999999"},
        {"null", ElementValue::Null(), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Integer)
            EXPECT_EQ(c.Value.AsInteger(), *c.Integer);
        else
            EXPECT_THROW(c.Value.AsInteger(), EConvertError);
        // This tests whether an expectation is present, not its value: a row that expects false
        // still takes the EXPECT_EQ branch.
        if (c.Boolean)
            EXPECT_EQ(c.Value.AsBoolean(), *c.Boolean);
        else
            EXPECT_THROW(c.Value.AsBoolean(), EConvertError);
        if (c.Text)
            EXPECT_EQ(c.Value.AsString(), *c.Text);
        else
            EXPECT_THROW(c.Value.AsString(), EConvertError);
    }
}

TEST(ElementValue, DateTimeReadsAsShortDateAndLongTime)
{
    // Hour 14 is written as 2 PM without padding, while minutes and seconds keep two digits.
    const ElementValue v = ElementValue::FromDateTime(EncodeDateTime(2024, 3, 9, 14, 5, 7, 0));
    EXPECT_EQ(v.AsString(), "3/9/2024 2:05:07 PM");
    // EncodeDate yields midnight, and a value at midnight drops the time part, so the text does
    // not tell a plain date from a date at 00:00:00.
    EXPECT_EQ(ElementValue::FromDateTime(EncodeDate(2024, 3, 9)).AsString(), "3/9/2024");
}

// ---------------------------------------------------------------------------
// Construction, tags and occurrences

TEST(TaggedElement, NewElementAndMissingOccurrence)
{
    TXarTaggedElement created;
    EXPECT_EQ(created.GetTagType(), 0);
    EXPECT_EQ(created.GetTagValue(), ElementValue(0));
    EXPECT_EQ(created.GetTagOccurrence(), 1);
    EXPECT_EQ(created.GetContentKind(), ckElementEmpty);
    EXPECT_EQ(created.GetParent(), nullptr);
    EXPECT_EQ(created.GetRecord(), nullptr);

    // Decoded without an occurrence: it reads 1, and the search by own
    // occurrence 1 finds it.
    auto root = TXarTaggedElement::CreateRoot(nullptr, nullptr);
    root->AddElement(Element(4, 7, -1, ElementValue("x")));
    EXPECT_EQ(root->GetChild(0)->GetTagOccurrence(), 1);
    EXPECT_EQ(root->FindElementByOccurrence({{4, 7, 1}}), root->GetChild(0));
}

TEST(TaggedElement, TagTypeAndTagValue)
{
    TXarTaggedElement e;
    // A negative tag type is stored as absence: -3 is not kept, slot 0 of the decoded element is
    // no longer present, and the getter reports -1.
    e.SetTagType(-3);
    EXPECT_EQ(e.GetTagType(), -1);
    EXPECT_FALSE((*e.GetDecodedElement())[0].IsPresent());
    e.SetTagType(4);
    EXPECT_EQ(e.GetTagType(), 4);
    // The value's type picks the form of the tag: a string stays text, other values go through the
    // integer conversion. That is why true becomes -1 below and Null throws EConvertError.
    e.SetTagValue(ElementValue("title"));
    EXPECT_EQ(e.GetTagValue(), ElementValue("title"));
    e.SetTagValue(ElementValue(true));  // not a string: a numeric tag
    EXPECT_EQ(e.GetTagValue(), ElementValue(-1));
    EXPECT_THROW(e.SetTagValue(ElementValue::Null()), EConvertError);

    // A root answers with fixed values, tag -1, content 1 and kind -1, instead of reading them
    // from a decoded element of its own, and a content assignment leaves them unchanged.
    auto root = TXarTaggedElement::CreateRoot(nullptr, nullptr);
    EXPECT_EQ(root->GetTagValue(), ElementValue(-1));
    EXPECT_EQ(root->GetContent(), ElementValue(1));
    EXPECT_EQ(root->GetContentKind(), -1);
    root->SetContent(ElementValue(5));  // nothing for a root
    EXPECT_EQ(root->GetContent(), ElementValue(1));
}

// ---------------------------------------------------------------------------
// Searches

// Children (4, 82) with own occurrences 5 and 2, then (4, 83).
std::unique_ptr<TXarTaggedElement> ItemsRoot()
{
    // The own occurrences 5 and 2 disagree with the positions 1 and 2 on purpose; with matching
    // numbers the two search methods could not be told apart.
    auto root = TXarTaggedElement::CreateRoot(nullptr, nullptr);
    root->AddElement(Element(4, 82, 5, ElementValue("first")));
    root->AddElement(Element(4, 82, 2, ElementValue("second")));
    root->AddElement(Element(4, 83, 1, ElementValue("other")));
    return root;
}

TEST(TaggedElement, FindElementCountsWhereFindElementByOccurrenceReadsOwnNumbers)
{
    auto root = ItemsRoot();
    const TXarTaggedElement* first = root->GetChild(0);
    const TXarTaggedElement* second = root->GetChild(1);
    // ByCount is the expected result of FindElement, which takes the occurrence as a 1-based
    // position among matching siblings. ByOccurrence is that of FindElementByOccurrence, which
    // compares it with the number stored in the element.
    struct Case {
        TPathStep Step;
        const TXarTaggedElement* ByCount;
        const TXarTaggedElement* ByOccurrence;
    };
    // Occurrence 1 is the first match by count, but no (4, 82) child carries the number 1.
    // Occurrence 5 is the reverse: there are just two matches to count, yet the first one carries
    // 5. An occurrence of -1 accepts any and yields the first child that matches. A tag type of -1
    // is no such wildcard and finds nothing here.
    const Case cases[] = {
        {{4, 82, 2}, second, second},
        {{4, 82, 1}, first, nullptr},
        {{4, 82, 5}, nullptr, first},
        {{4, 82, -1}, first, first},
        {{4, 82, 3}, nullptr, nullptr},
        {{-1, 82, -1}, nullptr, nullptr},
        {{4, 99, -1}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Step.TagType << "," << c.Step.TagNumber << "," << c.Step.Occurrence);
        EXPECT_EQ(root->FindElement({c.Step}), c.ByCount);
        EXPECT_EQ(root->FindElementByOccurrence({c.Step}), c.ByOccurrence);
    }
}

TEST(TaggedElement, AnyOccurrenceDescendsUntilThePathResolves)
{
    auto root = TXarTaggedElement::CreateRoot(nullptr, nullptr);
    auto a = Element(4, 83, 1);
    a->AddElement(Element(4, 70, 1, ElementValue("no")));
    auto b = Element(4, 83, 2);
    b->AddElement(Element(4, 71, 1, ElementValue("yes")));
    root->AddElement(std::move(a));
    TXarTaggedElement* second = root->AddElement(std::move(b));

    // The first (4, 83) holds just a (4, 70), so the search has to back out of it and go on to the
    // second (4, 83) to reach the (4, 71).
    const TElementPath any{{4, 83, -1}, {4, 71, -1}};
    EXPECT_EQ(root->FindElement(any), second->GetChild(0));
    EXPECT_EQ(root->FindElementByOccurrence(any), second->GetChild(0));
    // A fixed occurrence takes the first match and does not try later ones.
    EXPECT_EQ(root->FindElement({{4, 83, 1}, {4, 71, -1}}), nullptr);
    EXPECT_EQ(root->FindElementByOccurrence({{4, 83, 1}, {4, 71, -1}}), nullptr);
    // Only complete paths count: two children match the first step, but one of them has a (4, 71)
    // below it, so the result is 1. The one-step path at the end counts both.
    EXPECT_EQ(root->CountElements(any), 1);
    EXPECT_EQ(root->CountElements({{4, 83, -1}, {4, 70, -1}}), 1);
    EXPECT_EQ(root->CountElements({{4, 83, -1}}), 2);
}

TEST(TaggedElement, CountElements)
{
    auto root = ItemsRoot();
    EXPECT_EQ(root->CountElements({{4, 82, -1}}), 2);
    EXPECT_EQ(root->CountElements({{4, 82, 2}}), 1);
    EXPECT_EQ(root->CountElements({{4, 82, 3}}), 0);
    EXPECT_EQ(root->CountElements({{4, 82, -1}, {4, 1, -1}}), 0);  // leaves have no children
    // An empty path counts nothing; it does not stand for the starting element.
    EXPECT_EQ(root->CountElements({}), 0);
}

TEST(TaggedElement, TextTagsMatchOnlyWhenTheyReadAsTheNumber)
{
    // The search for tag 0 matters because "branch" does not convert to a number: it must not
    // throw, and the failed conversion must not pass for 0 and match. The text tag "12" does read
    // as a number and is found by a numeric step.
    auto root = TXarTaggedElement::CreateRoot(nullptr, nullptr);
    root->AddElement(TextTagElement(3, "branch", ElementValue("Main")));
    root->AddElement(TextTagElement(3, "12", ElementValue("twelve")));
    EXPECT_NO_THROW(root->FindElement({{3, 0, -1}}));
    EXPECT_EQ(root->FindElement({{3, 0, -1}}), nullptr);
    EXPECT_EQ(root->FindElementByOccurrence({{3, 12, -1}}), root->GetChild(1));
    EXPECT_EQ(root->CountElements({{3, 12, -1}}), 1);
}

// ---------------------------------------------------------------------------
// Tree operations

TEST(TaggedElement, AddElementTurnsPrimitiveContentIntoASubtree)
{
    auto root = TXarTaggedElement::CreateRoot(nullptr, nullptr);
    // The parent starts as a leaf. Adding a child discards "old value" and switches its content to
    // ckSubtree, so callers that still need the old content must read it first.
    TXarTaggedElement* parent = root->AddElement(Element(4, 10, 1, ElementValue("old value")));
    parent->AddElement(Element(4, 11, 1, ElementValue(7)));
    EXPECT_EQ(parent->GetContentKind(), ckSubtree);
    // Reading the content of a subtree does not throw; it returns this message as ordinary text,
    // so check the content kind before using the value as data.
    EXPECT_EQ(parent->GetContent(), ElementValue("TaggedElement: structured elements have no data."));
    ASSERT_EQ(parent->GetChildCount(), 1);
    // The subtree alternative keeps its child list in slot 0, and each entry there is a decoded
    // element with its own content in slot 3. The new child must show up in this list as well as
    // among the child objects.
    const TBERValue& list = (*parent->GetDecodedElement())[3].GetAlternative()[0];
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list[0][3].GetChoice(), ckNumeric);
    EXPECT_EQ(list[0][3].GetAlternative().GetInt(), 7);
    ExpectMirrors(*root);
}

TEST(TaggedElement, FreeingAnAttachedChildDetachesItFirst)
{
    auto root = ItemsRoot();
    // The child is still owned by the root when it is freed, so it has to leave the root's lists
    // first, or the root would keep a dangling entry. "other" then moves from index 2 to index 1.
    TXarTaggedElement::Free(root->GetChild(1));
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(1)->GetContent(), ElementValue("other"));
    EXPECT_EQ(root->GetElementList()->GetCount(), 2u);
    ExpectMirrors(*root);

    // Removing hands the element out with its decoded element intact.
    std::unique_ptr<TXarTaggedElement> taken = root->RemoveElement(root->GetChild(0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetParent(), nullptr);
    EXPECT_EQ(taken->GetContent(), ElementValue("first"));
    EXPECT_EQ(taken->GetTagOccurrence(), 5);
    // The call is given a borrowed pointer and finds no such child, so it returns null and
    // ownership stays with taken.
    EXPECT_EQ(root->RemoveElement(taken.get()), nullptr);  // not a child any more
    ExpectMirrors(*root);
}

TEST(TaggedElement, InsertElementGoesBeforeTheFoundOccurrence)
{
    auto root = ItemsRoot();
    // The place is found from the new element's tag and the second argument: occurrence 2 of (4,
    // 82) is the child at index 1, and the new one goes in front of it. Its own occurrence, 9,
    // plays no part in the position.
    root->InsertElement(Element(4, 82, 9, ElementValue("inserted")), 2);
    EXPECT_EQ(root->GetChild(1)->GetContent(), ElementValue("inserted"));
    // No (4, 84) exists yet, so there is nothing to insert before and the element goes to the end.
    root->InsertElement(Element(4, 84, 1, ElementValue("appended")), 1);
    EXPECT_EQ(root->GetChild(root->GetChildCount() - 1)->GetContent(), ElementValue("appended"));
    ExpectMirrors(*root);
}

TEST(TaggedElement, SetRecordReachesTheWholeSubtree)
{
    TXarGenericRecord record;
    TXarTaggedElement* group = record.GetRoot()->AddElement(Element(4, 82, 1));
    // The group already belongs to the record, so a leaf added below it gets the same owner at
    // once.
    TXarTaggedElement* leaf = group->AddElement(Element(4, 1, 1, ElementValue("x")));
    EXPECT_EQ(leaf->GetRecord(), &record);
    // The result must be kept: taken owns the whole subtree, and leaf is read through it below.
    // Removal clears the owner in descendants too, not just in the element removed, and takes the
    // element out of the record's data.
    auto taken = record.GetRoot()->RemoveElement(group);
    EXPECT_EQ(leaf->GetRecord(), nullptr);
    EXPECT_EQ(record.GetData().GetCount(), 0u);
}

TEST(TaggedElement, MergeTagReplacesEqualLeavesAndMergesEqualSubtrees)
{
    // Target and source share a leaf (4, 2) and a subtree (4, 3), both with occurrence 1. The
    // source also has a (4, 2) with occurrence 2, which equals no target child because the
    // occurrence is part of the match.
    auto target = Element(4, 82, 1);
    target->AddElement(Element(4, 1, 1, ElementValue("kept")));
    target->AddElement(Element(4, 2, 1, ElementValue("replaced")));
    TXarTaggedElement* nested = target->AddElement(Element(4, 3, 1));
    nested->AddElement(Element(4, 30, 1, ElementValue("nested kept")));

    auto source = Element(4, 82, 1);
    source->AddElement(Element(4, 2, 1, ElementValue("new")));
    TXarTaggedElement* nestedSource = source->AddElement(Element(4, 3, 1));
    nestedSource->AddElement(Element(4, 31, 1, ElementValue("nested added")));
    source->AddElement(Element(4, 2, 2, ElementValue("second occurrence")));

    // The merge moves children instead of copying them, so the source ends up empty. The equal
    // leaf is dropped from index 1 and its replacement is appended, which gives the order "kept",
    // nested, "new", "second occurrence".
    target->MergeTag(source.get());
    EXPECT_EQ(source->GetChildCount(), 0);
    ASSERT_EQ(target->GetChildCount(), 4);
    EXPECT_EQ(target->GetChild(0)->GetContent(), ElementValue("kept"));
    // The same object is still there: an equal subtree is merged in place, so pointers to it stay
    // valid.
    EXPECT_EQ(target->GetChild(1), nested);
    EXPECT_EQ(target->GetChild(2)->GetContent(), ElementValue("new"));
    EXPECT_EQ(target->GetChild(3)->GetContent(), ElementValue("second occurrence"));
    ASSERT_EQ(nested->GetChildCount(), 2);
    EXPECT_EQ(nested->GetChild(1)->GetContent(), ElementValue("nested added"));
    ExpectMirrors(*target);

    // Both sides must hold subtrees. A leaf as source or as target, or a null source, raises
    // EAssertionFailed.
    TXarTaggedElement leaf;
    EXPECT_THROW(target->MergeTag(&leaf), EAssertionFailed);
    EXPECT_THROW(leaf.MergeTag(target.get()), EAssertionFailed);
    EXPECT_THROW(target->MergeTag(nullptr), EAssertionFailed);
}

// ---------------------------------------------------------------------------
// Content

TEST(TaggedElement, SetContentStoresByValueType)
{
    // ReadBack is separate from Value because null does not survive: it is stored as empty content
    // and reads back as "".
    struct Case {
        const char* Name;
        ElementValue Value;
        int32_t Kind;
        ElementValue ReadBack;
    };
    const TDateTime when = EncodeDateTime(2023, 12, 31, 23, 59, 58, 0);
    const Case cases[] = {
        {"null", ElementValue::Null(), ckElementEmpty, ElementValue("")},
        {"integer", ElementValue(-42), ckNumeric, ElementValue(-42)},
        {"boolean", ElementValue(true), ckBoolean, ElementValue(true)},
        {"string", ElementValue("Zen"), ckString, ElementValue("Zen")},
        {"date", ElementValue::FromDateTime(when), ckDate, ElementValue::FromDateTime(when)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TXarTaggedElement e;
        // Earlier content is set first so that the case also proves it is replaced, which matters
        // most for null.
        e.SetContent(ElementValue("previous"));
        e.SetContent(c.Value);
        EXPECT_EQ(e.GetContentKind(), c.Kind);
        EXPECT_EQ(e.GetContent(), c.ReadBack);
    }
    TXarTaggedElement date;
    date.SetContent(ElementValue::FromDateTime(when));
    // Dates are stored as text in the order year, month, day, hour, minute, second, with no
    // separators.
    EXPECT_EQ((*date.GetDecodedElement())[3].GetAlternative().GetText(), "20231231235958");

    // Neither an unassigned value nor a floating-point one can be stored. The failure is not
    // neutral: the previous content 3 is gone afterwards and the element is left empty. The try
    // block is used instead of EXPECT_THROW so that the message can be compared too.
    for (const ElementValue& unsupported : {ElementValue(), ElementValue(1.5)}) {
        TXarTaggedElement e;
        e.SetContent(ElementValue(3));
        try {
            e.SetContent(unsupported);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "TXarTaggedElement.SetContent: unsupported variant type");
        }
        EXPECT_EQ(e.GetContentKind(), ckElementEmpty);
    }
}

TEST(TaggedElement, GetContentByKind)
{
    struct Case {
        int32_t Kind;
        TBERValue Value;
        ElementValue Expected;
    };
    // "2024030914" stops after the hour, so minutes and seconds read as 0, while the seven digits
    // of "2024030" are too few for a full date and give the date value 0 without an error. Kinds
    // without usable data return explanatory text, and an amount reads as unassigned. An EXTERNAL
    // that is not a date reads as 1.
    const Case cases[] = {
        {ckOctets, TBERValue::Text("ab\x01", TTagKind::TTbOctStr), ElementValue("ab\x01")},
        {ckOid, TBERValue::Text("1.2.840.10003.13.1000.24.1", TTagKind::TTbOID),
         ElementValue("1.2.840.10003.13.1000.24.1")},
        {ckDate, TBERValue::Text("2024030914"), ElementValue::FromDateTime(EncodeDateTime(2024, 3, 9, 14, 0, 0, 0))},
        {ckDate, TBERValue::Text("2024030"), ElementValue::FromDateTime(0)},
        {ckIntUnit, TBERValue::Sequence(ber_tables::IntUnit), ElementValue()},
        {ckElementNotThere, TBERValue::Null(), ElementValue("TaggedElement: data is not available.")},
        {ckNoDataRequested, TBERValue::Null(), ElementValue("No data requested for this element.")},
        {ckDiagnostic, TBERValue::ExternalOctets("1.2.840.10003.4.1", "x"), ElementValue("Diagnostic error!")},
        {ckExternal, TBERValue::ExternalOctets("1.2.840.10003.5.10", "x"), ElementValue(1)},
        {77, TBERValue::Null(), ElementValue("TaggedElement: unknown element kind 77")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        // Slot 3 is filled directly because several of these kinds cannot be produced through
        // SetContent.
        TBERValue raw = RawElement(4, 1, 1);
        raw[3] = TBERValue::Choice(c.Kind, c.Value);
        TXarTaggedElement e(std::move(raw));
        EXPECT_EQ(e.GetContent(), c.Expected);
    }
    // This text has the eight characters of a date but contains letters, so GetContent throws.
    // GetDisplayText must not pass that on and shows a fixed text instead.
    TBERValue badDate = RawElement(4, 1, 1);
    badDate[3] = TBERValue::Choice(ckDate, TBERValue::Text("2024ab01"));
    TXarTaggedElement e(std::move(badDate));
    EXPECT_THROW(e.GetContent(), EConvertError);
    EXPECT_EQ(e.GetDisplayText(), "Undisplayable content");
}

TEST(TaggedElement, ExternalDateAndExternalRecord)
{
    // A protocol DateTime: 2024-05-06 07:08:09.
    TBERValue date = TBERValue::Sequence(ber_tables::T58);
    date[0] = TBERValue::Integer(2024);
    // Month and day go in as one nested sequence under alternative 1 of the date, not as further
    // slots next to the year.
    TBERValue monthAndDay = TBERValue::Sequence(ber_tables::T52);
    monthAndDay[0] = TBERValue::Integer(5);
    monthAndDay[1] = TBERValue::Integer(6);
    date[1] = TBERValue::Choice(1, monthAndDay);
    TBERValue time = TBERValue::Sequence(ber_tables::T60);
    time[0] = TBERValue::Integer(7);
    time[1] = TBERValue::Integer(8);
    time[2] = TBERValue::Integer(9);
    time[4] = TBERValue::Choice(1, TBERValue::Null());
    // The date and the time are each wrapped in a sequence of their own before the outer value
    // joins them, date in slot 0 and time in slot 1.
    TBERValue dateTime = TBERValue::Sequence(ber_tables::T63);
    dateTime[0] = TBERValue::Sequence(ber_tables::T61);
    dateTime[0][0] = date;
    dateTime[1] = TBERValue::Sequence(ber_tables::T62);
    dateTime[1][0] = time;

    TBERValue raw = RawElement(4, 1, 1);
    // The object identifier decides how the EXTERNAL is read: with this one GetContent returns a
    // date and time, where the record syntax in GetContentByKind gives 1.
    raw[3] = TBERValue::Choice(ckExternal, TBERValue::ExternalValue("1.2.840.10003.10.6", dateTime));
    // Through the codec, as it would arrive.
    TBERValue list = TBERValue::SequenceOf({raw});
    TBERValue decoded = test::RoundTrip(list);
    TXarTaggedElement e(std::move(decoded[0]));
    EXPECT_EQ(e.GetContent(), ElementValue::FromDateTime(EncodeDateTime(2024, 5, 6, 7, 8, 9, 0)));

    // An EXTERNAL record: the element gives its data up to it.
    TBERValue inner = TBERValue::SequenceOf({test::RawElement(4, 5, 1)});
    TBERValue holder = RawElement(4, 81, 1);
    holder[3] = TBERValue::Choice(ckExternal, TBERValue::ExternalValue(GRS1RecordSyntax, inner));
    TXarTaggedElement withRecord(std::move(holder));
    // The first call takes the data out of the element, so the caller has to keep this result. A
    // second call, like a call on an element that never held a record, still returns an object
    // that can be dereferenced, and only its syntax text reports the error.
    TPartialPtr<TXarRecord> record = withRecord.GetExternalRecord();
    EXPECT_EQ(record->GetRecordSyntax(), GRS1RecordSyntax);
    EXPECT_EQ(withRecord.GetExternalRecord()->GetRecordSyntax(), "ERROR: NON-EXTERNAL RECORD");
    TXarTaggedElement plain;
    EXPECT_EQ(plain.GetExternalRecord()->GetRecordSyntax(), "ERROR: NON-EXTERNAL RECORD");
}

TEST(TaggedElement, AmountContent)
{
    TCurrencyUnit unit;
    unit.SetCurrencyCode("EUR");
    unit.SetValue(TDecimalAmount::Parse("12.50"));
    TXarTaggedElement e;
    // Without an amount the result is null, so callers must test it before use. Setting a null
    // amount is allowed and leaves the element empty.
    EXPECT_EQ(e.GetCurrencyUnit(), nullptr);
    e.SetIntUnitContent(nullptr);
    EXPECT_EQ(e.GetContentKind(), ckElementEmpty);
    e.SetIntUnitContent(unit.GetIntUnitRecord());
    EXPECT_EQ(e.GetContentKind(), ckIntUnit);
    // GetContent has no form for an amount and returns unassigned; the figure is available through
    // GetCurrencyUnit.
    EXPECT_TRUE(e.GetContent().IsUnassigned());

    // Through the codec and a copy.
    TBERValue decoded = test::RoundTrip(TBERValue::SequenceOf({*e.GetDecodedElement()}));
    TXarTaggedElement back(std::move(decoded[0]));
    auto copy = TXarTaggedElement::CreateCopy(&back);
    for (const TXarTaggedElement* each : {&back, copy.get()}) {
        std::unique_ptr<TCurrencyUnit> read = each->GetCurrencyUnit();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetCurrencyCode(), "EUR");
        // Parsed from "12.50" and compared with "12.5": the trailing zero makes no difference to
        // equality.
        EXPECT_EQ(read->GetValue(), TDecimalAmount::Parse("12.5"));
    }
}

TEST(TaggedElement, CopiesAreDeepAndDetached)
{
    auto root = TXarTaggedElement::CreateRoot(nullptr, nullptr);
    TXarTaggedElement* group = root->AddElement(Element(4, 82, 3));
    // The children cover content that changes in a copy: an object identifier, a date without a
    // time, and an element marked as not there.
    TBERValue oid = RawElement(4, 1, 1);
    oid[3] = TBERValue::Choice(ckOid, TBERValue::Text("1.2.3", TTagKind::TTbOID));
    group->AddElement(std::make_unique<TXarTaggedElement>(std::move(oid)));
    group->AddElement(Element(4, 2, 2, ElementValue::FromDateTime(EncodeDate(2020, 1, 2))));
    TBERValue missing = RawElement(4, 3, 1);
    missing[3] = TBERValue::Choice(ckElementNotThere, TBERValue::Null());
    group->AddElement(std::make_unique<TXarTaggedElement>(std::move(missing)));

    // The copy keeps tags, occurrences and readable values but not every content kind. The object
    // identifier "1.2.3" becomes a plain string, and the element marked as not there becomes an
    // empty one. The copy has no parent, even though group is attached to root.
    auto copy = TXarTaggedElement::CreateCopy(group);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetTagOccurrence(), 3);
    ASSERT_EQ(copy->GetChildCount(), 3);
    EXPECT_EQ(copy->GetChild(0)->GetContentKind(), ckString);
    EXPECT_EQ(copy->GetChild(0)->GetContent(), ElementValue("1.2.3"));
    EXPECT_EQ((*copy->GetChild(1)->GetDecodedElement())[3].GetAlternative().GetText(), "20200102000000");
    EXPECT_EQ(copy->GetChild(1)->GetTagOccurrence(), 2);
    EXPECT_EQ(copy->GetChild(2)->GetContentKind(), ckElementEmpty);
    ExpectMirrors(*copy);

    // Changing the copy leaves the original alone.
    copy->GetChild(0)->SetContent(ElementValue("changed"));
    EXPECT_EQ(group->GetChild(0)->GetContent(), ElementValue("1.2.3"));

    // A copied root is again a root, with its children copied along.
    auto rootCopy = TXarTaggedElement::CreateCopy(root.get());
    EXPECT_TRUE(rootCopy->IsRoot());
    EXPECT_EQ(rootCopy->GetChildCount(), 1);
    ExpectMirrors(*rootCopy);
    EXPECT_THROW(TXarTaggedElement::CreateCopy(nullptr), EAssertionFailed);
}

// ---------------------------------------------------------------------------
// Display text

class TRuleRecord : public TXarGenericRecord {
public:
    // Lets a test choose the rule set; display text obtains it from the owner record through the
    // virtual GetDisplayRules.
    explicit TRuleRecord(TGRS1DisplayRules rules) : rules_(rules) {}
    TGRS1DisplayRules GetDisplayRules() const override { return rules_; }

private:
    TGRS1DisplayRules rules_;
};

// Fake lookups that echo the number they receive, so a result such as "Location 5" shows both
// which lookup ran and which number reached it.
class TFakeDisplayServices : public IGRS1DisplayServices {
public:
    TObject connection;
    // When false, the record has no connection, and display rules that depend on one have to fall
    // back to the plain content.
    bool HasConnection = true;
    TObject* GetRecordConnection(const TXarRecord&) override { return HasConnection ? &connection : nullptr; }
    std::string GetLocationName(TObject*, int32_t number) override { return "Location " + std::to_string(number); }
    std::string GetCodeDescription(TObject*, int32_t code) override { return "Code " + std::to_string(code); }
    // Code 99 plays the unknown code. The name is filled in even then, so the caller has to go by
    // the return value: "PAC 99" must not appear in the display text.
    bool FindPACCodeName(TObject*, int32_t code, std::string& name) override
    {
        name = "PAC " + std::to_string(code);
        return code != 99;
    }
    bool FindCollectionCodeName(TObject*, int32_t code, std::string& name) override
    {
        name = "Collection " + std::to_string(code);
        return code != 99;
    }
    std::string GetLetterTypeName(int32_t type) override { return "Letter " + std::to_string(type); }
    std::string FormatCurrencyUnit(const TCurrencyUnit& unit) override
    {
        return unit.GetCurrencyCode() + " " + unit.GetValue().ToString();
    }
};

class DisplayText : public ::testing::Test {
protected:
    // The registration outlives the test object, so TearDown has to clear it or later tests would
    // see these services. GoogleTest builds a new fixture for each test, so a changed
    // HasConnection does not carry over.
    void SetUp() override { SetGRS1DisplayServices(services_); }
    void TearDown() override { SetGRS1DisplayServices(nullptr); }

    std::string Text(TGRS1DisplayRules rules, int32_t tagType, int32_t tag, const ElementValue& content)
    {
        // The record owns the element and dies at the end of this call, so only the finished text
        // is returned, never the element.
        TRuleRecord record(rules);
        TXarTaggedElement* e = record.GetRoot()->AddElement(Element(tagType, tag, 1, content));
        return e->GetDisplayText();
    }

    std::shared_ptr<TFakeDisplayServices> services_ = std::make_shared<TFakeDisplayServices>();
};

TEST_F(DisplayText, ContentTextWithoutRules)
{
    // This element has no owner record and therefore no rules; the text comes straight from the
    // content.
    TXarTaggedElement detached;
    detached.SetContent(ElementValue(true));
    EXPECT_EQ(detached.GetDisplayText(), "True");
    detached.SetContent(ElementValue(false));
    EXPECT_EQ(detached.GetDisplayText(), "False");
    EXPECT_EQ(Text(TGRS1DisplayRules::None, 4, 2, ElementValue(7)), "7");
    // With tag type 4 the same tag is looked up as a location.
    EXPECT_EQ(Text(TGRS1DisplayRules::OPAC, 3, 2, ElementValue(7)), "7");  // tag type 3: no rules
}

TEST_F(DisplayText, RulesOfTheOwnerRecord)
{
    using R = TGRS1DisplayRules;
    struct Case {
        R Rules;
        int32_t Tag;
        ElementValue Content;
        std::string Expected;
    };
    // The meaning of a tag depends on the rule set: tag 2 is a location for OPAC but a plain
    // number for PatronAccount. Blanking zero is tied to the tag, since OPAC tag 3 shows 0 as ""
    // while tag 7 shows "0". Lookups fall back to the number when the code is unknown (99) or is
    // -1 for tag 168, and text that is not a number passes through unchanged.
    const Case cases[] = {
        {R::OPAC, 2, ElementValue(10001), "Location 10001"},
        {R::OPAC, 52, ElementValue(5), "Location 5"},
        {R::OPAC, 3, ElementValue(0), ""},
        {R::OPAC, 3, ElementValue(4), "4"},
        {R::OPAC, 15, ElementValue(8), "Code 8"},
        {R::OPAC, 36, ElementValue(3), "PAC 3"},
        {R::OPAC, 36, ElementValue(99), "99"},
        {R::OPAC, 168, ElementValue(-1), "-1"},
        {R::OPAC, 168, ElementValue(6), "Collection 6"},
        {R::OPAC, 2, ElementValue("not a number"), "not a number"},
        {R::OPAC, 7, ElementValue(0), "0"},
        {R::PatronActivity, 150, ElementValue(0), ""},
        {R::PatronActivity, 203, ElementValue(2), "2"},
        {R::PatronActivity, 204, ElementValue(2), "Letter 2"},
        {R::PatronActivity, 552, ElementValue(3), "Location 3"},
        {R::PatronActivity, 351, ElementValue(11), "11"},
        {R::PatronActivity, 352, ElementValue(0), "0"},
        {R::PatronActivity, 555, ElementValue(true), ""},
        {R::PatronAccount, 23, ElementValue(0), ""},
        {R::PatronAccount, 51, ElementValue(1), "1"},
        {R::PatronAccount, 27, ElementValue(9), "Location 9"},
        {R::PatronAccount, 40, ElementValue(1), "Letter 1"},
        {R::PatronAccount, 2, ElementValue(9), "9"},
    };
    for (const Case& c : cases) {
        // The rule set is a scoped enum, which has no stream output of its own, hence the cast.
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Rules) << "/" << c.Tag);
        EXPECT_EQ(Text(c.Rules, 4, c.Tag, c.Content), c.Expected);
    }
}

TEST_F(DisplayText, RulesThatNeedAConnectionAreSkippedWithoutOne)
{
    // The location lookup is skipped and the raw number shown, but blanking a zero in tag 3 needs
    // no lookup and still applies.
    services_->HasConnection = false;
    EXPECT_EQ(Text(TGRS1DisplayRules::OPAC, 4, 2, ElementValue(10001)), "10001");
    EXPECT_EQ(Text(TGRS1DisplayRules::OPAC, 4, 3, ElementValue(0)), "");
    // Letter names take no connection, so the services themselves have to be absent before this
    // rule falls back to the number.
    SetGRS1DisplayServices(nullptr);
    EXPECT_EQ(Text(TGRS1DisplayRules::PatronActivity, 4, 204, ElementValue(2)), "2");
}

TEST_F(DisplayText, AmountsThroughTheCurrencyFormat)
{
    TRuleRecord record(TGRS1DisplayRules::PatronAccount);
    TCurrencyUnit unit;
    unit.SetCurrencyCode("USD");
    unit.SetValue(TDecimalAmount::Parse("3.25"));
    TXarTaggedElement* e = record.GetRoot()->AddElement(Element(4, 24, 1));
    e->SetIntUnitContent(unit.GetIntUnitRecord());
    // The text comes from the FormatCurrencyUnit of the registered services, since GetContent
    // yields no value for an amount.
    EXPECT_EQ(e->GetDisplayText(), "USD 3.25");
}

}  // namespace
}  // namespace halvex
