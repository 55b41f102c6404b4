/*
 * Prepares the header of a purchase order and works out its money. The listing functions build the
 * addresses, customer accounts, shipping methods and print templates on offer; the selecting and
 * choosing functions then mark an entry, and several also write the matching id into the order, so
 * a list has to be built before a selection is made in it. The functions in po_header keep no
 * state of their own between calls: results go into the order record, the choice lists and the
 * save options passed in. The money functions edit order lines in place and set their ActionCode
 * to show the change. RememberDefaults stores values in the save options, and
 * ReadUserHeaderDefaults reads header defaults from there for the next new order.
 */
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/orders/window/po_header_defaults.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/acqz/select_institution_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/organisation/acq_addresses.h"
#include "client/organisation/consortium_locations.h"
#include "client/organisation/institutions.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"

namespace halvex {

namespace pd = po_decimal;

int32_t THeaderChoices::SelectedId() const
{
    // An index of -1 and an index past the end both give id -1. The same -1 is the id of the "no
    // account" entry in customer account lists, so the two cases look alike to a caller.
    return Selected >= 0 && Selected < static_cast<int>(Entries.size()) ? Entries[Selected].Id : -1;
}

int THeaderChoices::IndexOfId(int32_t id) const
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Id == id) return static_cast<int>(i);
    return -1;
}

// The comparison is exact, including case, and the first of several equal texts wins.
int THeaderChoices::IndexOfText(const std::string& text) const
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].Text == text) return static_cast<int>(i);
    return -1;
}

TSetAddressInstitutionSymbol::TSetAddressInstitutionSymbol(IParameterSource* connection)
    : institutions_(TInstitutionManagerFactory::GetManager(connection))
{
}

// An item that is not an address gives false. An address whose institution is not found still
// gives true and keeps the symbol it already had.
bool TSetAddressInstitutionSymbol::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto address = std::dynamic_pointer_cast<IAcqAddress>(item);
    if (!address) return false;
    if (const IInstitutionPtr institution = institutions_->FindInstitution(address->GetInstitutionId()))
        address->SetInstitutionSymbol(institution->GetSymbol());
    return true;
}

TAppendAddresses::TAppendAddresses(IListPtr addresses, IParameterSource* connection)
    : addresses_(std::move(addresses)), connection_(connection),
      manager_(TAcqAddressManagerFactory::GetManager(connection))
{
}

// Turns one institution into its addresses, so that walking a list of institutions builds one
// combined address list. The symbol is set on the addresses before they are appended, because in
// the combined list the name alone does not tell which institution an address belongs to.
bool TAppendAddresses::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto institution = std::dynamic_pointer_cast<IInstitution>(item);
    if (!institution) return false;
    const IListPtr own = manager_->GetInstitutionAddresses(institution->GetId());
    ForEach(own->BeginIterator(), own->EndIterator(), std::make_shared<TSetAddressInstitutionSymbol>(connection_));
    for (const auto& address : ListItems<IAcqAddress>(own)) addresses_->Append(address);
    return true;
}

