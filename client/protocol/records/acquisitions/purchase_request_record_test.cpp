// The purchase request and the order-search hit as GRS-1 records: what a new
// request reads, the write rules, the price rule, the copy and the record
// ids; each record goes through the codec and the schema factory as a
// server's record would.
#include "client/protocol/records/acquisitions/purchase_request_record.h"

#include <gtest/gtest.h>

#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/acquisitions/po_search_resp.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

// The two rules differ in how a missing price reads: kPlain gives an amount of 0 in EUR, kCustomer
// gives nullptr. The tests use kCustomer when they need to know whether a price is really in the
// record.
const TPurchaseRequestPriceRule kPlain{false, "EUR"};
const TPurchaseRequestPriceRule kCustomer{true, "EUR"};

// The record as the schema factory makes it from the element list on the wire.
template <class T>
TPartialPtr<T> Received(const TXarGenericRecord& record)
{
    TPartialPtr<TXarGenericRecord> made =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*record.GetRoot()->GetElementList()));
    T* typed = dynamic_cast<T*>(made.get());
    // EXPECT and a plain return, because ASSERT_NE only works in a function that returns void. The
    // caller has to check the result for nullptr.
    EXPECT_NE(typed, nullptr);
    if (!typed) return nullptr;
    // Ownership moves only after the cast has succeeded; on the failure path above, made still
    // owns the record and frees it.
    made.release();
    return TPartialPtr<T>(typed);
}

// Counts the elements themselves, which tells an absent element from one that holds the default,
// and a replaced value from one that was added a second time.
int Count(const TXarGenericRecord& record, int tag) { return TGRS1TagAdapter::CountElements(4, tag, record.GetRoot()); }

TEST(PurchaseRequestRecordTest, ANewRequestReadsItsAbsentValues)
{
    auto request = TPurchaseRequestRecord::Create();
    EXPECT_EQ(request->GetSchemaIdentifier(), "1.2.840.10003.13.1000.24.10");
    EXPECT_EQ(request->GetRequestId(), 0);
    // Absent does not read the same everywhere: the request id gives 0, vendor, group and
    // publication year give -1, and the quantity gives 1.
    EXPECT_EQ(request->GetVendorId(), -1);
    EXPECT_EQ(request->GetQuantity(), 1);
    EXPECT_EQ(request->GetGroupId(), -1);
    EXPECT_EQ(request->GetNeedByDate(), 0);
    EXPECT_EQ(request->GetPublicationYear(), -1);
    EXPECT_FALSE(request->GetMayUpdate());
    const auto price = request->GetPrice(kPlain);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetCurrencyCode(), "EUR");
    EXPECT_EQ(price->GetValue(), TDecimalAmount{});
    EXPECT_EQ(request->GetPrice(kCustomer), nullptr);
}

TEST(PurchaseRequestRecordTest, WriteRulesSurviveTheWire)
{
    auto request = TPurchaseRequestRecord::Create();
    request->SetVendorId(12);
    request->SetVendorId(-1);  // changes nothing
    request->SetTitle("Moby Dick");
    request->SetTitle("");  // written, empty
    request->SetQuantity(2);
    request->SetQuantity(3);
    // The same year twice must leave one element: the count of tag 48 below is 1, not 2.
    request->SetPublicationYear(1999);
    request->SetPublicationYear(1999);
    request->SetStatusReason("Too dear");
    // Hours, minutes and seconds are set so that the exact comparison after the round trip also
    // covers the time of day.
    const TDateTime needed = EncodeDateTime(2026, 12, 24, 9, 30, 15, 0);
    request->SetNeedByDate(needed);
    TCurrencyUnit price;
    price.SetCurrencyCode("SEK");
    price.SetValue(TDecimalAmount::Parse("249.50"));
    request->SetPrice(&price);
    price.SetValue(TDecimalAmount::Parse("1"));  // the record keeps its own copy

    auto received = Received<TPurchaseRequestRecord>(*request);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetVendorId(), 12);
    EXPECT_EQ(Count(*received, 5), 1);
    EXPECT_EQ(received->GetTitle(), "");
    EXPECT_EQ(Count(*received, 7), 1);
    EXPECT_EQ(received->GetQuantity(), 3);
    EXPECT_EQ(Count(*received, 48), 1);
    EXPECT_EQ(received->GetPublicationYear(), 1999);
    EXPECT_EQ(Count(*received, 54), 1);
    EXPECT_EQ(received->GetNeedByDate(), needed);
    EXPECT_EQ(TGRS1TagAdapter::FindElement(4, 53, -1, false, received->GetRoot())->GetContentKind(), ckDate);
    // Written as 249.50 and compared with 249.5, so a trailing zero must not matter. kCustomer
    // supplies no default price, so both the amount and SEK can only come from the record.
    EXPECT_EQ(received->GetPrice(kCustomer)->GetValue(), TDecimalAmount::Parse("249.5"));
    EXPECT_EQ(received->GetPrice(kCustomer)->GetCurrencyCode(), "SEK");

    // Year 0 and a null price remove their elements; tags 48 and 28 each had one before and must
    // have none after.
    received->SetPublicationYear(0);
    EXPECT_EQ(Count(*received, 48), 0);
    received->SetPrice(nullptr);
    EXPECT_EQ(Count(*received, 28), 0);
}

