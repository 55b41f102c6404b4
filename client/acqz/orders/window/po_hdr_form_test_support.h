#pragma once
// The order window's tests: a demo order of the stand-in's order desk read
// over the real connection, with its vendor, as the order request window
// hands it over.
#include <algorithm>
#include <memory>
#include <string>

#include "client/acqz/enriched_types.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_send_orders.h"
#include "client/protocol/add_response.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "server/acquisitions/orders.h"
#include "utilities/typed_list.h"

namespace halvex::po_hdr_test {

// What the program registers at start for the order window's replies.
inline void RegisterOrderWindowClasses()
{
    RegisterPurchaseOrderRecordClass();
    RegisterVendorRecordClasses();
    RegisterAcquisitionsAddResponse();
    RegisterSendOrdersResponse();
}

// The acquisitions parameters the order window reads.
inline void RequestOrderWindowParameters(TConnection& connection)
{
    connection.RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
}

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

// What the line window gives a line before a save: a value of every
// enriched type of the first institution, and a ship-to on each of its
// location entries (one made when it has none).
inline void CompleteLine(TXarAcqzPODetail& line, int32_t shipTo, IParameterSource* connection)
{
    const IListPtr types = TAcqEnrichedManagerFactory::GetManager(connection)->GetTypes(1);
    auto values = std::make_unique<TXarAcqzEnrichedValueList>();
    for (IStdIteratorPtr at = types->BeginIterator(); !at->IsEqual(types->EndIterator()); at = at->Next()) {
        const IEnrichedTypePtr type = Supports<IEnrichedType>(at->GetValue());
        const IListPtr choices = type ? type->GetValues() : nullptr;
        if (!choices || choices->Count() == 0) continue;
        TXarAcqzEnrichedValue& value = values->Add();
        value.TypeId = type->GetId();
        value.ValueId = Supports<IValue>(choices->First())->GetId();
    }
    line.SetFirstEnrichedValues(std::move(values));
    if (!line.GetMultipleLocations()) line.SetMultipleLocations(std::make_unique<TXarAcqzMultipleLocationList>());
    TXarAcqzMultipleLocationList& locations = *line.GetMultipleLocations();
    if (locations.Count() == 0) locations.Add().Copies = std::max(line.Quantity, 1);
    for (int n = 0; n < locations.Count(); ++n)
        if (locations.GetLocation(n).ShipToId == -1) locations.GetLocation(n).ShipToId = shipTo;
}

}  // namespace halvex::po_hdr_test
