// An acquisitions librarian's day on the real programs by keyboard, checked
// in the stand-in's database after each step: alice opens a demo order with
// Orders > "Update...", prices its line in "Order Line Editor" with the
// point as she types money anywhere ("12.50" in a euro layout is twelve
// fifty), saves the line and the order; the fund is encumbered to the cent,
// and the order opened again shows the line's one copy and its price.
// The whole day on an order of two lines (one copy, two copies) of a paper
// vendor: priced and saved, opened again with its quantities, sent as a
// single order and printed (the letter read back from the user's PDF), the
// first line received by Express Receive, a claim added for the rest and
// its letter printed (the order's number and only the line still to come), the
// received line invoiced with an invoice fee typed as "5.00", the invoice
// approved, and a voucher paying it printed; fund 2 Books' encumbrance and
// expenditure after each step to the cent.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "utilities/testing/process.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kNumber = "AB/PF-5301";
const std::string kTitle = "The Old Man and the Sea";

// No window's caption starts with `caption`.
bool Gone(TRoad& road, const std::string& caption)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.rfind(caption, 0) == 0) return false;
        return true;
    });
}

// The row of the active window's control that holds `text` ("" when none).
std::string RowHolding(const std::vector<TShownWindow>& windows, const std::string& control, const std::string& text)
{
    for (const auto& w : windows)
        if (w.Active)
            for (const std::string& row : w.TextsOf(control))
                if (row.find(text) != std::string::npos) return row;
    return "";
}

// The hundredths the order encumbers, over all its accounts.
long long Encumbered(TRoad& road, const std::string& number)
{
    return ServerScalar(road,
                        "SELECT COALESCE(SUM(e.amount), 0) FROM order_encumbrances e JOIN orders o ON o.id = e.order_id"
                        " WHERE o.number = ?",
                        number);
}

// The encumbrance of all accounts, hundredths.
long long AllEncumbrance(TRoad& road) { return ServerScalar(road, "SELECT SUM(encumbrance) FROM accounts"); }

// Orders > "Update..." with the number, Enter: the order window showing `shown`.
void UpdateOrder(TRoad& road, const std::string& number, const std::string& shown = kTitle)
{
    MainMenuEntry(road, "a", "&Orders");
    if (::testing::Test::HasFatalFailure()) return;
    RunOpenMenuEntry(road, "&Update...");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(WaitForFocus(road, "Update PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type(number);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Update Order", shown)) << road.Why() << Shown(road);
}

// The day's order, its vendor and fund.
const std::string kDayNumber = "AB/DY-5302";
const std::string kDayVendor = "Meadow Day Books";
const std::string kFirstTitle = "Dune";
const std::string kSecondTitle = "Collected Poems";
constexpr int kBooks = 2;

// Fund 2 Books' encumbrance and expenditure, hundredths.
struct TFund {
    long long Encumbrance = -1;
    long long Expenditure = -1;
    bool operator==(const TFund&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TFund& fund)
{
    return out << "{encumbrance " << fund.Encumbrance << ", expenditure " << fund.Expenditure << "}";
}

TFund Books(TRoad& road)
{
    TFund fund;
    ServerQuery(
        road, "SELECT encumbrance, expenditure FROM accounts WHERE id = ?",
        [](sqlite3_stmt* statement) { sqlite3_bind_int64(statement, 1, kBooks); },
        [&](sqlite3_stmt* statement) {
            fund.Encumbrance = sqlite3_column_int64(statement, 0);
            fund.Expenditure = sqlite3_column_int64(statement, 1);
        });
    return fund;
}

TFund Moved(const TFund& from, long long encumbrance, long long expenditure)
{
    return {from.Encumbrance + encumbrance, from.Expenditure + expenditure};
}

// The line of the order window's list that holds `title` shows `part`.
bool LineShows(TRoad& road, const std::string& title, const std::string& part)
{
    return road.WaitUntil([&](const std::vector<TShownWindow>& windows) {
        return RowHolding(windows, "LineItemsTree", title).find(part) != std::string::npos;
    });
}

// In the order window: Space on the list's row `row` (0 the first) opens
// "Order Line Editor"; its unit price typed, Alt+S saves the line.
void PriceLine(TRoad& road, int row, const std::string& price, const std::string& title)
{
    FocusControl(road, "LineItemsTree");
    if (::testing::Test::HasFatalFailure()) return;
    road.Keys("Home");
    for (int i = 0; i < row; ++i) road.Keys("Down");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "UnitPriceEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Order Line Editor", title)) << Shown(road);
    road.Keys("ctrl+a");
    road.Type(price);
    road.Keys("alt+s");
    ASSERT_TRUE(Gone(road, "Order Line Editor")) << Shown(road);
}

