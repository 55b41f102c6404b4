// Shipment invoices over the real connection as the customer (dora) on the
// stand-in: the request, the choice of shipments and the invoice window's
// spreading, line buttons and saving with the stand-in's fund rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shared/acq_msg_disp_form.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/acqz/shipments/box_shipment_form.h"
#include "client/acqz/shipments/qel_shipping_search.h"
#include "client/acqz/shipments/shipment_invoice_form.h"
#include "client/acqz/shipments/shipment_invoice_request_form.h"
#include "client/acqz/shipments/shipments_available_form.h"
#include "client/acqz/shipments/shipment_invoice_test_support.h"
#include "client/acqz/shipments/shipping_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/shell/data_modules.h"
#include "client/shell/general_data_module.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/acquisitions/acq_vendors.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// Amounts are parsed from decimal text, so expected values are exact and no binary floating point
// rounding enters the comparisons.
TDecimalAmount Money(const std::string& text) { return TDecimalAmount::Parse(text); }

// Calls the spreading function directly, without a window or a server, with two decimals
// throughout. Each case fixes both the four-decimal price and the line amounts, because the last
// line comes from the remainder and not from the price.
TEST(ShipmentInvoiceSpreadTest, LinesAlwaysAddUpToTheTotal)
{
    struct Case {
        const char* Name;
        const char* Total;
        std::vector<int32_t> Pieces;
        const char* Price;
        Strings Amounts;
    };
    // Worked through for uneven pieces: 99.99 over 4 pieces gives 24.9975, 3 pieces make 74.9925,
    // rounded to 74.99, and the last line gets 99.99 - 74.99 = 25.00. For half to even: 0.05 over
    // 2 gives 0.025, which rounds down to the even 0.02 and leaves 0.03. With no pieces the price
    // is 0 and the last line holds all 50.
    const Case cases[] = {
        {"thirds", "100.00", {1, 1, 1}, "33.3333", {"33.33", "33.33", "33.34"}},
        {"nothing to spread", "0", {1, 2}, "0", {"0", "0"}},
        {"no pieces", "50.00", {0, 0}, "0", {"0", "50"}},
        {"uneven pieces", "99.99", {3, 1}, "24.9975", {"74.99", "25"}},
        {"half to even", "0.05", {1, 1}, "0.025", {"0.02", "0.03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TShipmentInvoiceSpread spread = SpreadShipmentInvoiceTotal(Money(c.Total), c.Pieces, 2);
        EXPECT_EQ(spread.PricePerPiece, Money(c.Price));
        Strings amounts;
        // Normalized drops trailing zeros, so expected amounts are written in their shortest form:
        // 25.00 is compared as "25".
        for (const TDecimalAmount& a : spread.Amounts) amounts.push_back(a.Normalized().ToString());
        EXPECT_EQ(amounts, c.Amounts);
    }
}

// Each test gets its own server, login and windows, so invoices stored by one test are not there
// for the next and an invoice id such as INV-7540 can be used again.
class ShipmentInvoiceLoopbackTest : public ui::testing::TUiTest {
protected:
    // The server has to exist before the login, which connects to it. The login helper also
    // receives the handler and the currency controller, both members that must outlive every
    // window opened on the connection.
    void SetUp() override
    {
        TUiTest::SetUp();
        texts_ = std::make_unique<acq_test::TMessageTexts>();
        server_ = std::make_unique<server::testing::TTestServer>();
        connection_ = shipping_test::LogInForShipmentInvoices(handler_, *server_, controller_);
    }
    // Takes things down against the direction of use: windows first, then the shared globals, then
    // the connection and at last the server. Windows hold the connection, so freeing them later
    // would leave them with a dead pointer.
    void TearDown() override
    {
        // The lookup is repeated until it finds nothing, since a test may leave several windows of
        // one class open. The loop ends because a freed window no longer turns up in
        // FindOpenWindow.
        for (const char* name : {"TQelShipmentInvoiceForm", "TQelShipmentInvRequestForm", "TBoxShipmentForm"})
            while (ui::TForm* form = FindOpenWindow(name)) ui::TComponent::Free(form);
        shipping_test::CloseShippingMessages();
        ui::TComponent::Free(QelShipmentStrings);
        // The global is cleared after the free so that the next test in the same process does not
        // meet a dangling pointer.
        QelShipmentStrings = nullptr;
        // The shared controller and the connection handler point at members of this fixture, which
        // die with it; both globals are reset before that happens.
        InstallSharedCurrencyController(nullptr);
        SetConnectionHandler(nullptr);
        // The connection is still null when the login in SetUp did not get through, and TearDown
        // runs even after a failed assertion there.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        texts_.reset();
        TUiTest::TearDown();
    }
    // Counts the server log lines that end with the text. A line ending in "action 1 confirmed" is
    // therefore not counted for "action 1", which lets the tests tell a first sending from a
    // confirmed one.
    int LogLines(const std::string& text)
    {
        const auto log = server_->Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            // The length is compared first because the sizes are unsigned: for a line shorter than
            // the text the subtraction would wrap round to a huge position and compare would
            // throw.
            return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        }));
    }
    // Gives null when no invoice window is open, so the tests also use it to check that a save
    // closed the window or that a refusal opened none.
    static TQelShipmentInvoiceForm* InvoiceWindow()
    {
        return dynamic_cast<TQelShipmentInvoiceForm*>(FindOpenWindow("TQelShipmentInvoiceForm"));
    }
    // Reads one column from top to bottom. In the invoice tree, column 0 holds the shipment id, 3
    // the pieces and 4 the line amount.
    static Strings Column(ui::TStringTree* tree, int column)
    {
        Strings texts;
        for (ui::TVirtualNode* node = tree->GetFirst(); node; node = tree->GetNext(node))
            texts.push_back(tree->GetText(node, column));
        return texts;
    }
    // Replaces the selection instead of adding to it. Rows are positions among the root nodes, so
    // they must be worked out anew after a line is deleted.
    static void SelectRows(ui::TStringTree* tree, const std::vector<int>& rows)
    {
        tree->ClearSelection();
        for (int row : rows) tree->SetSelected(tree->GetRoot(row), true);
    }
    // The request for invoice id and the Available Shipments window answered
    // by choosing rows (all when empty).
    TQelShipmentInvoiceForm* RequestInvoice(const std::string& invoiceId, const std::vector<int>& rows)
    {
        TWindowRequest open;
        open.ClassName = "TQelShipmentInvRequestForm";
        open.Pattern = 'R';
        open.Connection = connection_;
        auto* request = dynamic_cast<TQelShipmentInvRequestForm*>(OpenModuleWindow(open));
        if (!request) return nullptr;
        request->InvoiceIDEdit->SetText(invoiceId);
        request->ShipperCombo->SetItemIndex(0);
        // The tests raise OnChange themselves after setting a value in code, so that the form's
        // handler runs as it would after a user's choice.
        request->ShipperCombo->OnChange(request->ShipperCombo);
        // The answer has to be registered before the button click below, because the choice window
        // opens and is answered inside that click. This is also why the lambda may capture the
        // local rows by reference.
        Responder().ExpectForm("TQelShipmentsAvailableForm", [&](ui::TForm& form) {
            auto& available = dynamic_cast<TQelShipmentsAvailableForm&>(form);
            std::vector<int> chosen = rows;
            if (chosen.empty())
                for (int i = 0; i < available.InvoiceSearchRecordTree->GetRootNodeCount(); ++i) chosen.push_back(i);
            SelectRows(available.InvoiceSearchRecordTree, chosen);
            available.OKButtonClick();
        });
        request->RequestButtonClick();
        // Null when the request led to no invoice window, hence the check in each caller before
        // the form is used.
        return InvoiceWindow();
    }
    // The edit holds a whole number of units at CurrencyAmountScale, so the amount is rescaled
    // before its digits are handed over. No handler is called here: the callers read the new line
    // amounts straight afterwards, relying on SetValue to trigger the spreading.
    void TypeTotal(TQelShipmentInvoiceForm& form, const std::string& total)
    {
        form.InvoiceTotalCurrencyEdit->SetValue(Money(total).Rescaled(CurrencyAmountScale).Digits);
    }

    std::unique_ptr<acq_test::TMessageTexts> texts_;
    TConnectionHandler handler_;
    TCurrencyController controller_;
    std::unique_ptr<server::testing::TTestServer> server_;
    TConnection* connection_ = nullptr;
};

