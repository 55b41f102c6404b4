#pragma once
// Clients name the stand-in's databases in any case: "Default-ASR" is
// "DEFAULT-ASR".

#include <initializer_list>
#include <string_view>

namespace halvex::server {

// True when name is one of databases, ASCII letters compared without case.
bool IsDatabaseNamed(std::string_view name, std::initializer_list<std::string_view> databases);

}  // namespace halvex::server
