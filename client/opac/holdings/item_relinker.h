#pragma once
// Items moved to another record in two steps: the item list holds item ids
// on the connection (TConnection::GetHeldItems, HeldItemOrigin), and the
// destination record's window relinks them here. Each held item is opened,
// locked, checked (its own location and shelf location must be accessible),
// given its new parent (item tags 31 and 32; enumerated units become free
// text under a title) and saved. An item that is refused or not saved is
// unlocked again and named in the messages.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utilities/message_interface.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;

// A window whose record's items changed on the server reloads them.
class IItemUpdater : public virtual IInterface {
public:
    virtual void UpdateItems() = 0;
};

class TItemRelinker {
public:
    // Asserts "ItemRelinker: invalid connection", "... invalid parent",
    // "... invalid item id list" and "... invalid message reporter" in this
    // order; a parent without a numeric control number or record type code
    // asserts "ItemRelinker: invalid parent".
    TItemRelinker(TConnection* connection, std::shared_ptr<IMessageReporter> reporter,
                  const std::vector<std::string>* itemIds, TMARCRec* parent);

    // Attaches every listed item to the parent; the number moved.
    int Relink();
    int32_t GetParentId() const { return parentId_; }
    int32_t GetParentType() const { return parentType_; }

private:
    bool RelinkOne(const std::string& id);

    TConnection* connection_;
    std::shared_ptr<IMessageReporter> reporter_;
    const std::vector<std::string>* itemIds_;
    int32_t parentId_ = 0;
    int32_t parentType_ = 0;
};

// The destination window's Relink Item(s): when the consortium location
// manager finds the destination record and the held locations accessible,
// relinks the connection's held items into a new message window and adds
// "RelinkComplete" when every one moved; otherwise adds "RelinkFailed". The
// held list is emptied either way, reload runs after a relink, and the
// window shows. True when every held item moved.
bool RelinkHeldItems(TConnection* connection, TMARCRec* destination, const std::function<void()>& reload);

}  // namespace halvex
