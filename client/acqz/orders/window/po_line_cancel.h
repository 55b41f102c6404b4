#pragma once
// Cancelling the outstanding copies of an order's lines in memory, before
// the order window sends the cancel: a line that received nothing takes
// the cancel status; a line that received part of its copies is split, the
// received part staying on the line and a new line with the cancel status
// taking the rest with its share of the fee and the discount.
//
// Shares of the fee and the discount: the line that stays gets its copies
// times the amount per copy, rounded to the currency; the new line gets
// what is left of the original amount, so a split never loses or adds a
// cent (10.00 over 3 copies: 3.33 + 6.67).

#include <cstdint>

#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class TXarAcqzPODetail;
class TXarRecAcqzPO;

namespace po_cancel {

struct TCancelSetting {
    int32_t OrderType = 0;
    int32_t OrderId = -1;
    int32_t CancelStatusId = -1;  // the first status of type 6
    bool CustomerDatabase = false;
    bool MultipleLocations = false;
    int32_t Digits = 2;  // of the order's currency
};

// The fee and discount of the line being split and the copies they are
// shared over.
struct TCharges {
    TDecimalAmount Fee;
    TDecimalAmount Discount;
    int64_t Divisor = 0;
};
TCharges ChargesOf(const TXarAcqzPODetail& line, int64_t divisor);

// Location entries (serial lines only when nothing was received) or volume
// parts without a cancel quantity get their outstanding copies as one.
void MarkOutstandingLocations(TXarAcqzPODetail& line, int32_t orderType);
void MarkOutstandingVolumes(TXarAcqzPODetail& line);

// Splits the line at index: a copy of it with the cancel status is
// appended and takes the cancelled copies (the quantity for a plain line;
// the entries' cancel quantities with several locations or volume parts).
// Returns the new line's index.
int SplitLine(TXarRecAcqzPO& order, int index, int32_t quantity, TDateTime date, const TCharges& charges,
              bool partialCancel, const TCancelSetting& setting);

// The line made by an earlier cancel of the line at index and not yet
// saved (its split reference starts with the line's number, it is new, for
// serial orders with the same cancel date); -1 when there is none.
int FindCancelledPart(const TXarRecAcqzPO& order, int index, TDateTime date);

// "Cancel All": every ordered line with outstanding copies is cancelled or
// split; an order without lines takes the cancel status. The date is the
// cancel date of customer serial lines. False when nothing was cancelled.
bool CancelAll(TXarRecAcqzPO& order, const TCancelSetting& setting, TDateTime serialDate);

// The order window's callback after the line window closed in the cancel
// mode with the copies the user cancelled.
struct TLineCancel {
    int Index = -1;              // the line the window edited
    int32_t Quantity = 0;        // cancelled copies
    TDateTime Date = 0;
    int32_t OpenedQuantity = 0;  // the line's quantity when the window opened
    bool PartialCancelMode = false;
};
// Cancels or splits the line; returns whether some lines remain active.
bool CancelFromLineWindow(TXarRecAcqzPO& order, const TLineCancel& cancel, const TCancelSetting& setting);

}  // namespace po_cancel
}  // namespace halvex
