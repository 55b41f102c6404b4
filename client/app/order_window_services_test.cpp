// Program start gives the order window its links to "Edit Vendor" and
// "Account Management" (the links not yet plugged in open nothing) and the record view's "Add
// to Purchase Order" the open order windows, with "Select PO" among them;
// program end takes both back.

#include <gtest/gtest.h>

#include "client/acqz/accounts/acct_sum_form.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_window.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/protocol/records/marc_rec.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/app/program_services.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/shell/window_registry.h"
#include "components/currency_controller.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

class OrderWindowProgramServices : public ui::testing::TUiTest {};

// An open order window as far as other windows see it.
class TOpenOrderWindow : public ui::TForm, public IPurchaseOrderWindow {
public:
    TOpenOrderWindow(ui::TComponent* owner, std::string number) : ui::TForm(owner), number_(std::move(number)) {}
    std::string GetOrderNumber() const override { return number_; }
    void AddRecord(const TMARCRec* record) override { Added.push_back(record); }
    std::vector<const TMARCRec*> Added;

private:
    std::string number_;
};

TEST_F(OrderWindowProgramServices, TheVendorLinkOpensTheEditor)
{
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    ASSERT_TRUE(session.IsInitialized());
    InstallProgramServices();
    InstallSharedCurrencyController(nullptr);

    GetOrderWindowLinks().OpenVendor(&session.Connection(), "101");
    auto* form = dynamic_cast<TVendorEditForm*>(FindOpenWindow("TVendorEditForm"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PrimaryNameEdit->GetText(), "Demo Books Ltd");
    while (ui::TForm* open = FindOpenWindow("TVendorEditForm")) ui::TComponent::Free(open);

    // Account Management opens once, however often it is asked for.
    GetOrderWindowLinks().ShowAccountManagement(&session.Connection());
    GetOrderWindowLinks().ShowAccountManagement(&session.Connection());
    int management = 0;
    for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
        if (dynamic_cast<TAcqzAcctSumForm*>(ui::Application().GetComponent(i))) ++management;
    EXPECT_EQ(management, 1);
    while (ui::TForm* open = FindOpenWindow("TAcqzAcctSumForm")) ui::TComponent::Free(open);

    // Not plugged in yet: nothing opens, nothing is asked.
    GetOrderWindowLinks().SearchAcquisitions(&session.Connection());
    EXPECT_TRUE(Responder().Messages().empty());

    RemoveProgramServices();
    EXPECT_EQ(typeid(GetOrderWindowLinks()), typeid(TNoOrderWindowLinks));
}

TEST_F(OrderWindowProgramServices, AddToPurchaseOrderReachesTheChosenOrderWindow)
{
    InstallProgramServices();
    auto* first = new TOpenOrderWindow(&ui::Application(), "AB/100");
    auto* second = new TOpenOrderWindow(&ui::Application(), "100");
    first->Show();
    second->Show();
    const std::shared_ptr<IRecordViewModuleService> service = GetRecordViewModuleService();
    EXPECT_EQ(service->OpenPurchaseOrders(), (std::vector<std::string>{"AB/100", "100"}));
    Responder().ExpectForm("TSelectPOForm", [](ui::TForm& form) {
        auto& select = static_cast<TSelectPOForm&>(form);
        EXPECT_EQ(select.POListBox->GetItems().ToVector(), (std::vector<std::string>{"AB/100", "100"}));
        select.POListBox->SetItemIndex(1);
        select.OKButton->Click();
    });
    const int chosen = service->SelectPurchaseOrder(service->OpenPurchaseOrders());
    EXPECT_EQ(chosen, 1);
    TMARCRec record;
    service->AddToPurchaseOrder(chosen, nullptr, record);
    EXPECT_TRUE(first->Added.empty());
    ASSERT_EQ(second->Added.size(), 1u);
    EXPECT_EQ(second->Added[0], &record);
    ui::TComponent::Free(first);
    ui::TComponent::Free(second);

    RemoveProgramServices();
    EXPECT_TRUE(GetRecordViewModuleService()->OpenPurchaseOrders().empty());
}

}  // namespace
}  // namespace halvex
