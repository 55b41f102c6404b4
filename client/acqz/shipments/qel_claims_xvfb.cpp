// "Claims - QEL" and "Choose Shipping Date" on a real X server (run under
// xvfb-run) over the stand-in's bulk serials title: screenshots of both;
// by keyboard alone from the claims list, Down to a Created claim, Tab to
// Transmit, Space, and Enter on Yes to the printed question saves it Sent;
// Enter closes "Choose Shipping Date".

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/qel_claims_form.h"
#include "client/opac/opac_commands.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/bulk_serials.h"
#include "server/acquisitions/claim_store.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// A printer that says it made one letter.
class TOneLetterPrinter : public output_test::TRecordingRecordOutput {
public:
    // Reporting one letter makes the window ask whether it printed, which is the question the
    // keyboard test answers.
    void Print(std::shared_ptr<TExportDataSet> data, bool columns) override
    {
        TRecordingRecordOutput::Print(data, columns);
        if (auto* claims = dynamic_cast<TExportClaimRecords*>(data.get())) claims->ReportLettersGenerated(1);
    }
};

// Sets up a test server, a login and a printer, and leaves making the window to the tests.
// OpenClaims builds the claims window into form_, which TearDown frees; windows a test makes for
// itself it frees itself.
class QelClaimsXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that nothing else is set up without a display. Google Test calls TearDown
        // even when SetUp ends early, which is why TearDown checks form_ and connection_.
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window waiting for a key that does not come would hang the run; the alarm ends
        // the process after 120 seconds. TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("qel-claims-xvfb");
        RegisterExtendedServicesClasses();
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        // The handler is registered by address, so TearDown clears it before handler_ is destroyed
        // with the fixture.
        SetConnectionHandler(&handler_);
        server_.emplace();
        demo_ = server::AddDemoBulkSerials(server_->Catalogue());
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        printer_ = std::make_shared<TOneLetterPrinter>();
        SetRecordOutput(printer_);
    }
    void TearDown() override
    {
        // The window uses the connection, so it goes first. Closing it in the keyboard test does
        // not free it, and form_ is still set here.
        if (form_) {
            form_->SetVisible(false);
            ui::TComponent::Free(form_);
        }
        ui::testing::ProcessEvents();
        SetRecordOutput(nullptr);
        SetConnectionHandler(nullptr);
        // The connection is released while the server is still there; the server and the folders
        // follow.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // The claims of the demo's first expected issue and of an issue with
    // two new claims, the second Created, as bulk check-in opens them.
    void OpenClaims()
    {
        // One pair, so both claims belong to the same issue and holdings record and differ by
        // sequence number.
        std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>> issues{
            TBulkSerialsIssueHoldingsIDRecordFactory::CreateIssueHoldingsId(static_cast<int32_t>(demo_.SecondPattern),
                                                                            static_cast<int32_t>(demo_.PrintHoldings))};
        form_ = new TQelBulkClaimsForm(&ui::Application(), connection_);
        form_->SetIssueHoldingsRecord(issues);
        // With an empty list the first New Claim needs no selection and makes sequence 1. The
        // second is made from that selected claim and becomes sequence 2.
        form_->SetClaims({});
        form_->NewClaimBtnClick();
        form_->ClaimsTree->SetSelected(form_->ClaimsTree->GetFirst(), true);
        form_->NewClaimBtnClick();
        ASSERT_EQ(form_->ClaimsTree->GetRootNodeCount(), 2);
        ui::TVirtualNode* second = form_->ClaimsTree->GetRoot(1);
        // Calls the tree's handler directly with the status name, as the end of an in-place edit
        // would.
        form_->ClaimsTree->OnNewText(nullptr, second, TQelBulkClaimsForm::kColumnStatus,
                                     TClaimsStatusesManager().FindName(csCreated));
        form_->ClaimsTree->ClearSelection();
        form_->ClaimsTree->SetSelected(second, true);
        // With the second claim alone selected, this saves that one, and the first stays a draft.
        form_->SaveBtnClick();
        form_->ClaimsTree->ClearSelection();
        // Focus and selection return to the first row, so that a single Down in the key script
        // lands on the Created claim.
        form_->ClaimsTree->SetFocusedNode(form_->ClaimsTree->GetFirst());
        form_->ClaimsTree->SetSelected(form_->ClaimsTree->GetFirst(), true);
    }
    // Reads the status from the window's own list, found by sequence number. -1 means there is no
    // such claim.
    int32_t StoredStatus(int32_t sequence)
    {
        for (const auto& entry : form_->GetClaims())
            if (const auto* claim = dynamic_cast<const TSerialClaimRecord*>(entry.get());
                claim && claim->GetSequenceNumber() == sequence)
                return claim->GetStatus();
        return -1;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    server::TDemoBulkSerials demo_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TOneLetterPrinter> printer_;
    TQelBulkClaimsForm* form_ = nullptr;
};

using QelClaimsScreenshot = QelClaimsXvfb;
using QelClaimsKeyboard = QelClaimsXvfb;

TEST_F(QelClaimsScreenshot, TheIssuesClaims)
{
    OpenClaims();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    // Gives the window time to paint before the snapshot is taken.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form_->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/qel_claims.png"));
}

TEST_F(QelClaimsScreenshot, ChooseShippingDate)
{
    // Built directly, not through ShowChooseShippingDate, whose modal loop would keep this test
    // from taking the picture.
    auto* window = new TChooseShippingDateForm(&ui::Application());
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = window->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/choose_shipping_date.png"));
    window->SetVisible(false);
    ui::TComponent::Free(window);
}

TEST_F(QelClaimsKeyboard, ACreatedClaimIsTransmittedAndConfirmedByKeys)
{
    OpenClaims();
    TQelBulkClaimsForm* form = form_;
    TKeyScript script;
    // Each step waits for its window, focus or state before the next key is sent, so the script
    // does not outrun the form. The last step closes the form, which ends the modal loop.
    script.WaitForWindow("Claims - QEL")
        .ExpectFocus("ClaimsTree")
        .Keys("Down")
        .WaitFor("the Created claim selected",
                 [form] {
                     // SelectedClaim is nullptr unless exactly one claim is selected, so it is
                     // tested before its status is read.
                     const auto* claim = form->SelectedClaim();
                     return claim && claim->GetStatus() == csCreated;
                 })
        .Keys("Tab")
        .ExpectFocus("TransmitBtn")
        .Keys("space")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("saved as sent", [this] { return StoredStatus(2) == csSent; })
        .Do([form] { form->Close(); });
    // Started before ShowModal, which returns only after the script has closed the form.
    script.Start();
    form->ShowModal();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(StoredStatus(2), csSent);
    EXPECT_EQ(printer_->Calls.size(), 1u);
}

TEST_F(QelClaimsKeyboard, EnterClosesChooseShippingDate)
{
    auto* window = new TChooseShippingDateForm(&ui::Application());
    TKeyScript script;
    // The focus is in the combo, not on a button, so a result of mrOk shows that Enter reaches the
    // OK button from there.
    script.WaitForWindow("Choose Shipping Date").ExpectFocus("ChooseShippingDateCombo").Keys("Return");
    script.Start();
    EXPECT_EQ(window->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(window);
}

}  // namespace
}  // namespace halvex
