/*
 * Turns rows of the two acquisitions parameters into fiscal year and account objects, and those
 * into chooser lists. Account questions fill a TAccountReading, and ReadAccountRows walks 10051
 * once per call, applying its tests and building new objects. TFiscalYearManager instead reads
 * 10008 when constructed and answers from those entries; ReadAccountRows uses it to test for
 * disabled years. The two consortium choosers choose a query by the user's rights and the location
 * settings, keep its result, and fill string lists from it. List entries carry either an id object
 * or a pointer into a TFiscalYearManager, which then has to outlive the list.
 */
#include "client/acqz/account_fiscal_years.h"

#include <optional>

#include "client/acqz/acq_reference_lists.h"
#include "client/organisation/consortium_locations.h"
#include "client/organisation/institutions.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "platform/ui/strings.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int32_t kFiscalYearsNumber = 10008;
constexpr int32_t kAccountsNumber = 10051;

// Plain holder for one account node. The setters change only this object and write nothing to the
// parameter; since each reading creates new accounts, a change is visible to holders of this
// object but not to a later query.
class TAcqzAccount : public IAccount {
public:
    TAcqzAccount(int32_t id, std::string number, std::string name, int32_t location, std::string fundCode,
                 bool enabled, int32_t customerAccount)
        : id_(id), number_(std::move(number)), name_(std::move(name)), location_(location),
          fundCode_(std::move(fundCode)), enabled_(enabled), customerAccount_(customerAccount)
    {
    }
    int32_t GetId() const override { return id_; }
    std::string GetNumber() const override { return number_; }
    std::string GetName() const override { return name_; }
    int32_t GetLocation() const override { return location_; }
    std::string GetFundCode() const override { return fundCode_; }
    bool IsEnabled() const override { return enabled_; }
    int32_t GetCustomerAccount() const override { return customerAccount_; }
    void SetId(int32_t id) override { id_ = id; }
    void SetNumber(const std::string& number) override { number_ = number; }
    void SetName(const std::string& name) override { name_ = name; }
    void SetLocation(int32_t location) override { location_ = location; }
    void SetFundCode(const std::string& fundCode) override { fundCode_ = fundCode; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void SetCustomerAccount(int32_t customerAccount) override { customerAccount_ = customerAccount; }

private:
    int32_t id_;
    std::string number_;
    std::string name_;
    int32_t location_;
    std::string fundCode_;
    bool enabled_;
    int32_t customerAccount_;
};

// One 10051 row after filtering: the list holds just the accounts that passed the tests of the
// reading that built it, so FindAccount searches those and not the whole row.
class TAcqzFiscalYearAccount : public IAccountFiscalYear {
public:
    TAcqzFiscalYearAccount(int32_t id, int32_t institution, IListPtr accounts)
        : id_(id), institution_(institution), accounts_(std::move(accounts))
    {
    }
    int32_t GetFiscalYearId() const override { return id_; }
    int32_t GetInstitution() const override { return institution_; }
    IListPtr GetAccounts() const override { return accounts_; }
    IAccountPtr FindAccount(int32_t accountId) const override
    {
        TAccountIDMatch match(accountId);
        return Supports<IAccount>(FindIf(accounts_->BeginIterator(), accounts_->EndIterator(), match)->GetValue());
    }

private:
    int32_t id_;
    int32_t institution_;
    IListPtr accounts_;
};

// What one reading of 10051 takes: the row tests, then the account tests.
struct TAccountReading {
    // An unset optional means the test is not made, so a default reading takes every year and
    // every account.
    std::optional<int32_t> FiscalYear;
    std::optional<int32_t> Institution;
    // The enabled state of a year is stored in 10008 and not in the 10051 row, so this test needs
    // a TFiscalYearManager.
    bool EnabledYearsOnly = false;
    std::optional<int32_t> CustomerAccount;  // -1 takes every account
    bool EnabledAccountsOnly = false;
    std::optional<int32_t> Location;
    // Tests each account's location through the consortium location manager of the connection.
    bool AccessibleOnly = false;
    // Changes only the name given to the account, never its enabled flag. The list queries leave
    // it false, so their disabled accounts keep the stored name; the single-year queries that take
    // disabled accounts set it.
    bool MarkDisabled = false;
    // A year without an account taken is left out.
    bool DropEmpty = false;
};

// The one reader of 10051. Tests on the year come first and skip the whole row, then each account
// node is tested by itself. The result keeps row order and may hold several entries with the same
// id, which LastOf relies on.
std::vector<IAccountFiscalYearPtr> ReadAccountRows(IParameterSource* connection, const TAccountReading& reading)
{
    std::vector<IAccountFiscalYearPtr> years;
    if (!connection) return years;
    const auto parameter = ReadParameter(connection, pkAcquisitions, kAccountsNumber);
    if (!parameter) return years;
    // Built once before the walk, so 10008 is read a single time however many rows follow; left
    // empty when years are not tested.
    std::optional<TFiscalYearManager> fiscalYears;
    if (reading.EnabledYearsOnly) fiscalYears.emplace(connection);
    // Doubles as the switch for the location test below: a null pointer means accessibility is not
    // asked for.
    IConsortiumLocationManagerPtr locations;
    if (reading.AccessibleOnly) locations = TConsortiumLocationManager::Create(connection);

    // A return inside this lambda ends only the current row; the walk goes on with the next one.
    ForEachRow(parameter.get(), "accounts", pkAcquisitions, kAccountsNumber, [&](int row) {
        const int32_t id = parameter->GetValue({row, 0}).AsInteger();
        const int32_t institution = parameter->GetValue({row, 1}).AsInteger();
        if (reading.FiscalYear && id != *reading.FiscalYear) return;
        if (reading.Institution && institution != *reading.Institution) return;
        if (fiscalYears) {
            const TAcqzFiscalYear* year = fiscalYears->FindFiscalYear(id);
            // A year that 10008 does not list counts as disabled here.
            if (!year || year->Disabled) return;
        }
        // Each row needs its own list, because the year object keeps this pointer instead of
        // copying the accounts.
        IListPtr accounts = TStdTypedListFactory::CreateList<IAccount>();
        // Nodes 0 and 1 are the year's id and institution, so accounts start at 2. A row with a
        // count of 5 holds three accounts, at nodes 2, 3 and 4.
        for (int node = 2, count = parameter->GetCountAt({row}); node < count; ++node) {
            const int32_t accountId = parameter->GetValue({row, node, 0}).AsInteger();
            const std::string number = parameter->GetValue({row, node, 1}).AsString();
            std::string name = parameter->GetValue({row, node, 2}).AsString();
            const int32_t location = parameter->GetValue({row, node, 3}).AsInteger();
            const std::string fundCode = parameter->GetValue({row, node, 4}).AsString();
            const bool enabled = parameter->GetValue({row, node, 5}).AsBoolean();
            const int32_t customerAccount = parameter->GetValue({row, node, 6}).AsInteger();
            // The value -1 switches the test off just as an unset optional does. Asking for 7
            // takes only accounts stored with 7; an account stored with -1 is then not taken.
            if (reading.CustomerAccount && *reading.CustomerAccount != -1 && customerAccount != *reading.CustomerAccount)
                continue;
            if (reading.EnabledAccountsOnly && !enabled) continue;
            if (reading.Location && location != *reading.Location) continue;
            if (locations && !locations->IsAccessibleLocation(location)) continue;
            // Done after the tests and on the local copy of the name; the enabled flag passed on
            // below stays as stored.
            if (reading.MarkDisabled && !enabled) name = DisabledMarkedName(name);
            accounts->Append(
                TAccountFactory::CreateAccount(accountId, number, name, location, fundCode, enabled, customerAccount));
        }
        // Without DropEmpty the year is kept with an empty list, which lets a caller tell a row
        // without matching accounts from a missing row.
        if (reading.DropEmpty && accounts->Count() == 0) return;
        // Appending is the last step, so an exception while the row is being read leaves no
        // half-built year in the result.
        years.push_back(TAccountFiscalYearFactory::CreateAccountFiscalYear(id, institution, accounts));
    });
    return years;
}

// Wraps the years in a typed list in the same order; the year objects are shared and not copied.
// An empty vector gives an empty list, never a null pointer.
IListPtr AsList(const std::vector<IAccountFiscalYearPtr>& years)
{
    IListPtr list = TStdTypedListFactory::CreateList<IAccountFiscalYear>();
    for (const auto& year : years) list->Append(year);
    return list;
}

// Several rows of one id: the last is the answer.
IAccountFiscalYearPtr LastOf(const std::vector<IAccountFiscalYearPtr>& years)
{
    return years.empty() ? nullptr : years.back();
}

// A null year gives an empty vector, so callers can loop over the result of a single-year query
// without testing it first.
std::vector<IAccountPtr> AccountsOf(const IAccountFiscalYearPtr& year)
{
    return year ? ListItems<IAccount>(year->GetAccounts()) : std::vector<IAccountPtr>{};
}

class TAcqzAccountFiscalYearManager : public IAcqzAccountFiscalYearManager {
public:
    // DropEmpty stays off: a year with no account for the customer account is still listed, with
    // an empty list. GetFirstAccountId depends on this.
    IListPtr GetAccountFiscalYears(IParameterSource* connection, int32_t customerAccount) override
    {
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        return AsList(ReadAccountRows(connection, reading));
    }
    // Tests both the year and the account. An enabled year whose accounts are all disabled is
    // still returned, with an empty list.
    IListPtr GetEnabledAccountFiscalYears(IParameterSource* connection, int32_t customerAccount) override
    {
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        reading.EnabledYearsOnly = true;
        reading.EnabledAccountsOnly = true;
        return AsList(ReadAccountRows(connection, reading));
    }
    // Both tests must hold for the same account: with location 3 and customer account 7, a year
    // having one account at 3 for customer 8 and another at 5 for customer 7 is left out.
    IListPtr GetLocationAccountFiscalYears(int32_t location, IParameterSource* connection,
                                           int32_t customerAccount) override
    {
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        reading.Location = location;
        reading.DropEmpty = true;
        return AsList(ReadAccountRows(connection, reading));
    }
    IListPtr GetEnabledLocationAccountFiscalYears(int32_t location, IParameterSource* connection,
                                                  int32_t customerAccount) override
    {
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        reading.Location = location;
        reading.EnabledYearsOnly = true;
        reading.EnabledAccountsOnly = true;
        reading.DropEmpty = true;
        return AsList(ReadAccountRows(connection, reading));
    }
    IListPtr GetInstitutionAccountFiscalYears(int32_t institution, IParameterSource* connection,
                                              int32_t customerAccount) override
    {
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        // Compared with the institution in the 10051 row, not with the one 10008 stores for the
        // year.
        reading.Institution = institution;
        reading.DropEmpty = true;
        return AsList(ReadAccountRows(connection, reading));
    }
    IListPtr GetEnabledInstitutionAccountFiscalYears(int32_t institution, IParameterSource* connection,
                                                     int32_t customerAccount) override
    {
        // The enabled test here is the year's; its accounts are all taken.
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        reading.Institution = institution;
        reading.EnabledYearsOnly = true;
        reading.DropEmpty = true;
        return AsList(ReadAccountRows(connection, reading));
    }
    IListPtr GetAccessibleAccountFiscalYears(IParameterSource* connection, int32_t customerAccount) override
    {
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        reading.AccessibleOnly = true;
        reading.DropEmpty = true;
        return AsList(ReadAccountRows(connection, reading));
    }
    IListPtr GetEnabledAccessibleAccountFiscalYears(IParameterSource* connection, int32_t customerAccount) override
    {
        TAccountReading reading;
        reading.CustomerAccount = customerAccount;
        reading.AccessibleOnly = true;
        // Tests the year only: a disabled account at an accessible location is still taken, and is
        // enough to keep its year in the list.
        reading.EnabledYearsOnly = true;
        reading.DropEmpty = true;
        return AsList(ReadAccountRows(connection, reading));
    }
    // A null result means there is no row for the year; a year without accounts comes back with an
    // empty list. ListFiscalYearsWithAccounts uses that difference as its test for a row.
    IAccountFiscalYearPtr GetFiscalYearAccounts(int32_t fiscalYear, IParameterSource* connection) override
    {
        TAccountReading reading;
        reading.FiscalYear = fiscalYear;
        reading.MarkDisabled = true;
        return LastOf(ReadAccountRows(connection, reading));
    }
    IAccountFiscalYearPtr GetFiscalYearActiveAccounts(int32_t fiscalYear, IParameterSource* connection) override
    {
        TAccountReading reading;
        reading.FiscalYear = fiscalYear;
        // Removes accounts, not the year: when all of them are disabled the result is a year with
        // an empty list, not null. No marking is needed, as no disabled account remains.
        reading.EnabledAccountsOnly = true;
        return LastOf(ReadAccountRows(connection, reading));
    }
    IAccountFiscalYearPtr GetFiscalYearLocationAccounts(int32_t fiscalYear, int32_t location,
                                                        IParameterSource* connection) override
    {
        TAccountReading reading;
        reading.FiscalYear = fiscalYear;
        reading.Location = location;
        reading.MarkDisabled = true;
        return LastOf(ReadAccountRows(connection, reading));
    }
    IAccountFiscalYearPtr GetFiscalYearAccessibleAccounts(int32_t fiscalYear, IParameterSource* connection) override
    {
        TAccountReading reading;
        reading.FiscalYear = fiscalYear;
        reading.AccessibleOnly = true;
        reading.MarkDisabled = true;
        return LastOf(ReadAccountRows(connection, reading));
    }
    // Searches disabled accounts too, and the account returned then carries the marked name. Each
    // call reads the parameter again.
    IAccountPtr FindAccount(int32_t fiscalYear, int32_t accountId, IParameterSource* connection) override
    {
        const IAccountFiscalYearPtr year = GetFiscalYearAccounts(fiscalYear, connection);
        return year ? year->FindAccount(accountId) : nullptr;
    }
    IAccountPtr FindAccountByName(int32_t fiscalYear, const std::string& name, IParameterSource* connection) override
    {
        // Names are compared after marking. With the message "Disabled", a disabled account stored
        // as "Books" is found as "(Disabled) Books" and not as "Books".
        for (const IAccountPtr& account : AccountsOf(GetFiscalYearAccounts(fiscalYear, connection)))
            if (account->GetName() == name) return account;
        return nullptr;
    }
    int32_t GetFiscalYearOfAccount(int32_t accountId, IParameterSource* connection) override
    {
        // Passing -1 takes the accounts of every customer, and disabled years are searched as
        // well.
        for (const auto& year : ListItems<IAccountFiscalYear>(GetAccountFiscalYears(connection, -1)))
            if (year->FindAccount(accountId)) return year->GetFiscalYearId();
        return -1;
    }
    int32_t GetFirstAccountId(int32_t customerAccount, IParameterSource* connection) override
    {
        const IListPtr years = GetAccountFiscalYears(connection, customerAccount);
        // Tested before First, which needs an element. Only the first year is then looked at: if
        // it is empty for this customer account the answer is -1, even when a later year has a
        // match.
        if (years->Count() == 0) return -1;
        const auto accounts = AccountsOf(Supports<IAccountFiscalYear>(years->First()));
        return accounts.empty() ? -1 : accounts.front()->GetId();
    }
    IAccountPtr FindActiveAccountByNumber(const std::string& number, int32_t fiscalYear,
                                          IParameterSource* connection) override
    {
        // Goes through the enabled accounts only, so a disabled account with the same number
        // cannot hide an enabled one further down.
        for (const IAccountPtr& account : AccountsOf(GetFiscalYearActiveAccounts(fiscalYear, connection)))
            if (account->GetNumber() == number) return account;
        return nullptr;
    }
};

bool IsSuperUser(IParameterSource* connection) { return TAcqSuperUserFlag::IsSet(connection); }

// Any value of 10062 other than 0 selects accounts by location.
bool AccountsByLocation(IParameterSource* connection)
{
    TAcquisitionsParameters parameters(connection);
    return parameters.GetParameter10062() != 0;
}

// The query runs once, in the constructor, so later parameter changes do not show in this object.
// Without a connection year_ stays null and both fill methods just clear the list.
class TAcqConsortiumAccounts : public IAcqConsortiumAccountManager {
public:
    TAcqConsortiumAccounts(IParameterSource* connection, int32_t fiscalYear, int32_t location, int32_t qelLocation)
    {
        if (!connection) return;
        const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
        if (IsSuperUser(connection))
            year_ = manager->GetFiscalYearAccessibleAccounts(fiscalYear, connection);
        else if (AccountsByLocation(connection))
            year_ = manager->GetFiscalYearLocationAccounts(fiscalYear, location, connection);
        else if (TQelDatabaseFlag::IsSet() && qelLocation != -1)
            year_ = manager->GetFiscalYearLocationAccounts(fiscalYear, qelLocation, connection);
        else
            year_ = manager->GetFiscalYearAccounts(fiscalYear, connection);
    }
    void FillAccounts(ui::TStrings& strings) const override
    {
        strings.Clear();
        for (const IAccountPtr& account : AccountsOf(year_)) strings.AddObject(account->GetName(), IdObject(account->GetId()));
    }
    void FillCustomerAccountAccounts(ui::TStrings& strings, int32_t customerAccount) const override
    {
        strings.Clear();
        for (const IAccountPtr& account : AccountsOf(year_))
            if (account->GetCustomerAccount() == customerAccount)
                strings.AddObject(account->GetName(), IdObject(account->GetId()));
    }

private:
    IAccountFiscalYearPtr year_;
};

// The years are loaded once, but their names are looked up through connection_ at each fill. The
// connection is not owned and has to stay valid as long as the lists are filled.
class TAcqConsortiumFiscalYears : public IAcqConsortiumFiscalYearManager {
public:
    TAcqConsortiumFiscalYears(IParameterSource* connection, int32_t location, int32_t institution,
                              bool includeDisabled, int32_t customerAccount)
        : connection_(connection)
    {
        const IAcqzAccountFiscalYearManagerPtr manager = TAcqzAccountFiscalYearFactory::GetManager();
        if (!connection) {
            years_ = TStdTypedListFactory::CreateList<IAccountFiscalYear>();
        } else if (IsSuperUser(connection)) {
            years_ = includeDisabled ? manager->GetAccessibleAccountFiscalYears(connection, customerAccount)
                                     : manager->GetEnabledAccessibleAccountFiscalYears(connection, customerAccount);
        } else if (AccountsByLocation(connection)) {
            // The enabled query by location also removes disabled accounts, so a year with only
            // disabled accounts there disappears. The enabled queries of the other two branches
            // test the year alone.
            years_ = includeDisabled
                         ? manager->GetLocationAccountFiscalYears(location, connection, customerAccount)
                         : manager->GetEnabledLocationAccountFiscalYears(location, connection, customerAccount);
        } else {
            years_ = includeDisabled
                         ? manager->GetInstitutionAccountFiscalYears(institution, connection, customerAccount)
                         : manager->GetEnabledInstitutionAccountFiscalYears(institution, connection, customerAccount);
        }
    }
    void FillFiscalYears(ui::TStrings& strings) const override { Fill(strings, false); }
    void FillFiscalYearsWithInstitution(ui::TStrings& strings) const override { Fill(strings, true); }
    // Hands out the list held here and not a copy, so a change made to it shows at the next fill.
    IListPtr GetFiscalYears() const override { return years_; }

private:
    void Fill(ui::TStrings& strings, bool withInstitution) const
    {
        strings.Clear();
        // Lives only for this call, which is why the entries below carry ids and not pointers to
        // its years.
        const TFiscalYearManager names(connection_);
        const TInstitutions institutions(connection_);
        for (const auto& year : ListItems<IAccountFiscalYear>(years_)) {
            std::string text = names.GetFiscalYearName(year->GetFiscalYearId());
            // The institution goes in front of an already marked name: disabled year "2024" of
            // institution "Main" reads "(Main) (Disabled) 2024" when the message is "Disabled".
            if (withInstitution) text = "(" + institutions.FindInstitution(year->GetInstitution()).Name + ") " + text;
            strings.AddObject(text, IdObject(year->GetFiscalYearId()));
        }
    }

