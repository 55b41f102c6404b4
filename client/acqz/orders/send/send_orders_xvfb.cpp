// The send-orders windows on a real X server (run under xvfb-run) over the
// stand-in: screenshots of "Send Orders", "Report Order Summary" and "Send
// Orders Summary", and by keyboard alone from the focus each takes: Down
// twice to "By Vendor", Tab, the vendor, Enter sends; in the summary Alt+C
// clears, Space on a row checks it again, Enter on OK marks it ordered.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/bulk/cancel_orders_summary_form.h"
#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/acqz/orders/send/send_order_form.h"
#include "client/acqz/orders/send/send_order_summary_form.h"
#include "client/acqz/orders/vendor/po_by_vendor_forms.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/output/record_output.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/data_modules.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The letters go nowhere here; the summary's checks are what is looked at.
class TQuietOutput : public IRecordOutput {
public:
    void Print(std::shared_ptr<TExportDataSet>, bool) override {}
    void Save(std::shared_ptr<TExportDataSet>, bool) override {}
    void Email(std::shared_ptr<TExportDataSet>, bool) override {}
    void EmailTo(std::shared_ptr<TExportDataSet>, const std::string&) override {}
    void PrintWith(std::shared_ptr<TExportDataSet>, IFormatGeneratorPtr, bool) override {}
    void SaveToFile(std::shared_ptr<TExportDataSet>, IFormatGeneratorPtr) override {}
    // Both answers are false, and SendOrderLetters hands them back as its result, so letters sent
    // through this output count as not cancelled.
    bool IsPrintCancelled() const override { return false; }
    bool IsEmailCancelled() const override { return false; }
};

// Each test runs the real client against a server started in SetUp. The forms reach the image
// module, the record output and the connection handler through globals, and two of these globals
// point at objects this fixture owns. TearDown therefore has to undo them in order: forms first,
// then the globals, then the connection, and the server last.
class SendOrdersXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A key script waiting for a window that never comes could hang the run. When the alarm
        // expires, SIGALRM ends the process by default; TearDown switches it off with alarm(0).
        alarm(120);
        folders_.emplace("send-orders-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        RegisterSendOrdersResponse();
        RegisterExtendedServicesClasses();
        images_ = std::make_unique<TAcqzImageModule>(&ui::Application());
        // Must be set before a summary opens: MakeSentOrdersTree gives its list images only when
        // this global is not null. The object itself stays with images_.
        AcqzImageModule = images_.get();
        SetRecordOutput(std::make_shared<TQuietOutput>());
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The login needs the port of the running server, so server_ is started first.
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        connection_->RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062});
    }
    void TearDown() override
    {
        // Queued events run here while the connection, images and server still exist for them.
        ui::testing::ProcessEvents();
        // The loop walks a copy, because freeing a form changes the screen's own list. Forms
        // already released are left alone, as they are waiting for their own deletion and would
        // otherwise be freed twice.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form) && !form->IsReleased()) ui::TComponent::Free(form);
        SetRecordOutput(nullptr);
        AcqzImageModule = nullptr;
        images_.reset();
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Fetches the orders sent from 1 to 4 December 2026. A reply of another type gives null.
    std::unique_ptr<TXarSendOrdersResponse> December()
    {
        TXarSendOrdersRequest request(connection_);
        request.SelectDateRange(0, -1, EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 4));
        std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
        auto* response = dynamic_cast<TXarSendOrdersResponse*>(reply.get());
        if (!response) return nullptr;
        // Ownership moves only after the cast has succeeded. Until then reply still owns the
        // message and destroys it on the early return.
        reply.release();
        return std::unique_ptr<TXarSendOrdersResponse>(response);
    }
    void Shoot(ui::TForm& form, const std::string& name)
    {
        // A failed ASSERT leaves only this helper, so the calling test goes on to its next
        // statement.
        ASSERT_TRUE(ui::testing::ShowAndWait(form));
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }
    // Looks the window up afresh on each call, so a script step never holds a pointer to a summary
    // that has since closed. Null when none is open.
    static TAcqzSendOrderSummaryForm* Summary()
    {
        return dynamic_cast<TAcqzSendOrderSummaryForm*>(FindFormByClass("TAcqzSendOrderSummaryForm"));
    }

    // Optional, like server_, so that they are built in SetUp and can be destroyed at a chosen
    // point of TearDown.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    std::unique_ptr<TAcqzImageModule> images_;
    TConnectionHandler handler_;
    // Not owned here: it comes from the login through handler_ and goes back through
    // FreeConnection.
    TConnection* connection_ = nullptr;
};

