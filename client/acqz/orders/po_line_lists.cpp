/*
 * Turns the repeating parts of an order line (accounts, group distributions, enriched values,
 * volumes, locations, credits) from BER chains into owned records and, credits apart, back again.
 * Record constructors read fields by wire tag and each Write puts them under the same tags, so the
 * two must change together. The shared list template reads a chain, looks up, appends, removes and
 * writes; the list classes add deep copying, defaults for new entries and sums. A list read from
 * an absent or empty chain starts with one default entry. New accounts can also be filled from the
 * user's saved defaults and the fiscal years' account lists.
 */
#include "client/acqz/orders/po_line_lists.h"

#include <algorithm>
#include <cctype>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/acq_reference_lists.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_element_fields.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/int_unit_ber.h"
#include "components/currency_controller.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// PutTreatment leaves this value off the wire just as it does -1, so a record holding 6 reads back
// with -1.
constexpr int32_t kTreatmentNone = 6;
constexpr int32_t kDistributionModeNumber = 10054;
constexpr int32_t kCustomerDatabaseNumber = 156;

// Folds a null pointer and a value marked absent into one null, so the record constructors need a
// single test before they dereference.
const TBERValue* PresentOrNull(const TBERValue* value) { return value && value->IsPresent() ? value : nullptr; }

using po_fields::Flag;
using po_fields::Int;
using po_fields::Text;

// A zero amount when absent, unlike the order record's readers.
std::unique_ptr<TCurrencyUnit> UnitOrZero(const TBERValue& element, size_t slot)
{
    if (slot >= element.GetCount() || !element[slot].IsPresent()) return std::make_unique<TCurrencyUnit>();
    const TIntUnitRecord record = IntUnitFromBER(element[slot]);
    return TCurrencyUnit::CreateFrom(&record);
}

// Deep copy by way of the unit's record, so source and copy never share an amount object.
std::unique_ptr<TCurrencyUnit> CopyOrZero(const TCurrencyUnit* source)
{
    return TCurrencyUnit::CreateFrom(source ? source->GetIntUnitRecord() : nullptr);
}

// Element slot of wire tag n.
constexpr size_t Slot(int tag) { return static_cast<size_t>(tag - 1); }

// Writes whatever it is given, -1 included. The numbering starts at 1 for tags and 0 for slots:
// tag 5 lands in slot 4, and tag 0 would wrap to a huge index.
void PutInt(TBERValue& element, int tag, int64_t value) { element[Slot(tag)] = TBERValue::Integer(value); }
// Leaves the slot unassigned for -1, which is also what the readers return for most absent ids, so
// an unset id survives a write and a read. Zero is a real value here and is written.
void PutOptionalInt(TBERValue& element, int tag, int32_t value)
{
    if (value != -1) PutInt(element, tag, value);
}
// Two values mean nothing to send: -1 for unset and kTreatmentNone.
void PutTreatment(TBERValue& element, int tag, int32_t value)
{
    if (value != -1 && value != kTreatmentNone) PutInt(element, tag, value);
}

// Being noreturn, it lets the CreateCopy methods dereference the source straight after their null
// check.
[[noreturn]] void NilSource(const char* className)
{
    throw EXarInvalidData(std::string(className) + ": Nil Constructor Data");
}

