/*
 * Turns a row's values into a read-only printout layout that holds only what its printout kind
 * carries. Create picks the function for the kind, that function asks PositionsOf for the kind's
 * positions, and Make copies those slots into a fresh array and wraps it in a TCircPrintoutConfig.
 * The getters then read fixed positions of that array, so a position left out of the kind's list
 * comes back as empty text, 0 or false. Positions 8 and 37 change meaning with the kind, and their
 * getters check the kind first. The position numbers in the type table, the lists and the getters
 * must stay in step.
 */
#include "client/circ/receipts/circ_printout_config.h"

#include <algorithm>

namespace halvex {

namespace {

// Both ends are included: Range(1, 6) gives the six positions 1 to 6. A last below first gives an
// empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> positions;
    for (int p = first; p <= last; ++p) positions.push_back(p);
    return positions;
}

// Appends the parts in the order given, without sorting or removing duplicates. A braced part such
// as {10, 14} is a list of the two positions 10 and 14, not ten copies of 14, because list
// initialization of a vector prefers its elements constructor.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Kept apart from PositionsOf because two kinds build on it: the in-transit requested slip uses it
// as it is, the satisfied request slip adds position 8. A change here therefore changes both.
std::vector<int> InTransitRequestedPositions()
{
    return Join({Range(1, 6), {9}, Range(15, 20), Range(27, 37), Range(38, 40), {51}});
}

// Filters by copying: what the caller filled in outside the listed positions never reaches the
// object. The kind travels separately, since position 0 is in none of the lists. Order and
// duplicates in positions do not matter, as a repeated position only copies the same slot again.
ICircPrintoutConfigPtr Make(std::int32_t kind, const TPrintoutValues& values, const std::vector<int>& positions)
{
    // The member defaults of TPrintoutValue make the untouched slots read as empty text, 0 and
    // false, which is what the getters answer for values the kind lacks.
    TPrintoutValues kept;
    // The array index is not range-checked, so a listed position must lie between 0 and 57; the
    // highest one in use is 57.
    for (int p : positions) kept[static_cast<size_t>(p)] = values[static_cast<size_t>(p)];
    return std::make_shared<TCircPrintoutConfig>(kind, kept);
}

}  // namespace

// Decides which field of a slot the manager fills, so it has to agree with the field the getter
// reads. Position 14, for example, is filled as Integer and GetLocationsToShow reads Integer;
// listed as Text here, it would leave that getter at 0. Unlisted positions, including ones outside
// the row, count as text.
TPrintoutValueType PrintoutValueType(int position)
{
    switch (position) {
    case 0: case 14: case 19: case 20: return TPrintoutValueType::Integer;
    case 11: case 12: case 13: case 22: case 44: return TPrintoutValueType::Boolean;
    default: return TPrintoutValueType::Text;
    }
}

TCircPrintoutConfig::TCircPrintoutConfig(std::int32_t kind, const TPrintoutValues& values)
    : kind_(kind), values_(values)
{
}

// Guards the getters whose position is shared by several kinds; a false result makes them answer
// empty text.
bool TCircPrintoutConfig::KindIn(std::initializer_list<std::int32_t> kinds) const
{
    return std::find(kinds.begin(), kinds.end(), kind_) != kinds.end();
}