// Follows one invoice the whole way: the request, a refused empty choice, a choice of two, the
// spreading, the save and a fresh read from the server.
TEST_F(ShipmentInvoiceLoopbackTest, TwoOfThreeShipmentsGoOnANewInvoiceInTreeOrderAndAreSaved)
{
    TWindowRequest open;
    open.ClassName = "TQelShipmentInvRequestForm";
    open.Pattern = 'R';
    open.Connection = connection_;
    auto* request = dynamic_cast<TQelShipmentInvRequestForm*>(OpenModuleWindow(open));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCaption(), "Add Shipment Invoice Request");
    ASSERT_EQ(request->ShipperCombo->GetItems().GetCount(), 1);
    request->ShipperCombo->SetItemIndex(0);
    request->ShipperCombo->OnChange(request->ShipperCombo);
    EXPECT_FALSE(request->RequestButton->GetEnabled()) << "no invoice id yet";
    request->InvoiceIDEdit->SetText("INV-7540");
    EXPECT_TRUE(request->RequestButton->GetEnabled());

    // Filled inside the responder and compared after the click, as the choice window exists only
    // while the click is running.
    Strings candidates;
    Responder().ExpectForm("TQelShipmentsAvailableForm", [&](ui::TForm& form) {
        auto& available = dynamic_cast<TQelShipmentsAvailableForm&>(form);
        EXPECT_EQ(available.GetCaption(), "Available Shipments for Shipper - Harbour Freight Forwarding");
        candidates = Column(available.InvoiceSearchRecordTree, 0);
        available.InvoiceSearchRecordTree->ClearSelection();
        // This expectation is set while the choice window is already open: OK with nothing
        // selected shows the message and leaves the window open, so the same window can be
        // answered again below.
        Responder().ExpectMessage(ui::mrOk, "At least one shipment must be selected");
        available.OKButtonClick();
        EXPECT_EQ(InvoiceWindow(), nullptr);
        // Selected as 2 then 0 on purpose. The invoice must still list 2026/2 before 2025/42, the
        // order of the tree and not that of the clicks.
        SelectRows(available.InvoiceSearchRecordTree, {2, 0});
        available.OKButtonClick();
        ASSERT_NE(available.GetCandidates(), nullptr);
        // After OK the candidates hold what was not chosen. Rows 0 and 2 have moved to the
        // invoice, which leaves 2025/41.
        ASSERT_EQ(available.GetCandidates()->GetLines().size(), 1u);
        EXPECT_EQ(available.GetCandidates()->GetLines()[0]->GetShipmentId(), "2025/41");
    });
    request->RequestButtonClick();
    EXPECT_EQ(candidates, (Strings{"2026/2", "2025/41", "2025/42"}));
    TQelShipmentInvoiceForm* form = InvoiceWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(FindOpenWindow("TQelShipmentInvRequestForm"), nullptr) << "the invoice window closes the request";
    EXPECT_EQ(form->GetCaption(), "Add Shipment Invoice - ");
    EXPECT_EQ(form->InvoiceLabel->GetCaption(), "INV-7540");
    EXPECT_EQ(form->ShipperDataLabel->GetCaption(), "Harbour Freight Forwarding");
    EXPECT_EQ(Column(form->InvoiceRecordTree, 0), (Strings{"2026/2", "2025/42"}));
    EXPECT_EQ(Column(form->InvoiceRecordTree, 3), (Strings{"1", "2"}));

    TypeTotal(*form, "100.00");
    // 1 and 2 pieces: 100.00 / 3 is 33.3333, so the first line is 33.33 and the last takes 66.67.
    EXPECT_EQ(Column(form->InvoiceRecordTree, 4), (Strings{"$33.33", "$66.67"}));
    Responder().ExpectMessage(ui::mrOk, "Invoice was added successfully - INV-7540");
    form->SaveButtonClick();
    EXPECT_EQ(InvoiceWindow(), nullptr);
    EXPECT_EQ(LogLines("dora sent shipment invoice action 1"), 1);

    // A separate search reads the invoice back over the connection, so the checks below cover what
    // was stored and not the closed window's own record.
    TQelShipmentInvoiceSearchManager search(connection_);
    search.SearchInvoice("INV-7540", 5);
    TPartialPtr<TQelShipmentInvoiceRecord> stored = search.GetRecord();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetTotal().GetValue(), Money("100"));
    ASSERT_EQ(stored->GetLines().size(), 2u);
    EXPECT_EQ(stored->GetLines()[1]->GetShipmentId(), "2025/42");
    EXPECT_TRUE(stored->GetAutoPaymentAllowed());
}