// Folds case byte by byte, for comparing only; callers keep the original spelling. The lambda
// takes unsigned char because std::tolower is undefined for negative values, which a plain char
// above 127 may become.
std::string Lower(const std::string& text)
{
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// --- the first account of a new line ---

class TFirstAccount {
public:
    // Looks up the location, institution and user flags once, so one instance can search several
    // fiscal years under the same rules. It keeps a reference to the connection and must not
    // outlive it.
    explicit TFirstAccount(TConnection& connection)
        : connection_(connection), accounts_(TAcqzAccountFiscalYearFactory::GetManager())
    {
        TCirculationParameters& circulation = connection.GetCirculationParameters();
        location_ = circulation.GetLocation();
        institution_ = circulation.GetInstitution();
        TAcquisitionsParameters acquisitions(&connection);
        byLocation_ = acquisitions.GetParameter10062() == 1;
        superUser_ = TAcqSuperUserFlag::IsSet(&connection);
    }

    // Fiscal year F's accounts as the user may charge them; nullptr when F
    // has no account row.
    IAccountFiscalYearPtr Accounts(int32_t fiscalYear, bool forUser) const
    {
        // The location filter applies only when parameter 10062 is 1. A super user escapes it, but
        // only for calls with forUser set: TakeFirstValid passes true and HoldsAccount passes
        // false, so a super user's default account is still looked for among the location's
        // accounts.
        if (!byLocation_ || (forUser && superUser_)) return accounts_->GetFiscalYearAccounts(fiscalYear, &connection_);
        return accounts_->GetFiscalYearLocationAccounts(fiscalYear, location_, &connection_);
    }

    // The first enabled account of F into the account; false when none.
    bool TakeFirstValid(int32_t fiscalYear, TXarAcqzPOAccount& account) const
    {
        // The account is written to only once a candidate is found, so a false return leaves it as
        // it was and the caller can go on to another year. Percent and amount are left to the
        // caller.
        const IAccountFiscalYearPtr year = Accounts(fiscalYear, true);
        if (!year) return false;
        const IListPtr list = year->GetAccounts();
        for (int i = 0; list && i < list->Count(); ++i) {
            const IAccountPtr candidate = Supports<IAccount>(list->GetItem(i));
            if (!candidate || !candidate->IsEnabled()) continue;
            account.SetAccountId(candidate->GetId());
            account.SetAccountName(candidate->GetName());
            account.SetFiscalYearId(fiscalYear);
            return true;
        }
        return false;
    }

    // Uses the location rule without the super user exemption, so it can say no for a year in
    // which TakeFirstValid found an account.
    bool HoldsAccount(int32_t fiscalYear, int32_t accountId) const
    {
        const IAccountFiscalYearPtr year = Accounts(fiscalYear, false);
        return year && year->FindAccount(accountId) != nullptr;
    }

    int32_t Location() const { return location_; }
    int32_t Institution() const { return institution_; }

private:
    TConnection& connection_;
    IAcqzAccountFiscalYearManagerPtr accounts_;
    int32_t location_ = -1;
    int32_t institution_ = -1;
    bool byLocation_ = false;
    bool superUser_ = false;
};

}  // namespace

// --- TXarAcqzPOAccount ---

TXarAcqzPOAccount::TXarAcqzPOAccount(const TBERValue* element) : amount_(std::make_unique<TCurrencyUnit>())
{
    // Tag 3 is skipped on reading, and the amount is not part of the element: it stays the new
    // unit made in the initializer list. An absent percent counts as 0, absent ids as -1.
    element = PresentOrNull(element);
    if (!element) return;
    accountId_ = Int(*element, Slot(1), -1);
    percent_ = po_decimal::PercentFromWire(Int(*element, Slot(2), 0));
    fiscalYearId_ = Int(*element, Slot(4), -1);
    accountName_ = Text(*element, Slot(5));
}

// Copies field by field because the amount is owned through a unique_ptr; a new field has to be
// added here by hand. The cached percent text is not carried over, so the copy builds its own on
// demand.
std::unique_ptr<TXarAcqzPOAccount> TXarAcqzPOAccount::CreateCopy(const TXarAcqzPOAccount* source)
{
    if (!source) NilSource("TXarAcqzPOAccount");
    auto copy = std::make_unique<TXarAcqzPOAccount>();
    copy->accountId_ = source->accountId_;
    copy->percent_ = source->percent_;
    copy->fiscalYearId_ = source->fiscalYearId_;
    copy->accountName_ = source->accountName_;
    // A missing amount stays missing: the explicit nullptr replaces the unit that the constructor
    // made for the copy.
    copy->amount_ = source->amount_ ? CopyOrZero(source->amount_.get()) : nullptr;
    return copy;
}

// Changes to the percent must drop the cached text too, or GetPercentText would go on returning
// the old figure.
void TXarAcqzPOAccount::SetPercent(const TDecimalAmount& percent)
{
    percent_ = percent;
    percentText_.clear();
}

// Creates the amount on first need, for accounts whose copy source had none. The reference holds
// only until amount_ is replaced.
TCurrencyUnit& TXarAcqzPOAccount::EnsureAmount()
{
    if (!amount_) amount_ = std::make_unique<TCurrencyUnit>();
    return *amount_;
}

