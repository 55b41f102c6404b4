// "ISSN List of Titles" on a real X server (run under xvfb-run) against the
// stand-in server as the register's user: a screenshot beside the build
// output, and from the focused first title real keys: Down to the second
// title, Space checks it into the subset, Enter views the subset.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/issn/dynamic_record_set.h"
#include "client/acqz/issn/issn_list_of_titles_form.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/demo_data.h"
#include "server/catalogue/issn_family.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own server, login and user folders, held as optionals so that SetUp decides
// when they come up and TearDown when they go. The form and the connection are plain pointers,
// which TearDown has to free.
class ISSNListXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // SIGALRM ends the whole process if a test hangs, for example on a window that does not
        // appear. The 90 seconds cover one test, since TearDown cancels the alarm.
        alarm(90);
        folders_.emplace("issnlistxvfb");
        SetConnectionHandler(&handler_);
        server_.emplace();
        server_->Catalogue().LoadRecords(server::IssnRegisterRecords());
        server_->Catalogue().LoadRecords(server::IssnFamilyRecords());
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "iris", "register");
        handler_.SetCurrentConnection(connection_);
        // As the program does after the login: the register's MARC flags.
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        // The windows go before the connection, and the connection before the server it talks to.
        // View Record is there only if a test opened it, and form_ is still null if Open was not
        // reached.
        if (TOPACRecordViewForm* view = TOPACRecordViewForm::Shared()) ui::TComponent::Free(view);
        if (form_) ui::TComponent::Free(form_);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    void Open()
    {
        TAPISearchPtr search =
            TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 30, 1016, "register");
        // The query text must be set before the next line, which moves the search into the
        // manager.
        search->SetQueryText("Keyword: register");
        manager_ = TTitlesSearchManager::Create(std::move(search), false, -1);
        // As the OPAC runs it: the register's titles ask for their own list.
        manager_->ShowResults(true);
        // The application owns the form as a component, yet TearDown frees it, because the
        // connection and server behind the list end with the test.
        form_ = new TISSNListOfTitlesForm(&ui::Application());
        form_->Load(manager_, true);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TTitlesSearchManager> manager_;
    TISSNListOfTitlesForm* form_ = nullptr;
};

using ISSNListScreenshot = ISSNListXvfb;
using ISSNListKeyboard = ISSNListXvfb;

// Both suite names are aliases of one fixture, so a test filter can run the screenshots and the
// keyboard tests apart.
TEST_F(ISSNListScreenshot, TheList)
{
    Open();
    TKeyScript script;
    // The snapshot waits for the window and then a pause, so that it shows a painted list and not
    // an empty frame.
    script.WaitForWindow("ISSN List of Titles")
        .Pause(300)
        .Do([this] {
            const ui::TBitmap shot = form_->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/issn_list_of_titles.png"));
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(ISSNListScreenshot, TheFamilyWindow)
{
    Open();
    // The loop has no break, so with several flagged rows the last one is used; the menu key test
    // further down takes the first.
    ui::TVirtualNode* print = nullptr;
    for (int i = 0; i < form_->RecordTree->GetRootNodeCount(); ++i)
        if (form_->RecordTree->GetText(form_->RecordTree->GetRoot(i), 1) == "F") print = form_->RecordTree->GetRoot(i);
    ASSERT_NE(print, nullptr);
    // The family command works from the first selected title, so a selection left from loading
    // could win over the row focused here.
    form_->RecordTree->ClearSelection();
    form_->RecordTree->SetFocusedNode(print);
    form_->ISSNFamilyMenuClick();
    // With fewer than two titles no family window is made, and the lambdas below use the pointer
    // unchecked.
    ASSERT_NE(form_->GetFamilyWindow(), nullptr);
    TKeyScript script;
    script.WaitFor("the family window", [this] { return form_->GetFamilyWindow()->GetVisible(); })
        .Pause(300)
        .Do([this] {
            const ui::TBitmap shot = form_->GetFamilyWindow()->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/issn_family.png"));
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(ISSNListKeyboard, DownSpaceAndEnterViewTheCheckedTitle)
{
    Open();
    TKeyScript script;
    // Enter is sent only once the copy is in the subset, since without one it would have no subset
    // to view. The pointer is tested first because the subset may not exist before a title is
    // checked.
    script.WaitForWindow("ISSN List of Titles")
        .ExpectFocus("RecordTree")
        .Keys("Down")
        .Keys("space")
        .WaitFor("the title in the subset", [this] { return form_->GetSubset() && form_->GetSubset()->GetCount() == 1; })
        .Keys("Return")
        .WaitFor("the subset in View Record", [] { return TOPACRecordViewForm::Shared() != nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // One Down from row 0 reaches row 1, so the second title is the one Space checked.
    EXPECT_EQ(form_->RecordTree->GetCheckState(form_->RecordTree->GetRoot(1)), 1);
    // Positions count from 1 while the record set's indexes count from 0: the only copy has index
    // 0 and position 1.
    EXPECT_EQ(form_->GetSubset()->GetPosition(), 1);
}

TEST_F(ISSNListKeyboard, TheMenuKeyOpensTheFamilyOfTheFlaggedTitle)
{
    Open();
    int flagged = -1;
    for (int i = 0; i < form_->RecordTree->GetRootNodeCount() && flagged < 0; ++i)
        if (form_->RecordTree->GetText(form_->RecordTree->GetRoot(i), 1) == "F") flagged = i;
    ASSERT_GE(flagged, 0);
    std::string toTitle;
    // One Down for each row above the flagged one: index 2 gives "Down Down", index 0 gives an
    // empty string, for which no key step is added. This relies on the focus starting on the first
    // row.
    for (int i = 0; i < flagged; ++i) toTitle += i ? " Down" : "Down";
    TKeyScript script;
    script.WaitForWindow("ISSN List of Titles").ExpectFocus("RecordTree");
    if (!toTitle.empty()) script.Keys(toTitle);
    // Opening the pop-up before the command is enabled would leave its item out of the count
    // below.
    script.WaitFor("the family command", [this] { return form_->ISSNFamilyMenu->GetEnabled(); })
        .Keys("Menu")
        .WaitFor("the pop-up menu", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("the enabled items down to \"ISSN Family\"",
              [this] {
                  // Worked out when the step runs, as the enabled items depend on the selected
                  // title. Disabled and hidden items get no key, and the target itself counts: two
                  // usable items above it make three Downs.
                  std::string downs;
                  ui::TMenuItem* root = form_->ISSNLOTPopup->GetItems();
                  for (int i = 0; i < root->GetCount(); ++i) {
                      ui::TMenuItem* item = root->GetItem(i);
                      if (item->GetEnabled() && item->GetVisible()) downs += downs.empty() ? "Down" : " Down";
                      if (item == form_->ISSNFamilyMenu) break;
                  }
                  return downs;
              })
        .Keys("Return")
        .WaitFor("the family window",
                 [this] { return form_->GetFamilyWindow() && form_->GetFamilyWindow()->GetVisible(); })
        .ExpectFocus("RecordTree");
    script.Start();
    EXPECT_TRUE(script.Finish());
    ASSERT_NE(form_->GetFamilyWindow(), nullptr);
    EXPECT_EQ(form_->GetFamilyWindow()->RecordTree->GetRootNodeCount(), 3);
}

}  // namespace
}  // namespace halvex
