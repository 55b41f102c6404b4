#pragma once
// The print, save and e-mail texts of the output generators, made at program
// start; the texts arrive with the generators.

#include "client/shell/data_modules.h"

namespace halvex {

class TPSEModule : public TMessageDataModule {
public:
    explicit TPSEModule(ui::TComponent* owner);
};

}  // namespace halvex
