#pragma once
// The registration office's reminder reasons, made at program start; the
// texts arrive with the reminder windows.

#include "client/shell/data_modules.h"

namespace halvex {

class TDunqZunRemindersModule : public TMessageDataModule {
public:
    explicit TDunqZunRemindersModule(ui::TComponent* owner);
};

}  // namespace halvex
