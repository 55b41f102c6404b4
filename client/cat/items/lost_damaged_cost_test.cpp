// The charge for a lost or damaged item: the cost table, the rounding, the
// order of the checks, the note and the currency conversions.

#include <gtest/gtest.h>

#include "client/cat/items/currency_converter.h"
#include "client/cat/items/lost_damaged_cost.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

TCurrencyAmount LdcMoney(const char* text) { return TCurrencyConverter::AmountOf(TDecimalAmount::Parse(text)); }
TDecimalAmount LdcDec(const char* text) { return TDecimalAmount::Parse(text); }

struct TLdcCostCase {
    const char* Name;
    const char* Rate;
    const char* Price;
    const char* Depreciation;
    const char* Max;
    int Years;
    const char* Lamination;
    const char* Binding;
    const char* Surcharge;
    const char* UnitPrice;
    const char* SurchargeAmount;
    const char* Kept;
};

TEST(LostDamagedCost, Table)
{
    const TLdcCostCase cases[] = {
        // 3 years and 200 days: depreciated 70 above the floor 50.
        {"depreciated", "1", "100", "10", "50", 3, "0", "5", "10", "70", "7.5", "82.5"},
        // 20 years at 10 %: the value is negative, the floor 0 holds.
        {"floor", "1", "100", "10", "100", 20, "2", "5", "10", "0", "0.7", "7.7"},
        // The floor above the depreciated value.
        {"floor above", "1", "100", "10", "50", 8, "0", "0", "0", "50", "0", "50"},
        // The exchange rate multiplies the price.
        {"rate", "1.5", "20", "0", "100", 4, "0", "0", "0", "30", "0", "30"},
        // Halves go to even at the currency's decimals.
        {"half down", "1", "0.125", "0", "100", 0, "0", "0", "0", "0.125", "0", "0.12"},
        {"half up", "1", "0.135", "0", "100", 0, "0", "0", "0", "0.135", "0", "0.14"},
        {"over half", "1", "0.1251", "0", "100", 0, "0", "0", "0", "0.1251", "0", "0.13"},
        // A surcharge on a third of a cent stays exact to the last place.
        {"surcharge", "1", "10", "0", "100", 0, "0", "0", "12.5", "10", "1.25", "11.25"},
    };
    for (const TLdcCostCase& c : cases) {
        TReplacementCostInput input;
        input.ExchangeRate = LdcDec(c.Rate);
        input.Price = LdcMoney(c.Price);
        input.DepreciationRate = LdcDec(c.Depreciation);
        input.MaxDepreciation = LdcDec(c.Max);
        input.Years = c.Years;
        input.LaminationCost = LdcMoney(c.Lamination);
        input.BindingCost = LdcMoney(c.Binding);
        input.Surcharge = LdcDec(c.Surcharge);
        const TReplacementCost cost = ComputeReplacementCost(input);
        EXPECT_EQ(cost.DepreciatedUnitPrice, LdcMoney(c.UnitPrice)) << c.Name;
        EXPECT_EQ(cost.SurchargeAmount, LdcMoney(c.SurchargeAmount)) << c.Name;
        EXPECT_EQ(cost.KeptTotal, LdcMoney(c.Kept)) << c.Name;
    }
}

TEST(LostDamagedCost, FloorAndDepreciationOfTheExample)
{
    TReplacementCostInput input;
    input.Price = LdcMoney("100");
    input.DepreciationRate = LdcDec("10");
    input.MaxDepreciation = LdcDec("50");
    input.Years = WholeYearsSince(1000.0, 1000.0 + 3 * 365 + 200);
    input.BindingCost = LdcMoney("5");
    input.Surcharge = LdcDec("10");
    const TReplacementCost cost = ComputeReplacementCost(input);
    EXPECT_EQ(input.Years, 3);
    EXPECT_EQ(cost.Depreciated, LdcMoney("70"));
    EXPECT_EQ(cost.Floor, LdcMoney("50"));
    EXPECT_EQ(cost.Total, LdcMoney("82.5"));
}

TEST(LostDamagedCost, WholeYears)
{
    EXPECT_EQ(WholeYearsSince(100.0, 100.0 + 364.9), 0);
    EXPECT_EQ(WholeYearsSince(100.0, 100.0 + 365.0), 1);
    EXPECT_EQ(WholeYearsSince(100.0, 100.0 + 20 * 365 + 3), 20);
    EXPECT_EQ(WholeYearsSince(500.0, 100.0), 0);
}