    IParameterSource* connection_;
    IListPtr years_;
};

}  // namespace

// Does not check for an existing mark, so it must be applied once to a stored name; a second call
// would add a second prefix.
std::string DisabledMarkedName(const std::string& name)
{
    return "(" + GetDataModuleMessage(GetOldMessagesModule(), "Disabled") + ") " + name;
}

IAccountPtr TAccountFactory::CreateAccount(int32_t id, const std::string& number, const std::string& name,
                                           int32_t location, const std::string& fundCode, bool enabled,
                                           int32_t customerAccount)
{
    return std::make_shared<TAcqzAccount>(id, number, name, location, fundCode, enabled, customerAccount);
}

IAccountFiscalYearPtr TAccountFiscalYearFactory::CreateAccountFiscalYear(int32_t fiscalYearId, int32_t institution,
                                                                         IListPtr accounts)
{
    // Replaces a null list, because FindAccount of the created year dereferences its list without
    // a test.
    if (!accounts) accounts = TStdTypedListFactory::CreateList<IAccount>();
    return std::make_shared<TAcqzFiscalYearAccount>(fiscalYearId, institution, std::move(accounts));
}

// An item that is not an IAccountFiscalYear simply does not match.
bool TAccountFiscalYearMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto year = Supports<IAccountFiscalYear>(item);
    return year && year->GetFiscalYearId() == id_;
}

