// The code check-in and the batch renewal on a real X server (run under
// xvfb-run): screenshots of "SICI Check-In" with its history, both choice
// windows and "Serial Order Renewal"; and by real keys: from the focused
// code edit two codes typed with Enter, the title choice by Page Down, Tab
// to a row and Enter, the holdings choice by Down and Enter; in the renewal
// window Down, Tab to "Remove from list", Space, Tab to "Renew", Space.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/serials/serial_renew_batch_form.h"
#include "client/acqz/serials/sici_checkin_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/serials/ser_issues.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serials.h"
#include "server/server_test_support.h"
#include "server/serials/sici_demo.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// ASSERT_NE leaves only this function when the form is missing, for example when FindFormByClass
// finds none; the calling step carries on, and the failure bears the picture's name.
void Shoot(ui::TForm* form, const std::string& name)
{
    ASSERT_NE(form, nullptr) << name;
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
}

// Gives each test a server with demo holdings and a logged-in session. Folders, server and session
// are optionals, so SetUp makes them in that order and TearDown ends them in reverse.
class SICICheckInXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A script or modal window that hangs would block the run; SIGALRM ends the process after
        // 120 seconds unless TearDown calls alarm(0) first.
        alarm(120);
        folders_.emplace("sicixvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        demo_ = server::AddDemoSICICheckIn(server_->Catalogue());
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        session_.emplace(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // The handler is a member and goes with the fixture, so its registration is taken back
        // first.
        SetConnectionHandler(nullptr);
        session_.reset();
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    void Run(TKeyScript& script)
    {
        // The form is made before the script starts, because the steps read form_. Show comes
        // after Start, so the script is already waiting when the window appears.
        form_ = new TSICICheckinForm(&ui::Application());
        form_->SetConnection(&session_->Connection());
        script.Start();
        form_->Show();
        EXPECT_TRUE(script.Finish());
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    server::TDemoSICIHoldings demo_;
    TConnectionHandler handler_;
    std::optional<opac_test::TOPACSession> session_;
    TSICICheckinForm* form_ = nullptr;
};
using SICICheckInScreenshot = SICICheckInXvfb;
using SICICheckInKeyboard = SICICheckInXvfb;

TEST_F(SICICheckInScreenshot, TheWindowAndBothChoices)
{
    TKeyScript script;
    script.WaitForWindow("SICI Check-In")
        .Do([this] {
            // The first code is checked in by a direct call and gives the history a row; the
            // second is only put in the edit, so the picture shows both.
            form_->SICICodeEdit->SetText("0066-4154(2026)45");
            form_->CheckInButtonClick();
            form_->SICICodeEdit->SetText("0027-8424(202604)");
        })
        .Pause(300)
        .Do([this] { Shoot(form_, "sici_checkin"); })
        // The choices are modal: the keys start them.
        .Do([this] { form_->SICICodeEdit->SetText("1050-124X(202602)7:2"); })
        .Keys("Return")
        .WaitForWindow("Multiple Bib Records Found.")
        .Pause(300)
        .Do([] { Shoot(FindFormByClass("TSICIMultipleBibsForm"), "sici_multiple_bibs"); })
        .Keys("Escape")
        .Do([this] { form_->SICICodeEdit->SetText("0031-9228(202601)79:1"); })
        .Keys("Return")
        .WaitForWindow("Multiple Holdings Records Found.")
        .Pause(300)
        .Do([] { Shoot(FindFormByClass("TSICIMultipleHoldingsForm"), "sici_multiple_holdings"); })
        .Keys("Escape")
        .Do([this] { form_->Close(); });
    Run(script);
}

TEST_F(SICICheckInKeyboard, CodesTypedAndBothChoicesMadeByKeys)
{
    TKeyScript script;
    // Each Enter is followed by a wait for the history count (1, 2, 3, 4) or for a choice window,
    // so the next code is not typed before the last check-in is done. The title choice opens with
    // the focus on CancelButton, hence Page Down and Tab to reach a row before Enter.
    script.WaitForWindow("SICI Check-In")
        .ExpectFocus("SICICodeEdit")
        .Type("0066-4154(2026)45")
        .Keys("Return")
        .WaitFor("the first check-in", [this] { return form_->HistoryCount() == 1; })
        .ExpectFocus("SICICodeEdit")
        .Type("0027-8424(202604)")
        .Keys("Return")
        .WaitFor("the second check-in", [this] { return form_->HistoryCount() == 2; })
        .Type("1050-124X(202602)7:2")
        .Keys("Return")
        .WaitForWindow("Multiple Bib Records Found.")
        .ExpectFocus("CancelButton")
        .Keys("Page_Down")
        .Keys("Tab")
        .ExpectFocus("ResultRow0")
        .Keys("Return")
        .WaitFor("the chosen title's check-in", [this] { return form_->HistoryCount() == 3; })
        .Do([this] { EXPECT_NE(form_->HistoryList->GetCell(2, 0).find("Supplement"), std::string::npos); })
        .Type("0031-9228(202601)79:1")
        .Keys("Return")
        .WaitForWindow("Multiple Holdings Records Found.")
        .Keys("Down")
        .Keys("Return")
        .WaitFor("the second copy's check-in", [this] { return form_->HistoryCount() == 4; })
        .Do([this] {
            int received = 0;
            // The history count only tells that a copy was checked in; the server's rows for
            // CopyTwo tell that Down moved to the second one. The comparison adds 1 for each row
            // with Status 1.
            for (const auto& row : server::SerialIssueRows(server_->Catalogue(), demo_.CopyTwo))
                received += row.Status == 1;
            EXPECT_EQ(received, 1);
            form_->Close();
        });
    Run(script);
}

// --- the batch renewal, with recording services ---

class TRecordingRenewal : public ISerialRenewalServices {
public:
    std::string VendorName(int32_t) override { return "SICI Subscriptions"; }
    std::string StatusName(int32_t) override { return "Ordered"; }
    std::string FormatPrice(const TXarAcqzPODetail&) override { return "$120.00"; }
    // Returns false and does not call the callback, so no line changes through editing.
    bool EditLine(TXarRecAcqzPO&, TXarAcqzPODetail&, std::function<void()>) override { return false; }
    void RenewOrders(const std::vector<TXarRecAcqzPO*>& orders) override
    {
        // The line count is taken at the moment of the call, so a line removed in the window
        // before is already missing from it.
        for (TXarRecAcqzPO* order : orders) Renewed.emplace_back(order->OrderNumber, order->LineCount());
    }
    void OpenRecord(int, int32_t, int) override {}
    std::vector<std::pair<std::string, int>> Renewed;
};

// Needs no server: the orders are made in memory and the services record the renewal. The fixture
// owns the orders and the window gets plain pointers, so orders_ must outlast its use of them.
class SerialRenewalXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        // Two orders with two lines each give four rows.
        for (const char* number : {"RENEW-5490", "RENEW-5491"}) {
            TPartialPtr<TXarRecAcqzPO> order = TXarRecAcqzPO::CreateNew();
            order->OrderNumber = number;
            std::unique_ptr<TXarAcqzPODetailList> lines;
            for (int32_t n = 1; n <= 2; ++n) {
                auto line = TXarAcqzPODetail::CreateEmpty();
                line->LineNumber = n;
                line->Title = std::string("SICI Journal of Serials. ") + number + " copy " + std::to_string(n);
                line->Quantity = 1;
                line->SubscriptionStart = EncodeDate(2026, 1, 1);
                line->SubscriptionEnd = EncodeDate(2026, 12, 31);
                if (!lines) lines = TXarAcqzPODetailList::CreateWith(std::move(line));
                else lines->Append(std::move(line));
            }
            order->SetLines(std::move(lines));
            orders_.push_back(std::move(order));
        }
    }
    void TearDown() override { alarm(0); }
    void Run(TKeyScript& script)
    {
        std::vector<TXarRecAcqzPO*> orders;
        std::vector<IPODetailInfoPtr> infos;
        for (const auto& order : orders_) {
            orders.push_back(order.get());
            // Order number and line number together name a line; the 1 and 2 here have to match
            // the LineNumber values set in SetUp.
            for (int32_t n = 1; n <= 2; ++n) infos.push_back(std::make_shared<TPODetailInfo>(order->OrderNumber, n));
        }
        script.Start();
        // form_ gets its value only when this call returns. The steps read it when they run, not
        // when the script is built, so no step that uses it may run before then.
        form_ = TSerialRenewBatchForm::ShowSerialRenewBatch(orders, infos, services_);
        EXPECT_TRUE(script.Finish());
    }

    std::vector<TPartialPtr<TXarRecAcqzPO>> orders_;
    std::shared_ptr<TRecordingRenewal> services_ = std::make_shared<TRecordingRenewal>();
    TSerialRenewBatchForm* form_ = nullptr;
};
using SerialRenewalScreenshot = SerialRenewalXvfb;
using SerialRenewalKeyboard = SerialRenewalXvfb;

