// What the common controls' rooms (pickers, bars) share with the rest; Qt
// types, so it stays with the private headers.
#pragma once

#include <QtCore/QDateTime>
#include <QtGui/QIcon>

#include "platform/ui/com_ctrls.h"
#include "utilities/date_time.h"

namespace halvex::ui::com_ctrls_detail {

void CheckIndex(int index, int count);
TDateTime FromQDateTime(const QDateTime& dt);
QIcon IconOf(const TImageList* images, int index);
Qt::Alignment QAlign(TAlignment a);
QDateTime ToQDateTime(TDateTime value);

}  // namespace halvex::ui::com_ctrls_detail
