// The binding invoice windows on a real X server (run under xvfb-run) over
// the stand-in as dora: screenshots of the request window, the list
// chooser, the invoice window and its line window; and by keyboard alone:
// an invoice asked for a partly bound list, a line's correction charged, the
// invoice saved with the fund warning confirmed; and a list chosen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/binding/binding_invoice_form.h"
#include "client/acqz/binding/binding_invoice_request_form.h"
#include "client/acqz/binding/binding_list_chooser_form.h"
#include "client/acqz/binding/binding_list_filter.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_searches.h"
#include "client/acqz/shared/acq_xvfb_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

#include <sqlite3.h>

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own server, user folders, login and currency controller, all built in SetUp
// and taken down in TearDown. The controller, the connection handler and the window factory are
// installed as process-wide settings that point into this fixture, so each must be unset before
// the object behind it goes.
class BindingInvoiceXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // If a key script hangs, SIGALRM ends the whole process after 120 seconds. SetUp arms it
        // anew for each test and TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("binding-invoice-xvfb");
        // The currency formats the program loads at login.
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
            {std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        // Only the raw pointer is handed over and controller_ stays the owner, which is why
        // TearDown installs nullptr before it resets controller_.
        InstallSharedCurrencyController(controller_.get());
        RegisterAcquisitionsAddResponse();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        InstallBindingServices();
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The user has to be in the catalogue before LogIn below, which signs in as dora on the
        // port of this server.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        TBindingInvoiceRequestForm::RegisterWindow();
    }
    // Runs even when SetUp stopped early, so nothing here may assume a login. The order is the
    // reverse of need: windows first, then the global hooks, the connection while its server still
    // runs, and the server after that.
    void TearDown() override
    {
        // The inner loop repeats for each name because a test may leave several windows of one
        // class; TheFourWindows makes two TBindingInvoiceForm objects and frees neither.
        for (const char* name : {"TBindingInvoiceForm", "TBindingInvoiceRequestForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Events still queued are handled here, while the connection and the currency controller
        // exist.
        ui::testing::ProcessEvents();
        RegisterWindowFactory("TBindingInvoiceRequestForm", nullptr);
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        InstallSharedCurrencyController(nullptr);
        controller_.reset();
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Opens the request window by class name through the window registry, so the tests also cover
    // the factory that RegisterWindow installs. The callers check the result for null.
    ui::TForm* OpenModule(int mode)
    {
        TWindowRequest request;
        request.ClassName = "TBindingInvoiceRequestForm";
        request.Pattern = 'N';
        request.Mode = mode;
        request.Connection = connection_;
        return OpenModuleWindow(request);
    }
    // Builds an invoice window directly, without the request window. The Application owns it and
    // TearDown frees it; the result is null when the search brought no record.
    TBindingInvoiceForm* OpenInvoice(int mode, const std::string& invoiceId, int32_t binder, const std::string& list)
    {
        TQelBindingInvoiceSearchManager search(connection_);
        // Only add mode reads the list, to have a new invoice proposed from it. The other modes
        // fetch a stored invoice by its id and binder, so TheFourWindows passes an empty list for
        // INV-B-0150.
        if (mode == kBindingInvoiceAddMode) search.SearchNewInvoice(invoiceId, binder, list);
        else search.RequestInvoice(invoiceId, binder, 1, kBindingInvoiceFirstPage);
        if (!search.HasRecord()) return nullptr;
        auto* window = new TBindingInvoiceForm(&ui::Application());
        window->SetConnection(connection_);
        window->SetMode(mode);
        window->LoadInvoice(search.GetRecord());
        return window;
    }
    // The number of Tabs needed isn't known while the script is being built, so a fixed number of
    // steps is queued and each picks its key when it runs. Once the control has the focus, the
    // remaining steps press Shift_L, which leaves the focus alone: a control 3 Tabs away takes 3
    // Tabs and 27 Shift_L. A control that isn't reached fails at ExpectFocus.
    static void TabTo(TKeyScript& script, const std::string& control, int tabs = 30)
    {
        for (int i = 0; i < tabs; ++i)
            script.Keys("Tab to " + control,
                        [control] { return ui::testing::FocusedControlName() == control ? std::string("Shift_L") : "Tab"; });
        script.ExpectFocus(control);
    }
    // Returns the first column of the first row, so it serves for plain values such as a
    // correction as well as for counts. Without a row it stays -1, which can't be mistaken for a
    // zero.
    int64_t Count(const std::string& sql)
    {
        int64_t n = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement count(db, sql.c_str());
            if (count.Step()) n = count.Int(0);
        });
        return n;
    }

    std::unique_ptr<TCurrencyController> controller_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    // Optional, so that SetUp can start the server after its registrations and TearDown can stop
    // it at a chosen point, after the connection is freed.
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Stays null until the login succeeds; it is released through handler_, not deleted here.
    TConnection* connection_ = nullptr;
};

using BindingInvoiceScreenshot = BindingInvoiceXvfb;
using BindingInvoiceKeyboard = BindingInvoiceXvfb;

