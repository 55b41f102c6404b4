#pragma once
// One entry of the acquisitions audit trail (a money movement of an account)
// as the server sends it (GRS-1 schema .24.55, every value a tag type 4
// element under the root), and the detached copy the window keeps after the
// search is gone:
//
//   1 account number   2 date   3 fiscal year   4 amount   5 action
//   6 PO id   7 line   8 invoice id   9 location   10 operator   11 vendor
//   12 machine   13 account name   14 credit number   15 shipment id
//
// Absent numbers read 0, texts empty, the date 0.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"
#include "utilities/object.h"

namespace halvex {

class TCurrencyUnit;

inline constexpr int kAcqAuditResponseSchema = 55;

class IAcqAuditResponse : public virtual IInterface {
public:
    virtual std::string GetAccountNumber() const = 0;
    virtual TDateTime GetDate() const = 0;
    virtual std::string GetFiscalYear() const = 0;
    // nullptr without an amount.
    virtual std::shared_ptr<const TCurrencyUnit> GetAmount() const = 0;
    virtual int32_t GetAction() const = 0;
    virtual std::string GetPOId() const = 0;
    virtual int32_t GetLineNumber() const = 0;
    virtual std::string GetInvoiceId() const = 0;
    virtual int32_t GetLocationId() const = 0;
    virtual int32_t GetOperatorId() const = 0;
    virtual int32_t GetVendorId() const = 0;
    virtual std::string GetMachineName() const = 0;
    virtual std::string GetAccountName() const = 0;
    virtual std::string GetCreditNumber() const = 0;
    virtual std::string GetShipmentId() const = 0;
};
using IAcqAuditResponsePtr = std::shared_ptr<IAcqAuditResponse>;

class TAcqAuditResponse : public TXarGenericRecord, public IAcqAuditResponse {
public:
    using TXarGenericRecord::TXarGenericRecord;

    std::string GetAccountNumber() const override;
    TDateTime GetDate() const override;
    std::string GetFiscalYear() const override;
    // A new unit at each call, read from the element.
    std::shared_ptr<const TCurrencyUnit> GetAmount() const override;
    int32_t GetAction() const override;
    std::string GetPOId() const override;
    int32_t GetLineNumber() const override;
    std::string GetInvoiceId() const override;
    int32_t GetLocationId() const override;
    int32_t GetOperatorId() const override;
    int32_t GetVendorId() const override;
    std::string GetMachineName() const override;
    std::string GetAccountName() const override;
    std::string GetCreditNumber() const override;
    std::string GetShipmentId() const override;
};

// The fifteen values of an entry.
struct TAcqAuditValues {
    std::string AccountNumber;
    TDateTime Date = 0;
    std::string FiscalYear;
    std::shared_ptr<const TCurrencyUnit> Amount;
    int32_t Action = 0;
    std::string POId;
    int32_t LineNumber = 0;
    std::string InvoiceId;
    int32_t LocationId = 0;
    int32_t OperatorId = 0;
    int32_t VendorId = 0;
    std::string MachineName;
    std::string AccountName;
    std::string CreditNumber;
    std::string ShipmentId;
};

class TAcqAuditResponseRecord : public IAcqAuditResponse {
public:
    // Keeps a copy of the amount of its own.
    explicit TAcqAuditResponseRecord(const TAcqAuditValues& values);

    std::string GetAccountNumber() const override { return values_.AccountNumber; }
    TDateTime GetDate() const override { return values_.Date; }
    std::string GetFiscalYear() const override { return values_.FiscalYear; }
    // The record's own unit, the same at every call.
    std::shared_ptr<const TCurrencyUnit> GetAmount() const override { return values_.Amount; }
    int32_t GetAction() const override { return values_.Action; }
    std::string GetPOId() const override { return values_.POId; }
    int32_t GetLineNumber() const override { return values_.LineNumber; }
    std::string GetInvoiceId() const override { return values_.InvoiceId; }
    int32_t GetLocationId() const override { return values_.LocationId; }
    int32_t GetOperatorId() const override { return values_.OperatorId; }
    int32_t GetVendorId() const override { return values_.VendorId; }
    std::string GetMachineName() const override { return values_.MachineName; }
    std::string GetAccountName() const override { return values_.AccountName; }
    std::string GetCreditNumber() const override { return values_.CreditNumber; }
    std::string GetShipmentId() const override { return values_.ShipmentId; }

private:
    TAcqAuditValues values_;
};

class TAcqAuditResponseFactory {
public:
    TAcqAuditResponseFactory() = delete;
    static IAcqAuditResponsePtr CreateRecord(const TAcqAuditValues& values);
    // The values of an entry (the amount read once).
    static TAcqAuditValues ValuesOf(const IAcqAuditResponse& entry);
};

// A copy of a unit (nullptr for none).
std::shared_ptr<const TCurrencyUnit> CopyCurrencyUnit(const TCurrencyUnit* unit);

// The audit trail's and the transaction log's record classes join the
// schema table (.55 and .56). Idempotent.
void RegisterAcqAuditRecordClasses();

}  // namespace halvex
