/*
 * Sends a set of issue ids to the server in one request and keeps the first result row. The
 * constructor does the whole exchange, and result_ is filled only when there was a connection and
 * a usable result.
 */
#include "client/acqz/binding/qel_bound_volume.h"

#include "client/acqz/shared/qel_package_reply.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/serials/ser_issues.h"
#include "client/shell/module_actions.h"

namespace halvex {

TQelDetermineBoundVolume::TQelDetermineBoundVolume(const TIntegerList& issueIds, TConnection* connection)
{
    // A null connection falls back to the module's current one; with neither, nothing is sent.
    if (!connection) connection = CurrentModuleConnection();
    if (!connection) return;
    TXarQelDetermineBoundVolumeESRequest request(connection);
    for (int i = 0; i < issueIds.GetCount(); ++i) request.AddId(issueIds.GetItem(i));
    const std::unique_ptr<TXarMessage> reply = connection->SendRequest(request);
    const TXarESResult* result = QelPackageResult(
        reply.get(), [](const TXarTaskPackageRecord& package) -> const TXarESResult& {
            return package.AsQelDetermineBoundVolume();
        });
    if (!result) return;
    // The answer is one result element; its first one when the server sends more.
    const TBERValue& rows = static_cast<const TXarQelDetermineBoundVolumeESResponse*>(result)->GetRows();
    // A result without rows still fills result_, with an object built from a null pointer.
    const TBERValue* first = rows.IsPresent() && rows.GetCount() > 0 ? &rows[0] : nullptr;
    result_ = std::make_unique<TXarQelDetermineBoundVolume>(first);
}

TQelDetermineBoundVolume::~TQelDetermineBoundVolume() = default;

}  // namespace halvex
