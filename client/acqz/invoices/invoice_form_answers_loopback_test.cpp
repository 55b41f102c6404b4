// The invoice window's answers from the stand-in's invoice desk over the
// real connection: the fund rules' failures (18001 declined and accepted,
// 3209 and 3216 shown without the question), a fixed number refused (3281)
// with the window kept as it was, the draft question of another user's
// draft both ways, the tax controls by the institution's setting, and a
// deletion with its confirmations; nothing stays locked.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/invoices/invoice_fee_forms.h"
#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_form_test_support.h"
#include "client/acqz/invoices/invoice_line_form.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/invoices/invoice_taxes_form.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/invoices/invoice_window_opener.h"
#include "client/acqz/vendors.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/file_chooser.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "components/currency_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex {
namespace {

using ui::mrNo;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// Each test gets a fresh server and fresh sessions, so numbers saved in one test are unknown to
// the next. A test goes through Request, which drives the request window until the installed
// opener shows the invoice window, then takes that window from Window(), works its controls, and
// checks the outcome through Stored and AnyInvoiceLocked.
class InvoiceFormAnswersTest : public ui::testing::TUiTest {
protected:
    // The record classes and the opener are registered before a session or window is made. Without
    // the opener the request window would have no invoice window to open.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterInvoiceRecordClasses();
        RegisterVendorRecordClasses();
        TAcqzInvoiceForm::InstallWindowOpener();
        server_ = std::make_unique<server::testing::TTestServer>();
        // As signs dora in from its own password table, so the entry there and the constant given
        // here must agree.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    // The order matters: windows hold pointers to the sessions' connections, so they close first,
    // while a release can still reach the server. The sessions go next, and the server they talk
    // to goes last.
    void TearDown() override
    {
        invoice_form_test::CloseInvoiceWindows();
        SetInvoiceWindowOpener(nullptr);
        sessions_.clear();
        server_.reset();
        TUiTest::TearDown();
    }
    // Makes a user's session on first use and keeps it, so later calls for the same user share one
    // connection. The reference stays valid until TearDown clears the map. A user without an entry
    // in the table makes at() throw.
    TConnection& As(const std::string& user)
    {
        static const std::map<std::string, std::string> passwords{
            {"alice", "secret"}, {"bob", "builder"}, {"dora", "reasons"}};
        auto& session = sessions_[user];
        if (!session) session = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, passwords.at(user));
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(session->IsInitialized()) << user;
        return session->Connection();
    }
    // The request window of the mode on the user's connection.
    void Request(const std::string& user, int mode, const std::string& number, int32_t vendor,
                 const std::string& orderId = "")
    {
        // The application owns the form, so it outlives this call; nothing here deletes it.
        auto* form = ui::Create<TAcqzInvoiceRequestForm>(&ui::Application());
        form->SetConnection(&As(user));
        form->Mode = mode;
        form->PrepareLayout();
        form->Show();
        // A vendor of another institution: a location of that institution first.
        for (int i = 0; i < form->LocationCombo->GetItems().GetCount() &&
                        form->VendorCombo->GetItems().IndexOfObject(IdObject(vendor)) < 0;
             ++i) {
            // Setting the index in code is followed by calling the handler by hand, since the loop
            // relies on it to refill the vendor combo. The loop stops at the first location that
            // lists the vendor, and doesn't run at all when the vendor is already there.
            form->LocationCombo->SetItemIndex(i);
            if (form->LocationCombo->OnChange) form->LocationCombo->OnChange(form->LocationCombo);
        }
        const int index = form->VendorCombo->GetItems().IndexOfObject(IdObject(vendor));
        // A failed ASSERT leaves only Request, not the test that called it. The callers therefore
        // check Window() themselves before they use it.
        ASSERT_GE(index, 0) << vendor;
        form->VendorCombo->SetItemIndex(index);
        form->InvoiceIDEdit->SetText(number);
        // The order number is typed only where the mode shows the field; otherwise the argument is
        // ignored.
        if (form->POIdEdit->GetVisible()) form->POIdEdit->SetText(orderId);
        form->RequestBtnClick();
        // Pending events are run before returning, so that the caller's Window() sees the outcome
        // of the request.
        ui::testing::ProcessEvents();
    }
    // Null when no invoice window is shown, which tests use to prove that a window has gone. After
    // a close, ask again instead of using the old pointer.
    static TAcqzInvoiceForm* Window() { return invoice_form_test::ShownInvoiceWindow(); }
    // Looks the invoice up over alice's connection, whichever user the test is about, and so opens
    // her session if there was none.
    bool Stored(const std::string& number) { return invoice_form_test::StoredInvoice(As("alice"), number) != nullptr; }
    // Asks the server itself instead of a client, so a lock left behind by any of the sessions is
    // seen.
    bool AnyInvoiceLocked() { return invoice_form_test::AnyInvoiceLocked(*server_); }

