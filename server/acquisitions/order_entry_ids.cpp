/*
 * Hands out ids from a one-row counter table and writes them into the list entries of an order
 * line that came without one. The counter table must exist before a line is numbered.
 */
#include "server/acquisitions/order_entry_ids.h"

#include <sqlite3.h>

#include <cstdint>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

int64_t NextOrderEntryId(sqlite3* db)
{
    // Raised first, then read: the row starts one below kFirstOrderEntryId, so the first id given
    // out is 1000000.
    TStatement(db, "UPDATE order_entry_ids SET last = last + 1").Run();
    TStatement last(db, "SELECT last FROM order_entry_ids");
    return last.Step() ? last.Int(0) : kFirstOrderEntryId;
}

void NumberEntries(sqlite3* db, TBERValue& line, int listTag, const TTagTable& entryTable, int idTag)
{
    // A list that was not sent stays absent.
    if (!circ_wire::R(line, bt::T276, listTag).IsPresent()) return;
    TBERValue& list = circ_wire::F(line, bt::T276, listTag);
    for (TBERValue& entry : list.Items())
        if (circ_wire::Int(entry, entryTable, idTag, -1) < 1)
            circ_wire::F(entry, entryTable, idTag) = TBERValue::Integer(NextOrderEntryId(db));
}

}  // namespace

void EnsureOrderEntryIds(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS order_entry_ids(last INTEGER NOT NULL)").Run();
    // Inserts only into an empty table, so a counter already in use keeps its place.
    TStatement(db, "INSERT INTO order_entry_ids(last) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM order_entry_ids)")
        .Bind(1, kFirstOrderEntryId - 1)
        .Run();
}

TBERValue WithOrderEntryIds(sqlite3* db, TBERValue line)
{
    NumberEntries(db, line, 46, bt::T258, 11);
    NumberEntries(db, line, 36, bt::T257, 13);
    return line;
}

}  // namespace halvex::server
