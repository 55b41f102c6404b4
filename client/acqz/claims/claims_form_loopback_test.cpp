// The "Claims" window over the real connection to the stand-in server and its
// demo claims: serial claims listed and made (sequence numbers, the holdings'
// limit, the holdings checks in their order), sent by a recording printer
// that reports how many letters it made, and handed to the EDI job; order
// claims listed by order and by line, and a claim beyond the vendor's
// maximum asking to cancel the order or the line.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/claims/claims_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/scheduler_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/acquisitions/claim_store.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;

// A printer that makes the given number of letters and says so to the data set.
class TLetterPrinter : public output_test::TRecordingRecordOutput {
public:
    int Letters = 1;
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

private:
    void Report(const std::shared_ptr<TExportDataSet>& data)
    {
        if (auto* claims = dynamic_cast<TExportClaimRecords*>(data.get())) claims->ReportLettersGenerated(Letters);
    }
};

class ClaimsFormLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        RegisterExtendedServicesClasses();
        RegisterPurchaseOrderRecordClass();
        server_ = std::make_unique<server::testing::TTestServer>();
        demo_ = server::AddDemoClaims(server_->Catalogue());
        orders_ = server::AddDemoOrderClaims(server_->Catalogue());
        ASSERT_GE(orders_.Claimed, 0);
        ASSERT_GE(orders_.LineClaims, 0);
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        printer_ = std::make_shared<TLetterPrinter>();
        SetRecordOutput(printer_);
    }
    void TearDown() override
    {
        SetRecordOutput(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // Opens the holdings record's claims and runs act while the window shows.
    // With an issue, as serials check-in opens them.
    void WithClaims(int64_t holdings, const std::function<void(TClaimsForm&)>& act, int64_t issue = -1)
    {
        auto* window = TClaimsForm::FindOrCreate(&ui::Application(), &session_->Connection());
        Responder().ExpectForm("TClaimsForm", [&](ui::TForm& form) {
            act(dynamic_cast<TClaimsForm&>(form));
            form.Close();
        });
        window->ShowClaims(std::to_string(holdings), issue < 0 ? "" : std::to_string(issue), TClaimsForm::kKindSerial,
                           true);
        ui::TComponent::Free(window);
    }
    // The order's (or its line's) claims, as the order window opens them:
    // the window fetches the order itself.
    void WithOrderClaims(int64_t order, const std::string& line, const std::function<void(TClaimsForm&)>& act,
                         std::function<void(TClaimsForm*)> cancel = nullptr)
    {
        auto* window = TClaimsForm::FindOrCreate(&ui::Application(), &session_->Connection());
        if (cancel) window->SetCancelCallback(std::move(cancel));
        Responder().ExpectForm("TClaimsForm", [&](ui::TForm& form) {
            act(dynamic_cast<TClaimsForm&>(form));
            form.Close();
        });
        window->ShowClaims(std::to_string(order), line, TClaimsForm::kKindAcquisitions, true);
        ui::TComponent::Free(window);
    }
    std::vector<server::TClaimRow> StoredOrderClaims()
    {
        return server::ClaimRows(server_->Catalogue(), kAcqzClaimDatabase);
    }
    static void Select(TClaimsForm& window, int row)
    {
        ui::TVirtualNode* node = window.ClaimRecordTree->GetRoot(row);
        ASSERT_NE(node, nullptr);
        window.ClaimRecordTree->ClearSelection();
        window.ClaimRecordTree->SetFocusedNode(node);
        window.ClaimRecordTree->SetSelected(node, true);
        window.UpdateButtons();
    }
    // The row of the first listed claim with the status.
    static int RowOfStatus(TClaimsForm& window, int32_t status)
    {
        for (int row = 0; row < window.GetClaimCount(); ++row)
            if (window.GetClaim(row) && window.GetClaim(row)->GetStatus() == status) return row;
        return -1;
    }
    std::vector<server::TClaimRow> Stored() { return server::ClaimRows(server_->Catalogue(), kSerialClaimDatabase); }
    int64_t StoredStatus(int32_t id)
    {
        for (const server::TClaimRow& row : Stored())
            if (row.Id == id) return row.Status;
        return -99;
    }
    std::vector<std::string> ScheduledCommands()
    {
        std::vector<std::string> commands;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement rows(db, "SELECT program FROM schedulers ORDER BY id");
            while (rows.Step()) commands.push_back(rows.Text(0));
        });
        return commands;
    }
    std::vector<std::string> MessageTexts()
    {
        std::vector<std::string> texts;
        for (const ui::testing::TMessageRecord& message : Responder().Messages()) texts.push_back(message.text);
        Responder().ClearMessages();
        return texts;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoClaimHoldings demo_;
    server::TDemoOrderClaims orders_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<TLetterPrinter> printer_;
};

