// "Invoice Line Item" over the stand-in's orders for invoicing and its
// parameters, read through the real connection and hosted by a small invoice
// window: Post's decisions with the tab and control each refusal leaves
// focused, the price variance, Cancel, freight and view modes, the fiscal
// years, the statuses, and the volume, location and issue tabs.
#include "client/acqz/invoices/invoice_line_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_line_test_support.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/orders/enriched_values_frame.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_manager.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using invoice_line_test::TLineHost;
using invoice_line_test::TOverriddenParameters;
using invoice_line_test::VolumePart;
namespace tp = testing_parameters;
using ui::mrNo;
using ui::mrNone;
using ui::mrOk;
using ui::mrYes;
using ui::TMsgDlgType;

// The messages Post can raise in the table test. The two that end in a question are answered with
// mrYes or mrNo there, the others with mrOk; a change of wording in the window has to be followed
// here.
constexpr const char* kInvalidPercent = "Invalid percent was entered.";
constexpr const char* kInvalidDiscount = "Discount total exceeds cost.";
constexpr const char* kInvalidQuantity = "Invalid quantity was entered.";
constexpr const char* kNoStatus = "A status must be entered.";
constexpr const char* kInvalidAccount = "Invalid account entry";
constexpr const char* kInvoicedExceeds = "Units invoiced exceed units ordered.  Do you want to continue?";
constexpr const char* kReceivedExceeds = "Units received exceed units ordered.  Do you want to continue?";
constexpr const char* kEnriched = "Required Enriched Data type is not set.";
constexpr const char* kDisabledAccount = "Account is disabled.";

// Amounts are parsed from text, so an expected value such as "100.01" stays decimal and never
// passes through a binary floating-point literal.
TDecimalAmount D(const char* text) { return TDecimalAmount::Parse(text); }

// The id attached to the selected item, or -1 when nothing is selected. GetNewAccountId also gives
// -1 when no new account is to be applied, so the two can be compared directly.
int32_t ChosenId(ui::TComboBox* combo)
{
    const int index = combo->GetItemIndex();
    return index < 0 ? -1 : ObjectId(combo->GetItems().GetObject(index));
}

