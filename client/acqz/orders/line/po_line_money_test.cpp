// The money of an order line: a customer account's fixed and percent
// discount as the copies change (the user's own change kept), totals in
// ten-thousandths, the split over accounts normalised with the remainder on
// the last entry, a typed amount made a whole percent, the split by
// distribution groups and the account checks.
#include "client/acqz/orders/line/po_line_money.h"

#include <gtest/gtest.h>

#include "client/acqz/orders/po_line_lists.h"
#include "components/currency_controller.h"

namespace halvex {
namespace {

namespace pm = po_line_money;

TDecimalAmount Money(const char* text) { return TDecimalAmount::Parse(text); }

// Each tuple is account id, fiscal year id and percent. A new list already has one entry, so the
// first tuple is written into it and Add starts with the second. No amounts are set: a test that
// reads them must have them computed first.
std::unique_ptr<TXarAcqzPOAccountList> MoneySplit(const std::vector<std::tuple<int32_t, int32_t, const char*>>& entries)
{
    auto list = std::make_unique<TXarAcqzPOAccountList>();
    for (size_t i = 0; i < entries.size(); ++i) {
        TXarAcqzPOAccount& entry = i == 0 ? list->GetAccount(0) : list->Add(nullptr);
        entry.SetAccountId(std::get<0>(entries[i]));
        entry.SetFiscalYearId(std::get<1>(entries[i]));
        entry.SetPercent(Money(std::get<2>(entries[i])));
    }
    return list;
}

// The entry must have an amount by now, as the pointer is not checked. Two digits are forced so
// that 5 reads "5.00".
std::string SplitAmount(const TXarAcqzPOAccountList& list, int i)
{
    return list.GetAccount(i).GetAmount()->GetValue().Rescaled(2).ToString();
}

TEST(POLineMoney, DiscountFollowsTheCopiesAndKeepsTheUsersChange)
{
    const pm::TChargeRule rule{Money("10"), Money("5")};
    // 2 x 50.00: the fixed 5 and 10 % of 100.
    TDecimalAmount shown = pm::InitialCharge(rule, Money("100"));
    EXPECT_EQ(shown.Rescaled(2).ToString(), "15.00");
    struct Case {
        const char* typed;  // the discount the user left, nullptr for none
        int64_t previousCopies, copies;
        const char* expected;
    };
    // Bases are copies times a price of 50. In the last row the user left 14.00 where the rule
    // gave 15.00, a cut of 1. Four copies give 10 percent of 200 = 20, less 1, plus the fixed 5:
    // 24.00.
    const Case cases[] = {
        {nullptr, 2, 2, "15.00"},  // nothing changed
        {nullptr, 2, 3, "20.00"},  // 3 copies: 5 + 15
        {"16.00", 2, 3, "21.00"},  // the user's extra 1.00 stays
        {"14.00", 2, 4, "24.00"},  // and so does a cut
    };
    for (const Case& c : cases) {
        // Rows without a typed value start from the rule's own 15.00, so no user change may be
        // found in them.
        const TDecimalAmount before = c.typed ? Money(c.typed) : shown;
        const TDecimalAmount next = pm::RecomputeCharge(rule, TDecimalAmount{50 * c.previousCopies, 0},
                                                        TDecimalAmount{50 * c.copies, 0}, before, 2);
        EXPECT_EQ(next.Rescaled(2).ToString(), c.expected) << c.copies << (c.typed ? c.typed : "");
    }
}

TEST(POLineMoney, ChargeWithoutFixedAmountRoundsToTheCurrency)
{
    // 7.5 % of 3 x 3.33 = 0.74925: 0.75 at two digits, 1 at none.
    const pm::TChargeRule rule{Money("7.5"), std::nullopt};
    // The base stays the same, so rounding is all that happens. The shown 0.75 has to match the
    // old charge after rounding; against 0.74925 it would look like a change by the user.
    EXPECT_EQ(pm::RecomputeCharge(rule, Money("9.99"), Money("9.99"), Money("0.75"), 2), Money("0.75"));
    EXPECT_EQ(pm::RecomputeCharge(rule, Money("9.99"), Money("9.99"), Money("1"), 0), Money("1"));
    // The fixed amount is present here but zero, and such a rule has nothing to apply.
    EXPECT_FALSE((pm::TChargeRule{Money("0"), Money("0")}).Applies());
    EXPECT_TRUE((pm::TChargeRule{Money("0"), Money("2")}).Applies());
}

TEST(POLineMoney, FixedDiscountInAnotherCurrencyIsConverted)
{
    TCurrencyController controller(nullptr);
    // The scale is a number of decimal places: 92 with scale 2 makes one USD 0.92 EUR, so 10 USD
    // become 9.2 EUR.
    for (const auto& [code, factor, scale] : {std::tuple{"EUR", 1, 0}, std::tuple{"USD", 92, 2}}) {
        TCurrencyFormat* format = controller.GetFormats().Add();
        format->SetCurrencyCode(code);
        format->SetConversionValue(factor);
        format->SetConversionScale(scale);
        format->SetDecimalDigits(2);
    }
    TCurrencyUnit fixed;
    fixed.SetCurrencyCode("USD");
    fixed.SetValue(Money("10"));
    const pm::TChargeRule rule = pm::RuleOf(Money("10"), &fixed, "EUR", &controller);
    ASSERT_TRUE(rule.Fixed);
    EXPECT_EQ(*rule.Fixed, Money("9.2"));
    // 9.20 and 10 % of 2 x 50.00.
    EXPECT_EQ(pm::InitialCharge(rule, Money("100")), Money("19.2"));
    fixed.SetCurrencyCode("EUR");
    // In the order's own currency the 10 is taken over unconverted, and a percent of 0 doesn't
    // stand in its way.
    EXPECT_EQ(*pm::RuleOf(Money("0"), &fixed, "EUR", &controller).Fixed, Money("10"));
    fixed.SetValue(Money("0"));
    // A zero amount must leave Fixed empty, not set to 0.
    EXPECT_FALSE(pm::RuleOf(Money("0"), &fixed, "EUR", &controller).Fixed);
}

TEST(POLineMoney, TotalsInTenThousandths)
{
    // 2 x 50 - 15 = 85, with four digits behind the point.
    EXPECT_EQ(pm::LineTotal(2, Money("50"), Money("0"), Money("15")), 850000);
    // 3 x 33.3333 = 99.9999, and the surcharge makes it 99.99995. The half ten-thousandth rounds
    // up to 100.0000, and only once, after everything has been added.
    EXPECT_EQ(pm::LineTotal(3, Money("33.3333"), Money("0.00005"), Money("0")), 1000000);
    EXPECT_EQ(pm::FromTotal(850000), Money("85"));
}

TEST(POLineMoney, NormalisingPutsTheRemainderOnTheLastEntry)
{
    struct Case {
        std::vector<std::tuple<int32_t, int32_t, const char*>> entries;
        pm::TTotal total;
        std::vector<const char*> percents;
        std::vector<const char*> amounts;
    };
    // In the first row both the percents and the amounts fall short by 0.01, and the last entry
    // takes each difference. In the third, 33.3333 is finer than the currency and ends as 33.33.
    // In the fourth, the percents reach 80 and the last grows from 30 to 50, while the total of
    // 10.0001 leaves 5.00 on each entry.
    const Case cases[] = {
        {{{1, 1, "33.33"}, {2, 1, "33.33"}, {3, 1, "33.33"}},
         1000000,
         {"33.33", "33.33", "33.34"},
         {"33.33", "33.33", "33.34"}},
        {{{1, 1, "60"}, {2, 1, "40"}}, 1000000, {"60", "40"}, {"60.00", "40.00"}},
        {{{1, 1, "0"}, {2, 1, "100"}}, 333333, {"0", "100"}, {"0.00", "33.33"}},
        {{{1, 1, "50"}, {2, 1, "30"}}, 100001, {"50", "50"}, {"5.00", "5.00"}},
    };
    for (const Case& c : cases) {
        auto list = MoneySplit(c.entries);
        // UpdateAmounts goes first because it creates the amounts and gives them their currency;
        // NormalizeAccountSplit then corrects percents and the last amount.
        pm::UpdateAmounts(*list, c.total, 2, "EUR");
        pm::NormalizeAccountSplit(*list, c.total, 2);
        ASSERT_EQ(list->Count(), static_cast<int>(c.percents.size()));
        for (int i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->GetAccount(i).GetPercent(), Money(c.percents[i])) << c.total << " " << i;
            EXPECT_EQ(SplitAmount(*list, i), c.amounts[i]) << c.total << " " << i;
            // The last entry may have been corrected without a currency being passed, and must
            // still be in EUR.
            EXPECT_EQ(list->GetAccount(i).GetAmount()->GetCurrencyCode(), "EUR");
        }
    }
}

TEST(POLineMoney, TypedAmountGivesAWholePercent)
{
    EXPECT_EQ(pm::PercentOfAmount(Money("33"), Money("100")), Money("33"));
    // Just under the half goes down and the half itself goes up. 10 of 30 is 33.33..., so it gives
    // 33.
    EXPECT_EQ(pm::PercentOfAmount(Money("33.49"), Money("100")), Money("33"));
    EXPECT_EQ(pm::PercentOfAmount(Money("33.5"), Money("100")), Money("34"));
    EXPECT_EQ(pm::PercentOfAmount(Money("10"), Money("30")), Money("33"));
    EXPECT_EQ(pm::PercentOfAmount(Money("10"), Money("0")), std::nullopt);
}

TEST(POLineMoney, SplitByGroupsRunsAndMerges)
{
    // Groups 1, 1, 2 with 2, 3 and 5 copies of a 10-copy line: 5 copies of
    // list 1 and 5 of list 2.
    const std::vector<pm::TGroupRun> runs = pm::GroupRuns({{1, 2}, {1, 3}, {2, 5}});
    // The lines below index into the runs, so a wrong number of them ends the test here.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Copies, 5);
    EXPECT_EQ(runs[1].Copies, 5);
    // The lists stand in the order of the runs: the first belongs to run 0, the second to run 1.
    const std::vector<std::vector<pm::TListAccount>> lists = {
        {{11, Money("60"), 1}, {12, Money("40"), 1}},
        {{13, Money("100"), 1}},
    };
    // A lone entry without account or year, which the first run has to fill. Were it kept, the
    // count below would be 4 instead of 3.
    auto list = MoneySplit({{-1, -1, "100"}});
    pm::SplitByGroups(*list, runs, lists, 10, 2000000, 2, "EUR");
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetAccount(0).GetAccountId(), 11);
    // Half of the copies times 60 percent of the list gives 30, and times 40 percent gives 20.
    EXPECT_EQ(list->GetAccount(0).GetPercent(), Money("30"));
    EXPECT_EQ(list->GetAccount(1).GetPercent(), Money("20"));
    EXPECT_EQ(list->GetAccount(2).GetAccountId(), 13);
    EXPECT_EQ(list->GetAccount(2).GetPercent(), Money("50"));
    // 50 percent of the total of 200.00.
    EXPECT_EQ(SplitAmount(*list, 2), "100.00");

