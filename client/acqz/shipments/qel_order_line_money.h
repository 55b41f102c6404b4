#pragma once
// The amounts of a customer order line: the per-unit discount and
// surcharge against their line totals, the vendor's discount as the unit
// price changes, and the fund accounts a line's participant entries make
// (percent of the copies, amount of the unit cost, repeated accounts
// merged, the last entry taking what rounding leaves so the percents sum to
// exactly 100), with the cancelled part split off.
//
// Everything is exact: amounts, percents and shares are rounded half to
// even at the currency's decimals.

#include <cstdint>
#include <string>
#include <vector>

#include "utilities/int_unit.h"

namespace halvex::qel_line_money {

TDecimalAmount Round(const TDecimalAmount& value, int32_t decimals);
TDecimalAmount Plus(const TDecimalAmount& a, const TDecimalAmount& b);
TDecimalAmount Minus(const TDecimalAmount& a, const TDecimalAmount& b);
TDecimalAmount Times(const TDecimalAmount& a, int64_t factor);
// a * percent / 100, rounded.
TDecimalAmount PercentOfAmount(const TDecimalAmount& a, const TDecimalAmount& percent, int32_t decimals);

// The vendor's discount per unit after the unit price went from
// previousPrice to price. An edit that differs from the vendor's share of
// the previous price keeps the user's adjustment on top of the new share.
// The window runs it once per change of the price (then the previous price
// is the new one), so a second run adds nothing.
TDecimalAmount VendorDiscount(const TDecimalAmount& edit, const TDecimalAmount& vendorPercent,
                              const TDecimalAmount& previousPrice, const TDecimalAmount& price, int32_t decimals);
// The line total of a per-unit discount or surcharge: per copy, and for a
// serial with expected issues also per issue.
TDecimalAmount ChargeTotal(const TDecimalAmount& perUnit, int64_t copies, int64_t expectedIssues, bool serial);
// The per-unit value of a line total; the total itself without copies.
TDecimalAmount PerUnit(const TDecimalAmount& total, int64_t copies, int64_t expectedIssues, bool serial,
                       int32_t decimals);
// The discount is more than the copies cost.
bool DiscountTooLarge(const TDecimalAmount& discountTotal, int64_t copies, const TDecimalAmount& price);
// What one copy costs: price + per-unit surcharge - per-unit discount.
TDecimalAmount UnitCost(const TDecimalAmount& price, const TDecimalAmount& surcharge, const TDecimalAmount& discount);

// One participant entry as the accounts see it.
struct TPlace {
    int32_t Account = -1;
    int32_t Copies = 0;
    int32_t Received = 0;
    int32_t Cancelled = 0;
};

// One account of the line.
struct TShare {
    int32_t Account = -1;
    TDecimalAmount Percent;
    TDecimalAmount Amount;
};

// Pairs of one account add up into the first; a single account is 100.
void MergeRepeated(std::vector<TShare>& shares);
// The last account takes what the percents miss of exactly 100.
void Normalize(std::vector<TShare>& shares);
// The accounts of the entries that name one: copies over the line's copies
// (0 without copies) and copies times the unit cost; merged and normalized.
std::vector<TShare> SharesOfPlaces(const std::vector<TPlace>& places, int64_t lineCopies,
                                   const TDecimalAmount& unitCost, int32_t decimals);

// A cancel quantity the entry can give: what it has not received, any
// number for a serial.
bool CancelAllowed(const TPlace& place, int32_t cancel, bool serial);
// Entries without a cancel quantity cancel what they have not received;
// the total cancelled.
int32_t ProposeCancel(std::vector<TPlace>& places);

struct TCancelSplit {
    std::vector<TShare> Remaining;
    std::vector<TShare> Cancelled;
};
// The accounts of the copies that stay and of those cancelled.
TCancelSplit SplitCancel(const std::vector<TPlace>& places, int64_t lineCopies, const TDecimalAmount& unitCost,
                         bool serial, int32_t decimals);

// --- volume parts ---

// One volume part as the totals and accounts see it.
struct TVolume {
    int32_t Account = -1;
    int32_t Quantity = -1;  // -1: not filled yet
    TDecimalAmount Price;
    int32_t Received = 0;
    int32_t Cancelled = 0;
};

// The most volumes one range may add; a longer range is refused.
constexpr int64_t kMostVolumesInRange = 9999;
// The volumes from..to (none when to is below from), or -1 when the range
// is longer than kMostVolumesInRange.
int64_t VolumesInRange(int64_t from, int64_t to);
// The price of each volume of a range: a set price is shared by the range's
// volumes (quantity x price / (volumes x quantity)).
TDecimalAmount VolumePrice(const TDecimalAmount& price, bool setPrice, int64_t volumes, int64_t quantity,
                           int32_t decimals);

struct TVolumeTotals {
    TDecimalAmount Subtotal;
    int64_t Copies = 0;
};
// What the parts cost and how many copies they make; cancelled copies are
// left out unless the line is already applied. A single unfilled part
// makes no copies.
TVolumeTotals VolumeTotals(const std::vector<TVolume>& parts, bool applied, int32_t decimals);
// The per-unit discount after the volumes changed from previous to now:
// the vendor's share of the new subtotal per copy; an edit that differs
// from the vendor's share of the previous subtotal keeps the user's
// adjustment on top of the new share. Without a vendor discount the edit
// stays.
TDecimalAmount VolumeDiscount(const TDecimalAmount& edit, const TDecimalAmount& vendorPercent,
                              const TVolumeTotals& previous, const TVolumeTotals& now, int32_t decimals);
// The accounts of the parts that name one: percent of the parts' cost,
// amount quantity x (price + surcharge - discount); merged and normalized.
std::vector<TShare> SharesOfVolumes(const std::vector<TVolume>& parts, const TDecimalAmount& surcharge,
                                    const TDecimalAmount& discount, int32_t decimals);
// The accounts of the copies that stay and of those cancelled, part by
// part; amounts are quantity x (price + surcharge - discount).
TCancelSplit SplitVolumeCancel(const std::vector<TVolume>& parts, int64_t lineCopies, const TDecimalAmount& surcharge,
                               const TDecimalAmount& discount, int32_t decimals);

// A participant entry or volume part as stored: the server's reference id,
// where it goes and how, and the id of its stored entry.
struct TStoredEntry {
    int32_t ReferenceId = -1;
    int32_t LocationId = -1;
    int32_t Treatment = -1;
    int32_t ShipMethodId = -1;
    std::string Volume;
    int32_t RecordId = -1;
};
// A row that would be stored as a second entry of one already saved: the
// same reference, place, treatment, shipping (and volume) as a loaded entry
// but another record id.
bool DuplicatesStored(const std::vector<TStoredEntry>& rows, const std::vector<TStoredEntry>& loaded);

}  // namespace halvex::qel_line_money
