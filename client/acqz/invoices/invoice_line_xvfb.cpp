// "Invoice Line Item" on a real X server (run under xvfb-run) over the
// stand-in server: a screenshot of each tab, and by keyboard alone a plain
// line's price, quantity and status posted with the accelerator, and a
// volume line's invoice quantity edited in place, applied and posted.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/accounts/account_allocation_form.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_line_form.h"
#include "client/acqz/invoices/invoice_line_test_support.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using invoice_line_test::TLineHost;
using invoice_line_test::TOverriddenParameters;
using ui::testing::TKeyScript;
namespace tp = testing_parameters;

// Fixture that runs the invoice line form against an in-process server with a logged-in
// connection. A test gets a loaded form from Open, queues its steps in a TKeyScript, shows the
// form while the script runs, and checks the outcome before freeing the form. SetUp builds outward
// from the server to the host window, and TearDown takes it apart in an order that keeps raw
// pointers valid. The orders and lines behind the forms stay in the fixture until TearDown, so one
// test can open several forms in turn.
class InvoiceLineXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process by default, so a modal loop that no key closes cannot hang the
        // run. Each test gets its own 120 seconds.
        alarm(120);
        folders_.emplace("invoicelinexvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        RegisterInvoiceRecordClasses();
        // The general currency controller, as program start installs it.
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        InstallSharedCurrencyController(controller_.get());
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        parameters_.emplace(connection_);
        // Parameter 148 of kind 0 is answered with 0 here whatever the server holds; other numbers
        // still go through the real connection.
        parameters_->Override(0, tp::Flat(148, 0));
        host_ = ui::Create<TLineHost>(&ui::Application(), &*parameters_, connection_);
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp stopped early, so the host may still be null.
        // It goes first because it holds raw pointers to parameters_ and the connection.
        if (host_) ui::TComponent::Free(host_);
        orders_.clear();
        lines_.clear();
        // The lines were created with this source, and it reads through connection_, so it is
        // dropped after them and before the connection is freed.
        parameters_.reset();
        SetConnectionHandler(nullptr);
        // The installed pointer is a raw one to controller_, which dies with the fixture; left
        // installed, it would dangle into the next test.
        InstallSharedCurrencyController(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        // Cancelled last, so that a hang while closing down is caught too.
        alarm(0);
    }

    // Order line `lineNumber` of the order, as the invoice window opens it.
    TAcqzInvoiceLineForm* Open(int orderId, int lineNumber, std::function<void(TXarAcqzInvoiceLineItem&)> shape = {},
                               bool byIssue = false)
    {
        // Kept in the fixture because OrderLineOf hands the form a pointer into this order. The
        // vector holds unique_ptrs, so a later Open may grow it without moving the order itself.
        orders_.push_back(invoice_line_test::OrderForInvoicing(*connection_, orderId));
        const TXarAcqzPOForInvoice& order = *orders_.back();
        // The order id and line number must exist on the server: the helpers return null for
        // unknown ones and the results are dereferenced here. The line starts with status id 1.
        lines_.push_back(invoice_line_test::LineOf(order, lineNumber, &*parameters_, 1, byIssue));
        TXarAcqzInvoiceLineItem& line = *lines_.back();
        // An empty function tests as false; a given one changes the line before the form loads it.
        if (shape) shape(line);
        TAcqzInvoiceLineForm* form = TAcqzInvoiceLineForm::Create(host_);
        form->OrderPrice = invoice_money::Copy(line.OrderPrice.get());
        // The opener's order price of a volume line: above every test price.
        if (line.VolumeParts) form->OrderPrice->SetValue(TDecimalAmount::Parse("500"));
        form->InvoiceByIssue = byIssue;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns the form.
        EXPECT_TRUE(form->Load(line, invoice_line_test::OrderLineOf(order, lineNumber), nullptr, 0, 1,
                               order.PaymentType, 1));
        return form;
    }
    // Takes over the form and frees it, so the caller must not use it afterwards.
    void Shot(TAcqzInvoiceLineForm* form, ui::TTabSheet* tab, const std::string& file)
    {
        TKeyScript script;
        script.WaitForWindow("Invoice Line Item")
            .Do([form, tab] {
                form->EditLinePageControl->SetActivePage(tab);
                form->PageChanged();
            })
            .Pause(300)
            .Do([form, file] {
                const ui::TBitmap shot = form->Snapshot();
                EXPECT_TRUE(ui::testing::IsDrawn(shot));
                EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file));
            })
            .Do([form] { form->Close(); });
        form->Show();
        script.Start();
        EXPECT_TRUE(script.Finish());
        ui::TComponent::Free(form);
    }

    std::unique_ptr<TCurrencyController> controller_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::optional<TOverriddenParameters> parameters_;
    TLineHost* host_ = nullptr;
    std::vector<std::unique_ptr<TXarAcqzPOForInvoice>> orders_;
    std::vector<std::unique_ptr<TXarAcqzInvoiceLineItem>> lines_;
};

