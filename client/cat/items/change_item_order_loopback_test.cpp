// "Change Item Order" on the stand-in's demo serial over loopback: the
// units sets the title's items make, a set moved up and applied with a
// second client holding one of its items, and what reaches the server.

#include <gtest/gtest.h>

#include <map>

#include "client/cat/items/change_item_order.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_units_test_support.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/item_records.h"
#include "server/catalogue/item_units.h"
#include "server/record_locks.h"

namespace halvex {
namespace {

using ui::Application;

// Fixture for the tests that need the server: alice's search supplies the title under test, while
// the helpers read display orders and locks straight from the server, so what a dialog shows is
// checked against what was stored.
class ChangeItemOrderLoopback : public TItemUnitsLoopbackTest {
protected:
    // The search was made on alice's link, so it is released before the base fixture's own
    // teardown runs.
    void TearDown() override
    {
        search_.reset();
        TItemUnitsLoopbackTest::TearDown();
    }
    // The title's OPAC record with its holdings and their items.
    IOPACRecord* Title()
    {
        // serial_.Title is read at the time of the call, so a test can put another serial in
        // serial_ and call again. Assigning search_ releases the earlier search, so a record
        // pointer from an earlier call should not be used afterwards.
        search_ = TAPISearch::CreateTermSearch(alice_->Link(), "", 5, 12101, std::to_string(serial_.Title));
        search_->Execute();
        if (search_->GetResultCount() < 1) return nullptr;
        search_->Refresh(1, "F");
        // The cast also gives null when the record found is not an OPAC record, so callers assert
        // on the result before using it.
        return dynamic_cast<IOPACRecord*>(search_->FindRecord(1));
    }
    static std::vector<std::string> Units(const std::vector<IItemUnitsSetPtr>& sets)
    {
        std::vector<std::string> units;
        for (const IItemUnitsSetPtr& set : sets) units.push_back(set->GetUnits());
        return units;
    }
    // Item tag 169 of every item of the demo serial, as the server keeps it.
    std::map<int64_t, int32_t> StoredOrders()
    {
        std::map<int64_t, int32_t> orders;
        for (int64_t id : serial_.Items) orders[id] = Stored(id).GetDisplayOrder();
        return orders;
    }
    // Looks at the items in serial_.Items and stops at the first locked one. It does not matter
    // which client holds the lock.
    bool AnyLocked()
    {
        for (int64_t id : serial_.Items)
            if (server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Item, id)) return true;
        return false;
    }
    TAPISearchPtr search_{nullptr, ReleaseSearch};
};

// Listed in display order: the first test expects the set at index i to have order i.
const std::vector<std::string> kDemoUnits = {"v. 1   2023", "v. 1   2024", "v. 1   2025", "v. 2   2023",
                                             "v. 2   2024", "v. 2   2025", "Index 2023-2025"};

TEST_F(ChangeItemOrderLoopback, TheItemsOfOneUnitsTextShareOneSetInDisplayOrder)
{
    IOPACRecord* title = Title();
    ASSERT_NE(title, nullptr);
    TChangeItemOrderManager manager(&alice_->Connection(), *title, nullptr);
    EXPECT_EQ(Units(manager.GetSets()), kDemoUnits);
    for (size_t i = 0; i < manager.GetSets().size(); ++i) {
        EXPECT_EQ(manager.GetSets()[i]->GetOrder(), static_cast<int32_t>(i));
        // Six sets of five copies and the single index item, 31 items in all.
        EXPECT_EQ(manager.GetSets()[i]->GetCount(), i == 6 ? 1 : 5);
    }
}

TEST_F(ChangeItemOrderLoopback, MovingASetUpWritesOnlyTheOrdersThatDifferAndLeavesNoLock)
{
    // Bob holds the first copy of volume 1, 2023.
    bob_ = Login("bob", "builder");
    auto bobLines = std::make_shared<test::TMessageLines>();
    auto held = MakePartial<TItemRecord>();
    held->SetItemID(static_cast<int32_t>(serial_.Items[0]));
    TRecordManager bobs(bob_->Link(), std::move(held), bobLines);
    bobs.OpenRecord();
    // Bob's lock has to be in place before alice applies her change, because the test depends on
    // one item of a moved set being unavailable to her.
    bobs.LockRecord();
    ASSERT_EQ(bobs.GetState(), rsLocked);

    IOPACRecord* title = Title();
    ASSERT_NE(title, nullptr);
    int refreshed = 0;
    // The manager is shared with the form, and the test keeps its own pointer to read
    // GetWrittenItems after the apply.
    auto manager = std::make_shared<TChangeItemOrderManager>(&alice_->Connection(), *title, [&] { ++refreshed; });
    auto* form = ui::Create<TChangeItemOrderForm>(&Application(), manager->GetSets(), manager);
    form->Show();
    EXPECT_EQ(form->UnitsTree->GetFocusedNode(), form->UnitsTree->GetRoot(0));
    form->UnitsTree->SetFocusedNode(form->UnitsTree->GetRoot(1));
    form->MoveUp();
    // Focus follows the moved set from row 1 to row 0, so repeated presses would keep moving the
    // same set.
    EXPECT_EQ(form->UnitsTree->GetFocusedNode(), form->UnitsTree->GetRoot(0));
    EXPECT_EQ(form->UnitsTree->GetText(form->UnitsTree->GetRoot(0), 0), "v. 1   2024");
    form->ApplyClick();
    EXPECT_EQ(form->GetModalResult(), ui::mrOk);
    // The refresh callback runs once for the whole apply, even though one item could not be
    // written.
    EXPECT_EQ(refreshed, 1);

    // Volume 1 2024 now 0, 2023 now 1 (but bob's copy), and the copies
    // of 2025 that had no order take their set's.
    std::vector<int32_t> expectedWritten;
    // The 2023 copies (items 0 to 4) go from order 0 to 1 and the 2024 copies (5 to 9) from 1 to
    // 0. Starting at 1 leaves out item 0, which bob holds.
    for (int i = 1; i < 10; ++i) expectedWritten.push_back(static_cast<int32_t>(serial_.Items[i]));
    // Items 14 and 29 sit in sets that did not move, at positions 2 and 5. They are written
    // because they had no order of their own, while their neighbours already had the right one.
    expectedWritten.push_back(static_cast<int32_t>(serial_.Items[14]));
    expectedWritten.push_back(static_cast<int32_t>(serial_.Items[29]));
    std::vector<int32_t> written = manager->GetWrittenItems();
    // Both lists are sorted because the order in which items are written is not part of the check.
    std::sort(written.begin(), written.end());
    std::sort(expectedWritten.begin(), expectedWritten.end());
    EXPECT_EQ(written, expectedWritten);
    // An item that could not be written must leave some message for alice; the wording is not
    // checked.
    EXPECT_FALSE(MessageLines().empty());

    // Bob's own lock would make AnyLocked true, so he unlocks first. What remains to be seen is
    // whether the apply left a lock behind.
    bobs.UnlockRecord();
    EXPECT_FALSE(AnyLocked());
    const std::map<int64_t, int32_t> orders = StoredOrders();
    EXPECT_EQ(orders.at(serial_.Items[0]), 0);  // bob's: not written
    for (int i = 1; i < 5; ++i) EXPECT_EQ(orders.at(serial_.Items[i]), 1) << i;
    for (int i = 5; i < 10; ++i) EXPECT_EQ(orders.at(serial_.Items[i]), 0) << i;
    // Items 10 to 13 had order 2 before the apply and were not written; item 14 has now joined
    // them.
    for (int i = 10; i < 15; ++i) EXPECT_EQ(orders.at(serial_.Items[i]), 2) << i;
    for (int i = 25; i < 30; ++i) EXPECT_EQ(orders.at(serial_.Items[i]), 5) << i;
}

TEST_F(ChangeItemOrderLoopback, CancelWritesNothingAndATitleWithoutItemsOpensNoDialog)
{
    IOPACRecord* title = Title();
    ASSERT_NE(title, nullptr);
    auto manager = std::make_shared<TChangeItemOrderManager>(&alice_->Connection(), *title, nullptr);
    // The answer to the form is set up before Show, because the dialog is handled while Show runs.
    Responder().ExpectForm("TChangeItemOrderForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TChangeItemOrderForm&>(form);
        // The list is changed before Cancel, so the test shows that a pending move is dropped, not
        // merely that an untouched dialog writes nothing.
        dialog.MoveDown();
        dialog.CancelButton->Click();
    });
    manager->Show();
    EXPECT_TRUE(manager->GetWrittenItems().empty());
    EXPECT_EQ(StoredOrders().at(serial_.Items[0]), 0);

