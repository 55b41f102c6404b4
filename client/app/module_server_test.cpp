// The module commands and deletion reasons against the stand-in server: the
// customer profile (dora) is asked for a reason from the server's list, the
// librarian is not, and a guest loses the searches reserved for staff.

#include <gtest/gtest.h>

#include "client/app/program_server_test_support.h"
#include "client/cat/cat_modules.h"
#include "client/cat/import/xml_import_form.h"
#include "client/acqz/acqz_modules.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/import/edi_marc_import_form.h"
#include "client/cat/import/oclc_import_form.h"
#include "client/cat/options_dialog.h"
#include "client/connect/access_control_forms.h"
#include "client/connect/connect.h"
#include "client/connect/connect_test_support.h"
#include "client/connect/login_forms.h"
#include "client/shell/data_modules.h"
#include "client/shell/deletion_reasons.h"
#include "client/opac/opac_module.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/validation_diagnostic_formatter.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/message_lookup.h"
#include "utilities/testing/yaz_ztest.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using connect_test::TStandInServer;

// Adds nothing to the program fixture; it gives these tests a suite name of their own.
class ModuleServerTest : public app_test::TProgramServerTest {};

// Follows a reason from the server's list through the dialog to the text handed back to the
// caller.
TEST_F(ModuleServerTest, TheCustomerIsAskedForAReasonFromTheServersList)
{
    TStandInServer server;
    ASSERT_NE(LogIn(server.Start(), "dora", "reasons"), nullptr);
    // The answer is prepared before the question is asked, because AskDeletionReason returns only
    // once the dialog has been dealt with.
    Responder().ExpectForm("TDeletionReasonForm", [](TForm& form) {
        auto& dialog = static_cast<TDeletionReasonForm&>(form);
        EXPECT_EQ(dialog.DeleteReasonCombo->GetItems().ToVector(),
                  (std::vector<std::string>{"01 - Duplicate record", "03 - Damaged", "04 - Withdrawn"}));
        // Index 1 is the second entry. The list shows it as "03 - Damaged", while the reason comes
        // back with a colon, as "03: Damaged".
        dialog.DeleteReasonCombo->SetItemIndex(1);
        Click(dialog.SaveButton);
    });
    std::string reason;
    EXPECT_TRUE(TDeletionReasonHandler::AskDeletionReason(dkBibRecord, reason));
    EXPECT_EQ(reason, "03: Damaged");
}

// True with an empty reason means that the deletion may go ahead and nothing was asked. No form is
// expected here, and the message list is checked to be empty as well.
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
    // An empty user name and password make the guest login, which is confirmed below before the
    // searches are looked at.
    TConnection* connection = LogIn(server.Start(), "", "");
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(connection->GetGuest());
    auto* module = Create<TOPACModule>(&Application());
    // The test runs the update itself, so that the enabling read below is worked out for the guest
    // connection.
    module->OPACActionListUpdate();
    for (const char* name : {"ItemSearchAction", "NameSearchAction", "ISSNSerialsSearchAction"})
        EXPECT_FALSE(module->FindAction(name)->GetEnabled()) << name;
    // The counterpart to the three above: it shows that the update tells the searches apart and
    // does not just switch off the whole list.
    EXPECT_TRUE(module->FindAction("ISBNSearchAction")->GetEnabled());
    // The guest may read but not change records.
    EXPECT_TRUE(connection->PermissionDenied("recordAccess.insert"));
    TComponent::Free(module);
}

// The clerk meets the server's locks on two of the five choices; a foreign
// server locks nothing.
TEST_F(ModuleServerTest, TheClerkMeetsTheServersLocksOfCatalogingOptions)
{
    // Each call makes a dialog of its own, so the result belongs to the connection current at that
    // moment. The states are copied out before the dialog is freed, in the order of the check
    // boxes listed here.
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
        // The two false values stand second and fourth: validation on saving to the database and
        // direct editing of fixed fields.
        EXPECT_EQ(locks(), (std::vector<bool>{true, false, true, false, true}));
        // The connection is freed while its server is still running, since the server goes at the
        // end of this block; the next login then starts without it.
        Handler().FreeConnection(Handler().GetCurrentConnection());
    }
    if (test_support::TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    test_support::TYazZtest ztest;
    ASSERT_TRUE(ztest.Start());
    ASSERT_NE(LogIn(ztest.GetPort(), "alice", "secret"), nullptr);
    EXPECT_EQ(locks(), std::vector<bool>(5, true));
}

