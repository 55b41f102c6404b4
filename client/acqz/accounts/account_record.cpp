/*
 * Reads and writes fund accounts as numbered slots of one structure, and lists the account types.
 * Fetched data goes through Clear and then Read, which turns absent slots into -1, zero, false or
 * empty text; SetAccount takes the way back and leaves some of those defaults out again. A slot
 * number therefore has to mean the same in Read, in the request's constructor and in its setters.
 * The children list has two empty states, no list at all and a list without entries, and the tree
 * code relies on the difference. The type manager builds its entries once from a fixed table whose
 * row order gives the codes.
 */
#include "client/acqz/accounts/account_record.h"

#include <algorithm>

#include "client/acqz/acqz_modules.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/shell/data_modules.h"
#include "platform/ui/strings.h"
#include "utilities/exceptions.h"
#include "utilities/language/utility_routines.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

constexpr const char* kAccountSyntax = "1.2.840.10003.5.1000.24.8";

// The structure's slot (0-based) of each amount.
constexpr size_t kAmountSlots[TXarRecAcqzAccount::amCount] = {7, 8, 9, 10, 11, 12, 13, 14, 20, 22, 28};

// Absent and a sent -1 look the same to the caller. Fields whose natural default is 0 wrap the
// result in std::max(0, ...), which also lifts any other negative value to 0.
int32_t OptionalInt(const TBERValue& data, size_t slot)
{
    const TBERValue& value = SlotOf(data, slot);
    return value.IsPresent() ? static_cast<int32_t>(value.GetInt()) : -1;
}

std::string OptionalText(const TBERValue& data, size_t slot)
{
    const TBERValue& value = SlotOf(data, slot);
    return value.IsPresent() ? value.GetText() : std::string();
}

// An empty TDecimalAmount gives a zero amount that still carries a currency, which is how the
// request sends amounts it doesn't fill from a record.
TBERValue AmountValue(const TDecimalAmount& value, const std::string& currency)
{
    TCurrencyUnit unit;
    unit.SetCurrencyCode(currency);
    unit.SetValue(value);
    return IntUnitToBER(*unit.GetIntUnitRecord());
}

}  // namespace

// Brings the decimal to exactly four places and returns its bare digits. 12.5 is 125 at scale 1
// and grows over three steps to 125000; 3.14159 is 314159 at scale 5 and one division leaves
// 31415. Division truncates toward zero, so nothing is rounded up.
int32_t DepletionFromPercent(const TDecimalAmount& percent)
{
    int64_t digits = percent.Digits;
    int32_t scale = percent.Scale;
    for (; scale < 4; ++scale) digits *= 10;
    for (; scale > 4; --scale) digits /= 10;
    return static_cast<int32_t>(digits);
}

// The same digits read at scale 4: 125000 becomes 12.5. Places cut off by DepletionFromPercent
// don't come back.
TDecimalAmount PercentFromDepletion(int32_t depletion) { return TDecimalAmount{depletion, 4}.Normalized(); }

TXarRecAcqzAccount::TXarRecAcqzAccount(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // The structure has already been moved into the base class, so it is checked and read through
    // GetData(), not through the parameter.
    if (!GetData().IsPresent()) throw EInvalidPointer("TXarRecAcqzAccount: nil constructor data");
    // Clear has to run before Read, since Read skips absent amounts and relies on a unit standing
    // in every place of amounts_. It also resets loaded_, so the flag can only be set afterwards.
    Clear();
    Read(GetData());
    loaded_ = true;
}

// Has no structure to read and stays not loaded; Clear is still needed to create the currency
// units that GetAmount and GetValue dereference.
TXarRecAcqzAccount::TXarRecAcqzAccount(TEmpty) : TXarGeneralRecord(kAccountSyntax, TBERValue()) { Clear(); }

TXarRecAcqzAccount::~TXarRecAcqzAccount() = default;

std::unique_ptr<TXarRecAcqzAccount> TXarRecAcqzAccount::CreateEmpty()
{
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<TXarRecAcqzAccount>(new TXarRecAcqzAccount(TEmpty{}));
}