    std::unique_ptr<server::testing::TTestServer> server_;
    // Declared after server_, so that even plain member destruction would end the sessions before
    // the server.
    std::map<std::string, std::unique_ptr<opac_test::TOPACSession>> sessions_;
};

TEST_F(InvoiceFormAnswersTest, TheFundRulesFailuresAreShownAndOnlyTheWarningIsAskedToOverride)
{
    // The cases share one server and run in order: the invoice accepted in the second case is
    // already stored when the third one saves against the same order.
    const struct {
        const char* Name;
        const char* Order;
        const char* Price;
        int Answer;  // the message window's answer; 0: none shown
        bool Saved;
    } cases[] = {
        {"a warning declined", "5224", "52000", mrNo, false},
        {"a warning accepted", "5224", "52000", mrYes, true},
        {"beyond the allowance", "5224", "56000", mrOk, false},
        {"a disabled account", "5225", "10", mrOk, false},
        {"room to spare", "5222", "20", 0, true},
    };
    // Each case takes the next number, INV-7208 to INV-7212, so Stored can't be answered by an
    // invoice that an earlier case saved.
    int next = 7208;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string number = "INV-" + std::to_string(next++);
        Request("alice", TAcqzInvoiceRequestForm::kAdd, number, 185, c.Order);
        TAcqzInvoiceForm* window = Window();
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->DisplayedLines.empty());
        // One copy of the first line at the price; the others not invoiced.
        for (TXarAcqzInvoiceLineItem* line : window->DisplayedLines) line->Quantity = 0;
        // With the other lines at zero, the lines come to exactly one copy at the case's price: 1
        // x 52000 is 52000, the amount the fund rules are to judge.
        window->DisplayedLines.front()->Quantity = 1;
        window->DisplayedLines.front()->UnitPrice->SetValue(invoice_test::D(c.Price));
        // The answer is queued before the click because the message window is modal and opens
        // inside it. mrNo and mrYes answer the override question; mrOk merely closes a failure
        // that offers no override.
        if (c.Answer != 0) Responder().ExpectForm("TAcqMsgDispForm", static_cast<ui::TModalResult>(c.Answer));
        if (c.Saved)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                                      "The invoice was added successfully. " + number);
        window->OKBtn->Click();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        EXPECT_EQ(Stored(number), c.Saved);
        // A refusal keeps the window with the new invoice as it was.
        EXPECT_EQ(Window() != nullptr, !c.Saved);
        // The refused invoice must still be a new one with the typed price, so the user can
        // correct it and save again. The window is then closed, or the next case would find it in
        // place of its own.
        if (Window()) {
            EXPECT_EQ(Window()->Mode, TAcqzInvoiceForm::kAdd);
            EXPECT_EQ(Window()->DisplayedLines.front()->UnitPrice->GetValue(), invoice_test::D(c.Price));
            Window()->Close();
            ui::testing::ProcessEvents();
        }
    }
    // Checked once after the loop, so it covers the saved, the refused and the closed invoices
    // together.
    EXPECT_FALSE(AnyInvoiceLocked());
}

