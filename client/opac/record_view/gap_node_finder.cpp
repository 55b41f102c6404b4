/*
 * Moves children with a positive level under blank rows in one pre-order pass over a tree whose
 * entity nodes are already in place. For each such child the pass looks for a row of the same
 * parent that it may join, and otherwise builds a chain of rows from the outermost inwards. Moves
 * keep node addresses, so pointers held across them stay valid.
 */
#include "client/opac/record_view/gap_node_finder.h"

namespace halvex {

TLinkedTreeNode* TGapNodeFinder::FindNodeById(const TLinkedTree& tree, int id)
{
    for (TLinkedTreeNode* node = tree.GetFirst(); node; node = tree.GetNext(node))
        if (node->Data.Entity && node->Data.Entity->GetRecordId() == id) return node;
    return nullptr;
}

bool TGapNodeFinder::IsNextInSequence(const TLinkedTree&, const TLinkedTreeNode* gapNode, int32_t sequence)
{
    const TLinkedTreeNode* last = gapNode ? gapNode->LastChild() : nullptr;
    return last && last->Data.Sequence + 1 == sequence;
}

TLinkedTreeNode* TGapNodeFinder::FindOrInsertGapNode(TLinkedTree& tree, int depth, TLinkedTreeNode* node,
                                                     int parentId)
{
    TLinkedTreeNode* parentNode = FindNodeById(tree, parentId);
    if (!parentNode || !node || depth < 1) return nullptr;
    // Only the row met at the count that equals the depth is looked at.
    int count = 0;
    // The walk runs on past the parent's subtree; the id check drops rows that belong to other
    // parents.
    for (TLinkedTreeNode* at = parentNode->Children.empty() ? nullptr : parentNode->Children.front().get(); at;
         at = tree.GetNext(at)) {
        if (!at->Data.IsGap || at->EntityId() != parentId) continue;
        if (++count == depth) {
            if (IsNextInSequence(tree, at, node->Data.Sequence)) return at;
            break;
        }
    }
    TLinkedTreeNode* gap = nullptr;
    const TLinkedNode data{parentNode->Data.Entity, true, node->Data.Sequence};
    if (depth == 1) {
        gap = tree.AddChild(parentNode, data);
        // The row has to stand right behind node, as it takes node's place once node moves into
        // it.
        tree.MoveAfter(gap, node);
    } else {
        // With depths 0, 1, 2 child 3 finds no second row; the call for depth 1 returns child 2's
        // row, and the new row goes in there behind child 2.
        TLinkedTreeNode* outer = FindOrInsertGapNode(tree, depth - 1, node, parentId);
        if (!outer) return nullptr;
        gap = tree.AddChild(outer, data);
    }
    return gap;
}

void TGapNodeFinder::BuildGapNodes(TLinkedTree& tree)
{
    TLinkedTreeNode* top = tree.GetFirst();
    TLinkedTreeNode* node = top && !top->Children.empty() ? top->Children.front().get() : nullptr;
    while (node) {
        // Taken first: the node may move.
        TLinkedTreeNode* next = tree.GetNext(node);
        // Children that already sit under a row are passed over.
        if (!node->Data.IsGap && node->Data.Entity && node->Parent && !node->Parent->Data.IsGap) {
            const int depth = node->Data.Entity->GetLevel();
            if (depth > 0)
                if (TLinkedTreeNode* target =
                        FindOrInsertGapNode(tree, depth, node, node->Parent->EntityId()))
                    tree.MoveToLastChild(node, target);
        }
        node = next;
    }
}

}  // namespace halvex
