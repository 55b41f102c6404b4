#pragma once
// The EDIFACT tracker: one table, edi_tracker, of the entries the EDI jobs
// made, served as seven databases (one per kind of entry, searched by vendor,
// use 5057), each hit a GRS-1 record of its kind's schema. The demo's
// entries are read from vendors' files with our EDIFACT reader.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kEdiInvoiceDatabase = "DEFAULT-EDIINVOICE";
inline constexpr const char* kEdiOrderDatabase = "DEFAULT-EDIORDER";
inline constexpr const char* kEdiPrintOrderDatabase = "DEFAULT-EDIPRINT";
inline constexpr const char* kEdiMARCOrderDatabase = "DEFAULT-EDIMARCORDER";
inline constexpr const char* kEdiClaimDatabase = "DEFAULT-EDICLAIM";
inline constexpr const char* kEdiPrintClaimDatabase = "DEFAULT-EDIPRINTCLAIM";
inline constexpr const char* kEdiOrderResponseDatabase = "DEFAULT-EDIORDERRESPONSE";

// One element of an entry: 'i' integer, 't' text, 'd' date (yyyymmddhhnnss).
struct TTrackerField {
    int Tag = 0;
    char Kind = 't';
    std::string Value;
    bool operator==(const TTrackerField&) const = default;
};

struct TTrackerEntry {
    int Schema = 0;  // .19 invoice ... .38 order response
    int64_t Vendor = 0;
    std::vector<TTrackerField> Fields;  // the vendor (1) and the entry id are added when presented

    // The field's value, empty when the entry has none.
    std::string Value(int tag) const;
};

// The entries an INVOIC or ORDRSP interchange of a vendor gives: one per
// invoice message, one per order-response line; a file our reader refuses
// gives one failed entry. orderExists says whether an order id is known.
std::vector<TTrackerEntry> ReadVendorEdiFile(const std::string& fileName, const std::string& text, int64_t vendor,
                                             const std::function<bool(int64_t orderId)>& orderExists);

// Stores the entry in its own transaction; its id.
int64_t AddTrackerEntry(TCatalogue& catalogue, const TTrackerEntry& entry);

// The demo (--demo): every file of the folder named <kind>-<vendor>-<name>.edi
// (kind invoic or ordrsp) read as a vendor's file, and the other kinds'
// entries. Once: nothing when the table has entries. The count stored.
int LoadDemoEdiTracker(TCatalogue& catalogue, const std::string& folder);

TRecordIds SearchEdiInvoices(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchEdiOrders(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchEdiPrintOrders(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchEdiMARCOrders(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchEdiClaims(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchEdiPrintClaims(TCatalogue& catalogue, const TTermQuery& query);
TRecordIds SearchEdiOrderResponses(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentEdiTrackerEntry(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& set);

}  // namespace halvex::server
