// Packing a box on the real programs by keyboard as dora: Qel > Box > Add
// opens "Add/Update Box - QEL" on its participant list; Down to the Main
// Library, Tab past its address and the box type to the barcode edit,
// three scans each ended by Enter; Tab to Insert Items, Space, Down to the
// other waiting title, Space, Enter: five copies. Both print boxes ticked
// with Space, Save: the packing list and the address label are saved as
// CSV files a spreadsheet reads. Qel > Box > Update, the box id and Enter:
// the box opens again for update with its two titles. Up to "Add To
// Shipment" and Save: the box goes into a new shipment; Down, Tab to Add and
// Space take an available box too; Space on the shipper, on "Ship" and on
// "Invoice shipment upon saving", and Save ship both boxes through the
// shipper and ask for the shipment's invoice, which is then entered.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kAddBox = "Add/Update Box - QEL";

std::string BoxFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Shows(TRoad& road, const std::string& control, const std::string& text)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind(kAddBox, 0) == 0)
                for (const std::string& row : w.TextsOf(control))
                    if (row.find(text) != std::string::npos) return true;
        return false;
    });
}

// Tab until the control has the focus (the radio groups and page tabs between take one stop each).
bool TabTo(TRoad& road, const std::string& caption, const std::string& control, int stops = 8,
           const char* key = "Tab")
{
    for (int i = 0; i < stops; ++i) {
        road.Keys(key);
        if (road.WaitUntil(
                [&](const std::vector<TShownWindow>& windows) {
                    for (const auto& w : windows)
                        if (w.Active && w.Caption.rfind(caption, 0) == 0) return w.Focus == control;
                    return false;
                },
                1500))
            return true;
    }
    return false;
}

void SaveAs(TRoad& road, const std::string& path)
{
    ASSERT_TRUE(road.WaitForWindow("Save Records")) << road.Why() << Shown(road);
    road.Type(path);
    road.Keys("Return");
    // Written and closed before the next step: keys sent while the list is
    // written reach its progress window and press its Abort.
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) { return !BoxFileText(path).empty(); }))
        << road.Why() << Shown(road);
}

// The shipment's invoice, asked for on saving it: the invoice id and Enter
// (shipper and shipment are fixed); the total typed; Insert takes two more
// of the shipper's uninvoiced shipments (Shift+Down, Enter); the total is
// spread by pieces; Save meets the fund warning, Tab to Yes and Space.
void InvoiceTheShipment(TRoad& road)
{
    ASSERT_TRUE(WaitForFocus(road, "Add Shipment Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-7547");
    road.Keys("Return");
    const std::string invoice = "Add Shipment Invoice - ";
    ASSERT_TRUE(WaitForFocus(road, invoice, "InvoiceTotalCurrencyEdit")) << road.Why() << Shown(road);
    road.Type("700");
    ASSERT_TRUE(TabTo(road, invoice, "InsertButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Available Shipments for Shipper - Harbour Freight Forwarding",
                             "InvoiceSearchRecordTree"))
        << road.Why() << Shown(road);
    road.Keys("shift+Down Return");
    // Two pieces of the new shipment, one each of 2026/2 and 2025/41: 700.00 by four.
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind(invoice, 0) == 0) {
                int costs = 0;
                for (const std::string& row : w.TextsOf("InvoiceRecordTree"))
                    costs += (row.find("2026/3 ") == 0 && row.find("350.00") != std::string::npos) ||
                             (row.find("2026/2 ") == 0 && row.find("175.00") != std::string::npos) ||
                             (row.find("2025/41 ") == 0 && row.find("175.00") != std::string::npos);
                return costs == 3;
            }
        return false;
    })) << Shown(road);
    ASSERT_TRUE(TabTo(road, invoice, "SaveButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Messages", "CloseBtn")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Messages", "YesBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForWindow("Information")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*) FROM shipment_invoices WHERE invoice_id = ?", "INV-7547") == 1;
    })) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT total FROM shipment_invoices WHERE invoice_id = ?", "INV-7547"), 70000);
    EXPECT_EQ(ServerScalar(road, "SELECT SUM(l.amount) FROM shipment_invoice_lines l JOIN shipment_invoices i"
                                 " ON i.id = l.invoice WHERE i.invoice_id = ?", "INV-7547"), 70000);
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM shipment_invoice_lines l JOIN shipment_invoices i"
                                 " ON i.id = l.invoice WHERE i.invoice_id = ?", "INV-7547"), 3);
}