// Picks an account in three rounds: the user's default fiscal year, the institution's current
// year, then the institution's other enabled years in list order. The first round that finds an
// enabled account ends the search. If none does, it throws and this account keeps its former
// values.
void TXarAcqzPOAccount::InitializeDefault(TConnection& connection)
{
    const TFirstAccount first(connection);
    const TAcqzSaveOptions defaults(connection.GetName(), first.Location());
    const TFiscalYearManager years(&connection);
    // Run on each successful way out, so that a new account carries the whole percentage and a
    // fresh amount whichever round found it.
    auto done = [this] {
        SetPercent(po_decimal::Whole());
        SetNewAmount();
    };

    const int32_t defaultYear = defaults.GetUserDefaultFiscalYear();
    if (defaultYear != -1) {
        // A default year that is not in the list gives null and does not count as disabled, so it
        // is still tried.
        const TAcqzFiscalYear* year = years.FindFiscalYear(defaultYear);
        const bool disabled = year && year->Disabled;
        // The first enabled account goes in before the saved default is considered. Say the year's
        // first enabled account is 40 and the default is 41: the account gets 40 and the year,
        // then 41 and its saved name replace 40 if HoldsAccount finds it. Otherwise 40 stays.
        if (!disabled && first.TakeFirstValid(defaultYear, *this)) {
            const int32_t defaultAccount = defaults.GetUserDefaultAccountId();
            if (defaultAccount != -1 && first.HoldsAccount(defaultYear, defaultAccount)) {
                accountId_ = defaultAccount;
                accountName_ = defaults.GetUserDefaultAccountName();
            }
            done();
            return;
        }
    }

    // With no current year the id becomes -1, which skips this round and also keeps the loop below
    // from leaving out a year as already tried.
    const TAcqzFiscalYear* current = years.FindCurrentFiscalYear(first.Institution());
    const int32_t currentId = current ? current->Id : -1;
    if (currentId != -1 && first.TakeFirstValid(currentId, *this)) {
        done();
        return;
    }
    for (int i = 0; i < years.GetCount(); ++i) {
        const TAcqzFiscalYear& year = years.GetItem(i);
        // The current year was tried just above, so it is passed over along with disabled years
        // and those of other institutions.
        if (year.Institution != first.Institution() || year.Disabled || year.Id == currentId) continue;
        if (first.TakeFirstValid(year.Id, *this)) {
            done();
            return;
        }
    }
    throw EXarInvalidData("No valid accounts at this logon location");
}

// Builds the text on first request and caches it until SetPercent clears it. A whole percentage
// needs no currency. Any other percentage takes its decimals from the amount's currency, and
// without a currency code the result is empty; since an empty cache counts as unset, a later call
// tries again once a code is there.
std::string TXarAcqzPOAccount::GetPercentText()
{
    if (!percentText_.empty()) return percentText_;
    if (percent_ == po_decimal::Whole()) {
        percentText_ = "100";
    } else if (amount_ && !amount_->GetCurrencyCode().empty()) {
        // Two decimals apply when there is no shared controller or it has no format for the code;
        // otherwise the format decides, so a currency without decimal digits gives 0.
        int32_t decimals = 2;
        if (TCurrencyController* controller = GetSharedCurrencyController())
            if (TCurrencyFormat* format = controller->FindFormat(amount_->GetCurrencyCode()))
                decimals = format->GetDecimalDigits();
        percentText_ = percent_.Rescaled(decimals).ToString();
    }
    return percentText_;
}

// All five tags are assigned, unset ids going out as -1. Tag 3 is a constant 0 that the
// constructor does not read back, and the amount is not sent.
TBERValue TXarAcqzPOAccount::Write() const
{
    TBERValue element = TBERValue::Sequence(ber_tables::T255);
    PutInt(element, 1, accountId_);
    PutInt(element, 2, po_decimal::PercentToWire(percent_));
    PutInt(element, 3, 0);
    PutInt(element, 4, fiscalYearId_);
    element[Slot(5)] = TBERValue::Text(accountName_, TTagKind::TTbPChar);
    return element;
}

// --- TXarAcqzPOGroupDist ---

TXarAcqzPOGroupDist::TXarAcqzPOGroupDist(const TBERValue* element)
{
    // Absent ids become -1 and absent quantities 0. With no element at all, the members keep the
    // defaults of the class.
    element = PresentOrNull(element);
    if (!element) return;
    LibraryId = Int(*element, Slot(1), -1);
    Quantity = Int(*element, Slot(2), 0);
    ReceivedQuantity = Int(*element, Slot(3), 0);
    GroupCode = Int(*element, Slot(4), -1);
}

