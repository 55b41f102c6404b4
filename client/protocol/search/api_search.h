#pragma once
// One search on a connection and the records it keeps: the search request
// and a matching present request, the records of the present window fetched
// in presents of at most 1000, refetches of single records, callbacks, and a
// release that waits for the search's own callback to return.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/protocol/records/catalogue/opac_record.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TResultSetManager;
class TXarDiagRec;
class TXarMessage;
class TXarPDU;
class TXarPresentRequest;
class TXarPresentResponse;
class TXarQueryNode;
class TXarRecord;
class TXarSearchRequest;
class TXarSearchResponse;

// What a search needs of its connection (TConnection through
// SearchConnectionOf; tests give a scripted one).
class ISearchConnection {
public:
    virtual ~ISearchConnection() = default;
    // The object messages and extracted records are bound to.
    virtual TObject* GetConnectionObject() = 0;
    // One synchronous exchange; transport failures come back as TXarError.
    virtual std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) = 0;
    // As synchronous as SendRequest: the handler has run when this returns.
    // Refused with EClientIsBusy on a busy session.
    virtual void SendAsync(TXarPDU& request,
                           std::function<void(TObject* connection, std::unique_ptr<TXarMessage> response)> handler) = 0;
    virtual bool IsBusy() = 0;
    virtual std::uint8_t GetServerKind() = 0;
    virtual std::string GetDefaultDatabase() = 0;
    virtual std::string GetPreferredRecordSyntax() = 0;
    virtual TResultSetManager& GetResultSetManager() = 0;
};
using ISearchConnectionPtr = std::shared_ptr<ISearchConnection>;

ISearchConnectionPtr SearchConnectionOf(TConnection& connection);

// The windows a search shows: error boxes, the "Messages" display and the
// OPAC record view it closes when its records go. The default shows errors
// through the connection layer's UI and drops the rest.
class ISearchUI {
public:
    virtual ~ISearchUI() = default;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowMessages(const std::string& caption, const std::vector<std::string>& lines) = 0;
    virtual void CloseRecordView() = 0;
};
void SetSearchUI(std::shared_ptr<ISearchUI> ui);
ISearchUI& GetSearchUI();

class TAPISearch;
// Owns a search and releases it when reset (deferred inside a callback).
void ReleaseSearch(TAPISearch* search);
using TAPISearchPtr = std::unique_ptr<TAPISearch, void (*)(TAPISearch*)>;

// Called as Handler(Target, Connection, Search).
using TSearchHandler = std::function<void(TObject* target, TObject* connection, TAPISearch* search)>;

// Search states.
enum : std::uint8_t {
    ssNotStarted = 0,
    ssSearchFailed = 1,
    ssPresentFailed = 2,
    ssError = 3,
    ssNoHits = 4,
    ssReady = 5,
    ssReleased = 6,
};

class TAPISearch : public TObject, public IRecordRefresher {
public:
    // The search takes over a prepared request (CreateForRequest).
    TAPISearch(ISearchConnectionPtr connection, std::unique_ptr<TXarSearchRequest> request);
    // CreateTermSearch: the request of BuildSearchRequest with the use
    // attribute (type 1) and the term; WindowCount = presentCount.
    static TAPISearchPtr CreateTermSearch(ISearchConnectionPtr connection, const std::string& databaseName,
                                          int presentCount, int useAttribute, const std::string& term);
    // CreateForDatabase: no use attribute, present count 1.
    static TAPISearchPtr CreateForDatabase(ISearchConnectionPtr connection, const std::string& databaseName);
    static std::unique_ptr<TXarSearchRequest> BuildSearchRequest(ISearchConnection& connection, int presentCount,
                                                                 int useAttribute, const std::string& databaseName);
    // Frees the records, requests and responses and gives the result-set
    // name back. Callers release instead (Release, or TAPISearchPtr).
    ~TAPISearch() override;
    TAPISearch(const TAPISearch&) = delete;
    TAPISearch& operator=(const TAPISearch&) = delete;

    // Only before the search started, and only once.
    void ApplyFilter(const TXarQueryNode& node);

    virtual void Run(const TSearchHandler& handler, TObject* target);
    void ExecuteAndNotify(const TSearchHandler& handler, TObject* target);
    void Execute();
    bool UpdateAndNotify(const TSearchHandler& handler, TObject* form);
    void Update();
    void Refresh(std::uint32_t position, const std::string& elementSetName) override;
    void RefreshAndNotify(std::uint32_t position, const std::string& elementSetName, const TSearchHandler& handler,
                          TObject* form);
    // Frees the search now, or, inside one of its callbacks, when the
    // callback returns. The caller must not touch it afterwards.
    void Release();