// Holds the server, the login, the parameters, a host window and an order for the tests. The forms
// are made inside the tests and freed there, while line_ stays in the fixture so that it can still
// be read after Post or Cancel.
class InvoiceLineFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The record classes are registered before the login and before the first order is fetched
        // through it.
        RegisterInvoiceRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // tests may take the login and the order for granted.
        ASSERT_TRUE(session_->IsInitialized());
        // Holds a pointer to the session's connection and must therefore go before the session.
        // Tests override single parameters on it and must do so before the line is built or the
        // window loaded.
        parameters_ = std::make_unique<TOverriddenParameters>(&session_->Connection());
        // One location per line, and an invoice status the window refuses.
        parameters_->Override(0, tp::Flat(148, 0));
        // The first number of a row is the id a line carries in StatusId. The combo lists the
        // names in this order, so index 1, "Approved", stores 2, and a line loaded with status 5
        // shows "Disputed".
        parameters_->Override(1, tp::Nested(10015, {{1, "Open", 1, 1, 0, 1, 1},
                                                    {2, "Approved", 2, 0, 0, 2, 1},
                                                    {5, "Disputed", 4, 0, 0, 8, 1}}));
        // The host hands the window the overridden parameters as its connection but the real
        // connection as its session, so the overrides act only on what is read through the first
        // of them.
        host_ = ui::Create<TLineHost>(&ui::Application(), parameters_.get(), &session_->Connection());
        order_ = invoice_line_test::OrderForInvoicing(session_->Connection(), 5001);
        ASSERT_TRUE(order_);
    }
    // Releases things in the reverse order of SetUp: the host keeps pointers to the parameters and
    // the connection, the parameters point to the connection, and the session talks to the server.
    // Freeing the server or the session earlier would leave those pointers dangling.
    void TearDown() override
    {
        ui::TComponent::Free(host_);
        order_.reset();
        parameters_.reset();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // The plain line 2 of order 5001 (one copy ordered), loaded for adding.
    TAcqzInvoiceLineForm* Open(std::function<void(TAcqzInvoiceLineForm&)> before = {}, int32_t status = 1)
    {
        // A new line is built on each call and replaces the last one, so the status and values of
        // an earlier case do not carry over. Tests that prepare line_ themselves must not call
        // this afterwards; they use an opening lambda of their own.
        line_ = invoice_line_test::LineOf(*order_, 2, parameters_.get(), status);
        // EXPECT and not ASSERT here and below, because gtest's fatal assertions return without a
        // value and so do not compile in a function that returns a form.
        EXPECT_TRUE(line_);
        TAcqzInvoiceLineForm* form = TAcqzInvoiceLineForm::Create(host_);
        // The order price belongs to the opener's settings and has to be in place before Load. The
        // form owns it, hence the copy.
        form->OrderPrice = invoice_money::Copy(line_->OrderPrice.get());
        // The hook runs between Create and Load, the only moment at which the mode, the freight
        // flag or the invoice location can be set in time for Load to see them.
        if (before) before(*form);
        // No vendor is passed, so the ordinary discount checks apply; the contract vendor has a
        // test of its own. The 1 after the request origin is the institution.
        EXPECT_TRUE(form->Load(*line_, invoice_line_test::OrderLineOf(*order_, 2), nullptr, 0, 1, order_->PaymentType,
                               status));
        // The window is never shown modally in these tests, so its show handler is called by hand.
        // The tests look at the active page only after this.
        form->OnShow(form);
        return form;
    }
    // Puts the amount straight into the edit and keeps the currency shown there. This works on a
    // disabled edit too, which the freight case relies on.
    static void Price(TAcqzInvoiceLineForm& form, const char* value)
    {
        ShowAmount(form.PriceEdit, D(value), form.PriceEdit->GetCurrencyCode());
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::unique_ptr<TOverriddenParameters> parameters_;
    // A plain pointer, because components are released through TComponent::Free and not by a smart
    // pointer.
    TLineHost* host_ = nullptr;
    std::unique_ptr<TXarAcqzPOForInvoice> order_;
    // The invoice's own line, passed to Load by reference. The tests read it after Post or Cancel
    // to prove that the window changed only its working copy.
    std::unique_ptr<TXarAcqzInvoiceLineItem> line_;
};

// Each row of the table fills a fresh window, queues the answers to the expected messages and
// clicks Post. A refused Post must leave the window open with the named tab and control active; a
// taken one must end in mrOk.
TEST_F(InvoiceLineFormTest, PostDecidesAndFocusesTheTabAndFieldOfEachRefusal)
{
    // One expected message and the button that answers it. A row lists its answers in the order in
    // which Post asks.
    struct TAnswer {
        ui::TModalResult Result;
        const char* Text;
    };
    struct TCase {
        const char* Name;
        const char* Price;
        const char* Quantity;
        const char* Received;
        const char* Percent;  // nullptr: the box unchecked
        const char* Amount;   // nullptr: the box unchecked
        // Runs after the fields have been filled and just before Post, so it can clear or replace
        // what the other columns of the row have set.
        std::function<void(TAcqzInvoiceLineForm&)> Setup;
        std::vector<TAnswer> Answers;
        // Tab and Focused are compared only when this is false, which is why the rows that close
        // leave them empty.
        bool Closed;
        const char* Tab;
        const char* Focused;
    };
    // An account chosen from the demo's disabled ones: 4 Old Stock of 2026.
    auto disabledAccount = [](TAcqzInvoiceLineForm& form) {
        // The box is ticked first because without it a chosen account is only shown and never
        // becomes the new account, so there would be nothing for Post to refuse.
        form.ApplyAccountCheckBox->SetChecked(true);
        ui::TStrings& items = form.AccountCombo->GetItems();
        // The item is found by a part of its text, so the test does not depend on its position in
        // the list or on what else the item shows.
        for (int i = 0; i < items.GetCount(); ++i)
            if (items.Get(i).find("Old Stock") != std::string::npos) form.AccountCombo->SetItemIndex(i);
        // The selection was made by code, so the change handler is called by hand, as a user's
        // choice would do.
        form.AccountCombo->OnChange(form.AccountCombo);
    };
    const std::vector<TCase> cases = {
        {"percent 100", "10", "1", "1", "100", nullptr, {}, {}, true, "", ""},
        {"percent 100.01", "10", "1", "1", "100.01", nullptr, {}, {{mrOk, kInvalidPercent}}, false, "LineInfoTab",
         "PercentEdit"},
        {"3 x 10 at 50 % and 15", "10", "3", "1", "50", "15", {}, {{mrYes, kInvoicedExceeds}}, true, "", ""},
        {"3 x 10 at 50 % and 15.01", "10", "3", "1", "50", "15.01", {}, {{mrOk, kInvalidDiscount}}, false,
         "LineInfoTab", "DiscountAmountEdit"},
        {"quantity 0", "10", "0", "1", nullptr, nullptr, {}, {{mrOk, kInvalidQuantity}}, false, "LineInfoTab",
         "QuantityEdit"},
        {"quantity no number", "10", "x", "1", nullptr, nullptr, {}, {{mrOk, kInvalidDiscount}}, false, "LineInfoTab",
         "DiscountAmountEdit"},
        {"no status", "10", "1", "1", nullptr, nullptr,
         [](TAcqzInvoiceLineForm& form) { form.StatusCombo->SetItemIndex(-1); }, {{mrOk, kNoStatus}}, false,
         "LineInfoTab", "StatusCombo"},
        {"changed account left empty", "10", "1", "1", nullptr, nullptr,
         [](TAcqzInvoiceLineForm& form) {
             // Ticking the box says that a new account is wanted, and clearing the selection then
             // leaves none. Post has to refuse this instead of keeping the old account silently.
             form.ApplyAccountCheckBox->SetChecked(true);
             form.AccountCombo->SetItemIndex(-1);
             form.AccountCombo->OnChange(form.AccountCombo);
         },
         {{mrOk, kInvalidAccount}}, false, "LineInfoTab", "AccountCombo"},
        {"invoiced above ordered, Yes", "10", "2", "1", nullptr, nullptr, {}, {{mrYes, kInvoicedExceeds}}, true, "",
         ""},
        {"invoiced above ordered, No", "10", "2", "1", nullptr, nullptr, {}, {{mrNo, kInvoicedExceeds}}, false,
         "LineInfoTab", "QuantityEdit"},
        {"received above ordered, Yes", "10", "1", "4", nullptr, nullptr, {}, {{mrYes, kReceivedExceeds}}, true, "",
         ""},
        {"received above ordered, No", "10", "1", "4", nullptr, nullptr, {}, {{mrNo, kReceivedExceeds}}, false,
         "LineInfoTab", "QuantityEdit"},
        {"required enriched type unset after a visit", "10", "1", "1", nullptr, nullptr,
         [](TAcqzInvoiceLineForm& form) {
             // Visits the tab and leaves it again. The visit is what makes Post check the required
             // types, as the row after this one shows. Going back to LineInfoTab matters too: Post
             // then has to bring EnrichedTab forward itself, and the tab check cannot pass by
             // accident.
             form.EditLinePageControl->SetActivePage(form.EnrichedTab);
             form.PageChanged();
             form.EditLinePageControl->SetActivePage(form.LineInfoTab);
             form.PageChanged();
         },
         {{mrOk, kEnriched}}, false, "EnrichedTab", "EnrichedValuesTree"},
        {"enriched tab never visited", "10", "1", "1", nullptr, nullptr, {}, {}, true, "", ""},
        {"disabled account", "10", "1", "1", nullptr, nullptr, disabledAccount, {{mrOk, kDisabledAccount}}, false,
         "LineInfoTab", "AccountCombo"},
        {"disabled account after an earlier failure", "10", "1", "1", "100.01", nullptr, disabledAccount,
         {{mrOk, kInvalidPercent}, {mrOk, kDisabledAccount}}, false, "LineInfoTab", "AccountCombo"},
    };
    // The prices typed here are all 10, below the 18.50 of the line, so no row expects the price
    // variance question.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A window and line of its own for every row, because a refused Post leaves the window
        // open with the values of that row in it.
        TAcqzInvoiceLineForm* form = Open();
        Price(*form, c.Price);
        form->QuantityEdit->SetText(c.Quantity);
        form->ReceiveQtyEdit->SetText(c.Received);
        // Both boxes are set in every row, so a null in the table means unticked whatever Load has
        // chosen.
        form->DiscountPercentCheckBox->SetChecked(c.Percent != nullptr);
        if (c.Percent) form->PercentEdit->SetText(c.Percent);
        form->DiscountAmountCheckBox->SetChecked(c.Amount != nullptr);
        // The discount is shown in the currency of the price, as the two are set against each
        // other when Post checks the total.
        if (c.Amount) ShowAmount(form->DiscountAmountEdit, D(c.Amount), form->PriceEdit->GetCurrencyCode());
        if (c.Setup) c.Setup(*form);
        // The answers must be queued before the click, since the messages come up while Click is
        // still running.
        for (const TAnswer& answer : c.Answers) ui::testing::Responder().ExpectMessage(answer.Result, answer.Text);
        form->PostBtn->Click();
        // Checks the expected messages and empties the queue, so an answer left over cannot reach
        // the next row.
        ui::testing::Responder().VerifyAndClear();
        EXPECT_EQ(form->GetModalResult(), c.Closed ? mrOk : mrNone);
        if (!c.Closed) {
            EXPECT_EQ(form->EditLinePageControl->GetActivePage()->GetName(), c.Tab);
            // ASSERT, since the next statement dereferences the control.
            ASSERT_NE(form->GetActiveControl(), nullptr);
            EXPECT_EQ(form->GetActiveControl()->GetName(), c.Focused);
        }
        // Nothing reaches the invoice's own line.
        EXPECT_EQ(line_->UnitPrice->GetValue(), D("18.50"));
        ui::TComponent::Free(form);
    }
}

