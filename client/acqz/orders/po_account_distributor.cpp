/*
 * Splits the money of an order line over its accounts and sets each account's amount and percent.
 * One way keeps the account list and recomputes each account in place, from its copies, its
 * quantity or its existing percent. The other gathers the volume or location entries into one
 * share per account id and has TPOAccountBuilder rebuild the list from those shares. In both, the
 * order of the accounts matters, since the last one takes the rounding remainder of the percents.
 */
#include "client/acqz/orders/po_account_distributor.h"

#include <algorithm>
#include <vector>

#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection.h"

namespace halvex {

namespace {

using namespace po_decimal;

// One account id with what its entries bring.
struct TShare {
    // Entries with -1 have no account and never become a share. In the account list, -1 marks a
    // default account that may be reused.
    int32_t AccountId = -1;
    TDecimalAmount Weight;  // copies, quantity or price * quantity
    TDecimalAmount Amount;
    std::string CurrencyCode;
};

// Keeps one share per account id, adding up weights and amounts; the currency of the id's first
// entry stays. The order of the shares becomes the order of the accounts: entries for 7, 8, 7 give
// 7, 8, or 8, 7 with moveToEnd.
void AddShare(std::vector<TShare>& shares, int32_t accountId, const TDecimalAmount& weight,
              const TDecimalAmount& amount, const std::string& currency, bool moveToEnd)
{
    auto found = std::find_if(shares.begin(), shares.end(), [&](const TShare& s) { return s.AccountId == accountId; });
    if (found == shares.end()) {
        shares.push_back({accountId, weight, amount, currency});
        return;
    }
    found->Weight = Add(found->Weight, weight);
    found->Amount = Add(found->Amount, amount);
    // Moves the share to the end and keeps the others in order. Afterwards the iterator points at
    // a different share, so the sums must be added first.
    if (moveToEnd) std::rotate(found, found + 1, shares.end());
}

// An empty currency leaves the code the amount already has.
void SetAmount(TXarAcqzPOAccount& account, const TDecimalAmount& amount, const std::string& currency)
{
    TCurrencyUnit& unit = account.EnsureAmount();
    if (!currency.empty()) unit.SetCurrencyCode(currency);
    unit.SetValue(amount);
}

// Percents cut at four decimals; the last account takes the remainder when
// the weights make the whole.
void SetPercents(const std::vector<TXarAcqzPOAccount*>& accounts, const std::vector<TDecimalAmount>& weights,
                 const TDecimalAmount& whole)
{
    TDecimalAmount covered, given;
    for (size_t i = 0; i < accounts.size(); ++i) {
        TDecimalAmount percent = PercentOf(weights[i], whole);
        covered = Add(covered, weights[i]);
        // Three weights of 1 out of 3 give 33.3333, 33.3333 and 33.3334. Two weights of 1 out of 3
        // cover only part of the whole, so both stay at 33.3333 and nothing is topped up.
        if (i + 1 == accounts.size() && covered == whole) percent = Subtract(Whole(), given);
        given = Add(given, percent);
        accounts[i]->SetPercent(percent);
    }
}

}  // namespace

// Rebuilds the list from the shares: an account already holding the id is
// kept (its fiscal year and name stay unless a manager gives them); the
// first default account is reused; the others are added.
class TPOAccountBuilder {
public:
    static void Build(TXarAcqzPOAccountList& list, const std::vector<TShare>& shares, const TDecimalAmount& whole,
                      TConnection* connection, IAcqzAccountFiscalYearManager* manager)
    {
        // Adding an account can raise (no valid account): the list then stays.
        std::unique_ptr<TXarAcqzPOAccountList> backup = TXarAcqzPOAccountList::CreateCopy(&list);
        try {
            Rebuild(list, shares, whole, connection, manager);
        } catch (...) {
            // Rebuild has already moved accounts out of the list by the time it can raise, so the
            // copy is put back. These are new objects: pointers to accounts taken before the call
            // are no longer valid.
            list.items_ = std::move(backup->items_);
            throw;
        }
    }

private:
    static void Rebuild(TXarAcqzPOAccountList& list, const std::vector<TShare>& shares, const TDecimalAmount& whole,
                        TConnection* connection, IAcqzAccountFiscalYearManager* manager)
    {
        // Accounts that no share picks up are destroyed with this vector, so an id without entries
        // drops out of the list.
        std::vector<std::unique_ptr<TXarAcqzPOAccount>> old = std::move(list.items_);
        list.items_.clear();
        std::vector<TXarAcqzPOAccount*> built;
        std::vector<TDecimalAmount> weights;
        for (const TShare& share : shares) {
            // A slot whose account was moved out is null and is skipped, so no account is used
            // twice. A default account therefore serves only one new id; the next new id takes
            // another default or is added.
            auto kept = std::find_if(old.begin(), old.end(),
                                     [&](const auto& a) { return a && a->GetAccountId() == share.AccountId; });
            if (kept == old.end())
                kept = std::find_if(old.begin(), old.end(), [](const auto& a) { return a && a->GetAccountId() == -1; });
            TXarAcqzPOAccount* account = nullptr;
            if (kept != old.end()) {
                list.items_.push_back(std::move(*kept));
                account = list.items_.back().get();
            } else {
                account = &list.Add(connection);
            }
            account->SetAccountId(share.AccountId);
            if (manager && connection) {
                // The year comes first because the account is looked up within it. Without a
                // manager or a connection, year and name stay as they are; an account that isn't
                // found gets an empty name.
                const int32_t year = manager->GetFiscalYearOfAccount(share.AccountId, connection);
                account->SetFiscalYearId(year);
                const IAccountPtr found = manager->FindAccount(year, share.AccountId, connection);
                account->SetAccountName(found ? found->GetName() : std::string());
            }
            SetAmount(*account, share.Amount, share.CurrencyCode);
            built.push_back(account);
            weights.push_back(share.Weight);
        }
        // With a whole of zero there is nothing to divide by, and the accounts keep the percents
        // they have.
        if (whole.Digits > 0) SetPercents(built, weights, whole);
    }
};

void TPOAccountDistributor::DistributeByLocations(TXarAcqzPOAccountList& accounts,
                                                  const TXarAcqzMultipleLocationList* locations, int32_t quantity,
                                                  const TDecimalAmount& total)
{
    // The quantity is the divisor below; with none, the accounts stay unchanged.
    if (quantity <= 0) return;
    const bool byCopies = locations && TQelDatabaseFlag::IsSet();
    std::vector<TXarAcqzPOAccount*> shared;
    std::vector<TDecimalAmount> weights;
    for (int i = 0; i < accounts.Count(); ++i) {
        TXarAcqzPOAccount& account = accounts.GetAccount(i);
        if (byCopies) {
            // With a total of 100 and a quantity of 4, an account with 3 copies gets 75 and 75
            // percent; one without copies gets zero.
            const int32_t copies = locations->SumCopiesForAccount(account.GetAccountId());
            shared.push_back(&account);
            weights.push_back({copies, 0});
            SetAmount(account, MulDiv(total, copies, quantity), "");
        } else {
            // Here the percents are the input and stay as they are: 25 percent of 100 sets 25.
            SetAmount(account, MulDiv(Multiply(total, account.GetPercent()), 1, 100), "");
        }
    }
    if (byCopies) SetPercents(shared, weights, {quantity, 0});
}

void TPOAccountDistributor::DistributeByVolumeParts(TXarAcqzPOAccountList& accounts,
                                                    const TXarAcqzVolumePartList& parts, bool createAccounts,
                                                    TConnection* connection,
                                                    IAcqzAccountFiscalYearManager* accountManager,
                                                    const TDecimalAmount& discount, const TDecimalAmount& surcharge)
{
    int64_t active = 0;
    TDecimalAmount sum;
    for (int i = 0; i < parts.Count(); ++i) {
        const TXarAcqzVolumeRecord& part = parts.GetVolumePart(i);
        active += int64_t(part.Quantity) - part.CancelledQuantity;
        sum = Add(sum, Multiply(part.GetUnitPrice().GetValue(), part.Quantity));
    }

    if (!createAccounts) {
        if (active <= 0) return;
        // In this mode discount and surcharge are amounts for the whole line and are applied once.
        // The mode that creates accounts takes them per copy.
        const TDecimalAmount net = Add(Subtract(sum, discount), surcharge);
        std::vector<TXarAcqzPOAccount*> shared;
        std::vector<TDecimalAmount> weights;
        for (int i = 0; i < accounts.Count(); ++i) {
            TXarAcqzPOAccount& account = accounts.GetAccount(i);
            int64_t quantity = 0;
            for (int p = 0; p < parts.Count(); ++p) {
                const TXarAcqzVolumeRecord& part = parts.GetVolumePart(p);
                if (part.AccountId == account.GetAccountId()) quantity += int64_t(part.Quantity) - part.CancelledQuantity;
            }
            shared.push_back(&account);
            weights.push_back({quantity, 0});
            // With a net of 60 and 3 active copies, an account with 2 of them gets 40.
            SetAmount(account, MulDiv(net, quantity, active), "");
        }
        SetPercents(shared, weights, {active, 0});
        return;
    }

    std::vector<TShare> shares;
    for (int i = 0; i < parts.Count(); ++i) {
        const TXarAcqzVolumeRecord& part = parts.GetVolumePart(i);
        if (part.AccountId == -1) continue;
        const TDecimalAmount price = Multiply(part.GetUnitPrice().GetValue(), part.Quantity);
        // Price 10, quantity 3, surcharge 1 and discount 2 give 30 + 3 - 6 = 27. The weight is the
        // 30 before discount and surcharge, so the percents follow the plain price.
        const TDecimalAmount amount =
            Subtract(Add(price, Multiply(surcharge, part.Quantity)), Multiply(discount, part.Quantity));
        AddShare(shares, part.AccountId, price, amount, part.GetUnitPrice().GetCurrencyCode(), false);
    }
    if (shares.empty()) return;
    // The sum also includes parts without an account. Their share goes to nobody, and the percents
    // then stay below 100 in total.
    TPOAccountBuilder::Build(accounts, shares, sum.Digits > 0 ? sum : TDecimalAmount{}, connection, accountManager);
}

void TPOAccountDistributor::DistributeLineByLocations(TXarAcqzPOAccountList& accounts,
                                                      const TXarAcqzMultipleLocationList& locations,
                                                      const TDecimalAmount& unitPrice, TConnection* connection,
                                                      int32_t total)
{
    std::vector<TShare> shares;
    for (int i = 0; i < locations.Count(); ++i) {
        const TXarAcqzMultipleLocationRecord& entry = locations.GetLocation(i);
        if (entry.AccountId == -1) continue;
        // An account named again moves to the end, so the account of the last entry that has one
        // takes the percent remainder.
        AddShare(shares, entry.AccountId, {entry.Copies, 0}, Multiply(unitPrice, entry.Copies), "", true);
    }
    // Without any account in the locations, or without a total to divide by, the existing accounts
    // are left alone.
    if (shares.empty() || total <= 0) return;
    // Kept in a local so that the manager outlives the plain pointer handed to the builder.
    const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
    TPOAccountBuilder::Build(accounts, shares, {total, 0}, connection, manager.get());
}

void TPOAccountDistributor::DistributeByLocationList(TXarAcqzPOAccountList& accounts,
                                                     const TXarAcqzMultipleLocationList& locations,
                                                     const TDecimalAmount& discountPerCopy,
                                                     const TDecimalAmount& surchargePerCopy,
                                                     const TDecimalAmount& unitPrice,
                                                     IAcqzAccountFiscalYearManager* accountManager,
                                                     int32_t totalCopies, TConnection* connection)
{
    // Discount and surcharge are per copy here: unit price 10, surcharge 1 and discount 2 make 9,
    // so 3 copies bring 27.
    const TDecimalAmount perCopy = Subtract(Add(unitPrice, surchargePerCopy), discountPerCopy);
    std::vector<TShare> shares;
    for (int i = 0; i < locations.Count(); ++i) {
        const TXarAcqzMultipleLocationRecord& entry = locations.GetLocation(i);
        if (entry.AccountId == -1) continue;
        // Unlike DistributeLineByLocations, an account keeps the place of its first entry.
        AddShare(shares, entry.AccountId, {entry.Copies, 0}, Multiply(perCopy, entry.Copies), "", false);
    }
    if (shares.empty() || totalCopies <= 0) return;
    TPOAccountBuilder::Build(accounts, shares, {totalCopies, 0}, connection, accountManager);
}

}  // namespace halvex
