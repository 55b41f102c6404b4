#pragma once
// The reminder windows in the program: the acquisitions "Re&minders..."
// window, the reminders of the claims window, and the reminder record
// classes. The order, receipt and holdings-view links open them through
// OpenAcqReminders and OpenSerialReminders.

#include <cstdint>
#include <string>

namespace halvex {

namespace ui {
class TComponent;
}
class TConnection;

void InstallReminderWindowServices();
void RemoveReminderWindowServices();

// The acquisition reminders of an order (line -1: all its lines), of one
// type (-1: all), in a window owned by owner.
void OpenAcqReminders(ui::TComponent* owner, TConnection* connection, int32_t orderId, int32_t lineId,
                      int32_t reminderType, const std::string& captionSuffix);
// The serial reminders of a holdings record.
void OpenSerialReminders(ui::TComponent* owner, TConnection* connection, int32_t holdingsId);

}  // namespace halvex