// Types several totals into one window to show that each new total is spread afresh, that a
// refused one leaves no trace and that a change of currency converts the amount.
TEST_F(ShipmentInvoiceLoopbackTest, TheTotalSpreadsByPiecesConvertsAndRefusesFifteenDigits)
{
    TQelShipmentInvoiceForm* form = RequestInvoice("INV-7541", {});
    ASSERT_NE(form, nullptr);
    // 2026/2, 2025/41 and 2025/42 with 1, 1 and 2 pieces.
    TypeTotal(*form, "100.00");
    EXPECT_EQ(Column(form->InvoiceRecordTree, 4), (Strings{"$25.00", "$25.00", "$50.00"}));
    TypeTotal(*form, "100.01");
    // 100.01 over 4 pieces is 25.0025 each. The single-piece lines round to 25.00 and the extra
    // cent ends up on the last line, 50.01.
    EXPECT_EQ(Column(form->InvoiceRecordTree, 4), (Strings{"$25.00", "$25.00", "$50.01"}));

    Responder().ExpectMessage(ui::mrOk, "The invoice total cannot have more than 14 digits.");
    // Fifteen whole digits, one more than kLongestTotal. After the message the edit is back at
    // 100.01 and the lines are unchanged.
    TypeTotal(*form, "123456789012345");
    EXPECT_EQ(form->InvoiceTotalCurrencyEdit->GetValue(), Money("100.01").Rescaled(CurrencyAmountScale).Digits);
    EXPECT_EQ(Column(form->InvoiceRecordTree, 4), (Strings{"$25.00", "$25.00", "$50.01"}));

    // USD into EUR at 0.92.
    TypeTotal(*form, "100.00");
    form->CurrencyCombo->SetCurrencyCode("EUR");
    form->CurrencyCombo->OnChange(form->CurrencyCombo);
    EXPECT_EQ(form->InvoiceTotalCurrencyEdit->GetCurrencyCode(), "EUR");
    EXPECT_EQ(form->InvoiceTotalCurrencyEdit->GetValue(), Money("92.00").Rescaled(CurrencyAmountScale).Digits);
    // The currency has to change in the record as well as in the edit, since the record is what
    // gets saved.
    EXPECT_EQ(form->GetInvoice()->GetTotal().GetCurrencyCode(), "EUR");
}

