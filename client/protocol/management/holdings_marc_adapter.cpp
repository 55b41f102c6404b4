/*
 * Answers questions about one MARC holdings record by looking at its fields. The single-subfield
 * getters go through FirstSubfield, which copes with a null record and a missing field, and
 * IsLocationShown builds on GetLocation. No state is kept between calls, and SortEnumerationFields
 * is the one method that changes the record.
 */
#include "client/protocol/management/holdings_marc_adapter.h"

#include <charconv>
#include <vector>

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {

namespace {

// Looks at the first field with the tag: a record with two 852 fields answers with the location of
// the first.
std::string FirstSubfield(const TMARCRec* record, int tag, char code)
{
    const TMARCTag* field = record ? record->FindTag(tag, 0) : nullptr;
    return field ? field->GetSubfield(code, 0) : "";
}

}  // namespace

std::string THoldingsMARCAdapter::GetTag941a(const TMARCRec* record) { return FirstSubfield(record, 941, 'a'); }
std::string THoldingsMARCAdapter::GetLocation(const TMARCRec* record) { return FirstSubfield(record, 852, 'b'); }
std::string THoldingsMARCAdapter::GetTag942a(const TMARCRec* record) { return FirstSubfield(record, 942, 'a'); }

std::string THoldingsMARCAdapter::GetHoldingsLanguage(const TMARCRec* record)
{
    const TMARCTag* fixed = record ? record->FindTag(8, 0) : nullptr;
    if (!fixed) return "";
    const std::string data = fixed->GetData();
    // Offset 22 counts from 0. A field of 22 characters or fewer is looked up as an empty code;
    // the size check also keeps substr from throwing on a shorter one.
    return TMARCLanguageNamesModule::Default().GetLanguageName(data.size() > 22 ? data.substr(22, 3) : "");
}

void THoldingsMARCAdapter::SortEnumerationFields(TMARCRec* record)
{
    if (!record) return;
    for (const int tag : {853, 854, 855, 863, 864, 865, 866, 867, 868}) {
        const int count = record->CountTags(tag);
        if (count < 2) continue;
        std::vector<const TMARCTag*> fields;
        // The pointers are collected before the first move, because moving a field can change
        // which one FindTag(tag, n) returns.
        for (int n = 0; n < count; ++n) fields.push_back(record->FindTag(tag, n));
        for (const TMARCTag* field : fields) record->Reposition(field);
    }
}

bool THoldingsMARCAdapter::IsLocationShown(const TMARCRec* record, IParameterConnection* connection)
{
    if (!TOPACRegistryInterface().GetFilterHoldingsFlag() || !record) return true;
    const std::string location = GetLocation(record);
    if (location.empty()) return true;
    int32_t number = 0;
    // The whole text has to be a number that fits 32 bits: "10001" passes, "10001A" and "MAIN" do
    // not.
    const auto [end, error] = std::from_chars(location.data(), location.data() + location.size(), number);
    // A location that is no number cannot be matched to an institution: shown.
    if (error != std::errc() || end != location.data() + location.size()) return true;
    TCirculationParameters* parameters = connection ? connection->GetCirculationParameterSet() : nullptr;
    if (!parameters) return true;
    return parameters->GetInstitutionOfLocation(number) == parameters->GetInstitution();
}

}  // namespace halvex
