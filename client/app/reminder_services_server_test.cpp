// The program's reminder links against the stand-in server: the holdings
// view offers its reminder entries and adds a user reminder of its record
// (no issue), and lists that record's serial reminders.

#include <gtest/gtest.h>

#include <string>

#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/serials/serials_routing_form.h"
#include "client/app/program_server_test_support.h"
#include "client/opac/holdings/holdings_view_form.h"
#include "client/opac/search/search_start.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/serials/reminder_store.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

class ReminderServicesServerTest : public app_test::TProgramServerTest {
protected:
    // The claims come first because the demo reminders hang on the holdings record they create.
    // Both are in the catalogue before the server starts, so the client finds them at login.
    void SetUp() override
    {
        app_test::TProgramServerTest::SetUp();
        holdings_ = server::AddDemoClaims(server_.Catalogue());
        server::AddDemoReminders(server_.Catalogue(), holdings_.Claimed);
        port_ = server_.Start();
    }
    void TearDown() override
    {
        // Freeing a component takes it out of the application's list, so the loop counts down: the
        // lower indexes still to be visited do not shift. The views go before the base fixture
        // ends the program's side.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i) {
            ui::TComponent* component = ui::Application().GetComponent(i);
            if (dynamic_cast<TOPACHoldingsViewForm*>(component)) ui::TComponent::Free(component);
        }
        app_test::TProgramServerTest::TearDown();
    }
    connect_test::TStandInServer server_;
    // Claimed is the holdings record that the view, the routing list and the reminders are all
    // checked against.
    server::TDemoClaimHoldings holdings_;
    int port_ = 0;
};

TEST_F(ReminderServicesServerTest, TheHoldingsViewAddsAndListsItsReminders)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    ShowHoldingsRecord(*connection, std::to_string(holdings_.Claimed), false);
    TOPACHoldingsViewForm* view = TOPACHoldingsViewForm::Instance();
    // The view must exist and have its record loaded before its actions are read, as they depend
    // on it.
    ASSERT_TRUE(view && view->GetHoldingsRecord());
    EXPECT_TRUE(view->RemindersAction->GetEnabled());
    EXPECT_TRUE(view->AddReminderAction->GetEnabled());
    // The check-in window and the routing list are there; the routing list
    // opens on the viewed holdings record.
    EXPECT_TRUE(view->SerialsCheckInAction->GetEnabled());
    ASSERT_TRUE(view->RoutingListAction->GetEnabled());
    view->RoutingListAction->Execute();
    auto* routing = dynamic_cast<TSerialsRoutingForm*>(FindFormByClass("TSerialsRoutingForm"));
    ASSERT_NE(routing, nullptr);
    ASSERT_NE(routing->GetRoutingList(), nullptr);
    EXPECT_EQ(routing->GetRoutingList()->GetHoldingsId(), holdings_.Claimed);
    routing->Close();

    view->AddReminderAction->Execute();
    auto* add = dynamic_cast<TSerialsAddRemindersForm*>(FindFormByClass("TSerialsAddRemindersForm"));
    ASSERT_NE(add, nullptr);
    add->RemarkEdit->SetText("Ask about the index");
    // The answer is set up before the click because the message appears while OKBtnClick runs.
    Responder().ExpectMessage(ui::mrOk, "The reminder has been added.");
    add->OKBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    // Read from the server's store, so the new reminder really arrived: with the demo's it makes
    // eight.
    EXPECT_EQ(server::SerialReminderRows(server_.Catalogue()).size(), 8u);

    view->RemindersAction->Execute();
    auto* list = dynamic_cast<TSerialsRemindersForm*>(FindFormByClass("TSerialsRemindersForm"));
    ASSERT_NE(list, nullptr);
    // The window shows the same eight rows as the store, the added one among them.
    EXPECT_EQ(list->GetRowCount(), 8);
}

}  // namespace
}  // namespace halvex
