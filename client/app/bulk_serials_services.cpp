/*
 * Wraps the record view service already installed in one that handles bulk check-in itself and
 * forwards the purchase order calls. The service to be wrapped must therefore be installed first,
 * and removing puts it back.
 */
#include "client/app/bulk_serials_services.h"

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/acqz/serials/bulk_serials_managers.h"
#include "client/acqz/shipments/qel_claims_form.h"
#include "client/opac/record_view/record_view_seams.h"

namespace halvex {

namespace {

class TProgramRecordViewBulkCheckIn : public IRecordViewModuleService {
public:
    explicit TProgramRecordViewBulkCheckIn(std::shared_ptr<IRecordViewModuleService> previous)
        : previous_(std::move(previous))
    {
    }
    void StartBulkCheckIn(TConnection* connection, const std::string& controlNumber) override
    {
        if (connection) TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(connection, controlNumber);
    }
    std::vector<std::string> OpenPurchaseOrders() override
    {
        return previous_ ? previous_->OpenPurchaseOrders() : std::vector<std::string>{};
    }
    int SelectPurchaseOrder(const std::vector<std::string>& orders) override
    {
        // With no service behind this one there is nothing to ask, and the answer is -1.
        return previous_ ? previous_->SelectPurchaseOrder(orders) : -1;
    }
    void AddToPurchaseOrder(int order, TConnection* connection, const TMARCRec& record) override
    {
        if (previous_) previous_->AddToPurchaseOrder(order, connection, record);
    }
    std::shared_ptr<IRecordViewModuleService> Previous() const { return previous_; }

private:
    std::shared_ptr<IRecordViewModuleService> previous_;
};

}  // namespace

void InstallBulkSerialsServices()
{
    const std::shared_ptr<IRecordViewModuleService> current = GetRecordViewModuleService();
    // The type test stops a second install from wrapping the wrapper, which a single removal would
    // not fully undo. The current service may be null.
    if (!std::dynamic_pointer_cast<TProgramRecordViewBulkCheckIn>(current))
        SetRecordViewModuleService(std::make_shared<TProgramRecordViewBulkCheckIn>(current));
    SetBulkSerialsClaimsWindow(TQelBulkClaimsForm::ShowBulkClaims);
}

void RemoveBulkSerialsServices()
{
    // The wrapper comes off only while it is the installed service. Its previous service may be
    // null, which leaves the slot empty.
    if (const auto bulk = std::dynamic_pointer_cast<TProgramRecordViewBulkCheckIn>(GetRecordViewModuleService()))
        SetRecordViewModuleService(bulk->Previous());
    SetBulkSerialsClaimsWindow(nullptr);
}

}  // namespace halvex
