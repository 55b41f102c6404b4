#pragma once
// The fund account as the server keeps it (record syntax .5.1000.24.8): its
// place in the account tree, its money and its limits, read from a search
// answer, shown and edited by the account windows and sent back with the
// modify-account request (add, modify, delete, or give a fetched account
// back). Amounts are exact decimals with their currency; percentages of
// depletion travel as the percent times 10000.
//
// A record names its children by id, number, name and child count only;
// the account tree owns every record it shows, so a deleted child leaves
// nothing behind that a parent could still point to.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_record.h"
#include "utilities/algorithms.h"
#include "utilities/int_unit.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
class TTreeNode;
}  // namespace ui

enum : int { kModifyAccountRequest = 6 };
// What the modify-account request asks of the server.
enum : int32_t { kAccountAdd = 0, kAccountModify = 1, kAccountDelete = 2, kAccountRelease = 4 };

// One child entry of an account.
struct TAcqzAccountChild {
    int32_t Id = -1;
    std::string Number;
    std::string Name;
    int32_t ChildCount = 0;
};

class TXarRecAcqzAccount : public TXarGeneralRecord {
public:
    enum TAmount : int {
        amAllocation,
        amEncumbrance,
        amExpenditure,
        amDeposit,
        amDepositReplenish,
        amDistribution,
        amFreeBalance,
        amAvailableBalance,
        amDepositThreshold,
        amDepositReplenishTotal,
        amRevenue,
        amCount
    };

    // From a decoded account structure; no structure raises EInvalidPointer
    // "TXarRecAcqzAccount: nil constructor data".
    TXarRecAcqzAccount(std::string recordSyntax, TBERValue data);
    ~TXarRecAcqzAccount() override;

    static std::unique_ptr<TXarRecAcqzAccount> CreateEmpty();
    // A record of the child's id, number and name, not loaded; a child that
    // counts children of its own gets an empty children list.
    static std::unique_ptr<TXarRecAcqzAccount> CreateChild(const TAcqzAccountChild& child);

    void Clear();

    int32_t Id = -1;
    std::string Number;
    std::string Name;
    int32_t Status = -1;
    int32_t ParentId = -1;
    int32_t FiscalYearId = -1;
    int32_t OverEncumbrancePercent = 0;
    int32_t OverExpenditurePercent = 0;
    std::string FundCode;
    bool IsDepositAccount = false;
    int32_t EncumbranceDepletion = 0;
    int32_t ExpenditureDepletion = 0;

    int GetChildCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
    // Index from 0; outside the list (or without one) raises ERangeError
    // "TXarRecAcqzAccount: Data out of range".
    const TAcqzAccountChild& GetChild(int index) const;
    bool HasChildren() const { return children_.has_value(); }
    // The entry of old's id takes the record's id, number, name and child
    // count; nothing when there is none.
    void ReplaceChild(const TAcqzAccountChild& old, const TXarRecAcqzAccount& record);
    void AddChild(const TAcqzAccountChild& child);
    void RemoveChild(int32_t id);
    // This record as its parent's child entry.
    TAcqzAccountChild AsChild() const;
    // Every server value of other (not the node or the lock).
    void TakeValues(const TXarRecAcqzAccount& other);

    const TCurrencyUnit& GetAmount(TAmount which) const { return *amounts_[which]; }
    TDecimalAmount GetValue(TAmount which) const { return amounts_[which]->GetValue(); }
    void SetValue(TAmount which, const TDecimalAmount& value) { amounts_[which]->SetValue(value); }
    TDecimalAmount GetAllocation() const { return GetValue(amAllocation); }
    TDecimalAmount GetEncumbrance() const { return GetValue(amEncumbrance); }
    TDecimalAmount GetExpenditure() const { return GetValue(amExpenditure); }
    TDecimalAmount GetFreeBalance() const { return GetValue(amFreeBalance); }
    TDecimalAmount GetAvailableBalance() const { return GetValue(amAvailableBalance); }
    // That of the allocation.
    std::string GetCurrencyCode() const;
    // Every amount but the available balance, which the client never sends.
    void SetCurrencyCode(const std::string& code);

