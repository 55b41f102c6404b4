/*
 * Makes one blocking request from the constructor and keeps the answer's rows in locations_, so
 * the object is complete once constructed. Each early return (no connection, or no usable result
 * in the reply) leaves locations_ null.
 */
#include "client/acqz/shipments/qel_receipt_distribution.h"

#include "client/acqz/shared/qel_package_reply.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/module_actions.h"

namespace halvex {

TQelReceiptDistribution::TQelReceiptDistribution(TConnection* connection, int32_t lineId, const std::string& volume,
                                                 int32_t quantity)
{
    if (!connection) connection = CurrentModuleConnection();
    if (!connection) return;
    TXarESQelReceiptDistributeRequest request(connection);
    request.SetReceiptId(lineId);
    request.SetNumber(quantity);
    request.SetText(volume);
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    // result is a plain pointer obtained through reply, so reply has to stay in scope until the
    // rows have been read into locations_ below.
    const TXarESResult* result =
        QelPackageResult(reply.get(), [](const TXarTaskPackageRecord& package) -> const TXarESResult& {
            return package.AsQelDistribute();
        });
    if (!result) return;
    // An empty chain still gives one (empty) entry.
    const TBERValue& rows = static_cast<const TXarQelDistributeResponse&>(*result).GetDistributionRows();
    locations_ = std::make_unique<TXarAcqzMultipleLocationList>(rows.IsPresent() ? &rows : nullptr);
}

}  // namespace halvex