TEST(PurchaseRequestRecordTest, TheCopyLeavesTheServersElementsBehind)
{
    auto source = TPurchaseRequestRecord::Create();
    source->SetRequestId(7);
    source->SetTitle("Dune");
    source->SetStatusReason("Because");
    source->SetMayUpdate(true);
    // Tags 35 to 42 are written straight through the adapter, as plain text, to stand for what a
    // server adds to a stored request.
    for (int tag = 35; tag <= 42; ++tag)
        TGRS1TagAdapter::SetValue(ElementValue("server"), 4, tag, -1, false, source->GetRoot());
    source->SetGroupId(-1);
    source->SetPublicationYear(0);

    auto copy = TPurchaseRequestCopier::Copy(*source, kPlain);
    // The streamed tag shows which element was carried over when one of these checks fails.
    for (int tag : {35, 36, 37, 38, 39, 40, 41, 42, 54, 55, 13, 21, 30, 52, 48}) EXPECT_EQ(Count(*copy, tag), 0) << tag;
    EXPECT_EQ(copy->GetRequestId(), 7);
    EXPECT_EQ(copy->GetTitle(), "Dune");
    // Without a price outside the customer mode: 0 in the default currency.
    ASSERT_EQ(Count(*copy, 28), 1);
    // Reading with kCustomer proves that the copier wrote the price as an element, since this rule
    // would return nullptr if there were none.
    EXPECT_EQ(copy->GetPrice(kCustomer)->GetCurrencyCode(), "EUR");
    EXPECT_EQ(TPurchaseRequestCopier::Copy(*source, kCustomer)->GetPrice(kCustomer), nullptr);

    // Ids that the source does hold are carried over, so the copier leaves out only what is
    // missing or belongs to the server.
    source->SetBibId(4711);
    source->SetLocationId(10000);
    EXPECT_EQ(TPurchaseRequestCopier::Copy(*source, kPlain)->GetBibId(), 4711);
    EXPECT_EQ(TPurchaseRequestCopier::Copy(*source, kPlain)->GetLocationId(), 10000);
}

TEST(PurchaseRequestRecordTest, RecordIdsAreWholeNumbers)
{
    auto request = TPurchaseRequestRecord::Create();
    struct Case {
        const char* text;
        int32_t id;
    };
    // The whole text must be a number: a sign is accepted, but a trailing letter, a leading blank
    // or an empty text gives -1. So does 99999999999, which is beyond the int32_t limit of
    // 2147483647.
    for (const Case& c : {Case{"42", 42}, Case{"+5", 5}, Case{"-3", -3}, Case{"4x", -1}, Case{"", -1},
                          Case{" 7", -1}, Case{"99999999999", -1}}) {
        request->SetRecordId(c.text);
        EXPECT_EQ(request->GetRequestId(), c.id) << c.text;
    }
    request->SetRequestId(12);
    EXPECT_EQ(request->GetRecordId(), "12");
}

TEST(POSearchRespTest, AHitWithoutPriceAndUpdateFlag)
{
    auto hit = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    TXarTaggedElement* root = hit->GetRoot();
    // The schema identifier makes this generic record a search hit: from it the factory picks the
    // class that Received then casts to.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kPOSearchRespSchema)), 1, 1, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(int32_t{3001}), 4, 1, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(int32_t{2}), 4, 2, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue("Moby Dick"), 4, 5, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue("PO-0042"), 4, 33, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue("moby dick"), 4, 37, -1, false, root);

    auto received = Received<TPOSearchResp>(*hit);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetOrderLineKey(), 3001);
    EXPECT_EQ(received->GetLineNumber(), 2);
    EXPECT_EQ(received->GetStatusId(), 0);
    EXPECT_EQ(received->GetTitle(), "Moby Dick");
    EXPECT_EQ(received->GetOrderNumber(), "PO-0042");
    EXPECT_EQ(received->GetTitleSortKey(), "moby dick");
    EXPECT_EQ(received->GetOrderDate(), 0);
    EXPECT_TRUE(received->CanUpdate());
    EXPECT_EQ(received->GetPrice(), nullptr);
    EXPECT_EQ(received->GetRecordId(), "3001");
    // The record id is the order line key as text, and a text that is no number sets the key to
    // -1, as in the purchase request.
    received->SetRecordId("line 7");
    EXPECT_EQ(received->GetOrderLineKey(), -1);

    // Only a flag that is present and false forbids the update; the same record without the flag
    // answered true above.
    TGRS1TagAdapter::SetValue(ElementValue(false), 4, 36, -1, false, received->GetRoot());
    EXPECT_FALSE(received->CanUpdate());
}

}  // namespace
}  // namespace halvex
