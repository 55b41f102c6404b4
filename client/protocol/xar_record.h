#pragma once
// The base of every record a response carries in its records field, and the
// record-id interface of the modules' server records. Records are partially
// interfaced: the owner holds a TPartialPtr, and interface references handed
// out meanwhile never free the record under its owner.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/partial_interface.h"

namespace halvex {

class TBERValue;
class TMARCRec;

// The record's identifier on the server, as text.
class IRecordId : public virtual IInterface {
public:
    virtual std::string GetRecordId() = 0;
    virtual void SetRecordId(const std::string& text) = 0;
};

class TXarRecord : public TPartiallyInterfacedObject {
public:
    explicit TXarRecord(std::string recordSyntax);
    ~TXarRecord() override;

    // The record object for the record CHOICE of a received name-plus-record
    // (record_factory.cpp): 1 retrieval record, 2 surrogate diagnostic,
    // 3 to 5 fragments. nullptr raises EInvalidPointer "TXarRecord: Nil record
    // in constructor", another kind "TXarRecord: invalid record kind". The
    // CHOICE gives up its content.
    static TPartialPtr<TXarRecord> CreateFromData(TBERValue* record);

    // The record syntax OID, or "FRAGMENT".
    const std::string& GetRecordSyntax() const { return recordSyntax_; }
    void SetRecordSyntax(const std::string& oid) { recordSyntax_ = oid; }

    // What the record belongs to now (connection, search, containing record);
    // not owned.
    TObject* GetOwner() const { return owner_; }

    // 1-based position in a result set, 0 when none.
    std::uint32_t GetResultSetPosition() const { return resultSetPosition_; }
    void SetResultSetPosition(std::uint32_t position) { resultSetPosition_ = position; }

    // Fetched in element set "F" or "FA".
    bool GetFullRecord() const { return fullRecord_; }
    void SetFullRecord(bool value) { fullRecord_ = value; }

    // The MARC record this record is or carries; nullptr here.
    virtual TMARCRec* GetMARCRecord();
    // Binds the record to owner; a change of owner clears the result-set
    // position, which only meant something where the record came from.
    virtual void SetOwner(TObject* owner);

private:
    std::string recordSyntax_;
    TObject* owner_ = nullptr;
    std::uint32_t resultSetPosition_ = 0;
    bool fullRecord_ = false;
};

// A record held as its decoded content (the external's single-ASN.1-type
// value, or its octets when the codec has no table for the syntax).
class TXarGeneralRecord : public TXarRecord {
public:
    TXarGeneralRecord(std::string recordSyntax, TBERValue data);
    ~TXarGeneralRecord() override;

    const TBERValue& GetData() const { return *data_; }
    TBERValue& GetData() { return *data_; }

private:
    std::unique_ptr<TBERValue> data_;
};

// A record received as octets that no class reads.
class TXarOctetRecord : public TXarRecord {
public:
    TXarOctetRecord(std::string recordSyntax, std::string octets);

    std::uint32_t GetLength() const { return static_cast<std::uint32_t>(octets_.size()); }
    const std::string& GetOctets() const { return octets_; }

private:
    std::string octets_;
};

// The OPAC record (1.2.840.10003.5.102): a MARC bibliographic record with its
// MARC holdings records. Both are made by the MARC record factory; without
// one registered, or for another MARC form, they stay absent.
class TXarOPACRecord : public TXarGeneralRecord {
public:
    TXarOPACRecord(std::string recordSyntax, TBERValue data);
    ~TXarOPACRecord() override;

    // nullptr when the bibliographic record is absent or not MARC 21 octets.
    TXarRecord* GetBibliographicRecord() const { return bibliographic_.get(); }
    size_t GetHoldingsCount() const { return holdings_.size(); }
    // nullptr outside 0 to count-1.
    TXarRecord* GetHoldings(size_t index) const;

    TMARCRec* GetMARCRecord() override;

private:
    TPartialPtr<TXarRecord> bibliographic_;
    std::vector<TPartialPtr<TXarRecord>> holdings_;
};

}  // namespace halvex