// Each use of "Import XML Records..." opens a window of its own on the
// current connection, and the server's validation findings read in words.
TEST_F(ModuleServerTest, ImportXMLRecordsOpensANewWindowOnTheConnectionEachTime)
{
    TStandInServer server;
    TConnection* connection = LogIn(server.Start(), "alice", "secret");
    ASSERT_NE(connection, nullptr);
    auto* module = Create<TCatModule>(&Application());
    // The enabling is refreshed by hand after the login and confirmed before the action is
    // executed.
    module->ImportXMLRecordsActionUpdate();
    ASSERT_TRUE(module->ImportXMLRecordsAction->GetEnabled());
    module->ImportXMLRecordsAction->Execute();
    module->ImportXMLRecordsAction->Execute();
    // The windows are gathered first and freed in a later loop, so the screen's list of forms is
    // not changed while it is being walked.
    std::vector<TXMLImportForm*> windows;
    for (TForm* form : Screen().GetForms())
        if (auto* window = dynamic_cast<TXMLImportForm*>(form); window && window->GetVisible()) windows.push_back(window);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_NE(windows[0]->GetName(), windows[1]->GetName());
    for (TXMLImportForm* window : windows) {
        EXPECT_EQ(window->GetConnection(), connection);
        TComponent::Free(window);
    }
    TComponent::Free(module);
    // This part needs no server: the finding is built by hand, and its added text, the tag 245,
    // must appear after the message.
    const auto finding = MakePartial<TXarDiagRec>(kValidationErrorSet, 290000, "245");
    EXPECT_EQ(FormatDiagnostic(*finding), "Error: Record missing required tag:  245");
}

// Command 354 shows the one "Import Records" window; the acquisitions
// action opens "Import MARC Orders/Requests" modally on the connection, with
// the institution's active vendors after the empty entry.
TEST_F(ModuleServerTest, TheImportWindowsAreReachedFromTheirCommands)
{
    TStandInServer server;
    TConnection* connection = LogIn(server.Start(), "alice", "secret");
    ASSERT_NE(connection, nullptr);
    TMenuItem command(&Application());
    // The handler is given nothing but the menu item, so the tag is what tells it which command to
    // run.
    command.SetTag(cmImportRecords);
    HandleCatalogingCommand(&command);
    TOCLCImportForm* window = TOCLCImportForm::GetInstance();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVisible());
    // A second use must come back to the same instance, unlike the XML import, which makes a new
    // window each time.
    HandleCatalogingCommand(&command);
    EXPECT_EQ(TOCLCImportForm::GetInstance(), window);
    TComponent::Free(window);

    auto* module = Create<TAcqModule>(&Application());
    std::vector<std::string> vendors;
    // Both this and the vendor list are filled while the dialog is open, so the checks after
    // Execute need not touch a form that may be gone.
    TConnection* shown = nullptr;
    Responder().ExpectForm("TEDIMARCImportForm", [&](TForm& form) {
        auto& dialog = static_cast<TEDIMARCImportForm&>(form);
        shown = dialog.GetConnection();
        vendors = dialog.VendorComboBox->GetItems().ToVector();
        Click(dialog.CancelButton);
    });
    module->AcqActionListUpdate();
    module->FindAction("ImportEDIMARCRecordsAction")->Execute();
    Responder().VerifyAndClear();
    EXPECT_EQ(shown, connection);
    // Two entries are the least that shows a vendor beside the empty one. Being an assertion, it
    // also stops the test before the first element of an empty list is read.
    ASSERT_GE(vendors.size(), 2u);
    EXPECT_EQ(vendors[0], "");
    TComponent::Free(module);
}

}  // namespace
}  // namespace halvex
