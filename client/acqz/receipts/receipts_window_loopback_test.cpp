// The receipts request window and "Receipts" over the real connection to the
// stand-in's receipt desk: one hit straight to the receipts, two through the
// chooser with only the chosen receipt locked, the customer's No releasing
// the receipt without a window, a line filter, Express Receive (what it adds,
// the distribution it fills, the requested lines it names), a save read
// back, a refused save listing its accounts, and Cancel's release.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/receipts/receipt_by_id_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_window_test_support.h"
#include "client/acqz/receipts/receipts_form.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/circulation/circulation.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/receipts.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using receipt_window_test::TReceiptWindowPeers;
using ui::mrNo;
using ui::mrOk;

constexpr int64_t kReceivingOrder = 5260;  // two lines, 5 and 2 on order, group shares on line 1
constexpr const char* kReceivingNumber = "RV-5260";
constexpr const char* kUpdated = "The receipts have been updated.";

// Runs the real client windows against a test server started for each test, logged in as alice
// unless a test logs in again. peers_ records what the windows pass on to the printers, the
// reminders and the voucher lookup, so tests can check those calls without such windows opening.
class ReceiptsWindowLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The record classes are registered before the first login, so no answer can arrive ahead
        // of them.
        RegisterAcquisitionsAddResponse();
        RegisterReceiptRecordClass();
        RegisterVendorRecordClasses();
        RegisterInvoiceRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // Two more users beside alice: dora's login brings the question about existing receipts,
        // rita's brings distribution mode 1.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server_->Catalogue().SetUser({"rita", server::test_passwords::kRita, false, "receiving"});
        LogIn("alice", "secret");
    }
    // Taken down from the outside in: the windows use the session's connection, and the session
    // talks to the server, so each goes before what it depends on.
    void TearDown() override
    {
        CloseAll();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Replaces the current session. Open windows are closed first because they are bound to the
    // connection that is about to go, which also means a form pointer from before this call is no
    // longer valid.
    void LogIn(const std::string& user, const std::string& password)
    {
        CloseAll();
        session_.reset();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
        // A failed ASSERT leaves LogIn alone, not the test that called it.
        ASSERT_TRUE(session_->IsInitialized());
    }
    // Every window the test left open (the receipts in update mode release first).
    void CloseAll()
    {
        for (const char* name :
             {"TAcqzReceiptsForm", "TAcqzReceiptsRequestForm", "TMsgDispForm", "TAcqzInvoiceRequestForm"})
            while (ui::TForm* form = FindFormByClass(name)) {
                // In update mode a first Close is refused and answered with a release, as the
                // refused-save test shows. The mode is changed beforehand so that Close does not
                // take that road.
                if (auto* receipts = dynamic_cast<TAcqzReceiptsForm*>(form);
                    receipts && receipts->Mode == TAcqzReceiptsForm::kAddUpdate)
                    receipts->Mode = TAcqzReceiptsForm::kDone;
                form->Close();
                // Lets the closing finish before the loop looks for another window of the same
                // class.
                ui::testing::ProcessEvents();
            }
    }
    // The vendor's receipt alert opens the messages window (not modal).
    TAcqzReceiptsForm* Request(const std::string& number, int mode, int lineFilter = -1)
    {
        // OpenByPOId returns nothing, so the receipts window is found by its class name once
        // pending events have run. The result is null when none opened, as after a cancelled
        // chooser, a number without a hit or the customer's No. A receipts window left open
        // earlier could be found instead, so close it first.
        TAcqzReceiptsRequestForm::OpenByPOId(&session_->Connection(), number, mode, lineFilter);
        ui::testing::ProcessEvents();
        return dynamic_cast<TAcqzReceiptsForm*>(FindFormByClass("TAcqzReceiptsForm"));
    }
    // Asks the server's own lock table, so the answer does not depend on what the client believes
    // it holds.
    bool Locked(int64_t order)
    {
        return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Order, order);
    }
    // Fetches the order's receipt anew from the server, by order id and without asking for the
    // lock. It shows what was really stored, not what the window still has in memory. The result
    // is a copy because the search ends with this function, and null when no receipt came back.
    TPartialPtr<TXarRecAcqzReceipt> ReadBack(int64_t order)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(session_->Connection()),
                                                            server::kReceiptsDatabase, 1, server::kUseReceiptOrderId,
                                                            std::to_string(order));
        search->GetSearchRequest().SetString(5, kReceiptSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kReceiptSyntax);
        search->Execute();
        auto* receipt = dynamic_cast<TXarRecAcqzReceipt*>(search->FindRecord(1));
        return receipt ? TXarRecAcqzReceipt::CreateCopy(receipt) : nullptr;
    }
    static int TreeRows(TAcqzReceiptsForm& form) { return form.LineItemTree->GetTotalCount(); }
    // Selects and focuses the same row, so that selection and focus cannot name different lines.
    // The row counts from 0 in tree order, while line numbers start at 1.
    static void SelectRow(TAcqzReceiptsForm& form, int row)
    {
        form.LineItemTree->ClearSelection();
        form.LineItemTree->SetSelected(form.LineItemTree->GetRoot(row), true);
        form.LineItemTree->SetFocusedNode(form.LineItemTree->GetRoot(row));
    }

    // Members are destroyed in reverse order, so the session would go before the server even
    // without the resets in TearDown.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TReceiptWindowPeers peers_;
};

