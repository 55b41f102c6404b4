#pragma once
// The money of one order line as the line window edits it: the discount and
// surcharge a line takes from the vendor's customer account (or the vendor's
// order discount), the total in ten-thousandths of the currency unit, and
// the split of that total over accounts and fiscal years. Everything is
// exact (TDecimalAmount); "rounded to the currency" is half away from zero
// at the currency's decimal digits.
//
// The split works on the window's working copy of the line's accounts; an
// entry's amount is made (in the price's currency) where it has none.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "utilities/int_unit.h"

namespace halvex {

class TCurrencyController;
class TXarAcqzPOAccountList;

namespace po_line_money {

// Ten-thousandths of a currency unit, as "Total Price:" keeps its value.
using TTotal = int64_t;

TDecimalAmount RoundTo(const TDecimalAmount& value, int32_t digits);
TTotal ToTotal(const TDecimalAmount& value);
TDecimalAmount FromTotal(TTotal total);

// What a charge (discount or surcharge) is computed from: a percent of the
// line's base and a fixed amount (already in the order's currency).
struct TChargeRule {
    TDecimalAmount Percent;
    std::optional<TDecimalAmount> Fixed;
    bool Applies() const;
};

// A rule from a customer account's percent and fixed amount; a fixed amount
// in another currency is converted into the order's (a zero amount counts
// as none).
TChargeRule RuleOf(const TDecimalAmount& percent, const TCurrencyUnit* fixed, const std::string& currency,
                   const TCurrencyController* controller);

// The charge after the price or the copies changed. previousBase is
// previous copies x previous price, base copies x price. When the shown
// charge differs from what the rule gave for the previous base, the user's
// difference is kept on top of the new value.
TDecimalAmount RecomputeCharge(const TChargeRule& rule, const TDecimalAmount& previousBase,
                               const TDecimalAmount& base, const TDecimalAmount& shown, int32_t digits);
// The charge a line starts with: the fixed amount plus percent of the base,
// not rounded.
TDecimalAmount InitialCharge(const TChargeRule& rule, const TDecimalAmount& base);

// copies x price + surcharge - discount, in ten-thousandths.
TTotal LineTotal(int64_t copies, const TDecimalAmount& price, const TDecimalAmount& surcharge,
                 const TDecimalAmount& discount);

// Every entry's amount := percent of the total, rounded to the currency;
// the remainder goes to the last entry.
void UpdateAmounts(TXarAcqzPOAccountList& accounts, TTotal total, int32_t digits, const std::string& currency);
// Percents made to add up to 100 on the last entry, then the amounts' sum
// made the total on the last entry.
void NormalizeAccountSplit(TXarAcqzPOAccountList& accounts, TTotal total, int32_t digits);

// The whole percent an amount typed for an entry gives of copies x price;
// nullopt when the base is not above 0.
std::optional<TDecimalAmount> PercentOfAmount(const TDecimalAmount& amount, const TDecimalAmount& base);

// One account of a distribution list: its id, its share of the list (a
// percent) and fiscal year.
struct TListAccount {
    int32_t AccountId = -1;
    TDecimalAmount Percentage;
    int32_t FiscalYearId = -1;
};
// A run of consecutive group entries of one list, with their copies.
struct TGroupRun {
    int32_t ListCode = -1;
    int64_t Copies = 0;
};
std::vector<TGroupRun> GroupRuns(const std::vector<std::pair<int32_t, int64_t>>& groups);
// The accounts of the runs' lists appended to (or, for the first run over a
// list of one entry, written into) the working entries.
void SplitByGroups(TXarAcqzPOAccountList& accounts, const std::vector<TGroupRun>& runs,
                   const std::vector<std::vector<TListAccount>>& listAccounts, int64_t lineQuantity, TTotal total,
                   int32_t digits, const std::string& currency);
// Later entries of the same account added into the first and removed.
void MergeDuplicateAccounts(TXarAcqzPOAccountList& accounts);

// The first failure of the split, as the window's message key.
enum class TAccountCheck {
    acOk,
    acInvalidAccount,     // unit message "InvalidAccount"
    acInvalidFiscalYear,  // unit message "InvalidFiscalYear"
    acInvalidPercent,     // form message "InvalidPercent"
    acInvalidAmount,      // form message "InvalidAmount"
    acPercentNot100,      // unit message "PercentNot100"
    acDuplicate,          // unit message "DupAccnt"
};
struct TAccountCheckResult {
    TAccountCheck Check = TAccountCheck::acOk;
    int Entry = -1;
};
// isDisabledYear answers for a fiscal year id; exempt lines skip it.
TAccountCheckResult CheckAccounts(const TXarAcqzPOAccountList& accounts, int32_t digits, bool exempt,
                                  const std::function<bool(int32_t)>& isDisabledYear);

}  // namespace po_line_money
}  // namespace halvex
