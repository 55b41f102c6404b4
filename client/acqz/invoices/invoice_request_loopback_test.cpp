// The invoice request window over the real connection to the stand-in's
// invoice desk: the number and order-id limits, the two invoices of one
// number through the chooser with only the chosen one locked, a monograph
// order refused by issue, a freight invoice going to the list's vendor, and
// the vendor handed on by its id when two vendors share a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/invoices/invoice_by_id_form.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/invoices/invoice_requests.h"
#include "client/acqz/invoices/invoice_window_opener_test_support.h"
#include "client/acqz/vendors.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex {
namespace {

using ui::mrOk;

// Fixture that runs the request window against a real server and session, but catches the
// hand-over: opener_ records the requests meant for the invoice window. A test usually logs in,
// opens a window in one mode, picks a vendor, clicks Request, then checks the recorded request,
// the window's visibility and the server's locks.
class InvoiceRequestLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The response, invoice and vendor classes are registered before a session sends its first
        // request. Unlock casts its reply to one of them, and the tests read typed invoices and
        // vendor records out of the recorded requests.
        RegisterAcquisitionsAddResponse();
        RegisterInvoiceRecordClasses();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    // The order follows who uses whom: the form holds a pointer to the session's connection, and
    // the sessions talk to the server's port. So the form closes first, then the sessions go, then
    // the server. session_ only points into sessions_, so it is cleared along with the map.
    void TearDown() override
    {
        CloseForm();
        session_ = nullptr;
        sessions_.clear();
        server_.reset();
        TUiTest::TearDown();
    }
    // The user's session, opened on first use and kept to the end.
    void LogIn(const std::string& user)
    {
        // The open form still points at the connection of the session that was current, so it is
        // closed before session_ changes.
        CloseForm();
        // operator[] makes an empty slot for a new user, and the reference lets the line below
        // fill it. A later login of the same user finds the slot filled and gets the same session
        // back, so locks taken earlier still belong to it; the test with two sessions relies on
        // this.
        auto& session = sessions_[user];
        static const std::map<std::string, std::string> passwords = {
            {"alice", "secret"}, {"bob", "builder"}, {"dora", "reasons"}};
        // at() throws for a user outside the table above, so a new test user needs an entry there
        // as well as an account on the server.
        if (!session) session = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, passwords.at(user));
        session_ = session.get();
        ASSERT_TRUE(session_->IsInitialized());
    }
    // What the invoice window sends when it closes without saving.
    void Unlock(TXarRecAcqzInvoice& invoice)
    {
        // The request goes out on the current session, so the holder of the lock must be the one
        // logged in. Tests also call this after a plain view, where no lock was taken, and still
        // expect the reply to report success.
        TXarAcqzModifyInvoiceRequest request(&session_->Connection());
        request.SetInvoice(invoice);
        request.SetAction(kModifyInvoiceUnlock);
        auto reply = session_->Connection().SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        ASSERT_NE(added, nullptr);
        EXPECT_TRUE(added->Succeeded());
    }
    // A request window of that mode, laid out and shown as the module opens it.
    TAcqzInvoiceRequestForm& Open(int mode)
    {
        CloseForm();
        // The application is passed as owner and form_ is a plain pointer, so the fixture does not
        // delete the form itself.
        form_ = new TAcqzInvoiceRequestForm(&ui::Application());
        form_->SetConnection(&session_->Connection());
        // The mode is set before PrepareLayout because the layout depends on it: the order id
        // field shows only in add mode, and the vendor list has its "none" entry only in the other
        // modes.
        form_->Mode = mode;
        form_->PrepareLayout();
        form_->Show();
        return *form_;
    }
    void CloseForm()
    {
        // A form that handed its invoice on has already hidden itself, so Close is called only on
        // one still visible. The pointer is dropped before the pending events run, and no test
        // should use form_ after that until Open sets it again.
        if (form_ && form_->GetVisible()) form_->Close();
        form_ = nullptr;
        ui::testing::ProcessEvents();
    }
    void ChooseVendor(int32_t id)
    {
        // The row is looked up by the vendor id attached to it, not by its text, so two vendors
        // with the same name can be told apart. The constant kNoSelectionVendorId picks the "none"
        // row, which add mode does not list.
        const int index = form_->VendorCombo->GetItems().IndexOfObject(IdObject(id));
        ASSERT_GE(index, 0) << "vendor " << id << " not listed";
        form_->VendorCombo->SetItemIndex(index);
    }
    void Request(const std::string& number, const std::string& poId = "")
    {
        // Both fields are written on every call, so with the default argument an order id left
        // from before is cleared. The click handler is called directly, and its outcome can be
        // checked as soon as this returns. Expected messages and dialogs must therefore be
        // announced to Responder() beforehand.
        form_->InvoiceIDEdit->SetText(number);
        form_->POIdEdit->SetText(poId);
        form_->RequestBtnClick();
    }
    // Asks the server's own lock table rather than a session, so the answer is the same whichever
    // user holds the invoice.
    bool Locked(int64_t id) { return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Invoice, id); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::map<std::string, std::unique_ptr<opac_test::TOPACSession>> sessions_;
    opac_test::TOPACSession* session_ = nullptr;
    TAcqzInvoiceRequestForm* form_ = nullptr;
    // Keeps its recorded requests for the whole test, across logins and reopened windows. Loops
    // therefore clear Requests before each round; otherwise a size check of 1 would count earlier
    // hand-overs too.
    invoice_test::TRecordingInvoiceWindowOpener opener_;
};

