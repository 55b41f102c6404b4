// The voucher windows over the real connection to the stand-in's payment
// desk: a voucher paid straight from accounts (its fiscal years, the save
// checks, a currency change, a save fetched back and printed, Repeat), the
// voucher request window handing each voucher to its display, the voucher
// window's totals, invoice and credit views, deleting and the one release
// of the lock, and "Voucher Search".
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "client/organisation/reference_rows.h"
#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shared/acqz_notes_form.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vouchers/pay_without_invoices_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/acqz/vouchers/voucher_search_form.h"
#include "client/acqz/vouchers/voucher_views.h"
#include "client/acqz/vouchers/voucher_test_support.h"
#include "client/acqz/vouchers/voucher_windows.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/file_chooser.h"
#include "client/output/record_output.h"
#include "client/output/record_output_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/halvex_grid.h"
#include "components/multi_column_list_box.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "client/parameters/current_connection.h"
#include "utilities/date_time.h"
#include "client/organisation/reference_rows.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::TVirtualNode;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Gives null both when no window of that class name is open and when the open one is not a T, so a
// test must check the result before using it. The name and T are given separately and have to
// agree.
template <typename T>
T* OpenWindow(const char* className)
{
    return dynamic_cast<T*>(FindOpenWindow(className));
}

// Gives each test its own server, a session for alice, a recorder in place of real output and a
// currency controller. Tests drive the windows through their public controls and handlers, run the
// event queue so that closings and openings take effect, and then look windows up by class name. A
// second session, bob's, is opened when a test first asks about a lock.
class VoucherWindowsLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        // The order matters: the record and window classes are registered before a request can be
        // answered, and the server must be running before alice's session can use its port. If the
        // assertion on her session fails, SetUp returns there; gtest skips the test body but still
        // runs TearDown, which therefore has to cope with members not yet set.
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        RegisterVoucherWindows();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(alice_->IsInitialized());
        output_ = std::make_shared<output_test::TRecordingRecordOutput>();
        SetRecordOutput(output_);
        // Starts from the Exit choice, which any value but 1 means, so a closing window does not
        // open a new request unless the test picks Repeat itself.
        SaveChoice(0);
        controller_ = voucher_test::MakeCurrencies();
        // The shared controller is installed as a raw pointer while the fixture keeps ownership.
        // TearDown therefore installs null before controller_ is destroyed with the fixture.
        InstallSharedCurrencyController(controller_.get());
    }
    void TearDown() override
    {
        // Windows are closed first, while their connections still exist; then the registrations
        // and the shared controller are withdrawn; the sessions go last but one and the server
        // they talk to goes last. Resetting a session earlier would leave an open window with a
        // dangling connection.
        SetRecordOutput(nullptr);
        for (const char* name : {"TVoucherRequestForm", "TAcqzVoucherForm", "TAcqzVoucherWithoutInvoicesForm",
                                 "TAcqzPayWithoutInvoicesForm", "TPaymentRequestForm", "TVoucherSearchForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                // The loop repeats for the same name because several windows of one class may be
                // open. The events must run inside it: until they do, the closed window could be
                // found again and the loop would not move on.
                form->SetVisible(false);
                form->Close();
                ui::testing::ProcessEvents();
            }
        ui::testing::ProcessEvents();
        RemoveVoucherWindows();
        InstallSharedCurrencyController(nullptr);
        bob_.reset();
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return alice_->Connection(); }
    void SaveChoice(int value)
    {
        // The choice is stored under the connection's name and location, so it has to be written
        // with the values of alice's connection to reach the windows the tests open on it.
        TAcqzSaveOptions options(Connection().GetName(), Connection().GetCirculationParameters().GetLocation());
        options.SetPaymentSaveOption(value);
    }
    // Whether another session could take the voucher for deletion (and lets it go again).
    bool FreeForBob(const std::string& voucher)
    {
        // Bob's session is made at the first question and kept for later ones. The 3 passed to the
        // search makes it take the voucher's lock, where Exists passes 1 and just looks.
        if (!bob_) bob_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "bob", "builder");
        TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(bob_->Connection()), voucher, 3, kUseVoucherId);
        search->Execute();
        // False covers a failed search and a voucher that does not exist as well as one locked by
        // alice. A false answer proves a lock only where the test already knows that the voucher
        // is there.
        if (search->Failed() || search->GetResultCount() != 1) return false;
        auto* record = dynamic_cast<TXarRecAcqzVoucher*>(search->FindRecord(1));
        if (!record) return false;
        // A successful search has left the lock with bob, so it is handed back at once; otherwise
        // the question itself would block alice's later steps. The release names the record id
        // taken from the record found, not the visible voucher id such as V-8400.
        TXarAcqzAddVoucherRequest release(&bob_->Connection());
        release.SetAction(kVoucherRelease);
        release.SetVoucherId(record->GetVoucherRecordId());
        bob_->Connection().SendRequest(release);
        return true;
    }
    bool Exists(const std::string& voucher)
    {
        // Needs exactly one match. A search that fails, for instance over a lost connection, also
        // gives false, so a false answer means "not found" just as long as the server is up.
        TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(Connection()), voucher, 1, kUseVoucherId);
        search->Execute();
        return !search->Failed() && search->GetResultCount() == 1;
    }
    // "Create Voucher Request" for vendor 101 without invoices.
    TAcqzPayWithoutInvoicesForm* OpenPayWithoutInvoices()
    {
        // Goes the way a user does: the payment request is opened with false for invoices, vendor
        // 101 is picked by the id stored beside its name, and the request button hands over to the
        // registered window. Picking by id keeps the helper independent of how the vendor list is
        // sorted.
        TPaymentRequestForm* request = TPaymentRequestForm::OpenRequest(&Connection(), false);
        const int index = request->VendorCombo->GetItems().IndexOfObject(IdObject(101));
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // cannot stand in a function that returns a pointer.
        EXPECT_GE(index, 0);
        request->VendorCombo->SetItemIndex(index);
        request->RequestBtnClick();
        ui::testing::ProcessEvents();
        EXPECT_EQ(FindOpenWindow("TPaymentRequestForm"), nullptr);
        return OpenWindow<TAcqzPayWithoutInvoicesForm>("TAcqzPayWithoutInvoicesForm");
    }
    static void Amount(TAcqzPayWithoutInvoicesForm& form, int row, int64_t fixed)
    {
        // One amount edit serves all rows, so the row is selected before the value is set;
        // otherwise the amount would go to the row selected earlier. Row 0 is the title row, so
        // row 1 is account entry 0. The amount counts ten-thousandths: 123400 is 12.34.
        form.AccountHalvexGrid->SetRow(row);
        form.GridSelectedCell(row);
        form.AmountCurrencyEdit->SetValue(fixed);
        form.AmountCurrencyEditChange();
    }
    TVoucherRequestForm* Request(const std::string& voucher, int mode)
    {
        // When the voucher and its vendor are found, the request window has closed itself by the
        // time the events have run. The tests therefore ignore the returned pointer and look up
        // the display window by its class name.
        TVoucherRequestForm* form = TVoucherRequestForm::OpenRequest(&Connection(), mode);
        form->VoucherIDEdit->SetText(voucher);
        form->RequestBtnClick();
        ui::testing::ProcessEvents();
        return form;
    }

    // Members are destroyed in reverse order of declaration, so the sessions would go before the
    // server even without TearDown's explicit resets. Keep the server declared first.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
    std::unique_ptr<opac_test::TOPACSession> bob_;
    // Shared with the program's output hook, so that a test can still read the recorded calls
    // after the window that printed has closed.
    std::shared_ptr<output_test::TRecordingRecordOutput> output_;
    std::unique_ptr<TCurrencyController> controller_;
};

// ---- the voucher without invoices

