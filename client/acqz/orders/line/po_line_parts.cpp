/*
 * Turns the input of the volume page into volume records, sums the volumes and locations of a
 * line, and moves its discount and surcharge along with the volumes' total. The functions keep no
 * state and work on lists that the caller owns; only adding volumes changes one. A list whose
 * single entry has quantity -1 stands for "no volumes": adding fills that entry, and the money
 * sums pass over it.
 */
#include "client/acqz/orders/line/po_line_parts.h"

#include <charconv>

#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"

namespace halvex::po_line_parts {

namespace pd = po_decimal;
namespace pm = po_line_money;

namespace {

// The entire text must be the number, so "3a", " 3" and "+3" give nullopt, as do an empty text and
// a value too large for 64 bits. A minus sign is accepted, so callers have to rule out negatives
// themselves.
std::optional<int64_t> PartsWholeNumber(const std::string& text)
{
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

bool IsEmptyEntry(const TXarAcqzVolumePartList& list)
{
    return list.Count() == 1 && list.GetVolumePart(0).Quantity == -1;
}

TDecimalAmount PercentOfAmount(const TDecimalAmount& amount, const TDecimalAmount& percent)
{
    return pd::MulDiv(pd::Multiply(amount, percent), 1, 100);
}

}  // namespace

std::optional<int32_t> PositiveQuantity(const std::string& text)
{
    const std::optional<int64_t> value = PartsWholeNumber(text);
    // The upper limit keeps the cast to 32 bits from changing the value.
    if (!value || *value <= 0 || *value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*value);
}

TApplyCheck CheckVolumeInput(const TVolumeInput& input, bool adding)
{
    if (input.To.empty() || input.From.empty()) return TApplyCheck::acInvalidVolume;
    // When an existing volume is changed, From and To merely have to be filled in and may be any
    // text, such as "3a". Numbers are needed just for adding, where the designations are counted
    // up from From.
    if (adding) {
        const std::optional<int64_t> from = PartsWholeNumber(input.From);
        const std::optional<int64_t> to = PartsWholeNumber(input.To);
        if (!from || !to || *from < 0 || *to < 0) return TApplyCheck::acInvalidVolume;
        if (*to - *from + 1 > kMostVolumesAdded) return TApplyCheck::acInvalidVolume;
    }
    if (!PositiveQuantity(input.Quantity)) return TApplyCheck::acInvalidQuantity;
    return TApplyCheck::acOk;
}

TApplyCheck AddVolumes(TXarAcqzVolumePartList& list, const TVolumeInput& input)
{
    // Checking before anything is written leaves the list untouched on failure, and guarantees
    // that the three texts below parse.
    const TApplyCheck check = CheckVolumeInput(input, true);
    if (check != TApplyCheck::acOk) return check;
    const int64_t from = *PartsWholeNumber(input.From);
    const int64_t to = *PartsWholeNumber(input.To);
    const int32_t quantity = *PositiveQuantity(input.Quantity);
    const int64_t count = to - from + 1;
    for (int64_t k = 0; k < count; ++k) {
        // Only the first turn can find the empty entry: it gets a positive quantity right away, so
        // later turns add.
        TXarAcqzVolumeRecord& entry = IsEmptyEntry(list) ? list.GetVolumePart(0) : list.Add();
        entry.Quantity = quantity;
        entry.VolumeDesignation = std::to_string(from + k);
        // Without a ship-to or a location, the entry keeps the value it already has.
        if (input.ShipTo) entry.ShipToId = *input.ShipTo;
        if (input.Location) entry.LocationId = *input.Location;
        // A set price is shared equally by all the volumes added.
        const TDecimalAmount price =
            input.SetPrice ? pd::MulDiv(pd::Multiply(input.Price, entry.Quantity), 1, count * quantity) : input.Price;
        // For volumes 3 to 5 with one copy each and a set price of 90, the price is 90 x 1 / (3 x
        // 1) = 30. Without a set price each volume gets the full price.
        entry.GetUnitPrice().SetValue(price);
        entry.GetUnitPrice().SetCurrencyCode(input.Currency);
    }
    return TApplyCheck::acOk;
}

TVolumeSums SumVolumes(const TXarAcqzVolumePartList* list)
{
    TVolumeSums sums;
    // The empty entry has to be left out, as its quantity of -1 would take one copy and one price
    // off the sums.
    if (!list || IsEmptyEntry(*list)) return sums;
    for (int i = 0; i < list->Count(); ++i) {
        const TXarAcqzVolumeRecord& entry = list->GetVolumePart(i);
        sums.Total = pd::Add(sums.Total, pd::Multiply(entry.GetUnitPrice().GetValue(), entry.Quantity));
        sums.Copies += entry.Quantity;
    }
    return sums;
}

TDecimalAmount CancelVolumeTotal(const TXarAcqzVolumePartList* list)
{
    TDecimalAmount total;
    if (!list || IsEmptyEntry(*list)) return total;
    for (int i = 0; i < list->Count(); ++i) {
        const TXarAcqzVolumeRecord& entry = list->GetVolumePart(i);
        // Counts what is still to come: with 5 ordered and 2 received, 3 times the unit price.
        total = pd::Add(total, pd::Multiply(entry.GetUnitPrice().GetValue(), entry.Quantity - entry.ReceivedQuantity));
    }
    return total;
}

int32_t CancelQuantityOfVolumes(const TXarAcqzVolumePartList* list)
{
    int32_t total = 0;
    // The list is tested in the loop condition, so null gives 0.
    for (int i = 0; list && i < list->Count(); ++i) total += list->GetVolumePart(i).CancelledQuantity;
    return total;
}

// Works like RecomputeCharge, but from percents alone: the rule's fixed amount plays no part. At
// 10 percent, a total going from 100 to 150 with 12 shown: the old discount was 10, so the user's
// 2 goes on top of 15 and gives 17.
TDecimalAmount VolumeDiscount(bool customerRule, const pm::TChargeRule& rule, const TDecimalAmount& vendorPercent,
                              const TDecimalAmount& previous, const TDecimalAmount& current, const TDecimalAmount& shown,
                              int32_t digits)
{
    const TDecimalAmount percent = customerRule ? rule.Percent : vendorPercent;
    // With no vendor percent there is nothing to compute from, and the shown discount is returned
    // as it is, not even rounded.
    if (!customerRule && vendorPercent == TDecimalAmount{}) return shown;
    const TDecimalAmount old = pm::RoundTo(PercentOfAmount(previous, percent), digits);
    const TDecimalAmount now = PercentOfAmount(current, percent);
    // Shown as the currency shows it, so the next Apply compares like with like.
    if (shown == old) return pm::RoundTo(now, digits);
    return pm::RoundTo(pd::Add(now, pd::Subtract(shown, old)), digits);
}

TDecimalAmount VolumeSurcharge(const pm::TChargeRule& rule, const TDecimalAmount& previous,
                               const TDecimalAmount& current, const TDecimalAmount& shown, int32_t digits)
{
    // A rule with just a fixed amount gets past this line; its percent of 0 makes the old and new
    // values 0, so the shown surcharge comes back rounded.
    if (!rule.Applies()) return shown;
    const TDecimalAmount old = pm::RoundTo(PercentOfAmount(previous, rule.Percent), digits);
    const TDecimalAmount now = PercentOfAmount(current, rule.Percent);
    if (shown == old) return pm::RoundTo(now, digits);
    return pm::RoundTo(pd::Add(pd::Subtract(shown, old), now), digits);
}

bool CancelQuantityFits(int64_t ordered, int64_t received, int64_t cancel, bool serial)
{
    if (cancel < 0) return false;
    // With 5 ordered and 2 received, up to 3 can be cancelled. A serial has no such upper limit,
    // but a negative number is refused for it too.
    return serial || ordered - received >= cancel;
}

// A null list gives three zeros. The counts are added up separately and not checked against each
// other.
TLocationSums SumLocations(const TXarAcqzMultipleLocationList* list)
{
    TLocationSums sums;
    for (int i = 0; list && i < list->Count(); ++i) {
        const TXarAcqzMultipleLocationRecord& entry = list->GetLocation(i);
        sums.Ordered += entry.Copies;
        sums.Received += entry.ReceivedCopies;
        sums.Cancelled += entry.CancelledCopies;
    }
    return sums;
}

}  // namespace halvex::po_line_parts
