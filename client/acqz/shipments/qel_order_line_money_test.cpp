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

TEST(QelLineMoney, VolumeRangesPricesAndTotals)
{
    EXPECT_EQ(qm::VolumesInRange(3, 5), 3);
    EXPECT_EQ(qm::VolumesInRange(5, 3), 0);
    EXPECT_EQ(qm::VolumesInRange(1, 9999), 9999);
    EXPECT_EQ(qm::VolumesInRange(1, 10000), -1);
    EXPECT_EQ(qm::VolumesInRange(0, 1000000), -1);
    // A set price of 90.00 over three volumes of two copies each; 100.00 over three rounds half to even.
    EXPECT_EQ(qm::VolumePrice(D("90"), true, 3, 2, 2), D("30"));
    EXPECT_EQ(qm::VolumePrice(D("100"), true, 3, 1, 2), D("33.33"));
    EXPECT_EQ(qm::VolumePrice(D("90"), false, 3, 2, 2), D("90"));
    // A single unfilled part makes nothing; cancelled copies are left out.
    EXPECT_EQ(qm::VolumeTotals({{-1, -1, D("10")}}, false, 2).Copies, 0);
    const qm::TVolumeTotals totals = qm::VolumeTotals({{2, 2, D("30")}, {3, 3, D("20"), 0, 1}}, false, 2);
    EXPECT_EQ(totals.Copies, 4);
    EXPECT_EQ(totals.Subtotal, D("100"));
    EXPECT_EQ(qm::VolumeTotals({{2, 2, D("30")}, {3, 3, D("20"), 0, 1}}, true, 2).Copies, 5);
}

struct TVolumeDiscountCase {
    const char* Name;
    const char* Edit;
    qm::TVolumeTotals Previous;
    qm::TVolumeTotals Now;
    const char* Expected;
};

TEST(QelLineMoney, VolumeDiscountFollowsTheVolumes)
{
    const std::vector<TVolumeDiscountCase> cases{
        // 10 %: 60.00 over 2 copies was 3.00 each; 180.00 over 6 is 3.00 again.
        {"unchanged edit", "3", {D("60"), 2}, {D("180"), 7}, "2.57"},
        {"first volumes", "0", {D("0"), 0}, {D("90"), 3}, "3"},
        {"the user's 0.50 stays", "3.50", {D("60"), 2}, {D("200"), 4}, "5.5"},
        {"no copies left", "3", {D("60"), 2}, {D("0"), 0}, "0"},
    };
    for (const TVolumeDiscountCase& c : cases)
        EXPECT_EQ(qm::VolumeDiscount(D(c.Edit), D("10"), c.Previous, c.Now, 2), D(c.Expected)) << c.Name;
    // Without a vendor discount the edit stays.
    EXPECT_EQ(qm::VolumeDiscount(D("1.25"), D("0"), {D("60"), 2}, {D("180"), 6}, 2), D("1.25"));
}

TEST(QelLineMoney, VolumeAccountsAndCancelSplit)
{
    // Books pays 2 x 30.00 and 1 x 30.00, Fiction 1 x 20.00; 1.00 surcharge and 0.50 discount per copy.
    const std::vector<qm::TVolume> parts{{2, 2, D("30")}, {3, 1, D("20")}, {2, 1, D("30")}};
    const std::vector<qm::TShare> shares = qm::SharesOfVolumes(parts, D("1"), D("0.50"), 2);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].Percent, D("81.82"));
    EXPECT_EQ(shares[0].Amount, D("91.5"));
    EXPECT_EQ(shares[1].Percent, D("18.18"));
    EXPECT_EQ(shares[1].Amount, D("20.5"));
    // Priced 0: no percents to share.
    EXPECT_EQ(qm::SharesOfVolumes({{2, 2, D("0")}}, D("0"), D("0"), 2).front().Percent, D("0"));

    // Cancel 3 of 5 with 2 received on Books; Fiction's 2 cancelled whole.
    const qm::TCancelSplit split =
        qm::SplitVolumeCancel({{2, 5, D("10"), 2, 3}, {3, 2, D("20"), 0, 2}}, 7, D("1"), D("0"), 2);
    ASSERT_EQ(split.Remaining.size(), 1u);
    EXPECT_EQ(split.Remaining[0].Account, 2);
    EXPECT_EQ(split.Remaining[0].Percent, D("100"));
    EXPECT_EQ(split.Remaining[0].Amount, D("22"));
    ASSERT_EQ(split.Cancelled.size(), 2u);
    EXPECT_EQ(split.Cancelled[0].Percent, D("60"));
    EXPECT_EQ(split.Cancelled[0].Amount, D("33"));
    EXPECT_EQ(split.Cancelled[1].Percent, D("40"));
    EXPECT_EQ(split.Cancelled[1].Amount, D("42"));
}

// Entries as loaded: North (record 801) and South (802), both reference 1.
TEST(QelLineMoney, ARowRepeatingAnotherStoredEntryIsADuplicate)
{
    const std::vector<qm::TStoredEntry> loaded{{1, 30000, 0, 1, "", 801}, {1, 31000, 0, 1, "", 802}};
    const struct {
        const char* what;
        std::vector<qm::TStoredEntry> rows;
        bool duplicate;
    } cases[] = {
        {"as loaded", loaded, false},
        {"South moved onto North", {{1, 30000, 0, 1, "", 801}, {1, 30000, 0, 1, "", 802}}, true},
        {"a new row like North", {{1, 30000, 0, 1, "", 801}, {1, 30000, 0, 1, "", -1}}, true},
        {"moved onto North, other treatment", {{1, 30000, 0, 1, "", 801}, {1, 30000, 6, 1, "", 802}}, false},
        {"moved onto North, other shipping", {{1, 30000, 0, 1, "", 801}, {1, 30000, 0, 2, "", 802}}, false},
        {"a new row of another reference", {{-1, 30000, 0, 1, "", -1}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(qm::DuplicatesStored(c.rows, loaded), c.duplicate) << c.what;
    // Volumes differ by their name too.
    const std::vector<qm::TStoredEntry> parts{{1, 30000, 0, 1, "1", 901}, {1, 30000, 0, 1, "2", 902}};
    EXPECT_FALSE(qm::DuplicatesStored(parts, parts));
    EXPECT_TRUE(qm::DuplicatesStored({{1, 30000, 0, 1, "1", 902}}, parts));
}

}  // namespace
}  // namespace halvex
