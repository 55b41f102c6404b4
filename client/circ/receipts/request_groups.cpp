/*
 * Turns the rows of one general parameter into groups and answers lookups by key or location with
 * a linear search in row order. Lookups return references to groups owned here, valid as long as
 * the TRequestGroups object lives.
 */
#include "client/circ/receipts/request_groups.h"

#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

// The log text in the constructor repeats this number by hand.
constexpr std::int32_t kRequestGroupsParameter = 17;

}  // namespace

TRequestGroup::TRequestGroup(std::int32_t key, std::string name, std::unique_ptr<TIntegerList> locations)
    : key_(key), name_(std::move(name)), locations_(std::move(locations))
{
}

bool TRequestGroup::HasLocation(std::int32_t location) const
{
    // The default group has no list at all, so it never matches.
    return locations_ && locations_->IndexOf(location) >= 0;
}

TRequestGroups::TRequestGroups(IParameterSource* connection) : defaultGroup_(-1, "", nullptr)
{
    // defaultGroup_ is already built here, so lookups work after an early return.
    if (!connection) return;
    const std::unique_ptr<TConfigurationParameter> parameter =
        connection->GetConfigurationParameter(pkGeneral, kRequestGroupsParameter);
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        try {
            const std::int32_t key = parameter->GetValue({row, 0}).AsInteger();
            std::string name = parameter->GetValue({row, 1}).AsString();
            auto locations = std::make_unique<TIntegerList>();
            const int columns = parameter->GetCountAt({row});
            // Columns 0 and 1 are key and name; each further column nests its location at index 0.
            // A row of two columns gives an empty list.
            for (int column = 2; column < columns; ++column)
                locations->Add(parameter->GetValue({row, column, 0}).AsInteger());
            // Added last, so a row that raises leaves no half-read group.
            groups_.push_back(std::make_unique<TRequestGroup>(key, std::move(name), std::move(locations)));
        } catch (const std::exception& e) {
            GetLogger().Log("General parameter 17: row %d skipped (%s).\n", row, e.what());
        }
    }
}

void TRequestGroups::FillStrings(ui::TStrings& strings) const
{
    // The strings receive bare pointers and must not be used after the groups are gone.
    for (const auto& group : groups_) strings.AddObject(group->GetName(), group.get());
}

const TRequestGroup& TRequestGroups::FindGroup(std::int32_t key) const
{
    for (const auto& group : groups_)
        if (group->GetKey() == key) return *group;
    return defaultGroup_;
}

const TRequestGroup& TRequestGroups::FindGroupByLocation(std::int32_t location) const
{
    for (const auto& group : groups_)
        if (group->HasLocation(location)) return *group;
    return defaultGroup_;
}

}  // namespace halvex
