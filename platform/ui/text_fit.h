#pragma once
// Captions kept whole where the font is wider than the one the windows were
// drawn for: what windows that place their own controls need.

#include <vector>

namespace halvex::ui {

class TControl;

// The width at which the control's caption shows whole in its font (its
// width itself when that is more, or when it has no such text).
int TextFitWidth(const TControl& control);

// The controls take the Tab key in the order given (those not listed keep
// their places around them).
void SetTabOrder(const std::vector<TControl*>& controls);

}  // namespace halvex::ui