// A view request with a single hit must reach the receipts window with no chooser in between. The
// captions, the two rows and the vendor's notes then show that the whole receipt came across.
TEST_F(ReceiptsWindowLoopbackTest, OneHitOpensTheReceiptsAtOnceWithTheVendorsNotes)
{
    TAcqzReceiptsForm* form = Request(kReceivingNumber, TAcqzReceiptsRequestForm::kView);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(FindFormByClass("TReceiptByIdForm"), nullptr);
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsRequestForm"), nullptr);  // closed once handed on
    EXPECT_EQ(form->Mode, TAcqzReceiptsForm::kView);
    EXPECT_EQ(form->POLabel->GetCaption(), std::string("AB/") + kReceivingNumber);
    EXPECT_EQ(form->VendorLabel->GetCaption(), "Riverside Receiving Books");
    EXPECT_EQ(TreeRows(*form), 2);
    EXPECT_EQ(form->LineItemTree->GetText(form->LineItemTree->GetRoot(0), TAcqzReceiptsForm::colTitle),
              "Orchard Keeping");
    EXPECT_EQ(form->LineItemTree->GetText(form->LineItemTree->GetRoot(0), TAcqzReceiptsForm::colLineStatus),
              "On Order");
    // Viewing takes no lock.
    EXPECT_FALSE(Locked(kReceivingOrder));
    // The alert is shown, the print note goes with the printed receipts.
    auto* messages = dynamic_cast<TMsgDispForm*>(FindFormByClass("TMsgDispForm"));
    ASSERT_NE(messages, nullptr);
    // One message, although the vendor has two notes: the second belongs to the printed receipts
    // and is checked on the receipt below.
    ASSERT_EQ(messages->GetMessages().size(), 1u);
    EXPECT_EQ(messages->GetMessages()[0], "Receipt Note: Check the spines for water damage.");
    EXPECT_EQ(form->GetReceipt()->VendorNoteText, "Receipt Note: Delivered by Riverside Receiving Books.");
    // No invoice number on the first line: no voucher is looked for.
    EXPECT_TRUE(peers_.Links->VoucherLookups.empty());
}

