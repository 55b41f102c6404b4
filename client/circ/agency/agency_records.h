#pragma once
// Agency requests as the server sends them: the switch that says whether
// they exist (general parameter 137), and the four GRS-1 records of the
// agency searches (schemas 1.2.840.10003.13.1000.24.39 to .42): what a title
// allows before a request, one request as management lists it, a location's
// pull list and the items of one request. An absent element reads 0, false,
// the empty text or no date.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/output/generators/agency_generators.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/date_time.h"

namespace halvex {

class IParameterSource;
class TAPISearch;

class TAgencyRequestParameters {
public:
    // General parameter 137 of connection (nullptr: the current one): on
    // when it holds an integer other than 0.
    static bool AgencyRequestsEnabled(IParameterSource* connection = nullptr);
};

// Schema .39.
class TAgencyRequestPrerequisiteRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    int32_t GetItemCount() const;       // (4,1)
    bool IsAlreadyRequested() const;    // (4,2)
    std::string GetISBN() const;        // (4,3)
};

// Schema .40: one agency request.
class TAgencyRequestManageRecord : public TXarGenericRecord {
public:
    using TXarGenericRecord::TXarGenericRecord;
    int32_t GetRequestId() const;           // (4,1)
    int32_t GetRequestingLocation() const;  // (4,2)
    std::string GetCallNumber() const;      // (4,3)
    std::string GetAuthor() const;          // (4,4)
    std::string GetTitle() const;           // (4,5)
    int32_t GetNumberRequested() const;     // (4,6)
    int32_t GetNumberSent() const;          // (4,7)
    TDateTime GetRequestDate() const;       // (4,8)
    TDateTime GetExpirationDate() const;    // (4,9)
    int32_t GetBibId() const;               // (4,10)
};

// A detached copy of one request; the print list reads it as its row.
class IAgencyRequestManageRecordType : public IAgencyRequestManageRow {
public:
    virtual int GetRequestId() const = 0;
    virtual int GetBibId() const = 0;
    virtual TDateTime GetExpirationDate() const = 0;
};
using TAgencyRequestManageRows = std::vector<std::shared_ptr<IAgencyRequestManageRecordType>>;

class TAgencyRequestManageRecordType : public IAgencyRequestManageRecordType {
public:
    TAgencyRequestManageRecordType(int requestId, int bibId, int requestingLocation, std::string callNumber,
                                   std::string author, std::string title, int numberRequested, int numberSent,
                                   TDateTime requestDate, TDateTime expirationDate);
    int GetRequestId() const override { return requestId_; }
    int GetBibId() const override { return bibId_; }
    int GetRequestingLocation() const override { return requestingLocation_; }
    std::string GetCallNumber() const override { return callNumber_; }
    std::string GetAuthor() const override { return author_; }
    std::string GetTitle() const override { return title_; }
    int GetNumberRequested() const override { return numberRequested_; }
    int GetNumberSent() const override { return numberSent_; }
    TDateTime GetRequestDate() const override { return requestDate_; }
    TDateTime GetExpirationDate() const override { return expirationDate_; }
    TDateTime GetExpireDate() const override { return expirationDate_; }

private:
    int requestId_, bibId_, requestingLocation_;
    std::string callNumber_, author_, title_;
    int numberRequested_, numberSent_;
    TDateTime requestDate_, expirationDate_;
};

class TAgencyRequestManageRecordFactory {
public:
    static std::shared_ptr<IAgencyRequestManageRecordType> Create(int requestId, int bibId, int requestingLocation,
                                                                  const std::string& callNumber,
                                                                  const std::string& author, const std::string& title,
                                                                  int numberRequested, int numberSent,
                                                                  TDateTime requestDate, TDateTime expirationDate);
    static std::shared_ptr<IAgencyRequestManageRecordType> Create(const TAgencyRequestManageRecord& record);
};

// The rows of a finished management search, fetched positions only, in
// position order. A record of another class raises EXarInvalidData.
class TAgencyRequestManageRecordManager {
public:
    explicit TAgencyRequestManageRecordManager(const TAPISearch& search);
    const TAgencyRequestManageRows& GetRows() const { return rows_; }

private:
    TAgencyRequestManageRows rows_;
};

