// "Claims - QEL" over the real connection to the stand-in's bulk serials
// title: new claims checked against each holdings record (vendor, its
// institution, the maximum in 941 $k), status edits and the close reason,
// EDIFACT claims handed to the server's job, letters confirmed, deletes.
#include "client/acqz/shipments/qel_claims_form.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "client/acqz/claims/claim_codes.h"
#include "client/acqz/claims/claim_exports.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/acqz/serials/bulk_serials_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/diag_rec.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/serials/bulk_serials.h"
#include "server/acquisitions/claim_store.h"
#include "server/sql_statement.h"

namespace halvex {
namespace {

// A printer that makes the given number of letters and says so.
class TQelLetterPrinter : public output_test::TRecordingRecordOutput {
public:
    // Letter count handed back after each print. Zero stands for a run that made no letter, one
    // for a run after which the window asks whether it printed.
    int Letters = 1;
    // Runs inside Print, before the count is reported, so a test can look at the window in the
    // middle of a transmit.
    std::function<void()> WhilePrinting;
    void Print(std::shared_ptr<TExportDataSet> data, bool columns) override
    {
        // The call is recorded first and whatever Letters says, so Calls also counts the runs that
        // report zero letters.
        TRecordingRecordOutput::Print(data, columns);
        if (WhilePrinting) WhilePrinting();
        // Claim exports take the count back; other data sets are recorded and nothing more. The
        // window is an IClaimLetterCountTarget and keeps the number it is given in
        // lettersGenerated_.
        if (auto* claims = dynamic_cast<TExportClaimRecords*>(data.get())) claims->ReportLettersGenerated(Letters);
    }
};

// Opens the window on search results as bulk check-in would and works it through its buttons and
// tree handlers. A test calls Open first, then Select or Edit by row, and compares the window's
// list with what the server holds. The printer and the window last for one test; demo_, session_
// and server_ are inherited.
class QelClaimsLoopback : public TBulkSerialsLoopbackTest {
protected:
    void SetUp() override
    {
        TBulkSerialsLoopbackTest::SetUp();
        RegisterVendorRecordClasses();
        RegisterClaimRecordClasses();
        printer_ = std::make_shared<TQelLetterPrinter>();
        SetRecordOutput(printer_);
    }
    void TearDown() override
    {
        // The record output is set globally, so it is taken back here; otherwise the next user of
        // it would still reach this test's printer.
        SetRecordOutput(nullptr);
        // The window was built on session_'s connection, so it goes before the base class tears
        // down.
        window_.reset();
        TBulkSerialsLoopbackTest::TearDown();
    }
    // The window as bulk check-in opens it for the (issue, holdings) pairs.
    TQelBulkClaimsForm& Open(std::vector<std::pair<int64_t, int64_t>> pairs)
    {
        // The demo's ids are 64 bits wide and the factory takes 32, hence the casts below.
        std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>> issues;
        for (const auto& [issue, holdings] : pairs)
            issues.push_back(TBulkSerialsIssueHoldingsIDRecordFactory::CreateIssueHoldingsId(
                static_cast<int32_t>(issue), static_cast<int32_t>(holdings)));
        // The window is handed its claims, so the search is made here first. Finding none is a
        // valid start: the window then opens with an empty list.
        TBulkSerialsClaimSearchManager search(&session_->Connection());
        EXPECT_TRUE(search.SearchIssueClaims(issues));
        // reset(new ...) alone would construct the new window before destroying the old one.
        // Clearing first keeps two windows from existing together when a test calls Open
        // repeatedly, as the maximum test does.
        window_.reset();
        window_.reset(new TQelBulkClaimsForm(&ui::Application(), &session_->Connection()));
        window_->SetIssueHoldingsRecord(issues);
        window_->SetClaims(search.GetClaims());
        // The reference holds until the next Open or the end of the test, whichever comes first.
        return *window_;
    }
    // Rows are root indexes of the tree, the same as indexes into GetClaims. A failed ASSERT here
    // leaves this helper but not the calling test, which goes on with the nodes unselected.
    static void Select(TQelBulkClaimsForm& window, std::initializer_list<int> rows)
    {
        window.ClaimsTree->ClearSelection();
        for (int row : rows) {
            ui::TVirtualNode* node = window.ClaimsTree->GetRoot(row);
            ASSERT_NE(node, nullptr) << row;
            // Focus goes to the first row listed; the second loop then selects them all, so {0, 1}
            // focuses row 0 and selects both.
            if (row == *rows.begin()) window.ClaimsTree->SetFocusedNode(node);
        }
        for (int row : rows) window.ClaimsTree->SetSelected(window.ClaimsTree->GetRoot(row), true);
    }
    // First row with the status and, unless sequence is negative, with that sequence number; -1
    // when there is none. Diagnostic rows fail the cast and are passed over. RowWith(window,
    // csDraft, 2) finds the draft that is an issue's second claim.
    static int RowWith(TQelBulkClaimsForm& window, int32_t status, int32_t sequence = -1)
    {
        for (int row = 0; row < static_cast<int>(window.GetClaims().size()); ++row)
            if (const auto* claim = dynamic_cast<const TSerialClaimRecord*>(window.GetClaims()[row].get()))
                if (claim->GetStatus() == status && (sequence < 0 || claim->GetSequenceNumber() == sequence))
                    return row;
        return -1;
    }
    // Takes the path of an in-place edit: the tree asks OnEditing for leave, then hands the text
    // to OnNewText. The flag starts false, so the handler has to grant the edit itself.
    static void Edit(TQelBulkClaimsForm& window, int row, int column, const std::string& text)
    {
        ui::TVirtualNode* node = window.ClaimsTree->GetRoot(row);
        bool allowed = false;
        window.ClaimsTree->OnEditing(nullptr, node, column, allowed);
        ASSERT_TRUE(allowed) << column;
        window.ClaimsTree->OnNewText(nullptr, node, column, text);
    }
    // Reads the server's catalogue and not the window's list, so it shows what was really stored.
    // It gives -1 when no row has the id, which is how the tests see that a claim was deleted.
    int32_t StoredStatus(int32_t id)
    {
        for (const server::TClaimRow& row : server::ClaimRows(server_->Catalogue(), kSerialClaimDatabase))
            if (row.Id == id) return static_cast<int32_t>(row.Status);
        return -1;
    }
    // The record text of each job queued for this program, read straight from the server's table
    // because the window shows nothing of the queue.
    std::vector<std::string> ScheduledLines()
    {
        std::vector<std::string> lines;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement rows(db, "SELECT record FROM schedulers WHERE program = 'Quorl.exe'");
            while (rows.Step()) lines.push_back(rows.Text(0));
        });
        return lines;
    }
    // A new claim of the holdings for an issue without claims, made
    // Created and saved; its row.
    int CreatedClaim(TQelBulkClaimsForm& window)
    {
        // On an empty list this claims the opened issues without a selection, so the helper suits
        // a window opened on an issue that has no claims yet.
        window.NewClaimBtnClick();
        const int row = RowWith(window, csDraft);
        EXPECT_GE(row, 0);
        if (row < 0) return -1;
        // The tree's edits carry text, so the status goes in by its display name and not by its
        // code.
        Edit(window, row, TQelBulkClaimsForm::kColumnStatus, TClaimsStatusesManager().FindName(csCreated));
        Select(window, {row});
        window.SaveBtnClick();
        // Looked up again by its new status, so callers do not depend on the save leaving the
        // claim in the same row.
        return RowWith(window, csCreated);
    }
    // Accepts the -1 of a failed RowWith and gives nullptr for it, as it does for a diagnostic
    // row. Any other row must lie within the list. The claim belongs to the window's list, so
    // tests copy its id before a command that may replace the list.
    TSerialClaimRecord* ClaimAt(TQelBulkClaimsForm& window, int row)
    {
        return row < 0 ? nullptr : dynamic_cast<TSerialClaimRecord*>(window.GetClaims()[row].get());
    }

