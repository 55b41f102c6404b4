/*
 * Turns the conventions found in a title's items into saved group memberships. CreateGroups clears
 * the last run, lets the subclass gather entries of one primary and its secondaries, then has
 * MakeGroups save them through SaveItemGroup. The entries in primaries_ link the two halves: an
 * entry may be made by a secondary before its primary is met, and its item id of -1 shows that the
 * primary is still wanting. Items already in a group are passed over while collecting, so a
 * repeated run leaves them alone.
 */
#include "client/cat/items/item_group_creator.h"

#include <algorithm>
#include <cctype>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_update_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/dialogs.h"

namespace halvex {

std::vector<TGroupItemKey> SaveItemGroup(TConnection* connection, const std::shared_ptr<IMessageReporter>& messages,
                                         const std::vector<TGroupItemKey>& items, int32_t groupId)
{
    std::vector<TGroupItemKey> locked;
    // Without a connection nothing is tried, and the empty result says that no item was locked.
    if (!connection) return locked;
    for (const TGroupItemKey& key : items) {
        // The new item carries only its key, which tells the manager what to open. An id above 0
        // wins over the barcode.
        auto item = MakePartial<TItemRecord>();
        if (key.Id > 0) item->SetItemID(key.Id);
        else
            item->SetBarcode(key.Barcode);
        TRecordManager manager(SearchConnectionOf(*connection), std::move(item), messages);
        try {
            manager.OpenRecord();
            if (manager.GetState() != rsOpen) continue;
            manager.LockRecord();
            // Both early continues leave with no lock held, so they may pass over the unlocking at
            // the end of the loop.
            if (manager.GetState() != rsLocked) continue;
            // Noted before the save, so the result tells which items were locked, not which were
            // saved.
            locked.push_back(key);
            auto* record = dynamic_cast<TItemRecord*>(manager.GetRecord());
            if (groupId > 0) record->SetGroupID(groupId);
            else
                record->ClearGroupID();
            manager.SaveRecord();
        } catch (const std::exception& e) {
            // An exception ends the work on this item alone: its text is reported, a lock still
            // held is given back below, and the loop goes on.
            messages->AddMessage(e.what());
        }
        // A refused save keeps the lock: give it back before the next item.
        if (manager.GetState() == rsLocked) manager.UnlockRecord();
    }
    return locked;
}

TItemGroupCreator::TItemGroupCreator(TConnection* connection, std::shared_ptr<IMessageReporter> messages,
                                     bool bookGroups)
    : connection_(connection), messages_(std::move(messages)), bookGroups_(bookGroups)
{
}

void TItemGroupCreator::CreateGroups(TObject* record)
{
    // Entries and count are reset before the record is looked at, so a record of the wrong kind
    // leaves a count of 0 and not that of the last run.
    primaries_.clear();
    groupCount_ = 0;
    auto* opac = dynamic_cast<IOPACRecord*>(record);
    if (!opac) return;
    if (auto items = opac->GetItemIterator()) {
        CollectPrimaryItems(*items);
        MakeGroups();
    }
}

void TItemGroupCreator::MakeGroups()
{
    for (const IPrimaryItemPtr& entry : primaries_) {
        // No primary was found for this entry. The return ends the whole run, not just this entry,
        // while groups saved by earlier turns of the loop stay saved.
        if (entry->GetItemID() == -1) {
            const std::string text = bookGroups_
                                         ? ItemUpdateText("CatModule", "CannotGroupBookItems", CannotGroupBookItems)
                                         : ItemUpdateText("CatModule", "CannotGroupAVItems", CannotGroupAVItems);
            ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK);
            return;
        }
        // An item with no secondaries is no group. Book collecting makes such entries for items
        // whose note names no primary, for example "Main volume".
        if (entry->GetBarcodes().empty()) continue;
        // The primary joins its own group: with item id 50, element 194 becomes 50 on the primary
        // and on each secondary. The key has id 0, so the primary is opened by its barcode.
        const auto primary =
            SaveItemGroup(connection_, messages_, {TGroupItemKey{0, entry->GetBarcode()}}, entry->GetItemID());
        std::vector<TGroupItemKey> secondaries;
        for (const std::string& barcode : entry->GetBarcodes()) secondaries.push_back({0, barcode});
        SaveItemGroup(connection_, messages_, secondaries, entry->GetItemID());
        // A group counts once its primary was locked; the result for the secondaries does not
        // enter into it.
        if (!primary.empty()) ++groupCount_;
    }
}

