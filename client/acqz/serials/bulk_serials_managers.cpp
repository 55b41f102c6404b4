/*
 * Runs the bulk searches of the serials check-in window and prints slips for received copies. Both
 * search managers go through RunBulkSearch on the caller's connection, then take the records they
 * want out of the search, so these outlive it. One keeps a single bulk record, the other a list of
 * claims that may be gathered over several searches. The receipt manager asks for a template when
 * it is built and remembers which copies are accounted for, so later calls can tell new ones.
 * Printing and the claims window are reached through replaceable functions that start out empty.
 */
#include "client/acqz/serials/bulk_serials_managers.h"

#include <algorithm>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/claims/claim_records.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/output/file_chooser.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_tag.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {
// Serves both as the result limit of the search and as the size of its record window, so every hit
// allowed by the limit also falls inside the window.
constexpr std::uint32_t kBulkRecordsFetched = 10000;
constexpr int kUseBulkClaimIssue = 5108;

// A term search of a bulk database, run, with every record in its window.
TAPISearchPtr RunBulkSearch(TConnection& connection, const char* database, int use, const std::string& term)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), database,
                                                        static_cast<int>(kBulkRecordsFetched), use, term);
    search->GetSearchRequest().SetString(5, "1.2.840.10003.5.105");
    // Records count from 1, as in the FindRecord calls below. The window has to be set before
    // Execute.
    search->SetWindowStart(1);
    search->SetWindowCount(kBulkRecordsFetched);
    search->Execute();
    return search;
}
}  // namespace

void TBulkSerialsSearchManager::SearchExpected(const std::string& key) { Search(kBulkExpectedDatabase, key); }
void TBulkSerialsSearchManager::SearchReceived(const std::string& key) { Search(kBulkReceivedDatabase, key); }
void TBulkSerialsSearchManager::SearchBinding(const std::string& key) { Search(kBulkBindingDatabase, key); }

void TBulkSerialsSearchManager::Search(const char* database, const std::string& key)
{
    // Cleared before the connection test, so a count from an earlier search never survives.
    // Without a connection no search can ever have run, so record_ is still null too.
    errorCount_ = 0;
    if (!connection_) return;
    RegisterBulkSerialsRecordClass();
    TAPISearchPtr search = RunBulkSearch(*connection_, database, kUseBulkSerialsKey, key);
    // Dropped before the result is looked at, so each early return below leaves no record rather
    // than the previous title's.
    record_.reset();
    // Diagnostics are read only when there are no hits. Each condition number selects its text by
    // name: condition 14 looks up "Diagnostic14". Diagnostics count from 0, unlike records. No
    // hits and no diagnostics is a quiet empty result with an error count of 0.
    if (search->GetResultCount() <= 0) {
        const int count = search->GetDiagnosticCount();
        if (count > 0) {
            auto* window = ui::Create<TMsgDispForm>(&ui::Application());
            window->SetCaption("Messages");
            for (int i = 0; i < count; ++i)
                window->AddMessage(GetDiagnosticMessage("Diagnostic" + std::to_string(search->GetDiagnostic(i)->GetCondition())));
            errorCount_ = count;
            window->ShowIfNotEmpty();
        }
        return;
    }
    // The type is tested while the search still owns the record, so the same cast after extraction
    // cannot give null. A record of another kind leaves GetRecord empty and the error count at 0.
    if (!dynamic_cast<TBulkSerialsRecord*>(search->FindRecord(1))) return;
    TPartialPtr<TXarRecord> taken = search->ExtractRecord(1);
    auto* record = dynamic_cast<TBulkSerialsRecord*>(taken.get());
    // Ownership moves to a shared pointer of the base type. The record pointer had to be taken
    // before this move.
    const std::shared_ptr<TXarRecord> owner(std::move(taken));
    // The interface shares the record's life.
    record_ = std::shared_ptr<IBulkSerialsRecord>(owner, record);
}

bool TBulkSerialsClaimSearchManager::SearchClaims(const std::string& key)
{
    claims_.clear();
    return SearchTerm(kUseBulkSerialsKey, key);
}

bool TBulkSerialsClaimSearchManager::SearchIssueClaims(
    const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues)
{
    // Cleared once here and not in SearchTerm, so the hits of all issues add up in one list:
    // issues 801 and 802 make two searches, with 801's claims first. A failure stops the loop and
    // keeps what earlier issues gave. Null entries are skipped, and an empty list succeeds with no
    // claims.
    claims_.clear();
    for (const auto& issue : issues)
        if (issue && !SearchTerm(kUseBulkClaimIssue, std::to_string(issue->GetIssueId()))) return false;
    return true;
}

bool TBulkSerialsClaimSearchManager::SearchTerm(int use, const std::string& term)
{
    if (!connection_) return false;
    RegisterClaimRecordClasses();
    TAPISearchPtr search = RunBulkSearch(*connection_, kBulkClaimDatabase, use, term);
    // No hits without a diagnostic is a success that adds nothing; only a diagnostic in place of
    // hits counts as failure.
    if (search->GetResultCount() <= 0 && search->GetDiagnosticCount() > 0) {
        search->ShowErrors();
        return false;
    }
    for (int i = 1; i <= search->GetResultCount(); ++i) {
        TXarRecord* found = search->FindRecord(static_cast<std::uint32_t>(i));
        if (!dynamic_cast<TSerialClaimRecord*>(found) && !dynamic_cast<TXarDiagRec*>(found)) {
            // The null entry keeps the list in step with the results, so users of the list must
            // test each item.
            claims_.push_back(nullptr);
            continue;
        }
        claims_.push_back(std::shared_ptr<TXarRecord>(search->ExtractRecord(static_cast<std::uint32_t>(i))));
    }
    return true;
}

