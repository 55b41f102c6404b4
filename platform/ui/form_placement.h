#pragma once
// Where a window goes when it first shows.

namespace halvex::ui {

class TForm;

// On its first showing the window moves down and right off another visible
// window placed at the same spot, so that it hides none.
void AvoidStacking(TForm& form);

}  // namespace halvex::ui
