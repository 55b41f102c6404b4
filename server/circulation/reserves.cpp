/*
 * Keeps course reserve lists in SQLite (courses, their instructors, and the items set aside for a
 * period) and answers searches and change requests about them as BER records. Searches pick
 * courses or a location's items, then build records through the same two row-to-record helpers
 * that most replies to list changes use. The change operations check the request first, write only
 * when nothing stands in the way, and then read the tables again for the reply. An item's list
 * text, "course:row", goes out with the item and comes back to name the row to change. Periods are
 * stored as fixed-width digit stamps, so both SQL and C++ order them by plain text comparison.
 */
#include "server/circulation/reserves.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue.h"
#include "server/circulation/circ_history.h"
#include "server/circ_wire.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;
using namespace circ_wire;

// 126 is the instructor's (patron) barcode; 211 the catalogue browse's course key.
enum : int {
    kUseItem = 127, kUseCourse = 210, kUseCourseKey = 211, kUseInstructorBarcode = 126, kUseInstructor = -211,
    kUseRecord = 105, kUseReserveLocation = 205
};

// Fourteen digits, year first and zero-padded, so text order is time order. The queries and
// comparisons below rely on that; a stamp of another width or layout would sort wrongly.
std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

// Reads a stamp back into a day number plus a fraction of a day. The time may be missing, as
// part() gives 0 for digits beyond the end, and seconds are dropped. "20261230143000" gives that
// day plus (14 * 60 + 30) / 1440, about 0.604.
TDateTime FromStamp(const std::string& text)
{
    // Text too short for a date, or a date that does not exist, gives 0 instead of an error, so
    // callers cannot tell it from day 0.
    if (text.size() < 8) return 0;
    auto part = [&](size_t at) { return at + 2 <= text.size() ? std::atoi(text.substr(at, 2).c_str()) : 0; };
    TDateTime day = 0;
    if (!TryEncodeDate(std::atoi(text.substr(0, 4).c_str()), part(4), part(6), day)) return 0;
    return day + (part(8) * 60 + part(10)) / 1440.0;
}

// Turns a stored stamp into the five-part wire date: year, month, day, hour, minute. Stamp47 is
// the way back, for dates a client sends.
TBERValue DateAndTime(const std::string& stamp)
{
    const TDateTime value = FromStamp(stamp);
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, ms);
    TBERValue v = TBERValue::Sequence(bt::T47);
    v[0] = TBERValue::Integer(y);
    v[1] = TBERValue::Integer(m);
    v[2] = TBERValue::Integer(d);
    v[3] = TBERValue::Integer(h);
    v[4] = TBERValue::Integer(n);
    return v;
}

TBERValue PChar(const std::string& text) { return TBERValue::Text(text, TTagKind::TTbPChar); }

// Builds an item from the current row of a statement that starts with kItemColumns. Columns are
// read by position, so a change to that SELECT must be matched here. Empty title, author, call
// number, notes and link are left absent instead of being sent as empty text. The statement is not
// stepped, so the caller keeps control of the loop.
TBERValue ReserveItem(TStatement& row)
{
    // Columns: barcode, title, author, item class, begin, end, reserve location, call number, allow requests,
    // copy, record, owning location, pull date, notes, (course, row,) link address.
    const TTagTable& t = bt::T153;
    TBERValue item = TBERValue::Sequence(t);
    F(item, t, 1) = PChar(row.Text(0));
    if (!row.Text(1).empty()) F(item, t, 2) = PChar(row.Text(1));
    F(item, t, 3) = TBERValue::Integer(1);
    F(item, t, 4) = TBERValue::Integer(row.Int(3));
    // The list text: the entry's list and row, carried back by item changes.
    F(item, t, 5) = PChar(std::to_string(row.Int(14)) + ":" + std::to_string(row.Int(15)));
    F(item, t, 6) = DateAndTime(row.Text(4));
    F(item, t, 7) = DateAndTime(row.Text(5));
    F(item, t, 8) = TBERValue::Integer(row.Int(6));
    if (!row.Text(7).empty()) F(item, t, 9) = PChar(row.Text(7));
    F(item, t, 10) = TBERValue::Integer(row.Int(8));
    if (!row.Text(2).empty()) F(item, t, 11) = PChar(row.Text(2));
    F(item, t, 13) = TBERValue::Integer(row.Int(9));
    F(item, t, 14) = TBERValue::Integer(row.Int(10));
    F(item, t, 15) = TBERValue::Integer(row.Int(11));
    F(item, t, 16) = DateAndTime(row.Text(12));
    if (!row.Text(13).empty()) F(item, t, 17) = PChar(row.Text(13));
    // The link column comes after course and row in the SELECT, hence index 16. It is the one text
    // here sent with the default text tag instead of the PChar one.
    if (!row.Text(16).empty()) F(item, t, 22) = TBERValue::Text(row.Text(16));
    F(item, t, 23) = TBERValue::Integer(0);
    return item;
}

// The common start of each item query; callers append further joins, conditions and the order. The
// LEFT JOIN keeps an item whose record is missing, while a row whose item is gone drops out.
// display_title and display_author are not built into SQLite, so the connection must have them
// registered before these queries are prepared.
constexpr const char* kItemColumns =
    "SELECT i.barcode, display_title(r.marc), display_author(r.marc), i.item_class, c.begins, c.ends, c.location,"
    " i.call_number, c.allow_requests, i.copy, i.record, i.location, c.pull, c.notes, c.course, c.rowid,"
    " c.link FROM course_items c JOIN items i ON i.id = c.item LEFT JOIN records r ON r.id = i.record";

// Which items of a list a reply carries.
enum class TItems { Current, Archived, All, None };

