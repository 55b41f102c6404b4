// A new line's first account on the demo library's accounts over the real
// connection: the user's default, a disabled default year, the current year,
// the institution's other years and no account at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/acquisitions_parameters.h"
#include "client/parameters/circulation_parameters.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

// Runs TXarAcqzPOAccount::InitializeDefault, directly or through the list's Add, against an
// in-process server and compares the account it picks as one text. The fixture gives every test a
// new server and a temporary configuration directory. A test first changes the server's account
// rows, then calls Login, since the session should start from the final rows. User defaults are
// stored through a TAcqzSaveOptions built for the same connection, and Shown flattens the result
// for comparison.
class POFirstAccountLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        char pattern[] = "/tmp/halvex-po-accounts-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The old value is copied because setenv can invalidate the pointer getenv returned. An
        // empty optional means the variable was not set, which TearDown restores with unsetenv.
        if (const char* old = std::getenv("HALVEX_CONFIG_DIR")) savedConfig_ = old;
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        server_ = std::make_unique<server::testing::TTestServer>();
    }
    void TearDown() override
    {
        // The session is closed while its server still runs; the directory is removed only after
        // both are gone.
        session_.reset();
        server_.reset();
        if (savedConfig_) setenv("HALVEX_CONFIG_DIR", savedConfig_->c_str(), 1);
        else unsetenv("HALVEX_CONFIG_DIR");
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }

    // Logs in after the server's accounts are as the test wants them.
    TConnection& Login()
    {
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        EXPECT_TRUE(session_->IsInitialized());
        TConnection& connection = session_->Connection();
        connection.RequestParameters(pkAcquisitions, {10008, 10051, 10062});
        return connection;
    }
    TAcqzSaveOptions Defaults(TConnection& connection)
    {
        // The object is never handed to InitializeDefault, so what its setters store has to be
        // found again through the connection's name and location.
        return TAcqzSaveOptions(connection.GetName(), connection.GetCirculationParameters().GetLocation());
    }
    void DisableYearOne()
    {
        // Each row is a copy, so the new status counts only once SaveAccount has written it back.
        for (server::TAccountRow row : server::AccountRows(server_->Catalogue()))
            if (row.FiscalYear == 1) {
                row.Status = 0;
                server::SaveAccount(server_->Catalogue(), row);
            }
    }

    std::string dir_;
    std::optional<std::string> savedConfig_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

std::string Shown(const TXarAcqzPOAccount& account)
{
    // A missing amount object adds " no amount", so an expected text such as "1/3 My Fiction 100"
    // also checks that InitializeDefault made one.
    return std::to_string(account.GetFiscalYearId()) + "/" + std::to_string(account.GetAccountId()) + " " +
           account.GetAccountName() + " " + account.GetPercent().ToString() + (account.GetAmount() ? "" : " no amount");
}

TEST_F(POFirstAccountLoopbackTest, WithoutDefaultsTheFirstAccountOfTheCurrentYear)
{
    TConnection& connection = Login();
    ASSERT_EQ(connection.GetCirculationParameters().GetInstitution(), 1);
    TXarAcqzPOAccount account;
    // Starting from 20 shows that InitializeDefault sets the percent back to 100.
    account.SetPercent(TDecimalAmount::Parse("20"));
    account.InitializeDefault(connection);
    EXPECT_EQ(Shown(account), "1/1 General Fund 100");
}

TEST_F(POFirstAccountLoopbackTest, TheUsersDefaultYearAndAccount)
{
    TConnection& connection = Login();
    struct Case {
        int year;
        int account;
        const char* shown;
    };
    for (const Case& c : {Case{1, 3, "1/3 My Fiction 100"},
                          // An account the year does not hold: the year's first valid account.
                          Case{1, 9, "1/1 General Fund 100"},
                          // A disabled default year: the current year.
                          Case{4, 10, "1/1 General Fund 100"},
                          // Another institution's year that has accounts (alice may use every one).
                          Case{3, -1, "3/8 County Fund 100"},
                          // A year without accounts: the current year.
                          Case{2, -1, "1/1 General Fund 100"}}) {
        TAcqzSaveOptions defaults = Defaults(connection);
        defaults.SetUserDefaultFiscalYear(c.year);
        defaults.SetUserDefaultAccountId(c.account);
        // The stored name is the same in every case, yet 1/9 expects "General Fund": the name
        // shown comes from the account picked, not from the default.
        defaults.SetUserDefaultAccountName("My Fiction");
        TXarAcqzPOAccount account;
        account.InitializeDefault(connection);
        EXPECT_EQ(Shown(account), c.shown) << c.year << "/" << c.account;
    }
}

TEST_F(POFirstAccountLoopbackTest, OtherYearsOfTheInstitutionWhenTheCurrentHasNoValidAccount)
{
    // With year 1 disabled, the spare account in year 2 is the only one left for this institution.
    DisableYearOne();
    server::TAccountRow spare;
    spare.Id = 40;
    spare.FiscalYear = 2;
    spare.Number = "SPARE-25";
    spare.Name = "Spare 2025";
    spare.Location = 10000;
    server::SaveAccount(server_->Catalogue(), spare);
    TConnection& connection = Login();
    // The list already holds one default element; Add appends a second and returns that one,
    // initialised.
    TXarAcqzPOAccountList accounts(nullptr);
    TXarAcqzPOAccount& added = accounts.Add(&connection);
    EXPECT_EQ(Shown(added), "2/40 Spare 2025 100");
}

TEST_F(POFirstAccountLoopbackTest, NoValidAccountAnywhereIsRefused)
{
    // Year 3 still has the County Fund account, but it belongs to another institution and is taken
    // only as a user default, so the search ends in the exception.
    DisableYearOne();
    TConnection& connection = Login();
    TXarAcqzPOAccount account;
    try {
        account.InitializeDefault(connection);
        // Without this a call that returns normally would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const EXarInvalidData& e) {
        EXPECT_STREQ(e.what(), "No valid accounts at this logon location");
    }
}

}  // namespace
}  // namespace halvex
