// Participant blocks read from their GRS-1 records as the server sends them
// (through the codec and the schema factory): every value, the defaults of
// missing elements, a plain number where the price belongs, and the copy
// that outlives the server record.
#include "client/protocol/records/customer/participant_blocks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {
namespace {

std::unique_ptr<TXarTaggedElement> BlockValue(int tag, const ElementValue& value)
{
    return test::Element(4, tag, 1, value);
}

// The price travels as an int unit, a value with its currency, not as a plain number; the cases
// further down put a plain number and a text at the same tag 7 to show the difference.
std::unique_ptr<TXarTaggedElement> BlockPrice(const std::string& value, const std::string& currency)
{
    TCurrencyUnit unit;
    unit.SetCurrencyCode(currency);
    unit.SetValue(TDecimalAmount::Parse(value));
    auto element = test::Element(4, 7, 1);
    element->SetIntUnitContent(unit.GetIntUnitRecord());
    return element;
}

// A server record of schema .24.58 with the given values after the schema.
TPartialPtr<TXarGenericRecord> ServerBlock(std::vector<std::unique_ptr<TXarTaggedElement>> values)
{
    auto record = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    // The schema element goes in first: CreateRecord picks the record class by it, and without it
    // the casts in the tests would find no blocks record.
    record->GetRoot()->AddElement(test::Element(1, 1, 1, ElementValue(SchemaOid(kParticipantBlocksSchema))));
    for (auto& value : values) record->GetRoot()->AddElement(std::move(value));
    // Encoding and decoding the list gives the factory fresh elements, so nothing of the builder's
    // tree is shared with the record returned.
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*record->GetRoot()->GetElementList()));
}

// Builds one element per value, the integers all different, so that a getter reading the wrong tag
// fails the test. The price is passed in because only it changes between the cases; null leaves
// tag 7 out.
std::vector<std::unique_ptr<TXarTaggedElement>> Values(std::unique_ptr<TXarTaggedElement> price)
{
    std::vector<std::unique_ptr<TXarTaggedElement>> values;
    values.push_back(BlockValue(1, ElementValue(10001)));
    values.push_back(BlockValue(2, ElementValue::FromDateTime(EncodeDate(2026, 11, 3))));
    values.push_back(BlockValue(3, ElementValue(4)));
    values.push_back(BlockValue(4, ElementValue("Kalevala")));
    values.push_back(BlockValue(5, ElementValue(1)));
    values.push_back(BlockValue(6, ElementValue(101)));
    if (price) values.push_back(std::move(price));
    values.push_back(BlockValue(8, ElementValue("AB/100")));
    values.push_back(BlockValue(9, ElementValue(9002)));
    // A second occurrence is not read.
    values.push_back(BlockValue(9, ElementValue(77)));
    return values;
}

TEST(ParticipantBlocksTest, TheSchemaFactoryMakesBlocksThatReadEveryValue)
{
    // The currency goes in with a trailing blank and has to read back as the bare code.
    TPartialPtr<TXarGenericRecord> record = ServerBlock(Values(BlockPrice("12.3456", "EUR ")));
    // The cast checks the factory's choice of class. The block pointer owns nothing and ends with
    // record.
    const auto* block = dynamic_cast<const TParticipantBlocksResponse*>(record.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetParticipantId(), 10001);
    EXPECT_EQ(block->GetQuantityOrdered(), 4);
    EXPECT_EQ(block->GetTitle(), "Kalevala");
    EXPECT_EQ(block->GetReason(), 1);
    EXPECT_EQ(block->GetBlockDate(), EncodeDate(2026, 11, 3));
    EXPECT_EQ(block->GetVendorId(), 101);
    const std::unique_ptr<TCurrencyUnit> price = block->GetPrice();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetValue(), TDecimalAmount::Parse("12.3456"));
    EXPECT_EQ(price->GetCurrencyCode(), "EUR");
    EXPECT_EQ(block->GetOrderNumber(), "AB/100");
    EXPECT_EQ(block->GetBlockId(), 9002);
}

