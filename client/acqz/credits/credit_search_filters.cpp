#include "client/acqz/credits/credit_search_filters.h"

#include "client/acqz/credits/credit_records.h"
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

enum : int { kCsUseVendor = 5057, kCsUseStatus = 5080, kCsUseCreateDate = 5078, kCsUseExpirationDate = 5079 };

}  // namespace

ICreditSearchFiltersManagerPtr TCreditSearchFiltersManager::Create(TConnection* connection)
{
    return std::make_shared<TCreditSearchFiltersManager>(connection);
}

TCreditSearchFiltersManager::TCreditSearchFiltersManager(TConnection* connection) : connection_(connection) {}

TCreditSearchFiltersManager::~TCreditSearchFiltersManager() = default;

void TCreditSearchFiltersManager::BuildQuery(TXarQuery& query) const
{
    auto add = [&query](std::unique_ptr<TXarQueryNode> node) {
        if (node) query.AddNode(kOperatorAnd, std::move(node));
    };
    if (!CreditNumber.empty()) add(AcqTermLeaf(kUseCreditNumber, CreditNumber));
    if (!OrderNumber.empty()) add(AcqTermLeaf(kUseCreditOrderNumber, OrderNumber));
    if (UseVendors) add(AcqAnyOf(kCsUseVendor, VendorIds));
    if (UseStatuses) add(AcqAnyOf(kCsUseStatus, StatusIds));
    add(AcqDayRange(kCsUseCreateDate, CreateStart, CreateStop));
    add(AcqDayRange(kCsUseExpirationDate, ExpirationStart, ExpirationStop));
}

bool TCreditSearchFiltersManager::Search()
{
    int last = 0;
    TAPISearchPtr search = RunAcqRecordSearch(connection_, kCreditsDatabase, kCreditSearchResultSet, kCreditSearchMaxRecords,
                                              [this](TXarQuery& query) { BuildQuery(query); }, last);
    if (!search) return false;
    Results.clear();
    if (last <= 0) return false;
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
