#pragma once
// Window decoration sizes of the current style.

namespace halvex::ui {

// The height of a window's frame edge plus its caption bar: the step
// between cascaded windows.
int GetFrameAndCaptionHeight();

}  // namespace halvex::ui
