// The acquisitions search's hits as the schema factory makes them from the
// wire: absent fields, the ids as text, and the price as a value of its own.
#include "client/protocol/records/acquisitions/acq_search_resp.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {
namespace {

// Builds a hit the way it would arrive: the schema identifier goes into element (1, 1), fill adds
// the fields under test, and the element list is round-tripped before CreateRecord picks the
// class. The setup record is dropped on return, so fields meant to pass through the wire have to
// be added in fill.
TPartialPtr<TXarGenericRecord> ReceivedHit(int schema, const std::function<void(TXarTaggedElement*)>& fill = {})
{
    auto hit = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, hit->GetRoot());
    if (fill) fill(hit->GetRoot());
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*hit->GetRoot()->GetElementList()));
}

// A hit with nothing but its schema element must still get its own class, and its getters must
// give their defaults. The account's integer id shows as the text "0", while the invoice's text id
// stays empty.
TEST(AcqSearchRespTest, EachSchemaMakesItsKindAndAbsentFieldsReadEmpty)
{
    auto account = ReceivedHit(kAccountSearchRespSchema);
    auto* a = dynamic_cast<TAccountSearchResp*>(account.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetId(), 0);
    EXPECT_EQ(a->GetRecordId(), "0");
    EXPECT_EQ(a->GetAccountName(), "");

    auto request = ReceivedHit(kPRSearchRespSchema);
    auto* r = dynamic_cast<TPRSearchResp*>(request.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetDate(), 0);
    EXPECT_EQ(r->GetQuantity(), 0);

    // The temporary record lives to the end of the full expression, long enough for the null
    // comparison; the cast pointer must not be kept beyond it.
    EXPECT_NE(dynamic_cast<TReceiptSearchResp*>(ReceivedHit(kReceiptSearchRespSchema).get()), nullptr);
    EXPECT_NE(dynamic_cast<TPaymentSearchResp*>(ReceivedHit(kPaymentSearchRespSchema).get()), nullptr);
    auto invoice = ReceivedHit(kInvoiceSearchRespSchema);
    auto* i = dynamic_cast<TInvoiceSearchResp*>(invoice.get());
    ASSERT_NE(i, nullptr);
    EXPECT_FALSE(i->GetPrice().has_value());
    EXPECT_EQ(i->GetRecordId(), "");
}

TEST(AcqSearchRespTest, IdTextsByKind)
{
    struct Case {
        int schema;
        const char* text;
        const char* stored;
    };
    // Account, request and receipt ids are integers: "+7" comes back as "7", while "x1", "7 " and
    // the empty text become -1. Invoice and payment ids are texts, so the same "x1" is kept as it
    // is.
    for (const Case& c : {Case{kAccountSearchRespSchema, "31", "31"}, Case{kAccountSearchRespSchema, "x1", "-1"},
                          Case{kPRSearchRespSchema, "7 ", "-1"}, Case{kPRSearchRespSchema, "+7", "7"},
                          Case{kReceiptSearchRespSchema, "", "-1"}, Case{kReceiptSearchRespSchema, "9", "9"},
                          Case{kInvoiceSearchRespSchema, "INV-7500", "INV-7500"},
                          Case{kInvoiceSearchRespSchema, "x1", "x1"},
                          Case{kPaymentSearchRespSchema, "V-8500", "V-8500"}}) {
        auto hit = ReceivedHit(c.schema);
        // IRecordId is a second base of the hit classes, so it is reached from the generic record
        // by a run-time cast.
        auto* id = dynamic_cast<IRecordId*>(hit.get());
        ASSERT_NE(id, nullptr) << c.schema;
        id->SetRecordId(c.text);
        EXPECT_EQ(id->GetRecordId(), c.stored) << c.schema << " " << c.text;
        // One identity element, whatever was there before.
        id->SetRecordId(c.text);
        // The tag is the one the kind's SetRecordId writes, 14 for an invoice; a setter that
        // appended instead of replacing would give 2 after the second call.
        EXPECT_LE(TGRS1TagAdapter::CountElements(4, c.schema == kInvoiceSearchRespSchema   ? 14
                                                    : c.schema == kPaymentSearchRespSchema ? 20
                                                    : c.schema == kReceiptSearchRespSchema ? 1
                                                    : c.schema == kPRSearchRespSchema      ? 32
                                                                                           : 31,
                                                  hit->GetRoot()),
                  1);
    }
}

TEST(AcqSearchRespTest, ThePriceIsAnAmountOnlyAndEachCallOwnsIts)
{
    auto plain = ReceivedHit(kInvoiceSearchRespSchema, [](TXarTaggedElement* root) {
        // An integer 10 under the price tag carries no unit, so Amount finds the element and still
        // gives nothing.
        TGRS1TagAdapter::SetValue(ElementValue(int32_t{10}), 4, 17, -1, false, root);
    });
    EXPECT_FALSE(dynamic_cast<TInvoiceSearchResp&>(*plain).GetPrice().has_value());

    auto priced = ReceivedHit(kInvoiceSearchRespSchema, [](TXarTaggedElement* root) {
        TCurrencyUnit amount;
        amount.SetValue(TDecimalAmount{1999, 2});
        amount.SetCurrencyCode("EUR");
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(int32_t{17}));
        element->SetIntUnitContent(amount.GetIntUnitRecord());
        // The root takes ownership, so the element must be complete before this call.
        root->AddElement(std::move(element));
    });
    auto& invoice = dynamic_cast<TInvoiceSearchResp&>(*priced);
    const auto first = invoice.GetPrice();
    const auto second = invoice.GetPrice();
    // Both are dereferenced below; ASSERT ends the test here, where EXPECT would go on.
    ASSERT_TRUE(first && second);
    // The first answer stays good after the second call.
    EXPECT_EQ(first->Value, (TDecimalAmount{1999, 2}));
    EXPECT_EQ(first->CurrencyCode, "EUR");
    EXPECT_EQ(second->Value, first->Value);
}

}  // namespace
}  // namespace halvex
