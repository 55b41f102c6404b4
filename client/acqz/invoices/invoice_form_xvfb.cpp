// The invoice window on a real X server (run under xvfb-run) over the
// stand-in's invoice desk, opened as the program opens it (the request
// window hands it on): a screenshot of a new invoice for order IN-5221, and
// by keyboard alone from the number field of "Add Invoice Request": a
// number, Tab, the vendor typed, Tab past the location, the order's id,
// Enter; in the invoice window Tab to the lines, Space opens a line, Escape;
// "&Insert" by its accelerator, order IN-5222, Enter twice; Enter on the
// default button adds the invoice and Enter answers the success box.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/invoices/invoice_form.h"
#include "client/acqz/invoices/invoice_form_test_support.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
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

using ui::testing::TKeyScript;

class InvoiceFormXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        folders_.emplace("invoice-form-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterInvoiceRecordClasses();
        RegisterVendorRecordClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The general currency controller as program start installs it.
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        InstallSharedCurrencyController(controller_.get());
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        TAcqzInvoiceRequestForm::RegisterWindow();
        TAcqzInvoiceForm::InstallWindowOpener();
    }
    void TearDown() override
    {
        RegisterWindowFactory("TAcqzInvoiceRequestForm", nullptr);
        SetInvoiceWindowOpener(nullptr);
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TAcqzInvoiceForm*>(form)) {
                window->Mode = TAcqzInvoiceForm::kFinished;
                window->Close();
            } else if (dynamic_cast<TAcqzInvoiceRequestForm*>(form)) {
                form->Close();
            }
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        InstallSharedCurrencyController(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // As the module's "&Add..." opens it.
    TAcqzInvoiceRequestForm* OpenAddRequest()
    {
        TWindowRequest request;
        request.ClassName = "TAcqzInvoiceRequestForm";
        request.Pattern = 'M';
        request.Mode = wmAdd;
        request.Caption = "Add Invoice Request";
        return dynamic_cast<TAcqzInvoiceRequestForm*>(OpenModuleWindow(request));
    }
    static TAcqzInvoiceForm* Window() { return invoice_form_test::ShownInvoiceWindow(); }

    std::unique_ptr<TCurrencyController> controller_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using InvoiceFormScreenshot = InvoiceFormXvfb;
using InvoiceFormKeyboard = InvoiceFormXvfb;

std::string ScreenshotPath(const char* name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"; }

TEST_F(InvoiceFormScreenshot, ANewInvoiceForAnOrder)
{
    TAcqzInvoiceRequestForm* request = OpenAddRequest();
    ASSERT_NE(request, nullptr);
    request->InvoiceIDEdit->SetText("INV-7206");
    request->POIdEdit->SetText("5221");
    request->RequestBtnClick();
    ui::testing::ProcessEvents();
    TAcqzInvoiceForm* window = Window();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->DisplayedLines.empty());
    ASSERT_TRUE(ui::testing::ShowAndWait(*window));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = window->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(ScreenshotPath("invoice_form")));
}

TEST_F(InvoiceFormKeyboard, AnInvoiceForAnOrderALineOpenedAnotherOrderInsertedAndAdded)
{
    TAcqzInvoiceRequestForm* request = OpenAddRequest();
    ASSERT_NE(request, nullptr);
    std::string last;
    TKeyScript script;
    script.WaitForWindow("Add Invoice Request")
        .ExpectFocus("InvoiceIDEdit")
        .Type("INV-7207")
        .Keys("Tab")
        .ExpectFocus("VendorCombo")
        .Type("Harbour Lane Books")
        .Keys("Tab")
        // alice is an acquisitions super user: the invoice location comes first.
        .ExpectFocus("LocationCombo")
        .Keys("Tab")
        .ExpectFocus("POIdEdit")
        .Type("5221")
        .Keys("Return")
        .WaitFor("the invoice window with the order's lines",
                 [] { return Window() && !Window()->DisplayedLines.empty(); })
        .ExpectFocus("InvoiceEdit");
    // Tab by Tab to the lines, each waiting for the focus to move.
    for (int i = 0; i < 30; ++i)
        script
            .Keys("Tab toward the lines",
                  [&last] {
                      last = ui::testing::FocusedControlName();
                      return last == "LineItemTree" ? std::string("Shift_L") : std::string("Tab");
                  })
            // The date picker takes Tab from one of its fields to the next.
            .WaitFor("the focus moved", [&last] {
                return last == "LineItemTree" || last == "InvoiceDateTimePicker" ||
                       ui::testing::FocusedControlName() != last;
            });
    script.ExpectFocus("LineItemTree")
        .Keys("space")
        .WaitForWindow("Invoice Line Item")
        .Keys("Escape")
        .WaitFor("back in the invoice window", [] { return ui::testing::FocusedControlName() == "LineItemTree"; })
        .Keys("alt+i")
        .WaitForWindow("Add Invoice Line Items")
        .ExpectFocus("POIdEdit")
        .Type("5222")
        .Keys("Return")
        .ExpectFocus("InvoicePriceEdit")
        .Keys("Return")
        .WaitFor("the second order's lines joined the invoice",
                 [] {
                     TAcqzInvoiceForm* window = Window();
                     if (!window) return false;
                     for (const TXarAcqzInvoiceLineItem* line : window->DisplayedLines)
                         if (line->POId == 5222) return true;
                     return false;
                 })
        .WaitFor("the invoice window active", [] { return ui::Screen().GetActiveForm() == Window(); })
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the invoice window closed", [] { return Window() == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Saved with the lines of both orders.
    TPartialPtr<TXarRecAcqzInvoice> invoice = invoice_form_test::StoredInvoice(*connection_, "INV-7207");
    ASSERT_NE(invoice, nullptr);
    ASSERT_NE(invoice->LineItems, nullptr);
    bool first = false, second = false;
    for (int i = 0; i < invoice->LineItems->GetCount(); ++i) {
        first = first || invoice->LineItems->GetLine(i).POId == 5221;
        second = second || invoice->LineItems->GetLine(i).POId == 5222;
    }
    EXPECT_TRUE(first && second);
}

}  // namespace
}  // namespace halvex
