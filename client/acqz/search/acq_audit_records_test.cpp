// The audit trail's and transaction log's own pieces: order-line pairs read
// from their elements (with and without an amount, read-only), copies that
// keep their amount of their own, and the action texts, the unlisted ones
// showing their key.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/search/acq_audit_form.h"
#include "client/acqz/search/acq_audit_response.h"
#include "client/acqz/search/acq_trans_log_form.h"
#include "client/acqz/search/acq_trans_log_response.h"
#include "client/protocol/records/grs1_element.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

// Tag type 4 is the type under which the log records keep their values; only the tag value varies
// between the elements built here.
std::unique_ptr<TXarTaggedElement> Tagged(int32_t tag)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(tag));
    return element;
}

// The amount is digits scaled down by a power of ten: Money(1250, 2, "EUR") stands for 12.50 EUR,
// and Money(1, 0, "USD") for 1 USD.
std::unique_ptr<TCurrencyUnit> Money(int64_t digits, int32_t scale, const char* code)
{
    auto unit = TCurrencyUnit::CreateFrom(nullptr);
    unit->SetValue(TDecimalAmount{digits, scale});
    unit->SetCurrencyCode(code);
    return unit;
}

// A tag 21 subtree of the given parts.
std::unique_ptr<TXarTaggedElement> PairElement(const std::optional<std::string>& poId, std::optional<int32_t> line,
                                               const TCurrencyUnit* revenue)
{
    auto pair = Tagged(21);
    // A missing part leaves its element out altogether instead of adding an empty one, so the
    // reader's defaults are what the tests see.
    if (poId) {
        auto e = Tagged(22);
        e->SetContent(ElementValue(*poId));
        pair->AddElement(std::move(e));
    }
    if (line) {
        auto e = Tagged(23);
        e->SetContent(ElementValue(*line));
        pair->AddElement(std::move(e));
    }
    if (revenue) {
        auto e = Tagged(24);
        // Only the unit's record is handed over, so the caller keeps its TCurrencyUnit and can use
        // it for several pairs.
        e->SetIntUnitContent(revenue->GetIntUnitRecord());
        pair->AddElement(std::move(e));
    }
    return pair;
}

TEST(AcqLogPairs, PairsReadTheirElementsAndAnAbsentAmountStaysAbsent)
{
    const auto revenue = Money(1250, 2, "EUR");
    const struct {
        std::optional<std::string> poId;
        std::optional<int32_t> line;
        const TCurrencyUnit* revenue;
        std::string wantId;
        int32_t wantLine;
        bool wantAmount;
    } cases[] = {
        {"5570", 2, revenue.get(), "5570", 2, true},
        {"5571", 1, nullptr, "5571", 1, false},
        {std::nullopt, std::nullopt, nullptr, "", 0, false},
    };
    for (const auto& c : cases) {
        const auto element = PairElement(c.poId, c.line, c.revenue);
        const auto pair = TOrderLinePairFactory::CreateFromElement(element.get());
        EXPECT_EQ(pair->GetPONumber(), c.wantId);
        EXPECT_EQ(pair->GetLineNumber(), c.wantLine);
        const TCurrencyUnit* amount = OrderLinePairAmount(*pair);
        // Compares presence first and ends the test on a mismatch, so the value checks below run
        // only for the case that expects an amount.
        ASSERT_EQ(amount != nullptr, c.wantAmount) << c.wantId;
        if (amount) {
            EXPECT_EQ(amount->GetValue(), (TDecimalAmount{1250, 2}));
            EXPECT_EQ(amount->GetCurrencyCode(), "EUR");
        }
    }
}

// A pair read from an element must be independent of it and read-only: the element is destroyed
// before the first read, and the three setters must leave 5570, 2 and EUR as they were.
TEST(AcqLogPairs, APairOfTheLogKeepsItsValuesAndOutlivesItsElement)
{
    const auto revenue = Money(1250, 2, "EUR");
    auto element = PairElement("5570", 2, revenue.get());
    const auto pair = TOrderLinePairFactory::CreateFromElement(element.get());
    // Freed before any getter is called, so a pair that still read through the element would fail
    // here.
    element.reset();
    pair->SetPONumber("9");
    pair->SetLineNumber(7);
    pair->SetAmount(Money(1, 0, "USD"));
    EXPECT_EQ(pair->GetPONumber(), "5570");
    EXPECT_EQ(pair->GetLineNumber(), 2);
    EXPECT_EQ(OrderLinePairAmount(*pair)->GetCurrencyCode(), "EUR");
}

// The copy must hold a different unit from the one it was given, with the same value, and still
// have it once the caller lets go of the original.
TEST(AcqLogRecords, TheCopyOfAnAuditEntryKeepsAnAmountOfItsOwn)
{
    TAcqAuditValues values;
    values.AccountName = "Books";
    values.Amount = std::shared_ptr<const TCurrencyUnit>(Money(4250, 2, "EUR"));
    const IAcqAuditResponsePtr copy = TAcqAuditResponseFactory::CreateRecord(values);
    // Kept only to compare addresses. The copy was made while this unit was alive, so the two
    // addresses can't coincide by reuse of freed memory.
    const TCurrencyUnit* given = values.Amount.get();
    values.Amount.reset();
    ASSERT_NE(copy->GetAmount(), nullptr);
    EXPECT_NE(copy->GetAmount().get(), given);
    EXPECT_EQ(copy->GetAmount().get(), copy->GetAmount().get());  // the record's own, each time
    EXPECT_EQ(copy->GetAmount()->GetValue(), (TDecimalAmount{4250, 2}));
    // Without an amount the copy has none either, since CopyCurrencyUnit passes null through.
    EXPECT_EQ(TAcqAuditResponseFactory::CreateRecord(TAcqAuditValues{})->GetAmount(), nullptr);
}

// A record made from default values must give a list that can be walked without a null check, and
// -1, not 0, for the two ids tested here.
TEST(AcqLogRecords, ALogCopyWithoutPairsHasAnEmptyListAndTheDefaults)
{
    const IAcqTransLogResponsePtr copy = TAcqTransLogResponseFactory::CreateRecord(TAcqTransLogValues{});
    ASSERT_NE(copy->GetOrderLinePairs(), nullptr);
    EXPECT_TRUE(copy->GetOrderLinePairs()->empty());
    EXPECT_EQ(copy->GetPreviousPRStatusId(), -1);
    EXPECT_EQ(copy->GetBinderId(), -1);
}

// Listed codes give their text, others a key ending in the code, negative ones included: -1 gives
// "AcqAuditTrailAction-1". Code 11 is tried against both lists to show that each has its own key
// prefix. The comparison is exact, so the trailing space of the text for 903 counts.
TEST(AcqLogTexts, ActionTextsAndTheKeysOfUnlistedCodes)
{
    const struct {
        bool audit;
        int code;
        const char* text;
    } cases[] = {
        {true, 0, "Allocation"},
        {true, 10, "Encumbrance Rolled Out"},
        {true, 11, "AcqAuditTrailAction11"},
        {true, -1, "AcqAuditTrailAction-1"},
        {false, 903, "Purchase Request Rejected "},
        {false, 214, "Purchase Order line Item Renewed"},
        {false, 105, "Account Disabled During fyRollover"},
        {false, 2011, "Shipment Shipped"},
        {false, 11, "AcqTransLogAction11"},
        {false, 216, "AcqTransLogAction216"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.audit ? AcqAuditActionDefault(c.code) : AcqTransLogActionDefault(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace halvex
