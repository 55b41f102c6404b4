#pragma once
// SHA-256 of a text, as 64 lower-case hexadecimal digits (OpenSSL).

#include <string>

namespace halvex {

std::string Sha256Hex(const std::string& data);

}  // namespace halvex
