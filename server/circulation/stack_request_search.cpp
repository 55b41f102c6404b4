/*
 * Answers searches, sorts, note updates and scans over the stack_requests table. A search turns
 * one query leaf into a single WHERE condition and returns the ids in id order; the sort reads one
 * key for each id and reorders the list it was given. A note update takes one element out of the
 * sent record and writes it to the request's row. The scan loads the requests with their item,
 * title, patron and outbound stops, filters and sorts them in memory and cuts out one page. Due
 * and delivered dates come from the last stop of route 1 throughout.
 */
#include "server/circulation/stack_request_search.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/scan_messages.h"
#include "client/protocol/xar_pdu.h"
#include "server/database_names.h"
#include "server/scan_service.h"
#include "server/sql_statement.h"
#include "server/circulation/stack_requests.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

// The outbound route's last stop: its estimated time out is the due time,
// its actual time out the delivery.
constexpr const char* kStackLastOutbound =
    "(SELECT %s FROM stack_stops t WHERE t.request = s.id AND t.route = 1 ORDER BY t.position DESC LIMIT 1)";

// Puts the column into the subquery's "%s". The result refers to the outer row as s, so it fits
// only into a statement that names stack_requests s, and the column needs the prefix t.
std::string LastOutboundStop(const char* column)
{
    std::string sql = kStackLastOutbound;
    sql.replace(sql.find("%s"), 2, column);
    return sql;
}

bool StackSearchNumber(const std::string& text, int64_t& value)
{
    // Eighteen digits at most stay below the 64-bit limit of about 9.2e18, so the conversion below
    // cannot throw. A sign, a space or an empty text is refused, and value then keeps what the
    // caller put in it.
    if (text.empty() || text.size() > 18) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoll(text);
    return true;
}

// A date filter: the first eight digits of the column against yyyymmdd.
std::string StackDateCondition(const std::string& column, int relation)
{
    // Relations 1, 2, 4 and 5 map to the four inequalities; 3 and any other number mean the same
    // day.
    const char* op = relation == 1 ? "<" : relation == 2 ? "<=" : relation == 4 ? ">=" : relation == 5 ? ">" : "=";
    // A missing date is dropped first, because an empty text would sort before any day and so pass
    // "<" and "<=". Comparing eight digits as text follows date order and ignores the time:
    // 20240305143000 passes "<=" with the term 20240305, which a comparison of the whole stamp
    // would not allow.
    return "substr(IFNULL(" + column + ", ''), 1, 8) <> '' AND substr(" + column + ", 1, 8) " + op + " ?";
}

// Runs one condition that must hold exactly one "?", filled with the text or the number as byText
// says. The choice matters for the date conditions: SQLite ranks any integer below any text, so a
// day bound as a number would not compare with substr's result.
TRecordIds StackIds(TCatalogue& catalogue, const std::string& where, const std::string& text, int64_t number, bool byText)
{
    catalogue.Circulation();  // its tables
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        // The left joins keep a request in the result when its item or patron row is gone, as long
        // as the condition does not ask for a column of that row.
        const std::string sql = "SELECT s.id FROM stack_requests s LEFT JOIN items i ON i.id = s.item"
                                " LEFT JOIN patrons p ON p.id = s.patron WHERE " + where + " ORDER BY s.id";
        TStatement find(db, sql.c_str());
        if (byText) find.Bind(1, text);
        else find.Bind(1, number);
        while (find.Step()) ids.push_back(find.Int(0));
    });
    return ids;
}

}  // namespace