bool TAccountIDMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto account = Supports<IAccount>(item);
    return account && account->GetId() == id_;
}

// Takes a snapshot of 10008, so later changes need a new manager. Each entry is allocated
// separately, which keeps its address fixed while the vector grows; the pointers handed out depend
// on that.
TFiscalYearManager::TFiscalYearManager(IParameterSource* connection) : connection_(connection)
{
    const auto parameter = ReadParameter(connection, pkAcquisitions, kFiscalYearsNumber);
    ForEachRow(parameter.get(), "TFiscalYearManager", pkAcquisitions, kFiscalYearsNumber, [&](int row) {
        auto year = std::make_unique<TAcqzFiscalYear>();
        year->Id = parameter->GetValue({row, 0}).AsInteger();
        year->Name = parameter->GetValue({row, 2}).AsString();
        // Only a value equal to 1 sets the flag; 0 or 2 leaves the year enabled. The current flag
        // below works the same way.
        year->Disabled = parameter->GetValue({row, 3}).Equals(TParameterValue(int64_t{1}));
        year->Current = parameter->GetValue({row, 1}).Equals(TParameterValue(int64_t{1}));
        year->Institution = parameter->GetValue({row, 4}).AsInteger();
        // Must follow the reading of both Name and Disabled. From here on the marked text is the
        // year's name for every list and every search by name.
        if (year->Disabled) year->Name = DisabledMarkedName(year->Name);
        years_.push_back(std::move(year));
    });
}