    // The record of a title without items: no sets, no dialog.
    auto empty = server::AddDemoUnitsSerial(server_->Catalogue());
    for (int64_t id : empty.Items) server_->Catalogue().DeleteItem(id);
    server_->Catalogue().DeleteItem(empty.FreeTextItem);
    // Title() searches by serial_, so replacing it makes the next call find the emptied title.
    serial_ = empty;
    IOPACRecord* bare = Title();
    ASSERT_NE(bare, nullptr);
    auto none = std::make_shared<TChangeItemOrderManager>(&alice_->Connection(), *bare, nullptr);
    EXPECT_TRUE(none->GetSets().empty());
    none->Show();  // the responder expects no form
}

TEST(ChangeItemOrderMoves, DroppingOnARowPutsTheDraggedRowBeforeItOrAfterTheLast)
{
    struct TCase {
        int From, To;
        std::vector<std::string> Expected;
    };
    // Dropping a (0) on c (2) puts it before c, giving b, a, c, d. Dropping it on the last row (3)
    // puts it after d, since no row below could stand for the end. A drop on itself or on row 9,
    // which does not exist, changes nothing.
    const TCase cases[] = {
        {0, 2, {"b", "a", "c", "d"}},
        {3, 1, {"a", "d", "b", "c"}},
        {0, 3, {"b", "c", "d", "a"}},
        {1, 1, {"a", "b", "c", "d"}},
        {2, 9, {"a", "b", "c", "d"}},
    };
    for (const TCase& c : cases) {
        std::vector<IItemUnitsSetPtr> sets;
        for (const char* units : {"a", "b", "c", "d"}) sets.push_back(std::make_shared<TItemUnitsSet>(units));
        TChangeItemOrderForm form(nullptr, sets, nullptr);
        form.MoveNode(c.From, c.To);
        std::vector<std::string> order;
        for (const IItemUnitsSetPtr& set : form.GetListOrder()) order.push_back(set->GetUnits());
        EXPECT_EQ(order, c.Expected) << c.From << " -> " << c.To;
        // The tree's own rows are checked as well as GetListOrder, so the display and the list
        // cannot drift apart unnoticed.
        EXPECT_EQ(form.UnitsTree->GetText(form.UnitsTree->GetRoot(0), 0), c.Expected[0]);
    }
}

TEST(ChangeItemOrderSets, AnUnorderedSetTakesTheOrderOfItsFirstOrderedItem)
{
    TItemUnitsSet set("v. 1");
    auto unordered = MakePartial<TItemRecord>();
    auto ordered = MakePartial<TItemRecord>();
    auto later = MakePartial<TItemRecord>();
    ordered->SetDisplayOrder(4);
    later->SetDisplayOrder(7);
    set.AddItem(unordered.get());
    // A set whose items have no order reports -1.
    EXPECT_EQ(set.GetOrder(), -1);
    set.AddItem(ordered.get());
    set.AddItem(later.get());
    // The first ordered item decides: the 7 added later does not replace the 4.
    EXPECT_EQ(set.GetOrder(), 4);
    EXPECT_EQ(set.GetCount(), 3);
    // With three items the valid indexes are 0 to 2; an index on either side gives null.
    EXPECT_EQ(set.GetItem(3), nullptr);
    EXPECT_EQ(set.GetItem(-1), nullptr);
}

}  // namespace
}  // namespace halvex
