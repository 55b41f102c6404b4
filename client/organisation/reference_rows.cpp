/*
 * Chooses the connection a reference list reads, fetches the parameter and walks its rows; a
 * missing connection or parameter travels on as null and ends in a walk over no rows.
 */
#include "client/organisation/reference_rows.h"

#include <cstdint>

#include "client/parameters/current_connection.h"
#include "utilities/logger.h"

namespace halvex {

IParameterSource* ConnectionOrCurrent(IParameterSource* connection)
{
    return connection ? connection : GetCurrentParameterConnection();
}

std::unique_ptr<TConfigurationParameter> ReadParameter(IParameterSource* connection, int kind, int32_t number)
{
    return connection ? connection->GetConfigurationParameter(kind, number) : nullptr;
}

void ForEachRow(const TConfigurationParameter* parameter, const char* list, int kind, int32_t number,
                const std::function<void(int row)>& read)
{
    if (!parameter) return;
    for (int row = 0, count = parameter->GetCount(); row < count; ++row) {
        try {
            read(row);
        } catch (const EAssertionFailed&) {
            // Handlers are tried in order, so this one stays ahead of the general one: a failed
            // assertion ends the whole walk.
            throw;
        } catch (const Exception& e) {
            GetLogger().Log("%s: row %d of parameter %d/%d left out: %s\n", list, row, kind, static_cast<int>(number),
                            e.Message().c_str());
        }
    }
}

bool EqualsOne(const TParameterValue& value)
{
    // Empty raises instead of reading as false, so a caller that allows a missing column must test
    // for it first.
    if (value.IsEmpty()) throw EVariantTypeCastError("Could not convert variant of type (Empty) into type (Integer)");
    return value.Equals(TParameterValue(int64_t{1}));
}

// The result is a number in pointer form and must never be dereferenced or deleted.
TObject* IdObject(int32_t id) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(id)); }

int32_t ObjectId(const TObject* object) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(object)); }

}  // namespace halvex
