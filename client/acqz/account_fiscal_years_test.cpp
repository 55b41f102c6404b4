// The fiscal years and accounts over a small 10008/10051 fixture: which
// years and accounts each question takes, the disabled marks, the lookups
// and the choosers' load rules.
#include "client/acqz/account_fiscal_years.h"

#include <gtest/gtest.h>

#include "client/organisation/reference_list_test_support.h"
#include "client/organisation/reference_rows.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// Builds one account in the field order of a 10051 row. A customerAccount of -1 ties the account
// to no customer account: it is taken when a question asks for -1, but not when it asks for 7.
TItem Account(int id, const char* number, const char* name, int location, bool enabled, int customerAccount)
{
    return TItem{id, number, name, location, "FC", enabled ? 1 : 0, customerAccount};
}

// SetUp turns the fields below into parameter rows. A derived fixture therefore has to change
// Rows10051 or the switches before it calls this SetUp, otherwise the defaults are loaded.
class AccountFiscalYearsTest : public organisation_test::TReferenceListTest {
protected:
    void SetUp() override
    {
        TReferenceListTest::SetUp();
        Connection.General({
            Nested(7, {TItem{1, "HCL", "City"}, TItem{2, "HCO", "County"}}),
            // 2: [id, name, -, accessible, -, institution]; 10002 is not accessible.
            Nested(2, {TItem{10000, "Main", 0, 1, 0, 1}, TItem{10001, "Branch", 0, 1, 0, 1},
                       TItem{10002, "Rare", 0, 0, 0, 1}, TItem{20000, "County", 0, 1, 0, 2}}),
            Flat(92, General92), Flat(156, General156),
        });
        // The last 10008 row has text where the id belongs, so it is left out and four years
        // remain. Year 4 is disabled, and year 2 is enabled but has no accounts in 10051.
        Connection.Source.Arrive(pkAcquisitions, {
            Nested(10008, {TItem{1, 1, "2026", 0, 1}, TItem{2, 0, "2025", 0, 1}, TItem{3, 1, "2026", 0, 2},
                           TItem{4, 0, "2025", 1, 2}, TItem{"x", 0, "Bad", 0, 1}}),
            Nested(10051, Rows10051),
            Nested(10062, {TItem{Parameter10062}}),
        });
    }

    // 1: the tree of institution 1; 2: only its two values; 3 and 4 of
    // institution 2 (4 disabled in 10008); 9 unknown to 10008; then a row
    // that does not read.
    std::vector<TItem> Rows10051{
        TItem{1, 1, Account(1, "GEN", "General", 10000, true, -1), Account(2, "OLD", "Old Stock", 10000, false, -1),
              Account(3, "SER", "Serials", 10001, true, 7), Account(5, "RARE", "Rare", 10002, true, 7),
              Account(6, "DEP", "Deposit", 10000, false, 7)},
        TItem{2, 1},
        TItem{3, 2, Account(8, "CTY", "County", 20000, true, 7)},
        TItem{4, 2, Account(10, "CTY25", "County 2025", 20000, true, -1)},
        TItem{9, 1, Account(20, "LOST", "Unknown year", 10000, true, -1)},
        TItem{"bad", 1, Account(30, "BAD", "Bad", 10000, true, -1)},
    };
    // The three switches the choosers' load rules depend on. All are off by default;
    // AccountChooserLoadTest sets them from its cases.
    int General92 = 0;
    int General156 = 0;
    int Parameter10062 = 0;
};

// "year[account ids]" for every year of the list, in order.
std::string Shown(const IListPtr& years)
{
    // An empty list gives an empty text, while a year without accounts still shows as "2[]", so
    // the two cases stay apart in the expected values.
    std::string text;
    for (const auto& year : ListItems<IAccountFiscalYear>(years)) {
        if (!text.empty()) text += " ";
        text += std::to_string(year->GetFiscalYearId()) + "[";
        bool first = true;
        for (const auto& account : ListItems<IAccount>(year->GetAccounts())) {
            text += (first ? "" : ",") + std::to_string(account->GetId());
            first = false;
        }
        text += "]";
    }
    return text;
}