// A number use with a term that is no plain number finds nothing instead of raising an error,
// while barcodes are compared as text, so their leading zeros count. An unknown use raises
// diagnostic 114.
TRecordIds SearchStackRequestsBy(TCatalogue& catalogue, const TTermQuery& query)
{
    const std::string& term = query.Term;
    int64_t number = -1;
    const bool isNumber = StackSearchNumber(term, number);
    switch (query.Use) {
    case 12127: return StackIds(catalogue, "i.barcode = ?", term, 0, true);
    case 12126: return StackIds(catalogue, "p.barcode = ?", term, 0, true);
    case 12101: return isNumber ? StackIds(catalogue, "i.record = ?", "", number, false) : TRecordIds{};
    case 12128: return isNumber ? StackIds(catalogue, "s.item = ?", "", number, false) : TRecordIds{};
    case 12105: return isNumber ? StackIds(catalogue, "s.patron = ?", "", number, false) : TRecordIds{};
    case 6300: return isNumber ? StackIds(catalogue, "s.status = ?", "", number, false) : TRecordIds{};
    case 6304: return isNumber ? StackIds(catalogue, "s.to_location = ?", "", number, false) : TRecordIds{};
    case 6305: return isNumber ? StackIds(catalogue, "s.from_location = ?", "", number, false) : TRecordIds{};
    case 6306:
        return isNumber ? StackIds(catalogue,
                              "EXISTS (SELECT 1 FROM stack_stops t WHERE t.request = s.id AND t.route = 1"
                              " AND t.location = ?)",
                              "", number, false)
                        : TRecordIds{};
    case 6301: return StackIds(catalogue, StackDateCondition("s.placed_at", query.Relation), term, 0, true);
    case 6302: return StackIds(catalogue, StackDateCondition(LastOutboundStop("t.actual_out"), query.Relation), term, 0, true);
    case 6303: return StackIds(catalogue, StackDateCondition(LastOutboundStop("t.estimated_out"), query.Relation), term, 0, true);
    case 6308:
        // StackIds binds one value in any case, so the lower bound is the placeholder here: 0
        // gives statuses 0 to 8 and 9 below gives 9 to 11.
        if (term == "0") return StackIds(catalogue, "s.status BETWEEN ? AND 8", "", 0, false);
        if (term == "1") return StackIds(catalogue, "s.status BETWEEN ? AND 11", "", 9, false);
        return {};
    default: throw ESearchError(114, std::to_string(query.Use));
    }
}

TRecordIds SortStackRequests(TCatalogue& catalogue, const TRecordIds& ids, int use, bool descending)
{
    // The SQL fragment is picked from this fixed table by the use number, so no text from the
    // client gets into the statement. A new numeric column must also be entered in the numeric
    // test below.
    static const std::map<int, std::string> keys = {
        {12127, "i.barcode"},
        {6303, LastOutboundStop("t.estimated_out")},
        {6305, "s.from_location"},
        {6304, "s.to_location"},
        {6300, "s.status"},
        {1003, "lower(display_author(r.marc))"},
        {4, "lower(display_title(r.marc))"},
        {2004, "lower(p.name)"},
        {12126, "p.barcode"},
        {12, "s.id"},
    };
    const auto key = keys.find(use);
    if (key == keys.end()) throw ESearchError(207, std::to_string(use));
    std::map<int64_t, std::string> values;
    catalogue.Circulation();
    catalogue.WithDatabase([&](sqlite3* db) {
        // The cast and the IFNULL bring every key to a text, with a missing value as the empty
        // one, which sorts first in ascending order.
        const std::string sql = "SELECT s.id, IFNULL(CAST(" + key->second + " AS TEXT), '') FROM stack_requests s"
                                " LEFT JOIN items i ON i.id = s.item LEFT JOIN records r ON r.id = i.record"
                                " LEFT JOIN patrons p ON p.id = s.patron WHERE s.id = ?";
        TStatement find(db, sql.c_str());
        for (int64_t id : ids) {
            find.Bind(1, id);
            if (find.Step()) values[id] = find.Text(1);
            find.Reset();
        }
    });
    // Numbers must not be compared as text, where "10" would come before "9". An empty key counts
    // as 0 here.
    const bool numeric = use == 6305 || use == 6304 || use == 6300 || use == 12;
    TRecordIds sorted = ids;
    // Stable, so requests with equal keys keep the order in which they came, in both directions.
    // An id whose row was not found gets an empty key on its first lookup and stays in the list.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int64_t a, int64_t b) {
        const std::string& x = values[a];
        const std::string& y = values[b];
        if (numeric) {
            const long long nx = std::atoll(x.c_str()), ny = std::atoll(y.c_str());
            return descending ? nx > ny : nx < ny;
        }
        return descending ? x > y : x < y;
    });
    return sorted;
}

bool IsStackRequestDatabase(const std::string& name) { return IsDatabaseNamed(name, {"DEFAULT-ASR"}); }

