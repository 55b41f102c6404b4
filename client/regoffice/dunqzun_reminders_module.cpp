#include "client/regoffice/dunqzun_reminders_module.h"

namespace halvex {

TDunqZunRemindersModule::TDunqZunRemindersModule(ui::TComponent* owner)
    : TMessageDataModule(owner, "DunqZunRemindersModule") {}

}  // namespace halvex
