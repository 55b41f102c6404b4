#include "client/acqz/credits/credit_search_filters.h"

#include "client/acqz/credits/credit_records.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/component.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

enum : int { kCsUseVendor = 5057, kCsUseStatus = 5080, kCsUseCreateDate = 5078, kCsUseExpirationDate = 5079 };
enum : int { kCsAnd = 0, kCsOr = 1 };
enum : int { kCsLessOrEqual = 2, kCsGreaterOrEqual = 4 };

std::unique_ptr<TXarQueryNode> CsLeaf(int use, const std::string& term, int relation = 0)
{
    std::unique_ptr<TXarAttrTermQueryNode> leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (relation != 0) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

std::unique_ptr<TXarQueryNode> CsJoin(std::unique_ptr<TXarQueryNode> left, int op, std::unique_ptr<TXarQueryNode> right)
{
    if (!left) return right;
    if (!right) return left;
    return TXarBooleanQueryNode::Create(std::move(left), nullptr, op, std::move(right));
}

// (first OR second) OR third ...; nullptr when no id but -1 is given.
std::unique_ptr<TXarQueryNode> CsOrChain(int use, const std::vector<int32_t>& ids)
{
    std::unique_ptr<TXarQueryNode> chain;
    for (int32_t id : ids)
        if (id != -1) chain = CsJoin(std::move(chain), kCsOr, CsLeaf(use, std::to_string(id)));
    return chain;
}

}  // namespace

ICreditSearchFiltersManagerPtr TCreditSearchFiltersManager::Create(TConnection* connection)
{
    return std::make_shared<TCreditSearchFiltersManager>(connection);
}

TCreditSearchFiltersManager::TCreditSearchFiltersManager(TConnection* connection) : connection_(connection) {}

TCreditSearchFiltersManager::~TCreditSearchFiltersManager() = default;

std::unique_ptr<TXarQueryNode> TCreditSearchFiltersManager::DateRange(int use, TDateTime start, TDateTime stop)
{
    std::unique_ptr<TXarQueryNode> range;
    if (start > 0) range = CsLeaf(use, FormatDateTime("yyyymmdd", start), kCsGreaterOrEqual);
    if (stop > 0) range = CsJoin(std::move(range), kCsAnd, CsLeaf(use, FormatDateTime("yyyymmdd", stop), kCsLessOrEqual));
    return range;
}

void TCreditSearchFiltersManager::BuildQuery(TXarQuery& query) const
{
    auto add = [&query](std::unique_ptr<TXarQueryNode> node) {
        if (node) query.AddNode(kCsAnd, std::move(node));
    };
    if (!CreditNumber.empty()) add(CsLeaf(kUseCreditNumber, CreditNumber));
    if (!OrderNumber.empty()) add(CsLeaf(kUseCreditOrderNumber, OrderNumber));
    if (UseVendors) add(CsOrChain(kCsUseVendor, VendorIds));
    if (UseStatuses) add(CsOrChain(kCsUseStatus, StatusIds));
    add(DateRange(kCsUseCreateDate, CreateStart, CreateStop));
    add(DateRange(kCsUseExpirationDate, ExpirationStart, ExpirationStop));
}

bool TCreditSearchFiltersManager::Search()
{
    if (!connection_) return false;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), kCreditsDatabase);
    TXarSearchRequest& request = search->GetSearchRequest();
    BuildQuery(request.GetQuery());
    if (!request.GetQuery().GetRoot()) return false;
    request.SetString(4, "B");
    request.SetString(5, "1.2.840.10003.5.105");
    request.SetString(1, kCreditSearchResultSet);
    search->GetPresentRequest().SetElementSetName("B");
    search->GetPresentRequest().SetResultSetId(kCreditSearchResultSet);
    search->SetWindowStart(1);
    search->SetWindowCount(kCreditSearchMaxRecords);
    search->Execute();
    if (search->GetDiagnosticCount() > 0) {
        auto* window = ui::Create<TMsgDispForm>(&ui::Application());
        window->AddMessage(search->GetDiagnostic(0)->GetMessage());
        window->Show();
        return false;
    }
    Results.clear();
    const int count = search->GetResultCount();
    if (count <= 0) return false;
    const int last = count < kCreditSearchMaxRecords ? count : kCreditSearchMaxRecords;
    for (int position = 1; position <= last; ++position) {
        const auto* credit = dynamic_cast<const TXarRecAcqzCredit*>(search->FindRecord(static_cast<uint32_t>(position)));
        if (!credit) continue;
        Results.push_back(TXarRecAcqzCredit::CreateFromValues(
            credit->CreditId, credit->OwnerUserId, credit->SAPCodeId, credit->PONumber, credit->Notes.get(),
            credit->POLineNumber, credit->POId, credit->ModifyDate, credit->CreateDate, credit->StatusId,
            credit->FiscalYearId, credit->AccountId, *credit->Amount, credit->ExpirationDate, credit->CreditType,
            credit->VendorId, credit->CreditNumber));
    }
    return true;
}

}  // namespace halvex
