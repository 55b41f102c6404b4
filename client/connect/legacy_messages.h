#pragma once
// Texts of the legacy message module with the system's own text when the
// module has none (the look-up then gives back its key).

#include <string>

namespace halvex {

std::string LegacyMessage(const std::string& unitName, const std::string& key, const std::string& defaultText);

}  // namespace halvex
