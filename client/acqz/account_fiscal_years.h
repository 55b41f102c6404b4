#pragma once
// The fiscal years and fund accounts every acquisitions chooser offers, read
// from two acquisitions parameters of the connection at each call:
//
//   10008  one row per fiscal year: 0 id, 1 current (= 1), 2 name,
//          3 disabled (= 1), 4 institution
//   10051  one row per fiscal year: 0 id, 1 institution, then one node per
//          account: 0 id, 1 number, 2 name, 3 location, 4 fund code,
//          5 enabled, 6 vendor customer account it serves
//
// Nothing is cached beyond the connection's parameter cache, so a reload of
// the cache shows at the next call. A row that cannot be read is dropped
// whole, its accounts included. Disabled fiscal years and accounts read
// "(Disabled) name", "Disabled" being the shared message of that name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/algorithms.h"
#include "utilities/object.h"
#include "utilities/typed_list.h"

namespace halvex {

namespace ui {
class TStrings;
}
class IParameterSource;

// "(" + the shared message Disabled + ") " + name.
std::string DisabledMarkedName(const std::string& name);

class IAccount : public virtual IInterface {
public:
    virtual int32_t GetId() const = 0;
    virtual std::string GetNumber() const = 0;
    virtual std::string GetName() const = 0;
    virtual int32_t GetLocation() const = 0;
    virtual std::string GetFundCode() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual int32_t GetCustomerAccount() const = 0;
    virtual void SetId(int32_t id) = 0;
    virtual void SetNumber(const std::string& number) = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual void SetLocation(int32_t location) = 0;
    virtual void SetFundCode(const std::string& fundCode) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetCustomerAccount(int32_t customerAccount) = 0;
};
using IAccountPtr = std::shared_ptr<IAccount>;

class TAccountFactory {
public:
    static IAccountPtr CreateAccount(int32_t id, const std::string& number, const std::string& name,
                                     int32_t location, const std::string& fundCode, bool enabled,
                                     int32_t customerAccount);
};

class IAccountFiscalYear : public virtual IInterface {
public:
    virtual int32_t GetFiscalYearId() const = 0;
    virtual int32_t GetInstitution() const = 0;
    // The year's own list of IAccount (shared, not a copy).
    virtual IListPtr GetAccounts() const = 0;
    // The first account with the id; nullptr when none.
    virtual IAccountPtr FindAccount(int32_t accountId) const = 0;
};
using IAccountFiscalYearPtr = std::shared_ptr<IAccountFiscalYear>;

class TAccountFiscalYearFactory {
public:
    static IAccountFiscalYearPtr CreateAccountFiscalYear(int32_t fiscalYearId, int32_t institution,
                                                         IListPtr accounts);
};

class TAccountFiscalYearMatch : public IUnaryFunction {
public:
    explicit TAccountFiscalYearMatch(int32_t fiscalYearId) : id_(fiscalYearId) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

class TAccountIDMatch : public IUnaryFunction {
public:
    explicit TAccountIDMatch(int32_t accountId) : id_(accountId) {}
    bool Execute(const std::shared_ptr<IInterface>& item) override;

private:
    int32_t id_;
};

// One row of 10008; a disabled year's name carries the disabled mark.
class TAcqzFiscalYear : public TObject {
public:
    int32_t Id = -1;
    std::string Name;
    bool Current = false;
    bool Disabled = false;
    int32_t Institution = -1;
};

class TFiscalYearManager : public TObject {
public:
    // No connection or no parameter: no fiscal years.
    explicit TFiscalYearManager(IParameterSource* connection);

    int GetCount() const { return static_cast<int>(years_.size()); }
    const TAcqzFiscalYear& GetItem(int index) const { return *years_.at(static_cast<size_t>(index)); }