// One entry of a pull list (schema .42 record, its (4,9) subtrees).
class IAgencyRequestPullListRecord {
public:
    virtual ~IAgencyRequestPullListRecord() = default;
    virtual int32_t GetRequestId() const = 0;
    virtual int32_t GetBibId() const = 0;
    virtual std::string GetCallNumber() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual int32_t GetNumberToPull() const = 0;
    virtual TDateTime GetRequestDate() const = 0;
    virtual TDateTime GetExpirationDate() const = 0;
};
using TAgencyPullListEntries = std::vector<std::shared_ptr<IAgencyRequestPullListRecord>>;

class TAgencyRequestPullListRecord : public TXarGenericRecord, public IAgencyRequestPullListRecord {
public:
    TAgencyRequestPullListRecord(std::string recordSyntax, TBERValue elementList,
                                 std::unique_ptr<TXarTaggedElement> root);
    // An entry over a (4,9) element, which it reads but never frees.
    explicit TAgencyRequestPullListRecord(TXarTaggedElement* element);

    int32_t GetRequestId() const override;
    int32_t GetBibId() const override;
    std::string GetCallNumber() const override;
    std::string GetAuthor() const override;
    std::string GetTitle() const override;
    int32_t GetNumberToPull() const override;
    TDateTime GetRequestDate() const override;
    TDateTime GetExpirationDate() const override;

    // The entries in element order (valid while the record lives).
    const TAgencyPullListEntries& GetEntries() const { return entries_; }

private:
    const TXarTaggedElement* Source() const { return element_ ? element_ : GetRoot(); }
    TXarTaggedElement* element_ = nullptr;
    TAgencyPullListEntries entries_;
};

class TAgencyRequestPullListFactory {
public:
    // EXarInvalidData "AgencyRequestPullList: Constructor was given NIL tag pointer" for no element.
    static std::shared_ptr<IAgencyRequestPullListRecord> CreateEntry(TXarTaggedElement* element);
};

// One item of a request (schema .41 record, its (4,7) subtrees).
class IAgencyRequestDetailRecord {
public:
    virtual ~IAgencyRequestDetailRecord() = default;
    virtual std::string GetCallNumber() const = 0;
    virtual std::string GetBarcode() const = 0;
    virtual int32_t GetOwningLocation() const = 0;
    virtual TDateTime GetDateSent() const = 0;
    virtual int32_t GetState() const = 0;  // 0 pending, 1 in transit, 2 satisfying
    virtual int32_t GetPendingLocation() const = 0;
};
using TAgencyDetailEntries = std::vector<std::shared_ptr<IAgencyRequestDetailRecord>>;

class TAgencyRequestDetailRecord : public TXarGenericRecord, public IAgencyRequestDetailRecord {
public:
    TAgencyRequestDetailRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    explicit TAgencyRequestDetailRecord(TXarTaggedElement* element);

    std::string GetCallNumber() const override;
    std::string GetBarcode() const override;
    int32_t GetOwningLocation() const override;
    TDateTime GetDateSent() const override;
    int32_t GetState() const override;
    int32_t GetPendingLocation() const override;

    const TAgencyDetailEntries& GetEntries() const { return entries_; }

private:
    const TXarTaggedElement* Source() const { return element_ ? element_ : GetRoot(); }
    TXarTaggedElement* element_ = nullptr;
    TAgencyDetailEntries entries_;
};

class TAgencyRequestDetailFactory {
public:
    // EXarInvalidData "AgencyRequestDetail: Constructor was given NIL tag pointer" for no element.
    static std::shared_ptr<IAgencyRequestDetailRecord> CreateEntry(TXarTaggedElement* element);
};

// A plain copy of one detail entry, for one row of the detail window.
class TAgencyRequestDetailRecordType {
public:
    explicit TAgencyRequestDetailRecordType(const IAgencyRequestDetailRecord& entry);
    const std::string& GetCallNumber() const { return callNumber_; }
    const std::string& GetBarcode() const { return barcode_; }
    int32_t GetOwningLocation() const { return owningLocation_; }
    TDateTime GetDateSent() const { return dateSent_; }
    int32_t GetState() const { return state_; }
    int32_t GetPendingLocation() const { return pendingLocation_; }

private:
    std::string callNumber_, barcode_;
    int32_t owningLocation_;
    TDateTime dateSent_;
    int32_t state_, pendingLocation_;
};

// The four schema rows get their classes; idempotent.
void RegisterAgencyRequestRecordClasses();

}  // namespace halvex
