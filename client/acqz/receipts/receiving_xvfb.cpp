// The receiving windows on a real X server (run under xvfb-run) over the
// stand-in's receipt desk: a screenshot of each of the four, and by keyboard
// alone from the request window's first focus: a number and Enter, Enter on
// a line, a quantity typed into "Received" and Enter to save the line, the
// distribution's quantities typed into its grid and Enter, and Alt+S with
// "Exit This Window"; the copies are then on the server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/receipts/expand_receipt_form.h"
#include "client/acqz/receipts/receipt_distribution_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipts_form.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/acquisitions/receipts.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own temporary folders, in-process server and logged-in connection, all built
// in SetUp and undone in TearDown. The tests share nothing but this set-up, so neither depends on
// what the other saved. The two aliases below give the one fixture two suite names, so the
// screenshots and the keyboard run can be filtered apart.
class ReceivingXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window that waits for input nobody gives would hang the run, so SIGALRM ends the
        // process after 150 seconds. That is longer than the 120 seconds the key script may take,
        // which lets a stuck script report its own failure first. TearDown cancels the alarm.
        alarm(150);
        folders_.emplace("receiving-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterReceiptRecordClass();
        RegisterVendorRecordClasses();
        RegisterInvoiceRecordClasses();
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The account has to exist before LogIn connects as "rita" below.
        server_->Catalogue().SetUser({"rita", server::test_passwords::kRita, false, "receiving"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "rita", "received");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        // A failed assertion can leave windows open, so this closes every window of the three
        // classes, however many there are. The pause after Close lets the window go before the
        // next lookup, which would otherwise find the same one again.
        for (const char* name : {"TAcqzReceiptsForm", "TAcqzReceiptsRequestForm", "TMsgDispForm"})
            while (ui::TForm* form = FindFormByClass(name)) {
                if (auto* receipts = dynamic_cast<TAcqzReceiptsForm*>(form)) receipts->Mode = TAcqzReceiptsForm::kDone;
                form->Close();
                ui::testing::PumpFor(50);
            }
        // The windows are closed by now, so nothing on screen still uses the connection. It is
        // freed while the server is still running, and the server stops before its folders are
        // removed.
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    TAcqzReceiptsForm* OpenReceipts(int mode)
    {
        // The receipts window is looked up by class after the call, so the result is null when
        // none was opened; the caller has to check it.
        TAcqzReceiptsRequestForm::OpenByPOId(connection_, "RV-5260", mode, -1);
        return dynamic_cast<TAcqzReceiptsForm*>(FindFormByClass("TAcqzReceiptsForm"));
    }
    static void Shoot(ui::TForm& form, const std::string& file)
    {
        const ui::TBitmap shot = form.Snapshot();
        // These are EXPECT checks and not ASSERT, so one blank or unsaved picture is reported by
        // its file name and the remaining windows are still shot.
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << file;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file)) << file;
    }
    // Asks the server again with a new search by order id, 5260 for the order RV-5260, so the
    // values compared are the stored ones and not those held by a window.
    TPartialPtr<TXarRecAcqzReceipt> ReadBack()
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_),
                                                            server::kReceiptsDatabase, 1, server::kUseReceiptOrderId,
                                                            "5260");
        search->GetSearchRequest().SetString(5, kReceiptSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kReceiptSyntax);
        search->Execute();
        auto* receipt = dynamic_cast<TXarRecAcqzReceipt*>(search->FindRecord(1));
        // The record found belongs to the search, which ends with this method, so the caller gets
        // a copy of its own. A missing record or one of another class gives null.
        return receipt ? TXarRecAcqzReceipt::CreateCopy(receipt) : nullptr;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using ReceivingScreenshot = ReceivingXvfb;
using ReceivingKeyboard = ReceivingXvfb;