// Repeats the whole piece, not single bytes: a two-byte character repeated 35 times gives 70 bytes
// but 35 characters. A count of zero or less gives an empty string.
std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST_F(InvoiceRequestLoopbackTest, TheNumberIsCountedInCharactersAndTheOrderIdInCharactersToo)
{
    const std::string tooLong = "Invoice name must be less than 35 characters in length.";
    const std::string poTooLong = "Order ID must be less than 9 integers in length.";
    const struct {
        const char* Name;
        std::string Number;
        std::string POId;
        std::string Refusal;  // empty: taken
    } cases[] = {
        {"35 characters of two bytes each", Repeated("\xC3\xA9", 35), "", ""},
        {"36 characters", Repeated("\xC3\xA9", 36), "", tooLong},
        {"36 ASCII characters", Repeated("N", 36), "", tooLong},
        {"an order id of 8 characters", "INV-NEW-1", "12345678", ""},
        {"an order id of 9 characters", "INV-NEW-1", "123456789", poTooLong},
        {"a blank number", "   ", "", "Please enter an invoice number."},
    };
    for (const char* user : {"alice", "bob", "dora"}) {
        LogIn(user);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(user) + ": " + c.Name);
            Open(TAcqzInvoiceRequestForm::kAdd);
            opener_.Requests.clear();
            if (!c.Refusal.empty()) {
                // Three outcomes are told apart here: a refusal is an information message, an
                // order that is not found is an error message, and a plain accepted number shows
                // no message at all.
                Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, c.Refusal);
            } else if (!c.POId.empty()) {
                // Taken: the order is asked for and is not there.
                Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "TAcqzInvoiceRequestFormNoRecord");
            }
            Request(c.Number, c.POId);
            Responder().VerifyAndClear();
            // A row hands on only when it has neither a refusal nor an order id, which here is the
            // first row alone. The 8-character order id passes the length check, but the order is
            // not found, so the window stays open and nothing is recorded.
            const bool opened = c.Refusal.empty() && c.POId.empty();
            ASSERT_EQ(opener_.Requests.size(), opened ? 1u : 0u);
            EXPECT_EQ(form_->GetVisible(), !opened);
            if (opened) {
                EXPECT_EQ(opener_.Requests[0].Mode, 0);
                EXPECT_EQ(opener_.Requests[0].InvoiceNumber, c.Number);
                EXPECT_EQ(opener_.Requests[0].Invoice, nullptr);
            }
        }
    }
}