// Covers the road on which the first search finds several receipts, the chooser starts a second
// one, and the record that opens is fetched once more with the lock.
TEST_F(ReceiptsWindowLoopbackTest, TwoHitsGoThroughTheChooserAndOnlyTheChosenReceiptIsLocked)
{
    int64_t chosen = -1;
    // The answer is prepared before Request because the chooser is modal: Request does not return
    // until it has closed. The second row is taken, so a window that simply opened the first hit
    // would fail the test.
    Responder().ExpectForm("TReceiptByIdForm", [&chosen](ui::TForm& window) {
        auto& chooser = dynamic_cast<TReceiptByIdForm&>(window);
        ASSERT_EQ(chooser.ReceiptSearchRecordTree->GetTotalCount(), 2);
        chooser.ReceiptSearchRecordTree->SetFocusedNode(chooser.ReceiptSearchRecordTree->GetRoot(1));
        chosen = chooser.ReceiptOfRow(1)->POId;
        ui::testing::Click(chooser.OKButton);
    });
    TAcqzReceiptsForm* form = Request("1200", TAcqzReceiptsRequestForm::kAddUpdate);
    ASSERT_NE(form, nullptr);
    // An ASSERT inside the handler leaves only the handler, so this checks that it got as far as
    // the choice.
    ASSERT_NE(chosen, -1);
    EXPECT_EQ(form->GetReceipt()->POId, chosen);
    EXPECT_EQ(form->Mode, TAcqzReceiptsForm::kAddUpdate);
    // The other "1200" stays free: the search by number took no lock. The
    // receipt desk's copies take ids after every demo order's.
    int lockedOrders = 0;
    // Counts the locks over ids 5000 to 9999. A total of 1, together with the check that the
    // chosen order is locked, rules out a lock on the other receipt in that range.
    for (int64_t id = 5000; id < 10000; ++id) lockedOrders += Locked(id) ? 1 : 0;
    EXPECT_EQ(lockedOrders, 1);
    EXPECT_TRUE(Locked(chosen));

    // Cancel releases once and closes on the answer.
    ui::testing::Click(form->CancelBtn);
    ui::testing::ProcessEvents();
    EXPECT_FALSE(Locked(chosen));
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsForm"), nullptr);
}

// Both ends must leave neither the receipts window nor the hidden request window behind; a request
// window left open here would be one no user could see or close.
TEST_F(ReceiptsWindowLoopbackTest, AChooserCancelledOrANumberNotFoundLeavesNoWindow)
{
    Responder().ExpectForm("TReceiptByIdForm", ui::mrCancel);
    EXPECT_EQ(Request("1200", TAcqzReceiptsRequestForm::kAddUpdate), nullptr);
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsRequestForm"), nullptr);
    // The search's own messages say there was no hit.
    EXPECT_EQ(Request("NO-SUCH-ORDER", TAcqzReceiptsRequestForm::kView), nullptr);
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsRequestForm"), nullptr);
}

// The order is fetched with the lock before the question is asked, so a No has to free it again.
// The check reads the server's lock table, and a second login then opens the same order for
// update.
TEST_F(ReceiptsWindowLoopbackTest, TheCustomersNoSendsOneReleaseAndOpensNothing)
{
    LogIn("dora", "reasons");
    Responder().ExpectMessage(mrNo, "Receipts exist for this order. Do you wish to continue?");
    EXPECT_EQ(Request("D-04", TAcqzReceiptsRequestForm::kAddUpdate), nullptr);
    EXPECT_FALSE(Locked(5004));
    // Another session may take it at once.
    LogIn("alice", "secret");
    // No message is expected for alice: the question depends on the connection's own flag, not on
    // the order.
    TAcqzReceiptsForm* form = Request("D-04", TAcqzReceiptsRequestForm::kAddUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Locked(5004));
}

TEST_F(ReceiptsWindowLoopbackTest, ALineFilterShowsThatLineAloneAndTheButtonsActOnIt)
{
    TAcqzReceiptsForm* form = Request(kReceivingNumber, TAcqzReceiptsRequestForm::kAddUpdate, 2);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(TreeRows(*form), 1);
    EXPECT_EQ(form->LineItemTree->GetText(form->LineItemTree->GetRoot(0), TAcqzReceiptsForm::colLine), "2");
    form->LineItemTree->ClearSelection();
    ASSERT_NE(form->SelectedLine(), nullptr);
    EXPECT_EQ(form->SelectedLine()->LineNumber, 2);
    form->ItemReminderBtnClick();
    ASSERT_EQ(peers_.Links->Reminders.size(), 1u);
    // The reminder is opened for the order id and line number, in that order. The braces compile
    // because the order id is a constant that fits 32 bits.
    EXPECT_EQ(peers_.Links->Reminders[0], std::make_pair(int32_t{kReceivingOrder}, int32_t{2}));
}

