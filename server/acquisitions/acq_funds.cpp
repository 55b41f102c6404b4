/*
 * Keeps the fiscal years and fund accounts in two SQLite tables and serves them in two shapes. The
 * readers and SaveAccount first pass through EnsureFunds, which creates and seeds the tables or
 * adds later columns, so callers need no setup step. AddFundParameters turns the rows into two
 * general parameters and puts them into a parameter list. CustomerAccountFundRecords answers a
 * search by adding up the accounts of one customer account over the fiscal years asked for.
 * Amounts are whole hundredths throughout.
 */
#include "server/acquisitions/acq_funds.h"

#include <algorithm>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_element.h"
#include "server/catalogue.h"
#include "server/database_names.h"
#include "utilities/int_unit.h"
#include "server/circulation/circ_search_support.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

// Institution 1: the current 2026 with the account tree, 2025 without
// accounts; institution 2: its current 2026 and the disabled 2025.
const TFiscalYearRow kDemoYears[] = {
    {1, 1, "2026", true, false},
    {2, 1, "2025", false, false},
    {3, 2, "2026", true, false},
    {4, 2, "2025", false, true},
};

// Sets the columns that identify an account and place it in the tree; the amounts and the rest
// stay at the row type's defaults until the caller fills them in.
TAccountRow DemoAccount(int64_t id, int64_t year, int64_t parent, const char* number, const char* name,
                        int64_t location, const char* fundCode)
{
    TAccountRow a;
    a.Id = id;
    a.FiscalYear = year;
    a.Parent = parent;
    a.Number = number;
    a.Name = name;
    a.Location = location;
    a.FundCode = fundCode;
    return a;
}

// Parent holds the id of another account, 0 at the top: Fiction (3) hangs under Books (2), which
// hangs under the General Fund (1). A child shares its parent's fiscal year. An allocation of
// 5000000 is 50000.00.
std::vector<TAccountRow> DemoAccounts()
{
    std::vector<TAccountRow> rows;
    TAccountRow general = DemoAccount(1, 1, 0, "GEN", "General Fund", 10000, "GF");
    general.Allocation = 5000000;
    general.OverEncumbrancePercent = 10;
    rows.push_back(general);
    TAccountRow books = DemoAccount(2, 1, 1, "GEN-BOOKS", "Books", 10000, "GF-B");
    books.Allocation = 2000000;
    books.Encumbrance = 120000;
    rows.push_back(books);
    TAccountRow fiction = DemoAccount(3, 1, 2, "GEN-BOOKS-FIC", "Fiction", 10000, "GF-BF");
    fiction.Allocation = 500000;
    fiction.Expenditure = 45050;
    rows.push_back(fiction);
    TAccountRow old = DemoAccount(4, 1, 2, "GEN-BOOKS-OLD", "Old Stock", 10000, "GF-BO");
    // The one demo account with status 0, which gives the accounts parameter a row whose active
    // flag is 0.
    old.Status = 0;
    rows.push_back(old);
    // Vendor 1's customer account 1 ("ACME-001") is served by these two.
    TAccountRow serials = DemoAccount(5, 1, 1, "GEN-SER", "Serials", 10001, "GF-S");
    serials.Vendor = 1;
    serials.CustomerAccount = 1;
    serials.Allocation = 800000;
    serials.Encumbrance = 25000;
    serials.Expenditure = 31000;
    rows.push_back(serials);
    TAccountRow deposit = DemoAccount(6, 1, 1, "DEP-ACME", "Acme Deposit", 10000, "GF-D");
    deposit.Vendor = 1;
    deposit.CustomerAccount = 1;
    deposit.IsDepositAccount = true;
    deposit.Deposit = 300000;
    deposit.DepositReplenish = 100000;
    deposit.DepositThreshold = 50000;
    deposit.Expenditure = 12500;
    rows.push_back(deposit);
    TAccountRow branch = DemoAccount(7, 1, 0, "BRA", "Branch Fund", 10001, "BF");
    branch.Allocation = 600000;
    rows.push_back(branch);
    TAccountRow county = DemoAccount(8, 3, 0, "CTY", "County Fund", 20000, "CF");
    county.Allocation = 900000;
    rows.push_back(county);
    rows.push_back(DemoAccount(9, 3, 8, "CTY-BOOKS", "County Books", 20000, "CF-B"));
    rows.push_back(DemoAccount(10, 4, 0, "CTY-25", "County Fund 2025", 20000, "CF"));
    return rows;
}

