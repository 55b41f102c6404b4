/*
 * Names a data set's server: its connection's name, or "Local" without a connection.
 */
#include "client/output/export_data_set.h"

#include "client/protocol/connection/connection.h"

namespace halvex {

std::string TExportDataSet::GetServerName() const
{
    const TConnection* connection = GetConnection();
    return connection ? connection->GetName() : "Local";
}

}  // namespace halvex