using SendOrdersScreenshot = SendOrdersXvfb;
using SendOrdersKeyboard = SendOrdersXvfb;

// The windows are opened one at a time and the first two freed by hand; the last is left to
// TearDown.
TEST_F(SendOrdersScreenshot, TheThreeWindows)
{
    TAcqzSendOrderForm* form = TAcqzSendOrderForm::Open(connection_);
    ASSERT_NE(form, nullptr);
    form->SendByRadioGroup->SetItemIndex(soByVendor);
    Shoot(*form, "send_orders.png");
    ui::TComponent::Free(form);

    auto* report = ui::Create<TAcqzReportOrderSummaryForm>(&ui::Application());
    report->SetConnection(connection_);
    report->ShowReport(December(), 0, 6);
    Shoot(*report, "report_order_summary.png");
    ui::TComponent::Free(report);

    auto* summary = ui::Create<TAcqzSendOrderSummaryForm>(&ui::Application());
    summary->SetConnection(connection_);
    summary->ShowResults(December(), true, kSendOrdered, 6, "");
    // Rows count from 0, so this focuses the fourth. The column click then flips the check of the
    // focused row, so the focus has to be set first.
    summary->RecordTree->SetFocusedNode(summary->RecordTree->GetRoot(3));
    summary->RecordTreeColumnClick();
    Shoot(*summary, "send_orders_summary.png");
}

