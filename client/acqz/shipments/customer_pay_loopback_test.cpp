// The customer pay list over the real connection to the stand-in's payment
// desk as dora (the customer database mode): shipper 5's invoices in two
// currencies, invoices moved onto the voucher, the status rules, the save
// checks, the add-voucher request sent without waiting and each kind of
// reply, the US-dollar rate of an opened voucher, and the voucher letter
// through a stand-in soffice.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/payments/pay_credit_form.h"
#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/shared/acq_msg_disp_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/customer_pay_invoice_form.h"
#include "client/acqz/shipments/customer_pay_list_form.h"
#include "client/acqz/shipments/voucher_invoice_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/shell/msg_disp_form.h"
#include "client/shell/window_registry.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;
namespace fs = std::filesystem;
namespace wt = wordproc_testing;

// The fixture for the customer's pay list. Each test gets its own server and session, so vouchers
// saved or deleted by one test are not seen by another. Tests set a control's state and then call
// the window's handler themselves, and they queue the expected message boxes and modal windows
// before the step that raises them. Amounts come in two scales: the currency labels and the
// US-dollar total count ten-thousandths (1000.00 is 10000000), while UsedCredits counts hundredths
// (50.00 is 5000).
class CustomerPayLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The response and record classes are registered before the session is opened, so they are
        // in place for whatever the server sends back.
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so
        // TearDown has to cope with a fixture that is only partly set up. It does, because
        // clearing the providers and resetting the pointers are harmless when nothing was set.
        ASSERT_TRUE(session_->IsInitialized());
        // The shell's current connection: the customer database mode is dora's.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        // As the program has it (client/app/customer_pay_services.cpp).
        RegisterPossiblePayQelOpener([](TConnection* connection, TPartialPtr<TXarRecAcqzPossiblePayments> record,
                                        const std::string& invoiceId) {
            // The opener hands the record over to the window and reports only whether a window
            // came up. Tests find the window itself through the registry, with PayList.
            return OpenCustomerPayList(connection, std::move(record), invoiceId) != nullptr;
        });
    }
    void TearDown() override
    {
        // The connection provider captures this fixture, so both registrations are undone before
        // session_ is reset. Left in place, the provider would hand out a connection that no
        // longer exists.
        RegisterPossiblePayQelOpener(nullptr);
        SetCurrentConnectionProvider(nullptr);
        // The registry is asked again after each window is freed, so several open windows of the
        // same class are all removed before the loop goes on to the next name.
        for (const char* name : {"TAcqzPossiblePayQelForm", "TPaymentRequestForm", "TVoucherRequestForm",
                                 "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                if (dynamic_cast<TAcqzPossiblePayQelForm*>(form)) WaitForReply();
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Events still queued by the closed windows are run while the session and the server
        // exist. After that the session goes first, then the server it talks to.
        ui::testing::ProcessEvents();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    static TAcqzPossiblePayQelForm* PayList()
    {
        // Looks the window up afresh on each call and gives nullptr once it has closed. Tests
        // compare the result with a pointer they kept to learn whether the same window is still
        // there, without touching a window that may be gone.
        return dynamic_cast<TAcqzPossiblePayQelForm*>(FindOpenWindow("TAcqzPossiblePayQelForm"));
    }
    // Shipper 5's pay list; its alert note comes in the Messages window.
    TAcqzPossiblePayQelForm* OpenShipper()
    {
        // Goes through the payment request window, as the program does, so the opener registered
        // in SetUp is exercised too. The request window is not freed here; TearDown finds it by
        // its class name if it is still open.
        auto* request = new TPaymentRequestForm(&ui::Application());
        request->SetConnection(&session_->Connection());
        request->RequestForInvoice("", 5);
        ui::testing::ProcessEvents();
        // The Messages window is freed so that it is not left open beside the pay list during the
        // test. The test goes on unchanged when no such window appeared.
        if (ui::TForm* messages = FindOpenWindow("TMsgDispForm")) ui::TComponent::Free(messages);
        return PayList();
    }
    // Opens shipper 5's list and picks one currency, which a payment needs before it can be saved.
    // A currency that is not offered is recorded as a failure but does not stop the helper,
    // whereas a missing window gives nullptr for the caller's ASSERT_NE.
    TAcqzPossiblePayQelForm* OpenShipperIn(const std::string& currency)
    {
        TAcqzPossiblePayQelForm* list = OpenShipper();
        if (!list) return nullptr;
        const int index = list->CurrencyCombo->GetItems().IndexOf(currency);
        EXPECT_GE(index, 0);
        list->CurrencyCombo->SetItemIndex(index);
        list->CurrencyComboChange();
        return list;
    }
    static int Row(TMultiColumnListBox* tree, const std::string& invoiceId)
    {
        // The tab after the id is part of the comparison, so an id that merely begins another one
        // does not match: "INV-753" would not find the row of "INV-7530". The first matching row
        // wins, and -1 means that the invoice is not in the list.
        for (int i = 0; i < tree->GetItems().GetCount(); ++i)
            if (tree->GetItems()[i].rfind(invoiceId + "\t", 0) == 0) return i;
        return -1;
    }
    // Moves one invoice onto the voucher by its id. The ASSERT ends this helper only, not the
    // calling test, so a missing invoice is reported here and the test carries on with the voucher
    // unchanged.
    static void Add(TAcqzPossiblePayQelForm* list, const std::string& invoiceId)
    {
        const int row = Row(list->InvoiceTree, invoiceId);
        ASSERT_GE(row, 0) << invoiceId;
        // The invoice list can hold several selected rows, so earlier selections are cleared
        // first. Without this, a row left selected from before could go onto the voucher along
        // with the wanted one.
        for (int i = 0; i < list->InvoiceTree->GetItems().GetCount(); ++i) list->InvoiceTree->SetSelected(i, false);
        list->InvoiceTree->SetItemIndex(row);
        list->InvoiceTree->SetSelected(row, true);
        list->AddToVoucherBtnClick();
    }
    // Chooses a status by its shown name and runs the change handler, which may refuse the change
    // and put the old status back. A caller that expects a refusal must queue the message before
    // calling this, and must read the combo afterwards to see which status stayed.
    static void ChooseStatus(TAcqzPossiblePayQelForm* list, const std::string& name)
    {
        const int index = list->StatusCombo->GetItems().IndexOf(name);
        ASSERT_GE(index, 0) << name;
        list->StatusCombo->SetItemIndex(index);
        list->StatusComboChange();
    }
    // The reply to the request under way has been handled (the window may
    // have gone with it).
    static void WaitForReply()
    {
        // Replies arrive through the event queue, so events have to be pumped here for a request
        // ever to finish. The steady clock keeps the 30 second limit independent of changes to the
        // system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            // The window is looked up again on every pass because handling the reply can close and
            // free it. A window that is gone counts as answered. When no request is under way this
            // returns at once, so it has to be called after the step that sends.
            TAcqzPossiblePayQelForm* list = PayList();
            if (!list || !list->GetRequestUnderWay()) return;
            ui::testing::ProcessEvents();
        }
        ADD_FAILURE() << "no reply";
    }
    // The stored voucher of that id, or nullptr.
    TPartialPtr<TXarRecAcqzVoucher> Stored(const std::string& voucherId, int viewMode = 1)
    {
        // Reads the voucher straight from the server over the session's connection, so that a test
        // checks what was stored and not what the window still holds. View mode 1 is the plain
        // reading used for these checks; mode 2 opens the voucher for update and takes its lock.
        TAPISearchPtr search =
            MakeVoucherSearch(SearchConnectionOf(session_->Connection()), voucherId, viewMode, kUseVoucherId);
        search->Execute();
        // A failed search and an empty result both give nullptr, so a test can use this to show
        // that a refused voucher was not stored.
        if (search->Failed() || search->GetResultCount() < 1) return nullptr;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // Ownership moves in two steps. The cast is checked while record still owns the object, so
        // a record of another class is freed on the early return. Only after a successful cast
        // does record let go and the typed pointer take over, which leaves one owner at every
        // point.
        auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
        if (!voucher) return nullptr;
        record.release();
        return TPartialPtr<TXarRecAcqzVoucher>(voucher);
    }
    // V-8530 (approved, EUR, 1000.00 at 1.25) or another opened for update.
    TAcqzPossiblePayQelForm* OpenEuroVoucher(const std::string& voucherId = "V-8530")
    {
        // View mode 2 makes the server lock the voucher for this session. The window takes over
        // the voucher in LoadVoucher, and with it the duty to send the cancel action when it is
        // closed without saving.
        TPartialPtr<TXarRecAcqzVoucher> voucher = Stored(voucherId, 2);
        if (!voucher) return nullptr;
        auto* list = new TAcqzPossiblePayQelForm(&ui::Application());
        list->SetConnection(&session_->Connection());
        // FormCreate needs the connection, so SetConnection comes first, and it loads the statuses
        // before LoadVoucher brings in a voucher that has one.
        list->FormCreate();
        list->LoadVoucher(std::move(voucher), kPayListOpened);
        ui::testing::ProcessEvents();
        if (ui::TForm* messages = FindOpenWindow("TMsgDispForm")) ui::TComponent::Free(messages);
        // The window is taken from the registry and not from the local pointer, so a caller gets
        // nullptr if the pay list did not stay open.
        return PayList();
    }

    // What shipper 5's credits have been used for, in hundredths.
    static int64_t UsedCredits(const TAcqzPossiblePayQelForm& list)
    {
        // The credits belong to the possible payments, not to the voucher, so their used amounts
        // outlive any single invoice or edited copy. That makes them the place to see whether a
        // discarded edit gave its credits back. A record without credits counts as 0.
        const TXarAcqzPaymentCredits* credits = list.GetPossiblePayments()->GetCredits();
        int64_t used = 0;
        // Each amount is brought to two decimals before its digits are added, because amounts may
        // be kept at different scales: 50 at scale 0 becomes 5000 at scale 2.
        for (int i = 0; credits && i < credits->GetCount(); ++i)
            used += credits->GetCredit(i)->GetUsed().GetValue().Rescaled(2).Digits;
        return used;
    }
    // The Apply Credit window opened next: every credit applied, then closed with `result`.
    static void ExpectAllCredits(ui::TModalResult result)
    {
        // The expectation is only queued here and runs when the window opens, after this function
        // has returned. The lambda therefore holds its own copy of result. Applying the credits
        // before setting the result lets mrCancel test that they are given back and mrOk that they
        // are kept.
        ui::testing::Responder().ExpectForm("TAcqzPayCreditForm", [result](ui::TForm& form) {
            dynamic_cast<TAcqzPayCreditForm&>(form).AllBtnClick(true);
            form.SetModalResult(result);
        });
    }
    // The voucher's list selects one row at a time.
    static void SelectVoucherRow(TAcqzPossiblePayQelForm* list, int row)
    {
        // Sets the current row and the selection and then runs the click handler, which brings the
        // per-invoice buttons into line with the new row.
        list->PaymentTree->SetItemIndex(row);
        list->PaymentTree->SetSelected(row, true);
        list->PaymentTreeClick();
    }

    // Declared before session_, so that even without TearDown the session would be destroyed
    // first, while its server still runs.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// Follows the currency choice from "All" to one currency, through a locked voucher, and back to a
// free choice once the voucher is empty again.
TEST_F(CustomerPayLoopbackTest, TwoCurrenciesOfferAllFirstAndAVoucherLocksItsCurrency)
{
    TAcqzPossiblePayQelForm* list = OpenShipper();
    ASSERT_NE(list, nullptr);
    // The shell puts the connection's name after " - ".
    EXPECT_EQ(list->GetCaption().rfind("Select Invoices for Payment - ", 0), 0u);
    // INV-7222 in USD (freight) and INV-7532 in USD, INV-7530 and 7531 in EUR.
    ASSERT_TRUE(list->CurrencyCombo->GetVisible());
    EXPECT_FALSE(list->CurrencyLabel->GetVisible());
    EXPECT_EQ(list->CurrencyCombo->GetItems()[0], "All");
    EXPECT_NE(list->CurrencyCombo->GetItems().IndexOf("EUR"), -1);
    EXPECT_TRUE(list->IsAllCurrencies());
    // While "All" is chosen, Save is disabled, because a payment has one currency.
    EXPECT_FALSE(list->SaveBtn->GetEnabled());
    // The vendor's print note makes the payment note.
    EXPECT_EQ(list->GetPaymentNote(), "Payment Note:  Pay by bank transfer only.  ");

    list->CurrencyCombo->SetItemIndex(list->CurrencyCombo->GetItems().IndexOf("EUR"));
    list->CurrencyComboChange();
    EXPECT_EQ(list->InvoiceTree->GetItems().GetCount(), 2);
    // Save depends here on the currency and not on the voucher's contents: it is enabled although
    // nothing has been added yet. The empty voucher is caught later by CheckVoucher, with a
    // message.
    EXPECT_TRUE(list->SaveBtn->GetEnabled());
    Add(list, "INV-7530");
    // An invoice on the voucher fixes the currency. The invoice has also left the offered list, so
    // it cannot be added a second time.
    EXPECT_FALSE(list->CurrencyCombo->GetEnabled());
    ASSERT_EQ(list->PaymentTree->GetItems().GetCount(), 1);
    EXPECT_EQ(Row(list->InvoiceTree, "INV-7530"), -1);
    // 1000.00 in ten-thousandths. Adding the invoice is enough to pay it in full, with no separate
    // pay step.
    EXPECT_EQ(list->NetPaymentLabel->GetValue(), 10000000);

    // A change of currency while paying asks first; No keeps everything.
    list->CurrencyCombo->SetItemIndex(0);
    // The index is already 0, "All", when the handler asks. Answering No must therefore put the
    // combo back to EUR as well as keep the voucher; otherwise the shown currency and the listed
    // invoices would disagree.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation,
                              "All changes to the current invoice list will be removed. Do you want to continue with "
                              "the currency change?");
    list->CurrencyComboChange();
    Responder().VerifyAndClear();
    EXPECT_EQ(list->CurrencyCombo->GetText(), "EUR");
    EXPECT_EQ(list->PaymentTree->GetItems().GetCount(), 1);

    // Taken off again, the invoice is offered unpaid and the currency free.
    list->PaymentTree->SetItemIndex(0);
    list->RemoveFromVoucherBtnClick();
    EXPECT_TRUE(list->CurrencyCombo->GetEnabled());
    EXPECT_EQ(list->PaymentTree->GetItems().GetCount(), 0);
    EXPECT_NE(Row(list->InvoiceTree, "INV-7530"), -1);
    // The payment made by adding the invoice goes away with it, so the total returns to 0 and
    // adding the invoice again would start from an unpaid one.
    EXPECT_EQ(list->NetPaymentLabel->GetValue(), 0);
}

// Checks the rule twice: first as a static function on pairs of types, then through the combo,
// where a refused change must also restore the earlier status.
TEST_F(CustomerPayLoopbackTest, StatusChangesFollowTheTable)
{
    struct TCase {
        int32_t From, To;
        bool Allowed;
    };
    // Pairs of status types, not status ids. A draft (5) reaches 7 only by way of 6, so 5 to 7 is
    // refused while 5 to 6 and 6 to 7 are allowed. 7 to 5 is allowed, which is the step "Rescind
    // Approval" takes. 1 to 10 is allowed by this table, although the window itself refuses type
    // 10.
    const TCase cases[] = {{5, 5, true}, {5, 6, true},  {5, 7, false}, {6, 7, true}, {6, 8, false},
                           {7, 6, false}, {7, 8, true},  {7, 5, true},  {8, 4, true}, {8, 5, false},
                           {9, 5, true},  {9, 7, false}, {1, 10, true}, {4, 8, true}};
    for (const TCase& c : cases)
        EXPECT_EQ(TAcqzPossiblePayQelForm::StatusChangeAllowed(c.From, c.To), c.Allowed) << c.From << " -> " << c.To;

    TAcqzPossiblePayQelForm* list = OpenShipperIn("EUR");
    ASSERT_NE(list, nullptr);
    // The default status (Pending, type 1) may go anywhere, but type 10 is
    // never chosen here.
    EXPECT_EQ(list->StatusCombo->GetText(), "Pending");
    // The change from type 1 to type 10 passes StatusChangeAllowed, so this refusal comes from a
    // separate rule of the window, with its own message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "This status cannot be applied here.");
    ChooseStatus(list, "Rejected");
    Responder().VerifyAndClear();
    EXPECT_EQ(list->StatusCombo->GetText(), "Pending");
    ChooseStatus(list, "Draft");
    EXPECT_EQ(list->CurrentStatusType(), 5);
    // The id and the type are different numbers: Draft is stored as id 11 and has type 5. The
    // payment record holds the id, while the rules compare types.
    EXPECT_EQ(list->GetPaymentRecord()->GetStatusId(), 11);
    // A draft cannot be approved straight away.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Cannot change from current status to selected status.");
    ChooseStatus(list, "Sent to Payer");
    Responder().VerifyAndClear();
    EXPECT_EQ(list->StatusCombo->GetText(), "Draft");
    // The same target as in the refused attempt, now reached in two allowed steps, 5 to 6 and 6 to
    // 7. No message is expected on the way.
    ChooseStatus(list, "Ready for Approval");
    ChooseStatus(list, "Sent to Payer");
    EXPECT_EQ(list->CurrentStatusType(), 7);
    // Approved locks the voucher; "Rescind Approval" takes it back to draft.
    EXPECT_FALSE(list->InvoiceTree->GetEnabled());
    // The payer's month stays open on a voucher that is otherwise locked, since it can be filled
    // in after the voucher has been sent.
    EXPECT_TRUE(list->PayerPayDateEdit->GetEnabled());
    ASSERT_TRUE(list->RescindApprovalBtn->GetEnabled());
    list->RescindApprovalBtnClick();
    EXPECT_EQ(list->StatusCombo->GetText(), "Draft");
    EXPECT_TRUE(list->InvoiceTree->GetEnabled());
    // Once back at draft there is no approval left to rescind, so the button is disabled again
    // while the invoice list opens.
    EXPECT_FALSE(list->RescindApprovalBtn->GetEnabled());
}

// Proves the order of the checks by repairing one fault at a time, so that each save gets past the
// earlier checks and stops at the next.
TEST_F(CustomerPayLoopbackTest, TheSaveChecksComeInTheirOrder)
{
    {
        // Without possible payments there is nothing to check against.
        auto* bare = new TAcqzPossiblePayQelForm(&ui::Application());
        bare->SetConnection(&session_->Connection());
        bare->FormCreate();
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The invoice list is missing.");
        EXPECT_FALSE(bare->CheckVoucher());
        Responder().VerifyAndClear();
        ui::TComponent::Free(bare);
    }
    TAcqzPossiblePayQelForm* list = OpenShipper();
    ASSERT_NE(list, nullptr);
    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        std::string Refusal;
    };
    // The cases build on each other and must stay in this order. Each Prepare mends what the case
    // before it complained of and brings in or uncovers the next fault. A new case has to leave
    // the window in the state the following one starts from.
    const TCase cases[] = {
        {"all currencies", [] {}, "A payment must have only one currency."},
        {"nothing on the voucher",
         [&] {
             list->CurrencyCombo->SetItemIndex(list->CurrencyCombo->GetItems().IndexOf("EUR"));
             list->CurrencyComboChange();
         },
         "You must first select an invoice and add to voucher."},
        {"no voucher id", [&] { Add(list, "INV-7530"); }, "Invalid voucher ID."},
        {"no payment date",
         [&] {
             // V-8532 is also the id of a voucher already stored on the server, yet no duplicate
             // is reported. That check is the server's, and none of these saves gets as far as
             // sending a request.
             list->VoucherEdit->SetText("V-8532");
             // The date is cleared on the payment record and not in the picker, so the check is
             // shown to read the record.
             list->GetPaymentRecord()->SetPaymentDate(0);
         },
         "Invalid payment date."},
        {"no status",
         [&] {
             // Puts a date back so that the next refusal is about the status. An index of -1
             // leaves the combo without a choice.
             list->GetPaymentRecord()->SetPaymentDate(46000);
             list->StatusCombo->SetItemIndex(-1);
             list->StatusComboChange();
         },
         "Please select a status."},
        {"not a draft", [&] { ChooseStatus(list, "Ready for Approval"); },
         "A new voucher can only be saved with a status of draft."},
        {"an entry unpaid",
         [&] {
             ChooseStatus(list, "Draft");
             // Empties the payments of an entry that stays on the voucher, a state that adding an
             // invoice does not leave behind because it pays at once.
             list->GetVoucherList()->GetInvoice(0).ClearPayments();
         },
         "Not all invoices on voucher have been paid.  Please pay before saving."},
        {"a negative payment",
         [&] {
             TXarAcqzPaymentDetails* lines = list->GetVoucherList()->GetInvoice(0).GetDetails();
             // Minus 5.00, written as -500 with two decimals, on the first account of the first
             // line. The entry carries a payment again, so the unpaid check lets it through and
             // the check for negative amounts is the one that answers.
             lines->GetDetail(0).GetItemAccounts().GetEntry(0).SetPayment(TDecimalAmount{-500, 2});
         },
         "A voucher payment cannot be negative."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Prepare();
        // Queued after Prepare has run, so the expected refusal belongs to the save and not to the
        // steps that set the case up.
        Responder().ExpectMessage(mrOk, c.Refusal);
        list->SaveBtnClick();
        Responder().VerifyAndClear();
        EXPECT_EQ(PayList(), list);
        // A refused save must not send anything: the window is the same one and is not waiting for
        // a reply.
        EXPECT_FALSE(list->GetRequestUnderWay());
    }
}

TEST_F(CustomerPayLoopbackTest, ASavedDraftIsAddedOnceAndTheWindowCloses)
{
    TAcqzPossiblePayQelForm* list = OpenShipperIn("EUR");
    ASSERT_NE(list, nullptr);
    Add(list, "INV-7530");
    list->VoucherEdit->SetText("V-8531");
    ChooseStatus(list, "Draft");
    // The choice after saving is set in every saving test that depends on it, because the window
    // stores this option and may start with another one.
    list->ExitRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    list->SaveBtnClick();
    // The save returns before the server has answered. The window is disabled meanwhile, so the
    // user cannot change a voucher that is already on its way.
    ASSERT_TRUE(list->GetRequestUnderWay());
    EXPECT_FALSE(list->GetEnabled());
    // A second Save while the first is out sends nothing.
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    // One success message was queued. A second request would have brought a second reply, which is
    // how this test shows that the extra Save did nothing.
    EXPECT_EQ(Responder().Pending(), 0u);
    // Lets the window finish closing, which can still be waiting in the event queue after the
    // reply has been handled.
    ui::testing::ProcessEvents();
    // A draft offers no letter: the window has gone.
    EXPECT_EQ(PayList(), nullptr);
    TPartialPtr<TXarRecAcqzVoucher> stored = Stored("V-8531");
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->GetPaymentRecord()->GetInvoices(), nullptr);
    EXPECT_EQ(stored->GetPaymentRecord()->GetInvoices()->GetCount(), 1);
    EXPECT_EQ(stored->GetPaymentRecord()->GetStatusId(), 11);
    // The vendor of the stored voucher is the shipper the list was opened for, carried from the
    // possible payments into the payment record.
    EXPECT_EQ(stored->GetPaymentRecord()->GetVendorId(), 5);
}