// The text of the user's PDF once it holds `text`.
std::string PrintedHolding(TRoad& road, const std::string& pdftotext, const std::string& pdf, const std::string& text,
                           std::vector<std::string>& lines)
{
    std::string printed;
    road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return std::filesystem::exists(pdf) && test_support::PdfTextLines(pdftotext, pdf, lines, printed) &&
               printed.find(text) != std::string::npos;
    });
    return printed;
}

// The first printed line that holds `text` ("" when none).
std::string LineHolding(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return line;
    return "";
}

TEST(AcquisitionsDayRoad, AnOrderLinePricedWithAPointIsEncumberedToTheCentAndReadsBackItsCopy)
{
    TRoad road(Programs());
    ASSERT_TRUE(road.Start()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const long long before = AllEncumbrance(road);
    ASSERT_EQ(Encumbered(road, kNumber), 0);  // its line is priced 0

    // The line's "Unit Price:" takes "12.50" typed with the point.
    STEP(UpdateOrder(road, kNumber));
    STEP(FocusControl(road, "LineItemsTree"));
    road.Keys("Home");
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Order Line Editor", "UnitPriceEdit")) << road.Why() << Shown(road);
    road.Keys("ctrl+a");
    road.Type("12.50");
    road.Keys("alt+s");
    ASSERT_TRUE(Gone(road, "Order Line Editor")) << Shown(road);
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowHolding(windows, "LineItemsTree", kTitle).find("12,50") != std::string::npos;
    })) << Shown(road);

    // The order saved: its fund is encumbered with 12.50 exactly.
    STEP(SaveOrderCompletingTheHeader(road, "Update Order"));
    ASSERT_TRUE(road.WaitForShown("", "Purchase order saved: " + kNumber)) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Gone(road, "Update Order")) << Shown(road);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
    EXPECT_EQ(Encumbered(road, kNumber), 1250);
    EXPECT_EQ(AllEncumbrance(road), before + 1250);

    // Opened again: one copy at 12.50, as it was saved (Price, Qty., Total).
    STEP(UpdateOrder(road, kNumber));
    EXPECT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        return RowHolding(windows, "LineItemsTree", kTitle).find("| 12,50 € | 1 | 12,50 € |") != std::string::npos;
    })) << Shown(road);
}

