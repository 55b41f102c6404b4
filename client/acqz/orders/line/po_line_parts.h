#pragma once
// The arithmetic of a line's volume parts and copies per location as the
// line window's "Volume/Part Distribution" and "Locations" pages edit them:
// volumes added From..To (a set price shared equally), their totals, the
// discount and surcharge that follow the volume total, what may be
// cancelled, and the location totals. Exact (TDecimalAmount).

#include <cstdint>
#include <optional>
#include <string>

#include "client/acqz/orders/line/po_line_money.h"
#include "utilities/int_unit.h"

namespace halvex {

class TXarAcqzMultipleLocationList;
class TXarAcqzVolumePartList;

namespace po_line_parts {

// The most volumes one Apply adds.
constexpr int64_t kMostVolumesAdded = 9999;

enum class TApplyCheck { acOk, acInvalidVolume, acInvalidQuantity };

struct TVolumeInput {
    std::string From, To, Quantity;
    TDecimalAmount Price;
    std::string Currency;
    bool SetPrice = false;
    // Given when the page's address and location lists are shown.
    std::optional<int32_t> ShipTo, Location;
};

// "Quantity:" a positive whole number, else nullopt.
std::optional<int32_t> PositiveQuantity(const std::string& text);
// Which check fails first: To, From (empty, no whole number, more than
// kMostVolumesAdded volumes), then the quantity.
TApplyCheck CheckVolumeInput(const TVolumeInput& input, bool adding);
// Adds the volumes From..To (none when To is below From); the single empty
// entry of an empty list is reused. Returns the check's result; nothing
// changes unless it is acOk.
TApplyCheck AddVolumes(TXarAcqzVolumePartList& list, const TVolumeInput& input);

struct TVolumeSums {
    TDecimalAmount Total;  // quantity x unit price over the entries
    int64_t Copies = 0;
};
// Nothing for no list or the single empty entry.
TVolumeSums SumVolumes(const TXarAcqzVolumePartList* list);
// Outstanding copies x unit price, and the sum of the cancel quantities.
TDecimalAmount CancelVolumeTotal(const TXarAcqzVolumePartList* list);
int32_t CancelQuantityOfVolumes(const TXarAcqzVolumePartList* list);

// The discount after the volume total moved from previous to current: a
// customer account's rule (rounded old value), else the vendor's order
// discount (its old value rounded too, so an unchanged discount is kept).
TDecimalAmount VolumeDiscount(bool customerRule, const po_line_money::TChargeRule& rule,
                              const TDecimalAmount& vendorPercent, const TDecimalAmount& previous,
                              const TDecimalAmount& current, const TDecimalAmount& shown, int32_t digits);
// The surcharge, only with a customer account's rule.
TDecimalAmount VolumeSurcharge(const po_line_money::TChargeRule& rule, const TDecimalAmount& previous,
                               const TDecimalAmount& current, const TDecimalAmount& shown, int32_t digits);

// A cancel quantity that is no negative number and fits what is still
// outstanding (any for serial orders).
bool CancelQuantityFits(int64_t ordered, int64_t received, int64_t cancel, bool serial);

struct TLocationSums {
    int64_t Ordered = 0, Received = 0, Cancelled = 0;
};
TLocationSums SumLocations(const TXarAcqzMultipleLocationList* list);

}  // namespace po_line_parts
}  // namespace halvex
