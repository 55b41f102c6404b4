#pragma once
// The fiscal years and fund accounts of acquisitions, in tables
// `fiscal_years` and `accounts` (every field of the account record, amounts
// in hundredths). The server builds acquisitions parameters 10008 (rows [id,
// current, name, disabled, institution]) and 10051 (rows [fiscal year,
// institution, then per account [id, number, name, location, fund code,
// enabled, customer account]]) from them at each request, in id order. The
// tables get the demo years and accounts when they are made.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/catalogue.h"

namespace halvex::server {

inline constexpr int kFiscalYearsParameter = 10008;
inline constexpr int kAccountsParameter = 10051;

struct TFiscalYearRow {
    int64_t Id = 0;
    int64_t Institution = 1;
    std::string Name;
    bool Current = false;
    bool Disabled = false;
};

struct TAccountRow {
    int64_t Id = 0;
    int64_t FiscalYear = 0;
    int64_t Parent = 0;
    std::string Number;
    std::string Name;
    int64_t Status = 1;
    int64_t Location = -1;
    std::string FundCode;
    int64_t Vendor = -1;
    int64_t CustomerAccount = -1;
    // Hundredths of the currency.
    int64_t Allocation = 0;
    int64_t Encumbrance = 0;
    int64_t Expenditure = 0;
    int64_t Deposit = 0;
    int64_t DepositReplenish = 0;
    int64_t Distribution = 0;
    int64_t OverEncumbrancePercent = 0;
    int64_t OverExpenditurePercent = 0;
    bool IsDepositAccount = false;
    int64_t DepositThreshold = 0;
    int64_t DepositReplenishTotal = 0;
    // Customer databases: the account's type code and MARC country code.
    int64_t AccountType = -1;
    std::string Country;
};

std::vector<TFiscalYearRow> FiscalYearRows(TCatalogue& catalogue);
std::vector<TAccountRow> AccountRows(TCatalogue& catalogue);
// Adds the account or replaces the one with its id (one transaction).
void SaveAccount(TCatalogue& catalogue, const TAccountRow& account);

// The values of parameters 10008 and 10051 (the tree form of the parameter file).
TBERValue FiscalYearsParameterValue(TCatalogue& catalogue);
TBERValue AccountsParameterValue(TCatalogue& catalogue);

// "DEFAULT-CUSTOMER_ACCT_FUND": a vendor customer account's fund summary.
// The query gives the customer account (use 5075) and the fiscal years (use
// 5076, ORed); the answer is one record of schema .24.44 with the sums over
// the accounts serving that customer account in those years (1 allocation,
// 2 encumbrance, 3 expenditure, 4 balance, in the home currency), none when
// no account serves it.
inline constexpr const char* kCustomerAccountFundDatabase = "DEFAULT-CUSTOMER_ACCT_FUND";
inline constexpr const char* kCustomerAccountFundSchema = "1.2.840.10003.13.1000.24.44";
// The query's attributes-plus-terms are read by the session's own reader.
using TTermReader = std::function<TTermQuery(const TBERValue& attributesPlusTerm)>;
bool IsCustomerAccountFundDatabase(const std::string& name);
std::vector<TBERValue> CustomerAccountFundRecords(TCatalogue& catalogue, const std::string& database,
                                                  const TBERValue& structure, const TTermReader& read);

// Puts both into an acquisitions parameter payload's entries when the
// request asks for them (no numbers: all), in place of any line of the
// parameter file.
void AddFundParameters(TCatalogue& catalogue, const std::vector<int>& numbers, TBERValue& entries);

}  // namespace halvex::server
