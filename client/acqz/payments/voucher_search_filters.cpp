/*
 * Turns the filters held by the manager into one type-1 query and keeps the vouchers it finds.
 * Search hands BuildQuery to RunAcqRecordSearch as a callback, so the query is built from the
 * filters as they stand at that moment. The records found are then moved out of the search object
 * into Vouchers, which callers read through GetVouchers.
 */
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
    // A null node adds nothing, so a helper that finds no usable value, such as a vendor list of
    // just -1, leaves the query as it was.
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
    int last = 0;
    TAPISearchPtr search = RunAcqRecordSearch(connection_, kVouchersDatabase, kVoucherSearchResultSet, kVoucherSearchMaxRecords,
                                              [this](TXarQuery& query) { BuildQuery(query); }, last);
    // Vouchers is still untouched here; a search that ran and found nothing gets past this and
    // empties it.
    if (!search) return false;
    Vouchers.clear();
    if (last <= 0) return false;
    for (int position = 1; position <= last; ++position) {
        // Positions count from 1. The type is tested before extraction, which is what makes the
        // static_cast below valid; records of another type stay with the search.
        if (!dynamic_cast<TXarRecAcqzVoucher*>(search->FindRecord(static_cast<uint32_t>(position)))) continue;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(static_cast<uint32_t>(position));
        Vouchers.emplace_back(static_cast<TXarRecAcqzVoucher*>(record.release()));  // ownership passes
    }
    return true;
}

}  // namespace halvex