// The writer and the reader both use this list, so its order is a contract: the column at position
// n is read as index n and bound as n + 1. account_type, for one, is Int(21) and Bind(22). A new
// column needs a place here, a placeholder, a Bind, a read in AccountRows and its definition in
// EnsureFunds.
constexpr const char* kAccountColumns =
    "id, fiscal_year, parent, number, name, status, location, fund_code, vendor, customer_account, allocation,"
    " encumbrance, expenditure, deposit, deposit_replenish, distribution, over_encumbrance, over_expenditure,"
    " is_deposit, deposit_threshold, deposit_replenish_total, account_type, country";

// A row with the same id is replaced as a whole, not merged, so the caller must hand over a
// complete account. To change one amount, start from a row that AccountRows returned. No
// transaction is opened here; both callers wrap the call in their own.
void WriteAccountRow(sqlite3* db, const TAccountRow& a)
{
    const std::string insert = std::string("INSERT OR REPLACE INTO accounts(") + kAccountColumns +
                               ") VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    TStatement(db, insert.c_str())
        .Bind(1, a.Id)
        .Bind(2, a.FiscalYear)
        .Bind(3, a.Parent)
        .Bind(4, a.Number)
        .Bind(5, a.Name)
        .Bind(6, a.Status)
        .Bind(7, a.Location)
        .Bind(8, a.FundCode)
        .Bind(9, a.Vendor)
        .Bind(10, a.CustomerAccount)
        .Bind(11, a.Allocation)
        .Bind(12, a.Encumbrance)
        .Bind(13, a.Expenditure)
        .Bind(14, a.Deposit)
        .Bind(15, a.DepositReplenish)
        .Bind(16, a.Distribution)
        .Bind(17, a.OverEncumbrancePercent)
        .Bind(18, a.OverExpenditurePercent)
        .Bind(19, int64_t{a.IsDepositAccount})
        .Bind(20, a.DepositThreshold)
        .Bind(21, a.DepositReplenishTotal)
        .Bind(22, a.AccountType)
        .Bind(23, a.Country)
        .Run();
}

// Leaves the tables in one of three ways: untouched when accounts has its newest columns, extended
// when it lacks them, or created and seeded when there is no accounts table. Seeding belongs to
// the last case alone, so accounts saved later are not overwritten by the demo values on the next
// call.
void EnsureFunds(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'accounts'");
    if (exists.Step()) {
        // A table of before the customer-database columns gets them.
        TStatement column(db, "SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'account_type'");
        // Testing for account_type is enough to vouch for country too, because the two are added
        // in one transaction.
        if (column.Step()) return;
        TTransaction transaction(db);
        // SQLite accepts a NOT NULL column on an existing table only with a non-null default.
        // These defaults match those in the CREATE TABLE below, so old and new databases agree on
        // an account that has neither value.
        TStatement(db, "ALTER TABLE accounts ADD COLUMN account_type INTEGER NOT NULL DEFAULT -1").Run();
        TStatement(db, "ALTER TABLE accounts ADD COLUMN country TEXT NOT NULL DEFAULT ''").Run();
        transaction.Commit();
        return;
    }
    // Tables and demo rows go in together. If accounts could be left behind without its rows, the
    // next call would find the table and skip the seeding for good.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE IF NOT EXISTS fiscal_years(id INTEGER PRIMARY KEY, institution INTEGER NOT NULL,"
                   " name TEXT NOT NULL, current INTEGER NOT NULL, disabled INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, fiscal_year INTEGER NOT NULL,"
                   " parent INTEGER NOT NULL, number TEXT NOT NULL, name TEXT NOT NULL, status INTEGER NOT NULL,"
                   " location INTEGER NOT NULL, fund_code TEXT NOT NULL, vendor INTEGER NOT NULL,"
                   " customer_account INTEGER NOT NULL, allocation INTEGER NOT NULL, encumbrance INTEGER NOT NULL,"
                   " expenditure INTEGER NOT NULL, deposit INTEGER NOT NULL, deposit_replenish INTEGER NOT NULL,"
                   " distribution INTEGER NOT NULL, over_encumbrance INTEGER NOT NULL,"
                   " over_expenditure INTEGER NOT NULL, is_deposit INTEGER NOT NULL,"
                   " deposit_threshold INTEGER NOT NULL, deposit_replenish_total INTEGER NOT NULL,"
                   " account_type INTEGER NOT NULL DEFAULT -1, country TEXT NOT NULL DEFAULT '')")
        .Run();
    for (const TFiscalYearRow& y : kDemoYears)
        TStatement(db, "INSERT INTO fiscal_years(id, institution, name, current, disabled) VALUES(?, ?, ?, ?, ?)")
            .Bind(1, y.Id)
            .Bind(2, y.Institution)
            .Bind(3, y.Name)
            .Bind(4, int64_t{y.Current})
            .Bind(5, int64_t{y.Disabled})
            .Run();
    for (const TAccountRow& a : DemoAccounts()) WriteAccountRow(db, a);
    transaction.Commit();
}