// Update by the number alone: both vendors' INQ-8001 come to the chooser
// unlocked, and only the chosen one is fetched again with the lock.
TEST_F(InvoiceRequestLoopbackTest, TwoInvoicesOfOneNumberGoThroughTheChooserAndOnlyTheChosenIsLocked)
{
    for (const char* user : {"alice", "bob", "dora"}) {
        SCOPED_TRACE(user);
        LogIn(user);
        Open(TAcqzInvoiceRequestForm::kUpdate);
        opener_.Requests.clear();
        // Choosing the "none" row leaves the vendor out of the search, so that both invoices
        // numbered INQ-8001 answer it.
        ChooseVendor(kNoSelectionVendorId);
        std::vector<std::string> rows;
        // The callback runs while Request is still inside the click, with the chooser open. That
        // makes it the one place to see the state between the search and the choice; rows is
        // filled here and compared afterwards.
        Responder().ExpectForm("TInvoiceByIDForm", [&](ui::TForm& form) {
            auto& chooser = dynamic_cast<TInvoiceByIDForm&>(form);
            // rfind with position 0 tests for a prefix, so any text after the invoice number in
            // the caption does not matter.
            EXPECT_EQ(chooser.GetCaption().rfind("Invoice By ID -  - INQ-8001", 0), 0u) << chooser.GetCaption();
            // Nothing is held while the user chooses.
            EXPECT_FALSE(Locked(41));
            EXPECT_FALSE(Locked(42));
            ui::TStringTree& tree = *chooser.InvoiceSearchRecordTree;
            ASSERT_EQ(tree.GetRootNodeCount(), 2);
            for (int row = 0; row < 2; ++row) rows.push_back(chooser.CellText(row, 1) + " " + chooser.CellText(row, 3));
            EXPECT_EQ(chooser.CellText(0, 0), "Demo Books Trading");
            EXPECT_EQ(chooser.CellText(1, 0), "Quayside Books");
            // Picks the second row, Quayside Books. The checks after the dialog then expect vendor
            // 171 and a lock on invoice 42, while 41 stays free.
            tree.SetFocusedNode(tree.GetRoot(1));
            chooser.OKButton->Click();
        });
        Request("INQ-8001");
        Responder().VerifyAndClear();
        EXPECT_EQ(rows, (std::vector<std::string>{"1 USD", "1 USD"}));
        ASSERT_EQ(opener_.Requests.size(), 1u);
        TInvoiceWindowRequest& opened = opener_.Requests[0];
        EXPECT_EQ(opened.Mode, TAcqzInvoiceRequestForm::kUpdate);
        ASSERT_NE(opened.Invoice, nullptr);
        EXPECT_EQ(opened.Invoice->VendorId, 171);
        EXPECT_EQ(opened.VendorId, 171);
        ASSERT_NE(opened.VendorRecord, nullptr);
        EXPECT_EQ(opened.VendorRecord->GetVendorId(), 171);
        EXPECT_FALSE(Locked(41));
        EXPECT_TRUE(Locked(42));
        // Gives the lock back so that the next user in the loop can find both invoices free and
        // take 42 again.
        Unlock(*opened.Invoice);
        EXPECT_FALSE(Locked(42));
    }
}

