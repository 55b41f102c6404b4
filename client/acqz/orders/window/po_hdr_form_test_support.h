#pragma once
// The order window's tests: a demo order of the stand-in's order desk read
// over the real connection, with its vendor, as the order request window
// hands it over.
#include <string>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "server/orders.h"

namespace halvex::po_hdr_test {

// lock 1 reads the order for change (the desk then holds it), 2 only reads.
inline TPartialPtr<TXarRecAcqzPO> FetchOrder(TConnection& connection, int64_t id, int lock = 2)
{
    auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), server::kOrdersDatabase);
    search->SetWindowCount(1);
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, server::kUseOrderId));
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, lock));
    leaf->GetTerm().GetTerm().SetText(std::to_string(id));
    search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
    search->GetSearchRequest().SetString(5, server::kOrderRecordOid);
    search->GetPresentRequest().SetPreferredRecordSyntax(server::kOrderRecordOid);
    search->Execute();
    if (search->Failed() || search->GetResultCount() != 1) return nullptr;
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    auto* order = dynamic_cast<TXarRecAcqzPO*>(record.get());
    if (!order) return nullptr;
    record.release();
    TPartialPtr<TXarRecAcqzPO> result(order);
    // The vendor comes with the order as the request window fetches it.
    TAPISearchPtr vendorSearch = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kVendorDatabase, 1,
                                                              kUseLocalNumber, std::to_string(result->VendorId));
    vendorSearch->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    vendorSearch->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    vendorSearch->Execute();
    if (!vendorSearch->Failed() && vendorSearch->GetResultCount() >= 1) {
        TPartialPtr<TXarRecord> vendor = vendorSearch->ExtractRecord(1);
        if (auto* typed = dynamic_cast<TVendorRecord*>(vendor.get())) {
            vendor.release();
            result->SetVendorRecord(TPartialPtr<TVendorRecord>(typed));
        }
    }
    return result;
}

}  // namespace halvex::po_hdr_test
