#include "client/opac/opac_module.h"

namespace halvex {

TOPACModule::TOPACModule(ui::TComponent* owner) : TMessageDataModule(owner, "OPACModule") {}

}  // namespace halvex
