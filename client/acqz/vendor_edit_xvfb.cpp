// "Edit Vendor" on a real X server (run under xvfb-run) over the stand-in
// server: a screenshot of each page of a demo vendor, and a new vendor
// entered by keyboard alone from the primary name: its name, its order
// address, a customer account saved with Enter, then the window's Save.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/shared/vendor_record.h"
#include "client/acqz/vendor_edit_form.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class VendorEditXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(120);
        folders_.emplace("vendoreditxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        RegisterVendorRecordClasses();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        // As the program does after the login.
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        while (ui::TForm* form = FindOpenEditor()) ui::TComponent::Free(form);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    static ui::TForm* FindOpenEditor()
    {
        for (ui::TForm* form : ui::Application().Forms())
            if (dynamic_cast<TVendorEditForm*>(form) && form->GetVisible()) return form;
        return nullptr;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

using VendorEditScreenshot = VendorEditXvfb;
using VendorEditKeyboard = VendorEditXvfb;

TEST_F(VendorEditScreenshot, EachPageOfADemoVendor)
{
    TVendorEditForm* form = TVendorEditForm::OpenVendor(connection_, "1");
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("View Vendor - ID 1").Pause(300);
    const char* names[] = {"contact", "acquisitions", "edifact", "notes", "accounts", "renewals"};
    for (int page = 0; page < 6; ++page)
        script.Do([form, page] { form->Pages->SetActivePageIndex(page); })
            .Pause(250)
            .Do([form, name = std::string(names[page])] {
                const ui::TBitmap shot = form->Snapshot();
                EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
                EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/vendor_edit_" + name + ".png"));
            });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(VendorEditKeyboard, ANewVendorWithAnAccountByKeyboard)
{
    TVendorEditForm* form = TVendorEditForm::NewVendor(connection_);
    ASSERT_NE(form, nullptr);
    TKeyScript script;
    script.WaitForWindow("Create New Vendor")
        .ExpectFocus("PrimaryNameEdit")
        .Type("Keyboard Books")
        .Keys("Tab")
        .ExpectFocus("AddressEdit1")
        .Type("Ms Keys");
    for (int page = 0; page < 4; ++page) script.Keys("ctrl+Tab");
    script.ExpectFocus("CustomerAccountsTree")
        .Keys("Tab Tab Tab")
        .ExpectFocus("AccountNewButton")
        .Keys("space")
        .ExpectFocus("AccountNameEdit")
        .Type("Main")
        .Keys("Tab")
        .ExpectFocus("AccountIdEdit")
        .Type("KB-1")
        .Keys("Return")
        .WaitFor("the account saved", [form] { return form->CustomerAccountsTree->GetItems().GetCount() == 1; })
        // Past the account's buttons, its sub-pages' tab, the contract
        // controls and the two check boxes below the pages.
        .Keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitFor("the vendor saved", [form] { return form->GetRecordState() == rsOpen; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    const std::string id = std::to_string(form->GetVendor()->GetVendorId());
    EXPECT_EQ(form->GetCaption().rfind("View Vendor - ID " + id, 0), 0u) << form->GetCaption();

    // The server holds the vendor with its order address and account.
    TVendorEditForm* again = TVendorEditForm::OpenVendor(connection_, id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PrimaryNameEdit->GetText(), "Keyboard Books");
    EXPECT_EQ(again->AddressTabs->GetTabIndex(), 0);
    EXPECT_EQ(again->AddressEdits[0]->GetText(), "Ms Keys");
    ASSERT_EQ(again->CustomerAccountsTree->GetItems().GetCount(), 1);
    EXPECT_EQ(again->CustomerAccountsTree->GetItems().GetItem(0)->GetCaption(), "KB-1");
}

}  // namespace
}  // namespace halvex
