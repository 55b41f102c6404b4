#include "server/serials/serials.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int kDiagSerials = 224;
constexpr const char* kExpectedOid = "1.2.840.10003.5.1000.24.15";
constexpr const char* kReceivedOid = "1.2.840.10003.5.1000.24.16";
constexpr char kSubfieldMark = '\x1F';

void EnsureSerialIssues(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS serial_issues(id INTEGER PRIMARY KEY, holdings INTEGER NOT NULL,"
                   " link INTEGER NOT NULL, data_863 TEXT NOT NULL, display TEXT NOT NULL, expected TEXT NOT NULL,"
                   " received TEXT NOT NULL, status INTEGER NOT NULL, note TEXT NOT NULL, special INTEGER NOT NULL,"
                   " item_id INTEGER NOT NULL, item_kind INTEGER NOT NULL, binding INTEGER NOT NULL,"
                   " copies INTEGER NOT NULL, prevent_reminders INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE INDEX IF NOT EXISTS serial_issues_holdings ON serial_issues(holdings, status)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS serial_issue_options(id INTEGER PRIMARY KEY, pull_count INTEGER NOT NULL,"
                   " predict_fail INTEGER NOT NULL)")
        .Run();
}

struct TOptions {
    int PullCount = 5;
    bool PredictFail = false;
};

TOptions ReadOptions(sqlite3* db)
{
    TOptions options;
    TStatement find(db, "SELECT pull_count, predict_fail FROM serial_issue_options WHERE id = 1");
    if (find.Step()) {
        options.PullCount = static_cast<int>(find.Int(0));
        options.PredictFail = find.Int(1) != 0;
    }
    return options;
}

std::string ToStoredForm(const std::string& text)
{
    std::string out;
    for (const auto& [code, value] : IssueSubfields(text)) out += std::string(1, kSubfieldMark) + code + value;
    return out;
}

TSerialIssueRow ReadRow(TStatement& find)
{
    TSerialIssueRow row;
    row.Id = find.Int(0);
    row.Holdings = find.Int(1);
    row.Link = static_cast<int32_t>(find.Int(2));
    row.Data863 = find.Text(3);
    row.Display = find.Text(4);
    row.Expected = find.Text(5);
    row.Received = find.Text(6);
    row.Status = static_cast<int32_t>(find.Int(7));
    row.Note = find.Text(8);
    row.Special = find.Int(9) != 0;
    row.ItemId = find.Int(10);
    row.ItemKind = static_cast<int32_t>(find.Int(11));
    row.Binding = static_cast<int32_t>(find.Int(12));
    row.Copies = static_cast<int32_t>(find.Int(13));
    row.PreventReminders = find.Int(14) != 0;
    return row;
}

constexpr const char* kRowColumns = "id, holdings, link, data_863, display, expected, received, status, note, special,"
                                    " item_id, item_kind, binding, copies, prevent_reminders";

std::optional<TSerialIssueRow> FindRow(sqlite3* db, int64_t id)
{
    TStatement find(db, (std::string("SELECT ") + kRowColumns + " FROM serial_issues WHERE id = ?").c_str());
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return ReadRow(find);
}

int64_t InsertRow(sqlite3* db, const TSerialIssueRow& row)
{
    TStatement(db, "INSERT INTO serial_issues(holdings, link, data_863, display, expected, received, status, note,"
                   " special, item_id, item_kind, binding, copies, prevent_reminders)"
                   " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, row.Holdings)
        .Bind(2, static_cast<int64_t>(row.Link))
        .Bind(3, row.Data863)
        .Bind(4, row.Display)
        .Bind(5, row.Expected)
        .Bind(6, row.Received)
        .Bind(7, static_cast<int64_t>(row.Status))
        .Bind(8, row.Note)
        .Bind(9, static_cast<int64_t>(row.Special))
        .Bind(10, row.ItemId)
        .Bind(11, static_cast<int64_t>(row.ItemKind))
        .Bind(12, static_cast<int64_t>(row.Binding))
        .Bind(13, static_cast<int64_t>(row.Copies))
        .Bind(14, static_cast<int64_t>(row.PreventReminders))
        .Run();
    return sqlite3_last_insert_rowid(db);
}

// --- holdings -----------------------------------------------------------------

std::optional<TIsoRecord> HoldingsRecord(TCatalogue& catalogue, int64_t holdings)
{
    const int64_t title = catalogue.TitleOfHoldings(holdings);
    if (title < 0) return std::nullopt;
    for (const THoldingsCopy& copy : catalogue.GetCopies(title).Holdings)
        if (copy.Id == holdings) return ParseIso(copy.Marc);
    return std::nullopt;
}

// The 853 with the highest link ($8 0 or more); ties keep the earlier.
std::optional<std::pair<int32_t, std::string>> CurrentPattern(const TIsoRecord& record)
{
    std::optional<std::pair<int32_t, std::string>> best;
    for (const TIsoField& field : record.Fields) {
        if (field.Tag != "853") continue;
        int32_t link = -1;
        for (const auto& [code, value] : IssueSubfields(field.Data))
            if (code == '8') link = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
        if (link >= 0 && (!best || link > best->first)) best = std::make_pair(link, field.Data);
    }
    return best;
}

// The rows of general parameter 2 for the profile: location ids.
bool LocationReached(const TParameterTable* parameters, const std::string& profile, int64_t location)
{
    const TBERValue* rows = parameters ? parameters->Find(0, 2, profile) : nullptr;
    if (!rows || rows->GetChoice() != 7) return false;
    for (const TBERValue& row : rows->GetAlternative().Items()) {
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() == 0) continue;
        const TBERValue& id = row.GetAlternative()[0];
        if (id.GetChoice() == 1 && id.GetAlternative().GetInt() == location) return true;
    }
    return false;
}

