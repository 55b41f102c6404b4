// The Box Shipment window on a real X server (run under xvfb-run) over the
// stand-in as dora: a screenshot of a new shipment with two boxes assigned,
// and by keyboard alone from the available list: two boxes added, the
// shipper chosen and the shipment saved.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shipments/box_shipment_form.h"
#include "client/acqz/shipments/box_shipping_links.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/data_modules.h"
#include "client/shell/window_registry.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Runs against a real display with a server of its own. The connection handler and the strings are
// globals, so TearDown unhooks them before the fixture's members go.
class BoxShipmentXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window that never appears would hang the run, so the process is ended by SIGALRM after
        // 180 seconds unless TearDown cancels it.
        alarm(180);
        folders_.emplace("box-shipment-xvfb");
        RegisterExtendedServicesClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        QelShipmentStrings = ui::Create<TQelShipmentStrings>(&ui::Application());
        // Puts the window in the registry, without which the keyboard test could not open it by
        // class name.
        TBoxShipmentForm::RegisterWindow();
    }
    void TearDown() override
    {
        for (const char* name : {"TBoxShipmentForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        ui::testing::ProcessEvents();
        SetShippingWindowLinks(nullptr);
        // gtest runs TearDown even when SetUp stopped early, so the strings and the connection may
        // not have been made.
        if (QelShipmentStrings) ui::TComponent::Free(QelShipmentStrings);
        QelShipmentStrings = nullptr;
        SetConnectionHandler(nullptr);
        // Freed while the server is still running, and only after the windows that use the
        // connection are gone.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    static TBoxShipmentForm* Window() { return dynamic_cast<TBoxShipmentForm*>(FindOpenWindow("TBoxShipmentForm")); }
    int Inserts()
    {
        const auto log = server_->Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("dora sent shipping action 1") != std::string::npos;
        }));
    }

    // Optional, so that nothing is built until SetUp has found a display, and so that TearDown can
    // end them in a chosen order.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using BoxShipmentScreenshot = BoxShipmentXvfb;
using BoxShipmentKeyboard = BoxShipmentXvfb;

// The alias gives the test a suite name of its own, so a gtest filter can run screenshots and
// keyboard tests apart.
TEST_F(BoxShipmentScreenshot, ANewShipmentWithTwoBoxes)
{
    TBoxShipmentForm* form = TBoxShipmentForm::OpenShipment(connection_, TBoxShipmentForm::kAddMode, "");
    ASSERT_NE(form, nullptr);
    form->AvailableListBox->SetSelected(0, true);
    form->AvailableListBox->SetSelected(2, true);
    // Setting the selection from code is followed by the click handler, as a user's click would
    // do.
    form->AvailableListBox->OnClick(form->AvailableListBox);
    form->AddBoxBtnClick();
    form->ShipperListBox->SetSelected(0, true);
    form->TrackingNumberEdit->SetText("1Z-2026-0003");
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // Lets the shown window finish painting before the picture is taken.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    // Checked apart from the saving, since a blank picture would be saved just as well.
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/box_shipment.png"));
}

TEST_F(BoxShipmentKeyboard, TwoBoxesAddedAndShippedThroughTheShipper)
{
    // Opens the window by class name through the registry, as the program does, and not by a
    // direct call.
    TWindowRequest open;
    open.ClassName = "TBoxShipmentForm";
    open.Pattern = 'N';
    open.Connection = connection_;
    ASSERT_NE(OpenModuleWindow(open), nullptr);
    TKeyScript script;
    // Down and then shift+Down select two neighbouring boxes, and space presses the focused
    // button. Each wait holds back the next keys until the window has caught up. The conditions
    // look the window up anew and test it for null, because the save closes it.
    script.WaitForWindow("Add/Update Box Shipment")
        .ExpectFocus("AvailableListBox")
        .Keys("Down shift+Down Tab")
        .ExpectFocus("AddBoxInShipmentBtn")
        .Keys("space")
        .WaitFor("two boxes assigned", [] { return Window() && Window()->AssignedListBox->GetItems().GetCount() == 2; })
        .Keys("Tab")
        .ExpectFocus("ShipperListBox")
        .Keys("space")
        .WaitFor("the shipper chosen", [] { return Window() && Window()->ShipperListBox->GetSelCount() == 1; })
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("SaveBtn")
        .Keys("space")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window closed", [] { return Window() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Exactly one insert shows that the keys saved the shipment, and did so only once.
    EXPECT_EQ(Inserts(), 1);
}

}  // namespace
}  // namespace halvex
