// The purchase-request window on a real X server (run under xvfb-run) over
// the stand-in server: a screenshot of a new request, of both pages of a
// demo request, of the Qel page and the supplier layout of the customer
// profile and of the reason window; by keyboard alone a new request
// typed from the first field and saved with Alt+S, and a reason typed and
// saved with Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/requests/purchase_request_form.h"
#include "client/acqz/requests/purchase_request_management_form.h"
#include "client/acqz/requests/purchase_request_search_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "platform/ui/string_tree.h"
#include "client/organisation/reference_rows.h"
#include "client/opac/opac_commands.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "components/currency_controller.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// One fixture serves both suites: the two aliases below give it a second and third name, so that
// screenshots and keyboard tests can be filtered apart. Its state is shared through process-wide
// hooks: the currency controller, the connection handler and the current-connection provider point
// into members of the fixture. SetUp installs them, and TearDown has to clear them before the
// members go, or the next test would reach into a destroyed object.
class PurchaseRequestXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A watchdog for scripts that wait for a window that never comes: after 120 seconds
        // SIGALRM ends the process. TearDown cancels it with alarm(0), so the time counts per test
        // and not for the whole run.
        alarm(120);
        // Made first and reset near the end of TearDown, so the folders outlast the server and the
        // connection.
        folders_.emplace("purchaserequestxvfb");
        controller_.LoadFormats({{std::string("EUR"), int64_t(1), int64_t(0), std::string("Euro"), std::string("EUR "),
                                  int64_t(2), std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0),
                                  std::string(","), int64_t(1), int64_t(1), int64_t(0)}});
        InstallSharedCurrencyController(&controller_);
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // As the program does: without them a vendor search gives a plain
        // record, and the window's "Incorrect vendor format." box waits.
        RegisterVendorRecordClasses();
        // Needs the running server for its port, so it comes after server_.emplace(). The
        // parameters are then read over this connection, before any window opens.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // The lambda reads connection_ at each call. LogInAs can therefore swap the connection
        // without installing the provider again.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        // One at a time: freeing a window frees the windows it owns.
        for (const char* name : {"TPurchaseRequestForm", "TPurchaseRequestManagementForm", "TAcqzPORequestForm",
                                 "TPurchaseRequestSearchForm"})
            while (ui::TForm* form = FindFormByClass(name)) ui::TComponent::Free(form);
        // Windows went first, since they were opened on the connection. The hooks are cleared
        // next, so nothing can ask for the connection while it is freed. Freeing goes through the
        // member handler_ directly and does not need the shared pointer that was just cleared. The
        // server stops last of these, after its client has left.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        InstallSharedCurrencyController(nullptr);
        folders_.reset();
        alarm(0);
    }
    // The connection again, as that user, after the server's parameters
    // change (the flags read the current connection).
    void LogInAs(const char* user, const char* password)
    {
        // The old connection is gone after this, so a caller must first free the windows opened on
        // it, as the Qel test does before its second log-in.
        handler_.FreeConnection(connection_);
        connection_ = server::testing::LogIn(handler_, server_->Port(), user, password);
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
    }
    // Reads a request back from the server by its id, so a test sees what was stored and not what
    // a window still holds. The result is null unless the search finds exactly one record and that
    // record is a TPurchaseRequestRecord; callers assert on it before use.
    TPartialPtr<TPurchaseRequestRecord> Request(const std::string& id)
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), kPurchaseRequestDatabase, 1, 12, id);
        // The syntax is set on both requests because a Z39.50 server may deliver records with the
        // search response or with a later present.
        search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
        search->Execute();
        if (search->GetResultCount() != 1) return nullptr;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // Ownership moves only after the cast has succeeded. A record of another class stays with
        // the first pointer, which frees it on return, and the caller gets null.
        auto* request = dynamic_cast<TPurchaseRequestRecord*>(record.get());
        if (request) record.release();
        return TPartialPtr<TPurchaseRequestRecord>(request);
    }
    // Runs inside a script step, so it uses EXPECT: a blank picture or a failed save is reported
    // and the remaining steps still run. The name ends up in the file name, so "add" is saved as
    // purchase_request_add.png, and two shots must not share a name.
    static void Shot(ui::TForm* form, const std::string& name)
    {
        const ui::TBitmap shot = form->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/purchase_request_" + name + ".png"));
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TCurrencyController controller_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using PurchaseRequestScreenshot = PurchaseRequestXvfb;
using PurchaseRequestKeyboard = PurchaseRequestXvfb;

TEST_F(PurchaseRequestScreenshot, ANewRequestAndBothPagesOfADemoRequest)
{
    TPurchaseRequestForm* added = TPurchaseRequestForm::OpenForAdd(connection_, nullptr, true);
    ASSERT_NE(added, nullptr);
    TKeyScript first;
    first.WaitForWindow("Add Purchase Request").Pause(250).Do([added] { Shot(added, "add"); });
    // The chain above only lists the steps; Start sets them going and Finish reports whether they
    // went through.
    first.Start();
    EXPECT_TRUE(first.Finish());
    // Freed after Finish, because the script's step holds the bare pointer.
    ui::TComponent::Free(added);

    auto listed = Request("1");
    ASSERT_NE(listed, nullptr);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed, nullptr, connection_);
    TKeyScript script;
    script.WaitForWindow("Update Purchase Request")
        .Pause(250)
        .Do([form] { Shot(form, "default"); })
        .Do([form] { form->Pages->SetActivePage(form->AdditionalPage); })
        .Pause(250)
        .Do([form] { Shot(form, "additional"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// The customer profile: the Qel page of a demo request, and a new request
// of a customer whose supplier is vendor 240.
TEST_F(PurchaseRequestScreenshot, TheQelPageAndTheSupplierLayout)
{
    // The account must be on the server before LogInAs uses it.
    server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    LogInAs("dora", "reasons");
    // The flag reads the current connection, so this proves that the log-in as dora took effect
    // before the test turns to the Qel page.
    ASSERT_TRUE(TQelDatabaseFlag::IsSet());
    auto listed = Request("6");
    ASSERT_NE(listed, nullptr);
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForUpdate(*listed, nullptr, connection_);
    TKeyScript qel;
    qel.WaitForWindow("Update Purchase Request")
        .Do([form] { form->Pages->SetActivePage(form->QelPage); })
        .Pause(250)
        .Do([form] { Shot(form, "qel"); });
    qel.Start();
    EXPECT_TRUE(qel.Finish());
    // The next LogInAs frees the connection this window was opened on, so the window has to go
    // first.
    ui::TComponent::Free(form);

    // The server takes the new parameter first and the client logs in again afterwards.
    // LoadOPACParameters runs as part of the log-in, so in the other order the client would go on
    // with the values it had read before.
    server_->Parameters().LoadText("0 186 tree 240", "test");
    LogInAs("dora", "reasons");
    TPurchaseRequestForm* supplier = TPurchaseRequestForm::OpenForAdd(connection_, nullptr, true);
    ASSERT_NE(supplier, nullptr);
    TKeyScript script;
    script.WaitForWindow("Add Purchase Request").Pause(250).Do([supplier] { Shot(supplier, "supplier"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // Nothing was typed: the name and the country come from vendor 240 when the window opens for a
    // new request.
    EXPECT_EQ(supplier->VendorCombo->GetText(), "Zwart Request Books");
    EXPECT_EQ(supplier->CountryCombo->GetText(), "United States");
}

TEST_F(PurchaseRequestScreenshot, TheReasonWindow)
{
    // TearDown does not look for this class, so the test frees the window itself at its end.
    auto* reason = ui::Create<TStatusReasonForm>(&ui::Application());
    reason->Show();
    TKeyScript script;
    script.WaitForWindow("Status Reason").Pause(250).Do([reason] { Shot(reason, "reason"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
    ui::TComponent::Free(reason);
}

TEST_F(PurchaseRequestKeyboard, ANewRequestTypedAndSavedWithAltS)
{
    TPurchaseRequestForm* form = TPurchaseRequestForm::OpenForAdd(connection_, nullptr, true);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    // The focus is checked before each typing, so a changed tab order fails at that step and not
    // as an odd saved value. Two Tabs lead from the barcode to the title and seven more to the
    // quantity. BackSpace deletes there first; of "x3" the digit alone should arrive, which gives
    // the 3 checked below.
    script.WaitForWindow("Add Purchase Request")
        .ExpectFocus("RequestorBarcodeEdit")
        .Keys("Tab Tab")
        .ExpectFocus("TitleEdit")
        .Type("Typed Suggestion")
        .Keys("Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("QuantityEdit")
        .Keys("BackSpace")
        .Type("x3")
        .Keys("alt+s")
        .WaitFor("the window closed", [] {
            // Looks through the open forms and does not touch the pointer from OpenForAdd, since
            // closing may free that window. Hidden and gone both count as closed.
            for (ui::TForm* open : ui::Application().Forms())
                if (dynamic_cast<TPurchaseRequestForm*>(open) && open->GetVisible()) return false;
            return true;
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // 9106 is the id the server gives the new request. Each test starts its own server, so
    // requests saved by other tests do not shift the number.
    auto saved = Request("9106");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetTitle(), "Typed Suggestion");
    // The letter did not reach the quantity.
    EXPECT_EQ(saved->GetQuantity(), 3);
}

TEST_F(PurchaseRequestKeyboard, AReasonTypedAndSavedWithEnter)
{
    auto* reason = ui::Create<TStatusReasonForm>(&ui::Application());
    TKeyScript script;
    // The two Tabs take the focus off the memo, so that Return goes to SaveButton and not into the
    // text.
    script.WaitForWindow("Status Reason")
        .ExpectFocus("ReasonMemo")
        .Type("Patron moved away")
        .Keys("Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("Return");
    // Started before ShowModal, which returns only once the window closes. The script has to be
    // under way already to type and save while the modal loop runs.
    script.Start();
    EXPECT_EQ(reason->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // The reason is read from the closed window, which is why the window is freed after this line.
    EXPECT_EQ(reason->GetReason(), "Patron moved away");
    ui::TComponent::Free(reason);
}

TEST_F(PurchaseRequestScreenshot, TheListOfRequests)
{
    // This window is left open; TearDown finds it by its class name and frees it.
    TPurchaseRequestManagementForm* form = TPurchaseRequestManagementForm::ShowSearchResults(connection_, nullptr);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("Purchase Request List").Pause(250).Do([form] { Shot(form, "list"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(PurchaseRequestScreenshot, TheSearchWindow)
{
    TPurchaseRequestSearchForm* form = TPurchaseRequestSearchForm::Open(connection_);
    TKeyScript script;
    script.WaitForWindow("Purchase Request Search").Pause(250).Do([form] { Shot(form, "search"); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// Index of the first selected vendor, or -1 when none is. The list allows several selections, but
// the test below picks one.
int ChosenVendor(TPurchaseRequestSearchForm* form)
{
    for (int i = 0; i < form->VendorList->GetItems().GetCount(); ++i)
        if (form->VendorList->GetSelected(i)) return i;
    return -1;
}

// Space checks the vendor filter, Down and Space in its list pick a vendor,
// Enter searches: the list holds that vendor's requests only.
TEST_F(PurchaseRequestKeyboard, AVendorFilterChosenAndSearchedByKeys)
{
    TPurchaseRequestSearchForm* form = TPurchaseRequestSearchForm::Open(connection_);
    TKeyScript script;
    // The waits matter: a Tab sent before the list is enabled would pass it by, and a Return sent
    // before a vendor is selected would search without the choice.
    script.WaitForWindow("Purchase Request Search")
        .ExpectFocus("LocationCheckBox")
        // The lists of unchecked filters take no focus.
        .Keys("Tab")
        .ExpectFocus("VendorCheckBox")
        .Keys("space")
        .WaitFor("the vendor list enabled", [form] { return form->VendorList->GetEnabled(); })
        .Keys("Tab")
        .ExpectFocus("VendorList")
        // Down to an entry, Space takes it (the list takes several).
        .Keys("Down space")
        .WaitFor("a vendor chosen", [form] { return ChosenVendor(form) >= 0; })
        .Keys("Return")
        .WaitForWindow("Purchase Request List");
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The search opens the list window itself and hands no pointer back, so it is found by class
    // name.
    auto* list = dynamic_cast<TPurchaseRequestManagementForm*>(FindFormByClass("TPurchaseRequestManagementForm"));
    ASSERT_NE(list, nullptr);
    // Without this the loop below would pass on an empty list.
    ASSERT_GT(list->GetRowCount(), 0);
    // The vendor's id hangs on the list item as its object. Reading it from there keeps the test
    // free of which vendor Down happens to reach.
    const int32_t vendor = ObjectId(form->VendorList->GetItems().GetObject(ChosenVendor(form)));
    for (int row = 0; row < list->GetRowCount(); ++row) EXPECT_EQ(list->GetRowRecord(row)->GetVendorId(), vendor) << row;
}

// Ctrl+A takes every row, which Create Order refuses (not all approved);
// Down to an approved one alone, and Alt+O orders it.
TEST_F(PurchaseRequestKeyboard, TheListSelectsAllAndCreatesAnOrder)
{
    TPurchaseRequestManagementForm* form = TPurchaseRequestManagementForm::ShowSearchResults(connection_, nullptr);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    // The first Alt+O, with all rows selected, must end in the "Information" box and no order.
    // Return closes the box, and the wait for the list makes sure that the next keys reach it.
    // Home and Down then go to the second row, and the second Alt+O opens the order window.
    script.WaitForWindow("Purchase Request List")
        .ExpectFocus("PurchaseRequestTree")
        .Keys("ctrl+a")
        .WaitFor("every row selected", [form] { return int(form->GetSelectedRecords().size()) == form->GetRowCount(); })
        .Keys("alt+o")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Purchase Request List")
        .Keys("Home Down")
        .WaitFor("Dune alone", [form] {
            // Both parts are needed: the size shows that the selection from Ctrl+A is gone, the id
            // shows that the cursor stands on request 2.
            const auto selected = form->GetSelectedRecords();
            return selected.size() == 1 && selected[0]->GetRequestId() == 2;
        })
        .Keys("alt+o")
        .WaitForWindow("Add PO Request");
    script.Start();
    EXPECT_TRUE(script.Finish());
    auto* order = dynamic_cast<TAcqzPORequestForm*>(FindFormByClass("TAcqzPORequestForm"));
    ASSERT_NE(order, nullptr);
    // The order window comes up with the vendor already chosen, without a key pressed in it.
    EXPECT_EQ(order->ChosenVendorId(), 1);
}

}  // namespace
}  // namespace halvex
