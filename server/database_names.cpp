/*
 * Tests whether a database name equals one of a given list, ignoring letter case; an empty list
 * matches nothing.
 */
#include "server/database_names.h"

#include <algorithm>
#include <cctype>

namespace halvex::server {

bool IsDatabaseNamed(std::string_view name, std::initializer_list<std::string_view> databases)
{
    // The unsigned char parameters keep bytes above 127 from reaching toupper as negative values,
    // which is undefined.
    const auto sameLetter = [](unsigned char a, unsigned char b) { return std::toupper(a) == std::toupper(b); };
    const auto same = [&](std::string_view database) {
        // Both ends are passed, so lengths must agree too: a mere prefix does not match.
        return std::equal(name.begin(), name.end(), database.begin(), database.end(), sameLetter);
    };
    return std::any_of(databases.begin(), databases.end(), same);
}

}  // namespace halvex::server
