// The customer's receiving road on the real programs by keyboard: dora (the
// customer database mode) opens Acquisitions > Receipts > "Add/Update...",
// types "QR-5720" (six copies over three participants, nothing in) and
// Enter; Enter on its line opens "Line Item Receipt Information - Qel" with
// a row per participant. "Distribute" with 6 has the server give each its
// two; Save, then Alt+S on "Receipts" saves the receipt: three rows of two
// copies are then on the server. With the library's own word-processor
// receipt in dora's data folder, a row asked to print through it comes out
// of a private CUPS queue, filled by the real soffice, as a slip per copy.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/real_print_support.h"
#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_text_document.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

// Acquisitions > Receipts > "Add/Update..." on the order, past the vendor's alert.
void OpenCustomerReceipt(TRoad& road, const std::string& number, const std::string& title)
{
    MenuEntry(road, "a", "&Receipts");
    RunOpenMenuEntry(road, "&Add/Update...");
    ASSERT_TRUE(WaitForFocus(road, "Add/Update Receipts Request", "POIdEdit")) << road.Why() << Shown(road);
    road.Type(number);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && (w.Caption.rfind("Receipts", 0) == 0 || w.Caption.rfind("Messages", 0) == 0)) return true;
        return false;
    })) << road.Why() << Shown(road);
    if (auto active = road.ActiveWindow(); active && active->Caption.rfind("Messages", 0) == 0) road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Receipts", title)) << Shown(road);
}

// "Distribute" with a line quantity; the server's rows in, `received` in all.
void DistributeLine(TRoad& road, const std::string& quantity, const std::string& received)
{
    FocusControl(road, "DistributeBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Line Quantity", "LineQuantityEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type(quantity);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Line Item Receipt Information", 0) == 0)
                for (const std::string& text : w.TextsOf("ReceivedLabel"))
                    if (text == received) return true;
        return false;
    })) << road.Why() << Shown(road);
}

// Save in the line window, then Alt+S on "Receipts" and Enter on its report.
void SaveCustomerReceipt(TRoad& road)
{
    FocusControl(road, "SaveBtn");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);

    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The receipts have been updated.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind("Receipts", 0) == 0) return false;
        return true;
    })) << Shown(road);
}

TEST(CustomerReceiptRoad, DoraReceivesALineForThreeParticipantsWithTheServersDistribution)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    STEP(OpenCustomerReceipt(road, "QR-5720", "Three Participants Reader"));

    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Line Item Receipt Information", "ReceivedTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Line Item Receipt Information", "County Library")) << Shown(road);
    // The server's rows: two for each participant, six received.
    STEP(DistributeLine(road, "6", "6"));
    STEP(SaveCustomerReceipt(road));

    EXPECT_EQ(ServerScalar(road, "SELECT sum(quantity) FROM receipt_copies WHERE order_id = 5720 AND line = 1"), 6);
    EXPECT_EQ(ServerScalar(road, "SELECT count(*) FROM receipt_copies WHERE order_id = 5720 AND line = 1 AND quantity = 2"),
              3);
}

// "QR-5721", a set over the same three: Enter on its line opens
// "Volume/Parts"; both volumes (Shift+Down), the add button, "Apply and
// Distribute" with 4 has the server give Main and the Branch two of each;
// Save in the line window and Alt+S save the receipt.
TEST(CustomerReceiptRoad, DoraReceivesTwoVolumesOfASetThroughVolumeParts)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);
    STEP(OpenCustomerReceipt(road, "QR-5721", "The Island Chronicles"));

    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Volume/Parts", "AvailableVolumesTree")) << road.Why() << Shown(road);
    road.Keys("shift+Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Volume/Parts", "AddVolumeBtn")) << road.Why() << Shown(road);
    road.Keys("space");
    STEP(FocusControl(road, "ApplyDistributeBtn"));
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Line Quantity", "LineQuantityEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type("4");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Line Item Receipt Information", "ReceivedTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind("Line Item Receipt Information", 0) == 0)
                for (const std::string& text : w.TextsOf("ReceivedLabel"))
                    if (text == "8") return true;
        return false;
    })) << road.Why() << Shown(road);
    STEP(SaveCustomerReceipt(road));

    EXPECT_EQ(ServerScalar(road, "SELECT sum(quantity) FROM receipt_copies WHERE order_id = 5721 AND line = 1"), 8);
    EXPECT_EQ(ServerScalar(road, "SELECT count(DISTINCT volume) FROM receipt_copies WHERE order_id = 5721 AND line = 1 "
                                 "AND quantity > 0"),
              2);
}

class CustomerReceiptPrintRoad : public RealPrintRoad {
protected:
    TRoad road{Programs()};
};

TEST_F(CustomerReceiptPrintRoad, ARowPrintedThroughTheLibrarysWordProcessorReceiptComesOutOfTheQueue)
{
    // The library's own barcode receipt, made from the shipped slip and kept
    // where the program reads a site's templates.
    const std::string data = road.Folder() + "/home/.local/share/halvex";
    std::filesystem::create_directories(data);
    TOdfTextDocument slip;
    ASSERT_TRUE(slip.OpenParts(std::string(HALVEX_SOURCE_DIR) + "/data/receiptQel.odt")) << slip.Error();
    ASSERT_TRUE(slip.SaveAs(data + "/receiptQelBarcode.odt")) << slip.Error();

    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);
    STEP(OpenCustomerReceipt(road, "QR-5720", "Three Participants Reader"));
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Line Item Receipt Information", "ReceivedTree")) << road.Why() << Shown(road);
    STEP(DistributeLine(road, "6", "6"));

    // The first row: "Print Receipt", the barcode receipt (the list's last), Apply.
    STEP(FocusControl(road, "ReceivedTree"));
    road.Keys("Home");
    STEP(FocusControl(road, "PrintCheckBox"));
    road.Keys("space");
    ASSERT_TRUE(ActiveControlShows(road, "PrintCheckBox", "[x]")) << Shown(road);
    STEP(FocusControl(road, "PrintFileCombo"));
    road.Keys("End");
    ASSERT_TRUE(ActiveControlShows(road, "PrintFileCombo", "receiptQelBarcode.odt")) << Shown(road);
    STEP(FocusControl(road, "ApplyBtn"));
    road.Keys("space");
    STEP(SaveCustomerReceipt(road));
    EXPECT_GE(ServerScalar(road, "SELECT count(*) FROM receipt_copies WHERE order_id = 5720 AND print_file = "
                                 "'receiptQelBarcode.odt'"),
              1);

    // One slip, for the one row asked, through soffice and lp: no Print window.
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Why() << Shown(road) << road.ClientLog();
    const std::vector<std::string> page = cups.JobText(0);
    for (const char* line : {"Title: Three Participants Reader", "ISSN/ISBN: 9780000057201", "Participant: 10000",
                             "Type: Monograph", "Order: 5720", "*5720*"})
        EXPECT_EQ(LinesWith(page, line).size(), 1u) << line << "\n" << Joined(page);
    EXPECT_EQ(cups.Jobs().size(), 1u);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