// Whole-object assignment works because the type can be copied as it stands, so a field added
// later is copied without a change here.
std::unique_ptr<TXarAcqzPOGroupDist> TXarAcqzPOGroupDist::CreateCopy(const TXarAcqzPOGroupDist* source)
{
    if (!source) NilSource("TXarAcqzPOGroupDist");
    auto copy = std::make_unique<TXarAcqzPOGroupDist>();
    *copy = *source;
    return copy;
}

// Goes back to the class defaults only in distribution mode 1. In other modes, or without a
// connection to ask, the current values stay.
void TXarAcqzPOGroupDist::Reset(IParameterSource* connection)
{
    if (!connection) return;
    TAcquisitionsParameters parameters(connection);
    if (parameters.GetDistributionMode() == 1) *this = TXarAcqzPOGroupDist();
}

// Library and group code are sent even when they are -1, unlike the optional ids of the volume and
// location records.
TBERValue TXarAcqzPOGroupDist::Write() const
{
    TBERValue element = TBERValue::Sequence(ber_tables::T274);
    PutInt(element, 1, LibraryId);
    PutInt(element, 2, Quantity);
    PutInt(element, 3, ReceivedQuantity);
    PutInt(element, 4, GroupCode);
    return element;
}

// --- TXarAcqzEnrichedValue ---

TXarAcqzEnrichedValue::TXarAcqzEnrichedValue(const TBERValue* element)
{
    element = PresentOrNull(element);
    if (!element) return;
    TypeId = Int(*element, Slot(1), -1);
    ValueId = Int(*element, Slot(2), -1);
}

std::unique_ptr<TXarAcqzEnrichedValue> TXarAcqzEnrichedValue::CreateCopy(const TXarAcqzEnrichedValue* source)
{
    if (!source) NilSource("TXarAcqzEnrichedValue");
    auto copy = std::make_unique<TXarAcqzEnrichedValue>();
    copy->TypeId = source->TypeId;
    copy->ValueId = source->ValueId;
    return copy;
}

// Sets both ids to -1, the same values the constructor gives for absent fields.
void TXarAcqzEnrichedValue::Reset()
{
    TypeId = -1;
    ValueId = -1;
}

TBERValue TXarAcqzEnrichedValue::Write() const
{
    TBERValue element = TBERValue::Sequence(ber_tables::T256);
    PutInt(element, 1, TypeId);
    PutInt(element, 2, ValueId);
    return element;
}

// --- TXarAcqzVolumeRecord ---

TXarAcqzVolumeRecord::TXarAcqzVolumeRecord(const TBERValue* element) : unitPrice_(std::make_unique<TCurrencyUnit>())
{
    // unitPrice_ is already created in the initializer list, so this early return still leaves a
    // record that Write can handle. An absent quantity reads as 0, not as the -1 that marks an
    // empty entry.
    element = PresentOrNull(element);
    if (!element) return;
    Quantity = Int(*element, Slot(1), 0);
    VolumeDesignation = Text(*element, Slot(2));
    unitPrice_ = UnitOrZero(*element, Slot(3));
    ReceivedQuantity = Int(*element, Slot(4), 0);
    ShipToId = Int(*element, Slot(5), -1);
    LocationId = Int(*element, Slot(6), -1);
    Treatment = Int(*element, Slot(7), -1);
    ShipMethodId = Int(*element, Slot(8), -1);
    AccountId = Int(*element, Slot(9), -1);
    Notes = Text(*element, Slot(10));
    DirectShipment = Flag(*element, Slot(11));
    CancelledQuantity = Int(*element, Slot(12), 0);
    Value13 = Int(*element, Slot(13), -1);
}

// Field by field because the unit price is owned through a unique_ptr and rules out plain
// assignment. A field added to the record must be added here, in the constructor, in Reset and in
// Write.
std::unique_ptr<TXarAcqzVolumeRecord> TXarAcqzVolumeRecord::CreateCopy(const TXarAcqzVolumeRecord* source)
{
    if (!source) NilSource("TXarAcqzVolumeRecord");
    auto copy = std::make_unique<TXarAcqzVolumeRecord>();
    copy->Quantity = source->Quantity;
    copy->VolumeDesignation = source->VolumeDesignation;
    copy->unitPrice_ = CopyOrZero(source->unitPrice_.get());
    copy->ReceivedQuantity = source->ReceivedQuantity;
    copy->ShipToId = source->ShipToId;
    copy->LocationId = source->LocationId;
    copy->Treatment = source->Treatment;
    copy->ShipMethodId = source->ShipMethodId;
    copy->AccountId = source->AccountId;
    copy->Notes = source->Notes;
    copy->DirectShipment = source->DirectShipment;
    copy->CancelledQuantity = source->CancelledQuantity;
    copy->Value13 = source->Value13;
    return copy;
}