TEST_F(InvoiceRequestLoopbackTest, ViewNeverLocksAndAVendorFromTheListOpensItsInvoiceDirectly)
{
    LogIn("alice");
    const struct {
        int Mode;
        int32_t Vendor;
        bool Locks;
    } cases[] = {
        {TAcqzInvoiceRequestForm::kView, 170, false},
        {TAcqzInvoiceRequestForm::kUpdate, 170, true},
        {TAcqzInvoiceRequestForm::kDelete, 171, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " vendor " << c.Vendor);
        Open(c.Mode);
        opener_.Requests.clear();
        ChooseVendor(c.Vendor);
        Request("INQ-8001");
        Responder().VerifyAndClear();
        ASSERT_EQ(opener_.Requests.size(), 1u);
        ASSERT_NE(opener_.Requests[0].Invoice, nullptr);
        EXPECT_EQ(opener_.Requests[0].Invoice->VendorId, c.Vendor);
        EXPECT_EQ(opener_.Requests[0].Mode, c.Mode);
        // The number exists twice: as invoice 41 for vendor 170 and as 42 for vendor 171. The
        // chosen vendor's invoice is locked exactly when the mode changes it, and the other
        // vendor's invoice must stay free in every case.
        EXPECT_EQ(Locked(c.Vendor == 170 ? 41 : 42), c.Locks);
        EXPECT_FALSE(Locked(c.Vendor == 170 ? 42 : 41));
        // Frees the invoice before the next case. After the update of 41, for example, the delete
        // case expects 41 to be unlocked while it holds 42.
        Unlock(*opener_.Requests[0].Invoice);
    }
    // One hit by the number alone in view mode: opened, nothing locked.
    Open(TAcqzInvoiceRequestForm::kView);
    opener_.Requests.clear();
    ChooseVendor(kNoSelectionVendorId);
    Request("INV-7001");
    ASSERT_EQ(opener_.Requests.size(), 1u);
    ASSERT_NE(opener_.Requests[0].Invoice, nullptr);
    EXPECT_EQ(opener_.Requests[0].Invoice->InvoiceNumber, "INV-7001");
    EXPECT_FALSE(Locked(1));
    // And none at all.
    Open(TAcqzInvoiceRequestForm::kView);
    ChooseVendor(kNoSelectionVendorId);
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "No records were found");
    Request("INQ-0000");
    Responder().VerifyAndClear();
}

TEST_F(InvoiceRequestLoopbackTest, AddModeListsNoNoneAndTheOtherModesDo)
{
    LogIn("alice");
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        Open(mode);
        // IndexOfObject gives a negative index when the row is missing, so this is true only if
        // the "none" entry is listed.
        const bool listed = form_->VendorCombo->GetItems().IndexOfObject(IdObject(kNoSelectionVendorId)) >= 0;
        EXPECT_EQ(listed, mode != 0);
        EXPECT_EQ(form_->POIdEdit->GetVisible(), mode == 0);
    }
}

TEST_F(InvoiceRequestLoopbackTest, AMonographOrderIsRefusedByIssue)
{
    LogIn("alice");
    Open(TAcqzInvoiceRequestForm::kAdd);
    // Set after Open has already laid the window out, so the refusal has to come from what the
    // click reads, not from the layout.
    form_->ByIssue = true;
    opener_.Requests.clear();
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "Only serial orders can be invoiced by issue.");
    Request("INV-ISSUE-1", "5001");
    Responder().VerifyAndClear();
    EXPECT_TRUE(opener_.Requests.empty());
    EXPECT_TRUE(form_->GetVisible());
}

// A new invoice for a typed order: the order's vendor; for freight, the
// vendor chosen in the list, however the order names its own.
TEST_F(InvoiceRequestLoopbackTest, AnOrderGivesItsVendorAndAFreightInvoiceTakesTheListsVendor)
{
    const struct {
        const char* User;
        int32_t InvoiceType;
        int32_t ListVendor;
        int32_t Expected;
    } cases[] = {
        {"alice", 0, 1, 101},
        {"bob", 1, 1, 1},
        {"dora", 1, 170, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.User << " type " << c.InvoiceType);
        LogIn(c.User);
        Open(TAcqzInvoiceRequestForm::kAdd);
        form_->InvoiceType = c.InvoiceType;
        opener_.Requests.clear();
        ChooseVendor(c.ListVendor);
        Request("INV-NEW-2", "5001");
        Responder().VerifyAndClear();
        ASSERT_EQ(opener_.Requests.size(), 1u);
        TInvoiceWindowRequest& opened = opener_.Requests[0];
        EXPECT_EQ(opened.Mode, 0);
        EXPECT_EQ(opened.OpenContext, 2);
        EXPECT_EQ(opened.InvoiceType, c.InvoiceType);
        EXPECT_EQ(opened.InvoiceNumber, "INV-NEW-2");
        ASSERT_NE(opened.PO, nullptr);
        EXPECT_EQ(opened.PO->POId, 5001);
        // For freight the vendor is replaced in the order that is handed on as well as in the
        // request. The order, the request and the vendor record must all agree.
        EXPECT_EQ(opened.PO->VendorId, c.Expected);
        EXPECT_EQ(opened.VendorId, c.Expected);
        ASSERT_NE(opened.VendorRecord, nullptr);
        EXPECT_EQ(opened.VendorRecord->GetVendorId(), c.Expected);
        // Freight takes the vendor's invoice currency, else the program's default.
        if (c.InvoiceType == 0) { EXPECT_EQ(opened.CurrencyCode, opened.PO->GetCurrencyCode()); }
    }
}

