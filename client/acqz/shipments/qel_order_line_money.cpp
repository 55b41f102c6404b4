#include "client/acqz/shipments/qel_order_line_money.h"

#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/orders/po_decimal.h"

namespace halvex::qel_line_money {

TDecimalAmount Round(const TDecimalAmount& value, int32_t decimals)
{
    return invoice_money::ShareAt(value, 1, 1, decimals).Normalized();
}

TDecimalAmount Plus(const TDecimalAmount& a, const TDecimalAmount& b) { return po_decimal::Add(a, b); }
TDecimalAmount Minus(const TDecimalAmount& a, const TDecimalAmount& b) { return po_decimal::Subtract(a, b); }
TDecimalAmount Times(const TDecimalAmount& a, int64_t factor) { return po_decimal::Multiply(a, factor); }

TDecimalAmount PercentOfAmount(const TDecimalAmount& a, const TDecimalAmount& percent, int32_t decimals)
{
    return invoice_money::ShareAt(po_decimal::Multiply(a, percent), 1, 100, decimals).Normalized();
}

TDecimalAmount VendorDiscount(const TDecimalAmount& edit, const TDecimalAmount& vendorPercent,
                              const TDecimalAmount& previousPrice, const TDecimalAmount& price, int32_t decimals)
{
    const TDecimalAmount previous = PercentOfAmount(previousPrice, vendorPercent, decimals);
    const TDecimalAmount share = PercentOfAmount(price, vendorPercent, decimals);
    if (edit == previous) return share;
    return Round(Plus(Minus(edit, previous), share), decimals);
}

TDecimalAmount ChargeTotal(const TDecimalAmount& perUnit, int64_t copies, int64_t expectedIssues, bool serial)
{
    const int64_t units = serial && expectedIssues > 0 ? copies * expectedIssues : copies;
    return Times(perUnit, units);
}

TDecimalAmount PerUnit(const TDecimalAmount& total, int64_t copies, int64_t expectedIssues, bool serial,
                       int32_t decimals)
{
    const int64_t units = serial && expectedIssues > 0 && copies != 0 ? copies * expectedIssues : copies;
    if (units <= 0) return total;
    return invoice_money::ShareAt(total, 1, units, decimals).Normalized();
}

bool DiscountTooLarge(const TDecimalAmount& discountTotal, int64_t copies, const TDecimalAmount& price)
{
    return Times(price, copies) < discountTotal;
}

TDecimalAmount UnitCost(const TDecimalAmount& price, const TDecimalAmount& surcharge, const TDecimalAmount& discount)
{
    return Minus(Plus(price, surcharge), discount);
}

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
            shares.erase(shares.begin() + static_cast<std::ptrdiff_t>(j));
        }
    if (shares.size() == 1) shares.front().Percent = po_decimal::Whole();
    Normalize(shares);
}

void Normalize(std::vector<TShare>& shares)
{
    if (shares.empty()) return;
    TDecimalAmount sum;
    for (const TShare& share : shares) sum = Plus(sum, share.Percent);
    if (sum == po_decimal::Whole()) return;
    shares.back().Percent = Plus(shares.back().Percent, Minus(po_decimal::Whole(), sum));
}

namespace {

// copies over the whole, in percent at the decimals; 0 without a whole.
TDecimalAmount PercentPart(int64_t copies, int64_t whole, int32_t decimals)
{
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
    for (const TPlace& place : places)
        if (place.Account != -1) shares.push_back(ShareOf(place.Account, place.Copies, lineCopies, unitCost, decimals));
    // Without copies there is nothing to share: the percents stay 0.
    if (lineCopies <= 0) {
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
        if (place.Cancelled == 0 && place.Copies > 0) place.Cancelled = place.Copies - place.Received;
        total += place.Cancelled;
    }
    return total;
}

TCancelSplit SplitCancel(const std::vector<TPlace>& places, int64_t lineCopies, const TDecimalAmount& unitCost,
                         bool serial, int32_t decimals)
{
    int64_t cancelledTotal = 0;
    for (const TPlace& place : places) cancelledTotal += place.Cancelled;
    TCancelSplit split;
    for (const TPlace& place : places) {
        if (place.Account == -1) continue;
        if (place.Received > 0 || place.Copies != place.Cancelled || serial) {
            const int64_t rest = place.Copies - place.Cancelled;
            TShare kept = ShareOf(place.Account, rest, 0, unitCost, decimals);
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

}  // namespace halvex::qel_line_money
