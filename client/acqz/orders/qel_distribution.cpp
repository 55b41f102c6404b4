/*
 * Asks the server how a record's copies are distributed and keeps the rows as a multiple-location
 * list. The constructor sends the request and waits; the package helper picks out a usable result,
 * and ListOf turns its rows into the list.
 */
#include "client/acqz/orders/qel_distribution.h"

#include "client/acqz/shared/qel_package_reply.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/module_actions.h"

namespace halvex {

TQelDistribution::TQelDistribution(TConnection* connection, int32_t recordId, int32_t number, bool flag,
                                   int32_t secondId)
{
    if (!connection) connection = CurrentModuleConnection();
    if (!connection) return;
    TXarESQelDistributeRequest request(connection);
    request.SetObjectId(recordId);
    request.SetNumber(number);
    request.SetFlag(flag);
    request.SetSecondId(secondId);
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    const TXarESResult* result =
        QelPackageResult(reply.get(), [](const TXarTaskPackageRecord& package) -> const TXarESResult& {
            return package.AsQelDistribute();
        });
    // The cast relies on the lambda above choosing the distribute answer; the two must change
    // together.
    if (result) locations_ = ListOf(static_cast<const TXarQelDistributeResponse&>(*result));
}

TQelDistribution::~TQelDistribution() = default;

std::unique_ptr<TXarAcqzMultipleLocationList> TQelDistribution::CopyMultipleLocationList() const
{
    return locations_ ? TXarAcqzMultipleLocationList::CreateCopy(locations_.get()) : nullptr;
}

std::unique_ptr<TXarAcqzMultipleLocationList> TQelDistribution::ListOf(const TXarQelDistributeResponse& response)
{
    const TBERValue& rows = response.GetDistributionRows();
    // Absent rows and an empty SEQUENCE OF both give nullptr, so a list that exists has at least
    // one row.
    if (!rows.IsPresent() || rows.GetCount() == 0) return nullptr;
    return std::make_unique<TXarAcqzMultipleLocationList>(&rows);
}

}  // namespace halvex