std::unique_ptr<TXarRecAcqzAccount> TXarRecAcqzAccount::CreateChild(const TAcqzAccountChild& child)
{
    auto record = CreateEmpty();
    record->Id = child.Id;
    record->Number = child.Number;
    record->Name = child.Name;
    // Only the fact that there are children is kept, not their number: a child with a count of 3
    // gets a list of size 0. HasChildren() is then true while GetChildCount() is 0 until the
    // account itself is fetched.
    if (child.ChildCount > 0) record->children_.emplace();
    return record;
}

// Resets every field of this class, the lock and the tree node included, but not the structure
// held by the base class. References from GetAmount and GetChild end here, because the units are
// replaced and the list is dropped.
void TXarRecAcqzAccount::Clear()
{
    Id = Status = ParentId = FiscalYearId = -1;
    vendorId_ = customerAccountId_ = locationId_ = accountType_ = -1;
    Number.clear();
    Name.clear();
    FundCode.clear();
    countryCode_.clear();
    for (auto& amount : amounts_) amount = std::make_unique<TCurrencyUnit>();
    OverEncumbrancePercent = OverExpenditurePercent = 0;
    EncumbranceDepletion = ExpenditureDepletion = 0;
    IsDepositAccount = false;
    // Drops the list itself instead of emptying it, so HasChildren() turns false.
    children_.reset();
    loaded_ = locked_ = false;
    node_ = nullptr;
}

void TXarRecAcqzAccount::Read(const TBERValue& data)
{
    Id = OptionalInt(data, 0);
    Number = OptionalText(data, 1);
    Name = OptionalText(data, 2);
    Status = OptionalInt(data, 3);
    ParentId = OptionalInt(data, 4);
    if (const TBERValue& children = SlotOf(data, 5); children.IsPresent()) {
        // Created before the loop, so a list that is present but has no entries still counts as
        // having children.
        children_.emplace();
        for (const TBERValue& entry : children.Items())
            children_->push_back({OptionalInt(entry, 0), OptionalText(entry, 1), OptionalText(entry, 2),
                                  std::max(0, OptionalInt(entry, 3))});
    }
    FiscalYearId = OptionalInt(data, 6);
    // An absent amount keeps the fresh unit from Clear. The enum order of TAmount must match
    // kAmountSlots: amFreeBalance is 6, for instance, and is read from slot 13.
    for (int which = 0; which < amCount; ++which)
        if (const TBERValue& amount = SlotOf(data, kAmountSlots[which]); amount.IsPresent()) {
            const TIntUnitRecord record = IntUnitFromBER(amount);
            amounts_[which] = TCurrencyUnit::CreateFrom(&record);
        }
    OverEncumbrancePercent = std::max(0, OptionalInt(data, 15));
    OverExpenditurePercent = std::max(0, OptionalInt(data, 16));
    FundCode = OptionalText(data, 17);
    vendorId_ = OptionalInt(data, 18);
    customerAccountId_ = OptionalInt(data, 19);
    // Presence is tested first, so an absent flag reads as false without GetBool being called on
    // it.
    IsDepositAccount = SlotOf(data, 21).IsPresent() && SlotOf(data, 21).GetBool();
    EncumbranceDepletion = std::max(0, OptionalInt(data, 23));
    ExpenditureDepletion = std::max(0, OptionalInt(data, 24));
    locationId_ = OptionalInt(data, 25);
    accountType_ = OptionalInt(data, 26);
    countryCode_ = OptionalText(data, 27);
}

// The reference points into the list and lasts only until the list is changed.
const TAcqzAccountChild& TXarRecAcqzAccount::GetChild(int index) const
{
    if (!children_ || index < 0 || index >= static_cast<int>(children_->size()))
        throw ERangeError("TXarRecAcqzAccount: Data out of range");
    return (*children_)[static_cast<size_t>(index)];
}

void TXarRecAcqzAccount::ReplaceChild(const TAcqzAccountChild& old, const TXarRecAcqzAccount& record)
{
    if (!children_) return;
    // Old may itself be a reference into this list, as when the caller passes GetChild(1). Its id
    // changes with the assignment, so the loop must stop right after it.
    for (TAcqzAccountChild& child : *children_)
        if (child.Id == old.Id) {
            child = record.AsChild();
            return;
        }
}