    // The same account in both lists is merged into one entry.
    auto twice = MoneySplit({{-1, -1, "100"}});
    pm::SplitByGroups(*twice, runs, {{{11, Money("100"), 1}}, {{11, Money("100"), 1}}}, 10, 2000000, 2, "EUR");
    // The split itself doesn't join equal accounts; there are two entries of 50 percent until the
    // merge.
    ASSERT_EQ(twice->Count(), 2);
    pm::MergeDuplicateAccounts(*twice);
    ASSERT_EQ(twice->Count(), 1);
    EXPECT_EQ(twice->GetAccount(0).GetPercent(), Money("100"));
    // Amounts are added like the percents: 100.00 + 100.00.
    EXPECT_EQ(SplitAmount(*twice, 0), "200.00");
}

TEST(POLineMoney, AccountChecks)
{
    using C = pm::TAccountCheck;
    // Year 2 is the one disabled year in the table below.
    const auto disabledTwo = [](int32_t year) { return year == 2; };
    struct Case {
        std::vector<std::tuple<int32_t, int32_t, const char*>> entries;
        bool exempt;
        C expected;
    };
    // These entries have no amounts, which count as zero, so the amount check can't be what fails
    // a row. Where an entry is bad the sum is still 100, so the expected result can come from that
    // entry alone.
    const Case cases[] = {
        {{{1, 1, "0"}, {2, 1, "100"}}, false, C::acOk},          // a percent of 0 passes
        {{{1, 1, "50"}, {1, 3, "50"}}, false, C::acOk},          // same account, two years
        {{{1, 1, "50"}, {1, 1, "50"}}, false, C::acDuplicate},   // same account, same year
        {{{-1, 1, "100"}}, false, C::acInvalidAccount},
        {{{1, -1, "100"}}, false, C::acInvalidFiscalYear},
        {{{1, 2, "100"}}, false, C::acInvalidFiscalYear},        // disabled year
        {{{1, 2, "100"}}, true, C::acOk},                        // exempt line
        {{{1, 1, "-10"}, {2, 1, "110"}}, false, C::acInvalidPercent},
        {{{1, 1, "60"}, {2, 1, "30"}}, false, C::acPercentNot100},
        {{{1, 1, "33.333"}, {2, 1, "66.666"}}, false, C::acOk},  // 99.999 is 100 at two digits
    };
    for (const Case& c : cases) {
        auto list = MoneySplit(c.entries);
        EXPECT_EQ(pm::CheckAccounts(*list, 2, c.exempt, disabledTwo).Check, c.expected)
            << std::get<2>(c.entries[0]) << " " << std::get<1>(c.entries[0]);
    }
    // Account, year and percent are all good here, which leaves the negative amount as the one
    // thing to report.
    auto negative = MoneySplit({{1, 1, "100"}});
    negative->GetAccount(0).EnsureAmount().SetValue(Money("-1"));
    EXPECT_EQ(pm::CheckAccounts(*negative, 2, false, disabledTwo).Check, C::acInvalidAmount);
}

}  // namespace
}  // namespace halvex
