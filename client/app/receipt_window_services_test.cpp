// Program start gives the receipt windows the voucher status of the invoice
// that bills a receipt's first line (the stand-in's AB/RV-5460, invoiced as
// INV-7460 and paid by the approved voucher V-8460), and the Receipts
// window's pop-up opens the "Search Acquisitions" window.

#include <gtest/gtest.h>

#include <string>

#include "client/acqz/receipts/expand_receipt_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipts_form.h"
#include "client/acqz/shipments/acq_barcodes_frame.h"
#include "client/acqz/shipments/qel_receipt_line_form.h"
#include "client/acqz/shipments/volume_parts_form.h"
#include "client/parameters/current_connection.h"
#include "server/test_passwords.h"
#include "client/acqz/receipts/receipts_request_form.h"
#include "client/app/program_services.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// The tests install the program services themselves; the fixture takes them back, so a test cannot
// hand its services on to the next.
class ReceiptWindowProgramServices : public ui::testing::TUiTest {
protected:
    // A fatal assertion leaves a test before its own Free calls, so leftover message and receipts
    // windows are closed here, before the services they were opened with go. Each loop looks the
    // form up afresh and ends once a freed one is no longer found.
    void TearDown() override
    {
        while (ui::TForm* open = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(open);
        while (ui::TForm* open = FindFormByClass("TAcqzReceiptsForm")) ui::TComponent::Free(open);
        RemoveProgramServices();
        TUiTest::TearDown();
    }
};

TEST_F(ReceiptWindowProgramServices, TheReceiptsTakeTheVoucherStatusOfTheFirstLinesInvoice)
{
    // Declared before the session, so it is destroyed after it: the session logs out of a server
    // that still exists.
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    ASSERT_TRUE(session.IsInitialized());
    InstallProgramServices();
    const struct {
        const char* Number;
        int32_t Status;  // -1: no voucher looked up or found
    } cases[] = {
        {"RV-5460", 4},  // V-8460, approved, pays INV-7460
        {"RV-5260", -1},  // nothing invoiced: no invoice number, no lookup
    };
    for (const auto& c : cases) {
        TAcqzReceiptsRequestForm::OpenByPOId(&session.Connection(), c.Number, TAcqzReceiptsRequestForm::kView, -1);
        // The receipt is opened through the request form, so pending events run before the window
        // is looked up.
        ui::testing::ProcessEvents();
        auto* receipts = dynamic_cast<TAcqzReceiptsForm*>(FindFormByClass("TAcqzReceiptsForm"));
        ASSERT_NE(receipts, nullptr) << c.Number;
        EXPECT_EQ(receipts->VoucherStatusId, c.Status) << c.Number;
        // Only the invoiced receipt has a number to check. It shows that status 4 came through the
        // first line's invoice INV-7460; RV-5260 keeps -1.
        if (c.Status != -1) {
            EXPECT_EQ(receipts->GetReceipt()->GetLineItems().GetItem(0).InvoiceNumber, "INV-7460");
        }
        while (ui::TForm* open = FindFormByClass("TMsgDispForm")) ui::TComponent::Free(open);
        // Freed within the pass, or the next lookup by class name could return this window and
        // read RV-5460's status for RV-5260.
        ui::TComponent::Free(receipts);
    }
}

TEST_F(ReceiptWindowProgramServices, SearchAcquisitionsInThePopUpOpensTheSearchWindow)
{
    server::testing::TTestServer server;
    // As after a real login: the current connection, which the currency lists read.
    TConnectionHandler handler;
    // The handler is a local variable whose address is handed out here, so it has to be withdrawn
    // before the test ends.
    SetConnectionHandler(&handler);
    TConnection* connection = server::testing::LogIn(handler, server.Port(), "alice", "secret");
    handler.SetCurrentConnection(connection);
    LoadOPACParameters(*connection);
    InstallProgramServices();
    TAcqzReceiptsRequestForm::OpenByPOId(connection, "RV-5460", TAcqzReceiptsRequestForm::kView, -1);
    ui::testing::ProcessEvents();
    auto* receipts = dynamic_cast<TAcqzReceiptsForm*>(FindFormByClass("TAcqzReceiptsForm"));
    ASSERT_NE(receipts, nullptr);
    // The menu must be the one attached to the form, or the captions read below would not be those
    // a right click shows.
    ASSERT_EQ(receipts->GetPopupMenu(), receipts->ReceiptsPopupMenu);
    std::vector<std::string> captions;
    for (int i = 0; i < receipts->ReceiptsPopupMenu->GetItems()->GetCount(); ++i)
        captions.push_back(receipts->ReceiptsPopupMenu->GetItems()->GetItem(i)->GetCaption());
    // The whole list is compared, so an added, missing or reordered entry fails too.
    EXPECT_EQ(captions, (std::vector<std::string>{"&What's This?", "Search Acquisitions"}));
    receipts->SearchAcquisitionsMenuItem->Click();
    ui::testing::ProcessEvents();
    ui::TForm* search = FindFormByClass("TSearchAcqzForm");
    ASSERT_NE(search, nullptr);
    // rfind from position 0 tests for a prefix, so the caption may go on after these words.
    EXPECT_EQ(search->GetCaption().rfind("Search Acquisitions", 0), 0u);
    EXPECT_TRUE(Responder().Messages().empty());
    ui::TComponent::Free(search);
    ui::TComponent::Free(receipts);
    // The windows are freed first, then the handler is withdrawn, and last the connection they
    // were using is given up.
    SetConnectionHandler(nullptr);
    handler.FreeConnection(connection);
}

TEST_F(ReceiptWindowProgramServices, ExpandingAMultiVolumeLineLetsTheUserChooseTheVolumes)
{
    // "VOL / 910": two copies each of "10" and "9", one of "9" in; only "10" is chosen.
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    ASSERT_TRUE(session.IsInitialized());
    InstallProgramServices();
    TAcqzReceiptsRequestForm::OpenByPOId(&session.Connection(), "VOL / 910", TAcqzReceiptsRequestForm::kView, -1);
    ui::testing::ProcessEvents();
    auto* receipts = dynamic_cast<TAcqzReceiptsForm*>(FindFormByClass("TAcqzReceiptsForm"));
    ASSERT_NE(receipts, nullptr);
    // Expand works on the selected line, so the first one is selected before the click.
    receipts->LineItemTree->SetSelected(receipts->LineItemTree->GetFirst(), true);
    std::vector<std::string> offered;
    // Both windows are expected before ExpandBtnClick because they open during that one call. The
    // vectors filled by reference are read only after it returns.
    Responder().ExpectForm("TVolumePartsForm", [&offered](ui::TForm& window) {
        auto& parts = dynamic_cast<TVolumePartsForm&>(window);
        for (ui::TVirtualNode* node = parts.AvailableVolumesTree->GetFirst(); node;
             node = parts.AvailableVolumesTree->GetNext(node))
            offered.push_back(parts.AvailableVolumesTree->GetText(node, 0));
        // The volumes stand in numeric order, "9" before "10", where plain text order would turn
        // them round. The node after the first is therefore "10".
        ui::TVirtualNode* ten = parts.AvailableVolumesTree->GetNext(parts.AvailableVolumesTree->GetFirst());
        // Inside the lambda a failed ASSERT leaves only the lambda; the test goes on to the
        // comparisons after the click.
        ASSERT_NE(ten, nullptr);
        parts.AvailableVolumesTree->SetSelected(ten, true);
        parts.AddVolumeBtnClick();
        parts.ApplyBtnClick();
    });
    std::vector<std::pair<std::string, int32_t>> copies;
    // This window is only read and then cancelled. A line without copies leaves the vector empty,
    // so the comparison fails instead of a null list being followed.
    Responder().ExpectForm("TAcqzExpandReceiptForm", [&copies](ui::TForm& window) {
        const TXarReceivedCopies* list = dynamic_cast<TAcqzExpandReceiptForm&>(window).GetLine()->GetReceivedCopies();
        for (int i = 0; list && i < list->GetCount(); ++i)
            copies.emplace_back(list->GetCopy(i).Volume, list->GetCopy(i).Quantity);
    }, ui::mrCancel);
    receipts->ExpandBtnClick();
    Responder().VerifyAndClear();
    // One of the two copies of "9" is in, so "9" is still offered for the other. It is not chosen,
    // and so counts 1 below, while choosing "10" brings both of its copies.
    EXPECT_EQ(offered, (std::vector<std::string>{"9", "10"}));
    // The copy of "9" already in, and the two of "10" to receive now.
    EXPECT_EQ(copies, (std::vector<std::pair<std::string, int32_t>>{{"9", 1}, {"10", 2}}));
    ui::TComponent::Free(receipts);
}

TEST_F(ReceiptWindowProgramServices, InTheCustomerModeExpandOpensTheCustomerLineWindowAndTakesItsLine)
{
    // dora works in the customer database mode: "QR-5720", six over three participants.
    server::testing::TTestServer server;
    // The user goes into the catalogue before the session logs in, since the login needs the
    // account and its customer mode.
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    opac_test::TOPACSession session(server.Port(), "dora", "reasons");
    ASSERT_TRUE(session.IsInitialized());
    InstallProgramServices();
    // The provider refers to the local session and is reset at the end of the test, before that
    // session is destroyed.
    SetCurrentConnectionProvider([&session]() -> IParameterConnection* { return &session.Connection(); });
    // Opened for updating, not viewing as in the other tests, because quantities are entered and
    // saved.
    TAcqzReceiptsRequestForm::OpenByPOId(&session.Connection(), "QR-5720", TAcqzReceiptsRequestForm::kAddUpdate, -1);
    ui::testing::ProcessEvents();
    auto* receipts = dynamic_cast<TAcqzReceiptsForm*>(FindFormByClass("TAcqzReceiptsForm"));
    ASSERT_NE(receipts, nullptr);
    receipts->LineItemTree->SetSelected(receipts->LineItemTree->GetFirst(), true);
    Responder().ExpectForm("TAcqzExpandReceiptQelForm", [](ui::TForm& window) {
        auto& line = dynamic_cast<TAcqzExpandReceiptQelForm&>(window);
        // Two for each of the three participants makes the six ordered.
        for (int row = 0; row < 3; ++row) line.AcceptText(row, TAcqzExpandReceiptQelForm::colReceivedQty, "2");
        // Barcodes typed on their page go with the line, saved from that page.
        line.ReceiptLinePageControl->SetActivePage(line.BarcodesPage);
        // The change handler is called directly after the page is set, standing in for the user's
        // click on the tab.
        line.ReceiptLinePageControlChange();
        line.AcqBarcodesFrame->SetBarcodes("31000100,31000101");
        line.SaveBtnClick();
    });
    receipts->ExpandBtnClick();
    Responder().VerifyAndClear();
    const TXarReceiptLineItemRec& line = receipts->GetReceipt()->GetLineItems().GetItem(0);
    // Three rows of 2 add up to 6, and each row leaves one entry in the received copies, hence the
    // count of 3 below.
    EXPECT_EQ(line.GetQuantityReceived(), 6);
    ASSERT_NE(line.GetReceivedCopies(), nullptr);
    EXPECT_EQ(line.GetReceivedCopies()->GetCount(), 3);
    EXPECT_EQ(line.Barcodes, "31000100,31000101");
    // Saving the line window changes the receipt held by the receipts window, whose own Save
    // button must then be available.
    EXPECT_TRUE(receipts->SaveBtn->GetEnabled());
    ui::TComponent::Free(receipts);
    SetCurrentConnectionProvider(nullptr);
}

}  // namespace
}  // namespace halvex
