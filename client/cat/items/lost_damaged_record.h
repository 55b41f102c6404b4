#pragma once
// The lost/damaged record of an item (GRS-1 schema 1.2.840.10003.13.1000.24.43)
// as databases "DEFAULT-LOST" and "DEFAULT-DAMAGED" answer it, and the
// private extended service that charges the replacement cost
// (1.2.840.10003.9.1000.24.20).

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/int_unit.h"

namespace halvex {

class TCurrencyUnit;

inline constexpr const char* kLostDamagedPackageOid = "1.2.840.10003.9.1000.24.20";

class TPatronLostDamagedItem : public TXarGenericRecord, public IRecordId {
public:
    using TXarGenericRecord::TXarGenericRecord;

    std::int32_t GetRecordIdentifier() const;        // 1; -1 when absent
    std::string GetItemBarcode() const;              // 2
    std::int32_t GetItemClass() const;               // 3; -1
    std::string GetAccessionNumber() const;          // 4
    std::string GetTitle() const;                    // 5
    TDateTime GetCheckOutDateTime() const;           // 6; 0
    TDateTime GetAcquisitionDate() const;            // 7; 0
    std::int32_t GetLaminationStatus() const;        // 8; -1
    std::unique_ptr<TCurrencyUnit> GetInvoiceUnitPrice() const;   // 9; nullptr
    std::unique_ptr<TCurrencyUnit> GetOriginalPrice() const;      // 10; nullptr
    TDecimalAmount GetExchangeRate() const;          // 11; zero
    std::int32_t GetDepreciationRate() const;        // 12; -1 (hundredths of a percent)
    std::int32_t GetMaxDepreciation() const;         // 13; 10000
    std::unique_ptr<TCurrencyUnit> GetBindingCost() const;        // 14; nullptr
    std::unique_ptr<TCurrencyUnit> GetLaminationCost() const;     // 15; nullptr
    std::int32_t GetSurcharge() const;               // 16; 0
    TDecimalAmount GetOverdueFines() const;          // 17; zero
    bool IsPurchaseDataLocked() const;               // 18; false

    // IRecordId: element 1 in decimal; a text that is not a number writes -1.
    std::string GetRecordId() override;
    void SetRecordId(const std::string& text) override;
};

// A record id text as the number element 1 holds: -1 when it is not a
// whole 32-bit number (the item records' small GRS-1 records share it).
std::int32_t RecordIdNumberOrMinusOne(const std::string& text);

// The lost/damaged record class for its schema. Idempotent.
void RegisterLostDamagedRecordClass();

class TXarESLostDamagedItemRequest : public TXarESPackageRequest {
public:
    explicit TXarESLostDamagedItemRequest(TObject* connection);
    void SetRecordId(std::int32_t id);
    void SetLost(bool lost);
    // A copy of the money's IntUnit.
    void SetReplacementCost(const TCurrencyUnit& money);
    void SetNote(const std::string& note);
};

}  // namespace halvex