// Puts a single answer in the same form as a list. A null year gives "none", which differs from a
// year that exists but holds nothing, such as "2[]".
std::string Shown(const IAccountFiscalYearPtr& year)
{
    if (!year) return "none";
    const IListPtr list = TStdTypedListFactory::CreateList<IAccountFiscalYear>();
    list->Append(year);
    return Shown(list);
}

TEST_F(AccountFiscalYearsTest, EachListQuestionTakesItsYearsAndAccounts)
{
    IParameterSource* c = &Connection;
    const IAcqzAccountFiscalYearManagerPtr m = TAcqzAccountFiscalYearFactory::GetManager();
    // The question text only labels a failure. The answers are worked out while the table is
    // built, before the first comparison.
    struct TCase {
        const char* question;
        IListPtr answer;
        const char* expected;
    };
    // Take "enabled, 7": year 4 is disabled and year 9 is not in 10008, so both go. In year 1,
    // accounts 1 and 2 have customer account -1 and account 6 is disabled, which leaves 1[3,5].
    // Year 2 stays although it is empty. For "location 10000" with -1, year 9 passes because that
    // question does not look at 10008, while years 3 and 4 hold only accounts of 20000.
    const TCase cases[] = {
        // -1 takes every account; a year with only its two values stays.
        {"all, -1", m->GetAccountFiscalYears(c, -1), "1[1,2,3,5,6] 2[] 3[8] 4[10] 9[20]"},
        {"all, 7", m->GetAccountFiscalYears(c, 7), "1[3,5,6] 2[] 3[8] 4[] 9[]"},
        // Years 10008 lists and does not disable; enabled accounts.
        {"enabled, -1", m->GetEnabledAccountFiscalYears(c, -1), "1[1,3,5] 2[] 3[8]"},
        {"enabled, 7", m->GetEnabledAccountFiscalYears(c, 7), "1[3,5] 2[] 3[8]"},
        // From here a year without an account taken is left out.
        {"location 10000", m->GetLocationAccountFiscalYears(10000, c, -1), "1[1,2,6] 9[20]"},
        {"enabled location 10000", m->GetEnabledLocationAccountFiscalYears(10000, c, -1), "1[1]"},
        {"location 10001, 8", m->GetLocationAccountFiscalYears(10001, c, 8), ""},
        {"institution 2", m->GetInstitutionAccountFiscalYears(2, c, -1), "3[8] 4[10]"},
        {"enabled institution 2", m->GetEnabledInstitutionAccountFiscalYears(2, c, -1), "3[8]"},
        // The year is tested, not its accounts.
        {"enabled institution 1, 7", m->GetEnabledInstitutionAccountFiscalYears(1, c, 7), "1[3,5,6]"},
        {"accessible", m->GetAccessibleAccountFiscalYears(c, -1), "1[1,2,3,6] 3[8] 4[10] 9[20]"},
        {"enabled accessible, 7", m->GetEnabledAccessibleAccountFiscalYears(c, 7), "1[3,6] 3[8]"},
    };
    for (const TCase& test : cases) EXPECT_EQ(Shown(test.answer), test.expected) << test.question;
    // Rows are counted from 0, so row 5 is the one with "bad" as its id. Leaving it out does not
    // stop the other rows from being read.
    EXPECT_TRUE(Logged("row 5 of parameter 1/10051 left out"));

    // Year 2 has a row, so the answer is a year with an empty account list. Year 7, asked for
    // below, has no row and gives null, which callers have to test for.
    EXPECT_EQ(Shown(m->GetFiscalYearAccounts(2, c)), "2[]");
    EXPECT_EQ(Shown(m->GetFiscalYearActiveAccounts(1, c)), "1[1,3,5]");
    EXPECT_EQ(Shown(m->GetFiscalYearLocationAccounts(1, 10001, c)), "1[3]");
    EXPECT_EQ(Shown(m->GetFiscalYearAccessibleAccounts(1, c)), "1[1,2,3,6]");
    EXPECT_EQ(Shown(m->GetFiscalYearAccounts(7, c)), "none");

    // With no source passed and nothing connected, a list question gives an empty list that can be
    // walked without a null test, while a single question gives null.
    Connected = false;
    EXPECT_EQ(m->GetAccountFiscalYears(nullptr, -1)->Count(), 0);
    EXPECT_EQ(m->GetFiscalYearAccounts(1, nullptr), nullptr);
}

