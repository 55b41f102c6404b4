/*
 * Builds the linked-record tree, keeps its links straight while nodes move, and copies its shape
 * into the string tree. Building clears the tree, adds the root and its entities recursively, and
 * only then lets the gap pass move nodes. Each node is owned by its parent's vector or by the root
 * list, and its Index must equal its place there, since detaching, inserting and walking rely on
 * it. The string tree receives raw pointers into this tree, which end when the tree is cleared or
 * rebuilt.
 */
#include "client/opac/record_view/linked_bib_tree.h"

#include <algorithm>

#include "client/opac/record_view/gap_node_finder.h"
#include "platform/ui/string_tree.h"

namespace halvex {

TLinkedTreeNode* TLinkedTree::AddRoot(TLinkedNode data)
{
    auto node = std::make_unique<TLinkedTreeNode>();
    node->Data = std::move(data);
    node->Index = static_cast<int>(roots_.size());
    roots_.push_back(std::move(node));
    return roots_.back().get();
}

TLinkedTreeNode* TLinkedTree::AddChild(TLinkedTreeNode* parent, TLinkedNode data)
{
    // Without a parent the node becomes a further root.
    if (!parent) return AddRoot(std::move(data));
    auto node = std::make_unique<TLinkedTreeNode>();
    node->Data = std::move(data);
    node->Parent = parent;
    node->Index = static_cast<int>(parent->Children.size());
    parent->Children.push_back(std::move(node));
    return parent->Children.back().get();
}

std::vector<std::unique_ptr<TLinkedTreeNode>>& TLinkedTree::SiblingsOf(TLinkedTreeNode* node)
{
    return node->Parent ? node->Parent->Children : roots_;
}

void TLinkedTree::Renumber(std::vector<std::unique_ptr<TLinkedTreeNode>>& siblings, size_t from)
{
    for (size_t i = from; i < siblings.size(); ++i) siblings[i]->Index = static_cast<int>(i);
}

std::unique_ptr<TLinkedTreeNode> TLinkedTree::Detach(TLinkedTreeNode* node)
{
    auto& siblings = SiblingsOf(node);
    const size_t at = static_cast<size_t>(node->Index);
    // Ownership is taken out before the slot is erased, so the node and its subtree live on at the
    // same addresses. Its own Index is stale until the caller sets it.
    std::unique_ptr<TLinkedTreeNode> owned = std::move(siblings[at]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(at));
    Renumber(siblings, at);
    owned->Parent = nullptr;
    return owned;
}

void TLinkedTree::MoveToLastChild(TLinkedTreeNode* node, TLinkedTreeNode* target)
{
    if (!node || !target || node == target) return;
    for (const TLinkedTreeNode* up = target; up; up = up->Parent)
        if (up == node) return;  // never under itself
    std::unique_ptr<TLinkedTreeNode> owned = Detach(node);
    owned->Parent = target;
    // Read after the detach: if node was the first of target's 3 children, 2 are left and it gets
    // index 2.
    owned->Index = static_cast<int>(target->Children.size());
    target->Children.push_back(std::move(owned));
}

void TLinkedTree::MoveAfter(TLinkedTreeNode* node, TLinkedTreeNode* sibling)
{
    if (!node || !sibling || node == sibling) return;
    for (const TLinkedTreeNode* up = sibling; up; up = up->Parent)
        if (up == node) return;
    std::unique_ptr<TLinkedTreeNode> owned = Detach(node);
    owned->Parent = sibling->Parent;
    auto& siblings = SiblingsOf(sibling);
    // Read after the detach, which may have shifted sibling: moving A behind C in A, B, C leaves C
    // at 1, so A goes in at 2.
    const size_t at = static_cast<size_t>(sibling->Index) + 1;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    Renumber(siblings, at);
}

TLinkedTreeNode* TLinkedTree::GetNext(const TLinkedTreeNode* node) const
{
    if (!node) return nullptr;
    if (!node->Children.empty()) return node->Children.front().get();
    // Climbs until a level has a next sibling, so the walk needs no stack; behind the last root it
    // ends with nullptr.
    for (const TLinkedTreeNode* at = node; at; at = at->Parent) {
        const auto& siblings = at->Parent ? at->Parent->Children : roots_;
        const size_t next = static_cast<size_t>(at->Index) + 1;
        if (next < siblings.size()) return siblings[next].get();
    }
    return nullptr;
}

int TLinkedTree::Count() const
{
    int count = 0;
    for (const TLinkedTreeNode* node = GetFirst(); node; node = GetNext(node)) ++count;
    return count;
}

namespace {

void AddEntityChildren(TLinkedTree& tree, TLinkedTreeNode* parent, int guard)
{
    const ILinkedEntityPtr& entity = parent->Data.Entity;
    // The guard ends the recursion on very deep or circular groups: the root runs with 0, so nodes
    // down to level 65 are made and deeper ones are left out.
    if (!entity || guard > 64) return;
    const TLinkedEntityList& children = entity->GetChildren();
    struct TSeq {
        ILinkedEntityPtr Entity;
        int32_t Sequence;
    };
    std::vector<TSeq> ordered;
    ordered.reserve(children.size());
    // A null child is skipped but uses up its number: A, null, C get 1 and 3, so C does not count
    // as following A in a gap row.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]) ordered.push_back({children[i], static_cast<int32_t>(i + 1)});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TSeq& a, const TSeq& b) { return a.Entity->LessThan(*b.Entity); });
    for (TSeq& child : ordered) {
        TLinkedTreeNode* node = tree.AddChild(parent, {child.Entity, false, child.Sequence});
        AddEntityChildren(tree, node, guard + 1);
    }
}

}  // namespace

void BuildLinkedTree(TLinkedTree& tree, const ILinkedEntityPtr& root)
{
    tree.Clear();
    if (!root) return;
    TLinkedTreeNode* top = tree.AddRoot({root, false, 1});
    AddEntityChildren(tree, top, 0);
    TGapNodeFinder::BuildGapNodes(tree);
}

namespace {

void AddStringTreeNodes(ui::TStringTree& tree, ui::TVirtualNode* parent, TLinkedTreeNode* node)
{
    ui::TVirtualNode* made = tree.AddChild(parent, node);
    for (const auto& child : node->Children) AddStringTreeNodes(tree, made, child.get());
}

}  // namespace

void FillLinkedStringTree(ui::TStringTree& tree, const TLinkedTree& linked)
{
    tree.BeginUpdate();
    tree.Clear();
    for (const auto& root : linked.Roots()) AddStringTreeNodes(tree, nullptr, root.get());
    tree.EndUpdate();
}

std::string LinkedNodeText(const TLinkedNode& node)
{
    if (node.IsGap || !node.Entity) return {};
    std::string text = node.Entity->GetDisplayText();
    // Each marker is two bytes long; the search resumes at the same offset because the rest of the
    // text has moved up.
    for (const char* marker : {"\xC2\x88", "\xC2\x89"})
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) text.erase(at, 2);
    return text;
}

std::string DescribeLinkedTree(const TLinkedTree& tree)
{
    std::string out;
    for (const TLinkedTreeNode* node = tree.GetFirst(); node; node = tree.GetNext(node)) {
        int level = 0;
        // Gap rows count as levels: a child under two rows below the root is at level 3 and gets 6
        // blanks.
        for (const TLinkedTreeNode* up = node->Parent; up; up = up->Parent) ++level;
        out += std::string(static_cast<size_t>(level) * 2, ' ');
        out += node->Data.IsGap ? std::string("[gap]") : std::to_string(node->EntityId());
        out += '\n';
    }
    return out;
}

}  // namespace halvex