TEST_F(ShipmentInvoiceLoopbackTest, LineButtonsAndAutoPayment)
{
    TQelShipmentInvoiceForm* form = RequestInvoice("INV-7542", {});
    ASSERT_NE(form, nullptr);
    // The empty row list put all three shipments on the invoice, so Insert has nothing left to
    // offer and answers with a message instead of a choice window.
    Responder().ExpectMessage(ui::mrOk, "All uninvoiced shipments already have been added in the invoice");
    form->InsertButtonClick();

    // Status 5 allows auto payment for this shipper; another status takes it back.
    const auto selectStatus = [&](const std::string& name) {
        form->StatusCombo->SetItemIndex(form->StatusCombo->GetItems().IndexOf(name));
        form->StatusCombo->OnChange(form->StatusCombo);
    };
    EXPECT_FALSE(form->AutoPaymentCheckBox->GetEnabled());
    selectStatus("Approved for Payment");
    ASSERT_TRUE(form->AutoPaymentCheckBox->GetEnabled());
    form->AutoPaymentCheckBox->SetChecked(true);
    form->AutoPaymentCheckBox->OnClick(form->AutoPaymentCheckBox);
    EXPECT_TRUE(form->GetInvoice()->GetAutoPayment());
    selectStatus("Open");
    EXPECT_FALSE(form->AutoPaymentCheckBox->GetEnabled());
    EXPECT_FALSE(form->AutoPaymentCheckBox->GetChecked());
    // Leaving the status takes the auto payment element out of the record altogether; a null here
    // means it is absent, not merely set to false.
    EXPECT_EQ(TGRS1TagAdapter::FindElement(4, 8, -1, false, form->GetInvoice()->GetRoot()), nullptr);

    SelectRows(form->InvoiceRecordTree, {0});
    form->ViewDetailsButtonClick();
    auto* shipment = dynamic_cast<TBoxShipmentForm*>(FindOpenWindow("TBoxShipmentForm"));
    ASSERT_NE(shipment, nullptr);
    EXPECT_EQ(shipment->GetMode(), TBoxShipmentForm::kViewMode);
    EXPECT_EQ(shipment->GetShipmentId(), "2026/2");
    ui::TComponent::Free(shipment);

    form->InvoiceRecordTree->ClearSelection();
    Responder().ExpectMessage(ui::mrOk, "Please select a shipment");
    form->DeleteButtonClick();
    // Row 0 is deleted three times: after each deletion the remaining lines move up, so the first
    // row is a valid target until none is left.
    for (int left = 3; left > 0; --left) {
        SelectRows(form->InvoiceRecordTree, {0});
        form->DeleteButtonClick();
    }
    EXPECT_EQ(form->InvoiceRecordTree->GetRootNodeCount(), 0);
    Responder().ExpectMessage(ui::mrOk, "Please insert at least one shipment to save invoice");
    form->SaveButtonClick();
    // The invoice without lines is refused in the client; the log shows that no add request
    // reached the server.
    EXPECT_EQ(LogLines("dora sent shipment invoice action 1"), 0);
}

