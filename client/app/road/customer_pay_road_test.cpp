// The customer pay road on the real programs by keyboard, as dora (the
// customer database mode): Vouchers > "New..." for the shipper Harbour
// Freight Forwarding opens "Select Invoices for Payment - Qel"; its alert
// note is shown, the euro invoices chosen and INV-7530 put on a draft
// voucher that is saved. "Update..." opens it again: it goes through ready
// and approved to paid with its total in US dollars, is saved, and its
// voucher letter printed from the ODF templates through a stand-in soffice
// into the user's PDF printer. "View..." shows the paid voucher's shipment
// lines in "Voucher Invoice Information".

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/voucher_steps.h"
#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_test_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;


class CustomerPayRoad : public ::testing::Test {
protected:
    TRoad road{Programs()};
    // soffice stood in for on the client's PATH while the test runs.
    wordproc_testing::TFakePrograms fakes{road.Folder()};
};

TEST_F(CustomerPayRoad, AShipperIsPaidTheVoucherApprovedInDollarsItsLetterPrintedAndItsLinesViewed)
{
    const std::string pdf = road.Folder() + "/letter.pdf";
    fakes.Office();
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    STEP(PayTheShippersVoucherUpToItsLetter(road));
    road.Keys("alt+y");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return std::filesystem::exists(pdf); }))
        << road.Why() << Shown(road);
    ASSERT_TRUE(std::filesystem::exists(fakes.Log() + "/converted.odt"));
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CustomerCaptionShown(windows, "Select Invoices for Payment");
    })) << Shown(road);

    // "View...": the paid voucher's shipment lines.
    MainMenuEntry(road, "a", "&Vouchers");
    RunOpenMenuEntry(road, "&View...");
    ASSERT_TRUE(WaitForFocus(road, "View Voucher Request", "VoucherIDEdit")) << road.Why() << Shown(road);
    road.Type("V-8536");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Display Voucher", "INV-7530")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "InvoiceTree")) << Shown(road);
    road.Keys("Down");
    road.Keys("alt+i");
    ASSERT_TRUE(road.WaitForShown("V-8536Invoice:INV-7530", "SHP-7530-A")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CustomerCaptionShown(windows, "V-8536Invoice");
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