// Runs three orders through the same steps: one partly received, one fully received and one with a
// waiting request. In the first, 5 ordered less 3 received leaves one new entry with a quantity of
// 2; the second has nothing left, so no entry is added.
TEST_F(ReceiptsWindowLoopbackTest, ExpressReceiveTakesWhatIsStillExpected)
{
    const struct {
        const char* Number;
        int Added;       // entries added to the first line
        int Quantity;    // of the entry added
        const char* Requested;  // the message naming requested lines, "" none
    } cases[] = {
        {"ab / 1200", 1, 2, ""},  // 5 ordered, 3 received
        {"D-05", 0, 0, ""},       // fully received (and returned)
        {"RQ-5122", 1, 2, "The following item(s) have been requested. 1."},
    };
    // The demo's requested order, with its waiting request (the desk's patrons).
    server_->Catalogue().Circulation().LoadDemo();
    ASSERT_GE(server::AddDemoRequestedReceipt(server_->Catalogue()), 0);
    for (const auto& c : cases) {
        // An empty text means that no message is expected; testing its first character tells the
        // two apart.
        if (*c.Requested) Responder().ExpectMessage(mrOk, c.Requested);
        TAcqzReceiptsForm* form = Request(c.Number, TAcqzReceiptsRequestForm::kAddUpdate);
        ASSERT_NE(form, nullptr) << c.Number;
        TXarReceiptLineItemRec& line = form->GetReceipt()->GetLineItems().GetItem(0);
        // A line that has received nothing may have no list of copies at all, which counts as 0.
        // Both counts are taken from the same line, so the difference is what Express Receive
        // added.
        const int before = line.GetReceivedCopies() ? line.GetReceivedCopies()->GetCount() : 0;
        SelectRow(*form, 0);
        form->ExpressBtnClick();
        const int after = line.GetReceivedCopies() ? line.GetReceivedCopies()->GetCount() : 0;
        EXPECT_EQ(after - before, c.Added) << c.Number;
        if (c.Added) {
            // The new entry is expected at the end of the list, hence the index after - 1.
            const TXarReceivedCopyRec& added = line.GetReceivedCopies()->GetCopy(after - 1);
            EXPECT_EQ(added.Quantity, c.Quantity) << c.Number;
            EXPECT_EQ(added.StatusId, 1) << c.Number;  // the default receipt status
            EXPECT_EQ(added.ConditionId, 1) << c.Number;
            EXPECT_TRUE(added.IsNew) << c.Number;
            // Once something was added, the plain OK button is gone, as the changes now have to be
            // saved or given up.
            EXPECT_FALSE(form->OKBtn->GetVisible()) << c.Number;
        }
        // Checked in each round, so a message that never came is reported with its own case and
        // cannot answer the next one.
        Responder().VerifyAndClear();
        // Request finds the window by class name, so this one must be gone before the next order
        // opens. The reference to its line is invalid from here on.
        CloseAll();
    }
}