// One reserve: the course, its instructors and items (only the row when
// given: a reply about one item carries it alone).
TBERValue Reserve(sqlite3* db, int64_t course, TItems which = TItems::All, int64_t onlyRow = -1)
{
    const TTagTable& t = bt::T155;
    TStatement find(db, "SELECT id, code, title, section FROM courses WHERE id = ?");
    find.Bind(1, course);
    TBERValue reserve = TBERValue::Sequence(t);
    // An unknown course gives a sequence with no field set, not an error; operations that must
    // refuse it check courseExists beforehand.
    if (!find.Step()) return reserve;
    F(reserve, t, 1) = TBERValue::Integer(find.Int(0));
    F(reserve, t, 2) = PChar(find.Text(1));
    F(reserve, t, 3) = PChar(find.Text(2));
    std::vector<TBERValue> instructors;
    TStatement people(db, "SELECT ident, name FROM course_instructors WHERE course = ? ORDER BY position");
    people.Bind(1, course);
    while (people.Step()) {
        TBERValue instructor = TBERValue::Sequence(bt::T154);
        instructor[0] = PChar(people.Text(0));
        if (!people.Text(1).empty()) instructor[1] = PChar(people.Text(1));
        instructors.push_back(std::move(instructor));
    }
    // The instructor list is set even when it is empty, whereas the section and the items below
    // are left out when there are none.
    F(reserve, t, 4) = TBERValue::SequenceOf(std::move(instructors));
    if (!find.Text(3).empty()) F(reserve, t, 6) = PChar(find.Text(3));
    std::vector<TBERValue> items;
    // The courses join is there for the Archived filter, which needs k.active.
    std::string sql = std::string(kItemColumns) + " JOIN courses k ON k.id = c.course WHERE c.course = ?1";
    if (which == TItems::Current) sql += " AND c.archived = 0";
    // An inactive course counts all its items as archived, whatever their own flag says. That is
    // why archiving a list only has to change the course row.
    if (which == TItems::Archived) sql += " AND (c.archived = 1 OR k.active = 0)";
    // A condition that is false for each row: the reply then carries the course and its
    // instructors but no items.
    if (which == TItems::None) sql += " AND 0";
    if (onlyRow >= 0) sql += " AND c.rowid = ?2";
    sql += " ORDER BY c.rowid";
    TStatement list(db, sql.c_str());
    list.Bind(1, course);
    // The second parameter exists in the SQL only when a row was asked for, so it is bound under
    // the same condition that added it.
    if (onlyRow >= 0) list.Bind(2, onlyRow);
    while (list.Step()) items.push_back(ReserveItem(list));
    if (!items.empty()) F(reserve, t, 7) = TBERValue::SequenceOf(std::move(items));
    return reserve;
}

// The courses a key finds among the current lists (not archived, their
// items not archived) or the archived ones (archived lists, and the lists
// with archived items).
std::vector<int64_t> Courses(sqlite3* db, bool archived, int use, const std::string& term)
{
    // Each key supplies a condition on course k; the query around it adds the current or archived
    // test and the order. All conditions share ?1, the archived flag, and ?2, the term, where "*"
    // matches any value.
    const char* match = nullptr;
    switch (use) {
    // The item row itself must be on the side being searched. Among current lists its archived
    // flag must be 0; among archived ones either the flag is 1 or the whole course is inactive.
    case kUseItem:
        match = "EXISTS (SELECT 1 FROM course_items c JOIN items i ON i.id = c.item WHERE c.course = k.id"
                " AND (i.barcode = ?2 OR ?2 = '*') AND (?1 = 1 OR c.archived = 0) AND (?1 = 0 OR c.archived = 1 OR k.active = 0))";
        break;
    case kUseCourse:
    case kUseCourseKey:
        match = "(k.code = ?2 OR ?2 = '*')";
        break;
    case kUseInstructor:
    case kUseInstructorBarcode:
        match = "EXISTS (SELECT 1 FROM course_instructors p WHERE p.course = k.id AND (p.ident = ?2 OR ?2 = '*'))";
        break;
    // The record number is cast to text and compared with the term as typed, so "0042" does not
    // find record 42.
    case kUseRecord:
        match = "EXISTS (SELECT 1 FROM course_items c JOIN items i ON i.id = c.item WHERE c.course = k.id"
                " AND (CAST(i.record AS TEXT) = ?2 OR ?2 = '*'))";
        break;
    default:
        throw ESearchError(114, std::to_string(use));
    }
    // An active course with one archived item passes both tests: it is found among the current
    // lists for its remaining items and among the archived ones for that item. An inactive course
    // is found only among the archived ones.
    const std::string sql = std::string("SELECT k.id FROM courses k WHERE ") + match +
                            " AND (CASE WHEN ?1 = 1 THEN k.active = 0 OR EXISTS (SELECT 1 FROM course_items a"
                            " WHERE a.course = k.id AND a.archived = 1) ELSE k.active = 1 END) ORDER BY k.id";
    TStatement find(db, sql.c_str());
    find.Bind(1, int64_t{archived ? 1 : 0}).Bind(2, term);
    std::vector<int64_t> ids;
    while (find.Step()) ids.push_back(find.Int(0));
    return ids;
}

// A location's reserve items: on, those whose period runs now (kind 1);
// off, those whose period is still to come (kind 2). One entry per list an
// item is on, that list first.
TBERValue ItemsOfLocation(sqlite3* db, bool on, int location, TDateTime now)
{
    // Stamps are compared as text in the query. Both ends of the period count as inside it, and an
    // item whose period is over appears in neither answer.
    const std::string stamp = Stamp(now);
    const std::string sql = std::string(kItemColumns) +
                            " JOIN courses k ON k.id = c.course WHERE k.active = 1 AND c.archived = 0 AND c.location = ?1"
                            " AND (CASE WHEN ?3 = 1 THEN c.begins <= ?2 AND ?2 <= c.ends ELSE c.begins > ?2 END)"
                            " ORDER BY i.barcode, c.course";
    TStatement list(db, sql.c_str());
    list.Bind(1, int64_t{location}).Bind(2, stamp).Bind(3, int64_t{on ? 1 : 0});
    std::vector<TBERValue> entries;
    while (list.Step()) {
        TBERValue entry = TBERValue::Sequence(bt::T164);
        entry[0] = TBERValue::Integer(on ? 1 : 2);
        entry[1] = ReserveItem(list);
        // The entry carries the full reserve of the list this row belongs to. Column 14 is the
        // course id, so an item on three lists gives three entries, each with its own list.
        entry[2] = TBERValue::SequenceOf({Reserve(db, list.Int(14))});
        entries.push_back(std::move(entry));
    }
    // A location without reserve items answers a record without entries.
    TBERValue record = TBERValue::Sequence(bt::T165);
    // The entry list stays absent when empty, yet the record itself is still returned, unlike the
    // course searches, which return an absent value when they find nothing.
    if (!entries.empty()) record[0] = TBERValue::SequenceOf(std::move(entries));
    return record;
}

