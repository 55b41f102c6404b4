#pragma once
// Finding stack requests. A keyword search asks "DEFAULT-ASR" for the
// requests that match a term under one use attribute, narrowed by the
// filters; its rows are the request records. A browse walks an index of
// the default database's "-ASR" companion (author, title, call number,
// patron name) ten entries at a time, each entry carrying the texts of one
// request's row, so a browse page needs no records.
//
// The filters (TASRSearchFiltersManager) go to the server as extra query
// nodes of a search, or packed into the start term of a scan as the EXTERNAL
// term 1.2.840.10003.10.1000.24.4.

#include <cstdint>
#include <memory>
#include <string>

#include "client/circ/asr/asr_record.h"
#include "client/protocol/search/api_search.h"
#include "utilities/date_time.h"
#include "utilities/exceptions.h"
#include "utilities/typed_list.h"

namespace halvex {

class TConnection;
class TXarQuery;
class TXarScanRequest;
class TXarScanResponse;
class TXarMessage;
class TXarTerm;

inline constexpr const char* kASRFilterTermOid = "1.2.840.10003.10.1000.24.4";
inline constexpr int kUseFilterOnly = 999;

// The message key ("NoSearchTerm", "NoFilters") is the exception's message.
class EASRSearchErrorMessage : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EASRSearchErrorMessage"; }
};

class IASRSearchFiltersManager : public virtual IInterface {
public:
    virtual void Clear() = 0;
    // Joins each filter's subtree to the query with AND.
    virtual void AddFiltersToQuery(TXarQuery& query) = 0;
    // Packs the term and the filters into the EXTERNAL filter term; without
    // any filter the term stays as it is.
    virtual void WrapTerm(TXarTerm& term) = 0;
    virtual bool GetReadingRoomFilter() const = 0;
    virtual bool GetClosedStackFilter() const = 0;
    virtual bool GetWayStationFilter() const = 0;
    virtual bool GetStatusFilter() const = 0;
    virtual TDateTime GetRequestDateFrom() const = 0;
    virtual TDateTime GetRequestDateTo() const = 0;
    virtual TDateTime GetDeliveredDateFrom() const = 0;
    virtual TDateTime GetDeliveredDateTo() const = 0;
    virtual TDateTime GetDueDateFrom() const = 0;
    virtual TDateTime GetDueDateTo() const = 0;
    virtual void SetReadingRoomFilter(bool on) = 0;
    virtual void SetClosedStackFilter(bool on) = 0;
    virtual void SetWayStationFilter(bool on) = 0;
    virtual void SetStatusFilter(bool on) = 0;
    virtual void SetRequestDateFrom(TDateTime date) = 0;
    virtual void SetRequestDateTo(TDateTime date) = 0;
    virtual void SetDeliveredDateFrom(TDateTime date) = 0;
    virtual void SetDeliveredDateTo(TDateTime date) = 0;
    virtual void SetDueDateFrom(TDateTime date) = 0;
    virtual void SetDueDateTo(TDateTime date) = 0;
    // Lists of ILocation, and of IASRStatus.
    virtual void SetReadingRooms(IListPtr rooms) = 0;
    virtual void SetClosedStacks(IListPtr stacks) = 0;
    virtual void SetWayStations(IListPtr stations) = 0;
    virtual void SetStatuses(IListPtr statuses) = 0;
    // -1 all, 0 recent, 1 history.
    virtual void SetScope(int32_t scope) = 0;
};
using IASRSearchFiltersManagerPtr = std::shared_ptr<IASRSearchFiltersManager>;

class TASRSearchFiltersManager : public IASRSearchFiltersManager {
public:
    TASRSearchFiltersManager() { Clear(); }
    void Clear() override;
    void AddFiltersToQuery(TXarQuery& query) override;
    void WrapTerm(TXarTerm& term) override;
    bool GetReadingRoomFilter() const override { return readingRoomFilter_; }
    bool GetClosedStackFilter() const override { return closedStackFilter_; }
    bool GetWayStationFilter() const override { return wayStationFilter_; }
    bool GetStatusFilter() const override { return statusFilter_; }
    TDateTime GetRequestDateFrom() const override { return requestFrom_; }
    TDateTime GetRequestDateTo() const override { return requestTo_; }
    TDateTime GetDeliveredDateFrom() const override { return deliveredFrom_; }
    TDateTime GetDeliveredDateTo() const override { return deliveredTo_; }
    TDateTime GetDueDateFrom() const override { return dueFrom_; }
    TDateTime GetDueDateTo() const override { return dueTo_; }
    void SetReadingRoomFilter(bool on) override { readingRoomFilter_ = on; }
    void SetClosedStackFilter(bool on) override { closedStackFilter_ = on; }
    void SetWayStationFilter(bool on) override { wayStationFilter_ = on; }
    void SetStatusFilter(bool on) override { statusFilter_ = on; }
    void SetRequestDateFrom(TDateTime date) override { requestFrom_ = date; }
    void SetRequestDateTo(TDateTime date) override { requestTo_ = date; }
    void SetDeliveredDateFrom(TDateTime date) override { deliveredFrom_ = date; }
    void SetDeliveredDateTo(TDateTime date) override { deliveredTo_ = date; }
    void SetDueDateFrom(TDateTime date) override { dueFrom_ = date; }
    void SetDueDateTo(TDateTime date) override { dueTo_ = date; }
    void SetReadingRooms(IListPtr rooms) override { readingRooms_ = std::move(rooms); }
    void SetClosedStacks(IListPtr stacks) override { closedStacks_ = std::move(stacks); }
    void SetWayStations(IListPtr stations) override { wayStations_ = std::move(stations); }
    void SetStatuses(IListPtr statuses) override { statuses_ = std::move(statuses); }
    void SetScope(int32_t scope) override { scope_ = scope; }

private:
    bool HasFilters() const;

