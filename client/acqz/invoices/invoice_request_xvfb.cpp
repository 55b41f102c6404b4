// The invoice request window, its chooser and "Search ISBN/ISSN" on a real
// X server (run under xvfb-run) over the stand-in's invoice desk: a
// screenshot of each, and by keyboard alone: "Add Invoice Request" from the
// number field (a number, Tab, a vendor typed, Tab, an order id, Enter), the
// chooser of INQ-8001 (Down, Enter) and a standard number typed and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/invoices/invoice_by_id_form.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_request_form.h"
#include "client/acqz/invoices/invoice_search_isbn_form.h"
#include "client/acqz/invoices/invoice_window_opener_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Gives each test its own folders, server and logged-in connection. The windows are held as raw
// pointers: TearDown closes a request window that is still visible and frees the chooser, so a
// test that sees the request window close itself must set request_ to null first, or TearDown
// would call into it.
class InvoiceRequestXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window whose keys never arrive would wait for ever. SIGALRM ends the process by
        // default after 90 seconds, and the count starts anew with each test, since TearDown
        // cancels it.
        alarm(90);
        folders_.emplace("invoice-request-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterInvoiceRecordClasses();
        RegisterVendorRecordClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // Needs the running server for its port and the handler for the connection. The keyboard
        // test of the request window relies on this user: for alice the location field comes
        // before the order id.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // OpenAddRequest finds the window by its class name, so the factory must be in the
        // registry before a test body runs.
        TAcqzInvoiceRequestForm::RegisterWindow();
    }
    void TearDown() override
    {
        RegisterWindowFactory("TAcqzInvoiceRequestForm", nullptr);
        if (request_ && request_->GetVisible()) request_->Close();
        // Lets the close above run its course while the connection and the server still exist.
        ui::testing::ProcessEvents();
        // The chooser holds a bare pointer to the search, so it goes before search_ is reset; the
        // connection in turn goes before the server it talks to.
        if (chooser_) ui::TComponent::Free(chooser_);
        search_.reset();
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // As the module's "&Add..." opens it.
    TAcqzInvoiceRequestForm* OpenAddRequest()
    {
        // Goes through the window registry rather than creating the form directly, so the
        // registration is tested as well. The cast gives null when no window or one of another
        // class comes back, which is why callers assert on the result before using it.
        TWindowRequest request;
        request.ClassName = "TAcqzInvoiceRequestForm";
        request.Pattern = 'M';
        request.Mode = wmAdd;
        request.Caption = "Add Invoice Request";
        request.Connection = connection_;
        request_ = dynamic_cast<TAcqzInvoiceRequestForm*>(OpenModuleWindow(request));
        return request_;
    }
    // The chooser over the two invoices INQ-8001, as the request window fills it.
    TInvoiceByIDForm* OpenChooser()
    {
        // Execute has to come before the chooser gets the search: the result count is read
        // straight after it, and must be 2, since a chooser over a single row could not show that
        // Down moved the focus.
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT-INVOICES", 100, 5002,
                                               "INQ-8001");
        search_->GetSearchRequest().SetString(5, kInvoiceSyntax);
        search_->GetPresentRequest().SetPreferredRecordSyntax(kInvoiceSyntax);
        search_->Execute();
        EXPECT_EQ(search_->GetResultCount(), 2);
        chooser_ = ui::Create<TInvoiceByIDForm>(&ui::Application());
        chooser_->SetConnection(connection_);
        chooser_->InvoiceNumber = "INQ-8001";
        chooser_->Search = search_.get();
        chooser_->InstitutionId = 1;
        return chooser_;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    invoice_test::TRecordingInvoiceWindowOpener opener_;
    TAcqzInvoiceRequestForm* request_ = nullptr;
    TAPISearchPtr search_{nullptr, [](TAPISearch* search) { delete search; }};
    TInvoiceByIDForm* chooser_ = nullptr;
};

using InvoiceRequestScreenshot = InvoiceRequestXvfb;
using InvoiceRequestKeyboard = InvoiceRequestXvfb;

std::string ScreenshotPath(const char* name) { return std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png"; }

TEST_F(InvoiceRequestScreenshot, AddInvoiceRequest)
{
    TAcqzInvoiceRequestForm* form = OpenAddRequest();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(ScreenshotPath("invoice_request")));
}