namespace po_header {

// For a super user the address mode, location and institution are ignored and the list covers the
// institutions of all consortium locations. For others, mode 1 gives the addresses of the location
// and any other mode those of the institution.
IListPtr ListOrderAddresses(IParameterSource* connection, bool superUser, int32_t addressMode, int32_t location,
                            int32_t institution)
{
    const IAcqAddressManagerPtr manager = TAcqAddressManagerFactory::GetManager(connection);
    if (!superUser)
        return addressMode == 1 ? manager->GetLocationAddresses(location) : manager->GetInstitutionAddresses(institution);
    IListPtr institutions = TStdTypedListFactory::CreateList<IInstitution>();
    const IListPtr locations = TConsortiumLocationManager::Create(connection)->GetAllLocations();
    ForEach(locations->BeginIterator(), locations->EndIterator(), std::make_shared<TAppendInstitution>(institutions));
    TInstitutionLess less;
    // Unique compares neighbours only, so the sort must come first to bring equal institutions
    // together, and EraseRange then cuts off the leftover tail. An institution left in the list
    // twice would have its addresses appended twice.
    Sort(institutions->BeginIterator(), institutions->EndIterator(), less);
    TInstitutionEqual equal;
    institutions->EraseRange(Unique(institutions->BeginIterator(), institutions->EndIterator(), equal),
                             institutions->EndIterator());
    IListPtr addresses = TStdTypedListFactory::CreateList<IAcqAddress>();
    ForEach(institutions->BeginIterator(), institutions->EndIterator(),
            std::make_shared<TAppendAddresses>(addresses, connection));
    return addresses;
}

namespace {

bool IsEditingMode(uint8_t mode) { return mode == pmAddOrder || mode == pmUpdateOrder || mode == pmRenewOrder; }

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is defined only for values an unsigned char can hold and for EOF, so
               // a plain char above 127 has to be cast first.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& tail)
{
    // The length test comes first; with a tail longer than the text the unsigned subtraction would
    // wrap around.
    return text.size() >= tail.size() && EqualsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

// Three letters, the type part and the base name: nothing more, nothing
// less ("MONPrintPO.utf" has no language of its own).
bool IsTemplateName(const std::string& name, const std::string& typePart, const std::string& base)
{
    // Fixing the total length means the three parts can neither overlap nor leave a gap, and keeps
    // the indexing below in range. ENGMONPrintPO.utf has 3 + 3 + 11 = 17 characters and passes;
    // MONPrintPO.utf has 14 and fails.
    if (name.size() != 3 + typePart.size() + base.size()) return false;
    for (int i = 0; i < 3; ++i)
        if (!std::isalpha(static_cast<unsigned char>(name[i]))) return false;
    return EqualsIgnoringCase(name.substr(3, typePart.size()), typePart) && EndsWithIgnoringCase(name, base);
}

std::unique_ptr<TCurrencyUnit> Money(const TDecimalAmount& value, const std::string& code)
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(code);
    unit->SetValue(value);
    return unit;
}

bool NonZero(const TDecimalAmount& value) { return !(value == TDecimalAmount{}); }

// The vendor's order discount as a fraction of 1 (10 % gives 0.1).
TDecimalAmount VendorShare(TVendorRecord* vendor)
{
    // No vendor and a discount of zero both give a zero share, which the callers treat as "no
    // vendor discount".
    if (!vendor) return {};
    const TDecimalAmount percent = vendor->GetPODiscount();
    return NonZero(percent) ? pd::MulDiv(percent, 1, 100) : TDecimalAmount{};
}

// Gives each account its percentage of the full net amount, not of what earlier accounts left
// over. With a net of 80, an account holding a quarter of pd::Whole() gets 20. A line without an
// account list is left alone.
void SplitOverAccounts(TXarAcqzPODetail& line, const TDecimalAmount& net, const std::string& code)
{
    TXarAcqzPOAccountList* accounts = line.GetAccounts();
    if (!accounts) return;
    for (int i = 0; i < accounts->Count(); ++i) {
        TXarAcqzPOAccount& account = accounts->GetAccount(i);
        // A new amount is set up first because the next two lines write through GetAmount().
        account.SetNewAmount();
        account.GetAmount()->SetCurrencyCode(code);
        account.GetAmount()->SetValue(pd::MulDiv(net, account.GetPercent(), pd::Whole()));
    }
}

using po_fields::Trimmed;

}  // namespace

// --- vendor customer accounts ----------------------------------------------

TVendorCustomerAccount* FindCustomerAccount(TVendorRecord* vendor, int32_t number)
{
    // Disabled accounts are found as well. Leaving them out is up to ListCustomerAccounts, so an
    // order can still show an account that has been disabled since.
    if (!vendor) return nullptr;
    auto accounts = vendor->GetCustomerAccounts();
    for (accounts->First(); !accounts->IsDone(); accounts->Next())
        if (accounts->GetCurrentAccount()->GetAccountNumber() == number) return accounts->GetCurrentAccount();
    return nullptr;
}

bool VendorNeedsCustomerAccount(TVendorRecord* vendor)
{
    return vendor && (vendor->IsContract() || vendor->GetEdifactVendorType() >= 1);
}

// While an order is being edited, disabled accounts and accounts numbered -1 are left out. In
// other modes all accounts are listed, with the disabled ones marked in their text. The function
// can also change CustomerAccountId in the order, so it does more than build a list.
TCustomerAccountList ListCustomerAccounts(TVendorRecord* vendor, TXarRecAcqzPO& order, uint8_t mode,
                                          const TAccountTexts& texts)
{
    TCustomerAccountList list;
    auto accounts = vendor ? vendor->GetCustomerAccounts() : nullptr;
    if (!accounts || accounts->GetCount() == 0) {
        list.Enabled = false;
        // Without accounts the order's own account is cleared too, and the list stays empty: it
        // does not even get the "no account" entry.
        order.CustomerAccountId = -1;
        return list;
    }
    for (accounts->First(); !accounts->IsDone(); accounts->Next()) {
        const TVendorCustomerAccount* account = accounts->GetCurrentAccount();
        if (IsEditingMode(mode)) {
            if (account->IsDisabled() || account->GetAccountNumber() == -1) continue;
            list.Choices.Entries.push_back({account->GetAccountName(), account->GetAccountNumber()});
        } else {
            const std::string name =
                account->IsDisabled() ? texts.Disabled + " " + account->GetAccountName() : account->GetAccountName();
            list.Choices.Entries.push_back({name, account->GetAccountNumber()});
        }
    }
    // The "no account" entry must stay last, because SelectOrderAccount selects the last position
    // for an order whose account id is -1.
    list.Choices.Entries.push_back({texts.NoAccount, -1});
    list.Choices.Selected = static_cast<int>(list.Choices.Entries.size()) - 1;
    // A new order without an account gets the first one listed, unless the vendor is a contract
    // vendor. A size above 1 means there is a real account besides "no account": with two
    // accounts, one of them disabled, the size is 2 and the enabled one is taken.
    if (mode == pmAddOrder && order.CustomerAccountId == -1 && !vendor->IsContract() &&
        list.Choices.Entries.size() > 1) {
        list.Choices.Selected = 0;
        order.CustomerAccountId = list.Choices.Entries[0].Id;
    }
    return list;
}

// If the order's account is not in the list, for example because it is disabled and the list was
// built for editing, the earlier selection stays. The order itself is not changed here.
void SelectOrderAccount(TCustomerAccountList& list, TVendorRecord* vendor, const TXarRecAcqzPO& order)
{
    if (list.Choices.Entries.empty()) return;
    const int last = static_cast<int>(list.Choices.Entries.size()) - 1;
    if (order.CustomerAccountId == -1) {
        list.Choices.Selected = last;
        return;
    }
    const TVendorCustomerAccount* account = FindCustomerAccount(vendor, order.CustomerAccountId);
    const int found = account ? list.Choices.IndexOfId(account->GetAccountNumber()) : -1;
    if (found >= 0) list.Choices.Selected = found;
}

std::string CustomerAccountText(TVendorRecord* vendor, const TXarRecAcqzPO& order, const TAccountTexts& texts)
{
    if (order.CustomerAccountId == -1) return texts.NoAccount;
    const TVendorCustomerAccount* account = FindCustomerAccount(vendor, order.CustomerAccountId);
    // The order names an account that this vendor does not have, or there is no vendor, so there
    // is no name to show.
    if (!account) return {};
    return account->IsDisabled() ? texts.Disabled + " " + account->GetAccountName() : account->GetAccountName();
}

// --- billing, shipping and transmission ------------------------------------

THeaderChoices ListShippingMethods(TVendorRecord* vendor, const TShippingMethodManager& known)
{
    // Methods of the vendor that are not in the known list are skipped, so the result can be empty
    // although the vendor has methods.
    THeaderChoices choices;
    if (!vendor) return choices;
    auto methods = vendor->GetShippingMethods();
    for (methods->First(); !methods->IsDone(); methods->Next())
        if (const TShippingMethod* method = known.FindShippingMethod(methods->GetCurrentMethodId()))
            choices.Entries.push_back({method->Name, method->Id});
    return choices;
}

TUserHeaderDefaults ReadUserHeaderDefaults(const TAcqzSaveOptions& options)
{
    // The four values are matched by position, so their order here has to follow that of the
    // fields in TUserHeaderDefaults.
    return {options.GetUserDefaultBillToId(), options.GetUserDefaultBillMethodId(), options.GetUserDefaultShipToId(),
            options.GetUserDefaultShipMethodId()};
}

// Falls back to the first entry when the user has no default or the default is not on offer. The
// order value is overwritten in any case, with -1 when the list is empty.
void SelectNewOrderAddress(THeaderChoices& combo, int32_t userDefault, int32_t& orderValue)
{
    combo.Selected = userDefault != -1 ? combo.IndexOfId(userDefault) : -1;
    if (combo.Selected < 0 && !combo.Entries.empty()) combo.Selected = 0;
    orderValue = combo.SelectedId();
}

void SelectNewOrderBillMethod(THeaderChoices& combo, int32_t userDefault, int32_t& orderValue)
{
    if (userDefault == -1) {
        combo.Selected = combo.Entries.empty() ? -1 : 0;
        orderValue = combo.Entries.empty() ? -1 : combo.Entries[0].Id;
        return;
    }
    // The default is used as a position counted from 1, not looked up as an id: a default of 3
    // selects index 2. The order receives the default itself, even when that position is outside
    // the list and nothing is selected.
    const int position = userDefault - 1;
    combo.Selected = position >= 0 && position < static_cast<int>(combo.Entries.size()) ? position : -1;
    orderValue = userDefault;
}

void SelectNewOrderShipMethod(THeaderChoices& combo, int32_t userDefault, const TShippingMethodManager& known,
                              int32_t& orderValue)
{
    if (userDefault != -1) {
        // The default id is first turned into a name and the entry is then found by that name.
        // When the vendor does not offer it, the first entry is taken instead, and the order gets
        // that entry's id.
        const int found = combo.IndexOfText(known.GetShippingMethodName(userDefault));
        if (found >= 0) {
            combo.Selected = found;
            orderValue = userDefault;
            return;
        }
    }
    combo.Selected = combo.Entries.empty() ? -1 : 0;
    orderValue = combo.SelectedId();
}

// Selects the method an existing order already has. If it has no name or is not on offer, nothing
// is selected and the order value becomes 0, not the -1 that the functions for new orders use for
// an empty list.
void SelectOrderShipMethod(THeaderChoices& combo, const TShippingMethodManager& known, int32_t& orderValue)
{
    const std::string name = known.GetShippingMethodName(orderValue);
    combo.Selected = name.empty() ? -1 : combo.IndexOfText(name);
    if (combo.Selected < 0) orderValue = 0;
}

void SelectOrderBillMethod(THeaderChoices& combo, int32_t orderCode)
{
    const int position = combo.IndexOfId(orderCode);
    // An unknown code leaves the earlier selection as it was.
    if (position >= 0) combo.Selected = position;
}

// The result is the number of methods on offer, which ChooseTransmissionMethod uses as its upper
// limit. Four are offered only for order type 0, when the vendor has a transmit method other than
// -1 and uploads orders or downloads MARC requests or orders.
int CountTransmissionMethods(TVendorRecord* vendor, int32_t orderType)
{
    if (!vendor || vendor->GetEdifactTransmitMethod() == -1 || orderType != 0) return 2;
    return vendor->IsUploadOrders() || vendor->IsDownloadMARCRequests() || vendor->IsDownloadMARCOrders() ? 4 : 2;
}

int32_t ChooseTransmissionMethod(TVendorRecord* vendor, const TXarRecAcqzPO& order, bool copied, int count)
{
    int32_t method = order.TransmissionMethod;
    const int32_t vendorMethod = vendor ? vendor->GetOrderTransmissionMethod() : 0;
    // The method is chosen afresh for an order that has none and for a copied order. With four
    // methods the vendor's transmit method is shifted past the first two, so 0 becomes 2 and 1
    // becomes 3.
    if (method == -1 || copied)
        method = count == 4 && vendor ? vendor->GetEdifactTransmitMethod() + 2 : vendorMethod;
    // Valid methods run from 0 to count - 1. An order saved with method 3 falls back to the
    // vendor's own method when only two are on offer now.
    if (method < 0 || method >= count) method = vendorMethod;
    return method;
}

// --- print templates ---------------------------------------------------------

std::string TemplateTypePart(int32_t orderType)
{
    // Types 0 and 5 share their templates, as do 2, 3 and 4. An unknown type gives an empty part,
    // for which ListPrintTemplates returns no names.
    switch (orderType) {
    case 0:
    case 5:
        return "MON";
    case 1:
        return "SER";
    case 2:
    case 3:
    case 4:
        return "COG";
    default:
        return {};
    }
}

// The names come in three groups, normal, rush and cancellation, each sorted by itself. This order
// matters to EnglishOrFirst, which may fall back to the first name in the list.
std::vector<std::string> ListPrintTemplates(const std::vector<std::string>& folders, int32_t orderType)
{
    const std::string typePart = TemplateTypePart(orderType);
    std::vector<std::string> names;
    if (typePart.empty()) return names;
    std::set<std::string> seen;
    for (const char* base : {"PrintPO.utf", "PrintPORush.utf", "PrintCancelPO.utf"}) {
        std::vector<std::string> found;
        for (const std::string& folder : folders) {
            std::error_code error;
            // With the error code passed in, a folder that cannot be opened counts as empty
            // instead of throwing.
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                const std::string name = entry.path().filename().string();
                // The insert stands last so that only a matching regular file claims a name. A
                // name present in several folders is listed once.
                if (entry.is_regular_file(error) && IsTemplateName(name, typePart, base) && seen.insert(name).second)
                    found.push_back(name);
            }
        }
        std::sort(found.begin(), found.end());
        names.insert(names.end(), found.begin(), found.end());
    }
    return names;
}

