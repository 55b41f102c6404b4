/*
 * Copies one configuration parameter into a plain list of statuses, one entry for each row. The
 * constructor does all the reading, with two helpers that put a fallback in place of cells they
 * cannot convert. Lookups then work on the copy alone, so the connection is not needed after
 * construction.
 */
#include "client/parameters/acq_statuses.h"

#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_value.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

int32_t IntegerCell(const TConfigurationParameter& p, int row, int cell, int32_t fallback)
{
    const TParameterValue value = p.GetValue({row, cell});
    if (value.IsEmpty()) return fallback;
    try {
        return value.AsInteger();
    } catch (const Exception&) {
        return fallback;
    }
}

bool FlagCell(const TConfigurationParameter& p, int row, int cell)
{
    try {
        return p.GetValue({row, cell}).AsBoolean();
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

// The institution is only stored; rows of other institutions are taken in too.
TAcqzStatuses::TAcqzStatuses(IParameterSource* connection, int32_t institution, int32_t parameterNumber)
    : institution_(institution)
{
    if (!connection) return;
    auto parameter = connection->GetConfigurationParameter(pkAcquisitions, parameterNumber);
    if (!parameter) {
        connection->RequestParameters(pkAcquisitions, {parameterNumber});
        parameter = connection->GetConfigurationParameter(pkAcquisitions, parameterNumber);
    }
    if (!parameter) return;
    for (int row = 0; row < parameter->GetCount(); ++row) {
        TAcqzStatus status;
        status.Id = IntegerCell(*parameter, row, 0, -1);
        status.Name = parameter->GetValue({row, 1}).AsString();
        status.Rank = IntegerCell(*parameter, row, 2, -1);
        status.IsDefault = FlagCell(*parameter, row, 3);
        status.IsHidden = FlagCell(*parameter, row, 4);
        status.StatusType = IntegerCell(*parameter, row, 5, -1);
        status.InstitutionId = IntegerCell(*parameter, row, 6, -1);
        statuses_.push_back(std::move(status));
    }
}

const TAcqzStatus& TAcqzStatuses::FindStatus(int32_t id) const
{
    for (const TAcqzStatus& status : statuses_)
        if (status.Id == id) return status;
    // Callers get a reference into this object, valid as long as it lives. A row with an
    // unreadable id is stored with Id -1, so a search for -1 finds that row before the
    // placeholder.
    return placeholder_;
}

}  // namespace halvex
