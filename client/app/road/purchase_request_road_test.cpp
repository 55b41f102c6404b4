// The reader suggestion's road on the real programs by keyboard: alice opens
// Acquisitions > Purchase Requests > "Add...", goes with Tab to the title,
// types it, Tab to the quantity, and Alt+S saves it; "Search Purchase
// Requests" and Enter on its Search list it last; from the list's pop-up menu it is approved and
// printed (Print > Selected, Enter on the template and on the Print window: the user's printer is
// a PDF file), and Create Order opens the order request window with it.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;

bool Gone(const std::vector<test_support::TShownWindow>& windows, const std::string& caption)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(caption, 0) == 0) return false;
    return true;
}

TEST(PurchaseRequestRoad, AReaderSuggestionIsAddedFoundApprovedAndOrdered)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/requests.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Purchase Requests");
    RunOpenMenuEntry(road, "Add...");
    ASSERT_TRUE(WaitForFocus(road, "Add Purchase Request", "RequestorBarcodeEdit")) << road.Why() << Shown(road);
    road.Keys("Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Purchase Request", "TitleEdit")) << Shown(road);
    road.Type("Qqzroad Reader Suggestion");
    // Past author, publisher, date, place, ISBN and ISSN.
    road.Keys("Tab Tab Tab Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Purchase Request", "QuantityEdit")) << Shown(road);
    road.Keys("BackSpace");
    road.Type("2");
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitUntil([](const auto& windows) { return Gone(windows, "Add Purchase Request"); }))
        << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        // The demo requests end at 9105 (the table is made on first use).
        return ServerScalar(road, "SELECT count(*) FROM purchase_requests WHERE id > 9105") == 1;
    })) << Shown(road);

    MenuEntry(road, "a", "&Purchase Requests");
    RunOpenMenuEntry(road, "Search Purchase Requests");
    // No filter: Enter (Search) lists every request.
    ASSERT_TRUE(WaitForFocus(road, "Purchase Request Search", "LocationCheckBox")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Purchase Request List", "Qqzroad Reader Suggestion")) << road.Why() << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, "Purchase Request List", "PurchaseRequestTree")) << Shown(road);
    // The new request is the last row; its pop-up menu approves it.
    road.Keys("End");
    road.Keys("Menu");
    RunOpenMenuEntry(road, "Approved");
    ASSERT_TRUE(WaitForFocus(road, "Purchase Request List", "PurchaseRequestTree")) << road.Why() << Shown(road);
    road.Keys("End");
    // Print > Selected: the shipped template, then the Print window; a page in the PDF.
    road.Keys("Menu");
    RunOpenMenuEntry(road, "Print");
    RunOpenMenuEntry(road, "Selected");
    ASSERT_TRUE(WaitForFocus(road, "Choose Template", "TemplateCombo")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<test_support::TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("Qqzroad Reader Suggestion") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    ASSERT_TRUE(WaitForFocus(road, "Purchase Request List", "PurchaseRequestTree")) << road.Why() << Shown(road);
    // Only an approved request becomes an order.
    road.Keys("alt+o");
    ASSERT_TRUE(road.WaitForWindow("Add PO Request")) << road.Why() << Shown(road);
}

// Acquisitions > Purchase Requests > "Import Records To Purchase Request...":
// from the vendor list Tab to "Is New.", Space, Tab on to the file name, the
// demo selection list typed, Enter imports it and Escape answers the
// question about another file; the one new title of the list is requested.
TEST(PurchaseRequestRoad, AVendorsSelectionListIsImported)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Purchase Requests");
    RunOpenMenuEntry(road, "Import Records To Purchase Request...");
    ASSERT_TRUE(WaitForFocus(road, "Import To Purchase Requests", "VendorComboBox")) << road.Why() << Shown(road);
    road.Keys("Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Import To Purchase Requests", "IsNewCheckBox")) << Shown(road);
    road.Keys("space");
    road.Keys("Tab Tab Tab Tab Tab Tab");
    ASSERT_TRUE(WaitForFocus(road, "Import To Purchase Requests", "FileNameEdit")) << Shown(road);
    road.Type(Programs().Source + "/server/demo/selection-list.mrc");
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForWindow("Confirm")) << road.Why() << Shown(road);
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const auto& windows) { return Gone(windows, "Import To Purchase Requests"); }))
        << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitUntil([&](const auto&) {
        return ServerScalar(road, "SELECT count(*) FROM purchase_requests WHERE id > 9105") == 1;
    })) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
