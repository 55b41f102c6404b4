/*
 * Supplies the default texts, switches and numbers of each receipt and slip kind and reads the
 * user's settings on top of them. The defaults sit in three tables, one per value type, whose rows
 * name a setting and the kinds it applies to; one template searches them all. The
 * Receipt...Default functions report whether a default exists, and the ReadReceipt... functions
 * pass what they find to the settings object as the fallback. Starting and ending texts are
 * composed in code and bypass the tables.
 */
#include "client/circ/receipts/receipt_settings.h"

#include <initializer_list>
#include <vector>

namespace halvex {

namespace {

using K = TReceiptKind;
constexpr K CO = K::CheckOutRenew, CI = K::CheckIn, IT = K::InTransit, ITR = K::InTransitRequested,
            SR = K::SatisfiedRequest, BM = K::BilledMaterial, AR = K::AgencyRequest, FR = K::Fine;
// Listed by hand, so a new kind must be added here too or it gets none of the defaults that apply
// to all kinds.
const std::initializer_list<K> kAll = {CO, CI, IT, ITR, SR, BM, AR, FR};

// One name may have several rows with different values, provided their Kinds do not overlap; where
// they do, the earlier row wins.
struct TStringDefault {
    const char* Name;
    const char* Value;
    std::vector<K> Kinds;
};
struct TBoolDefault {
    const char* Name;
    bool Value;
    std::vector<K> Kinds;
};
struct TIntegerDefault {
    const char* Name;
    std::int32_t Value;
    std::vector<K> Kinds;
};

// The labels as the setup windows offer them; an empty default leaves the
// line out until the user sets a label.
const std::vector<TStringDefault>& StringDefaults()
{
    // Built on the first call and kept until the program ends, so the row pointers FindDefault
    // returns stay valid. "ItemIdFieldLabel" shows why rows carry kinds: it is "Item ID:" on
    // check-out and check-in receipts but "Item Barcode:" on fine receipts.
    static const std::vector<TStringDefault> table = {
        {"PatronNameFieldLabel", "User:", {CO, CI, FR}},
        {"PatronNameFieldLabel", "Patron Name:", {ITR, SR, BM}},
        {"PatronIdFieldLabel", "User ID:", {CO, CI, FR}},
        {"PatronBarcodeFieldLabel", "Patron Barcode:", {ITR, SR, BM}},
        {"PatronPhoneFieldLabel", "User Phone:", {CO}},
        {"PatronPhoneLabel", "Patron Phone:", {ITR, SR}},
        {"PatronAddressLabel", "Patron Address:", {ITR, SR}},
        {"AuthorFieldLabel", "Author:", kAll},
        {"TitleFieldLabel", "Title:", kAll},
        {"RootTitleFieldLabel", "", {ITR, SR, AR}},
        {"PartTitleFieldLabel", "", {IT, ITR, SR, BM, AR}},
        {"CallNumberFieldLabel", "Call Number:", kAll},
        {"UnitsFieldLabel", "Units:", {IT, ITR, SR, BM, AR}},
        {"CopyNumberFieldLabel", "Copy Number:", {IT, ITR, SR, BM, AR}},
        {"ItemIdFieldLabel", "Item ID:", {CO, CI}},
        {"ItemIdFieldLabel", "Item Barcode:", {FR}},
        {"ItemBarcodeFieldLabel", "Item Barcode:", {IT, ITR, SR, BM, AR}},
        {"ItemClassFieldLabel", "Item Class:", {ITR, SR, AR}},
        {"CheckedOutDateFieldLabel", "Checked-out Date:", {CO}},
        {"CheckedOutDateFieldLabel", "Checked Out Date:", {CI}},
        {"DueDateFieldLabel", "Due Date:", {CO, CI}},
        {"CheckInDateFieldLabel", "Check In Date:", {CI}},
        {"CheckInDateLabel", "Check In Date:", {ITR, SR}},
        {"LocationFieldLabel", "Location:", {CO, CI, FR}},
        {"LogonLocationFieldLabel", "Logon Location:", {IT, ITR, SR, BM, AR}},
        {"ShelvingLocationFieldLabel", "Shelving Location:", {IT}},
        {"PickupLocationLabel", "Pickup Location:", {ITR, SR}},
        {"RequestingLocationLabel", "Requesting Location:", {AR}},
        {"RequestExpirationDateLabel", "Request Expiration Date:", {SR, AR}},
        {"RestrictionsLabel", "Restrictions:", {ITR, SR}},
        {"StartPrepTimeFieldLabel", "Prep Start Time:", {ITR, SR}},
        {"StartTimeFieldLabel", "Start Time:", {ITR, SR}},
        {"EndTimeFieldLabel", "End Time:", {ITR, SR}},
        {"EndInspectionTimeFieldLabel", "Inspection End Time:", {ITR, SR}},
        {"NotesLabel", "Notes:", {ITR, SR}},
        {"BillDateFieldLabel", "Bill Date:", {BM}},
        {"TransactionRefNum", "Transaction Ref Num:", {CO, CI, IT, ITR, SR, BM, FR}},
        {"PaymentType", "Payment Type:", {FR}},
        {"ReceiptNumber", "Receipt Number: ", {FR}},
        {"PaymentDateFieldLabel", "Payment Date:", {FR}},
        {"AmountPaid", "Amount Paid:", {FR}},
        {"NewBalance", "New Balance:", {FR}},
        {"ItemDueDate", "Item Due Date:", {FR}},
        {"AmountPaidForItem", "Amount Paid (For Item):", {FR}},
        {"NewBalanceForItem", "New Balance (For Item):", {FR}},
        {"FineCode", "Fine:", {FR}},
        {"ReprintText", "Reprinting Fine Receipt", {FR}},
    };
    return table;
}

const std::vector<TBoolDefault>& BoolDefaults()
{
    // The first name ends in Label like the captions but holds a switch, so it must be read with
    // ReadReceiptBool.
    static const std::vector<TBoolDefault> table = {
        {"ShowAllPatronBarcodeCharactersLabel", true, {CO, CI, ITR, SR, BM, FR}},
        {"IncludeCheckedOutTime", true, {CO, CI}},
        {"IncludeDueTime", true, {CO, CI}},
        {"IncludeCheckInTime", true, {CI}},
        {"IncludePaymentTime", true, {FR}},
        {"PrintItemDetail", true, {FR}},
    };
    return table;
}

const std::vector<TIntegerDefault>& IntegerDefaults()
{
    // The barcode row covers the same kinds as the ShowAllPatronBarcodeCharactersLabel switch; a
    // kind added to one probably belongs in the other as well.
    static const std::vector<TIntegerDefault> table = {
        {"CopiesToPrint", 1, kAll},
        {"PatronBarcodeCharactersToShowLabel", 4, {CO, CI, ITR, SR, BM, FR}},
        {"LocationsToShow", 2, {CO, CI, FR}},
    };
    return table;
}

// Compares names exactly, including case. A row with the right name but the wrong kind does not
// end the search, since a later row may hold the same name for this kind. Returns null when no row
// fits.
template <class TRow>
const TRow* FindDefault(const std::vector<TRow>& table, K kind, const std::string& name)
{
    for (const TRow& row : table) {
        if (name != row.Name) continue;
        for (K k : row.Kinds)
            if (k == kind) return &row;
    }
    return nullptr;
}

}  // namespace

// Each call makes a new object that the caller owns.
std::unique_ptr<TRegistryInterface> CreateReceiptSettings(TReceiptKind kind)
{
    switch (kind) {
    case K::CheckOutRenew: return std::make_unique<TCheckOutRenewReceiptSetupRegistryInterface>();
    case K::CheckIn: return std::make_unique<TCheckInReceiptSetupRegistryInterface>();
    case K::InTransit: return std::make_unique<TInTransitSlipSetupRegistryInterface>();
    case K::InTransitRequested: return std::make_unique<TInTransitRequestedSlipSetupRegistryInterface>();
    case K::SatisfiedRequest: return std::make_unique<TSatisfiedRequestSlipSetupRegistryInterface>();
    case K::BilledMaterial: return std::make_unique<TBilledMaterialSlipSetupRegistryInterface>();
    case K::AgencyRequest: return std::make_unique<TAgencyRequestSlipSetupRegistryInterface>();
    case K::Fine: return std::make_unique<TFineReceiptSetupRegistryInterface>();
    }
    // Reached only by a value outside the cases above; it is treated as a check-in receipt, so
    // callers do not get null.
    return std::make_unique<TCheckInReceiptSetupRegistryInterface>();
}

// The title does not identify the kind: satisfied requests and agency requests share "Requested
// Slip".
std::string ReceiptHeadingTitle(TReceiptKind kind)
{
    switch (kind) {
    case K::CheckOutRenew: return "Check-Out Receipt";
    case K::CheckIn: return "Check-In Receipt";
    case K::InTransit: return "In Transit Slip";
    case K::InTransitRequested: return "Requested In Transit Slip";
    case K::SatisfiedRequest: return "Requested Slip";
    case K::BilledMaterial: return "Billed Material Slip";
    case K::AgencyRequest: return "Requested Slip";
    case K::Fine: return "Fine Receipt";
    }
    return {};
}

// The heading is set between blank lines below the address placeholder, so changing a title in
// ReceiptHeadingTitle also changes the default starting text of that kind.
std::string DefaultStartingText(TReceiptKind kind)
{
    return "Library Name\r\nStreet Address\r\nCity, Postal Code\r\n\r\n" + ReceiptHeadingTitle(kind) + "\r\n\r\n";
}

std::string DefaultEndingText(TReceiptKind kind)
{
    switch (kind) {
    case K::CheckOutRenew: return SignatureEndingText;
    case K::CheckIn:
    case K::Fine: return ThankYouEndingText;
    // Covers the five slip kinds. A newly added kind would get the slip ending without notice
    // unless it has a case of its own.
    default: return SlipEndingText;
    }
}

// Returns true when a default exists, even an empty one: "RootTitleFieldLabel" for an agency
// request gives true and "". Without a default it returns false and leaves value as it was.
bool ReceiptStringDefault(TReceiptKind kind, const std::string& name, std::string& value)
{
    if (name == "StartingText") {
        value = DefaultStartingText(kind);
        return true;
    }
    if (name == "EndingText") {
        value = DefaultEndingText(kind);
        return true;
    }
    const TStringDefault* row = FindDefault(StringDefaults(), kind, name);
    if (row) value = row->Value;
    return row != nullptr;
}

// Leaves value untouched when the kind has no such switch, which lets the caller set its own
// starting value first.
bool ReceiptBoolDefault(TReceiptKind kind, const std::string& name, bool& value)
{
    const TBoolDefault* row = FindDefault(BoolDefaults(), kind, name);
    if (row) value = row->Value;
    return row != nullptr;
}

bool ReceiptIntegerDefault(TReceiptKind kind, const std::string& name, std::int32_t& value)
{
    const TIntegerDefault* row = FindDefault(IntegerDefaults(), kind, name);
    if (row) value = row->Value;
    return row != nullptr;
}

// The result of the lookup can be ignored because fallback starts out empty and stays so when
// there is no default.
std::string ReadReceiptString(const TRegistryInterface& settings, TReceiptKind kind, const std::string& name)
{
    std::string fallback;
    ReceiptStringDefault(kind, name, fallback);
    return settings.ReadString(name, fallback);
}

// A switch that the kind lacks falls back to false: "IncludeDueTime" is true for check-in but
// false for an in-transit slip.
bool ReadReceiptBool(const TRegistryInterface& settings, TReceiptKind kind, const std::string& name)
{
    bool fallback = false;
    ReceiptBoolDefault(kind, name, fallback);
    return settings.ReadBool(name, fallback);
}

// A number without a default falls back to 0: "LocationsToShow" gives 2 for a fine receipt and 0
// for a billed material slip.
std::int32_t ReadReceiptInteger(const TRegistryInterface& settings, TReceiptKind kind, const std::string& name)
{
    std::int32_t fallback = 0;
    ReceiptIntegerDefault(kind, name, fallback);
    return settings.ReadInteger(name, fallback);
}

}  // namespace halvex
