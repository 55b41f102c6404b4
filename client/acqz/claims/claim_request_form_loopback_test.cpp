// "Claim Request" over the real connection to the stand-in server's demo
// claims and three e-mail claims of two vendors: the waiting claims found,
// Print claims printed, E-mail claims e-mailed in groups of consecutive
// claims of one vendor, and only those marked sent on Yes.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/claims/claim_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_commands.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/acquisitions/claim_store.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Takes the place of the real output. The base class records the call first, then Report tells the
// claim data set how many letters came out, which is the answer the form waits for before it asks
// its question.
class TCountingPrinter : public output_test::TRecordingRecordOutput {
public:
    // Reported unchanged for each claim data set, however many claims it holds.
    int Letters = 3;
    void Print(std::shared_ptr<TExportDataSet> data, bool columns) override
    {
        TRecordingRecordOutput::Print(data, columns);
        Report(data);
    }
    void EmailTo(std::shared_ptr<TExportDataSet> data, const std::string& recipient) override
    {
        TRecordingRecordOutput::EmailTo(data, recipient);
        Report(data);
    }
    // The vendors of each e-mail, in order.
    std::vector<std::vector<int32_t>> EmailVendors;

private:
    // Must run after the base call, since Calls.back() is taken to be the call just recorded.
    void Report(const std::shared_ptr<TExportDataSet>& data)
    {
        auto* claims = dynamic_cast<TExportClaimRecords*>(data.get());
        // Other data sets are recorded too, but get no letter count.
        if (!claims) return;
        if (Calls.back().Kind == "email") {
            std::vector<int32_t> vendors;
            for (int i = 0; i < claims->GetRecordCount(); ++i)
                vendors.push_back(dynamic_cast<TClaimRecordBase*>(claims->GetRecord(i))->GetVendorId());
            // One inner list for each e-mail, so two claims in one mail would show as {1, 1} and
            // two mails as {1}, {1}.
            EmailVendors.push_back(vendors);
        }
        claims->ReportLettersGenerated(Letters);
    }
};

