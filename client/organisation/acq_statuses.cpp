/*
 * Loads one status parameter into memory in the constructor and answers lookups by walking the
 * rows in order. Lookups return references, and the list methods hand out pointers, to objects
 * this list owns, so the list must outlive their use. Later changes to the parameter are not
 * picked up; a new list has to be made.
 */
#include "client/organisation/acq_statuses.h"

#include "client/organisation/reference_rows.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"

namespace halvex {

TAcqzStatuses::TAcqzStatuses(IParameterSource* connection, int32_t institution, int32_t parameterNumber)
    : institution_(institution)
{
    if (!connection) return;
    // The cache is asked first; on a miss the parameter is requested and the cache asked a second
    // time, as the request itself returns nothing used here.
    auto parameter = connection->GetConfigurationParameter(pkAcquisitions, parameterNumber);
    if (!parameter) {
        connection->RequestParameters(pkAcquisitions, {parameterNumber});
        parameter = connection->GetConfigurationParameter(pkAcquisitions, parameterNumber);
    }
    ForEachRow(parameter.get(), "TAcqzStatuses", pkAcquisitions, parameterNumber, [&](int row) {
        auto status = std::make_unique<TAcqzStatus>();
        status->Id = parameter->GetValue({row, 0}).AsInteger();
        status->Name = parameter->GetValue({row, 1}).AsString();
        status->Rank = parameter->GetValue({row, 2}).AsInteger();
        status->IsDefault = parameter->GetValue({row, 3}).AsBoolean();
        status->IsHidden = parameter->GetValue({row, 4}).AsBoolean();
        status->StatusType = parameter->GetValue({row, 5}).AsInteger();
        status->InstitutionId = parameter->GetValue({row, 6}).AsInteger();
        // Added last, so a row that fails partway leaves no half-filled status. Holding each
        // status by pointer keeps its address fixed while the vector grows.
        statuses_.push_back(std::move(status));
    });
}

const TAcqzStatus& TAcqzStatuses::FindStatus(int32_t id) const
{
    for (const auto& status : statuses_)
        if (status->Id == id) return *status;
    return placeholder_;
}

const TAcqzStatus& TAcqzStatuses::FindInstitutionStatus(int32_t id) const
{
    for (const auto& status : statuses_)
        if (status->Id == id && status->InstitutionId == institution_) return *status;
    return placeholder_;
}

const TAcqzStatus& TAcqzStatuses::GetDefaultStatus() const
{
    for (const auto& status : statuses_)
        if (status->IsDefault && status->InstitutionId == institution_) return *status;
    return placeholder_;
}

const TAcqzStatus& TAcqzStatuses::FindStatusByType(int32_t statusType) const
{
    for (const auto& status : statuses_)
        if (status->StatusType == statusType && status->InstitutionId == institution_) return *status;
    return placeholder_;
}

const TAcqzStatus& TAcqzStatuses::FindStatusByName(const std::string& name) const
{
    for (const auto& status : statuses_)
        if (status->Name == name) return *status;
    return placeholder_;
}

bool TAcqzStatuses::IsListed(const TAcqzStatus& status) const
{
    return !status.IsHidden && status.InstitutionId == institution_;
}

// Counts with the same IsListed test as ListStatuses, so the two must change together. With rows 7
// (hidden), 3 and 9 of the list's institution, id 9 gives 1 and id 7 gives -1. The index fits the
// strings only if they were empty before listing.
int TAcqzStatuses::IndexOfStatus(int32_t id) const
{
    int index = 0;
    for (const auto& status : statuses_) {
        if (!IsListed(*status)) continue;
        if (status->Id == id) return index;
        ++index;
    }
    return -1;
}

void TAcqzStatuses::ListStatuses(ui::TStrings& strings, bool onlyStatusFive) const
{
    for (const auto& status : statuses_) {
        if (!IsListed(*status)) continue;
        if (onlyStatusFive) {
            if (status->Id != 5) continue;
            strings.AddObject(status->Name, status.get());
            return;
        }
        strings.AddObject(status->Name, status.get());
    }
}

// Hidden statuses take up positions here, so IndexOfStatus does not apply to strings filled this
// way.
void TAcqzStatuses::ListAllStatuses(ui::TStrings& strings) const
{
    for (const auto& status : statuses_)
        if (status->InstitutionId == institution_) strings.AddObject(status->Name, status.get());
}

// Ranks 1 and 3 give the 3, but ranks 2 and 3 give the 2. The result refers to one of the
// arguments, so neither may be a temporary that ends before it is used.
const TAcqzStatus& TAcqzStatuses::PreferStatus(const TAcqzStatus& a, const TAcqzStatus& b)
{
    if (a.Rank < b.Rank) return a.Rank == 2 ? a : b;
    if (a.Rank > b.Rank) return b.Rank == 2 ? b : a;
    return a.Id < b.Id ? a : b;
}

}  // namespace halvex