TEST_F(CustomerPayLoopbackTest, RefusedSavesKeepTheVoucherBeingBuilt)
{
    TAcqzPossiblePayQelForm* list = OpenShipperIn("EUR");
    ASSERT_NE(list, nullptr);
    Add(list, "INV-7530");
    ChooseStatus(list, "Draft");
    // V-8530 is taken: the id is cleared and the payments stay.
    list->VoucherEdit->SetText("V-8530");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Duplicate Voucher ID.");
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    ASSERT_EQ(PayList(), list);
    EXPECT_EQ(list->VoucherEdit->GetText(), "");
    // While the request is out the mode is kPayListUnderWay, so it has to return to the mode from
    // before the send. If it stayed, every later Save would be taken for a second one and do
    // nothing.
    EXPECT_EQ(list->GetMode(), kPayListNew);
    EXPECT_EQ(list->PaymentTree->GetItems().GetCount(), 1);
    EXPECT_TRUE(list->GetEnabled());
}

// The account question is tested with both answers on the same window, which also shows that after
// No the voucher can be saved again without being rebuilt.
TEST_F(CustomerPayLoopbackTest, AnAccountOverItsAllowanceAsksAndYesSendsItConfirmed)
{
    TAcqzPossiblePayQelForm* list = OpenShipperIn("USD");
    ASSERT_NE(list, nullptr);
    // INV-7532: 52000.00 on 1 General Fund (free 50000.00, allowance 5000.00).
    Add(list, "INV-7532");
    ChooseStatus(list, "Draft");
    list->VoucherEdit->SetText("V-8533");
    list->ExitRadioButton->SetChecked(true);
    // The payment of 52000.00 is 2000.00 more than the 50000.00 free on the fund. The reply brings
    // up a question instead of a success message, and No must leave the voucher unsaved.
    Responder().ExpectForm("TAcqMsgDispForm", mrNo);
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    ASSERT_EQ(PayList(), list);
    // Asked of the server and not of the window: the first, unconfirmed request must not have
    // stored anything.
    EXPECT_EQ(Stored("V-8533"), nullptr);
    EXPECT_EQ(list->PaymentTree->GetItems().GetCount(), 1);

    Responder().ExpectForm("TAcqMsgDispForm", mrYes);
    // Expected only after the Yes, as the answer to the second, confirmed request. The queue order
    // matches the order in which the two windows appear.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    list->SaveBtnClick();
    WaitForReply();
    // Yes sends the voucher again, so two replies are due. If the first wait already covered both,
    // this one returns at once.
    WaitForReply();
    Responder().VerifyAndClear();
    EXPECT_NE(Stored("V-8533"), nullptr);
}

