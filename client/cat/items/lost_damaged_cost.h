#pragma once
// What a lost or damaged item costs the patron: the purchase price in the
// home currency, less the yearly depreciation down to its floor, plus the
// lamination and binding costs and the surcharge. Everything is exact: the
// amounts are fixed point (ten-thousandths), the rates exact decimals, and
// the total is rounded to the home currency's decimals with halves to even.

#include <cstdint>
#include <string>

#include "components/currency_controller.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

struct TReplacementCostInput {
    // Home-currency units per unit of the price's currency.
    TDecimalAmount ExchangeRate{1, 0};
    TCurrencyAmount Price = 0;  // the invoice unit price, else the original price
    TDecimalAmount DepreciationRate;  // percent per year
    TDecimalAmount MaxDepreciation{100, 0};  // percent
    int Years = 0;  // whole 365-day years since the acquisition
    TCurrencyAmount LaminationCost = 0;
    TCurrencyAmount BindingCost = 0;
    TDecimalAmount Surcharge;  // percent
    int Decimals = 2;  // of the home currency
};

struct TReplacementCost {
    TCurrencyAmount Price = 0;  // in the home currency
    TCurrencyAmount Depreciated = 0;
    TCurrencyAmount Floor = 0;
    TCurrencyAmount DepreciatedUnitPrice = 0;
    TCurrencyAmount SurchargeAmount = 0;
    TCurrencyAmount Total = 0;      // before rounding to the currency
    TCurrencyAmount KeptTotal = 0;  // rounded to the currency's decimals
};

// Raises EIntOverflow for amounts beyond the fixed-point range.
TReplacementCost ComputeReplacementCost(const TReplacementCostInput& input);

// Whole 365-day periods from the acquisition date to now (0 when it lies
// ahead).
int WholeYearsSince(TDateTime acquired, TDateTime now);

// A fixed-point amount rounded to decimals places: the fraction beyond them
// rounded to the nearest, halves to even (0.125 gives 0.12, 0.135 gives 0.14).
TCurrencyAmount RoundAmountHalfEven(TCurrencyAmount amount, int decimals);
// numerator / denominator rounded the same way to a whole number.
std::int64_t DivideHalfEven(__int128 numerator, __int128 denominator);

// The checks before the charge is sent, in the order they are made.
enum class TLostDamagedCheck { Passed, NoOriginalPrice, NoBindingCost, NoFee, InvalidDate, NoLaminationCost };

struct TLostDamagedCheckInput {
    bool OriginalPriceShown = false;
    TCurrencyAmount OriginalPrice = 0;
    int LaminationStatus = -1;  // 0 none, 1 paperboard, 2 plastic, 3 other
    // The cost fields as typed (a typed cost counts, not only the record's).
    TCurrencyAmount BindingCost = 0;
    TCurrencyAmount LaminationCost = 0;
    TCurrencyAmount ShownTotal = 0;
    TDateTime AcquisitionDate = 0;
    TDateTime Today = 0;
};

TLostDamagedCheck CheckLostDamagedInput(const TLostDamagedCheckInput& input);

// The note sent with the charge: five lines joined by CR LF.
struct TLostDamagedNoteTexts {
    // The window's labels (translated by the caller).
    std::string LaminationCostLabel = "Lamination Cost: ";
    std::string BindingCostLabel = "Binding Cost: ";
    std::string SurchargeLabel = "Surcharge: ";
    std::string DepUnitPriceLabel = "Depreciated Unit Price: ";
    std::string ReplacementCostLabel = "Total Replacement Cost: ";
    std::string LaminationCost;  // the field's text
    std::string BindingCost;
    std::string SurchargeAmount;  // written in the home currency
    std::string DepreciatedUnitPrice;
    std::string Total;
};
std::string BuildLostDamagedNote(const TLostDamagedNoteTexts& texts);

}  // namespace halvex
