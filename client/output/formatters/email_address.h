#pragma once
// The check of a typed e-mail address before anything is sent: a local part
// of atoms or quoted strings joined by dots, "@", and a domain of at least
// two labels of letters, digits and inner hyphens. An empty (or blank)
// address counts as valid: it means none.

#include <string>

namespace halvex {

class TEmailAddressValidator {
public:
    static bool IsValid(const std::string& address);
};

}  // namespace halvex
