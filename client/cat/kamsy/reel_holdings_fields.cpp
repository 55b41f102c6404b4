/*
 * Makes laboratory entries and gives each new model its own laboratory list and a single clock
 * reading, so that its three dates start out equal.
 */
#include "client/cat/kamsy/reel_holdings_fields.h"

namespace halvex {

ILabsUsedFormatPtr TLabsUsedFactory::Create(const std::string& name) { return std::make_shared<TLabsUsedFormat>(name); }

TReelHoldingsFields::TReelHoldingsFields() : LabsUsed_(TStdTypedListFactory::CreateList<ILabsUsedFormat>())
{
    const TDateTime now = Now();
    ReinspectionDate_ = DateExamined_ = ReviewDate_ = now;
}

void TReelHoldingsFields::AddLabUsed(const std::string& name) { LabsUsed_->Append(TLabsUsedFactory::Create(name)); }

}  // namespace halvex