void TXarRecAcqzAccount::AddChild(const TAcqzAccountChild& child)
{
    if (!children_) children_.emplace();
    children_->push_back(child);
}

// Removes each entry with this id. The list stays even when it becomes empty, so HasChildren()
// remains true.
void TXarRecAcqzAccount::RemoveChild(int32_t id)
{
    if (!children_) return;
    std::erase_if(*children_, [id](const TAcqzAccountChild& child) { return child.Id == id; });
}

TAcqzAccountChild TXarRecAcqzAccount::AsChild() const { return {Id, Number, Name, GetChildCount()}; }

// Clear also wipes the node and the lock, hence the two saved copies. Other has to be a different
// record, because this one is emptied before anything is copied. The base class's structure is
// left alone: GetData() still returns what this record was built from.
void TXarRecAcqzAccount::TakeValues(const TXarRecAcqzAccount& other)
{
    ui::TTreeNode* node = node_;
    const bool locked = locked_;
    Clear();
    Id = other.Id;
    Number = other.Number;
    Name = other.Name;
    Status = other.Status;
    ParentId = other.ParentId;
    FiscalYearId = other.FiscalYearId;
    OverEncumbrancePercent = other.OverEncumbrancePercent;
    OverExpenditurePercent = other.OverExpenditurePercent;
    FundCode = other.FundCode;
    IsDepositAccount = other.IsDepositAccount;
    EncumbranceDepletion = other.EncumbranceDepletion;
    ExpenditureDepletion = other.ExpenditureDepletion;
    // The units are held by unique_ptr and can't be shared, so each one is built anew from the
    // other's unit record.
    for (int which = 0; which < amCount; ++which) amounts_[which] = TCurrencyUnit::CreateFrom(other.amounts_[which]->GetIntUnitRecord());
    children_ = other.children_;
    vendorId_ = other.vendorId_;
    customerAccountId_ = other.customerAccountId_;
    locationId_ = other.locationId_;
    accountType_ = other.accountType_;
    countryCode_ = other.countryCode_;
    loaded_ = other.loaded_;
    node_ = node;
    locked_ = locked;
}

std::string TXarRecAcqzAccount::GetCurrencyCode() const { return amounts_[amAllocation]->GetCurrencyCode(); }

void TXarRecAcqzAccount::SetCurrencyCode(const std::string& code)
{
    for (int which = 0; which < amCount; ++which)
        if (which != amAvailableBalance) amounts_[which]->SetCurrencyCode(code);
}

void RegisterAccountRecordClass() { RegisterRecordClassOf<TXarRecAcqzAccount>(kAccountSyntax); }

// --- the modify-account request ---

TXarAcqzModifyAccountRequest::TXarAcqzModifyAccountRequest(TObject* connection)
    : TXarOvelRequest(connection, psAcquisitions)
{
    // Starts with a complete set of defaults, so a caller that needs only an id and an action can
    // use the small setters alone. Slots 5, 17 to 20 and 25 to 28 stay absent until SetAccount
    // fills them.
    TBERValue account = TBERValue::Sequence(bt::T306);
    account[0] = TBERValue::Integer(-1);
    account[1] = TBERValue::Text("");
    account[2] = TBERValue::Text("");
    account[3] = TBERValue::Integer(-1);
    account[4] = TBERValue::Integer(-1);
    account[6] = TBERValue::Integer(-1);
    for (const size_t slot : {7, 8, 9, 10, 11, 12, 13, 14, 22}) account[slot] = AmountValue({}, "USD");
    account[15] = TBERValue::Integer(0);
    account[16] = TBERValue::Integer(0);
    account[21] = TBERValue::Boolean(false);
    account[23] = TBERValue::Integer(0);
    account[24] = TBERValue::Integer(0);
    TBERValue body = TBERValue::Sequence(bt::T307);
    // The order is fixed: Account() reaches the account at position 0 and SetAction writes
    // position 1. The -1 matches none of the kAccount... actions, so SetAction has to be called
    // before sending.
    body[0] = std::move(account);
    body[1] = TBERValue::Integer(-1);
    SetOperation(kModifyAccountRequest, std::move(body));
}

