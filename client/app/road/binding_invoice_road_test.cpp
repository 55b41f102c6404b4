// A binding invoice on the real programs by keyboard, as dora (the customer
// profile): Qel > Binding Invoice > Add for Riverside Bindery's list with a
// bound copy, the copy's line corrected by 5.00, the invoice saved with the
// fund warning confirmed; then Update opens it again from its first page
// and Print sends it through the invoice template to the printer.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/app/road/road_support.h"
#include "platform/wordproc/odf_test_support.h"

namespace halvex::road {
namespace {

using test_support::TRoad;
using test_support::TShownWindow;

const std::string kInvoiceRequest = "Add Binding Invoice Request";
const std::string kInvoiceUpdate = "Update Binding Invoice Request";
const std::string kInvoice = "Binding Invoice - ";
const std::string kInvoiceLine = "Edit Binding Invoice Line - ";

// The invoice id, then Riverside Bindery below the first binder.
::testing::AssertionResult BiAskFor(TRoad& road, const std::string& caption, const std::string& invoiceId)
{
    if (!WaitForFocus(road, caption, "InvoiceIdEdit")) return ::testing::AssertionFailure() << "no request window";
    road.Type(invoiceId);
    road.Keys("Tab");
    if (!WaitForFocus(road, caption, "BinderCombo")) return ::testing::AssertionFailure() << "no binder";
    road.Keys("Down");
    if (!road.WaitForShown(caption, "Riverside Bindery")) return ::testing::AssertionFailure() << "no Riverside";
    return ::testing::AssertionSuccess();
}

class BindingInvoiceRoad : public ::testing::Test {
protected:
    TRoad road{Programs()};
    // soffice stood in for on the client's PATH while the test runs.
    wordproc_testing::TFakePrograms fakes{road.Folder()};
};

TEST_F(BindingInvoiceRoad, AListsInvoiceIsCorrectedSavedWithTheFundWarningOpenedAgainAndPrinted)
{
    const std::string pdf = road.Folder() + "/invoice.pdf";
    fakes.Office();
    ASSERT_TRUE(road.StartServer()) << road.Why();
    PrintToFile(road, pdf);
    ASSERT_TRUE(road.StartClient()) << road.Why();
    ASSERT_TRUE(LogInAs(road, "dora", "reasons")) << road.Why() << "\n" << Shown(road);

    QelSubmenuEntry(road, "Binding Invoice", "Add");
    ASSERT_TRUE(BiAskFor(road, kInvoiceRequest, "RB-2026-90")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, kInvoiceRequest, "ListNumberEdit")) << Shown(road);
    road.Type("BL-2026-0004");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kInvoice, "LineTree")) << road.Why() << Shown(road);
    road.Keys("Down");
    ASSERT_TRUE(TabUntilFocus(road, "EditButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown(kInvoiceLine)) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "CorrectionChargeEdit")) << Shown(road);
    road.Type("5.00");
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kInvoice, "EditButton")) << road.Why() << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "SaveButton")) << Shown(road);
    road.Keys("space");
    // 5.00 goes beyond the list's binding fund: Yes sends it again confirmed.
    ASSERT_TRUE(WaitForFocus(road, "Messages", "CloseBtn")) << road.Why() << Shown(road);
    road.Keys("Tab");
    ASSERT_TRUE(WaitForFocus(road, "Messages", "YesBtn")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitForShown("Information", "Invoice was added successfully - RB-2026-90")) << Shown(road);
    road.Keys("Return");
    EXPECT_EQ(ServerScalar(road, "SELECT COUNT(*) FROM binding_invoices WHERE invoice_id = ?", "RB-2026-90"), 1);
    EXPECT_EQ(ServerScalar(road, "SELECT l.correction FROM binding_invoice_lines l JOIN binding_invoices i"
                                 " ON i.id = l.invoice WHERE i.invoice_id = ?", "RB-2026-90"),
              500);
    EXPECT_EQ(ServerScalar(road, "SELECT status FROM binding_lists WHERE list_id = ?", "BL-2026-0004"), 5);

    QelSubmenuEntry(road, "Binding Invoice", "Update");
    ASSERT_TRUE(BiAskFor(road, kInvoiceUpdate, "RB-2026-90")) << road.Why() << Shown(road);
    road.Keys("Return");
    ASSERT_TRUE(WaitForFocus(road, kInvoice, "LineTree")) << road.Why() << Shown(road);
    ASSERT_TRUE(road.WaitForShown(kInvoice, "RB-2026-90")) << Shown(road);
    ASSERT_TRUE(TabUntilFocus(road, "PrintButton")) << Shown(road);
    road.Keys("space");
    ASSERT_TRUE(road.WaitUntil([&](const std::vector<TShownWindow>&) {
        return wordproc_testing::Slurp(pdf) == "PDF of binding-invoice";
    })) << road.Why() << Shown(road);
    EXPECT_EQ(wordproc_testing::Slurp(fakes.Log() + "/converted.odt").substr(0, 2), "PK");
}

}  // namespace
}  // namespace halvex::road
