// Program start gives the customer database mode its own payment windows:
// the order window's link opens the customer pay list on the order's
// voucher, and the voucher windows hand an update, a shipment invoice and
// the letter to the customer's windows instead of saying "This command is
// not available.". Over the real connection to the stand-in as dora.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/payments/payment_records.h"
#include "client/acqz/shipments/customer_pay_list_form.h"
#include "client/acqz/shipments/voucher_invoice_form.h"
#include "client/acqz/vouchers/voucher_forms.h"
#include "client/app/program_server_test_support.h"
#include "client/connect/connect_test_support.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/shell/window_registry.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

class CustomerPayProgramServices : public app_test::TProgramServerTest {
protected:
    void SetUp() override
    {
        app_test::TProgramServerTest::SetUp();
        connection_ = LogIn(server_.Start(), "dora", "reasons");
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        for (const char* name : {"TAcqzPossiblePayQelForm", "TAcqzVoucherForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        ui::testing::ProcessEvents();
        app_test::TProgramServerTest::TearDown();
    }
    static TAcqzPossiblePayQelForm* PayList()
    {
        return dynamic_cast<TAcqzPossiblePayQelForm*>(FindOpenWindow("TAcqzPossiblePayQelForm"));
    }
    // The pay list's vendor alert comes in the Messages window.
    static void DropMessages()
    {
        ui::testing::ProcessEvents();
        if (ui::TForm* messages = FindOpenWindow("TMsgDispForm")) ui::TComponent::Free(messages);
    }
    // An opened voucher's pay list closes once the server has its cancel.
    static bool ClosesAfterItsCancel(TAcqzPossiblePayQelForm* list)
    {
        list->Close();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (PayList() && std::chrono::steady_clock::now() < until) ui::testing::ProcessEvents();
        return PayList() == nullptr;
    }

    connect_test::TStandInServer server_;
    TConnection* connection_ = nullptr;
};

TEST_F(CustomerPayProgramServices, TheOrderWindowOpensThePayListOnItsOrdersVoucher)
{
    // As the order window finds it: the vouchers paying order 5703.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), kVouchersDatabase,
                                                        1, 5092, "5703");
    search->GetSearchRequest().SetString(5, kVoucherSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kVoucherSyntax);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    const auto* voucher = dynamic_cast<const TXarRecAcqzVoucher*>(search->FindRecord(1));
    ASSERT_NE(voucher, nullptr);

    GetOrderWindowLinks().OpenCustomerPayList(connection_, *voucher);
    DropMessages();
    TAcqzPossiblePayQelForm* list = PayList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetMode(), kPayListOpened);
    EXPECT_EQ(list->VoucherEdit->GetText(), "V-8530");
    ASSERT_EQ(list->PaymentTree->GetItems().GetCount(), 1);
    EXPECT_EQ(list->PaymentTree->GetItems()[0].rfind("INV-7534\t", 0), 0u);
    // The pay list has a copy: the search's voucher is as it was.
    EXPECT_EQ(voucher->GetPaymentRecord()->GetVoucherId(), "V-8530");
    EXPECT_TRUE(ClosesAfterItsCancel(list));
}

TEST_F(CustomerPayProgramServices, TheVoucherWindowsHandOverToTheCustomersWindows)
{
    // "Update..." on a voucher of invoices: the customer pay list takes it.
    TVoucherRequestForm::RequestVoucherById(connection_, "V-8530", kVoucherUpdateMode);
    DropMessages();
    TAcqzPossiblePayQelForm* list = PayList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->VoucherEdit->GetText(), "V-8530");
    EXPECT_TRUE(ClosesAfterItsCancel(list));

    // A shipment invoice of a viewed voucher opens in "Voucher Invoice
    // Information".
    TVoucherRequestForm::RequestVoucherById(connection_, "V-8532", kVoucherViewMode);
    ui::testing::ProcessEvents();
    auto* shown = dynamic_cast<TAcqzVoucherForm*>(FindOpenWindow("TAcqzVoucherForm"));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->InvoiceTree->GetRootNodeCount(), 1);
    shown->InvoiceTree->SetFocusedNode(shown->InvoiceTree->GetRoot(0));
    Responder().ExpectForm("TAcqzQelVoucherInvoiceForm", [](ui::TForm& form) {
        auto& view = dynamic_cast<TAcqzQelVoucherInvoiceForm&>(form);
        EXPECT_EQ(view.GetCaption(), "V-8532Invoice:INV-7535");
        EXPECT_EQ(view.OrderGridText(0, 1), "SHP-7535-A");
        form.SetModalResult(ui::mrCancel);
    });
    shown->ExpandInvoiceBtnClick();
    Responder().VerifyAndClear();

    // Print: the customer's voucher letter, from the templates through soffice.
    testing_support::TTemporaryUserFolders folders{"customerpayapp"};
    wordproc_testing::TFakePrograms fakes(folders.Root());
    fakes.Office();
    fakes.Lp();
    shown->PrintVoucher();
    EXPECT_TRUE(Responder().Messages().empty());
    std::string content;
    for (const wordproc_testing::TZipEntry& entry : wordproc_testing::ReadZip(fakes.Log() + "/converted.odt"))
        if (entry.Name == "content.xml") content = entry.Data;
    ASSERT_FALSE(content.empty());
    EXPECT_NE(content.find("V-8532"), std::string::npos);
    EXPECT_NE(content.find("Harbour Freight Forwarding"), std::string::npos);
    EXPECT_NE(content.find("Invoice ID      INV-7535      Dated"), std::string::npos);
    EXPECT_TRUE(fs::exists(fakes.Log() + "/printed"));
}

}  // namespace
}  // namespace halvex