// Returns a reference into the request's own record, so every setter changes in place what will be
// sent.
TBERValue& TXarAcqzModifyAccountRequest::Account() { return GetOperationRecord()[0]; }

void TXarAcqzModifyAccountRequest::SetAccountId(int32_t id) { Account()[0] = TBERValue::Integer(id); }
void TXarAcqzModifyAccountRequest::SetAccountNumber(const std::string& number) { Account()[1] = TBERValue::Text(number); }
void TXarAcqzModifyAccountRequest::SetFiscalYearId(int32_t id) { Account()[6] = TBERValue::Integer(id); }
void TXarAcqzModifyAccountRequest::SetParentId(int32_t id) { Account()[4] = TBERValue::Integer(id); }
void TXarAcqzModifyAccountRequest::SetAction(int32_t action) { GetOperationRecord()[1] = TBERValue::Integer(action); }

// Overwrites all slots of the account but leaves the action alone, so it and SetAction may be
// called in either order. Small setters called earlier are lost.
void TXarAcqzModifyAccountRequest::SetAccount(const TXarRecAcqzAccount& r)
{
    using A = TXarRecAcqzAccount;
    TBERValue& a = Account();
    // The allocation's currency is used for all amounts but slots 20 and 28, which send the
    // record's own unit with the currency it holds.
    const std::string currency = r.GetCurrencyCode();
    a[0] = TBERValue::Integer(r.Id);
    a[1] = TBERValue::Text(r.Number);
    a[2] = TBERValue::Text(r.Name);
    a[3] = TBERValue::Integer(r.Status);
    a[4] = TBERValue::Integer(r.ParentId);
    // The children are never sent; the slot is emptied explicitly.
    a[5] = TBERValue();
    a[6] = TBERValue::Integer(r.FiscalYearId);
    a[7] = AmountValue(r.GetValue(A::amAllocation), currency);
    a[8] = AmountValue(r.GetValue(A::amEncumbrance), currency);
    a[9] = AmountValue(r.GetValue(A::amExpenditure), currency);
    a[10] = AmountValue(r.GetValue(A::amDeposit), currency);
    a[11] = AmountValue(r.GetValue(A::amDepositReplenish), currency);
    a[12] = AmountValue(r.GetValue(A::amDistribution), currency);
    a[13] = AmountValue({}, currency);
    a[14] = AmountValue({}, currency);
    a[15] = TBERValue::Integer(r.OverEncumbrancePercent);
    a[16] = TBERValue::Integer(r.OverExpenditurePercent);
    a[17] = r.FundCode.empty() ? TBERValue() : TBERValue::Text(r.FundCode);
    // Only -1 means absent in these numbers. A 0 is sent as a value, which matters for the account
    // type, where 0 is the first code.
    a[18] = r.GetVendorId() == -1 ? TBERValue() : TBERValue::Integer(r.GetVendorId());
    a[19] = r.GetCustomerAccountId() == -1 ? TBERValue() : TBERValue::Integer(r.GetCustomerAccountId());
    a[20] = IntUnitToBER(*r.GetAmount(A::amDepositThreshold).GetIntUnitRecord());
    a[21] = TBERValue::Boolean(r.IsDepositAccount);
    a[22] = AmountValue(r.GetValue(A::amDepositReplenishTotal), currency);
    a[23] = TBERValue::Integer(r.EncumbranceDepletion);
    a[24] = TBERValue::Integer(r.ExpenditureDepletion);
    a[25] = r.GetLocationId() == -1 ? TBERValue() : TBERValue::Integer(r.GetLocationId());
    a[26] = r.GetAccountType() == -1 ? TBERValue() : TBERValue::Integer(r.GetAccountType());
    a[27] = TBERValue::Text(r.GetCountryCode());
    a[28] = IntUnitToBER(*r.GetAmount(A::amRevenue).GetIntUnitRecord());
}

// --- account types ---