    std::shared_ptr<TQelLetterPrinter> printer_;
    // Windows are components and are released through TComponent::Free, so the smart pointer must
    // not use plain delete.
    struct TFree {
        void operator()(TQelBulkClaimsForm* form) const { ui::TComponent::Free(form); }
    };
    std::unique_ptr<TQelBulkClaimsForm, TFree> window_;
};

TEST_F(QelClaimsLoopback, AnEmptyListClaimsEveryIssueEachCheckedOnItsOwn)
{
    // Three issues, each with its own holdings record. The first two are refused with a message
    // each and the third gives the one claim, which shows that a refusal does not stop the rest.
    TQelBulkClaimsForm& window = Open({{7000001, demo_.NoMaximumHoldings},
                                       {7000002, demo_.OtherInstitutionHoldings},
                                       {demo_.SecondPattern, demo_.PrintHoldings}});
    // The empty list is what makes New Claim go through all the issues; once there are claims it
    // wants exactly one selected.
    ASSERT_EQ(window.ClaimsTree->GetRootNodeCount(), 0);
    Responder()
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Maximum number of claims exceeded.")
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invalid vendor ID in the holdings record");
    window.NewClaimBtnClick();
    ASSERT_EQ(window.ClaimsTree->GetRootNodeCount(), 1);
    const TSerialClaimRecord* claim = ClaimAt(window, 0);
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->GetSequenceNumber(), 1);
    EXPECT_EQ(claim->GetStatus(), csDraft);
    EXPECT_EQ(claim->GetIssueId(), demo_.SecondPattern);
    EXPECT_EQ(claim->GetHoldingsId(), demo_.PrintHoldings);
    // The method comes from the holdings record: the next test gets ctmEdifact for the same issue
    // with other holdings.
    EXPECT_EQ(claim->GetTransmitMethod(), ctmPrint);
    EXPECT_EQ(window.CellText(0, TQelBulkClaimsForm::kColumnVendor), "Verso Serials Agency");
}