// Parameter values are tagged by kind: choice 1 is an integer, 2 a text, 3 a nested row and 7 the
// whole table. The reader of general parameter 5 in acq_currency.cpp tests for the same choices.
TBERValue FundInteger(int64_t value) { return TBERValue::Choice(1, TBERValue::Integer(value)); }
TBERValue FundText(const std::string& text) { return TBERValue::Choice(2, TBERValue::Text(text, TTagKind::TTbPChar)); }

// Drops entries that already carry this number before appending the new one, so the number occurs
// once in the list afterwards. The entry moves to the end, even when it replaces one from the
// middle.
void PutEntry(TBERValue::TItems& items, int number, TBERValue value)
{
    items.erase(std::remove_if(items.begin(), items.end(),
                               [number](const TBERValue& item) { return SlotOf(item, 0).GetInt() == number; }),
                items.end());
    TBERValue item = TBERValue::Sequence(ber_tables::T486);
    item[0] = TBERValue::Integer(number);
    item[1] = std::move(value);
    items.push_back(std::move(item));
}

}  // namespace

std::vector<TFiscalYearRow> FiscalYearRows(TCatalogue& catalogue)
{
    std::vector<TFiscalYearRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureFunds(db);
        // Sorting by id fixes the order in which the years appear in both parameters.
        TStatement all(db, "SELECT id, institution, name, current, disabled FROM fiscal_years ORDER BY id");
        while (all.Step()) {
            TFiscalYearRow y;
            y.Id = all.Int(0);
            y.Institution = all.Int(1);
            y.Name = all.Text(2);
            y.Current = all.Int(3) != 0;
            y.Disabled = all.Int(4) != 0;
            rows.push_back(std::move(y));
        }
    });
    return rows;
}

std::vector<TAccountRow> AccountRows(TCatalogue& catalogue)
{
    std::vector<TAccountRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureFunds(db);
        // The column list is the one WriteAccountRow uses, so the indexes below follow its order
        // from 0 to 22.
        const std::string query = std::string("SELECT ") + kAccountColumns + " FROM accounts ORDER BY id";
        TStatement all(db, query.c_str());
        while (all.Step()) {
            TAccountRow a;
            a.Id = all.Int(0);
            a.FiscalYear = all.Int(1);
            a.Parent = all.Int(2);
            a.Number = all.Text(3);
            a.Name = all.Text(4);
            a.Status = all.Int(5);
            a.Location = all.Int(6);
            a.FundCode = all.Text(7);
            a.Vendor = all.Int(8);
            a.CustomerAccount = all.Int(9);
            a.Allocation = all.Int(10);
            a.Encumbrance = all.Int(11);
            a.Expenditure = all.Int(12);
            a.Deposit = all.Int(13);
            a.DepositReplenish = all.Int(14);
            a.Distribution = all.Int(15);
            a.OverEncumbrancePercent = all.Int(16);
            a.OverExpenditurePercent = all.Int(17);
            a.IsDepositAccount = all.Int(18) != 0;
            a.DepositThreshold = all.Int(19);
            a.DepositReplenishTotal = all.Int(20);
            a.AccountType = all.Int(21);
            a.Country = all.Text(22);
            rows.push_back(std::move(a));
        }
    });
    return rows;
}

