/*
 * Runs a one-term search by number for a receipt or a vendor and hands the record to the test as
 * its own, so that it outlives the search. A miss is recorded as a test failure and gives null,
 * which the caller has to check before use.
 */
#pragma once
// A demo order's receipt and its vendor as the stand-in hands them out, for
// the customer receipt line window's tests.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "server/acquisitions/receipts.h"

namespace halvex::qel_receipt_test {

inline TPartialPtr<TXarRecAcqzReceipt> FetchReceipt(TConnection& connection, int64_t order)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), server::kReceiptsDatabase, 1,
                                                        server::kUseReceiptOrderId, std::to_string(order));
    // Both requests name the same syntax, so the record arrives alike whichever of them brings it.
    search->GetSearchRequest().SetString(5, kReceiptSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kReceiptSyntax);
    search->Execute();
    auto* found = dynamic_cast<TXarRecAcqzReceipt*>(search->FindRecord(1));
    EXPECT_NE(found, nullptr) << order;
    // The found record stays with the search, which goes at the return; the copy is what the
    // caller owns.
    return found ? TXarRecAcqzReceipt::CreateCopy(found) : nullptr;
}

inline TPartialPtr<TVendorRecord> FetchVendor(TConnection& connection, int32_t id)
{
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), kVendorDatabase, 1,
                                                        kUseLocalNumber, std::to_string(id));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    TPartialPtr<TVendorRecord> vendor(dynamic_cast<TVendorRecord*>(record.get()));
    // Ownership moves only if the cast worked. Until this release both pointers hold the same
    // object, so nothing may return in between; a record of another class stays with record and is
    // freed there.
    if (vendor) record.release();
    EXPECT_NE(vendor.get(), nullptr) << id;
    return vendor;
}

}  // namespace halvex::qel_receipt_test