    int32_t GetVendorId() const { return vendorId_; }
    void SetVendorId(int32_t id) { vendorId_ = id; }
    int32_t GetCustomerAccountId() const { return customerAccountId_; }
    void SetCustomerAccountId(int32_t id) { customerAccountId_ = id; }
    int32_t GetLocationId() const { return locationId_; }
    void SetLocationId(int32_t id) { locationId_ = id; }
    int32_t GetAccountType() const { return accountType_; }
    void SetAccountType(int32_t type) { accountType_ = type; }
    const std::string& GetCountryCode() const { return countryCode_; }
    void SetCountryCode(const std::string& code) { countryCode_ = code; }

    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    ui::TTreeNode* Node() const { return node_; }
    void SetNode(ui::TTreeNode* node) { node_ = node; }

private:
    struct TEmpty {};
    explicit TXarRecAcqzAccount(TEmpty);
    void Read(const TBERValue& data);

    std::array<std::unique_ptr<TCurrencyUnit>, amCount> amounts_;
    std::optional<std::vector<TAcqzAccountChild>> children_;
    int32_t vendorId_ = -1;
    int32_t customerAccountId_ = -1;
    int32_t locationId_ = -1;
    int32_t accountType_ = -1;
    std::string countryCode_;
    bool loaded_ = false;
    bool locked_ = false;
    ui::TTreeNode* node_ = nullptr;
};

// Joins the account record to the record class table (program start).
void RegisterAccountRecordClass();

class TXarAcqzModifyAccountRequest : public TXarOvelRequest {
public:
    explicit TXarAcqzModifyAccountRequest(TObject* connection);

    void SetAccountId(int32_t id);
    void SetAccountNumber(const std::string& number);
    void SetFiscalYearId(int32_t id);
    void SetParentId(int32_t id);
    void SetAction(int32_t action);
    // The whole record: optional numbers of -1 and an empty fund code are
    // left out, the country code is sent even when empty, and the free and
    // available balances go as zero (the server keeps them).
    void SetAccount(const TXarRecAcqzAccount& record);

private:
    TBERValue& Account();
};

// --- account types ---

class IAccountType : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    virtual int32_t GetCode() const = 0;
};
using IAccountTypePtr = std::shared_ptr<IAccountType>;

class TAccountType : public IAccountType {
public:
    TAccountType(std::string name, int32_t code) : name_(std::move(name)), code_(code) {}
    std::string GetName() const override { return name_; }
    int32_t GetCode() const override { return code_; }

private:
    std::string name_;
    int32_t code_;
};

class TAccountTypeMatch : public IUnaryFunction {
public:
    explicit TAccountTypeMatch(std::string name) : name_(std::move(name)) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::string name_;
};

class TAccountTypeCodeMatch : public IUnaryFunction {
public:
    explicit TAccountTypeCodeMatch(int32_t code) : code_(code) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t code_;
};

class IAccountTypeManager : public virtual IInterface {
public:
    virtual void CreateEntry(const std::string& name, int32_t code, IAccountTypePtr& entry) = 0;
    // Cleared, then the names in code order: an item's index is its code.
    virtual void FillNames(ui::TStrings& strings) = 0;
    // -1 when no entry is named exactly so.
    virtual int32_t GetCode(const std::string& name) = 0;
    // Empty when none.
    virtual std::string GetName(int32_t code) = 0;
};
using IAccountTypeManagerPtr = std::shared_ptr<IAccountTypeManager>;

// The seven account types, named by the acquisitions module's messages.
class TAccountTypeManager : public IAccountTypeManager {
public:
    TAccountTypeManager();
    static IAccountTypeManagerPtr Create() { return std::make_shared<TAccountTypeManager>(); }
    void CreateEntry(const std::string& name, int32_t code, IAccountTypePtr& entry) override;
    void FillNames(ui::TStrings& strings) override;
    int32_t GetCode(const std::string& name) override;
    std::string GetName(int32_t code) override;

private:
    IListPtr entries_;
};

}  // namespace halvex

namespace halvex {

// A depletion percentage as it travels: the percent's digits times 10000,
// the rest cut off (12.5 gives 125000).
int32_t DepletionFromPercent(const TDecimalAmount& percent);
TDecimalAmount PercentFromDepletion(int32_t depletion);

}  // namespace halvex

namespace halvex {
// An allocation's amount (negative for a removal) added to the record's
// allocation, free balance and available balance, exactly.
void AddAllocation(TXarRecAcqzAccount& record, const TDecimalAmount& amount);
TDecimalAmount AddAmounts(const TDecimalAmount& a, const TDecimalAmount& b);
}  // namespace halvex
