/*
 * Groups a title's items into sets by their units text, lets the user rearrange the sets, and
 * saves the new positions item by item. The manager builds and sorts the sets, then hands the
 * dialog a copy of the list whose pointers lead to the same sets. Moving a row therefore changes
 * only the dialog's list, until ApplyClick stores each position in its shared set. The manager's
 * Apply then compares every item with the order of its set and writes those that differ. The item
 * pointers are borrowed from the OPAC record, which must outlive the manager's use of them.
 */
#include "client/cat/items/change_item_order.h"

#include <algorithm>
#include <exception>
#include <set>

#include "client/organisation/consortium_locations.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/drag.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex {

using namespace ui;

void TItemUnitsSet::AddItem(TItemRecord* item)
{
    items_.push_back(item);
    // The first item with an order other than -1 decides for the whole set: items with orders -1,
    // 4 and 2 give 4. A null item is stored but has no say.
    if (order_ == -1 && item) order_ = item->GetDisplayOrder();
}

TItemRecord* TItemUnitsSet::GetItem(int index)
{
    return index >= 0 && index < GetCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

// --- Manager ------------------------------------------------------------------

TChangeItemOrderManager::TChangeItemOrderManager(TConnection* connection, IOPACRecord& record,
                                                 std::function<void()> updateItems)
    : connection_(connection), updateItems_(std::move(updateItems))
{
    // Without a connection the sets are still built, but Apply will write nothing.
    ISearchConnectionPtr search = connection_ ? SearchConnectionOf(*connection_) : nullptr;
    if (auto items = record.GetItemIterator())
        for (items->First(); !items->IsDone(); items->Next())
            AddItem(dynamic_cast<TItemRecord*>(items->CurrentItem()), nullptr, search);
    if (auto holdings = record.GetHoldingsIterator())
        for (holdings->First(); !holdings->IsDone(); holdings->Next()) {
            std::shared_ptr<IHoldingsRecord> entry = holdings->CurrentHoldings();
            if (!entry) continue;
            TXarRecord* marc = entry->GetMARCRecord();
            // A holdings entry may have no MARC record; its items are then formatted with nullptr,
            // like the title's own items.
            const TMARCRec* holdingsRecord = marc ? marc->GetMARCRecord() : nullptr;
            if (auto items = entry->GetItemIterator())
                for (items->First(); !items->IsDone(); items->Next())
                    AddItem(dynamic_cast<TItemRecord*>(items->CurrentItem()), holdingsRecord, search);
        }
    // Stable: sets of one order keep the record's order.
    std::stable_sort(sets_.begin(), sets_.end(), TUnitsCompare());
}

void TChangeItemOrderManager::AddItem(TItemRecord* item, const TMARCRec* record, ISearchConnectionPtr connection)
{
    // A record may list an item both as its own and under its holdings
    // record: it joins one set once.
    if (!item || (item->GetItemID() > 0 && !seen_.insert(item->GetItemID()).second)) return;
    // Items at locations that are not accessible join no set, so they are neither listed nor
    // renumbered.
    const TConsortiumLocationManager locations(connection_);
    if (!locations.AreLocationsAccessible(item->GetLocation(), item->GetShelfLocation())) return;
    std::string units;
    TItemUnitsFormatter(item, std::move(connection), record).GetUnitsText(units);
    auto found = std::find_if(sets_.begin(), sets_.end(), TItemUnitsMatch(units));
    // insert returns the place of the new set, so found points at a valid set whether the units
    // text was known or new.
    if (found == sets_.end()) found = sets_.insert(sets_.end(), std::make_shared<TItemUnitsSet>(units));
    (*found)->AddItem(item);
}

void TChangeItemOrderManager::Show()
{
    if (sets_.empty()) return;
    // shared_from_this needs a manager already held by a shared_ptr. The dialog keeps that pointer
    // and calls back into Apply and RefreshItems.
    TChangeItemOrderForm::Execute(sets_, shared_from_this());
}

void TChangeItemOrderManager::Apply()
{
    // Cleared before the connection check, so the list never shows the items of an earlier run.
    written_.clear();
    if (!connection_) return;
    auto* messages = Create<TMsgDispForm>(&Application());
    std::shared_ptr<IMessageReporter> reporter = messages->GetReporter();
    const ISearchConnectionPtr search = SearchConnectionOf(*connection_);
    for (const IItemUnitsSetPtr& set : sets_) {
        const int32_t order = set->GetOrder();
        // -1 means that no order was ever set. ApplyClick numbers every set from 0, so this
        // matters when Apply is called without it.
        if (order == -1) continue;
        for (int i = 0; i < set->GetCount(); ++i) {
            TItemRecord* item = set->GetItem(i);
            // Only differing items cost a lock and a save: in a set now at 2 whose items have
            // orders 2, 0 and 2, just the second is written.
            if (!item || item->GetDisplayOrder() == order) continue;
            // The change is made on a separate record opened by id, so the OPAC record's own item
            // keeps its old order until the view is refreshed.
            auto blank = MakePartial<TItemRecord>();
            blank->SetItemID(item->GetItemID());
            TRecordManager manager(search, std::move(blank), reporter);
            try {
                manager.OpenRecord();
                // Each step runs only if the one before reached its state. A step that fails
                // without an exception just leads past the rest, and the loop goes on with the
                // next item.
                if (manager.GetState() == rsOpen) manager.LockRecord();
                if (manager.GetState() == rsLocked) {
                    dynamic_cast<TItemRecord&>(*manager.GetRecord()).SetDisplayOrder(order);
                    manager.SaveRecord();
                    // Leaving the locked state is the sign that the save went through; a manager
                    // that is still locked was refused, and its item is not counted as written.
                    if (manager.GetState() != rsLocked) written_.push_back(item->GetItemID());
                }
            } catch (const std::exception& e) {
                reporter->AddMessage(e.what());
            }
            // A refused save keeps the lock: give it back before the manager goes.
            if (manager.GetState() == rsLocked) manager.UnlockRecord();
        }
    }
    messages->ShowIfNotEmpty();
    // Application() owns the window, so one with messages stays open after this method returns. An
    // empty one is never shown and is deleted here.
    if (messages->GetMessageCount() == 0) delete messages;
}

void ShowChangeItemOrder(TConnection* connection, IOPACRecord& record, std::function<void()> updateItems)
{
    // The manager must be made as a shared_ptr, because Show calls shared_from_this.
    auto manager = std::make_shared<TChangeItemOrderManager>(connection, record, std::move(updateItems));
    manager->Show();
}

// --- Dialog -------------------------------------------------------------------

TChangeItemOrderForm::TChangeItemOrderForm(TComponent* owner, std::vector<IItemUnitsSetPtr> sets,
                                           std::shared_ptr<TChangeItemOrderManager> manager)
    : THalvexForm(owner), sets_(std::move(sets)), manager_(std::move(manager))
{
    SetCaption("Change Item Order");
    SetPosition(TPosition::poScreenCenter);

    UnitsTree = new TStringTree(this);
    UnitsTree->SetName("UnitsTree");
    UnitsTree->AddColumn("Units", 360);
    UnitsTree->SetHeaderVisible(true);
    UnitsTree->SetRowSelect(true);
    UnitsTree->SetMinSize(380, 260);
    // The nodes hold no text of their own: a row shows the set at its index in sets_. Reordering
    // sets_ and calling Refresh is thus enough to move rows, and the number of nodes never
    // changes.
    UnitsTree->OnGetText = [this](TObject*, TVirtualNode* node, int, std::string& text) {
        const auto index = static_cast<std::size_t>(node->Index());
        if (!node->Parent && index < sets_.size()) text = sets_[index]->GetUnits();
    };
    UnitsTree->OnKeyDown = [this](TObject*, TKey& key, TShiftState shift) {
        if (!(shift & ssCtrl) || (key != vk::Up && key != vk::Down)) return;
        if (key == vk::Up) MoveUp();
        else
            MoveDown();
        // A zeroed key counts as handled, so the tree does not also act on the arrow.
        key = 0;
    };
    // Drag a row onto another: it goes before that one (after the last).
    dragObject_ = std::make_unique<TDragControlObject>(UnitsTree);
    UnitsTree->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        TVirtualNode* node = button == TMouseButton::mbLeft ? UnitsTree->GetNodeAt(x, y) : nullptr;
        if (!node) return;
        // The row pressed is the one dragged (it becomes the focused one).
        dragFrom_ = node->Index();
        BeginDrag(UnitsTree, static_cast<TDragObject*>(dragObject_.get()), nullptr);
    };
    SetDropTarget(UnitsTree, [this](TControl*, TDragObject&, int x, int y) {
        TVirtualNode* target = UnitsTree->GetNodeAt(x, y);
        // -1 means that no row is being dragged. It is set again after every drop, even one that
        // misses the rows, so that an old index is not used later.
        if (target && dragFrom_ >= 0) MoveNode(dragFrom_, target->Index());
        dragFrom_ = -1;
    });

    MoveUpButton = new TButton(this);
    MoveUpButton->SetName("MoveUpButton");
    MoveUpButton->SetCaption("\u25B2");
    MoveUpButton->SetHint("Move up (Ctrl+Up)");
    MoveUpButton->OnClick = [this](TObject*) { MoveUp(); };
    // Picture buttons: the keys move rows, Tab goes on to Apply.
    MoveUpButton->SetTabStop(false);
    MoveDownButton = new TButton(this);
    MoveDownButton->SetName("MoveDownButton");
    MoveDownButton->SetCaption("\u25BC");
    MoveDownButton->SetHint("Move down (Ctrl+Down)");
    MoveDownButton->OnClick = [this](TObject*) { MoveDown(); };
    MoveDownButton->SetTabStop(false);
    ApplyButton = new TButton(this);
    ApplyButton->SetName("ApplyButton");
    ApplyButton->SetCaption("Apply");
    ApplyButton->OnClick = [this](TObject*) { ApplyClick(); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("Cancel");
    CancelButton->SetCancel(true);
    CancelButton->OnClick = [this](TObject*) { SetModalResult(mrCancel); };

    auto& row = SetRowLayout();
    row.Add(UnitsTree, 1);
    auto& side = row.AddColumn();
    side.Add(MoveUpButton);
    side.Add(MoveDownButton);
    side.AddStretch();
    side.Add(ApplyButton);
    side.Add(CancelButton);

    // The rows come after OnGetText is set and sets_ is filled, since both supply their text.
    UnitsTree->SetRootNodeCount(static_cast<int>(sets_.size()));
    FocusRow(0);
    SetActiveControl(UnitsTree);
}

void TChangeItemOrderForm::BeforeShow()
{
    THalvexForm::BeforeShow();
    if (!UnitsTree->GetFocusedNode()) FocusRow(0);
}

int TChangeItemOrderForm::Execute(std::vector<IItemUnitsSetPtr> sets, std::shared_ptr<TChangeItemOrderManager> manager)
{
    auto* form = Create<TChangeItemOrderForm>(&Application(), std::move(sets), std::move(manager));
    const int result = static_cast<int>(form->ShowModal());
    delete form;
    return result;
}

void TChangeItemOrderForm::FocusRow(int index)
{
    TVirtualNode* node = UnitsTree->GetRoot(index);
    if (!node) return;
    UnitsTree->ClearSelection();
    UnitsTree->SetFocusedNode(node);
    UnitsTree->SetSelected(node, true);
    UnitsTree->ScrollIntoView(node);
}

void TChangeItemOrderForm::MoveNode(int from, int to)
{
    const int count = static_cast<int>(sets_.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    IItemUnitsSetPtr moved = sets_[static_cast<std::size_t>(from)];
    sets_.erase(sets_.begin() + from);
    // Before the target; after it when the target is the last row.
    int position = to == count - 1 ? count - 1 : (from < to ? to - 1 : to);
    // Removing the row shifts those below it up by one, so a downward move aims at to - 1. With
    // rows A B C D E, A dropped on D gets position 2: B C A D E. A dropped on E, the last row,
    // gets position 4: B C D E A.
    sets_.insert(sets_.begin() + position, moved);
    UnitsTree->Refresh();
    FocusRow(position);
}

void TChangeItemOrderForm::MoveUp()
{
    TVirtualNode* focused = UnitsTree->GetFocusedNode();
    // The row above is never the last one, so MoveNode always puts the moved row before it.
    if (focused && focused->Index() > 0) MoveNode(focused->Index(), focused->Index() - 1);
}

void TChangeItemOrderForm::MoveDown()
{
    TVirtualNode* focused = UnitsTree->GetFocusedNode();
    if (!focused || focused->Index() + 1 >= static_cast<int>(sets_.size())) return;
    const auto index = static_cast<std::size_t>(focused->Index());
    // A swap, because MoveNode inserts before its target: moving row 1 to row 2 of four would put
    // it back at 1.
    std::swap(sets_[index], sets_[index + 1]);
    UnitsTree->Refresh();
    FocusRow(static_cast<int>(index) + 1);
}

void TChangeItemOrderForm::ApplyClick()
{
    // Positions replace the old numbers even if no row was moved: sets with orders 10, 20 and 30
    // become 0, 1 and 2, so all their items are then written.
    for (std::size_t position = 0; position < sets_.size(); ++position)
        sets_[position]->SetOrder(static_cast<int32_t>(position));
    if (manager_) {
        // The sets must carry their new orders before Apply reads them, and the refresh comes
        // after the saves so that it can pick them up. It runs even if some items were refused.
        // Without a manager only the orders in the sets change.
        manager_->Apply();
        SetModalResult(mrOk);
        manager_->RefreshItems();
    } else {
        SetModalResult(mrOk);
    }
}

}  // namespace halvex
