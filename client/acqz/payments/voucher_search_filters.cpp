#include "client/acqz/payments/voucher_search_filters.h"

#include "client/acqz/payments/payment_records.h"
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

enum : int {
    kVsUseInvoice = 5002, kVsUseAccession = 5081, kVsUseCreateDate = 5082, kVsUseStatus = 5083,
    kVsUseEmbassyMonth = 5084,
};
enum : int { kVsAnd = 0, kVsOr = 1 };
enum : int { kVsLessOrEqual = 2, kVsGreaterOrEqual = 4 };

std::unique_ptr<TXarQueryNode> VsLeaf(int use, const std::string& term, int relation = 0)
{
    std::unique_ptr<TXarAttrTermQueryNode> leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    if (relation != 0) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, relation));
    leaf->GetTerm().GetTerm().SetText(term);
    return leaf;
}

std::unique_ptr<TXarQueryNode> VsJoin(std::unique_ptr<TXarQueryNode> left, int op, std::unique_ptr<TXarQueryNode> right)
{
    if (!left) return right;
    return TXarBooleanQueryNode::Create(std::move(left), nullptr, op, std::move(right));
}

// (first OR second) OR third ...; nullptr when no id but -1 is given.
std::unique_ptr<TXarQueryNode> VsOrChain(int use, const std::vector<int32_t>& ids)
{
    std::unique_ptr<TXarQueryNode> chain;
    for (int32_t id : ids)
        if (id != -1) chain = VsJoin(std::move(chain), kVsOr, VsLeaf(use, std::to_string(id)));
    return chain;
}

}  // namespace

IVoucherSearchFiltersManagerPtr TVoucherSearchFiltersManager::Create(TConnection* connection)
{
    return std::make_shared<TVoucherSearchFiltersManager>(connection);
}

TVoucherSearchFiltersManager::TVoucherSearchFiltersManager(TConnection* connection) : connection_(connection) {}

TVoucherSearchFiltersManager::~TVoucherSearchFiltersManager() = default;

void TVoucherSearchFiltersManager::BuildQuery(TXarQuery& query) const
{
    auto add = [&query](std::unique_ptr<TXarQueryNode> node) {
        if (node) query.AddNode(kVsAnd, std::move(node));
    };
    if (!VoucherIdFilter.empty()) add(VsLeaf(kUseVoucherId, VoucherIdFilter));
    if (!InvoiceNumberFilter.empty()) add(VsLeaf(kVsUseInvoice, InvoiceNumberFilter));
    if (!AccessionNumberFilter.empty()) add(VsLeaf(kVsUseAccession, AccessionNumberFilter));
    if (!EmbassyFiscalYearMonthFilter.empty()) add(VsLeaf(kVsUseEmbassyMonth, EmbassyFiscalYearMonthFilter));
    if (UseVendor) add(VsOrChain(kUsePaymentVendor, VendorIds));
    if (UseStatus) add(VsOrChain(kVsUseStatus, StatusIds));
    std::unique_ptr<TXarQueryNode> dates;
    if (StartDate > 0) dates = VsLeaf(kVsUseCreateDate, FormatDateTime("yyyymmdd", StartDate), kVsGreaterOrEqual);
    if (StopDate > 0)
        dates = VsJoin(std::move(dates), kVsAnd,
                       VsLeaf(kVsUseCreateDate, FormatDateTime("yyyymmdd", StopDate), kVsLessOrEqual));
    add(std::move(dates));
}

bool TVoucherSearchFiltersManager::Search()
{
    if (!connection_) return false;
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), kVouchersDatabase);
    TXarSearchRequest& request = search->GetSearchRequest();
    BuildQuery(request.GetQuery());
    if (!request.GetQuery().GetRoot()) return false;
    request.SetString(4, "B");
    request.SetString(5, "1.2.840.10003.5.105");
    request.SetString(1, kVoucherSearchResultSet);
    search->GetPresentRequest().SetElementSetName("B");
    search->GetPresentRequest().SetResultSetId(kVoucherSearchResultSet);
    search->SetWindowStart(1);
    search->SetWindowCount(kVoucherSearchMaxRecords);
    search->Execute();

    if (search->GetDiagnosticCount() > 0) {
        auto* window = ui::Create<TMsgDispForm>(&ui::Application());
        window->AddMessage(search->GetDiagnostic(0)->GetMessage());
        window->Show();
        return false;
    }
    Vouchers.clear();
    const int count = search->GetResultCount();
    if (count <= 0) return false;
    const int last = count < kVoucherSearchMaxRecords ? count : kVoucherSearchMaxRecords;
    for (int position = 1; position <= last; ++position) {
        if (!dynamic_cast<TXarRecAcqzVoucher*>(search->FindRecord(static_cast<uint32_t>(position)))) continue;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<uint32_t>(position));
        Vouchers.emplace_back(static_cast<TXarRecAcqzVoucher*>(record.release()));  // ownership passes
    }
    return true;
}

}  // namespace halvex
