/*
 * Finds accounts by id, by id and fiscal year, or by number, and turns one of them into a BER
 * record for the client. The search hands out plain ids and the present call takes one back: a
 * positive id is an account's row, a negative one the root of the fiscal year with the opposite
 * id. Nothing is kept between the two, so an account may be gone by the time it is presented. The
 * search throws on a use it does not know, while the present call returns its failures as
 * diagnostics.
 */
#include "server/acquisitions/account_records.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/int_unit_ber.h"
#include "server/acquisitions/acq_funds.h"
#include "server/circ_wire.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr const char* kAccountRecordOid = "1.2.840.10003.5.1000.24.8";

std::string AccountUpper(std::string text)
{
    // The unsigned char matters: std::toupper is undefined for the negative values a plain char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// An id is 1 to 18 digits without sign or blank. Eighteen nines still fit int64_t, so std::stoll
// cannot run out of range here.
std::optional<int64_t> AccountIdOf(const std::string& term)
{
    if (term.empty() || term.size() > 18) return std::nullopt;
    if (!std::all_of(term.begin(), term.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stoll(term);
}

TBERValue AccountAmount(int64_t hundredths)
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode("EUR");
    return IntUnitToBER(*amount.GetIntUnitRecord());
}

// Percent times 10000, cut toward zero: 4250 of 100000 gives 4250 * 1000000 / 100000 = 42500, that
// is 4.25 percent. Multiplying first keeps the fraction that integer division would drop. An
// allocation of 0 or less gives 0 and avoids a division by zero.
int64_t Depletion(int64_t part, int64_t allocation)
{
    return allocation > 0 ? part * 1000000 / allocation : 0;
}

}  // namespace

TRecordIds SearchAccountRecords(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseAccountRecord) throw ESearchError(114, std::to_string(query.Use));
    // "<id> <fiscal year>": the account in that year; "0 <fiscal year>" the year's root.
    const size_t blank = query.Term.find(' ');
    if (blank != std::string::npos) {
        const std::optional<int64_t> id = AccountIdOf(query.Term.substr(0, blank));
        const std::optional<int64_t> year = AccountIdOf(query.Term.substr(blank + 1));
        // If either half is no id, the whole term, blank included, is compared as an account
        // number below, so "GEN 2026" can still be found.
        if (id && year) {
            // The root has no row of its own: "0 3" answers -3 if fiscal year 3 exists, otherwise
            // nothing.
            if (*id == 0) {
                for (const TFiscalYearRow& y : FiscalYearRows(catalogue))
                    if (y.Id == *year) return {-*year};
                return {};
            }
            for (const TAccountRow& row : AccountRows(catalogue))
                if (row.Id == *id && row.FiscalYear == *year) return {row.Id};
            return {};
        }
    }
    const std::optional<int64_t> id = AccountIdOf(query.Term);
    TRecordIds found;
    // A term of digits matches ids only, even if some account bears those digits as its number.
    for (const TAccountRow& row : AccountRows(catalogue))
        if (id ? row.Id == *id : AccountUpper(row.Number) == AccountUpper(query.Term)) found.push_back(row.Id);
    return found;
}

TBERValue PresentAccountRecord(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    if (!syntax.empty() && syntax != kAccountRecordOid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    const std::vector<TAccountRow> rows = AccountRows(catalogue);
    // The root of fiscal year -id: account 0, whose children are the year's top-level accounts.
    TAccountRow root;
    root.Id = 0;
    root.FiscalYear = -id;
    root.Parent = 0;
    const auto account = std::find_if(rows.begin(), rows.end(), [&](const TAccountRow& row) { return row.Id == id; });
    if (id > 0 && account == rows.end())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "account " + std::to_string(id) + " is gone"));
    // The iterator is dereferenced only for a positive id, which the check above has found among
    // the rows.
    const TAccountRow& a = id > 0 ? *account : root;
    TBERValue record = TBERValue::Sequence(bt::T306);
    record[0] = TBERValue::Integer(a.Id);
    record[1] = TBERValue::Text(a.Number);
    if (!a.Name.empty()) record[2] = TBERValue::Text(a.Name);
    record[3] = TBERValue::Integer(a.Status);
    record[4] = TBERValue::Integer(a.Parent);
    std::vector<TBERValue> children;
    for (const TAccountRow& child : rows) {
        // Parent 0 is shared by the top-level accounts of different years, so the year must match
        // too. The id test keeps an account that is its own parent out of its children.
        if (child.Parent != a.Id || child.FiscalYear != a.FiscalYear || child.Id == a.Id) continue;
        TBERValue entry = TBERValue::Sequence(bt::T305);
        entry[0] = TBERValue::Integer(child.Id);
        entry[1] = TBERValue::Text(child.Number);
        if (!child.Name.empty()) entry[2] = TBERValue::Text(child.Name);
        entry[3] = TBERValue::Integer(
            std::count_if(rows.begin(), rows.end(), [&](const TAccountRow& row) { return row.Parent == child.Id; }));
        children.push_back(std::move(entry));
    }
    if (!children.empty()) record[5] = TBERValue::SequenceOf(std::move(children));
    record[6] = TBERValue::Integer(a.FiscalYear);
    record[7] = AccountAmount(a.Allocation);
    record[8] = AccountAmount(a.Encumbrance);
    record[9] = AccountAmount(a.Expenditure);
    record[10] = AccountAmount(a.Deposit);
    record[11] = AccountAmount(a.DepositReplenish);
    record[12] = AccountAmount(a.Distribution);
    // With 100000 allocated, 4250 encumbered and 1999 spent, this is 937.51 and the next field
    // 980.01.
    record[13] = AccountAmount(a.Allocation - a.Encumbrance - a.Expenditure);
    record[14] = AccountAmount(a.Allocation - a.Expenditure);
    record[15] = TBERValue::Integer(a.OverEncumbrancePercent);
    record[16] = TBERValue::Integer(a.OverExpenditurePercent);
    if (!a.FundCode.empty()) record[17] = TBERValue::Text(a.FundCode);
    // In these id fields -1 means no value and leaves the element out; 0 would be sent.
    if (a.Vendor != -1) record[18] = TBERValue::Integer(a.Vendor);
    if (a.CustomerAccount != -1) record[19] = TBERValue::Integer(a.CustomerAccount);
    if (a.IsDepositAccount) record[20] = AccountAmount(a.DepositThreshold);
    record[21] = TBERValue::Boolean(a.IsDepositAccount);
    record[22] = AccountAmount(a.DepositReplenishTotal);
    record[23] = TBERValue::Integer(Depletion(a.Encumbrance, a.Allocation));
    record[24] = TBERValue::Integer(Depletion(a.Expenditure, a.Allocation));
    if (a.Location != -1) record[25] = TBERValue::Integer(a.Location);
    if (a.AccountType != -1) record[26] = TBERValue::Integer(a.AccountType);
    if (!a.Country.empty()) record[27] = TBERValue::Text(a.Country);
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kAccountRecordOid, std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

}  // namespace halvex::server
