#pragma once
// What the acquisitions letters read of records whose own classes live in
// the acquisitions module: the printers see only these operations, so a
// letter can be written from any record that offers them (the vendor
// record, a test's fixture).

#include <cstdint>
#include <string>

#include "utilities/object.h"

namespace halvex {

// A postal address of a vendor; an absent element reads empty.
class IVendorAddress : public virtual IInterface {
public:
    virtual std::string GetAddressLine1() const = 0;
    virtual std::string GetAddressLine2() const = 0;
    virtual std::string GetAddressLine3() const = 0;
    virtual std::string GetCity() const = 0;
    virtual std::string GetState() const = 0;
    virtual std::string GetPostalCode() const = 0;
    virtual std::string GetCountry() const = 0;
};

class IVendorRecord : public virtual IInterface {
public:
    virtual std::string GetName() const = 0;
    // The language code of the vendor's letters ("eng", "fre").
    virtual std::string GetLanguage() const = 0;
    // The vendor's first address of that type (1 order ... 6 default);
    // nullptr when it has none. Valid while the record lives.
    virtual const IVendorAddress* FindAddressOfType(int32_t type) = 0;
};

// The print record of one received copy, as far as the receipt template's
// enriched fields read it: the receipt line's two enriched-value lists.
class IXarPrintReceipt : public virtual IInterface {
public:
    // list 1 or 2; -1 when the line has no such list.
    virtual int GetEnrichedValueCount(int list) const = 0;
    // The index-th value of a list (from 0): its enriched type and value ids.
    virtual int32_t GetEnrichedTypeId(int list, int index) const = 0;
    virtual int32_t GetEnrichedValueId(int list, int index) const = 0;
};

}  // namespace halvex
