#pragma once
// The names behind item numbers that the library defines on the server
// (general parameters 21 PAC codes, 18 item classes, 23 collection codes,
// 101 non-parameterized shelf locations), the readers of an item's old
// barcodes (4, 162) and invoice fees (4, 176), and the holdings-record
// search. A row that does not convert is skipped; a missing parameter gives
// an empty list whose lookups return the default entry (code -1).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/cat/items/holdings_search.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

class TConnection;
class TMARCRec;
class TXarTaggedElement;

// A name with what it stands for, as a combo box's strings carry them.
template <class T>
using TNamedEntries = std::vector<std::pair<std::string, T>>;

struct TPACCode {
    int32_t Code = -1;
    std::string Name;
};

class TPACCodeList : public TObject {
public:
    explicit TPACCodeList(TConnection* connection);
    void GetNames(TNamedEntries<const TPACCode*>& strings) const;
    const TPACCode& FindByCode(int32_t code) const;

private:
    std::vector<TPACCode> entries_;
    TPACCode default_;
};

struct TItemClass {
    int32_t Code = -1;
    std::string Name;
    int32_t Booking = -1;      // column 2; 2 offers bookings
    int32_t Institution = -1;  // column 3
};

class TItemClasses : public TObject {
public:
    // nullptr: an empty list.
    explicit TItemClasses(TConnection* connection);
    void GetAllNames(TNamedEntries<const TItemClass*>& strings) const;
    // Only the classes of that institution; -1: the current location's.
    void GetNames(TNamedEntries<const TItemClass*>& strings, int32_t institution) const;
    const TItemClass& FindByCode(int32_t code) const;

private:
    TConnection* connection_;
    std::vector<TItemClass> entries_;
    TItemClass default_;
};

struct TCollectionCode {
    int32_t Code = -1;
    std::string Text1, Text2, Text3;  // Text2 is the name lists show
};

class TCollectionCodeList : public TObject {
public:
    // Loads from the connection given (nullptr: an empty list).
    explicit TCollectionCodeList(TConnection* connection);
    void GetNames(TNamedEntries<const TCollectionCode*>& strings) const;
    const TCollectionCode& FindByCode(int32_t code) const;

private:
    std::vector<TCollectionCode> entries_;
    TCollectionCode default_;
};

class INonParamShelfLocation : public virtual IInterface {
public:
    virtual std::string GetName() = 0;
    virtual int32_t GetNumber() = 0;
};

class INonParamShelfLocationManager : public virtual IInterface {
public:
    virtual void AddNames(TNamedEntries<int32_t>& strings) = 0;
    // The number as text when there is no such location.
    virtual std::string GetName(int32_t number) = 0;
};

class TNonParamShelfLocationManager : public INonParamShelfLocationManager {
public:
    explicit TNonParamShelfLocationManager(TConnection* connection);
    void AddNames(TNamedEntries<int32_t>& strings) override;
    std::string GetName(int32_t number) override;

private:
    std::vector<std::shared_ptr<INonParamShelfLocation>> locations_;
};

class IOldItemBarcode : public virtual IInterface {
public:
    virtual std::string GetBarcode() = 0;
    virtual TDateTime GetFirstUsedDate() = 0;
    virtual TDateTime GetLastUsedDate() = 0;
};

class TOldItemBarcode : public IOldItemBarcode {
public:
    // A (4, 162) subtree with (4, 163) barcode, (4, 164) last and (4, 165)
    // first used date; raises for anything else or a missing child.
    explicit TOldItemBarcode(const TXarTaggedElement* element);
    std::string GetBarcode() override { return barcode_; }
    TDateTime GetFirstUsedDate() override { return firstUsed_; }
    TDateTime GetLastUsedDate() override { return lastUsed_; }

private:
    std::string barcode_;
    TDateTime firstUsed_ = 0;
    TDateTime lastUsed_ = 0;
};

class IItemInvoiceFee : public virtual IInterface {
public:
    virtual int32_t GetFeeType() = 0;
    virtual const TCurrencyUnit& GetAmount() = 0;
};

class TItemInvoiceFee : public IItemInvoiceFee {
public:
    // A (4, 176) subtree with (4, 177) fee type and (4, 178) amount.
    explicit TItemInvoiceFee(const TXarTaggedElement* element);
    int32_t GetFeeType() override { return feeType_; }
    const TCurrencyUnit& GetAmount() override { return *amount_; }

private:
    int32_t feeType_ = 0;
    std::unique_ptr<TCurrencyUnit> amount_;
};

class TOldItemBarcodeFactory {
public:
    // One entry per (4, 162) child of the item element, in order.
    static std::vector<std::shared_ptr<IOldItemBarcode>> CreateList(const TXarTaggedElement* element);
};

class TItemInvoiceFeeFactory {
public:
    static std::vector<std::shared_ptr<IItemInvoiceFee>> CreateList(const TXarTaggedElement* element);
};

}  // namespace halvex
