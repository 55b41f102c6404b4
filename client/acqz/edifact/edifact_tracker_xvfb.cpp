// The EDIFACT tracker on a real X server (run under xvfb-run) over the
// stand-in with the demo vendor's entries: a screenshot of the chooser, of
// each tab and of the transmit-method dialog; and by keys alone from the
// chooser: arrows to the vendor, Enter, Ctrl+Tab to "Orders", Down,
// Shift+Down and the accelerator of "Upload Selected"; then on "Claims
// Print" a row, Print and Enter.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/edifact/edifact_print_frames.h"
#include "client/acqz/edifact/edifact_request_form.h"
#include "client/acqz/edifact/edifact_tracker_form.h"
#include "client/acqz/edifact/transmit_method_change_form.h"
#include "client/acqz/shared/acq_xvfb_support.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/acquisitions/edifact_tracker.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Fixture for both suites below: each test gets its own server, loaded with the demo tracker
// entries, and a logged-in client connection. The two aliases name the same class, so gtest
// reports screenshots and keyboard runs as separate suites that can be filtered apart.
class EdifactTrackerXvfb : public ::testing::Test {
protected:
    // The order matters: the handler is installed before the login that goes through it, the demo
    // entries are in the catalogue before a form can ask for them, and the connection provider
    // comes last because it hands out connection_.
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A script waiting for a window that fails to appear could hang the run; SIGALRM then ends
        // the process after 120 seconds. TearDown cancels the timer with alarm(0), so each test
        // starts with a full allowance.
        alarm(120);
        folders_.emplace("edifacttrackerxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::LoadDemoEdifactTracker(server_->Catalogue());
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // The lambda reads connection_ through this at the time of the call, so it has to be
        // withdrawn before the connection is freed and the fixture goes away.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    // Undoes SetUp from the outside in: forms first, since they were opened on connection_, then
    // the globals pointing into the fixture, then the connection while its server still runs, and
    // the server and folders last.
    void TearDown() override
    {
        // A test that stops halfway can leave several forms of one class open, so each name is
        // looked up again until none is found.
        for (const char* name : {"TEDIFACTTrackerForm", "TEDIFACTRequestForm", "TTransmitMethodChangeForm",
                                 "TMsgDispForm"})
            while (ui::TForm* form = FindFormByClass(name)) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Reads the server's database directly, so the result shows what really arrived there and not
    // what the client displays.
    int64_t Jobs()
    {
        int64_t count = 0;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, "SELECT COUNT(*) FROM schedulers WHERE program = 'Plavo.exe' AND vendor = 111");
            if (s.Step()) count = s.Int(0);
        });
        return count;
    }
    int64_t QueuedClaims()
    {
        // Starts at -1 because the test waits for 0: a query that gives no row must not pass for
        // an empty queue.
        int64_t count = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement s(db, "SELECT COUNT(*) FROM edi_tracker WHERE vendor = 111 AND schema = 29");
            if (s.Step()) count = s.Int(0);
        });
        return count;
    }

    // Optional so that SetUp decides when they are built and TearDown when they go, instead of
    // leaving both to the fixture's constructor and destructor.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using EdifactTrackerScreenshot = EdifactTrackerXvfb;
using EdifactTrackerKeyboard = EdifactTrackerXvfb;