// Starts as a successful reply echoing the request. The operation then overwrites single fields:
// the success flag and diagnostics on a refusal, the override code on a question or a finished
// change.
TBERValue OnOffBody(int function, const std::string& barcode, int override, int course)
{
    const TTagTable& t = bt::T167;
    TBERValue body = TBERValue::Sequence(t);
    F(body, t, 1) = TBERValue::Integer(1);
    F(body, t, 2) = TBERValue::Integer(function);
    F(body, t, 3) = PChar(barcode);
    F(body, t, 4) = TBERValue::Integer(override);
    F(body, t, 5) = TBERValue::Integer(course);
    return body;
}

// A loan is open while returned_at is null, so past loans of the item do not count.
bool ItemIsLent(sqlite3* db, int64_t item)
{
    TStatement lent(db, "SELECT 1 FROM loans WHERE item = ? AND returned_at IS NULL");
    lent.Bind(1, item);
    return lent.Step();
}

}  // namespace

namespace {

// The request's own fields, kept so that each reply, including a refusal, repeats them and the
// client can match the answer to what it asked.
struct TReserveEcho {
    int KeyType = -1;
    std::string Key;
    bool Archived = false;
    int Function = -1;
    std::string DataText;
    int Override = 0;
};

// The override code is a parameter of its own and not taken from the echo: 1 tells the client that
// a question is open, 0 that none is, whatever code the request carried.
TBERValue ReserveReply(const TReserveEcho& echo, bool success, int override)
{
    const TTagTable& t = bt::T160;
    TBERValue body = TBERValue::Sequence(t);
    F(body, t, 1) = TBERValue::Integer(success ? 1 : 0);
    F(body, t, 2) = TBERValue::Integer(echo.KeyType);
    F(body, t, 3) = PChar(echo.Key);
    F(body, t, 5) = TBERValue::Integer(echo.Archived ? 1 : 0);
    F(body, t, 6) = TBERValue::Integer(echo.Function);
    F(body, t, 7) = PChar(echo.DataText);
    F(body, t, 8) = TBERValue::Integer(override);
    return body;
}

// Makes a stored stamp of a wire date, with the seconds set to 00: 2026, 12, 30, 14, 30 becomes
// "20261230143000". An absent date, or one with fewer than five parts, gives empty text, which
// callers read as "not sent" and answer with a default or by leaving the column alone.
std::string Stamp47(const TBERValue& date)
{
    if (!date.IsPresent() || date.GetCount() < 5) return std::string();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00", static_cast<int>(date[0].GetInt()),
                  static_cast<int>(date[1].GetInt()), static_cast<int>(date[2].GetInt()),
                  static_cast<int>(date[3].GetInt()), static_cast<int>(date[4].GetInt()));
    return text;
}

// Replaces the course's instructors as a whole: the old rows go first, so a header without an
// instructor list leaves the course with none. Positions follow the order sent and skip absent
// entries without leaving a gap. Each name is looked up by ident, since the request carries only
// idents.
void WriteInstructors(sqlite3* db, int64_t course, const TBERValue& header)
{
    TStatement clear(db, "DELETE FROM course_instructors WHERE course = ?");
    clear.Bind(1, course);
    clear.Run();
    const TBERValue& list = R(header, bt::T157, 3);
    if (!list.IsPresent()) return;
    int64_t position = 0;
    for (const TBERValue& id : list.Items()) {
        if (!id.IsPresent()) continue;
        std::string name;
        {
            TStatement patron(db, "SELECT name FROM patrons WHERE barcode = ?");
            patron.Bind(1, id.GetText());
            if (patron.Step()) name = patron.Text(0);
        }
        // Without a patron name, the course with the lowest id that has a name for this ident
        // supplies it; if there is none, the name is stored empty and Reserve leaves it out.
        if (name.empty()) {
            // An instructor who is no patron keeps the name another list knows.
            TStatement known(db, "SELECT name FROM course_instructors WHERE ident = ? AND name <> '' AND course <> ?"
                                 " ORDER BY course LIMIT 1");
            known.Bind(1, id.GetText()).Bind(2, course);
            if (known.Step()) name = known.Text(0);
        }
        TStatement add(db, "INSERT INTO course_instructors(course, position, ident, name) VALUES (?, ?, ?, ?)");
        add.Bind(1, course).Bind(2, position++).Bind(3, id.GetText()).Bind(4, name);
        add.Run();
    }
}

// The entry's list and row from an item's list text "course:row".
bool ParseListText(const std::string& text, int64_t& course, int64_t& row)
{
    // "3:17" gives course 3 and row 17. Text without a colon is refused, and so is a part that is
    // not a number, because atoll makes it 0 and both ids must be above 0.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    course = std::atoll(text.substr(0, colon).c_str());
    row = std::atoll(text.substr(colon + 1).c_str());
    return course > 0 && row > 0;
}

}  // namespace

