#pragma once
// The credit on the wire: the credit record (syntax .24.2; the CreditData
// element), its order-line pairs, the search that fetches one credit by its
// number on "DEFAULT-CREDITS", and the private acquisitions request 7 that
// adds, modifies, deletes or cancels a credit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ovel_request.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TXarAcqzAttachedNotes;

inline constexpr const char* kCreditSyntax = "1.2.840.10003.5.1000.24.2";
inline constexpr const char* kCreditsDatabase = "DEFAULT-CREDITS";
enum : int { kUseCreditNumber = 5004, kUseCreditOrderNumber = 5001 };
enum : int { kCreditRequestOperation = 7 };
enum : int32_t { kCreditAdd = 0, kCreditModify = 1, kCreditDelete = 2, kCreditCancel = 4 };
enum : int32_t { kCreditInternal = 0, kCreditSpecific = 1, kCreditPrepaid = 2, kCreditInternalOrder = 3 };

// One order line a credit is spread over: order number, line, amount.
class IOrderLinePair : public virtual IInterface {
public:
    virtual std::string GetPONumber() const = 0;
    virtual int32_t GetLineNumber() const = 0;
    virtual const TCurrencyUnit& GetAmount() const = 0;
    virtual void SetPONumber(const std::string& number) = 0;
    virtual void SetLineNumber(int32_t line) = 0;
    // The pair takes the amount.
    virtual void SetAmount(std::unique_ptr<TCurrencyUnit> amount) = 0;
};

class TXarPOOrderLinePairsRecord : public IOrderLinePair {
public:
    // From one OrderLinePairData; nullptr gives a blank pair (line -1, 0 USD).
    explicit TXarPOOrderLinePairsRecord(const TBERValue* data = nullptr);
    // EXarInvalidData "TXarPOOrderLinePairsRecord: Nil Constructor Data"
    // without a source.
    static std::shared_ptr<TXarPOOrderLinePairsRecord> CreateCopy(const TXarPOOrderLinePairsRecord* source);

    std::string GetPONumber() const override { return PONumber; }
    int32_t GetLineNumber() const override { return LineNumber; }
    const TCurrencyUnit& GetAmount() const override { return *Amount; }
    void SetPONumber(const std::string& number) override { PONumber = number; }
    void SetLineNumber(int32_t line) override { LineNumber = line; }
    void SetAmount(std::unique_ptr<TCurrencyUnit> amount) override;

private:
    std::string PONumber;
    int32_t LineNumber = -1;
    std::unique_ptr<TCurrencyUnit> Amount;
};
using TOrderLinePairPtr = std::shared_ptr<TXarPOOrderLinePairsRecord>;

class TXarPOOrderLinePairsList : public TObject {
public:
    // One pair per element of the chain; an empty chain (or none) gives one
    // blank pair.
    explicit TXarPOOrderLinePairsList(const TBERValue* chain = nullptr);
    // A deep copy; a copy of an empty list is empty.
    static std::unique_ptr<TXarPOOrderLinePairsList> CreateCopy(const TXarPOOrderLinePairsList& source);

    int Count() const { return static_cast<int>(pairs_.size()); }
    // ERangeError "TXarPOOrderLinePairsList: Data out of range".
    TXarPOOrderLinePairsRecord& GetPair(int index) const;
    TXarPOOrderLinePairsRecord& AddBlank();
    // Nothing when the pair is not in the list.
    void Remove(const TXarPOOrderLinePairsRecord* pair);

private:
    struct TEmpty {};
    explicit TXarPOOrderLinePairsList(TEmpty) {}
    std::vector<TOrderLinePairPtr> pairs_;
};

class TXarRecAcqzCredit : public TXarGeneralRecord {
public:
    // LoadFromData with the data, or Clear when it is absent.
    TXarRecAcqzCredit(std::string recordSyntax, TBERValue data);
    explicit TXarRecAcqzCredit(std::string recordSyntax = kCreditSyntax);
    ~TXarRecAcqzCredit() override;

    static TPartialPtr<TXarRecAcqzCredit> CreateCopy(const TXarRecAcqzCredit& source);
    // The search's rows: no pairs, not frozen; the notes copied when given.
    static TPartialPtr<TXarRecAcqzCredit> CreateFromValues(
        int32_t creditId, const std::string& ownerUserId, int32_t sapCodeId, const std::string& poNumber,
        const TXarAcqzAttachedNotes* notes, int32_t poLineNumber, int32_t poId, TDateTime modifyDate,
        TDateTime createDate, int32_t statusId, int32_t fiscalYearId, int32_t accountId, const TCurrencyUnit& amount,
        TDateTime expirationDate, int32_t creditType, int32_t vendorId, const std::string& creditNumber);

    void Clear();
    void LoadFromData(const TBERValue& data);

    int32_t CreditId = -1;
    std::string CreditNumber;
    int32_t VendorId = -1;
    int32_t CreditType = -1;
    TDateTime ExpirationDate = 0;
    std::unique_ptr<TCurrencyUnit> Amount;
    int32_t AccountId = -1;
    int32_t FiscalYearId = -1;
    int32_t StatusId = -1;
    TDateTime CreateDate = 0;
    TDateTime ModifyDate = 0;
    int32_t POId = -1;
    int32_t POLineNumber = -1;
    std::unique_ptr<TXarAcqzAttachedNotes> Notes;
    std::string PONumber;
    int32_t SAPCodeId = -1;
    std::string OwnerUserId;
    std::unique_ptr<TXarPOOrderLinePairsList> OrderLinePairs;
    bool Frozen = false;
};

// One credit by its number on "DEFAULT-CREDITS"; forUpdate adds 7 = 1 (the
// window asks it for update and delete only).
class TXarAcqzCreditRequest {
public:
    static TAPISearchPtr Create(ISearchConnectionPtr connection, bool forUpdate, const std::string& creditNumber);
};

class TXarAcqzAddOrModifyCreditRequest : public TXarOvelRequest {
public:
    // Operation -1, no credit.
    explicit TXarAcqzAddOrModifyCreditRequest(TObject* connection);
    ~TXarAcqzAddOrModifyCreditRequest() override;
    // Operation 4 with only the number, type and status -1 and an empty
    // "USD" amount.
    static std::unique_ptr<TXarAcqzAddOrModifyCreditRequest> CreateCancel(TObject* connection,
                                                                          const std::string& creditNumber);

    void SetOperation(int32_t operation);
    void SetCredit(const TXarRecAcqzCredit& credit);
    void FreeCredit();
    // The pairs as the request writes them.
    static TBERValue WriteOrderLinePairs(const TXarPOOrderLinePairsList& list);
};

// Joins the credit record to the record factory.
void RegisterCreditRecordClass();

}  // namespace halvex