// Covers both outcomes of a refused payment: a warning the user may override, which sends the
// invoice a second time marked as confirmed, and a failure that offers no override.
TEST_F(ShipmentInvoiceLoopbackTest, AFundWarningIsConfirmedOrKeptAndADisabledAccountOnlyCloses)
{
    TQelShipmentInvoiceForm* form = RequestInvoice("INV-7543", {0});
    ASSERT_NE(form, nullptr);
    // Above the shipper's allowance of 550.00 in dollars.
    TypeTotal(*form, "600.00");
    std::string shown;
    // Joins the messages of the window into one string for the searches below. It clears the
    // string first because the same reader serves two windows in this test, and text from the
    // first would spoil the check that the second asks no question.
    const auto read = [&shown](ui::TForm& window) {
        shown.clear();
        for (const std::string& line : dynamic_cast<TAcqMsgDispForm&>(window).GetMessages()) shown += line + "|";
    };
    Responder().ExpectForm("TAcqMsgDispForm", read, ui::mrNo);
    form->SaveButtonClick();
    // The reason is the allowance, and the box asks.
    EXPECT_NE(shown.find("Reason For Failure:The amount exceeds the account's allowance."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Do you want to continue?"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Amount Needed:"), std::string::npos) << shown;
    EXPECT_EQ(InvoiceWindow(), form) << "No keeps the window";
    EXPECT_EQ(LogLines("dora sent shipment invoice action 1"), 1);
    // Answering No sends nothing more: one plain request is in the log and no confirmed one.
    EXPECT_EQ(LogLines("dora sent shipment invoice action 1 confirmed"), 0);

    // Saving again starts from the beginning: the plain request goes out, the warning returns, and
    // Yes then sends the confirmed request that stores the invoice.
    Responder().ExpectForm("TAcqMsgDispForm", ui::mrYes);
    Responder().ExpectMessage(ui::mrOk, "Invoice was added successfully - INV-7543");
    form->SaveButtonClick();
    EXPECT_EQ(LogLines("dora sent shipment invoice action 1 confirmed"), 1);
    EXPECT_EQ(InvoiceWindow(), nullptr);

    // Kronor go to a disabled account: the failures are listed, nothing is sent again.
    form = RequestInvoice("INV-7544", {0});
    ASSERT_NE(form, nullptr);
    form->CurrencyCombo->SetCurrencyCode("SEK");
    form->CurrencyCombo->OnChange(form->CurrencyCombo);
    TypeTotal(*form, "10.00");
    // The window is answered with Yes although it asks nothing, which shows that the answer alone
    // does not cause a second sending.
    Responder().ExpectForm("TAcqMsgDispForm", read, ui::mrYes);
    form->SaveButtonClick();
    EXPECT_NE(shown.find("Reason For Failure:The account is disabled."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Do you want to continue?"), std::string::npos) << shown;
    EXPECT_EQ(InvoiceWindow(), form);
    // Three plain requests: the save answered No, the save answered Yes before its confirmation,
    // and the one in kronor. The confirmed request ends differently and is counted on its own
    // below.
    EXPECT_EQ(LogLines("dora sent shipment invoice action 1"), 3);
    EXPECT_EQ(LogLines("confirmed"), 1);
}

TEST_F(ShipmentInvoiceLoopbackTest, ASavedInvoiceIsReplacedNotInsertedAgain)
{
    TQelShipmentInvoiceForm* form = RequestInvoice("INV-7545", {0});
    ASSERT_NE(form, nullptr);
    TypeTotal(*form, "20.00");
    // The window closes after a save; a second Save on the same record replaces it.
    TPartialPtr<TQelShipmentInvoiceRecord> kept;
    Responder().ExpectMessage(ui::mrOk, "Invoice was added successfully - INV-7545");
    form->SaveButtonClick();
    TQelShipmentInvoiceSearchManager search(connection_);
    search.SearchInvoice("INV-7545", 5);
    TPartialPtr<TQelShipmentInvoiceRecord> stored = search.GetRecord();
    ASSERT_NE(stored, nullptr);
    ASSERT_GT(stored->GetRecordNumber(), 1);
    // The record is moved into the window, which owns it from here on, so stored must be filled by
    // a new search before it is used again. No vendor is passed; the window is opened from the
    // record alone.
    form = TQelShipmentInvoiceForm::OpenInvoice(connection_, TQelShipmentInvoiceForm::kUpdateMode, nullptr,
                                                std::move(stored));
    EXPECT_EQ(form->GetCaption(), "Update Shipment Invoice - ");
    EXPECT_EQ(form->InvoiceTotalCurrencyEdit->GetValue(), Money("20").Rescaled(CurrencyAmountScale).Digits);
    TypeTotal(*form, "30.00");
    Responder().ExpectMessage(ui::mrOk, "Invoice updated successfully - INV-7545");
    form->SaveButtonClick();
    // The log separates the two kinds of save: action 1 for the invoice added first and action 2
    // for the update, one of each.
    EXPECT_EQ(LogLines("dora sent shipment invoice action 1"), 1);
    EXPECT_EQ(LogLines("dora sent shipment invoice action 2"), 1);

    // Viewed, nothing can change, status 5 or not.
    search.SearchInvoice("INV-7545", 5);
    stored = search.GetRecord();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetTotal().GetValue(), Money("30"));
    // Status 5 would enable the auto payment box in a window open for changes, so it is set here
    // to show that view mode takes precedence.
    stored->SetStatus(5);
    form = TQelShipmentInvoiceForm::OpenInvoice(connection_, TQelShipmentInvoiceForm::kViewMode, nullptr,
                                                std::move(stored));
    EXPECT_EQ(form->GetCaption(), "View Shipment Invoice - ");
    for (ui::TControl* control : std::vector<ui::TControl*>{form->AutoPaymentCheckBox, form->SaveButton,
                                                            form->InsertButton, form->DeleteButton,
                                                            form->InvoiceTotalCurrencyEdit})
        EXPECT_FALSE(control->GetEnabled()) << control->GetName();
}

// Starting from a known shipment, the shipper and shipment id are filled in and locked; only the
// invoice id is left to enter.
TEST_F(ShipmentInvoiceLoopbackTest, OpenedForAShipmentTheShipperAndShipmentAreFixed)
{
    TQelShipmentInvRequestForm* request = TQelShipmentInvRequestForm::OpenForShipment(connection_, "2025/42", 5);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->IsOpenedForShipment());
    EXPECT_FALSE(request->ShipperCombo->GetEnabled());
    EXPECT_FALSE(request->ShipmentIDEdit->GetEnabled());
    EXPECT_EQ(request->ShipperCombo->GetItems()[request->ShipperCombo->GetItemIndex()], "Harbour Freight Forwarding");
    EXPECT_FALSE(request->RequestButton->GetEnabled());
    request->InvoiceIDEdit->SetText("INV-7546");
    EXPECT_TRUE(request->RequestButton->GetEnabled());
    // No choice window is expected here: with the shipment fixed, the request leads directly to an
    // invoice with that one line.
    request->RequestButtonClick();
    TQelShipmentInvoiceForm* form = InvoiceWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Column(form->InvoiceRecordTree, 0), Strings{"2025/42"});
}