TEST_F(VoucherWindowsLoopbackTest, TheVendorsCurrentYearIsOfferedElseTheFirst)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    // rfind with position 0 can match at the start alone, so this checks how the caption begins
    // and leaves open what follows it.
    EXPECT_EQ(form->GetCaption().rfind("Voucher Without Invoices", 0), 0u);
    // Institution 1's current year is 2026 (year 1), listed among 2026 and 2025.
    EXPECT_EQ(form->FiscalCombo->GetText(), "2026");
    ASSERT_EQ(form->GetVoucher()->GetAccountAmounts().GetCount(), 1);
    EXPECT_EQ(form->GetVoucher()->GetAccountAmounts().GetEntry(0).GetFiscalYearId(), 1);
    EXPECT_EQ(form->GetVoucher()->VendorId, 101);
    EXPECT_EQ(form->GetCurrentLocation(), Connection().GetCirculationParameters().GetLocation());
    EXPECT_EQ(form->PrintFileCombo->GetText(), "ENGprintvoucher.utf");
    form->SetVisible(false);
    form->Close();
    ui::testing::ProcessEvents();

    // Without a current year the first year listed is chosen.
    server::TAccountRow old;
    // Year 2 gets an account, so that there is something to pay from whichever of the two years
    // comes first in the list once none is current.
    old.Id = 40;
    old.FiscalYear = 2;
    old.Number = "OLD-25";
    old.Name = "Books 2025";
    old.Location = 10000;
    old.Allocation = 100000;
    server::SaveAccount(server_->Catalogue(), old);
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        sqlite3_exec(db, "UPDATE fiscal_years SET current = 0 WHERE institution = 1", nullptr, nullptr, nullptr);
    });
    // The session is opened after the change to the database, so the result cannot rest on fiscal
    // years that an earlier session has already read.
    opac_test::TOPACSession fresh(server_->Port(), "alice", "secret");
    ASSERT_TRUE(fresh.IsInitialized());
    // Made with new and not deleted here: the application owns the window, and it goes away
    // through Close and the events that follow. The connection has to be set before ShowVendor,
    // which searches over it.
    auto* again = new TAcqzPayWithoutInvoicesForm(&ui::Application());
    again->SetConnection(&fresh.Connection());
    ASSERT_TRUE(again->ShowVendor(101));
    EXPECT_EQ(again->FiscalCombo->GetItemIndex(), 0);
    // Compares with the id stored beside the first item and not with a fixed number, so the test
    // holds for either order of the years.
    EXPECT_EQ(again->GetVoucher()->GetAccountAmounts().GetEntry(0).GetFiscalYearId(),
              ObjectId(again->FiscalCombo->GetItems().GetObject(0)));
    // The window uses the connection of the local session, so it must be closed and its events run
    // before that session leaves scope.
    again->SetVisible(false);
    again->Close();
    ui::testing::ProcessEvents();
}

// Whose fiscal years and accounts are offered for vendor 3 of institution 2:
// a super user's are the vendor institution's open years; a user whose
// accounts go by location (rita, 10062 = 1) gets those of her location; any
// other user those of her own institution. With none: the window refuses.
TEST_F(VoucherWindowsLoopbackTest, TheFiscalYearsFollowTheUsersScope)
{
    // Rita is not among the users the other tests log on with, so she is added to the server
    // before the loop opens her session.
    server_->Catalogue().SetUser({"rita", server::test_passwords::kRita, false, "receiving"});
    const struct {
        const char* User;
        const char* Password;
        int32_t FiscalYear;
        std::vector<std::string> Accounts;
    } cases[] = {
        {"alice", "secret", 3, {"County Fund", "County Books"}},
        {"bob", "builder", 1,
         {"General Fund", "Books", "Fiction", "(Disabled) Old Stock", "Serials", "Acme Deposit", "Branch Fund"}},
        // Serials and Branch Fund are at 10001.
        {"rita", "received", 1, {"General Fund", "Books", "Fiction", "(Disabled) Old Stock", "Acme Deposit"}},
    };
    // Copies the captions in list order, so the comparisons below check the order of the accounts
    // as well as which ones are offered.
    const auto names = [](const ui::TStrings& items) {
        std::vector<std::string> all;
        for (int i = 0; i < items.GetCount(); ++i) all.push_back(items.Get(i));
        return all;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.User);
        opac_test::TOPACSession session(server_->Port(), c.User, c.Password);
        ASSERT_TRUE(session.IsInitialized());
        auto* form = new TAcqzPayWithoutInvoicesForm(&ui::Application());
        form->SetConnection(&session.Connection());
        ASSERT_TRUE(form->ShowVendor(3));
        EXPECT_EQ(names(form->FiscalCombo->GetItems()), std::vector<std::string>{"2026"});
        // Both institutions caption their year "2026", so the caption cannot tell them apart. The
        // id can: 3 is the vendor institution's year, offered to alice, and 1 belongs to
        // institution 1, offered to bob and rita.
        EXPECT_EQ(form->GetVoucher()->GetAccountAmounts().GetEntry(0).GetFiscalYearId(), c.FiscalYear);
        EXPECT_EQ(names(form->AccountCombo->GetItems()), c.Accounts);
        form->SetVisible(false);
        form->Close();
        ui::testing::ProcessEvents();
    }

    // The vendor institution's only open year closed: nothing to pay from.
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        sqlite3_exec(db, "UPDATE fiscal_years SET disabled = 1 WHERE institution = 2", nullptr, nullptr, nullptr);
    });
    opac_test::TOPACSession fresh(server_->Port(), "alice", "secret");
    ASSERT_TRUE(fresh.IsInitialized());
    auto* refused = new TAcqzPayWithoutInvoicesForm(&ui::Application());
    refused->SetConnection(&fresh.Connection());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "No accounts available at this institution");
    // ShowVendor reports the refusal by its false result and the window then goes away by itself,
    // without a Close from here. The pointer must not be used after the events have run.
    EXPECT_FALSE(refused->ShowVendor(3));
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzPayWithoutInvoicesForm"), nullptr);
}

// Three things can stop a save before it reaches the server: a missing id, an amount of 0 or less,
// and the same account twice in one year. They are tested in that order, and after each refusal
// the window must still be open with its data.
TEST_F(VoucherWindowsLoopbackTest, TheSaveChecksComeInTheirOrder)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        TMsgDlgType Type;
        std::string Refusal;
    };
    // The cases build on one another and cannot be reordered. Each Prepare cures the refusal
    // before it and leaves the next one: the first case has no id, the second adds the id but
    // keeps the amount at 0, the third fills in the amounts but has a repeated account.
    const TCase cases[] = {
        {"no voucher id", [] {}, TMsgDlgType::mtInformation, "Invalid voucher ID."},
        {"an amount of 0", [form] { form->VoucherEdit->SetText("V-8410"); }, TMsgDlgType::mtInformation,
         "At least one of the accounts has an amount of 0 or less."},
        {"one account twice in a year",
         [form] {
             // Row 1 gets 10.00 and the added row 5.00, so the amount check passes and the
             // duplicate check is reached. The account is left as it was on both rows, and that is
             // the duplicate.
             Amount(*form, 1, 100000);
             form->AddAccountBtnClick();
             Amount(*form, 2, 50000);
         },
         TMsgDlgType::mtError, "Cannot select duplicate accounts"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare();
        Responder().ExpectMessage(mrOk, c.Type, c.Refusal);
        form->SaveBtnClick();
        Responder().VerifyAndClear();
        EXPECT_EQ(OpenWindow<TAcqzPayWithoutInvoicesForm>("TAcqzPayWithoutInvoicesForm"), form);
    }
    EXPECT_FALSE(Exists("V-8410"));
    // The title row is no account; the only row cannot go.
    form->AccountHalvexGrid->SetRow(0);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must first select an account.");
    form->DeleteAccountBtnClick();
    Responder().VerifyAndClear();
    // Row 2 is the one added by the last case. Deleting it leaves a single entry, which sets up
    // the next refusal: a voucher must keep at least one account.
    form->AccountHalvexGrid->SetRow(2);
    form->DeleteAccountBtnClick();
    ASSERT_EQ(form->GetVoucher()->GetAccountAmounts().GetCount(), 1);
    form->AccountHalvexGrid->SetRow(1);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "There must be at least one account present.");
    form->DeleteAccountBtnClick();
    Responder().VerifyAndClear();
    // None of the refusals may have gone on to the printing that follows a successful save.
    EXPECT_TRUE(output_->Calls.empty());
}

