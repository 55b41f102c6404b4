#pragma once
// The readers of the element groups of an OPAC record, each building the
// objects of its group on first use and keeping them, and the objects the
// groups hold as far as this layer needs them (the item, acquisitions and
// customer modules derive their own).
//
// Counts come from the server: objects are kept by number, never in arrays
// sized by a count.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/catalogue/acq_bib_status.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TXarTaggedElement;

namespace grs1 {
// An element's value; a missing element or one that does not convert reads
// as the fallback (the empty text).
int32_t IntegerOf(const TXarTaggedElement* element, int32_t fallback);
std::string TextOf(const TXarTaggedElement* element);
}  // namespace grs1

// An item: an element (4, 82) of the title or of a holdings record.
class TXarOvelItemRecord : public TXarRecord {
public:
    explicit TXarOvelItemRecord(TXarTaggedElement* element);
    TXarTaggedElement* GetElement() const { return element_; }
    // The item module reads the statuses; none here.
    virtual bool HasStatus5710() const { return false; }

    // Elements (4, n) of the item, any occurrence; an absent one reads as
    // empty, 0 or false unless said otherwise.
    std::string GetItemURL() const;               // 13
    bool UsesLoanMatrix() const;                  // 24, position 3 "Y"
    int32_t GetLoanPeriod() const;                // 6
    int32_t GetUnitsType() const;                 // 63: 0 none, 1 enumeration and chronology, 2 free text
    std::string GetUnits() const;                 // 26
    bool CirculatesPieces() const;                // 62
    int32_t GetGroupID() const;                   // 194, 0 when not grouped
    int32_t GetNonParamShelfLocation() const;     // 148, -1 when absent
    int32_t GetCollectionCode() const;            // 168, -1 when absent
    bool GetFlag135() const;                      // 135
    bool IsBooked() const;                        // 167
    TDateTime GetBookingDateTime() const;         // 199
    // The display text of element (4, tag); empty when there is none.
    std::string GetElementText(int32_t tag) const;
    // Set by an item list's location filter; cleared when the record is made.
    bool IsFilteredOut() const { return filteredOut_; }
    void SetFilteredOut(bool value) { filteredOut_ = value; }

protected:
    // The item module's copy replaces the element it wraps.
    void SetElement(TXarTaggedElement* element) { element_ = element; }

private:
    TXarTaggedElement* Child(int32_t tag) const;

    TXarTaggedElement* element_;
    bool filteredOut_ = false;
};
using TItemRecordCreator = std::function<TPartialPtr<TXarOvelItemRecord>(TXarTaggedElement* element)>;
// The item module's class; nullptr restores the plain one.
void SetItemRecordCreator(TItemRecordCreator creator);

// The customer's circulars listing a title (4,203) and the boxes its
// copies went in (4,217). A view reads its borrowed element at every call;
// a value that is absent, or whose content does not convert (one log line),
// reads as -1, empty or 0. Coded values turn into texts through the
// lookups the program installs; without them a code reads in decimal.
class IQelCircular : public virtual IInterface {
public:
    virtual TXarTaggedElement* GetElement() = 0;
    virtual int32_t GetId() = 0;
    virtual std::string GetNumber() = 0;
    virtual std::string GetName() = 0;
    virtual TDateTime GetCreationDate() = 0;
    virtual TDateTime GetCloseDate() = 0;
    virtual std::string GetTypeText() = 0;
    virtual std::string GetStatusText() = 0;
};
class IQelShipment : public virtual IInterface {
public:
    virtual TXarTaggedElement* GetElement() = 0;
    virtual std::string GetBoxId() = 0;
    virtual int32_t GetLocationId() = 0;
    virtual std::string GetShippingId() = 0;
    virtual TDateTime GetShippingDate() = 0;
    virtual std::string GetStatusText() = 0;
};
class TQelCircular : public IQelCircular {
public:
    explicit TQelCircular(TXarTaggedElement* element) : element_(element) {}
    TXarTaggedElement* GetElement() override { return element_; }
    int32_t GetId() override;
    std::string GetNumber() override;
    std::string GetName() override;
    TDateTime GetCreationDate() override;
    TDateTime GetCloseDate() override;
    std::string GetTypeText() override;
    std::string GetStatusText() override;

private:
    TXarTaggedElement* element_;
};
class TQelShipment : public IQelShipment {
public:
    explicit TQelShipment(TXarTaggedElement* element) : element_(element) {}
    TXarTaggedElement* GetElement() override { return element_; }
    std::string GetBoxId() override;
    int32_t GetLocationId() override;
    std::string GetShippingId() override;
    TDateTime GetShippingDate() override;
    std::string GetStatusText() override;

private:
    TXarTaggedElement* element_;
};
// The text of a code, from a module above the records layer.
using TQelCodeText = std::function<std::string(int32_t code)>;
struct TQelCodeTexts {
    TQelCodeText CircularStatus;
    TQelCodeText CircularType;
    TQelCodeText BoxStatus;
};
// Program start installs the modules' lookups; {} removes them.
void SetQelCodeTexts(TQelCodeTexts texts);