// Two vendors named "Demo Books Ltd" (a second one saved under 101's name
// beside the demo's): the one picked in the list goes on.
TEST_F(InvoiceRequestLoopbackTest, TheVendorGoesOnByItsIdNotItsName)
{
    (void)server::VendorRows(server_->Catalogue());  // the table with the demo's vendors
    // The second vendor of that name is written before the window is opened, so the list it loads
    // already holds both.
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        server::WriteVendorRow(db, {172, 1, "Demo Books Ltd", "DEMO BOOKS", true, false, false, false});
    });
    LogIn("alice");
    // Both ids are tried because a lookup by name would give the same vendor each time and so fail
    // for at least one of them.
    for (const int32_t vendor : {172, 101}) {
        SCOPED_TRACE(vendor);
        Open(TAcqzInvoiceRequestForm::kAdd);
        opener_.Requests.clear();
        ChooseVendor(vendor);
        Request("INV-NEW-3");
        ASSERT_EQ(opener_.Requests.size(), 1u);
        EXPECT_EQ(opener_.Requests[0].VendorLabel, "Demo Books Ltd");
        EXPECT_EQ(opener_.Requests[0].VendorId, vendor);
        ASSERT_NE(opener_.Requests[0].VendorRecord, nullptr);
        EXPECT_EQ(opener_.Requests[0].VendorRecord->GetVendorId(), vendor);
    }
}

// An invoice another session holds: its diagnostic goes to the messages
// window and nothing opens.
TEST_F(InvoiceRequestLoopbackTest, AnInvoiceHeldByAnotherSessionIsNotOpenedForAChange)
{
    LogIn("bob");
    Open(TAcqzInvoiceRequestForm::kUpdate);
    ChooseVendor(170);
    Request("INQ-8001");
    ASSERT_EQ(opener_.Requests.size(), 1u);
    ASSERT_TRUE(Locked(41));
    // Takes ownership of bob's invoice out of the recorded request. Without the move, the clear
    // below would destroy it, and the final Unlock would have nothing to send.
    TPartialPtr<TXarRecAcqzInvoice> held = std::move(opener_.Requests[0].Invoice);
    opener_.Requests.clear();

    // Closes bob's form but keeps his session in sessions_, so his lock on 41 stands while alice
    // asks for the same invoice.
    LogIn("alice");
    Open(TAcqzInvoiceRequestForm::kUpdate);
    ChooseVendor(170);
    Request("INQ-8001");
    // No message was announced for this request: the diagnostic is expected in the messages
    // window, looked up below, and not in a message box.
    Responder().VerifyAndClear();
    EXPECT_TRUE(opener_.Requests.empty());
    EXPECT_TRUE(form_->GetVisible());
    auto* messages = dynamic_cast<TMsgDispForm*>(FindOpenWindow("TMsgDispForm"));
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->GetVisible());
    messages->Close();
    // Viewing needs no lock.
    Open(TAcqzInvoiceRequestForm::kView);
    ChooseVendor(170);
    Request("INQ-8001");
    ASSERT_EQ(opener_.Requests.size(), 1u);

    // Unlock sends on the current session, so bob has to be current again before his lock can be
    // released.
    LogIn("bob");
    Unlock(*held);
    EXPECT_FALSE(Locked(41));
}

