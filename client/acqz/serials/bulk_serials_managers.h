#pragma once
// How the bulk serials check-in window reaches the server: the title's bulk
// view in the expected, received or binding database, searched on the
// window's own connection so two open servers never mix.

#include <cstdint>
#include <memory>
#include <string>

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

}  // namespace halvex
