// The audit trail's and transaction log's searches on their time stamps, the
// terms they refuse, and a change's log row going with the change when its
// transaction is rolled back.
#include "server/acquisitions/acq_audit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

// GoogleTest builds a new fixture for each test, so SetUp's three rows are written again before
// each one and the expected ids and counts start from the same state.
class AcqLogTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected ids below rest on this order: row 1 is 09:00 and row 2 is 10:00 on one day,
        // row 3 is 08:00 on the next.
        for (const char* stamp : {"20260505090000", "20260505100000", "20260506080000"}) {
            TAcqTransLogRow row;
            row.Stamp = stamp;
            row.Action = 401;
            AddAcqTransLog(server_.Catalogue(), row);
        }
    }
    TRecordIds Find(int relation, const std::string& term, bool all = false)
    {
        TTermQuery query;
        query.Use = 30;
        query.Relation = relation;
        query.Term = term;
        query.AllRecords = all;
        return SearchAcqTransLog(server_.Catalogue(), query);
    }
    int64_t Count(const char* table)
    {
        int64_t count = 0;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            // A table name can't be bound as an SQL parameter, so it is joined into the text; the
            // callers pass literals.
            TStatement select(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str());
            if (select.Step()) count = select.Int(0);
        });
        return count;
    }
    testing::TTestServer server_;
};

TEST_F(AcqLogTables, TheRelationsOnTheTimeStamp)
{
    // Around the middle stamp the relations read 1 before, 2 up to, 3 equal, 4 from and 5 after.
    // The last case asks from a stamp later than the three rows and expects an empty list, not an
    // error.
    const struct {
        int relation;
        const char* term;
        TRecordIds ids;
    } cases[] = {
        {1, "20260505100000", {1}},    {2, "20260505100000", {1, 2}}, {3, "20260505100000", {2}},
        {4, "20260505100000", {2, 3}}, {5, "20260505100000", {3}},    {4, "20260507000000", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Find(c.relation, c.term), c.ids) << c.relation << " " << c.term;
    EXPECT_EQ(Find(3, "", true), (TRecordIds{1, 2, 3}));
}

TEST_F(AcqLogTables, ATermThatIsNoStampOrAnotherUseIsRefused)
{
    // The 1016 case carries a well-formed stamp, so its 114 comes from the use alone; the others
    // keep use 30 and fail on the term.
    const struct {
        int use;
        const char* term;
        int condition;
    } cases[] = {{30, "20260505", 125}, {30, "2026050510000x", 125}, {30, "'; DROP TABLE acq_translog; --", 125},
                 {1016, "20260505100000", 114}};
    for (const auto& c : cases) {
        TTermQuery query;
        query.Use = c.use;
        query.Term = c.term;
        try {
            SearchAcqAudit(server_.Catalogue(), query);
            ADD_FAILURE() << c.term;
        } catch (const ESearchError& e) {
            EXPECT_EQ(e.GetCondition(), c.condition) << c.term;
        }
    }
    EXPECT_EQ(Count("acq_translog"), 3);
}

TEST_F(AcqLogTables, AChangeRolledBackTakesItsLogRowAndPairsWithIt)
{
    server_.Catalogue().WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        AppendAcqChange(db, 400, [](TAcqTransLogRow& r) {
            r.InvoiceId = "INV-7519";
            r.Pairs = {{"5579", 1, std::nullopt}};
        });
        // No Commit: the change failed.
    });
    EXPECT_EQ(Count("acq_translog"), 3);
    EXPECT_EQ(Count("acq_translog_pairs"), 0);
    // The same call with a commit shows that the missing rows above were due to the rollback: one
    // log row joins SetUp's three, with its two pairs.
    server_.Catalogue().WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        AppendAcqChange(db, 400, [](TAcqTransLogRow& r) {
            r.Pairs = {{"5579", 1, std::nullopt}, {"5578", 2, TLogMoney{}}};
        });
        transaction.Commit();
    });
    EXPECT_EQ(Count("acq_translog"), 4);
    EXPECT_EQ(Count("acq_translog_pairs"), 2);
}

}  // namespace
}  // namespace halvex::server