namespace {
// Declared ahead because OrderTemplateName below calls it before its definition.
std::string TemplateNameFor(const std::string& language, const TXarRecAcqzPO& order, uint8_t mode);
}

std::string OrderTemplateName(const TXarRecAcqzPO& order, uint8_t mode)
{
    return TemplateNameFor(order.LanguageCode, order, mode);
}

std::string TemplateLanguageOf(const std::string& fileName) { return fileName.empty() ? "ENG" : fileName.substr(0, 3); }

namespace {

int FindTemplate(const std::vector<std::string>& templates, const std::string& name)
{
    // Case is ignored here because IsTemplateName also accepts file names in any case.
    for (size_t i = 0; i < templates.size(); ++i)
        if (EqualsIgnoringCase(templates[i], name)) return static_cast<int>(i);
    return -1;
}

std::string TemplateNameFor(const std::string& language, const TXarRecAcqzPO& order, uint8_t mode)
{
    // Cancelling takes precedence over rush. Language GER, order type 1 and a rush order give
    // GERSERPrintPORush.utf; an empty language counts as ENG.
    const char* base = mode == pmCancelOrder ? "PrintCancelPO.utf" : order.RushOrder ? "PrintPORush.utf" : "PrintPO.utf";
    return (language.empty() ? std::string("ENG") : language) + TemplateTypePart(order.OrderType) + base;
}

// Last resort when the wanted language has no template: the English one for this order type and
// mode, otherwise the first in the list. Language keeps the default of TTemplateChoice.
TTemplateChoice EnglishOrFirst(const std::vector<std::string>& templates, const TXarRecAcqzPO& order, uint8_t mode)
{
    TTemplateChoice choice;
    choice.Selected = FindTemplate(templates, TemplateNameFor("ENG", order, mode));
    if (choice.Selected < 0 && !templates.empty()) choice.Selected = 0;
    return choice;
}

}  // namespace