TEST_F(VoucherWindowsLoopbackTest, ACurrencyChangeKeepsTheAmounts)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    Amount(*form, 1, 123400);
    EXPECT_EQ(form->TotalLabel->GetValue(), 123400);
    form->CurrencyCombo->SetCurrencyCode("EUR");
    form->CurrencyComboChange();
    // The reference is taken after the change, so it refers to the entry as the voucher holds it
    // now.
    const TXarAcqzAccountAmountRecord& entry = form->GetVoucher()->GetAccountAmounts().GetEntry(0);
    EXPECT_EQ(entry.GetAmountUnit().GetCurrencyCode(), "EUR");
    // Rescaling to four decimals makes the comparison independent of the scale in which the entry
    // keeps its amount: 12.34 gives 123400 either way.
    EXPECT_EQ(entry.GetAmount().Rescaled(4).Digits, 123400);
    EXPECT_EQ(form->TotalLabel->GetCurrencyCode(), "EUR");
    EXPECT_EQ(form->TotalLabel->GetValue(), 123400);
    EXPECT_EQ(form->AmountCurrencyEdit->GetCurrencyCode(), "EUR");
}

// Follows a voucher of two accounts from the window to the server and back: the save closes the
// window, prints without a further question and, with Repeat chosen, opens a new payment request.
// The voucher is then searched for afresh, so the last checks read what the server stored and not
// what the window held.
TEST_F(VoucherWindowsLoopbackTest, TwoAccountsAreSavedFetchedBackPrintedAndRepeatUnchecksTheBox)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    form->VoucherEdit->SetText("V-8411");
    Amount(*form, 1, 250000);
    form->AddAccountBtnClick();
    // The second row on Books (the second account of the year).
    form->AccountHalvexGrid->SetRow(2);
    form->GridSelectedCell(2);
    // The added row must be moved off the first account, since two rows on the same account in one
    // year are refused at saving.
    form->AccountCombo->SetItemIndex(1);
    form->AccountComboChange();
    Amount(*form, 2, 150000);
    EXPECT_EQ(form->TotalLabel->GetValue(), 400000);
    form->RepeatRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    form->SaveBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzPayWithoutInvoicesForm"), nullptr);
    // Comparing the whole list of kinds proves that there was exactly one output, and that it was
    // a print.
    ASSERT_EQ(output_->Kinds(), (std::vector<std::string>{"print"}));
    auto* data = dynamic_cast<TExportVoucherRecord*>(output_->Calls[0].Data.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTemplateName(), "ENGprintvoucher.utf");
    // Repeat: a new request, "Create From Available Invoices" unchecked.
    auto* next = OpenWindow<TPaymentRequestForm>("TPaymentRequestForm");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->FromInvoicesCheckBox->GetChecked());

    // The saved voucher pays the two accounts of 2026.
    TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(Connection()), "V-8411", 1, kUseVoucherId);
    search->Execute();
    auto* saved = dynamic_cast<TXarRecAcqzVoucher*>(search->FindRecord(1));
    ASSERT_NE(saved, nullptr);
    const TXarAcqzAccountAmounts* amounts = saved->GetPaymentRecord()->GetAccountAmounts();
    ASSERT_NE(amounts, nullptr);
    ASSERT_EQ(amounts->GetCount(), 2);
    EXPECT_EQ(amounts->GetEntry(0).GetFiscalYearId(), 1);
    EXPECT_NE(amounts->GetEntry(0).GetAccountId(), amounts->GetEntry(1).GetAccountId());
    // The stored total at two decimals: 25.00 and 15.00 make 40.00, thus 4000 here, where the
    // window's label shows the same sum as 400000 at four decimals.
    EXPECT_EQ(amounts->GetTotal().Rescaled(2).Digits, 4000);
}

// "Add Account" by its Alt key from the amount, then the new row's account
// and amount by keys straight after, as a fast typist or a busy machine
// gives them: the row is there before the keys, and each amount stays on its
// own row.
TEST_F(VoucherWindowsLoopbackTest, KeysRightAfterAddAccountsAltKeyGoToTheNewRow)
{
    using ui::testing::PressKey;
    using ui::testing::Type;
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    // These steps go through key presses instead of the handlers, and the test deliberately runs
    // no events between them. That is what shows that the row added by Alt+A exists before the
    // next key arrives.
    Type(form->AmountCurrencyEdit, "25");
    PressKey(form->AmountCurrencyEdit, 'A', ui::ssAlt);
    PressKey(form->AmountCurrencyEdit, ui::vk::Tab, ui::ssShift);
    ASSERT_EQ(form->GetActiveControl(), form->AccountCombo);
    // Down moves the new row to the next account. The two account ids are compared at the end, so
    // a key that went to the first row would be noticed.
    PressKey(form->AccountCombo, ui::vk::Down);
    PressKey(form->AccountCombo, ui::vk::Tab);
    ASSERT_EQ(form->GetActiveControl(), form->AmountCurrencyEdit);
    Type(form->AmountCurrencyEdit, "15");
    const TXarAcqzAccountAmounts& amounts = form->GetVoucher()->GetAccountAmounts();
    ASSERT_EQ(amounts.GetCount(), 2);
    // The first row must still hold 25.00 after 15.00 was typed for the second. If the edit were
    // still tied to row 1, the 15.00 would have replaced it.
    EXPECT_EQ(amounts.GetEntry(0).GetAmount().Rescaled(2).Digits, 2500);
    EXPECT_EQ(amounts.GetEntry(1).GetAmount().Rescaled(2).Digits, 1500);
    EXPECT_NE(amounts.GetEntry(0).GetAccountId(), amounts.GetEntry(1).GetAccountId());
    EXPECT_EQ(form->AccountHalvexGrid->GetRow(), 2);
    EXPECT_EQ(form->TotalLabel->GetValue(), 400000);
}

// The saved voucher cannot be fetched back (the desk files it under another
// id): the window says so and follows the saving choice without printing,
// instead of taking the answer for the vendor's and staying disabled.
TEST_F(VoucherWindowsLoopbackTest, AVoucherNotFetchedBackIsNotPrintedAndTheWindowCloses)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    // A voucher that is known to exist is found first, so the miss later in the test cannot be
    // blamed on the search by id.
    ASSERT_TRUE(Exists("V-8001"));
    // The trigger renames the voucher in the same insert that adds it. The server thus reports
    // success, but a search for V-8415 finds nothing. The WHEN clause limits it to this one id. A
    // failed assertion in the lambda leaves just the lambda, though the test is still marked as
    // failed.
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refile AFTER INSERT ON vouchers WHEN NEW.voucher = 'V-8415' BEGIN "
                               "UPDATE vouchers SET voucher = 'V-8415-refiled' WHERE id = NEW.id; END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    });
    form->VoucherEdit->SetText("V-8415");
    Amount(*form, 1, 10000);
    form->ExitRadioButton->SetChecked(true);
    // The empty search says so in the Messages window.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    form->SaveBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzPayWithoutInvoicesForm"), nullptr);
    EXPECT_EQ(FindOpenWindow("TPaymentRequestForm"), nullptr);
    EXPECT_TRUE(output_->Calls.empty());
    // The voucher was really added, under the other id; just its fetching back failed.
    EXPECT_TRUE(Exists("V-8415-refiled"));
}

// An id already in use is found out by the server, after the window's own checks have passed on an
// id and an amount of 1.00. The window clears the id and must be enabled again, so that the user
// can type another one and save without starting over.
TEST_F(VoucherWindowsLoopbackTest, AVoucherIdInUseIsClearedAndTheWindowStays)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    form->VoucherEdit->SetText("V-8001");
    Amount(*form, 1, 10000);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Duplicate Voucher ID.");
    form->SaveBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(OpenWindow<TAcqzPayWithoutInvoicesForm>("TAcqzPayWithoutInvoicesForm"), form);
    EXPECT_EQ(form->VoucherEdit->GetText(), "");
    EXPECT_TRUE(form->GetEnabled());
}

