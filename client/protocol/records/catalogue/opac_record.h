#pragma once
// The GRS-1 OPAC record (schema 1.2.840.10003.13.1000.24.1): a title with its
// bibliographic record, holdings, items, acquisitions statuses, request
// counts, circulars and shipments, each group read by its schema reader
// (opac_schema_readers.h). Parts the server left out are fetched through the
// search that holds the record and merged into it.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "utilities/iterators.h"

namespace halvex {

// The search that holds a record, as the record sees it: it presents the
// record's position again in an element set naming the missing parts and
// merges the reply into the record it holds.
class IRecordRefresher {
public:
    virtual ~IRecordRefresher() = default;
    virtual bool InErrorState() const = 0;
    virtual void Refresh(std::uint32_t position, const std::string& elementSetName) = 0;
};

// What the OPAC record reads of a task-package record (syntax
// 1.2.840.10003.5.106), whose class belongs to the extended services above
// this layer. A bibliographic or holdings record that is one stands for the
// record its Update returned (its GetMARCRecord) and has a record state.
// Program start installs the reader; without one no record is a task package.
class ITaskPackageRecordReader {
public:
    virtual ~ITaskPackageRecordReader() = default;
    virtual bool IsTaskPackageRecord(TXarRecord& record) const = 0;
    // The record state of an Update result; 0 for any other package.
    virtual int GetRecordState(TXarRecord& record) const = 0;
};
void SetTaskPackageRecordReader(std::shared_ptr<ITaskPackageRecordReader> reader);
// 0 unless record is a task-package record.
int TaskPackageRecordState(TXarRecord* record);
bool IsTaskPackageRecord(TXarRecord* record);

class IItemRecordIterator : public virtual IIterator {
public:
    virtual TXarOvelItemRecord* CurrentItem() = 0;
};

class IHoldingsRecord : public virtual IInterface {
public:
    virtual TXarRecord* GetMARCRecord() = 0;
    virtual std::shared_ptr<IItemRecordIterator> GetItemIterator() = 0;
    virtual int GetRecordState() = 0;
    virtual bool IsMasked() = 0;
    virtual bool GetFlag135() = 0;
    virtual bool GetFlag139() = 0;
    // 1 when absent; 2 allows a stack request.
    virtual int32_t GetRequestKind() = 0;
};

class IHoldingsRecordIterator : public virtual IIterator {
public:
    virtual std::shared_ptr<IHoldingsRecord> CurrentHoldings() = 0;
};

class IOPACRecord : public virtual IInterface {
public:
    virtual std::shared_ptr<IItemRecordIterator> GetItemIterator() = 0;
    virtual std::shared_ptr<IHoldingsRecordIterator> GetHoldingsIterator() = 0;
    virtual int GetHoldingsCount() = 0;
    virtual int GetItemCount() = 0;
    virtual int GetHoldingsItemCount(int h) = 0;
    virtual int GetAcqStatusCount() = 0;
    virtual int GetCircularCount() = 0;
    virtual int GetShipmentCount() = 0;
    // Fetch the part when missing, then read it (nullptr when still absent).
    virtual TXarRecord* GetHoldingsRecord(int h) = 0;
    virtual TXarOvelItemRecord* GetItem(int n) = 0;
    virtual TXarOvelItemRecord* GetHoldingsItem(int h, int n) = 0;
    virtual TXarAcqzBibStatusRecord* GetAcqStatus(int i) = 0;
    virtual TMARCRec* GetMARCRecord() = 0;
    virtual std::shared_ptr<IQelCircular> GetCircular(int i) = 0;
    virtual std::shared_ptr<IQelShipment> GetShipment(int i) = 0;
    virtual int GetRecordState() = 0;
    virtual bool HasLinkedRecords() = 0;
    virtual bool IsMasked() = 0;
    virtual bool HasArchive() = 0;
    virtual bool GetFlag61() = 0;
    virtual bool GetItemFlag138() = 0;
    virtual bool GetItemFlag139() = 0;
    // Only an existing (4, 59) changes.
    virtual void SetMasked(bool value) = 0;
    virtual std::string GetXMLText() = 0;
    virtual TXarOvelItemRecord* FindItemWithStatus() = 0;
};

class IOPACRequests : public virtual IInterface {
public:
    virtual int32_t GetTotalRequestCount() = 0;
    virtual int32_t GetUnsatisfiedRequestCount() = 0;
    virtual int32_t GetRequestValue() = 0;
};

class TXarOvelOPACRecord : public TXarGenericRecord, public IOPACRecord, public IOPACRequests {
public:
    TXarOvelOPACRecord(std::string recordSyntax, TBERValue elementList);
    explicit TXarOvelOPACRecord(std::string recordSyntax = GRS1RecordSyntax);
    TXarOvelOPACRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TXarOvelOPACRecord() override;

