#pragma once
// The order desk: purchase orders (record syntax 1.2.840.10003.5.1000.24.1)
// kept in tables `orders` (one row per order, its header as the encoded
// header element) and `order_lines` (the lines by position, each encoded).
// An order's id is the id of its number's row in `order_numbers`
// (order_numbers.h), so a number is reserved before its order is added.
//
//   "DEFAULT-ORDERS"  use 5001 the order number ("AB/100"; a term without
//                     "/" also matches the part after a prefix), use 5012
//                     the order id. Attribute 7 = 1 locks the order for the
//                     session on a single hit (another session: diagnostic
//                     2 naming the holder); 7 = 2 reads without a lock.
//
// Private acquisitions requests: 2 changes an order (add, update, delete,
// unlock, cancel, renew, limited update), 12 sends orders (answered by 14),
// 16 marks sent orders as ordered. Every change is one transaction; a save,
// delete or unlock gives the order's lock free, and so does the end of the
// session. Each saved, cancelled or deleted order moves the encumbrance of
// the fund accounts it charges (table `accounts`, acq_funds.h) by what its
// active lines charge; the rules and their diagnostics are in
// docs/server.md ("The order desk").

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/acquisitions/acq_audit.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

class TParameterTable;

inline constexpr const char* kOrdersDatabase = "DEFAULT-ORDERS";
inline constexpr int kUseOrderNumber = 5001;
inline constexpr int kUseOrderId = 5012;
inline constexpr const char* kOrderRecordOid = "1.2.840.10003.5.1000.24.1";