TTemplateChoice ChooseNewOrderTemplate(const std::vector<std::string>& templates, TVendorRecord* vendor,
                                       const TXarRecAcqzPO& order, uint8_t mode)
{
    TTemplateChoice choice;
    if (templates.empty()) return choice;
    const std::string vendorLanguage = vendor ? vendor->GetLanguage() : std::string();
    // For a vendor without a language only the template in the order's own language is tried. If
    // it is missing, nothing is selected, and there is no fallback to English on this path.
    if (vendorLanguage.empty()) {
        choice.Selected = FindTemplate(templates, OrderTemplateName(order, mode));
        return choice;
    }
    // The vendor's language takes the place of the order's. The language is then read from the
    // file name found, so it has the spelling used there.
    const int found = FindTemplate(templates, TemplateNameFor(vendorLanguage, order, mode));
    if (found >= 0) {
        choice.Selected = found;
        choice.Language = templates[found].substr(0, 3);
        return choice;
    }
    return EnglishOrFirst(templates, order, mode);
}

// Unlike the choice for a new order, this goes by the order's own language and does not look at
// the vendor.
TTemplateChoice ChooseOrderTemplate(const std::vector<std::string>& templates, const TXarRecAcqzPO& order,
                                    uint8_t mode)
{
    TTemplateChoice choice;
    const int found = FindTemplate(templates, OrderTemplateName(order, mode));
    if (found >= 0) {
        choice.Selected = found;
        choice.Language = templates[found].substr(0, 3);
        return choice;
    }
    return EnglishOrFirst(templates, order, mode);
}