// The plain path: a small price change and a percent discount are taken without a question, and
// the opener then reads price, quantity and working line from the form, which is still alive after
// mrOk.
TEST_F(InvoiceLineFormTest, ATakenPostHandsTheOpenerItsValues)
{
    TAcqzInvoiceLineForm* form = Open();
    EXPECT_EQ(form->EditLinePageControl->GetActivePage(), form->LineInfoTab);
    EXPECT_EQ(form->GetQuantity(), 1);
    EXPECT_EQ(EditAmount(form->PriceEdit), D("18.50"));
    // 5 % on top of 18.50 gives 19.425, so 18.75 stays inside the allowed variance and no message
    // is queued.
    Price(*form, "18.75");
    form->QuantityEdit->SetText("1");
    form->DiscountPercentCheckBox->SetChecked(true);
    form->PercentEdit->SetText("7.5");
    form->PostBtn->Click();
    ASSERT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(form->GetAcceptedPrice().GetValue(), D("18.75"));
    EXPECT_EQ(form->GetQuantity(), 1);
    EXPECT_EQ(form->GetWorkingLine().DiscountPercent, D("7.5"));
    // Set by Post although this test leaves ReceiveQtyEdit as Load filled it.
    EXPECT_TRUE(form->GetWorkingLine().ReceiveQuantityEntered);
    // Not visited: the invoice values are the order's (none in the demo).
    EXPECT_FALSE(form->GetWorkingLine().EnrichedInvoiceValues);
    EXPECT_EQ(line_->UnitPrice->GetValue(), D("18.50"));
    // The page control's pop-up asks the invoice window for the accounts.
    form->AccountManagementItem->Click();
    EXPECT_EQ(host_->AccountWindows, 1);
    ui::TComponent::Free(form);
}

// A refused price does not stop Post: the edit goes back to the held price and the remaining
// checks run. A price that was taken, on the other hand, stays held even when a later check fails,
// and only the opener could carry it further.
TEST_F(InvoiceLineFormTest, ARefusedPriceRevertsAndPostGoesOnAndCancelLeavesTheLine)
{
    // 5 % over the order price, with the override question: No refuses.
    TAcqzInvoiceLineForm* form = Open();
    // 30 lies well above 19.425, which is 18.50 plus 5 %, so the question comes up; answering No
    // puts 18.50 back.
    Price(*form, "30");
    ui::testing::Responder().ExpectMessage(mrNo, TMsgDlgType::mtError, "");
    form->PostBtn->Click();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(EditAmount(form->PriceEdit), D("18.50"));
    EXPECT_EQ(form->GetAcceptedPrice().GetValue(), D("18.50"));
    ui::TComponent::Free(form);

    // An accepted price and a failed Post, then Cancel: the invoice's line
    // keeps its price.
    form = Open();
    // 19 is below 19.425 and is taken without a question. The quantity of 0 is refused only after
    // that, which is why the accepted price already reads 19 while the window is still open.
    Price(*form, "19");
    form->QuantityEdit->SetText("0");
    ui::testing::Responder().ExpectMessage(mrOk, kInvalidQuantity);
    form->PostBtn->Click();
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(form->GetAcceptedPrice().GetValue(), D("19"));
    form->CancelBtn->Click();
    // The exact result of Cancel does not matter; the opener acts on mrOk alone.
    EXPECT_NE(form->GetModalResult(), mrOk);
    EXPECT_EQ(line_->UnitPrice->GetValue(), D("18.50"));
    EXPECT_EQ(line_->Quantity, 1);
    ui::TComponent::Free(form);
}