TEST_F(ClaimsFormLoopbackTest, TheHoldingsClaimsAreListedWithTheirCodeNames)
{
    WithClaims(demo_.Claimed, [&](TClaimsForm& window) {
        EXPECT_EQ(window.GetKind(), TClaimsForm::kKindSerial);
        ASSERT_EQ(window.GetClaimCount(), 3);
        TClaimsStatusesManager statuses;
        TClaimsTransmitMethodsManager methods;
        std::set<std::string> sequences;
        for (int row = 0; row < 3; ++row) {
            const std::vector<std::string> texts = window.RowTexts(row);
            ASSERT_EQ(texts.size(), 6u);
            sequences.insert(texts[0]);
            TClaimRecordBase* claim = window.GetClaim(row);
            ASSERT_NE(claim, nullptr);
            EXPECT_EQ(texts[2], statuses.FindName(claim->GetStatus()));
            EXPECT_EQ(texts[3], methods.FindName(claim->GetTransmitMethod()));
            // The transmission date shows for a sent claim only.
            EXPECT_EQ(texts[4].empty(), claim->GetStatus() != csSent) << texts[2];
        }
        EXPECT_EQ(sequences, (std::set<std::string>{"1", "2", "3"}));
        EXPECT_FALSE(window.RemindersBtn->GetVisible());
    });
}

// The buttons by the selected claim's status (edit allowed).
TEST_F(ClaimsFormLoopbackTest, TheButtonsFollowTheSelectedClaimsStatus)
{
    struct TCase {
        int32_t Status;
        bool New, Transmit, Delete, Save, Resend;
    };
    const TCase cases[] = {
        {csCreated, false, true, true, true, false},  {csSent, true, false, true, false, true},
        {csCannotFill, false, false, true, true, false}, {csSeekOther, false, false, true, true, false},
        {csDeleted, true, false, false, false, false}, {csWaiting, false, false, false, false, false},
    };
    WithClaims(demo_.Edifact, [&](TClaimsForm& window) {
        for (const TCase& c : cases) {
            const int row = RowOfStatus(window, c.Status);
            ASSERT_GE(row, 0) << c.Status;
            // Save keeps its state for statuses 0, 1, 4 and 5: start from on.
            window.SaveBtn->SetEnabled(true);
            Select(window, row);
            EXPECT_EQ(window.NewClaimBtn->GetEnabled(), c.New) << c.Status;
            EXPECT_EQ(window.TransmitBtn->GetEnabled(), c.Transmit) << c.Status;
            EXPECT_EQ(window.DeleteBtn->GetEnabled(), c.Delete) << c.Status;
            EXPECT_EQ(window.SaveBtn->GetEnabled(), c.Status == csWaiting || c.Save) << c.Status;
            EXPECT_EQ(window.ResendBtn->GetEnabled(), c.Resend) << c.Status;
        }
    });
}

// Each check of a new serial claim stops with its own message.
TEST_F(ClaimsFormLoopbackTest, ANewSerialClaimIsRefusedByTheHoldingsChecks)
{
    const struct {
        int64_t server::TDemoClaimHoldings::*Holdings;
        std::string Message;
    } cases[] = {
        {&server::TDemoClaimHoldings::Claimed, "Maximum number of claims exceeded."},
        {&server::TDemoClaimHoldings::NoVendor, "No vendor ID in the holdings record"},
        {&server::TDemoClaimHoldings::UnknownAccount, "The customer account ID in the holdings record is invalid."},
        {&server::TDemoClaimHoldings::OtherInstitution, "Invalid Vendor Id in Holdings"},
    };
    for (const auto& c : cases) {
        const size_t before = Stored().size();
        WithClaims(demo_.*c.Holdings, [&](TClaimsForm& window) {
            Responder().ClearMessages();
            Responder().ExpectMessage(mrOk, c.Message);
            window.NewClaimBtnClick();
        });
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.Message});
        EXPECT_EQ(Stored().size(), before) << c.Message;
    }
}