// Each claim of an issue takes the next sequence number; 941 $k is the most.
TEST_F(QelClaimsLoopback, TheHoldingsMaximumLimitsTheIssuesClaims)
{
    // Both cases claim the same issue and differ in the holdings record, so the first has to clear
    // its claims before the second can start from an empty list.
    const struct {
        int64_t Holdings;
        int Maximum;
        int32_t Method;
    } cases[] = {{demo_.PrintHoldings, 2, ctmPrint}, {demo_.EdifactHoldings, 3, ctmEdifact}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Maximum);
        TQelBulkClaimsForm& window = Open({{demo_.SecondPattern, c.Holdings}});
        window.NewClaimBtnClick();
        // The first claim came from the empty list, and each further one is made from the claim
        // before it. With a maximum of 3, row 0 is selected for the second claim and row 1 for the
        // third.
        for (int made = 1; made < c.Maximum; ++made) {
            Select(window, {made - 1});
            window.NewClaimBtnClick();
        }
        ASSERT_EQ(window.ClaimsTree->GetRootNodeCount(), c.Maximum);
        // There are exactly Maximum rows and each number from 1 to Maximum is found, so the
        // sequence has neither gaps nor duplicates.
        for (int row = 0; row < c.Maximum; ++row) {
            EXPECT_NE(RowWith(window, csDraft, row + 1), -1) << row;
            EXPECT_EQ(ClaimAt(window, row)->GetTransmitMethod(), c.Method);
        }
        // Two selected claims are refused for the selection, although the maximum is reached as
        // well; the selection is checked first.
        Select(window, {0, 1});
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select exactly one claim.");
        window.NewClaimBtnClick();
        Select(window, {0});
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Maximum number of claims exceeded.");
        window.NewClaimBtnClick();
        EXPECT_EQ(window.ClaimsTree->GetRootNodeCount(), c.Maximum);
        // Cleared for the next case, as staff would.
        for (int row = c.Maximum - 1; row >= 0; --row) {
            // The remaining claims move up after a delete, so row 0 is taken each time and the
            // loop variable merely counts the passes. Each delete asks its own question.
            Select(window, {0});
            Responder().ExpectMessage(ui::mrYes, "Do you really want to delete the claim?");
            window.DeleteBtnClick();
        }
        EXPECT_EQ(window.ClaimsTree->GetRootNodeCount(), 0);
    }
}

TEST_F(QelClaimsLoopback, StatusEditsAndSaveWantAReasonForACloseAndRefuseDeleted)
{
    TQelBulkClaimsForm& window = Open({{demo_.ExpectedIssue, demo_.Holdings}});
    // The demo data already holds a claim with status Sent for this issue, so nothing has to be
    // made first.
    const int sent = RowWith(window, csSent);
    ASSERT_GE(sent, 0);
    Select(window, {sent});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Only claims with the status of Created can be transmitted.");
    window.TransmitBtnClick();

    const int32_t id = ClaimAt(window, sent)->GetClaimId();
    TClaimsStatusesManager statuses;
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "This status cannot be applied.");
    // The refusal comes when the text is applied, not when the edit starts: Edit still requires
    // OnEditing to allow it. The status then stays Sent.
    Edit(window, sent, TQelBulkClaimsForm::kColumnStatus, statuses.FindName(csDeleted));
    EXPECT_EQ(ClaimAt(window, sent)->GetStatus(), csSent);
    // This closing status is accepted in the list without a reason; the reason is demanded by the
    // save, which stores nothing until it is there.
    Edit(window, sent, TQelBulkClaimsForm::kColumnStatus, statuses.FindName(csCannotFill));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please provide a close reason.");
    window.SaveBtnClick();
    EXPECT_EQ(StoredStatus(id), csSent);
    // The row is not selected again, so this also shows that a refused save leaves the selection
    // standing.
    Edit(window, sent, TQelBulkClaimsForm::kColumnCloseReason, "Out of print");
    window.SaveBtnClick();
    EXPECT_EQ(StoredStatus(id), csCannotFill);
    const int row = RowWith(window, csCannotFill);
    ASSERT_GE(row, 0);
    EXPECT_EQ(window.CellText(row, TQelBulkClaimsForm::kColumnCloseReason), "Out of print");
}