namespace {

TBulkSerialsReceiptPrinter& BulkSerialsReceiptPrinter()
{
    // A local static is built on first use, so the setter works however early it is called. It
    // holds an empty function until then.
    static TBulkSerialsReceiptPrinter printer;
    return printer;
}

}  // namespace

void SetBulkSerialsReceiptPrinter(TBulkSerialsReceiptPrinter printer)
{
    BulkSerialsReceiptPrinter() = std::move(printer);
}

TBulkSerialsReceiptManager::TBulkSerialsReceiptManager(
    const std::vector<std::shared_ptr<IBulkSerialsReceivedCopiesInterface>>& receivedCopies,
    const std::vector<int32_t>& justReceivedCopyIds, TConnection* connection)
    : connection_(connection)
{
    // Copies received before the window opened are noted as accounted for, so they print only on
    // request. With received copies 1, 2 and 3 and only 3 just received, accounted_ becomes 1 and
    // 2.
    ChooseTemplate();
    for (const auto& copy : receivedCopies)
        if (copy && std::find(justReceivedCopyIds.begin(), justReceivedCopyIds.end(), copy->GetCopyId()) ==
                        justReceivedCopyIds.end())
            accounted_.push_back(copy->GetCopyId());
}

void TBulkSerialsReceiptManager::ChooseTemplate()
{
    templateName_.clear();
    auto* chooser = ui::Create<TFileChooser>(&ui::Application());
    chooser->ChooseBulkSerialsReceiptTemplate();
    // The name is copied out before the chooser is freed.
    templateName_ = chooser->ChosenFileName;
    ui::TComponent::Free(chooser);
}

void TBulkSerialsReceiptManager::PrintReceipts(
    const std::vector<std::shared_ptr<IBulkSerialsReceivedCopiesInterface>>& copies, const std::string& title,
    const std::string& bibId, const std::string& issn, const std::string& lccn, const std::string& recordTypeAndLevel,
    const std::string& country, bool continuing, const std::string&, const TMARCTag* pattern, bool printAll)
{
    // Leaves before any copy is marked, so new copies still count as new once a template has been
    // chosen.
    if (templateName_.empty()) return;
    const bool bindingReceipts = TQelBindingPrintReceipts::IsOn(connection_);
    std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts;
    for (const auto& copy : copies) {
        if (!copy) continue;
        // Looked up afresh for each copy because the loop itself adds ids: a copy listed twice in
        // one call is new only the first time. A new copy with treatment 0 that is passed over
        // while the parameter is off is not marked, and stays new for later calls.
        const bool fresh = std::find(accounted_.begin(), accounted_.end(), copy->GetCopyId()) == accounted_.end();
        const bool prints = printAll || (fresh && copy->GetTreatment() != 0) ||
                            (fresh && copy->GetTreatment() == 0 && bindingReceipts);
        if (!prints) continue;
        const std::string line = copy->GetOrderLineNumber();
        // The order number is the part before the first dash: "5550-1" gives "5550". A line number
        // without a dash gives an empty text.
        const size_t dash = line.find('-');
        std::string participant =
            connection_ ? TCirculationParameters(connection_).GetLocationName(copy->GetParticipant()) : std::string();
        auto receipt = TXarQelPrintReceipt::Create(
            copy->GetBarcode(), title, bibId, issn, lccn, std::move(participant), recordTypeAndLevel, country,
            continuing, TSerialsDisplayUtils::GetIssueDisplay(copy->GetIssueData(), pattern, "English", copy->IsSpecial()),
            dash == std::string::npos ? std::string() : line.substr(0, dash), "");
        receipt->PrintFile = templateName_;
        receipts.push_back(std::move(receipt));
        // Reprinting through printAll adds no second entry, and a new copy printed that way will
        // not print by itself later.
        if (fresh) accounted_.push_back(copy->GetCopyId());
    }
    // Calling an empty std::function would throw, so the printer is tested first. It takes
    // ownership of the slips, all in one batch.
    if (!receipts.empty() && BulkSerialsReceiptPrinter())
        BulkSerialsReceiptPrinter()(std::move(receipts), templateName_, connection_);
}

namespace {

TBulkSerialsClaimsWindow& BulkSerialsClaimsWindow()
{
    static TBulkSerialsClaimsWindow window;
    return window;
}

}  // namespace

void SetBulkSerialsClaimsWindow(TBulkSerialsClaimsWindow window)
{
    BulkSerialsClaimsWindow() = std::move(window);
}

// The result may be an empty function, so test it before calling. The reference stays valid, and a
// later set shows through it.
const TBulkSerialsClaimsWindow& GetBulkSerialsClaimsWindow()
{
    return BulkSerialsClaimsWindow();
}

}  // namespace halvex
