// Spreading a line over its accounts: by volume parts with and without
// making the accounts, by the line's locations and by a location list;
// percents that add up to exactly 100 and amounts that keep their decimals.
#include "client/acqz/orders/po_account_distributor.h"

#include <gtest/gtest.h>

#include "client/acqz/orders/po_line_lists.h"

namespace halvex {
namespace {

TDecimalAmount D(const char* text) { return TDecimalAmount::Parse(text); }

struct TPart {
    int account;
    int quantity;
    const char* price;
    int cancelled = 0;
};

std::unique_ptr<TXarAcqzVolumePartList> Parts(const std::vector<TPart>& rows)
{
    auto parts = std::make_unique<TXarAcqzVolumePartList>(nullptr);
    parts->Remove(&parts->GetVolumePart(0));
    for (const TPart& row : rows) {
        TXarAcqzVolumeRecord& part = parts->Add();
        part.AccountId = row.account;
        part.Quantity = row.quantity;
        part.CancelledQuantity = row.cancelled;
        part.GetUnitPrice().SetCurrencyCode("EUR");
        part.GetUnitPrice().SetValue(D(row.price));
    }
    return parts;
}

std::unique_ptr<TXarAcqzMultipleLocationList> Locations(const std::vector<std::pair<int, int>>& accountCopies)
{
    auto locations = std::make_unique<TXarAcqzMultipleLocationList>(nullptr);
    locations->Remove(&locations->GetLocation(0));
    int location = 10000;
    for (const auto& [account, copies] : accountCopies) {
        TXarAcqzMultipleLocationRecord& entry = locations->Add();
        entry.LocationId = location++;
        entry.AccountId = account;
        entry.Copies = copies;
    }
    return locations;
}

std::unique_ptr<TXarAcqzPOAccountList> Accounts(const std::vector<int>& ids)
{
    auto accounts = std::make_unique<TXarAcqzPOAccountList>(nullptr);
    accounts->GetAccount(0).SetAccountId(ids.at(0));
    for (size_t i = 1; i < ids.size(); ++i) accounts->Add(nullptr).SetAccountId(ids[i]);
    return accounts;
}

// "id:percent=amount" per account.
std::string Shown(const TXarAcqzPOAccountList& accounts)
{
    std::string text;
    for (int i = 0; i < accounts.Count(); ++i) {
        const TXarAcqzPOAccount& a = accounts.GetAccount(i);
        if (!text.empty()) text += " ";
        text += std::to_string(a.GetAccountId()) + ":" + a.GetPercent().ToString() + "=" +
                (a.GetAmount() ? a.GetAmount()->GetValue().ToString() : "none");
    }
    return text;
}

TEST(POAccountDistributorTest, VolumePartsSplitTheListedAccounts)
{
    auto parts = Parts({{7, 3, "10.00"}, {9, 1, "20.00"}});
    auto accounts = Accounts({7, 9});
    TPOAccountDistributor::DistributeByVolumeParts(*accounts, *parts, false, nullptr, nullptr, D("5.00"), D("0"));
    EXPECT_EQ(Shown(*accounts), "7:75=33.75 9:25=11.25");
}

TEST(POAccountDistributorTest, CancelledCopiesLeaveTheShareOfEachAccount)
{
    // 4 of 7 at account 7 are cancelled: 3 active there, 3 at account 9.
    auto parts = Parts({{7, 4, "10.00", 1}, {7, 3, "10.00", 3}, {9, 3, "10.00"}});
    auto accounts = Accounts({7, 9});
    TPOAccountDistributor::DistributeByVolumeParts(*accounts, *parts, false, nullptr, nullptr, D("0"), D("0"));
    EXPECT_EQ(Shown(*accounts), "7:50=50 9:50=50");

    // Thirds: the last account takes what the cut leaves.
    auto thirds = Parts({{1, 1, "10"}, {2, 1, "10"}, {3, 1, "10"}});
    auto three = Accounts({1, 2, 3});
    TPOAccountDistributor::DistributeByVolumeParts(*three, *thirds, false, nullptr, nullptr, D("0"), D("0"));
    EXPECT_EQ(Shown(*three), "1:33.3333=10 2:33.3333=10 3:33.3334=10");
}

TEST(POAccountDistributorTest, MadeAccountsComeFromThePartsAndASecondRunGivesTheSame)
{
    auto parts = Parts({{7, 3, "10.00"}, {9, 1, "20.00"}});
    TXarAcqzPOAccountList accounts(nullptr);  // one default account
    TPOAccountDistributor::DistributeByVolumeParts(accounts, *parts, true, nullptr, nullptr, D("0"), D("0"));
    EXPECT_EQ(Shown(accounts), "7:60=30 9:40=20");
    EXPECT_EQ(accounts.GetAccount(0).GetAmount()->GetCurrencyCode(), "EUR");
    TPOAccountDistributor::DistributeByVolumeParts(accounts, *parts, true, nullptr, nullptr, D("0"), D("0"));
    EXPECT_EQ(Shown(accounts), "7:60=30 9:40=20");

    // Two parts on one account make one account; per-copy discount and surcharge.
    auto shared = Parts({{7, 2, "10.00"}, {9, 1, "20.00"}, {7, 1, "20.00"}});
    TPOAccountDistributor::DistributeByVolumeParts(accounts, *shared, true, nullptr, nullptr, D("1"), D("0.50"));
    EXPECT_EQ(Shown(accounts), "7:66.6666=38.5 9:33.3334=19.5");
}

TEST(POAccountDistributorTest, LocationsOfOneAccountMakeOneAccount)
{
    auto locations = Locations({{4, 2}, {4, 3}, {4, 5}});
    TXarAcqzPOAccountList accounts(nullptr);
    TPOAccountDistributor::DistributeLineByLocations(accounts, *locations, D("8.00"), nullptr, 10);
    EXPECT_EQ(Shown(accounts), "4:100=80");
    TPOAccountDistributor::DistributeLineByLocations(accounts, *locations, D("8.00"), nullptr, 10);
    EXPECT_EQ(Shown(accounts), "4:100=80");

    // In the order of the last occurrences.
    auto mixed = Locations({{4, 1}, {5, 1}, {4, 1}});
    TPOAccountDistributor::DistributeLineByLocations(accounts, *mixed, D("3"), nullptr, 3);
    EXPECT_EQ(Shown(accounts), "5:33.3333=3 4:66.6667=6");
}

TEST(POAccountDistributorTest, ALocationListChargesEachCopy)
{
    auto locations = Locations({{4, 1}, {-1, 5}, {6, 2}});
    auto accounts = Accounts({6});
    TPOAccountDistributor::DistributeByLocationList(*accounts, *locations, D("1.00"), D("0.25"), D("10"), nullptr, 3,
                                                    nullptr);
    EXPECT_EQ(Shown(*accounts), "4:33.3333=9.25 6:66.6667=18.5");
}

TEST(POAccountDistributorTest, NothingChangesWithoutCopiesOrQuantity)
{
    auto accounts = Accounts({4, 6});
    accounts->GetAccount(0).SetPercent(D("25"));
    accounts->GetAccount(1).SetPercent(D("75"));
    const std::string before = Shown(*accounts);

    TPOAccountDistributor::DistributeByLocations(*accounts, nullptr, 0, D("100"));
    EXPECT_EQ(Shown(*accounts), before);
    auto locations = Locations({{4, 1}, {6, 2}});
    TPOAccountDistributor::DistributeByLocationList(*accounts, *locations, D("0"), D("0"), D("10"), nullptr, 0, nullptr);
    EXPECT_EQ(Shown(*accounts), before);
    TPOAccountDistributor::DistributeLineByLocations(*accounts, *locations, D("10"), nullptr, 0);
    EXPECT_EQ(Shown(*accounts), before);
    // Entries that name no account leave the list as it was.
    auto unnamed = Locations({{-1, 3}});
    TPOAccountDistributor::DistributeLineByLocations(*accounts, *unnamed, D("10"), nullptr, 3);
    EXPECT_EQ(Shown(*accounts), before);

    TPOAccountDistributor::DistributeByLocations(*accounts, nullptr, 4, D("19.99"));
    EXPECT_EQ(Shown(*accounts), "4:25=4.9975 6:75=14.9925");
}

}  // namespace
}  // namespace halvex
