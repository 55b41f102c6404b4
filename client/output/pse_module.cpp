#include "client/output/pse_module.h"

namespace halvex {

TPSEModule::TPSEModule(ui::TComponent* owner) : TMessageDataModule(owner, "PSEModule") {}

}  // namespace halvex