// Validates the action and the id, looks for the note element and writes the note. The other
// elements of the sent record are passed over without an error.
TStackNotesUpdate UpdateStackRequestNotes(TCatalogue& catalogue, int action, const std::string& recordId,
                                          const TBERValue& elements)
{
    TStackNotesUpdate result;
    int64_t id = -1;
    if (action != 2) {
        result.AddInfo = "stack requests are only replaced";
        return result;
    }
    if (!StackSearchNumber(recordId, id)) {
        result.AddInfo = "no stack request " + recordId;
        return result;
    }
    std::string notes;
    for (const TBERValue& element : elements.Items()) {
        if (SlotOf(element, 0).GetInt() != 4) continue;
        const TBERValue& tag = SlotOf(element, 1);
        // Looks for tag 35 given as a number (choice 2) within tag type 4. The loop ends at the
        // first such element, so a second note element has no effect.
        if (!tag.IsPresent() || tag.GetChoice() != 2 || tag.GetAlternative().GetInt() != 35) continue;
        const TBERValue& content = SlotOf(element, 3);
        // A note element with any other kind of content leaves the text empty, which clears the
        // stored note.
        if (content.IsPresent() && (content.GetChoice() == -27 || content.GetChoice() == -24))
            notes = content.GetAlternative().GetText();
        break;
    }
    catalogue.Circulation();
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement update(db, "UPDATE stack_requests SET notes = ? WHERE id = ?");
        // A parameter left unbound is NULL in SQLite, and this is how an empty note clears the
        // column.
        if (!notes.empty()) update.Bind(1, notes);
        update.Bind(2, id);
        update.Run();
        // SQLite counts the rows an UPDATE matched even when the value stays the same, so saving
        // an unchanged note succeeds; a count of 0 means there is no request with this id.
        result.Success = sqlite3_changes(db) > 0;
    });
    if (result.Success) result.Id = id;
    else result.AddInfo = "no stack request " + recordId;
    return result;
}

}  // namespace halvex::server

// --- the request browse ----------------------------------------------------------------

