// "Create Group" and "Show All Groups" on a real X server (run under
// xvfb-run) over the stand-in server: a screenshot of each, and their main
// paths by real keys from the item list: End, Set as Primary (Alt+P), one
// row more (Shift+Up) and Save (Alt+S) make a group; Separate Item (Alt+S)
// and Enter on the question separate it again.

#include <gtest/gtest.h>

#include "client/cat/items/groups/item_group_windows.h"
#include "client/cat/items/item_group_creator.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_xvfb_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/forms.h"
#include "client/opac/holdings/item_list_frame.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/catalogue/item_groups_demo.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class GroupWindowsXvfb : public TBatchDemoXvfbTest {
protected:
    // The second argument of the base fixture is left empty; the tests here build their own groups
    // on the demo title.
    GroupWindowsXvfb() : TBatchDemoXvfbTest("groupxvfb", {}) {}
    // The search is dropped before the base fixture tears down, because it was created over the
    // connection that the base provides.
    void TearDown() override
    {
        search_.reset();
        TBatchDemoXvfbTest::TearDown();
    }
    // Runs a new search for the demo title and returns its first record, or nullptr if that is no
    // TObject. The record belongs to search_, so a further call replaces the search and leaves
    // earlier title pointers unusable.
    TObject* Title()
    {
        search_ = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "", 5, 12101,
                                               std::to_string(demo_.BookTitle));
        search_->Execute();
        search_->Refresh(1, "F");
        return dynamic_cast<TObject*>(search_->FindRecord(1));
    }
    // Item id -> group of the title's items.
    std::map<int32_t, int32_t> Groups()
    {
        std::map<int32_t, int32_t> groups;
        // Groups() goes through Title(), so it reads the server's present state but also replaces
        // search_. A title pointer taken before this call must be fetched again afterwards.
        auto items = dynamic_cast<IOPACRecord*>(Title())->GetItemIterator();
        for (items->First(); !items->IsDone(); items->Next()) {
            auto* item = dynamic_cast<TItemRecord*>(items->CurrentItem());
            groups[item->GetItemID()] = item->GetGroupID();
        }
        return groups;
    }
    TMARCRec* Bib(TObject* title) { return dynamic_cast<IOPACRecord*>(title)->GetMARCRecord(); }

    TAPISearchPtr search_{nullptr, nullptr};
};

// Gives nullptr when the active window is of another class or there is none, which is why the
// script conditions test it before reading the form.
TCreateItemGroupForm* CreateForm()
{
    return dynamic_cast<TCreateItemGroupForm*>(ui::Screen().GetActiveForm());
}

TEST_F(GroupWindowsXvfb, ScreenshotsOfBothWindows)
{
    // One group to show: the first book and its two parts.
    TObject* title = Title();
    std::vector<TGroupItemKey> keys;
    // Stays 0 unless the loop meets the item with the first barcode. The three keys are collected
    // in the order of the title's items, not in barcode order.
    int32_t primary = 0;
    auto items = dynamic_cast<IOPACRecord*>(title)->GetItemIterator();
    for (items->First(); !items->IsDone(); items->Next()) {
        auto* item = dynamic_cast<TItemRecord*>(items->CurrentItem());
        const auto& b = demo_.BookItems;
        if (item->GetBarcode() == b[0]) primary = item->GetItemID();
        if (item->GetBarcode() == b[0] || item->GetBarcode() == b[1] || item->GetBarcode() == b[2])
            keys.push_back({item->GetItemID(), ""});
    }
    // The group is saved straight to the server without a window, since this test is about the
    // appearance of the two windows only.
    SaveItemGroup(connection_, std::make_shared<test::TMessageLines>(), keys, primary);
    // The records read earlier still carry their old group ids, so the title is fetched again
    // before the windows show it.
    title = Title();
    for (const bool create : {true, false}) {
        TItemGroupFormBase* form = nullptr;
        if (create) form = ui::Create<TCreateItemGroupForm>(&ui::Application(), connection_);
        else {
            form = ui::Create<TShowItemGroupForm>(&ui::Application(), connection_);
            // With -1 the window lists the groups of the whole title instead of a single one.
            static_cast<TShowItemGroupForm*>(form)->SetGroupID(-1);
        }
        form->SetMARCRecord(Bib(title));
        form->SetRecord(title);
        ASSERT_TRUE(ui::testing::ShowAndWait(*form));
        const ui::TBitmap shot = form->Snapshot();
        ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) +
                                    (create ? "/create_item_group.png" : "/show_item_group.png")));
        // Checks that the window has a plausible width and that something was painted, without
        // comparing pixels with a stored picture.
        EXPECT_GT(shot.GetWidth(), 600);
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        delete form;
    }
}