// Operation 19: the list functions 1-5 and the item functions 6-9 on
// `courses` and `course_items`. A change that needs the operator (deleting a
// list that still has items, adding an item that is on another current
// list) answers a message below 24000 with override code 1 and changes
// nothing until a repeat carries it; override -1 changes nothing. Archiving
// or deleting a lent item is 4091.
TBERValue ReserveRequestOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request, TDateTime now)
{
    const TTagTable& in = bt::T159;
    // Filled before any check, because all three reply helpers below build on it.
    TReserveEcho echo;
    echo.KeyType = static_cast<int>(Int(request, in, 1, -1));
    echo.Key = Text(request, in, 2);
    echo.Archived = Int(request, in, 3, 0) != 0;
    echo.Function = static_cast<int>(Int(request, in, 4, -1));
    echo.DataText = Text(request, in, 5);
    echo.Override = static_cast<int>(Int(request, in, 6, 0));
    const TBERValue& header = R(request, in, 7);
    const TBERValue& entry = R(request, in, 8);
    const TTagTable& t = bt::T160;
    // A refusal: success 0 with a diagnostic and no list. It writes nothing itself, so it must be
    // reached before the first write.
    const auto fail = [&](int condition, const std::string& text) {
        TBERValue body = ReserveReply(echo, false, 0);
        F(body, t, 10) = TBERValue::SequenceOf({DiagRec(condition, text)});
        return ReplyPdu(pdu, 20, std::move(body));
    };
    // A question counts as a success with override code 1 and a message. The change happens only
    // when the same request returns with override 1, so a caller must ask before it writes.
    const auto ask = [&](int code, const std::string& text, TBERValue list) {
        TBERValue body = ReserveReply(echo, true, 1);
        if (list.IsPresent()) F(body, t, 9) = std::move(list);
        F(body, t, 11) = TBERValue::SequenceOf({Message(code, text)});
        return ReplyPdu(pdu, 20, std::move(body));
    };
    // A finished or declined request: success, override 0 and, unless the list is absent, the list
    // as it now stands.
    const auto done = [&](TBERValue list) {
        TBERValue body = ReserveReply(echo, true, 0);
        if (list.IsPresent()) F(body, t, 9) = std::move(list);
        return ReplyPdu(pdu, 20, std::move(body));
    };
    const TItems shown = echo.Archived ? TItems::Archived : TItems::Current;
    // Used by functions 2 to 6, where the data text is a plain course id. Text that is not a
    // number becomes 0 and is then refused by courseExists. Functions 7 to 9 take "course:row" and
    // parse it separately.
    const int64_t course = std::atoll(echo.DataText.c_str());
    const auto courseExists = [&](int64_t id) {
        TStatement find(db, "SELECT 1 FROM courses WHERE id = ?");
        find.Bind(1, id);
        return find.Step();
    };
    // Overwrites code, title and section together and replaces the instructors, so the header must
    // be complete; a partial one would not keep the old values.
    const auto writeHeader = [&](int64_t id) {
        TStatement set(db, "UPDATE courses SET code = ?, title = ?, section = ? WHERE id = ?");
        set.Bind(1, Text(header, bt::T157, 1)).Bind(2, Text(header, bt::T157, 2)).Bind(3, Text(header, bt::T157, 4));
        set.Bind(4, id);
        set.Run();
        WriteInstructors(db, id, header);
    };
    // Inserts an empty active course and lets writeHeader fill it, so new and changed courses are
    // written by the same code.
    const auto newCourse = [&]() {
        TStatement add(db, "INSERT INTO courses(code, title, section, active) VALUES ('', '', '', 1)");
        add.Run();
        // The id must be read before writeHeader runs: that inserts instructor rows, and the last
        // insert id would then be one of theirs.
        const int64_t id = sqlite3_last_insert_rowid(db);
        writeHeader(id);
        return id;
    };
    switch (echo.Function) {
    case 1:
    // Function 1 creates a list and function 2 creates one with the items of another. Both need a
    // header.
    case 2: {
        if (!header.IsPresent()) return fail(4050, "no course");
        // Code and section together must be unique among active courses only, so the code of an
        // archived list can be used again.
        TStatement twin(db, "SELECT 1 FROM courses WHERE active = 1 AND code = ? AND section = ?");
        twin.Bind(1, Text(header, bt::T157, 1)).Bind(2, Text(header, bt::T157, 4));
        if (twin.Step()) return fail(4048, Text(header, bt::T157, 1) + " " + Text(header, bt::T157, 4));
        // The source is checked before the new course is inserted, so a wrong id leaves no empty
        // list behind.
        if (echo.Function == 2 && !courseExists(course)) return fail(4047, "");
        const int64_t id = newCourse();
        if (echo.Function == 2) {
            // Only items not archived on the source are copied, with their periods, location,
            // notes and link unchanged. The copies take the column default and start as not
            // archived.
            TStatement copy(db, "INSERT INTO course_items(course, item, begins, ends, pull, location, allow_requests, notes, link)"
                                " SELECT ?, item, begins, ends, pull, location, allow_requests, notes, link FROM course_items"
                                " WHERE course = ? AND archived = 0");
            copy.Bind(1, id).Bind(2, course);
            copy.Run();
        }
        return done(Reserve(db, id, TItems::Current));
    }
    case 3:
        if (!courseExists(course)) return fail(4047, "");
        // Without a header nothing is written and the reply just shows the list as it is.
        if (header.IsPresent()) writeHeader(course);
        return done(Reserve(db, course, shown));
    case 4:
    case 5: {
        if (!courseExists(course)) return fail(4047, "");
        if (echo.Override == -1) return done(Reserve(db, course, shown));
        if (echo.Function == 4) {
            // Archived items count too: a list whose current items are all gone still asks before
            // it is deleted.
            TStatement items(db, "SELECT COUNT(*) FROM course_items WHERE course = ?");
            items.Bind(1, course);
            if (items.Step() && items.Int(0) > 0 && echo.Override != 1)
                return ask(14311, "",
                           Reserve(db, course, shown));
            // Each statement has one parameter, the course id, so one loop can bind them all.
            // Items and instructors go before the course, because the tables declare no foreign
            // keys that would remove them.
            for (const char* sql : {"DELETE FROM course_items WHERE course = ?", "DELETE FROM course_instructors WHERE course = ?",
                                    "DELETE FROM courses WHERE id = ?"}) {
                TStatement gone(db, sql);
                gone.Bind(1, course);
                gone.Run();
            }
            // The course no longer exists, so the reply has no list to carry.
            return done(TBERValue());
        }
        // Only the course is marked; the items keep their own flags. The Archived filter in the
        // reply still finds them, as it also accepts items of an inactive course.
        TStatement archive(db, "UPDATE courses SET active = 0 WHERE id = ?");
        archive.Bind(1, course);
        archive.Run();
        return done(Reserve(db, course, TItems::Archived));
    }
    case 6: {
        if (!courseExists(course)) return fail(4047, "");
        int64_t item = -1;
        {
            TStatement find(db, "SELECT id FROM items WHERE barcode = ?");
            find.Bind(1, echo.Key);
            if (find.Step()) item = find.Int(0);
        }
        if (item < 0) return fail(4002, echo.Key);
        // Row 0 matches nothing, since SQLite numbers these rows from 1, so a declined addition
        // shows the course without items.
        if (echo.Override == -1) return done(Reserve(db, course, shown, 0));
        {
            // Only other active lists matter here, and only rows not archived on them. The
            // question's text is the code of such a course, so the operator sees where the item
            // already is.
            TStatement twin(db, "SELECT k.code FROM course_items c JOIN courses k ON k.id = c.course"
                                " WHERE c.item = ? AND c.archived = 0 AND k.active = 1 AND c.course <> ?");
            twin.Bind(1, item).Bind(2, course);
            if (twin.Step() && echo.Override != 1)
                return ask(14312, twin.Text(0),
                           TBERValue());
        }
        const std::string begins = Stamp47(R(entry, bt::T158, 3));
        const std::string ends = Stamp47(R(entry, bt::T158, 4));
        TStatement add(db, "INSERT INTO course_items(course, item, begins, ends, pull, location, allow_requests, notes)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Defaults count from midnight today. On 10 March 2026 a request without dates runs from
        // 20260310000000 to 20260608000000, with the pull date one day later, 9 June. When an end
        // is sent, the pull date is that same end.
        add.Bind(1, course).Bind(2, item).Bind(3, begins.empty() ? Stamp(std::floor(now)) : begins);
        add.Bind(4, ends.empty() ? Stamp(std::floor(now) + 90) : ends);
        add.Bind(5, ends.empty() ? Stamp(std::floor(now) + 91) : ends);
        add.Bind(6, Int(entry, bt::T158, 5, 10000)).Bind(7, Int(entry, bt::T158, 6, 0)).Bind(8, Text(entry, bt::T158, 7));
        add.Run();
        // The last insert is the new item row, so the reply carries that item alone. Another
        // insert between add.Run() and this line would show the wrong row.
        return done(Reserve(db, course, TItems::All, sqlite3_last_insert_rowid(db)));
    }
    case 7:
    case 8:
    case 9: {
        int64_t list = -1, row = -1;
        // These functions work on one row of one list, so an item on several lists is changed only
        // on the list named.
        if (!ParseListText(echo.DataText, list, row)) return fail(4047, "");
        int64_t item = -1;
        {
            // Row, course and barcode must all agree. SQLite can give a deleted row's number to a
            // later row, so the row number alone could point at another item when the client's
            // list text is old.
            TStatement find(db, "SELECT c.item FROM course_items c JOIN items i ON i.id = c.item"
                                " WHERE c.rowid = ? AND c.course = ? AND i.barcode = ?");
            find.Bind(1, row).Bind(2, list).Bind(3, echo.Key);
            if (find.Step()) item = find.Int(0);
        }
        if (item < 0) return fail(4047, "");
        if (echo.Function == 7) {
            // A column name cannot be a bound parameter, so it is joined into the SQL; callers
            // must pass a fixed name and never text from the request. The value is bound, and its
            // type may be a number or text.
            const auto set = [&](const char* column, auto value) {
                const std::string sql = std::string("UPDATE course_items SET ") + column + " = ? WHERE rowid = ?";
                TStatement change(db, sql.c_str());
                change.Bind(1, value).Bind(2, row);
                change.Run();
            };
            // The class belongs to the item and not to the list row, so this change shows on each
            // list the item is on.
            if (R(entry, bt::T158, 2).IsPresent()) {
                TStatement cls(db, "UPDATE items SET item_class = ? WHERE id = ?");
                cls.Bind(1, Int(entry, bt::T158, 2, 0)).Bind(2, item);
                cls.Run();
            }
            // Each field is changed only when it was sent. A date that Stamp47 cannot use counts
            // as not sent, so the stored one stays.
            if (!Stamp47(R(entry, bt::T158, 3)).empty()) set("begins", Stamp47(R(entry, bt::T158, 3)));
            if (!Stamp47(R(entry, bt::T158, 4)).empty()) set("ends", Stamp47(R(entry, bt::T158, 4)));
            if (R(entry, bt::T158, 5).IsPresent()) set("location", Int(entry, bt::T158, 5, 10000));
            if (R(entry, bt::T158, 6).IsPresent()) set("allow_requests", Int(entry, bt::T158, 6, 0));
            if (R(entry, bt::T158, 7).IsPresent()) set("notes", Text(entry, bt::T158, 7));
            return done(Reserve(db, list, TItems::All, row));
        }
        if (ItemIsLent(db, item))
            return fail(4091, "");
        // Function 9 keeps the row and marks it archived; function 8 removes it.
        TStatement change(db, echo.Function == 9 ? "UPDATE course_items SET archived = 1 WHERE rowid = ?"
                                                 : "DELETE FROM course_items WHERE rowid = ?");
        change.Bind(1, row);
        change.Run();
        // The row has left the current list, so the reply carries the course without items.
        return done(Reserve(db, list, TItems::None));
    }
    default:
        return fail(4050, "function " + std::to_string(echo.Function));
    }
}

// Operation 21: 1 activates a scheduled item now, 2 archives and 3 deletes an
// item on reserve, each on the one list the course id names. Activating an
// item whose period starts more than a week away needs the operator: message
// 14310 with override code 1, honoured once; override -1 changes nothing.
// A lent item is not archived or deleted (4091).
TBERValue ReserveOnOffOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request, TDateTime now)
{
    const TTagTable& in = bt::T166;
    const int function = static_cast<int>(Int(request, in, 1, -1));
    const std::string barcode = Text(request, in, 2);
    const int override = static_cast<int>(Int(request, in, 3, 0));
    const int course = static_cast<int>(Int(request, in, 4, -1));
    // Built before any check, as all outcomes below send this one body with a few fields changed.
    TBERValue body = OnOffBody(function, barcode, override, course);
    const auto fail = [&](int condition, const std::string& text) {
        F(body, bt::T167, 1) = TBERValue::Integer(0);
        F(body, bt::T167, 6) = TBERValue::SequenceOf({DiagRec(condition, text)});
        return ReplyPdu(pdu, 22, std::move(body));
    };
    // A declined question is answered as a success before anything is looked up, so it succeeds
    // even when the item has since left the list.
    if (override == -1) return ReplyPdu(pdu, 22, std::move(body));
    // Rows already archived are not found, so archiving the same item twice answers 4047 the
    // second time.
    TStatement find(db, "SELECT c.rowid, c.item, c.begins FROM course_items c JOIN items i ON i.id = c.item"
                        " WHERE i.barcode = ? AND c.course = ? AND c.archived = 0");
    find.Bind(1, barcode).Bind(2, int64_t{course});
    if (!find.Step()) return fail(4047, "");
    const int64_t row = find.Int(0);
    const int64_t item = find.Int(1);
    if (function == 1) {
        // The limit is midnight seven days from today. On the 10th, an item starting on the 17th
        // at 00:00 equals the limit and is activated at once; one starting a minute later asks
        // first.
        if (find.Text(2) > Stamp(std::floor(now) + 7) && override != 1) {
            // The success flag stays 1: the override code and the message mark this as a question,
            // and the row is untouched.
            F(body, bt::T167, 4) = TBERValue::Integer(1);
            F(body, bt::T167, 7) = TBERValue::SequenceOf(
                {Message(14310, "")});
            return ReplyPdu(pdu, 22, std::move(body));
        }
        // Activating moves the start to midnight today, so the item counts as running from now on.
        // The end of the period stays as it was.
        TStatement set(db, "UPDATE course_items SET begins = ? WHERE rowid = ?");
        set.Bind(1, Stamp(std::floor(now))).Bind(2, row);
        set.Run();
    } else if (function == 2 || function == 3) {
        if (ItemIsLent(db, item))
            return fail(4091, "");
        TStatement change(db, function == 2 ? "UPDATE course_items SET archived = 1 WHERE rowid = ?"
                                            : "DELETE FROM course_items WHERE rowid = ?");
        change.Bind(1, row);
        change.Run();
    } else {
        return fail(4050, "function " + std::to_string(function));
    }
    // Clears the code echoed from the request; otherwise a confirmed repeat would come back with 1
    // and look like a new question.
    F(body, bt::T167, 4) = TBERValue::Integer(0);
    return ReplyPdu(pdu, 22, std::move(body));
}

