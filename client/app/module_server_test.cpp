// The module commands and deletion reasons against the stand-in server: the
// customer profile (dora) is asked for a reason from the server's list, the
// librarian is not, and a guest loses the searches reserved for staff.

#include <gtest/gtest.h>

#include "client/app/program_server_test_support.h"
#include "client/cat/options_dialog.h"
#include "client/connect/access_control_forms.h"
#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/shell/data_modules.h"
#include "client/shell/deletion_reasons.h"
#include "client/opac/opac_module.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using connect_test::TStandInServer;

class ModuleServerTest : public app_test::TProgramServerTest {};

TEST_F(ModuleServerTest, TheCustomerIsAskedForAReasonFromTheServersList)
{
    TStandInServer server;
    ASSERT_NE(LogIn(server.Start(), "dora", "reasons"), nullptr);
    Responder().ExpectForm("TDeletionReasonForm", [](TForm& form) {
        auto& dialog = static_cast<TDeletionReasonForm&>(form);
        EXPECT_EQ(dialog.DeleteReasonCombo->GetItems().ToVector(),
                  (std::vector<std::string>{"01 - Duplicate record", "03 - Damaged", "04 - Withdrawn"}));
        dialog.DeleteReasonCombo->SetItemIndex(1);
        Click(dialog.SaveButton);
    });
    std::string reason;
    EXPECT_TRUE(TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason));
    EXPECT_EQ(reason, "03: Damaged");
}

TEST_F(ModuleServerTest, TheLibrarianDeletesWithoutAReason)
{
    TStandInServer server;
    ASSERT_NE(LogIn(server.Start(), "alice", "secret"), nullptr);
    std::string reason;
    EXPECT_TRUE(TDeletionReasonHandler::AskDeletionReason(dkItem, reason));
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(ModuleServerTest, AGuestLosesTheStaffSearches)
{
    TStandInServer server;
    TConnection* connection = LogIn(server.Start(), "", "");
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->GetGuest());
    auto* module = Create<TOPACModule>(&Application());
    module->OPACActionListUpdate();
    for (const char* name : {"ItemSearchAction", "NameSearchAction", "ISSNSerialsSearchAction"})
        EXPECT_FALSE(module->FindAction(name)->GetEnabled()) << name;
    EXPECT_TRUE(module->FindAction("ISBNSearchAction")->GetEnabled());
    // The guest may read but not change records.
    EXPECT_TRUE(connection->PermissionDenied("recordAccess.insert"));
    TComponent::Free(module);
}

// The clerk meets the server's locks on two of the five choices; a foreign
// server locks nothing.
TEST_F(ModuleServerTest, TheClerkMeetsTheServersLocksOfCatalogingOptions)
{
    auto locks = [] {
        auto* dialog = Create<TOptionsDlg>(&Application());
        dialog->Show();
        std::vector<bool> enabled{dialog->FileSaveValidationCheckBox->GetEnabled(),
                                  dialog->DatabaseSaveValidationCheckBox->GetEnabled(),
                                  dialog->SpecificRulesCheckBox->GetEnabled(),
                                  dialog->EditFixedFieldsDirectlyCheckBox->GetEnabled(),
                                  dialog->UsePatronEditorCheckBox->GetEnabled()};
        TComponent::Free(dialog);
        return enabled;
    };
    {
        TStandInServer server;
        ASSERT_NE(LogIn(server.Start(), "bob", "builder"), nullptr);
        EXPECT_EQ(locks(), (std::vector<bool>{true, false, true, false, true}));
        Handler().FreeConnection(Handler().GetCurrentConnection());
    }
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    ASSERT_NE(LogIn(ztest.GetPort(), "alice", "secret"), nullptr);
    EXPECT_EQ(locks(), std::vector<bool>(5, true));
}

}  // namespace
}  // namespace halvex