TEST_F(AccountFiscalYearsTest, DisabledAccountsAreMarkedAndFoundOnlyByTheMarkedName)
{
    IParameterSource* c = &Connection;
    const IAcqzAccountFiscalYearManagerPtr m = TAcqzAccountFiscalYearFactory::GetManager();
    const IAccountFiscalYearPtr year = m->GetFiscalYearAccounts(1, c);
    ASSERT_NE(year, nullptr);
    // The question for a single year marks disabled accounts in their names, so here the mark is
    // part of what GetName returns.
    EXPECT_EQ(year->FindAccount(2)->GetName(), "(Disabled) Old Stock");
    EXPECT_EQ(year->FindAccount(1)->GetName(), "General");
    // The list questions carry the bare names.
    const auto listed = ListItems<IAccountFiscalYear>(m->GetAccountFiscalYears(c, -1));
    EXPECT_EQ(listed.front()->FindAccount(2)->GetName(), "Old Stock");

    // The name is compared in its marked form, exactly as a chooser shows it. The bare name of a
    // disabled account finds nothing, and a difference in case is enough to miss, as "general"
    // shows.
    EXPECT_EQ(m->FindAccountByName(1, "Old Stock", c), nullptr);
    ASSERT_NE(m->FindAccountByName(1, "(Disabled) Old Stock", c), nullptr);
    EXPECT_EQ(m->FindAccountByName(1, "(Disabled) Old Stock", c)->GetId(), 2);
    EXPECT_EQ(m->FindAccountByName(1, "general", c), nullptr);

    // The lookup by number skips disabled accounts instead of marking them, and it also minds the
    // case.
    EXPECT_EQ(m->FindActiveAccountByNumber("OLD", 1, c), nullptr);
    ASSERT_NE(m->FindActiveAccountByNumber("SER", 1, c), nullptr);
    EXPECT_EQ(m->FindActiveAccountByNumber("SER", 1, c)->GetCustomerAccount(), 7);
    EXPECT_EQ(m->FindActiveAccountByNumber("ser", 1, c), nullptr);

    // By id a disabled account is found too, but only within the year given: account 8 belongs to
    // year 3, so asking year 1 for it gives null.
    EXPECT_EQ(m->FindAccount(1, 6, c)->GetNumber(), "DEP");
    EXPECT_EQ(m->FindAccount(1, 8, c), nullptr);
    EXPECT_EQ(m->GetFiscalYearOfAccount(10, c), 4);
    // An account in no year gives -1.
    EXPECT_EQ(m->GetFiscalYearOfAccount(99, c), -1);
}

TEST_F(AccountFiscalYearsTest, TheFirstAccountIdComesFromTheFirstYearOnly)
{
    IParameterSource* c = &Connection;
    const IAcqzAccountFiscalYearManagerPtr m = TAcqzAccountFiscalYearFactory::GetManager();
    // The first account of year 1. With customer account 7 the search passes accounts 1 and 2,
    // which have -1, and stops at 3.
    EXPECT_EQ(m->GetFirstAccountId(-1, c), 1);
    EXPECT_EQ(m->GetFirstAccountId(7, c), 3);
    // Year 1 serves no customer account 8, year 3 does not count then.
    EXPECT_EQ(m->GetFirstAccountId(8, c), -1);
}

class AccountRowsOfOneIdTest : public AccountFiscalYearsTest {
protected:
    void SetUp() override
    {
        // Two rows for the same fiscal year. They have to replace the default rows before the
        // inherited SetUp loads them.
        Rows10051 = {TItem{1, 1, Account(1, "A", "First", 10000, true, -1)},
                     TItem{1, 1, Account(2, "B", "Second", 10000, true, -1)}};
        AccountFiscalYearsTest::SetUp();
    }
};

