#pragma once
// Lost and damaged items: databases "DEFAULT-LOST" and "DEFAULT-DAMAGED"
// find an item by barcode (use 12127) and answer a lost/damaged record
// (GRS-1 schema 1.2.840.10003.13.1000.24.43) built from the item, its
// purchase data (table item_costs) and its open loan; the private package
// 1.2.840.10003.9.1000.24.20 charges the replacement cost. An unknown item,
// a cost of 0 or less, or an item already charged as lost (or as damaged)
// gives the task Boolean false with a diagnostic; otherwise true, and the
// charge is kept in lost_damaged_charges.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr const char* kLostDamagedPackageOid = "1.2.840.10003.9.1000.24.20";
inline constexpr const char* kLostDamagedSchemaOid = "1.2.840.10003.13.1000.24.43";

// An item's purchase data; money as decimal texts ("100", "12.50").
struct TItemCost {
    std::string AcquiredAt;  // yyyymmdd
    int Lamination = 0;      // 0 none, 1 paperboard, 2 plastic, 3 other
    std::string InvoicePrice;   // empty: none
    std::string OriginalPrice;  // empty: none
    std::string Currency = "USD";
    std::string ExchangeRate = "1";
    int Depreciation = -1;     // hundredths of a percent a year; -1 unset
    int MaxDepreciation = -1;  // hundredths of a percent; -1 leaves it out
    std::string BindingCost;      // empty: none
    std::string LaminationCost;   // empty: none
    int Surcharge = 0;            // hundredths of a percent
    std::string OverdueFines = "0";
    bool Locked = false;
    std::string AccessionNumber;
};

void SetItemCost(TCatalogue& catalogue, int64_t item, const TItemCost& cost);

TRecordIds SearchLostDamaged(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentLostDamaged(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                             const std::string& elementSetName);

// The taskPackage alternative of the package's reply to a request APDU.
TBERValue LostDamagedResult(TCatalogue& catalogue, const std::string& user, const TBERValue& request);

struct TLostDamagedCharge {
    int64_t Item = 0;
    bool Lost = false;
    std::string Amount;  // decimal text
    std::string Currency;
    std::string Note;
    std::string User;
};
std::vector<TLostDamagedCharge> LostDamagedCharges(TCatalogue& catalogue);

// A title "Replacement costs explained" with four items priced for the
// window: an original price acquired 3 years and 200 days before now (10 %
// a year, at most 50 %, binding 5, surcharge 10 %), an invoice price with
// paperboard lamination, one without a depreciation rate and one without a
// price. Returns their barcodes in that order.
std::vector<std::string> AddDemoLostDamagedItems(TCatalogue& catalogue);

}  // namespace halvex::server
