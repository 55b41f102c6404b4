/*
 * Computes an order line's charges and total and spreads that total over the line's accounts. The
 * functions keep no state: a charge rule gives the discount and surcharge, these go into the line
 * total, and the total is then divided among the entries of an account list that the caller owns
 * and that is changed in place. Values are exact decimals in between, while the total travels as
 * an integer with four decimal digits. Amounts should be set before the split is normalised, since
 * normalising corrects the last amount but does not derive the others from their percents.
 */
#include "client/acqz/orders/line/po_line_money.h"

#include <set>

#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/shared/currency_conversion.h"

namespace halvex::po_line_money {

namespace pd = po_decimal;

TDecimalAmount RoundTo(const TDecimalAmount& value, int32_t digits) { return value.Rescaled(digits).Normalized(); }

// 85 becomes 850000. A fifth decimal digit is rounded away: 99.99995 becomes 1000000.
TTotal ToTotal(const TDecimalAmount& value) { return value.Rescaled(4).Digits; }

TDecimalAmount FromTotal(TTotal total) { return TDecimalAmount{total, 4}.Normalized(); }

bool TChargeRule::Applies() const
{
    // A fixed amount that is present but zero counts as none, which matters for rules built
    // without RuleOf.
    return !(Percent == TDecimalAmount{}) || (Fixed && !(*Fixed == TDecimalAmount{}));
}

TChargeRule RuleOf(const TDecimalAmount& percent, const TCurrencyUnit* fixed, const std::string& currency,
                   const TCurrencyController* controller)
{
    TChargeRule rule{percent, std::nullopt};
    // Null and zero leave before any conversion, so the controller is needed just for a non-zero
    // amount in a foreign currency.
    if (!fixed || fixed->GetValue() == TDecimalAmount{}) return rule;
    if (fixed->GetCurrencyCode() == currency)
        rule.Fixed = fixed->GetValue();
    else
        rule.Fixed = ConvertCurrencyUnit(*fixed, currency, controller)->GetValue();
    return rule;
}

namespace {

// The result is not yet rounded to the currency: 7.5 percent of 9.99 stays 0.74925, and callers
// round where they need to.
TDecimalAmount PercentOfBase(const TDecimalAmount& percent, const TDecimalAmount& base)
{
    return pd::MulDiv(pd::Multiply(base, percent), 1, 100);
}

TDecimalAmount AmountOf(const TXarAcqzPOAccount& entry)
{
    return entry.GetAmount() ? entry.GetAmount()->GetValue() : TDecimalAmount{};
}

void SetAmount(TXarAcqzPOAccount& entry, const TDecimalAmount& value, const std::string& currency)
{
    // A new entry's amount carries the default currency: it takes the price's.
    TCurrencyUnit& amount = entry.EnsureAmount();
    // An empty currency means "leave the entry's currency alone". The remainder and merge steps
    // use this, as they correct amounts that already have one.
    if (!currency.empty()) amount.SetCurrencyCode(currency);
    amount.SetValue(value);
}

// The amounts' sum made the total on the last entry.
void PutRemainderOnLast(TXarAcqzPOAccountList& accounts, TTotal total, int32_t digits)
{
    if (accounts.Count() == 0) return;
    TDecimalAmount sum;
    // The amounts are summed as rounded to the currency, so the last entry absorbs what that
    // rounding lost. Three times 33.33 gives 999900 against a total of 1000000; the missing 100
    // turns the last 33.33 into 33.34.
    for (int i = 0; i < accounts.Count(); ++i) sum = pd::Add(sum, RoundTo(AmountOf(accounts.GetAccount(i)), digits));
    const TTotal summed = ToTotal(sum);
    if (summed == total) return;
    TXarAcqzPOAccount& last = accounts.GetAccount(accounts.Count() - 1);
    const TTotal lastTotal = ToTotal(AmountOf(last)) + (total - summed);
    // The corrected amount is rounded again, so a total finer than the currency is met only to its
    // digits: 10.0001 over 5.00 and 5.00 gives 5.0001, which goes back to 5.00.
    SetAmount(last, RoundTo(FromTotal(lastTotal), digits), "");
}

}  // namespace

// With 10 percent and a fixed 5, a base going from 100 to 150 and 16 shown: the rule gave 10 + 5 =
// 15 before, so the user added 1. The new charge is 15 + 1 + 5 = 21.
TDecimalAmount RecomputeCharge(const TChargeRule& rule, const TDecimalAmount& previousBase,
                               const TDecimalAmount& base, const TDecimalAmount& shown, int32_t digits)
{
    const TDecimalAmount fixed = rule.Fixed ? *rule.Fixed : TDecimalAmount{};
    // The old charge is rounded just as the shown one was. Without that, 0.74925 against a shown
    // 0.75 would pass for a change made by the user.
    const TDecimalAmount old = pd::Add(RoundTo(PercentOfBase(rule.Percent, previousBase), digits), fixed);
    TDecimalAmount next = PercentOfBase(rule.Percent, base);
    // The user's own change of the charge stays on top of the new value.
    if (!(old == shown)) next = pd::Add(next, pd::Subtract(shown, old));
    // The fixed amount is added after rounding, here as in the old value, so it keeps its own
    // digits.
    return pd::Add(RoundTo(next, digits), fixed);
}

TDecimalAmount InitialCharge(const TChargeRule& rule, const TDecimalAmount& base)
{
    TDecimalAmount charge = rule.Fixed ? *rule.Fixed : TDecimalAmount{};
    if (!(rule.Percent == TDecimalAmount{})) charge = pd::Add(charge, PercentOfBase(rule.Percent, base));
    return charge;
}

TTotal LineTotal(int64_t copies, const TDecimalAmount& price, const TDecimalAmount& surcharge,
                 const TDecimalAmount& discount)
{
    return ToTotal(pd::Subtract(pd::Add(pd::Multiply(price, copies), surcharge), discount));
}

// The percents are taken as they stand. Where they don't add up to 100, the last amount still
// takes the whole difference: 50 and 30 percent of 10.00 give 5.00 and 5.00, not 5.00 and 3.00.
void UpdateAmounts(TXarAcqzPOAccountList& accounts, TTotal total, int32_t digits, const std::string& currency)
{
    const TDecimalAmount whole = FromTotal(total);
    for (int i = 0; i < accounts.Count(); ++i) {
        TXarAcqzPOAccount& entry = accounts.GetAccount(i);
        SetAmount(entry, RoundTo(pd::MulDiv(pd::Multiply(whole, entry.GetPercent()), 1, 100), digits), currency);
    }
    PutRemainderOnLast(accounts, total, digits);
}

void NormalizeAccountSplit(TXarAcqzPOAccountList& accounts, TTotal total, int32_t digits)
{
    if (accounts.Count() == 0) return;
    TDecimalAmount percents;
    for (int i = 0; i < accounts.Count(); ++i) percents = pd::Add(percents, accounts.GetAccount(i).GetPercent());
    TXarAcqzPOAccount& last = accounts.GetAccount(accounts.Count() - 1);
    // The last percent takes the difference in either direction: three times 33.33 makes it 33.34,
    // while 60 and 50 turn it into 40.
    if (!(percents == pd::Whole()))
        last.SetPercent(pd::Add(last.GetPercent(), pd::Subtract(pd::Whole(), percents)));
    PutRemainderOnLast(accounts, total, digits);
}

std::optional<TDecimalAmount> PercentOfAmount(const TDecimalAmount& amount, const TDecimalAmount& base)
{
    if (!(TDecimalAmount{} < base)) return std::nullopt;
    // Rounded to no decimals: 10 of 30 gives 33, and 33.5 of 100 gives 34.
    return pd::MulDiv(amount, TDecimalAmount{100, 0}, base).Rescaled(0).Normalized();
}

std::vector<TGroupRun> GroupRuns(const std::vector<std::pair<int32_t, int64_t>>& groups)
{
    std::vector<TGroupRun> runs;
    for (const auto& [code, copies] : groups) {
        // Only neighbours are joined. Codes 1, 1, 2, 1 give three runs, the last being a second
        // run for code 1.
        if (runs.empty() || runs.back().ListCode != code) runs.push_back({code, 0});
        runs.back().Copies += copies;
    }
    return runs;
}

// Run r goes with listAccounts[r]; surplus elements on either side are ignored. An account's
// percent is the run's share of the copies times its share of the list: 5 of 10 copies are 50
// percent, and an account with 60 percent of that list gets 30.
void SplitByGroups(TXarAcqzPOAccountList& accounts, const std::vector<TGroupRun>& runs,
                   const std::vector<std::vector<TListAccount>>& listAccounts, int64_t lineQuantity, TTotal total,
                   int32_t digits, const std::string& currency)
{
    if (lineQuantity <= 0) return;
    const TDecimalAmount whole = FromTotal(total);
    for (size_t r = 0; r < runs.size() && r < listAccounts.size(); ++r) {
        const std::vector<TListAccount>& list = listAccounts[r];
        // Counted anew for each run, since the run before has added entries. Positions start at 1
        // here, so position 1 is the entry already in the list and the others need an Add first.
        const int count = accounts.Count();
        // The first run writes into a lone entry instead of adding one.
        const int slot = count == 1 && r == 0 ? count : count + 1;
        const TDecimalAmount share = pd::MulDiv(TDecimalAmount{runs[r].Copies, 0}, 100, lineQuantity);
        for (size_t i = 0; i < list.size(); ++i) {
            const int position = slot + static_cast<int>(i);
            if (position != 1) accounts.Add(nullptr);
            TXarAcqzPOAccount& entry = accounts.GetAccount(position - 1);
            entry.SetPercent(RoundTo(pd::MulDiv(pd::Multiply(share, list[i].Percentage), 1, 100), digits));
            entry.SetAccountId(list[i].AccountId);
            entry.SetFiscalYearId(list[i].FiscalYearId);
            // The amount follows from the percent just rounded, and is not itself cut to the
            // currency's digits at this point.
            SetAmount(entry, pd::MulDiv(pd::Multiply(whole, entry.GetPercent()), 1, 100), currency);
        }
    }
}

// Only the account id is compared, and the merged entry keeps the fiscal year of the first.
void MergeDuplicateAccounts(TXarAcqzPOAccountList& accounts)
{
    for (int i = 0; i < accounts.Count(); ++i) {
        TXarAcqzPOAccount& first = accounts.GetAccount(i);
        for (int j = i + 1; j < accounts.Count();) {
            TXarAcqzPOAccount& later = accounts.GetAccount(j);
            if (later.GetAccountId() != first.GetAccountId()) {
                ++j;
                continue;
            }
            first.SetPercent(pd::Add(first.GetPercent(), later.GetPercent()));
            // Both values are read from the later entry before Remove takes it out of the list. j
            // then stays put, because the next entry has moved into its place.
            SetAmount(first, pd::Add(AmountOf(first), AmountOf(later)), "");
            accounts.Remove(&later);
        }
    }
}

// Entries are checked one by one, and within an entry in the order account, year, percent, amount.
// The sum and the duplicates come after that, so a bad entry is reported ahead of a wrong sum.
TAccountCheckResult CheckAccounts(const TXarAcqzPOAccountList& accounts, int32_t digits, bool exempt,
                                  const std::function<bool(int32_t)>& isDisabledYear)
{
    TDecimalAmount sum;
    for (int i = 0; i < accounts.Count(); ++i) {
        const TXarAcqzPOAccount& entry = accounts.GetAccount(i);
        if (entry.GetAccountId() == -1) return {TAccountCheck::acInvalidAccount, i};
        // A missing year fails even for an exempt line; the exemption, like an empty
        // isDisabledYear, skips just the question whether the year is disabled.
        if (entry.GetFiscalYearId() == -1 || (!exempt && isDisabledYear && isDisabledYear(entry.GetFiscalYearId())))
            return {TAccountCheck::acInvalidFiscalYear, i};
        if (entry.GetPercent() < TDecimalAmount{}) return {TAccountCheck::acInvalidPercent, i};
        sum = pd::Add(sum, entry.GetPercent());
        if (AmountOf(entry) < TDecimalAmount{}) return {TAccountCheck::acInvalidAmount, i};
    }
    // Compared after rounding, so 99.999 passes at two digits. The fault belongs to no single
    // entry, hence -1. An empty list ends here too, with a sum of 0.
    if (!(RoundTo(sum, digits) == pd::Whole())) return {TAccountCheck::acPercentNot100, -1};
    if (accounts.Count() > 1) {
        std::set<std::pair<int32_t, int32_t>> seen;
        for (int i = 0; i < accounts.Count(); ++i) {
            const TXarAcqzPOAccount& entry = accounts.GetAccount(i);
            // The index is that of the later entry of the pair. The year is part of the key, so
            // one account under two years is no duplicate.
            if (!seen.insert({entry.GetFiscalYearId(), entry.GetAccountId()}).second)
                return {TAccountCheck::acDuplicate, i};
        }
    }
    return {};
}

}  // namespace halvex::po_line_money
