// "Line Item Receipt Information - Qel" on the stand-in as dora (the
// customer database mode): the rows a line without history starts with, the
// line figures, the cell rules, Apply, Delete while the receipt is paid in
// full, the server's distribution (once, one request per volume, the
// placeholders dropped only when rows came), read only, and Save's checks.
#include "client/acqz/shipments/qel_receipt_line_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/line/acq_line_quantity_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_window_links.h"
#include "client/acqz/receipts/receipt_window_test_support.h"
#include "client/acqz/receipts/receipts_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/qel_receipt_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using Form = TAcqzExpandReceiptQelForm;
// Save's question when the received total and the ordered total differ. The mrNo expectation in
// the Save test names this exact wording.
constexpr const char* kQrlMismatch =
    "The quantity received differs from the quantity ordered. Do you wish to continue?";

// Fixture that runs the real window against an in-process server and a logged-in session, both
// built afresh for each test. It owns the receipts and the vendor that the windows are opened on,
// so those outlive the forms.
class QelReceiptLineFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterExtendedServicesClasses();
        RegisterAcquisitionsAddResponse();
        RegisterReceiptRecordClass();
        RegisterVendorRecordClasses();
        // The order matters here: the session needs the server's port, and the user has to be in
        // the catalogue before "dora" logs in.
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
        // A fatal failure here skips the test body, but TearDown still runs, so TearDown has to
        // cope with a provider that was not yet set.
        ASSERT_TRUE(session_->IsInitialized());
        // The lambda reads session_ through this fixture on every call, which is why TearDown
        // clears the provider before it resets the session.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    void TearDown() override
    {
        // Windows go first, while the records and the connection they were given still exist. The
        // loop walks a copy of the form list, so freeing a form cannot disturb the iteration.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form)) ui::TComponent::Free(form);
        ui::testing::ProcessEvents();
        SetCurrentConnectionProvider(nullptr);
        // Released in reverse order of dependence: records, then the session they were fetched
        // over, then the server behind it.
        vendor_.reset();
        receipts_.clear();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Fetches the order's receipt anew on each call and keeps it until TearDown. The vector holds
    // pointers, so when a second Open makes it grow, references handed out earlier stay valid.
    TXarRecAcqzReceipt& Receipt(int64_t order)
    {
        receipts_.push_back(qel_receipt_test::FetchReceipt(*Connection(), order));
        return *receipts_.back();
    }
    TVendorRecord* Vendor(int32_t id)
    {
        vendor_ = qel_receipt_test::FetchVendor(*Connection(), id);
        return vendor_.get();
    }
    // The first line of the order, shaped by the test before the window opens.
    Form& Open(int64_t order, bool editable = true, int32_t receiptStatus = -1,
               const std::function<void(TXarReceiptLineItemRec&)>& shape = {})
    {
        TXarRecAcqzReceipt& receipt = Receipt(order);
        TXarReceiptLineItemRec& line = receipt.GetLineItems().GetItem(0);
        // Shaping has to come before OpenLine, because the window works on its own copy of the
        // line and would not see later changes to this one.
        if (shape) shape(line);
        auto* form = ui::Create<Form>(&ui::Application());
        form->SetConnection(Connection());
        TCustomerLineOpening opening{receipt.PONumber, &line, Vendor(receipt.VendorId), receipt.OrderLocationId,
                                     receipt.OrderType == kMultiVolumeOrder, true, editable, receiptStatus};
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void
        // and this one returns the form.
        EXPECT_TRUE(form->OpenLine(opening));
        return *form;
    }
    // Reads what the tree displays, not the line behind it, so a test also notices a tree that was
    // not refreshed. Each row is location, ordered, received, at indexes 0, 1 and 2; the other
    // columns are read with CellText.
    static std::vector<std::vector<std::string>> Rows(Form& form)
    {
        std::vector<std::vector<std::string>> rows;
        for (ui::TVirtualNode* node = form.ReceivedTree->GetFirst(); node; node = form.ReceivedTree->GetNext(node))
            rows.push_back({form.ReceivedTree->GetText(node, Form::colLocation),
                            form.ReceivedTree->GetText(node, Form::colOrderQty),
                            form.ReceivedTree->GetText(node, Form::colReceivedQty)});
        return rows;
    }
    // The captions in the order ordered, received, returned, expected. {"6", "3", "0", "3"} is six
    // ordered, three in, none returned and three still to come.
    static std::vector<std::string> Figures(Form& form)
    {
        return {form.OrderedLabel->GetCaption(), form.ReceivedLabel->GetCaption(), form.ReturnedLabel->GetCaption(),
                form.ExpectedLabel->GetCaption()};
    }
    // Counts over the whole server log, so the figure is cumulative within one test; it starts at
    // zero because each test has its own server.
    int DistributeRequests()
    {
        // The log is held in a local so that begin and end belong to the same vector.
        const std::vector<std::string> log = server_->Log();
        return int(std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.find("asked to distribute") != std::string::npos;
        }));
    }
    // Scripts the quantity dialog in advance, so it must be called before the click that opens the
    // dialog.
    void EnterQuantity(const char* text)
    {
        Responder().ExpectForm("TAcqLineQuantityForm", [text](ui::TForm& window) {
            auto& dialog = dynamic_cast<TAcqLineQuantityForm&>(window);
            dialog.LineQuantityEdit->SetText(text);
            dialog.OKButton->Click();
        });
    }
    // A shape for Open that removes the line's location entries, so the window starts with a
    // single placeholder row instead of one row per participant.
    static void NoEntries(TXarReceiptLineItemRec& line) { line.SetLocations(nullptr); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::vector<TPartialPtr<TXarRecAcqzReceipt>> receipts_;
    TPartialPtr<TVendorRecord> vendor_;
};