TEST_F(ReceivingScreenshot, TheFourWindows)
{
    auto* request = TAcqzReceiptsRequestForm::OpenRequest(connection_, TAcqzReceiptsRequestForm::kAddUpdate);
    request->POIdEdit->SetText("RV-5260");
    ASSERT_TRUE(ui::testing::ShowAndWait(*request));
    ui::testing::PumpFor(300);
    Shoot(*request, "receipts_request.png");
    request->Close();
    ui::testing::PumpFor(50);

    TAcqzReceiptsForm* receipts = OpenReceipts(TAcqzReceiptsRequestForm::kView);
    ASSERT_NE(receipts, nullptr);
    ASSERT_TRUE(ui::testing::WaitUntil([receipts] { return receipts->GetVisible(); }));
    ui::testing::PumpFor(300);
    Shoot(*receipts, "receipts.png");

    // This is a reference into the record held by the receipts window. Both windows opened below
    // work on it, so the receipts window has to stay open until the end of the test.
    TXarReceiptLineItemRec& line = receipts->GetReceipt()->GetLineItems().GetItem(0);
    auto* expand = ui::Create<TAcqzExpandReceiptForm>(&ui::Application());
    expand->SetConnection(connection_);
    ASSERT_TRUE(expand->ShowLine("AB/RV-5260", &line, receipts->GetVendorRecord(), 10000, false, true));
    ASSERT_TRUE(ui::testing::ShowAndWait(*expand));
    ui::testing::PumpFor(300);
    Shoot(*expand, "receipt_line.png");
    ui::TComponent::Free(expand);

    // The distribution window needs received copies to share out, so five are added to the line in
    // memory. The test does not save them.
    auto copy = std::make_unique<TXarReceivedCopyRec>();
    copy->Quantity = 5;
    copy->StatusId = 1;
    line.AddReceivedCopy(std::move(copy), false);
    auto* distribution = ui::Create<TReceiptDistributionForm>(&ui::Application());
    distribution->SetConnection(connection_);
    distribution->SetupDistribution(line, true, "", 220, "AB/RV-5260");
    ASSERT_TRUE(ui::testing::ShowAndWait(*distribution));
    ui::testing::PumpFor(300);
    Shoot(*distribution, "receipt_distribution.png");
    ui::TComponent::Free(distribution);
}

TEST_F(ReceivingKeyboard, ANumberALineItsQuantityItsDistributionAndSave)
{
    // The steps are only queued here and run after Start. Each WaitForWindow or ExpectFocus holds
    // back the keys that follow it, so that they reach the intended window and control.
    TKeyScript script;
    script.WaitForWindow("Add/Update Receipts Request")
        .ExpectFocus("POIdEdit")
        .Type("RV-5260")
        .Keys("Return")
        // The vendor's receipt alert over the receipt; Enter closes it.
        .WaitForWindow("Messages")
        .Keys("Return")
        .WaitForWindow("Receipts")
        .ExpectFocus("LineItemTree")
        // The first line: its five copies, three in now.
        .Keys("Return")
        .WaitForWindow("Line Item Receipt Information")
        .ExpectFocus("ReceivedTree")
        .Type("3")
        .Keys("Return")
        .WaitFor("three received",
                 [] {
                     // Waiting for the quantity alone would not do: while the cell is still being
                     // edited, the next Enter would go to the editor and not save the line.
                     auto* line = dynamic_cast<TAcqzExpandReceiptForm*>(FindFormByClass("TAcqzExpandReceiptForm"));
                     return line && line->GetLine()->GetQuantityReceived() == 3 && !line->ReceivedTree->IsEditing();
                 })
        .Keys("Return")  // Save; 3 of 5 asks first, Yes is the default
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitForWindow("Receipts")
        // The line's distribution: the button before the tree.
        .ExpectFocus("LineItemTree")
        .Keys("shift+Tab")
        .ExpectFocus("DistributionButton")
        .Keys("space")
        .WaitForWindow("Edit Distribution Groups")
        .ExpectFocus("SelectLibraryGrid")
        .Type("2")
        .Keys("Return")
        .Keys("Down")
        .Type("1")
        .Keys("Return")
        .WaitFor("three distributed",
                 [] {
                     // The total is the 2 and the 1 typed above. As with the quantity, the cell
                     // editor must be closed before the next Enter is sent.
                     auto* grid = dynamic_cast<TReceiptDistributionForm*>(FindFormByClass("TReceiptDistributionForm"));
                     return grid && grid->DistributedTotal == 3 && !grid->SelectLibraryGrid->IsEditing();
                 })
        .Keys("Return")
        .WaitForWindow("Receipts")
        .Keys("alt+s")
        .WaitFor("the information box", [] { return ui::testing::FocusedWindowTitle().rfind("Information", 0) == 0; })
        .Keys("Return");
    script.Start();
    auto* request = TAcqzReceiptsRequestForm::OpenRequest(connection_, TAcqzReceiptsRequestForm::kAddUpdate);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(script.Finish(120000));
    // The receipts window goes away once the save is through, so reading back before that could
    // still find the old record.
    ASSERT_TRUE(ui::testing::WaitUntil([] { return !FindFormByClass("TAcqzReceiptsForm"); }));

    const auto saved = ReadBack();
    ASSERT_NE(saved, nullptr);
    const TXarReceiptLineItemRec& line = saved->GetLineItems().GetItem(0);
    EXPECT_EQ(line.GetQuantityReceived(), 3);
    ASSERT_NE(line.GetDistribution(), nullptr);
    // The count is asserted before the two entries are read by index; with fewer groups those
    // reads would be out of range. The quantities 2 and 1 follow the order of typing and add up to
    // the 3 received.
    ASSERT_EQ(line.GetDistribution()->GetCount(), 2);
    EXPECT_EQ(line.GetDistribution()->GetDist(0).DistributedQuantity, 2);
    EXPECT_EQ(line.GetDistribution()->GetDist(1).DistributedQuantity, 1);
}

}  // namespace
}  // namespace halvex
