#pragma once
// What the order window puts in its header's choice lists, which entry a
// new or an existing order selects, what a read-only header shows, and how
// the vendor's discount and a vendor customer account's discounts,
// surcharges and fund account reach the lines. Everything works on the
// order the window holds and its vendor record; nothing here talks to the
// server, so the window and its tests share one copy of the rules.
//
// Money stays exact (TDecimalAmount); only a currency change rounds, to the
// decimals of the new currency, and no exchange rate is ever applied.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/int_unit.h"

namespace halvex {

class IAcqAddressManager;
class IInstitutionManager;
class IParameterSource;

// Gives an acquisitions address the symbol of its institution.
class TSetAddressInstitutionSymbol : public IUnaryFunction {
public:
    explicit TSetAddressInstitutionSymbol(IParameterSource* connection);
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    std::shared_ptr<IInstitutionManager> institutions_;
};

// Applied to an institution: its addresses, each with the institution's
// symbol, copied to the end of the list.
class TAppendAddresses : public IUnaryFunction {
public:
    TAppendAddresses(IListPtr addresses, IParameterSource* connection);
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    IListPtr addresses_;
    IParameterSource* connection_;
    std::shared_ptr<IAcqAddressManager> manager_;
};

class TAcqzSaveOptions;
class TShippingMethodManager;
class TVendorCustomerAccount;
class TVendorRecord;
class TXarAcqzPODetail;
class TXarRecAcqzPO;

// The window's modes, as the purchase-order request window passes them.
enum : uint8_t {
    pmAddOrder = 0,
    pmViewOrder = 1,
    pmUpdateOrder = 2,
    pmDeleteOrder = 3,
    pmRenewOrder = 4,
    pmClosing = 5,
    pmCancelOrder = 6,
};

// One entry of a header combo: its text and the id (or code) it stands for.
struct THeaderChoice {
    std::string Text;
    int32_t Id = -1;
    bool operator==(const THeaderChoice&) const = default;
};

// A filled combo: its entries and the selected position (-1 none).
struct THeaderChoices {
    std::vector<THeaderChoice> Entries;
    int Selected = -1;
    // The selected entry's id, -1 without selection.
    int32_t SelectedId() const;
    // The position of the entry with the id, -1 when none.
    int IndexOfId(int32_t id) const;
    // The position of the entry with exactly the text, -1 when none.
    int IndexOfText(const std::string& text) const;
};

namespace po_header {

// Texts the caller translates (the window's own message strings).
struct TAccountTexts {
    std::string NoAccount = "No customer account specified";
    std::string Disabled = "Disabled";
};

// --- vendor customer accounts ----------------------------------------------

// The accounts combo. Without accounts the combo is disabled and the order
// keeps none (-1). Editing modes (0, 2, 4) list only enabled accounts with
// an id; the other modes list all, a disabled one marked. The last entry is
// always "no account" (id -1), selected unless a new order takes the first
// account of a vendor that is not a contract vendor.
struct TCustomerAccountList {
    THeaderChoices Choices;
    bool Enabled = true;
};
TCustomerAccountList ListCustomerAccounts(TVendorRecord* vendor, TXarRecAcqzPO& order, uint8_t mode,
                                          const TAccountTexts& texts = {});
// Selects the order's own account (existing orders): the last entry for
// none, else the entry of the vendor's account with the order's id.
void SelectOrderAccount(TCustomerAccountList& list, TVendorRecord* vendor, const TXarRecAcqzPO& order);
// The read-only text of the order's account.
std::string CustomerAccountText(TVendorRecord* vendor, const TXarRecAcqzPO& order, const TAccountTexts& texts = {});
// The vendor's account with the number; nullptr when none.
TVendorCustomerAccount* FindCustomerAccount(TVendorRecord* vendor, int32_t number);
// A contract vendor or an EDIFACT vendor type of 1 or more.
bool VendorNeedsCustomerAccount(TVendorRecord* vendor);

// --- addresses -------------------------------------------------------------

// The bill-to and ship-to addresses an order may use: an acquisitions super
// user's of every institution of the consortium (each institution once,
// each address with its institution's symbol), else those of the order's
// location (address mode 1) or of its institution. A typed list of
// IAcqAddress.
IListPtr ListOrderAddresses(IParameterSource* connection, bool superUser, int32_t addressMode, int32_t location,
                            int32_t institution);

// --- billing, shipping and transmission ------------------------------------

// The vendor's shipping methods that the connection's list knows, named.
THeaderChoices ListShippingMethods(TVendorRecord* vendor, const TShippingMethodManager& known);

// The user's saved defaults that a new order starts from (-1: none).
struct TUserHeaderDefaults {
    int32_t BillToId = -1;
    int32_t BillMethod = -1;
    int32_t ShipToId = -1;
    int32_t ShipMethodId = -1;
};
TUserHeaderDefaults ReadUserHeaderDefaults(const TAcqzSaveOptions& options);

// New-order selections of the address and method combos; each stores the
// selected value in the order. The shipping default is looked up by its
// method's name over all entries (known names the ids).
void SelectNewOrderAddress(THeaderChoices& combo, int32_t userDefault, int32_t& orderValue);
void SelectNewOrderBillMethod(THeaderChoices& combo, int32_t userDefault, int32_t& orderValue);
void SelectNewOrderShipMethod(THeaderChoices& combo, int32_t userDefault, const TShippingMethodManager& known,
                              int32_t& orderValue);
// Existing orders: the entry named as the order's method; none selected
// sets the order's method to 0.
void SelectOrderShipMethod(THeaderChoices& combo, const TShippingMethodManager& known, int32_t& orderValue);
// Existing orders: the entry at the position of the order's code in the
// billing-method list, when it lies within the list.
void SelectOrderBillMethod(THeaderChoices& combo, int32_t orderCode);

// How many transmission methods the order may use: 2 ("Print", "Email"),
// or 4 with the EDIFACT methods for a monograph order of a vendor that has
// an EDIFACT method and exchanges orders or MARC records.
int CountTransmissionMethods(TVendorRecord* vendor, int32_t orderType);
// The order's method after listing: one not yet chosen, or any on a
// copied order, comes from the vendor (its EDIFACT method + 2 with four
// entries); one beyond the list becomes the vendor's order method.
int32_t ChooseTransmissionMethod(TVendorRecord* vendor, const TXarRecAcqzPO& order, bool copied, int count);
inline bool IsEdifactTransmission(int32_t method) { return method == 2 || method == 3; }

// --- print templates ---------------------------------------------------------

// "MON" (order types 0, 5), "SER" (1) or "COG" (2, 3, 4); empty otherwise.
std::string TemplateTypePart(int32_t orderType);
// The templates of the order type in the folders, file names only: for
// each base name in turn ("PrintPO.utf", "PrintPORush.utf",
// "PrintCancelPO.utf") the files named three letters, the type part and the
// base name, in name order, none twice.
std::vector<std::string> ListPrintTemplates(const std::vector<std::string>& folders, int32_t orderType);
// The template name the order prints with: its prefix ("ENG" when empty),
// the type part, then the cancel, rush or plain base name.
std::string OrderTemplateName(const TXarRecAcqzPO& order, uint8_t mode);
// What a print-file selection stores: "ENG" for none, else the first three
// characters of the name.
std::string TemplateLanguageOf(const std::string& fileName);

// The template selected for the order and the language it sets.
struct TTemplateChoice {
    int Selected = -1;
    std::string Language = "ENG";
};
// New orders: the vendor's language leads; existing orders: the order's
// template when listed, else "ENG" and the English template or the first.
TTemplateChoice ChooseNewOrderTemplate(const std::vector<std::string>& templates, TVendorRecord* vendor,
                                       const TXarRecAcqzPO& order, uint8_t mode);
TTemplateChoice ChooseOrderTemplate(const std::vector<std::string>& templates, const TXarRecAcqzPO& order,
                                    uint8_t mode);

// --- read-only header ------------------------------------------------------

// An address as the header shows it: "(SYM) name" for a super user.
std::string AddressText(const std::string& name, const std::string& institutionSymbol, bool superUser);

// --- order alerts ----------------------------------------------------------

// What the window shows once when it lays an order out: "NotesMessage" CR LF
// when the order has priority notes (a priority note of its own or a family
// list), then "OrdersNote" and the vendor's alert texts (each with CR LF,
// the whole trimmed) when there are any. Empty: nothing to show.
std::string OrderAlertText(TVendorRecord* vendor, const TXarRecAcqzPO& order, const std::string& notesMessage,
                           const std::string& ordersNote);

// --- money -----------------------------------------------------------------

// The base of a line's charges: the volume parts' total on multi-volume
// orders, else price x quantity.
TDecimalAmount LineBase(const TXarAcqzPODetail& line, bool multiVolume);
// The header's total: lines not cancelled or closed (status types 6, 7)
// and not deleted. It is worked out again from the lines after every
// change, so a deleted line that never counted takes nothing off.
TDecimalAmount OrderTotal(const TXarRecAcqzPO& order);
// The total quantity: lines not cancelled, closed (6, 7, 10) or deleted.
int64_t TotalQuantity(const TXarRecAcqzPO& order);
// The line state a changed line takes: new in mode 0, renewed in mode 4,
// modified otherwise.
int32_t ChangedLineState(uint8_t mode);

// Applies the vendor's order discount to every line: outside the customer
// database mode a fee goes; with a discount percentage the discount is
// that share of price x quantity; each account takes its percent of the
// line total in the order's currency.
void ApplyVendorDiscount(TXarRecAcqzPO& order, uint8_t mode, bool customerDatabase);

// The fund account a customer account is linked to, when it has one.
struct TFundAccount {
    int32_t AccountId = -1;
    int32_t FiscalYearId = -1;
    std::string Name;
};
// Applies the discounts and surcharges of the order's customer account to
// every line with a base; returns the sum of the lines' nets (the header's
// new total). Does nothing (and returns nullopt) when the vendor has no
// such account.
std::optional<TDecimalAmount> ApplyCustomerAccountCharges(TXarRecAcqzPO& order, uint8_t mode,
                                                          const std::optional<TFundAccount>& fund);

// A currency change: every price keeps its digits under the new code,
// rounded to that currency's decimals; unchanged lines become modified.
void ChangeCurrency(TXarRecAcqzPO& order, const std::string& code, int32_t decimals);

// --- what a save remembers --------------------------------------------------

// After a save: the header's choices in mode 0 (and mode 2 for orders not
// of a continuation type), then the line defaults from the last line.
// distributionMode: acquisitions parameter 10054 is set.
void RememberDefaults(const TXarRecAcqzPO& order, uint8_t mode, bool distributionMode, TAcqzSaveOptions& options);
// The line defaults alone (also after a line cancel).
void RememberLineDefaults(const TXarRecAcqzPO& order, bool distributionMode, TAcqzSaveOptions& options);

}  // namespace po_header
}  // namespace halvex