TEST_F(InvoiceFormAnswersTest, AFixedNumberCannotBeEditedAndIsRefusedIfChangedTheWindowStays)
{
    Request("alice", TAcqzInvoiceRequestForm::kUpdate, "INV-7221", 185);
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    // Disabling the edit stops only the user. SetText from code still changes it, which is how the
    // test gets a changed number as far as the server.
    EXPECT_FALSE(window->InvoiceEdit->GetEnabled());
    // Changed all the same: the desk refuses it and the window keeps it.
    window->InvoiceEdit->SetText("INV-7221-B");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    // Compares the pointer, so a window closed and opened anew wouldn't pass for the one that was
    // kept.
    ASSERT_EQ(Window(), window);
    EXPECT_EQ(window->Mode, TAcqzInvoiceForm::kUpdate);
    // A refused update still holds the lock, since the user is still editing. The Close below is
    // what gives it back.
    EXPECT_TRUE(AnyInvoiceLocked());
    window->Close();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(AnyInvoiceLocked());
}

TEST_F(InvoiceFormAnswersTest, AnotherUsersDraftIsShownReadOnlyOnYesAndReleasedOnNo)
{
    const char* draft = "Cannot Update Draft: Do you want to continue?";
    // No: released, the window goes.
    Responder().ExpectMessage(mrNo, TMsgDlgType::mtInformation, draft);
    // The question comes up while the invoice is being opened, so its answer has to be queued
    // before Request is called.
    Request("dora", TAcqzInvoiceRequestForm::kUpdate, "INV-7223", 185);
    Responder().VerifyAndClear();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(AnyInvoiceLocked());
    // Yes: viewed; OK only releases it, without a word.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtInformation, draft);
    Request("dora", TAcqzInvoiceRequestForm::kUpdate, "INV-7223", 185);
    Responder().VerifyAndClear();
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    // The request was for an update, but the Yes turns the window into a view. DraftViewOnly tells
    // it apart from an ordinary view.
    EXPECT_EQ(window->Mode, TAcqzInvoiceForm::kView);
    EXPECT_TRUE(window->DraftViewOnly);
    EXPECT_FALSE(window->StatusValueCombo->GetEnabled());
    // The update request had already locked the draft, and viewing it doesn't undo that. OK must
    // therefore release the lock even though there is nothing to save.
    EXPECT_TRUE(AnyInvoiceLocked());
    window->OKBtn->Click();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(AnyInvoiceLocked());
    // The owner herself is not asked.
    Request("alice", TAcqzInvoiceRequestForm::kUpdate, "INV-7223", 185);
    window = Window();
    ASSERT_NE(window, nullptr);
    // The same draft that was read-only for dora opens for update here. The window is left open
    // for TearDown to close.
    EXPECT_EQ(window->Mode, TAcqzInvoiceForm::kUpdate);
}

TEST_F(InvoiceFormAnswersTest, TheTaxControlsFollowTheInstitutionsSetting)
{
    const struct {
        int32_t Vendor;
        bool Taxes;
    } cases[] = {{101, true}, {3, false}};
    int next = 7216;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Vendor);
        // The vendor decides the institution: Request moves through the locations until one lists
        // it, and the tax setting is then that institution's.
        Request("alice", TAcqzInvoiceRequestForm::kAdd, "INV-" + std::to_string(next++), c.Vendor);
        TAcqzInvoiceForm* window = Window();
        ASSERT_NE(window, nullptr);
        // The casts give the list one element type; buttons and a label wouldn't otherwise deduce
        // to a common pointer.
        for (ui::TControl* control : {static_cast<ui::TControl*>(window->LineTaxesButton),
                                      static_cast<ui::TControl*>(window->InvoiceTaxesButton),
                                      static_cast<ui::TControl*>(window->TotalTaxCaption)})
            EXPECT_EQ(control->GetVisible(), c.Taxes) << control->GetName();
        // The tax column stays in the tree in both cases and is hidden by a width of zero, so the
        // column numbers don't shift.
        EXPECT_EQ(window->LineItemTree->GetColumn(10).Width > 0, c.Taxes);
        window->Close();
        ui::testing::ProcessEvents();
    }
}