// --- read-only header ------------------------------------------------------

std::string AddressText(const std::string& name, const std::string& institutionSymbol, bool superUser)
{
    // For a super user the symbol goes in front, as in "(ABC) Main Library", because that list
    // mixes addresses of several institutions.
    return superUser ? "(" + institutionSymbol + ") " + name : name;
}

// --- order alerts ----------------------------------------------------------

std::string OrderAlertText(TVendorRecord* vendor, const TXarRecAcqzPO& order, const std::string& notesMessage,
                           const std::string& ordersNote)
{
    std::string alerts;
    if (vendor) {
        auto notes = vendor->GetNotes();
        for (notes->First(); !notes->IsDone(); notes->Next())
            if (notes->GetCurrentNote()->IsAlert()) alerts += notes->GetCurrentNote()->GetText() + "\r\n";
    }
    // Each note was added with a line break, so the trim removes the last one. Alerts made up of
    // blanks alone become empty and add nothing to the text.
    const auto first = alerts.find_first_not_of(" \t\r\n");
    alerts = first == std::string::npos ? std::string()
                                        : alerts.substr(first, alerts.find_last_not_of(" \t\r\n") - first + 1);
    bool priority = false;
    if (const TXarAcqzAttachedNotes* notes = order.GetNotes()) {
        // The presence of family notes is enough to count as priority; otherwise one note marked
        // Priority is needed.
        priority = notes->GetFamilyNotes() != nullptr;
        for (int i = 0; i < notes->GetNotes().GetCount(); ++i)
            if (notes->GetNotes().GetNote(i).Priority) priority = true;
    }
    std::string text;
    if (priority) text = notesMessage + "\r\n";
    if (!alerts.empty()) text += ordersNote + alerts;
    return text;
}

