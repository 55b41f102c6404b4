/*
 * Gathers loan lines from a list view or a given list and searches the title record of each over
 * the connection. IsComplete does the work: it rereads the view if there is one, makes one record
 * slot per loan, then runs the searches in order and stores each result at its loan's index. Until
 * then there are no records, and a data set made from a view has no loans either. View and loans
 * are borrowed, so they must live as long as the data set uses them.
 */
#include "client/output/export/export_loans.h"

#include "client/output/pse_module.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_record.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

enum : int { kIdBibliographic = 101, kIdHoldings = 104, kIdItem = 127 };
// Both values are the id kind plus 12000: 101 becomes 12101 and 127 becomes 12127.
constexpr int kUseBibNumber = 12101, kUseItemBarcode = 12127;

}  // namespace

TExportLoanData::TExportLoanData(ui::TListView* view, TConnection* connection, std::string title)
    : title_(std::move(title)), connection_(connection), view_(view)
{
}

TExportLoanData::TExportLoanData(std::vector<TXarLoanData*> loans, TConnection* connection, std::string title)
    : title_(std::move(title)), connection_(connection), loansGiven_(true), loans_(std::move(loans))
{
}

TExportLoanData::~TExportLoanData() = default;

std::string TExportLoanData::GetFormatName() const { return GetPSEText("PSELoanItemDetailsFormat"); }
std::string TExportCustomLoanData::GetFormatName() const { return GetPSEText("PSELoanItemSingleLineDetailsFormat"); }

TXarLoanData* TExportLoanData::GetLoan(int index) const
{
    return index >= 0 && index < GetLoanCount() ? loans_[static_cast<size_t>(index)] : nullptr;
}

TXarRecord* TExportLoanData::GetLoanRecord(int index) const
{
    // The bound is the record list, not the loans: a given list has its loans from construction
    // on, while the records stay empty until IsComplete.
    return index >= 0 && index < static_cast<int>(records_.size()) ? records_[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

bool TExportLoanData::IsComplete()
{
    if (GetState() != dsIdle) return false;
    responseCount_ = 0;
    records_.clear();
    if (!loansGiven_) {
        loans_.clear();
        if (view_)
            for (int i = 0; i < view_->GetItems().GetCount(); ++i) {
                ui::TListItem* item = view_->GetItems().GetItem(i);
                if (item && item->GetData() && (!selectedOnly_ || item->GetSelected()))
                    loans_.push_back(static_cast<TXarLoanData*>(item->GetData()));
            }
    }
    // One empty slot per loan keeps the indexes in step. If the second of four searches finds
    // nothing, the third and fourth records still stand at 2 and 3.
    records_.resize(loans_.size());
    if (!connection_) return loans_.empty();
    // One search after another; a cancel (Abort) ends them between searches.
    SetState(dsRetrieving);
    bool complete = true;
    for (size_t i = 0; i < loans_.size() && complete; ++i) {
        if (GetState() != dsRetrieving) {
            complete = false;
            break;
        }
        const TXarLoanData& loan = *loans_[i];
        const int kind = loan.GetField(3);
        if (kind == kIdHoldings) {
            GetLogger().Log("Loan exporter: loan %zu (%s) names a holdings record; no title searched\n", i + 1,
                            loan.GetText(9).c_str());
            continue;
        }
        if (kind != kIdBibliographic && kind != kIdItem) {
            SetState(dsIdle);
            ui::MessageDlg("A loan item request has an unknown id number: " + loan.GetText(9), ui::TMsgDlgType::mtError,
                           ui::mbOK);
            return false;
        }
        try {
            TAPISearchPtr search =
                TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), connection_->GetDefaultDatabase(), 1,
                                             kind == kIdBibliographic ? kUseBibNumber : kUseItemBarcode, loan.GetText(9));
            search->Execute();
            ++responseCount_;
            if (!search->ShowErrors() && search->GetResultCount() > 0 && search->FindRecord(1))
                records_[i] = search->ExtractRecord(1);
        } catch (const std::exception& e) {
            // A failed search counts as answered and leaves the run complete; just this loan's
            // slot stays empty.
            ++responseCount_;
            GetLogger().Log("Loan exporter: the search of loan %zu failed: %s\n", i + 1, e.what());
        }
    }
    // The loop looks at the state before a search, so a cancel during the last one is noticed
    // here.
    if (GetState() != dsRetrieving) complete = false;
    SetState(dsIdle);
    return complete;
}

}  // namespace halvex