// The objects added point to entries owned by this manager, so they become invalid when it is
// destroyed.
void TFiscalYearManager::ListEnabledFiscalYears(ui::TStrings& strings) const
{
    for (const auto& year : years_)
        if (!year->Disabled) strings.AddObject(year->Name, year.get());
}

std::string TFiscalYearManager::GetInstitutionLabel(const TAcqzFiscalYear& year) const
{
    const TInstitutions institutions(connection_);
    return "(" + institutions.FindInstitution(year.Institution).Name + ") " + year.Name;
}

std::string TFiscalYearManager::ListedName(const TAcqzFiscalYear& year, bool withInstitutionName) const
{
    return withInstitutionName ? GetInstitutionLabel(year) : year.Name;
}

void TFiscalYearManager::ListInstitutionFiscalYears(int32_t institution, ui::TStrings& strings,
                                                    bool withInstitutionName) const
{
    for (const auto& year : years_)
        if (year->Institution == institution && !year->Disabled)
            strings.AddObject(ListedName(*year, withInstitutionName), year.get());
}

const TAcqzFiscalYear* TFiscalYearManager::FindFiscalYear(int32_t id) const
{
    for (const auto& year : years_)
        if (year->Id == id) return year.get();
    return nullptr;
}

std::string TFiscalYearManager::GetFiscalYearName(int32_t id) const
{
    const TAcqzFiscalYear* year = FindFiscalYear(id);
    return year ? year->Name : std::string();
}

