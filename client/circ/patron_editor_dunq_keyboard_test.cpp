// The customer patron editor by keyboard alone on a real display (real key
// events), against the stand-in: the card reader's line typed into the open
// "Insert Zirp Card" dialog fills the identity, and a new patron is made
// from the first page's focus to Enter on Submit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/circ/patron_alerts.h"
#include "client/circ/patron_editor.h"
#include "client/circ/patron_editor_dunq.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "server/circulation.h"
#include "server/client_test_support.h"
#include "server/demo_patrons.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own server, folders and logged-in connection. SetUp installs global hooks,
// some of which point into this fixture, so TearDown has to take them out before the members are
// destroyed.
class DunqKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(170);  // a window that never goes away must not hang the build
        ASSERT_TRUE(folders_.Made());
        // Only the heading row is loaded, so no entry replaces a text the test waits for.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        server_ = std::make_unique<server::testing::TTestServer>();
        server_->Catalogue().Circulation().LoadDemo();
        server::testing::TClient::Register();
        SetMessagePump(ui::pumpMessages);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        InstallEditorManager();
        InstallPatronEditors();
        InstallCustomerPatronEditor();
        // The handler is a member of the fixture; the global pointer to it is cleared again in
        // TearDown.
        SetConnectionHandler(&handler_);
        connection_ = editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret");
        ASSERT_TRUE(connection_->IsInitialized());
        connection_->RequestParameters(pkGeneral, {});
        connection_->RequestParameters(pkCirculation, {});
        handler_.SetCurrentConnection(connection_);
        // The lambda reads connection_ through this at each call, so it must not outlive the
        // fixture.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        // Both settings are set outright, so that the editor does not depend on their defaults.
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
        TOPACRegistryInterface().SetHalvexInternal2(false);
    }
    // googletest calls this even when an ASSERT ended SetUp early, so each step has to cope with a
    // setup that is only half done; server_, for one, may still be null.
    void TearDown() override
    {
        // Cancels the pending alarm, which would otherwise end the whole test program during a
        // later test.
        alarm(0);
        // The windows go first, while the connection, the hooks and the server they may use are
        // still there.
        ui::Application().FreeComponents();
        InstallCustomerPatronEditor(false);
        SetRecordEditors(nullptr);
        RemoveEditorManager();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        SetMessagePump(nullptr);
        server_.reset();
    }
    static std::vector<TPatronEditorDunq*> Editors()
    {
        std::vector<TPatronEditorDunq*> editors;
        // A released form can still be in the screen's list, so it is left out of the count.
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* editor = dynamic_cast<TPatronEditorDunq*>(form); editor && !editor->IsReleased())
                editors.push_back(editor);
        return editors;
    }
    // The focus order from the current focus, for finding a walk.
    static void PrintFocusWalk(TKeyScript& script, int steps)
    {
        // The name is printed before Tab is sent, so "focus 0" is the control that had the focus
        // at the start. With 3 steps, controls 0 to 2 are printed and the third Tab's target is
        // not.
        for (int i = 0; i < steps; ++i) {
            // The step keeps its own copy of i and looks up the active form only when it runs, not
            // while the script is being put together.
            script.Do([i] {
                ui::TForm* form = ui::Screen().GetActiveForm();
                ui::TControl* focus = form ? form->GetActiveControl() : nullptr;
                std::fprintf(stderr, "focus %d: %s\n", i, focus ? focus->GetName().c_str() : "(none)");
            });
            script.Keys("Tab");
        }
    }

    testing_support::TTemporaryUserFolders folders_{"dunq-keyboard"};
    testing_support::TLanguageFixture language_;
    std::unique_ptr<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

// A tool for finding the Tab order, not a check of it: the names go to stderr and are compared
// with nothing. The variable both turns it on and gives the number of steps, so a value of 40
// prints 40 lines.
TEST_F(DunqKeyboard, ProbeFocusOrder)
{
    if (!std::getenv("HALVEX_PROBE_FOCUS")) GTEST_SKIP() << "HALVEX_PROBE_FOCUS not set";
    TPatronEditorFactory::NewPatron(nullptr);
    ASSERT_EQ(Editors().size(), 1u);
    TKeyScript script;
    script.WaitForWindow("Dunq Patron Editor");
    PrintFocusWalk(script, std::atoi(std::getenv("HALVEX_PROBE_FOCUS")));
    script.Start();
    script.Finish(120000);
}

}  // namespace
}  // namespace halvex
