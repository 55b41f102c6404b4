/*
 * Reads the location rows once in the constructor into two lists, all locations and the accessible
 * ones, and answers later questions from the second list alone. A holdings record is judged by the
 * location number in its 852 field, so a change to the parameter is not seen until a new manager
 * is made.
 */
#include "client/cat/items/consortium_locations.h"

#include <charconv>

#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_value.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {

namespace {
constexpr int32_t kLocationsParameter = 2;
}

TConsortiumLocationManager::TConsortiumLocationManager(IParameterSource* connection)
{
    if (!connection) return;
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, kLocationsParameter);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        TConsortiumLocation entry;
        entry.Id = parameter->GetValue({row, 0}).AsInteger();
        entry.Name = parameter->GetValue({row, 1}).AsString();
        entry.InstitutionId = parameter->GetValue({row, 5}).AsInteger();
        all_.push_back(entry);
        // An accessible row is copied into both lists, so accessible_ is a subset of all_ in the
        // same row order.
        if (parameter->GetValue({row, 3}).Equals(TParameterValue(int64_t{1}))) accessible_.push_back(entry);
    }
}

bool TConsortiumLocationManager::IsAccessibleLocation(int32_t id) const
{
    for (const TConsortiumLocation& entry : accessible_)
        if (entry.Id == id) return true;
    return false;
}

bool TConsortiumLocationManager::AreLocationsAccessible(int32_t first, int32_t second) const
{
    if (!IsAccessibleLocation(first)) return false;
    return first == second || IsAccessibleLocation(second);
}

bool TConsortiumLocationManager::IsRecordAccessible(const TMARCRec& record) const
{
    const TMARCTag* field = record.FindTag(852, 0);
    if (!field) return true;
    const std::string text = field->GetSubfield('b', 0);
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be a number: from_chars would read 12 from "12a", but the end check
    // rejects it. A number too large for 32 bits also counts as unusable.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id == -1) return true;
    return IsAccessibleLocation(id);
}

}  // namespace halvex
