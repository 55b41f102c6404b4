/*
 * Defines the values of a printout layout, the read-only interface to them and the factory that
 * connects the two. A caller fills a TPrintoutValues array by position, using PrintoutValueType to
 * choose the field, and passes it with the kind to the factory. The factory keeps the positions of
 * that kind and returns a shared pointer to a const ICircPrintoutConfig. With no setters and its
 * own copy of the values, the object stays the same for as long as it is held.
 */
#pragma once
// A circulation printout's layout as the library defines it on the server
// (general parameter 111, one row per printout kind): its labels, texts and
// switches, read-only. The printout configuration manager finds the row and
// builds the object through TCircPrintoutConfigFactory; formatters that get
// one take their labels from it instead of the user's settings.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace halvex {

// Printout kinds: the value at position 0 of a row.
enum TCircPrintoutKind : std::int32_t {
    // The numbers are matched against the kind stored in the server's row, and some getters
    // compare against them as plain numbers, so existing ones must not be renumbered.
    pkCheckInReceipt = 0,
    pkCheckOutReceipt = 1,
    // The only kind that carries the item-level payment values at 41 to 44, the receipt number
    // label and the reprint text.
    pkFineReceipt = 2,
    pkBilledMaterialSlip = 3,
    pkInTransitSlip = 4,
    // Shares its positions with the satisfied request slip, which has one more, the date label at
    // 8.
    pkInTransitRequestedSlip = 5,
    pkSatisfiedRequestSlip = 6,
    // The only kind that carries positions 45 to 49 and 53 to 56.
    pkLoanPage = 7,
    pkAgencyRequestedSlip = 8,
    // Shares the payment values at 21 to 25 with the fine receipt, but has none of the item-level
    // ones.
    pkDepositAccountReceipt = 9,
};