TEST_F(CustomerPayLoopbackTest, AnOpenedEuroVoucherShowsItsDollarTotalAndStoresANewRate)
{
    TAcqzPossiblePayQelForm* list = OpenEuroVoucher();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetMode(), kPayListOpened);
    EXPECT_EQ(list->VoucherEdit->GetText(), "V-8530");
    // The id of a stored voucher is fixed; it can be typed only for a new one.
    EXPECT_FALSE(list->VoucherEdit->GetEnabled());
    EXPECT_EQ(list->CurrencyLabel->GetCaption(), "EUR");
    // 1000.00 EUR at 1.25.
    EXPECT_EQ(list->GetComputedUSDTotal(), 12500000);
    // 1000.00 times 1.25 is 1250.00, shown as 12500000 ten-thousandths. The field starts out equal
    // to the computed total, so a later difference between them means that the user typed a new
    // amount.
    EXPECT_EQ(list->TotalInUSDEdit->GetValue(), 12500000);
    // Approved (type 4): the voucher is locked, "Total in USD" open.
    EXPECT_TRUE(list->TotalInUSDEdit->GetEnabled());
    EXPECT_FALSE(list->PaymentTree->GetEnabled());

    // The user changes the total, but what is stored is the rate: 1500.00 divided by 1000.00 EUR
    // gives 1.5, checked below as 15 with one decimal. The exit handler must run before saving, as
    // it is what takes over the typed amount.
    list->TotalInUSDEdit->SetText("1500.00");
    list->TotalInUSDEditExit();
    list->ExitRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
    TPartialPtr<TXarRecAcqzVoucher> stored = Stored("V-8530");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetPaymentRecord()->GetConversionRate().GetValue(), (TDecimalAmount{15, 1}));
    EXPECT_EQ(stored->GetPaymentRecord()->GetConversionRate().GetCurrencyCode(), "USD");
}

