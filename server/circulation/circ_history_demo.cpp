// The transaction log's demo patron P0023 (docs/server.md): one row of each
// kind the log window marks, at the desks of both institutions.

#include <sqlite3.h>

#include "server/circulation/circ_history.h"
#include "server/sql_statement.h"

namespace halvex::server {

void LoadCircHistoryDemo(sqlite3* db, int64_t patron, TDateTime now)
{
    // Two lendable items no other demo row lends: the first of the catalogue's later ones.
    std::vector<int64_t> items;
    {
        TStatement find(db, "SELECT id FROM items WHERE loan_period > 0 ORDER BY id LIMIT 2 OFFSET 40");
        while (find.Step()) items.push_back(find.Int(0));
    }
    const int64_t item = items.empty() ? 0 : items.front();
    auto log = [&](TDateTime at, const char* action, bool withItem, const TTransFacts& facts) {
        TStatement insert(db, "INSERT INTO translog(at, user, action, patron, item, detail) VALUES (?, ?, ?, ?, ?, '')");
        insert.Bind(1, FormatDateTime("yyyymmddhhnnss", at)).Bind(2, std::string("alice"));
        insert.Bind(3, std::string(action)).Bind(4, patron);
        if (withItem && item) insert.Bind(5, item);
        insert.Run();
        NoteTransaction(db, sqlite3_last_insert_rowid(db), facts);
    };
    const TDateTime day = static_cast<int>(now);
    // Lent at the county library's desk with a block the operator overrode.
    TTransFacts lent;
    lent.Type = kTransCheckOut;
    lent.Location = 20000;
    lent.FirstDate = day - 12 + 0.99;
    lent.SecondDate = day - 26 + 0.4;
    lent.OverrideUser = 2;
    lent.Conditions = {{4004, "Patron owes more than the limit"}};
    log(day - 26 + 0.4, "checkout", true, lent);
    // Renewed after it was due, refused for too many renewals.
    TTransFacts late;
    late.Type = kTransRenewal;
    late.FirstDate = day + 2 + 0.99;
    late.PreviousDueDate = day - 12 + 0.99;
    late.Denied = true;
    late.Conditions = {{4041, "Renewal limit reached"}};
    log(day - 10 + 0.45, "renew denied", true, late);
    // A check-out the desk rolled back after it was refused.
    TTransFacts rolled;
    rolled.Type = kTransCheckOut;
    rolled.Denied = true;
    rolled.RolledBack = true;
    log(day - 9 + 0.5, "checkout denied", true, rolled);
    // A manual block with its code and the operator's note.
    TTransFacts block;
    block.Type = 46;
    block.FirstText = "01";
    block.Notes = "Card left at the desk";
    log(day - 8 + 0.42, "block added", false, block);
    // A patron note: its text is the note, without the note marker.
    TTransFacts note;
    note.Type = kTransPatronNoteAdded;
    note.FirstNumber = 0;
    note.Notes = "Prefers e-mail";
    log(day - 7 + 0.6, "note added", false, note);
}

}  // namespace halvex::server
