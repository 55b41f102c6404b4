#pragma once
// One booking of an item (GRS-1 schema 1.2.840.10003.13.1000.24.25), kept in
// the server database "DEFAULT-ITEMBOOKING": who booked which item, the
// preparation start P, the booked period B..F, the inspection end I, the
// pickup location and notes.

#include <cstdint>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

inline constexpr const char* kItemBookingDatabase = "DEFAULT-ITEMBOOKING";

class TItemBookingRecord : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // A new record: GRS-1 with the schema element (1, 1).
    static TPartialPtr<TItemBookingRecord> Create();

    std::int32_t GetBookingId() const;  // 1; 0 when absent
    void SetBookingId(std::int32_t id);
    std::string GetPatronBarcode() const;  // 2
    void SetPatronBarcode(const std::string& barcode);
    std::string GetItemBarcode() const;  // 3
    void SetItemBarcode(const std::string& barcode);
    // 4 to 7; now when absent.
    TDateTime GetPrepStart() const;
    void SetPrepStart(TDateTime value);
    TDateTime GetBookedStart() const;
    void SetBookedStart(TDateTime value);
    TDateTime GetBookedEnd() const;
    void SetBookedEnd(TDateTime value);
    TDateTime GetInspectEnd() const;
    void SetInspectEnd(TDateTime value);
    std::int32_t GetPickupLocation() const;  // 8; 0
    void SetPickupLocation(std::int32_t location);
    std::string GetNotes() const;  // 9
    void SetNotes(const std::string& notes);

    // IRecordId: element 1 in decimal; a text that is not a number writes -1.
    std::string GetRecordId() override;
    void SetRecordId(const std::string& text) override;
};

// The booking record class for its schema. Idempotent.
void RegisterItemBookingRecordClass();

}  // namespace halvex