// Every getter answers empty text, 0 or false for a value its kind does not
// carry.
class ICircPrintoutConfig {
public:
    virtual ~ICircPrintoutConfig() = default;
    // The kind the object was created with, not a value read back from its slots.
    virtual std::int32_t GetPrintoutKind() const = 0;
    virtual std::string GetPatronNameLabel() const = 0;
    virtual std::string GetPatronIdLabel() const = 0;
    virtual std::string GetAuthorLabel() const = 0;
    virtual std::string GetTitleLabel() const = 0;
    virtual std::string GetCallNumberLabel() const = 0;
    virtual std::string GetItemIdLabel() const = 0;
    virtual std::string GetCheckedOutDateLabel() const = 0;
    virtual bool GetCheckedOutDateWithTime() const = 0;
    // Text for check-in and check-out receipts only. Other kinds that fill the same position offer
    // it through GetBillDateLabel or GetRequestExpirationDateLabel.
    virtual std::string GetDueDateLabel() const = 0;
    virtual bool GetDueDateWithTime() const = 0;
    virtual std::string GetCheckInDateLabel() const = 0;
    // Carried by check-in and check-out receipts only. The in-transit requested and satisfied
    // request slips have the check-in date label without this switch, so they answer false here.
    virtual bool GetCheckInDateWithTime() const = 0;
    virtual std::string GetLocationLabel() const = 0;
    // A result of 0 can mean a stored 0 or a kind without the value; only check-in, check-out and
    // fine receipts carry it.
    virtual std::int32_t GetLocationsToShow() const = 0;
    virtual std::string GetPartTitleLabel() const = 0;
    virtual std::string GetUnitsLabel() const = 0;
    virtual std::string GetCopyNumberLabel() const = 0;
    virtual std::string GetLogonLocationLabel() const = 0;
    // A number despite its yes-or-no name, passed on as stored; nothing here combines it with
    // GetPatronBarcodeCharactersToShow.
    virtual std::int32_t GetLimitPatronBarcode() const = 0;
    virtual std::int32_t GetPatronBarcodeCharactersToShow() const = 0;
    virtual std::string GetPaymentDateLabel() const = 0;
    virtual bool GetIncludePaymentTime() const = 0;
    virtual std::string GetPaymentTypeLabel() const = 0;
    virtual std::string GetAmountPaidLabel() const = 0;
    virtual std::string GetNewBalanceLabel() const = 0;
    virtual std::string GetShelvingLocationLabel() const = 0;
    virtual std::string GetRootTitleLabel() const = 0;
    virtual std::string GetItemClassLabel() const = 0;
    virtual std::string GetPrepStartTimeLabel() const = 0;
    virtual std::string GetStartTimeLabel() const = 0;
    virtual std::string GetEndTimeLabel() const = 0;
    virtual std::string GetInspectionEndTimeLabel() const = 0;
    virtual std::string GetRestrictionsLabel() const = 0;
    virtual std::string GetNotesLabel() const = 0;
    virtual std::string GetPatronAddressLabel() const = 0;
    // Also carried by check-out and fine receipts, which have no patron address label; the
    // in-transit requested and satisfied request slips have both.
    virtual std::string GetPatronPhoneLabel() const = 0;
    // Text for the in-transit requested slip, the satisfied request slip and the loan page. The
    // agency requested slip has its label for the same position in GetRequestingLocationLabel.
    virtual std::string GetPickupLocationLabel() const = 0;
    virtual std::string GetEndingText() const = 0;
    // Text for satisfied request and agency requested slips only.
    virtual std::string GetRequestExpirationDateLabel() const = 0;
    virtual std::string GetRequestingLocationLabel() const = 0;
    // Text for the billed material slip only.
    virtual std::string GetBillDateLabel() const = 0;
    virtual std::string GetHeadingText() const = 0;
    virtual std::string GetClosingText() const = 0;
    virtual std::string GetItemDueDateLabel() const = 0;
    virtual std::string GetAmountPaidForItemLabel() const = 0;
    virtual std::string GetNewBalanceForItemLabel() const = 0;
    // False for all kinds but the fine receipt, the only one that carries position 44.
    virtual bool GetPrintItemDetail() const = 0;
    virtual std::string GetEditionLabel() const = 0;
    virtual std::string GetSecondCallNumberLabel() const = 0;
    virtual std::string GetRequestDateLabel() const = 0;
    virtual std::string GetNonParameterizedShelfLocLabel() const = 0;
    virtual std::string GetBibIdLabel() const = 0;
    virtual std::string GetReceiptNumberLabel() const = 0;
    virtual std::string GetTransactionRefNumLabel() const = 0;
    virtual std::string GetReprintText() const = 0;
    virtual std::string GetCollectionCodeLabel() const = 0;
    virtual std::string GetCopiesLabel() const = 0;
    virtual std::string GetAVAccessionNumberLabel() const = 0;
    virtual std::string GetGroupRequestIndicatorLabel() const = 0;
    // Carried by fine and deposit account receipts.
    virtual std::string GetFineCodeLabel() const = 0;
};

using ICircPrintoutConfigPtr = std::shared_ptr<const ICircPrintoutConfig>;

// The values of one row by position (0 to 57), each already of its type:
// integers at 0, 14, 19 and 20, Booleans at 11, 12, 13, 22 and 44, text
// elsewhere.
inline constexpr int PrintoutPositionCount = 58;
// One slot has room for all three types, but only the field named by PrintoutValueType for its
// position is meant to be filled. The others keep their defaults, so reading the wrong field gives
// empty text, 0 or false instead of an error.
struct TPrintoutValue {
    std::string Text;
    std::int32_t Integer = 0;
    bool Boolean = false;
};
using TPrintoutValues = std::array<TPrintoutValue, PrintoutPositionCount>;

enum class TPrintoutValueType { Text, Integer, Boolean };
// Depends on the position alone, not on the kind, so a position shared by several kinds has the
// same type in all of them.
TPrintoutValueType PrintoutValueType(int position);

// Does no filtering or conversion of its own; it maps each getter to a position and, for positions
// 8 and 37, to the kinds allowed to see it.
class TCircPrintoutConfig : public ICircPrintoutConfig {
public:
    // The values as given: the factory passes only those of the kind.
    TCircPrintoutConfig(std::int32_t kind, const TPrintoutValues& values);

