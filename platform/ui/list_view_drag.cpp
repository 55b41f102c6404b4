/*
 * Starts a drag of a list view row from the list's mouse events and hands the released row to the
 * caller's callbacks. The state of a list sits in one shared TRowDrag: the mouse handlers write
 * the press and the row to it, and DropListViewRow finds the same state through the map by view. A
 * press only arms the drag, a long enough move begins it, and the drop target ends it in
 * DropListViewRow.
 */
#include "platform/ui/list_view_drag.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/ui/drag.h"

namespace halvex::ui {

namespace {

class TListRowDragObject : public TDragControlObject {
public:
    TListRowDragObject(TListView* view, TListItem* item) : TDragControlObject(view), Item(item) {}
    TListItem* Item;
};

struct TRowDrag {
    TListRowAccept Accept;
    TListRowDrop Drop;
    bool Pressed = false;
    int X = 0, Y = 0;
    TListItem* Item = nullptr;
    std::unique_ptr<TListRowDragObject> Object;
};

std::map<TListView*, std::shared_ptr<TRowDrag>>& Drags()
{
    static std::map<TListView*, std::shared_ptr<TRowDrag>> drags;
    return drags;
}

}  // namespace

bool DropListViewRow(TListView* view, TListItem* dragged, TListItem* over)
{
    const auto found = Drags().find(view);
    if (found == Drags().end() || !dragged || !over || dragged == over) return false;
    TRowDrag& drag = *found->second;
    // Without an Accept callback, any other row of the list is taken.
    if (drag.Accept && !drag.Accept(dragged, over)) return false;
    if (drag.Drop) drag.Drop(dragged, over);
    return true;
}

void DisableListViewRowDrag(TListView* view)
{
    Drags().erase(view);
    SetDropTarget(view, nullptr);
}

void EnableListViewRowDrag(TListView* view, TListRowAccept accept, TListRowDrop drop)
{
    auto state = std::make_shared<TRowDrag>();
    state->Accept = std::move(accept);
    state->Drop = std::move(drop);
    // The map and the mouse handlers share the state, so the handlers' copy stays valid after the
    // map entry is erased.
    Drags()[view] = state;
    auto down = view->OnMouseDown;
    view->OnMouseDown = [view, state, down](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        if (down) down(sender, button, shift, x, y);
        state->Pressed = button == TMouseButton::mbLeft;
        state->X = x;
        state->Y = y;
        state->Item = view->GetItemAt(x, y);
    };
    auto up = view->OnMouseUp;
    view->OnMouseUp = [state, up](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        state->Pressed = false;
        if (up) up(sender, button, shift, x, y);
    };
    auto move = view->OnMouseMove;
    view->OnMouseMove = [view, state, move](TObject* sender, TShiftState shift, int x, int y) {
        if (move) move(sender, shift, x, y);
        if (!state->Pressed || !state->Item || IsDragging() || !(shift & ssLeft)) return;
        // Leaving the threshold on one axis is enough: with a threshold of 4, moving 5 across and
        // 0 down starts the drag.
        if (std::abs(x - state->X) <= GetDragThreshold() && std::abs(y - state->Y) <= GetDragThreshold()) return;
        state->Pressed = false;
        // BeginDrag gets a bare pointer, so the state keeps the object alive.
        state->Object = std::make_unique<TListRowDragObject>(view, state->Item);
        BeginDrag(view, state->Object.get(), [state](TControl*) { state->Item = nullptr; });
    };
    SetDropTarget(view, [view](TControl*, TDragObject& object, int x, int y) {
        auto* row = dynamic_cast<TListRowDragObject*>(&object);
        // Refuses other kinds of drag objects and rows dragged from another list.
        if (!row || row->GetControl() != view) return;
        DropListViewRow(view, row->Item, view->GetItemAt(x, y));
    });
}

}  // namespace halvex::ui
