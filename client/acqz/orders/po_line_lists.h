#pragma once
// The six lists an order line carries, element by element as the line's
// wire SEQUENCE OFs hold them: the accounts that pay for the line ([13]),
// the distribution groups of a library network ([26]), two lists of
// enriched values ([31], [32]), the volume parts ([36]), the copies per
// location ([46]) and the credits applied to it ([53], read only).
//
// Every list owns its elements in order. Made from a decoded chain it holds
// one element per wire element, and one default element for an absent or
// empty chain. Indexes outside 0..Count-1 raise ERangeError "<list>: Data
// out of range"; copies of nothing raise EXarInvalidData "<class>: Nil
// Constructor Data". Percents are exact four-decimal values (po_decimal.h);
// prices and amounts stay owned by their element, callers read them there
// or copy them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class IParameterSource;
class TPOAccountBuilder;

// --- one account of a line ---
class TXarAcqzPOAccount : public TObject {
public:
    // From a decoded element; the default element for nullptr or an absent one.
    explicit TXarAcqzPOAccount(const TBERValue* element = nullptr);
    static std::unique_ptr<TXarAcqzPOAccount> CreateCopy(const TXarAcqzPOAccount* source);

    // The line's first account: the user's default, else the first enabled
    // account of the current fiscal year of the logon location's
    // institution, else of its other fiscal years; EXarInvalidData "No valid
    // accounts at this logon location" when there is none.
    void InitializeDefault(TConnection& connection);
    // "100" for the whole line; else the percent with the decimals of the
    // amount's currency when the account has an amount with a currency
    // code; else empty. A text once made is kept.
    std::string GetPercentText();

    int32_t GetAccountId() const { return accountId_; }
    void SetAccountId(int32_t id) { accountId_ = id; }
    const TDecimalAmount& GetPercent() const { return percent_; }
    void SetPercent(const TDecimalAmount& percent);
    int32_t GetFiscalYearId() const { return fiscalYearId_; }
    void SetFiscalYearId(int32_t id) { fiscalYearId_ = id; }
    const std::string& GetAccountName() const { return accountName_; }
    void SetAccountName(const std::string& name) { accountName_ = name; }
    // nullptr when the account has no amount object.
    TCurrencyUnit* GetAmount() const { return amount_.get(); }
    // The amount object, made (empty) when there is none.
    TCurrencyUnit& EnsureAmount();
    void SetNewAmount() { amount_ = std::make_unique<TCurrencyUnit>(); }

    TBERValue Write() const;

private:
    int32_t accountId_ = -1;
    TDecimalAmount percent_{100, 0};
    int32_t fiscalYearId_ = -1;
    std::string accountName_;
    std::unique_ptr<TCurrencyUnit> amount_;
    std::string percentText_;
};

// --- one distribution group entry ---
class TXarAcqzPOGroupDist : public TObject {
public:
    explicit TXarAcqzPOGroupDist(const TBERValue* element = nullptr);
    static std::unique_ptr<TXarAcqzPOGroupDist> CreateCopy(const TXarAcqzPOGroupDist* source);
    // With distribution mode 1 (acquisitions 10054) the default element's
    // values; otherwise the entry stays.
    void Reset(IParameterSource* connection);

    int32_t GroupCode = -1;
    std::string GroupName;
    int32_t LibraryId = -1;
    std::string LibraryName;
    int32_t Quantity = 0;
    int32_t ReceivedQuantity = 0;
    bool NamesResolved = false;
    // Ticked in the distribution window; never sent.
    bool Selected = false;

    TBERValue Write() const;
};

// --- one enriched value ---
class TXarAcqzEnrichedValue : public TObject {
public:
    explicit TXarAcqzEnrichedValue(const TBERValue* element = nullptr);
    static std::unique_ptr<TXarAcqzEnrichedValue> CreateCopy(const TXarAcqzEnrichedValue* source);
    void Reset();

    int32_t TypeId = -1;
    int32_t ValueId = -1;

