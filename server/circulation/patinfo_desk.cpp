/*
 * Answers, for a patron's renewal, which renewal key an item has, whether another patron waits for
 * it, and which other loans go along. All three functions work on the caller's database connection
 * and open no transaction, so a caller that wants the renewals and their log rows kept together
 * must open one itself.
 */
#include "server/circulation/patinfo_desk.h"

#include <sqlite3.h>

#include "server/circ_wire.h"
#include "server/sql_statement.h"

namespace halvex::server {

using namespace circ_wire;

int RenewalKeyOfItem(sqlite3* db, int64_t item)
{
    TStatement find(db, "SELECT group_id FROM item_status WHERE item = ?");
    find.Bind(1, item);
    return find.Step() ? static_cast<int>(find.Int(0)) : 0;
}

void AddPatronInformationRenewalMessages(sqlite3* db, int64_t patron, int64_t item, std::vector<TBERValue>& messages)
{
    // The patron's own request does not count. The order with LIMIT 1 picks the oldest, so at most
    // one message is added, and none leaves the list as it was.
    TStatement waiting(db, "SELECT placed_at FROM requests WHERE item = ? AND patron <> ? AND status = 1"
                           " ORDER BY placed_at LIMIT 1");
    waiting.Bind(1, item).Bind(2, patron);
    // The date the client formats: when that request was placed.
    if (waiting.Step()) messages.push_back(Message(kMessageRenewalRequested, waiting.Text(0)));
}

int RenewRenewalKeyPartners(sqlite3* db, int64_t patron, int64_t item, const std::string& dueStamp, int kind,
                            const std::string& user, const std::string& nowStamp)
{
    const int key = RenewalKeyOfItem(db, item);
    // Without this return, key 0 would match loans of items that share no group.
    if (key == 0) return 0;
    // Collected in full first, so that the updates below do not change loans while the query still
    // reads it.
    std::vector<std::pair<int64_t, int64_t>> partners;
    {
        TStatement find(db, "SELECT l.id, l.item FROM loans l JOIN item_status s ON s.item = l.item"
                            " WHERE l.patron = ? AND l.returned_at IS NULL AND s.group_id = ? AND l.item <> ?");
        find.Bind(1, patron).Bind(2, int64_t{key}).Bind(3, item);
        while (find.Step()) partners.emplace_back(find.Int(0), find.Int(1));
    }
    for (const auto& [loan, partnerItem] : partners) {
        // Stamps sort as text: a partner due later keeps its date.
        TStatement renew(db, "UPDATE loans SET due_at = MAX(due_at, ?), renewals = renewals + 1, kind = ? WHERE id = ?");
        renew.Bind(1, dueStamp).Bind(2, int64_t{kind}).Bind(3, loan);
        renew.Run();
        TStatement log(db, "INSERT INTO translog(at, user, action, patron, item, detail) VALUES (?, ?, 'renew', ?, ?, ?)");
        log.Bind(1, nowStamp).Bind(2, user).Bind(3, patron).Bind(4, partnerItem).Bind(5, dueStamp);
        log.Run();
    }
    return static_cast<int>(partners.size());
}

}  // namespace halvex::server