// Quantity goes to -1 rather than 0: this is the mark by which the volume list's constructor tells
// an empty entry from a real volume. The price is replaced by a new unit, never left null.
void TXarAcqzVolumeRecord::Reset()
{
    Quantity = -1;
    VolumeDesignation.clear();
    unitPrice_ = std::make_unique<TCurrencyUnit>();
    ReceivedQuantity = 0;
    CancelledQuantity = 0;
    ShipToId = LocationId = Treatment = ShipMethodId = AccountId = Value13 = -1;
    Notes.clear();
    DirectShipment = false;
}

TBERValue TXarAcqzVolumeRecord::Write() const
{
    TBERValue element = TBERValue::Sequence(ber_tables::T257);
    // Sent even when it is -1, so an empty entry is still recognized as empty when the list is
    // read again.
    PutInt(element, 1, Quantity);
    element[Slot(2)] = TBERValue::Text(VolumeDesignation);
    // Dereferenced without a check, which relies on the constructor, CreateCopy and Reset each
    // giving the record a unit price.
    element[Slot(3)] = IntUnitToBER(*unitPrice_->GetIntUnitRecord());
    PutInt(element, 4, ReceivedQuantity);
    PutOptionalInt(element, 5, ShipToId);
    PutOptionalInt(element, 6, LocationId);
    PutTreatment(element, 7, Treatment);
    PutOptionalInt(element, 8, ShipMethodId);
    PutOptionalInt(element, 9, AccountId);
    element[Slot(10)] = TBERValue::Text(Notes);
    element[Slot(11)] = TBERValue::Boolean(DirectShipment);
    PutOptionalInt(element, 12, CancelledQuantity);
    PutOptionalInt(element, 13, Value13);
    return element;
}

// --- TXarAcqzMultipleLocationRecord ---

TXarAcqzMultipleLocationRecord::TXarAcqzMultipleLocationRecord(const TBERValue* element)
{
    // The tags differ from those of the volume record although many fields are alike: ship-to is 1
    // here and 5 there, treatment 6 here and 7 there. Code moved between the two has to be
    // renumbered.
    element = PresentOrNull(element);
    if (!element) return;
    ShipToId = Int(*element, Slot(1), -1);
    LocationId = Int(*element, Slot(2), -1);
    Copies = Int(*element, Slot(3), 0);
    ReceivedCopies = Int(*element, Slot(4), 0);
    CancelledCopies = Int(*element, Slot(5), 0);
    Treatment = Int(*element, Slot(6), -1);
    ShipMethodId = Int(*element, Slot(7), -1);
    AccountId = Int(*element, Slot(8), -1);
    Notes = Text(*element, Slot(9));
    DirectShipment = Flag(*element, Slot(10));
    Value11 = Int(*element, Slot(11), -1);
}

std::unique_ptr<TXarAcqzMultipleLocationRecord>
TXarAcqzMultipleLocationRecord::CreateCopy(const TXarAcqzMultipleLocationRecord* source)
{
    if (!source) NilSource("TXarAcqzMultipleLocationRecord");
    auto copy = std::make_unique<TXarAcqzMultipleLocationRecord>();
    *copy = *source;
    return copy;
}

TBERValue TXarAcqzMultipleLocationRecord::Write() const
{
    TBERValue element = TBERValue::Sequence(ber_tables::T258);
    PutOptionalInt(element, 1, ShipToId);
    PutOptionalInt(element, 2, LocationId);
    // The one number sent unconditionally; the others are left out at -1, and the treatment at
    // kTreatmentNone too.
    PutInt(element, 3, Copies);
    PutOptionalInt(element, 4, ReceivedCopies);
    PutOptionalInt(element, 5, CancelledCopies);
    PutTreatment(element, 6, Treatment);
    PutOptionalInt(element, 7, ShipMethodId);
    PutOptionalInt(element, 8, AccountId);
    element[Slot(9)] = TBERValue::Text(Notes);
    element[Slot(10)] = TBERValue::Boolean(DirectShipment);
    PutOptionalInt(element, 11, Value11);
    return element;
}

// --- TXarCreditRecord ---

