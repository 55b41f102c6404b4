// The order request window on a real X server (run under xvfb-run) over the
// stand-in: screenshots of its add, copy and retrieve layouts, and by
// keyboard alone from the focus it takes: a new order's number typed, Tab to
// the vendor, arrows, Enter opens the order window; an order's number and
// Enter opens it for update.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own server, user folders and logged-in connection, built in SetUp and taken
// down in TearDown, so no order or window carries over from one test to the next.
class AcqzPORequestXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window or script that never answers would hang the run; SIGALRM ends the process after
        // 120 seconds instead. TearDown cancels it with alarm(0), and each SetUp starts the count
        // afresh.
        alarm(120);
        folders_.emplace("po-request-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        // Parameters are loaded over the logged-in connection before a test creates its form.
        LoadOPACParameters(*connection_);
        connection_->RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
    }
    void TearDown() override
    {
        // The loop runs over a copy of the form list, because freeing a form changes the list
        // itself. Forms go first, while the connection they were created with still exists; the
        // connection goes before its server.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form)) ui::TComponent::Free(form);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Copy is set before the mode. Mode 0 gives the add layout and mode 2 the update layout. A
    // null form is recorded as a failure and returned, as ASSERT macros cannot be used in a
    // function with a result; callers assert on it to stop.
    TAcqzPORequestForm* Make(uint8_t mode, bool copy = false)
    {
        TAcqzPORequestForm* form = TAcqzPORequestForm::Create(connection_);
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        form->SetCopy(copy);
        form->SetMode(mode);
        return form;
    }
    // A failed ASSERT here leaves only this helper, not the calling test. Events are pumped after
    // the window shows, so that it is painted before the snapshot is taken.
    void Shoot(TAcqzPORequestForm& form, const std::string& name)
    {
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }
    // Null when no order window is open, which the tests use to tell whether Enter opened one.
    static TAcqzPO_HdrForm* OrderWindow()
    {
        return dynamic_cast<TAcqzPO_HdrForm*>(FindFormByClass("TAcqzPO_HdrForm"));
    }

    // Held as optionals so that SetUp and TearDown choose when they start and end, rather than the
    // fixture's constructor and destructor.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Null until login, since gtest runs TearDown even when SetUp stops early.
    TConnection* connection_ = nullptr;
};

using AcqzPORequestScreenshot = AcqzPORequestXvfb;
using AcqzPORequestKeyboard = AcqzPORequestXvfb;

TEST_F(AcqzPORequestScreenshot, AddLayout)
{
    TAcqzPORequestForm* form = Make(0);
    ASSERT_NE(form, nullptr);
    form->OrderNumberEdit->SetText("R-5030");
    Shoot(*form, "po_request_add.png");
}

TEST_F(AcqzPORequestScreenshot, CopyLayout)
{
    // OpenCopyWindow returns no form here, so the test looks it up by its class name.
    TAcqzPORequestForm::OpenCopyWindow(connection_, "AB/100");
    auto* form = dynamic_cast<TAcqzPORequestForm*>(FindFormByClass("TAcqzPORequestForm"));
    ASSERT_NE(form, nullptr);
    form->NewOrderNumberEdit->SetText("C-5031");
    Shoot(*form, "po_request_copy.png");
}

TEST_F(AcqzPORequestScreenshot, RetrieveLayout)
{
    TAcqzPORequestForm* form = Make(2);
    ASSERT_NE(form, nullptr);
    form->OrderNumberEdit->SetText("AB/100");
    Shoot(*form, "po_request_update.png");
}

TEST_F(AcqzPORequestKeyboard, ANewOrderFromTheNumberTheVendorAndEnter)
{
    TAcqzPORequestForm* form = Make(0);
    ASSERT_NE(form, nullptr);
    // The vendor is found by its id, 101, so the test doesn't depend on where the list sorts it. A
    // negative index stops the test before any key is sent.
    const int vendor = form->VendorCombo->GetItems().IndexOfObject(IdObject(101));
    ASSERT_GE(vendor, 0);
    TKeyScript script;
    script.WaitForWindow("Add PO Request")
        .WaitFor("the prefix chooser given the focus", [form] { return form->GetActiveControl() == form->OrderPrefixCombo; })
        // The platform leaves a chooser focused before the first mapping of
        // its window without the keyboard on Xvfb; it is given it again here.
        .Do([form] { form->OrderPrefixCombo->SetFocus(); })
        .ExpectFocus("OrderPrefixCombo")
        .Keys("Tab")
        .ExpectFocus("OrderNumberEdit")
        .Type("K-5032")
        .Keys("Tab Tab Tab")
        .ExpectFocus("VendorCombo")
        .Keys("the arrows to Demo Books Ltd",
              [form, vendor] {
                  // The keys are worked out from the row chosen at the time: from -1 to row 2
                  // gives "Down Down Down", from 4 to 2 gives "Up Up". If the vendor is already
                  // chosen, "Down Up" leaves it and comes back, so there are still keys to send.
                  const int now = form->VendorCombo->GetItemIndex();
                  std::string keys;
                  for (int i = now; i < vendor; ++i) keys += keys.empty() ? "Down" : " Down";
                  for (int i = now; i > vendor; --i) keys += keys.empty() ? "Up" : " Up";
                  return keys.empty() ? std::string("Down Up") : keys;
              })
        .WaitFor("Demo Books Ltd chosen", [form] { return form->ChosenVendorId() == 101; })
        .Keys("Return")
        .WaitForWindow("Add Order");
    // Started before the form is shown, since the script's first step waits for that window.
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    TAcqzPO_HdrForm* window = OrderWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetOrder()->OrderNumber, "K-5032");
    EXPECT_EQ(window->GetOrder()->VendorId, 101);
}

TEST_F(AcqzPORequestKeyboard, AnOrdersNumberAndEnterOpensItForUpdate)
{
    TAcqzPORequestForm* form = Make(2);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("Update PO Request")
        .ExpectFocus("OrderNumberEdit")
        .Type("AB/100")
        .Keys("Return")
        .WaitForWindow("Update Order");
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    TAcqzPO_HdrForm* window = OrderWindow();
    ASSERT_NE(window, nullptr);
    // The number typed, AB/100, belongs to order 5001 with two lines in the test server's data, so
    // this shows that the stored order was loaded and not a blank one.
    EXPECT_EQ(window->GetOrder()->OrderId, 5001);
    EXPECT_EQ(window->GetOrder()->LineCount(), 2);
}

}  // namespace
}  // namespace halvex
