#pragma once
// The invoice desk: vendor invoices (record syntax 1.2.840.10003.5.1000.24.5)
// kept in tables `invoices` (vendor and number unique together, status,
// location, reference, the header as its encoded element) and
// `invoice_lines` (keyed by invoice, order and order line, each line
// encoded, with its quantity), and the orders offered for invoicing
// (1.2.840.10003.5.1000.24.22), read from the order desk's tables.
//
//   "DEFAULT-INVOICES"   use 5002 the invoice number, 5057 the vendor id,
//                        5063 the reference, joined with AND. Attribute 7 = 1
//                        locks the invoice for the session on a single hit
//                        (another session: diagnostic 2 naming the holder).
//   "DEFAULT-INVOICEPOS" use 5009 the order number or id, 5012 the order id,
//                        5056 (AND) one order line, 5093 (AND) the freight
//                        term, which every order answers.
//
// Private acquisitions request 5 changes an invoice and is answered with the
// add response: 0 adds (3101 when the vendor has the number already), 1
// updates (lines by order and line, actions 0 add, 1 change, 2 delete, 3 keep;
// the own notes sent replace the stored ones), 2 deletes, 4 gives the lock
// free. A save or delete gives the lock free too. The rules and the demo
// invoices are in docs/server.md ("The invoice desk").

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

class TParameterTable;

inline constexpr const char* kInvoicesDatabase = "DEFAULT-INVOICES";
inline constexpr const char* kInvoicePOsDatabase = "DEFAULT-INVOICEPOS";
inline constexpr const char* kInvoiceRecordOid = "1.2.840.10003.5.1000.24.5";
inline constexpr const char* kPOForInvoiceRecordOid = "1.2.840.10003.5.1000.24.22";

TRecordIds SearchInvoices(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentInvoice(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                         const std::string& elementSetName);

// The ids of the orders offered for invoicing stand for an order and a line
// filter (order * 1000 + line, 0 for the whole order); FinishInvoicePOs keeps
// one id per order after the terms were joined.
TRecordIds SearchInvoicePOs(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds FinishInvoicePOs(const TRecordIds& ids);
TBERValue PresentInvoicePO(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                           const std::string& elementSetName);

struct TInvoiceDeskCaller {
    const void* Session = nullptr;  // the lock owner
    std::string User;
    std::string Profile;
    const TParameterTable* Parameters = nullptr;
};

// The number of the first invoice (by id) that bills the order's line;
// empty when none does. Not inside a transaction: it may make the tables.
// The accounts (id, percent times 10000) a line of the vendor's invoice
// charges: its own, or for the placeholder account its order line's; with
// order -1 the invoice's first line's. None for an invoice the desk lacks.
std::vector<std::pair<int64_t, int64_t>> InvoiceLineAccounts(sqlite3* db, int64_t vendor, const std::string& number,
                                                              int64_t orderId, int64_t lineNumber);

std::string FirstInvoiceNumberOf(sqlite3* db, int64_t orderId, int64_t lineNumber);

// The reply to private acquisitions request 5; absent for any other request.
TBERValue InvoiceDeskReply(TCatalogue& catalogue, const TInvoiceDeskCaller& caller, const TBERValue& privatePdu);

}  // namespace halvex::server