TEST_F(ReceiptsWindowLoopbackTest, AnExpressReceiptSavedIsReadBackWithItsDistribution)
{
    LogIn("rita", "received");  // distribution mode 1
    TAcqzReceiptsForm* form = Request(kReceivingNumber, TAcqzReceiptsRequestForm::kAddUpdate);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DistributionMode, 1);
    SelectRow(*form, 0);
    form->ExpressBtnClick();
    const TXarReceiptGroupDistList* groups = form->GetReceipt()->GetLineItems().GetItem(0).GetDistribution();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->GetCount(), 2);
    EXPECT_EQ(groups->GetDist(0).DistributedQuantity, 3);
    EXPECT_EQ(groups->GetDist(1).DistributedQuantity, 2);
    // Set explicitly because the choice is kept from one window to the next; another choice would
    // open a further window after the save.
    form->ExitRadioButton->SetChecked(true);
    // The message is modal, so its answer has to be ready before Save is clicked.
    Responder().ExpectMessage(mrOk, kUpdated);
    ui::testing::Click(form->SaveBtn);
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsForm"), nullptr);
    EXPECT_FALSE(Locked(kReceivingOrder));
    // Nothing asked to be printed: nothing went to the printers.
    EXPECT_TRUE(peers_.Printer->Prints.empty());

    const auto saved = ReadBack(kReceivingOrder);
    ASSERT_NE(saved, nullptr);
    const TXarReceiptLineItemRec& first = saved->GetLineItems().GetItem(0);
    EXPECT_EQ(first.GetQuantityReceived(), 5);
    ASSERT_NE(first.GetDistribution(), nullptr);
    EXPECT_EQ(first.GetDistribution()->GetDist(0).DistributedQuantity, 3);
    EXPECT_EQ(first.GetDistribution()->GetDist(1).DistributedQuantity, 2);
    // The second line was not selected, so it must come back with nothing received.
    EXPECT_EQ(saved->GetLineItems().GetItem(1).GetQuantityReceived(), 0);
}

// Uses the second line, which has received nothing yet, so the entry added by Express Receive is
// copy 0. The print request is set directly on that copy instead of through the line window.
TEST_F(ReceiptsWindowLoopbackTest, APrintRequestGoesToThePrintersAfterTheSaveOnly)
{
    TAcqzReceiptsForm* form = Request(kReceivingNumber, TAcqzReceiptsRequestForm::kAddUpdate);
    ASSERT_NE(form, nullptr);
    SelectRow(*form, 1);
    form->ExpressBtnClick();
    TXarReceivedCopyRec& copy = form->GetReceipt()->GetLineItems().GetItem(1).GetReceivedCopies()->GetCopy(0);
    copy.PrintReceipt = true;
    copy.PrintFile = "receipt.utf";
    // Asking for a print must not print by itself; the receipt goes out after the server has
    // accepted the save.
    EXPECT_TRUE(peers_.Printer->Prints.empty());
    form->ExitRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, kUpdated);
    form->SaveBtnClick();
    ui::testing::ProcessEvents();
    ASSERT_EQ(peers_.Printer->Prints.size(), 1u);
    EXPECT_EQ(peers_.Printer->Prints[0].POId, kReceivingOrder);
    EXPECT_FALSE(peers_.Printer->Prints[0].PrintAll);
    EXPECT_EQ(peers_.Printer->Prints[0].PrintRequests, 1);
}

// Two roads to the same output: the button in an open receipts window, and the request window in
// print mode, which passes the receipt on without opening a receipts window.
TEST_F(ReceiptsWindowLoopbackTest, PrintAllAndThePrintModePrintEveryReceipt)
{
    TAcqzReceiptsForm* form = Request("D-04", TAcqzReceiptsRequestForm::kView);
    ASSERT_NE(form, nullptr);
    ui::testing::Click(form->PrintAllButton);
    // Called directly and not through Request, since print mode opens no receipts window and the
    // one for D-04 is still there to be found.
    TAcqzReceiptsRequestForm::OpenByPOId(&session_->Connection(), "D-05", TAcqzReceiptsRequestForm::kPrint, -1);
    ui::testing::ProcessEvents();
    ASSERT_EQ(peers_.Printer->Prints.size(), 2u);
    EXPECT_EQ(peers_.Printer->Prints[0].POId, 5004);
    EXPECT_TRUE(peers_.Printer->Prints[0].PrintAll);
    EXPECT_EQ(peers_.Printer->Prints[1].POId, 5005);
    EXPECT_TRUE(peers_.Printer->Prints[1].PrintAll);
    // The hidden request window must also close after printing.
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsRequestForm"), nullptr);
}

