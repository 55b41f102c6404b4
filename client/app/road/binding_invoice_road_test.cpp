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
#include "platform/mail/desktop_mail_test_support.h"
#include "utilities/settings/printer_configuration.h"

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

std::string BiFakeOffice(const std::string& folder)
{
    const std::string bin = folder + "/bin";
    std::filesystem::create_directories(bin);
    const std::string path = bin + "/soffice";
    std::ofstream(path) << "#!/bin/sh\n"
                           "out=; prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; last=$a; done\n"
                           "cp \"$last\" \"" + folder + "/invoice-copy.odt\"\n"
                           "name=$(basename \"$last\" .odt)\n"
                           "printf 'PDF of %s' \"$name\" > \"$out/$name.pdf\"\n";
    ::chmod(path.c_str(), 0755);
    return bin;
}

std::string BiSlurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BindingInvoiceRoad : public ::testing::Test {
protected:
    void TearDown() override { setenv("PATH", path_.c_str(), 1); }

    TRoad road{Programs()};
    const std::string path_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
};

TEST_F(BindingInvoiceRoad, AListsInvoiceIsCorrectedSavedWithTheFundWarningOpenedAgainAndPrinted)
{
    const std::string pdf = road.Folder() + "/invoice.pdf";
    setenv("PATH", (BiFakeOffice(road.Folder()) + ":" + path_).c_str(), 1);
    ASSERT_TRUE(road.StartServer()) << road.Why();
    {
        std::filesystem::create_directories(road.ConfigFolder());
        mail_test::TEnvironment config("HALVEX_CONFIG_DIR", road.ConfigFolder());
        TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    }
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
        return BiSlurp(pdf) == "PDF of binding-invoice";
    })) << road.Why() << Shown(road);
    EXPECT_EQ(BiSlurp(road.Folder() + "/invoice-copy.odt").substr(0, 2), "PK");
}

}  // namespace
}  // namespace halvex::road