// A modal window left open by a failed step is closed, so that the script
// can report the step.
class TGroupModalGuard {
public:
    // Starts a timer that cancels the active form after 45000 ms, and again at that interval while
    // the guard lives. A modal loop that waits for a key which never arrives thus ends, and the
    // test can go on to Finish().
    TGroupModalGuard() : timer_(new ui::TTimer(&ui::Application()))
    {
        timer_->SetInterval(45000);
        timer_->OnTimer = [](ui::TObject*) {
            if (ui::TForm* form = ui::Screen().GetActiveForm()) form->SetModalResult(ui::mrCancel);
        };
        timer_->SetEnabled(true);
    }
    ~TGroupModalGuard() { delete timer_; }

private:
    ui::TTimer* timer_;
};

TEST_F(GroupWindowsXvfb, KeysMakeAGroupAndSeparateItAgain)
{
    // Declared first so that it covers both modal windows of the test and is destroyed after them.
    TGroupModalGuard guard;
    TObject* title = Title();
    {
        TKeyScript script;
        // Each key waits for the effect of the one before. The primary is set while one row is
        // selected, then Shift+Up extends the selection to two rows, and Alt+S saves them.
        script.WaitForWindow("Create Group")
            .ExpectFocus("ItemsListView")
            .Keys("End")
            .WaitFor("the last row selected",
                     [] { return CreateForm() && CreateForm()->ItemList->GetSelectedItem(true) != nullptr; })
            .Keys("alt+p")
            .WaitFor("a primary set", [] { return CreateForm() && CreateForm()->GetPrimaryID() > 0; })
            .Keys("shift+Up")
            .WaitFor("two rows selected",
                     [] { return CreateForm() && CreateForm()->ItemList->GetSelectedItems().size() == 2; })
            .Keys("alt+s");
        // The script has to be running before the window opens, because CreateItemGroup does not
        // return until the window is closed.
        script.Start();
        TItemGroupWindows(connection_).CreateItemGroup(Bib(title), title, nullptr);
        script.Finish();
    }
    std::map<int32_t, int32_t> groups = Groups();
    int32_t primary = 0;
    int grouped = 0;
    // Counts the items that have a group and remembers the group id last seen; items with group 0
    // belong to none.
    for (const auto& [id, group] : groups) {
        if (group == 0) continue;
        ++grouped;
        primary = group;
    }
    EXPECT_EQ(grouped, 2);
    ASSERT_NE(primary, 0);
    // A group is known by the item id of its primary, so the primary's own entry must name itself.
    EXPECT_EQ(groups[primary], primary);

    // Groups() has replaced the search, so the old title pointer is gone, and the new records
    // carry the group just made.
    title = Title();
    {
        TKeyScript script;
        // Alt+S is Separate Item in this window, and Return accepts the default answer of the
        // question that follows.
        script.WaitForWindow("Show All Groups")
            .ExpectFocus("ItemsListView")
            .Keys("alt+s")
            .WaitForWindow("Confirm")
            .Keys("Return");
        script.Start();
        TItemGroupWindows(connection_).ShowItemGroups(Bib(title), title, nullptr, -1);
        script.Finish();
    }
    // Reads the title once more from the server; with the group separated, the items are all back
    // at group 0.
    for (const auto& [id, group] : Groups()) EXPECT_EQ(group, 0) << id;
}

}  // namespace
}  // namespace halvex