TEST_F(InvoiceLineFormTest, FreightViewModeStatusesAndFiscalYears)
{
    // Freight: no variance check, the price disabled.
    TAcqzInvoiceLineForm* form = Open([](TAcqzInvoiceLineForm& f) { f.FreightInvoice = 1; });
    EXPECT_FALSE(form->PriceEdit->GetEnabled());
    Price(*form, "30");
    form->PostBtn->Click();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(form->GetAcceptedPrice().GetValue(), D("30"));
    // The 30 that raises the variance question on an ordinary line passes without any message
    // here.
    EXPECT_TRUE(ui::testing::Responder().Messages().empty());
    ui::TComponent::Free(form);

    // View mode.
    form = Open([](TAcqzInvoiceLineForm& f) { f.InvoiceMode = 1; });
    EXPECT_FALSE(form->PostBtn->GetEnabled());
    ui::TComponent::Free(form);

    // Status type 8 is refused in the combo; a line loaded with it shows it
    // with the combo disabled.
    form = Open();
    EXPECT_EQ(form->StatusCombo->GetItems().ToVector(), (std::vector<std::string>{"Open", "Approved", "Disputed"}));
    ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "This status cannot be applied here.");
    // Selecting by code and then calling OnChange imitates the user's choice. The refusal must put
    // both the combo and the working line back to the earlier status, index 0 with id 1.
    form->StatusCombo->SetItemIndex(2);
    form->StatusCombo->OnChange(form->StatusCombo);
    ui::testing::Responder().VerifyAndClear();
    EXPECT_EQ(form->StatusCombo->GetItemIndex(), 0);
    EXPECT_EQ(form->GetWorkingLine().StatusId, 1);
    // A permitted status goes into the working line at once and does not wait for Post.
    form->StatusCombo->SetItemIndex(1);
    form->StatusCombo->OnChange(form->StatusCombo);
    EXPECT_EQ(form->GetWorkingLine().StatusId, 2);
    ui::TComponent::Free(form);
    // The refused status may still arrive with a loaded line. It is then shown under its name, but
    // the combo is locked.
    form = Open({}, 5);
    EXPECT_EQ(form->StatusCombo->GetText(), "Disputed");
    EXPECT_FALSE(form->StatusCombo->GetEnabled());
    ui::TComponent::Free(form);

    // The line's account is selected at Load; another fiscal year selects
    // the first account of its own list.
    form = Open();
    const int32_t lineAccount = line_->Accounts->GetAccount(0).AccountId;
    EXPECT_EQ(ChosenId(form->AccountCombo), lineAccount);
    // The switch below needs a second fiscal year; with fewer, the index chosen next could point
    // past the end of the list.
    ASSERT_GT(form->FiscalYearCombo->GetItems().GetCount(), 1);
    // Takes a year other than the one selected: index 1 when 0 is selected, otherwise 0.
    const int other = form->FiscalYearCombo->GetItemIndex() == 0 ? 1 : 0;
    form->FiscalYearCombo->SetItemIndex(other);
    form->FiscalYearCombo->OnChange(form->FiscalYearCombo);
    EXPECT_EQ(form->AccountCombo->GetItemIndex(), 0);
    // Without "Apply New Account" the choice is only shown.
    EXPECT_EQ(form->GetNewAccountId(), -1);
    // Ticking the box is enough to adopt the account already shown; the account combo does not
    // have to change again.
    form->ApplyAccountCheckBox->SetChecked(true);
    EXPECT_EQ(form->GetNewAccountId(), ChosenId(form->AccountCombo));
    EXPECT_TRUE(form->GetWorkingLine().AccountsChanged);
    ui::TComponent::Free(form);
}

// Covers both ways in which the order's enriched values become the invoice's: on the first visit
// to the tab, where they can still be edited, and in Post when the tab was never opened.
TEST_F(InvoiceLineFormTest, TheEnrichedTabTakesTheOrderValuesWhenAddingAndPostKeepsTheFramesValues)
{
    // Opened and freed only for its side effect of building line_, which is then given its order
    // values.
    TAcqzInvoiceLineForm* form = Open();
    ui::TComponent::Free(form);
    auto orderValues = std::make_unique<TXarAcqzEnrichedValueList>();
    TXarAcqzEnrichedValue& binding = orderValues->GetValue(0);
    binding.TypeId = 1;  // Binding, required at institution 1
    binding.ValueId = 1;  // Hardback
    line_->SetEnrichedOrderValues(std::move(orderValues));
    // Not the fixture's Open, which would build a new line and lose the order values set above.
    // Both windows of this test load the same line_.
    auto open = [&] {
        TAcqzInvoiceLineForm* made = TAcqzInvoiceLineForm::Create(host_);
        made->OrderPrice = invoice_money::Copy(line_->OrderPrice.get());
        EXPECT_TRUE(made->Load(*line_, invoice_line_test::OrderLineOf(*order_, 2), nullptr, 0, 1, 0, 1));
        made->OnShow(made);
        // One copy is ordered, so a received quantity of 1 keeps the question about units received
        // from coming up in Post.
        made->ReceiveQtyEdit->SetText("1");
        return made;
    };
    // Looks the row up by its type name, so the order of the types in the frame does not matter.
    // Without a match it gives -1, which the caller checks before using the row.
    auto bindingRow = [](TAcqzInvoiceLineForm& f) {
        for (int row = 0; row < f.AcqEnrichedValuesFrame->TypeCount(); ++row)
            if (f.AcqEnrichedValuesFrame->CellText(row, 0).find("Binding") != std::string::npos) return row;
        return -1;
    };

    // The first visit while adding: the invoice values are the order's.
    form = open();
    EXPECT_TRUE(form->IsEnrichedTabPresent());
    // The active page is set and the change then reported, as a tab click would do; PageChanged is
    // what fills the frame on the first visit.
    form->EditLinePageControl->SetActivePage(form->EnrichedTab);
    form->PageChanged();
    EXPECT_TRUE(form->IsEnrichedTabVisited());
    const int row = bindingRow(*form);
    ASSERT_GE(row, 0);
    EXPECT_EQ(form->AcqEnrichedValuesFrame->CellText(row, 2), "Hardback");
    // A value chosen in the frame is what Post keeps.
    form->AcqEnrichedValuesFrame->AcceptText(row, 2, "Paperback");
    form->PostBtn->Click();
    ASSERT_EQ(form->GetModalResult(), mrOk);
    // Points into the working line, so it is valid only until the form is freed.
    const TXarAcqzEnrichedValueList* kept = form->GetWorkingLine().EnrichedInvoiceValues.get();
    ASSERT_TRUE(kept);
    bool paperback = false;
    // Looks for type 1 with value 2 at any position, as Post may store values for other types too.
    // The order had value 1, so finding 2 proves that the edit in the frame won.
    for (int i = 0; i < kept->Count(); ++i)
        paperback = paperback || (kept->GetValue(i).TypeId == 1 && kept->GetValue(i).ValueId == 2);
    EXPECT_TRUE(paperback);
    // The invoice's own line still has no invoice values, which is what lets the second window
    // below start from the order's values again.
    EXPECT_FALSE(line_->EnrichedInvoiceValues);
    ui::TComponent::Free(form);

    // Never visited: Post copies the order values as the invoice's.
    form = open();
    form->PostBtn->Click();
    ASSERT_EQ(form->GetModalResult(), mrOk);
    ASSERT_TRUE(form->GetWorkingLine().EnrichedInvoiceValues);
    EXPECT_EQ(form->GetWorkingLine().EnrichedInvoiceValues->GetValue(0).ValueId, 1);
    ui::TComponent::Free(form);
}

