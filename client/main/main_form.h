#pragma once
// The main window: a strip across the top of the screen with the menus,
// tool bars and status bar; it tracks the active top-level window.

#include "client/halvex_form.h"

namespace halvex {

class THalvexMainForm : public THalvexForm {
public:
    explicit THalvexMainForm(ui::TComponent* owner);
};

}  // namespace halvex