TEST_F(QelReceiptLineFormTest, WithoutALineTheWindowSaysSo)
{
    auto* form = ui::Create<Form>(&ui::Application());
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invaild or Empty Receipt Information");
    EXPECT_FALSE(form->OpenLine(TCustomerLineOpening{}));
    Responder().VerifyAndClear();
}

TEST_F(QelReceiptLineFormTest, ALineWithoutHistoryStartsWithARowPerParticipantOrOneForAll)
{
    // "QR-5720": six ordered, two each for three participants.
    Form& spread = Open(5720);
    ASSERT_EQ(Rows(spread).size(), 3u);
    for (const auto& row : Rows(spread)) {
        EXPECT_EQ(row[1], "2");
        EXPECT_EQ(row[2], "0");
    }
    // Rows follow the order of the entries; the third participant is location 20000.
    EXPECT_EQ(spread.GetLine()->GetReceivedCopies()->GetCopy(2).LocationId, 20000);
    // Without entries: one row receiving all that was ordered.
    Form& whole = Open(5720, true, -1, NoEntries);
    EXPECT_EQ(Rows(whole), (std::vector<std::vector<std::string>>{{"-------", "6", "6"}}));
    EXPECT_EQ(Figures(whole), (std::vector<std::string>{"6", "6", "0", "0"}));
}

TEST_F(QelReceiptLineFormTest, CellEditsAndTheLineFigures)
{
    Form& form = Open(5720);
    const struct {
        int Row, Column;
        const char* Text;
        std::vector<std::string> Row0;  // location, order qty, received qty of row 0 after
        std::vector<std::string> Figures;
    } cases[] = {
        {0, Form::colReceivedQty, "3", {"", "2", "3"}, {"6", "3", "0", "3"}},
        {0, Form::colReceivedQty, "abc", {"", "2", "3"}, {"6", "3", "0", "3"}},  // refused, kept
        {1, Form::colReceivedQty, "4", {"", "2", "3"}, {"6", "7", "0", "0"}},   // more than ordered: 0 expected
        {1, Form::colStatus, "Returned", {"", "2", "3"}, {"6", "3", "4", "3"}}, // returned copies by quantity
        {0, Form::colLocation, "-------", {"-------", "2", "3"}, {"6", "3", "4", "3"}},
    };
    // The location name comes from the server data, so it is read before any edit. It must not be
    // empty, because an empty location in the table stands for "unchanged".
    const std::string first = form.CellText(0, Form::colLocation);
    ASSERT_FALSE(first.empty());
    // The cases build on one another and their order counts. After the third, 3 + 4 = 7 are
    // received, and 6 - 7 shows as 0 expected. Marking row 1 returned moves its 4 out of received,
    // which leaves 3 in and 6 - 3 = 3 expected; returned copies do not lower the expected figure.
    for (const auto& c : cases) {
        form.AcceptText(c.Row, c.Column, c.Text);
        std::vector<std::string> row0 = Rows(form)[0];
        if (c.Row0[0].empty()) EXPECT_EQ(row0[0], first) << c.Text;
        else EXPECT_EQ(row0[0], c.Row0[0]) << c.Text;
        EXPECT_EQ(row0[1], c.Row0[1]) << c.Text;
        EXPECT_EQ(row0[2], c.Row0[2]) << c.Text;
        EXPECT_EQ(Figures(form), c.Figures) << c.Text;
    }
    // The "-------" choice is stored as location id -1.
    EXPECT_EQ(form.GetLine()->GetReceivedCopies()->GetCopy(0).LocationId, -1);
    // A real location clears what was ordered for the row.
    form.AcceptText(0, Form::colLocation, first);
    EXPECT_EQ(Rows(form)[0], (std::vector<std::string>{first, "0", "3"}));
    EXPECT_FALSE(form.IsCellEditable(0, Form::colOrderQty));
}

