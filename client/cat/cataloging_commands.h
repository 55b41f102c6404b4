#pragma once
// Menu commands of cataloguing (tags 300-392).

namespace halvex {
namespace ui { class TComponent; }

void HandleCatalogingCommand(ui::TComponent* sender);

}  // namespace halvex
