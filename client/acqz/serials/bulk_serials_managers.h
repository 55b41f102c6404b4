#pragma once
// How the bulk serials check-in window reaches the server: the title's bulk
// view in the expected, received or binding database, searched on the
// window's own connection so two open servers never mix.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IBulkSerialsRecord;
class TConnection;

inline constexpr const char* kBulkExpectedDatabase = "DEFAULT-BULK_EXPECTED";
inline constexpr const char* kBulkReceivedDatabase = "DEFAULT-BULK_RECEIVED";
inline constexpr const char* kBulkBindingDatabase = "DEFAULT-BULK_BINDING";
inline constexpr const char* kBulkClaimDatabase = "DEFAULT-BULK_CLAIM";
inline constexpr int kUseBulkSerialsKey = 12101;

class IBulkSerialsSearchManager : public virtual IInterface {
public:
    // key: the text of the title's control number.
    virtual void SearchExpected(const std::string& key) = 0;
    virtual void SearchReceived(const std::string& key) = 0;
    virtual void SearchBinding(const std::string& key) = 0;
    // The diagnostics of the last search that found nothing.
    virtual int GetErrorCount() const = 0;
    // The record of the last search; none when it found nothing.
    virtual std::shared_ptr<IBulkSerialsRecord> GetRecord() const = 0;
};

class TBulkSerialsSearchManager : public TObject, public IBulkSerialsSearchManager {
public:
    // The connection stays the caller's.
    explicit TBulkSerialsSearchManager(TConnection* connection) : connection_(connection) {}

    void SearchExpected(const std::string& key) override;
    void SearchReceived(const std::string& key) override;
    void SearchBinding(const std::string& key) override;
    int GetErrorCount() const override { return errorCount_; }
    std::shared_ptr<IBulkSerialsRecord> GetRecord() const override { return record_; }

private:
    void Search(const char* database, const std::string& key);

    TConnection* connection_;
    std::shared_ptr<IBulkSerialsRecord> record_;
    int errorCount_ = 0;
};

class IBulkSerialsIssueHoldingsIDRecord;
class TXarRecord;

// A claims list item: a serial claim record, or nullptr for a diagnostic
// record the search gave in its place.
using TBulkSerialsClaimList = std::vector<std::shared_ptr<TXarRecord>>;

class IBulkSerialsClaimSearchManager : public virtual IInterface {
public:
    // The claims of the title's order lines ("DEFAULT-BULK_CLAIM", use
    // 12101); false when the search did not run.
    virtual bool SearchClaims(const std::string& key) = 0;
    // The claims of the issues (use 5108 each).
    virtual bool SearchIssueClaims(const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues) = 0;
    // The list of the last search; each search replaces it.
    virtual const TBulkSerialsClaimList& GetClaims() const = 0;
};

class TBulkSerialsClaimSearchManager : public TObject, public IBulkSerialsClaimSearchManager {
public:
    // The connection stays the caller's.
    explicit TBulkSerialsClaimSearchManager(TConnection* connection) : connection_(connection) {}
    bool SearchClaims(const std::string& key) override;
    bool SearchIssueClaims(const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues) override;
    const TBulkSerialsClaimList& GetClaims() const override { return claims_; }

private:
    // Appends the hits of one term; false when the search failed.
    bool SearchTerm(int use, const std::string& term);

    TConnection* connection_;
    TBulkSerialsClaimList claims_;
};

}  // namespace halvex