    bool IsOPACRecord() const override { return true; }
    TGRS1DisplayRules GetDisplayRules() const override { return TGRS1DisplayRules::OPAC; }

    // IOPACRecord.
    std::shared_ptr<IItemRecordIterator> GetItemIterator() override;
    std::shared_ptr<IHoldingsRecordIterator> GetHoldingsIterator() override;
    int GetHoldingsCount() override;
    int GetItemCount() override;
    int GetHoldingsItemCount(int h) override;
    int GetAcqStatusCount() override;
    int GetCircularCount() override;
    int GetShipmentCount() override;
    TXarRecord* GetHoldingsRecord(int h) override;
    TXarOvelItemRecord* GetItem(int n) override;
    TXarOvelItemRecord* GetHoldingsItem(int h, int n) override;
    TXarAcqzBibStatusRecord* GetAcqStatus(int i) override;
    // The bibliographic record's MARC record, loaded on first use.
    TMARCRec* GetMARCRecord() override;
    std::shared_ptr<IQelCircular> GetCircular(int i) override;
    std::shared_ptr<IQelShipment> GetShipment(int i) override;
    // The bibliographic record's state when it is a task-package record; else 0.
    int GetRecordState() override;
    bool HasLinkedRecords() override;
    bool IsMasked() override;
    bool HasArchive() override;
    bool GetFlag61() override;
    bool GetItemFlag138() override;
    bool GetItemFlag139() override;
    void SetMasked(bool value) override;
    std::string GetXMLText() override;
    TXarOvelItemRecord* FindItemWithStatus() override;

    // IOPACRequests.
    int32_t GetTotalRequestCount() override;
    int32_t GetUnsatisfiedRequestCount() override;
    int32_t GetRequestValue() override;

    // The bibliographic record itself (nullptr while (4, 81) gives none).
    TXarRecord* GetBibliographicRecord();

    // The element-set names for the missing parts from number n on; empty
    // when n is present.
    std::string MissingItemsName(int n);
    std::string MissingHoldingsName(int h);
    std::string MissingHoldingsItemsName(int h, int n);
    // Asks the search that holds the record for the parts the name names.
    void FetchMissing(const std::string& elementSetName);

    TGRS1OPACItemReader& GetItemReader() const { return *itemReader_; }
    TGRS1OPACHoldingsReader& GetHoldingsReader() const { return *holdingsReader_; }

private:
    void MakeReaders();
    bool Flag(int32_t tag);

    TPartialPtr<TXarRecord> bibliographic_;
    std::unique_ptr<TGRS1OPACHoldingsReader> holdingsReader_;
    std::unique_ptr<TGRS1OPACItemReader> itemReader_;
    std::unique_ptr<TGRS1OPACAcqReader> acqReader_;
    std::unique_ptr<TGRS1OPACMiscReader> miscReader_;
    std::unique_ptr<TGRS1OPACCircularReader> circularReader_;
    std::unique_ptr<TGRS1OPACShipmentReader> shipmentReader_;
    bool fetching_ = false;
};

// Gives schema .1 its class and GRS-1 records their factory. Idempotent.
void RegisterOPACRecordClass();

}  // namespace halvex
