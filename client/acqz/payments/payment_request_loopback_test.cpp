// "Create Voucher Request" and the pay list it opens, over the real
// connection to the stand-in's payment desk: a super user's vendors of
// every accessible institution, a clerk's of one, no vendor chosen, no
// unpaid invoices, the pay list of two currencies ("All" first, nothing
// payable), one currency chosen, the change question, and the invoice
// window's request for one invoice (its currency only, its balance paid).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/payments/payment_request_form.h"
#include "client/acqz/payments/possible_pay_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/shell/window_registry.h"
#include "components/currency_label.h"
#include "components/multi_column_list_box.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/typed_list.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Keeps the list's order and its duplicates, so comparing two results checks both. A null list
// gives no names.
std::vector<std::string> PayReqNames(const IListPtr& vendors)
{
    std::vector<std::string> names;
    for (int i = 0; vendors && i < vendors->Count(); ++i)
        names.push_back(Supports<IVendor>(vendors->GetItem(i))->GetName());
    return names;
}

// Each test gets its own server, and each user at most one session, kept by name until teardown.
// session_ points at the user who logged in last; Open and the direct SetConnection calls work on
// that one.
class PaymentRequestLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The response and record classes are registered before any session exists, so no answer
        // can arrive ahead of them.
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The customer database test logs in as dora, so she must be in the catalogue before that;
        // the table in LogIn has to agree with this entry.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        LogIn("alice");
    }
    void TearDown() override
    {
        // The order matters: the forms point at a session's connection, so they are closed and
        // their pending events run before the sessions go, and the sessions go before the server
        // they talk to.
        for (ui::TForm* form : OpenForms()) form->Close();
        ui::testing::ProcessEvents();
        sessions_.clear();
        server_.reset();
        TUiTest::TearDown();
    }
    // Sets session_ instead of returning the session, because a fatal gtest assertion can only
    // stand in a function that returns void.
    void LogIn(const std::string& user)
    {
        static const std::map<std::string, std::string> passwords = {
            {"alice", "secret"}, {"bob", "builder"}, {"dora", "reasons"}};
        // For a new user the map inserts a null pointer, which the next line fills; a second login
        // of the same user finds the session and reuses it.
        auto& session = sessions_[user];
        if (!session) session = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, passwords.at(user));
        session_ = session.get();
        ASSERT_TRUE(session_->IsInitialized());
    }
    TPaymentRequestForm* Open() { return TPaymentRequestForm::OpenRequest(&session_->Connection()); }
    // Hiding each form is what moves the search on: FindOpenWindow is asked for the same name
    // until it answers null, and would otherwise give the same window again. The forms come back
    // hidden, so this suits callers that go on to close them.
    static std::vector<ui::TForm*> OpenForms()
    {
        std::vector<ui::TForm*> forms;
        for (const char* name : {"TPaymentRequestForm", "TAcqzPossiblePayForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                forms.push_back(form);
                form->SetVisible(false);
            }
        return forms;
    }
    static TAcqzPossiblePayForm* PayList()
    {
        return dynamic_cast<TAcqzPossiblePayForm*>(FindOpenWindow("TAcqzPossiblePayForm"));
    }
    static void Choose(TPaymentRequestForm& form, int32_t vendorId)
    {
        // Found by the id object stored with the entry, so the tests do not depend on labels or on
        // the sort order.
        const int index = form.VendorCombo->GetItems().IndexOfObject(IdObject(vendorId));
        ASSERT_GE(index, 0) << vendorId;
        form.VendorCombo->SetItemIndex(index);
    }

    // Declared before the sessions and so destroyed after them, the same order that TearDown
    // follows.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::map<std::string, std::unique_ptr<opac_test::TOPACSession>> sessions_;
    opac_test::TOPACSession* session_ = nullptr;
};

