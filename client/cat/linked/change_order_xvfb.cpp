// The "Change Sort Order" window on a real X server (run under xvfb-run): a
// screenshot, and the reordering by keyboard alone from the focused first
// node, applied on the stand-in server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/cat/linked/linked_order.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/catalogue/linked_records.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Prepares a server with demo linked records, a logged-in client and one fetched record, whose
// root entity the form under test is built on.
class TRealChangeOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Ends the process if a modal window is left waiting for more than 120 seconds.
        alarm(120);
        folders_.emplace("change-order-xvfb");
        ASSERT_TRUE(folders_->Made());
        RegisterLinkedRecordClasses();
        // Installed before the record is fetched, and removed in TearDown once the client is gone.
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        server_.emplace();
        parent_ = server::AddDemoLinkedRecords(server_->Catalogue()).second;
        client_.emplace(server_->Port(), "alice", "secret");
        // Starts from the child right after the parent's id, which is Volume A. The form needs the
        // root entity, so a record without one stops the test here.
        record_ = FetchLinkedRecord(client_->Connection(), static_cast<int>(parent_ + 1), false);
        ASSERT_TRUE(record_ && record_->GetRootEntity());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the record before the client it came through,
        // and the client before its server.
        record_.reset();
        client_.reset();
        server_.reset();
        SetSearchUI(nullptr);
        alarm(0);
        folders_.reset();
    }
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    std::optional<server::testing::TClient> client_;
    TPartialPtr<TLinkedBibRecord> record_;
    int64_t parent_ = -1;
};

class ChangeOrderScreenshot : public TRealChangeOrderTest {};

TEST_F(ChangeOrderScreenshot, TheChildrenOfLevelOne)
{
    auto* form = ui::Create<TChangeOrderForm>(&ui::Application(), record_->GetRootEntity(), 1);
    // Shows the form without a modal loop, so the test itself can take the picture and needs no
    // key script.
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    const ui::TBitmap shot = form->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/change_sort_order.png"));
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    // Gone before the next test makes its own: the name is the application's.
    delete form;
}

class ChangeOrderKeyboard : public TRealChangeOrderTest {};

TEST_F(ChangeOrderKeyboard, CtrlDownMovesTheFirstNodeAndSpaceOnApplySendsIt)
{
    // The form is given level 1, so B, which is at level 2, is not among the nodes that move.
    auto* form = ui::Create<TChangeOrderForm>(&ui::Application(), record_->GetRootEntity(), 1);
    TKeyScript script;
    script.WaitForWindow("Change Sort Order")
        .ExpectFocus("ChangeOrderTree")
        .Keys("ctrl+Down")
        .WaitFor("Volume A moved down",
                 [form] { return form->ChangeOrderTree->GetItems().GetRoot(1)->GetText() == "Volume A"; })
        .Keys("Tab Tab Tab")
        .ExpectFocus("ApplyBtn")
        .Keys("space");
    // The script has to be running before ShowModal, which blocks until Apply closes the window.
    script.Start();
    const ui::TModalResult result = form->ShowModal();
    // Checked before the result, so that a step that failed is reported as such and not as a wrong
    // order.
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    // A(1) B(2) C(1) D(1) with level 1 as C, A, D.
    EXPECT_EQ(server::ChildrenOf(server_->Catalogue(), parent_),
              (std::vector<int64_t>{parent_ + 3, parent_ + 2, parent_ + 1, parent_ + 4}));
    form->Release();
}

}  // namespace
}  // namespace halvex
