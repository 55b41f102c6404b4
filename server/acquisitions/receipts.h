#pragma once
// The receipt desk: the receipts of purchase orders (record syntax
// 1.2.840.10003.5.1000.24.7), one per order of the order desk (orders.h),
// built from the order's header and lines and the tables
// `receipt_copies` (one row per received entry; its id is the entry's copy
// reference), `receipt_distribution` and `receipt_values`.
//
//   "DEFAULT-RECEIPTS"  use 5003 the order number, its last word ("1200"
//                       finds "AB / 1200") or the part after the desk's
//                       prefix ("100" finds "AB/100"); use 5012 the order id. Attribute 7 = 1 locks the order (lock kind
//                       Order) when exactly one receipt is found; another
//                       session gets diagnostic 2 naming the holder.
//
// Private acquisitions request 3 (modify receipt), answered by an add
// response: 1 saves the copies (copy reference -1 adds an entry, a known
// one replaces it, the order's entries the request leaves out go), the
// distributions and the receive values in one transaction and gives the
// lock free; 4 only gives it free. Without the session's lock: diagnostic 2.
// A save meets the order desk's account rules (CheckOrderAccounts): a
// disabled account refuses it (3216, the lock kept), a low one lets it go on
// and is named in the answer (17003), each with its encumbrance failures.
// In the customer database mode a save answers with a receipt print list
// (add response [5]): one entry for each copy the request asks to print.
// At most kMostReceiptsPresented receipts go in one present.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

class TParameterTable;

inline constexpr const char* kReceiptsDatabase = "DEFAULT-RECEIPTS";
inline constexpr const char* kReceiptRecordOid = "1.2.840.10003.5.1000.24.7";
inline constexpr int kUseReceiptOrderNumber = 5003;
inline constexpr int kUseReceiptOrderId = 5012;
inline constexpr size_t kMostReceiptsPresented = 100;

TRecordIds SearchReceipts(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentReceipt(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                         const std::string& elementSetName);

struct TReceiptDeskCaller {
    const void* Session = nullptr;  // the lock owner
    std::string User;
    const TParameterTable* Parameters = nullptr;  // the order statuses
    // The customer database mode (general parameter 156 of the caller's
    // profile): a save answers with the customer's receipt print list.
    bool CustomerMode = false;
};

// The reply to private request 3; absent for any other request.
TBERValue ReceiptDeskReply(TCatalogue& catalogue, const TReceiptDeskCaller& caller, const TBERValue& privatePdu);

// The demo receipts' entries (receipt_demo.cpp), written with the tables.
void AddDemoReceiptCopies(sqlite3* db);
// The demo orders of the receipt desk ("AB / 1200", "CD / 1200"), added
// through the order desk the first time the receipt desk is asked.
void AddDemoReceiptOrders(TCatalogue& catalogue);
// Order 5122 "AB/RQ-5122": 5 copies of a title of its own ordered, 3 in
// (the first time the receipt desk is asked), and a waiting title-level
// request of patron P0017 for it, so its receipt counts one request. After
// the desk's patrons; the title's id, -1 when the order was not added.
inline constexpr int64_t kDemoRequestedOrder = 5122;
inline constexpr const char* kDemoRequestedNumber = "RQ-5122";
int64_t AddDemoRequestedReceipt(TCatalogue& catalogue);

// The receipt desk's tables with their demo rows, made when missing (the
// customer's receipt distribution reads them before any receipt search).
void EnsureReceiptDesk(TCatalogue& catalogue);

}  // namespace halvex::server