    // Append (without clearing) the name of every year that is not disabled,
    // with its entry as object.
    void ListEnabledFiscalYears(ui::TStrings& strings) const;
    // Append the institution's years that are not disabled; with the flag
    // the listed text is the year's label with its institution (the stored
    // name stays as it is, so a second call lists the same texts).
    void ListInstitutionFiscalYears(int32_t institution, ui::TStrings& strings, bool withInstitutionName) const;
    // nullptr when none.
    const TAcqzFiscalYear* FindFiscalYear(int32_t id) const;
    // Empty when none.
    std::string GetFiscalYearName(int32_t id) const;
    // The institution's first year with the current flag; nullptr when none.
    const TAcqzFiscalYear* FindCurrentFiscalYear(int32_t institution) const;
    // The first year whose stored name is the text exactly; -1 when none.
    int32_t FindFiscalYearIdByName(const std::string& name) const;
    // The first year whose stored name or institution label (as the lists
    // with the institution name show it) is the text exactly; -1 when none.
    int32_t FindFiscalYearIdByLabel(const std::string& text) const;
    // "(" + institution name + ") " + stored name.
    std::string GetInstitutionLabel(const TAcqzFiscalYear& year) const;
    // Clears the list; then the institution's years that are not disabled and
    // have a 10051 row (with or without enabled accounts).
    void ListFiscalYearsWithActiveAccounts(int32_t institution, ui::TStrings& strings,
                                           bool withInstitutionName) const;
    // Clears the list; then every year of the institution, disabled ones
    // too, that has a 10051 row.
    void ListFiscalYearsWithAccounts(int32_t institution, ui::TStrings& strings) const;

private:
    std::string ListedName(const TAcqzFiscalYear& year, bool withInstitutionName) const;