TEST_F(AccountRowsOfOneIdTest, ASingleQuestionTakesTheLastRow)
{
    const IAcqzAccountFiscalYearManagerPtr m = TAcqzAccountFiscalYearFactory::GetManager();
    // The later row replaces the earlier one and is not merged with it: only account 2 is left.
    // The list question below keeps both rows, each with its own account.
    EXPECT_EQ(Shown(m->GetFiscalYearAccounts(1, &Connection)), "1[2]");
    EXPECT_EQ(Shown(m->GetAccountFiscalYears(&Connection, -1)), "1[1] 1[2]");
    // Account 1 stands in the first row only, so a lookup through the single year cannot reach it.
    EXPECT_EQ(m->FindAccount(1, 1, &Connection), nullptr);
}

TEST_F(AccountFiscalYearsTest, FiscalYearNamesKeepTheirStoredFormAcrossListings)
{
    const TFiscalYearManager years(&Connection);
    // Five rows are given and the one with the unreadable id is dropped, as the log line below
    // confirms.
    ASSERT_EQ(years.GetCount(), 4);
    EXPECT_TRUE(Logged("row 4 of parameter 1/10008 left out"));
    EXPECT_EQ(years.GetFiscalYearName(4), "(Disabled) 2025");
    // Institution 2 has years 3 and 4; year 4 is disabled, so 3 is the current one. An institution
    // without years, such as 5, gives null.
    EXPECT_EQ(years.FindCurrentFiscalYear(2)->Id, 3);
    EXPECT_EQ(years.FindCurrentFiscalYear(5), nullptr);
    EXPECT_EQ(years.FindFiscalYearIdByName("(Disabled) 2025"), 4);

    ui::TStringList strings;
    // This listing appends, so two calls leave four entries. The repeat would expose a prefix
    // written into the stored name: the second pass would then show "(City) (City) 2026".
    years.ListInstitutionFiscalYears(1, strings, true);
    years.ListInstitutionFiscalYears(1, strings, true);
    // Listed twice, prefixed once each time; the stored name is untouched.
    EXPECT_EQ(strings.ToVector(), (Strings{"(City) 2026", "(City) 2025", "(City) 2026", "(City) 2025"}));
    EXPECT_EQ(years.GetFiscalYearName(1), "2026");
    // A label is the institution in brackets followed by the year's name. The prefix is what
    // separates years 1 and 3, which are both called "2026". A doubled prefix matches no label and
    // gives -1.
    EXPECT_EQ(years.FindFiscalYearIdByLabel("(City) 2025"), 2);
    EXPECT_EQ(years.FindFiscalYearIdByLabel("(County) 2026"), 3);
    EXPECT_EQ(years.FindFiscalYearIdByLabel("(City) (City) 2025"), -1);

    years.ListFiscalYearsWithActiveAccounts(2, strings, true);
    EXPECT_EQ(strings.ToVector(), (Strings{"(County) 2026"}));
    // Unlike the institution listing above, this one replaces the contents, so the second call
    // still leaves one entry.
    years.ListFiscalYearsWithActiveAccounts(2, strings, true);
    EXPECT_EQ(strings.ToVector(), (Strings{"(County) 2026"}));
    // Without the last argument the names carry no institution. Year 4 is included because this
    // question does not ask for active accounts or years.
    years.ListFiscalYearsWithAccounts(2, strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"2026", "(Disabled) 2025"}));
    // Emptied by hand so that the check below holds this listing's names alone.
    strings.Clear();
    years.ListEnabledFiscalYears(strings);
    // Years 1, 2 and 3. Year 2 is listed although it has no accounts, since only the disabled
    // state counts here.
    EXPECT_EQ(strings.ToVector(), (Strings{"2026", "2025", "2026"}));
}

// One setting of the switches with the two lists it should produce. The cases are written by
// position, so the order of the fields matters. A QelLocation of -1 means there is no such
// location.
struct TLoadCase {
    int General92;
    int Parameter10062;
    int General156;
    int QelLocation;
    Strings Accounts;
    Strings FiscalYears;
};

class AccountChooserLoadTest : public AccountFiscalYearsTest, public ::testing::WithParamInterface<TLoadCase> {
protected:
    void SetUp() override
    {
        // The inherited SetUp loads these into the parameters, so they are copied from the case
        // first.
        General92 = GetParam().General92;
        Parameter10062 = GetParam().Parameter10062;
        General156 = GetParam().General156;
        AccountFiscalYearsTest::SetUp();
    }
};