TEST_F(BindingInvoiceScreenshot, TheFourWindows)
{
    ui::TForm* request = OpenModule(wmAdd);
    ASSERT_NE(request, nullptr);
    acq_xvfb::ShowAndShoot(*request, "binding_invoice_request");
    request->SetVisible(false);

    // SetBinders alone has no effect on the query; SetUseBinders(true) is what makes the filter
    // apply binder 4.
    TBindingListFilterManager lists(connection_);
    TIntegerList binders;
    binders.Add(4);
    lists.SetUseBinders(true);
    lists.SetBinders(binders);
    ASSERT_TRUE(lists.Search());
    // The chooser keeps a reference to the results inside lists, so lists must outlive it. As it
    // is declared later, the chooser is destroyed first.
    TBindingListChooserForm chooser(&ui::Application(), lists.GetResults());
    acq_xvfb::ShowAndShoot(chooser, "binding_list_chooser");
    chooser.SetVisible(false);

    TBindingInvoiceForm* invoice = OpenInvoice(kBindingInvoiceUpdateMode, "INV-B-0150", 120, "");
    ASSERT_NE(invoice, nullptr);
    acq_xvfb::ShowAndShoot(*invoice, "binding_invoice");

    TBindingInvoiceForm* proposal = OpenInvoice(kBindingInvoiceAddMode, "OT-2026-70", 4, "BL-2026-0005");
    ASSERT_NE(proposal, nullptr);
    // Index 2 is the third line, so the proposal for BL-2026-0005 must have at least three. The
    // line window also gets the proposal's window, which has to stay open as long as it does.
    TBindingInvoiceDetailForm detail(&ui::Application(), proposal->GetWorkingRecord()->GetLines()[2], proposal);
    detail.SetConnection(connection_);
    detail.Fill();
    acq_xvfb::ShowAndShoot(detail, "binding_invoice_line");
    detail.SetVisible(false);
}

TEST_F(BindingInvoiceKeyboard, AnInvoiceForAListsBoundCopiesIsCorrectedAndSaved)
{
    ASSERT_NE(OpenModule(wmAdd), nullptr);
    // The calls on script only queue steps; they run after Start. The lambdas therefore look the
    // forms up by name each time, since the invoice window doesn't exist yet when they are written
    // down.
    TKeyScript script;
    script.WaitForWindow("Add Binding Invoice Request")
        .ExpectFocus("InvoiceIdEdit")
        .Type("OT-2026-71")
        .Keys("Tab")
        .ExpectFocus("BinderCombo");
    script.Keys("Riverside Bindery", [] {
        auto* form = dynamic_cast<TBindingInvoiceRequestForm*>(FindOpenWindow("TBindingInvoiceRequestForm"));
        return form && form->BinderCombo->GetText() == "Riverside Bindery" ? std::string("Shift_L") : "Down";
    });
    // Matching text in the combo isn't enough: the step waits until the form reports binder 120,
    // the id the request will use.
    script.WaitFor("Riverside Bindery chosen", [] {
        auto* form = dynamic_cast<TBindingInvoiceRequestForm*>(FindOpenWindow("TBindingInvoiceRequestForm"));
        return form && form->ChosenBinder() == 120;
    });
    script.Keys("Tab")
        .ExpectFocus("ListNumberEdit")
        .Type("BL-2026-0004")
        .Keys("Return")
        .WaitForWindow("Binding Invoice -")
        .ExpectFocus("LineTree")
        .Keys("Down");
    TabTo(script, "EditButton");
    script.Keys("space").WaitForWindow("Edit Binding Invoice Line -");
    TabTo(script, "CorrectionChargeEdit");
    // The total is compared with 5.00, the correction alone, so the test expects the proposal to
    // start from a total of zero.
    script.Type("5.00")
        .Keys("Return")
        .WaitFor("the total raised by 5.00", [] {
            auto* form = dynamic_cast<TBindingInvoiceForm*>(FindOpenWindow("TBindingInvoiceForm"));
            return form && form->GetWorkingRecord()->GetInvoiceTotal()->GetValue() == TDecimalAmount::Parse("5.00");
        });
    TabTo(script, "SaveButton");
    // The fund warning, answered Yes; then the confirmation.
    script.Keys("space")
        .WaitForWindow("Messages")
        .ExpectFocus("CloseBtn")
        .Keys("Tab")
        .ExpectFocus("YesBtn")
        .Keys("space")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the window released", [] { return FindOpenWindow("TBindingInvoiceForm") == nullptr; });
    script.Start();
    ASSERT_TRUE(script.Finish());
    // The database is read only after the script has finished, when the invoice window has closed
    // following the save.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM binding_invoices WHERE invoice_id = 'OT-2026-71'"), 1);
    EXPECT_EQ(Count("SELECT correction FROM binding_invoice_lines l JOIN binding_invoices i ON i.id = l.invoice"
                    " WHERE i.invoice_id = 'OT-2026-71' AND l.line_number = 1"),
              500);
}

// No list number is typed here, so Return on the request window leads to the chooser instead of
// straight to the invoice.
TEST_F(BindingInvoiceKeyboard, TheChooserTakesAListByDownAndEnter)
{
    auto* request = dynamic_cast<TBindingInvoiceRequestForm*>(OpenModule(wmAdd));
    ASSERT_NE(request, nullptr);
    TKeyScript script;
    script.WaitForWindow("Add Binding Invoice Request")
        .Type("OT-2026-72")
        .Keys("Tab");
    script.Keys("Riverside Bindery", [] {
        auto* form = dynamic_cast<TBindingInvoiceRequestForm*>(FindOpenWindow("TBindingInvoiceRequestForm"));
        return form && form->BinderCombo->GetText() == "Riverside Bindery" ? std::string("Shift_L") : "Down";
    });
    // The chooser's constructor gives the tree the focus but picks no row, so Down is needed
    // before Return; an Ok without a focused row would choose nothing.
    script.Keys("Return")
        .WaitForWindow("Choose a Binding List - QEL")
        .ExpectFocus("ListTree")
        .Keys("Down")
        .Keys("Return")
        .WaitForWindow("Binding Invoice -")
        .WaitFor("the bound list's invoice", [] {
            auto* form = dynamic_cast<TBindingInvoiceForm*>(FindOpenWindow("TBindingInvoiceForm"));
            return form && form->ListValue->GetCaption() == "BL-2026-0004";
        });
    script.Start();
    ASSERT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
