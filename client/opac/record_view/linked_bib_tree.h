#pragma once
// The nodes of the record view's linked-record tree: the group's entities
// level by level, siblings in the entities' own order, and the blank gap rows
// that put a child one or more levels below its parent. The tree is built
// here, gap rows included, before any of it reaches the window's string tree,
// so no node is initialised twice and nothing is moved while the tree paints.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/linked/linked_record.h"

namespace halvex {

namespace ui {
class TStringTree;
}

struct TLinkedNode {
    // The node's entity; a gap row carries its parent's.
    ILinkedEntityPtr Entity;
    bool IsGap = false;
    // 1-based place among the parent's children as the server sent them; a
    // gap row takes the one of the child that caused it.
    int32_t Sequence = 0;
};

class TLinkedTreeNode {
public:
    TLinkedNode Data;
    TLinkedTreeNode* Parent = nullptr;
    // Place among its siblings (kept by the tree).
    int Index = 0;
    std::vector<std::unique_ptr<TLinkedTreeNode>> Children;

    TLinkedTreeNode* LastChild() const { return Children.empty() ? nullptr : Children.back().get(); }
    // The entity's record id, -1 without an entity.
    int EntityId() const { return Data.Entity ? Data.Entity->GetRecordId() : -1; }
};

class TLinkedTree {
public:
    TLinkedTreeNode* AddRoot(TLinkedNode data);
    TLinkedTreeNode* AddChild(TLinkedTreeNode* parent, TLinkedNode data);
    // The node (with its subtree) becomes target's last child.
    void MoveToLastChild(TLinkedTreeNode* node, TLinkedTreeNode* target);
    // The node stands directly after sibling, under sibling's parent.
    void MoveAfter(TLinkedTreeNode* node, TLinkedTreeNode* sibling);
    void Clear() { roots_.clear(); }

    const std::vector<std::unique_ptr<TLinkedTreeNode>>& Roots() const { return roots_; }
    // Pre-order: a node, then its children, then its next sibling.
    TLinkedTreeNode* GetFirst() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    TLinkedTreeNode* GetNext(const TLinkedTreeNode* node) const;
    int Count() const;

private:
    std::vector<std::unique_ptr<TLinkedTreeNode>>& SiblingsOf(TLinkedTreeNode* node);
    std::unique_ptr<TLinkedTreeNode> Detach(TLinkedTreeNode* node);
    static void Renumber(std::vector<std::unique_ptr<TLinkedTreeNode>>& siblings, size_t from);

    std::vector<std::unique_ptr<TLinkedTreeNode>> roots_;
};

// The whole group under its root: every entity a node, the children of each
// sorted by the entities' order (stable: equal ones keep the server's), then
// the gap rows. An empty tree without a root.
void BuildLinkedTree(TLinkedTree& tree, const ILinkedEntityPtr& root);

// The string tree gets one node per tree node, in the same shape; each
// node's data is its TLinkedTreeNode*.
void FillLinkedStringTree(ui::TStringTree& tree, const TLinkedTree& linked);

// The tree's text of a node: the entity's display text without the
// non-sorting markers; a gap row has none.
std::string LinkedNodeText(const TLinkedNode& node);

// A picture of the layout for tests and logs: one line per node, two blanks
// per level, "[gap]" for a gap row and the entity id otherwise.
std::string DescribeLinkedTree(const TLinkedTree& tree);

}  // namespace halvex