// The server's job sends it; the claim stays Created, so a second Transmit
// schedules it again.
TEST_F(QelClaimsLoopback, AnEdifactClaimIsScheduledForTheServersJobEachTime)
{
    TQelBulkClaimsForm& window = Open({{demo_.SecondPattern, demo_.EdifactHoldings}});
    const int row = CreatedClaim(window);
    ASSERT_GE(row, 0);
    const int32_t id = ClaimAt(window, row)->GetClaimId();
    for (int time = 1; time <= 2; ++time) {
        // The row is found anew on each pass, since a transmit may bring the list again.
        Select(window, {RowWith(window, csCreated)});
        window.TransmitBtnClick();
        const std::vector<std::string> lines = ScheduledLines();
        // The job line ends in the claim's id: claim 12 would be looked for as "-v 141 -i12".
        const std::string wanted = "-v 141 -i" + std::to_string(id);
        // Lines of earlier passes stay queued, so the count equals the pass: 1 after the first
        // transmit, 2 after the second.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(wanted) != std::string::npos; }),
                  time);
        EXPECT_EQ(StoredStatus(id), csCreated);
    }
    // An EDIFACT claim does not go through the record output at all.
    EXPECT_TRUE(printer_->Calls.empty());
}

TEST_F(QelClaimsLoopback, OneLetterAsksWhetherItPrintedAndYesSavesTheClaimSent)
{
    TQelBulkClaimsForm& window = Open({{demo_.SecondPattern, demo_.PrintHoldings}});
    int row = CreatedClaim(window);
    ASSERT_GE(row, 0);
    const int32_t id = ClaimAt(window, row)->GetClaimId();
    // No letter made: the list comes again, nothing is asked.
    printer_->Letters = 0;
    Select(window, {row});
    window.TransmitBtnClick();
    EXPECT_EQ(StoredStatus(id), csCreated);
    EXPECT_EQ(window.GetBusy(), TQelBulkClaimsForm::kIdle);
    EXPECT_TRUE(window.GetEnabled());

    printer_->Letters = 1;
    // The list came again after the run without letters, so the old row number is not reused.
    row = RowWith(window, csCreated);
    Select(window, {row});
    // Answering No brings the advice about the printer and leaves the claim Created, so it can be
    // transmitted again.
    Responder().ExpectMessage(ui::mrNo, "The claim letter was queued for printing. Did it print OK?");
    Responder().ExpectMessage(ui::mrOk, "Please check the status of your printer and try again.");
    window.TransmitBtnClick();
    EXPECT_EQ(StoredStatus(id), csCreated);
    Select(window, {RowWith(window, csCreated)});
    Responder().ExpectMessage(ui::mrYes, "The claim letter was queued for printing. Did it print OK?");
    window.TransmitBtnClick();
    EXPECT_EQ(StoredStatus(id), csSent);
    row = RowWith(window, csSent);
    ASSERT_GE(row, 0);
    EXPECT_FALSE(window.CellText(row, TQelBulkClaimsForm::kColumnTransmitted).empty());
    // One call for each Transmit: the run without letters, the one answered No and the one
    // answered Yes.
    EXPECT_EQ(printer_->Calls.size(), 3u);

    // Deleted under the bulk name, gone from the serial claims.
    Select(window, {row});
    // After a No the claim is still stored and still selected, so Delete can be pressed again
    // without a new selection.
    Responder().ExpectMessage(ui::mrNo, "Do you really want to delete the claim?");
    window.DeleteBtnClick();
    EXPECT_EQ(StoredStatus(id), csSent);
    Responder().ExpectMessage(ui::mrYes, "Do you really want to delete the claim?");
    window.DeleteBtnClick();
    EXPECT_EQ(StoredStatus(id), -1);
    EXPECT_EQ(window.ClaimsTree->GetRootNodeCount(), 0);
}