// Disabled is not tested, so a disabled year that still has the current flag can be the answer.
const TAcqzFiscalYear* TFiscalYearManager::FindCurrentFiscalYear(int32_t institution) const
{
    for (const auto& year : years_)
        if (year->Institution == institution && year->Current) return year.get();
    return nullptr;
}

int32_t TFiscalYearManager::FindFiscalYearIdByName(const std::string& name) const
{
    for (const auto& year : years_)
        if (year->Name == name) return year->Id;
    return -1;
}

int32_t TFiscalYearManager::FindFiscalYearIdByLabel(const std::string& text) const
{
    // The plain name is compared first, so the label, which needs the institutions, is built only
    // for years whose name differs.
    for (const auto& year : years_)
        if (year->Name == text || GetInstitutionLabel(*year) == text) return year->Id;
    return -1;
}

void TFiscalYearManager::ListFiscalYearsWithActiveAccounts(int32_t institution, ui::TStrings& strings,
                                                           bool withInstitutionName) const
{
    strings.Clear();
    const IAcqzAccountFiscalYearManagerPtr accounts = TAcqzAccountFiscalYearFactory::GetManager();
    for (const auto& year : years_) {
        if (year->Institution != institution || year->Disabled) continue;
        // Tests for a non-null year, which means that a row exists; the number of enabled accounts
        // plays no part.
        if (accounts->GetFiscalYearActiveAccounts(year->Id, connection_))
            strings.AddObject(ListedName(*year, withInstitutionName), year.get());
    }
}