// From check-in the claims of the holdings' issue count: the issue with three
// claims refuses a fourth under 941 $k 3; the unclaimed one gets its first,
// stored as Created (the window gives it no status), ready to be sent.
TEST_F(ClaimsFormLoopbackTest, AnIssueClaimFromCheckInIsCountedAndStoredReadyToSend)
{
    const size_t before = Stored().size();
    WithClaims(
        demo_.Claimed,
        [&](TClaimsForm& window) {
            EXPECT_EQ(window.GetClaimCount(), 3);
            Responder().ClearMessages();
            Responder().ExpectMessage(mrOk, "Maximum number of claims exceeded.");
            window.NewClaimBtnClick();
            EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Maximum number of claims exceeded."});
        },
        demo_.ClaimedIssue);
    EXPECT_EQ(Stored().size(), before);

    WithClaims(
        demo_.Claimed,
        [&](TClaimsForm& window) {
            ASSERT_EQ(window.GetClaimCount(), 0);
            window.NewClaimBtnClick();
            ASSERT_EQ(window.GetClaimCount(), 1);
            auto* claim = dynamic_cast<TSerialClaimRecord*>(window.GetClaim(0));
            ASSERT_NE(claim, nullptr);
            EXPECT_EQ(claim->GetStatus(), csCreated);
            EXPECT_EQ(claim->GetSequenceNumber(), 1);
            EXPECT_EQ(claim->GetIssueId(), demo_.UnclaimedIssue);
            EXPECT_EQ(window.RowTexts(0)[2], TClaimsStatusesManager().FindName(csCreated));
            EXPECT_TRUE(window.TransmitBtn->GetEnabled());
            EXPECT_TRUE(window.DeleteBtn->GetEnabled());
            EXPECT_TRUE(window.SaveBtn->GetEnabled());
            EXPECT_EQ(StoredStatus(claim->GetClaimId()), csCreated);
        },
        demo_.UnclaimedIssue);
    EXPECT_EQ(Stored().size(), before + 1);
}