// Empty when the holdings may be changed; else the reason.
std::string HoldingsRefusal(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                            int64_t holdings)
{
    const std::optional<TIsoRecord> record = HoldingsRecord(catalogue, holdings);
    if (!record) return "There is no holdings record " + std::to_string(holdings);
    const std::string location = record->Subfield("852", 'b');
    char* end = nullptr;
    const long long id = std::strtoll(location.c_str(), &end, 10);
    if (location.empty() || *end != '\0' || !LocationReached(parameters, profile, id))
        return "Holdings record " + std::to_string(holdings) + " is at location \"" + location +
               "\", which this user may not reach";
    return {};
}

struct THoldingsFacts {
    std::string Refusal;
    std::optional<std::pair<int32_t, std::string>> Pattern;
};

THoldingsFacts FactsOf(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                       int64_t holdings)
{
    THoldingsFacts facts;
    facts.Refusal = HoldingsRefusal(catalogue, parameters, profile, holdings);
    if (const std::optional<TIsoRecord> record = HoldingsRecord(catalogue, holdings))
        facts.Pattern = CurrentPattern(*record);
    return facts;
}

// --- replies --------------------------------------------------------------------

TBERValue PrivateReplyOf(const TBERValue& privatePdu, int subsystem, int operation, TBERValue body)
{
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(subsystem, TBERValue::Choice(operation, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

TBERValue AddResponse(const TBERValue& privatePdu, const std::string& refusal, int64_t id = -1)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(refusal.empty() ? 0 : 1);
    if (refusal.empty() && id >= 0) body[1] = TBERValue::Integer(id);
    if (!refusal.empty()) body[2] = circ_wire::DiagRec(kDiagSerials, refusal);
    return PrivateReplyOf(privatePdu, 4, 1, std::move(body));
}

TBERValue CheckinResponse(const TBERValue& privatePdu, const std::string& refusal, bool reached, int notBound)
{
    TBERValue body = TBERValue::Sequence(bt::T387);
    body[0] = TBERValue::Integer(refusal.empty() ? 0 : 1);
    body[1] = TBERValue::Boolean(reached);
    if (notBound >= 0) body[2] = TBERValue::Integer(notBound);
    if (!refusal.empty()) body[3] = circ_wire::DiagRec(kDiagSerials, refusal);
    return PrivateReplyOf(privatePdu, 7, 15, std::move(body));
}

TBERValue PredictResponse(const TBERValue& privatePdu, const std::string& refusal, const std::string& next)
{
    TBERValue body = TBERValue::Sequence(bt::T388);
    body[0] = TBERValue::Boolean(refusal.empty());
    if (refusal.empty()) body[1] = TBERValue::Text(next);
    else body[3] = circ_wire::DiagRec(kDiagSerials, refusal);
    return PrivateReplyOf(privatePdu, 7, 16, std::move(body));
}

std::string StoredDate(const TBERValue& dateTime)
{
    const TBERValue& date = SlotOf(SlotOf(dateTime, 0), 0);
    if (!date.IsPresent()) return {};
    const int year = static_cast<int>(SlotOf(date, 0).GetInt());
    int month = 1, day = 1;
    const TBERValue& part = SlotOf(date, 1);
    if (part.IsPresent() && part.GetChoice() == 1) {
        const TBERValue& md = part.GetAlternative();
        if (SlotOf(md, 0).IsPresent()) month = static_cast<int>(SlotOf(md, 0).GetInt());
        if (SlotOf(md, 1).IsPresent()) day = static_cast<int>(SlotOf(md, 1).GetInt());
    }
    int hour = 0, minute = 0, second = 0;
    const TBERValue& time = SlotOf(SlotOf(dateTime, 1), 0);
    if (time.IsPresent()) {
        hour = static_cast<int>(SlotOf(time, 0).GetInt());
        minute = static_cast<int>(SlotOf(time, 1).GetInt());
        second = static_cast<int>(SlotOf(time, 2).GetInt());
    }
    TDateTime value = 0;
    if (!TryEncodeDate(year, month, day, value)) return {};
    TDateTime clock = 0;
    if (TryEncodeTime(hour, minute, second, 0, clock)) value += clock;
    return FormatDateTime("yyyymmddhhnnss", value);
}

TDateTime ParseStored(const std::string& text)
{
    if (text.size() < 8) return 0;
    TDateTime date = 0;
    const auto num = [&](size_t at, size_t n) { return std::atoi(text.substr(at, n).c_str()); };
    if (!TryEncodeDate(num(0, 4), num(4, 2), num(6, 2), date)) return 0;
    TDateTime time = 0;
    if (text.size() >= 14 && TryEncodeTime(num(8, 2), num(10, 2), num(12, 2), 0, time)) date += time;
    return date;
}

TBERValue DateTimeField(const std::string& stored)
{
    const TDateTime value = ParseStored(stored);
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[1] = TBERValue::Sequence(bt::T62);
    if (value == 0) return result;
    int y, m, d, h, n, s, ms;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, ms);
    TBERValue date = TBERValue::Sequence(bt::T58);
    date[0] = TBERValue::Integer(y);
    TBERValue md = TBERValue::Sequence(2);
    md[0] = TBERValue::Integer(m);
    md[1] = TBERValue::Integer(d);
    date[1] = TBERValue::Choice(1, std::move(md));
    result[0][0] = std::move(date);
    TBERValue time = TBERValue::Sequence(bt::T60);
    time[0] = TBERValue::Integer(h);
    time[1] = TBERValue::Integer(n);
    time[2] = TBERValue::Integer(s);
    time[4] = TBERValue::Choice(1, TBERValue::Null());
    result[1][0] = std::move(time);
    return result;
}

// The display text the list shows where the window has no pattern for it.
std::string DisplayOf(const std::string& stored, bool special)
{
    if (special) return stored;
    std::string out;
    for (const auto& [code, value] : IssueSubfields(stored)) {
        if (code == '8') continue;
        if (!out.empty()) out += ' ';
        out += value;
    }
    return out;
}

int NotBoundReceived(sqlite3* db, int64_t holdings)
{
    TStatement count(db, "SELECT COUNT(*) FROM serial_issues WHERE holdings = ? AND status = 1 AND binding = 0");
    count.Bind(1, holdings);
    count.Step();
    return static_cast<int>(count.Int(0));
}

// Predicts the issue after the holdings' latest one of its current pattern
// and adds it, in the caller's transaction; the refusal or empty.
std::string PredictAndAdd(sqlite3* db, const std::optional<std::pair<int32_t, std::string>>& pattern, int64_t holdings,
                          int64_t& added)
{
    if (ReadOptions(db).PredictFail) return "The prediction failed";
    if (!pattern) return "Holdings record " + std::to_string(holdings) + " has no publication pattern";
    TStatement last(db, (std::string("SELECT ") + kRowColumns +
                         " FROM serial_issues WHERE holdings = ? AND link = ? AND special = 0"
                         " ORDER BY expected DESC, id DESC LIMIT 1")
                            .c_str());
    last.Bind(1, holdings).Bind(2, static_cast<int64_t>(pattern->first));
    if (!last.Step()) return "Holdings record " + std::to_string(holdings) + " has no issue to predict from";
    const TSerialIssueRow from = ReadRow(last);
    const TPredictedIssue next = PredictNextIssue(pattern->second, from.Data863);
    if (!next.Valid) return "The next issue cannot be predicted from \"" + DisplayOf(from.Data863, false) + "\"";
    TSerialIssueRow row;
    row.Holdings = holdings;
    row.Link = pattern->first;
    row.Data863 = next.Text;
    row.Display = DisplayOf(next.Text, false);
    const TDateTime expected = ParseStored(from.Expected);
    row.Expected = FormatDateTime("yyyymmddhhnnss", (expected == 0 ? Date() : expected) + next.Days);
    added = InsertRow(db, row);
    return {};
}

TBERValue HandleOperation(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                          const TBERValue& privatePdu, int operation, const TBERValue& request)
{
    std::string refusal;
    TBERValue reply;
    // What the holdings records say is read before the database is taken:
    // the catalogue's own calls take it too.
    std::vector<int64_t> concerned;
    if (operation == 1 || operation == 6) concerned.push_back(SlotOf(request, 0).GetInt());
    if (operation >= 2 && operation <= 5) {
        std::vector<int64_t> issueIds;
        const TBERValue& list = SlotOf(request, 0);
        for (size_t i = 0; i < list.GetCount(); ++i)
            issueIds.push_back(operation == 2 ? SlotOf(list[i], 1).GetInt() : list[i].GetInt());
        catalogue.WithDatabase([&](sqlite3* db) {
            EnsureSerialIssues(db);
            for (int64_t id : issueIds)
                if (const std::optional<TSerialIssueRow> row = FindRow(db, id)) concerned.push_back(row->Holdings);
        });
    }
    std::map<int64_t, THoldingsFacts> facts;
    for (int64_t holdings : concerned)
        if (!facts.count(holdings)) facts[holdings] = FactsOf(catalogue, parameters, profile, holdings);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialIssues(db);
        TTransaction transaction(db);
        const auto allowed = [&](int64_t holdings) {
            const auto found = facts.find(holdings);
            refusal = found == facts.end() ? "There is no holdings record " + std::to_string(holdings)
                                           : found->second.Refusal;
            return refusal.empty();
        };
        const auto issue = [&](int64_t id) -> std::optional<TSerialIssueRow> {
            std::optional<TSerialIssueRow> row = FindRow(db, id);
            if (!row) {
                refusal = "There is no issue " + std::to_string(id);
                return std::nullopt;
            }
            if (!allowed(row->Holdings)) return std::nullopt;
            return row;
        };
        const auto ids = [&](const TBERValue& list) {
            std::vector<int64_t> out;
            for (size_t i = 0; i < list.GetCount(); ++i) out.push_back(list[i].GetInt());
            return out;
        };
        switch (operation) {
        case 1: {
            const int64_t holdings = SlotOf(request, 0).GetInt();
            if (!allowed(holdings)) break;
            TSerialIssueRow row;
            row.Holdings = holdings;
            row.Special = SlotOf(request, 3).GetBool();
            const auto& pattern = facts[holdings].Pattern;
            row.Link = row.Special || !pattern ? 0 : pattern->first;
            row.Data863 = row.Special ? SlotOf(request, 1).GetText() : ToStoredForm(SlotOf(request, 1).GetText());
            row.Display = DisplayOf(row.Data863, row.Special);
            row.Expected = StoredDate(SlotOf(request, 2));
            if (row.Expected.empty()) row.Expected = FormatDateTime("yyyymmddhhnnss", Date());
            reply = AddResponse(privatePdu, "", InsertRow(db, row));
            break;
        }
        case 2: {
            const TBERValue& list = SlotOf(request, 0);
            for (size_t i = 0; i < list.GetCount() && refusal.empty(); ++i) {
                const TBERValue& element = list[i];
                std::optional<TSerialIssueRow> row = issue(SlotOf(element, 1).GetInt());
                if (!row) break;
                row->Data863 = row->Special ? SlotOf(element, 2).GetText() : ToStoredForm(SlotOf(element, 2).GetText());
                row->Display = DisplayOf(row->Data863, row->Special);
                row->Expected = StoredDate(SlotOf(element, 3));
                row->Received = SlotOf(element, 4).IsPresent() ? StoredDate(SlotOf(element, 4)) : std::string();
                row->Status = !row->Received.empty() ? 1 : row->Status == 2 ? 2 : 0;
                row->ItemId = SlotOf(element, 5).IsPresent() ? SlotOf(element, 5).GetInt() : -1;
                row->Binding = static_cast<int32_t>(SlotOf(element, 6).GetInt());
                row->Note = SlotOf(element, 7).GetText();
                row->Copies = SlotOf(element, 8).IsPresent() ? static_cast<int32_t>(SlotOf(element, 8).GetInt()) : -1;
                row->PreventReminders = SlotOf(element, 9).IsPresent() && SlotOf(element, 9).GetBool();
                TStatement(db, "UPDATE serial_issues SET data_863 = ?, display = ?, expected = ?, received = ?,"
                               " status = ?, item_id = ?, binding = ?, note = ?, copies = ?, prevent_reminders = ?"
                               " WHERE id = ?")
                    .Bind(1, row->Data863)
                    .Bind(2, row->Display)
                    .Bind(3, row->Expected)
                    .Bind(4, row->Received)
                    .Bind(5, static_cast<int64_t>(row->Status))
                    .Bind(6, row->ItemId)
                    .Bind(7, static_cast<int64_t>(row->Binding))
                    .Bind(8, row->Note)
                    .Bind(9, static_cast<int64_t>(row->Copies))
                    .Bind(10, static_cast<int64_t>(row->PreventReminders))
                    .Bind(11, row->Id)
                    .Run();
            }
            if (refusal.empty()) reply = AddResponse(privatePdu, "");
            break;
        }
        case 3:
        case 5: {
            for (int64_t id : ids(SlotOf(request, 0))) {
                if (!issue(id)) break;
                if (operation == 3)
                    TStatement(db, "DELETE FROM serial_issues WHERE id = ?").Bind(1, id).Run();
                else
                    TStatement(db, "UPDATE serial_issues SET status = 0, received = '' WHERE id = ?").Bind(1, id).Run();
            }
            if (refusal.empty()) reply = AddResponse(privatePdu, "");
            break;
        }
        case 4: {
            int64_t holdings = -1;
            const std::string now = FormatDateTime("yyyymmddhhnnss", Now());
            for (int64_t id : ids(SlotOf(request, 0))) {
                const std::optional<TSerialIssueRow> row = issue(id);
                if (!row) break;
                holdings = row->Holdings;
                TStatement(db, "UPDATE serial_issues SET status = 1, received = ?,"
                               " copies = CASE WHEN copies < 1 THEN 1 ELSE copies END WHERE id = ?")
                    .Bind(1, now)
                    .Bind(2, id)
                    .Run();
            }
            if (!refusal.empty()) {
                reply = CheckinResponse(privatePdu, refusal, false, -1);
                refusal.clear();
                return;
            }
            const int notBound = holdings < 0 ? 0 : NotBoundReceived(db, holdings);
            reply = CheckinResponse(privatePdu, "", notBound >= ReadOptions(db).PullCount, notBound);
            break;
        }
        case 6: {
            const int64_t holdings = SlotOf(request, 0).GetInt();
            if (!allowed(holdings)) break;
            int64_t added = -1;
            refusal = PredictAndAdd(db, facts[holdings].Pattern, holdings, added);
            if (refusal.empty()) reply = AddResponse(privatePdu, "", added);
            break;
        }
        case 7: {
            if (ReadOptions(db).PredictFail) {
                reply = PredictResponse(privatePdu, "The prediction failed", "");
                break;
            }
            const TPredictedIssue next = PredictNextIssue(SlotOf(request, 1).GetText(), SlotOf(request, 0).GetText());
            reply = next.Valid ? PredictResponse(privatePdu, "", next.Text)
                               : PredictResponse(privatePdu, "The next issue cannot be predicted", "");
            return;
        }
        default:
            return;
        }
        if (refusal.empty()) transaction.Commit();
    });
    if (!refusal.empty()) return AddResponse(privatePdu, refusal);
    return reply;
}

