// The item list on a real X server (run under xvfb-run) over the stand-in
// server: a screenshot of the demo monograph's items, and deleting two of
// them by keyboard alone with real key events from the list.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "client/cat/items/item_record.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/holdings/item_list_frame.h"
#include "client/opac/holdings/item_list_host_form.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/opac_xvfb_test_support.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/ui_testing.h"
#include "server/item_records.h"
#include "server/server_test_support.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TRealItemListTest : public opac_test::TRealOPACTest {
protected:
    // The base SetUp has to reach this hook, because the derived SetUp reads titles_ straight
    // after calling it.
    void BeforeLogIn() override
    {
        RegisterExtendedServicesClasses();
        InstallItemRecordClass();
        titles_ = server::AddDemoItemRecords(server_.Catalogue());
    }
    void SetUp() override
    {
        TRealOPACTest::SetUp();
        // If the base fixture is not ready, no window is made; host_ stays null and TearDown skips
        // it.
        if (!Ready()) return;
        host_ = ui::Create<TItemListHostForm>(&ui::Application());
        ASSERT_TRUE(host_->ShowTitle(&session_->Connection(), titles_.Monograph));
    }
    void TearDown() override
    {
        if (host_) ui::TComponent::Free(host_);
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* window = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i)))
                ui::TComponent::Free(window);
        // The class is removed only after the window and its items are gone.
        UninstallItemRecordClass();
        TRealOPACTest::TearDown();
    }

    server::TDemoItemTitles titles_;
    TItemListHostForm* host_ = nullptr;
};

class ItemListScreenshot : public TRealItemListTest {};

TEST_F(ItemListScreenshot, TheDemoMonographsItems)
{
    ASSERT_TRUE(ui::testing::ShowAndWait(*host_));
    // Events keep running for a while so that outstanding painting gets done before the snapshot.
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = host_->Snapshot();
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/item_list.png"));
    // The picture is not compared with a stored one; the test only asks that something was drawn,
    // and the saved file is there to look at.
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
}

class ItemListKeyboard : public TRealItemListTest {};

TEST_F(ItemListKeyboard, DeletesTwoItemsFromTheList)
{
    ASSERT_TRUE(ui::testing::ShowAndWait(*host_));
    ui::TListView* list = host_->ItemList->ItemsListView;
    // Key events go to the focused control, so the list takes the focus before the script starts,
    // and the script's first steps confirm it.
    list->SetFocus();
    // The count is read anew on each call, since the deletion reloads the list inside the same
    // window.
    const auto rows = [this] { return host_->ItemList->ItemsListView->GetItems().GetCount(); };
    TKeyScript script;
    // Each wait holds back the next key until the window has caught up with the last one. Down
    // moves from the first row to index 1, and shift+Down extends the selection to two rows. Two
    // Tabs then lead past the location box to the delete button, where space opens the
    // confirmation and Return accepts it, leaving 6 - 2 = 4 rows.
    script.WaitForWindow("Items")
        .ExpectFocus("ItemsListView")
        .Keys("Down")
        .WaitFor("the second row", [list] { return list->GetItemIndex() == 1 && list->GetSelCount() == 1; })
        .Keys("shift+Down")
        .WaitFor("two rows selected", [list] { return list->GetSelCount() == 2; })
        .Keys("Tab")
        .ExpectFocus("LocationCombo")
        .Keys("Tab")
        .ExpectFocus("DeleteItemButton")
        .Keys("space")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitFor("the list reloaded with four items", [rows] { return rows() == 4; });
    script.Start();
    script.Finish();
    // The row count alone shows only what the window displays; the catalogue confirms that the two
    // items are gone on the server.
    EXPECT_EQ(server_.Catalogue().GetCopies(titles_.Monograph).Items.size(), 4u);
}

}  // namespace
}  // namespace halvex
