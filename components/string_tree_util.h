#pragma once
// Helpers for string trees. Acquisitions windows call FocusFirstNode from
// their trees' click handlers, so that a click that leaves nothing selected
// still gives the window's commands a current node.

#include "platform/ui/string_tree.h"

namespace halvex {

class TStringTreeUtil {
public:
    // With nodes and nothing selected: the first node is selected, then
    // focused. An empty tree or one with a selection is left as it is.
    static void FocusFirstNode(ui::TStringTree& tree);
};

}  // namespace halvex
