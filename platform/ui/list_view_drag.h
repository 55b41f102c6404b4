#pragma once
// Rows of a report list view dragged within the list (automatic drag): a
// press on a row and a move past the drag threshold with the button held
// starts the drag; releasing over a row asks accept and, when it agrees,
// drop. Rows outside the list, or no row under the mouse, drop nothing.

#include <functional>

#include "platform/ui/com_ctrls.h"

namespace halvex::ui {

using TListRowAccept = std::function<bool(TListItem* dragged, TListItem* over)>;
using TListRowDrop = std::function<void(TListItem* dragged, TListItem* over)>;

// Chains the list's mouse events (the ones set before stay).
void EnableListViewRowDrag(TListView* view, TListRowAccept accept, TListRowDrop drop);
// Forgets the list (its owner calls it before freeing it).
void DisableListViewRowDrag(TListView* view);
// What releasing a drag of dragged over the row over does: true when the
// row was taken (tests and keyboard-free callers).
bool DropListViewRow(TListView* view, TListItem* dragged, TListItem* over);

}  // namespace halvex::ui
