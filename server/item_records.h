#pragma once
// What items carry beyond the columns of the items table: their statuses
// (4, 5), the enumeration and chronology lists (4, 65)-(4, 68) of (4, 69)
// values, the units sort key (34), the display order (169), the stack-request
// block and eligibility (136, 201), units (63, 26) and a web address (13).
// They are kept as the item's own GRS-1 elements, encoded, in the table
// item_details, and sent after the stored columns with the parent record's
// type and id (31, 32: 104 and the holdings record, or 101 and the title).
//
// Item updates: a replace keeps the elements it brings; one whose parent
// (31, 32) differs from the stored one moves the item to that title or
// holdings record. A delete keeps its deletion reason (202) in
// item_deletions. A search under use 12128 (item id) finds the item's title
// and, opened for modification (attribute type 7 value 1), locks the item;
// replaces, deletes and special updates of another session are refused
// while it holds the lock, and give it free.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

inline constexpr int kUseItemIdentifier = 12128;

struct TItemDetails {
    int64_t Title = -1;
    std::vector<TBERValue> Elements;  // (4, n) elements of the item, in order
};

// The details of an item as the catalogue reads it (under its lock).
void ReadItemDetails(sqlite3* db, TItemCopy& item);
// Appends the details and the parent elements to an item element's children.
void AppendItemDetails(std::vector<TBERValue>& children, const TItemCopy& item);

// The title of an item id (use 12128), locking the item for the session when
// lock is set; ESearchError 2 while another session holds it.
TRecordIds SearchItemTitle(TCatalogue& catalogue, const std::string& term, bool lock, const void* session,
                           const std::string& user);

// Before an item update (2 replace, 3 delete, 5 special update): the
// refusal text while another session holds the item's lock; empty else.
std::string ItemLockRefusal(TCatalogue& catalogue, int64_t id, const void* session);
// After a successful replace: keeps the elements the item brought and moves
// it when its parent changed; after a special update (replace false) only
// releases the lock, as both do.
void ApplyItemUpdate(TCatalogue& catalogue, int64_t id, const TBERValue& fields, const void* session, bool replace);
// After a successful delete: keeps the deletion reason, releases the lock.
void KeepItemDeletion(TCatalogue& catalogue, int64_t id, const TBERValue& fields, const void* session);
// The deletion reason kept for an item; nullopt when none.
std::optional<std::string> DeletionReasonOfItem(TCatalogue& catalogue, int64_t id);

// Stores elements as an item's details (replacing what it had).
void SetItemDetails(TCatalogue& catalogue, int64_t id, const std::vector<TBERValue>& elements);

struct TDemoItemTitles {
    int64_t Monograph = -1;
    int64_t Serial = -1;
    int64_t Destination = -1;  // an empty title to relink items to
};
// A monograph with six items (available with a web address, checked out,
// on hold, requested, checked out on reserve, non-circulating), one of them
// at the location the librarian profile may not reach (10002), a serial
// with enumerated and free-text units, and a title without items.
TDemoItemTitles AddDemoItemRecords(TCatalogue& catalogue);

}  // namespace halvex::server
