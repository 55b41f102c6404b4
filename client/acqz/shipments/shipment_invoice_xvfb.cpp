// The shipment invoice windows on a real X server (run under xvfb-run) over
// the stand-in as dora: a screenshot of the request, Available Shipments and
// the invoice window, and by keyboard alone an invoice for two shipments
// entered, its total spread and the invoice saved.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/acq_xvfb_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/box_shipment_form.h"
#include "client/acqz/shipments/shipment_invoice_form.h"
#include "client/acqz/shipments/shipment_invoice_request_form.h"
#include "client/acqz/shipments/shipment_invoice_test_support.h"
#include "client/acqz/shipments/shipments_available_form.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/general_data_module.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Runs the invoice windows on a real display against a test server started for each test, driving
// them with scripted keys. The request window leads to the modal Available Shipments window, which
// opens the invoice window; a test's script must therefore be started before the step that opens
// the modal one. Both suite names below are aliases of this one fixture, so they share its set-up
// and its order of release. What was saved is judged by the server's log, not by the windows.
class ShipmentInvoiceXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window whose keys never arrive would block for good; SIGALRM ends the process
        // after 180 seconds instead. TearDown cancels it, so each test has its own 180 seconds.
        alarm(180);
        folders_.emplace("shipment-invoice-xvfb");
        server_.emplace();
        connection_ = shipping_test::LogInForShipmentInvoices(handler_, *server_, controller_);
    }
    void TearDown() override
    {
        // The windows go first, because they use the connection freed further down. Each loop ends
        // only because a freed form is no longer found as an open window.
        for (const char* name : {"TQelShipmentInvoiceForm", "TQelShipmentInvRequestForm", "TQelShipmentsAvailableForm",
                                 "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        ui::testing::ProcessEvents();
        if (QelShipmentStrings) ui::TComponent::Free(QelShipmentStrings);
        QelShipmentStrings = nullptr;
        // These globals are cleared because controller_ and handler_ are members of the fixture
        // and die with it, while the next test gets a new fixture.
        InstallSharedCurrencyController(nullptr);
        SetConnectionHandler(nullptr);
        // Null when SetUp ended before the login; googletest runs TearDown even then. The
        // connection is freed while its server still runs.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    static TQelShipmentInvoiceForm* InvoiceWindow()
    {
        return dynamic_cast<TQelShipmentInvoiceForm*>(FindOpenWindow("TQelShipmentInvoiceForm"));
    }
    // Goes through the window registry as the application does. Null when no window came or it is
    // of another class, so callers assert on it.
    TQelShipmentInvRequestForm* OpenRequest()
    {
        TWindowRequest open;
        open.ClassName = "TQelShipmentInvRequestForm";
        open.Pattern = 'R';
        open.Connection = connection_;
        return dynamic_cast<TQelShipmentInvRequestForm*>(OpenModuleWindow(open));
    }
    int Inserts()
    {
        const auto log = server_->Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("dora sent shipment invoice action 1") != std::string::npos;
        }));
    }

    // Optional, so that neither exists until SetUp has passed the display check, and TearDown can
    // end the server before its folders go.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TCurrencyController controller_;
    TConnection* connection_ = nullptr;
};

using ShipmentInvoiceScreenshot = ShipmentInvoiceXvfb;
using ShipmentInvoiceKeyboard = ShipmentInvoiceXvfb;

TEST_F(ShipmentInvoiceScreenshot, TheRequestTheShipmentsAndTheInvoice)
{
    TQelShipmentInvRequestForm* request = OpenRequest();
    ASSERT_NE(request, nullptr);
    request->InvoiceIDEdit->SetText("INV-7548");
    request->ShipperCombo->SetItemIndex(0);
    // The index is set in code, not by a user, so the handler is run by hand to make the choice
    // count.
    request->ShipperCombo->OnChange(request->ShipperCombo);
    ASSERT_TRUE(ui::testing::ShowAndWait(*request));
    ui::testing::PumpFor(300);
    acq_xvfb::Shoot(*request, "shipment_invoice_request");

    // A lookup and not a pointer, since the window does not exist until the script is under way.
    const auto available = [] {
        return dynamic_cast<TQelShipmentsAvailableForm*>(FindOpenWindow("TQelShipmentsAvailableForm"));
    };
    TKeyScript script;
    // The first row is selected when the window shows, so two shift+Down extend the selection to
    // the third row, and Return presses the default OK button.
    script.WaitForWindow("Available Shipments for Shipper - Harbour Freight Forwarding")
        .Pause(300)
        .Do([&] { acq_xvfb::Shoot(*available(), "shipments_available"); })
        .Keys("shift+Down shift+Down Return")
        .WaitFor("the invoice window", [] { return InvoiceWindow() != nullptr; });
    // Started before the click, which does not return while Available Shipments is modal.
    script.Start();
    request->RequestButtonClick();
    EXPECT_TRUE(script.Finish());
    TQelShipmentInvoiceForm* form = InvoiceWindow();
    ASSERT_NE(form, nullptr);
    form->InvoiceTotalCurrencyEdit->SetValue(1000000);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::PumpFor(300);
    acq_xvfb::Shoot(*form, "shipment_invoice");
}

TEST_F(ShipmentInvoiceKeyboard, AnInvoiceForTwoShipmentsIsEnteredAndSaved)
{
    ASSERT_NE(OpenRequest(), nullptr);
    TKeyScript script;
    script.WaitForWindow("Add Shipment Invoice Request")
        .ExpectFocus("InvoiceIDEdit")
        .Type("INV-7549")
        .Keys("Tab")
        .ExpectFocus("ShipperCombo")
        .Keys("Down")
        .WaitFor("the shipper chosen", [] {
            // The button becoming enabled shows that the shipper was taken; Return sent earlier
            // would find it disabled.
            auto* request = dynamic_cast<TQelShipmentInvRequestForm*>(FindOpenWindow("TQelShipmentInvRequestForm"));
            return request && request->RequestButton->GetEnabled();
        })
        .Keys("Return")
        .WaitForWindow("Available Shipments for Shipper - Harbour Freight Forwarding")
        .ExpectFocus("InvoiceSearchRecordTree")
        .Keys("shift+Down Return")
        .WaitForWindow("Add Shipment Invoice - ")
        .ExpectFocus("InvoiceTotalCurrencyEdit")
        .Type("100")
        .WaitFor("the total spread", [] {
            // One shift+Down chose two shipments, so 100 spreads as $50.00 on each line. The form
            // is looked up again at each poll and may still be null.
            TQelShipmentInvoiceForm* form = InvoiceWindow();
            return form && form->TotalCostText(0) == "$50.00" && form->TotalCostText(1) == "$50.00";
        })
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [] { return InvoiceWindow() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The script shows only that the windows came and went; the log shows that exactly one insert
    // was sent.
    EXPECT_EQ(Inserts(), 1);
}

}  // namespace
}  // namespace halvex