// A diagnostic the search gave in a claim's place is a row of its own that
// no command takes.
TEST_F(QelClaimsLoopback, ADiagnosticRowShowsItsMessageAndIsNoClaim)
{
    TQelBulkClaimsForm& window = Open({{demo_.ExpectedIssue, demo_.Holdings}});
    // A copy of the list is extended and handed back through SetClaims; GetClaims gives no write
    // access.
    TBulkSerialsClaimList claims = window.GetClaims();
    // The old size is the index of the entry appended next, and so its row in the tree.
    const size_t diagnostic = claims.size();
    claims.push_back(std::shared_ptr<TXarRecord>(
        TXarDiagRec::CreateCopy(TXarDiagRec("1.2.840.10003.4.1", 14, "claim 99"))));
    window.SetClaims(claims);
    ASSERT_EQ(window.ClaimsTree->GetRootNodeCount(), static_cast<int>(claims.size()));
    const int row = static_cast<int>(diagnostic);
    // The message takes the vendor column, while the sequence column stays empty.
    EXPECT_NE(window.CellText(row, TQelBulkClaimsForm::kColumnVendor).find("claim 99"), std::string::npos)
        << window.CellText(row, TQelBulkClaimsForm::kColumnVendor);
    EXPECT_EQ(window.CellText(row, TQelBulkClaimsForm::kColumnSequence), "");
    Select(window, {row});
    // Starts true, the reverse of Edit, so the handler has to withdraw the permission itself.
    bool allowed = true;
    window.ClaimsTree->OnEditing(nullptr, window.ClaimsTree->GetRoot(row), TQelBulkClaimsForm::kColumnStatus, allowed);
    EXPECT_FALSE(allowed);
    // A selected diagnostic counts as no claim selected, so each of these commands answers with
    // the selection message and does nothing more.
    for (const auto& command : {&TQelBulkClaimsForm::NewClaimBtnClick, &TQelBulkClaimsForm::SaveBtnClick,
                                &TQelBulkClaimsForm::TransmitBtnClick}) {
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select exactly one claim.");
        (window.*command)();
    }
}

// While a letter goes out the window is disabled and busy, so it refuses
// to close; afterwards it is usable again.
TEST_F(QelClaimsLoopback, TheWindowIsBusyWhileALetterGoesOut)
{
    TQelBulkClaimsForm& window = Open({{demo_.SecondPattern, demo_.PrintHoldings}});
    const int row = CreatedClaim(window);
    ASSERT_GE(row, 0);
    // With no letter made, no question follows, so the test needs no answer prepared. Print still
    // runs the hook.
    printer_->Letters = 0;
    bool busy = false;
    // The hook refers to locals of this test; the printer is replaced in SetUp, so the hook does
    // not reach the next one.
    printer_->WhilePrinting = [&] {
        busy = window.GetBusy() == TQelBulkClaimsForm::kTransmitting && !window.GetEnabled();
    };
    Select(window, {row});
    window.TransmitBtnClick();
    // It would also stay false if nothing were printed, so this proves that Print was reached too.
    EXPECT_TRUE(busy);
    EXPECT_EQ(window.GetBusy(), TQelBulkClaimsForm::kIdle);
    EXPECT_TRUE(window.GetEnabled());
}

TEST_F(QelClaimsLoopback, ChooseShippingDateIsEmptyAndBothButtonsCloseIt)
{
    for (const auto& [button, result] : {std::pair{"OKBtn", ui::mrOk}, std::pair{"CancelBtn", ui::mrCancel}}) {
        // The handler is given before the window opens, because the modal call below does not
        // return until a button is clicked. The name is copied into a string so that the handler
        // owns it and the comparison is by text, not by pointer.
        Responder().ExpectForm("TChooseShippingDateForm", [button = std::string(button)](ui::TForm& form) {
            auto& window = static_cast<TChooseShippingDateForm&>(form);
            EXPECT_EQ(window.GetCaption(), "Choose Shipping Date");
            EXPECT_EQ(window.ChooseShippingDateCombo->GetItems().GetCount(), 0);
            (button == "OKBtn" ? window.OKBtn : window.CancelBtn)->Click();
        });
        EXPECT_EQ(TChooseShippingDateForm::ShowChooseShippingDate(&ui::Application()), result);
    }
}

}  // namespace
}  // namespace halvex