TEST(ParticipantBlocksTest, MissingElementsAndAPlainNumberPriceGiveTheDefaults)
{
    // Elements are held by unique_ptr and the table is const, so a row cannot hold elements to be
    // moved out later; it holds a function that makes them. Full marks the rows that have every
    // other value.
    const struct {
        const char* What;
        std::vector<std::unique_ptr<TXarTaggedElement>> (*Make)();
        bool Full;
    } cases[] = {
        {"nothing but the schema", [] { return std::vector<std::unique_ptr<TXarTaggedElement>>{}; }, false},
        {"a plain number at 7", [] { return Values(BlockValue(7, ElementValue(1250))); }, true},
        {"a text at 7", [] { return Values(BlockValue(7, ElementValue("12.50 USD"))); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TPartialPtr<TXarGenericRecord> record = ServerBlock(c.Make());
        const auto* block = dynamic_cast<const TParticipantBlocksResponse*>(record.get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetPrice(), nullptr);
        // With a price of the wrong kind the other values must still be read; the block id, which
        // comes after tag 7, stands for them.
        if (c.Full) {
            EXPECT_EQ(block->GetBlockId(), 9002);
            continue;
        }
        // Missing integers read -1, not 0; a missing date reads 0 and missing texts read empty.
        EXPECT_EQ(block->GetParticipantId(), -1);
        EXPECT_EQ(block->GetQuantityOrdered(), -1);
        EXPECT_EQ(block->GetReason(), -1);
        EXPECT_EQ(block->GetVendorId(), -1);
        EXPECT_EQ(block->GetBlockId(), -1);
        EXPECT_EQ(block->GetBlockDate(), 0);
        EXPECT_EQ(block->GetTitle(), "");
        EXPECT_EQ(block->GetOrderNumber(), "");
    }
}

// The factory's arguments come in another order than the copy's; each
// value must land where it belongs, and the price must stay when the
// server record has gone (ASan watches the read).
TEST(ParticipantBlocksTest, TheCopyKeepsEveryValueAndItsPriceAfterTheRecordIsFreed)
{
    // Declared outside the inner block so that it outlives both the record and the price unit; the
    // two are destroyed at the closing brace, before any value of the copy is checked.
    IParticipantBlocksResponsePtr copy;
    {
        TPartialPtr<TXarGenericRecord> record = ServerBlock(Values(BlockPrice("7.5", "GBP")));
        const auto* block = dynamic_cast<const TParticipantBlocksResponse*>(record.get());
        ASSERT_NE(block, nullptr);
        const std::unique_ptr<TCurrencyUnit> price = block->GetPrice();
        copy = TParticipantBlocksFactory::CreateBlock(block->GetParticipantId(), block->GetQuantityOrdered(),
                                                      block->GetBlockId(), block->GetOrderNumber(), price.get(),
                                                      block->GetVendorId(), block->GetBlockDate(), block->GetReason(),
                                                      block->GetTitle());
    }
    EXPECT_EQ(copy->GetParticipantId(), 10001);
    EXPECT_EQ(copy->GetQuantityOrdered(), 4);
    EXPECT_EQ(copy->GetBlockId(), 9002);
    EXPECT_EQ(copy->GetOrderNumber(), "AB/100");
    EXPECT_EQ(copy->GetVendorId(), 101);
    EXPECT_EQ(copy->GetBlockDate(), EncodeDate(2026, 11, 3));
    EXPECT_EQ(copy->GetReason(), 1);
    EXPECT_EQ(copy->GetTitle(), "Kalevala");
    // Price() is reached through the concrete class; it gives the unit held by the copy, and a
    // pointer to the caller's unit would dangle here.
    const auto* kept = dynamic_cast<const TParticipantBlocksRecord*>(copy.get());
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->Price(), nullptr);
    EXPECT_EQ(kept->Price()->GetValue(), TDecimalAmount::Parse("7.5"));
    EXPECT_EQ(kept->Price()->GetCurrencyCode(), "GBP");

    // A null price is allowed and stays null; the other arguments are filler.
    const IParticipantBlocksResponsePtr none =
        TParticipantBlocksFactory::CreateBlock(1, 2, 3, "N", nullptr, 4, 0, 0, "T");
    EXPECT_EQ(none->GetPrice(), nullptr);
}

}  // namespace
}  // namespace halvex