// Checks both lists as whole vectors, so the order of the entries counts as well as their
// presence.
TEST_F(InvoiceLineFormTest, TheAddressAndLocationChoicesFollowTheUserAndTheInvoiceLocation)
{
    const struct {
        const char* Name;
        bool SuperUser;
        int ByLocation;  // acquisitions 10062
        int32_t InvoiceLocation;
        std::vector<std::string> Addresses;
        std::vector<std::string> Locations;
    } cases[] = {
        // Every institution's enabled addresses with its symbol, the accessible locations.
        {"super user", true, 0, 10000,
         {"(HCL) Main Library Acquisitions", "(HCO) County Library Acquisitions", "(HCO) County Bindery Desk"},
         {"-------", "Main Library", "Branch Library", "County Library"}},
        {"the institution's", false, 0, 10000, {"Main Library Acquisitions"},
         {"-------", "Main Library", "Branch Library", "County Library"}},
        // The invoice location's addresses; a library brings its block, its
        // closed stacks, way station and reading room too.
        {"by location, a library", false, 1, 10000, {"Main Library Acquisitions"},
         {"-------", "Main Library", "Branch Library", "Rare Books Room", "Main Closed Stacks", "Courtyard Way Station",
          "Reading Room North"}},
        {"by location, a branch", false, 1, 10001, {"Main Library Acquisitions"}, {"-------", "Branch Library"}},
    };
    // Both parameters are overridden in every round, as the overrides stay on the fixture's object
    // and would otherwise reach the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        parameters_->Override(0, tp::Flat(92, c.SuperUser ? 1 : 0));
        parameters_->Override(1, tp::Nested(10062, {{c.ByLocation}}));
        // The location has to be set before Load. Cases 1 and 2 give the same 10000 as the third,
        // yet only the third has its locations narrowed to it, because only there are the choices
        // made by location.
        TAcqzInvoiceLineForm* form = Open([&c](TAcqzInvoiceLineForm& f) { f.InvoiceLocationId = c.InvoiceLocation; });
        EXPECT_EQ(form->GetAddressChoices().ToVector(), c.Addresses);
        EXPECT_EQ(form->GetLocationChoices().ToVector(), c.Locations);
        ui::TComponent::Free(form);
    }
}

// For a contract vendor the discount boxes lock as soon as their click handler runs, and Post
// skips the check of discount against cost. The account list is narrowed to the accounts of the
// customer account.
TEST_F(InvoiceLineFormTest, AContractVendorsDiscountsAreNeverCheckedAndItsBoxesLockWhenClicked)
{
    // Acme Library Supply, a contract vendor, with its customer account 1.
    RegisterVendorRecordClasses();
    auto record = MakePartial<TVendorRecord>();
    record->SetVendorId(1);
    // Only the vendor's id is filled in by hand; the manager takes over that partial record and
    // fetches the rest in OpenRecord.
    TRecordManager manager(SearchConnectionOf(session_->Connection()), std::move(record),
                           std::make_shared<test::TMessageLines>());
    manager.OpenRecord();
    // A reference into the manager's record. The form keeps a plain pointer to it, so the manager
    // must outlive the form, which is freed at the end of the test.
    auto& vendor = dynamic_cast<TVendorRecord&>(*manager.GetRecord());
    // If the record were no contract vendor, the checks below would be about the ordinary rules,
    // so the test stops here.
    ASSERT_TRUE(vendor.IsContract());
    line_ = invoice_line_test::LineOf(*order_, 2, parameters_.get());
    // Set before Load, because Load decides which accounts the combo offers.
    line_->CustomerAccountId = 1;
    TAcqzInvoiceLineForm* form = TAcqzInvoiceLineForm::Create(host_);
    form->OrderPrice = invoice_money::Copy(line_->OrderPrice.get());
    ASSERT_TRUE(form->Load(*line_, invoice_line_test::OrderLineOf(*order_, 2), &vendor, 0, 1, 0, 1));
    form->OnShow(form);
    // The percent box's click ran once at Load; the amount box locks when clicked.
    EXPECT_FALSE(form->DiscountPercentCheckBox->GetEnabled());
    EXPECT_FALSE(form->PercentEdit->GetEnabled());
    EXPECT_TRUE(form->DiscountAmountCheckBox->GetEnabled());
    // Ticking by code runs the click handler, and that locks the box together with its edit.
    form->DiscountAmountCheckBox->SetChecked(true);
    EXPECT_FALSE(form->DiscountAmountCheckBox->GetEnabled());
    EXPECT_FALSE(form->DiscountAmountEdit->GetEnabled());
    // Only the accounts serving the customer account.
    EXPECT_GT(form->AccountCombo->GetItems().GetCount(), 0);
    for (const std::string& name : form->AccountCombo->GetItems().ToVector())
        EXPECT_TRUE(name.find("Serials") != std::string::npos || name.find("Acme Deposit") != std::string::npos)
            << name;
    // A discount above the price is not refused.
    ShowAmount(form->DiscountAmountEdit, D("500"), form->PriceEdit->GetCurrencyCode());
    form->ReceiveQtyEdit->SetText("1");
    form->PostBtn->Click();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(form->GetWorkingLine().DiscountAmount->GetValue(), D("500"));
    ui::TComponent::Free(form);
}

