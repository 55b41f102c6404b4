#pragma once
// The small text steps every archive level's builders take: trimmed, tested,
// a part or a full stop taken off or put on, as values rather than in place.

#include <string>

#include "client/cat/kamsy/cataloging_source_field_builder.h"
#include "client/cat/kamsy_marc_adapter.h"

namespace halvex::kamsy_text {

// Without leading and trailing blanks (any control character counts).
inline std::string Trim(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first occurrence of `part` taken out.
inline std::string Without(std::string text, const std::string& part)
{
    TKamsyMARCAdapter::RemoveText(part, text);
    return text;
}

inline std::string WithFullStop(std::string text)
{
    TKamsyMARCAdapter::AddFullStop(text);
    return text;
}

inline std::string WithoutFullStop(std::string text)
{
    TKamsyMARCAdapter::RemoveFullStop(text);
    return text;
}

// "(XrOmVD)", before the record id in the links between levels.
inline std::string LinkPrefix() { return std::string("(") + kArchiveOrganisationCode + ")"; }

}  // namespace halvex::kamsy_text
