// "Claims" on a real X server (run under xvfb-run) against the stand-in
// server's demo claims: screenshots of a holdings record's claims and of an
// order line's, and by real keys from the list: Tab to New Claim and Enter
// (refused: the holdings allow three claims), Space ticks Edit, the arrows choose the waiting claim,
// Alt+T sends it to a printer that reports one letter and Enter answers Yes;
// and an order's claims, where New Claim beyond the vendor's maximum asks to
// cancel the order: Escape answers No, Enter Yes.

#include <gtest/gtest.h>

#include "utilities/language/utility_routines.h"
#include <unistd.h>

#include <optional>

#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/claims/claim_request_form.h"
#include "client/acqz/claims/claims_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/acquisitions/claim_store.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TOneLetterPrinter : public output_test::TRecordingRecordOutput {
public:
    void Print(std::shared_ptr<TExportDataSet> data, bool columns) override
    {
        TRecordingRecordOutput::Print(data, columns);
        if (auto* claims = dynamic_cast<TExportClaimRecords*>(data.get())) claims->ReportLettersGenerated(1);
    }
};

class ClaimsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        folders_.emplace("claimsxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        demo_ = server::AddDemoClaims(server_->Catalogue());
        server::testing::TClient::Register();
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        RegisterExtendedServicesClasses();
        RegisterPurchaseOrderRecordClass();
        session_.emplace(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = &session_->Connection();
        printer_ = std::make_shared<TOneLetterPrinter>();
        SetRecordOutput(printer_);
    }
    void TearDown() override
    {
        SetRecordOutput(nullptr);
        SetConnectionHandler(nullptr);
        session_.reset();
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Shows the claims (modal) while the script plays; the script closes the window.
    void Run(TKeyScript& script, int64_t holdings)
    {
        form_ = TClaimsForm::FindOrCreate(&ui::Application(), connection_);
        script.Start();
        form_->ShowClaims(std::to_string(holdings), "", TClaimsForm::kKindSerial, true);
        EXPECT_TRUE(script.Finish());
    }
    // An order's claims, as the order window opens them (the window fetches
    // the order); cancel stands for the order window's callback.
    void RunOrder(TKeyScript& script, int64_t order, std::function<void(TClaimsForm*)> cancel)
    {
        form_ = TClaimsForm::FindOrCreate(&ui::Application(), connection_);
        form_->SetCancelCallback(std::move(cancel));
        script.Start();
        form_->ShowClaims(std::to_string(order), "", TClaimsForm::kKindAcquisitions, true);
        EXPECT_TRUE(script.Finish());
    }
    // From the list, which has the keys when the window comes up, Tab to New
    // Claim and Enter.
    static TKeyScript& PressNewClaim(TKeyScript& script)
    {
        return script.WaitForWindow("Claims")
            .ExpectFocus("ClaimRecordTree")
            .Keys("Tab")
            .ExpectFocus("NewClaimBtn")
            .Keys("Return");
    }
    int64_t StatusOf(int32_t id)
    {
        for (const server::TClaimRow& row : server::ClaimRows(server_->Catalogue(), kSerialClaimDatabase))
            if (row.Id == id) return row.Status;
        return -99;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    server::TDemoClaimHoldings demo_;
    TConnectionHandler handler_;
    std::optional<opac_test::TOPACSession> session_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TOneLetterPrinter> printer_;
    TClaimsForm* form_ = nullptr;
};

using ClaimsScreenshot = ClaimsXvfb;
using ClaimsKeyboard = ClaimsXvfb;

TEST_F(ClaimsScreenshot, TheClaimsOfAHoldingsRecord)
{
    TKeyScript script;
    script.WaitForWindow("Claims")
        .Pause(300)
        .Do([this] {
            const ui::TBitmap shot = form_->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/claims.png"));
        })
        .Do([this] { form_->Close(); });
    Run(script, demo_.Edifact);
    // Closed, the window frees itself.
    if (IsFormOpen(form_)) ui::TComponent::Free(form_);
}

TEST_F(ClaimsScreenshot, TheClaimsOfAnOrderLine)
{
    const server::TDemoOrderClaims orders = server::AddDemoOrderClaims(server_->Catalogue());
    ASSERT_GE(orders.LineClaims, 0);
    TKeyScript script;
    script.WaitForWindow("Claims")
        .Pause(300)
        .Do([this] {
            EXPECT_EQ(form_->GetClaimCount(), 7);
            const ui::TBitmap shot = form_->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/claims_order_line.png"));
        })
        .Do([this] { form_->Close(); });
    form_ = TClaimsForm::FindOrCreate(&ui::Application(), connection_);
    script.Start();
    form_->ShowClaims(std::to_string(orders.LineClaims), "1", TClaimsForm::kKindAcquisitions, true);
    EXPECT_TRUE(script.Finish());
    // Closed, the window frees itself.
    if (IsFormOpen(form_)) ui::TComponent::Free(form_);
}

TEST_F(ClaimsKeyboard, ANewClaimIsMadeAndAWaitingOneSentByKeys)
{
    int32_t waiting = -1;
    TKeyScript script;
    PressNewClaim(script)
        // Three claims at most under this holdings record: the fourth is refused.
        .WaitFor("the refusal", [] { return ui::testing::FocusedWindowTitle().rfind("Claims", 0) != 0; })
        .Keys("Return")
        .WaitForWindow("Claims")
        .ExpectFocus("NewClaimBtn")
        // Backwards round the window to Edit, ticked by Space, and on to the list.
        .Keys("shift+Tab")
        .ExpectFocus("ClaimRecordTree")
        .Keys("shift+Tab")
        .ExpectFocus("CloseBtn")
        .Keys("shift+Tab")
        .ExpectFocus("EditCheckBox")
        .Keys("space")
        .WaitFor("Edit ticked", [this] { return form_->EditCheckBox->GetChecked(); })
        .Keys("Tab Tab")
        .ExpectFocus("ClaimRecordTree")
        .Keys("Home")
        .Keys("the arrows down to the waiting claim",
              [this, &waiting] {
                  std::string keys;
                  for (int row = 0; row < form_->GetClaimCount(); ++row) {
                      if (form_->GetClaim(row)->GetStatus() == csCreated) {
                          waiting = form_->GetClaim(row)->GetClaimId();
                          break;
                      }
                      keys += keys.empty() ? "Down" : " Down";
                  }
                  return keys.empty() ? std::string("Up") : keys;
              })
        .WaitFor("Transmit", [this] { return form_->TransmitBtn->GetEnabled(); })
        .Keys("alt+t")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the claim sent", [this, &waiting] { return waiting > 0 && StatusOf(waiting) == csSent; })
        .WaitForWindow("Claims")
        .Do([this] { form_->Close(); });
    Run(script, demo_.Claimed);
    EXPECT_EQ(printer_->Kinds(), std::vector<std::string>{"print"});
    EXPECT_EQ(StatusOf(waiting), csSent);
    // Closed, the window frees itself.
    if (IsFormOpen(form_)) ui::TComponent::Free(form_);
}

TEST_F(ClaimsKeyboard, AClaimBeyondTheVendorsMaximumAsksToCancelTheOrderByKeys)
{
    const server::TDemoOrderClaims orders = server::AddDemoOrderClaims(server_->Catalogue());
    ASSERT_GE(orders.Claimed, 0);
    const auto stored = [this] { return server::ClaimRows(server_->Catalogue(), kAcqzClaimDatabase).size(); };
    const size_t before = stored();
    int cancelled = 0;
    TKeyScript script;
    PressNewClaim(script)
        // Two claims are the vendor's maximum: a third asks to cancel the order.
        .WaitForWindow("Confirm")
        .Keys("Escape")
        .WaitForWindow("Claims")
        .Do([&] { EXPECT_EQ(cancelled, 0) << "No leaves the order"; })
        .ExpectFocus("NewClaimBtn")
        .Keys("Return")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the order window asked to cancel", [&] { return cancelled == 1; })
        .WaitForWindow("Claims")
        .Do([this] { form_->Close(); });
    RunOrder(script, orders.Claimed, [&cancelled](TClaimsForm*) { ++cancelled; });
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(stored(), before);
    // Closed, the window frees itself.
    if (IsFormOpen(form_)) ui::TComponent::Free(form_);
}

// "Claim Request": a screenshot, and by keys from the location list: Tab to
// the type, Down to "Serials", Tab past the vendor to Send, Enter sends the
// waiting Print claim to the printer and Enter answers Yes.
class ClaimRequestXvfb : public ClaimsXvfb {
protected:
    void Open()
    {
        request_ = new TClaimRequestForm(&ui::Application());
        request_->SetConnection(connection_);
        request_->FormCreate();
        ASSERT_TRUE(ui::testing::ShowAndWait(*request_));
    }
    void TearDown() override
    {
        if (request_) ui::TComponent::Free(request_);
        ClaimsXvfb::TearDown();
    }
    TClaimRequestForm* request_ = nullptr;
};
using ClaimRequestScreenshot = ClaimRequestXvfb;
using ClaimRequestKeyboard = ClaimRequestXvfb;

TEST_F(ClaimRequestScreenshot, TheRequest)
{
    Open();
    TKeyScript script;
    script.WaitForWindow("Claim Request")
        .Pause(300)
        .Do([this] {
            const ui::TBitmap shot = request_->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/claim_request.png"));
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(ClaimRequestKeyboard, TheWaitingSerialClaimsAreSentByKeys)
{
    int32_t waiting = -1;
    for (const server::TClaimRow& row : server::ClaimRows(server_->Catalogue(), kSerialClaimDatabase))
        if (row.Status == csCreated && row.Vendor == 1) waiting = static_cast<int32_t>(row.Id);
    ASSERT_GT(waiting, 0);
    Open();
    TKeyScript script;
    // From the location list, which has the keys when the window comes up.
    script.WaitForWindow("Claim Request")
        .Keys("Tab")
        .ExpectFocus("TypeCombo")
        .Keys("Down")
        .WaitFor("Serials", [this] { return request_->TypeCombo->GetText() == "Serials"; })
        .Keys("Tab Tab")
        .ExpectFocus("SendButton")
        .Keys("Return")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the claim sent", [this, waiting] { return StatusOf(waiting) == csSent; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(printer_->Kinds(), std::vector<std::string>{"print"});
}

}  // namespace
}  // namespace halvex
