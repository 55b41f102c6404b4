#pragma once
// Past deposit-account transactions: the server's GRS-1 record of one
// (schema .24.60 of database "DEFAULT-DEPACCOUNT"), the plain copy the
// search window works on, and the search by patron barcode, reference
// number, period and locations.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/organisation/locations.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;

inline constexpr const char* kDepositAccountDatabase = "DEFAULT-DEPACCOUNT";
// Positions fetched of one search at most.
inline constexpr int kDepositSearchLimit = 10000;

// One transaction; amounts in hundredths, nullopt when the record has none.
class IDepositAccountSearchRecord {
public:
    virtual ~IDepositAccountSearchRecord() = default;
    virtual std::string GetPatronBarcode() const = 0;
    virtual TDateTime GetTransactionDate() const = 0;
    virtual std::optional<int64_t> GetAmount() const = 0;
    virtual std::optional<int64_t> GetNewBalance() const = 0;
    virtual int GetPaymentMethod() const = 0;
    virtual int GetOperator() const = 0;
    virtual int GetLocation() const = 0;
    virtual int GetTransactionRefNum() const = 0;
    virtual int GetReasonNumber() const = 0;
    virtual std::string GetReasonText() const = 0;
    virtual std::string GetCreditType() const = 0;
    virtual std::string GetMachineName() const = 0;
    virtual std::string GetReferenceNumber() const = 0;
    virtual bool HasAuditTrail() const = 0;
};
using IDepositAccountSearchRecordPtr = std::shared_ptr<IDepositAccountSearchRecord>;

// The server's record, read element by element (tag type 4).
class TGRS1DepositAccountSearchRecord : public TXarGenericRecord, public IDepositAccountSearchRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    std::string GetPatronBarcode() const override;
    TDateTime GetTransactionDate() const override;
    std::optional<int64_t> GetAmount() const override { return Money(3); }
    std::optional<int64_t> GetNewBalance() const override { return Money(4); }
    int GetPaymentMethod() const override { return Number(5); }
    int GetOperator() const override { return Number(6); }
    int GetLocation() const override { return Number(7); }
    int GetTransactionRefNum() const override { return Number(8); }
    int GetReasonNumber() const override { return Number(9); }
    std::string GetReasonText() const override { return Text(10); }
    std::string GetCreditType() const override { return Text(11); }
    std::string GetMachineName() const override { return Text(12); }
    std::string GetReferenceNumber() const override { return Text(13); }
    bool HasAuditTrail() const override;

private:
    int Number(int tag) const;
    std::string Text(int tag) const;
    std::optional<int64_t> Money(int tag) const;
};

// The plain copy: the fourteen values in fields.
struct TDepositAccountSearchValues {
    std::string PatronBarcode;
    TDateTime TransactionDate = 0;
    std::optional<int64_t> Amount, NewBalance;
    int PaymentMethod = -1, Operator = -1, Location = -1, TransactionRefNum = -1, ReasonNumber = -1;
    std::string ReasonText, CreditType, MachineName, ReferenceNumber;
    bool AuditTrail = false;
};

class TDepositAccountSearchRecordFactory {
public:
    static IDepositAccountSearchRecordPtr CreateRecord(TDepositAccountSearchValues values);
    static IDepositAccountSearchRecordPtr CopyOf(const IDepositAccountSearchRecord& record);
};

// The record class joins the schema table. Idempotent.
void RegisterDepositAccountSearchRecordClass();

class TDepositAccountSearchManager {
public:
    // Searches on the connection (nullptr: the current one).
    explicit TDepositAccountSearchManager(TConnection* connection = nullptr) : connection_(connection) {}

    // Empty texts, a nullptr or empty list (of ILocation) and dates of 0
    // add no condition. True when the search found at least one
    // transaction; the server's messages otherwise go to the message window.
    bool Search(const std::string& patronBarcode, const std::string& transactionRefNum, const IListPtr& locations,
                TDateTime fromDate, TDateTime toDate);
    const std::vector<IDepositAccountSearchRecordPtr>& GetResults() const { return results_; }
    // The hits of the last search beyond the positions fetched.
    int GetLeftOut() const { return leftOut_; }

private:
    TConnection* connection_;
    std::vector<IDepositAccountSearchRecordPtr> results_;
    int leftOut_ = 0;
};

}  // namespace halvex
