// Linked-record trees from GRS-1 records built by hand: the tree of each
// view, the display texts, the sort and the records whose tree cannot be
// built.

#include "client/cat/linked/linked_record.h"

#include <gtest/gtest.h>

#include <map>

#include "client/protocol/records/grs1_test_support.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

// One entity element: its tag, its (tag, value) fields and its children.
struct TLinkedSpec {
    int Tag;
    // A list of pairs and not a map, because a tag may occur twice (two name parts 20) and the
    // order of the values shows in the display text.
    std::vector<std::pair<int, ElementValue>> Fields;
    std::vector<TLinkedSpec> Children;
};

// Builds the element with its fields first and then its children, calling itself for each child,
// so a spec of any depth becomes one owned element tree.
std::unique_ptr<TXarTaggedElement> BuildLinkedElement(const TLinkedSpec& spec, int occurrence)
{
    auto element = test::Element(4, spec.Tag, occurrence);
    // Occurrences are counted per tag from 1: a missing map entry starts at 0 and is raised before
    // use. Fields 20, 20, 11 get occurrences 1, 2, 1. Fields and children share the counter, so no
    // two elements under one parent have both tag and occurrence alike.
    std::map<int, int> seen;
    for (const auto& [tag, value] : spec.Fields) element->AddElement(test::Element(4, tag, ++seen[tag], value));
    for (const TLinkedSpec& child : spec.Children) element->AddElement(BuildLinkedElement(child, ++seen[child.Tag]));
    return element;
}

// The record the factory makes for a GRS-1 record with the schema and the
// top elements.
TPartialPtr<TXarGenericRecord> LinkedRecord(const std::string& schema, const std::vector<TLinkedSpec>& top)
{
    // Serves only to put the elements together; the record under test is the one CreateRecord
    // makes from its list.
    TXarGenericRecord built;
    // The schema goes in as an element of tag type 1, ahead of the entities of type 4. It decides
    // which record class is made and which view's rules build the tree.
    auto schemaElement = test::Element(1, 1, 1, ElementValue(schema));
    built.GetRoot()->AddElement(std::move(schemaElement));
    std::map<int, int> seen;
    // The top entities are siblings beside the schema element, which lets a case offer several
    // candidates for the root.
    for (const TLinkedSpec& spec : top) built.GetRoot()->AddElement(BuildLinkedElement(spec, ++seen[spec.Tag]));
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, *built.GetRoot()->GetElementList());
}

// "kind:id:level:text", depth first, children indented by two blanks.
void WalkLinked(const ILinkedEntity& entity, int depth, std::vector<std::string>& lines)
{
    // "  2:11:0:First" is an expression at depth 1 with record id 11 and level 0. The depth comes
    // from the walk and the level from field 19, so the two may differ.
    lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + std::to_string(entity.GetKind()) + ":" +
                    std::to_string(entity.GetRecordId()) + ":" + std::to_string(entity.GetLevel()) + ":" +
                    entity.GetDisplayText());
    for (const ILinkedEntityPtr& child : entity.GetChildren()) WalkLinked(*child, depth + 1, lines);
}

// Turns a spec into lines that a test can compare whole. A wrong record class or a missing tree
// also becomes a line, so such a case fails with a readable difference instead of a crash.
std::vector<std::string> LinkedLines(const std::string& schema, const std::vector<TLinkedSpec>& top)
{
    TPartialPtr<TXarGenericRecord> record = LinkedRecord(schema, top);
    auto* linked = dynamic_cast<TLinkedBibRecord*>(record.get());
    // The cast fails when the schema is not joined to TLinkedBibRecord, for instance without the
    // registration in SetUp.
    if (!linked) return {"not a linked record"};
    std::vector<std::string> lines;
    // The root is asked for first because that call builds a missing tree; the error is read only
    // when it gave none.
    if (ILinkedEntityPtr root = linked->GetRootEntity()) WalkLinked(*root, 0, lines);
    else lines.push_back("error: " + linked->GetTreeError());
    return lines;
}

// Short form for entities whose text starts with the title (9). Expressions are mostly spelled out
// in the cases, since their text comes from the name parts (20) instead.
TLinkedSpec Entity(int tag, int id, const std::string& title, std::vector<TLinkedSpec> children = {})
{
    return {tag, {{5, id}, {9, title}}, std::move(children)};
}

class LinkedTree : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Without this the factory would not make linked records for the two schemas, and the
        // casts in the tests would give nullptr.
        RegisterLinkedRecordClasses();
    }
};

