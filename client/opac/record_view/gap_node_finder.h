#pragma once
// Gap rows of the linked-record tree. A child whose depth below its parent
// is n sits under n blank rows. A child joins an existing row only when that
// row is the first one met, counting the parent's rows in tree order (nested
// rows too), at the count that equals its depth, and that row's last child is
// the child's predecessor by sequence; otherwise a new chain of rows is made.

#include "client/opac/record_view/linked_bib_tree.h"

namespace halvex {

class TGapNodeFinder {
public:
    TGapNodeFinder() = delete;

    // The first node in tree order whose entity has this id; nullptr when none.
    static TLinkedTreeNode* FindNodeById(const TLinkedTree& tree, int id);
    // The gap row's last child comes directly before sequence.
    static bool IsNextInSequence(const TLinkedTree& tree, const TLinkedTreeNode* gapNode, int32_t sequence);
    // The row that node goes under at depth, made when needed; nullptr when
    // the parent is not in the tree.
    static TLinkedTreeNode* FindOrInsertGapNode(TLinkedTree& tree, int depth, TLinkedTreeNode* node, int parentId);
    // Moves every child of a depth above 0 under its rows.
    static void BuildGapNodes(TLinkedTree& tree);
};

}  // namespace halvex
