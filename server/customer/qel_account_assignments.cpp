#include "server/customer/qel_account_assignments.h"

#include <sqlite3.h>

#include <string>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

struct TDemoAssignment {
    int64_t Bib;  // 0: every title
    int64_t Location;
    int64_t Account;
    int64_t Treatment;
    int64_t ShipMethod;
};

// The Branch (10001) is the demo's participant: its copies of Dune go to
// Fiction with binding "B", any other title to the General Fund unbound.
// The County (20000) has none, so its assignment is refused.
constexpr TDemoAssignment kDemoAssignments[] = {
    {1, 10001, 3, 0, 1},
    {0, 10001, 1, 6, 2},
    // The participants' copies of "Participants' Atlas" (title 5680): North
    // and East to Books bound "B", South to Fiction unbound, South's annex
    // to the Branch Fund.
    {5680, 30000, 2, 0, 1},
    {5680, 31000, 3, 6, 2},
    {5680, 32000, 2, 0, 1},
    {5680, 31001, 7, 0, 2},
    // "Keyboard Atlas" (title 5682): Books, bound "B", for every location.
    {5682, 10000, 2, 0, 1},
    {5682, 10001, 2, 0, 1},
    {5682, 20000, 2, 0, 1},
    {5682, 30000, 2, 0, 1},
    {5682, 31000, 2, 0, 1},
    {5682, 31001, 2, 0, 1},
    {5682, 32000, 2, 0, 1},
    // "Participants' Sagas" (title 5683): North to Books bound "B", South to
    // Fiction unbound.
    {5683, 30000, 2, 0, 1},
    {5683, 31000, 3, 6, 2},
};

}  // namespace

void EnsureQelAccountAssignments(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'qel_account_assignments'");
    if (exists.Step()) return;
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE qel_account_assignments(bib_id INTEGER NOT NULL, location_id INTEGER NOT NULL,"
                   " account_id INTEGER NOT NULL, treatment INTEGER NOT NULL, ship_method_id INTEGER NOT NULL,"
                   " PRIMARY KEY(bib_id, location_id))")
        .Run();
    for (const TDemoAssignment& row : kDemoAssignments)
        TStatement(db, "INSERT INTO qel_account_assignments(bib_id, location_id, account_id, treatment,"
                       " ship_method_id) VALUES(?, ?, ?, ?, ?)")
            .Bind(1, row.Bib)
            .Bind(2, row.Location)
            .Bind(3, row.Account)
            .Bind(4, row.Treatment)
            .Bind(5, row.ShipMethod)
            .Run();
    transaction.Commit();
}

std::optional<TBERValue> QelAssignAccountResult(TCatalogue& catalogue, const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    if (!external.IsPresent() || external.GetDirectReference() != kQelAssignAccountPackageOid ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return std::nullopt;
    const TBERValue& fields = external.GetContent().GetAlternative();
    const int64_t bib = SlotOf(fields, 0).IsPresent() ? SlotOf(fields, 0).GetInt() : 0;
    const int64_t location = SlotOf(fields, 1).IsPresent() ? SlotOf(fields, 1).GetInt() : -1;
    TBERValue result = TBERValue::Sequence(bt::T342);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureQelAccountAssignments(db);
        // The title's own row first, then the participant's row for every title.
        TStatement find(db, "SELECT account_id, treatment, ship_method_id FROM qel_account_assignments"
                            " WHERE location_id = ?1 AND (bib_id = ?2 OR bib_id = 0) ORDER BY bib_id DESC LIMIT 1");
        find.Bind(1, location).Bind(2, bib > 0 ? bib : int64_t{0});
        if (!find.Step()) {
            result[0] = TBERValue::Boolean(false);
            result[1] = TBERValue::SequenceOf({circ_wire::DiagRec(
                kDiagUnableToAssignAccount, "no account for title " + std::to_string(bib) + " at location " +
                                                std::to_string(location))});
            return;
        }
        result[0] = TBERValue::Boolean(true);
        result[2] = TBERValue::Integer(find.Int(0));
        result[3] = TBERValue::Integer(find.Int(1));
        result[4] = TBERValue::Integer(find.Int(2));
    });
    return TBERValue::Choice(2, std::move(result));
}

}  // namespace halvex::server
