/*
 * Answers how a title's copies are divided among participant locations. The request supplies a
 * title id and a flag; without the flag, the title's rows are read in position order, and each is
 * completed with the account, treatment and shipping method from the account assignments. With the
 * flag, those rows are ignored and the publisher-bound list decides between one general entry and
 * none. The tables of both features are made on first use and must exist before the query runs, as
 * it reads across them.
 */
#include "server/customer/qel_distributions.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/customer/qel_account_assignments.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

struct TDemoDistribution {
    int64_t Bib;
    // Orders the title's entries and goes into the reference id: position 3 of title 5680 gives
    // 568003. Positions from 1 to 99 keep the ids of neighbouring titles apart; 101 would give
    // 568101, the first id of title 5681.
    int64_t Position;
    int64_t Location;
    int64_t Copies;
};

// The demo rows' reference ids: the title's id and the position, 568001 for
// the first participant of title 5680.
int64_t DemoReferenceId(int64_t bib, int64_t position) { return bib * 100 + position; }

// "Participants' Atlas" (title 5680): two copies for North, one each for
// South and East. Title 5681 is bound by its publisher.
constexpr TDemoDistribution kDemoDistributions[] = {
    {5680, 1, 30000, 2},
    {5680, 2, 31000, 1},
    {5680, 3, 32000, 1},
    // "Participants' Sagas" (title 5683): two copies for North, one for South.
    {5683, 1, 30000, 2},
    {5683, 2, 31000, 1},
};
// Titles for which a request with the flag set gets no entry.
constexpr int64_t kDemoPublisherBound[] = {5681};

}  // namespace

void EnsureQelDistributions(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'qel_distributions'");
    if (exists.Step()) {
        // A table made before the rows had reference ids gets them.
        TStatement column(db, "SELECT 1 FROM pragma_table_info('qel_distributions') WHERE name = 'reference_id'");
        if (column.Step()) return;
        // The new column and its values are committed together: the column alone would satisfy the
        // test above, and the rows would keep -1 for good.
        TTransaction transaction(db);
        // SQLite adds a NOT NULL column only with a default that is not null. The -1 is replaced
        // at once by the UPDATE, whose formula must stay the same as DemoReferenceId.
        TStatement(db, "ALTER TABLE qel_distributions ADD COLUMN reference_id INTEGER NOT NULL DEFAULT -1").Run();
        TStatement(db, "UPDATE qel_distributions SET reference_id = bib_id * 100 + position").Run();
        transaction.Commit();
        return;
    }
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE qel_distributions(bib_id INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " location_id INTEGER NOT NULL, copies INTEGER NOT NULL, reference_id INTEGER NOT NULL,"
                   " PRIMARY KEY(bib_id, position))")
        .Run();
    // The test at the top looks at qel_distributions alone, so this table has to be created in the
    // same transaction.
    TStatement(db, "CREATE TABLE qel_publisher_bound(bib_id INTEGER PRIMARY KEY)").Run();
    for (const TDemoDistribution& row : kDemoDistributions)
        TStatement(db, "INSERT INTO qel_distributions(bib_id, position, location_id, copies, reference_id)"
                       " VALUES(?, ?, ?, ?, ?)")
            .Bind(1, row.Bib)
            .Bind(2, row.Position)
            .Bind(3, row.Location)
            .Bind(4, row.Copies)
            .Bind(5, DemoReferenceId(row.Bib, row.Position))
            .Run();
    for (const int64_t bib : kDemoPublisherBound)
        TStatement(db, "INSERT INTO qel_publisher_bound(bib_id) VALUES(?)").Bind(1, bib).Run();
    transaction.Commit();
}