void SaveAccount(TCatalogue& catalogue, const TAccountRow& account)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        // EnsureFunds may open a transaction of its own, so it runs before this one begins.
        EnsureFunds(db);
        TTransaction transaction(db);
        WriteAccountRow(db, account);
        transaction.Commit();
    });
}

TBERValue FiscalYearsParameterValue(TCatalogue& catalogue)
{
    TBERValue rows = TBERValue::SequenceOf();
    // The row's order on the wire is id, current, name, disabled, institution, which is not the
    // table's order. Demo year 4 becomes [4, 0, "2025", 1, 2].
    for (const TFiscalYearRow& y : FiscalYearRows(catalogue))
        rows.Items().push_back(TBERValue::Choice(
            3, TBERValue::SequenceOf({FundInteger(y.Id), FundInteger(y.Current), FundText(y.Name),
                                      FundInteger(y.Disabled), FundInteger(y.Institution)})));
    return TBERValue::Choice(7, std::move(rows));
}

TBERValue AccountsParameterValue(TCatalogue& catalogue)
{
    // Read once ahead of the loop, which then picks each year's accounts from memory instead of
    // querying again per year.
    const std::vector<TAccountRow> accounts = AccountRows(catalogue);
    TBERValue rows = TBERValue::SequenceOf();
    for (const TFiscalYearRow& y : FiscalYearRows(catalogue)) {
        // A year's row opens with its id and institution, and its accounts follow as nested rows.
        // A year without accounts still gets a row, so demo year 2 comes out as [2, 1]. An account
        // whose fiscal year has no row in fiscal_years appears nowhere.
        TBERValue row = TBERValue::SequenceOf({FundInteger(y.Id), FundInteger(y.Institution)});
        for (const TAccountRow& a : accounts) {
            if (a.FiscalYear != y.Id) continue;
            row.Items().push_back(TBERValue::Choice(
                3, TBERValue::SequenceOf({FundInteger(a.Id), FundText(a.Number), FundText(a.Name),
                                          FundInteger(a.Location), FundText(a.FundCode),
                                          FundInteger(a.Status == 1), FundInteger(a.CustomerAccount)})));
        }
        rows.Items().push_back(TBERValue::Choice(3, std::move(row)));
    }
    return TBERValue::Choice(7, std::move(rows));
}