TEST_P(AccountChooserLoadTest, TheFirstRuleThatAppliesChoosesTheAccounts)
{
    const TLoadCase& test = GetParam();
    ui::TStringList strings;
    // The given location is 10001 while most cases have 10000 as QelLocation, so the result tells
    // which of the two was used: Serials alone points to 10001, while General, Old Stock and
    // Deposit point to 10000.
    TAcqConsortiumAccountManager::CreateWithQelLocation(&Connection, 1, 10001, test.QelLocation)->FillAccounts(strings);
    EXPECT_EQ(strings.ToVector(), test.Accounts);
    // Fiscal years of location 10001 or institution 1, enabled only.
    TAcqConsortiumFiscalYearManager::Create(&Connection, 10001, 1, false, -1)->FillFiscalYearsWithInstitution(strings);
    EXPECT_EQ(strings.ToVector(), test.FiscalYears);
}

// The cases go down the rules in order, each turning off the one that won before. The second still
// has the two lower switches on, which shows that the given location comes before the customer
// database's. In the last one General156 is 0, so location 10000 has no effect and all five
// accounts of year 1 appear.
INSTANTIATE_TEST_SUITE_P(
    Rules, AccountChooserLoadTest,
    ::testing::Values(
        // Super user: accessible accounts, the rest of the switches do not count.
        TLoadCase{1, 1, 1, 10000, {"General", "(Disabled) Old Stock", "Serials", "(Disabled) Deposit"},
                  {"(City) 2026", "(County) 2026"}},
        // Accounts by location: those of the given location.
        TLoadCase{0, 1, 1, 10000, {"Serials"}, {"(City) 2026"}},
        // The customer database's location.
        TLoadCase{0, 0, 1, 10000, {"General", "(Disabled) Old Stock", "(Disabled) Deposit"}, {"(City) 2026"}},
        // Without one, every account of the year.
        TLoadCase{0, 0, 1, -1, {"General", "(Disabled) Old Stock", "Serials", "Rare", "(Disabled) Deposit"},
                  {"(City) 2026"}},
        TLoadCase{0, 0, 0, 10000, {"General", "(Disabled) Old Stock", "Serials", "Rare", "(Disabled) Deposit"},
                  {"(City) 2026"}}));

TEST_F(AccountFiscalYearsTest, ChoosersFillFromTheCustomerAccountsAccounts)
{
    ui::TStringList strings;
    const IAcqConsortiumAccountManagerPtr accounts = TAcqConsortiumAccountManager::Create(&Connection, 1, 10000);
    // Only the customer account decides here: Rare is taken although its location is not
    // accessible, and Deposit although it is disabled.
    accounts->FillCustomerAccountAccounts(strings, 7);
    EXPECT_EQ(strings.ToVector(), (Strings{"Serials", "Rare", "(Disabled) Deposit"}));
    // Each entry carries the id of its account, so a choice can be traced back without going
    // through the name.
    EXPECT_EQ(ObjectId(strings.GetObject(0)), 3);
    // A year without a row: nothing to fill.
    TAcqConsortiumAccountManager::Create(&Connection, 7, 10000)->FillAccounts(strings);
    // The three earlier entries are gone: a year without a row still empties the list.
    EXPECT_EQ(strings.GetCount(), 0);

    // Institution 2 with its disabled year; 10008's names carry the mark.
    TAcqConsortiumFiscalYearManager::Create(&Connection, 20000, 2, true, -1)->FillFiscalYears(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"2026", "(Disabled) 2025"}));
    // The entries of the year chooser carry the fiscal year's id in the same way.
    EXPECT_EQ(ObjectId(strings.GetObject(1)), 4);
    // Only years holding an account for the customer account.
    TAcqConsortiumFiscalYearManager::Create(&Connection, 10000, 1, true, 7)->FillFiscalYears(strings);
    // Year 2 drops out because it has no accounts at all; year 1 stays for accounts 3, 5 and 6.
    EXPECT_EQ(strings.ToVector(), (Strings{"2026"}));
}

}  // namespace
}  // namespace halvex