// The buttons follow the row a click selects, and the claim just saved
// stays selected with its buttons.
TEST_F(ClaimsFormLoopbackTest, TheButtonsFollowAClickedRowAndASavedClaim)
{
    WithClaims(demo_.Claimed, [&](TClaimsForm& window) {
        const int created = RowOfStatus(window, csCreated), sent = RowOfStatus(window, csSent);
        ASSERT_GE(created, 0);
        ASSERT_GE(sent, 0);
        const auto click = [&](int row) {
            const ui::TRect cell = window.ClaimRecordTree->GetDisplayRect(window.ClaimRecordTree->GetRoot(row), 1);
            ui::testing::ClickAt(window.ClaimRecordTree, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
            ASSERT_TRUE(window.ClaimRecordTree->GetSelected(window.ClaimRecordTree->GetRoot(row))) << row;
        };
        click(created);
        EXPECT_TRUE(window.TransmitBtn->GetEnabled());
        EXPECT_TRUE(window.SaveBtn->GetEnabled());
        EXPECT_TRUE(window.DeleteBtn->GetEnabled());
        EXPECT_FALSE(window.NewClaimBtn->GetEnabled());
        click(sent);
        EXPECT_FALSE(window.TransmitBtn->GetEnabled());
        EXPECT_TRUE(window.ResendBtn->GetEnabled());
        click(created);
        const int32_t id = window.GetClaim(created)->GetClaimId();
        window.SaveBtnClick();
        ui::TVirtualNode* focused = window.ClaimRecordTree->GetFocusedNode();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(window.ClaimRecordTree->GetSelected(focused));
        EXPECT_EQ(window.GetClaim(static_cast<int>(focused->Index()))->GetClaimId(), id);
        EXPECT_TRUE(window.TransmitBtn->GetEnabled());
        EXPECT_FALSE(window.NewClaimBtn->GetEnabled());
    });
}

// The first listed claim is not the highest: the new one takes highest + 1.
TEST_F(ClaimsFormLoopbackTest, ANewClaimTakesTheNextSequenceNumberAfterTheHighest)
{
    WithClaims(demo_.Edifact, [&](TClaimsForm& window) {
        ASSERT_EQ(window.GetClaimCount(), 9);
        ASSERT_EQ(window.GetClaim(0)->GetSequenceNumber(), 1);
        window.NewClaimBtnClick();
        ASSERT_EQ(window.GetClaimCount(), 10);
        std::vector<int32_t> sequences;
        for (int row = 0; row < 10; ++row) sequences.push_back(window.GetClaim(row)->GetSequenceNumber());
        EXPECT_EQ(*std::max_element(sequences.begin(), sequences.end()), 10);
        EXPECT_EQ(std::count(sequences.begin(), sequences.end(), 2), 1) << "the first listed + 1 repeats 2";
    });
}

// One letter: asked and, on Yes, marked sent; none or two: nothing asked,
// nothing marked.
TEST_F(ClaimsFormLoopbackTest, OnlyOneLetterAsksAndMarksTheClaimSent)
{
    // One letter last: it marks the claim sent.
    for (const int letters : {0, 2, 1}) {
        printer_->Letters = letters;
        printer_->Calls.clear();
        int32_t id = -1;
        WithClaims(demo_.Claimed, [&](TClaimsForm& window) {
            const int row = RowOfStatus(window, csCreated);
            ASSERT_GE(row, 0) << letters;
            id = window.GetClaim(row)->GetClaimId();
            Select(window, row);
            Responder().ClearMessages();
            if (letters == 1)
                Responder().ExpectMessage(mrYes, "The claim letter was queued for printing. Did it print OK?");
            window.TransmitBtnClick();
            EXPECT_EQ(window.GetLettersGenerated(), 0);
        });
        EXPECT_EQ(printer_->Kinds(), std::vector<std::string>{"print"}) << letters;
        ASSERT_FALSE(printer_->Calls.empty());
        EXPECT_EQ(printer_->Calls[0].Class, "TExportSerialClaimRecords");
        EXPECT_EQ(MessageTexts().size(), letters == 1 ? 1u : 0u) << letters;
        EXPECT_EQ(StoredStatus(id), letters == 1 ? csSent : csCreated) << letters;
    }
}

TEST_F(ClaimsFormLoopbackTest, ASentClaimIsNotTransmittedAgainButIsResent)
{
    WithClaims(demo_.Claimed, [&](TClaimsForm& window) {
        Select(window, RowOfStatus(window, csSent));
        Responder().ExpectMessage(mrOk, "This claim has already been transmitted.");
        window.TransmitBtnClick();
        EXPECT_TRUE(printer_->Calls.empty());
        printer_->Letters = 0;
        window.ResendBtnClick();
        // An e-mailed claim goes to the vendor's address, claims or default.
        EXPECT_EQ(printer_->Kinds(), std::vector<std::string>{"email"});
    });
}

// EDIFACT & Print: the claim is saved and the EDI job stored; nothing prints
// and the status stays for the server's job.
TEST_F(ClaimsFormLoopbackTest, AnEdifactClaimIsHandedToTheEdiJob)
{
    int32_t id = -1;
    WithClaims(demo_.Edifact, [&](TClaimsForm& window) {
        int row = -1;
        for (int i = 0; i < window.GetClaimCount(); ++i)
            if (window.GetClaim(i)->GetStatus() == csCreated && window.GetClaim(i)->GetTransmitMethod() == ctmEdifactPrint)
                row = i;
        ASSERT_GE(row, 0);
        id = window.GetClaim(row)->GetClaimId();
        Select(window, row);
        window.TransmitBtnClick();
    });
    EXPECT_TRUE(printer_->Calls.empty());
    EXPECT_EQ(StoredStatus(id), csCreated);
    const std::vector<std::string> programs = ScheduledCommands();
    ASSERT_FALSE(programs.empty());
    EXPECT_EQ(programs.back(), "Quorl.exe");
    bool found = false;
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        server::TStatement rows(db, "SELECT record FROM schedulers WHERE program = 'Quorl.exe'");
        while (rows.Step())
            if (rows.Text(0).find("-v 2 -i" + std::to_string(id)) != std::string::npos) found = true;
    });
    EXPECT_TRUE(found) << "-v 2 -i" << id;
}