    TBERValue Write() const;
};

// --- one volume part ---
class TXarAcqzVolumeRecord : public TObject {
public:
    explicit TXarAcqzVolumeRecord(const TBERValue* element = nullptr);
    static std::unique_ptr<TXarAcqzVolumeRecord> CreateCopy(const TXarAcqzVolumeRecord* source);
    void Reset();

    // The part's own price.
    TCurrencyUnit& GetUnitPrice() const { return *unitPrice_; }

    int32_t Quantity = 1;
    std::string VolumeDesignation;
    int32_t ReceivedQuantity = 0;
    int32_t ShipToId = -1;
    int32_t LocationId = -1;
    int32_t Treatment = -1;  // 6: none
    int32_t ShipMethodId = 0;
    int32_t AccountId = -1;
    std::string Notes;
    bool DirectShipment = false;
    int32_t CancelledQuantity = 0;
    int32_t Value13 = 0;  // carried unchanged

    TBERValue Write() const;

private:
    std::unique_ptr<TCurrencyUnit> unitPrice_;
};

// --- copies of a line for one location ---
class TXarAcqzMultipleLocationRecord : public TObject {
public:
    explicit TXarAcqzMultipleLocationRecord(const TBERValue* element = nullptr);
    static std::unique_ptr<TXarAcqzMultipleLocationRecord> CreateCopy(const TXarAcqzMultipleLocationRecord* source);

    int32_t ShipToId = -1;
    int32_t LocationId = -1;
    int32_t Copies = 1;
    int32_t ReceivedCopies = 0;
    int32_t CancelledCopies = 0;
    int32_t Treatment = -1;  // 6: none
    int32_t ShipMethodId = 0;
    int32_t AccountId = -1;
    std::string Notes;
    bool DirectShipment = false;
    int32_t Value11 = -1;  // carried unchanged

    TBERValue Write() const;
};

// --- one credit applied to the line (read only) ---
class TXarCreditRecord : public TObject {
public:
    explicit TXarCreditRecord(const TBERValue* element = nullptr);
    static std::unique_ptr<TXarCreditRecord> CreateCopy(const TXarCreditRecord* source);

    const std::string& GetCreditId() const { return creditId_; }
    int32_t GetCreditType() const { return creditType_; }
    // nullptr for a credit made from nothing.
    const TCurrencyUnit* GetAmount() const { return amount_.get(); }

private:
    std::string creditId_;
    int32_t creditType_ = 0;
    std::unique_ptr<TCurrencyUnit> amount_;
};

// The one list pattern.
template <class T>
class TXarAcqzLineList : public TObject {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Takes the element out and frees it when it is in the list.
    void Remove(const T* element);
    // The SEQUENCE OF of every element.
    TBERValue Write() const;

protected:
    TXarAcqzLineList() = default;
    // One element per item of the chain; one default element when there is none.
    void ReadChain(const TBERValue* chain);
    T& At(int index, const char* listName) const;
    T& Append(std::unique_ptr<T> element);
    static void CheckSource(const void* source, const char* listName);

    std::vector<std::unique_ptr<T>> items_;
    friend class TPOAccountBuilder;
};

class TXarAcqzPOAccountList : public TXarAcqzLineList<TXarAcqzPOAccount> {
public:
    explicit TXarAcqzPOAccountList(const TBERValue* chain = nullptr);
    static std::unique_ptr<TXarAcqzPOAccountList> CreateCopy(const TXarAcqzPOAccountList* source);
    TXarAcqzPOAccount& GetAccount(int index) const { return At(index, "TXarAcqzPOAccountList"); }
    // A default account, initialised as the line's first account unless the
    // connection is in the customer database mode (or there is none).
    TXarAcqzPOAccount& Add(TConnection* connection);

private:
    struct TEmpty {};
    explicit TXarAcqzPOAccountList(TEmpty) {}
};

