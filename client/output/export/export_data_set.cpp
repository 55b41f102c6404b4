#include "client/output/export/export_data_set.h"

#include "client/protocol/connection/connection.h"

namespace halvex {

std::string TExportDataSet::GetServerName() const
{
    const TConnection* connection = GetConnection();
    if (!connection) return "Local";
    // The entry's display text, as the window captions show it.
    return connection->GetInfo().empty() ? connection->GetName() : connection->GetInfo();
}

}  // namespace halvex
