#pragma once
// The texts of the patron information window's pages: a language-table text
// with its English wording when the tables have none.

#include <string>

#include "client/protocol/new_messages.h"
#include "utilities/message_lookup.h"

namespace halvex::patinfo_texts {

// A unit message of a section.
inline std::string UnitOrDefault(const char* section, const char* key, const char* fallback)
{
    const std::string name = GetUnitMessageKey(section, key);
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), name);
    if (text.empty() || text == name) return fallback;
    return GetUnitMessage(section, key);
}

// An old message by its own name.
inline std::string OldOrDefault(const char* name, const char* fallback)
{
    const std::string text = GetDataModuleMessage(GetOldMessagesModule(), name);
    return text.empty() || text == name ? fallback : text;
}

inline std::string NewOrDefault(const char* name, const char* fallback)
{
    const std::string text = GetNewMessage(name);
    return text.empty() || text == name ? fallback : text;
}

}  // namespace halvex::patinfo_texts