namespace halvex::server {

namespace {

struct TStackBrowseRow {
    int64_t Id = 0;
    std::string ItemBarcode, Due, Delivered, Placed, Author, Title, PatronName, PatronBarcode, CallNumber;
    int64_t From = 0, To = 0, Status = 0;
    // Holds all stops of the outbound route, the first and the last included, and not just those
    // between them.
    std::vector<int64_t> WayStations;
};

struct TStackBrowseFilters {
    std::string Term;
    // An absent list does not filter at all, whereas a list that is present but empty lets no row
    // through.
    std::optional<std::vector<int64_t>> Rooms, Stacks, WayStations, Statuses;
    // Three from-and-to pairs, for the placed, delivered and due dates in that order; 0 leaves an
    // end open.
    TDateTime Dates[6] = {0, 0, 0, 0, 0, 0};
    int64_t Scope = -1;
};

std::vector<int64_t> IntegerList(const TBERValue& list)
{
    std::vector<int64_t> values;
    for (const TBERValue& item : list.Items()) values.push_back(item.GetInt());
    return values;
}

// The start term is either plain, and then just a place in the index, or an external of the filter
// term's OID. In its content slot 0 is the start term, slots 1 to 4 are the number lists, 5 to 10
// the dates and 11 the scope.
TStackBrowseFilters ReadBrowseStart(const TBERValue& term)
{
    TStackBrowseFilters filters;
    if (!term.IsPresent()) return filters;
    if (term.GetChoice() != 219 || term.GetAlternative().GetDirectReference() != "1.2.840.10003.10.1000.24.4") {
        filters.Term = StartTermText(term);
        return filters;
    }
    const TBERValue& content = term.GetAlternative().GetContent();
    if (content[0].IsPresent()) filters.Term = StartTermText(content[0]);
    // The order must follow the content's slots: the list at index i is read from slot 1 + i.
    std::optional<std::vector<int64_t>>* lists[] = {&filters.Rooms, &filters.Stacks, &filters.WayStations,
                                                   &filters.Statuses};
    for (size_t i = 0; i < 4; ++i)
        if (content[1 + i].IsPresent()) *lists[i] = IntegerList(content[1 + i]);
    // A date that cannot be decoded comes back as 0 and so leaves its end open.
    for (size_t i = 0; i < 6; ++i)
        if (content[5 + i].IsPresent()) filters.Dates[i] = stack_wire::DateTimeOf(content[5 + i]);
    if (content[11].IsPresent()) filters.Scope = content[11].GetInt();
    return filters;
}

bool InList(const std::optional<std::vector<int64_t>>& list, int64_t value)
{
    return !list || std::find(list->begin(), list->end(), value) != list->end();
}

// Both ends are inclusive, as only the day is compared: the stamp 20240305143000 passes a range
// that ends on 5 March 2024. A row without the date fails as soon as one end is set, so filtering
// by delivery leaves out what is not delivered yet.
bool InDates(const std::string& stamp, TDateTime from, TDateTime to)
{
    if (from == 0 && to == 0) return true;
    const std::string day = stamp.substr(0, 8);
    if (day.size() < 8) return false;
    if (from != 0 && day < FormatDateTime("yyyymmdd", from)) return false;
    if (to != 0 && day > FormatDateTime("yyyymmdd", to)) return false;
    return true;
}

// The filters are joined by "and". Within the way stations one matching stop of the route is
// enough.
bool Passes(const TStackBrowseRow& row, const TStackBrowseFilters& f)
{
    if (!InList(f.Rooms, row.To) || !InList(f.Stacks, row.From) || !InList(f.Statuses, row.Status)) return false;
    if (f.WayStations) {
        bool any = false;
        for (int64_t stop : row.WayStations) any = any || InList(f.WayStations, stop);
        if (!any) return false;
    }
    if (!InDates(row.Placed, f.Dates[0], f.Dates[1]) || !InDates(row.Delivered, f.Dates[2], f.Dates[3]) ||
        !InDates(row.Due, f.Dates[4], f.Dates[5]))
        return false;
    // Scope 0 keeps statuses 0 to 8 and scope 1 those from 9 up; with any other value, such as the
    // default -1, both groups stay.
    if (f.Scope == 0 && row.Status > 8) return false;
    if (f.Scope == 1 && row.Status < 9) return false;
    return true;
}

std::string LowerText(std::string text)
{
    // Without the cast to unsigned char a byte above 127 could reach tolower as a negative number,
    // for which its behaviour is undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The index key is the folded text, the byte 1 and the id padded to twelve digits: "smith" of
// request 5101 becomes "smith", byte 1, "000000005101". The id makes keys unique, so that a page
// can begin at one particular request, and byte 1 sorts below printable characters, so all entries
// of "smith" come before "smith, a". Use 1 takes the last branch, the patron's name.
std::string BrowseKey(const TStackBrowseRow& row, int use)
{
    const std::string& text = use == 1003 ? row.Author : use == 4 ? row.Title : use == 6307 ? row.CallNumber
                                                                                            : row.PatronName;
    std::string id = std::to_string(row.Id);
    id.insert(0, 12 - std::min<size_t>(12, id.size()), '0');
    return LowerText(text) + '\x01' + id;
}

// Reads all requests on each call, since the filters and the order are applied in memory
// afterwards. The column numbers below follow the SELECT list, so a column added in its middle
// shifts those after it.
std::vector<TStackBrowseRow> BrowseRows(TCatalogue& catalogue)
{
    std::vector<TStackBrowseRow> rows;
    catalogue.Circulation();
    catalogue.WithDatabase([&](sqlite3* db) {
        const std::string sql =
            "SELECT s.id, IFNULL(i.barcode, ''), IFNULL(" + LastOutboundStop("t.estimated_out") + ", ''), IFNULL(" +
            LastOutboundStop("t.actual_out") +
            ", ''), s.placed_at, IFNULL(display_author(r.marc), ''), IFNULL(display_title(r.marc), ''),"
            " IFNULL(p.name, ''), IFNULL(p.barcode, ''), IFNULL(i.call_number, ''), s.from_location,"
            " s.to_location, s.status FROM stack_requests s LEFT JOIN items i ON i.id = s.item"
            " LEFT JOIN records r ON r.id = i.record LEFT JOIN patrons p ON p.id = s.patron ORDER BY s.id";
        TStatement find(db, sql.c_str());
        while (find.Step()) {
            TStackBrowseRow row;
            row.Id = find.Int(0);
            row.ItemBarcode = find.Text(1);
            row.Due = find.Text(2);
            row.Delivered = find.Text(3);
            row.Placed = find.Text(4);
            row.Author = find.Text(5);
            row.Title = find.Text(6);
            row.PatronName = find.Text(7);
            row.PatronBarcode = find.Text(8);
            row.CallNumber = find.Text(9);
            row.From = find.Int(10);
            row.To = find.Int(11);
            row.Status = find.Int(12);
            rows.push_back(std::move(row));
        }
        // One prepared statement serves all rows and must be reset before it is bound to the next
        // id. The order of the stops does not matter, as they are just tested for membership.
        TStatement stops(db, "SELECT location FROM stack_stops WHERE request = ? AND route = 1");
        for (TStackBrowseRow& row : rows) {
            stops.Bind(1, row.Id);
            while (stops.Step()) row.WayStations.push_back(stops.Int(0));
            stops.Reset();
        }
    });
    return rows;
}

}  // namespace

bool IsStackRequestScan(const TBERValue& request)
{
    for (const TBERValue& name : SlotOf(request, 1).Items()) {
        // The text is folded to lower case here, which is why it is compared with "-asr". The
        // length test keeps the subtraction from running below zero for short names.
        const std::string upper = LowerText(name.GetText());
        if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, "-asr") == 0) return true;
    }
    return false;
}