TEST_F(SendOrdersKeyboard, ByVendorThenTheSummaryClearedOneRowCheckedAndOk)
{
    TAcqzSendOrderForm* form = TAcqzSendOrderForm::Open(connection_);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    // Each WaitFor holds the next key back until the last one has taken effect, for instance until
    // the first Down has reached soSingleOrder. The captured form is read only in steps before
    // Return sends; later steps go through Summary(). Space checks row 0 only because the focus is
    // still in the list on that row. At the end a released summary counts as closed, since it may
    // stay listed until it is deleted.
    script.WaitForWindow("Send Orders")
        .Keys("Down")
        .WaitFor("Single Order chosen", [form] { return form->SendByRadioGroup->GetItemIndex() == soSingleOrder; })
        .Keys("Down")
        .WaitFor("By Vendor chosen", [form] { return form->SendByRadioGroup->GetItemIndex() == soByVendor; })
        .Keys("Tab")
        .ExpectFocus("VendorCombo")
        .Type("Quayside Mail Books")
        .WaitFor("the vendor chosen", [form] { return form->VendorCombo->GetText() == "Quayside Mail Books"; })
        .Keys("Return")
        .WaitForWindow("Send Orders Summary")
        .WaitFor("the summary done", [] { return Summary() && Summary()->GetEnabled(); })
        .Keys("alt+c")
        .WaitFor("every row unchecked",
                 [] { return !Summary()->GetEntry(0)->Ticked && !Summary()->GetEntry(1)->Ticked; })
        // The mnemonic clicks the button; the keys stay in the list.
        .ExpectFocus("RecordTree")
        .Keys("space")
        .WaitFor("the first row checked", [] { return Summary()->GetEntry(0)->Ticked; })
        .Keys("Tab Tab")
        .ExpectFocus("OkBtn")
        .Keys("Return")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitFor("the summary closed", [] { return Summary() == nullptr || Summary()->IsReleased(); });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(SendOrdersScreenshot, CanceledOrdersAndOrdersByVendor)
{
    const auto results = std::vector<IPurchaseOrderCancelPtr>{
        TPurchaseOrderCancelResponseFactory::CreateResult("AB/BC-5406", 1, 2, true, "", -1, "", -1, -1),
        TPurchaseOrderCancelResponseFactory::CreateResult("AB/BC-5406", 2, 0, false, "Reader, Ann", 7, "", -1, 5)};
    TCancelOrdersSummaryForm* cancelled = TCancelOrdersSummaryForm::ShowResults(connection_, results, nullptr);
    Shoot(*cancelled, "canceled_orders_summary.png");
    ui::TComponent::Free(cancelled);

    TPOByVendorRequestForm* request = TPOByVendorRequestForm::Open(connection_);
    ASSERT_NE(request, nullptr);
    // The box stays checked, so the search below also gets two date terms. FormCreate left the
    // type at "Create Date" and both dates at today.
    request->ByDateCheckBox->SetChecked(true);
    Shoot(*request, "po_by_vendor_request.png");
    // BuildSearch finds the vendor by the combo's text, so choosing the entry here is enough.
    request->VendorCombo->SetItemIndex(request->VendorCombo->GetItems().IndexOf("Paper Lane Books"));
    // The handler ends by closing the request window, which frees itself on close, so request must
    // not be used from here on.
    request->SearchButtonClick();
    ui::testing::ProcessEvents();
    // The click returns nothing, so the list it opened is found by class name.
    auto* list = dynamic_cast<TPOByVendorForm*>(FindFormByClass("TPOByVendorForm"));
    ASSERT_NE(list, nullptr);
    Shoot(*list, "po_by_vendor.png");
}

// The arrows to the failed line, the menu key, "Cancel Order": the order
// opens to be cancelled.
TEST_F(SendOrdersKeyboard, TheMenuKeyCancelsAFailedLinesOrder)
{
    // Here the failed line has no patron, which is what turns the patron entries of the menu off.
    const auto results = std::vector<IPurchaseOrderCancelPtr>{
        TPurchaseOrderCancelResponseFactory::CreateResult("AB/BC-5406", 1, 2, true, "", -1, "", -1, -1),
        TPurchaseOrderCancelResponseFactory::CreateResult("AB/BC-5406", 2, 0, false, "", -1, "", -1, 0)};
    TCancelOrdersSummaryForm* form = TCancelOrdersSummaryForm::ShowResults(connection_, results, nullptr);
    TKeyScript script;
    // Down moves from row 0 to row 1, the failed line. "Cancel Order" has to be enabled before the
    // menu opens, because the two Down presses count on its place among the entries that can be
    // chosen.
    script.WaitForWindow("Canceled Orders Summary")
        .ExpectFocus("CurrentPOTree")
        .Keys("Down")
        .WaitFor("the second row selected",
                 [form] { return form->CurrentPOTree->GetSelected(form->CurrentPOTree->GetRoot(1)); })
        .WaitFor("Cancel Order offered", [form] { return form->CancelAction->GetEnabled(); })
        .Keys("Menu")
        .WaitFor("the pop-up menu", [] { return ui::testing::PopupMenuOpen(); })
        // "What's This?", then "Cancel Order"; the patron entries are off.
        .Keys("Down Down")
        .Keys("Return")
        .WaitFor("the order opened for cancelling", [] {
            // Polled until true: the window can be there before its order is, so both are tested
            // before the id is read. 5406 is the number at the end of "AB/BC-5406".
            auto* window = dynamic_cast<TAcqzPO_HdrForm*>(FindFormByClass("TAcqzPO_HdrForm"));
            return window && window->GetOrder() && window->GetOrder()->OrderId == 5406;
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

}  // namespace
}  // namespace halvex