TEST_F(InvoiceFormAnswersTest, ADeletionAsksTwiceNoReleasesYesDeletes)
{
    // No comes first, on the same invoice. The second round works only if the first one left the
    // invoice stored and unlocked.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        Request("alice", TAcqzInvoiceRequestForm::kDelete, "INV-7220", 185);
        TAcqzInvoiceForm* window = Window();
        ASSERT_NE(window, nullptr);
        // A deletion opens as an update with this flag set, so the mode alone doesn't tell the two
        // apart.
        EXPECT_TRUE(window->DeleteRequested);
        EXPECT_FALSE(window->InvoiceEdit->GetEnabled());
        EXPECT_EQ(window->OKBtn->GetCaption(), "Delete");
        Responder().ExpectMessage(confirm ? mrYes : mrNo, TMsgDlgType::mtWarning,
                                  "This invoice will be DELETED and cannot be recovered! \r\nARE YOU SURE?");
        // The receipt question and the success message follow only a Yes. Answering No about the
        // receipt keeps the receipt out of it but doesn't stop the deletion of the invoice.
        if (confirm) {
            Responder().ExpectMessage(mrNo, TMsgDlgType::mtWarning, "Delete corresponding Receipt?");
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                                      "The invoice was deleted successfully. INV-7220");
        }
        window->OKBtn->Click();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        // The window closes either way: declining the deletion doesn't return the user to it.
        EXPECT_EQ(Window(), nullptr);
        EXPECT_EQ(Stored("INV-7220"), !confirm);
        EXPECT_FALSE(AnyInvoiceLocked());
    }
}

// What Print, Receipt Report and the payment step hand on.
class TRecordingInvoiceSeams : public IInvoiceOutput, public IInvoicePaymentWindows {
public:
    // Puts this object in both global slots, so it must outlive every click that may reach them.
    // Tests declare it before they open the window.
    TRecordingInvoiceSeams()
    {
        SetInvoiceOutput(this);
        SetInvoicePaymentWindows(this);
    }
    // Null brings back the default that reports the command as not available, not an earlier
    // recorder. Two recorders therefore must not overlap; the loop below ends one before it makes
    // the next.
    ~TRecordingInvoiceSeams() override
    {
        SetInvoiceOutput(nullptr);
        SetInvoicePaymentWindows(nullptr);
    }
    void PrintInvoice(TConnection*, TXarRecAcqzInvoice& invoice, const std::string& templateFile) override
    {
        Printed.push_back(invoice.InvoiceNumber + " " + templateFile);
    }
    void PrintReceiptReport(TConnection*, TXarRecAcqzInvoice& invoice, TVendorRecord* vendor) override
    {
        // A missing vendor is recorded as -1, so the test fails on the text instead of crashing on
        // a null pointer.
        Printed.push_back(invoice.InvoiceNumber + " receipts of " + std::to_string(vendor ? vendor->GetVendorId() : -1));
    }
    void RequestPaymentForInvoice(TConnection*, const std::string& invoiceNumber, int32_t vendorId) override
    {
        Payments.push_back(invoiceNumber + " " + std::to_string(vendorId));
    }
    // Goes into the same list as the payment requests, so comparing that list also shows whether
    // the voucher window was opened unasked.
    void OpenVoucherRequest(TConnection*) override { Payments.push_back("vouchers"); }
    std::vector<std::string> Printed;
    std::vector<std::string> Payments;
};

