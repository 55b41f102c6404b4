#pragma once
// The acquisitions search's six databases, built from the stand-in's own
// tables; each hit is a GRS-1 record (tag type 4) of the kind's schema:
//
//   "DEFAULT-ACQ_PO"   (.24.48) one per order line (id order * 1000 + line)
//   "DEFAULT-ACQ_RCPT" (.24.49) one per received entry (receipt_copies)
//   "DEFAULT-ACQ_INV"  (.24.50) one per invoice line (the line's row)
//   "DEFAULT-ACQ_PAY"  (.24.51) one per paid invoice of a voucher
//   "DEFAULT-ACQ_ACCT" (.24.52) one per account
//   "DEFAULT-ACQ_PR"   (.24.53) one per purchase request
//
// Words match without regard to case (every word of the term in the
// field); numbers, "yyyymmdd" days and amounts compare by the relation
// (1 <, 2 <=, 3 =, 4 >=, 5 >). A use that a database does not index matches
// every record of it, so one query serves every kind. The uses each kind
// reads are listed in docs/server.md ("The acquisitions search").

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kAcqSearchPODatabase = "DEFAULT-ACQ_PO";
inline constexpr const char* kAcqSearchReceiptDatabase = "DEFAULT-ACQ_RCPT";
inline constexpr const char* kAcqSearchInvoiceDatabase = "DEFAULT-ACQ_INV";
inline constexpr const char* kAcqSearchPaymentDatabase = "DEFAULT-ACQ_PAY";
inline constexpr const char* kAcqSearchAccountDatabase = "DEFAULT-ACQ_ACCT";
inline constexpr const char* kAcqSearchRequestDatabase = "DEFAULT-ACQ_PR";

TRecordIds SearchAcqPOHits(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchAcqReceiptHits(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchAcqInvoiceHits(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchAcqPaymentHits(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchAcqAccountHits(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchAcqRequestHits(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentAcqPOHit(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);
TBERValue PresentAcqReceiptHit(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);
TBERValue PresentAcqInvoiceHit(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);
TBERValue PresentAcqPaymentHit(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);
TBERValue PresentAcqAccountHit(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);
TBERValue PresentAcqRequestHit(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);

// The demo (--demo): order 5500 "ED / 5500", a free copy of order 5002
// titled "War and Peace", with two of its copies received. Made once.
void AddDemoAcqSearchOrders(TCatalogue& catalogue);

// Test hook: that many more order lines of the vendor in "DEFAULT-ACQ_PO"
// only (numbers "BULK / <vendor>-<n>", a hundred lines each, status 5,
// titles "Bulk line <i>", 1.00 to 9.99 in the currency).
void AddAcqSearchBulkOrderLines(TCatalogue& catalogue, int64_t vendorId, int64_t lines,
                                const std::string& currency = "EUR");

// One of the six databases above (as the route names them, upper case).
bool IsAcqSearchDatabase(const std::string& name);

}  // namespace halvex::server