using InvoiceLineScreenshot = InvoiceLineXvfb;
using InvoiceLineKeyboard = InvoiceLineXvfb;

TEST_F(InvoiceLineScreenshot, EachTab)
{
    TAcqzInvoiceLineForm* form = Open(5001, 2);
    Shot(form, form->LineInfoTab, "invoice_line_information.png");
    form = Open(5001, 2);
    Shot(form, form->EnrichedTab, "invoice_line_enriched.png");
    form = Open(5015, 1);
    Shot(form, form->VolumeTab, "invoice_line_volumes.png");
    // Set before the next Open, because the line is built through parameters_ there; the three
    // earlier forms were opened with 0.
    parameters_->Override(0, tp::Flat(148, 1));
    form = Open(5016, 1);
    Shot(form, form->LocationsTab, "invoice_line_locations.png");
    // The stand-in's serial, invoiced issue by issue.
    form = Open(5013, 1, {}, true);
    Shot(form, form->IssuesTab, "invoice_line_issues.png");
}

TEST_F(InvoiceLineKeyboard, APlainLinesPriceQuantityAndStatusPostedByTheAccelerator)
{
    TAcqzInvoiceLineForm* form = Open(5001, 2);
    TKeyScript script;
    // Ctrl+A selects the old content so that typing replaces it. The "1x" step shows that the
    // quantity field refuses a letter: only "1" remains.
    script.WaitForWindow("Invoice Line Item")
        .ExpectFocus("PriceEdit")
        .Keys("ctrl+a")
        .Type("19")
        .Keys("Tab")
        .ExpectFocus("QuantityEdit")
        .Keys("ctrl+a")
        .Type("1x")
        .WaitFor("the digit only", [form] { return form->QuantityEdit->GetText() == "1"; })
        .Keys("Tab")
        .ExpectFocus("ReceiveQtyEdit")
        .Keys("ctrl+a")
        .Type("1")
        .Keys("Tab")
        .ExpectFocus("StatusCombo")
        .Type("A")
        .WaitFor("Approved chosen", [form] { return form->StatusCombo->GetText() == "Approved"; })
        .Keys("alt+p");
    // Started before ShowModal, which returns only once the form closes, and it is the script's
    // final Alt+P that closes it.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->GetAcceptedPrice().GetValue(), TDecimalAmount::Parse("19"));
    EXPECT_EQ(form->GetQuantity(), 1);
    // The line was opened with status 1, so 2 proves that the choice in the combo reached the
    // working line.
    EXPECT_EQ(form->GetWorkingLine().StatusId, 2);
    ui::TComponent::Free(form);
}

TEST_F(InvoiceLineKeyboard, AVolumeLinesInvoiceQuantityEditedInPlaceAppliedAndPosted)
{
    TAcqzInvoiceLineForm* form = Open(5015, 1);
    ui::TStringTree* tree = form->VolumeTree;
    TKeyScript script;
    // The waits between keys matter: F2 must find column 3 focused, and typing must find the cell
    // in edit mode, or the keys would land elsewhere.
    script.WaitForWindow("Invoice Line Item")
        .ExpectFocus("VolumeTree")
        .Keys("Right Right Right")
        .WaitFor("the invoice quantity cell", [tree] { return tree->GetFocusedColumn() == 3; })
        .Keys("F2")
        .WaitFor("the cell edited", [tree] { return tree->IsEditing(); })
        .Keys("ctrl+a")
        .Type("1")
        .Keys("Return")
        .WaitFor("the quantity taken",
                 [tree] { return !tree->IsEditing() && tree->GetText(tree->GetRoot(0), 3) == "1"; })
        .Keys("alt+a")
        .WaitFor("the totals", [form] { return form->QuantityEdit->GetText() == "2"; })
        // Out of the tree, which keeps Ctrl+Tab for itself, to the next page.
        .Keys("Tab")
        .ExpectFocus("ApplyBtn")
        .Keys("ctrl+Tab")
        .WaitFor("Line Information with the applied quantity", [form] {
            return form->EditLinePageControl->GetActivePage() == form->LineInfoTab &&
                   form->QuantityEdit->GetText() == "2";
        })
        .Keys("alt+p");
    script.Start();
    form->ShowModal();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->GetModalResult(), ui::mrOk);
    EXPECT_EQ(form->GetWorkingLine().VolumeParts->GetPart(0).InvoicedQuantity, 1);
    // The edited volume holds 1 but the line holds 2, so this tells the applied total apart from
    // the single volume's quantity.
    EXPECT_EQ(form->GetQuantity(), 2);
    EXPECT_TRUE(form->GetWorkingLine().VolumeParts->GetPart(0).Applied);
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