// The desk's fund rules: a disabled account refuses the voucher and the
// window keeps it for another try; beyond General Fund's free balance but
// within its allowance the desk asks, and the voucher confirmed is added.
TEST_F(VoucherWindowsLoopbackTest, AnAccountRefusedKeepsTheWindowAndAnOverdraftIsConfirmed)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    form->VoucherEdit->SetText("V-8416");
    // Guards the fixed index used next: if the order of the accounts changed, the test would stop
    // here and not charge some other account.
    ASSERT_EQ(form->AccountCombo->GetItems().Get(3), "(Disabled) Old Stock");
    form->AccountCombo->SetItemIndex(3);
    form->AccountComboChange();
    Amount(*form, 1, 10000);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "An account of the voucher cannot be charged");
    form->SaveBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(OpenWindow<TAcqzPayWithoutInvoicesForm>("TAcqzPayWithoutInvoicesForm"), form);
    EXPECT_TRUE(form->GetEnabled());
    // The refusal must leave nothing behind, because the same id is used again for the second
    // attempt below.
    EXPECT_FALSE(Exists("V-8416"));

    int64_t free = 0;
    // The free balance is what is left of the allocation after encumbrances and expenditure. It is
    // read from the server's own rows, so the test does not depend on the figures of the test
    // data.
    for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
        if (row.Id == 1) free = row.Allocation - row.Encumbrance - row.Expenditure;
    form->AccountCombo->SetItemIndex(0);
    form->AccountComboChange();
    // The balance counts hundredths and the edit ten-thousandths, hence the factor of 100. The
    // added 100 is 1.00 too much: a free balance of 50.00 is 5000, and (5000 + 100) * 100 gives
    // 510000, or 51.00.
    Amount(*form, 1, (free + 100) * 100);
    // Both expectations are set before the click, since the question and the success message come
    // up while the save is still running. Yes to the question lets the save go on.
    Responder()
        .ExpectForm("TAcqMsgDispForm", mrYes)
        .ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    form->SaveBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzPayWithoutInvoicesForm"), nullptr);
    EXPECT_TRUE(Exists("V-8416"));
    // One print for two attempts: the refused one printed nothing.
    EXPECT_EQ(output_->Kinds(), (std::vector<std::string>{"print"}));
}

// The Payment SAP code chosen, a note and the status of the first approved
// type go with the saved voucher; vendor 3's institution keeps no SAP codes.
TEST_F(VoucherWindowsLoopbackTest, TheSAPCodeNotesAndStatusAreSaved)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->PaymentSAPCombo->GetVisible());
    // PAY-STD is institution 1's default; PAY-PRE is chosen.
    EXPECT_EQ(form->GetVoucher()->SAPCodeId, 1);
    // The code is found by its id and not by its position in the list. The change handler is then
    // called directly, since it is what carries the choice into the voucher.
    const int prepayment = form->PaymentSAPCombo->GetItems().IndexOfObject(IdObject(2));
    ASSERT_GE(prepayment, 0);
    form->PaymentSAPCombo->SetItemIndex(prepayment);
    form->PaymentSAPCombo->OnChange(form->PaymentSAPCombo);
    EXPECT_EQ(form->GetVoucher()->SAPCodeId, 2);
    // The two windows are modal and nested, so their answers are nested too. The inner expectation
    // has to be set before Add is clicked, because that click opens the editor and does not return
    // until it has closed. The outer Save then keeps the note that the editor added.
    Responder().ExpectForm("TAcqzNotesForm", [this](ui::TForm& window) {
        auto& notes = static_cast<TAcqzNotesForm&>(window);
        Responder().ExpectForm("TAcqzEditNotesForm", [](ui::TForm& editorWindow) {
            auto& editor = static_cast<TAcqzEditNotesForm&>(editorWindow);
            editor.NoteMemo->SetText("Prepaid for the autumn list");
            editor.SaveButton->Click();
        });
        notes.AddButton->Click();
        notes.SaveButton->Click();
    });
    form->NotesBtnClick();
    Responder().VerifyAndClear();
    // The asterisk in the caption tells the user that the voucher has notes.
    EXPECT_EQ(form->NotesBtn->GetCaption(), "&Notes*");
    form->VoucherEdit->SetText("V-8417");
    Amount(*form, 1, 100000);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    form->SaveBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();

    TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(Connection()), "V-8417", 1, kUseVoucherId);
    search->Execute();
    auto* saved = dynamic_cast<TXarRecAcqzVoucher*>(search->FindRecord(1));
    ASSERT_NE(saved, nullptr);
    const TXarAcqzPaymentRecord* payment = saved->GetPaymentRecord();
    EXPECT_EQ(payment->GetSAPCodeId(), 2);
    // 4 Approved: the first of status type 4.
    EXPECT_EQ(payment->GetStatusId(), 4);
    ASSERT_NE(payment->GetNotes(), nullptr);
    EXPECT_EQ(payment->GetNotes()->GetNotes().GetCount(), 1);

    // The same user and connection with another vendor, so the difference comes from the vendor's
    // institution: the list is hidden and the code is -1, which stands for none.
    auto* county = new TAcqzPayWithoutInvoicesForm(&ui::Application());
    county->SetConnection(&Connection());
    ASSERT_TRUE(county->ShowVendor(3));
    EXPECT_FALSE(county->PaymentSAPCombo->GetVisible());
    EXPECT_EQ(county->GetVoucher()->SAPCodeId, -1);
    county->SetVisible(false);
    county->Close();
    ui::testing::ProcessEvents();
}

// Vendor 1's alert note is shown as its payment note when the window opens;
// vendor 101 has none, and no Messages window opens.
TEST_F(VoucherWindowsLoopbackTest, AVendorsAlertIsShownAsItsPaymentNote)
{
    // Vendor 101 comes first, while no Messages window has been opened. In the other order, a
    // window left from vendor 1 could be taken for one of vendor 101's.
    for (const int32_t vendor : {101, 1}) {
        SCOPED_TRACE(vendor);
        auto* form = new TAcqzPayWithoutInvoicesForm(&ui::Application());
        form->SetConnection(&Connection());
        ASSERT_TRUE(form->ShowVendor(vendor));
        auto* messages = OpenWindow<TMsgDispForm>("TMsgDispForm");
        if (vendor == 101) {
            EXPECT_EQ(messages, nullptr);
        } else {
            ASSERT_NE(messages, nullptr);
            EXPECT_EQ(messages->GetMessages(), std::vector<std::string>{"Payment Note:  Prices rise on the first of July."});
            // TearDown does not look for windows of this class, so the test closes the window
            // itself.
            messages->Close();
        }
        form->SetVisible(false);
        form->Close();
        ui::testing::ProcessEvents();
    }
}

// Without the vendor's record the window still works for the user's own
// institution, with the default English template.
TEST_F(VoucherWindowsLoopbackTest, AVendorNotFoundLeavesTheWindowUsable)
{
    auto* form = new TAcqzPayWithoutInvoicesForm(&ui::Application());
    form->SetConnection(&Connection());
    ASSERT_TRUE(form->ShowVendor(9999));
    // The year falls back to that of alice's own institution, as there is no vendor record to take
    // an institution from.
    EXPECT_EQ(form->GetVoucher()->GetAccountAmounts().GetEntry(0).GetFiscalYearId(), 1);
    EXPECT_EQ(form->PrintFileCombo->GetText(), "ENGprintvoucher.utf");
    // A failed vendor search must also end the waiting state; a window left disabled could be
    // neither filled in nor cancelled.
    EXPECT_TRUE(form->GetEnabled());
    form->SetVisible(false);
    form->Close();
    ui::testing::ProcessEvents();
}

TEST_F(VoucherWindowsLoopbackTest, CancellingAsksFirst)
{
    TAcqzPayWithoutInvoicesForm* form = OpenPayWithoutInvoices();
    ASSERT_NE(form, nullptr);
    // No has to come before Yes: it leaves the window open for the second round, while Yes closes
    // it and makes the pointer unusable. The last check covers both, as the window must be open
    // exactly when the answer was No.
    for (const ui::TModalResult answer : {mrNo, mrYes}) {
        Responder().ExpectMessage(answer, TMsgDlgType::mtInformation, "Do you really want to cancel the new voucher?");
        form->CancelBtnClick();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        EXPECT_EQ(FindOpenWindow("TAcqzPayWithoutInvoicesForm") != nullptr, answer == mrNo);
    }
}

// ---- the request window

TEST_F(VoucherWindowsLoopbackTest, AnEmptyIdIsRefusedWithoutASearch)
{
    // Nothing is typed, so the click must be refused in the window itself. The found flag stays
    // false and the same window remains open for another try.
    TVoucherRequestForm* form = TVoucherRequestForm::OpenRequest(&Connection(), kVoucherViewMode);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Invalid voucher number.");
    form->RequestBtnClick();
    Responder().VerifyAndClear();
    EXPECT_FALSE(form->GetVoucherFound());
    EXPECT_EQ(OpenWindow<TVoucherRequestForm>("TVoucherRequestForm"), form);
}

