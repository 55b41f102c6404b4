/*
 * Moves a batch of items to a new parent record one by one and reports the ones that fail.
 * RelinkHeldItems checks access to the destination and to the origin of the held items, then gives
 * a copy of the held ids to a TItemRelinker. Its Relink calls RelinkOne for each id and counts the
 * successes. A failure stays with its own item, so a batch can end partly moved, and the messages
 * collected on the way are shown at the end.
 */
#include "client/opac/holdings/item_relinker.h"

#include <charconv>

#include "client/organisation/consortium_locations.h"
#include "client/cat/items/item_record.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "utilities/exceptions.h"
#include "utilities/language/language_table.h"

namespace halvex {

namespace {

// Succeeds only when the whole text is one int32_t: "12a" stops at the letter, " 12" fails on the
// space, and a number out of range gives an error. "12a" still leaves 12 in value, so callers must
// go by the result.
bool ReadNumber(const std::string& text, int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The relink texts belong to the holdings view's section.
std::string HoldingsViewText(const char* key, const char* text)
{
    return LanguageTable().GetTranslation("OPACHoldingsViewForm", key, "Caption", text);
}

}  // namespace

TItemRelinker::TItemRelinker(TConnection* connection, std::shared_ptr<IMessageReporter> reporter,
                             const std::vector<std::string>* itemIds, TMARCRec* parent)
    : connection_(connection), reporter_(std::move(reporter)), itemIds_(itemIds)
{
    HX_ASSERT(connection_ != nullptr, "ItemRelinker: invalid connection");
    HX_ASSERT(parent != nullptr, "ItemRelinker: invalid parent");
    HX_ASSERT(itemIds_ != nullptr, "ItemRelinker: invalid item id list");
    // The initialiser list has moved the parameter away, so the check has to read the member.
    HX_ASSERT(reporter_ != nullptr, "ItemRelinker: invalid message reporter");
    // Only the two numbers are taken from the parent, which need not outlive the constructor. The
    // id list is kept as a pointer and must stay alive until Relink is done.
    const bool numbers = ReadNumber(TMARCGeneralAdapter::GetControlNumber(parent), parentId_) &&
                         ReadNumber(TMARCGeneralAdapter::GetRecordTypeCode(parent), parentType_);
    HX_ASSERT(numbers, "ItemRelinker: invalid parent");
}

int TItemRelinker::Relink()
{
    int moved = 0;
    for (const std::string& id : *itemIds_) {
        try {
            if (RelinkOne(id)) ++moved;
        } catch (const std::exception& e) {
            // A failed assertion ends the whole batch, while any other exception costs only the
            // item it came from.
            if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
            reporter_->AddMessage("Item " + id + " was not relinked: " + e.what());
        }
    }
    return moved;
}

bool TItemRelinker::RelinkOne(const std::string& id)
{
    int32_t number = 0;
    if (!ReadNumber(id, number)) {
        reporter_->AddMessage("Item " + id + " was not relinked: no such item.");
        return false;
    }
    auto item = MakePartial<TItemRecord>();
    item->SetItemID(number);
    TRecordManager manager(SearchConnectionOf(*connection_), std::move(item), reporter_);
    manager.OpenRecord();
    // Locking is tried only on a record that opened, so the one test below catches both a failed
    // open and a failed lock.
    if (manager.GetState() == rsOpen) manager.LockRecord();
    if (manager.GetState() != rsLocked) {
        reporter_->AddMessage("Item " + id + " was not relinked: it could not be locked.");
        return false;
    }
    auto* locked = dynamic_cast<TItemRecord*>(manager.GetRecord());
    // Each item's own places count, not only those of the last one held.
    const TConsortiumLocationManager locations(connection_);
    // The places are read from the opened record, so this check can only come after the lock, and
    // each refusal from here on has to unlock the item.
    if (!locked || !locations.AreLocationsAccessible(locked->GetLocation(), locked->GetShelfLocation())) {
        reporter_->AddMessage("Item " + id + " was not relinked: its location may not be changed by you.");
        manager.UnlockRecord();
        return false;
    }
    // Under a parent of type 101, units of type 1 are turned into text. The text is built before
    // the type becomes 2.
    if (parentType_ == 101 && locked->GetUnitsType() == 1) {
        locked->SetUnits(JoinedUnitsText(*locked));
        locked->SetUnitsType(2);
    }
    locked->SetParentRecordID(parentId_);
    locked->SetParentRecordType(parentType_);
    manager.SaveRecord();
    // A record still locked after the save was not stored. It is unlocked here so that the item
    // does not stay blocked.
    if (manager.GetState() == rsLocked) {
        reporter_->AddMessage("Item " + id + " was not relinked: the server did not save it.");
        manager.UnlockRecord();
        return false;
    }
    return true;
}

bool RelinkHeldItems(TConnection* connection, TMARCRec* destination, const std::function<void()>& reload)
{
    if (!connection || !destination) return false;
    auto* window = ui::Create<TMsgDispForm>(&ui::Application());
    const std::shared_ptr<IMessageReporter> reporter = window->GetReporter();
    std::vector<std::string>& held = connection->GetHeldItems();
    const TConsortiumLocationManager locations(connection);
    bool complete = false;
    if (!held.empty() && locations.IsRecordAccessible(*destination) &&
        locations.AreLocationsAccessible(connection->HeldItemOrigin[0], connection->HeldItemOrigin[1])) {
        // The relinker keeps a pointer to its list and held refers to the connection's own list,
        // so a copy keeps the loop independent of changes to it.
        const std::vector<std::string> ids = held;
        TItemRelinker relinker(connection, reporter, &ids, destination);
        // With three held items and one refused, Relink returns 2, which differs from 3, and no
        // completion text is added.
        complete = relinker.Relink() == static_cast<int>(ids.size());
        // Items left behind are named above; completion only when none was.
        if (complete)
            reporter->AddMessage(HoldingsViewText("RelinkComplete", "Relink of the selected items has been completed."));
        held.clear();
        if (reload) reload();
    } else {
        reporter->AddMessage(HoldingsViewText("RelinkFailed",
                                              "You lack permission to access one or more of the selected items or "
                                              "the destination Holdings record. Relink failed."));
        held.clear();
    }
    reporter->ShowIfNotEmpty();
    return complete;
}

}  // namespace halvex
