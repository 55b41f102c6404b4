#pragma once
// Menu commands of the OPAC (tags 100-199).

namespace halvex {
namespace ui { class TComponent; }

void HandleOPACCommand(ui::TComponent* sender);

}  // namespace halvex