// Covers the way from saving a box shipment to its invoice: the shipment is shipped with a shipper
// chosen, the invoice option is ticked, and the save opens the request window for that very
// shipment.
TEST_F(ShipmentInvoiceLoopbackTest, ABoxShipmentSavedWithInvoiceOnSaveAsksForItsInvoice)
{
    TBoxShipmentForm* shipment = TBoxShipmentForm::OpenShipment(connection_, TBoxShipmentForm::kAddMode, "");
    ASSERT_NE(shipment, nullptr);
    shipment->AvailableListBox->SetSelected(0, true);
    shipment->AvailableListBox->OnClick(shipment->AvailableListBox);
    shipment->AddBoxBtnClick();
    shipment->ShipperListBox->SetSelected(0, true);
    shipment->ShipCheckBox->SetChecked(true);
    shipment->ShipCheckBoxClick();
    ASSERT_TRUE(shipment->InvoiceOnSaveCheckBox->GetEnabled());
    shipment->InvoiceOnSaveCheckBox->SetChecked(true);
    shipment->InvoiceOnSaveCheckBox->OnClick(shipment->InvoiceOnSaveCheckBox);
    // The id is copied before the save so that the comparisons below do not depend on the shipment
    // window still being open.
    const std::string id = shipment->GetShipmentId();
    Responder().ExpectMessage(ui::mrOk, "Shipment Saved Successfully");
    shipment->SaveBtnClick();
    auto* request = dynamic_cast<TQelShipmentInvRequestForm*>(FindOpenWindow("TQelShipmentInvRequestForm"));
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->IsOpenedForShipment());
    EXPECT_EQ(request->ShipmentIDEdit->GetText(), id);
    EXPECT_FALSE(request->ShipmentIDEdit->GetEnabled());
    EXPECT_EQ(request->ShipperCombo->GetItems()[request->ShipperCombo->GetItemIndex()], "Harbour Freight Forwarding");
    request->InvoiceIDEdit->SetText("INV-7540");
    request->RequestButtonClick();
    TQelShipmentInvoiceForm* form = InvoiceWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Column(form->InvoiceRecordTree, 0), Strings{id});
}

