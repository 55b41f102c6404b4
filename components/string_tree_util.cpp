/*
 * Gives a tree without a selection its first node as selected and focused; the early return keeps
 * GetFirst from an empty tree.
 */
#include "components/string_tree_util.h"

namespace halvex {

void TStringTreeUtil::FocusFirstNode(ui::TStringTree& tree) {
    if (tree.GetRootNodeCount() == 0 || !tree.GetSelectedNodes().empty()) return;
    ui::TVirtualNode* first = tree.GetFirst();
    tree.SetSelected(first, true);
    tree.SetFocusedNode(first);
}

}  // namespace halvex