// Operation 17: the reserve items lent and due back by the date (and, with
// it, the time of day), or the loan of one item barcode.
TBERValue ReserveDueOperation(sqlite3* db, const TBERValue& pdu, const TBERValue& request)
{
    const TTagTable& in = bt::T162;
    const std::string barcode = Text(request, in, 1);
    const TBERValue& time = R(request, in, 2);
    const TBERValue& date = R(request, in, 3);
    // Empty means no limit, and the query tests for that. A time sent without a date is ignored.
    std::string until;
    if (date.IsPresent()) {
        char text[32];
        // Without a time the whole day counts: 30 December 2026 gives "20261230235959". With 14:30
        // it is "20261230143059", the seconds being 59 so that a loan due within that minute is
        // still included.
        const int hour = time.IsPresent() ? static_cast<int>(time[0].GetInt()) : 23;
        const int minute = time.IsPresent() ? static_cast<int>(time[1].GetInt()) : 59;
        std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d59", static_cast<int>(date[0].GetInt()),
                      static_cast<int>(date[1].GetInt()), static_cast<int>(date[2].GetInt()), hour, minute);
        until = text;
    }
    // GROUP BY l.id gives one line per loan even when the item is on several active lists; reserve
    // location and notes then come from one of those lists. The owning location is selected twice
    // because two fields of the line carry it, which puts the reserve location at index 10 and the
    // renewals at 11.
    TStatement find(db,
                    "SELECT i.barcode, p.barcode, l.due_at, l.out_at, display_author(r.marc), display_title(r.marc),"
                    " i.call_number, i.record, i.location, i.location, c.location, l.renewals, c.notes"
                    " FROM loans l JOIN items i ON i.id = l.item JOIN patrons p ON p.id = l.patron"
                    " JOIN course_items c ON c.item = l.item AND c.archived = 0"
                    " JOIN courses k ON k.id = c.course AND k.active = 1"
                    " LEFT JOIN records r ON r.id = i.record"
                    " WHERE l.returned_at IS NULL AND (?1 = '' OR i.barcode = ?1) AND (?2 = '' OR l.due_at <= ?2)"
                    " GROUP BY l.id ORDER BY l.due_at, i.barcode");
    // Barcode and limit work together when both are sent; with neither, all open loans of reserve
    // items are listed.
    find.Bind(1, barcode).Bind(2, until);
    const TTagTable& t = bt::T161;
    std::vector<TBERValue> lines;
    while (find.Step()) {
        TBERValue line = TBERValue::Sequence(t);
        if (!find.Text(4).empty()) F(line, t, 1) = PChar(find.Text(4));
        if (!find.Text(5).empty()) F(line, t, 2) = PChar(find.Text(5));
        if (!find.Text(6).empty()) F(line, t, 3) = PChar(find.Text(6));
        F(line, t, 4) = PChar(find.Text(0));
        F(line, t, 5) = PChar(find.Text(1));
        F(line, t, 6) = TBERValue::Integer(find.Int(7));
        F(line, t, 7) = DateAndTime(find.Text(3));
        F(line, t, 8) = DateAndTime(find.Text(2));
        // The desk sends no letters: the letter date is the day of lending.
        const TBERValue out = DateAndTime(find.Text(3));
        // Year, month and day are the first three parts of the date and time, so copying those
        // gives the plain date.
        TBERValue letter = TBERValue::Sequence(bt::T51);
        for (size_t i = 0; i < 3; ++i) letter[i] = out[i];
        F(line, t, 9) = std::move(letter);
        F(line, t, 10) = TBERValue::Integer(find.Int(8));
        F(line, t, 11) = TBERValue::Integer(find.Int(9));
        F(line, t, 12) = TBERValue::Integer(find.Int(11));
        F(line, t, 13) = TBERValue::Integer(find.Int(10));
        if (!find.Text(12).empty()) F(line, t, 14) = PChar(find.Text(12));
        F(line, t, 15) = TBERValue::Integer(0);
        lines.push_back(std::move(line));
    }
    const TTagTable& o = bt::T163;
    TBERValue body = TBERValue::Sequence(o);
    F(body, o, 1) = TBERValue::Integer(1);
    // No matching loan is still a success, just without lines.
    if (!lines.empty()) F(body, o, 2) = TBERValue::SequenceOf(std::move(lines));
    return ReplyPdu(pdu, 18, std::move(body));
}