// Both shippers show the same text in the combo, so only the id kept with each entry can tell them
// apart. One has shipments and the other has none, which makes the difference visible in the
// answer.
TEST_F(ShipmentInvoiceLoopbackTest, OfTwoShippersOfOneNameTheChosenOneIsAskedFor)
{
    // A second shipper under the first one's name (an id of its own, nothing shipped).
    for (server::TVendorRow row : server::VendorRows(server_->Catalogue()))
        if (row.Id == 5) {
            // The row is a copy, so saving it under a new id adds a second vendor and leaves the
            // one with id 5 as it was.
            row.Id = 155;
            server::SaveVendor(server_->Catalogue(), row);
        }
    // A login of its own reads the vendors again.
    TConnectionHandler other;
    // The fixture logged in before the new vendor was saved, so its vendor list does not contain
    // it; the request window is opened on this second connection instead.
    TConnection* fresh = server::testing::LogIn(other, server_->Port(), "dora", "reasons");
    LoadOPACParameters(*fresh);
    TWindowRequest open;
    open.ClassName = "TQelShipmentInvRequestForm";
    open.Pattern = 'R';
    open.Connection = fresh;
    auto* request = dynamic_cast<TQelShipmentInvRequestForm*>(OpenModuleWindow(open));
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(request->ShipperCombo->GetItems().GetCount(), 2);
    EXPECT_EQ(request->ShipperCombo->GetItems()[0], request->ShipperCombo->GetItems()[1]);
    request->InvoiceIDEdit->SetText("INV-7540");
    // Looks the entry up by its id object, because a search by name could return either of the
    // two.
    const int second = request->ShipperCombo->GetItems().IndexOfObject(IdObject(155));
    ASSERT_GE(second, 0);
    request->ShipperCombo->SetItemIndex(second);
    request->ShipperCombo->OnChange(request->ShipperCombo);
    // Shipper 155 has shipped nothing: no shipments to choose from.
    request->RequestButtonClick();
    EXPECT_EQ(shipping_test::TakeShippingMessages(),
              Strings{"Invalid shipment Id/ No uninvoiced shipment found for this shipper  "});
    Responder().ExpectForm("TQelShipmentsAvailableForm", ui::mrCancel);
    // With two entries at positions 0 and 1, 1 - second is the other one. The same request now
    // brings up the choice window, which is cancelled.
    request->ShipperCombo->SetItemIndex(1 - second);
    request->ShipperCombo->OnChange(request->ShipperCombo);
    request->RequestButtonClick();
    // The request window uses the second connection and must go before it. Left to TearDown, it
    // would be freed only after its connection was gone.
    ui::TComponent::Free(request);
    other.FreeConnection(fresh);
}

}  // namespace
}  // namespace halvex
