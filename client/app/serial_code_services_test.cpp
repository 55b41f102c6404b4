// The program's serials windows: the acquisitions action opens one "SICI
// Check-In" at a time, and a renewal found by the multiple-order search
// opens "Serial Order Renewal" over copies of the orders, which renews
// through the real renewal manager after the search has gone.

#include <gtest/gtest.h>

#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/serials/serial_renew_batch_form.h"
#include "client/acqz/serials/sici_checkin_form.h"
#include "client/app/program_services.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// Each test runs against a live test server with one logged-in session, and the program's services
// are installed for the whole process. TearDown therefore has to take out everything SetUp put in,
// or the next test would find it.
class SerialCodeProgramServices : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The server comes first because the session logs in through its port.
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        InstallProgramServices();
        InstallSharedCurrencyController(nullptr);
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062});
        // The lambda reads session_ through the fixture at each call, so the provider must be
        // removed before session_ is reset.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    void TearDown() override
    {
        // Pending events run first, so that work the test left queued is done while the session
        // and the services still exist.
        ui::testing::ProcessEvents();
        // The loop walks a copy of the form list, because freeing a form may change the list
        // Screen holds. Forms already released are skipped, as they are on their way out.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form) && !form->IsReleased()) ui::TComponent::Free(form);
        // The windows are gone by now, so nothing they use is pulled from under them. The session
        // goes before the server it is connected to.
        SetCurrentConnectionProvider(nullptr);
        RemoveProgramServices();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Counts by exact class name and leaves out released forms, which can still be listed after
    // they have closed.
    static int OpenCount(const char* className)
    {
        int count = 0;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (!form->IsReleased() && form->ClassName() == className) ++count;
        return count;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(SerialCodeProgramServices, TheActionOpensOneCodeCheckInWindow)
{
    TWindowRequest request;
    request.ClassName = "TSICICheckinForm";
    request.Pattern = 'S';
    request.Connection = &session_->Connection();
    ui::TForm* first = OpenModuleWindow(request);
    ASSERT_NE(dynamic_cast<TSICICheckinForm*>(first), nullptr);
    EXPECT_TRUE(first->GetVisible());
    EXPECT_EQ(first->GetCaption().rfind("SICI Check-In", 0), 0u);
    // The same pointer proves that the second request reused the window; the count then rules out
    // a hidden extra one.
    EXPECT_EQ(OpenModuleWindow(request), first);
    EXPECT_EQ(OpenCount("TSICICheckinForm"), 1);
}

TEST_F(SerialCodeProgramServices, ARenewalFoundOpensTheBatchWindowWhichRenewsAfterTheSearchHasGone)
{
    {
        // The inner scope destroys the search before the window is looked up, so all checks below
        // run on what the window keeps for itself.
        TMultiplePOSearchManager search(&session_->Connection());
        search.AddDetail("AB/RN-5407", 2);
        search.Execute();
    }
    auto* window = dynamic_cast<TSerialRenewBatchForm*>(FindFormByClass("TSerialRenewBatchForm"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVisible());
    ASSERT_EQ(window->GetRowCount(), 3);
    std::vector<std::string> lines;
    for (int row = 0; row < 3; ++row) lines.push_back(window->GetCellText(row, TSerialRenewBatchForm::kLineColumn));
    // The line searched for, 2, comes first, and the order's other lines follow in their own
    // order.
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_NE(window->GetCellText(0, TSerialRenewBatchForm::kVendorColumn), "");
    EXPECT_NE(window->GetCellText(0, TSerialRenewBatchForm::kStatusColumn), "");
    EXPECT_NE(window->GetCellText(0, TSerialRenewBatchForm::kPriceColumn), "");
    // Line 1 goes: line 2 becomes 1, line 3 becomes 2.
    window->SelectRows({1});
    window->RemovePOActionExecute();
    lines.clear();
    for (int row = 0; row < 2; ++row) lines.push_back(window->GetCellText(row, TSerialRenewBatchForm::kLineColumn));
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2"}));
    // The expected text ends in -1, the number the first row now carries; before the removal that
    // row read 2.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Purchase Order Renewed: AB/RN-5407-1");
    window->RenewActionExecute();
    Responder().VerifyAndClear();
    // Lets a close queued by the renewal take effect before the windows are counted.
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenCount("TSerialRenewBatchForm"), 0);
}

}  // namespace
}  // namespace halvex