    IParameterSource* connection_;
    std::vector<std::unique_ptr<TAcqzFiscalYear>> years_;
};

// Every account question of the windows. The list operations give a new
// list of IAccountFiscalYear (empty without connection or parameter), in
// row order; the single ones nullptr in those cases. A customer account of
// -1 takes every account; any other value only the accounts serving it.
class IAcqzAccountFiscalYearManager : public virtual IInterface {
public:
    virtual IListPtr GetAccountFiscalYears(IParameterSource* connection, int32_t customerAccount) = 0;
    // Only years that 10008 lists and does not disable, with their enabled
    // accounts.
    virtual IListPtr GetEnabledAccountFiscalYears(IParameterSource* connection, int32_t customerAccount) = 0;
    // From here to GetEnabledAccessibleAccountFiscalYears a year without an
    // account taken is left out.
    virtual IListPtr GetLocationAccountFiscalYears(int32_t location, IParameterSource* connection,
                                                   int32_t customerAccount) = 0;
    virtual IListPtr GetEnabledLocationAccountFiscalYears(int32_t location, IParameterSource* connection,
                                                          int32_t customerAccount) = 0;
    virtual IListPtr GetInstitutionAccountFiscalYears(int32_t institution, IParameterSource* connection,
                                                      int32_t customerAccount) = 0;
    virtual IListPtr GetEnabledInstitutionAccountFiscalYears(int32_t institution, IParameterSource* connection,
                                                             int32_t customerAccount) = 0;
    // Accounts at locations the user may work with.
    virtual IListPtr GetAccessibleAccountFiscalYears(IParameterSource* connection, int32_t customerAccount) = 0;
    virtual IListPtr GetEnabledAccessibleAccountFiscalYears(IParameterSource* connection,
                                                            int32_t customerAccount) = 0;
    // The row of the year (the last of several with its id) with every
    // account, disabled ones marked.
    virtual IAccountFiscalYearPtr GetFiscalYearAccounts(int32_t fiscalYear, IParameterSource* connection) = 0;
    // Enabled accounts only.
    virtual IAccountFiscalYearPtr GetFiscalYearActiveAccounts(int32_t fiscalYear, IParameterSource* connection) = 0;
    virtual IAccountFiscalYearPtr GetFiscalYearLocationAccounts(int32_t fiscalYear, int32_t location,
                                                                IParameterSource* connection) = 0;
    virtual IAccountFiscalYearPtr GetFiscalYearAccessibleAccounts(int32_t fiscalYear,
                                                                  IParameterSource* connection) = 0;
    virtual IAccountPtr FindAccount(int32_t fiscalYear, int32_t accountId, IParameterSource* connection) = 0;
    // The name as listed: a disabled account only by its marked name.
    virtual IAccountPtr FindAccountByName(int32_t fiscalYear, const std::string& name,
                                          IParameterSource* connection) = 0;
    // The first year (row order) holding the account; -1 when none.
    virtual int32_t GetFiscalYearOfAccount(int32_t accountId, IParameterSource* connection) = 0;
    // The first account of the first year; -1 when there is no year or the
    // first one holds no account for the customer account.
    virtual int32_t GetFirstAccountId(int32_t customerAccount, IParameterSource* connection) = 0;
    // The first enabled account of the year whose number is the text exactly.
    virtual IAccountPtr FindActiveAccountByNumber(const std::string& number, int32_t fiscalYear,
                                                  IParameterSource* connection) = 0;
};
using IAcqzAccountFiscalYearManagerPtr = std::shared_ptr<IAcqzAccountFiscalYearManager>;

class TAcqzAccountFiscalYearFactory {
public:
    // A new stateless manager at each call.
    static IAcqzAccountFiscalYearManagerPtr GetManager();
};

// Appends the fiscal year's accounts, each name with its id as object
// (IdObject); nothing without a connection or accounts.
void AddFiscalYearAccounts(ui::TStrings& strings, int32_t fiscalYear, IParameterSource* connection);

// The account chooser of one fiscal year, loaded when made.
class IAcqConsortiumAccountManager : public virtual IInterface {
public:
    // Clear the list, then add each loaded account's name with its id as
    // object (ObjectId); the second only the accounts serving the customer
    // account.
    virtual void FillAccounts(ui::TStrings& strings) const = 0;
    virtual void FillCustomerAccountAccounts(ui::TStrings& strings, int32_t customerAccount) const = 0;
};
using IAcqConsortiumAccountManagerPtr = std::shared_ptr<IAcqConsortiumAccountManager>;

class TAcqConsortiumAccountManager {
public:
    // The first that applies: an acquisitions super user (general 92) gets
    // the accessible accounts; with acquisitions 10062 set the accounts of
    // the location; in the customer database mode (general 156) with a
    // customer-database location other than -1 those of that location;
    // else every account of the year.
    static IAcqConsortiumAccountManagerPtr Create(IParameterSource* connection, int32_t fiscalYear,
                                                  int32_t location);
    static IAcqConsortiumAccountManagerPtr CreateWithQelLocation(IParameterSource* connection, int32_t fiscalYear,
                                                                 int32_t location, int32_t qelLocation);
};

// The fiscal-year chooser, loaded when made.
class IAcqConsortiumFiscalYearManager : public virtual IInterface {
public:
    // Clear the list, then add each loaded year's name from 10008 (empty
    // when 10008 lacks it) with its id as object; the second with
    // "(" + the institution of its 10051 row + ") " in front.
    virtual void FillFiscalYears(ui::TStrings& strings) const = 0;
    virtual void FillFiscalYearsWithInstitution(ui::TStrings& strings) const = 0;
    virtual IListPtr GetFiscalYears() const = 0;
};
using IAcqConsortiumFiscalYearManagerPtr = std::shared_ptr<IAcqConsortiumFiscalYearManager>;

class TAcqConsortiumFiscalYearManager {
public:
    // The first that applies: a super user gets the years with accessible
    // accounts; with 10062 set the years with accounts of the location; else
    // the institution's years. Disabled years only when asked; always only
    // years holding an account for the customer account (-1: any).
    static IAcqConsortiumFiscalYearManagerPtr Create(IParameterSource* connection, int32_t location,
                                                     int32_t institution, bool includeDisabled,
                                                     int32_t customerAccount);
};

}  // namespace halvex