// Also: use 5057 the vendor id; use 5061 the type of the header's status
// (SearchOrdersOfStatusType, which reads the statuses of parameter 10002);
// the dates as "yyyymmdd" with relation 1, 2, 3, 4 or 5: use 1011 (created)
// and 5058 (user date) the order date [6], 1012 (modified) server date
// [21], 5059 (transmitted) [22], 5060 (cancelled) the cancel date [13].
inline constexpr int kUseOrderVendor = 5057;
inline constexpr int kUseOrderStatusType = 5061;
TRecordIds SearchOrders(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchOrdersOfStatusType(TCatalogue& catalogue, const TParameterTable* parameters, const TTermQuery& query);

// "DEFAULT-PO_MERGE": use 5077 an order line's id (the order's id times
// 1000 plus the line's number); the terms' lines, joined, answer one record:
// a new order (id -1, no number) with the first line's order's header and
// copies of the lines renumbered from 1. Nothing is stored until the order
// is added.
inline constexpr const char* kMergeOrdersDatabase = "DEFAULT-PO_MERGE";
inline constexpr int kUseMergeLine = 5077;
TRecordIds SearchMergeLines(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds FinishMergeLines(const TRecordIds& ids);
TBERValue PresentMergedOrder(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);
// The order record; element [5] is set when the profile may not use a
// location or an account of the order (its locations are general parameter
// 2 of the profile).
TBERValue PresentOrder(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& elementSetName,
                       const TParameterTable* parameters, const std::string& profile);

struct TOrderDeskCaller {
    const void* Session = nullptr;  // the lock owner
    std::string User;
    std::string Profile;
    const TParameterTable* Parameters = nullptr;
};

// An approved order sent by an EDI job marked ordered, as request 16 with
// flag 0 does; false when the order is missing or not approved. Inside the
// caller's transaction.
bool SetOrderSentByJob(sqlite3* db, int64_t id, const TParameterTable* parameters);

// An order a MARC request job places at once (the vendor's "Order
// Immediately"): marked ordered as a sent order is, without waiting for
// approval. False when the order is missing. Inside the caller's transaction.
bool PlaceOrderByJob(sqlite3* db, int64_t id, const TParameterTable* parameters);

// The reply to a private request of the order desk (2, 12, 16); absent for
// any other request.
TBERValue OrderDeskReply(TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& privatePdu);

// One order line cancelled by the purchase-order cancel service
// (1.2.840.10003.9.1000.24.23): the line takes the first cancelled status
// and the order is To Be Canceled, its encumbrance given back. ErrorCode -1
// on success, else 0 no such order or line, 1 not sent, 2 already
// cancelled, 3 a continuation order, 4 a fund account of another library, 5
// copies received, 6 a disabled fund account. No requestors are kept.
struct TOrderLineCancel {
    std::string Number;
    int64_t Line = 0;
    int64_t Quantity = 0;
    bool Success = false;
    int64_t ErrorCode = 0;
};
TOrderLineCancel CancelOrderLine(TCatalogue& catalogue, const TOrderDeskCaller& caller, const std::string& number,
                                 int64_t lineNumber);

// The refusal of an order another session holds: the order by its number, as
// its user knows it ("order AB/100 is locked by alice").
std::string OrderLockedText(sqlite3* db, int64_t id, const std::string& holder);
std::string OrderLockedText(TCatalogue& catalogue, int64_t id, const std::string& holder);

// The demo orders' numbers, written with the table of numbers (inside its
// transaction).
void AddDemoOrderNumbers(sqlite3* db);

// The accounts an order's charging lines charge, by the desk's rules, as a
// save of its receipt meets them: a disabled or unknown account refuses
// (Condition 3216, Failures of kind 0); an account with less than a tenth of
// its allocation free lets the save go on and is reported (17003, kind 2).
struct TOrderAccountCheck {
    int Condition = 0;
    std::string Text;
    std::vector<TBERValue> Failures;  // encumbrance failure records
};
TOrderAccountCheck CheckOrderAccounts(TCatalogue& catalogue, int64_t orderId, const TParameterTable* parameters);

// Test switch --order-diag: the next change of an order (any modify-order
// request but an unlock) is refused with the condition, once; 0 clears it.
// Kept in the data folder until that request comes.
// The order desk's tables with their demo orders, made when missing (not
// inside a transaction).
void EnsureOrderTables(sqlite3* db);

// Account -> hundredths of an amount spread over the accounts of line
// `lineNumber` of the order numbered `orderNumber` ("AB/100", or "100"
// without its prefix), by their percents; empty when there is no such line.
std::map<int64_t, int64_t> OrderLineShares(sqlite3* db, const std::string& orderNumber, int64_t lineNumber,
                                           int64_t hundredths);

// The order's encumbrance moved to what it encumbers now (its active
// lines, and what invoices gave back of its ended or removed ones), after
// an invoice changed what it gives back; inside the caller's transaction.
// The moves' audit rows carry the source's operator and invoice.
void RebookOrderEncumbrance(sqlite3* db, int64_t orderId, const TParameterTable* parameters,
                            const TMovementSource& by);

// Account -> hundredths an order line encumbers for `copies` of its copies
// (all of its encumbrance at or beyond its own copies), whatever its status
// now; none for a deleted line.
std::map<int64_t, int64_t> OrderLineEncumbrance(const TParameterTable* parameters, const TBERValue& line,
                                                int64_t copies);

void SetOrderDiagnostic(TCatalogue& catalogue, int condition);

// What the desk holds of an order, for tests and the demo's documentation.
// The fund rules of the order desk for another desk's charges (account ->
// hundredths added): 3216 for a disabled or unknown account, 3209 beyond
// the free balance and its allowance, 18001 within the allowance until sent
// again confirmed; 0 when the charges may go on. The failure records name
// no order lines; the text is the caller's. The caller holds the database (WithDatabase) and has made
// the accounts (AccountRows).
TOrderAccountCheck CheckFundCharges(sqlite3* db, const std::map<int64_t, int64_t>& added, bool confirmed);

struct TOrderSummary {
    int64_t Id = -1;
    std::string Number;
    int64_t Status = -1;
    std::vector<int> States;              // the process-state codes, ascending
    std::vector<int64_t> LineStatuses;    // by position
    std::map<int64_t, int64_t> Encumbered;  // account -> hundredths
    int64_t Vendor = -1;
    std::map<int64_t, std::string> LineTitles;  // line number -> title
    struct TLine {
        int64_t Number = -1;
        std::string Title, Author, StandardNumber;
        int64_t Copies = 0;
    };
    std::vector<TLine> Lines;  // in the order's line order
};
// None (Id -1) when the order does not exist.
TOrderSummary OrderSummary(TCatalogue& catalogue, int64_t id);

}  // namespace halvex::server
