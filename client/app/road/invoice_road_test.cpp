// The invoice road on the real programs by keyboard: alice opens
// Acquisitions > Invoices > "Add...", types a new invoice's number, the
// vendor and a demo order's id, and Enter opens the invoice window with the
// order's line; Enter on its default button adds the invoice. Invoices >
// "Update..." and the number open it again for update; Tab to
// "Print" and Space reach "Choose Template", where Down and Enter pick an
// invoice template, and OK in the Print window prints the invoice into the
// user's PDF; Escape closes the window, which releases the invoice
// first. Invoices > "Delete..." deletes it after the two questions.
// A second road opens the line of a three-part order from the invoice
// window by keys ("Invoice Line Item"), invoices one copy less of the first
// part in place, applies, posts and saves; the server keeps four copies.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

bool CaptionShown(const std::vector<TShownWindow>& windows, const std::string& start)
{
    for (const auto& w : windows)
        if (w.Caption.rfind(start, 0) == 0) return true;
    return false;
}

TEST(InvoiceRoad, AnInvoiceIsAddedForAnOrderOpenedAgainToUpdateAndReachesChooseTemplate)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/invoice.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    // Two invoice templates in the user's data folder, copies of the shipped one.
    const std::string data = road.Folder() + "/home/.local/share/halvex";
    std::filesystem::create_directories(data);
    for (const char* name : {"branchinvoiceprint.utf", "maininvoiceprint.utf"})
        std::filesystem::copy_file(Programs().Source + "/data/invoiceprint.utf", data + "/" + name);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Invoices");
    RunOpenMenuEntry(road, "&Add...");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-7204");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "VendorCombo")) << Shown(road);
    road.Type("Demo Books Ltd");
    // Past the location (alice may choose among them).
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "LocationCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "POIdEdit")) << Shown(road);
    road.Type("5001");
    road.Keys("Return");
    // The invoice window, the order's line in its list.
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "InvoiceEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Add Invoice Request", "AB/100-1")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The invoice was added successfully. INV-7204")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CaptionShown(windows, "Add Invoice Request");
    })) << Shown(road);

    MainMenuEntry(road, "a", "&Invoices");
    RunOpenMenuEntry(road, "&Update...");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-7204");
    // By the number alone: the vendor "None".
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "VendorCombo")) << Shown(road);
    road.Type("None");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "LocationCombo")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Update Invoice", "AB/100-1")) << road.Why() << Shown(road);

    // Tab to "Print", Space: "Choose Template"; Down and Enter pick one.
    TabUntilFocus(road, "PrintButton");
    ASSERT_EQ(road.ActiveWindow() ? road.ActiveWindow()->Focus : "", "PrintButton") << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Choose Template", "TemplateCombo")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("Return");
    // The Print window, then the invoice as the server keeps it, as a letter
    // in the user's PDF.
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    std::string text;
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, text) &&
               text.find("INV-7204") != std::string::npos;
    })) << road.Why() << Shown(road) << text;
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice", "PrintButton")) << Shown(road);

    // Escape closes the window and releases the invoice.
    road.Keys("Escape");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CaptionShown(windows, "Update Invoice");
    })) << Shown(road);

    // Invoices > "Delete...": the number, the vendor "None", Enter; the
    // window's default button deletes after Yes, and No to the receipts.
    MainMenuEntry(road, "a", "&Invoices");
    RunOpenMenuEntry(road, "&Delete...");
    ASSERT_TRUE(WaitForFocus(road, "Delete Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-7204");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Delete Invoice Request", "VendorCombo")) << Shown(road);
    road.Type("None");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Delete Invoice Request", "LocationCombo")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Delete Invoice", "AB/100-1")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "ARE YOU SURE?")) << road.Why() << Shown(road);
    road.Keys("alt+y");
    ASSERT_TRUE(road.WaitForShown("", "Delete corresponding Receipt?")) << road.Why() << Shown(road);
    road.Keys("alt+n");
    ASSERT_TRUE(road.WaitForShown("", "The invoice was deleted successfully. INV-7204")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CaptionShown(windows, "Delete Invoice");
    })) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

TEST(InvoiceRoad, AVolumeLineIsEditedInTheInvoiceLineWindowByKeysAndSaved)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.StartServer()) << road.Why();
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);

    MenuEntry(road, "a", "&Invoices");
    RunOpenMenuEntry(road, "&Add...");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-7461");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "VendorCombo")) << Shown(road);
    road.Type("Harbour Lane Books");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "LocationCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "POIdEdit")) << Shown(road);
    road.Type("5461");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "InvoiceEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Add Invoice Request", "AB/IN-5461-1")) << road.Why() << Shown(road);

    // Tab by Tab to the lines; Space opens the focused line.
    STEP(FocusControl(road, "LineItemTree"));
    road.Keys("space");
    // A volume line opens on its parts: v. 1 to v. 3, 2, 1 and 2 to invoice.
    ASSERT_TRUE(WaitForFocus(road, "Invoice Line Item", "VolumeTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Invoice Line Item", "v. 3")) << road.Why() << Shown(road);
    road.Keys("Right Right Right");
    road.Keys("F2");
    road.Keys("ctrl+a");
    road.Type("1");
    road.Keys("Return");
    road.Keys("alt+a");
    // Out of the tree to Line Information, where the applied quantity shows; Post.
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Invoice Line Item", "ApplyBtn")) << road.Why() << Shown(road);
    road.Keys("ctrl+Tab");
    ASSERT_TRUE(WaitForFocus(road, "Invoice Line Item", "PriceEdit")) << road.Why() << Shown(road);
    road.Keys("alt+p");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CaptionShown(windows, "Invoice Line Item");
    })) << road.Why() << Shown(road);

    // Back in the invoice window: Enter adds the invoice.
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "LineItemTree")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The invoice was added successfully. INV-7461")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return !CaptionShown(windows, "Add Invoice Request");
    })) << Shown(road);

    // The server keeps the line with one copy less of the first part.
    int64_t quantity = -1;
    ASSERT_TRUE(ServerQuery(
        road,
        "SELECT l.quantity FROM invoice_lines l JOIN invoices i ON i.id = l.invoice_id "
        "WHERE i.number = ? AND l.order_id = 5461 AND l.line_number = 1",
        BindText("INV-7461"), [&](sqlite3_stmt* row) { quantity = sqlite3_column_int64(row, 0); }));
    EXPECT_EQ(quantity, 4);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
