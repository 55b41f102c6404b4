// The customer's distribution table: a database made before its rows had
// reference ids gets them, so its participants come with ids again.

#include "server/customer/qel_distributions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <utility>
#include <vector>

#include "server/sql_statement.h"

namespace halvex::server {
namespace {

TEST(QelDistributionsTable, AnOlderTableGetsItsRowsReferenceIds)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    TStatement(db, "CREATE TABLE qel_distributions(bib_id INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " location_id INTEGER NOT NULL, copies INTEGER NOT NULL, PRIMARY KEY(bib_id, position))")
        .Run();
    TStatement(db, "CREATE TABLE qel_publisher_bound(bib_id INTEGER PRIMARY KEY)").Run();
    TStatement(db, "INSERT INTO qel_distributions VALUES(5680, 1, 30000, 2), (5680, 2, 31000, 1), (7, 3, 10000, 1)")
        .Run();
    EnsureQelDistributions(db);
    EnsureQelDistributions(db);  // once is enough
    std::vector<std::pair<int64_t, int64_t>> rows;
    {
        TStatement read(db, "SELECT location_id, reference_id FROM qel_distributions ORDER BY bib_id DESC, position");
        while (read.Step()) rows.emplace_back(read.Int(0), read.Int(1));
    }
    EXPECT_EQ(rows, (std::vector<std::pair<int64_t, int64_t>>{{30000, 568001}, {31000, 568002}, {10000, 703}}));
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

}  // namespace
}  // namespace halvex::server