TEST_F(InvoiceRequestScreenshot, TheChooserOfTwoInvoicesOfOneNumber)
{
    TInvoiceByIDForm* form = OpenChooser();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(ScreenshotPath("invoice_by_id")));
}

TEST_F(InvoiceRequestScreenshot, SearchISBNISSN)
{
    // The fixture has no member for this form, so the test frees it itself at the end.
    auto* form = ui::Create<TTAcqzInvoiceSearchISBNISSNForm>(&ui::Application());
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(ScreenshotPath("invoice_search_isbn")));
    ui::TComponent::Free(form);
}

TEST_F(InvoiceRequestKeyboard, ANumberAVendorAndAnOrderIdThenEnter)
{
    TAcqzInvoiceRequestForm* form = OpenAddRequest();
    ASSERT_NE(form, nullptr);
    // opener_ is a member, which a lambda can capture only through this; the local pointer lets
    // the last step capture just what it needs.
    invoice_test::TRecordingInvoiceWindowOpener* opener = &opener_;
    TKeyScript script;
    script.WaitForWindow("Add Invoice Request")
        .ExpectFocus("InvoiceIDEdit")
        .Type("INV-KEY-1")
        .Keys("Tab")
        .ExpectFocus("VendorCombo")
        .Type("Acme Library Supply")
        .Keys("Tab")
        // alice is an acquisitions super user: the invoice location comes first.
        .ExpectFocus("LocationCombo")
        .Keys("Tab")
        .ExpectFocus("POIdEdit")
        .WaitFor("Acme chosen in the list",
                 [form] {
                     // The index is tested first, so GetObject is not asked for a row below 0.
                     // Acme has id 1 and the order belongs to vendor 101, so the VendorId check at
                     // the end can tell the typed vendor from the order's.
                     const int index = form->VendorCombo->GetItemIndex();
                     return index >= 0 && ObjectId(form->VendorCombo->GetItems().GetObject(index)) == 1;
                 })
        .Type("5001")
        .Keys("Return")
        .WaitFor("the invoice window asked for", [opener] { return opener->Requests.size() == 1; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(opener_.Requests.size(), 1u);
    const TInvoiceWindowRequest& opened = opener_.Requests[0];
    EXPECT_EQ(opened.Mode, 0);
    EXPECT_EQ(opened.InvoiceNumber, "INV-KEY-1");
    ASSERT_NE(opened.PO, nullptr);
    EXPECT_EQ(opened.PO->POId, 5001);
    // Not a freight invoice: the order's own vendor.
    EXPECT_EQ(opened.VendorId, 101);
    request_ = nullptr;  // closed once the invoice window was asked for
}

TEST_F(InvoiceRequestKeyboard, TheChooserDownAndEnter)
{
    TInvoiceByIDForm* form = OpenChooser();
    TKeyScript script;
    script.WaitForWindow("Invoice By ID -  - INQ-8001")
        .ExpectFocus("InvoiceSearchRecordTree")
        .Keys("Down")
        .WaitFor("the second row focused",
                 [form] {
                     ui::TVirtualNode* node = form->InvoiceSearchRecordTree->GetFocusedNode();
                     return node && node->Index() == 1;
                 })
        .Keys("Return");
    // The script has to be started first, because ShowModal returns only once the window closes,
    // and it is the script's Enter that closes it.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    ASSERT_NE(form->Chosen, nullptr);
    // Both rows carry the number INQ-8001, so the vendor is what shows that the second one was
    // chosen.
    EXPECT_EQ(form->Chosen->VendorId, 171);
}

TEST_F(InvoiceRequestKeyboard, AStandardNumberAndEnter)
{
    auto* form = ui::Create<TTAcqzInvoiceSearchISBNISSNForm>(&ui::Application());
    TKeyScript script;
    script.WaitForWindow("Search ISBN/ISSN").ExpectFocus("ISBNEdit").Type("978-0-684").Keys("Return");
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // The seven digits come back as typed, hyphens included: the form neither completes nor
    // refuses a partial number.
    EXPECT_EQ(form->Result, "978-0-684");
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