class TGRS1SchemaReader : public TObject {
public:
    explicit TGRS1SchemaReader(TXarTaggedElement* element) : element_(element) {}
    ~TGRS1SchemaReader() override = default;
    virtual void Clear() {}
    virtual void SetElement(TXarTaggedElement* element);
    TXarTaggedElement* GetElement() const { return element_; }

protected:
    TXarTaggedElement* element_;
};

class TGRS1OPACItemReader : public TGRS1SchemaReader {
public:
    explicit TGRS1OPACItemReader(TXarTaggedElement* element) : TGRS1SchemaReader(element) {}
    ~TGRS1OPACItemReader() override;
    void Clear() override;
    // (4, 85), read until it is numeric; 0 while negative.
    int GetCount();
    // n from 1 to the count; nullptr while the element is not there.
    TXarOvelItemRecord* GetItem(int n);

private:
    // The item element of occurrence n, through an index of the children
    // made in one pass (a title's items are read one after another); the
    // index is made again when the children changed or it misses.
    TXarTaggedElement* ItemElement(int n);

    int32_t count_ = -1;
    std::map<int, TPartialPtr<TXarOvelItemRecord>> items_;
    std::map<int, TXarTaggedElement*> elements_;
    int indexedChildren_ = -1;
};

class TGRS1OPACHoldingsReader : public TGRS1SchemaReader {
public:
    explicit TGRS1OPACHoldingsReader(TXarTaggedElement* element) : TGRS1SchemaReader(element) {}
    ~TGRS1OPACHoldingsReader() override;
    void Clear() override;
    int GetCount();
    TXarRecord* GetHoldings(int n);
    TGRS1OPACItemReader& GetItemReader(int n);
    // The element (4, 83) of holdings n, nullptr when absent.
    TXarTaggedElement* GetHoldingsElement(int n) const;

private:
    void CheckIndex(int n);

    int32_t count_ = -1;
    std::map<int, TPartialPtr<TXarRecord>> holdings_;
    std::map<int, std::unique_ptr<TGRS1OPACItemReader>> itemReaders_;
};

class TGRS1OPACAcqReader : public TGRS1SchemaReader {
public:
    explicit TGRS1OPACAcqReader(TXarTaggedElement* element);
    void Clear() override { statuses_.clear(); }
    void SetElement(TXarTaggedElement* element) override;
    int GetCount() const { return static_cast<int>(statuses_.size()); }
    TXarAcqzBibStatusRecord* GetStatus(int i) const;

private:
    std::vector<std::unique_ptr<TXarAcqzBibStatusRecord>> statuses_;
};

class TGRS1OPACMiscReader : public TGRS1SchemaReader {
public:
    explicit TGRS1OPACMiscReader(TXarTaggedElement* element);
    void Clear() override { total_ = unsatisfied_ = value_ = 0; }
    void SetElement(TXarTaggedElement* element) override;
    int32_t GetTotalRequestCount() const { return total_; }
    int32_t GetUnsatisfiedRequestCount() const { return unsatisfied_; }
    int32_t GetRequestValue() const { return value_; }

private:
    int32_t total_ = 0;
    int32_t unsatisfied_ = 0;
    int32_t value_ = 0;
};

class TGRS1OPACCircularReader : public TGRS1SchemaReader {
public:
    explicit TGRS1OPACCircularReader(TXarTaggedElement* element);
    void Clear() override { circulars_.clear(); }
    void SetElement(TXarTaggedElement* element) override;
    int GetCount() const { return static_cast<int>(circulars_.size()); }
    std::shared_ptr<IQelCircular> GetCircular(int i) const;

private:
    std::vector<std::shared_ptr<IQelCircular>> circulars_;
};

class TGRS1OPACShipmentReader : public TGRS1SchemaReader {
public:
    explicit TGRS1OPACShipmentReader(TXarTaggedElement* element);
    void Clear() override { shipments_.clear(); }
    void SetElement(TXarTaggedElement* element) override;
    int GetCount() const { return static_cast<int>(shipments_.size()); }
    std::shared_ptr<IQelShipment> GetShipment(int i) const;

private:
    std::vector<std::shared_ptr<IQelShipment>> shipments_;
};

// A record made from holdings or bibliographic content: ISO 2709 octets
// through the MARC factory, EXTERNAL content through its record class;
// nullptr for anything else.
TPartialPtr<TXarRecord> RecordOfElement(TXarTaggedElement* element);

}  // namespace halvex