// Can run at each start, since existing tables are left alone. course_items declares no key of its
// own: its implicit rowid is what list texts carry and what the item functions look up. Two rows
// may hold the same item, as it can be on several lists.
void CreateReserveTables(sqlite3* db)
{
    RunSchema(db, {
        "CREATE TABLE IF NOT EXISTS courses(id INTEGER PRIMARY KEY, code TEXT NOT NULL, title TEXT NOT NULL,"
        " section TEXT NOT NULL DEFAULT '', active INTEGER NOT NULL DEFAULT 1)",
        "CREATE TABLE IF NOT EXISTS course_instructors(course INTEGER NOT NULL, position INTEGER NOT NULL,"
        " ident TEXT NOT NULL, name TEXT NOT NULL DEFAULT '')",
        "CREATE TABLE IF NOT EXISTS course_items(course INTEGER NOT NULL, item INTEGER NOT NULL,"
        " begins TEXT NOT NULL, ends TEXT NOT NULL, pull TEXT NOT NULL, location INTEGER NOT NULL,"
        " allow_requests INTEGER NOT NULL DEFAULT 0, notes TEXT NOT NULL DEFAULT '',"
        " archived INTEGER NOT NULL DEFAULT 0, link TEXT NOT NULL DEFAULT '')",
    });
}

