/*
 * Loads location rows into items and serves chooser lists and lookups from them. Only the
 * TLocationList constructor fills the items, filtered by institution; the list methods then add
 * those that pass one test, in row order, and the lookups scan from the front. Apart from ListAll
 * and GetAbbreviation, these methods hand out pointers to the list's own items, so the
 * TLocationList must outlive their use. The factory and TLocationMatch serve the separate
 * ILocation entries.
 */
#include "client/organisation/locations.h"

#include <algorithm>
#include <cctype>

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"

namespace halvex {

namespace {

constexpr int32_t kLocationsParameter = 2;
constexpr int32_t kCustomerDatabaseParameter = 156;

std::string Upper(std::string text)
{
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char above 127 can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A flag column: "equals 1", false when the row ends before it.
bool FlagColumn(const TConfigurationParameter& parameter, int row, int column)
{
    // The count is that of this row: with 11 columns (0 to 10), column 11 gives false and its
    // value is not asked for.
    if (column >= parameter.GetCountAt({row})) return false;
    return EqualsOne(parameter.GetValue({row, column}));
}

}  // namespace

TLocationList::TLocationList(IParameterSource* connection, int32_t institution)
{
    const auto parameter = ReadParameter(connection, pkGeneral, kLocationsParameter);
    if (!parameter) return;
    // Read once for all rows, and only when there is a parameter to go through.
    const bool customerMode = parameter_flags::ReadFlag(connection, kCustomerDatabaseParameter);
    const TConfigurationParameter& p = *parameter;
    ForEachRow(parameter.get(), "TLocationList", pkGeneral, kLocationsParameter, [&](int row) {
        auto item = std::make_unique<TLocationItem>();
        // These four columns are read before the filter, so a failure in one of them counts even
        // for a row of another institution.
        item->Id = p.GetValue({row, 0}).AsInteger();
        item->Name = p.GetValue({row, 1}).AsString();
        item->InstitutionId = p.GetValue({row, 5}).AsInteger();
        item->StackRole = p.GetValue({row, 6}).AsInteger();
        // The other columns only of the rows the filter keeps.
        if (institution != -1 && item->InstitutionId != institution) return;
        // Derived from the id, not from a column: 30000 is a library and 30001 is not. Id 0 also
        // passes the test.
        item->IsLibrary = IsLibraryId(item->Id);
        item->IsSelectable = FlagColumn(p, row, 3);
        item->IsPickup = FlagColumn(p, row, 4);
        item->SlipHeading = p.GetValue({row, 8}).AsString();
        item->WorkstationPrefix = p.GetValue({row, 9}).AsString();
        item->RequestGroupId = p.GetValue({row, 10}).AsInteger();
        item->IsBookingPickup = FlagColumn(p, row, 11);
        item->Abbreviation = p.GetValue({row, 12}).AsString();
        // Outside the customer mode the short circuit leaves column 13 unread, so its content
        // cannot affect the row.
        item->CustomerFlag = customerMode && p.GetValue({row, 13}).AsBoolean();
        items_.push_back(std::move(item));
    });
}

void TLocationList::ListAll(ui::TStrings& strings) const
{
    strings.Clear();
    // The object carries the id itself, not a pointer to an item, so these strings do not depend
    // on the list staying alive.
    for (const auto& item : items_) strings.AddObject(item->Name, IdObject(item->Id));
}

void TLocationList::ListEntries(ui::TStrings& strings) const
{
    strings.Clear();
    for (const auto& item : items_) strings.AddObject(item->Name, item.get());
}

void TLocationList::ListLibraries(ui::TStrings& strings) const
{
    strings.Clear();
    for (const auto& item : items_)
        if (item->IsLibrary) strings.AddObject(item->Name, item.get());
}

void TLocationList::ListAccessibleLocations(ui::TStrings& strings) const
{
    strings.Clear();
    for (const auto& item : items_)
        if (item->IsSelectable) strings.AddObject(item->Name, item.get());
}

void TLocationList::ListPickupLocations(ui::TStrings& strings) const
{
    strings.Clear();
    for (const auto& item : items_)
        if (item->IsPickup) strings.AddObject(item->Name, item.get());
}

void TLocationList::ListBookingPickupLocations(ui::TStrings& strings) const
{
    strings.Clear();
    for (const auto& item : items_)
        if (item->IsBookingPickup) strings.AddObject(item->Name, item.get());
}

void TLocationList::ListStackLocations(ui::TStrings& strings) const
{
    strings.Clear();
    // Any role other than 0 counts, including numbers without a known meaning.
    for (const auto& item : items_)
        if (item->StackRole != 0) strings.AddObject(item->Name, item.get());
}

void TLocationList::ListStackLocationsOfRole(ui::TStrings& strings, int32_t role) const
{
    strings.Clear();
    // Role 0 lists the locations that have no stack role.
    for (const auto& item : items_)
        if (item->StackRole == role) strings.AddObject(item->Name, item.get());
}

void TLocationList::ListLocationsOfLibrary(int32_t libraryId, ui::TStrings& strings) const
{
    strings.Clear();
    // The strings are already cleared, so an id that is no library leaves them empty.
    if (!IsLibraryId(libraryId)) return;
    // Integer division gives the block: 30000, 30001 and 39999 all give 3, while 40000 gives 4 and
    // stays out. The library itself is therefore listed with its locations.
    for (const auto& item : items_)
        if (item->Id / 10000 == libraryId / 10000) strings.AddObject(item->Name, item.get());
}

const TLocationItem* TLocationList::FindLocation(int32_t id) const
{
    // With duplicate ids the earliest row kept by the filter wins.
    for (const auto& item : items_)
        if (item->Id == id) return item.get();
    return nullptr;
}

const TLocationItem* TLocationList::FindLocationByName(const std::string& name) const
{
    // The match is exact, including case, unlike the search by workstation.
    for (const auto& item : items_)
        if (item->Name == name) return item.get();
    return nullptr;
}

const TLocationItem* TLocationList::FindLocationByWorkstation(const std::string& computerName) const
{
    const std::string upperName = Upper(computerName);
    const TLocationItem* found = nullptr;
    size_t longest = 0;
    for (const auto& item : items_) {
        const std::string& prefix = item->WorkstationPrefix;
        // An empty prefix would match every computer name, so it is skipped; a prefix longer than
        // the name cannot match.
        if (prefix.empty() || prefix.size() > upperName.size()) continue;
        if (upperName.compare(0, prefix.size(), Upper(prefix)) != 0) continue;
        // For computer "lib-a07" the prefixes "LIB" and "LIB-A" both match; the lengths 3 and 5
        // make the second win in either row order. The >= lets a later row replace an equally long
        // one.
        if (prefix.size() >= longest) {
            found = item.get();
            longest = prefix.size();
        }
    }
    return found;
}

std::string TLocationList::GetAbbreviation(int32_t id) const
{
    const TLocationItem* item = FindLocation(id);
    return item ? item->Abbreviation : std::string();
}

ILocationPtr TLocationFactory::CreateLocation(int32_t id, const std::string& name, int32_t institution)
{
    return std::make_shared<TIdNameInstitutionEntry<ILocation>>(id, name, institution);
}

bool TLocationMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    // An item that does not support ILocation is no match, so a search simply passes over it.
    const ILocationPtr location = Supports<ILocation>(item);
    return location && location->GetId() == id_;
}

}  // namespace halvex