TEST_F(QelReceiptLineFormTest, ApplyNeedsExactlyOneRowAndDeleteWaitsWhilePaidInFull)
{
    Form& form = Open(5720);
    // No row and two rows are both refused. The check inside the loop makes each click raise a box
    // of its own.
    for (const std::vector<int>& rows : {std::vector<int>{}, std::vector<int>{0, 1}}) {
        form.SelectRows(rows);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select exactly one copy.");
        form.ApplyBtnClick();
        Responder().VerifyAndClear();
    }
    form.SelectRows({1});
    form.NBLCheckBox->SetChecked(true);
    form.TreatmentCombo->SetItemIndex(2);
    form.ApplyBtnClick();
    // Tree row 1 and copy 1 of the line are the same record, so the applied details can be read
    // straight from the line.
    const TXarReceivedCopyRec& applied = form.GetLine()->GetReceivedCopies()->GetCopy(1);
    EXPECT_TRUE(applied.NewBookList);
    EXPECT_EQ(applied.TreatmentCode, 2);
    EXPECT_TRUE(form.DeleteBtn->GetEnabled());

    // Receipt status 2 of the payment statuses is "Paid in Full".
    Form& paid = Open(5720, true, 2);
    EXPECT_FALSE(paid.DeleteBtn->GetEnabled());
    // Selecting a row and handling the click must not enable the button again while the receipt is
    // paid in full.
    paid.SelectRows({0});
    paid.ReceivedTreeClick();
    EXPECT_FALSE(paid.DeleteBtn->GetEnabled());
    // Calls the handler directly, past the disabled button: the handler itself has to refuse, and
    // the three rows stay.
    paid.DeleteBtnClick();
    EXPECT_EQ(Rows(paid).size(), 3u);
    EXPECT_TRUE(paid.AddBtn->GetEnabled());
}

TEST_F(QelReceiptLineFormTest, DistributeAsksOncePerVolumeAndReplacesThePlaceholders)
{
    Form& form = Open(5720, true, -1, NoEntries);
    // No quantity: the reason, nothing asked, and it may run later.
    Responder().ExpectForm("TAcqLineQuantityForm", ui::mrCancel);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "A receipt quantity must be entered in order to automatically distribute.");
    form.DistributeBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(DistributeRequests(), 0);
    // A cancelled quantity does not use up the one distribution; compare the end of the test,
    // where a successful run disables the button.
    EXPECT_TRUE(form.DistributeBtn->GetEnabled());

    // Two rows of one volume send one request; the server splits 7 over the participants.
    form.AddBtnClick();
    form.SelectRows({0, 1});
    EnterQuantity("7");
    form.DistributeBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(DistributeRequests(), 1);
    std::vector<std::vector<std::string>> rows = Rows(form);
    ASSERT_EQ(rows.size(), 3u);  // the placeholder and the empty added row are gone
    std::vector<int32_t> locations;
    // One row per participant, in the server's order. The 7 is split 3 + 2 + 2: six cover the two
    // ordered for each, and the one left over goes to the first location.
    for (int i = 0; i < 3; ++i) locations.push_back(form.GetLine()->GetReceivedCopies()->GetCopy(i).LocationId);
    EXPECT_EQ(locations, (std::vector<int32_t>{10000, 10001, 20000}));
    EXPECT_EQ(rows[0][2], "3");  // the 2 it lacks and the rest
    EXPECT_EQ(rows[1][2], "2");
    EXPECT_EQ(rows[2][2], "2");
    EXPECT_FALSE(form.DistributeBtn->GetEnabled());
}

TEST_F(QelReceiptLineFormTest, AFailedDistributionKeepsThePlaceholder)
{
    // Line id -3: the server answers the package aborted.
    Form& form = Open(5720, true, -1, [](TXarReceiptLineItemRec& line) {
        line.SetLocations(nullptr);
        // Set while shaping, so the window's copy carries the id that makes the server abort.
        line.OrderLineId = -3;
    });
    EnterQuantity("2");
    Responder().ExpectMessage(ui::mrOk);  // the failure box
    form.DistributeBtnClick();
    Responder().VerifyAndClear();
    // The placeholder still shows 6 ordered and 6 received: neither the entered 2 nor the failed
    // request has changed it.
    EXPECT_EQ(Rows(form), (std::vector<std::vector<std::string>>{{"-------", "6", "6"}}));
}

