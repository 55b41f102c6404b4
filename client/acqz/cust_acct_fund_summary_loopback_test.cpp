// A customer account's fund summary from the stand-in server: the sums over
// the demo accounts serving vendor 1's customer account 1, no hit for a year
// without them, and a new account (-1) never searched.
#include "client/acqz/cust_acct_fund_summary.h"

#include <gtest/gtest.h>

#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

class CustAcctFundSummaryLoopbackTest : public ui::testing::TUiTest {
protected:
    // The server comes first because the session logs in on its port; a failed login ends the test
    // here.
    void SetUp() override
    {
        TUiTest::SetUp();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // The session goes before the server, so it still has its peer while it closes.
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection& Connection() { return session_->Connection(); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

// An absent amount shows as "none", so a missing value fails the comparison with readable text and
// no null is dereferenced.
std::string Shown(const std::unique_ptr<TCurrencyUnit>& amount)
{
    return amount ? amount->GetValue().ToString() + " " + amount->GetCurrencyCode() : "none";
}

TEST_F(CustAcctFundSummaryLoopbackTest, TheSumsOverTheAccountsServingTheCustomerAccount)
{
    // Serials (8000.00, encumbered 250.00, spent 310.00) and Acme Deposit
    // (spent 125.00) of 2026; 2025 holds none of them.
    for (const std::vector<int32_t>& years : {std::vector<int32_t>{1}, std::vector<int32_t>{2, 1}}) {
        const TCustAcctFundSummaryAnswer answer = FindCustAcctFundSummary(Connection(), 1, years);
        ASSERT_NE(answer.Summary, nullptr) << answer.Diagnostic;
        // Expenditure is 310 + 125 = 435, and the balance 8000 - 250 - 435 = 7315. The second pass
        // adds year 2, which must leave all four sums as they are.
        EXPECT_EQ(Shown(answer.Summary->GetTotalAllocation()), "8000 EUR");
        EXPECT_EQ(Shown(answer.Summary->GetTotalEncumbrance()), "250 EUR");
        EXPECT_EQ(Shown(answer.Summary->GetTotalExpenditure()), "435 EUR");
        EXPECT_EQ(Shown(answer.Summary->GetAccountBalance()), "7315 EUR");
    }
    // NoData() also requires an empty Diagnostic, so these two show that finding nothing is not
    // reported as an error.
    EXPECT_TRUE(FindCustAcctFundSummary(Connection(), 1, {2}).NoData());
    EXPECT_TRUE(FindCustAcctFundSummary(Connection(), 9, {1, 2, 3, 4}).NoData());
}

TEST_F(CustAcctFundSummaryLoopbackTest, ANewAccountIsNeverSearched)
{
    // Year 1 holds sums for customer account 1, but -1 returns before a search is even created.
    const TCustAcctFundSummaryAnswer answer = FindCustAcctFundSummary(Connection(), -1, {1});
    EXPECT_TRUE(answer.NoData());
}

TEST_F(CustAcctFundSummaryLoopbackTest, AnAccountSpendingMoreShowsAtTheNextSearch)
{
    std::vector<server::TAccountRow> rows = server::AccountRows(server_->Catalogue());
    server::TAccountRow serials = rows.at(4);
    // Row 4 is taken by position, so this stops the test if the demo rows change order.
    ASSERT_EQ(serials.Number, "GEN-SER");
    // Rows hold amounts in hundredths: 10000 adds 100.00, which lifts the expenditure from 435 to
    // 535 and lowers the balance from 7315 to 7215.
    serials.Expenditure += 10000;
    server::SaveAccount(server_->Catalogue(), serials);
    const TCustAcctFundSummaryAnswer answer = FindCustAcctFundSummary(Connection(), 1, {1});
    ASSERT_NE(answer.Summary, nullptr);
    EXPECT_EQ(Shown(answer.Summary->GetTotalExpenditure()), "535 EUR");
    EXPECT_EQ(Shown(answer.Summary->GetAccountBalance()), "7215 EUR");
}

TEST_F(CustAcctFundSummaryLoopbackTest, TheDatabaseRefusesAnotherUse)
{
    // Use 1016 is neither of the two uses FindCustAcctFundSummary sends (5075 and 5076), and the
    // database answers it with one diagnostic and no results.
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(Connection()), kCustAcctFundDatabase, 1,
                                                        1016, "1");
    search->Execute();
    ASSERT_EQ(search->GetDiagnosticCount(), 1);
    EXPECT_EQ(search->GetResultCount(), 0);
}

}  // namespace
}  // namespace halvex