TEST_F(CustomerPayLoopbackTest, AnUnchangedDollarTotalKeepsTheRate)
{
    TAcqzPossiblePayQelForm* list = OpenEuroVoucher();
    ASSERT_NE(list, nullptr);
    // Leaves the field without typing. This must not count as a change, or the rate would be
    // worked out again from the shown total. The stored rate stays 1.25, checked below as 125 with
    // two decimals.
    list->TotalInUSDEditExit();
    list->ExitRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    TPartialPtr<TXarRecAcqzVoucher> stored = Stored("V-8530");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetPaymentRecord()->GetConversionRate().GetValue(), (TDecimalAmount{125, 2}));
}

TEST_F(CustomerPayLoopbackTest, ClosingAnOpenedVoucherSendsTheCancelOnce)
{
    TAcqzPossiblePayQelForm* list = OpenEuroVoucher();
    ASSERT_NE(list, nullptr);
    // Close does not remove the window yet. It sends the cancel action and leaves the window
    // waiting for the reply, so the window must be kept alive until the answer is in.
    list->Close();
    EXPECT_TRUE(list->GetCancelling());
    ASSERT_TRUE(list->GetRequestUnderWay());
    // Closing again while the cancel is out sends nothing more.
    list->Close();
    WaitForReply();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
    // The lock is given back: another session may open it for update.
    opac_test::TOPACSession other(server_->Port(), "dora", "reasons");
    // A second session asks for the voucher in view mode 2, which needs the lock. Plain viewing
    // would prove nothing here. The check comes after the cancel's reply, when the lock must
    // already be free.
    TAPISearchPtr search = MakeVoucherSearch(SearchConnectionOf(other.Connection()), "V-8530", 2, kUseVoucherId);
    search->Execute();
    EXPECT_FALSE(search->Failed());
}