TEST_F(LinkedTree, EachViewTakesTheChildrenItsTableNames)
{
    // Top is what the record offers and Lines the tree expected of it. The normal view roots at a
    // work, or else at a linked bib; the reverse view needs a manifestation, and a work or bib
    // does not replace it. A linked bib's line starts with 0, its kind, although its element tag
    // is 4.
    struct TCase {
        const char* Name;
        std::string Schema;
        std::vector<TLinkedSpec> Top;
        std::vector<std::string> Lines;
    } cases[] = {
        {"a work with two expressions, each with a manifestation",
         kLinkedNormalSchema,
         {Entity(1, 10, "Work", {{2, {{5, 11}, {20, "First"}}, {Entity(3, 12, "Edition one")}},
                                 {2, {{5, 13}, {20, "Second"}}, {Entity(3, 14, "Edition two")}}})},
         {"1:10:0:Work", "  2:11:0:First", "    3:12:0:Edition one", "  2:13:0:Second", "    3:14:0:Edition two"}},
        {"a work takes its works before its expressions",
         kLinkedNormalSchema,
         {Entity(1, 1, "Top", {{2, {{5, 3}, {20, "Expr"}}, {}}, Entity(1, 2, "Part work"),
                               // A manifestation straight under a work is no child of it.
                               Entity(3, 4, "Stray")})},
         {"1:1:0:Top", "  1:2:0:Part work", "  2:3:0:Expr"}},
        {"the normal view falls back to the linked bib; its bibs nest with their levels",
         kLinkedNormalSchema,
         {{4, {{5, 20}, {9, "Parent"}, {10, "Series"}},
           {{4, {{5, 21}, {9, "Child A"}, {19, 1}}, {{4, {{5, 23}, {9, "Grandchild"}, {19, 2}}, {}}}},
            {4, {{5, 22}, {9, "Child B"}, {19, 2}}, {}},
            Entity(1, 99, "A work under a bib is no child")}}},
         {"0:20:0:Parent - Series", "  0:21:1:Child A", "    0:23:2:Grandchild", "  0:22:2:Child B"}},
        {"the reverse view goes from the manifestation up",
         kLinkedReverseSchema,
         {Entity(3, 30, "Print", {{2, {{5, 31}, {20, "Text"}}, {Entity(1, 32, "The work", {Entity(1, 33, "Whole")})}},
                                  Entity(1, 34, "A work straight under a manifestation")})},
         {"3:30:0:Print", "  2:31:0:Text", "    1:32:0:The work", "      1:33:0:Whole"}},
        {"a reverse bib has no children",
         kLinkedReverseSchema,
         {Entity(3, 40, "Only", {}), Entity(4, 41, "Bib", {Entity(4, 42, "Child")})},
         {"3:40:0:Only"}},
        // The tree cannot be built: the record stays, with the reason.
        {"a normal view with only a manifestation", kLinkedNormalSchema, {Entity(3, 1, "M")},
         {std::string("error: ") + kUnknownRootText}},
        {"a reverse view with only a work", kLinkedReverseSchema, {Entity(1, 1, "W"), Entity(4, 2, "B")},
         {std::string("error: ") + kUnknownRootText}},
        {"an empty record", kLinkedNormalSchema, {}, {std::string("error: ") + kUnknownRootText}},
    };
    for (const TCase& c : cases) {
        // Adds the case's name to a failure, as all cases fail on the same source line.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LinkedLines(c.Schema, c.Top), c.Lines);
    }
}

