// The linked-record views of the demo hierarchies and the stored order and
// levels of a parent's children.

#include "server/catalogue/linked_records.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// "tag:id:level:title" for every entity element, children indented.
void LinkedWalk(const TBERValue& list, int depth, std::vector<std::string>& lines)
{
    // The walk goes depth first and writes a parent's line before its children's, so the order of
    // the lines and their indents (two spaces a level, four at depth 2) together describe the
    // tree.
    for (const TBERValue& element : list.Items()) {
        const int64_t tag = element[1].GetAlternative().GetInt();
        // An entity's children and its plain fields share one list, so this filter decides what
        // the recursion enters. It has to run before the content is indexed as a subtree, because
        // a field such as 5 holds a number there.
        if (element[0].GetInt() != 4 || tag < 1 || tag > 4) continue;
        const TBERValue& children = element[3].GetAlternative()[0];
        std::string id, level, title;
        for (const TBERValue& child : children.Items()) {
            const int64_t field = child[1].GetAlternative().GetInt();
            const TBERValue& content = child[3].GetAlternative();
            if (field == 5) id = std::to_string(content.GetInt());
            if (field == 19) level = std::to_string(content.GetInt());
            // Field 9 wins over field 20 in either order: it overwrites a title that 20 has set,
            // while 20 fills in only as long as the title is empty.
            if (field == 9 || (field == 20 && title.empty())) title = content.GetText();
        }
        lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + std::to_string(tag) + ":" + id + ":" +
                        level + ":" + title);
        LinkedWalk(children, depth + 1, lines);
    }
}

// GoogleTest builds a new fixture for each test, so the orders and levels one test stores do not
// reach the next.
class LinkedRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto [work, parent] = AddDemoLinkedRecords(catalogue);
        work_ = work;
        parent_ = parent;
    }
    // The first line is the schema OID, taken from the content of the front element; the entities
    // follow. The list must therefore never be empty, and a view without entities comes back as a
    // single line.
    std::vector<std::string> View(int64_t id, bool reverse)
    {
        const TBERValue list = LinkedRecordElements(catalogue, id, reverse);
        std::vector<std::string> lines{list.Items().front()[3].GetAlternative().GetText()};
        LinkedWalk(list, 0, lines);
        return lines;
    }
    // Both helpers count from a base number, so the tests rely on the demo storing each family
    // under consecutive numbers. With work_ at 10, Id(4) is "14".
    std::string Id(int64_t offset) const { return std::to_string(work_ + offset); }
    std::string Child(int n) const { return std::to_string(parent_ + n); }

    // SQLite keeps a database of this name in memory and drops it when it is closed, so nothing is
    // left on disk.
    TCatalogue catalogue{":memory:"};
    int64_t work_ = -1, parent_ = -1;
};

TEST_F(LinkedRecords, TheNormalViewShowsTheWholeHierarchyFromItsTop)
{
    const std::vector<std::string> tree = {
        kLinkedNormalSchemaOid,
        "1:" + Id(0) + ":0:Vingt mille lieues sous les mers",
        "  2:" + Id(1) + ":0:Original text",
        "    3:" + Id(3) + ":0:Vingt mille lieues sous les mers",
        "  2:" + Id(2) + ":0:Translation",
        "    3:" + Id(4) + ":0:Twenty thousand leagues under the sea",
    };
    // From any member of the hierarchy.
    for (int64_t offset : {0, 2, 4}) EXPECT_EQ(View(work_ + offset, false), tree) << offset;

    // The parent's children with the levels of their 004.
    EXPECT_EQ(View(parent_ + 2, false),
              (std::vector<std::string>{kLinkedNormalSchemaOid, "4:" + Child(0) + ":0:Collected papers",
                                        "  4:" + Child(1) + ":1:Volume A", "  4:" + Child(2) + ":2:Volume B",
                                        "  4:" + Child(3) + ":1:Volume C", "  4:" + Child(4) + ":1:Volume D"}));
}

TEST_F(LinkedRecords, TheReverseViewGoesUpFromAManifestationOnly)
{
    // The nesting is turned round: the manifestation is at the top and the work deepest. The other
    // expression and its manifestation do not appear, as they are not on the way up.
    EXPECT_EQ(View(work_ + 4, true),
              (std::vector<std::string>{kLinkedReverseSchemaOid, "3:" + Id(4) + ":0:Twenty thousand leagues under the sea",
                                        "  2:" + Id(2) + ":0:Translation",
                                        "    1:" + Id(0) + ":0:Vingt mille lieues sous les mers"}));
    // An expression has no reverse view; the search does not find it.
    EXPECT_EQ(View(work_ + 2, true), (std::vector<std::string>{kLinkedReverseSchemaOid}));
    TTermQuery query;
    query.Use = kUseBibId;
    query.Term = Id(2);
    // A number without a reverse view is an empty result and not an error, while the same query
    // still finds the record in the linked search.
    EXPECT_TRUE(SearchReverseFRBR(catalogue, query).empty());
    EXPECT_EQ(SearchLinked(catalogue, query), (TRecordIds{work_ + 2}));
    query.Term = Id(4);
    EXPECT_EQ(SearchReverseFRBR(catalogue, query), (TRecordIds{work_ + 4}));
    // The term stays a valid number here, so the exception can come only from the use.
    query.Use = kUseTitle;
    EXPECT_THROW(SearchLinked(catalogue, query), ESearchError);
}

