// Gap rows of the linked-record tree: the layouts that children of given
// depths get under their parent, the node order by the entities' own order,
// and the search helpers.

#include <gtest/gtest.h>

#include "client/opac/record_view/gap_node_finder.h"

namespace halvex {
namespace {

class TGapTestEntity : public ILinkedEntity {
public:
    TGapTestEntity(int id, int level, std::string text = {}) : id_(id), level_(level), text_(std::move(text)) {}
    int GetKind() const override { return lkBib; }
    const TLinkedEntityList& GetChildren() const override { return children_; }
    TMARCRec* GetRecord(bool) override { return nullptr; }
    bool LessThan(const ILinkedEntity& other) const override { return rank_ < static_cast<const TGapTestEntity&>(other).rank_; }
    std::string GetDisplayText() const override { return text_; }
    TConnection* GetConnection() const override { return nullptr; }
    int GetRecordId() const override { return id_; }
    int GetLevel() const override { return level_; }
    void AddChild(ILinkedEntityPtr child) override { children_.push_back(std::move(child)); }
    void SetConnection(TConnection*) override {}
    int rank_ = 0;

private:
    int id_;
    int level_;
    std::string text_;
    TLinkedEntityList children_;
};

// A parent 100 with children 1..n of the given depths.
ILinkedEntityPtr GapTestGroup(const std::vector<int>& depths)
{
    auto parent = std::make_shared<TGapTestEntity>(100, 0, "parent");
    for (size_t i = 0; i < depths.size(); ++i)
        parent->AddChild(std::make_shared<TGapTestEntity>(static_cast<int>(i + 1), depths[i]));
    return parent;
}

struct TGapLayoutCase {
    const char* Name;
    std::vector<int> Depths;
    const char* Layout;
};

class GapNodeLayout : public ::testing::TestWithParam<TGapLayoutCase> {};

TEST_P(GapNodeLayout, ChildrenSitUnderTheirGapRows)
{
    TLinkedTree tree;
    BuildLinkedTree(tree, GapTestGroup(GetParam().Depths));
    EXPECT_EQ(DescribeLinkedTree(tree), GetParam().Layout);
    // Every gap row carries the parent's entity and the sequence of the child
    // that made it, and shows no text.
    for (const TLinkedTreeNode* node = tree.GetFirst(); node; node = tree.GetNext(node)) {
        if (!node->Data.IsGap) continue;
        EXPECT_EQ(node->EntityId(), 100);
        EXPECT_EQ(LinkedNodeText(node->Data), "");
        const TLinkedTreeNode* child = node;
        while (child->Data.IsGap && !child->Children.empty()) child = child->Children.front().get();
        EXPECT_EQ(node->Data.Sequence, child->Data.Sequence);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GapNodeLayout,
    ::testing::Values(
        // Children 2 and 3 share a row; 5 sits under two rows of its own.
        TGapLayoutCase{"SharedRowAndTwoDeep", {0, 1, 1, 0, 2},
                       "100\n  1\n  [gap]\n    2\n    3\n  4\n  [gap]\n    [gap]\n      5\n"},
        // 4 and 5 do not share: the first row met is the one of child 2.
        TGapLayoutCase{"FirstRowMetDecides", {0, 1, 0, 1, 1},
                       "100\n  1\n  [gap]\n    2\n  3\n  [gap]\n    4\n  [gap]\n    5\n"},
        TGapLayoutCase{"ThreeDeepShared", {0, 3, 3},
                       "100\n  1\n  [gap]\n    [gap]\n      [gap]\n        2\n        3\n"},
        TGapLayoutCase{"NoDepths", {0, 0}, "100\n  1\n  2\n"},
        TGapLayoutCase{"FirstChildDeep", {1, 1}, "100\n  [gap]\n    1\n    2\n"}),
    [](const auto& info) { return info.param.Name; });

TEST(GapNodeFinder, FindsNodesAndSequences)
{
    TLinkedTree tree;
    BuildLinkedTree(tree, GapTestGroup({0, 1, 1}));
    EXPECT_EQ(TGapNodeFinder::FindNodeById(tree, 100), tree.GetFirst());
    ASSERT_NE(TGapNodeFinder::FindNodeById(tree, 3), nullptr);
    EXPECT_EQ(TGapNodeFinder::FindNodeById(tree, 3)->Data.Sequence, 3);
    EXPECT_EQ(TGapNodeFinder::FindNodeById(tree, 42), nullptr);
    const TLinkedTreeNode* gap = tree.GetFirst()->Children[1].get();
    ASSERT_TRUE(gap->Data.IsGap);
    EXPECT_TRUE(TGapNodeFinder::IsNextInSequence(tree, gap, 4));
    EXPECT_FALSE(TGapNodeFinder::IsNextInSequence(tree, gap, 3));
    // A row without children is nobody's predecessor.
    TLinkedTreeNode* lone = tree.AddChild(tree.GetFirst(), {tree.GetFirst()->Data.Entity, true, 9});
    EXPECT_FALSE(TGapNodeFinder::IsNextInSequence(tree, lone, 1));
    // A parent that is not in the tree gets no rows.
    EXPECT_EQ(TGapNodeFinder::FindOrInsertGapNode(tree, 1, tree.GetFirst()->Children[0].get(), 55), nullptr);
}

TEST(GapNodeFinder, SiblingsFollowTheEntitiesOrderButKeepTheirSequence)
{
    auto parent = std::make_shared<TGapTestEntity>(100, 0);
    auto first = std::make_shared<TGapTestEntity>(1, 0);
    auto second = std::make_shared<TGapTestEntity>(2, 1);
    auto third = std::make_shared<TGapTestEntity>(3, 0);
    first->rank_ = 2;
    second->rank_ = 1;
    third->rank_ = 2;
    parent->AddChild(first);
    parent->AddChild(second);
    parent->AddChild(third);
    TLinkedTree tree;
    BuildLinkedTree(tree, parent);
    // 2 sorts first and goes under its row; 1 and 3 keep the server's order.
    EXPECT_EQ(DescribeLinkedTree(tree), "100\n  [gap]\n    2\n  1\n  3\n");
    EXPECT_EQ(TGapNodeFinder::FindNodeById(tree, 2)->Data.Sequence, 2);
}

TEST(GapNodeFinder, TextLosesTheNonSortingMarkers)
{
    TLinkedNode node{std::make_shared<TGapTestEntity>(1, 0, "\xC2\x88The \xC2\x89tide"), false, 1};
    EXPECT_EQ(LinkedNodeText(node), "The tide");
    node.IsGap = true;
    EXPECT_EQ(LinkedNodeText(node), "");
}

}  // namespace
}  // namespace halvex