// Replaces the parameter file's line instead of adding a second one, so the file should be loaded
// first. The time of day is dropped: any hour of 30 December 2026 gives 20261230 to 20270429, 120
// days later.
void SetReserveDefaultPeriod(TParameterTable& parameters, TDateTime today)
{
    const TDateTime day = std::floor(today);
    // A term of four months, longer than the stand-in's own 90 days for an
    // item sent without a period, so the two are told apart.
    parameters.ReplaceText("2 2001 tree [\"" + FormatDateTime("yyyymmdd", day) + "\" \"" +
                               FormatDateTime("yyyymmdd", day + 120) + "\"]\n",
                           "the demo's reserve period");
}

void LoadReservesDemo(sqlite3* db, TDateTime now)
{
    // Any course at all, from the demo or from a user, stops the loading, so repeated starts
    // neither duplicate rows nor undo changes.
    TStatement count(db, "SELECT COUNT(*) FROM courses");
    if (count.Step() && count.Int(0) > 0) return;
    // Lendable items well past those the other demo rows use.
    std::vector<int64_t> items;
    {
        // Takes the 31st to 34th lendable items by id. With fewer items in the catalogue the demo
        // adds nothing, so the items must be loaded before this runs.
        TStatement find(db, "SELECT id FROM items WHERE loan_period > 0 ORDER BY id LIMIT 4 OFFSET 30");
        while (find.Step()) items.push_back(find.Int(0));
    }
    if (items.size() < 4) return;
    auto course = [&](const char* code, const char* title, const char* section, bool active) {
        TStatement add(db, "INSERT INTO courses(code, title, section, active) VALUES (?, ?, ?, ?)");
        add.Bind(1, std::string(code)).Bind(2, std::string(title)).Bind(3, std::string(section));
        add.Bind(4, int64_t{active ? 1 : 0});
        add.Run();
        return sqlite3_last_insert_rowid(db);
    };
    // The period began a week ago and ends 90 days from now, so these items are running on the day
    // the demo is loaded.
    auto put = [&](int64_t id, int64_t item, bool allowRequests, const char* notes) {
        TStatement add(db, "INSERT INTO course_items(course, item, begins, ends, pull, location, allow_requests, notes)"
                           " VALUES (?, ?, ?, ?, ?, 10000, ?, ?)");
        add.Bind(1, id).Bind(2, item).Bind(3, Stamp(std::floor(now) - 7)).Bind(4, Stamp(std::floor(now) + 90));
        add.Bind(5, Stamp(std::floor(now) + 91)).Bind(6, int64_t{allowRequests ? 1 : 0}).Bind(7, std::string(notes));
        add.Run();
    };
    const int64_t history = course("HIST-101", "Introduction to Local History", "A", true);
    const char* people[][2] = {{"I-0001", "Archer, Ann"}, {"I-0002", "Baker, Bo"}};
    for (int i = 0; i < 2; ++i) {
        TStatement add(db, "INSERT INTO course_instructors(course, position, ident, name) VALUES (?, ?, ?, ?)");
        add.Bind(1, history).Bind(2, int64_t{i}).Bind(3, std::string(people[i][0])).Bind(4, std::string(people[i][1]));
        add.Run();
    }
    put(history, items[0], false, "Two-hour loan");
    {
        // Lent on its two-hour loan to the demo's fee patron P0092: due back at six tonight.
        TStatement patron(db, "SELECT id FROM patrons WHERE barcode = 'P0092'");
        // Without that patron only the loan is skipped. The day fractions are times: 0.5 is noon
        // and 0.75 is 18:00, six hours later.
        if (patron.Step()) {
            TStatement loan(db, "INSERT INTO loans(item, patron, out_at, due_at) VALUES (?, ?, ?, ?)");
            loan.Bind(1, items[0]).Bind(2, patron.Int(0)).Bind(3, Stamp(std::floor(now) + 0.5));
            loan.Bind(4, Stamp(std::floor(now) + 0.75));
            loan.Run();
        }
    }
    put(history, items[1], true, "");
    {
        // The reading list online: the row offers to open it.
        TStatement link(db, "UPDATE course_items SET link = ? WHERE course = ? AND item = ?");
        link.Bind(1, std::string("https://library.example.org/reserves/hist-101")).Bind(2, history).Bind(3, items[1]);
        link.Run();
    }
    put(history, items[2], false, "");
    // Inactive from the start, so it gives the archived searches something to find although its
    // item is not marked archived itself.
    const int64_t literature = course("LIT-205", "Nordic Literature", "", false);
    put(literature, items[3], false, "");
    // Scheduled: one item on three lists from three days on, one from a month on
    // (activating that early asks first).
    std::vector<int64_t> later;
    {
        // Continues at the 35th lendable item, right after the four taken above, so no item is
        // both running and scheduled.
        TStatement find(db, "SELECT id FROM items WHERE loan_period > 0 ORDER BY id LIMIT 2 OFFSET 34");
        while (find.Step()) later.push_back(find.Int(0));
    }
    if (later.size() < 2) return;
    // Starts the given number of days from today, runs for 60 days and is pulled the day after it
    // ends.
    auto schedule = [&](int64_t id, int64_t item, int from) {
        TStatement add(db, "INSERT INTO course_items(course, item, begins, ends, pull, location) VALUES (?, ?, ?, ?, ?, 10000)");
        add.Bind(1, id).Bind(2, item).Bind(3, Stamp(std::floor(now) + from)).Bind(4, Stamp(std::floor(now) + from + 60));
        add.Bind(5, Stamp(std::floor(now) + from + 61));
        add.Run();
    };
    const int64_t art = course("ART-110", "Art of the North", "B", true);
    const int64_t music = course("MUS-120", "Folk Music", "", true);
    // The same item on three courses gives three entries in the location search. Three days is
    // within the one-week limit, so activating it does not ask; the 30 days of the last line are
    // beyond it and do.
    schedule(history, later[0], 3);
    schedule(art, later[0], 3);
    schedule(music, later[0], 3);
    schedule(art, later[1], 30);
}