namespace {

// Each item of the iterator that is in no group.
template <class F>
void ForEachUngrouped(IItemRecordIterator& items, F&& visit)
{
    // The iterator holds the position of the walk, so visit must not move it. Group id 0 means no
    // group.
    for (items.First(); !items.IsDone(); items.Next())
        if (auto* item = dynamic_cast<TItemRecord*>(items.CurrentItem()); item && item->GetGroupID() == 0) visit(*item);
}

IPrimaryItemPtr FindEntry(const TPrimaryItems& entries, const std::function<bool(const IPrimaryItemPtr&)>& test)
{
    const auto found = std::find_if(entries.begin(), entries.end(), test);
    return found == entries.end() ? nullptr : *found;
}

}  // namespace

// Items may come in either order. A note "BK 1001" files its item under the entry for 1001, making
// it if needed; when item 1001 itself comes by, the same entry is found by barcode and given its
// item id.
void TItemBookGroupCreator::CollectPrimaryItems(IItemRecordIterator& items)
{
    ForEachUngrouped(items, [this](TItemRecord& item) {
        const std::string note = item.GetStaffNote();
        // An item without a staff note is ignored even if others name it, so a primary needs some
        // note of its own to be recognised.
        if (note.empty()) return;
        if (const std::optional<std::string> primary = BookGroupPrimaryBarcode(note)) {
            IPrimaryItemPtr entry = FindEntry(primaries_, TPrimaryItemFinderByBarcode(*primary));
            if (!entry) {
                entry = std::make_shared<TPrimaryItem>(*primary);
                primaries_.push_back(entry);
            }
            entry->AddBarcode(item.GetBarcode(), "");
            return;
        }
        // The note names no primary, so the item may be one itself and is entered under its own
        // barcode.
        IPrimaryItemPtr entry = FindEntry(primaries_, TPrimaryItemFinderByBarcode(item.GetBarcode()));
        if (!entry) {
            entry = std::make_shared<TPrimaryItem>(item.GetBarcode());
            primaries_.push_back(entry);
        }
        entry->SetItemID(item.GetItemID());
    });
}

void TItemAVGroupCreator::CollectPrimaryItems(IItemRecordIterator& items)
{
    ForEachUngrouped(items, [this](TItemRecord& item) {
        const std::string accession = item.GetAccessionNumber();
        // The search for "Group" is case-sensitive. Empty accession numbers must leave here,
        // because back() below needs at least one character.
        if (item.GetCheckInAlert().find("Group") == std::string::npos || accession.empty()) return;
        // A final digit marks the primary. The cast is needed because isdigit is undefined for
        // negative char values.
        const bool primary = std::isdigit(static_cast<unsigned char>(accession.back())) != 0;
        // Exactly one character is dropped from a part's number: A100 stays A100, A100a gives
        // A100, but A100ab gives A100a and would not meet the primary A100.
        const std::string key = primary ? accession : accession.substr(0, accession.size() - 1);
        IPrimaryItemPtr entry = FindEntry(primaries_, TPrimaryItemFinder(key));
        if (primary) {
            if (entry) {
                // A part came first and made the entry, so the primary now fills in the id and
                // barcode that were missing.
                entry->SetItemID(item.GetItemID());
                entry->SetBarcode(item.GetBarcode());
            } else {
                auto made = std::make_shared<TPrimaryItem>(item.GetItemID());
                made->SetBarcode(item.GetBarcode());
                made->SetAccessionNumber(key);
                primaries_.push_back(made);
            }
            return;
        }
        if (entry) entry->AddBarcode(item.GetBarcode(), "");
        else {
            // The part came before its primary, so -1 holds the place of the id. If no primary
            // follows, MakeGroups stops at this entry with its message.
            auto made = std::make_shared<TPrimaryItem>(-1);
            made->AddBarcode(item.GetBarcode(), key);
            primaries_.push_back(made);
        }
    });
}

}  // namespace halvex
