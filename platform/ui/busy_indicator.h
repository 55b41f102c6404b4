#pragma once
// A bar that moves to and fro while work goes on in the window's loop (a
// watch, a copy) and stands empty otherwise; it takes no focus.

#include "platform/ui/controls.h"

namespace halvex::ui {

class TBusyIndicator : public TControl {
public:
    explicit TBusyIndicator(TComponent* owner);
    bool GetActive() const { return active_; }
    void SetActive(bool active);

private:
    bool active_ = false;
};

}  // namespace halvex::ui