TEST(LostDamagedCost, RoundingHalvesToEven)
{
    const struct {
        const char* In;
        int Decimals;
        const char* Out;
    } cases[] = {
        {"0.125", 2, "0.12"}, {"0.135", 2, "0.14"}, {"-0.125", 2, "-0.12"}, {"-0.135", 2, "-0.14"},
        {"2.5", 0, "2"},      {"3.5", 0, "4"},      {"1.2345", 4, "1.2345"}, {"1.2345", 3, "1.234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundAmountHalfEven(LdcMoney(c.In), c.Decimals), LdcMoney(c.Out)) << c.In << " " << c.Decimals;
}

TEST(LostDamagedCost, ChecksComeInTheirOrder)
{
    // Every check failing at once: each passing one lets the next speak.
    TLostDamagedCheckInput input;
    input.OriginalPriceShown = true;
    input.OriginalPrice = 0;
    input.LaminationStatus = 1;
    input.ShownTotal = 0;
    input.AcquisitionDate = 200.5;
    input.Today = 100.2;
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::NoOriginalPrice);
    input.OriginalPrice = LdcMoney("10");
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::NoBindingCost);
    // A typed binding cost passes, whatever the record held.
    input.BindingCost = LdcMoney("3");
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::NoFee);
    input.ShownTotal = LdcMoney("13");
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::InvalidDate);
    // Later the same day is not in the future.
    input.AcquisitionDate = 100.9;
    input.LaminationStatus = 2;
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::NoLaminationCost);
    input.LaminationStatus = 3;
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::NoLaminationCost);
    input.LaminationCost = LdcMoney("1");
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::Passed);
    // An invoice price hides the original price: its zero is not checked.
    input.OriginalPriceShown = false;
    input.OriginalPrice = 0;
    EXPECT_EQ(CheckLostDamagedInput(input), TLostDamagedCheck::Passed);
}

TEST(LostDamagedCost, NoteHasFiveLines)
{
    TLostDamagedNoteTexts texts;
    texts.LaminationCost = "$0.00";
    texts.BindingCost = "$5.00";
    texts.SurchargeAmount = "$7.50";
    texts.DepreciatedUnitPrice = "$70.00";
    texts.Total = "$82.50";
    EXPECT_EQ(BuildLostDamagedNote(texts),
              "Lamination Cost: $0.00\r\nBinding Cost: $5.00\r\nSurcharge: $7.50\r\n"
              "Depreciated Unit Price: $70.00\r\nTotal Replacement Cost: $82.50");
}

class CurrencyConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // code, value, scale, description, symbol, decimals, ..., default, alt value, alt scale;
        // the yen has no alternative factor.
        controller_.LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
            {std::string("GBP"), int64_t(2), int64_t(0), std::string("Pound"), std::string("£"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(0),
             int64_t(125), int64_t(2)},
            {std::string("JPY"), int64_t(75), int64_t(4), std::string("Yen"), std::string("¥"), int64_t(0),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(0)},
        });
    }
    TCurrencyController controller_;
};

TEST_F(CurrencyConverterTest, ConvertTable)
{
    const struct {
        const char* Code;
        const char* Amount;
        const char* Out;
    } cases[] = {
        {"GBP", "10", "20.00"},   // a factor twice the dollar's
        {"USD", "0.125", "0.12"}, // ratio 1: halves to even
        {"USD", "0.135", "0.14"},
        {"JPY", "1000", "7.50"},  // 0.0075 per yen
        {"JPY", "333", "2.50"},   // 2.4975 rounds up
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCurrencyConverter::Convert(controller_, c.Code, LdcMoney(c.Amount)), LdcMoney(c.Out)) << c.Code;
}

TEST_F(CurrencyConverterTest, FormatsInTheDefaultCurrency)
{
    TCurrencyUnit money;
    money.SetCurrencyCode("GBP");
    money.SetValue(LdcDec("82.125"));
    std::string text;
    EXPECT_EQ(TCurrencyConverter::FormatInDefaultCurrency(controller_, money, std::nullopt, text), LdcMoney("82.12"));
    EXPECT_EQ(text, "$82.12");
    EXPECT_EQ(TCurrencyConverter::FormatInDefaultCurrency(controller_, money, LdcDec("2"), text), LdcMoney("164.25"));
    EXPECT_EQ(text, "$164.25");
}

TEST_F(CurrencyConverterTest, ExchangeRateIsTheRatioOfTheFactors)
{
    // The alternative factors: 1.25 pounds' worth against 1 dollar.
    EXPECT_EQ(TCurrencyConverter::ExchangeRate(controller_, "GBP", "USD"), LdcDec("1.25"));
    EXPECT_EQ(TCurrencyConverter::ExchangeRate(controller_, "USD", "GBP"), LdcDec("0.8"));
    // Without an alternative factor the main one counts.
    EXPECT_EQ(TCurrencyConverter::ExchangeRate(controller_, "JPY", "USD"), LdcDec("0.0075"));
}

}  // namespace
}  // namespace halvex
