// The audit trail and transaction log on a real X server (run under
// xvfb-run) over the stand-in with its demo entries: a screenshot of each
// after a search, and a day's entries listed by keys alone from "Use
// Dates/Time:": Space off and on, Tab to the start date, Down a step back,
// Enter searches, and Down walks the rows with their details.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/search/acq_audit_form.h"
#include "client/acqz/search/acq_search_filters_frame.h"
#include "client/acqz/search/acq_trans_log_form.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_audit.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Gives each test a test server with demo entries, a logged-in connection and the shared services
// the windows look up. SetUp and TearDown mirror each other, because the shared pointers refer to
// members of this fixture and must be withdrawn before those go away.
class AcqLogXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window test that hangs would block the whole run. After 120 seconds SIGALRM ends the
        // process, unless TearDown cancels it first.
        alarm(120);
        folders_.emplace("acqlogxvfb");
        controller_.LoadFormats({{std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "),
                                  int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                  std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        // The windows reach currency formatting through this shared pointer, not through a
        // parameter, so it's installed before a form is opened.
        InstallSharedCurrencyController(&controller_);
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The entries are in the catalogue before the login and before the first search, so the
        // tests can rely on fixed counts.
        server::LoadDemoAcqLogs(server_->Catalogue());
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);  // the vendors and users, as after a login
        // The provider captures this fixture and reads connection_ at each call. TearDown has to
        // remove it before the connection is freed.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        // The windows were opened on connection_, so they go before it does. Each lookup finds one
        // form, hence the inner loop until none of that class is left.
        for (const char* name : {"TAcqAuditForm", "TAcqTransLogForm"})
            while (ui::TForm* form = FindFormByClass(name)) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        // The connection is closed while its server still exists; only then is the server
        // destroyed.
        handler_.FreeConnection(connection_);
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        folders_.reset();
        // Cancels the pending alarm, so that it can't strike a later test.
        alarm(0);
    }
    // Text of the second subitem in a details row, or "" while the row doesn't exist yet. The
    // scripts can therefore poll it before the details are filled in.
    static std::string Detail(TAcqLogWindow& form, int row)
    {
        if (row >= form.DetailsView->GetItems().GetCount()) return "";
        return form.DetailsView->GetItems().GetItem(row)->GetSubItems()[1];
    }

    // The optionals delay construction until SetUp, after the display check, and let TearDown
    // destroy the folders and the server at a chosen point.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TCurrencyController controller_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Not owned here: the handler gives it out at login and frees it in TearDown.
    TConnection* connection_ = nullptr;
};

using AcqLogScreenshot = AcqLogXvfb;
using AcqLogKeyboard = AcqLogXvfb;

// Searches both windows with their initial date range and expects five audit entries and six log
// entries. The audit count is polled before its snapshot, so the picture shows the filled list.
TEST_F(AcqLogScreenshot, BothWindowsWithTodaysEntries)
{
    TAcqAuditForm* audit = TAcqAuditForm::Open(connection_);
    TKeyScript script;
    script.WaitForWindow("Acquisitions Audit Trail")
        .Do([audit] { audit->AcqSearchFiltersFrameSearchButtonClick(); })
        .WaitFor("the entries", [audit] { return audit->Tree->GetRootNodeCount() == 5; })
        .Pause(250)
        .Do([audit] {
            // IsDrawn is checked as well as the saving, since a blank picture could also be
            // written to disk.
            const ui::TBitmap shot = audit->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/acq_audit_trail.png"));
        })
        .Do([this] {
            TAcqTransLogForm* log = TAcqTransLogForm::Open(connection_);
            log->AcqSearchFiltersFrameSearchButtonClick();
        })
        .WaitForWindow("Acquisitions Transaction Log")
        .Pause(250)
        .Do([] {
            // The form was opened inside an earlier step, whose local pointer is gone, so it's
            // looked up again by class. The assertion leaves only this step when it fails, which
            // keeps the lines below from using null.
            auto* log = dynamic_cast<TAcqTransLogForm*>(FindFormByClass("TAcqTransLogForm"));
            ASSERT_NE(log, nullptr);
            EXPECT_EQ(log->Tree->GetRootNodeCount(), 6);
            const ui::TBitmap shot = log->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/acq_transaction_log.png"));
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// The initial range lists five entries, as the screenshot test shows; starting earlier must bring
// in a sixth. The same details row is read before and after the last Down: it changes from
// "desk-1" to a vendor name, which proves that the details follow the selected entry.
TEST_F(AcqLogKeyboard, ADayAndTheOneBeforeListedAndWalkedByKeys)
{
    TAcqAuditForm* form = TAcqAuditForm::Open(connection_);
    TKeyScript script;
    script.WaitForWindow("Acquisitions Audit Trail")
        .ExpectFocus("UseDateTimeCheckbox")
        .Keys("space")
        .WaitFor("the dates off", [form] { return !form->AcqSearchFiltersFrame->DateBegin->GetEnabled(); })
        .Keys("space")
        .WaitFor("the dates on", [form] { return form->AcqSearchFiltersFrame->DateBegin->GetEnabled(); })
        .Keys("Tab")
        .ExpectFocus("DateBegin")
        // A step back in the start date's first part takes yesterday in.
        .Keys("Down")
        .WaitFor("an earlier start", [form] { return form->AcqSearchFiltersFrame->DateBegin->GetDate() < Date(); })
        .Keys("Return")
        .WaitFor("six entries", [form] { return form->Tree->GetRootNodeCount() == 6; })
        .ExpectFocus("AuditTree")
        .WaitFor("the first entry's details", [form] { return Detail(*form, 2) == "desk-1"; })
        .Keys("Down")
        .WaitFor("the next entry's vendor", [form] { return Detail(*form, 2) == "Acme Library Supply"; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// Return is pressed on the checkbox, without moving to the button, and must start the search and
// put the focus in the list. One Down then reaches an entry whose fourth details row, index 3,
// shows order 5570.
TEST_F(AcqLogKeyboard, TheLogListedWithEnterAndItsOrderLinesReachedWithDown)
{
    TAcqTransLogForm* form = TAcqTransLogForm::Open(connection_);
    TKeyScript script;
    script.WaitForWindow("Acquisitions Transaction Log")
        .ExpectFocus("UseDateTimeCheckbox")
        .Keys("Return")
        .WaitFor("today's changes", [form] { return form->Tree->GetRootNodeCount() == 6; })
        .ExpectFocus("TransLogTree")
        .Keys("Down")
        .WaitFor("the invoice's order lines", [form] { return Detail(*form, 3) == "5570"; });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