// --- money -----------------------------------------------------------------

TDecimalAmount LineBase(const TXarAcqzPODetail& line, bool multiVolume)
{
    // The amount of a line before surcharge and discount. A multi-volume line is the sum of its
    // parts, and its own price and quantity are ignored: 2 parts at 10 and 1 at 5 give 25. A
    // missing price or part list gives zero.
    TDecimalAmount base;
    if (multiVolume) {
        if (const TXarAcqzVolumePartList* parts = line.GetVolumeParts())
            for (int i = 0; i < parts->Count(); ++i) {
                const TXarAcqzVolumeRecord& part = parts->GetVolumePart(i);
                base = pd::Add(base, pd::Multiply(part.GetUnitPrice().GetValue(), part.Quantity));
            }
        return base;
    }
    if (line.GetUnitPrice()) base = pd::Multiply(line.GetUnitPrice()->GetValue(), line.Quantity);
    return base;
}

TDecimalAmount OrderTotal(const TXarRecAcqzPO& order)
{
    TDecimalAmount total;
    const bool multiVolume = order.OrderType == 5;
    for (int i = 0; i < order.LineCount(); ++i) {
        const TXarAcqzPODetail& line = order.GetLines()->GetDetail(i);
        // Lines with status type 6 or 7 and deleted lines do not count.
        if (line.StatusType == 6 || line.StatusType == 7 || line.ActionCode == kPOActionDeleted) continue;
        if (multiVolume) {
            // A multi-volume total is built up from the parts: a base of 25 with a surcharge of 2
            // and a discount of 3 gives 24. Other orders use the line's own total.
            TDecimalAmount lineTotal = LineBase(line, true);
            if (line.GetSurcharge()) lineTotal = pd::Add(lineTotal, line.GetSurcharge()->GetValue());
            if (line.GetDiscount()) lineTotal = pd::Subtract(lineTotal, line.GetDiscount()->GetValue());
            total = pd::Add(total, lineTotal);
        } else {
            total = pd::Add(total, line.GetLineTotal());
        }
    }
    return total;
}

int64_t TotalQuantity(const TXarRecAcqzPO& order)
{
    int64_t total = 0;
    for (int i = 0; i < order.LineCount(); ++i) {
        const TXarAcqzPODetail& line = order.GetLines()->GetDetail(i);
        // Status type 10 is left out here as well, although OrderTotal still counts the money of
        // such lines.
        if (line.StatusType == 6 || line.StatusType == 7 || line.StatusType == 10 ||
            line.ActionCode == kPOActionDeleted)
            continue;
        total += line.Quantity;
    }
    return total;
}

int32_t ChangedLineState(uint8_t mode)
{
    return mode == pmAddOrder ? kPOActionNew : mode == pmRenewOrder ? kPOActionRenewed : kPOActionModified;
}

// With customerDatabase set, existing surcharges and discounts keep their amounts and only a
// missing discount is added. Otherwise surcharges are set to zero and discounts recalculated. If
// the vendor gives no discount, the discounts already on the lines stay.
void ApplyVendorDiscount(TXarRecAcqzPO& order, uint8_t mode, bool customerDatabase)
{
    const TDecimalAmount share = VendorShare(order.GetVendorRecord());
    const std::string code = Trimmed(order.CurrencyCode);
    for (int i = 0; i < order.LineCount(); ++i) {
        TXarAcqzPODetail& line = order.GetLines()->GetDetail(i);
        if (!customerDatabase && line.GetSurcharge()) line.GetSurcharge()->SetValue({});
        if (NonZero(share)) {
            const TDecimalAmount price = line.GetUnitPrice() ? line.GetUnitPrice()->GetValue() : TDecimalAmount{};
            // Price times share times quantity: 12 at 10 % for 5 copies is 12 x 0.1 x 5 = 6.
            const TDecimalAmount discount = pd::Multiply(pd::Multiply(price, share), line.Quantity);
            if (!line.GetDiscount())
                line.SetDiscount(Money(discount, code));
            else if (!customerDatabase)
                line.GetDiscount()->SetValue(discount);
        }
        // The line total is read only after the surcharge and discount have been set, so the
        // accounts are not split from figures fetched before the change.
        SplitOverAccounts(line, line.GetLineTotal(), code);
        line.ActionCode = ChangedLineState(mode);
    }
}