// Each test gets its own server with the demo claims, a logged-in session, a recording printer and
// a form already filled by FormCreate.
class ClaimRequestLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The record classes are registered before the session opens, so that the server's answers
        // can be built as vendor and claim records.
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        demo_ = server::AddDemoClaims(server_->Catalogue());
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A failed login leaves SetUp here, before printer and form exist, and the test body is
        // not run.
        ASSERT_TRUE(session_->IsInitialized());
        printer_ = std::make_shared<TCountingPrinter>();
        SetRecordOutput(printer_);
        form_ = new TClaimRequestForm(&ui::Application());
        form_->SetConnection(&session_->Connection());
        form_->FormCreate();
    }
    void TearDown() override
    {
        // Taken down in reverse order: the form uses the session's connection, and the session
        // needs the server.
        ui::TComponent::Free(form_);
        // The output is shared by the whole program, so this printer must not stay behind for the
        // next test.
        SetRecordOutput(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Three waiting e-mail claims: vendors 1, 2 and 1 again.
    std::vector<int32_t> AddEmailClaims()
    {
        std::vector<int32_t> ids;
        auto messages = std::make_shared<test::TMessageLines>();
        TSimpleRecordManager manager(SearchConnectionOf(session_->Connection()), kSerialClaimDatabase, messages);
        // Vendor 1 comes twice with vendor 2 between, which tells grouping by neighbours (three
        // mails) from grouping by vendor (two mails).
        for (int32_t vendor : {1, 2, 1}) {
            TSerialClaimRecord claim;
            claim.SetHoldingsId(static_cast<int32_t>(demo_.Claimed));
            claim.SetVendorId(vendor);
            claim.SetStatus(csCreated);
            claim.SetTransmitMethod(ctmEmail);
            // Not an ASSERT, which cannot be used in a function that returns a value.
            EXPECT_TRUE(manager.InsertRecord(&claim));
            ids.push_back(static_cast<int32_t>(manager.GetLastRecordId()));
        }
        return ids;
    }
    // Read straight from the server's tables, past the client, so a test sees what was really
    // stored. Only serial claims are covered.
    std::map<int64_t, int64_t> Statuses()
    {
        std::map<int64_t, int64_t> statuses;
        for (const server::TClaimRow& row : server::ClaimRows(server_->Catalogue(), kSerialClaimDatabase))
            statuses[row.Id] = row.Status;
        return statuses;
    }
    // The combo is searched by name: 101 stands for "Demo Books" and any other id for "Acme".
    // Without a match the choice stays as it was.
    void ChooseVendor(int32_t id)
    {
        for (int i = 0; i < form_->VendorCombo->GetItems().GetCount(); ++i)
            if (form_->VendorCombo->GetItems()[i].find(id == 101 ? "Demo Books" : "Acme") != std::string::npos)
                form_->VendorCombo->SetItemIndex(i);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoClaimHoldings demo_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<TCountingPrinter> printer_;
    // Owned by the application object, but freed in TearDown while its connection still exists.
    TClaimRequestForm* form_ = nullptr;
};

TEST_F(ClaimRequestLoopbackTest, TheListsOfferAllLocationsAnyTypeAndNoVendor)
{
    EXPECT_TRUE(form_->SendButton->GetEnabled());
    EXPECT_EQ(form_->LocationCombo->GetText(), "All");
    EXPECT_EQ(form_->TypeCombo->GetText(), "Any");
    EXPECT_EQ(form_->VendorCombo->GetText(), "None");
    // "None" is one entry, so more than one means that vendors were loaded.
    EXPECT_GT(form_->VendorCombo->GetItems().GetCount(), 1);
}

// Yes marks sent what was printed or e-mailed; the EDIFACT claim stays for
// the server's job. E-mail goes in groups of consecutive claims of a vendor.
TEST_F(ClaimRequestLoopbackTest, ASerialsRunSendsPrintAndEmailClaimsAndMarksOnlyThem)
{
    const std::vector<int32_t> email = AddEmailClaims();
    // Taken after the e-mail claims are in, so the loop below checks them too.
    const std::map<int64_t, int64_t> before = Statuses();
    form_->TypeCombo->SetItemIndex(1);
    // The dialog opens and is answered inside the click, so the answer has to be set up first.
    Responder().ExpectMessage(ui::mrYes,
                              "Letters To 3 vendors were queued for printing. Did all letters print/Email OK?");
    form_->SendButtonClick();
    EXPECT_EQ(printer_->Kinds(), (std::vector<std::string>{"email", "email", "email", "print"}));
    EXPECT_EQ(printer_->EmailVendors, (std::vector<std::vector<int32_t>>{{1}, {2}, {1}}));
    const std::map<int64_t, int64_t> after = Statuses();
    for (const auto& [id, status] : before) {
        // Status alone does not pick the claims that go out, because the EDIFACT claim is waiting
        // as well; the id bound leaves it out.
        const bool sentNow = std::find(email.begin(), email.end(), id) != email.end() ||
                             (status == csCreated && id <= 3);  // the demo's waiting Print claim
        // at() throws for a claim that has vanished, so a lost claim fails the test too.
        EXPECT_EQ(after.at(id), sentNow ? int64_t{csSent} : status) << "claim " << id;
    }
}

TEST_F(ClaimRequestLoopbackTest, NoLeavesEveryClaimWaiting)
{
    AddEmailClaims();
    const std::map<int64_t, int64_t> before = Statuses();
    form_->TypeCombo->SetItemIndex(1);
    // Two dialogs in this order: No to the letters question, then the warning that follows it.
    Responder().ExpectMessage(ui::mrNo).ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
        "Please check the status of your printer and try again. Report to the administrator in case of repeated "
        "failure. ");
    form_->SendButtonClick();
    // Comparing the whole maps also catches a claim added or removed by the run.
    EXPECT_EQ(Statuses(), before);
}

// An "Any" run with nothing waiting in either database says so once.
TEST_F(ClaimRequestLoopbackTest, AnAnyRunWithNothingWaitingSaysSoOnce)
{
    ChooseVendor(101);
    // Entry 0 is "None". If the vendor were not found, the run would not be limited to a vendor
    // without claims.
    ASSERT_NE(form_->VendorCombo->GetItemIndex(), 0);
    Responder().ExpectMessage(ui::mrOk, "Search complete: no records were found that meet your search criteria.");
    form_->SendButtonClick();
    EXPECT_EQ(Responder().Messages().size(), 1u);
    EXPECT_TRUE(printer_->Calls.empty());
}

// Nothing printed or e-mailed in a run: the count of an earlier run is not read.
TEST_F(ClaimRequestLoopbackTest, ARunThatSendsNothingDoesNotAskAgain)
{
    form_->TypeCombo->SetItemIndex(1);
    Responder().ExpectMessage(ui::mrYes);
    form_->SendButtonClick();
    // The first run really printed and reported a letter count, so there is an earlier count the
    // second run could wrongly pick up.
    ASSERT_EQ(printer_->Kinds(), std::vector<std::string>{"print"});
    // Only the EDIFACT claim waits now.
    Responder().ClearMessages();
    Responder().ExpectMessage(ui::mrOk, "There are no outstanding claims to transmit.");
    form_->SendButtonClick();
    // One message in all: the notice came, and no question about letters with it.
    EXPECT_EQ(Responder().Messages().size(), 1u);
}

}  // namespace
}  // namespace halvex