TEST_F(SerialRenewalScreenshot, FourLinesOfTwoOrders)
{
    TKeyScript script;
    script.WaitForWindow("Serial Order Renewal")
        .Pause(300)
        .Do([this] {
            Shoot(form_, "serial_order_renewal");
            form_->Close();
        });
    Run(script);
}

TEST_F(SerialRenewalKeyboard, ALineRemovedAndTheRestRenewedByKeys)
{
    TKeyScript script;
    // The removal shows in the row count, which goes from 4 to 3. The last wait ends once
    // RenewOrders has been called, so the result is in place when Run returns.
    script.WaitForWindow("Serial Order Renewal")
        .ExpectFocus("RenewalTree")
        .Keys("Down")
        .Keys("Tab Tab")
        .ExpectFocus("RemoveButton")
        .Keys("space")
        .WaitFor("the line removed", [this] { return form_->GetRowCount() == 3; })
        .Keys("Tab Tab")
        .ExpectFocus("RenewButton")
        .Keys("space")
        .WaitFor("the renewal", [this] { return !services_->Renewed.empty(); });
    Run(script);
    // The removed line belonged to RENEW-5490, which is renewed with 1 of its 2 lines; RENEW-5491
    // keeps both.
    EXPECT_EQ(services_->Renewed,
              (std::vector<std::pair<std::string, int>>{{"RENEW-5490", 1}, {"RENEW-5491", 2}}));
}

}  // namespace
}  // namespace halvex