    int GetResultCount() const;
    // The stored record at position, nullptr when none; the search keeps it.
    TXarRecord* FindRecord(std::uint32_t position) const;
    // The caller owns the record; bound to the connection.
    TPartialPtr<TXarRecord> ExtractRecord(std::uint32_t position);
    void ClearRecords();
    bool HasMissingRecords() const;
    int GetDiagnosticCount() const;
    // ERangeError "TAPISearch: no diagnostics" before any response.
    TXarDiagRec* GetDiagnostic(int index) const;
    bool Failed() const;
    bool ShowErrors() const;

    bool InErrorState() const override { return state_ >= ssSearchFailed && state_ <= ssError; }
    bool IsFinished() const;
    std::uint8_t GetState() const { return state_; }
    bool HasFilter() const { return filter_ != nullptr; }
    int GetCallbackDepth() const { return callbackDepth_; }

    std::uint32_t GetWindowStart() const { return windowStart_; }
    void SetWindowStart(std::uint32_t value) { windowStart_ = value < 1 ? 1 : value; }
    std::uint32_t GetWindowCount() const { return windowCount_; }
    void SetWindowCount(std::uint32_t value) { windowCount_ = value; }

    // The readable text of the query, shown above result lists; set by
    // whoever builds the search.
    const std::string& GetQueryText() const { return queryText_; }
    void SetQueryText(const std::string& text) { queryText_ = text; }
    // 0 ordinary, 1 ISSN of serials, 2 ASN holdings, 3 titles of a browse
    // line or a module window's line (as 0), 4 holdings keyword, 5 patron
    // keyword.
    std::uint8_t GetSearchKind() const { return searchKind_; }
    void SetSearchKind(std::uint8_t kind) { searchKind_ = kind; }

    TXarSearchRequest& GetSearchRequest() const { return *searchRequest_; }
    TXarPresentRequest& GetPresentRequest() const { return *presentRequest_; }
    const TXarSearchResponse* GetSearchResponse() const { return searchResponse_.get(); }
    const TXarPresentResponse* GetPresentResponse() const { return presentResponse_.get(); }
    ISearchConnection& GetConnection() const { return *connection_; }

    // The first range of missing positions of the window as (first, last)
    // with last exclusive; (0, 0) when none.
    std::pair<std::uint32_t, std::uint32_t> NextMissingRange() const;

protected:
    void SendSearch();
    void HandleResponse(std::unique_ptr<TXarMessage> response);
    void PresentMissing();
    void FetchRecord(std::uint32_t position, const std::string& elementSetName);

private:
    void HandleOne(std::unique_ptr<TXarMessage> response);
    void HandleSearchResponse(std::unique_ptr<TXarSearchResponse> response);
    void HandlePresentResponse(std::unique_ptr<TXarPresentResponse> response);
    void Store(std::uint32_t position, TPartialPtr<TXarRecord> record, bool fullRecord);
    void SetError();
    void ShowException(const std::exception& e);
    // Runs body inside the callback count; frees the search afterwards when
    // it was released meanwhile. False when the search is gone.
    bool Notify(const std::function<void()>& body);
    bool IsDiagnostic16(std::uint32_t position) const;

    ISearchConnectionPtr connection_;
    std::unique_ptr<TXarSearchRequest> searchRequest_;
    std::unique_ptr<TXarSearchResponse> searchResponse_;
    std::unique_ptr<TXarPresentRequest> presentRequest_;
    std::unique_ptr<TXarPresentResponse> presentResponse_;
    std::unique_ptr<TXarQueryNode> filter_;
    std::map<std::uint32_t, TPartialPtr<TXarRecord>> records_;
    // Positions that answered diagnostic 16 again when fetched alone: done.
    std::set<std::uint32_t> givenUp_;
    std::uint8_t state_ = ssNotStarted;
    std::int32_t callbackDepth_ = 0;
    std::uint32_t windowStart_ = 1;
    std::uint32_t windowCount_ = 1;
    TResultSetManager* resultSetManager_ = nullptr;
    std::string resultSetName_;
    std::string queryText_;
    std::uint8_t searchKind_ = 0;
};

TAPISearchPtr MakeSearch(ISearchConnectionPtr connection, std::unique_ptr<TXarSearchRequest> request);

class TSearchValidator : public TObject {
public:
    // Validates at once.
    explicit TSearchValidator(const TObject* search);

    bool GetValid() const { return valid_; }
    const std::vector<std::string>& GetMessages() const { return messages_; }
    const TAPISearch* GetSearch() const { return search_; }

private:
    bool valid_ = false;
    std::vector<std::string> messages_;
    const TAPISearch* search_ = nullptr;
};

}  // namespace halvex