// The application is a component but no IInvoiceLineOwner, so Create reports the error and gives
// nullptr instead of a window that has nobody to ask for its connection.
TEST_F(InvoiceLineFormTest, OnlyAnInvoiceWindowMayOpenIt)
{
    ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Invalid calling window.");
    EXPECT_EQ(TAcqzInvoiceLineForm::Create(&ui::Application()), nullptr);
    ui::testing::Responder().VerifyAndClear();
}

// The filter is static and needs no window. Without a minus or a point, neither a negative nor a
// fractional quantity can be typed.
TEST_F(InvoiceLineFormTest, TheQuantityEditsTakeDigitsAndBackspaceOnly)
{
    for (const char32_t key : {U'0', U'7', U'9', U'\b'}) EXPECT_TRUE(TAcqzInvoiceLineForm::QuantityKeyAllowed(key));
    for (const char32_t key : {U'-', U'.', U'a', U' ', U'\r'})
        EXPECT_FALSE(TAcqzInvoiceLineForm::QuantityKeyAllowed(key));
}

// --- the distribution tabs -----------------------------------------------------------------------

TEST_F(InvoiceLineFormTest, TheVolumeTabTotalsSpreadsATypedPriceAndLeavesAZeroSum)
{
    // The last text of a part is its price in hundredths: "900" is read as 9, the price that part
    // 2 is expected to keep at the end of this test.
    TBERValue chain = TBERValue::SequenceOf(
        {VolumePart("v. 1", 2, 1, "500"), VolumePart("v. 2", 2, 7, "900"), VolumePart("v. 3", 3, 2, "400")});
    TAcqzInvoiceLineForm* form = Open();
    ui::TComponent::Free(form);
    line_->SetVolumeParts(std::make_unique<TXarInvoiceVolumePartList>(&chain, true, false));
    // Loads the same line_ again for each of the three windows. Nothing is written into it, so
    // every one starts from the quantities and prices of the chain above.
    auto open = [&] {
        TAcqzInvoiceLineForm* made = TAcqzInvoiceLineForm::Create(host_);
        EXPECT_TRUE(made->Load(*line_, invoice_line_test::OrderLineOf(*order_, 2), nullptr, 0, 1, 0, 1));
        made->OnShow(made);
        return made;
    };

    // Adding: parts 2, 0 and 3 at 5, 9 and 4.
    form = open();
    EXPECT_EQ(form->EditLinePageControl->GetActivePage(), form->VolumeTab);
    // The quantity is the sum of the parts and cannot be typed while there are volumes.
    EXPECT_FALSE(form->QuantityEdit->GetEnabled());
    const char* quantities[] = {"2", "0", "3"};
    const char* prices[] = {"5", "9", "4"};
    for (int row = 0; row < 3; ++row) {
        // Column 3 takes the invoiced quantity and column 4 the price of one copy.
        form->VolumeCellEdited(row, 3, quantities[row]);
        form->VolumeCellEdited(row, 4, prices[row]);
    }
    // A text that is no number leaves its cell as it was.
    form->VolumeCellEdited(0, 3, "two");
    form->VolumeCellEdited(0, 4, "five");
    form->ApplyBtn->Click();
    // 2 + 0 + 3 copies.
    EXPECT_EQ(form->QuantityEdit->GetText(), "5");
    // 2 x 5 + 0 x 9 + 3 x 4 = 22. The part with quantity 0 adds nothing in spite of its price.
    EXPECT_EQ(EditAmount(form->PriceEdit), D("22"));
    EXPECT_EQ(form->ReceiveQtyEdit->GetText(), "3");
    ui::TComponent::Free(form);

    // A typed 100 over 1, 1 and 2: 25 each.
    form = open();
    for (int row = 0; row < 3; ++row) form->VolumeCellEdited(row, 3, row == 2 ? "2" : "1");
    // Marks the price as typed before it changes. Going to the volume tab spreads only a typed
    // price; an amount that Apply itself has shown must not be spread over the parts again.
    form->PriceKeyPressed();
    ShowAmount(form->PriceEdit, D("100"), "EUR");
    form->EditLinePageControl->SetActivePage(form->VolumeTab);
    form->PageChanged();
    // 100 over 1 + 1 + 2 = 4 copies is 25 a copy. Part 3 gets 25 as well and not 50, since a part
    // holds the price per copy.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(form->GetVolumeCopy()->GetPart(row).InvoicePrice->GetValue(), D("25"));
    // The spread uses up the mark, so a later visit to the tab leaves the prices alone.
    EXPECT_FALSE(form->IsPriceTyped());
    ui::TComponent::Free(form);

    // A shown sum of 0 leaves the prices.
    form = open();
    // With no copies there is nothing to divide by, so the typed 100 is not spread and part 2
    // keeps its loaded 9.
    for (int row = 0; row < 3; ++row) form->VolumeCellEdited(row, 3, "0");
    form->PriceKeyPressed();
    ShowAmount(form->PriceEdit, D("100"), "EUR");
    form->EditLinePageControl->SetActivePage(form->VolumeTab);
    form->PageChanged();
    EXPECT_EQ(form->GetVolumeCopy()->GetPart(1).InvoicePrice->GetValue(), D("9"));
    // Delete without a focused part.
    ui::testing::Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "No Volume specified");
    form->DeleteBtn->Click();
    ui::testing::Responder().VerifyAndClear();
    ui::TComponent::Free(form);
}

