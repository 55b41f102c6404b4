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
#include "server/parameter_table.h"

struct sqlite3;

namespace halvex::server {

inline constexpr int kUseItemIdentifier = 12128;
inline constexpr int kUseItemBarcode = 12127;
inline constexpr int kUseItemEPN = 12131;
inline constexpr int kUseItemAccession = 12135;
inline constexpr int kUseItemSecondCallNumber = 12173;
// The uses of database "DEFAULT" that find one item's title.
bool IsItemSearchUse(int use);

struct TItemDetails {
    int64_t Title = -1;
    std::vector<TBERValue> Elements;  // (4, n) elements of the item, in order
};

// The details of an item as the catalogue reads it (under its lock).
void ReadItemDetails(sqlite3* db, TItemCopy& item);
// Appends the details and the parent elements to an item element's children.
void AppendItemDetails(std::vector<TBERValue>& children, const TItemCopy& item);

// The title of an item by its id (use 12128), barcode (12127), EPN (12131),
// accession number (12135) or second call number (12173), locking the item
// for the session when lock is set; ESearchError 2 while another session
// holds it.
TRecordIds SearchItemTitle(TCatalogue& catalogue, const std::string& term, bool lock, const void* session,
                           const std::string& user, int use = kUseItemIdentifier);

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

// The number an item's detail (4, tag) holds; absent when it has none.
int64_t ItemDetailNumber(const TItemCopy& item, int tag, int64_t absent);

// Stores elements as an item's details (replacing what it had).
void SetItemDetails(TCatalogue& catalogue, int64_t id, const std::vector<TBERValue>& elements);

// An item update (1 insert, 2 replace, 3 delete, 5 special update) of the
// item element's children fields, with the qualifier record of the request.
//
// The item keeps every tag it brings except those the server keeps itself
// (1, 7-12, 22, 23, 35, 135, the old barcodes 162; 31 and 32 move it). An
// insert goes under its parent (31, 32), else under the record id's title.
// A changed barcode appends an old barcode (4, 162). Flag 26 adds an 863 to
// the holdings record; flag 33 marks a delete as long overdue.
//
// Refusals: 5020 when the last item of a title is deleted or made 5702
// without flag 30; 5021 when a status whose row in general 3 has column 4
// set is added while the title has requests, without flag 31. A successful
// insert under a title with requests carries 24047. SetItemDiagnostic makes
// every item update answer one of these whatever flags it brings.
struct TItemUpdateResult {
    bool Success = false;
    int64_t Id = -1;
    std::string What;
    int Condition = 0;
    std::string AddInfo;
    // Further diagnostics: of a refusal, or warnings of a success (24047).
    std::vector<std::pair<int, std::string>> Diagnostics;
};
TItemUpdateResult UpdateItemRecord(TCatalogue& catalogue, const TParameterTable* parameters, const void* session,
                                   int action, const std::string& recordId, const TBERValue& fields,
                                   const TBERValue& qualifier);
// The item element's children of a GRS-1 update record; nullptr when none.
const TBERValue* ItemUpdateFields(const TBERValue& list);

// 0: the rules answer; 5020, 5021 or 24047: every item update does (kept in
// the database, like the patron refusal).
void SetItemDiagnostic(TCatalogue& catalogue, int condition);
// Whether an item was deleted as long overdue (flag 33).
bool WasDeletedLongOverdue(TCatalogue& catalogue, int64_t id);

// "DEFAULT-ITEMDEFAULTS": the defaults of a new item, one item with flags
// "YNNNN" (under its holdings record for use 12104).
TRecordIds SearchItemDefaults(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentItemDefaults(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                              const std::string& elementSetName);

struct TDemoItemTitles {
    int64_t Monograph = -1;
    int64_t Serial = -1;
    int64_t Destination = -1;  // an empty title to relink items to
    int64_t Requested = -1;    // one item; a request comes with the demo patrons
    int64_t Patterned = -1;    // a serial whose holdings record has an 853 $8 1
    int64_t PatternHoldings = -1;
};
// A monograph with six items (available with a web address, checked out,
// on hold, requested, checked out on reserve, non-circulating), one of them
// at the location the librarian profile may not reach (10002), a serial
// with enumerated and free-text units, and a title without items.
TDemoItemTitles AddDemoItemRecords(TCatalogue& catalogue);
// The request on the requested title's item (after the demo patrons).
void AddDemoItemRequest(TCatalogue& catalogue);

// The item of the item report: every element the report prints, a
// circulation status and an in-transit status with its destination and
// report number, two old barcodes and its acquisitions data (vendor 1 of
// the vendors table).
constexpr const char* kDemoItemReportBarcode = "31234000000417";
struct TDemoItemReport {
    int64_t Title = -1;
    int64_t Item = -1;
};
TDemoItemReport AddDemoItemReport(TCatalogue& catalogue);

}  // namespace halvex::server