TXarCreditRecord::TXarCreditRecord(const TBERValue* element)
{
    // This constructor sets the amount only when an element is present, which is why CreateCopy
    // allows for a null one.
    element = PresentOrNull(element);
    if (!element) return;
    creditId_ = Text(*element, Slot(1));
    creditType_ = Int(*element, Slot(2), 0);
    amount_ = UnitOrZero(*element, Slot(3));
}

std::unique_ptr<TXarCreditRecord> TXarCreditRecord::CreateCopy(const TXarCreditRecord* source)
{
    if (!source) NilSource("TXarCreditRecord");
    auto copy = std::make_unique<TXarCreditRecord>();
    copy->creditId_ = source->creditId_;
    copy->creditType_ = source->creditType_;
    copy->amount_ = source->amount_ ? CopyOrZero(source->amount_.get()) : nullptr;
    return copy;
}

// --- the list pattern ---

template <class T>
void TXarAcqzLineList<T>::ReadChain(const TBERValue* chain)
{
    // Adds to whatever items_ holds, without clearing it. An absent or empty chain, or a null
    // pointer, ends in one default entry, so callers can rely on index 0 after construction.
    if (chain && chain->IsPresent())
        for (const TBERValue& item : chain->Items()) items_.push_back(std::make_unique<T>(&item));
    if (items_.empty()) items_.push_back(std::make_unique<T>());
}

// Const applies to the list and not to its entries, so callers may change the record they get. The
// index is tested for negatives before the cast to size_t, which would turn -1 into a huge number.
// The list name only serves the error text.
template <class T>
T& TXarAcqzLineList<T>::At(int index, const char* listName) const
{
    if (index < 0 || index >= Count()) throw ERangeError(std::string(listName) + ": Data out of range");
    return *items_[static_cast<size_t>(index)];
}

// Takes ownership and returns a reference that stays good while the list grows, because the
// entries live on the heap and only their pointers move. It ends when the entry is removed.
template <class T>
T& TXarAcqzLineList<T>::Append(std::unique_ptr<T> element)
{
    items_.push_back(std::move(element));
    return *items_.back();
}

// Matches by address, not by content, so a copy of an entry is not found, and an element that is
// not in the list changes nothing. The entry is destroyed, and removing the last one leaves the
// list empty with no default entry put back.
template <class T>
void TXarAcqzLineList<T>::Remove(const T* element)
{
    auto found = std::find_if(items_.begin(), items_.end(), [element](const auto& item) { return item.get() == element; });
    if (found != items_.end()) items_.erase(found);
}

// Writes the entries in list order, default ones included. An empty list becomes an empty
// sequence, which ReadChain turns into one default entry.
template <class T>
TBERValue TXarAcqzLineList<T>::Write() const
{
    std::vector<TBERValue> items;
    items.reserve(items_.size());
    for (const auto& item : items_) items.push_back(item->Write());
    return TBERValue::SequenceOf(std::move(items));
}

// The void pointer lets each list class pass its own type. The error carries the list's name, as
// in "TXarAcqzPOAccountList: Nil Constructor Data".
template <class T>
void TXarAcqzLineList<T>::CheckSource(const void* source, const char* listName)
{
    if (!source) NilSource(listName);
}

// The template bodies live in this source file, so other sources can link only to what is
// instantiated here, and a new list type needs its own line. Instantiating the whole class also
// compiles Write, which requires a Write on the entry type; the credit list therefore names its
// members one by one.
template class TXarAcqzLineList<TXarAcqzPOAccount>;
template class TXarAcqzLineList<TXarAcqzPOGroupDist>;
template class TXarAcqzLineList<TXarAcqzEnrichedValue>;
template class TXarAcqzLineList<TXarAcqzVolumeRecord>;
template class TXarAcqzLineList<TXarAcqzMultipleLocationRecord>;

// TXarCreditRecord is never written: only what the credit list uses.
template void TXarAcqzLineList<TXarCreditRecord>::ReadChain(const TBERValue*);
template TXarCreditRecord& TXarAcqzLineList<TXarCreditRecord>::At(int, const char*) const;
template TXarCreditRecord& TXarAcqzLineList<TXarCreditRecord>::Append(std::unique_ptr<TXarCreditRecord>);
template void TXarAcqzLineList<TXarCreditRecord>::Remove(const TXarCreditRecord*);

// --- TXarAcqzPOAccountList ---

