#pragma once
// Fields for the serials tests: a field of a tag number from its subfields
// in order (blank indicators), as a holdings record would hold it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"

namespace halvex::serials_test {

using TSubfields = std::vector<std::pair<char, std::string>>;

inline std::string FieldText(const TSubfields& subfields)
{
    std::string text = "  ";
    for (const auto& [code, value] : subfields) text += std::string(1, kSubfieldMark) + code + value;
    return text;
}

inline std::unique_ptr<TMARCTag> Field(int tag, const TSubfields& subfields)
{
    return TMARCTagFactory::CreateTagFromText(nullptr, tag, FieldText(subfields));
}

// The subfields in order as "$a v. $b no.".
inline std::string Subfields(const TMARCTag& field)
{
    std::string text;
    for (int i = 0; i < field.GetSubfieldCount(); ++i)
        text += (i ? " $" : "$") + std::string(1, field.GetSubfieldCodeAt(i)) + " " + field.GetSubfieldAt(i);
    return text;
}

}  // namespace halvex::serials_test