    std::int32_t GetPrintoutKind() const override { return kind_; }
    std::string GetPatronNameLabel() const override;
    std::string GetPatronIdLabel() const override;
    std::string GetAuthorLabel() const override;
    std::string GetTitleLabel() const override;
    std::string GetCallNumberLabel() const override;
    std::string GetItemIdLabel() const override;
    std::string GetCheckedOutDateLabel() const override;
    bool GetCheckedOutDateWithTime() const override;
    std::string GetDueDateLabel() const override;
    bool GetDueDateWithTime() const override;
    std::string GetCheckInDateLabel() const override;
    bool GetCheckInDateWithTime() const override;
    std::string GetLocationLabel() const override;
    std::int32_t GetLocationsToShow() const override;
    std::string GetPartTitleLabel() const override;
    std::string GetUnitsLabel() const override;
    std::string GetCopyNumberLabel() const override;
    std::string GetLogonLocationLabel() const override;
    std::int32_t GetLimitPatronBarcode() const override;
    std::int32_t GetPatronBarcodeCharactersToShow() const override;
    std::string GetPaymentDateLabel() const override;
    bool GetIncludePaymentTime() const override;
    std::string GetPaymentTypeLabel() const override;
    std::string GetAmountPaidLabel() const override;
    std::string GetNewBalanceLabel() const override;
    std::string GetShelvingLocationLabel() const override;
    std::string GetRootTitleLabel() const override;
    std::string GetItemClassLabel() const override;
    std::string GetPrepStartTimeLabel() const override;
    std::string GetStartTimeLabel() const override;
    std::string GetEndTimeLabel() const override;
    std::string GetInspectionEndTimeLabel() const override;
    std::string GetRestrictionsLabel() const override;
    std::string GetNotesLabel() const override;
    std::string GetPatronAddressLabel() const override;
    std::string GetPatronPhoneLabel() const override;
    std::string GetPickupLocationLabel() const override;
    std::string GetEndingText() const override;
    std::string GetRequestExpirationDateLabel() const override;
    std::string GetRequestingLocationLabel() const override;
    std::string GetBillDateLabel() const override;
    std::string GetHeadingText() const override;
    std::string GetClosingText() const override;
    std::string GetItemDueDateLabel() const override;
    std::string GetAmountPaidForItemLabel() const override;
    std::string GetNewBalanceForItemLabel() const override;
    bool GetPrintItemDetail() const override;
    std::string GetEditionLabel() const override;
    std::string GetSecondCallNumberLabel() const override;
    std::string GetRequestDateLabel() const override;
    std::string GetNonParameterizedShelfLocLabel() const override;
    std::string GetBibIdLabel() const override;
    std::string GetReceiptNumberLabel() const override;
    std::string GetTransactionRefNumLabel() const override;
    std::string GetReprintText() const override;
    std::string GetCollectionCodeLabel() const override;
    std::string GetCopiesLabel() const override;
    std::string GetAVAccessionNumberLabel() const override;
    std::string GetGroupRequestIndicatorLabel() const override;
    std::string GetFineCodeLabel() const override;

private:
    // True when the object's kind is among those given.
    bool KindIn(std::initializer_list<std::int32_t> kinds) const;

    // Must be kept beside the values, because the factory does not copy position 0 and
    // values_[0].Integer stays 0 for any kind.
    std::int32_t kind_;
    // An own copy of the full array of 58 slots, so the caller's array may go away after
    // construction.
    TPrintoutValues values_;
};

// One function per kind: each keeps exactly the values of its kind.
class TCircPrintoutConfigFactory {
public:
    // These ten take the kind as an argument but do not check it; pass the one the function is
    // named for, or use Create, which pairs them.
    static ICircPrintoutConfigPtr CreateCheckInReceiptConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateCheckOutReceiptConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateFineReceiptConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateBilledMaterialSlipConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateInTransitSlipConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateInTransitRequestedSlipConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateSatisfiedRequestSlipConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateLoanPageConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateAgencyRequestedSlipConfig(std::int32_t kind, const TPrintoutValues& values);
    static ICircPrintoutConfigPtr CreateDepositAccountReceiptConfig(std::int32_t kind, const TPrintoutValues& values);

    // The positions a kind carries (besides 0); empty for an unknown kind.
    static std::vector<int> PositionsOf(std::int32_t kind);
    // Through the function of the kind; nullptr for an unknown kind.
    static ICircPrintoutConfigPtr Create(std::int32_t kind, const TPrintoutValues& values);
};

}  // namespace halvex
