#pragma once
// What the shipment invoice windows' tests share: dora logged in to the
// stand-in as the program starts her, with the record classes, the
// connection's parameters and currencies, and the windows' factories.

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/box_shipment_form.h"
#include "client/acqz/shipments/shipment_invoice_request_form.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/general_data_module.h"
#include "components/currency_controller.h"
#include "platform/ui/forms.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex::shipping_test {

// The connection, current in the handler; the controller becomes the shared one.
inline TConnection* LogInForShipmentInvoices(TConnectionHandler& handler, server::testing::TTestServer& server,
                                             TCurrencyController& currencies)
{
    RegisterExtendedServicesClasses();
    RegisterVendorRecordClasses();
    RegisterAcquisitionsAddResponse();
    SetConnectionHandler(&handler);
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    server::testing::TClient::Register();
    TConnection* connection = server::testing::LogIn(handler, server.Port(), "dora", "reasons");
    handler.SetCurrentConnection(connection);
    LoadOPACParameters(*connection);
    InstallSharedCurrencyController(&currencies);
    bool loaded = false;
    TGeneralDataModule::LoadCurrencyFormats(currencies, loaded);
    QelShipmentStrings = ui::Create<TQelShipmentStrings>(&ui::Application());
    TBoxShipmentForm::RegisterWindow();
    TQelShipmentInvRequestForm::RegisterWindow();
    return connection;
}

}  // namespace halvex::shipping_test
