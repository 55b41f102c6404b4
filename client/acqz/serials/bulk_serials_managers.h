#pragma once
// How the bulk serials check-in window reaches the server: the title's bulk
// view in the expected, received or binding database, searched on the
// window's own connection so two open servers never mix.

#include <cstdint>
#include <functional>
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

// A claims list item: a serial claim record, or the diagnostic record the
// search gave in its place (nullptr for a record of another kind).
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

class TMARCTag;
class TXarQelPrintReceipt;
class IBulkSerialsReceivedCopiesInterface;

// Receipt slips of received copies. A copy prints when all are asked for,
// or the first time it is seen as new (received since the window opened)
// with a treatment, or with none (0) when the customer's binding-receipts
// parameter (10024) is set; so a copy prints by itself once per window.
class IBulkSerialsReceiptManager : public virtual IInterface {
public:
    // The title's texts as the bulk view has them; pattern: the 853 the
    // issue texts go through (the caller's).
    virtual void PrintReceipts(const std::vector<std::shared_ptr<IBulkSerialsReceivedCopiesInterface>>& copies,
                               const std::string& title, const std::string& bibId, const std::string& issn,
                               const std::string& lccn, const std::string& recordTypeAndLevel,
                               const std::string& country, bool continuing, const std::string& language,
                               const TMARCTag* pattern, bool printAll) = 0;
    // "Choose Template" again; empty after a cancel, and then nothing prints.
    virtual void ChooseTemplate() = 0;
    virtual const std::string& GetTemplateName() const = 0;
};

class TBulkSerialsReceiptManager : public TObject, public IBulkSerialsReceiptManager {
public:
    // Asks for the template now. The received copies not just received are
    // taken as already accounted for.
    TBulkSerialsReceiptManager(const std::vector<std::shared_ptr<IBulkSerialsReceivedCopiesInterface>>& receivedCopies,
                               const std::vector<int32_t>& justReceivedCopyIds, TConnection* connection);
    void PrintReceipts(const std::vector<std::shared_ptr<IBulkSerialsReceivedCopiesInterface>>& copies,
                       const std::string& title, const std::string& bibId, const std::string& issn,
                       const std::string& lccn, const std::string& recordTypeAndLevel, const std::string& country,
                       bool continuing, const std::string& language, const TMARCTag* pattern, bool printAll) override;
    void ChooseTemplate() override;
    const std::string& GetTemplateName() const override { return templateName_; }

private:
    TConnection* connection_;
    std::string templateName_;
    std::vector<int32_t> accounted_;
};

// How the slips reach the printer: the output module's customer slips
// through the template (program start installs it).
using TBulkSerialsReceiptPrinter = std::function<void(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts,
                                                      const std::string& templateName, TConnection* connection)>;
void SetBulkSerialsReceiptPrinter(TBulkSerialsReceiptPrinter printer);

namespace ui {
class TComponent;
}
// The customer's bulk claims window ("Claims - QEL"), shown modally over
// owner for the issues to claim and the claims they have so far. The
// claims window's module provides it; until then "Claims" stays disabled.
using TBulkSerialsClaimsWindow =
    std::function<void(ui::TComponent* owner, TConnection* connection,
                       const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues,
                       const TBulkSerialsClaimList& claims)>;
void SetBulkSerialsClaimsWindow(TBulkSerialsClaimsWindow window);
const TBulkSerialsClaimsWindow& GetBulkSerialsClaimsWindow();

}  // namespace halvex
