#include "client/cat/cataloging_commands.h"

namespace halvex {

// The cataloguing windows arrive with their module; until then the commands open nothing.
void HandleCatalogingCommand(ui::TComponent*) {}

}  // namespace halvex
