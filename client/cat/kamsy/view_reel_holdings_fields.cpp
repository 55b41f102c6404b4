/*
 * Gives a new viewing-copy model one clock reading for its dates.
 */
#include "client/cat/kamsy/view_reel_holdings_fields.h"

namespace halvex {

TViewReelHoldingsFields::TViewReelHoldingsFields()
{
    const TDateTime now = Now();
    ReinspectionDate_ = DateExamined_ = ReviewDate_ = now;
}

}  // namespace halvex
