/*
 * Builds a new 863 field from an issue's enumeration and chronology: Create hands one running code
 * letter per group by reference to Write, which advances it only when it stores a subfield.
 */
#include "client/serials/serials_value_tag_builder.h"

#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/tag_factory.h"
#include "client/serials/serials_value.h"

namespace halvex {

namespace {

// Sets the value at the next code when its end holds a value.
void Write(TMARCTag& field, char& code, const TSerialsRangedLevelValue* value)
{
    // A level that was never set is null and a set one may have an empty end; both leave code
    // where it is, so levels 2, empty and 5 become $a 2 $b 5.
    if (!value || value->GetEnd().GetSecond().empty()) return;
    field.SetSubfield(code++, 0, value->GetText());
}

}  // namespace

std::unique_ptr<TMARCTag> TSerialsValueTagBuilder::Create(const TSerialsEnumValues& enumeration,
                                                          const TSerialsChronoValues& chronology)
{
    std::unique_ptr<TMARCTag> field = TMARCTagFactory::CreateTagFromText(nullptr, 863, "");
    char code = 'a';
    for (int level = 1; level <= 6; ++level) Write(*field, code, enumeration.GetEnum(level));
    code = 'g';
    for (int level = 1; level <= 2; ++level) Write(*field, code, enumeration.GetAltEnum(level));
    code = 'i';
    for (const TSerialsRangedLevelValue* value :
         {&chronology.GetYear(), &chronology.GetSeason(), &chronology.GetMonth(), &chronology.GetDay()})
        Write(*field, code, value);
    // Tested by its whole text, not by its end as in Write, and always at the fixed code m.
    if (!chronology.GetAlternative().GetText().empty()) field->SetSubfield('m', 0, chronology.GetAlternative().GetText());
    return field;
}

}  // namespace halvex
