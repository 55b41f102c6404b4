/*
 * Sends one bulk distribution request and passes the copy ids in its answer on to the display.
 * Start lends the handler the caller's issue ids and display and opens the quantity form.
 * Distribute, called with the quantity, builds a TQelBulkSerialsDistribute whose constructor does
 * the whole exchange, so the ids can be read as soon as it is constructed. An empty id list stands
 * for every way of getting nothing.
 */
#include "client/acqz/shipments/bulk_distribution.h"

#include <memory>
#include <string>

#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/acqz/shared/qel_package_reply.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/xar_message.h"
#include "client/shell/module_actions.h"
#include "platform/ui/dialogs.h"

namespace halvex {

TQelBulkSerialsDistribute::TQelBulkSerialsDistribute(TConnection* connection, int32_t quantity,
                                                     const std::vector<int32_t>& issueIds)
{
    if (!connection) connection = CurrentModuleConnection();
    if (!connection) return;
    std::unique_ptr<TXarMessage> reply;
    {
        // The block ends the request's life before the reply is examined, so it is gone by the
        // time a message box opens.
        TXarESQelBulkSerialsDistributeRequest request(connection);
        request.SetObjectId(quantity);
        for (int32_t id : issueIds) request.AddId(id);
        reply = connection->SendRequest(request);
    }
    // The cast also gives null for a missing reply, which the text then calls "nil".
    if (!dynamic_cast<const TXarExtendedServicesResponse*>(reply.get())) {
        ui::MessageDlg("Receieved " + (reply ? reply->ClassName() : std::string("nil")) +
                           " instead of a bulk serials distribute response",
                       ui::TMsgDlgType::mtError, ui::mbOK);
        return;
    }
    const TXarESResult* result =
        QelPackageResult(reply.get(), [](const TXarTaskPackageRecord& package) -> const TXarESResult& {
            return package.AsQelBulkSerialsDistribute();
        });
    if (!result) return;
    // The downcast rests on the selector above, which picks the distribute result out of the
    // package.
    for (int64_t id : static_cast<const TXarQelBulkSerialsDistributeResponse&>(*result).GetIdList())
        ids_.push_back(static_cast<int32_t>(id));
}

void TQelBulkSerialsDistributeHandler::Start(const std::vector<int32_t>& issueIds,
                                             IBulkSerialsDistributionDisplay* display)
{
    // Only the address is kept, so the caller's vector must outlive the form; both pointers are
    // cleared once it closes.
    issueIds_ = &issueIds;
    display_ = display;
    TBulkSerialsDistributeForm::ShowDistribute(*this);
    issueIds_ = nullptr;
    display_ = nullptr;
}

void TQelBulkSerialsDistributeHandler::Distribute(int quantity)
{
    // Outside Start there are no issue ids, and nothing is sent.
    if (!issueIds_) return;
    const TQelBulkSerialsDistribute distribution(connection_, quantity, *issueIds_);
    if (display_ && !distribution.GetDistributedIds().empty())
        display_->KeepDistributedCopies(distribution.GetDistributedIds());
}

}  // namespace halvex