TEST_F(CustomerPayLoopbackTest, ClosingAnOpenedVoucherWithTheServerGoneSaysSoAndCloses)
{
    TAcqzPossiblePayQelForm* list = OpenEuroVoucher();
    ASSERT_NE(list, nullptr);
    // The server goes away while the window still counts on it to answer the cancel. The window
    // must report this and close anyway, since otherwise the user could not get rid of it.
    server_.reset();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    list->Close();
    // Waits for the window itself to go and not for the end of the request, because a request can
    // end in failure a little before the window has closed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PayList() && std::chrono::steady_clock::now() < until) ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
    Responder().VerifyAndClear();
}

// With "repeat" chosen, the pay list closes after a successful save as it does with "exit", but a
// request window is there for the next payment.
TEST_F(CustomerPayLoopbackTest, RepeatOpensTheRequestWindowOfTheKindSaved)
{
    TAcqzPossiblePayQelForm* list = OpenShipperIn("EUR");
    ASSERT_NE(list, nullptr);
    Add(list, "INV-7531");
    ChooseStatus(list, "Draft");
    list->VoucherEdit->SetText("V-8534");
    list->RepeatRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
    EXPECT_NE(FindOpenWindow("TPaymentRequestForm"), nullptr);
}

TEST_F(CustomerPayLoopbackTest, AnApprovedVoucherPaidOffersItsLetter)
{
    testing_support::TTemporaryUserFolders folders{"customerpay"};
    wt::TFakePrograms fakes(folders.Root());
    fakes.Office();
    fakes.Lp();
    TAcqzPossiblePayQelForm* list = OpenEuroVoucher("V-8532");
    ASSERT_NE(list, nullptr);
    // Sent to the payer (type 7): only the status, the payer's month and
    // the classification are open.
    ASSERT_TRUE(list->StatusCombo->GetEnabled());
    EXPECT_FALSE(list->PaymentTree->GetEnabled());
    // Type 7 to type 8 is one of the allowed changes, so no message is expected here. Unlike a
    // draft, a voucher saved with this status offers its letter.
    ChooseStatus(list, "Paid");
    EXPECT_EQ(list->CurrentStatusType(), 8);
    list->ExitRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    // The second message in the queue: the question about the letter comes after the one that
    // reports the save. Yes starts the output, so the window must not close before the letter has
    // been made.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Print Voucher Letter?");
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
    // An ODF document is a zip file whose text is in content.xml. If that entry is missing the
    // string stays empty, and the ASSERT below stops the test before the text is searched.
    const std::string content = [&] {
        for (const wt::TZipEntry& entry : wt::ReadZip(fakes.Log() + "/converted.odt"))
            if (entry.Name == "content.xml") return entry.Data;
        return std::string();
    }();
    ASSERT_FALSE(content.empty());
    EXPECT_NE(content.find("V-8532"), std::string::npos);
    EXPECT_NE(content.find("Harbour Freight Forwarding"), std::string::npos);
    EXPECT_NE(content.find("Accounts, 5 Harbour Road"), std::string::npos);
    EXPECT_NE(content.find("Invoice ID      INV-7535      Dated"), std::string::npos);
    EXPECT_NE(content.find("Page 1 of 1"), std::string::npos);
    EXPECT_TRUE(fs::exists(fakes.Log() + "/printed"));
}

