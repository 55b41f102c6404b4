/*
 * Searches the fund summary database for one customer account in the chosen fiscal years and reads
 * the totals from the single record that comes back. FindCustAcctFundSummary registers the record
 * class, builds the query through AddTerm, executes it and fills either Summary or Diagnostic of
 * its answer; with both left empty, NoData() is true. The getters of the record look up their
 * amounts by tag through SummaryAmount, and two of them turn an absent amount into zero with
 * OrZero.
 */
#include "client/acqz/cust_acct_fund_summary.h"

#include "client/protocol/connection/connection.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "components/currency_controller.h"
#include "utilities/int_unit.h"
#include "client/protocol/present_messages.h"

namespace halvex {

namespace {

constexpr int kUseCustomerAccount = 5075;
constexpr int kUseFiscalYear = 5076;

// Null when the record lacks the tag, so a caller can tell "not sent" from an amount of zero.
std::unique_ptr<TCurrencyUnit> SummaryAmount(const TXarTaggedElement* root, int32_t tag)
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(4, tag, 1, false, root);
    return element ? element->GetCurrencyUnit() : nullptr;
}

// An amount that is present passes through with its own currency. An absent one becomes 0 in the
// default currency; without a shared controller or a default, the currency stays as CreateFrom
// left it.
std::unique_ptr<TCurrencyUnit> OrZero(std::unique_ptr<TCurrencyUnit> amount)
{
    if (amount) return amount;
    auto zero = TCurrencyUnit::CreateFrom(nullptr);
    zero->SetValue(TDecimalAmount{0, 0});
    if (const TCurrencyController* controller = GetSharedCurrencyController())
        if (!controller->GetDefaultCurrency().empty()) zero->SetCurrencyCode(controller->GetDefaultCurrency());
    return zero;
}

// With first set, the term and its operator go in front of what the query already holds; otherwise
// they are added after it.
void AddTerm(TAPISearch& search, int op, int use, int32_t value, bool first)
{
    TXarQuery& query = search.GetSearchRequest().GetQuery();
    TXarAttributesPlusTerm& leaf = first ? query.AddAttributesPlusTermFirst(op) : query.AddAttributesPlusTerm(op);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf.GetTerm().SetText(std::to_string(value));
}

}  // namespace

std::unique_ptr<TCurrencyUnit> TCustAcctFundSummary::GetTotalAllocation() const { return SummaryAmount(GetRoot(), 1); }
std::unique_ptr<TCurrencyUnit> TCustAcctFundSummary::GetTotalEncumbrance() const { return SummaryAmount(GetRoot(), 2); }
std::unique_ptr<TCurrencyUnit> TCustAcctFundSummary::GetTotalExpenditure() const
{
    return OrZero(SummaryAmount(GetRoot(), 3));
}
std::unique_ptr<TCurrencyUnit> TCustAcctFundSummary::GetAccountBalance() const
{
    return OrZero(SummaryAmount(GetRoot(), 4));
}

void RegisterCustAcctFundSummaryClass()
{
    // A static local is initialised once, even with several threads, so later calls register
    // nothing again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TCustAcctFundSummary>(SchemaOid(44));
        return true;
    }();
    (void)registered;
}

TCustAcctFundSummaryAnswer FindCustAcctFundSummary(TConnection& connection, int32_t customerAccount,
                                                   const std::vector<int32_t>& fiscalYears)
{
    TCustAcctFundSummaryAnswer answer;
    // Returns before anything is sent, and the empty answer reads as NoData().
    if (customerAccount == -1 || fiscalYears.empty()) return answer;
    RegisterCustAcctFundSummaryClass();
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), kCustAcctFundDatabase);
    TXarSearchRequest& request = search->GetSearchRequest();
    request.SetString(1, "pr_request");
    request.SetString(3, "B");
    request.SetString(4, "B");
    request.SetString(5, GRS1RecordSyntax);
    search->SetWindowStart(1);
    search->SetWindowCount(1);
    // (year OR year ...), then the customer account AND in front.
    for (const int32_t year : fiscalYears) AddTerm(*search, kOperatorOr, kUseFiscalYear, year, false);
    AddTerm(*search, kOperatorAnd, kUseCustomerAccount, customerAccount, true);
    search->Execute();
    if (search->GetDiagnosticCount() > 0) {
        const TSearchValidator validator(search.get());
        // The "?" keeps Diagnostic from being empty, since NoData() would otherwise report a
        // refused search as one without data.
        answer.Diagnostic = validator.GetMessages().empty() ? std::string("?") : validator.GetMessages().front();
        return answer;
    }
    if (search->GetResultCount() < 1) return answer;
    // Checked before the record is taken out, because the static_cast below relies on it; a record
    // of another class leaves the answer empty.
    if (!dynamic_cast<TCustAcctFundSummary*>(search->FindRecord(1))) return answer;
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    // release() hands the record over to Summary, so it has one owner throughout.
    answer.Summary = TPartialPtr<TCustAcctFundSummary>(static_cast<TCustAcctFundSummary*>(record.release()));
    return answer;
}

}  // namespace halvex
