#pragma once
// Context help for the controls of a window: each control may carry a help
// context of its own, and a pop-up menu's "What's This?" entry shows the help
// of the control the menu was opened on.

#include <initializer_list>
#include <string>
#include <utility>

namespace halvex::ui {

class TComponent;
class TControl;
class TMenuItem;
class TPopupMenu;

// The help context that stands for a control: its own, else that of the
// nearest parent (the form included) that has one; 0 when none has.
int HelpContextOf(const TControl* control);

// Gives each control its help context.
void SetHelpContexts(std::initializer_list<std::pair<TControl*, int>> contexts);

// Appends "&What's This?" (owned by owner, named name) to the pop-up menu.
// Choosing it shows the help of HelpContextOf the control the menu was
// opened on; nothing happens when that is 0.
TMenuItem* AddWhatsThisItem(TPopupMenu& popup, TComponent* owner, const std::string& name);

}  // namespace halvex::ui