TEST_F(PaymentRequestLoopbackTest, ASuperUserSeesTheVendorsOfEachAccessibleInstitutionOnceInIdOrder)
{
    TPaymentRequestForm* form = Open();
    const IVendorManagerPtr manager = TVendorManagerFactory::GetManager(&session_->Connection());
    // The expected order is institution 1's vendors, then institution 2's. Both lists must have
    // entries, or the comparison would not prove that they are joined in this order.
    std::vector<std::string> expected = PayReqNames(manager->GetInstitutionVendorsLabelled(1));
    const std::vector<std::string> second = PayReqNames(manager->GetInstitutionVendorsLabelled(2));
    ASSERT_FALSE(expected.empty());
    ASSERT_FALSE(second.empty());
    expected.insert(expected.end(), second.begin(), second.end());
    // Asks for the list anew, because form->Vendors has already been sorted for the chooser.
    EXPECT_EQ(PayReqNames(form->GetSuperUserVendor()), expected);
    // The chooser lists them all, the first entry chosen, none twice.
    EXPECT_EQ(form->VendorCombo->GetItems().GetCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(form->VendorCombo->GetItemIndex(), 0);
    // rfind with position 0 tests only the beginning, so the caption may carry more text after it.
    EXPECT_EQ(form->GetCaption().rfind("Create Voucher Request", 0), 0u);
    EXPECT_TRUE(form->FromInvoicesCheckBox->GetChecked());
}

TEST_F(PaymentRequestLoopbackTest, NoVendorOrNoWindowToGoToGivesTheWindowBack)
{
    const std::string noVendor = "No vendor was selected. Please select a vendor.";
    TPaymentRequestForm* form = Open();
    // A typed name that is no entry is no vendor.
    form->VendorCombo->SetItemIndex(-1);
    // With index -1 the id can only come from the text, and this text matches no entry, so
    // ChosenVendorId answers -1 and GiveBack shows the message.
    form->VendorCombo->SetText("No Such  Vendor");
    // The reply is queued before the click, since the dialog opens and must be answered inside
    // RequestBtnClick.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, noVendor);
    form->RequestBtnClick();
    Responder().VerifyAndClear();
    EXPECT_TRUE(form->GetVisible());
    EXPECT_TRUE(form->GetEnabled());
    // Without invoices the voucher-without-invoices window is not there yet.
    form->VendorCombo->SetItemIndex(0);
    // Clearing the box sends the click to the opener for payments without invoices. No test here
    // registers one, so the slot is empty and the window must come back enabled.
    form->FromInvoicesCheckBox->SetChecked(false);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    form->RequestBtnClick();
    Responder().VerifyAndClear();
    EXPECT_TRUE(form->GetVisible());
    EXPECT_TRUE(form->GetEnabled());
    EXPECT_EQ(PayList(), nullptr);
}

TEST_F(PaymentRequestLoopbackTest, AVendorWithoutUnpaidInvoicesIsToldSoAndTheWindowCloses)
{
    TPaymentRequestForm* form = Open();
    // Vendor 101 has nothing to pay. The server does answer, though, so the request counts as
    // handed over and the window closes, unlike the case without a vendor.
    Choose(*form, 101);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "There are no unpaid invoices for the selected vendor.");
    form->RequestBtnClick();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TPaymentRequestForm"), nullptr);
    EXPECT_EQ(PayList(), nullptr);
}