TEST_F(InvoiceFormAnswersTest, ALineEditedFeesTaxesPrintAndTheReceiptReportOnANewInvoice)
{
    TRecordingInvoiceSeams seams;
    Request("alice", TAcqzInvoiceRequestForm::kAdd, "INV-7218", 101, "5001");
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->DisplayedLines.size(), 1u);
    // The line commands act on the selected line, so the row is both focused and selected first.
    window->LineItemTree->SetFocusedNode(window->LineItemTree->GetRoot(0));
    window->LineItemTree->SetSelected(window->LineItemTree->GetRoot(0), true);

    // The line window's quantity taken.
    Responder().ExpectForm("TAcqzInvoiceLineForm", [](ui::TForm& form) {
        // Casting to a reference throws if another form came up, so a wrong window can't pass
        // unnoticed.
        auto& line = dynamic_cast<TAcqzInvoiceLineForm&>(form);
        line.QuantityEdit->SetText("1");
        line.PostBtn->Click();
    });
    window->EditClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(window->DisplayedLines.front()->Quantity, 1);
    // Taken after the quantity edit and before the fee, so that the difference checked below is
    // the fee alone.
    const TDecimalAmount lines = window->Invoice->GetTotal().GetValue();

    // An invoice fee of 4.00 from the fee list.
    Responder().ExpectForm(
        "TAcqzFeeListForm",
        [](ui::TForm& form) {
            auto& fees = dynamic_cast<TAcqzFeeListForm&>(form);
            const TBERValue chain = TBERValue::SequenceOf({invoice_test::Fee(1, "400", "USD", 0)});
            // Replaces the list's working copy directly instead of going through the fee entry
            // window. The mrOk below then makes the invoice window take it over.
            fees.FeeCopy = std::make_unique<TXarAcqzFeeList>(&chain);
        },
        mrOk);
    // False means the invoice's own fees; true, as in the tax call further down, means those of
    // the selected line.
    window->FeesClick(false);
    Responder().VerifyAndClear();
    ASSERT_NE(window->Invoice->Fees, nullptr);
    // The sum is done in whole hundredths: a line total of 25.00 has the digits 2500, and adding
    // 400 gives 2900, or 29.00 at two decimals.
    const TDecimalAmount withFee{lines.Rescaled(2).Digits + 400, 2};
    EXPECT_EQ(window->Invoice->GetTotal().GetValue(), withFee);

    // The institution's first tax on the line.
    Responder().ExpectForm("TTaxesForm", [](ui::TForm& form) {
        auto& taxes = dynamic_cast<TTaxesForm&>(form);
        // A failure here leaves only the lambda. The check for the line's taxes after the click is
        // what then stops the test.
        ASSERT_GT(taxes.AllTaxesListBox->GetItems().GetCount(), 0);
        taxes.AddTax(ObjectId(taxes.AllTaxesListBox->GetItems().GetObject(0)));
        taxes.ApplyButton->Click();
    });
    window->TaxesClick(true);
    Responder().VerifyAndClear();
    ASSERT_NE(window->DisplayedLines.front()->Taxes, nullptr);
    EXPECT_FALSE(window->LineItemTree->GetText(window->LineItemTree->GetRoot(0), 10).empty());

    // Print: the template chosen goes to the print data set with the invoice.
    Responder().ExpectForm(
        "TFileChooser",
        [](ui::TForm& form) {
            auto& chooser = dynamic_cast<TFileChooser&>(form);
            // The list is replaced by one known name, so the result doesn't depend on which
            // templates the chooser found.
            chooser.TemplateCombo->GetItems().Clear();
            chooser.TemplateCombo->GetItems().Add("maininvoiceprint.utf");
            chooser.TemplateCombo->SetItemIndex(0);
        },
        mrOk);
    window->PrintButton->Click();
    // Only the print button has a chooser queued; the receipt report goes straight to its output.
    // The order of the two clicks is the order of the entries in Printed.
    window->ReceiptReportButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(seams.Printed,
              (std::vector<std::string>{"INV-7218 maininvoiceprint.utf", "INV-7218 receipts of 101"}));
}