// Getters without a kind check rely on the factory's filtering: an object built directly from an
// unfiltered array would return whatever stands at their position.
std::string TCircPrintoutConfig::GetPatronNameLabel() const { return values_[1].Text; }
std::string TCircPrintoutConfig::GetPatronIdLabel() const { return values_[2].Text; }
std::string TCircPrintoutConfig::GetAuthorLabel() const { return values_[3].Text; }
std::string TCircPrintoutConfig::GetTitleLabel() const { return values_[4].Text; }
std::string TCircPrintoutConfig::GetCallNumberLabel() const { return values_[5].Text; }
std::string TCircPrintoutConfig::GetItemIdLabel() const { return values_[6].Text; }
std::string TCircPrintoutConfig::GetCheckedOutDateLabel() const { return values_[7].Text; }
bool TCircPrintoutConfig::GetCheckedOutDateWithTime() const { return values_[11].Boolean; }
// Position 8 holds one date label with three meanings: due date for kinds 0 and 1, bill date for
// 3, request expiration date for 6 and 8. For a billed material slip this getter answers empty
// text although the slot may be filled, and GetBillDateLabel returns it.
std::string TCircPrintoutConfig::GetDueDateLabel() const { return KindIn({0, 1}) ? values_[8].Text : std::string(); }
bool TCircPrintoutConfig::GetDueDateWithTime() const { return values_[12].Boolean; }
std::string TCircPrintoutConfig::GetCheckInDateLabel() const { return values_[9].Text; }
bool TCircPrintoutConfig::GetCheckInDateWithTime() const { return values_[13].Boolean; }
std::string TCircPrintoutConfig::GetLocationLabel() const { return values_[10].Text; }
std::int32_t TCircPrintoutConfig::GetLocationsToShow() const { return values_[14].Integer; }
std::string TCircPrintoutConfig::GetPartTitleLabel() const { return values_[15].Text; }
std::string TCircPrintoutConfig::GetUnitsLabel() const { return values_[16].Text; }
std::string TCircPrintoutConfig::GetCopyNumberLabel() const { return values_[17].Text; }
std::string TCircPrintoutConfig::GetLogonLocationLabel() const { return values_[18].Text; }
std::int32_t TCircPrintoutConfig::GetLimitPatronBarcode() const { return values_[19].Integer; }
std::int32_t TCircPrintoutConfig::GetPatronBarcodeCharactersToShow() const { return values_[20].Integer; }
std::string TCircPrintoutConfig::GetPaymentDateLabel() const { return values_[21].Text; }
bool TCircPrintoutConfig::GetIncludePaymentTime() const { return values_[22].Boolean; }
std::string TCircPrintoutConfig::GetPaymentTypeLabel() const { return values_[23].Text; }
std::string TCircPrintoutConfig::GetAmountPaidLabel() const { return values_[24].Text; }
std::string TCircPrintoutConfig::GetNewBalanceLabel() const { return values_[25].Text; }
std::string TCircPrintoutConfig::GetShelvingLocationLabel() const { return values_[26].Text; }
std::string TCircPrintoutConfig::GetRootTitleLabel() const { return values_[27].Text; }
std::string TCircPrintoutConfig::GetItemClassLabel() const { return values_[28].Text; }
std::string TCircPrintoutConfig::GetPrepStartTimeLabel() const { return values_[29].Text; }
std::string TCircPrintoutConfig::GetStartTimeLabel() const { return values_[30].Text; }
std::string TCircPrintoutConfig::GetEndTimeLabel() const { return values_[31].Text; }
std::string TCircPrintoutConfig::GetInspectionEndTimeLabel() const { return values_[32].Text; }
std::string TCircPrintoutConfig::GetRestrictionsLabel() const { return values_[33].Text; }
std::string TCircPrintoutConfig::GetNotesLabel() const { return values_[34].Text; }
std::string TCircPrintoutConfig::GetPatronAddressLabel() const { return values_[35].Text; }
std::string TCircPrintoutConfig::GetPatronPhoneLabel() const { return values_[36].Text; }
// Position 37 is the pickup location for kinds 5, 6 and 7, but the requesting location for kind 8,
// so at most one of the two getters has text for a given object.
std::string TCircPrintoutConfig::GetPickupLocationLabel() const { return KindIn({5, 6, 7}) ? values_[37].Text : std::string(); }
std::string TCircPrintoutConfig::GetEndingText() const { return values_[38].Text; }
std::string TCircPrintoutConfig::GetRequestExpirationDateLabel() const { return KindIn({6, 8}) ? values_[8].Text : std::string(); }
std::string TCircPrintoutConfig::GetRequestingLocationLabel() const { return KindIn({8}) ? values_[37].Text : std::string(); }
std::string TCircPrintoutConfig::GetBillDateLabel() const { return KindIn({3}) ? values_[8].Text : std::string(); }
std::string TCircPrintoutConfig::GetHeadingText() const { return values_[39].Text; }
std::string TCircPrintoutConfig::GetClosingText() const { return values_[40].Text; }
std::string TCircPrintoutConfig::GetItemDueDateLabel() const { return values_[41].Text; }
std::string TCircPrintoutConfig::GetAmountPaidForItemLabel() const { return values_[42].Text; }
std::string TCircPrintoutConfig::GetNewBalanceForItemLabel() const { return values_[43].Text; }
bool TCircPrintoutConfig::GetPrintItemDetail() const { return values_[44].Boolean; }
// From here on the getters no longer follow the order of the positions (48, then 45, 46, 47), so
// check the index itself when adding one.
std::string TCircPrintoutConfig::GetEditionLabel() const { return values_[48].Text; }
std::string TCircPrintoutConfig::GetSecondCallNumberLabel() const { return values_[45].Text; }
std::string TCircPrintoutConfig::GetRequestDateLabel() const { return values_[46].Text; }
std::string TCircPrintoutConfig::GetNonParameterizedShelfLocLabel() const { return values_[47].Text; }
std::string TCircPrintoutConfig::GetBibIdLabel() const { return values_[49].Text; }
std::string TCircPrintoutConfig::GetReceiptNumberLabel() const { return values_[50].Text; }
std::string TCircPrintoutConfig::GetTransactionRefNumLabel() const { return values_[51].Text; }
std::string TCircPrintoutConfig::GetReprintText() const { return values_[52].Text; }
std::string TCircPrintoutConfig::GetCollectionCodeLabel() const { return values_[54].Text; }
std::string TCircPrintoutConfig::GetCopiesLabel() const { return values_[53].Text; }
std::string TCircPrintoutConfig::GetAVAccessionNumberLabel() const { return values_[55].Text; }
std::string TCircPrintoutConfig::GetGroupRequestIndicatorLabel() const { return values_[56].Text; }
std::string TCircPrintoutConfig::GetFineCodeLabel() const { return values_[57].Text; }

