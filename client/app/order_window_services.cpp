#include "client/app/order_window_services.h"

#include <memory>
#include <typeinfo>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/vendor_edit_form.h"

namespace halvex {

namespace {

// Account Management, the line windows, claims, reminders, the search and
// the order request window plug in here as their windows come.
class TProgramOrderWindowLinks : public TNoOrderWindowLinks {
public:
    void OpenVendor(TConnection* connection, const std::string& vendorIdText) override
    {
        if (connection) TVendorEditForm::OpenVendor(connection, vendorIdText);
    }
};

}  // namespace

void InstallOrderWindowServices() { SetOrderWindowLinks(std::make_shared<TProgramOrderWindowLinks>()); }

void RemoveOrderWindowServices()
{
    if (typeid(GetOrderWindowLinks()) == typeid(TProgramOrderWindowLinks)) SetOrderWindowLinks(nullptr);
}

}  // namespace halvex
