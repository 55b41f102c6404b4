// The fiscal years, accounts and enriched types of the demo library over the
// real connection to the stand-in server: the choosers as docs/server.md
// ("Acquisitions reference data") gives them, and an account changed on the
// server showing at the next reading after the accounts are asked again.
#include <gtest/gtest.h>

#include "client/acqz/account_fiscal_years.h"
#include "client/acqz/enriched_types.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_rows.h"
#include "client/parameters/acquisitions_parameters.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;

// Each test gets its own server and a logged-on client session. SetUp reads user_ and password_,
// so a derived fixture picks another user by setting them in its constructor, which runs earlier.
class AccountFiscalYearsLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The session needs the server's port, so the server has to be up first.
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), user_, password_);
        // A failed log-on ends SetUp here, and gtest then skips the test body, so no test runs
        // with connection_ still null.
        ASSERT_TRUE(session_->IsInitialized());
        connection_ = &session_->Connection();
        // Fiscal years (10008), accounts (10051) and 10062 are requested once for the whole test.
        // The lookups below answer from what this loaded.
        connection_->RequestParameters(pkAcquisitions, {10008, 10051, 10062});
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the session goes while the server it talks to still exists.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    const char* user_ = "alice";
    const char* password_ = "secret";
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    // Borrowed from session_, so it is valid only until TearDown resets the session.
    TConnection* connection_ = nullptr;
};

TEST_F(AccountFiscalYearsLoopbackTest, TheDemoYearsAndTheirAccounts)
{
    const TFiscalYearManager years(connection_);
    ASSERT_EQ(years.GetCount(), 4);
    EXPECT_EQ(years.FindCurrentFiscalYear(1)->Id, 1);
    EXPECT_EQ(years.FindCurrentFiscalYear(2)->Id, 3);
    // The mark is part of the name the manager hands out, not something the chooser adds later.
    EXPECT_EQ(years.GetFiscalYearName(4), "(Disabled) 2025");
    ui::TStringList strings;
    // The last argument asks for the institution in front of each name.
    years.ListFiscalYearsWithActiveAccounts(1, strings, true);
    // 2025 of the City library has its row, without accounts.
    EXPECT_EQ(strings.ToVector(), (Strings{"(Halvex City Library) 2026", "(Halvex City Library) 2025"}));

    // alice is an acquisitions super user: the accounts of every location she may work with.
    TAcqConsortiumAccountManager::Create(connection_, 1, 10000)->FillAccounts(strings);
    // The same list is filled again and again in this test. Each chooser replaces the earlier
    // contents, so the expected values hold one answer only.
    EXPECT_EQ(strings.ToVector(), (Strings{"General Fund", "Books", "Fiction", "(Disabled) Old Stock", "Serials",
                                           "Acme Deposit", "Branch Fund"}));
    // Vendor 1's customer account 1.
    TAcqConsortiumAccountManager::Create(connection_, 1, 10000)->FillCustomerAccountAccounts(strings, 1);
    EXPECT_EQ(strings.ToVector(), (Strings{"Serials", "Acme Deposit"}));

    // False leaves disabled years out, and -1 means no particular customer account. Institution 1
    // is passed, yet the super user also gets the County year.
    TAcqConsortiumFiscalYearManager::Create(connection_, 10000, 1, false, -1)->FillFiscalYearsWithInstitution(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"(Halvex City Library) 2026", "(Halvex County Library) 2026"}));
    // With customer account 1 given, only a year holding one of its accounts stays. Disabled years
    // are allowed here, but none qualifies.
    TAcqConsortiumFiscalYearManager::Create(connection_, 10000, 1, true, 1)->FillFiscalYears(strings);
    EXPECT_EQ(strings.ToVector(), Strings{"2026"});

    const IAcqzAccountFiscalYearManagerPtr accounts = TAcqzAccountFiscalYearFactory::GetManager();
    // The first argument is a customer account, not a fiscal year.
    EXPECT_EQ(accounts->GetFirstAccountId(1, connection_), 5);
    EXPECT_EQ(accounts->FindActiveAccountByNumber("GEN-BOOKS-FIC", 1, connection_)->GetFundCode(), "GF-BF");
    // Year 4 is the disabled one: looking up the year of an account does not skip disabled years.
    EXPECT_EQ(accounts->GetFiscalYearOfAccount(10, connection_), 4);
}

TEST_F(AccountFiscalYearsLoopbackTest, AnAccountChangedOnTheServerShowsAfterTheAccountsAreAskedAgain)
{
    std::vector<server::TAccountRow> rows = server::AccountRows(server_->Catalogue());
    // Position 3 is an index, not an account id. The check stops the test if the demo rows are
    // reordered, before a different account is changed.
    ASSERT_EQ(rows.at(3).Number, "GEN-BOOKS-OLD");
    // Works on a copy of the full row, so the fields not set below are saved back as they were.
    server::TAccountRow old = rows.at(3);
    old.Status = 1;
    old.Name = "Old Stock Reopened";
    server::SaveAccount(server_->Catalogue(), old);

    const IAcqzAccountFiscalYearManagerPtr accounts = TAcqzAccountFiscalYearFactory::GetManager();
    // The server already has the new status, but the lookup still answers from the rows loaded in
    // SetUp and sees a disabled account.
    EXPECT_EQ(accounts->FindActiveAccountByNumber("GEN-BOOKS-OLD", 1, connection_), nullptr);
    connection_->GetAcquisitionsParameters().RequestAccounts();
    // The same manager object now finds the account, so it must read the connection's current rows
    // and not keep an earlier answer.
    const IAccountPtr reopened = accounts->FindActiveAccountByNumber("GEN-BOOKS-OLD", 1, connection_);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetName(), "Old Stock Reopened");
}

TEST_F(AccountFiscalYearsLoopbackTest, TheDemoEnrichedTypes)
{
    const IAcqEnrichedManagerPtr types = TAcqEnrichedManagerFactory::GetManager(connection_);
    EXPECT_TRUE(types->HasRequiredTypes(1));
    EXPECT_FALSE(types->HasRequiredTypes(2));
    EXPECT_EQ(types->GetEnabledTypes(1)->Count(), 2);
    // The one type counted for 2 below is not an enabled one, so the enabled list is empty while
    // the full list is not.
    EXPECT_EQ(types->GetEnabledTypes(2)->Count(), 0);
    ASSERT_EQ(types->GetTypes(2)->Count(), 1);
    EXPECT_EQ(types->FindType(1)->FindValueByDescription("Spiral")->GetCode(), "SP");
}

class AccountFiscalYearsClerkTest : public AccountFiscalYearsLoopbackTest {
protected:
    AccountFiscalYearsClerkTest()
    {
        // Set in the constructor because the inherited SetUp logs on with these values; a later
        // change would leave alice logged on.
        user_ = "bob";
        password_ = "builder";
    }
};

TEST_F(AccountFiscalYearsClerkTest, AClerkChoosesFromTheYearsOfOneInstitution)
{
    ui::TStringList strings;
    // Unlike alice, bob gets the years of institution 2 alone. True keeps the disabled year, which
    // shows its mark.
    TAcqConsortiumFiscalYearManager::Create(connection_, 20000, 2, true, -1)->FillFiscalYears(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"2026", "(Disabled) 2025"}));
    TAcqConsortiumAccountManager::Create(connection_, 3, 20000)->FillAccounts(strings);
    EXPECT_EQ(strings.ToVector(), (Strings{"County Fund", "County Books"}));
}

}  // namespace
}  // namespace halvex