// Returns no value, and changes nothing, when the order's customer account is not found. Otherwise
// it returns the sum of the new net amounts, which can be a real zero. When a fund is given, it
// replaces the accounts of the lines that are recalculated.
std::optional<TDecimalAmount> ApplyCustomerAccountCharges(TXarRecAcqzPO& order, uint8_t mode,
                                                          const std::optional<TFundAccount>& fund)
{
    TVendorRecord* vendor = order.GetVendorRecord();
    const TVendorCustomerAccount* account = FindCustomerAccount(vendor, order.CustomerAccountId);
    if (!account) return std::nullopt;

    // The units are held in local variables while their values are read; a missing unit counts as
    // zero.
    const std::unique_ptr<TCurrencyUnit> discountUnit = account->GetDiscountAmount();
    const std::unique_ptr<TCurrencyUnit> surchargeUnit = account->GetSurchargeAmount();
    const TDecimalAmount discountAmount = discountUnit ? discountUnit->GetValue() : TDecimalAmount{};
    const TDecimalAmount surchargeAmount = surchargeUnit ? surchargeUnit->GetValue() : TDecimalAmount{};
    const TDecimalAmount discountPercent = account->GetDiscountPercent();
    const TDecimalAmount surchargePercent = account->GetSurchargePercent();
    const bool hasDiscount = NonZero(discountAmount) || NonZero(discountPercent);
    const bool hasCharges = hasDiscount || NonZero(surchargeAmount) || NonZero(surchargePercent);
    const TDecimalAmount share = VendorShare(vendor);
    const bool vendorDiscount = TDecimalAmount{} < share;
    const std::string code = Trimmed(order.CurrencyCode);
    const bool multiVolume = order.OrderType == 5;

    TDecimalAmount total;
    for (int i = 0; i < order.LineCount(); ++i) {
        TXarAcqzPODetail& line = order.GetLines()->GetDetail(i);
        const TDecimalAmount base = LineBase(line, multiVolume);
        // A line with a base of zero is skipped entirely: its charges, accounts and action code
        // stay, and a fixed surcharge is not added to it.
        if (!NonZero(base)) continue;
        TDecimalAmount fee;
        TDecimalAmount discount;
        // Fixed amount and percentage add up: on a base of 200, a discount of 5 plus 10 % is 25,
        // and with a surcharge of 3 the net is 178. The vendor's discount applies only when the
        // account has none of its own, so an account with just a surcharge still gets it.
        if (hasCharges) {
            if (NonZero(discountAmount)) discount = discountAmount;
            if (NonZero(discountPercent)) discount = pd::Add(discount, pd::MulDiv(base, discountPercent, pd::Whole()));
            if (!hasDiscount && vendorDiscount) discount = pd::Multiply(share, base);
            if (NonZero(surchargeAmount)) fee = surchargeAmount;
            if (NonZero(surchargePercent)) fee = pd::Add(fee, pd::MulDiv(base, surchargePercent, pd::Whole()));
        } else if (vendorDiscount) {
            discount = pd::Multiply(share, base);
        }
        // A charge the line did not have is made only when it is not zero.
        if (line.GetSurcharge()) line.GetSurcharge()->SetValue(fee);
        else if (NonZero(fee)) line.SetSurcharge(Money(fee, code));
        // An existing discount is overwritten even with zero, so that one from an earlier customer
        // account does not remain. The surcharge is handled the same way.
        if (line.GetDiscount()) line.GetDiscount()->SetValue(discount);
        else if (NonZero(discount)) line.SetDiscount(Money(discount, code));
        const TDecimalAmount net = pd::Subtract(pd::Add(base, fee), discount);
        if (!fund) {
            SplitOverAccounts(line, net, code);
        } else {
            if (!line.GetAccounts()) line.SetAccounts(std::make_unique<TXarAcqzPOAccountList>());
            TXarAcqzPOAccountList& accounts = *line.GetAccounts();
            // Brings the list to exactly one entry. Extra ones are removed from the end, so an
            // existing first entry is reused and GetAccount(0) is valid below.
            if (accounts.Count() == 0) accounts.Add(nullptr);
            while (accounts.Count() > 1) accounts.Remove(&accounts.GetAccount(accounts.Count() - 1));
            TXarAcqzPOAccount& first = accounts.GetAccount(0);
            first.SetAccountId(fund->AccountId);
            // The single account carries the whole percentage and therefore the full net, so no
            // split is needed.
            first.SetPercent(pd::Whole());
            first.SetFiscalYearId(fund->FiscalYearId);
            first.SetAccountName(fund->Name);
            first.SetNewAmount();
            first.GetAmount()->SetCurrencyCode(code);
            first.GetAmount()->SetValue(net);
        }
        line.ActionCode = ChangedLineState(mode);
        total = pd::Add(total, net);
    }
    return total;
}