TEST_F(InvoiceFormAnswersTest, OnlyAnInvoiceReadyToPayGoesOnToThePaymentRequest)
{
    const struct {
        const char* Status;
        int32_t Vendor;
        const char* Order;
        bool Pays;
    } cases[] = {{"Ready to Pay", 185, "5222", true}, {"Approved for Payment", 101, "5001", false}};
    int next = 7214;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        // A new recorder for each case, so the payment of the first can't show up in the second.
        TRecordingInvoiceSeams seams;
        const std::string number = "INV-" + std::to_string(next++);
        Request("alice", TAcqzInvoiceRequestForm::kAdd, number, c.Vendor, c.Order);
        TAcqzInvoiceForm* window = Window();
        ASSERT_NE(window, nullptr);
        const int index = window->StatusValueCombo->GetItems().IndexOf(c.Status);
        ASSERT_GE(index, 0);
        window->StatusValueCombo->SetItemIndex(index);
        // The index was set in code, so the handler is called by hand to make the window act on
        // the new status.
        window->StatusValueCombo->OnChange(window->StatusValueCombo);
        // Checked in both cases, so asking for payment isn't enough by itself: the first must
        // record "INV-7214 185", the second nothing, although both invoices are saved.
        window->PayRadioButton->SetChecked(true);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The invoice was added successfully. " + number);
        window->OKBtn->Click();
        Responder().VerifyAndClear();
        ui::testing::ProcessEvents();
        const std::vector<std::string> expected = c.Pays ? std::vector<std::string>{number + " " +
                                                                                    std::to_string(c.Vendor)}
                                                         : std::vector<std::string>{};
        EXPECT_EQ(seams.Payments, expected);
    }
}

// A price typed in the line window whose Post is refused, then Cancel:
// the line keeps its price, the grid shows it and the save sends it.
TEST_F(InvoiceFormAnswersTest, ALineCancelledAfterARefusedPostKeepsItsPriceInTheGridAndTheSave)
{
    TRecordingInvoiceSeams seams;
    Request("alice", TAcqzInvoiceRequestForm::kAdd, "INV-7212", 101, "5001");
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->DisplayedLines.empty());
    window->LineItemTree->SetFocusedNode(window->LineItemTree->GetRoot(0));
    window->LineItemTree->SetSelected(window->LineItemTree->GetRoot(0), true);
    TXarAcqzInvoiceLineItem& line = *window->DisplayedLines.front();
    // Price, cell text and total are kept from before the edit, because each could go wrong alone:
    // the line could be right while the grid or the total still shows the typed price.
    const TDecimalAmount before = line.UnitPrice->GetValue();
    const std::string shown = window->LineItemTree->GetText(window->LineItemTree->GetRoot(0), 4);
    const TDecimalAmount total = window->Invoice->GetTotal().GetValue();

    Responder().ExpectForm(
        "TAcqzInvoiceLineForm",
        [&](ui::TForm& form) {
            auto& edit = dynamic_cast<TAcqzInvoiceLineForm&>(form);
            edit.PriceEdit->SetText("19.75");  // below the order price: no variance question
            // Zero is what makes Post fail. The price typed just before is valid, so it is the
            // value that could slip into the line.
            edit.QuantityEdit->SetText("0");
            // Queued inside the handler because this message appears while the line window is
            // itself still open. The mrCancel then ends that window.
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Invalid quantity was entered.");
            edit.PostBtn->Click();
        },
        ui::mrCancel);
    window->EditClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(line.UnitPrice->GetValue(), before);
    EXPECT_EQ(window->LineItemTree->GetText(window->LineItemTree->GetRoot(0), 4), shown);
    EXPECT_EQ(window->Invoice->GetTotal().GetValue(), total);
}