TEST_F(CustomerPayLoopbackTest, ShipperCreditsApplyAndComeBackWhenAnEditIsThrownAway)
{
    TAcqzPossiblePayQelForm* list = OpenShipperIn("EUR");
    ASSERT_NE(list, nullptr);
    // INV-7530 (1000.00) and INV-7531 (250.00) on the voucher; CR-9530 is
    // EUR 50.00.
    Add(list, "INV-7530");
    Add(list, "INV-7531");
    ASSERT_EQ(list->PaymentTree->GetItems().GetCount(), 2);
    const int small = Row(list->PaymentTree, "INV-7531");
    ASSERT_GE(small, 0);
    // Kept as the reference for the cancelled edits below, each of which must bring the net
    // payment back to exactly this amount.
    const int64_t payment = list->NetPaymentLabel->GetValue();

    // The voucher-wide buttons, then one invoice's.
    ASSERT_TRUE(list->ApplyCreditsBtn->GetEnabled());
    list->CreditsBtnClick(true);
    // The same 50.00 EUR in both scales: 500000 ten-thousandths on the label and 5000 hundredths
    // in UsedCredits. The label is the voucher's view and UsedCredits the shared credits' view,
    // and the two have to agree.
    EXPECT_EQ(list->CreditsLabel->GetValue(), 500000);
    EXPECT_EQ(UsedCredits(*list), 5000);
    ASSERT_TRUE(list->UnapplyCreditsBtn->GetEnabled());
    list->CreditsBtnClick(false);
    EXPECT_EQ(list->CreditsLabel->GetValue(), 0);
    EXPECT_EQ(UsedCredits(*list), 0);
    SelectVoucherRow(list, small);
    ASSERT_TRUE(list->InvoiceApplyCreditsBtn->GetEnabled());
    list->InvoiceCreditsBtnClick(true);
    // The whole credit goes to the one selected invoice, whose 250.00 is large enough to take the
    // 50.00.
    EXPECT_EQ(list->GetVoucherList()->GetInvoice(small).GetCredits(), (TDecimalAmount{50, 0}));
    EXPECT_TRUE(list->InvoiceUnapplyCreditsBtn->GetEnabled());
    list->InvoiceCreditsBtnClick(false);
    EXPECT_EQ(UsedCredits(*list), 0);

    // Credits taken in an editor that is cancelled are free again.
    const struct {
        // Three editors that work on credits and are then cancelled. A cancelled editor must undo
        // two things: the voucher's amounts and the used amounts on the shared credits. If the
        // second were missed, the credit would look spent although no invoice has it.
        const char* Name;
        std::function<void()> Edit;
    } cancelled[] = {
        {"the shipment lines",
         [&] {
             SelectVoucherRow(list, small);
             Responder().ExpectForm("TShipmentPayInvoiceForm", [](ui::TForm& form) {
                 // Takes the credit inside the line editor before cancelling, so that there is
                 // something to give back.
                 dynamic_cast<TShipmentPayInvoiceForm&>(form).CreditsBtnClick(true);
                 form.SetModalResult(mrCancel);
             });
             list->ExpandInvoiceBtnClick();
         }},
        {"the voucher's credits",
         [&] {
             ExpectAllCredits(mrCancel);
             list->ExpandCreditsBtnClick();
         }},
        {"one invoice's credits",
         [&] {
             SelectVoucherRow(list, small);
             ExpectAllCredits(mrCancel);
             list->InvoiceExpandCreditsBtnClick();
         }},
    };
    for (const auto& c : cancelled) {
        SCOPED_TRACE(c.Name);
        c.Edit();
        Responder().VerifyAndClear();
        // Checked after each editor and not just at the end, because a credit left used by one
        // case would be missing for the next.
        EXPECT_EQ(UsedCredits(*list), 0);
        EXPECT_EQ(list->CreditsLabel->GetValue(), 0);
        EXPECT_EQ(list->NetPaymentLabel->GetValue(), payment);
    }

    // A change of currency answered Yes gives back what the voucher used.
    list->CreditsBtnClick(true);
    // Makes sure that the credit is really in use before the currency changes. Without it, the
    // final check for 0 would also pass if nothing had been applied.
    ASSERT_EQ(UsedCredits(*list), 5000);
    list->CurrencyCombo->SetItemIndex(list->CurrencyCombo->GetItems().IndexOf("USD"));
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation,
                              "All changes to the current invoice list will be removed. Do you want to continue with "
                              "the currency change?");
    list->CurrencyComboChange();
    Responder().VerifyAndClear();
    EXPECT_EQ(UsedCredits(*list), 0);
}