// --- prediction -------------------------------------------------------------------

int FrequencyDays(const std::string& code)
{
    static const std::map<std::string, int> kDays = {{"a", 365}, {"b", 62}, {"c", 3},  {"d", 1},  {"e", 14},
                                                     {"f", 183}, {"g", 730}, {"h", 1095}, {"i", 2},  {"j", 10},
                                                     {"m", 30},  {"q", 92},  {"s", 15},  {"t", 122}, {"w", 7}};
    if (const auto found = kDays.find(code); found != kDays.end()) return found->second;
    const long issues = std::strtol(code.c_str(), nullptr, 10);
    return issues > 0 ? static_cast<int>(365 / issues) : 1;
}

// The number a value counts by: the last part of a range or combination.
std::optional<long> LastNumber(const std::string& value)
{
    const size_t cut = value.find_last_of("-/");
    const std::string last = cut == std::string::npos ? value : value.substr(cut + 1);
    if (last.empty() || !std::all_of(last.begin(), last.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::strtol(last.c_str(), nullptr, 10);
}

// Numbers keep a width given by leading zeros; two-digit months and days
// stay two digits.
std::string Padded(long value, const std::string& like, bool chronology = false)
{
    std::string text = std::to_string(value);
    const size_t cut = like.find_last_of("-/");
    const std::string last = cut == std::string::npos ? like : like.substr(cut + 1);
    if (last.size() > text.size() && (last[0] == '0' || (chronology && last.size() == 2)))
        text.insert(0, last.size() - text.size(), '0');
    return text;
}

enum class TChrono { None, Year, Month, Season, Day, Week };

TChrono ChronoKind(const std::string& caption)
{
    if (caption.find("year") != std::string::npos) return TChrono::Year;
    if (caption.find("month") != std::string::npos) return TChrono::Month;
    if (caption.find("season") != std::string::npos) return TChrono::Season;
    if (caption.find("day") != std::string::npos) return TChrono::Day;
    if (caption.find("week") != std::string::npos) return TChrono::Week;
    return TChrono::None;
}

// $y: "pm01,04" published months (or seasons 21-24), "om06" omitted ones.
bool MonthAllowed(const std::string& regularity, int month, bool seasons)
{
    if (regularity.size() < 3) return true;
    const char kind = regularity[0];
    std::vector<int> listed;
    std::string rest = regularity.substr(2);
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t comma = rest.find(',', start);
        const std::string piece = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) listed.push_back(std::atoi(piece.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const int code = seasons ? 21 + (month - 1) / 3 : month;
    const bool inList = std::find(listed.begin(), listed.end(), code) != listed.end();
    return kind == 'o' ? !inList : kind == 'p' ? inList : true;
}

}  // namespace

std::vector<std::pair<char, std::string>> IssueSubfields(const std::string& text)
{
    std::vector<std::pair<char, std::string>> out;
    const bool marked = text.find(kSubfieldMark) != std::string::npos;
    const char mark = marked ? kSubfieldMark : '$';
    size_t at = text.find(mark);
    while (at != std::string::npos && at + 1 < text.size()) {
        const size_t next = text.find(mark, at + 1);
        std::string value = text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        if (!marked)
            while (!value.empty() && value.back() == ' ') value.pop_back();
        out.emplace_back(text[at + 1], std::move(value));
        at = next;
    }
    return out;
}

TPredictedIssue PredictNextIssue(const std::string& pattern, const std::string& current)
{
    TPredictedIssue result;
    std::map<char, std::string> captions, units, restarts, values;
    std::vector<char> enumeration, chronology;
    std::string frequency, regularity, change;
    char lastLevel = 0;
    for (const auto& [code, value] : IssueSubfields(pattern)) {
        if (code >= 'a' && code <= 'f') {
            enumeration.push_back(code);
            captions[code] = value;
            lastLevel = code;
        } else if (code >= 'i' && code <= 'm') {
            chronology.push_back(code);
            captions[code] = value;
        } else if (code == 'u' && lastLevel) {
            units[lastLevel] = value;
        } else if (code == 'v' && lastLevel) {
            restarts[lastLevel] = value;
        } else if (code == 'w') {
            frequency = value;
        } else if (code == 'y') {
            regularity = value;
        } else if (code == 'x') {
            change = value;
        }
    }
    for (const auto& [code, value] : IssueSubfields(current)) values[code] = value;
    if (enumeration.empty() && chronology.empty()) return result;

    std::map<char, long> next;
    for (char code : enumeration) {
        const std::optional<long> number = LastNumber(values[code]);
        if (!number) return result;
        next[code] = *number;
    }
    // The chronology: year, month (or season as its first month), day.
    std::map<TChrono, char> chronoCodes;
    for (char code : chronology) chronoCodes[ChronoKind(captions[code])] = code;
    const bool seasons = chronoCodes.count(TChrono::Season) != 0;
    int year = 0, month = 1, day = 1;
    if (chronoCodes.count(TChrono::Year)) {
        const std::optional<long> y = LastNumber(values[chronoCodes[TChrono::Year]]);
        if (!y) return result;
        year = static_cast<int>(*y);
    }
    if (chronoCodes.count(TChrono::Month)) {
        const std::optional<long> m = LastNumber(values[chronoCodes[TChrono::Month]]);
        if (!m || *m < 1 || *m > 12) return result;
        month = static_cast<int>(*m);
    } else if (seasons) {
        const std::optional<long> s = LastNumber(values[chronoCodes[TChrono::Season]]);
        if (!s || *s < 21 || *s > 24) return result;
        month = static_cast<int>((*s - 21) * 3 + 1);
    }
    if (chronoCodes.count(TChrono::Day)) {
        const std::optional<long> d = LastNumber(values[chronoCodes[TChrono::Day]]);
        if (!d) return result;
        day = static_cast<int>(*d);
    }
    const int days = FrequencyDays(frequency.empty() ? "1" : frequency);
    result.Days = days;

    bool calendarChange = false;
    if (!chronology.empty()) {
        if (year == 0 || frequency.empty()) return result;
        TDateTime date = 0;
        if (!TryEncodeDate(year, month, day, date)) return result;
        const int startMonth = month;
        const int startYear = year;
        const TDateTime start = date;
        const int changeMonth = change.empty() ? 0
                                : std::atoi(change.c_str()) >= 21 ? (std::atoi(change.c_str()) - 21) * 3 + 1
                                                                    : std::atoi(change.c_str());
        for (int step = 0; step < 60; ++step) {
            if (days >= 28) {
                const int months = std::max(1, static_cast<int>((days + 15) / 30.4));
                int total = year * 12 + (month - 1) + months;
                year = total / 12;
                month = total % 12 + 1;
                if (!TryEncodeDate(year, month, std::min(day, 28), date)) return result;
            } else {
                date += days;
                int d;
                DecodeDate(date, year, month, d);
                day = d;
            }
            if (MonthAllowed(regularity, month, seasons)) break;
        }
        result.Days = static_cast<int>(date - start);
        if (changeMonth > 0)
            calendarChange = (year > startYear || month != startMonth) && month == changeMonth && startMonth != changeMonth;
    }

    // The lowest level steps; a level that restarts carries into the one above.
    if (!enumeration.empty()) {
        size_t level = enumeration.size() - 1;
        next[enumeration[level]] += 1;
        while (level > 0) {
            const char code = enumeration[level];
            const long limit = std::strtol(units[code].c_str(), nullptr, 10);
            const bool restart = restarts[code] == "r";
            const bool over = restart && limit > 0 && next[code] > limit;
            if (!over && !(calendarChange && restart && level == enumeration.size() - 1)) break;
            next[code] = 1;
            next[enumeration[level - 1]] += 1;
            calendarChange = false;
            --level;
        }
    }

    std::string text;
    const auto add = [&text](char code, const std::string& value) {
        text += std::string(1, kSubfieldMark) + code + value;
    };
    for (char code : enumeration) add(code, Padded(next[code], values[code]));
    for (char code : chronology) {
        const TChrono kind = ChronoKind(captions[code]);
        if (kind == TChrono::Year) add(code, std::to_string(year));
        else if (kind == TChrono::Month) add(code, Padded(month, values[code], true));
        else if (kind == TChrono::Season) add(code, std::to_string(21 + (month - 1) / 3));
        else if (kind == TChrono::Day) add(code, Padded(day, values[code], true));
        else add(code, values[code]);
    }
    result.Text = text;
    result.Valid = true;
    return result;
}

void SetSerialIssueOptions(TCatalogue& catalogue, int pullCount, bool predictFail)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialIssues(db);
        TStatement(db, "INSERT OR REPLACE INTO serial_issue_options(id, pull_count, predict_fail) VALUES(1, ?, ?)")
            .Bind(1, static_cast<int64_t>(pullCount))
            .Bind(2, static_cast<int64_t>(predictFail))
            .Run();
    });
}

