#pragma once
// The named labels and buttons the acquisitions windows build their forms
// from, made one way for all of them.

#include <functional>
#include <string>

namespace halvex {
namespace ui {
class TButton;
class TComponent;
class TControl;
class TLabel;
}  // namespace ui

namespace acq_controls {

// A label, with the control its accelerator focuses when it has one.
ui::TLabel* Label(ui::TComponent* owner, const std::string& name, const std::string& caption,
                  ui::TControl* focus = nullptr);

// A button with its help context.
ui::TButton* Button(ui::TComponent* owner, const std::string& name, const std::string& caption, int helpContext = 0);

// A button that runs click when pressed (nothing when click is empty).
ui::TButton* Button(ui::TComponent* owner, const std::string& name, const std::string& caption,
                    std::function<void()> click);

}  // namespace acq_controls
}  // namespace halvex
