#pragma once
// The records of the item units search: the server's answer for one item
// (GRS-1 schema 1.2.840.10003.13.1000.24.54) and the row the results window
// keeps of it, with its units text once computed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;

class TItemUnitsSearchRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    // Element 1; 0 when absent.
    int32_t GetItemId() const;
    // Element 2; empty when absent.
    std::string GetBarcode() const;
    // Elements 3-6: the (4, 7) values of the list, in order; empty when absent.
    std::vector<std::string> GetEnumerationValues() const { return GetValueList(3); }
    std::vector<std::string> GetSecondEnumerationValues() const { return GetValueList(4); }
    std::vector<std::string> GetChronologyValues() const { return GetValueList(5); }
    std::vector<std::string> GetSecondChronologyValues() const { return GetValueList(6); }
    std::vector<std::string> GetValueList(int32_t element) const;
    // Element 8; 0 when absent.
    int32_t GetPatternLink() const;
    // Element 9 made a MARC record; an absent or empty element gives an
    // empty record.
    TPartialPtr<TMARCRec> GetHoldingsRecord() const;
};

// The schema row of the record class (and GRS-1 records the record
// factory). Idempotent.
void RegisterItemUnitsSearchRecordClass();

class IItemUnitsSearchRecord : public virtual IInterface {
public:
    virtual int32_t GetItemId() = 0;
    virtual void GetBarcode(std::string& text) = 0;
    virtual const std::vector<std::string>& GetEnumerationValues() = 0;
    virtual const std::vector<std::string>& GetSecondEnumerationValues() = 0;
    virtual const std::vector<std::string>& GetChronologyValues() = 0;
    virtual const std::vector<std::string>& GetSecondChronologyValues() = 0;
    virtual int32_t GetPatternLink() = 0;
    virtual TMARCRec* GetHoldingsRecord() = 0;
    virtual void GetUnitsText(std::string& text) = 0;
    virtual void SetUnitsText(const std::string& text) = 0;
};
using IItemUnitsSearchRecordPtr = std::shared_ptr<IItemUnitsSearchRecord>;

class TItemUnitsSearchRecordType : public TObject, public IItemUnitsSearchRecord {
public:
    TItemUnitsSearchRecordType(int32_t itemId, std::string barcode, std::vector<std::string> enumeration,
                               std::vector<std::string> enumeration2, std::vector<std::string> chronology,
                               std::vector<std::string> chronology2, int32_t patternLink,
                               TPartialPtr<TMARCRec> holdingsRecord);
    ~TItemUnitsSearchRecordType() override;

    int32_t GetItemId() override { return itemId_; }
    void GetBarcode(std::string& text) override { text = barcode_; }
    const std::vector<std::string>& GetEnumerationValues() override { return enumeration_; }
    const std::vector<std::string>& GetSecondEnumerationValues() override { return enumeration2_; }
    const std::vector<std::string>& GetChronologyValues() override { return chronology_; }
    const std::vector<std::string>& GetSecondChronologyValues() override { return chronology2_; }
    int32_t GetPatternLink() override { return patternLink_; }
    TMARCRec* GetHoldingsRecord() override { return holdingsRecord_.get(); }
    void GetUnitsText(std::string& text) override { text = unitsText_; }
    void SetUnitsText(const std::string& text) override { unitsText_ = text; }

private:
    int32_t itemId_;
    std::string barcode_;
    std::vector<std::string> enumeration_, enumeration2_, chronology_, chronology2_;
    int32_t patternLink_;
    TPartialPtr<TMARCRec> holdingsRecord_;
    std::string unitsText_;
};

class TItemUnitsSearchRecordFactory {
public:
    TItemUnitsSearchRecordFactory() = delete;
    static IItemUnitsSearchRecordPtr CreateRow(int32_t itemId, std::string barcode, std::vector<std::string> enumeration,
                                               std::vector<std::string> enumeration2,
                                               std::vector<std::string> chronology,
                                               std::vector<std::string> chronology2, int32_t patternLink,
                                               TPartialPtr<TMARCRec> holdingsRecord);
    // The row of a result record (its lists and holdings record its own).
    static IItemUnitsSearchRecordPtr CreateRow(const TItemUnitsSearchRecord& record);
};

}  // namespace halvex
