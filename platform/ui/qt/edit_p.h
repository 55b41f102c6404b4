#pragma once
// Private to platform/ui: the line edit behind TEdit, with the paste hook
// and the control shown inside it.

#include <QtWidgets/QLineEdit>

class QMenu;

namespace halvex::ui { class TEdit; }

namespace halvex::ui::detail {

QLineEdit* NewLineEdit(TEdit* owner);
// The edit's context menu as a right click shows it: the standard one, its
// Paste going through the edit's paste hook. The caller owns it.
QMenu* NewEditContextMenu(QLineEdit* edit);

}  // namespace halvex::ui::detail