namespace {

// Key looks up the message; Text is the English name used when there is no acquisitions module.
struct TTypeRow {
    const char* Key;
    const char* Text;
};

// A row's position is its code: Binding is 0, Material - All is 2. Moving or inserting rows
// changes the meaning of codes already stored in accounts, so a new type belongs at the end.
const TTypeRow kAccountTypes[] = {
    {"AccountTypeBinding", "Binding"},
    {"AccountTypeShipping", "Shipping"},
    {"AccountTypeAll", "Material - All"},
    {"AccountTypeMonograph", "Material - Monograph"},
    {"AccountTypeContinuation", "Material - Continuation"},
    {"AccountTypeOther", "Other"},
    {"AccountTypeSpecial", "Special"},
};

std::string TypeName(const TTypeRow& row)
{
    if (!AcqModule) return row.Text;
    return GetDataModuleMessage(AcqModule, row.Key);
}

IAccountTypePtr FindType(const IListPtr& entries, IUnaryFunction& match)
{
    // A search without a hit returns the end iterator, which must be recognised before GetValue is
    // asked. The first hit wins, so if two types had the same name, GetCode would give the lower
    // code.
    IStdIteratorPtr found = FindIf(entries->BeginIterator(), entries->EndIterator(), match);
    if (found->IsEqual(entries->EndIterator())) return nullptr;
    return Supports<IAccountType>(found->GetValue());
}

}  // namespace

// The comparison is exact and case-sensitive; an item that is no account type simply doesn't
// match.
bool TAccountTypeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto entry = Supports<IAccountType>(item);
    return entry && entry->GetName() == name_;
}

bool TAccountTypeCodeMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    auto entry = Supports<IAccountType>(item);
    return entry && entry->GetCode() == code_;
}

// Names are looked up here once, so a manager keeps the texts that held when it was created.
// Appending in code order is what makes an index in FillNames equal to the code.
TAccountTypeManager::TAccountTypeManager() : entries_(TStdTypedListFactory::CreateList<IAccountType>())
{
    for (int32_t code = 0; code < int32_t(std::size(kAccountTypes)); ++code) {
        IAccountTypePtr entry;
        CreateEntry(TypeName(kAccountTypes[code]), code, entry);
        entries_->Append(entry);
    }
}

// Hands the new entry back through the parameter and doesn't add it to the list; the constructor
// appends it itself.
void TAccountTypeManager::CreateEntry(const std::string& name, int32_t code, IAccountTypePtr& entry)
{
    entry = std::make_shared<TAccountType>(name, code);
}

void TAccountTypeManager::FillNames(ui::TStrings& strings)
{
    strings.Clear();
    for (int i = 0; i < entries_->Count(); ++i)
        if (auto entry = Supports<IAccountType>(entries_->GetItem(i))) strings.Add(entry->GetName());
}

int32_t TAccountTypeManager::GetCode(const std::string& name)
{
    TAccountTypeMatch match(name);
    auto entry = FindType(entries_, match);
    return entry ? entry->GetCode() : -1;
}

std::string TAccountTypeManager::GetName(int32_t code)
{
    TAccountTypeCodeMatch match(code);
    auto entry = FindType(entries_, match);
    return entry ? entry->GetName() : std::string();
}

}  // namespace halvex

namespace halvex {

// Both sides are brought to the larger scale, so no digit is lost: 12.5 + 0.25 becomes 1250 + 25
// at scale 2, which is 12.75.
TDecimalAmount AddAmounts(const TDecimalAmount& a, const TDecimalAmount& b)
{
    const int32_t scale = std::max(a.Scale, b.Scale);
    return TDecimalAmount{a.Rescaled(scale).Digits + b.Rescaled(scale).Digits, scale}.Normalized();
}

// The amount has no currency of its own and must be in the record's. With -500, an allocation of
// 20000, a free balance of 18800 and an available balance of 20000 become 19500, 18300 and 19500.
// The encumbrance and expenditure don't change.
void AddAllocation(TXarRecAcqzAccount& record, const TDecimalAmount& amount)
{
    using A = TXarRecAcqzAccount;
    for (const A::TAmount which : {A::amAllocation, A::amFreeBalance, A::amAvailableBalance})
        record.SetValue(which, AddAmounts(record.GetValue(which), amount));
}

}  // namespace halvex