namespace qel_distribution_detail {

// Builds one T258 entry. The parameters are not in tag order: reference comes last here but is tag
// 1, and account is tag 8.
TBERValue DistributionEntry(int64_t location, int64_t copies, int64_t account, int64_t treatment, int64_t shipMethod,
                            int64_t reference)
{
    const TTagTable& t = bt::T258;
    TBERValue entry = TBERValue::Sequence(t);
    // Index 0 holds tag 1, hence tag - 1 below. The first demo row of title 5680 gives 568001,
    // 30000, 2, 0, 0, 0, 1, 2; tags 4 and 5 are 0 in each entry.
    const int64_t numbers[] = {reference, location, copies, 0, 0, treatment, shipMethod, account};
    for (int tag = 1; tag <= 8; ++tag) circ_wire::F(entry, t, tag) = TBERValue::Integer(numbers[tag - 1]);
    // The kind of the empty text is taken from the tag table's entry for tag 9, so it follows the
    // table if that changes.
    circ_wire::F(entry, t, 9) = TBERValue::Text("", t.Entries[SlotOfTag(t, 9)].Kind);
    circ_wire::F(entry, t, 10) = TBERValue::Boolean(false);
    return entry;
}

}  // namespace qel_distribution_detail

using qel_distribution_detail::DistributionEntry;

std::optional<TBERValue> QelDistributeResult(TCatalogue& catalogue, const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    if (!external.IsPresent() || external.GetDirectReference() != kQelDistributePackageOid ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return std::nullopt;
    const TBERValue& fields = external.GetContent().GetAlternative();
    // A missing title id becomes 0, which no demo row uses; a missing flag counts as false.
    const int64_t bib = SlotOf(fields, 0).IsPresent() ? SlotOf(fields, 0).GetInt() : 0;
    const bool flag = SlotOf(fields, 2).IsPresent() && SlotOf(fields, 2).GetBool();
    std::vector<TBERValue> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureQelDistributions(db);
        // The query below reads qel_account_assignments, and SQLite cannot prepare a statement on
        // a table that does not exist.
        EnsureQelAccountAssignments(db);
        if (flag) {
            TStatement bound(db, "SELECT 1 FROM qel_publisher_bound WHERE bib_id = ?1");
            bound.Bind(1, bib);
            // The general entry stands for one copy and has -1 for location, account and reference
            // id.
            if (!bound.Step()) rows.push_back(DistributionEntry(-1, 1, -1, 0, 0, -1));
            return;
        }
        // Each participant with what the assignment gives it (none: no account).
        TStatement find(db, "SELECT d.location_id, d.copies,"
                            " (SELECT account_id FROM qel_account_assignments a WHERE a.location_id = d.location_id"
                            "  AND (a.bib_id = d.bib_id OR a.bib_id = 0) ORDER BY a.bib_id DESC LIMIT 1),"
                            " (SELECT treatment FROM qel_account_assignments a WHERE a.location_id = d.location_id"
                            "  AND (a.bib_id = d.bib_id OR a.bib_id = 0) ORDER BY a.bib_id DESC LIMIT 1),"
                            " (SELECT ship_method_id FROM qel_account_assignments a WHERE a.location_id = d.location_id"
                            "  AND (a.bib_id = d.bib_id OR a.bib_id = 0) ORDER BY a.bib_id DESC LIMIT 1),"
                            " d.reference_id"
                            " FROM qel_distributions d WHERE d.bib_id = ?1 ORDER BY d.position");
        // The three subqueries share one condition and order, so they read the same assignment:
        // the title's own row if there is one, else the location's row with bib_id 0. Title 5683
        // at 31000 thus gets account 3, treatment 6 and method 2. A change to one must be made in
        // all three.
        find.Bind(1, bib);
        while (find.Step())
            rows.push_back(DistributionEntry(find.Int(0), find.Int(1), find.IsNull(2) ? -1 : find.Int(2),
                                             find.IsNull(3) ? 6 : find.Int(3), find.IsNull(4) ? 0 : find.Int(4),
                                             find.Int(5)));
    });
    TBERValue result = TBERValue::Sequence(bt::T337);
    // Success is reported even when there are no rows, as for an unknown title; the list in slot 2
    // is then left out.
    result[0] = TBERValue::Boolean(true);
    if (!rows.empty()) result[2] = TBERValue::SequenceOf(std::move(rows));
    return TBERValue::Choice(2, std::move(result));
}

}  // namespace halvex::server
