// The reminder windows on a real X server (run under xvfb-run) against the
// stand-in's demo reminders: a screenshot of each of the five, and by real
// keys from the request window: Down to a kind and Enter open the serial
// reminders, Shift+Down takes a second reminder, Alt+I, Down and Space to
// "Increment 1 week " and Enter push both on a week; the acquisition list's
// pop-up menu by the Menu key selects every row.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/reminders/acquisition_reminder_record.h"
#include "client/acqz/reminders/acqz_remind_form.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/reminders/serials_reminders_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/serials/ser_obj.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/client_test_support.h"
#include "server/serials/reminder_store.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Gives each test its own server with demo claims and reminders, a signed-in session and temporary
// user folders. Tests that need the request window store it in request_, which TearDown frees; a
// test that opens another top-level window frees that itself.
class RemindersXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A watchdog: if a window or script hangs, SIGALRM ends the process after 120 seconds.
        // TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("remindersxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The claims come first because the reminders are attached to the claimed holdings that
        // this call returns.
        const server::TDemoClaimHoldings holdings = server::AddDemoClaims(server_->Catalogue());
        server::AddDemoOrderClaims(server_->Catalogue());
        server::AddDemoReminders(server_->Catalogue(), holdings.Claimed);
        server::testing::TClient::Register();
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        RegisterExtendedServicesClasses();
        RegisterPurchaseOrderRecordClass();
        RegisterAcquisitionReminderRecordClass();
        RegisterSerialsRecordClasses();
        RegisterAcquisitionsAddResponse();
        // Needs the running server for its port, so it comes after server_ is set up. A failure
        // here stops SetUp and the test body does not run.
        session_.emplace(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = &session_->Connection();
    }
    // Undoes SetUp from the end: windows go first, because they were given a connection that
    // belongs to the session, then the session, then the server it talks to. GoogleTest calls this
    // even when SetUp stopped early, and the null check and the resets of empty optionals allow
    // for that.
    void TearDown() override
    {
        if (request_) ui::TComponent::Free(request_);
        SetConnectionHandler(nullptr);
        session_.reset();
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // The ASSERT leaves only this function, so a window that never shows fails the test but the
    // later screenshots are still tried. IsDrawn keeps a blank picture from passing.
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        ASSERT_TRUE(ui::testing::WaitUntil([&] { return form.GetVisible(); }));
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"));
    }
    // Builds a new filter on each call, as ShowReminders is handed the pointer. Module picks the
    // list, 1 for acquisitions and 0 for serials; location and dates are the same for both.
    std::unique_ptr<TRemindersManager> March(int module)
    {
        auto filter = std::make_unique<TRemindersManager>();
        filter->Module = module;
        filter->LocationId = 10000;
        filter->FromDate = EncodeDate(2026, 3, 1);
        filter->ToDate = EncodeDate(2026, 3, 31);
        return filter;
    }
    // Reads the server's own rows, not the window, so a match proves that the change was stored.
    // The first eight characters are the yyyymmdd day; an unknown id gives an empty string, which
    // equals no day.
    std::string SerialDay(int64_t id)
    {
        for (const server::TReminderRow& row : server::SerialReminderRows(server_->Catalogue()))
            if (row.Id == id) return row.Date.substr(0, 8);
        return {};
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    std::optional<opac_test::TOPACSession> session_;
    // Points into session_, so it is valid only until the session is reset.
    TConnection* connection_ = nullptr;
    TSerialsGeneralRemindersRequestForm* request_ = nullptr;
};
using RemindersScreenshot = RemindersXvfb;
using RemindersKeyboard = RemindersXvfb;

// The other windows are built directly or indirectly on request_ and the test frees none of them;
// TearDown frees request_ alone. The row counts are checked before each list is shot, so a picture
// of a half-filled list cannot pass.
TEST_F(RemindersScreenshot, TheFiveWindows)
{
    request_ = new TSerialsGeneralRemindersRequestForm(&ui::Application());
    request_->SetConnection(connection_);
    request_->TypeButtons[5]->SetChecked(true);
    ASSERT_TRUE(ui::testing::ShowAndWait(*request_));
    Shoot(*request_, "reminders_request");

    auto* acq = new TAcqzRemindForm(request_);
    acq->SetConnection(connection_);
    acq->ShowReminders(March(1), "");
    ASSERT_EQ(acq->GetRowCount(), 5);
    Shoot(*acq, "acquisition_reminders");

    auto* serial = new TSerialsRemindersForm(request_);
    serial->SetConnection(connection_);
    serial->ShowReminders(March(0));
    ASSERT_EQ(serial->GetRowCount(), 6);
    Shoot(*serial, "serial_reminders");

    TSerialsAddRemindersForm* add = TSerialsAddRemindersForm::GetAddReminderForm(acq);
    add->RemarkEdit->SetText("Ask about the spring catalogue");
    ASSERT_TRUE(ui::testing::ShowAndWait(*add));
    Shoot(*add, "add_reminder");
    add->Hide();

    auto* ignore = new TSerialsIgnoreUntilForm(serial);
    ignore->SetConnection(connection_);
    ignore->LoadSerial(1, 0, EncodeDate(2026, 3, 1));
    // Item 1 is one week, so the picture shows 8 March for a reminder loaded with 1 March. OK is
    // not pressed, and the stored reminder keeps its date.
    ignore->IgnoreDateRadioGroup->SetItemIndex(1);
    ignore->IncrementClick();
    ASSERT_TRUE(ui::testing::ShowAndWait(*ignore));
    Shoot(*ignore, "ignore_until");
    ignore->Hide();
}