void AddFundParameters(TCatalogue& catalogue, const std::vector<int>& numbers, TBERValue& entries)
{
    // An empty list of numbers means that all parameters are wanted.
    const auto asked = [&](int number) {
        return numbers.empty() || std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    // Returning here leaves an absent entry list absent; past this point it is turned into a
    // sequence, since PutEntry needs items to work on.
    if (!asked(kFiscalYearsParameter) && !asked(kAccountsParameter)) return;
    if (!entries.IsPresent()) entries = TBERValue::SequenceOf();
    if (asked(kFiscalYearsParameter))
        PutEntry(entries.Items(), kFiscalYearsParameter, FiscalYearsParameterValue(catalogue));
    if (asked(kAccountsParameter)) PutEntry(entries.Items(), kAccountsParameter, AccountsParameterValue(catalogue));
}

namespace {

constexpr int kUseCustomerAccount = 5075;
constexpr int kUseFiscalYear = 5076;
// Bounds the recursion of CollectTerms, whose depth is set by the incoming query. The root is
// depth 0, so a node at depth 32 is still read and one at 33 is refused with 108.
constexpr int kMaxSummaryDepth = 32;

// The uses and terms of the query's attributes-plus-terms, in order.
void CollectTerms(const TBERValue& node, int depth, const TTermReader& read,
                  std::vector<std::pair<int, std::string>>& terms)
{
    if (depth > kMaxSummaryDepth || !node.IsPresent()) throw ESearchError(108, "");
    // Choice 0 holding choice 102 is a single term, which ends the recursion. Choice 1 is an
    // operator node with its operands in slots 0 and 1, and other shapes are refused with 108. The
    // left operand is read first, and the terms land in one flat list that no longer shows the
    // tree's shape.
    if (node.GetChoice() == 0 && node.GetAlternative().GetChoice() == 102) {
        const TTermQuery term = read(node.GetAlternative().GetAlternative());
        // Refusing an unknown use, with its number in the error, keeps a condition from being
        // dropped silently and the result from being wider than asked.
        if (term.Use != kUseCustomerAccount && term.Use != kUseFiscalYear)
            throw ESearchError(114, std::to_string(term.Use));
        terms.emplace_back(term.Use, term.Term);
        return;
    }
    if (node.GetChoice() != 1) throw ESearchError(108, "");
    CollectTerms(SlotOf(node.GetAlternative(), 0), depth + 1, read, terms);
    CollectTerms(SlotOf(node.GetAlternative(), 1), depth + 1, read, terms);
}

int64_t TermNumber(const std::string& term)
{
    try {
        size_t used = 0;
        const int64_t value = std::stoll(term, &used);
        // stoll stops at the first character that is not part of the number, so the length check
        // catches trailing text: "12a" uses 2 of 3 characters and is refused. Text without a
        // number and values too large for the type make stoll throw, and end in the same error
        // 121.
        if (used == term.size()) return value;
    } catch (const std::exception&) {
    }
    throw ESearchError(121, term);
}

void AddAmount(TXarTaggedElement* root, int32_t tag, int64_t hundredths)
{
    TCurrencyUnit amount;
    // The 2 is the number of decimals, so 43500 goes out as 435.00.
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode("EUR");
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(4);
    element->SetTagValue(ElementValue(tag));
    element->SetIntUnitContent(amount.GetIntUnitRecord());
    root->AddElement(std::move(element));
}

}  // namespace

bool IsCustomerAccountFundDatabase(const std::string& name)
{
    return IsDatabaseNamed(name, {kCustomerAccountFundDatabase});
}

std::vector<TBERValue> CustomerAccountFundRecords(TCatalogue& catalogue, const std::string& database,
                                                  const TBERValue& structure, const TTermReader& read)
{
    std::vector<std::pair<int, std::string>> terms;
    CollectTerms(structure, 0, read, terms);
    int64_t customerAccount = -1;
    std::vector<int64_t> years;
    // Fiscal years add up over the terms, while a repeated customer account replaces the one
    // before it.
    for (const auto& [use, term] : terms) {
        if (use == kUseCustomerAccount) customerAccount = TermNumber(term);
        else years.push_back(TermNumber(term));
    }
    // -1 marks a query that named no customer account; a negative number in the term is refused
    // the same way.
    if (customerAccount < 0) throw ESearchError(116, "5075");
    bool found = false;
    int64_t allocation = 0, encumbrance = 0, expenditure = 0;
    // In the demo data, customer account 1 in fiscal year 1 matches accounts 5 and 6, so the
    // expenditure is 31000 + 12500 = 43500. The deposit fields do not enter the sums.
    for (const TAccountRow& a : AccountRows(catalogue)) {
        if (a.CustomerAccount != customerAccount) continue;
        // A query without a fiscal year leaves years empty, so no account passes and the result is
        // empty.
        if (std::find(years.begin(), years.end(), a.FiscalYear) == years.end()) continue;
        found = true;
        allocation += a.Allocation;
        encumbrance += a.Encumbrance;
        expenditure += a.Expenditure;
    }
    // The flag separates no matching account from matching accounts whose amounts are all zero:
    // the latter still give a record.
    if (!found) return {};
    // The element naming the schema comes first, and the four amounts are appended after it under
    // tags 1 to 4.
    TXarGenericRecord record(kGRS1Oid,
                             TBERValue::SequenceOf({GrsElement(1, 1, GrsText(kCustomerAccountFundSchema), 1)}));
    AddAmount(record.GetRoot(), 1, allocation);
    AddAmount(record.GetRoot(), 2, encumbrance);
    AddAmount(record.GetRoot(), 3, expenditure);
    // What is left to spend. It goes below zero when commitments exceed the allocation: 100 - 80 -
    // 50 gives -30.
    AddAmount(record.GetRoot(), 4, allocation - encumbrance - expenditure);
    std::vector<TBERValue> records;
    records.push_back(NamedCircRecord(database, kGRS1Oid, *record.GetRoot()->GetElementList()));
    return records;
}

}  // namespace halvex::server
