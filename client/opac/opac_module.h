#pragma once
// The OPAC's data module that program start makes; its action list and
// texts arrive with the OPAC windows.

#include "client/data_modules.h"

namespace halvex {

class TOPACModule : public TMessageDataModule {
public:
    explicit TOPACModule(ui::TComponent* owner);
};

}  // namespace halvex