// The receipts window hands an order over: in add mode the window offers
// Add or Update for it, in view mode it shows the vendor in place of the list.
TEST_F(InvoiceRequestLoopbackTest, AnOrderHandedOverChangesTheLayout)
{
    LogIn("alice");
    for (const int mode : {TAcqzInvoiceRequestForm::kAdd, TAcqzInvoiceRequestForm::kView}) {
        SCOPED_TRACE(mode);
        Open(mode);
        TAPISearchPtr search =
            TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(session_->Connection()), -1, "5001");
        search->Execute();
        // The record found belongs to the search, which ends with this round of the loop. The form
        // is therefore given its own copy through CreateCopy.
        auto* po = dynamic_cast<TXarAcqzPOForInvoice*>(search->FindRecord(1));
        ASSERT_NE(po, nullptr);
        // Called on a window that is already laid out and shown, so it has to rearrange the
        // controls itself: the vendor name replaces the list, and in add mode the order id field
        // goes away.
        form_->SetPOForInvoice("Demo Books Ltd", TXarAcqzPOForInvoice::CreateCopy(po));
        EXPECT_EQ(form_->OpenContext, 1);
        EXPECT_TRUE(form_->VendorEdit->GetVisible());
        EXPECT_EQ(form_->VendorEdit->GetText(), "Demo Books Ltd");
        EXPECT_FALSE(form_->VendorCombo->GetVisible());
        EXPECT_EQ(form_->NextModeRadioGroup->GetVisible(), mode == TAcqzInvoiceRequestForm::kAdd);
        EXPECT_EQ(form_->GetCaption().rfind(mode == 0 ? "Add/Update Invoice" : "View Invoice", 0), 0u)
            << form_->GetCaption();
        if (mode == TAcqzInvoiceRequestForm::kAdd) {
            EXPECT_FALSE(form_->POIdEdit->GetVisible());
            // Line 2 has three copies invoiced of three ordered.
            const TXarAcqzPOLineForInvoiceList& lines = *form_->GetPreselectedPO()->Lines;
            for (int i = 0; i < lines.GetCount(); ++i)
                EXPECT_EQ(lines.GetLine(i).QuantityToInvoice,
                          std::max(0, lines.GetLine(i).OrderedQuantity - lines.GetLine(i).InvoicedQuantity));
            // Add and Update are offered; Update asks for the invoice to change it.
            form_->NextModeRadioGroup->SetItemIndex(1);
            // The radio row is not the mode number: row 1 stands for kUpdate, which is 2.
            EXPECT_EQ(form_->Mode, TAcqzInvoiceRequestForm::kUpdate);
        }
        opener_.Requests.clear();
        form_->InvoiceIDEdit->SetText("INV-7001");
        form_->RequestBtnClick();
        ASSERT_EQ(opener_.Requests.size(), 1u);
        ASSERT_NE(opener_.Requests[0].Invoice, nullptr);
        EXPECT_EQ(opener_.Requests[0].Invoice->InvoiceNumber, "INV-7001");
        EXPECT_EQ(opener_.Requests[0].VendorId, 101);
        // The round that began in add mode was switched to update above, so it takes the lock; the
        // view round must not.
        EXPECT_EQ(Locked(1), mode == TAcqzInvoiceRequestForm::kAdd);
        // Needed between the rounds: the view round expects invoice 1 to be free, which it would
        // not be if the update's lock were still held.
        Unlock(*opener_.Requests[0].Invoice);
    }
}

// The order window asks for its order: nothing opens until the user gives
// the invoice number; the invoice then starts from that order.
TEST_F(InvoiceRequestLoopbackTest, AnOrderAskedForByACallerWaitsForTheNumber)
{
    LogIn("alice");
    Open(TAcqzInvoiceRequestForm::kAdd);
    // The order is fetched and kept as the preselected one, but nothing is handed on yet. The
    // later click, with only a number filled in, sends the kept order along with its vendor 101
    // and the order id given here as the second argument.
    form_->RequestInvoicesForPO("5001", 5001);
    EXPECT_EQ(form_->OpenContext, 0);
    EXPECT_TRUE(opener_.Requests.empty());
    ASSERT_NE(form_->GetPreselectedPO(), nullptr);
    form_->InvoiceIDEdit->SetText("INV-FROM-PO");
    form_->RequestBtnClick();
    ASSERT_EQ(opener_.Requests.size(), 1u);
    EXPECT_EQ(opener_.Requests[0].OpenContext, 0);
    EXPECT_EQ(opener_.Requests[0].POIdForInvoice, 5001);
    ASSERT_NE(opener_.Requests[0].PO, nullptr);
    EXPECT_EQ(opener_.Requests[0].PO->POId, 5001);
    EXPECT_EQ(opener_.Requests[0].VendorId, 101);
}