TXarAcqzPOAccountList::TXarAcqzPOAccountList(const TBERValue* chain) { ReadChain(chain); }

std::unique_ptr<TXarAcqzPOAccountList> TXarAcqzPOAccountList::CreateCopy(const TXarAcqzPOAccountList* source)
{
    CheckSource(source, "TXarAcqzPOAccountList");
    // The TEmpty constructor skips ReadChain and its default entry. Going through the chain
    // constructor would give a copy of three accounts a fourth, and an emptied list would not stay
    // empty.
    std::unique_ptr<TXarAcqzPOAccountList> copy(new TXarAcqzPOAccountList(TEmpty{}));
    for (const auto& item : source->items_) copy->items_.push_back(TXarAcqzPOAccount::CreateCopy(item.get()));
    return copy;
}

// Looks up defaults only when there is a connection and flag 156 is off; otherwise the caller gets
// a blank account to fill. With defaults, the exception from InitializeDefault for a location
// without valid accounts passes through to the caller.
TXarAcqzPOAccount& TXarAcqzPOAccountList::Add(TConnection* connection)
{
    TXarAcqzPOAccount& account = Append(std::make_unique<TXarAcqzPOAccount>());
    if (connection && !parameter_flags::ReadFlag(connection, kCustomerDatabaseNumber))
        account.InitializeDefault(*connection);
    return account;
}

// --- TXarAcqzPOGroupDistList ---

TXarAcqzPOGroupDistList::TXarAcqzPOGroupDistList(const TBERValue* chain) { ReadChain(chain); }

std::unique_ptr<TXarAcqzPOGroupDistList> TXarAcqzPOGroupDistList::CreateCopy(const TXarAcqzPOGroupDistList* source)
{
    CheckSource(source, "TXarAcqzPOGroupDistList");
    std::unique_ptr<TXarAcqzPOGroupDistList> copy(new TXarAcqzPOGroupDistList(TEmpty{}));
    for (const auto& item : source->items_) copy->items_.push_back(TXarAcqzPOGroupDist::CreateCopy(item.get()));
    return copy;
}

TXarAcqzPOGroupDist& TXarAcqzPOGroupDistList::Add(IParameterSource* connection)
{
    TXarAcqzPOGroupDist& group = Append(std::make_unique<TXarAcqzPOGroupDist>());
    group.Reset(connection);
    return group;
}

// --- TXarAcqzEnrichedValueList ---

TXarAcqzEnrichedValueList::TXarAcqzEnrichedValueList(const TBERValue* chain) { ReadChain(chain); }

std::unique_ptr<TXarAcqzEnrichedValueList>
TXarAcqzEnrichedValueList::CreateCopy(const TXarAcqzEnrichedValueList* source)
{
    CheckSource(source, "TXarAcqzEnrichedValueList");
    std::unique_ptr<TXarAcqzEnrichedValueList> copy(new TXarAcqzEnrichedValueList(TEmpty{}));
    for (const auto& item : source->items_) copy->items_.push_back(TXarAcqzEnrichedValue::CreateCopy(item.get()));
    return copy;
}

TXarAcqzEnrichedValue& TXarAcqzEnrichedValueList::Add()
{
    TXarAcqzEnrichedValue& value = Append(std::make_unique<TXarAcqzEnrichedValue>());
    value.Reset();
    return value;
}

// --- TXarAcqzVolumePartList ---

TXarAcqzVolumePartList::TXarAcqzVolumePartList(const TBERValue* chain)
{
    // Reads the chain itself instead of calling ReadChain because it also gathers the total
    // quantity and the distinct designations. Empty entries stay in the list but count for
    // neither.
    if (chain && chain->IsPresent() && !chain->Items().empty()) {
        for (const TBERValue& item : chain->Items()) {
            const TXarAcqzVolumeRecord& part = Append(std::make_unique<TXarAcqzVolumeRecord>(&item));
            // The empty entry of an empty list (quantity -1) is no volume.
            if (part.Quantity == -1) continue;
            totalQuantity_ += part.Quantity;
            // Designations are compared without regard to case and the first spelling wins. "Vol
            // 1" with quantity 2 followed by "VOL 1" with quantity 3 gives a total of 5 and the
            // single designation "Vol 1".
            const std::string key = Lower(part.VolumeDesignation);
            if (std::none_of(designations_.begin(), designations_.end(),
                             [&key](const std::string& kept) { return Lower(kept) == key; }))
                designations_.push_back(part.VolumeDesignation);
        }
    }
    // Reached with nothing read when the chain is absent or empty; ReadChain(nullptr) then adds
    // just the default entry, which enters neither the total nor the designations.
    if (items_.empty()) ReadChain(nullptr);
}

