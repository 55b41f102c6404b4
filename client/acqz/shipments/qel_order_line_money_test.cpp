// The customer line's amounts against worked examples: the vendor discount
// as the price changes, serial totals, the refused discount, accounts of
// participant entries (merged, thirds summing to exactly 100, no copies),
// the cancel proposal and its split.

#include "client/acqz/shipments/qel_order_line_money.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvex {
namespace {

namespace qm = qel_line_money;

TDecimalAmount D(const char* text) { return TDecimalAmount::Parse(text); }

struct TDiscountCase {
    const char* Edit;
    const char* PreviousPrice;
    const char* Price;
    const char* Expected;
};

TEST(QelLineMoney, VendorDiscountFollowsThePriceAndKeepsTheUsersAdjustment)
{
    const std::vector<TDiscountCase> cases{
        {"2.00", "20.00", "30.00", "3"},     // unchanged edit: the vendor's 10 % of the new price
        {"2.50", "20.00", "30.00", "3.50"},  // the user's 0.50 stays on top
        {"0", "0", "19.99", "2"},            // 1.999 rounds half to even at 2 decimals
        {"3.00", "30.00", "30.00", "3"},     // a second run at the new price adds nothing
    };
    for (const TDiscountCase& c : cases)
        EXPECT_EQ(qm::VendorDiscount(D(c.Edit), D("10"), D(c.PreviousPrice), D(c.Price), 2), D(c.Expected))
            << c.Edit << " " << c.PreviousPrice << " -> " << c.Price;
    EXPECT_EQ(qm::ChargeTotal(D("3"), 4, -1, false), D("12"));
    // A serial of 12 expected issues, 2 copies, 0.50 per unit.
    EXPECT_EQ(qm::ChargeTotal(D("0.50"), 2, 12, true), D("12"));
    EXPECT_EQ(qm::PerUnit(D("12"), 2, 12, true, 2), D("0.5"));
    EXPECT_EQ(qm::PerUnit(D("10"), 3, -1, false, 2), D("3.33"));
    EXPECT_TRUE(qm::DiscountTooLarge(D("50.01"), 2, D("25")));
    EXPECT_FALSE(qm::DiscountTooLarge(D("50"), 2, D("25")));
}

struct TSharesCase {
    const char* Name;
    std::vector<qm::TPlace> Places;
    int64_t Copies;
    std::vector<qm::TShare> Expected;
};

TEST(QelLineMoney, AccountsOfTheParticipantEntries)
{
    const std::vector<TSharesCase> cases{
        {"3 + 1 on one account", {{2, 3}, {2, 1}}, 4, {{2, D("100"), D("40")}}},
        {"2 + 1 on two accounts", {{2, 2}, {3, 1}}, 3, {{2, D("66.67"), D("20")}, {3, D("33.33"), D("10")}}},
        {"three thirds", {{1, 1}, {2, 1}, {3, 1}}, 3,
         {{1, D("33.33"), D("10")}, {2, D("33.33"), D("10")}, {3, D("33.34"), D("10")}}},
        {"an entry without account", {{2, 2}, {-1, 1}}, 3, {{2, D("100"), D("20")}}},
        {"no copies", {{2, 2}, {3, 1}}, 0, {{2, D("0"), D("20")}, {3, D("0"), D("10")}}},
    };
    for (const TSharesCase& c : cases) {
        const std::vector<qm::TShare> shares = qm::SharesOfPlaces(c.Places, c.Copies, D("10"), 2);
        ASSERT_EQ(shares.size(), c.Expected.size()) << c.Name;
        for (size_t i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(shares[i].Account, c.Expected[i].Account) << c.Name;
            EXPECT_EQ(shares[i].Percent, c.Expected[i].Percent) << c.Name << " " << i;
            EXPECT_EQ(shares[i].Amount, c.Expected[i].Amount) << c.Name << " " << i;
        }
    }
}

TEST(QelLineMoney, CancelProposalAndSplit)
{
    // 5 ordered, 3 received: 3 cannot be cancelled, 2 can; a serial takes any.
    const qm::TPlace partly{2, 5, 3, 0};
    EXPECT_FALSE(qm::CancelAllowed(partly, 3, false));
    EXPECT_TRUE(qm::CancelAllowed(partly, 2, false));
    EXPECT_TRUE(qm::CancelAllowed(partly, 3, true));

    std::vector<qm::TPlace> places{{2, 5, 3, 0}, {3, 2, 0, 0}};
    EXPECT_EQ(qm::ProposeCancel(places), 4);
    EXPECT_EQ(places[0].Cancelled, 2);
    EXPECT_EQ(places[1].Cancelled, 2);
    const qm::TCancelSplit split = qm::SplitCancel(places, 7, D("10"), false, 2);
    // Account 2 keeps its 3 received copies; account 3 is cancelled whole.
    ASSERT_EQ(split.Remaining.size(), 1u);
    EXPECT_EQ(split.Remaining[0].Account, 2);
    EXPECT_EQ(split.Remaining[0].Percent, D("100"));
    EXPECT_EQ(split.Remaining[0].Amount, D("30"));
    ASSERT_EQ(split.Cancelled.size(), 2u);
    EXPECT_EQ(split.Cancelled[0].Amount, D("20"));
    EXPECT_EQ(split.Cancelled[0].Percent, D("50"));
    EXPECT_EQ(split.Cancelled[1].Amount, D("20"));
    EXPECT_EQ(split.Cancelled[1].Percent, D("50"));
}

}  // namespace
}  // namespace halvex