    bool readingRoomFilter_ = false, closedStackFilter_ = false, wayStationFilter_ = false, statusFilter_ = false;
    TDateTime requestFrom_ = 0, requestTo_ = 0, deliveredFrom_ = 0, deliveredTo_ = 0, dueFrom_ = 0, dueTo_ = 0;
    IListPtr readingRooms_, closedStacks_, wayStations_, statuses_;
    int32_t scope_ = -1;
};

class IASRKeywordSearch : public virtual IInterface {
public:
    virtual void Search(const std::string& term, int useAttribute, IASRSearchFiltersManager& filters) = 0;
    // The search of the last Search, handed over.
    virtual TAPISearchPtr GetSearch() = 0;
};

class TASRKeywordSearch : public IASRKeywordSearch {
public:
    // nullptr: the connection handler's current connection.
    explicit TASRKeywordSearch(TConnection* connection = nullptr) : connection_(connection) {}
    void Search(const std::string& term, int useAttribute, IASRSearchFiltersManager& filters) override;
    TAPISearchPtr GetSearch() override { return std::move(search_); }

private:
    TConnection* connection_;
    TAPISearchPtr search_{nullptr, ReleaseSearch};
};

// One browse row: the ten texts of a request, fixed when made.
class TASRBrowseRecord : public IASRBrowseRecord {
public:
    struct TTexts {
        std::string RequestId, ItemBarcode, Due, From, To, Status, Author, Title, PatronName, PatronBarcode;
    };
    explicit TASRBrowseRecord(TTexts texts) : texts_(std::move(texts)) {}
    std::string GetRequestIDText() const override { return texts_.RequestId; }
    std::string GetItemBarcode() const override { return texts_.ItemBarcode; }
    std::string GetDueText() const override { return texts_.Due; }
    std::string GetFromText() const override { return texts_.From; }
    std::string GetToText() const override { return texts_.To; }
    std::string GetStatusText() const override { return texts_.Status; }
    std::string GetAuthor() const override { return texts_.Author; }
    std::string GetTitle() const override { return texts_.Title; }
    std::string GetPatronName() const override { return texts_.PatronName; }
    std::string GetPatronBarcode() const override { return texts_.PatronBarcode; }

private:
    TTexts texts_;
};

class TASRBrowseRecordFactory {
public:
    static std::shared_ptr<IASRBrowseRecord> CreateBrowseRecord(TASRBrowseRecord::TTexts texts);
};

class IASRBrowseRecordManager : public virtual IInterface {
public:
    // IASRBrowseRecord rows in entry order.
    virtual IListPtr GetRecords() const = 0;
};

// The rows of one scan response; location names and status names through
// the connection (nullptr: the current one).
class TASRBrowseRecordManager : public IASRBrowseRecordManager {
public:
    TASRBrowseRecordManager(const TXarScanResponse& response, TConnection* connection);
    IListPtr GetRecords() const override { return records_; }

private:
    IListPtr records_;
};

class IASRBrowseSearch : public virtual IInterface {
public:
    virtual bool Succeeded() const = 0;
    virtual void Start(const std::string& term, int useAttribute, IASRSearchFiltersManagerPtr filters) = 0;
    virtual void Page(int entries) = 0;
    virtual void JumpTo(const std::string& term) = 0;
    virtual std::shared_ptr<IASRBrowseRecordManager> GetRecordManager() const = 0;
};

class TASRBrowseSearch : public IASRBrowseSearch {
public:
    explicit TASRBrowseSearch(TConnection* connection = nullptr);
    ~TASRBrowseSearch() override;
    bool Succeeded() const override { return succeeded_; }
    void Start(const std::string& term, int useAttribute, IASRSearchFiltersManagerPtr filters) override;
    void Page(int entries) override;
    void JumpTo(const std::string& term) override;
    std::shared_ptr<IASRBrowseRecordManager> GetRecordManager() const override { return records_; }
    TXarScanRequest* GetRequest() const { return request_.get(); }
    // One answer: a scan response replaces the last one; status 0 brings new
    // rows, 6 shows the first diagnostic or "Browse failed", others nothing.
    void HandleAnswer(std::unique_ptr<TXarMessage> reply);

private:
    void Send();
    TConnection* connection_;
    std::unique_ptr<TXarScanRequest> request_;
    std::unique_ptr<TXarScanResponse> response_;
    bool succeeded_ = false;
    std::string term_;
    int use_ = 0;
    IASRSearchFiltersManagerPtr filters_;
    std::shared_ptr<IASRBrowseRecordManager> records_;
};

// The due-date text of a browse entry: yyyymmdd[hh[nn[ss]]] as date-time
// text; anything else unchanged.
std::string ASRBrowseDueText(const std::string& value);

}  // namespace halvex