// The chooser without a row: it says so and stays; Cancel chooses nothing.
TEST_F(InvoiceRequestLoopbackTest, TheChooserWantsARow)
{
    LogIn("alice");
    Open(TAcqzInvoiceRequestForm::kView);
    opener_.Requests.clear();
    ChooseVendor(kNoSelectionVendorId);
    Responder().ExpectForm("TInvoiceByIDForm", [&](ui::TForm& form) {
        auto& chooser = dynamic_cast<TInvoiceByIDForm&>(form);
        chooser.InvoiceSearchRecordTree->SetFocusedNode(nullptr);
        // Announced inside the callback because the message appears while the chooser is still
        // open, during the OK click below.
        Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, "An invoice must be selected.");
        chooser.OKButton->Click();
        // The refused OK leaves the chooser open with no choice made, which is why Cancel can
        // still be clicked. Cancel then ends the request without a hand-over, and the request
        // window stays.
        EXPECT_EQ(chooser.Chosen, nullptr);
        chooser.CancelButton->Click();
    });
    Request("INQ-8001");
    Responder().VerifyAndClear();
    EXPECT_TRUE(opener_.Requests.empty());
    EXPECT_TRUE(form_->GetVisible());
}

// The module's actions: the mode and marks of the request, the request
// window's own captions for the three kinds of new invoice; "Add Invoice
// Issue" closes an open request window first.
TEST_F(InvoiceRequestLoopbackTest, TheModulesRequestsSetModeMarksAndCaption)
{
    LogIn("alice");
    TAcqzInvoiceRequestForm::RegisterWindow();
    const struct {
        int Mode;
        const char* Mark;
        const char* Caption;
        bool Supplemental, ByIssue;
        int32_t InvoiceType;
    } cases[] = {
        {wmUpdate, nullptr, "Update Invoice Request", false, false, 0},
        {wmAdd, "supplemental", "Add Supplemental Invoice", true, false, 0},
        {wmAdd, "freight", "Add Freight Invoice", false, false, 1},
        {wmAdd, "issue", "Add Invoice Issue", false, true, 0},
    };
    ui::TForm* previous = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        TWindowRequest request;
        request.ClassName = "TAcqzInvoiceRequestForm";
        request.Pattern = 'M';
        request.Mode = c.Mode;
        if (!c.Mark) request.Caption = c.Caption;
        if (c.Mark) request.Marks = {c.Mark};
        request.Connection = &session_->Connection();
        // One request window open, the one before.
        if (c.ByIssue)
            while (ui::TForm* open = FindOpenWindow("TAcqzInvoiceRequestForm")) {
                // Stops as soon as the lookup returns the previous form, leaving it open on
                // purpose: closing it is the job of the issue request, which is checked after the
                // new window opens.
                if (open == previous) break;
                open->Close();
            }
        auto* form = dynamic_cast<TAcqzInvoiceRequestForm*>(OpenModuleWindow(request));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->GetCaption().rfind(c.Caption, 0), 0u) << form->GetCaption();
        EXPECT_EQ(form->Mode, c.Mode);
        EXPECT_EQ(form->Supplemental, c.Supplemental);
        EXPECT_EQ(form->ByIssue, c.ByIssue);
        EXPECT_EQ(form->InvoiceType, c.InvoiceType);
        EXPECT_EQ(form->GetActiveControl(), form->InvoiceIDEdit);
        if (c.ByIssue) { EXPECT_FALSE(previous->GetVisible()); }
        previous = form;
    }
    // One pass for each of the four cases; a pass that finds no open window does nothing, since
    // the issue request has already closed at least one.
    for (int i = 0; i < 4; ++i)
        if (ui::TForm* open = FindOpenWindow("TAcqzInvoiceRequestForm")) open->Close();
    // Clears the factory registered at the start of this test, so that the registration does not
    // carry over into later tests in the same process.
    RegisterWindowFactory("TAcqzInvoiceRequestForm", nullptr);
}

}  // namespace
}  // namespace halvex