TEST_F(LinkedRecords, StoredOrderAndLevelsShapeTheNextView)
{
    // These are volumes A to D of the first test, which start with levels 1, 2, 1 and 1.
    const int64_t a = parent_ + 1, b = parent_ + 2, c = parent_ + 3, d = parent_ + 4;
    // An empty answer means the change was stored; otherwise the text says why it was refused.
    EXPECT_EQ(StoreChildOrder(catalogue, parent_, {d, b, a, c}), "");
    EXPECT_EQ(ChildrenOf(catalogue, parent_), (std::vector<int64_t>{d, b, a, c}));
    EXPECT_EQ(StoreChildDepth(catalogue, parent_, a, 3), "");
    EXPECT_EQ(ChildLevel(catalogue, a), 3);
    // Setting the level of one child leaves its sibling's level alone.
    EXPECT_EQ(ChildLevel(catalogue, b), 2);
    // A shorter list puts the ones it names first, the rest after by number.
    EXPECT_EQ(StoreChildOrder(catalogue, parent_, {c}), "");
    // The earlier order d, b, a, c is forgotten, not merged: after c the others come as a, b, d,
    // by record number.
    EXPECT_EQ(ChildrenOf(catalogue, parent_), (std::vector<int64_t>{c, a, b, d}));
    // Levels are kept apart from the order, so storing a new order does not reset them.
    EXPECT_EQ(ChildLevel(catalogue, a), 3);

    // The calls run while the array is being filled, one after the other, so all six refusals have
    // been given before the loop compares the first text.
    struct TCase {
        std::string Refused;
        std::string Expected;
    } cases[] = {
        {StoreChildOrder(catalogue, 999999, {a}), "record 999999 is not known"},
        {StoreChildOrder(catalogue, parent_, {a, work_}), "record " + Id(0) + " is not a child of " + Child(0)},
        {StoreChildOrder(catalogue, parent_, {a, a}), "record " + Child(1) + " is listed twice"},
        {StoreChildDepth(catalogue, 999999, a, 1), "record 999999 is not known"},
        {StoreChildDepth(catalogue, parent_, work_, 1), "record " + Id(0) + " is not a child of " + Child(0)},
        {StoreChildDepth(catalogue, parent_, a, -1), "level -1 is out of range"},
    };
    // Inside the loop c is a case and hides the record number c; the check after the loop means
    // the record number again.
    for (const TCase& c : cases) EXPECT_EQ(c.Refused, c.Expected);
    // The refusals changed nothing.
    EXPECT_EQ(ChildrenOf(catalogue, parent_), (std::vector<int64_t>{c, a, b, d}));
}

TEST_F(LinkedRecords, AChildOfARecordKnownByItsOwnControlNumberIsFound)
{
    // Loaded records keep their 001; their children name it in 004.
    TIsoRecord parent;
    parent.Leader = "00000nam a2200000 a 4500";
    parent.Set("001", "ocm0042");
    parent.Set("245", DataField("10", {{'a', "Loaded parent"}}));
    // The child starts as a copy to take over the leader; its 001, 004 and 245 are then set anew.
    TIsoRecord child = parent;
    child.Set("001", "ocm0043");
    // The 004 holds the parent's control number, a space and the child's level, which is why the
    // view below shows level 1 for the child.
    child.Set("004", "ocm0042 1");
    child.Set("245", DataField("10", {{'a', "Loaded child"}}));
    // Both records go in as one string, one directly after the other. The count is asserted
    // because back() below needs a list that is not empty.
    ASSERT_EQ(catalogue.LoadRecords(BuildIso(parent) + BuildIso(child)), 2);
    const TRecordIds all = catalogue.AllRecords();
    // This takes the last number listed as the child's and the one before it as the parent's,
    // which follows the order of loading. The view prints these catalogue numbers, not the 001
    // values.
    const int64_t childId = all.back();
    EXPECT_EQ(View(childId, false), (std::vector<std::string>{kLinkedNormalSchemaOid,
                                                              "4:" + std::to_string(childId - 1) + ":0:Loaded parent",
                                                              "  4:" + std::to_string(childId) + ":1:Loaded child"}));
}

TEST(LinkedRecordsYaz, YazClientReadsTheTreeAsGrs1)
{
    testing::TTestServer server;
    const int64_t work = AddDemoLinkedRecords(server.Catalogue()).first;
    // The commands run in the order given: the login has to be set before the connection opens,
    // and the database and format have to be chosen before the search and the show.
    const auto shown = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                             "\nbase DEFAULT-LINKED\nformat grs-1\nfind @attr 1=12101 " +
                                             std::to_string(work + 4) + "\nshow 1\nclose\n");
    ASSERT_EQ(shown.ExitCode, 0) << shown.Output;
    EXPECT_NE(shown.Output.find("Number of hits: 1"), std::string::npos) << shown.Output;
    // The work at the top, the manifestation asked for among its descendants.
    EXPECT_NE(shown.Output.find("Verne, Jules"), std::string::npos) << shown.Output;
    EXPECT_NE(shown.Output.find("Sampson Low"), std::string::npos) << shown.Output;
    // The number asked for is the expression's, which has no reverse view, so the search must
    // answer with zero hits.
    const auto reverse = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                               "\nbase DEFAULT-REVERSEFRBR\nfind @attr 1=12101 " +
                                               std::to_string(work + 2) + "\nclose\n");
    EXPECT_NE(reverse.Output.find("Number of hits: 0"), std::string::npos) << reverse.Output;
}

}  // namespace
}  // namespace halvex::server
