#include "client/acqz/payments/voucher_search_filters.h"

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/shared/acq_search_terms.h"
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
        if (node) query.AddNode(kOperatorAnd, std::move(node));
    };
    if (!VoucherIdFilter.empty()) add(AcqTermLeaf(kUseVoucherId, VoucherIdFilter));
    if (!InvoiceNumberFilter.empty()) add(AcqTermLeaf(kVsUseInvoice, InvoiceNumberFilter));
    if (!AccessionNumberFilter.empty()) add(AcqTermLeaf(kVsUseAccession, AccessionNumberFilter));
    if (!EmbassyFiscalYearMonthFilter.empty()) add(AcqTermLeaf(kVsUseEmbassyMonth, EmbassyFiscalYearMonthFilter));
    if (UseVendor) add(AcqAnyOf(kUsePaymentVendor, VendorIds));
    if (UseStatus) add(AcqAnyOf(kVsUseStatus, StatusIds));
    add(AcqDayRange(kVsUseCreateDate, StartDate, StopDate));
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