// The counterpart of the cancelled edits: a credit window closed with OK keeps its credits, and
// they reach the server with the voucher.
TEST_F(CustomerPayLoopbackTest, ACreditKeptInTheCreditWindowIsSavedWithTheVoucher)
{
    TAcqzPossiblePayQelForm* list = OpenShipperIn("EUR");
    ASSERT_NE(list, nullptr);
    Add(list, "INV-7531");
    SelectVoucherRow(list, 0);
    ExpectAllCredits(mrOk);
    list->InvoiceExpandCreditsBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(list->CreditsLabel->GetValue(), 500000);
    EXPECT_EQ(UsedCredits(*list), 5000);
    list->VoucherEdit->SetText("V-8535");
    ChooseStatus(list, "Draft");
    list->ExitRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The voucher was added successfully.");
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    TPartialPtr<TXarRecAcqzVoucher> stored = Stored("V-8535");
    ASSERT_NE(stored, nullptr);
    // Read from the stored voucher, so the credit has made the whole way from the credit window
    // through the voucher's list and the add request.
    EXPECT_EQ(stored->GetAppliedCredits(), (TDecimalAmount{50, 0}));
}

TEST_F(CustomerPayLoopbackTest, AVendorTheServerDoesNotKnowIsSaidAndTheListStaysOpen)
{
    TBERValue data = TBERValue::Sequence(ber_tables::T302);
    // The record is built by hand with a vendor id the server has no record for, and with no
    // invoices, so the vendor lookup is the step that fails.
    data[0] = TBERValue::Integer(9999);
    auto* list = new TAcqzPossiblePayQelForm(&ui::Application());
    list->SetConnection(&session_->Connection());
    list->FormCreate();
    // Queued before the load because the lookup happens inside LoadPossiblePayments; no events
    // need to be pumped before the message is verified.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The vendor record was not found.");
    list->LoadPossiblePayments(MakePartial<TXarRecAcqzPossiblePayments>(kPossiblePaymentsSyntax, std::move(data)), "");
    Responder().VerifyAndClear();
    ASSERT_EQ(PayList(), list);
    // The payment record keeps the vendor id it was given even though the lookup failed. The
    // payment note remains empty, as it comes from the vendor's notes.
    EXPECT_EQ(list->GetPaymentRecord()->GetVendorId(), 9999);
    EXPECT_EQ(list->GetPaymentNote(), "");
    EXPECT_EQ(list->InvoiceTree->GetItems().GetCount(), 0);
}

TEST_F(CustomerPayLoopbackTest, WithoutSAPCodesTheirComboIsHiddenAndTheWindowShorter)
{
    TAcqzPossiblePayQelForm* list = OpenShipper();
    ASSERT_NE(list, nullptr);
    // Institution 1 uses SAP codes on the demo.
    ASSERT_TRUE(list->PaymentSAPCombo->GetVisible());
    EXPECT_TRUE(list->PaymentSAPCaption->GetVisible());
    // Both heights are read now because the window is freed before the second one is opened for
    // comparison.
    const int withCodes = list->GetHeight();
    const int row = list->PaymentSAPCombo->GetHeight();
    ASSERT_GT(row, 0);
    ui::TComponent::Free(list);

    // A server where 10058 maps institution 1 to 0.
    server::testing::TTestServer plain;
    // A second server with its own parameters runs beside the fixture's, so that the institution's
    // setting differs while the vendor and the user stay the same.
    plain.Parameters().LoadText("0 10058 tree [1 0] [2 0]\n", "test");
    plain.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    opac_test::TOPACSession dora(plain.Port(), "dora", "reasons");
    ASSERT_TRUE(dora.IsInitialized());
    auto* request = new TPaymentRequestForm(&ui::Application());
    request->SetConnection(&dora.Connection());
    request->RequestForInvoice("", 5);
    ui::testing::ProcessEvents();
    if (ui::TForm* messages = FindOpenWindow("TMsgDispForm")) ui::TComponent::Free(messages);
    list = PayList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->PaymentSAPCombo->GetVisible());
    EXPECT_FALSE(list->PaymentSAPCaption->GetVisible());
    // Shorter by exactly the height of the hidden combo, so no empty row remains in its place.
    EXPECT_EQ(list->GetHeight(), withCodes - row);
    // With no code to choose, the payment record holds -1 and not a code the user could not see.
    EXPECT_EQ(list->GetPaymentRecord()->GetSAPCodeId(), -1);
    // Freed here and not left to TearDown: the window uses the connection of the local session,
    // which is destroyed when the test body ends, before TearDown runs.
    ui::TComponent::Free(list);
}

TEST_F(CustomerPayLoopbackTest, AnUpdateRefusedForAnotherReasonKeepsTheWindowAndItsPayments)
{
    TAcqzPossiblePayQelForm* list = OpenEuroVoucher();
    ASSERT_NE(list, nullptr);
    // The voucher goes from the desk while the window has it open.
    server_->Catalogue().WithDatabase(
        [](sqlite3* db) { sqlite3_exec(db, "DELETE FROM vouchers WHERE voucher = 'V-8530'", nullptr, nullptr, nullptr); });
    list->ExitRadioButton->SetChecked(true);
    // The server names the voucher by its own number, 530, and not by the id V-8530 that the user
    // sees.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Voucher 530 does not exist");
    list->SaveBtnClick();
    WaitForReply();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    ASSERT_EQ(PayList(), list);
    // An update that fails returns to the opened mode, not to the new one. This matters for
    // closing, since it is the opened mode that makes Close send the cancel. Unlike a refusal for
    // a duplicate, the voucher id stays in its field.
    EXPECT_EQ(list->GetMode(), kPayListOpened);
    EXPECT_TRUE(list->GetEnabled());
    EXPECT_EQ(list->PaymentTree->GetItems().GetCount(), 1);
    EXPECT_EQ(list->VoucherEdit->GetText(), "V-8530");
    // Closing still sends the cancel, and its reply closes the window.
    list->Close();
    WaitForReply();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
}

