#include "client/opac/opac_commands.h"

namespace halvex {

// The OPAC windows arrive with their module; until then the commands open nothing.
void HandleOPACCommand(ui::TComponent*) {}

}  // namespace halvex
