// Program start gives "New Vendor..." its window and lets the vendor links of
// searches and of the item window open "Edit Vendor" on the vendor named;
// program end takes them back.

#include <gtest/gtest.h>

#include <memory>

#include "client/acqz/vendor_edit_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/app/program_services.h"
#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/opac/opac_windows.h"
#include "components/currency_controller.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/shell/window_registry.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

class VendorEditorProgramServices : public ui::testing::TUiTest {
protected:
    static TVendorEditForm* OpenEditor()
    {
        return dynamic_cast<TVendorEditForm*>(FindOpenWindow("TVendorEditForm"));
    }
    static void CloseEditors()
    {
        while (ui::TForm* form = FindOpenWindow("TVendorEditForm")) ui::TComponent::Free(form);
    }
};

TEST_F(VendorEditorProgramServices, TheVendorOpenersReachTheEditor)
{
    server::testing::TTestServer server;
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    ASSERT_TRUE(session.IsInitialized());
    InstallProgramServices();
    // The session is no login of the program's connection handler: the money
    // controls stay off the controller, which would load from that handler.
    InstallSharedCurrencyController(nullptr);
    EXPECT_TRUE(IsWindowRegistered("TVendorEditForm"));

    GetOPACWindows().OpenVendor(&session.Connection(), 1, 0);
    TVendorEditForm* form = OpenEditor();

    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PrimaryNameEdit->GetText(), "Acme Library Supply");
    EXPECT_EQ(form->GetRecordState(), rsOpen);
    CloseEditors();

    GetItemAcquisitionsLookup().OpenVendor(&session.Connection(), "101", 0);
    form = OpenEditor();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->PrimaryNameEdit->GetText(), "Demo Books Ltd");
    CloseEditors();

    TWindowRequest request;
    request.ClassName = "TVendorEditForm";
    request.Connection = &session.Connection();
    form = dynamic_cast<TVendorEditForm*>(OpenModuleWindow(request));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetRecordState(), rsNew);
    CloseEditors();

    RemoveProgramServices();
    EXPECT_FALSE(IsWindowRegistered("TVendorEditForm"));
}

}  // namespace
}  // namespace halvex