TEST_F(PaymentRequestLoopbackTest, InvoicesOfTwoCurrenciesOpenOnAllWithNothingPayable)
{
    TPaymentRequestForm* form = Open();
    // Vendor 102 owes two invoices in USD and one in EUR, which gives the three rows under "All"
    // and the two rows under USD checked below.
    form->RequestForInvoice("", 102);
    ui::testing::ProcessEvents();
    EXPECT_EQ(FindOpenWindow("TPaymentRequestForm"), nullptr);
    TAcqzPossiblePayForm* list = PayList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCaption().rfind("Select Invoices for Payment", 0), 0u);
    ASSERT_TRUE(list->CurrencyCombo->GetVisible());
    EXPECT_FALSE(list->CurrencyLabel->GetVisible());
    EXPECT_EQ(list->CurrencyCombo->GetItems().ToVector(), (std::vector<std::string>{"All", "USD", "EUR"}));
    EXPECT_TRUE(list->IsAllCurrencies());
    EXPECT_EQ(list->InvoiceMCListBox->GetItems().GetCount(), 3);
    // Amounts of different currencies cannot be added up, so while "All" is chosen nothing can be
    // paid or saved, and the totals further down stay 0 without a currency code.
    for (ui::TButton* off : {list->SaveBtn, list->PayAllBtn, list->PayCancelBtn, list->ApplyCreditsBtn,
                             list->UnapplyCreditsBtn})
        EXPECT_FALSE(off->GetEnabled()) << off->GetName();
    list->InvoiceMCListBox->SetItemIndex(0);
    list->InvoiceMCListBox->SetSelected(0, true);
    // The selection was set from code, so the button update is called directly; a selected row may
    // be expanded but still not paid.
    list->UpdateInvoiceButtons();
    EXPECT_TRUE(list->ExpandInvoiceBtn->GetEnabled());
    EXPECT_FALSE(list->PayInvoiceBtn->GetEnabled());
    EXPECT_FALSE(list->PayInvoiceCancelBtn->GetEnabled());
    for (TOvelCurrencyLabel* label : {list->TotalLabel, list->PaymentLabel, list->BalanceLabel, list->NewBalanceLabel,
                                      list->CreditsLabel, list->PreviousPaidLabel}) {
        EXPECT_EQ(label->GetValue(), 0);
        EXPECT_EQ(label->GetCurrencyCode(), "");
    }

    // USD: its two invoices, payable.
    list->CurrencyCombo->SetItemIndex(1);
    // The change handler is called by hand after the index is set, in place of a user's choice.
    list->CurrencyComboChange();
    ASSERT_EQ(list->InvoiceMCListBox->GetItems().GetCount(), 2);
    EXPECT_TRUE(list->SaveBtn->GetEnabled());
    EXPECT_TRUE(list->PayAllBtn->GetEnabled());
    EXPECT_FALSE(list->PayCancelBtn->GetEnabled());
    // Values count ten-thousandths of a unit: 30.00 + 25.00 = 55.00, which is stored as 550000.
    EXPECT_EQ(list->TotalLabel->GetValue(), 550000);  // 30.00 + 2 x 12.50
    EXPECT_EQ(list->TotalLabel->GetCurrencyCode(), "USD");

    // Pay Balance on both rows pays each and keeps the caret row.
    list->InvoiceMCListBox->SetItemIndex(1);
    list->InvoiceMCListBox->SetSelected(0, true);
    list->InvoiceMCListBox->SetSelected(1, true);
    // Both rows are selected and the caret is on row 1. Paying them brings the payment to 550000
    // and the new balance to 550000 - 550000 = 0, so Pay All goes off and its cancel button comes
    // on.
    list->InvoicePayBtnClick(true);
    EXPECT_EQ(list->InvoiceMCListBox->GetItemIndex(), 1);
    EXPECT_EQ(list->PaymentLabel->GetValue(), 550000);
    EXPECT_EQ(list->NewBalanceLabel->GetValue(), 0);
    EXPECT_FALSE(list->PayAllBtn->GetEnabled());
    EXPECT_TRUE(list->PayCancelBtn->GetEnabled());

    // Another currency asks first; No keeps USD and its payments.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtInformation,
                              "All changes to the current invoice list will be removed. Do you want to continue "
                              "with the currency change?");
    // Index 2 is EUR. The queued No must put the combo box back to USD, since otherwise it would
    // name a currency other than that of the rows shown.
    list->CurrencyCombo->SetItemIndex(2);
    list->CurrencyComboChange();
    Responder().VerifyAndClear();
    EXPECT_EQ(list->CurrencyCombo->GetText(), "USD");
    EXPECT_EQ(list->PaymentLabel->GetValue(), 550000);
    EXPECT_EQ(list->InvoiceMCListBox->GetItems().GetCount(), 2);
}

