/*
 * Names a bound volume from a list of issue ids. The ids are read from the request and logged, and
 * the two switch ids are answered before the database is touched. Otherwise one pass over the ids
 * looks each up in an SQLite table, made on first use, and gathers the known ids, the ends of the
 * range and the diagnostics. The reply is put together from these after the database call.
 */
#include "server/customer/qel_bound_volumes.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

struct TDemoBoundIssue {
    int64_t Id;
    int64_t Volume;
    int64_t Number;
    bool Late;
};

// A monthly serial: volume 12 (issues 9101-9112) and volume 13 (9201-9206);
// issue 9112 came late, and so did 9206. Science's volume 141 (9301-9304)
// stands beside them, so its binding candidate finds its issue.
std::vector<TDemoBoundIssue> DemoBoundIssues()
{
    std::vector<TDemoBoundIssue> rows;
    for (int64_t n = 1; n <= 12; ++n) rows.push_back({9100 + n, 12, n, n == 12});
    for (int64_t n = 1; n <= 6; ++n) rows.push_back({9200 + n, 13, n, n == 6});
    for (int64_t n = 1; n <= 4; ++n) rows.push_back({9300 + n, 141, n, false});
    return rows;
}

}  // namespace

void EnsureQelBoundIssues(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'qel_bound_issues'");
    if (exists.Step()) return;
    // The test above sees only the table, so table and rows have to be committed as one; otherwise
    // a half-filled table would count as complete.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE qel_bound_issues(issue_id INTEGER PRIMARY KEY, volume INTEGER NOT NULL,"
                   " number INTEGER NOT NULL, late INTEGER NOT NULL)")
        .Run();
    for (const TDemoBoundIssue& row : DemoBoundIssues())
        TStatement(db, "INSERT INTO qel_bound_issues(issue_id, volume, number, late) VALUES(?, ?, ?, ?)")
            .Bind(1, row.Id)
            .Bind(2, row.Volume)
            .Bind(3, row.Number)
            .Bind(4, int64_t{row.Late})
            .Run();
    transaction.Commit();
}

std::optional<TQelBoundVolumeAnswer> QelBoundVolumeAnswer(TCatalogue& catalogue, const TServiceUser& user,
                                                          const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    if (!external.IsPresent() || external.GetDirectReference() != kQelBoundVolumePackageOid ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return std::nullopt;
    const TBERValue& list = SlotOf(external.GetContent().GetAlternative(), 0);
    std::vector<int64_t> ids;
    // An absent list leaves ids empty. Order and duplicates are kept, and both show in the name
    // built below.
    for (size_t i = 0; list.IsPresent() && i < list.GetCount(); ++i) ids.push_back(list[i].GetInt());
    if (user.Log) {
        std::string line = user.Name + " asked for the bound volume of issues";
        for (const int64_t id : ids) line += " " + std::to_string(id);
        user.Log(line);
    }
    TQelBoundVolumeAnswer answer;
    // The whole list is scanned, so a switch id works at any position. When both occur, the answer
    // is the one without a part, with Aborted set as well.
    for (const int64_t id : ids) {
        answer.Aborted = answer.Aborted || id == kBoundVolumeAbortedId;
        answer.WithoutPart = answer.WithoutPart || id == kBoundVolumeNoPartId;
    }
    if (answer.WithoutPart) {
        TBERValue other = TBERValue::Sequence(bt::T342);
        other[0] = TBERValue::Boolean(false);
        answer.Result = TBERValue::Choice(2, std::move(other));
        return answer;
    }
    if (answer.Aborted) {
        TBERValue part = TBERValue::Sequence(bt::T394);
        part[0] = TBERValue::Boolean(false);
        answer.Result = TBERValue::Choice(2, std::move(part));
        return answer;
    }

    std::vector<TBERValue> diagnostics;
    std::vector<TBERValue> known;
    int64_t firstVolume = -1, lastVolume = -1, firstNumber = 0, lastNumber = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureQelBoundIssues(db);
        for (const int64_t id : ids) {
            // One lookup per id instead of a single IN query, because the range depends on the
            // order of the request and each unknown id needs its own diagnostic.
            TStatement find(db, "SELECT volume, number, late FROM qel_bound_issues WHERE issue_id = ?1");
            find.Bind(1, id);
            if (!find.Step()) {
                diagnostics.push_back(circ_wire::DiagRec(kDiagUnknownIssue, "no issue " + std::to_string(id)));
                // An unknown id is left out of known and does not move the range.
                continue;
            }
            // Added whether or not the request succeeds: 9112 together with an unknown id returns
            // both diagnostics with success false.
            if (find.Int(2) != 0)
                diagnostics.push_back(circ_wire::DiagRec(kDiagLateIssue, "issue " + std::to_string(id) + " came late"));
            const int64_t volume = find.Int(0);
            const int64_t number = find.Int(1);
            // The issues in the order given: the first and the last name the range.
            if (known.empty()) {
                firstVolume = volume;
                firstNumber = number;
            }
            lastVolume = volume;
            lastNumber = number;
            known.push_back(TBERValue::Integer(id));
        }
    });
    // Both lists count duplicates, so a repeated known id does not look unknown. An empty list has
    // nothing unknown and is refused by the second condition below, without a diagnostic.
    const bool unknown = known.size() != ids.size();
    TBERValue part = TBERValue::Sequence(bt::T394);
    part[0] = TBERValue::Boolean(!unknown && !ids.empty());
    if (!diagnostics.empty()) part[1] = TBERValue::SequenceOf(std::move(diagnostics));
    if (!known.empty()) {
        // Issues 9111, 9112 and 9201 give "v.12-13 no.11-1". The numbers are not sorted: 9103
        // before 9101 gives "v.12 no.3-1". The single-issue form depends on known.size(), so the
        // text must be finished before known is moved into the sequence.
        std::string text = "v." + std::to_string(firstVolume);
        if (lastVolume != firstVolume) text += "-" + std::to_string(lastVolume);
        text += " no." + std::to_string(firstNumber);
        if (known.size() > 1) text += "-" + std::to_string(lastNumber);
        TBERValue volume = TBERValue::Sequence(bt::T392);
        volume[0] = TBERValue::Integer(firstVolume);
        volume[1] = TBERValue::Text(text);
        volume[2] = TBERValue::SequenceOf(std::move(known));
        part[2] = TBERValue::SequenceOf({std::move(volume)});
    }
    answer.Result = TBERValue::Choice(2, std::move(part));
    return answer;
}

}  // namespace halvex::server
