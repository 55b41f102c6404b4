// Program start gives the order window its vendor link to "Edit Vendor";
// the links not yet plugged in open nothing, and program end takes the
// vendor link back.

#include <gtest/gtest.h>

#include "client/acqz/orders/order_window_links.h"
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

    // Not plugged in yet: nothing opens, nothing is asked.
    GetOrderWindowLinks().ShowAccountManagement(&session.Connection());
    GetOrderWindowLinks().SearchAcquisitions(&session.Connection());
    EXPECT_TRUE(Responder().Messages().empty());

    RemoveProgramServices();
    EXPECT_EQ(typeid(GetOrderWindowLinks()), typeid(TNoOrderWindowLinks));
}

}  // namespace
}  // namespace halvex