// Disabled years are listed under their marked names, since only the institution and the existence
// of a row are tested. The row is looked up again for each year of the institution.
void TFiscalYearManager::ListFiscalYearsWithAccounts(int32_t institution, ui::TStrings& strings) const
{
    strings.Clear();
    const IAcqzAccountFiscalYearManagerPtr accounts = TAcqzAccountFiscalYearFactory::GetManager();
    for (const auto& year : years_)
        if (year->Institution == institution && accounts->GetFiscalYearAccounts(year->Id, connection_))
            strings.AddObject(year->Name, year.get());
}

IAcqzAccountFiscalYearManagerPtr TAcqzAccountFiscalYearFactory::GetManager()
{
    return std::make_shared<TAcqzAccountFiscalYearManager>();
}

IAcqConsortiumAccountManagerPtr TAcqConsortiumAccountManager::Create(IParameterSource* connection, int32_t fiscalYear,
                                                                     int32_t location)
{
    return std::make_shared<TAcqConsortiumAccounts>(connection, fiscalYear, location, -1);
}

IAcqConsortiumAccountManagerPtr TAcqConsortiumAccountManager::CreateWithQelLocation(IParameterSource* connection,
                                                                                    int32_t fiscalYear,
                                                                                    int32_t location,
                                                                                    int32_t qelLocation)
{
    return std::make_shared<TAcqConsortiumAccounts>(connection, fiscalYear, location, qelLocation);
}

IAcqConsortiumFiscalYearManagerPtr TAcqConsortiumFiscalYearManager::Create(IParameterSource* connection,
                                                                           int32_t location, int32_t institution,
                                                                           bool includeDisabled,
                                                                           int32_t customerAccount)
{
    return std::make_shared<TAcqConsortiumFiscalYears>(connection, location, institution, includeDisabled,
                                                       customerAccount);
}

// Does not clear the list, unlike the choosers' fill methods, so a caller can put entries of its
// own in front. Disabled accounts are added too, under their marked names.
void AddFiscalYearAccounts(ui::TStrings& strings, int32_t fiscalYear, IParameterSource* connection)
{
    if (!connection) return;
    const IAccountFiscalYearPtr accounts = TAcqzAccountFiscalYearFactory::GetManager()->GetFiscalYearAccounts(fiscalYear, connection);
    if (!accounts || accounts->GetFiscalYearId() != fiscalYear || !accounts->GetAccounts()) return;
    const IListPtr list = accounts->GetAccounts();
    for (int i = 0; i < list->Count(); ++i)
        if (const IAccountPtr account = Supports<IAccount>(list->GetItem(i)))
            strings.AddObject(account->GetName(), IdObject(account->GetId()));
}

}  // namespace halvex