// Stands in for the check-in window: it opens nothing and records the holdings id and the number
// of calls for the test to look at.
class TRecordingCheckIn : public IReminderWindowLinks {
public:
    void OpenCheckIn(TConnection*, const std::string& holdingsId, int32_t) override
    {
        HoldingsId = holdingsId;
        ++Opened;
    }
    std::string HoldingsId;
    int Opened = 0;
};

// Follows two reminders from the request window to the server's store by keys alone. Reminders 1
// and 7 end on 8 and 9 March, a day apart, so each has moved a week from its own date and not to
// one common day.
TEST_F(RemindersKeyboard, TwoSerialRemindersArePushedOnAWeekByKeys)
{
    // Shared because the test, the window links and the script's last condition all hold it; the
    // test still reads it after the links are cleared.
    auto links = std::make_shared<TRecordingCheckIn>();
    SetReminderWindowLinks(links);
    request_ = new TSerialsGeneralRemindersRequestForm(&ui::Application());
    request_->SetConnection(connection_);
    // No date range: every serial reminder of the kind.
    request_->FromDateTime->SetChecked(false);
    // Both boxes are cleared together, since the window refuses a range with only one of them
    // checked.
    request_->ToDateTime->SetChecked(false);
    ASSERT_TRUE(ui::testing::ShowAndWait(*request_));
    TKeyScript script;
    // Each step waits for a window, a focus or a condition before the next keys go out, because
    // keys sent too early would reach the wrong window.
    script.WaitForWindow("General Reminders Request")
        .ExpectFocus("TypeButton0")
        .Keys("Down")
        .ExpectFocus("TypeButton1")
        .Keys("space Return")
        .WaitForWindow("Serial Reminders")
        .ExpectFocus("ReminderTree")
        .WaitFor("two expected reminders", [] {
            auto* list = dynamic_cast<TSerialsRemindersForm*>(FindFormByClass("TSerialsRemindersForm"));
            return list && list->GetRowCount() == 2;
        })
        .Keys("shift+Down alt+i")
        .WaitForWindow("Set Ignore Until Date")
        .Keys("Down space Return")
        .WaitFor("both pushed on", [this] { return SerialDay(1) == "20260308" && SerialDay(7) == "20260309"; })
        .WaitForWindow("Serial Reminders")
        .ExpectFocus("ReminderTree")
        // Enter opens the check-in of the reminder's holdings, not the
        // window's default Close.
        .Keys("Return")
        .WaitFor("the check-in asked for", [links] { return links->Opened == 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The links are set globally, so they are cleared here for the tests that follow. The script
    // result is checked with EXPECT, so this line is reached even when the script fails.
    SetReminderWindowLinks(nullptr);
    EXPECT_FALSE(links->HoldingsId.empty());
}

// Opens the list directly, without the request window, so request_ stays null and TearDown has no
// window to free.
TEST_F(RemindersKeyboard, ThePopupMenuSelectsEveryAcquisitionReminder)
{
    auto* acq = new TAcqzRemindForm(&ui::Application());
    acq->SetConnection(connection_);
    acq->ShowReminders(March(1), "");
    // Fixes the total at five, which is what lets five selected rows at the end of the script
    // stand for every row.
    ASSERT_EQ(acq->GetRowCount(), 5);
    TKeyScript script;
    script.WaitForWindow("Acquisition Reminders")
        .ExpectFocus("ReminderTree")
        .Keys("Menu")
        .WaitFor("the pop-up menu", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("Up Return")
        .WaitFor("every row selected", [acq] { return ReminderSelectedRows(*acq->ReminderTree).size() == 5; })
        .ExpectFocus("ReminderTree");
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Freed here, while the session behind its connection still exists; TearDown resets that
    // session afterwards.
    ui::TComponent::Free(acq);
}

}  // namespace
}  // namespace halvex