// The lists are the single source of what a kind carries: the manager reads and converts just
// these positions, and Make keeps just these. A position missing here leaves its getter at the
// default even if the server's row has a value.
std::vector<int> TCircPrintoutConfigFactory::PositionsOf(std::int32_t kind)
{
    switch (kind) {
    case pkCheckInReceipt: return Join({Range(1, 14), {19, 20, 38, 39, 40, 51}});
    // The check-in list plus position 36, the patron phone label.
    case pkCheckOutReceipt: return Join({Range(1, 14), {19, 20, 36, 38, 39, 40, 51}});
    // Takes 10 and 14 singly, because the date labels and time switches at 7 to 9 and 11 to 13 are
    // not part of a fine receipt.
    case pkFineReceipt: return Join({Range(1, 6), {10, 14}, Range(19, 25), {36}, Range(38, 44), {50, 51, 52, 57}});
    case pkBilledMaterialSlip: return Join({Range(1, 6), {8}, Range(15, 20), {38, 39, 40, 51}});
    case pkInTransitSlip: return Join({Range(3, 6), Range(15, 18), {26, 38, 39, 40, 51}});
    case pkInTransitRequestedSlip: return InTransitRequestedPositions();
    case pkSatisfiedRequestSlip: return Join({InTransitRequestedPositions(), {8}});
    // The one kind without 38, 39 and 40, so its ending, heading and closing texts are empty.
    case pkLoanPage: return Join({{1}, Range(3, 6), {16, 17, 26, 28, 37}, Range(45, 49), Range(53, 56)});
    case pkAgencyRequestedSlip: return Join({Range(3, 6), {8}, Range(15, 18), {27, 28, 34, 37, 38, 39, 40}});
    case pkDepositAccountReceipt: return Join({{1, 2}, Range(21, 25), {34, 38, 39, 40, 51, 57}});
    default: return {};
    }
}

// Hands on the same kind it switched on, so the object's kind and its positions match. A new kind
// needs a case here as well as in PositionsOf.
ICircPrintoutConfigPtr TCircPrintoutConfigFactory::Create(std::int32_t kind, const TPrintoutValues& values)
{
    switch (kind) {
    case pkCheckInReceipt: return CreateCheckInReceiptConfig(kind, values);
    case pkCheckOutReceipt: return CreateCheckOutReceiptConfig(kind, values);
    case pkFineReceipt: return CreateFineReceiptConfig(kind, values);
    case pkBilledMaterialSlip: return CreateBilledMaterialSlipConfig(kind, values);
    case pkInTransitSlip: return CreateInTransitSlipConfig(kind, values);
    case pkInTransitRequestedSlip: return CreateInTransitRequestedSlipConfig(kind, values);
    case pkSatisfiedRequestSlip: return CreateSatisfiedRequestSlipConfig(kind, values);
    case pkLoanPage: return CreateLoanPageConfig(kind, values);
    case pkAgencyRequestedSlip: return CreateAgencyRequestedSlipConfig(kind, values);
    case pkDepositAccountReceipt: return CreateDepositAccountReceiptConfig(kind, values);
    default: return nullptr;
    }
}

// In this function and the ones below, the position list is fixed by the function while the
// object's kind is the argument. Calling one directly with another kind would keep this list but
// let the getters for positions 8 and 37 answer by the other kind.
ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateCheckInReceiptConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkCheckInReceipt));
}

ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateCheckOutReceiptConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkCheckOutReceipt));
}

ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateFineReceiptConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkFineReceipt));
}

ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateBilledMaterialSlipConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkBilledMaterialSlip));
}

// Positions 1 and 2 are dropped, so the patron name and id labels are empty even when the row has
// text there.
ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateInTransitSlipConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkInTransitSlip));
}

ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateInTransitRequestedSlipConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkInTransitRequestedSlip));
}

ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateSatisfiedRequestSlipConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkSatisfiedRequestSlip));
}

// Keeps the patron name label at 1 but not the patron id label at 2.
ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateLoanPageConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkLoanPage));
}

ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateAgencyRequestedSlipConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkAgencyRequestedSlip));
}

ICircPrintoutConfigPtr TCircPrintoutConfigFactory::CreateDepositAccountReceiptConfig(std::int32_t kind, const TPrintoutValues& values)
{
    return Make(kind, values, PositionsOf(pkDepositAccountReceipt));
}

}  // namespace halvex
