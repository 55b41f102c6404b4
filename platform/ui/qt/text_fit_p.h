#pragma once
// Private to platform/ui: keeping captions whole where the font is wider
// than the one the windows were drawn for.

class QWidget;

namespace halvex::ui::detail {

// The width at which the widget's text shows whole; 0 for widgets whose
// text is not kept whole (word-wrapped or elided labels, containers).
int TextFitWidth(const QWidget* widget);

// Grows one widget to its text: into the free room on its right, and when
// `push` is set by moving the neighbours of its row to the right while the
// parent has room for them; what still does not fit gets a smaller font.
void FitToText(QWidget* widget, bool push);

// FitToText for each direct child of a shown container, left to right.
void FitChildren(QWidget* container);

}  // namespace halvex::ui::detail