// Discount and fee are held per unit of the order line and multiplied by the quantity on Apply, so
// a partial invoice carries only its share of both.
TEST_F(InvoiceLineFormTest, TheCustomersDiscountAndFeeFollowTheQuantityCopyByCopy)
{
    // A login to a customer database: general parameter 156 set.
    server_->Parameters().LoadText("0 156 tree 1", "test");
    opac_test::TOPACSession customer(server_->Port(), "alice", "secret");
    ASSERT_TRUE(customer.IsInitialized());
    // The provider captures the local session by reference and is global, so it must be cleared
    // before that session goes.
    SetCurrentConnectionProvider([&]() -> IParameterConnection* { return &customer.Connection(); });
    struct TProvider {
        // Clears the provider on every way out, including the return of a failed ASSERT. Being
        // declared after the session, this object is destroyed before it.
        ~TProvider() { SetCurrentConnectionProvider(nullptr); }
    } provider;
    // The fixture's parameters and host belong to the other login, so this test makes a pair of
    // its own.
    TOverriddenParameters parameters(&customer.Connection());
    parameters.Override(0, tp::Flat(148, 0));
    auto* host = ui::Create<TLineHost>(&ui::Application(), &parameters, &customer.Connection());
    // The stand-in's three-part order: 5 copies at 20.00 for two ship-to
    // addresses, a discount of 5.00 and a fee of 10.00 on the line.
    std::unique_ptr<TXarAcqzPOForInvoice> order = invoice_line_test::OrderForInvoicing(customer.Connection(), 5461);
    ASSERT_TRUE(order);
    const TXarAcqzPOLineForInvoiceRecord* orderLine = invoice_line_test::OrderLineOf(*order, 1);
    ASSERT_NE(orderLine, nullptr);
    // 5.00 over 5 copies is 1 a copy, and the fee of 10.00 over 5 is 2 a copy; the table below
    // multiplies these two.
    EXPECT_EQ(orderLine->DiscountPerUnit, D("1"));
    EXPECT_EQ(orderLine->FeePerUnit, D("2"));
    std::unique_ptr<TXarAcqzInvoiceLineItem> line = invoice_line_test::LineOf(*order, 1, &parameters);
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->VolumeParts);
    ASSERT_EQ(line->VolumeParts->GetCount(), 3);
    const int32_t shipTos[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line->VolumeParts->GetPart(i).ShipToAddressId, shipTos[i]) << i;

    TAcqzInvoiceLineForm* form = TAcqzInvoiceLineForm::Create(host);
    form->OrderPrice = invoice_money::Copy(line->OrderPrice.get());
    ASSERT_TRUE(form->Load(*line, orderLine, nullptr, 0, 1, order->PaymentType, 1));
    form->OnShow(form);
    EXPECT_EQ(form->EditLinePageControl->GetActivePage(), form->VolumeTab);
    // The customer's parts show their location, not the ship-to address.
    EXPECT_EQ(form->VolumeTree->GetColumn(5).Width, 0);
    // Sums the fees of the working line as it stands at the call. A line without a fee list counts
    // as 0.
    const auto fee = [&]() -> TDecimalAmount {
        const TXarAcqzInvoiceLineItem& working = form->GetWorkingLine();
        if (!working.Fees) return TDecimalAmount{};
        TDecimalAmount sum;
        for (int i = 0; i < working.Fees->GetCount(); ++i)
            sum = po_decimal::Add(sum, working.Fees->GetFee(i).Amount->GetValue());
        return sum;
    };
    // The copies go from 3 up to 5 and down to 1 in the same window. With 1 and 2 a copy this
    // gives 3 and 6, then 5 and 10, then 1 and 2: amounts are computed afresh on each Apply and do
    // not pile up.
    const struct {
        const char* Quantities[3];
        const char* Copies;
        const char* Discount;
        const char* Fee;
    } cases[] = {
        {{"2", "0", "1"}, "3", "3", "6"},
        {{"2", "1", "2"}, "5", "5", "10"},
        {{"1", "0", "0"}, "1", "1", "2"},
    };
    for (const auto& c : cases) {
        for (int row = 0; row < 3; ++row) form->VolumeCellEdited(row, 3, c.Quantities[row]);
        form->ApplyBtn->Click();
        EXPECT_EQ(form->QuantityEdit->GetText(), c.Copies) << c.Copies;
        EXPECT_EQ(EditAmount(form->DiscountAmountEdit), D(c.Discount)) << c.Copies;
        EXPECT_EQ(fee(), D(c.Fee)) << c.Copies;
    }
    // The form goes before its host, and both before the local parameters and session they point
    // to.
    ui::TComponent::Free(form);
    ui::TComponent::Free(host);
}