// An invoice saved ready to pay comes back ready to pay; opened again and
// OK pressed without a change, it is released and goes on to its payment
// all the same.
TEST_F(InvoiceFormAnswersTest, AnUnchangedInvoiceReadyToPayGoesOnToThePaymentRequestToo)
{
    TRecordingInvoiceSeams seams;
    Request("alice", TAcqzInvoiceRequestForm::kAdd, "INV-7217", 185, "5222");
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    window->StatusValueCombo->SetItemIndex(window->StatusValueCombo->GetItems().IndexOf("Ready to Pay"));
    window->StatusValueCombo->OnChange(window->StatusValueCombo);
    // Exit keeps the first save from going on to payment. The empty list checked below proves it,
    // so the later entry can come only from the second opening.
    window->ExitRadioButton->SetChecked(true);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The invoice was added successfully. INV-7217");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    ASSERT_TRUE(seams.Payments.empty());

    Request("alice", TAcqzInvoiceRequestForm::kUpdate, "INV-7217", 185);
    window = Window();
    ASSERT_NE(window, nullptr);
    // Saved under the status chosen for it, not the one its lines came with.
    EXPECT_EQ(window->StatusValueCombo->GetText(), "Ready to Pay");
    ASSERT_TRUE(window->PayRadioButton->GetEnabled());
    window->PayRadioButton->SetChecked(true);
    // This is the path without a change, where nothing is saved. The payment step must be reached
    // from here as well as after a real save.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No change has been made to the invoice.");
    window->OKBtn->Click();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_EQ(seams.Payments, std::vector<std::string>{"INV-7217 185"});
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(InvoiceFormAnswersTest, AStatusThatCannotBeAppliedIsRefusedAndTheFormerOneKept)
{
    Request("alice", TAcqzInvoiceRequestForm::kAdd, "INV-7219", 101, "5001");
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    const std::string before = window->StatusValueCombo->GetText();
    window->StatusValueCombo->SetItemIndex(window->StatusValueCombo->GetItems().IndexOf("Paid by Voucher"));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "This status cannot be applied here.");
    window->StatusValueCombo->OnChange(window->StatusValueCombo);
    Responder().VerifyAndClear();
    // Setting the index had already put the refused status in the combo, so equal text now means
    // that the handler put the former one back.
    EXPECT_EQ(window->StatusValueCombo->GetText(), before);
}

TEST_F(InvoiceFormAnswersTest, TheLinesSortByAColumnAndBackOnASecondClick)
{
    Request("alice", TAcqzInvoiceRequestForm::kView, "INV-7003", 101);
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->DisplayedLines.size(), 2u);
    // Reads the texts from the tree and not from DisplayedLines, so the test sees the order the
    // user sees.
    const auto column = [window](int index) {
        std::vector<std::string> texts;
        for (int row = 0; row < window->LineItemTree->GetRootNodeCount(); ++row)
            texts.push_back(window->LineItemTree->GetText(window->LineItemTree->GetRoot(row), index));
        return texts;
    };
    // The columns are checked by comparing text, where "10" comes before "9". A column can be
    // added here only if its values sort the same way as text.
    for (const int index : {2, 3, 5}) {
        SCOPED_TRACE(index);
        // The previous column was left descending, so this also shows that the first click on
        // another column starts ascending again.
        window->SortByColumn(index);
        std::vector<std::string> up = column(index);
        std::vector<std::string> sorted = up;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(up, sorted);
        // The titles differ, so their order is seen.
        if (index == 3) { EXPECT_NE(sorted.front(), sorted.back()); }
        window->SortByColumn(index);
        std::vector<std::string> down = column(index);
        std::reverse(sorted.begin(), sorted.end());
        EXPECT_EQ(down, sorted);
    }
}

TEST_F(InvoiceFormAnswersTest, ANumberIsEditedOnlyByThoseAllowedAndNeverInADeletion)
{
    // The cases vary one thing at a time: alice and bob differ by user in the same mode, and
    // alice's last two differ by mode on the same invoice. INV-7217 can serve twice because
    // neither window saves it.
    const struct {
        const char* User;
        int Mode;
        const char* Number;
        bool Editable;
    } cases[] = {
        {"alice", TAcqzInvoiceRequestForm::kAdd, "INV-7217", true},
        {"bob", TAcqzInvoiceRequestForm::kAdd, "INV-7217", false},
        {"alice", TAcqzInvoiceRequestForm::kUpdate, "INV-7001", true},
        {"bob", TAcqzInvoiceRequestForm::kUpdate, "INV-7001", false},
        {"alice", TAcqzInvoiceRequestForm::kDelete, "INV-7001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.User) + " " + std::to_string(c.Mode));
        Request(c.User, c.Mode, c.Number, 101);
        TAcqzInvoiceForm* window = Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->InvoiceEdit->GetEnabled(), c.Editable);
        // Closed without an edit, so no question is expected. The next case needs the window gone
        // and INV-7001 unlocked before it can open it again.
        window->Close();
        ui::testing::ProcessEvents();
        EXPECT_EQ(Window(), nullptr);
    }
    EXPECT_FALSE(AnyInvoiceLocked());
}

}  // namespace
}  // namespace halvex
