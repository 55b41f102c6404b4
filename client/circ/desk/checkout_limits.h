#pragma once
// The check-out limits of a patron: searches on the server's limits
// database "DEFAULT-LIMITS", one per view of the "Patron Limits" page, and
// the GRS-1 record each hit is (schema 1.2.840.10003.13.1000.24.36).

#include <cstdint>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

inline constexpr const char* kCheckOutLimitsDatabase = "DEFAULT-LIMITS";

// The views: what the patron's loans are counted against.
enum TCheckOutLimitKind : int {
    lkPatronTypeLocation = 1,
    lkPatronTypeItemLocation = 2,
    lkPatronType = 3,
    lkPatronTypeItem = 4,
    lkPatronTypeItemGroup = 5,
};

class TCheckOutLimitsSearch {
public:
    TCheckOutLimitsSearch() = delete;
    // The view's kind (use 12133) and the patron (12126), ANDed.
    static TAPISearchPtr Create(ISearchConnectionPtr connection, int kind, const std::string& patronBarcode);
    // A library's location id (8999), ANDed to the query.
    static void AddLocation(TAPISearch& search, int32_t locationId);
    // An item class group number (12132), ANDed to the query.
    static void AddItemClassGroup(TAPISearch& search, int32_t group);
};

class TCheckOutLimitRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // Tag 1, -1 when absent.
    int32_t GetCategory() const;
    // Tag 2, -1 when absent.
    int32_t GetCurrentCount() const;
    // Tag 3, 0 when absent.
    int32_t GetMaxCount() const;
    // Tag 4, -1 when absent.
    int32_t GetReservesCount() const;
    // Tag 5, 0 when absent.
    int32_t GetReservesMax() const;

private:
    int32_t Read(int tag, int32_t absent) const;
};

// The record class joins the schema table (and GRS-1 records the record
// factory). Idempotent; Create calls it.
void RegisterCheckOutLimitRecordClass();

}  // namespace halvex