// Takes the index from the attributes and the start and filters from the term, builds the sorted
// keys, finds the start among them and sends the entries of one window. Positions are counted
// after filtering, so they refer to the narrowed list.
void AnswerStackRequestScan(TCatalogue& catalogue, const TBERValue& request, int maxTerms, TBERValue& response)
{
    const TBERValue& apt = SlotOf(request, 3);
    int use = 0;
    for (const TBERValue& element : SlotOf(apt, 0).Items()) {
        const TBERValue& value = SlotOf(element, 2);
        if (value.IsPresent() && value.GetChoice() == 121 && SlotOf(element, 1).GetInt() == 1)
            use = static_cast<int>(value.GetAlternative().GetInt());
    }
    // A request without a use attribute arrives here with 0 and is refused like an unknown index.
    if (use != 1003 && use != 4 && use != 6307 && use != 1) throw ESearchError(114, std::to_string(use));
    const TStackBrowseFilters filters = ReadBrowseStart(SlotOf(apt, 1));
    std::vector<std::pair<std::string, TStackBrowseRow>> keyed;
    for (TStackBrowseRow& row : BrowseRows(catalogue))
        if (Passes(row, filters)) {
            // The key must be built before the row is moved away, because it reads the row's
            // texts.
            std::string key = BrowseKey(row, use);
            keyed.emplace_back(std::move(key), std::move(row));
        }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The start term "~" asks for the end of the list instead of a place in it.
    const bool bottom = filters.Term == "~";
    // An entry's own term starts at that entry; a typed term where its folded text stands.
    const std::string start = filters.Term.find('\x01') != std::string::npos ? filters.Term : LowerText(filters.Term);
    const int total = static_cast<int>(keyed.size());
    // The number of entries before the start. With the texts "a", "c" and "e", the start "c" gives
    // 1, because the key of "c" continues with byte 1 and so does not sort before the bare "c".
    const int before = static_cast<int>(
        std::lower_bound(keyed.begin(), keyed.end(), start,
                         [](const auto& row, const std::string& k) { return row.first < k; }) -
        keyed.begin());
    // A negative count becomes 0 and a large one is cut to maxTerms, which must not be negative
    // itself.
    const int count = std::clamp<int>(static_cast<int>(SlotOf(request, 5).GetInt()), 0, maxTerms);
    const TBERValue& preferredValue = SlotOf(request, 6);
    const int preferred = preferredValue.IsPresent() ? static_cast<int>(preferredValue.GetInt()) : 1;
    // A start behind the last entry gives an empty page, unless the end of the list was asked for.
    const auto [first, last] =
        !bottom && before >= total ? std::pair{0, 0} : ScanPageWindow(total, before, count, preferred, bottom);
    TBERValue list = TBERValue::SequenceOf();
    const std::string oid = "1.2.840.10003.1.1000.24.";
    for (int i = first; i < last; ++i) {
        const auto& [key, row] = keyed[static_cast<size_t>(i)];
        TBERValue info = TBERValue::Sequence(bt::T94);
        // The entry's term is the full key with the id, so a client can send it back to start at
        // this very entry. The text to show, in slot 1, stops before byte 1.
        info[0] = TBERValue::Choice(45, TBERValue::Text(key, TTagKind::TTbOctets));
        info[1] = TBERValue::Text(key.substr(0, key.find('\x01')), TTagKind::TTbPChar);
        info[4] = TBERValue::Integer(1);
        TBERValue units = TBERValue::SequenceOf();
        const std::pair<const char*, std::string> texts[] = {
            {"2", std::to_string(row.Id)}, {"9", row.ItemBarcode},   {"10", row.Due},
            {"11", std::to_string(row.From)}, {"12", std::to_string(row.To)}, {"13", std::to_string(row.Status)},
            {"14", row.Author},            {"15", row.Title},        {"16", row.PatronName},
            {"17", row.PatronBarcode},
        };
        for (const auto& [suffix, text] : texts) units.Items().push_back(ScanEntryInfo(oid + suffix, 0, text));
        info[6] = std::move(units);
        list.Items().push_back(TBERValue::Choice(1, std::move(info)));
    }
    FinishScanResponse(response, std::move(list), first, last, before);
}

}  // namespace halvex::server
