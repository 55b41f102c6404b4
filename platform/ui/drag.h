#pragma once
// Dragging an object from one control to another inside the program: the
// source starts the drag with an object of its own, the mouse stays with
// the drag until its button goes up, and the drop target under the mouse
// then gets the object. Only one drag runs at a time.

#include <functional>

#include "platform/ui/controls.h"

namespace halvex::ui {

class TDragObject : public TObject {
public:
    ~TDragObject() override = default;
};

// A drag object that names the control it was dragged from.
class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* control) : control_(control) {}
    TControl* GetControl() const { return control_; }

private:
    TControl* control_;
};

// x, y: in the target's client coordinates.
using TDropHandler = std::function<void(TControl* target, TDragObject& object, int x, int y)>;
// The control takes drops; an empty handler stops that.
void SetDropTarget(TControl* control, TDropHandler handler);

// Starts a drag of object (not owned; it must live until onEnd) from
// source. onEnd runs when the drag is over, with the target that took the
// drop or nullptr.
void BeginDrag(TControl* source, TDragObject* object, std::function<void(TControl* target)> onEnd);
bool IsDragging();
TDragObject* GetDragObject();
// Ends the running drag as a button release at a screen point does.
void EndDragAt(TPoint screen);
// How far the mouse moves, in either direction, before a press becomes a drag.
int GetDragThreshold();

}  // namespace halvex::ui
