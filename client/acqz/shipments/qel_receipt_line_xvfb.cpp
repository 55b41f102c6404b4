// "Line Item Receipt Information - Qel" on a real X server (run under
// xvfb-run) over the stand-in as dora: screenshots of its pages for
// "QR-5720" (six copies over three participants); and by keyboard alone
// from the received copies: F2 on the first row's "Received Qty", 6, Enter,
// Tab to Save, Space: the window closes with the six copies received.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_window_links.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/shipments/qel_receipt_line_form.h"
#include "client/acqz/shipments/qel_receipt_test_support.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Every test gets its own server, login and open line window, built in SetUp in the order they
// depend on one another and taken down from the window back to the server. The window is opened
// with pointers to an item inside receipt_ and to vendor_, so both records have to outlive form_.
class QelReceiptLineXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the process after 120 seconds, so a modal window that stays open cannot
        // hang the run; TearDown cancels it with alarm(0).
        alarm(120);
        folders_.emplace("qel-receipt-line-xvfb");
        // The fetches below cast what arrives to the receipt and vendor classes, so these are
        // registered before any record is read.
        RegisterExtendedServicesClasses();
        RegisterAcquisitionsAddResponse();
        RegisterReceiptRecordClass();
        RegisterVendorRecordClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);

        receipt_ = qel_receipt_test::FetchReceipt(*connection_, 5720);
        // A failed ASSERT leaves SetUp here, before receipt_ is dereferenced for the vendor's id.
        ASSERT_NE(receipt_.get(), nullptr);
        vendor_ = qel_receipt_test::FetchVendor(*connection_, receipt_->VendorId);
        ASSERT_NE(vendor_.get(), nullptr);

        form_ = ui::Create<TAcqzExpandReceiptQelForm>(&ui::Application());
        form_->SetConnection(connection_);
        ASSERT_TRUE(form_->OpenLine(TCustomerLineOpening{receipt_->PONumber, &receipt_->GetLineItems().GetItem(0),
                                                         vendor_.get(), receipt_->OrderLocationId, false, true, true,
                                                         -1}));
    }
    // googletest calls this even after a failed ASSERT in SetUp, so form_ and connection_ may
    // still be null and the optionals empty.
    void TearDown() override
    {
        if (form_) {
            form_->SetVisible(false);
            ui::TComponent::Free(form_);
        }
        // Events still queued after the window has gone are handled while its records and
        // connection exist.
        ui::testing::ProcessEvents();
        vendor_.reset();
        receipt_.reset();
        // handler_ dies with the fixture, so the global pointer to it is cleared; the connection
        // is then freed through handler_ itself, before its server stops.
        SetConnectionHandler(nullptr);
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TPartialPtr<TXarRecAcqzReceipt> receipt_;
    TPartialPtr<TVendorRecord> vendor_;
    TAcqzExpandReceiptQelForm* form_ = nullptr;
};

using QelReceiptLineScreenshot = QelReceiptLineXvfb;
using QelReceiptLineKeyboard = QelReceiptLineXvfb;

TEST_F(QelReceiptLineScreenshot, ThePagesOfALineOverThreeParticipants)
{
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    const struct {
        ui::TTabSheet* Page;
        const char* File;
    } pages[] = {{form_->LineInformationPage, "qel_receipt_line.png"},
                 {form_->EnrichedDataPage, "qel_receipt_line_enriched.png"},
                 {form_->BarcodesPage, "qel_receipt_line_barcodes.png"}};
    // The checks inside are EXPECTs, so one page that fails still leaves the others to be drawn
    // and saved.
    for (const auto& page : pages) {
        if (!page.Page->GetTabVisible()) continue;  // an institution without enriched types
        form_->ReceiptLinePageControl->SetActivePage(page.Page);
        form_->ReceiptLinePageControlChange();
        // Lets the newly chosen page be painted before the snapshot is taken from it.
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form_->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << page.File;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + page.File)) << page.File;
    }
}

TEST_F(QelReceiptLineKeyboard, AReceivedQuantityTypedAndSavedByKeys)
{
    // A local copy of the pointer, which the waiting lambdas can capture by value.
    TAcqzExpandReceiptQelForm* form = form_;
    TKeyScript script;
    // Ctrl+A makes the typed 6 replace the old quantity instead of joining it. Waiting for the
    // label to read "6" makes sure that Return has committed the edit before three steps back with
    // Shift+Tab reach Save.
    script.WaitForWindow("Line Item Receipt Information")
        .ExpectFocus("ReceivedTree")
        .Keys("F2")
        .WaitFor("the received quantity in edit", [form] { return form->ReceivedTree->IsEditing(); })
        .Keys("ctrl+a")
        .Type("6")
        .Keys("Return")
        .WaitFor("six received", [form] { return form->ReceivedLabel->GetCaption() == "6"; })
        .Keys("shift+Tab shift+Tab shift+Tab")
        .ExpectFocus("SaveBtn")
        .Keys("space");
    // The script has to be started first, since ShowModal returns only once the window has closed;
    // its keys are played while the modal loop runs.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // The total and the first copy are both read from the line, so a 6 that only reached the label
    // would not pass.
    EXPECT_EQ(form->GetLine()->GetQuantityReceived(), 6);
    EXPECT_EQ(form->GetLine()->GetReceivedCopies()->GetCopy(0).Quantity, 6);
}

}  // namespace
}  // namespace halvex