TEST_F(CustomerPayLoopbackTest, AShipmentInvoiceIsPaidLineByLine)
{
    TAcqzPossiblePayQelForm* list = OpenShipperIn("EUR");
    ASSERT_NE(list, nullptr);
    Add(list, "INV-7530");
    // A reference to the voucher's own entry, not a copy. It stays valid because the voucher's
    // list is not changed while the line windows are tested.
    const TXarAcqzPaymentInvoiceRecord& entry = list->GetVoucherList()->GetInvoice(0);
    struct TCase {
        const char* Name;
        bool Editable;
        std::function<void(TShipmentPayInvoiceForm&)> Act;
        std::function<void(TShipmentPayInvoiceForm&)> Check;
    };
    const TCase cases[] = {
        {"two lines selected and paid their balances", true,
         [](TShipmentPayInvoiceForm& form) {
             // Takes back the payment that adding the invoice had made, so the lines have balances
             // again and paying the two selected ones has something to do.
             form.PayInvoiceBtnClick(false);
             form.OrderMCListBox->SetItemIndex(0);
             form.OrderMCListBox->SetSelected(0, true);
             form.OrderMCListBox->SetSelected(1, true);
             form.LineItemPayBtnClick(true);
         },
         [](TShipmentPayInvoiceForm& form) {
             // "SHP-7530-A" has ten characters and the column's tab is the eleventh. The list is
             // refilled after paying, so this and the two selection checks show that the rows and
             // the user's selection are kept.
             EXPECT_EQ(form.OrderMCListBox->GetItems()[0].substr(0, 11), "SHP-7530-A\t");
             EXPECT_TRUE(form.OrderMCListBox->GetSelected(0));
             EXPECT_TRUE(form.OrderMCListBox->GetSelected(1));
             // The two lines together make up the invoice's 1000.00, so paying both leaves a new
             // balance of 0.
             EXPECT_EQ(form.PaymentLabel->GetValue(), 10000000);
             EXPECT_EQ(form.NewBalanceLabel->GetValue(), 0);
         }},
        {"no line selected", true,
         [this](TShipmentPayInvoiceForm& form) {
             for (int i = 0; i < form.OrderMCListBox->GetItems().GetCount(); ++i) form.OrderMCListBox->SetSelected(i, false);
             // Queued and verified inside the action, because this case expects a message and the
             // others do not.
             Responder().ExpectMessage(mrOk, "You must first select a line in the table.");
             form.LineItemPayBtnClick(true);
             Responder().VerifyAndClear();
         },
         [](TShipmentPayInvoiceForm&) {}},
        {"not editable", false, [](TShipmentPayInvoiceForm&) {},
         [](TShipmentPayInvoiceForm& form) {
             EXPECT_FALSE(form.OKBtn->GetEnabled());
             EXPECT_FALSE(form.PayInvoiceBtn->GetEnabled());
             EXPECT_FALSE(form.PayCancelBtn->GetEnabled());
         }},
        {"no invoice fees", true, [](TShipmentPayInvoiceForm&) {},
         [](TShipmentPayInvoiceForm& form) {
             EXPECT_EQ(form.InvFees.Total->GetValue(), 0);
             // An invoice without fees leaves its whole group of fee buttons disabled, even though
             // the window is editable.
             for (ui::TButton* b : {form.InvFees.Pay, form.InvFees.PayCancel, form.InvFees.ApplyCredits,
                                    form.InvFees.UnapplyCredits, form.InvFees.ExpandCredits})
                 EXPECT_FALSE(b->GetEnabled());
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* form = new TShipmentPayInvoiceForm(&ui::Application());
        form->SetConnection(&session_->Connection());
        // Each case works on its own copy of the entry, handed over to the window, so the cases do
        // not affect one another and can run in any order.
        ASSERT_TRUE(form->ShowInvoice(c.Editable, "Harbour Freight Forwarding", TXarAcqzPaymentInvoiceRecord::CreateCopy(&entry)));
        EXPECT_EQ(form->GetCaption(), "Invoice:INV-7530 - Harbour Freight Forwarding");
        EXPECT_EQ(form->OrderMCListBox->GetItems().GetCount(), 2);
        c.Act(*form);
        c.Check(*form);
        ui::TComponent::Free(form);
    }
    // The voucher's own entry is untouched by the windows' copies.
    EXPECT_EQ(list->NetPaymentLabel->GetValue(), 10000000);
}

TEST_F(CustomerPayLoopbackTest, VoucherInvoiceInformationShowsWhatEachLinePaid)
{
    struct TCase {
        const char* Voucher;
        std::vector<std::string> Row;
        int64_t Fees, Taxes;
    };
    // V-8401: a line of 30.00 with a line fee of 2.00 and tax of 1.50, an
    // invoice fee of 5.00; V-8404: one line without fee or tax accounts.
    const TCase cases[] = {{"V-8401", {"", "30.00", "2.00", "1.50", "33.50"}, 50000, 0},
                           {"V-8404", {"SHP-8404", "18.00", "0.00", "0.00", "18.00"}, 0, 0}};
    // The last column is the sum of the three before it: 30.00 + 2.00 + 1.50 = 33.50 for V-8401.
    // Its invoice fee of 5.00 is not in the row but in its own label, as 50000 ten-thousandths.
    // The invoice tax label is 0 although the line has a tax of 1.50, so line taxes are not
    // counted there.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Voucher);
        TPartialPtr<TXarRecAcqzVoucher> voucher = Stored(c.Voucher);
        ASSERT_NE(voucher, nullptr);
        const TXarAcqzPaymentInvoiceRecord& entry = voucher->GetPaymentRecord()->GetInvoices()->GetInvoice(0);
        // Remembered as text so that the check at the end can show that viewing the invoice did
        // not alter the voucher's entry, which the window is given by pointer.
        const std::string before = entry.GetPreviouslyPaid().ToString();
        auto* view = new TAcqzQelVoucherInvoiceForm(&ui::Application());
        view->ShowInvoice(c.Voucher, &entry);
        // The caption joins the voucher id and "Invoice:" without a space between them, and the
        // expected text has to match that.
        EXPECT_EQ(view->GetCaption(), std::string(c.Voucher) + "Invoice:" + entry.GetInvoiceId());
        std::vector<std::string> row;
        // Row 1 of the grid holds the invoice's first line; both vouchers have a single line.
        for (int column = 0; column < 5; ++column) row.push_back(view->OrderGridText(column, 1));
        EXPECT_EQ(row, c.Row);
        EXPECT_EQ(view->InvFeesTotalLabel->GetValue(), c.Fees);
        EXPECT_EQ(view->InvoiceTaxLabel->GetValue(), c.Taxes);
        view->Close();
        ui::TComponent::Free(view);
        EXPECT_EQ(entry.GetPreviouslyPaid().ToString(), before);
        EXPECT_EQ(entry.GetDetails()->GetCount(), 1);
    }
}

}  // namespace
}  // namespace halvex