TEST_F(VoucherWindowsLoopbackTest, AnAccountVoucherOpensByModeAndItsLockGoesBack)
{
    struct TCase {
        int Mode;
        const char* Caption;
        const char* Display;
    };
    // The mode decides the display as much as the kind of voucher does. Viewing and updating a
    // voucher without invoices use the accounts window, but deleting one goes through the ordinary
    // voucher window, which has the Delete button.
    const TCase cases[] = {{kVoucherViewMode, "View Voucher Request", "TAcqzVoucherWithoutInvoicesForm"},
                           {kVoucherUpdateMode, "Update Voucher", "TAcqzVoucherWithoutInvoicesForm"},
                           {kVoucherDeleteMode, "Delete Voucher", "TAcqzVoucherForm"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Caption);
        TVoucherRequestForm* request = TVoucherRequestForm::OpenRequest(&Connection(), c.Mode);
        EXPECT_EQ(request->GetCaption(), c.Caption);
        request->VoucherIDEdit->SetText("V-8400");
        request->RequestBtnClick();
        ui::testing::ProcessEvents();
        EXPECT_EQ(FindOpenWindow("TVoucherRequestForm"), nullptr);
        ui::TForm* display = FindOpenWindow(c.Display);
        ASSERT_NE(display, nullptr);
        // The cast tells which of the two displays came up, so one loop can check the account list
        // for the first two modes and the Delete button for the third.
        if (auto* accounts = dynamic_cast<TAcqzVoucherWithoutInvoicesForm*>(display)) {
            EXPECT_EQ(accounts->VoucherIDLabel->GetCaption(), "V-8400");
            EXPECT_EQ(accounts->VendorLabel->GetCaption(), "Demo Books Ltd");
            ASSERT_EQ(accounts->AccountMCListBox->GetItems().GetCount(), 2);
            EXPECT_EQ(accounts->AccountMCListBox->GetCell(0, 0), "2026");
            EXPECT_EQ(accounts->TotalLabel->GetValue(), 400000);
            EXPECT_EQ(accounts->CurrencyLabel->GetCaption(), "USD");
        } else {
            EXPECT_TRUE(dynamic_cast<TAcqzVoucherForm*>(display)->DeleteBtn->GetVisible());
        }
        display->Close();
        ui::testing::ProcessEvents();
        // Only the update leaves a lock the display does not hold: the
        // request window gave it back; the deletion window releases its own.
        EXPECT_TRUE(FreeForBob("V-8400"));
    }
}

TEST_F(VoucherWindowsLoopbackTest, ALockTakenForAVendorThatCannotBeFetchedIsReleased)
{
    // A voucher of a vendor the desk does not know.
    TXarAcqzPayWithoutInvoices payment(2, 1, false);
    // Added by a direct request, because a vendor the server does not know cannot be picked in the
    // payment request. The digits 500 with two decimals make 5.00, so the entry has an amount to
    // pay.
    payment.VoucherId = "V-8412";
    payment.VendorId = 9999;
    payment.StatusId = 1;
    payment.GetAccountAmounts().GetEntry(0).SetAmount(TDecimalAmount{500, 2});
    TXarAcqzAddVoucherRequest add(&Connection());
    add.SetAction(kVoucherAdd);
    add.SetPaymentWithoutInvoices(&payment, nullptr);
    auto reply = Connection().SendRequest(add);
    auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
    ASSERT_TRUE(added && added->Succeeded()) << (added ? added->GetDiagnosticText() : "");

    TVoucherRequestForm* form = TVoucherRequestForm::OpenRequest(&Connection(), kVoucherDeleteMode);
    form->VoucherIDEdit->SetText("V-8412");
    // The search for the vendor fails and says so in the Messages window.
    form->RequestBtnClick();
    // The voucher was found and locked for deletion before its vendor was looked up. The missing
    // vendor keeps the request window open, and it still holds the lock. Bob's failure does mean a
    // lock here, since the voucher has just been added.
    EXPECT_TRUE(form->GetVoucherFound());
    EXPECT_FALSE(form->GetVendorFound());
    EXPECT_FALSE(FreeForBob("V-8412"));
    // No display took over the voucher, so closing the request window is what must give the lock
    // back.
    form->Close();
    ui::testing::ProcessEvents();
    EXPECT_TRUE(FreeForBob("V-8412"));
}

// ---- the voucher window

TEST_F(VoucherWindowsLoopbackTest, TheVoucherShowsItsTotalsInvoicesLinesCreditsAndNotes)
{
    // V-8401 has a fee, a line, a credit and notes, so one voucher serves to check the totals, the
    // invoice tree, both detail views and the notes button.
    Request("V-8401", kVoucherViewMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->VoucherIDLabel->GetCaption(), "V-8401");
    EXPECT_FALSE(form->DeleteBtn->GetVisible());
    EXPECT_FALSE(form->StatusLabel->GetVisible());
    // 5.00 invoice fee + 30.00 line + 2.00 line fee + 1.50 line tax, 4.00 of CR-9001 applied.
    EXPECT_EQ(form->TotalLabel->GetValue(), 385000);
    EXPECT_EQ(form->CreditsLabel->GetValue(), 40000);
    // The payment is the total less the applied credits: 38.50 - 4.00 = 34.50, or 385000 - 40000 =
    // 345000 in ten-thousandths.
    EXPECT_EQ(form->PaymentLabel->GetValue(), 345000);
    ASSERT_EQ(form->InvoiceTree->GetRootNodeCount(), 1);
    TVirtualNode* node = form->InvoiceTree->GetRoot(0);
    EXPECT_EQ(form->InvoiceTree->GetText(node, 0), "*");
    EXPECT_EQ(form->InvoiceTree->GetText(node, 1), "INV-7401");
    // With fee accounts the fees come off: 38.50 - 5.00.
    EXPECT_NE(form->InvoiceTree->GetText(node, 3).find("33.50"), std::string::npos);
    // The columns add up: 33.50 in column 3 and the 5.00 of fees in column 4 give the 38.50 of
    // column 6. The checks look for the figure inside the text, so the currency sign does not
    // matter.
    EXPECT_NE(form->InvoiceTree->GetText(node, 4).find("5.00"), std::string::npos);
    EXPECT_NE(form->InvoiceTree->GetText(node, 6).find("38.50"), std::string::npos);
    EXPECT_TRUE(form->NotesBtn->GetEnabled());
    EXPECT_TRUE(form->ExpandCreditsBtn->GetEnabled());

    // Expand Invoice without a focused invoice, then with it.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "You must select an invoice to expand.");
    form->ExpandInvoiceBtnClick();
    Responder().VerifyAndClear();
    form->InvoiceTree->SetFocusedNode(node);
    // The view is modal and gone once the click returns, so its texts are copied out while it is
    // shown. The locals may be captured by reference because the answer runs inside that click.
    std::vector<std::string> cells;
    std::string caption;
    Responder().ExpectForm("TAcqzVoucherInvoiceForm", [&](ui::TForm& shown) {
        auto& view = dynamic_cast<TAcqzVoucherInvoiceForm&>(shown);
        caption = view.GetCaption();
        // Row 0 is the header, so row 1 is the invoice's first line.
        for (int column = 0; column < 6; ++column) cells.push_back(view.OrderGridText(column, 1));
        EXPECT_EQ(view.TotalLabel->GetValue(), 385000);
        EXPECT_EQ(view.InvFeesTotalLabel->GetValue(), 50000);
        EXPECT_EQ(view.InvoiceTaxLabel->GetValue(), 0);
    }, mrOk);
    form->ExpandInvoiceBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(caption, "V-8401Invoice: INV-7401");
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[0], "120-3");
    EXPECT_EQ(cells[1], "Harbour Lights");
    EXPECT_NE(cells[2].find("30.00"), std::string::npos);
    EXPECT_NE(cells[3].find("2.00"), std::string::npos);
    EXPECT_NE(cells[4].find("1.50"), std::string::npos);
    // The line's own total is 30.00 + 2.00 + 1.50 = 33.50. The invoice fee of 5.00 belongs to no
    // line and appears just in the view's fee and total labels.
    EXPECT_NE(cells[5].find("33.50"), std::string::npos);
    // The view leaves the voucher's invoice as it was.
    EXPECT_EQ(form->GetVoucher()->GetPaymentRecord()->GetInvoices()->GetCount(), 1);

    // Unlike the invoice view, the credits view is not modal: the click returns with the view
    // open, and the voucher window hands it out.
    form->ExpandCreditsBtnClick();
    TAcqzVoucherCreditsForm* credits = form->GetCreditsView();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->CreditGridText(0, 1), "CR-9001");
    EXPECT_EQ(credits->TotalAppliedLabel->GetValue(), 40000);
    credits->Close();
    ui::testing::ProcessEvents();
    // The credits belong to the voucher, and must still be there after the view that showed them
    // has closed.
    EXPECT_NE(form->GetVoucher()->GetCredits(), nullptr);

    Responder().ExpectForm("TAcqzNotesForm", mrCancel);
    form->NotesBtnClick();
    Responder().VerifyAndClear();
}