bool IsSerialIssueUse(int use) { return use == kUseExpectedIssues || use == kUseReceivedIssues; }

TRecordIds SearchSerialIssues(TCatalogue& catalogue, const TTermQuery& query)
{
    TRecordIds ids;
    char* end = nullptr;
    const long long holdings = std::strtoll(query.Term.c_str(), &end, 10);
    if (query.Term.empty() || *end != '\0') return ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialIssues(db);
        TStatement find(db, query.Use == kUseReceivedIssues
                                ? "SELECT id FROM serial_issues WHERE holdings = ? AND status = 1 ORDER BY id"
                                : "SELECT id FROM serial_issues WHERE holdings = ? AND status <> 1 ORDER BY id");
        find.Bind(1, static_cast<int64_t>(holdings));
        while (find.Step()) ids.push_back(find.Int(0));
    });
    return ids;
}

TBERValue PresentSerialIssue(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    std::optional<TSerialIssueRow> row;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialIssues(db);
        row = FindRow(db, id);
    });
    if (!row) return TBERValue::Choice(2, circ_wire::DiagRec(14, "issue " + std::to_string(id) + " was deleted"));
    TBERValue body = TBERValue::Sequence(bt::T355);
    body[0] = TBERValue::Integer(row->Holdings);
    body[1] = TBERValue::Integer(row->Id);
    body[2] = TBERValue::Text(row->Special ? std::string() : row->Data863);
    body[3] = TBERValue::Text(row->Display);
    if (!row->Received.empty()) body[4] = DateTimeField(row->Received);
    body[5] = DateTimeField(row->Expected);
    body[6] = TBERValue::Integer(row->Status);
    if (!row->Note.empty()) body[7] = TBERValue::Text(row->Note, TTagKind::TTbOctStr);
    body[8] = TBERValue::Boolean(row->Special);
    body[9] = TBERValue::Integer(row->Link);
    if (row->ItemId >= 0) body[10] = TBERValue::Integer(row->ItemId);
    if (row->ItemKind >= 0) body[11] = TBERValue::Integer(row->ItemKind);
    body[12] = TBERValue::Integer(row->Binding);
    if (row->Copies >= 0) body[13] = TBERValue::Integer(row->Copies);
    if (row->PreventReminders) body[14] = TBERValue::Boolean(true);
    const std::string oid = syntax == kExpectedOid || syntax == kReceivedOid ? syntax
                            : row->Status == 1                              ? kReceivedOid
                                                                            : kExpectedOid;
    TBERValue answer = TBERValue::Sequence(bt::T68);
    answer[0] = TBERValue::ExternalValue(oid, std::move(body));
    return TBERValue::Choice(1, std::move(answer));
}