// Unticking an issue removes its copies from the lower tree, while unticking a copy only leaves it
// out of the sum. Apply carries the checked copies into quantity and price, and Post writes the
// issue copy into the working line.
TEST_F(InvoiceLineFormTest, TheIssuesTabRebuildsItsCopiesAndApplySumsTheCheckedOnes)
{
    // The stand-in's serial 5013: two issues checked in, a copy of each at
    // Main and at the Branch, 10.00 a copy.
    std::unique_ptr<TXarAcqzPOForInvoice> serial = invoice_line_test::OrderForInvoicing(session_->Connection(), 5013);
    ASSERT_TRUE(serial);
    line_ = invoice_line_test::LineOf(*serial, 1, parameters_.get(), 1, true);
    ASSERT_TRUE(line_ && line_->Issues);
    TAcqzInvoiceLineForm* form = TAcqzInvoiceLineForm::Create(host_);
    // Has to be set before Load, like the order price; the window then opens on the issues tab and
    // locks the quantity.
    form->InvoiceByIssue = true;
    form->OrderPrice = invoice_money::Copy(line_->OrderPrice.get());
    ASSERT_TRUE(form->Load(*line_, invoice_line_test::OrderLineOf(*serial, 1), nullptr, 0, 1, serial->PaymentType, 1));
    form->OnShow(form);
    EXPECT_EQ(form->EditLinePageControl->GetActivePage(), form->IssuesTab);
    EXPECT_FALSE(form->QuantityEdit->GetEnabled());
    // Two issues with two copies each. All are checked at first, so the quantity starts at 4.
    EXPECT_EQ(form->GetShownCopies()->GetCount(), 4);
    EXPECT_EQ(form->QuantityEdit->GetText(), "4");
    // Disabled first, then enabled by the rebuild that finds copies.
    EXPECT_TRUE(form->ApplyIssueButton->GetEnabled());
    EXPECT_EQ(form->SelectIssuesTree->GetText(form->SelectIssuesTree->GetFirst(), 1), "Vol. 151, no. 1 (Jan. 2026)");
    EXPECT_EQ(form->IssueCopyTree->GetText(form->IssueCopyTree->GetFirst(), 2), "Main Library");

    // A price per copy typed into the issue tree; a text that is no amount
    // leaves it.
    form->IssuePriceEdited(1, "12");
    form->IssuePriceEdited(1, "twelve");
    EXPECT_EQ(form->GetIssueCopy()->GetIssue(1).PricePerCopy->GetValue(), D("12"));

    // Unchecking the Branch copy of issue 1 and the Main copy of issue 2:
    // Apply counts the two checked copies at 10 + 12, not all four.
    auto node = [form](int row) {
        ui::TVirtualNode* n = form->IssueCopyTree->GetFirst();
        for (int i = 0; i < row; ++i) n = form->IssueCopyTree->GetNext(n);
        return n;
    };
    // The rows run issue by issue, Main before Branch: row 1 is the Branch copy of the first issue
    // and row 2 the Main copy of the second.
    for (const int row : {1, 2}) {
        form->IssueCopyTree->SetCheckState(node(row), 0);
        // Setting the state by code does not count as a click, so the handler is called to bring
        // the count of checked copies up to date.
        form->IssueCopyTree->OnChecked(form->IssueCopyTree, node(row));
    }
    EXPECT_EQ(form->GetCheckedCopyCount(), 2);
    form->ApplyIssueButton->Click();
    EXPECT_EQ(form->QuantityEdit->GetText(), "2");
    EXPECT_EQ(EditAmount(form->PriceEdit), D("22"));
    // The unticked copy is marked in the issue copy of the window, with copy 1 being the Branch
    // and copy 0 the Main one.
    EXPECT_FALSE(form->GetIssueCopy()->GetIssue(0).Copies->GetCopy(1).Selected);
    EXPECT_TRUE(form->GetIssueCopy()->GetIssue(0).Copies->GetCopy(0).Selected);

    // Unchecking every issue empties the copies and disables Apply.
    form->IssueChecked(0, false);
    form->IssueChecked(1, false);
    EXPECT_EQ(form->IssueCopyTree->GetTotalCount(), 0);
    EXPECT_EQ(form->GetCheckedCopyCount(), 0);
    EXPECT_FALSE(form->ApplyIssueButton->GetEnabled());
    // Checking one again shows its copies, all taken with it.
    form->IssueChecked(0, true);
    EXPECT_EQ(form->IssueCopyTree->GetTotalCount(), 2);
    EXPECT_EQ(form->GetCheckedCopyCount(), 2);
    // Left unticked on purpose: the working line must show the first issue as not selected after
    // Post, while the invoice's own line still has it selected.
    form->IssueChecked(0, false);

    form->PostBtn->Click();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    // The issue copy is written back into the working line only.
    EXPECT_FALSE(form->GetWorkingLine().Issues->GetIssue(0).Selected);
    EXPECT_TRUE(line_->Issues->GetIssue(0).Selected);
    ui::TComponent::Free(form);
}

TEST_F(InvoiceLineFormTest, TheLocationsTabSumsIntoTheQuantitiesAndAnUnknownNameStoresNone)
{
    // Replaces the 0 of SetUp, which stands for one location per line, and must come before the
    // line is built from these parameters.
    parameters_->Override(0, tp::Flat(148, 1));
    std::unique_ptr<TXarAcqzPOForInvoice> twoLocations = invoice_line_test::OrderForInvoicing(session_->Connection(), 5016);
    ASSERT_TRUE(twoLocations);
    line_ = invoice_line_test::LineOf(*twoLocations, 1, parameters_.get());
    ASSERT_TRUE(line_ && line_->Locations);
    ASSERT_EQ(line_->Locations->GetCount(), 2);
    TAcqzInvoiceLineForm* form = TAcqzInvoiceLineForm::Create(host_);
    ASSERT_TRUE(form->Load(*line_, invoice_line_test::OrderLineOf(*twoLocations, 1), nullptr, 0, 1, 0, 1));
    form->OnShow(form);
    EXPECT_FALSE(form->QuantityEdit->GetEnabled());
    EXPECT_EQ(form->LineLocationTree->GetText(form->LineLocationTree->GetFirst(), 1), "Main Library");
    // Column 4 is the invoiced quantity and column 3 the received one. They are summed apart, 2 +
    // 1 = 3 into QuantityEdit and 1 + 1 = 2 into ReceiveQtyEdit, and right after the edit, with no
    // Apply needed.
    form->LocationCellEdited(0, 4, "2");
    form->LocationCellEdited(1, 4, "1");
    EXPECT_EQ(form->QuantityEdit->GetText(), "3");
    form->LocationCellEdited(0, 3, "1");
    form->LocationCellEdited(1, 3, "1");
    EXPECT_EQ(form->ReceiveQtyEdit->GetText(), "2");
    // Text that is no number leaves its cell at 1, so the sum stays 3.
    form->LocationCellEdited(1, 4, "one");
    EXPECT_EQ(form->QuantityEdit->GetText(), "3");
    // Goes through the tree's own text editing. A name that matches no location is stored as -1,
    // and the tree then shows "-------", the entry for no location, instead of the typed text.
    form->LineLocationTree->SetNodeText(form->LineLocationTree->GetNext(form->LineLocationTree->GetFirst()), 1,
                                        "Nowhere Library");
    EXPECT_EQ(form->GetWorkingLine().Locations->GetLocation(1).LocationId, -1);
    EXPECT_EQ(form->LineLocationTree->GetText(form->LineLocationTree->GetNext(form->LineLocationTree->GetFirst()), 1),
              "-------");
    // The super user's addresses carry their institution's symbol; the
    // location choices start with "-------".
    EXPECT_EQ(form->GetLocationChoices().Get(0), "-------");
    ASSERT_GT(form->GetAddressChoices().GetCount(), 0);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // address begins with a bracket.
    EXPECT_EQ(form->GetAddressChoices().Get(0).rfind("(", 0), 0u);
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
