/*
 * Looks up a unit's message and returns the default text when the result is empty or merely echoes
 * a key.
 */
#include "client/connect/legacy_messages.h"

#include "utilities/message_lookup.h"

namespace halvex {

std::string LegacyMessage(const std::string& unitName, const std::string& key, const std::string& defaultText)
{
    const std::string text = GetUnitMessage(unitName, key);
    if (text.empty() || text == key || text == GetUnitMessageKey(unitName, key)) return defaultText;
    return text;
}

}  // namespace halvex
