/*
 * Works out order line money with free functions that keep no state between calls, on top of the
 * decimal arithmetic of po_decimal and the rounding division of invoice_money. Participant entries
 * and volume parts are turned into account shares, which pass through MergeRepeated and then
 * Normalize, so repeated accounts are joined before the last one absorbs the gap to 100. The
 * cancel splits read the Cancelled quantities already on the entries, so ProposeCancel has to run
 * first where blanks should be filled. MergeRepeated, Normalize and ProposeCancel change the
 * caller's vector in place.
 */
#include "client/acqz/shipments/qel_order_line_money.h"

#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/orders/po_decimal.h"

#include <algorithm>

namespace halvex::qel_line_money {

// Amounts are compared at this scale when one is divided by another.
constexpr int32_t CurrencyScaleOfVolumes = 6;

// A share of 1/1 leaves the value as it is, so only the rounding of ShareAt takes effect.
TDecimalAmount Round(const TDecimalAmount& value, int32_t decimals)
{
    return invoice_money::ShareAt(value, 1, 1, decimals).Normalized();
}

TDecimalAmount Plus(const TDecimalAmount& a, const TDecimalAmount& b) { return po_decimal::Add(a, b); }
TDecimalAmount Minus(const TDecimalAmount& a, const TDecimalAmount& b) { return po_decimal::Subtract(a, b); }
TDecimalAmount Times(const TDecimalAmount& a, int64_t factor) { return po_decimal::Multiply(a, factor); }

TDecimalAmount PercentOfAmount(const TDecimalAmount& a, const TDecimalAmount& percent, int32_t decimals)
{
    // Multiplying first and dividing by 100 last means a single rounding: 15 percent of 19.99 is
    // 299.85 / 100 = 2.9985, or 3.00 at two decimals.
    return invoice_money::ShareAt(po_decimal::Multiply(a, percent), 1, 100, decimals).Normalized();
}

TDecimalAmount VendorDiscount(const TDecimalAmount& edit, const TDecimalAmount& vendorPercent,
                              const TDecimalAmount& previousPrice, const TDecimalAmount& price, int32_t decimals)
{
    const TDecimalAmount previous = PercentOfAmount(previousPrice, vendorPercent, decimals);
    const TDecimalAmount share = PercentOfAmount(price, vendorPercent, decimals);
    // An untouched discount follows the vendor's share directly. Otherwise the difference is
    // carried over: at 10 percent, with the price going from 20 to 30, an edit of 2.50 is 0.50
    // above the old share of 2.00 and becomes 3.50.
    if (edit == previous) return share;
    return Round(Plus(Minus(edit, previous), share), decimals);
}

TDecimalAmount ChargeTotal(const TDecimalAmount& perUnit, int64_t copies, int64_t expectedIssues, bool serial)
{
    // A serial without expected issues is charged per copy, as its total would otherwise be 0.
    // With 3 copies and 12 issues, 0.50 per unit makes 18.
    const int64_t units = serial && expectedIssues > 0 ? copies * expectedIssues : copies;
    return Times(perUnit, units);
}

TDecimalAmount PerUnit(const TDecimalAmount& total, int64_t copies, int64_t expectedIssues, bool serial,
                       int32_t decimals)
{
    const int64_t units = serial && expectedIssues > 0 && copies != 0 ? copies * expectedIssues : copies;
    // Guards the division below. The divisor mirrors ChargeTotal, but the quotient is rounded, so
    // going from total to unit and back can differ by the rounding.
    if (units <= 0) return total;
    return invoice_money::ShareAt(total, 1, units, decimals).Normalized();
}

bool DiscountTooLarge(const TDecimalAmount& discountTotal, int64_t copies, const TDecimalAmount& price)
{
    // The comparison is strict: a discount equal to the cost of the copies passes, and with 0
    // copies any discount above 0 is too large.
    return Times(price, copies) < discountTotal;
}

TDecimalAmount UnitCost(const TDecimalAmount& price, const TDecimalAmount& surcharge, const TDecimalAmount& discount)
{
    return Minus(Plus(price, surcharge), discount);
}

// The first occurrence of an account keeps its position, which decides who is last when Normalize
// runs. At 33.33 each, accounts 5, 7, 5 become 5 with 66.66 and 7 with 33.34.
void MergeRepeated(std::vector<TShare>& shares)
{
    for (size_t i = 0; i < shares.size(); ++i)
        for (size_t j = i + 1; j < shares.size();) {
            if (shares[j].Account != shares[i].Account) {
                ++j;
                continue;
            }
            shares[i].Percent = Plus(shares[i].Percent, shares[j].Percent);
            shares[i].Amount = Plus(shares[i].Amount, shares[j].Amount);
            // j stays where it is, because the erase moves the next share into this slot.
            shares.erase(shares.begin() + static_cast<std::ptrdiff_t>(j));
        }
    // This holds even if the percent was 0, so callers that need to keep 0 must not come through
    // here.
    if (shares.size() == 1) shares.front().Percent = po_decimal::Whole();
    Normalize(shares);
}

void Normalize(std::vector<TShare>& shares)
{
    if (shares.empty()) return;
    TDecimalAmount sum;
    for (const TShare& share : shares) sum = Plus(sum, share.Percent);
    if (sum == po_decimal::Whole()) return;
    // Only the percent moves, the amounts stay as computed. The gap may be larger than rounding:
    // entries without an account count in the whole but get no share, so 30 and 30 end as 30 and
    // 70.
    shares.back().Percent = Plus(shares.back().Percent, Minus(po_decimal::Whole(), sum));
}

namespace {

// copies over the whole, in percent at the decimals; 0 without a whole.
TDecimalAmount PercentPart(int64_t copies, int64_t whole, int32_t decimals)
{
    // Also lets callers pass a whole of 0 on purpose to get a share with its amount but no
    // percent.
    if (whole <= 0) return {};
    return invoice_money::ShareAt(po_decimal::Whole(), copies, whole, decimals).Normalized();
}

TShare ShareOf(int32_t account, int64_t copies, int64_t whole, const TDecimalAmount& unitCost, int32_t decimals)
{
    return {account, PercentPart(copies, whole, decimals), Round(Times(unitCost, copies), decimals)};
}

}  // namespace

std::vector<TShare> SharesOfPlaces(const std::vector<TPlace>& places, int64_t lineCopies,
                                   const TDecimalAmount& unitCost, int32_t decimals)
{
    std::vector<TShare> shares;
    // Entries with account -1 get no share, though their copies are still part of lineCopies.
    for (const TPlace& place : places)
        if (place.Account != -1) shares.push_back(ShareOf(place.Account, place.Copies, lineCopies, unitCost, decimals));
    // Without copies there is nothing to share: the percents stay 0.
    if (lineCopies <= 0) {
        // Merges by hand, since MergeRepeated would raise the percents to 100.
        for (size_t i = 0; i < shares.size(); ++i)
            for (size_t j = i + 1; j < shares.size();)
                if (shares[j].Account == shares[i].Account) {
                    shares[i].Amount = Plus(shares[i].Amount, shares[j].Amount);
                    shares.erase(shares.begin() + static_cast<std::ptrdiff_t>(j));
                } else {
                    ++j;
                }
        return shares;
    }
    MergeRepeated(shares);
    return shares;
}

bool CancelAllowed(const TPlace& place, int32_t cancel, bool serial)
{
    return serial || place.Copies - place.Received >= cancel;
}

int32_t ProposeCancel(std::vector<TPlace>& places)
{
    int32_t total = 0;
    for (TPlace& place : places) {
        // A quantity already entered is kept, so a second run gives the same total. With 5 copies
        // and 2 received, a blank becomes 3.
        if (place.Cancelled == 0 && place.Copies > 0) place.Cancelled = place.Copies - place.Received;
        total += place.Cancelled;
    }
    return total;
}

TCancelSplit SplitCancel(const std::vector<TPlace>& places, int64_t lineCopies, const TDecimalAmount& unitCost,
                         bool serial, int32_t decimals)
{
    int64_t cancelledTotal = 0;
    // Counts entries without an account too, so the percents relate to the whole line.
    for (const TPlace& place : places) cancelledTotal += place.Cancelled;
    TCancelSplit split;
    for (const TPlace& place : places) {
        if (place.Account == -1) continue;
        // An entry goes only to the cancelled side when it is cancelled in full, has received
        // nothing and is no serial. Any other stays in Remaining, even with 0 copies left. For a
        // line of 10, A with 2 of 6 cancelled and B with 4 of 4 leave A at 100 remaining, and A at
        // 33.33 and B at 66.67 cancelled.
        if (place.Received > 0 || place.Copies != place.Cancelled || serial) {
            const int64_t rest = place.Copies - place.Cancelled;
            TShare kept = ShareOf(place.Account, rest, 0, unitCost, decimals);
            // The whole is the copies that stay, known only after the first loop. If none stay the
            // percent is 0 until MergeRepeated tops up the last account.
            if (cancelledTotal < lineCopies) kept.Percent = PercentPart(rest, lineCopies - cancelledTotal, decimals);
            split.Remaining.push_back(kept);
            if (place.Cancelled != 0)
                split.Cancelled.push_back(ShareOf(place.Account, place.Cancelled, cancelledTotal, unitCost, decimals));
        } else {
            split.Cancelled.push_back(ShareOf(place.Account, place.Copies, cancelledTotal, unitCost, decimals));
        }
    }
    MergeRepeated(split.Remaining);
    MergeRepeated(split.Cancelled);
    return split;
}

int64_t VolumesInRange(int64_t from, int64_t to)
{
    if (to < from) return 0;
    // to - from is one less than the count, hence >=: 1 to 9999 gives 9999, while 1 to 10000 gives
    // -1.
    if (to - from >= kMostVolumesInRange) return -1;
    return to - from + 1;
}

TDecimalAmount VolumePrice(const TDecimalAmount& price, bool setPrice, int64_t volumes, int64_t quantity,
                           int32_t decimals)
{
    if (!setPrice || volumes <= 0 || quantity <= 0) return price;
    // The quantity cancels out, so a set price of 100 over 3 volumes is 33.33 each at two
    // decimals, whatever the quantity.
    return invoice_money::ShareAt(price, quantity, volumes * quantity, decimals).Normalized();
}

TVolumeTotals VolumeTotals(const std::vector<TVolume>& parts, bool applied, int32_t decimals)
{
    TVolumeTotals totals;
    if (parts.empty() || (parts.size() == 1 && parts.front().Quantity == -1)) return totals;
    for (const TVolume& part : parts) {
        const int64_t copies = part.Quantity - (applied ? 0 : part.Cancelled);
        // Rounded after each part, so the subtotal stays at the currency's decimals as it grows.
        totals.Subtotal = Round(Plus(totals.Subtotal, Times(part.Price, copies)), decimals);
        totals.Copies += copies;
    }
    return totals;
}

namespace {

TDecimalAmount VolumeVendorShareOf(const TDecimalAmount& vendorPercent, const TVolumeTotals& totals, int32_t decimals)
{
    if (totals.Copies == 0) return {};
    // Rounded twice, first the discount on the subtotal, then its part per copy: 10 percent of 100
    // is 10, over 4 copies 2.50.
    const TDecimalAmount share = PercentOfAmount(totals.Subtotal, vendorPercent, decimals);
    return invoice_money::ShareAt(share, 1, totals.Copies, decimals).Normalized();
}

// The digits of an amount at a fixed scale, for exact quotients of amounts.
int64_t VolumeScaledDigits(const TDecimalAmount& value) { return value.Rescaled(CurrencyScaleOfVolumes).Digits; }

}  // namespace

TDecimalAmount VolumeDiscount(const TDecimalAmount& edit, const TDecimalAmount& vendorPercent,
                              const TVolumeTotals& previous, const TVolumeTotals& now, int32_t decimals)
{
    // Without a vendor percent the edit is returned unrounded.
    if (vendorPercent.Digits == 0) return edit;
    const TDecimalAmount before = VolumeVendorShareOf(vendorPercent, previous, decimals);
    const TDecimalAmount after = VolumeVendorShareOf(vendorPercent, now, decimals);
    // Same carry-over as in VendorDiscount, but on averages per copy: if the vendor's share goes
    // from 2.50 to 3.00, an edit of 2.75 becomes 3.25.
    if (edit == before) return after;
    return Round(Plus(Minus(edit, before), after), decimals);
}

std::vector<TShare> SharesOfVolumes(const std::vector<TVolume>& parts, const TDecimalAmount& surcharge,
                                    const TDecimalAmount& discount, int32_t decimals)
{
    int64_t whole = 0;
    // An unfilled part has quantity -1 and is raised to 0, or it would reduce the whole. Costs are
    // taken as digits at one common scale, so their ratio can be given to ShareAt as integers.
    for (const TVolume& part : parts) whole += VolumeScaledDigits(Times(part.Price, std::max(part.Quantity, 0)));
    std::vector<TShare> shares;
    const TDecimalAmount unitCharge = Minus(surcharge, discount);
    for (const TVolume& part : parts) {
        if (part.Account == -1) continue;
        const int32_t quantity = std::max(part.Quantity, 0);
        TShare share{part.Account, {}, Round(Times(Plus(part.Price, unitCharge), quantity), decimals)};
        // The percent weighs price times quantity without surcharge and discount, which enter only
        // the amount. Parts of 2 x 10 and 1 x 30 get 40 and 60. If all parts are free, the
        // percents stay 0.
        if (whole > 0)
            share.Percent = invoice_money::ShareAt(po_decimal::Whole(), VolumeScaledDigits(Times(part.Price, quantity)),
                                                   whole, decimals)
                                .Normalized();
        shares.push_back(share);
    }
    if (whole > 0) MergeRepeated(shares);
    return shares;
}

// Splits like SplitCancel, but each part is valued at its own price and there is no exception for
// serials. The percents go by copies, not by cost as in SharesOfVolumes.
TCancelSplit SplitVolumeCancel(const std::vector<TVolume>& parts, int64_t lineCopies, const TDecimalAmount& surcharge,
                               const TDecimalAmount& discount, int32_t decimals)
{
    int64_t cancelledTotal = 0;
    for (const TVolume& part : parts) cancelledTotal += part.Cancelled;
    const TDecimalAmount unitCharge = Minus(surcharge, discount);
    auto shareOf = [&](const TVolume& part, int64_t copies, int64_t whole) {
        TShare share{part.Account, PercentPart(copies, whole, decimals),
                     Round(Times(Plus(part.Price, unitCharge), copies), decimals)};
        return share;
    };
    TCancelSplit split;
    for (const TVolume& part : parts) {
        if (part.Account == -1) continue;
        if (part.Received > 0 || part.Quantity != part.Cancelled) {
            const int64_t rest = part.Quantity - part.Cancelled;
            TShare kept = shareOf(part, rest, 0);
            if (cancelledTotal < lineCopies) kept.Percent = PercentPart(rest, lineCopies - cancelledTotal, decimals);
            split.Remaining.push_back(kept);
            if (part.Cancelled != 0) split.Cancelled.push_back(shareOf(part, part.Cancelled, cancelledTotal));
        } else {
            split.Cancelled.push_back(shareOf(part, part.Quantity, cancelledTotal));
        }
    }
    MergeRepeated(split.Remaining);
    MergeRepeated(split.Cancelled);
    return split;
}

bool DuplicatesStored(const std::vector<TStoredEntry>& rows, const std::vector<TStoredEntry>& loaded)
{
    // Rows are compared with the loaded entries only, not with each other. An equal record id
    // means the row is that stored entry itself, so it is no duplicate.
    for (const TStoredEntry& row : rows)
        for (const TStoredEntry& stored : loaded)
            if (row.ReferenceId == stored.ReferenceId && row.LocationId == stored.LocationId &&
                row.Treatment == stored.Treatment && row.ShipMethodId == stored.ShipMethodId &&
                row.Volume == stored.Volume && row.RecordId != stored.RecordId)
                return true;
    return false;
}

}  // namespace halvex::qel_line_money