bool IsReserveDatabase(const std::string& suffix)
{
    // The comparison is exact, so the suffix must arrive in lower case with its colon.
    return suffix == ":reserve1" || suffix == ":reserve0" || suffix == ":rsrv_on" || suffix == ":rsrv_off";
}

// Answers both families of search. The first gives one record holding whole courses; the second
// gives one entry per item, each with its course. An absent value means nothing was found, except
// for a location search, which always returns a record.
TBERValue ReserveSearch(sqlite3* db, const std::string& suffix, int use, const std::string& term, TDateTime now)
{
    if (suffix == ":reserve1" || suffix == ":reserve0") {
        const bool archived = suffix == ":reserve1";
        const std::vector<int64_t> ids = Courses(db, archived, use, term);
        if (ids.empty()) return TBERValue();
        const TTagTable& t = bt::T156;
        TBERValue record = TBERValue::Sequence(t);
        F(record, t, 1) = TBERValue::Integer(use);
        F(record, t, 2) = PChar(term);
        F(record, t, 4) = TBERValue::Integer(archived ? 1 : 0);
        std::vector<TBERValue> reserves;
        for (int64_t id : ids) reserves.push_back(Reserve(db, id, archived ? TItems::Archived : TItems::Current));
        // The item filter matches the side that was searched, so a course found for its archived
        // items shows only those.
        F(record, t, 5) = TBERValue::SequenceOf(std::move(reserves));
        return record;
    }
    const bool on = suffix == ":rsrv_on";
    // Must come before the course lookup, which does not know this key and would raise an error.
    if (use == kUseReserveLocation) return ItemsOfLocation(db, on, std::atoi(term.c_str()), now);
    // On: the items of active courses (1 while their period runs, 2 before
    // it); off: those of inactive courses (0).
    const std::vector<int64_t> ids = Courses(db, !on, use, term);
    std::vector<TBERValue> entries;
    const std::string stamp = Stamp(now);
    for (int64_t id : ids) {
        const std::string sql = std::string(kItemColumns) + " WHERE c.course = ? ORDER BY c.rowid";
        TStatement list(db, sql.c_str());
        list.Bind(1, id);
        while (list.Step()) {
            // Courses finds a list as soon as one of its items has the barcode, so its other items
            // are dropped here. With "*" they all stay.
            if (use == kUseItem && term != "*" && list.Text(0) != term) continue;
            TBERValue entry = TBERValue::Sequence(bt::T164);
            // Both ends count as inside the period, the same rule as in the location search.
            const bool running = list.Text(4) <= stamp && stamp <= list.Text(5);
            entry[0] = TBERValue::Integer(on ? (running ? 1 : 2) : 0);
            entry[1] = ReserveItem(list);
            entry[2] = TBERValue::SequenceOf({Reserve(db, id)});
            entries.push_back(std::move(entry));
        }
    }
    if (entries.empty()) return TBERValue();
    TBERValue record = TBERValue::Sequence(bt::T165);
    record[0] = TBERValue::SequenceOf(std::move(entries));
    return record;
}

}  // namespace halvex::server