// "Deleted" is no status to choose in the window; another status stays in
// the window until saved.
TEST_F(ClaimsFormLoopbackTest, TheStatusEditorRefusesDeletedAndSaveStoresAChoice)
{
    WithClaims(demo_.Claimed, [&](TClaimsForm& window) {
        const int row = RowOfStatus(window, csCreated);
        Select(window, row);
        ui::TVirtualNode* node = window.ClaimRecordTree->GetRoot(row);
        TClaimsStatusesManager statuses;
        bool allowed = true;
        window.ClaimRecordTree->OnEditing(nullptr, node, 2, allowed);
        EXPECT_FALSE(allowed) << "only with Edit ticked";
        window.EditCheckBox->SetChecked(true);
        window.ClaimRecordTree->OnEditing(nullptr, node, 2, allowed);
        EXPECT_TRUE(allowed);
        window.ClaimRecordTree->OnEditing(nullptr, node, 0, allowed);
        EXPECT_FALSE(allowed) << "the sequence number";

        Responder().ExpectMessage(mrOk, "This status cannot be applied here.");
        window.ClaimRecordTree->SetNodeText(node, 2, statuses.FindName(csDeleted));
        EXPECT_EQ(window.GetClaim(row)->GetStatus(), csCreated);
        const int32_t id = window.GetClaim(row)->GetClaimId();
        window.ClaimRecordTree->SetNodeText(node, 2, statuses.FindName(csCannotFill));
        EXPECT_EQ(StoredStatus(id), csCreated);
        window.SaveBtnClick();
        EXPECT_EQ(StoredStatus(id), csCannotFill);
    });
}

// An order's claims by the order, a line's by order and line; each row names
// its status and method by the code tables.
TEST_F(ClaimsFormLoopbackTest, OrderClaimsAreListedByOrderAndByLine)
{
    TClaimsStatusesManager statuses;
    const struct {
        int64_t Order;
        std::string Line;
        std::set<int32_t> Statuses;
    } cases[] = {
        {orders_.Claimed, "", {csSent, csCreated}},
        {orders_.LineClaims, "1", {csDraft, csCannotFill, csSeekOther, csDeleted, csWaiting, csFilled, csCanceled}},
        {orders_.LineClaims, "2", {}},
    };
    for (const auto& c : cases)
        WithOrderClaims(c.Order, c.Line, [&](TClaimsForm& window) {
            EXPECT_EQ(window.GetKind(), TClaimsForm::kKindAcquisitions);
            ASSERT_NE(window.GetOrder(), nullptr) << "the window fetches the order";
            EXPECT_EQ(window.GetOrder()->VendorId, orders_.Vendor);
            std::set<int32_t> listed;
            for (int row = 0; row < window.GetClaimCount(); ++row) {
                TClaimRecordBase* claim = window.GetClaim(row);
                ASSERT_NE(claim, nullptr);
                listed.insert(claim->GetStatus());
                EXPECT_EQ(window.RowTexts(row)[2], statuses.FindName(claim->GetStatus()));
            }
            EXPECT_EQ(listed, c.Statuses) << c.Order << "/" << c.Line;
            EXPECT_TRUE(window.RemindersBtn->GetVisible());
        });
}