// The invoice view of a line paid from item accounts alone and of an invoice
// without lines, and both views given nothing.
TEST_F(VoucherWindowsLoopbackTest, TheViewsOfItemAccountsOnlyOfNoLinesAndOfNothing)
{
    const struct {
        const char* Voucher;
        std::vector<std::string> Cells;
        int64_t Total, Fees, Taxes;
    } cases[] = {
        {"V-8402", {"AB/7402-1", "Tidewater Almanac", "$20.00", "$0.00", "$0.00", "$20.00"}, 216000, 0, 16000},
        {"V-8403", {"", "", "", "", "", ""}, 120000, 120000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Voucher);
        Request(c.Voucher, kVoucherViewMode);
        auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
        ASSERT_NE(form, nullptr);
        const TXarAcqzPaymentInvoices* invoices = form->GetVoucher()->GetPaymentRecord()->GetInvoices();
        ASSERT_NE(invoices, nullptr);
        // Created directly and not by the Expand button, so it is not shown modally and the test
        // can read it step by step. The voucher window is its owner.
        auto* view = new TAcqzVoucherInvoiceForm(form);
        view->ShowInvoice(c.Voucher, &invoices->GetInvoice(0));
        // The header and one more row, for both vouchers: an invoice without lines keeps one blank
        // row.
        EXPECT_EQ(view->OrderGrid->GetRowCount(), 2);
        std::vector<std::string> cells;
        for (int column = 0; column < 6; ++column) cells.push_back(view->OrderGridText(column, 1));
        EXPECT_EQ(cells, c.Cells);
        EXPECT_EQ(view->TotalLabel->GetValue(), c.Total);
        EXPECT_EQ(view->InvFeesTotalLabel->GetValue(), c.Fees);
        EXPECT_EQ(view->InvoiceTaxLabel->GetValue(), c.Taxes);
        view->Close();
        ui::testing::ProcessEvents();
        // The same pointer as before shows that closing the view has neither replaced nor detached
        // the invoices it referred to.
        EXPECT_EQ(form->GetVoucher()->GetPaymentRecord()->GetInvoices(), invoices);
        // The voucher window is closed within the loop, so that the next lookup by class name
        // finds the next voucher's window and not this one.
        form->SetVisible(false);
        form->Close();
        ui::testing::ProcessEvents();
    }
    auto* invoice = new TAcqzVoucherInvoiceForm(&ui::Application());
    // Given null, the view says so and closes itself. The test sends no Close, and must not use
    // the pointer after the events have run.
    Responder().ExpectMessage(mrOk, "Invalid Invoice Record");
    invoice->ShowInvoice("V-8402", nullptr);
    Responder().VerifyAndClear();
    auto* credits = new TAcqzVoucherCreditsForm(&ui::Application());
    Responder().ExpectMessage(mrOk, "Invalid credit data.");
    credits->ShowCredits(nullptr);
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzVoucherInvoiceForm"), nullptr);
}