TEST_F(PaymentRequestLoopbackTest, TheInvoiceWindowsRequestPaysThatInvoiceInItsCurrencyOnly)
{
    // Created directly and not through OpenRequest, so it is bound but never shown, as the invoice
    // window uses it.
    auto* hidden = new TPaymentRequestForm(&ui::Application());
    hidden->SetConnection(&session_->Connection());
    // No vendor: nothing is sent and the window waits.
    hidden->RequestForInvoice("INV-7103", -1);
    EXPECT_EQ(PayList(), nullptr);
    // The same form serves again, because the call with vendor -1 left it open.
    hidden->RequestForInvoice("INV-7103", 102);
    EXPECT_FALSE(hidden->GetVisible());
    TAcqzPossiblePayForm* list = PayList();
    ASSERT_NE(list, nullptr);
    // The vendor also owes USD invoices, but a request for one invoice narrows the list to that
    // invoice's currency, so a fixed label takes the place of the combo box.
    EXPECT_FALSE(list->CurrencyCombo->GetVisible());
    EXPECT_TRUE(list->CurrencyLabel->GetVisible());
    EXPECT_EQ(list->CurrencyLabel->GetCaption(), "EUR");
    ASSERT_EQ(list->InvoiceMCListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(list->InvoiceMCListBox->GetCell(0, 0), "INV-7103");
    // The invoice is paid in full without a click: 400000 stands for 40.00, and nothing remains.
    EXPECT_EQ(list->PaymentLabel->GetValue(), 400000);
    EXPECT_EQ(list->NewBalanceLabel->GetValue(), 0);
    EXPECT_EQ(list->PaymentLabel->GetCurrencyCode(), "EUR");

    // An invoice the vendor does not owe: the pay list says so and closes.
    for (ui::TForm* form : OpenForms()) form->Close();
    // The first pay list has to be gone here, or the null check at the end would find it instead
    // of testing the second request.
    ui::testing::ProcessEvents();
    auto* again = new TPaymentRequestForm(&ui::Application());
    again->SetConnection(&session_->Connection());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Error automatically paying the invoice.");
    again->RequestForInvoice("INV-NONE", 102);
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(PayList(), nullptr);
}

TEST_F(PaymentRequestLoopbackTest, TheModulesPayAndNewVoucherOpenTheRequest)
{
    TPaymentRequestForm::RegisterWindow();
    TWindowRequest request;
    request.ClassName = "TPaymentRequestForm";
    request.Pattern = 'N';
    // With a connection in the request, the factory does not fall back on the current module
    // connection.
    request.Connection = &session_->Connection();
    auto* form = dynamic_cast<TPaymentRequestForm*>(OpenModuleWindow(request));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetVisible());
    EXPECT_GT(form->VendorCombo->GetItems().GetCount(), 0);
    // The factory table outlives the test, so the entry is emptied again for the tests that
    // follow.
    RegisterWindowFactory("TPaymentRequestForm", nullptr);
}

TEST_F(PaymentRequestLoopbackTest, InTheCustomerDatabaseModeTheCustomersPayListTakesTheInvoices)
{
    // dora's profile works in the customer database mode; the program reads
    // that from the current connection.
    LogIn("dora");
    // TQelDatabaseFlag::IsSet takes no connection, so the test has to supply the current one. The
    // lambda holds this fixture and must be withdrawn before the test ends.
    SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    // Starting at -1 shows whether the opener was called at all, and with a record.
    int32_t vendorSeen = -1;
    int invoicesSeen = -1;
    RegisterPossiblePayQelOpener(
        [&](TConnection*, TPartialPtr<TXarRecAcqzPossiblePayments> record, const std::string& invoiceId) {
            vendorSeen = record ? record->GetVendorId() : -1;
            invoicesSeen = record && record->GetInvoices() ? record->GetInvoices()->GetCount() : -1;
            EXPECT_EQ(invoiceId, "");
            return true;
        });
    TPaymentRequestForm* form = Open();
    form->RequestForInvoice("", 250);
    // The opener refers to this test's local variables, so it must not stay registered. Emptying
    // the slot also prepares the second half, where no opener is found.
    RegisterPossiblePayQelOpener(nullptr);
    EXPECT_EQ(vendorSeen, 250);
    EXPECT_EQ(invoicesSeen, 3);
    // In this mode HandleServerMessage returns before it creates the ordinary pay list.
    EXPECT_EQ(PayList(), nullptr);
    // Without the customer's pay list the command is not there.
    form = Open();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    // The message is shown while the answer is being handled, after the flag is set, so this
    // window closes itself as well.
    form->RequestForInvoice("", 250);
    Responder().VerifyAndClear();
    EXPECT_EQ(PayList(), nullptr);
    SetCurrentConnectionProvider(nullptr);
}

}  // namespace
}  // namespace halvex