TBERValue SerialIssueReply(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                           const TBERValue& privatePdu)
{
    const TBERValue& subsystem = SlotOf(privatePdu.GetAlternative(), 1);
    if (!subsystem.IsPresent() || subsystem.GetChoice() != 7) return TBERValue();
    const int operation = subsystem.GetAlternative().GetChoice();
    if (operation < 1 || operation > 7) return TBERValue();
    return HandleOperation(catalogue, parameters, profile, privatePdu, operation,
                           subsystem.GetAlternative().GetAlternative());
}

std::vector<TSerialIssueRow> SerialIssueRows(TCatalogue& catalogue, int64_t holdings)
{
    std::vector<TSerialIssueRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialIssues(db);
        TStatement find(db, (std::string("SELECT ") + kRowColumns + " FROM serial_issues WHERE holdings = ? ORDER BY id")
                                .c_str());
        find.Bind(1, holdings);
        while (find.Step()) rows.push_back(ReadRow(find));
    });
    return rows;
}

int64_t AddSerialIssue(TCatalogue& catalogue, const TSerialIssueRow& row)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureSerialIssues(db);
        TTransaction transaction(db);
        TSerialIssueRow stored = row;
        if (!stored.Special) stored.Data863 = ToStoredForm(stored.Data863);
        if (stored.Display.empty()) stored.Display = DisplayOf(stored.Data863, stored.Special);
        id = InsertRow(db, stored);
        transaction.Commit();
    });
    return id;
}