// Makes the server refuse a save by changing the status of the account that the order's lines
// charge. The receipts window has to stay as it was, in update mode and with the lock, so that the
// receipt is not lost.
TEST_F(ReceiptsWindowLoopbackTest, ARefusedSaveListsTheAccountsAndStaysOpenForUpdate)
{
    constexpr int64_t kBooks = 2;  // the account the order's lines charge
    // Each row is a copy, so the new status takes effect only through SaveAccount.
    for (server::TAccountRow row : server::AccountRows(server_->Catalogue()))
        if (row.Id == kBooks) {
            row.Status = 0;
            server::SaveAccount(server_->Catalogue(), row);
        }
    TAcqzReceiptsForm* form = Request(kReceivingNumber, TAcqzReceiptsRequestForm::kAddUpdate);
    ASSERT_NE(form, nullptr);
    SelectRow(*form, 0);
    form->ExpressBtnClick();
    std::vector<std::string> listed;
    // The messages are copied out while the window exists, and the modal result then ends it.
    // Without that result the save would go on waiting for the window to close.
    Responder().ExpectForm("TAcqMsgDispForm", [&listed](ui::TForm& window) {
        if (auto* messages = dynamic_cast<TMsgDispForm*>(&window)) listed = messages->GetMessages();
        window.SetModalResult(mrOk);
    });
    form->SaveBtnClick();
    ui::testing::ProcessEvents();
    EXPECT_FALSE(listed.empty());
    // Comparing the pointer shows that this is the same window, not a new one opened after the
    // refusal.
    ASSERT_EQ(FindFormByClass("TAcqzReceiptsForm"), form);
    EXPECT_EQ(form->Mode, TAcqzReceiptsForm::kAddUpdate);
    EXPECT_TRUE(Locked(kReceivingOrder));
    // Closing the window is refused and releases instead.
    form->Close();
    ui::testing::ProcessEvents();
    EXPECT_FALSE(Locked(kReceivingOrder));
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsForm"), nullptr);
}

// Closing a viewed receipt follows "When Closing...": the request window
// again in view mode, or the order offered for invoicing in the invoice
// request window.
TEST_F(ReceiptsWindowLoopbackTest, ClosingAViewedReceiptFollowsTheChoice)
{
    // First round: Repeat is chosen and the window left with Cancel. The new request window must
    // carry on in view mode, as the receipt was viewed and not updated.
    TAcqzReceiptsForm* form = Request(kReceivingNumber, TAcqzReceiptsRequestForm::kView);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->SavingRadioGroup->GetCaption(), "When Closing...");
    form->RepeatRadioButton->SetChecked(true);
    ui::testing::Click(form->CancelBtn);
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsForm"), nullptr);
    auto* again = dynamic_cast<TAcqzReceiptsRequestForm*>(FindFormByClass("TAcqzReceiptsRequestForm"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Mode, TAcqzReceiptsRequestForm::kView);
    // Closed by hand, so that the second round starts without a request window left over from the
    // first.
    again->Close();
    ui::testing::ProcessEvents();

    form = Request(kReceivingNumber, TAcqzReceiptsRequestForm::kView);
    ASSERT_NE(form, nullptr);
    // The choice was kept for the next window.
    EXPECT_TRUE(form->RepeatRadioButton->GetChecked());
    // Second round: the window is left with OK this time, which must follow the choice just as
    // Cancel did.
    form->InvoiceRadioButton->SetChecked(true);
    ui::testing::Click(form->OKBtn);
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindFormByClass("TAcqzReceiptsForm"), nullptr);
    auto* invoices = dynamic_cast<TAcqzInvoiceRequestForm*>(FindFormByClass("TAcqzInvoiceRequestForm"));
    ASSERT_NE(invoices, nullptr);
    EXPECT_EQ(invoices->Mode, TAcqzInvoiceRequestForm::kView);
    // The invoice request window must arrive with the order already filled in, so the user need
    // not enter its number again.
    ASSERT_NE(invoices->GetPreselectedPO(), nullptr);
    EXPECT_EQ(invoices->GetPreselectedPO()->POId, kReceivingOrder);
}

}  // namespace
}  // namespace halvex
