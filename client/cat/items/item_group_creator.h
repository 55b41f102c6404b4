#pragma once
// Groups built from the conventions of a title's items: book groups from
// staff notes that name the primary's barcode ("BK 1001", "ML 1001"),
// audio-visual groups from a check-in alert containing "Group" and
// accession numbers (A100 the primary, A100a and A100b its parts). Group
// membership is item element 194, the primary's item id; every change is an
// ordinary item save through a record manager: open, lock, save.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/cat/items/primary_item.h"

namespace halvex {

class IItemRecordIterator;
class IMessageReporter;
class TConnection;
class TItemRecord;

// An item named by its id, or (id 0) by its barcode.
struct TGroupItemKey {
    int32_t Id = 0;
    std::string Barcode;
};

// Opens, locks and saves each item with element 194 set to groupId (0:
// removed), each through a fresh record manager; an item that does not lock
// is left as it was, and one whose save failed is unlocked again. The keys
// that were locked, in order.
std::vector<TGroupItemKey> SaveItemGroup(TConnection* connection, const std::shared_ptr<IMessageReporter>& messages,
                                         const std::vector<TGroupItemKey>& items, int32_t groupId);

class IItemGroupCreator : public virtual IInterface {
public:
    // record: the title's OPAC record (an object offering IOPACRecord); anything else makes nothing.
    virtual void CreateGroups(TObject* record) = 0;
    virtual int GetGroupCount() const = 0;
};

class TItemGroupCreator : public IItemGroupCreator {
public:
    // The groups are saved over connection; messages of the run go to messages.
    TItemGroupCreator(TConnection* connection, std::shared_ptr<IMessageReporter> messages, bool bookGroups);

    void CreateGroups(TObject* record) override;
    int GetGroupCount() const override { return groupCount_; }
    const TPrimaryItems& GetPrimaryItems() const { return primaries_; }

    // Collects the entries from the items; then MakeGroups saves them.
    virtual void CollectPrimaryItems(IItemRecordIterator& items) = 0;
    void MakeGroups();

    static constexpr const char* CannotGroupBookItems =
        "Sorry, item grouping cannot be completed. Please verify that the main item has barcode information for its "
        "secondary items in its staff notes. Each secondary item should have the primary item barcode and other "
        "secondary item barcodes in its staff notes.";
    static constexpr const char* CannotGroupAVItems =
        "Sorry, the item grouping cannot be completed. Please verify that the checkin alerts for the main item and "
        "secondary items have been set correctly. Also verify that the accession number information has been set "
        "correctly.";

protected:
    TPrimaryItems primaries_;

private:
    TConnection* connection_;
    std::shared_ptr<IMessageReporter> messages_;
    int groupCount_ = 0;
    bool bookGroups_;
};

class TItemBookGroupCreator : public TItemGroupCreator {
public:
    TItemBookGroupCreator(TConnection* connection, std::shared_ptr<IMessageReporter> messages)
        : TItemGroupCreator(connection, std::move(messages), true)
    {
    }
    void CollectPrimaryItems(IItemRecordIterator& items) override;
};

class TItemAVGroupCreator : public TItemGroupCreator {
public:
    TItemAVGroupCreator(TConnection* connection, std::shared_ptr<IMessageReporter> messages)
        : TItemGroupCreator(connection, std::move(messages), false)
    {
    }
    void CollectPrimaryItems(IItemRecordIterator& items) override;
};

}  // namespace halvex