TEST_F(VoucherWindowsLoopbackTest, WithoutFeeAccountsTheTaxesStillComeOffTheInvoiceAmount)
{
    Request("V-8402", kVoucherViewMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    TVirtualNode* node = form->InvoiceTree->GetRoot(0);
    // 20.00 for the line and 1.60 of taxes: 20.00 is the invoice's amount.
    EXPECT_NE(form->InvoiceTree->GetText(node, 3).find("20.00"), std::string::npos);
    // Column 3 is the total without the taxes: 21.60 - 1.60 = 20.00. It would read 21.60 if the
    // taxes came off just for vouchers with fee accounts.
    EXPECT_NE(form->InvoiceTree->GetText(node, 5).find("1.60"), std::string::npos);
    EXPECT_NE(form->InvoiceTree->GetText(node, 6).find("21.60"), std::string::npos);
    EXPECT_FALSE(form->NotesBtn->GetEnabled());
    // The button is disabled, but the handler is called directly and must still answer for a
    // voucher without notes.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No notes are associated with this voucher.");
    form->NotesBtnClick();
    Responder().VerifyAndClear();
}

TEST_F(VoucherWindowsLoopbackTest, AnApprovedVoucherIsNotDeletedButItsLockGoesBack)
{
    Request("V-8402", kVoucherDeleteMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    // Opening for deletion takes the lock, and it is held as long as the window is open. V-8402
    // exists, as the end of the test confirms, so bob's failure here does mean a lock.
    EXPECT_FALSE(FreeForBob("V-8402"));
    // The status is checked before the user is asked to confirm: this message is the one answer
    // prepared, with no confirmation before it.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Cannot delete a voucher with a status of Approved, Sent to Payer or Paid.");
    form->DeleteBtnClick();
    Responder().VerifyAndClear();
    // A refused deletion leaves the window open with its lock, so it is the closing that gives the
    // voucher back.
    form->Close();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzVoucherForm"), nullptr);
    EXPECT_TRUE(FreeForBob("V-8402"));
    EXPECT_TRUE(Exists("V-8402"));
}

TEST_F(VoucherWindowsLoopbackTest, APendingVoucherIsDeletedAndReleasedOnce)
{
    Request("V-8403", kVoucherDeleteMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you really want to delete this voucher?");
    // The two messages come from a single click: the question first and, after the server has
    // accepted the deletion, the report. The window then closes without help from the test.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Voucher Deleted");
    form->DeleteBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzVoucherForm"), nullptr);
    // Asks by a plain search and not through FreeForBob, whose false answer could also mean that
    // the voucher is still there but locked.
    EXPECT_FALSE(Exists("V-8403"));
}

TEST_F(VoucherWindowsLoopbackTest, ARefusedDeleteShowsWhyAndTheWindowStaysForDeletion)
{
    Request("V-8403", kVoucherDeleteMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    // Meanwhile the voucher is deleted from the same session.
    TXarAcqzAddVoucherRequest gone(&Connection());
    gone.SetAction(kVoucherDelete);
    gone.SetVoucherId(form->GetVoucher()->GetVoucherRecordId());
    auto reply = Connection().SendRequest(gone);
    auto* deleted = dynamic_cast<TXarAddResponse*>(reply.get());
    ASSERT_TRUE(deleted && deleted->Succeeded());
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you really want to delete this voucher?");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    form->DeleteBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    // A refusal by the server is a definite answer, so the window stays open in deletion mode. A
    // lost connection, where the outcome is unknown, closes it instead, as the next test shows.
    EXPECT_EQ(OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm"), form);
    EXPECT_EQ(form->GetMode(), kVoucherDeleteMode);
}

TEST_F(VoucherWindowsLoopbackTest, ADeleteOverALostConnectionSaysTheAnswerIsUnknownAndCloses)
{
    Request("V-8403", kVoucherDeleteMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    // The stand-in goes away while the voucher is on the screen: the answer
    // is the connection's error, not the desk's.
    bob_.reset();
    // The server goes away after the voucher was loaded, so the window still has its data and the
    // failure comes with the deletion request. Alice's session stays as an object, since the
    // window uses its connection. TearDown resets the server pointer again, which does nothing on
    // an empty pointer.
    server_.reset();
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Do you really want to delete this voucher?");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Unknown data returned from the server.");
    form->DeleteBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    // Closed, and giving the lock back on the way says nothing more.
    EXPECT_EQ(OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm"), nullptr);
}

TEST_F(VoucherWindowsLoopbackTest, RepeatReopensTheRequestAndIsRemembered)
{
    Request("V-8401", kVoucherViewMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ExitRadioButton->GetChecked());
    form->RepeatRadioButton->SetChecked(true);
    // OK closes the window and acts on the chosen button: Repeat opens a new request in the mode
    // of the closed window, and the choice is stored for windows opened later.
    form->OKBtnClick();
    ui::testing::ProcessEvents();
    auto* request = OpenWindow<TVoucherRequestForm>("TVoucherRequestForm");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetMode(), kVoucherViewMode);
    request->VoucherIDEdit->SetText("V-8400");
    request->RequestBtnClick();
    ui::testing::ProcessEvents();
    auto* accounts = OpenWindow<TAcqzVoucherWithoutInvoicesForm>("TAcqzVoucherWithoutInvoicesForm");
    ASSERT_NE(accounts, nullptr);
    // The choice was made in the invoice voucher's window and is found again in the accounts
    // window, so the two share one stored option.
    EXPECT_TRUE(accounts->RepeatRadioButton->GetChecked());
    accounts->Close();
    ui::testing::ProcessEvents();
    // Any value but 1 is Exit.
    SaveChoice(2);
    Request("V-8401", kVoucherViewMode);
    form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ExitRadioButton->GetChecked());
}

TEST_F(VoucherWindowsLoopbackTest, PrintingWithAChosenTemplateAndWithTheDefault)
{
    Request("V-8401", kVoucherViewMode);
    auto* form = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CanOutput());
    // No template picked: nothing is printed.
    Responder().ExpectForm("TFileChooser", mrCancel);
    form->PrintVoucher();
    Responder().VerifyAndClear();
    EXPECT_TRUE(output_->Calls.empty());
    // The template is picked by its name while the modal chooser is shown. The assertion returns
    // from the lambda alone, after which the chooser is still closed with OK.
    Responder().ExpectForm("TFileChooser", [](ui::TForm& shown) {
        auto& chooser = dynamic_cast<TFileChooser&>(shown);
        const int index = chooser.TemplateCombo->GetItems().IndexOf("ENGprintvoucher.utf");
        ASSERT_GE(index, 0);
        chooser.TemplateCombo->SetItemIndex(index);
    }, mrOk);
    form->PrintVoucher();
    Responder().VerifyAndClear();
    form->DoOutput(30);
    // Exactly two prints: one with the chosen template and one through DoOutput, which did not
    // bring up the chooser. The cancelled attempt added none.
    ASSERT_EQ(output_->Kinds(), (std::vector<std::string>{"print", "print"}));
    auto* chosen = dynamic_cast<TExportVoucherRecord*>(output_->Calls[0].Data.get());
    auto* byDefault = dynamic_cast<TExportVoucherRecord*>(output_->Calls[1].Data.get());
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(chosen->GetTemplateName(), "ENGprintvoucher.utf");
    EXPECT_EQ(byDefault->GetTemplateName(), "");
    ASSERT_NE(byDefault->GetVoucher(), nullptr);
}

// ---- the search

class VoucherSearchLoopbackTest : public VoucherWindowsLoopbackTest {
protected:
    // Opens the window through the registry by its class name, as the program does, so these tests
    // also cover the registration made in SetUp. The result is null if another kind of window
    // comes back.
    TVoucherSearchForm* Open()
    {
        TWindowRequest request;
        request.ClassName = "TVoucherSearchForm";
        request.Pattern = 'F';
        request.Connection = &Connection();
        return dynamic_cast<TVoucherSearchForm*>(OpenModuleWindow(request));
    }
    // Returns the voucher ids in the order shown, so a comparison with a fixed list checks the
    // sorting as well as the matches.
    static std::vector<std::string> Ids(TVoucherSearchForm& form)
    {
        std::vector<std::string> ids;
        for (int i = 0; i < form.VoucherTree->GetRootNodeCount(); ++i)
            ids.push_back(form.VoucherTree->GetText(form.VoucherTree->GetRoot(i), 0));
        return ids;
    }
};

TEST_F(VoucherSearchLoopbackTest, OneDayOfCreateDatesFindsThatDaysVoucher)
{
    TVoucherSearchForm* form = Open();
    ASSERT_NE(form, nullptr);
    form->UseCreateDateCheckBox->SetChecked(true);
    form->UseCreateDateCheckBoxClick();
    // Start and stop are the same day, which must cover that whole day: both ends belong to the
    // range. A stop one day earlier is refused before a search is made.
    form->CreateStartDateTimePicker->SetDateTime(EncodeDate(2026, 4, 12));
    form->CreateStopDateTimePicker->SetDateTime(EncodeDate(2026, 4, 12));
    form->SearchButtonClick();
    EXPECT_EQ(Ids(*form), (std::vector<std::string>{"V-8401"}));
    // A stop before the start is refused.
    form->CreateStopDateTimePicker->SetDateTime(EncodeDate(2026, 4, 11));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The start date occurs after the stop date.");
    form->SearchButtonClick();
    Responder().VerifyAndClear();
}

TEST_F(VoucherSearchLoopbackTest, ACheckedVendorBoxWithoutAVendorIsNoCriterion)
{
    TVoucherSearchForm* form = Open();
    ASSERT_NE(form, nullptr);
    // A checked box alone does not count as a criterion. With no vendor selected and no other
    // field filled in, the search has nothing to look for and is refused.
    form->UseVendorCheckBox->SetChecked(true);
    form->UseVendorCheckBoxClick();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please select search criteria.");
    form->SearchButtonClick();
    Responder().VerifyAndClear();
    // Vendor 101 chosen: its vouchers; then the box stays checked but empty
    // beside an invoice number, and the vendor is not searched for again.
    const int vendor = form->VendorListBox->GetItems().IndexOfObject(IdObject(101));
    ASSERT_GE(vendor, 0);
    form->VendorListBox->SetSelected(vendor, true);
    form->SearchButtonClick();
    EXPECT_EQ(Ids(*form),
              (std::vector<std::string>{"V-8001", "V-8400", "V-8401", "V-8402", "V-8403", "V-8404", "V-8405"}));
    form->VendorListBox->SetSelected(vendor, false);
    form->InvoiceNumberEdit->SetText("INV-7402");
    form->SearchButtonClick();
    // The box is still checked, but without a selection the vendor must drop out of the filters.
    // If the earlier vendor 101 had stayed in force, the result could not show it, as V-8402 is
    // that vendor's too; hence the direct look at the filter.
    EXPECT_FALSE(form->GetFiltersManager()->GetUseVendor());
    EXPECT_EQ(Ids(*form), (std::vector<std::string>{"V-8402"}));
}

TEST_F(VoucherSearchLoopbackTest, OutsideTheCustomerModeTheStatusIsHiddenAndTotalsKeepTheirOrder)
{
    TVoucherSearchForm* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->UseVoucherStatusCheckBox->GetVisible());
    EXPECT_FALSE(form->StatusListBox->GetVisible());
    EXPECT_FALSE(form->EmbassyDateEdit->GetVisible());
    // The status column is hidden by a width of 0 and not removed, so the total keeps the column
    // number 4 in both modes.
    EXPECT_EQ(form->VoucherTree->GetColumn(3).Width, 0);
    EXPECT_EQ(form->VoucherTree->GetColumn(2).Width, 280);
    form->AccessionNumberEdit->SetText("");
    form->UseVendorCheckBox->SetChecked(true);
    form->UseVendorCheckBoxClick();
    form->VendorListBox->SetSelected(form->VendorListBox->GetItems().IndexOfObject(IdObject(101)), true);
    form->SearchButtonClick();
    const std::vector<std::string> before = Ids(*form);
    // Sorting by the total column must leave the rows where they were. The vendor search gives
    // seven vouchers, enough for a changed order to show.
    form->VoucherTree->SortTree(4, ui::TSortDirection::sdAscending);
    EXPECT_EQ(Ids(*form), before);
    // The details of the focused voucher.
    TVirtualNode* node = form->VoucherTree->GetRoot(2);
    EXPECT_EQ(form->VoucherTree->GetText(node, 0), "V-8401");
    // A super user's vendors are labelled by institution.
    EXPECT_EQ(form->VoucherTree->GetText(node, 2), "(HCL) Demo Books Ltd");
    // The list shows what is paid after credits, 38.50 - 4.00 = 34.50, and not the voucher's full
    // total.
    EXPECT_NE(form->VoucherTree->GetText(node, 4).find("34.50"), std::string::npos);
    form->VoucherTree->SetFocusedNode(node);
    form->ShowVoucherDetails();
    ASSERT_GE(form->VoucherDetailsView->GetItems().GetCount(), 3);
    EXPECT_EQ(form->VoucherDetailsView->GetItems().GetItem(0)->GetSubItems()[0], "Payment Date: ");
    // The credit total is looked up from the end of the list because the number of detail rows
    // varies from voucher to voucher.
    const int last = form->VoucherDetailsView->GetItems().GetCount() - 1;
    EXPECT_EQ(form->VoucherDetailsView->GetItems().GetItem(last)->GetSubItems()[0], "Total Applied Credits:");
    // A double click views the voucher.
    form->VoucherTreeColumnDblClick();
    ui::testing::ProcessEvents();
    auto* shown = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetMode(), kVoucherViewMode);
    EXPECT_EQ(shown->VoucherIDLabel->GetCaption(), "V-8401");
}

// dora's session (the customer database mode), the current connection while it lives.
class TCustomerSession {
public:
    explicit TCustomerSession(server::testing::TTestServer& server)
    {
        // The user has to be on the server before the session can log on as her.
        server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server.Port(), "dora", "reasons");
        // The provider captures this, so the object must stay where it is. The unique_ptr member
        // already rules out copying.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    // The destructor's body runs before the members are destroyed, so the provider is withdrawn
    // while the session still exists and cannot hand out a dead connection.
    ~TCustomerSession() { SetCurrentConnectionProvider(nullptr); }
    bool IsInitialized() const { return session_->IsInitialized(); }
    TConnection& Connection() { return session_->Connection(); }

private:
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// In the customer database mode (dora's profile): the customer's voucher
// template, the statuses among the filters and in the list, and a voucher
// of invoices double clicked goes to the customer's pay list for update.
TEST_F(VoucherSearchLoopbackTest, TheCustomerModeHasItsTemplateStatusesAndUpdates)
{
    // A local of the test, so it ends before TearDown runs. Both windows opened on her connection
    // are closed, and their events run, before the test returns.
    TCustomerSession dora(*server_);
    ASSERT_TRUE(dora.IsInitialized());

    auto* pay = new TAcqzPayWithoutInvoicesForm(&ui::Application());
    pay->SetConnection(&dora.Connection());
    ASSERT_TRUE(pay->ShowVendor(101));
    EXPECT_EQ(pay->PrintFileCombo->GetText(), "ENGprintvoucherQel.utf");
    pay->SetVisible(false);
    pay->Close();
    ui::testing::ProcessEvents();

    // Created directly because the fixture's Open uses alice's connection. The connection is set
    // before FormCreate, which needs it to decide whether the status and embassy filters are
    // shown.
    auto* form = new TVoucherSearchForm(&ui::Application());
    form->SetConnection(&dora.Connection());
    form->FormCreate();
    EXPECT_TRUE(form->UseVoucherStatusCheckBox->GetVisible());
    EXPECT_TRUE(form->EmbassyDateEdit->GetVisible());
    EXPECT_EQ(form->VoucherTree->GetColumn(3).Width, 120);
    form->UseVoucherStatusCheckBox->SetChecked(true);
    form->UseVoucherStatusCheckBoxClick();
    const int approved = form->StatusListBox->GetItems().IndexOf("Approved");
    ASSERT_GE(approved, 0);
    form->StatusListBox->SetSelected(approved, true);
    form->SearchButtonClick();
    ASSERT_EQ(Ids(*form), (std::vector<std::string>{"V-8001", "V-8402", "V-8460", "V-8530"}));
    TVirtualNode* node = form->VoucherTree->GetRoot(1);
    EXPECT_EQ(form->VoucherTree->GetText(node, 3), "Approved");
    form->VoucherTree->SetFocusedNode(node);
    // In this mode the double click asks for an update, which locks the voucher before the
    // customer's pay list is called for. Here the call ends in a message and no voucher window
    // opens, so the lock has to be given back on that path.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    form->VoucherTreeColumnDblClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TAcqzVoucherForm"), nullptr);
    // The voucher it locked for the update went back.
    EXPECT_TRUE(FreeForBob("V-8402"));
    form->Close();
    ui::testing::ProcessEvents();
}

// The customer's voucher found by its embassy year and month, shown with its
// status; its invoice came by shipment, so it expands into the customer's
// shipment view. A voucher of status 10 opens for viewing, not for update.
TEST_F(VoucherSearchLoopbackTest, TheCustomersShippedVoucherAndTheViewedStatus)
{
    TCustomerSession dora(*server_);
    ASSERT_TRUE(dora.IsInitialized());
    auto* form = new TVoucherSearchForm(&ui::Application());
    form->SetConnection(&dora.Connection());
    form->FormCreate();
    // Year and month written together: 2026 and 05.
    form->EmbassyDateEdit->SetText("202605");
    form->SearchButtonClick();
    ASSERT_EQ(Ids(*form), std::vector<std::string>{"V-8404"});
    TVirtualNode* node = form->VoucherTree->GetRoot(0);
    EXPECT_EQ(form->VoucherTree->GetText(node, 3), "Paid in Full");
    form->VoucherTree->SetFocusedNode(node);
    form->ShowVoucherDetails();
    ASSERT_GE(form->VoucherDetailsView->GetItems().GetCount(), 3);
    // The first detail row is the payment date; in this mode the embassy month and the payment
    // code follow as the second and third, which is why they are read by position.
    const auto& embassy = form->VoucherDetailsView->GetItems().GetItem(1)->GetSubItems();
    EXPECT_EQ(embassy[0], "Embassy Fiscal Year/Month: ");
    EXPECT_EQ(embassy[1], "202605");
    // Code and description two blanks apart.
    const auto& sap = form->VoucherDetailsView->GetItems().GetItem(2)->GetSubItems();
    EXPECT_EQ(sap[0], "Payment SAP: ");
    EXPECT_EQ(sap[1], "PAY-STD  Standard payment");

    // Opens the display straight from an id, without the user typing it into the request window.
    TVoucherRequestForm::RequestVoucherById(&dora.Connection(), "V-8404", kVoucherViewMode);
    ui::testing::ProcessEvents();
    auto* shown = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetMode(), kVoucherViewMode);
    EXPECT_TRUE(shown->StatusValueLabel->GetVisible());
    EXPECT_EQ(shown->StatusValueLabel->GetCaption(), "Paid in Full");
    EXPECT_EQ(shown->PrintFileLabel->GetCaption(), "ENGprintvoucherQel.utf");
    // The voucher window puts one blank between code and description, where the search details put
    // two. The two texts are built separately, so a change to one does not carry over to the
    // other.
    EXPECT_EQ(shown->PaymentSAPLabel->GetCaption(), "PAY-STD Standard payment");
    ASSERT_EQ(shown->InvoiceTree->GetRootNodeCount(), 1);
    shown->InvoiceTree->SetFocusedNode(shown->InvoiceTree->GetRoot(0));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    shown->ExpandInvoiceBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(FindOpenWindow("TAcqzVoucherInvoiceForm"), nullptr);
    shown->SetVisible(false);
    shown->Close();
    ui::testing::ProcessEvents();

    // The embassy month is cleared so that the voucher id is the one criterion left for the next
    // search.
    form->EmbassyDateEdit->SetText("");
    form->VoucherIdEdit->SetText("V-8405");
    form->SearchButtonClick();
    ASSERT_EQ(Ids(*form), std::vector<std::string>{"V-8405"});
    form->VoucherTree->SetFocusedNode(form->VoucherTree->GetRoot(0));
    form->VoucherTreeColumnDblClick();
    ui::testing::ProcessEvents();
    auto* viewed = OpenWindow<TAcqzVoucherForm>("TAcqzVoucherForm");
    ASSERT_NE(viewed, nullptr);
    // The same double click that asked for an update of an approved voucher opens this one for
    // viewing, so the voucher's status decides the mode.
    EXPECT_EQ(viewed->GetMode(), kVoucherViewMode);
    EXPECT_EQ(viewed->VoucherIDLabel->GetCaption(), "V-8405");
    // Viewing takes no lock.
    EXPECT_TRUE(FreeForBob("V-8405"));
    form->Close();
    ui::testing::ProcessEvents();
}

}  // namespace
}  // namespace halvex