std::unique_ptr<TXarAcqzVolumePartList> TXarAcqzVolumePartList::CreateCopy(const TXarAcqzVolumePartList* source)
{
    CheckSource(source, "TXarAcqzVolumePartList");
    std::unique_ptr<TXarAcqzVolumePartList> copy(new TXarAcqzVolumePartList(TEmpty{}));
    for (const auto& item : source->items_) copy->items_.push_back(TXarAcqzVolumeRecord::CreateCopy(item.get()));
    return copy;
}

// The new part starts at quantity -1 and so counts as an empty entry until the caller sets a
// quantity.
TXarAcqzVolumeRecord& TXarAcqzVolumePartList::Add()
{
    TXarAcqzVolumeRecord& part = Append(std::make_unique<TXarAcqzVolumeRecord>());
    part.Reset();
    return part;
}

// Adds ordered quantities without deducting received or cancelled ones. Parts of 2 and 1 on
// account 7 and 3 on account 9 give 3 for account 7; an account that no part uses gives 0.
int32_t TXarAcqzVolumePartList::SumQuantityForAccount(int32_t accountId) const
{
    int32_t sum = 0;
    for (const auto& part : items_)
        if (part->AccountId == accountId) sum += part->Quantity;
    return sum;
}

// --- TXarAcqzMultipleLocationList ---

TXarAcqzMultipleLocationList::TXarAcqzMultipleLocationList(const TBERValue* chain) { ReadChain(chain); }

std::unique_ptr<TXarAcqzMultipleLocationList>
TXarAcqzMultipleLocationList::CreateCopy(const TXarAcqzMultipleLocationList* source)
{
    CheckSource(source, "TXarAcqzMultipleLocationList");
    std::unique_ptr<TXarAcqzMultipleLocationList> copy(new TXarAcqzMultipleLocationList(TEmpty{}));
    for (const auto& item : source->items_)
        copy->items_.push_back(TXarAcqzMultipleLocationRecord::CreateCopy(item.get()));
    return copy;
}

// Keeps only locations still waiting for copies: 3 received of 5 is kept, 5 of 5 is dropped.
// Cancelled copies play no part in the test, and kept entries are copied whole, so Copies remains
// 5 rather than the 2 outstanding. The result may be empty.
std::unique_ptr<TXarAcqzMultipleLocationList>
TXarAcqzMultipleLocationList::CreateCopyOutstanding(const TXarAcqzMultipleLocationList* source)
{
    CheckSource(source, "TXarAcqzMultipleLocationList");
    std::unique_ptr<TXarAcqzMultipleLocationList> copy(new TXarAcqzMultipleLocationList(TEmpty{}));
    for (const auto& item : source->items_)
        if (item->ReceivedCopies < item->Copies)
            copy->items_.push_back(TXarAcqzMultipleLocationRecord::CreateCopy(item.get()));
    return copy;
}

TXarAcqzMultipleLocationRecord& TXarAcqzMultipleLocationList::Add()
{
    return Append(std::make_unique<TXarAcqzMultipleLocationRecord>());
}

// The location counterpart of SumQuantityForAccount: it sums ordered copies, whatever has been
// received or cancelled.
int32_t TXarAcqzMultipleLocationList::SumCopiesForAccount(int32_t accountId) const
{
    int32_t sum = 0;
    for (const auto& entry : items_)
        if (entry->AccountId == accountId) sum += entry->Copies;
    return sum;
}

// --- TXarCreditList ---

TXarCreditList::TXarCreditList(const TBERValue* chain) { ReadChain(chain); }

// Unlike the other lists, a null source is allowed here and gives an empty list without the
// default entry, so callers must not count on index 0.
std::unique_ptr<TXarCreditList> TXarCreditList::CreateCopy(const TXarCreditList* source)
{
    std::unique_ptr<TXarCreditList> copy(new TXarCreditList(TEmpty{}));
    if (!source) return copy;
    for (const auto& item : source->items_) copy->items_.push_back(TXarCreditRecord::CreateCopy(item.get()));
    return copy;
}

TXarCreditRecord& TXarCreditList::Add() { return Append(std::make_unique<TXarCreditRecord>()); }

}  // namespace halvex