TEST(AcquisitionsDayRoad, AnOrderIsSentReceivedClaimedInvoicedApprovedAndPaidWithTheFundRightToTheCent)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    TRoad road(Programs());
    const std::string pdf = road.Folder() + "/day.pdf";
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogIn(road)) << road.Why() << "\n" << Shown(road);
    const TFund start = Books(road);
    ASSERT_GE(start.Encumbrance, 0);
    ASSERT_EQ(Encumbered(road, kDayNumber), 0);  // its lines are priced 0

    // Priced: 12.50 for the one copy, 8.00 each for the two; saved.
    STEP(UpdateOrder(road, kDayNumber, kFirstTitle));
    STEP(PriceLine(road, 0, "12.50", kFirstTitle));
    ASSERT_TRUE(LineShows(road, kFirstTitle, "12,50")) << Shown(road);
    STEP(PriceLine(road, 1, "8.00", kSecondTitle));
    ASSERT_TRUE(LineShows(road, kSecondTitle, "16,00")) << Shown(road);
    STEP(SaveOrderCompletingTheHeader(road, "Update Order"));
    ASSERT_TRUE(road.WaitForShown("", "Purchase order saved: " + kDayNumber)) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Gone(road, "Update Order")) << Shown(road);
    EXPECT_EQ(Encumbered(road, kDayNumber), 2850);
    EXPECT_EQ(Books(road), Moved(start, 2850, 0));

    // Opened again: one copy and two, as saved; closed unchanged.
    STEP(UpdateOrder(road, kDayNumber, kFirstTitle));
    EXPECT_TRUE(LineShows(road, kFirstTitle, "| 12,50 € | 1 | 12,50 € |")) << Shown(road);
    EXPECT_TRUE(LineShows(road, kSecondTitle, "| 8,00 € | 2 | 16,00 € |")) << Shown(road);
    road.Keys("alt+c");
    ASSERT_TRUE(Gone(road, "Update Order")) << Shown(road);
    const TFund ordered = Books(road);
    EXPECT_EQ(ordered, Moved(start, 2850, 0));

    // Sent as a single order: the paper vendor's letter is printed.
    STEP(MainMenuEntry(road, "a", "&Orders"));
    STEP(RunOpenMenuEntry(road, "&Send Orders..."));
    ASSERT_TRUE(road.WaitForShown("Send Orders", "All Outstanding")) << road.Why() << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(road.WaitForShown("Send Orders", "(x) Single Order")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Send Orders", "PONumberEdit")) << Shown(road);
    road.Type(kDayNumber);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    std::vector<std::string> lines;
    const std::string letter = PrintedHolding(road, pdftotext, pdf, kSecondTitle, lines);
    ASSERT_NE(letter.find(kDayNumber), std::string::npos) << letter;
    // Each line with its copies and price, and the sum of both.
    EXPECT_NE(LineHolding(lines, kFirstTitle).find("1        12,50 €         12,50 €"), std::string::npos) << letter;
    EXPECT_NE(LineHolding(lines, kSecondTitle).find(" 2 "), std::string::npos) << letter;
    EXPECT_NE(LineHolding(lines, kSecondTitle).find("16,00 €"), std::string::npos) << letter;
    EXPECT_NE(LineHolding(lines, "Order Total:").find("28,50 €"), std::string::npos) << letter;
    ASSERT_TRUE(road.WaitForShown("Send Orders Summary", "All orders have been sent.")) << road.Why() << Shown(road);
    STEP(FocusControl(road, "OkBtn"));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "All successfully transmitted orders set to 'ordered'.")) << road.Why()
                                                                                                 << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Gone(road, "Send Orders Summary")) << Shown(road);
    EXPECT_EQ(ServerScalar(road, "SELECT states FROM orders WHERE id = 5302"), 0);
    EXPECT_EQ(Books(road), ordered);

    // The first line received whole by Express Receive; the fund stays.
    STEP(MainMenuEntry(road, "a", "&Receipts"));
    STEP(RunOpenMenuEntry(road, "&Add/Update..."));
    ASSERT_TRUE(WaitForFocus(road, "Add/Update Receipts Request", "POIdEdit")) << road.Why() << Shown(road);
    road.Type("DY-5302");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Receipts", kFirstTitle)) << Shown(road);
    road.Keys("Home");
    ASSERT_TRUE(TabUntilFocus(road, "ExpressBtn", "shift+Tab")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Receipts", "LineItemTree")) << road.Why() << Shown(road);
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The receipts have been updated.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Gone(road, "Receipts")) << Shown(road);
    const std::string received =
        "SELECT COALESCE(SUM(quantity), 0) FROM receipt_copies WHERE order_id = 5302 AND line = ";
    EXPECT_EQ(ServerScalar(road, received + "1"), 1);
    EXPECT_EQ(ServerScalar(road, received + "2"), 0);
    EXPECT_EQ(Books(road), ordered);

    // The two copies still to come are claimed from the sent order's Claims.
    STEP(MainMenuEntry(road, "a", "&Orders"));
    STEP(RunOpenMenuEntry(road, "&Update..."));
    ASSERT_TRUE(WaitForFocus(road, "Update PO Request", "OrderNumberEdit")) << road.Why() << Shown(road);
    road.Type(kDayNumber);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "Do you want to continue?")) << road.Why() << Shown(road);
    road.Keys("alt+y");
    // Sent: the limited update, in the window that views the order.
    ASSERT_TRUE(road.WaitForShown("View Order", kSecondTitle)) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "ClaimsBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active && w.Caption.find("Claims") != std::string::npos) return true;
        return false;
    })) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "NewClaimBtn")) << Shown(road);
    road.Keys("space");
    const std::string claims = "SELECT count(*) FROM grs1_records WHERE database = ? AND order_id = 5302";
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, claims, "DEFAULT-ACLAIM") == 1;
    })) << Shown(road);
    // Its letter, printed: the order by its number and only the line still
    // to come, with its two copies.
    ASSERT_TRUE(TabUntilFocus(road, "TransmitBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    const std::string claimLetter = PrintedHolding(road, pdftotext, pdf, "have not reached us", lines);
    EXPECT_NE(LineHolding(lines, kSecondTitle).find("PO: " + kDayNumber + ","), std::string::npos) << claimLetter;
    EXPECT_NE(claimLetter.find("Line: 2"), std::string::npos) << claimLetter;
    EXPECT_NE(LineHolding(lines, kSecondTitle).find(" 2"), std::string::npos) << claimLetter;
    EXPECT_EQ(claimLetter.find(kFirstTitle), std::string::npos) << claimLetter;
    EXPECT_EQ(claimLetter.find("PO: 5302"), std::string::npos) << claimLetter;
    ASSERT_TRUE(road.WaitForShown("", "Did it print OK?")) << road.Why() << Shown(road);
    road.Keys("alt+y");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return ServerScalar(road, "SELECT status FROM grs1_records WHERE database = ? AND order_id = 5302",
                            "DEFAULT-ACLAIM") == 3;
    })) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "CloseBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Caption.find("Claims") != std::string::npos) return false;
        return true;
    })) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "CancelBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(Gone(road, "View Order")) << Shown(road);
    EXPECT_EQ(Books(road), ordered);

    // The received line invoiced with a fee typed "5.00": its 12.50 leaves
    // the encumbrance, and the invoice's 17.50 is spent.
    STEP(MainMenuEntry(road, "a", "&Invoices"));
    STEP(RunOpenMenuEntry(road, "&Add..."));
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-5302");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "VendorCombo")) << Shown(road);
    road.Type(kDayVendor);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "LocationCombo")) << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "POIdEdit")) << Shown(road);
    road.Type("5302");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "InvoiceEdit")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown("Add Invoice Request", "DY-5302-1")) << road.Why() << Shown(road);
    // The order's line not received comes with its two copies: it leaves
    // the invoice.
    ASSERT_TRUE(road.WaitForShown("Add Invoice Request", "DY-5302-2")) << road.Why() << Shown(road);
    STEP(FocusControl(road, "LineItemTree"));
    road.Keys("Home");
    road.Keys("Down");
    STEP(FocusControl(road, "OrderDeleteBtn"));
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Warning", "The line item will be deleted. Are you sure?")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Shows("DY-5302-2")) return false;
        return true;
    })) << Shown(road);
    STEP(FocusControl(road, "InvFeesBtn"));
    road.Keys("space");
    ASSERT_TRUE(TabUntilFocus(road, "InsertButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(WaitForFocus(road, "Invoice Fee", "FeeTypeCombo")) << road.Why() << Shown(road);
    road.Keys("Down");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Invoice Fee", "AmountEdit")) << Shown(road);
    road.Type("5.00");
    road.Keys("Return");
    ASSERT_TRUE(TabUntilFocus(road, "SaveButton")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Add Invoice Request", "InvFeesBtn")) << road.Why() << Shown(road);
    EXPECT_TRUE(ActiveControlShows(road, "InvoiceFeeAmountLabel", "5,00")) << Shown(road);
    EXPECT_TRUE(ActiveControlShows(road, "TotalAmountLabel", "17,50")) << Shown(road);
    STEP(FocusControl(road, "OKBtn"));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The invoice was added successfully. INV-5302")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Gone(road, "Add Invoice Request")) << Shown(road);
    const TFund invoiced = Books(road);
    EXPECT_EQ(invoiced, Moved(ordered, -1250, 1750));

    // Approved for payment; the fund stays.
    STEP(MainMenuEntry(road, "a", "&Invoices"));
    STEP(RunOpenMenuEntry(road, "&Update..."));
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "InvoiceIDEdit")) << road.Why() << Shown(road);
    road.Type("INV-5302");
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "VendorCombo")) << Shown(road);
    road.Type(kDayVendor);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Update Invoice Request", "LocationCombo")) << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Update Invoice", "DY-5302-1")) << road.Why() << Shown(road);
    STEP(FocusControl(road, "StatusValueCombo"));
    // The closed list's keys: "Approved" (a space would open it), then Down
    // past it to "Approved for Payment".
    road.Type("Approved");
    ASSERT_TRUE(road.WaitUntil([](const std::vector<TShownWindow>& windows) {
        for (const auto& w : windows)
            if (w.Active)
                for (const std::string& shown : w.TextsOf("StatusValueCombo", "combo"))
                    if (shown.rfind("Approved", 0) == 0) return true;
        return false;
    })) << Shown(road);
    ASSERT_TRUE(PressUntil(road, "Down", 4, [](const std::vector<TShownWindow>& windows) {
        return ComboIn(windows, "StatusValueCombo", "Approved for Payment");
    })) << Shown(road);
    // The status goes to the invoice's line, which the save stores.
    EXPECT_TRUE(ActiveControlShows(road, "LineItemTree", "Approved for Payment")) << Shown(road);
    STEP(FocusControl(road, "OKBtn"));
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("", "The invoice was saved successfully. INV-5302")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(Gone(road, "Update Invoice")) << Shown(road);
    EXPECT_EQ(Books(road), invoiced);

    // Paid by a voucher on the line's fund, printed; the invoice booked the
    // expenditure, so the fund stays.
    STEP(MainMenuEntry(road, "a", "&Invoices"));
    STEP(RunOpenMenuEntry(road, "&Pay..."));
    ASSERT_TRUE(WaitForFocus(road, "Create Voucher Request", "VendorCombo")) << road.Why() << Shown(road);
    road.Type(kDayVendor);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, "Select Invoices for Payment", "VoucherEdit")) << road.Why() << Shown(road);
    road.Type("V-5302");
    ASSERT_TRUE(TabUntilFocus(road, "PaymentSAPCombo")) << Shown(road);
    // Into the list of the vendor's one invoice: Pay All.
    road.Keys("Tab");
    road.Keys("alt+a");
    ASSERT_TRUE(ActiveControlShows(road, "PaymentLabel", "17,50 €")) << road.Why() << Shown(road);
    road.Keys("alt+s");
    ASSERT_TRUE(road.WaitForShown("", "The voucher was added successfully.")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(road.WaitForShown("Print", "Number of copies:")) << road.Why() << Shown(road);
    road.Keys("Return");
    const std::string voucher = PrintedHolding(road, pdftotext, pdf, "V-5302", lines);
    ASSERT_NE(voucher.find("V-5302"), std::string::npos) << voucher;
    EXPECT_NE(voucher.find("INV-5302"), std::string::npos) << voucher;
    const std::string paid =
        "SELECT COALESCE(SUM(p.amount), 0) FROM voucher_payments p JOIN vouchers v ON v.id = p.voucher_id"
        " WHERE v.voucher = ?";
    EXPECT_EQ(ServerScalar(road, paid, "V-5302"), 1750);
    EXPECT_EQ(ServerScalar(road, paid + " AND p.account != 2", "V-5302"), 0);
    EXPECT_EQ(Books(road), invoiced);
    EXPECT_TRUE(road.ErrorWindows().empty()) << Shown(road);
}

}  // namespace
}  // namespace halvex::road
