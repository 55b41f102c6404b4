// The distribution window on a real X server (run under xvfb-run) over the
// stand-in's groups of the profile "groups" (user gail): a screenshot with
// two groups chosen; by keyboard alone from the list it opens on, Down in
// the unselected groups, Tab to ">" and Space, Tab into the grid, Right to
// "Ordered", a quantity typed and Enter, Tab on to "&Save" and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/orders/line/distribution_form.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/halvex_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Holds the window, ready in add mode, with a logged-in connection to a test server. Both test
// names below are aliases of it, which lets a run be filtered to the screenshot or the keyboard
// test alone.
class DistributionXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A script that never closes the modal window would block for good. After 180 seconds
        // SIGALRM ends the process instead; TearDown cancels it with alarm(0).
        alarm(180);
        folders_.emplace("distribution-xvfb");
        RegisterPurchaseOrderRecordClass();
        // The handler is made known before the login, which goes through it and yields the
        // connection used from here on.
        SetConnectionHandler(&handler_);
        server_.emplace();
        server_->Catalogue().SetUser({"gail", server::test_passwords::kGail, false, "groups"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "gail", "groups");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // Only these two acquisitions parameters are asked for; 10055 holds the distribution
        // groups.
        connection_->RequestParameters(pkAcquisitions, {10054, 10055});
        line_ = TXarAcqzPODetail::CreateEmpty();
        line_->Quantity = 1;
        window_ = ui::Create<TDistributionForm>(&ui::Application());
        window_->SetConnection(connection_);
        window_->Setup(line_.get(), 0);
    }
    // Undoes SetUp from the window outwards: the window uses the connection, the connection needs
    // the server, and the temporary folders go last.
    void TearDown() override
    {
        if (window_) ui::TComponent::Free(window_);
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Not owned here: it is given back through the handler in TearDown.
    TConnection* connection_ = nullptr;
    std::unique_ptr<TXarAcqzPODetail> line_;
    TDistributionForm* window_ = nullptr;
};

using DistributionScreenshot = DistributionXvfb;
using DistributionKeyboard = DistributionXvfb;

// Chooses all groups through the handler before the window is shown, so the picture has a filled
// grid. Show does not block, and Finish sees the script through.
TEST_F(DistributionScreenshot, TwoGroupsChosen)
{
    window_->SelectAllButtonClick();
    window_->Show();
    TDistributionForm* window = window_;
    TKeyScript script;
    script.WaitForWindow("Add Distribution Groups").Pause(300).Do([window] {
        // Taken inside the script, after the window has appeared and a short pause has given it
        // time to paint. The drawn check catches a blank picture, which would save without
        // complaint.
        const ui::TBitmap shot = window->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/distribution_groups.png"));
    });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

// Walks the tab order and the grid's editor with keys only. Each WaitFor holds the script until
// the window has caught up, since keys reach it asynchronously.
TEST_F(DistributionKeyboard, AGroupChosenItsFirstLibrarysCopiesTypedAndSaved)
{
    TDistributionForm* window = window_;
    TKeyScript script;
    // Down and then Up end on the first group wherever the list's cursor began. Five Tabs pass the
    // four stops between ">" and the grid, and three Rights lead from column 0 to column 3,
    // "Ordered". The total is 5 while the editor is still open, so copies count as they are typed.
    // The first Return only ends the edit; Save needs the Tab and the second Return.
    script.WaitForWindow("Add Distribution Groups")
        .ExpectFocus("UnselectedList")
        .Keys("Down")
        .WaitFor("a group picked", [window] { return window->UnselectedList->GetSelCount() == 1; })
        .Keys("Up")
        .WaitFor("the first group picked", [window] { return window->UnselectedList->GetSelected(0); })
        .Keys("Tab")
        .ExpectFocus("SelectButton")
        .Keys("space")
        .WaitFor("the group chosen", [window] { return window->SelectedList->GetItems().GetCount() == 1; })
        .Keys("Tab Tab Tab Tab Tab")
        .ExpectFocus("SelectLibraryGrid")
        .Keys("Right Right Right")
        .WaitFor("the Ordered column", [window] { return window->SelectLibraryGrid->GetCol() == 3; })
        .Type("4")
        .WaitFor("the copies taken", [window] { return window->GetTotalOrdered() == 5; })
        .Keys("Return")
        .WaitFor("the edit ended", [window] { return !window->SelectLibraryGrid->GetEditorMode(); })
        .ExpectFocus("SelectLibraryGrid")
        .Keys("Tab")
        .ExpectFocus("SaveButton")
        .Keys("Return");
    // Started before ShowModal, which does not return until the script has pressed Save.
    script.Start();
    EXPECT_EQ(window->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // Four copies typed for the first library plus the second library's default of one.
    EXPECT_EQ(line_->Quantity, 5);
    ASSERT_NE(line_->GetGroupDistribution(), nullptr);
    EXPECT_EQ(line_->GetGroupDistribution()->GetGroup(0).Quantity, 4);
    EXPECT_EQ(line_->DistributionGroupCount, 1);
}

}  // namespace
}  // namespace halvex
