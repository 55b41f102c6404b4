/*
 * Pins down the adapter's defaults, its two ways of counting occurrences, and what SetValue
 * replaces, changes or leaves alone. The tree tests start from an empty root, hang hand-built
 * elements under it and call the adapter through the alias A. ExpectMirrors then checks that the
 * decoded list has followed the changes made to the objects.
 */
#include "client/protocol/records/grs1_tag_adapter.h"

#include <gtest/gtest.h>

#include "client/protocol/records/grs1_test_support.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

using A = TGRS1TagAdapter;
using test::Element;
using test::ExpectMirrors;

// The test owns the root; the adapter gets a plain pointer and adds or frees children beneath it.
std::unique_ptr<TXarTaggedElement> Parent()
{
    return TXarTaggedElement::CreateRoot(nullptr, nullptr);
}

TEST(GRS1TagAdapter, GettersGiveTheDefaultForMissingAndUnreadableElements)
{
    struct Case {
        const char* Name;
        ElementValue Content;  // unassigned: no element at all
        int32_t Integer;
        bool Boolean;
        std::string Text;
        double Float;
    };
    // The defaults passed below are -1, true, "x" and -1.5, so these values mark a fallback.
    // Boolean true is the odd one: it converts to -1, the same as the integer default, and only
    // the float column (-1, not -1.5) shows that a conversion took place. Numeric 0 shows that a
    // zero is a value and not a missing one.
    const Case cases[] = {
        {"missing", ElementValue(), -1, true, "x", -1.5},
        {"text 12", ElementValue("12"), 12, true, "12", 12},
        {"text abc", ElementValue("abc"), -1, true, "abc", -1.5},
        {"empty content", ElementValue::Null(), -1, true, "", -1.5},
        {"numeric 0", ElementValue(0), 0, false, "0", 0},
        {"boolean true", ElementValue(true), -1, true, "True", -1},
        {"text True", ElementValue("True"), -1, true, "True", -1.5},
        {"text False", ElementValue("false"), -1, false, "false", -1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto parent = Parent();
        // A neighbour of the same tag type: a search that ignored the tag number would return 99.
        parent->AddElement(Element(4, 6, 1, ElementValue(99)));
        if (!c.Content.IsUnassigned()) parent->AddElement(Element(4, 7, 1, c.Content));
        EXPECT_EQ(A::GetInteger(-1, 4, 7, -1, true, parent.get()), c.Integer);
        EXPECT_EQ(A::GetBoolean(true, 4, 7, -1, true, parent.get()), c.Boolean);
        EXPECT_EQ(A::GetString("x", 4, 7, -1, true, parent.get()), c.Text);
        EXPECT_EQ(A::GetFloat(-1.5, 4, 7, -1, true, parent.get()), c.Float);
    }
}

TEST(GRS1TagAdapter, FixedTextsAndAmountsDoNotReadAsNumbers)
{
    auto parent = Parent();
    TBERValue subtree = test::RawElement(4, 8, 1);
    // Adding (4, 1) makes a subtree of (4, 8). Its content then reads as a fixed text, which is no
    // number, so GetInteger falls back to -5.
    parent->AddElement(std::make_unique<TXarTaggedElement>(std::move(subtree)))->AddElement(Element(4, 1, 1));
    EXPECT_EQ(A::GetInteger(-5, 4, 8, -1, true, parent.get()), -5);
    EXPECT_EQ(A::GetString("", 4, 8, -1, true, parent.get()), "TaggedElement: structured elements have no data.");
    // Amount content reads as unassigned: 0, not the default.
    TIntUnitRecord amount;
    amount.Value = "5";
    parent->AddElement(Element(4, 9, 1))->SetIntUnitContent(&amount);
    EXPECT_EQ(A::GetInteger(-5, 4, 9, -1, true, parent.get()), 0);
    EXPECT_EQ(A::GetString("d", 4, 9, -1, true, parent.get()), "");
}

TEST(GRS1TagAdapter, OccurrencesByOwnNumberOrByCount)
{
    auto parent = Parent();
    // The own numbers 5 and 2 disagree with the positions 1 and 2, so the two ways of counting
    // give different answers.
    parent->AddElement(Element(4, 7, 5, ElementValue("a")));
    parent->AddElement(Element(4, 7, 2, ElementValue("b")));
    EXPECT_EQ(A::CountElements(4, 7, parent.get()), 2);
    EXPECT_EQ(A::CountElements(4, 7, nullptr), 0);
    EXPECT_EQ(A::GetString("-", 4, 7, 1, false, parent.get()), "a");
    EXPECT_EQ(A::GetString("-", 4, 7, 2, false, parent.get()), "b");
    // The first child is number 1 by count, but no child carries the number 1, so the default
    // comes back.
    EXPECT_EQ(A::GetString("-", 4, 7, 1, true, parent.get()), "-");
    EXPECT_EQ(A::GetString("-", 4, 7, 5, true, parent.get()), "a");
    EXPECT_EQ(A::GetString("-", 4, 7, -1, false, parent.get()), "a");
}

TEST(GRS1TagAdapter, SetValueWithAnyOccurrenceReplacesAllByOneAtTheEnd)
{
    auto parent = Parent();
    parent->AddElement(Element(4, 7, 1, ElementValue("a")));
    parent->AddElement(Element(4, 8, 1, ElementValue("between")));
    parent->AddElement(Element(4, 7, 2, ElementValue("b")));
    parent->AddElement(Element(4, 7, 3, ElementValue("c")));
    A::SetValue(ElementValue(5), 4, 7, -1, true, parent.get());
    // Four children less the three (4, 7) elements, plus the new one. The (4, 8) element moves up
    // to index 0.
    ASSERT_EQ(parent->GetChildCount(), 2);
    EXPECT_EQ(parent->GetChild(0)->GetContent(), ElementValue("between"));
    EXPECT_EQ(parent->GetChild(1)->GetContent(), ElementValue(5));
    EXPECT_EQ(parent->GetChild(1)->GetTagOccurrence(), 1);
    EXPECT_EQ(parent->GetChild(1)->GetTagType(), 4);
    ExpectMirrors(*parent);

    // Unassigned deletes them all.
    A::SetValue(ElementValue(), 4, 7, -1, true, parent.get());
    EXPECT_EQ(A::CountElements(4, 7, parent.get()), 0);
    EXPECT_EQ(parent->GetChildCount(), 1);
    ExpectMirrors(*parent);
}

TEST(GRS1TagAdapter, SetValueOnAnOccurrence)
{
    auto parent = Parent();
    parent->AddElement(Element(4, 7, 1, ElementValue("a")));
    // A missing occurrence is added, with occurrence 1.
    A::SetValue(ElementValue("b"), 4, 7, 2, false, parent.get());
    // Only one child matched, so occurrence 2 by count was missing and an element was added.
    ASSERT_EQ(A::CountElements(4, 7, parent.get()), 2);
    EXPECT_EQ(parent->GetChild(1)->GetTagOccurrence(), 1);
    // An existing one changes in place.
    A::SetValue(ElementValue(true), 4, 7, 2, false, parent.get());
    // Both children now carry the own number 1, so only the count, as used in these calls, can
    // tell them apart.
    EXPECT_EQ(parent->GetChild(1)->GetContent(), ElementValue(true));
    // ... and passes SetContent's exception on, left empty.
    EXPECT_THROW(A::SetValue(ElementValue(1.5), 4, 7, 1, false, parent.get()), Exception);
    // The old text "a" is gone: unlike a replacement, a change in place does not keep the former
    // content when the value cannot be stored.
    EXPECT_EQ(parent->GetChild(0)->GetContentKind(), ckElementEmpty);
    // Unassigned on a missing occurrence adds nothing.
    A::SetValue(ElementValue(), 4, 7, 3, false, parent.get());
    EXPECT_EQ(A::CountElements(4, 7, parent.get()), 2);
}

TEST(GRS1TagAdapter, AValueThatCannotBeStoredLosesNoElement)
{
    auto parent = Parent();
    // With no occurrence given, the failure happens while the new element is being built, where
    // SetValue catches it.
    EXPECT_NO_THROW(A::SetValue(ElementValue(2.5), 4, 7, -1, true, parent.get()));
    EXPECT_EQ(parent->GetChildCount(), 0);

    parent->AddElement(Element(4, 7, 1, ElementValue("a")));
    parent->AddElement(Element(4, 7, 2, ElementValue("b")));
    EXPECT_NO_THROW(A::SetValue(ElementValue(2.5), 4, 7, -1, true, parent.get()));
    // The build fails before the deleting loop starts, so both old elements are still there.
    ASSERT_EQ(A::CountElements(4, 7, parent.get()), 2);
    EXPECT_EQ(A::GetString("", 4, 7, 2, false, parent.get()), "b");
    ExpectMirrors(*parent);
}

TEST(GRS1TagAdapter, VariantConversions)
{
    EXPECT_EQ(A::VariantToInteger(3, ElementValue("x")), 3);
    // Unassigned converts to 0, whereas Null in the next line does not convert and gives the
    // default 3.
    EXPECT_EQ(A::VariantToInteger(3, ElementValue()), 0);
    EXPECT_EQ(A::VariantToInteger(3, ElementValue::Null()), 3);
    // The default is false, so a true result can only come from the text, whose case does not
    // matter.
    EXPECT_TRUE(A::VariantToBoolean(false, ElementValue("TRUE")));
    EXPECT_EQ(A::VariantToString("d", ElementValue(12)), "12");
    // Null has no text here, although an element with empty content reads as "" through GetString.
    EXPECT_EQ(A::VariantToString("d", ElementValue::Null()), "d");
    EXPECT_DOUBLE_EQ(A::VariantToFloat(1, ElementValue("2.25")), 2.25);
}

}  // namespace
}  // namespace halvex
