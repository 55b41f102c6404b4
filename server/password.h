#pragma once
// Stored passwords: salted PBKDF2-HMAC-SHA-256, never the clear text.
// The stored form is "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".

#include <string>

namespace halvex::server {

inline constexpr int kPasswordIterations = 100000;

std::string HashPassword(const std::string& password, int iterations = kPasswordIterations);
// false for a wrong password and for a stored text of another form.
bool VerifyPassword(const std::string& password, const std::string& stored);

}  // namespace halvex::server