class TXarAcqzPOGroupDistList : public TXarAcqzLineList<TXarAcqzPOGroupDist> {
public:
    explicit TXarAcqzPOGroupDistList(const TBERValue* chain = nullptr);
    static std::unique_ptr<TXarAcqzPOGroupDistList> CreateCopy(const TXarAcqzPOGroupDistList* source);
    TXarAcqzPOGroupDist& GetGroup(int index) const { return At(index, "TXarAcqzPOGroupDistList"); }
    TXarAcqzPOGroupDist& Add(IParameterSource* connection);

private:
    struct TEmpty {};
    explicit TXarAcqzPOGroupDistList(TEmpty) {}
};

class TXarAcqzEnrichedValueList : public TXarAcqzLineList<TXarAcqzEnrichedValue> {
public:
    explicit TXarAcqzEnrichedValueList(const TBERValue* chain = nullptr);
    static std::unique_ptr<TXarAcqzEnrichedValueList> CreateCopy(const TXarAcqzEnrichedValueList* source);
    TXarAcqzEnrichedValue& GetValue(int index) const { return At(index, "TXarAcqzEnrichedValueList"); }
    TXarAcqzEnrichedValue& Add();

private:
    struct TEmpty {};
    explicit TXarAcqzEnrichedValueList(TEmpty) {}
};

class TXarAcqzVolumePartList : public TXarAcqzLineList<TXarAcqzVolumeRecord> {
public:
    // From a chain the list also keeps the total of the part quantities and
    // the distinct volume designations (case-insensitive), first spelling kept.
    explicit TXarAcqzVolumePartList(const TBERValue* chain = nullptr);
    // A copy keeps neither (total 0, no designations).
    static std::unique_ptr<TXarAcqzVolumePartList> CreateCopy(const TXarAcqzVolumePartList* source);
    TXarAcqzVolumeRecord& GetVolumePart(int index) const { return At(index, "TXarAcqzVolumePartList"); }
    // A part with Reset run on it.
    TXarAcqzVolumeRecord& Add();

    int32_t SumQuantityForAccount(int32_t accountId) const;
    int64_t GetTotalQuantity() const { return totalQuantity_; }
    int VolumeDesignationCount() const { return static_cast<int>(designations_.size()); }
    const std::vector<std::string>& GetVolumeDesignations() const { return designations_; }

private:
    struct TEmpty {};
    explicit TXarAcqzVolumePartList(TEmpty) {}
    int64_t totalQuantity_ = 0;
    std::vector<std::string> designations_;
};

class TXarAcqzMultipleLocationList : public TXarAcqzLineList<TXarAcqzMultipleLocationRecord> {
public:
    explicit TXarAcqzMultipleLocationList(const TBERValue* chain = nullptr);
    static std::unique_ptr<TXarAcqzMultipleLocationList> CreateCopy(const TXarAcqzMultipleLocationList* source);
    // Only the entries with fewer received copies than copies (possibly none).
    static std::unique_ptr<TXarAcqzMultipleLocationList>
    CreateCopyOutstanding(const TXarAcqzMultipleLocationList* source);
    TXarAcqzMultipleLocationRecord& GetLocation(int index) const { return At(index, "TXarAcqzMultipleLocationList"); }
    TXarAcqzMultipleLocationRecord& Add();

    int32_t SumCopiesForAccount(int32_t accountId) const;

private:
    struct TEmpty {};
    explicit TXarAcqzMultipleLocationList(TEmpty) {}
};

class TXarCreditList : public TXarAcqzLineList<TXarCreditRecord> {
public:
    explicit TXarCreditList(const TBERValue* chain = nullptr);
    // An empty list for nullptr.
    static std::unique_ptr<TXarCreditList> CreateCopy(const TXarCreditList* source);
    TXarCreditRecord& GetCredit(int index) const { return At(index, "TXarCreditList"); }
    TXarCreditRecord& Add();

private:
    struct TEmpty {};
    explicit TXarCreditList(TEmpty) {}
};

}  // namespace halvex
