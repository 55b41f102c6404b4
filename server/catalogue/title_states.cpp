#include "server/catalogue/title_states.h"

#include <sqlite3.h>

#include "server/catalogue.h"
#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

constexpr int kBibliographicTag = 81;
// The ElementData alternative of an EXTERNAL.
constexpr int kExternal = -8;

void EnsureTable(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS title_states(record INTEGER PRIMARY KEY, state INTEGER NOT NULL,"
                   " user TEXT NOT NULL, at TEXT NOT NULL)").Run();
}

struct TTitleState {
    int State = 0;
    std::string User;
    std::string At;
};

TTitleState ReadState(TCatalogue& catalogue, int64_t id)
{
    TTitleState found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        TStatement find(db, "SELECT state, user, at FROM title_states WHERE record = ?");
        find.Bind(1, id);
        if (!find.Step()) return;
        found.State = static_cast<int>(find.Int(0));
        found.User = find.Text(1);
        found.At = find.Text(2);
    });
    return found;
}

bool IsElement(const TBERValue& element, int tag)
{
    return element.GetCount() > 3 && element[0].GetInt() == 4 && element[1].GetAlternative().GetInt() == tag;
}

}  // namespace

void SetTitleRecordState(TCatalogue& catalogue, int64_t id, int state, const std::string& user)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        if (state == 0) {
            TStatement(db, "DELETE FROM title_states WHERE record = ?").Bind(1, id).Run();
            return;
        }
        TStatement(db, "INSERT OR REPLACE INTO title_states(record, state, user, at) VALUES(?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, int64_t{state})
            .Bind(3, user)
            .Bind(4, UtcTimestamp())
            .Run();
    });
}

int TitleRecordState(TCatalogue& catalogue, int64_t id) { return ReadState(catalogue, id).State; }

void MarkTitleInState(TCatalogue& catalogue, int64_t id, TBERValue& elements)
{
    const TTitleState state = ReadState(catalogue, id);
    if (state.State == 0) return;
    for (TBERValue& element : elements.Items()) {
        if (!IsElement(element, kBibliographicTag)) continue;
        TKeptUpdate kept;
        kept.Action = 2;
        kept.User = state.User;
        kept.Description = std::to_string(state.State);
        kept.CreatedAt = state.At;
        kept.Note = std::to_string(id) + " 101 Record kept in state " + kept.Description;
        kept.Record = catalogue.GetRecord(id);
        kept.Condition = 1;
        kept.AddInfo = "the record waits in a record state";
        TBERValue record = KeptUpdateRecord(&kept, id);
        element[3] = TBERValue::Choice(kExternal, std::move(record.GetAlternative()[0]));
    }
}

int64_t AddDemoStateTitle(TCatalogue& catalogue)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"008", "061215s2026    xx            000 0 eng d"});
    record.Fields.push_back({"035", DataField("  ", {{'a', kStateDemoTitle}})});
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Nyberg, Alva."}})});
    record.Fields.push_back({"245", DataField("10", {{'a', "Title waiting in a record state"}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Halvex City :"}, {'b', "Demo Press,"}, {'c', "2026."}})});
    const int64_t id = catalogue.StoreRecord(-1, BuildIso(record));
    if (id >= 0) SetTitleRecordState(catalogue, id, 1, "alice");
    return id;
}

}  // namespace halvex::server