TDemoSerialIssueHoldings AddDemoSerialCheckIn(TCatalogue& catalogue)
{
    TDemoSerialIssueHoldings demo;
    const auto title = [&](const std::string& control, const std::string& name, char frequency,
                           const std::string& language) {
        TIsoRecord record;
        record.Leader = "00000nas a2200000 a 4500";
        record.Fields.push_back({"001", control});
        record.Fields.push_back({"008", "100101c20109999xx " + std::string(1, frequency) + "r p       0   a0" +
                                            language + " d"});
        record.Fields.push_back({"245", DataField("00", {{'a', name}})});
        return catalogue.StoreRecord(-1, BuildIso(record));
    };
    const auto holdings = [&](int64_t bib, const std::string& location, const std::string& call,
                              const std::vector<std::pair<char, std::string>>& pattern) {
        TIsoRecord record;
        record.Leader = "00000ny  a2200000   4500";
        record.Fields.push_back({"001", "0"});
        record.Fields.push_back({"004", std::to_string(bib)});
        record.Fields.push_back({"008", "1001010u    8   4001aueng0000000"});
        record.Fields.push_back({"852", DataField("0 ", {{'b', location}, {'h', call}})});
        record.Fields.push_back({"853", DataField("20", pattern)});
        return catalogue.StoreHoldings(-1, BuildIso(record));
    };
    const auto issue = [&](int64_t h, const std::string& text, const std::string& expected, int status,
                           int binding = 0, const std::string& note = "", bool special = false) {
        TSerialIssueRow row;
        row.Holdings = h;
        row.Link = special ? 0 : 1;
        row.Data863 = text;
        row.Expected = expected + "000000";
        row.Status = status;
        if (status == 1) {
            row.Received = expected + "100000";
            row.Copies = 1;
        }
        row.Binding = binding;
        row.Note = note;
        row.Special = special;
        return AddSerialIssue(catalogue, row);
    };
    const std::vector<std::pair<char, std::string>> monthly = {
        {'8', "1"}, {'a', "v."}, {'b', "no."}, {'u', "12"}, {'v', "r"}, {'i', "(year)"}, {'j', "(month)"}, {'w', "m"}};

    const int64_t science = title("hxcheckin1", "Check-in monthly.", 'm', "eng");
    demo.Monthly = holdings(science, "10000", "CHECKIN 1", monthly);
    for (int month = 1; month <= 6; ++month)
        issue(demo.Monthly, "$a30 $b" + std::to_string(month) + " $i2026 $j" + (month < 10 ? "0" : "") +
                                std::to_string(month) + " ",
              "20260" + std::to_string(month) + "15", 1);
    issue(demo.Monthly, "$a29 $b12 $i2025 $j12 ", "20251215", 1, 2);
    issue(demo.Monthly, "$a29 $b11 $i2025 $j11 ", "20251115", 1, 1, "Cover torn");
    issue(demo.Monthly, "$a30 $b7 $i2026 $j07 ", "20260715", 2);
    issue(demo.Monthly, "$a30 $b8 $i2026 $j08 ", "20260815", 0);
    issue(demo.Monthly, "$a30 $b9 $i2026 $j09 ", "20260915", 0);
    issue(demo.Monthly, "Anniversary supplement", "20260920", 0, 0, "", true);

    const int64_t quarterly = title("hxcheckin2", "Check-in quarterly.", 'q', "eng");
    demo.Quarterly = holdings(quarterly, "10000", "CHECKIN 2",
                              {{'8', "1"}, {'a', "v."}, {'b', "no."}, {'u', "4"}, {'v', "r"}, {'i', "(year)"},
                               {'j', "(season)"}, {'w', "q"}});
    issue(demo.Quarterly, "$a8 $b1 $i2026 $j21 ", "20260320", 1);
    issue(demo.Quarterly, "$a8 $b2 $i2026 $j22 ", "20260620", 0);

    const int64_t weekly = title("hxcheckin3", "Check-in weekly.", 'w', "eng");
    demo.Weekly = holdings(weekly, "10000", "CHECKIN 3",
                           {{'8', "1"}, {'a', "no."}, {'i', "(year)"}, {'j', "(month)"}, {'k', "(day)"}, {'w', "w"}});
    issue(demo.Weekly, "$a101 $i2026 $j01 $k05 ", "20260105", 1);
    issue(demo.Weekly, "$a102 $i2026 $j01 $k12 ", "20260112", 0);

    const int64_t chronicle = title("hxcheckin4", "Check-in chronicle.", 'm', "eng");
    demo.ChronologyOnly = holdings(chronicle, "10000", "CHECKIN 4",
                                   {{'8', "1"}, {'i', "(year)"}, {'j', "(month)"}, {'w', "m"}});
    issue(demo.ChronologyOnly, "$i2026 $j02 ", "20260201", 1);
    issue(demo.ChronologyOnly, "$i2026 $j03 ", "20260301", 0);

    demo.ClosedLocation = holdings(science, "10002", "CHECKIN 5", monthly);
    issue(demo.ClosedLocation, "$a30 $b8 $i2026 $j08 ", "20260815", 0);
    demo.UnknownLocation = holdings(science, "x", "CHECKIN 6", monthly);
    issue(demo.UnknownLocation, "$a30 $b8 $i2026 $j08 ", "20260815", 0);
    return demo;
}