TEST(BoxPackingRoad, ABoxPackedByScansAndATitleSavedWithItsFilesAndOpenedForUpdate)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    STEP(QelSubmenuEntry(road, "Box", "Add"));
    ASSERT_TRUE(WaitForFocus(road, kAddBox, "ParticipantCombo")) << road.Why() << Shown(road);
    // Main Library, after Branch, County and East.
    road.Keys("Down Down Down Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kAddBox, "AddressCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kAddBox, "BoxTypeCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kAddBox, "BarcodeEdit")) << Shown(road);
    for (const char* barcode : {"39100000000651", "39100000000652", "39100000000653"}) {
        road.Type(barcode);
        road.Keys("Return");
        ASSERT_TRUE(Shows(road, "BoxesTree", "Talvi, tunturi")) << Shown(road);
    }
    ASSERT_TRUE(Shows(road, "BoxIDDataLabel", "B10000-0001")) << Shown(road);
    ASSERT_TRUE(TabTo(road, kAddBox, "InsertItemsBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Insert Box Title - Main Library", "InsertBoxTitleTree")) << road.Why() << Shown(road);
    road.Keys("Down space");
    road.Keys("Return");
    ASSERT_TRUE(Shows(road, "BoxesTree", "Saaristo")) << Shown(road);
    ASSERT_TRUE(WaitForFocus(road, kAddBox, "InsertItemsBtn")) << Shown(road);
    ASSERT_TRUE(TabTo(road, kAddBox, "PrintAddressLabelCheckBox")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabTo(road, kAddBox, "PrintPackingListCheckBox")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabTo(road, kAddBox, "SaveBtn")) << Shown(road);
    road.Keys("space");
    const std::string packing = road.Folder() + "/packing.csv";
    const std::string label = road.Folder() + "/label.csv";
    STEP(SaveAs(road, packing));
    STEP(SaveAs(road, label));
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return BoxFileText(label).find("B10000-0001") != std::string::npos;
    })) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT pieces FROM shipping_boxes WHERE box_id = ?", "B10000-0001"), 5);
    const std::string list = BoxFileText(packing);
    EXPECT_NE(list.find("Talvi tunturi,,,2026000651,Monograph,fin,Finland,Otava Helsinki FI,"), std::string::npos) << list;
    EXPECT_NE(list.find("Total number of pieces:,5\r\n"), std::string::npos) << list;
    EXPECT_EQ(BoxFileText(label), "Main Library\r\n\"Main Library, Kirjastokatu 1, 00100 Halvex\"\r\nB10000-0001\r\n")
        << "the label's address is quoted";

    STEP(QelSubmenuEntry(road, "Box", "Update"));
    ASSERT_TRUE(WaitForFocus(road, "View/Update Box Request", "IDEdit")) << road.Why() << Shown(road);
    road.Type("B10000-0001");
    road.Keys("Return");
    ASSERT_TRUE(Shows(road, "BoxesTree", "Talvi, tunturi")) << road.Why() << Shown(road);
    EXPECT_TRUE(Shows(road, "BoxesTree", "Saaristo")) << Shown(road);

    // On from the box to its shipment.
    // Back from the barcode edit, round past the window's last buttons.
    ASSERT_TRUE(TabTo(road, kAddBox, "ExitRadioBtn", 12, "shift+Tab")) << Shown(road);
    road.Keys("Up Up");
    ASSERT_TRUE(WaitForFocus(road, kAddBox, "AddToShipmentRadioBtn")) << Shown(road);
    ASSERT_TRUE(TabTo(road, kAddBox, "SaveBtn")) << Shown(road);
    road.Keys("space");
    const std::string shipment = "Add/Update Box Shipment";
    ASSERT_TRUE(WaitForFocus(road, shipment, "AvailableListBox")) << road.Why() << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(TabTo(road, shipment, "AddBoxInShipmentBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.rfind(shipment, 0) == 0) return w.TextsOf("AssignedListBox").size() == 2;
        return false;
    })) << Shown(road);
    ASSERT_TRUE(TabTo(road, shipment, "ShipperListBox")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabTo(road, shipment, "ShipCheckBox")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabTo(road, shipment, "InvoiceOnSaveCheckBox")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(TabTo(road, shipment, "SaveBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForWindow("Information")) << road.Why() << Shown(road);
    road.Keys("Return");
    STEP(InvoiceTheShipment(road));
    // Its shipment: shipped through vendor 5 with the other box, both shipped.
    const std::string ofItsShipment = " FROM shipping_boxes b JOIN shipments s ON s.id = b.shipment"
                                      " WHERE s.id = (SELECT shipment FROM shipping_boxes WHERE box_id = ?)";
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT COUNT(*)" + ofItsShipment + " AND s.status = 1 AND b.receipt_status = 2",
                            "B10000-0001") == 2;
    })) << road.Why() << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT MIN(p.vendor) FROM shipment_shippers p WHERE p.shipment ="
                                 " (SELECT shipment FROM shipping_boxes WHERE box_id = ?)", "B10000-0001"), 5);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