// No exchange rate enters here: the unit price is relabelled with the new code and rescaled to the
// given number of decimals.
void ChangeCurrency(TXarRecAcqzPO& order, const std::string& code, int32_t decimals)
{
    order.CurrencyCode = Trimmed(code);
    for (int i = 0; i < order.LineCount(); ++i) {
        TXarAcqzPODetail& line = order.GetLines()->GetDetail(i);
        if (TCurrencyUnit* price = line.GetUnitPrice()) {
            price->SetCurrencyCode(order.CurrencyCode);
            price->SetValue(price->GetValue().Rescaled(decimals));
        }
        // Only unchanged lines become modified. A new, renewed or deleted line keeps its code,
        // which would otherwise be lost.
        if (line.ActionCode == kPOActionUnchanged) line.ActionCode = kPOActionModified;
    }
}

// --- what a save remembers --------------------------------------------------

void RememberDefaults(const TXarRecAcqzPO& order, uint8_t mode, bool distributionMode, TAcqzSaveOptions& options)
{
    // Header values are remembered from new orders and from updates of orders that are not of a
    // continuation type. The line defaults below are remembered in every mode.
    if (mode == pmAddOrder ||
        (mode == pmUpdateOrder && !TAcquisitionsParameters::IsContinuationOrderType(order.OrderType))) {
        options.SetUserDefaultVendorId(order.VendorId);
        options.SetUserDefaultOrderTypeId(order.OrderType);
        options.SetUserDefaultPaymentTypeId(order.PaymentType);
        options.SetUserDefaultShipToId(order.ShipToId);
        options.SetUserDefaultShipMethodId(order.ShipMethodId);
        options.SetUserDefaultBillToId(order.BillToId);
        options.SetUserDefaultBillMethodId(order.BillMethod);
    }
    RememberLineDefaults(order, distributionMode, options);
}

void RememberLineDefaults(const TXarRecAcqzPO& order, bool distributionMode, TAcqzSaveOptions& options)
{
    // An order without lines leaves the remembered line defaults as they were. Otherwise the last
    // line supplies them.
    if (order.LineCount() == 0) return;
    const TXarAcqzPODetail& line = order.GetLines()->GetDetail(order.LineCount() - 1);
    options.SetUserDefaultSubjectId(line.SubjectCodeId);
    if (order.OrderType == 0 || order.OrderType == 1) options.SetUserDefaultStatusId(line.StatusId);
    // The names shift here: the line's ShipToId becomes the default location and its LocationId
    // the default sublocation. In distribution mode the location is not remembered.
    if (!distributionMode) options.SetUserDefaultLocationId(line.ShipToId);
    options.SetUserDefaultSubLocationId(line.LocationId);
    // The last account of the line is remembered. A line without accounts leaves the earlier
    // account, fiscal year and name in place.
    if (const TXarAcqzPOAccountList* accounts = line.GetAccounts(); accounts && accounts->Count() > 0) {
        const TXarAcqzPOAccount& last = accounts->GetAccount(accounts->Count() - 1);
        options.SetUserDefaultAccountId(last.GetAccountId());
        options.SetUserDefaultFiscalYear(last.GetFiscalYearId());
        options.SetUserDefaultAccountName(last.GetAccountName());
    }
    options.SetUserDefaultCollectionCodeId(line.CollectionCodeId);
    options.SetUserDefaultMaterialTypeId(line.MaterialType);
}

}  // namespace po_header
}  // namespace halvex