TEST_F(QelReceiptLineFormTest, AReadOnlyWindowHidesSaveAndEditsNothing)
{
    Form& form = Open(5720, false, -1, [](TXarReceiptLineItemRec& line) {
        auto copy = std::make_unique<TXarReceivedCopyRec>();
        copy->Quantity = 2;
        copy->OrderQuantity = 2;
        copy->LocationId = 10000;
        // Gives the line a received copy, so the read-only window has a row with known quantities
        // to protect.
        line.AddReceivedCopy(std::move(copy), false);
    });
    EXPECT_FALSE(form.SaveBtn->GetVisible());
    // Runs from the first to the last column of the enum, which relies on those two staying at its
    // ends.
    for (int column = Form::colLocation; column <= Form::colVolume; ++column)
        EXPECT_FALSE(form.IsCellEditable(0, column)) << column;
    // Goes past the cell editor, so AcceptText must itself refuse the text in a read-only window.
    form.AcceptText(0, Form::colReceivedQty, "5");
    EXPECT_EQ(Rows(form)[0][2], "2");
    EXPECT_FALSE(form.AddBtn->GetEnabled());
    EXPECT_FALSE(form.DeleteBtn->GetEnabled());
}

TEST_F(QelReceiptLineFormTest, SaveAsksAboutADifferentQuantityAndWantsAPrintFile)
{
    Form& form = Open(5720);  // nothing received of six
    // No keeps the window open.
    Responder().ExpectMessage(ui::mrNo, kQrlMismatch);
    form.SaveBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form.GetModalResult(), ui::mrNone);

    // Three times 2 makes the six ordered, so the quantity question no longer comes up and Save
    // gets as far as the print file check.
    for (int row = 0; row < 3; ++row) form.AcceptText(row, Form::colReceivedQty, "2");
    form.SelectRows({2});
    form.PrintCheckBox->SetChecked(true);
    form.PrintFileCombo->SetItemIndex(-1);
    form.ApplyBtnClick();
    // Moves the selection away from the row that lacks a file; the later check for {2} then shows
    // that Save itself selected it.
    form.SelectRows({0});
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please select print file.");
    form.SaveBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form.GetModalResult(), ui::mrNone);
    EXPECT_EQ(form.SelectedRows(), (std::vector<int>{2}));

    // GetLine returns the window's own copy, so the file name set here is what the next Save sees.
    // With quantities and file in order, it closes without a question.
    form.GetLine()->GetReceivedCopies()->GetCopy(2).PrintFile = "receiptQel.utf";
    form.SaveBtnClick();
    EXPECT_EQ(form.GetModalResult(), ui::mrOk);
}

TEST_F(QelReceiptLineFormTest, AVisitedEnrichedPageMustHoldTheRequiredTypes)
{
    // Vendor 101's institution requires Binding; a page never shown checks nothing.
    Form& form = Open(5720, true, -1, NoEntries);
    // Without required types there would be nothing for Save to miss, so the rest of the test
    // would prove nothing.
    ASSERT_TRUE(form.HasEnrichedTypes);
    form.ReceiptLinePageControl->SetActivePage(form.EnrichedDataPage);
    // The page change handler is called directly, as the visit to the enriched page is what makes
    // Save check it.
    form.ReceiptLinePageControlChange();
    // Back to the first page, so that the active page checked at the end shows Save switching to
    // the enriched one.
    form.ReceiptLinePageControl->SetActivePage(form.LineInformationPage);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Required Enriched Data type is not set.");
    form.SaveBtnClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(form.GetModalResult(), ui::mrNone);
    EXPECT_EQ(form.ReceiptLinePageControl->GetActivePage(), form.EnrichedDataPage);

    // The same line with the page left unopened. Its single row receives all six ordered, so no
    // quantity question interferes and Save closes at once.
    Form& unvisited = Open(5720, true, -1, NoEntries);
    unvisited.SaveBtnClick();
    EXPECT_EQ(unvisited.GetModalResult(), ui::mrOk);
}

TEST_F(QelReceiptLineFormTest, AReturnedRowCountsAsReturnedNotReceived)
{
    // "QR-5840": four ordered; Main's two in, one of the Branch's returned.
    Form& form = Open(5840);
    ASSERT_EQ(Rows(form).size(), 2u);
    EXPECT_EQ(form.CellText(1, Form::colStatus), "Returned");
    // The returned copy is left out of received, so 4 - 2 = 2 are still expected, not 1.
    EXPECT_EQ(Figures(form), (std::vector<std::string>{"4", "2", "1", "2"}));
    EXPECT_TRUE(form.DeleteBtn->GetEnabled());
}

}  // namespace
}  // namespace halvex