// A claim of the whole order is stored without entries and a line claim with
// the line's number alone; both come back naming what they claim, as the
// letter to the vendor lists it: the order's one line, its title and copies.
TEST_F(ClaimsFormLoopbackTest, AnOrderClaimComesBackWithTheLinesItClaims)
{
    for (const auto& [order, line] : {std::pair<int64_t, std::string>{orders_.Claimed, ""},
                                      std::pair<int64_t, std::string>{orders_.LineClaims, "1"}})
        WithOrderClaims(order, line, [&](TClaimsForm& window) {
            ASSERT_GT(window.GetClaimCount(), 0);
            for (int row = 0; row < window.GetClaimCount(); ++row) {
                const std::vector<IClaimInfo*> entries = window.GetClaim(row)->GetClaimEntries();
                ASSERT_EQ(entries.size(), 1u) << order << "/" << line;
                EXPECT_EQ(entries[0]->GetOrderLineNumber(), 1);
                EXPECT_EQ(entries[0]->GetTitle(), "Station Eleven");
                EXPECT_GE(entries[0]->GetCopyNumber(), 1);
            }
        });
    // Saved back as presented, a claim of the whole order stays one: no line lists it.
    int32_t whole = -1;
    WithOrderClaims(orders_.Claimed, "", [&](TClaimsForm& window) {
        ASSERT_GT(window.GetClaimCount(), 0);
        TClaimRecordBase* claim = window.GetClaim(0);
        whole = claim->GetClaimId();
        ASSERT_TRUE(server::UpdateClaimRecord(server_->Catalogue(), server::kAcqClaimsDatabase, 2,
                                              std::to_string(whole), *claim->GetRoot()->GetElementList())
                        .Success);
    });
    WithOrderClaims(orders_.Claimed, "1", [&](TClaimsForm& window) { EXPECT_EQ(window.GetClaimCount(), 0); });
    WithOrderClaims(orders_.Claimed, "", [&](TClaimsForm& window) {
        bool listed = false;
        for (int row = 0; row < window.GetClaimCount(); ++row) listed |= window.GetClaim(row)->GetClaimId() == whole;
        EXPECT_TRUE(listed);
    });
}

// The vendor allows two claims: a third asks whether to cancel the order (or
// the line); Yes calls the order window back, No does not, and neither
// stores a claim.
TEST_F(ClaimsFormLoopbackTest, AClaimBeyondTheVendorsMaximumAsksToCancel)
{
    const struct {
        int64_t Order;
        std::string Line;
        int Answer;
        std::string Question;
    } cases[] = {
        {orders_.Claimed, "", mrNo, "Maximum Number of Claims has been exceeded.  Cancel Order?"},
        {orders_.Claimed, "", mrYes, "Maximum Number of Claims has been exceeded.  Cancel Order?"},
        {orders_.LineClaims, "1", mrYes, "Maximum Number of Claims has been exceeded. Cancel Line Item?"},
    };
    for (const auto& c : cases) {
        const size_t before = StoredOrderClaims().size();
        int cancelled = 0;
        WithOrderClaims(
            c.Order, c.Line,
            [&](TClaimsForm& window) {
                Responder().ClearMessages();
                Responder().ExpectMessage(c.Answer, c.Question);
                window.NewClaimBtnClick();
            },
            [&cancelled](TClaimsForm*) { ++cancelled; });
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.Question});
        EXPECT_EQ(cancelled, c.Answer == mrYes ? 1 : 0) << c.Question;
        EXPECT_EQ(StoredOrderClaims().size(), before) << c.Question;
    }
}

// Under the maximum (an order without claims) the claim is stored for the
// order and its vendor and listed.
TEST_F(ClaimsFormLoopbackTest, TheFirstClaimOfAnOrderIsStoredWithTheOrdersVendor)
{
    WithOrderClaims(5003, "", [&](TClaimsForm& window) {
        ASSERT_EQ(window.GetClaimCount(), 0);
        ASSERT_TRUE(window.NewClaimBtn->GetEnabled()) << "an order on order may be claimed";
        window.NewClaimBtnClick();
        EXPECT_EQ(window.GetClaimCount(), 1);
    });
    EXPECT_TRUE(Responder().Messages().empty());
    std::vector<server::TClaimRow> stored;
    for (const server::TClaimRow& row : StoredOrderClaims())
        if (row.Order == 5003) stored.push_back(row);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Vendor, 101);
}

}  // namespace
}  // namespace halvex