TEST_F(EdifactTrackerScreenshot, TheChooserEachTabAndTheDialog)
{
    TEDIFACTRequestForm* chooser = TEDIFACTRequestForm::OpenRequest(connection_);
    TKeyScript script;
    // The chooser already exists here, so its pointer can be captured; the later forms are opened
    // by script steps and have to be looked up when their step runs.
    script.WaitForWindow("EDIFACT Request").Pause(200).Do([chooser] { acq_xvfb::Shoot(*chooser, "edifact_request"); });
    script.Do([this] { TEDIFACTTrackerForm::Open(connection_, 111); })
        .WaitForWindow("EDIFACT Tracker - Zenith EDI Books");
    // Seven pages, giving edifact_tracker_tab0 to edifact_tracker_tab6. The index is captured by
    // value because the loop variable is gone by the time the steps run.
    for (int tab = 0; tab < 7; ++tab)
        script
            .Do([tab] {
                auto* form = dynamic_cast<TEDIFACTTrackerForm*>(FindFormByClass("TEDIFACTTrackerForm"));
                // A failed ASSERT inside a lambda leaves that lambda, not the test; it does guard
                // the dereference that follows.
                ASSERT_NE(form, nullptr);
                form->ErrorLogPageControl->SetActivePageIndex(tab);
                // Called explicitly so that the page's own handling runs even if setting the index
                // from code raises no change event.
                form->PageChange();
            })
            .Pause(200)
            .Do([tab] {
                auto* form = dynamic_cast<TEDIFACTTrackerForm*>(FindFormByClass("TEDIFACTTrackerForm"));
                ASSERT_NE(form, nullptr);
                acq_xvfb::Shoot(*form, "edifact_tracker_tab" + std::to_string(tab));
            });
    // Show, not ShowModal, lets this step return so that the script can go on to the screenshot.
    // TearDown frees the dialog.
    script.Do([] { ui::Create<TTransmitMethodChangeForm>(&ui::Application())->Show(); })
        .WaitForWindow("Change Transmit Method")
        .Pause(200)
        .Do([] {
            auto* dialog = dynamic_cast<ui::TForm*>(FindFormByClass("TTransmitMethodChangeForm"));
            ASSERT_NE(dialog, nullptr);
            acq_xvfb::Shoot(*dialog, "transmit_method_change");
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(EdifactTrackerKeyboard, AVendorChosenAndTwoApprovedOrdersUploadedByKeys)
{
    // As the program does at start; the queued claim 9103 is the demo's own.
    RegisterClaimRecordClasses();
    TEDIFACTRequestForm* chooser = TEDIFACTRequestForm::OpenRequest(connection_);
    // The position of vendor 111 in this list is the number of Down presses needed, which takes
    // the combo to start on its first entry and to list vendors in the same order. With ids {5,
    // 42, 111} the keys would be "Down Down".
    const std::vector<int32_t>& ids = chooser->GetVendorIds();
    const auto at = std::find(ids.begin(), ids.end(), 111);
    // Without this check a missing vendor would send one Down for each id in the list.
    ASSERT_NE(at, ids.end());
    std::string downs;
    for (auto i = ids.begin(); i != at; ++i) downs += downs.empty() ? "Down" : " Down";
    TKeyScript script;
    script.WaitForWindow("EDIFACT Request").ExpectFocus("VendorCombo");
    // No keys are sent when the vendor is already the first entry; the wait below confirms the
    // choice by its text in both cases.
    if (!downs.empty()) script.Keys(downs);
    script.WaitFor("the vendor", [chooser] { return chooser->VendorCombo->GetText() == "Zenith EDI Books"; })
        .Keys("Return")
        .WaitForWindow("EDIFACT Tracker - Zenith EDI Books")
        .ExpectFocus("InvoiceTree")
        .Keys("ctrl+Tab")
        .ExpectFocus("OrdersTree")
        .Keys("Down shift+Down")
        .WaitFor("two approved orders", []() -> bool {
            // The form may not be there yet, so a null cast counts as "keep waiting". The button
            // has to be enabled before its accelerator is sent, or the key press would have no
            // effect.
            auto* form = dynamic_cast<TEDIFACTTrackerForm*>(FindFormByClass("TEDIFACTTrackerForm"));
            return form && form->OrdersFrame->SelectedCount() == 2 &&
                   form->OrdersFrame->UploadSelectedButton->GetEnabled();
        })
        .Keys("alt+u")
        .WaitFor("the upload job", [this] { return Jobs() == 1; })
        // On to "Claims Print": a row, Print, and Enter (Yes) marks the claim sent.
        .Keys("ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab")
        .ExpectFocus("ClaimPrintTree")
        .Keys("Down")
        .WaitFor("the claim chosen", []() -> bool {
            auto* form = dynamic_cast<TEDIFACTTrackerForm*>(FindFormByClass("TEDIFACTTrackerForm"));
            return form && form->ClaimPrintFrame->PrintButton->GetEnabled();
        })
        .Keys("alt+p")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the queue empty", [this] { return QueuedClaims() == 0; });
    // Yes marked the demo's claim sent.
    script.Do([this] {
        // Runs after the queue was seen empty, so the answer has reached the server. Leaving
        // edi_tracker and getting status 3 are separate effects, and a missing claim record fails
        // too because Step must yield a row.
        server_->Catalogue().WithDatabase([](sqlite3* db) {
            server::TStatement s(db, "SELECT status FROM grs1_records WHERE database = 'DEFAULT-SCLAIM' AND id = 9103");
            EXPECT_TRUE(s.Step() && s.Int(0) == 3);
        });
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