TEST_F(LinkedTree, DisplayTextsFollowTheKindAndTypeOfRecord)
{
    using F = std::vector<std::pair<int, ElementValue>>;
    // Neighbouring cases differ in what counts: type j adds the texts of tag 14 and type g leaves
    // them out; a manifestation of type i adds tag 16 and one of type a does not. For an analytic
    // with component parts, those parts take the place of the name "X". Blank values leave no
    // stray " - " behind.
    struct TCase {
        const char* Name;
        int Tag;
        F Fields;
        std::string Text;
    } cases[] = {
        {"work: title and second part", 1, {{9, " Hamlet "}, {10, "Shakespeare"}}, "Hamlet - Shakespeare"},
        {"work without a title", 1, {{10, "Anonymous"}}, "NO TITLE - Anonymous"},
        {"bib with an empty second part", 4, {{9, "Title"}, {10, "  "}}, "Title"},
        {"text expression: type name, then the language", 2, {{6, "a"}, {7, "m"}, {11, "fre"}, {12, ""}},
         "Text/Monograph - French (France)"},
        {"two name parts, the further part and the form of item", 2,
         {{6, "a"}, {20, "Translation"}, {20, "Abridged"}, {11, "fre"}, {12, "2nd draft"}, {8, "d"}},
         "Translation - Abridged - French (France) - 2nd draft - Large print"},
        {"no language code: no language", 2, {{6, "a"}, {20, "Plain"}}, "Plain"},
        {"analytic with component parts", 2, {{6, "a"}, {7, "a"}, {13, "Part one"}, {13, "Part two"}, {20, "X"}, {11, "fre"}},
         "Part one - Part two - French (France)"},
        {"analytic without component parts reads as its type", 2, {{6, "a"}, {7, "b"}, {11, "fre"}},
         "Text/Analytic - French (France)"},
        {"performed music: name, its texts, language", 2,
         {{6, "j"}, {20, "Live"}, {14, "Orchestra"}, {14, "Choir"}, {11, "fre"}, {12, "ignored"}},
         "Live - Orchestra - Choir - French (France)"},
        {"any other type: name and language", 2, {{6, "g"}, {20, "Film"}, {11, "fre"}, {14, "ignored"}},
         "Film - French (France)"},
        {"manifestation of text", 3, {{6, "a"}, {9, "Title"}, {17, "2nd ed."}, {15, "London"}, {15, "1990"}, {16, "CD 1"}},
         "Title - 2nd ed. - London - 1990"},
        {"manifestation of sound shows its sound texts", 3, {{6, "i"}, {9, "Songs"}, {15, "Label"}, {16, "CD 1"}},
         "Songs - Label - CD 1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each one as the root of its view.
        const std::string schema = c.Tag == 3 ? kLinkedReverseSchema : kLinkedNormalSchema;
        TLinkedSpec spec{c.Tag, c.Fields, {}};
        std::vector<TLinkedSpec> top{spec};
        // Neither view roots at an expression, so it is put under a work. The work's line comes
        // first and the expression's last, which is why the line is picked by tag below.
        if (c.Tag == 2) top = {Entity(1, 1, "Work", {spec})};
        const std::vector<std::string> lines = LinkedLines(schema, top);
        // Stops here on an empty list, since front and back of an empty vector are undefined.
        ASSERT_FALSE(lines.empty());
        const std::string& line = c.Tag == 2 ? lines.back() : lines.front();
        // Cuts after the third colon, past kind, id and level. These specs have no id, so
        // "1:-1:0:Hamlet - Shakespeare" has its colons at 1, 4 and 6 and the text starts at 7. A
        // colon within the text itself would be kept.
        EXPECT_EQ(line.substr(line.find(':', line.find(':', line.find(':') + 1) + 1) + 1), c.Text);
    }
}

TEST_F(LinkedTree, AbsentFieldsReadAsTheirFixedValues)
{
    // A work without fields that holds an expression without fields, so every value read below is
    // a default.
    TPartialPtr<TXarGenericRecord> record = LinkedRecord(kLinkedNormalSchema, {{1, {}, {{2, {}, {}}}}});
    auto* linked = dynamic_cast<TLinkedBibRecord*>(record.get());
    ASSERT_NE(linked, nullptr);
    ILinkedEntityPtr root = linked->GetRootEntity();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetRecordId(), -1);
    EXPECT_EQ(root->GetLevel(), 0);
    EXPECT_EQ(root->GetDisplayText(), "NO TITLE");
    ASSERT_EQ(root->GetChildren().size(), 1u);
    // The type and bibliographic level are not part of ILinkedEntity, so the class itself is
    // needed to read them.
    auto* expression = dynamic_cast<TGRS1LinkedEntity*>(root->GetChildren()[0].get());
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->GetRecordType(), 'a');
    EXPECT_EQ(expression->GetBibLevel(), 'm');
    // With no name part the text falls back to the type name, here from the defaults 'a' and 'm'.
    // No language follows because there is no code.
    EXPECT_EQ(expression->GetDisplayText(), "Text/Monograph");
    // Without a connection there is nothing to fetch.
    EXPECT_EQ(expression->GetRecord(false), nullptr);
    EXPECT_EQ(expression->GetConnection(), nullptr);
}

TEST_F(LinkedTree, TheSortPutsExpressionsFirstAndKeepsTheServersOrderOfEquals)
{
    // The server's order mixes the kinds: work 2, expression 3 "Zeta", work 4, expression 5
    // "Alpha", expression 6 "Zeta".
    TPartialPtr<TXarGenericRecord> record = LinkedRecord(
        kLinkedNormalSchema,
        {Entity(1, 1, "Work", {Entity(1, 2, "Part"), {2, {{5, 3}, {20, "Zeta"}}, {}}, Entity(1, 4, "Another part"),
                               {2, {{5, 5}, {20, "Alpha"}}, {}}, {2, {{5, 6}, {20, "Zeta"}}, {}}})});
    auto* linked = dynamic_cast<TLinkedBibRecord*>(record.get());
    ASSERT_NE(linked, nullptr);
    // The list is passed by value, so the sort works on a copy and the tree keeps the server's
    // order.
    const TLinkedEntityList sorted = SortLinkedEntities(linked->GetRootEntity()->GetChildren());
    std::vector<int> ids;
    for (const ILinkedEntityPtr& entity : sorted) ids.push_back(entity->GetRecordId());
    // "Alpha" (5) comes first; 3 and 6 have equal texts and stay as sent; the works 2 and 4
    // follow, also as sent.
    EXPECT_EQ(ids, (std::vector<int>{5, 3, 6, 2, 4}));
    // Works never sort before anything.
    EXPECT_FALSE(sorted[3]->LessThan(*sorted[4]));
    // Work 2 against expression 5, asked both ways: only the expression may be less. Were both
    // true, the sort would have no consistent order to follow.
    EXPECT_FALSE(sorted[3]->LessThan(*sorted[0]));
    EXPECT_TRUE(sorted[0]->LessThan(*sorted[3]));
}

}  // namespace
}  // namespace halvex