TDemoClaimIssues AddDemoReminderIssues(TCatalogue& catalogue, int64_t holdings)
{
    const auto add = [&](const char* text, const char* expected) {
        TSerialIssueRow row;
        row.Holdings = holdings;
        row.Data863 = text;
        row.Expected = std::string(expected) + "000000";
        row.Special = true;
        return AddSerialIssue(catalogue, row);
    };
    TDemoClaimIssues issues;
    issues.First = add("no. 41 (March 2026)", "20260301");
    issues.Second = add("no. 42 (April 2026)", "20260401");
    return issues;
}

TBERValue SerialsAddResponse(const TBERValue& privatePdu, const std::string& refusal, int64_t id)
{
    return AddResponse(privatePdu, refusal, id);
}

std::string SerialsStoredDate(const TBERValue& dateTime) { return StoredDate(dateTime); }

TBERValue SerialsCheckinReply(const TBERValue& privatePdu, bool succeeded, int condition, const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T387);
    body[0] = TBERValue::Integer(succeeded ? 0 : 1);
    body[1] = TBERValue::Boolean(false);
    if (condition > 0) body[3] = circ_wire::DiagRec(condition, text);
    return PrivateReplyOf(privatePdu, 7, 15, std::move(body));
}

}  // namespace halvex::server
