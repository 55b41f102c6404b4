/*
 * Keeps bulk serial orders in SQLite tables, where a title has patterns and order lines, an order
 * line has issues and an issue has copies, and answers the protocol requests that read or change
 * them. A search turns a control number into a record id that carries the title and the database
 * kind; the present call unpacks that id and writes the matching tree as GRS-1 elements. Client
 * changes run in one transaction with a shared refusal text, and are committed only while that
 * text stays empty. Catalogue calls that take the database themselves come before WithDatabase,
 * and table creation comes first inside it.
 */
#include "server/serials/bulk_serials.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_pdu.h"
#include "server/circ_wire.h"
#include "server/acquisitions/claim_store.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/serials/serials.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace {

// The ISO 2709 subfield delimiter. Patterns and regular issues are stored with it, whatever form
// the client typed, so later parsing has a single form to deal with.
constexpr char kBulkSubfieldMark = '\x1F';
// These operation numbers are the choice numbers of the request inside the serials subsystem PDU,
// compared directly with GetChoice().
constexpr int kOpAddPattern = 23;
// Operations 3, 4 and 5 are shared with the single-issue windows, so they pass through
// BulkSerialsIssueReply, which looks at the ids first; 21 to 25 go straight through
// BulkSerialsReply.
constexpr int kOpDeleteIssues = 3, kOpCheckin = 4, kOpUncheckin = 5, kOpAddIssue = 21, kOpPredictAndAdd = 22,
              kOpModifyIssues = 24, kOpBindingStatus = 25;
// Bulk issue and copy ids start here, so the check-in requests the single
// check-in window sends for its own issue ids never reach a bulk copy.
constexpr int64_t kBulkIdBase = 1000000;
// The first is the condition of a refusal. The second accompanies a check-in that succeeded, so a
// reply that carries it does not mean the check-in failed.
constexpr int kDiagBulkSerials = 224, kDiagReadyForBinding = 17007;

// Each WithDatabase block that uses the four bulk tables calls this first. The IF NOT EXISTS
// clauses make repeated calls harmless, and no caller depends on another having run before it.
void EnsureBulkSerials(sqlite3* db)
{
    // Issues refer to a pattern by title and link number, not by this row's id. No UNIQUE
    // constraint guards the pair, so a link given in the pattern text is stored as it comes.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_patterns(id INTEGER PRIMARY KEY, title INTEGER NOT NULL,"
                   " link INTEGER NOT NULL, data_853 TEXT NOT NULL)")
        .Run();
    // The id is supplied by the caller of AddBulkOrder, unlike issue and copy ids, which are
    // numbered here. A negative expected_count means no count: the present leaves the element out.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_orders(id INTEGER PRIMARY KEY, title INTEGER NOT NULL,"
                   " line_number TEXT NOT NULL, vendor INTEGER NOT NULL, order_date TEXT NOT NULL,"
                   " quantity INTEGER NOT NULL, issues_remaining INTEGER NOT NULL, holdings INTEGER NOT NULL,"
                   " expected_count INTEGER NOT NULL, po_id TEXT NOT NULL, po_line_id INTEGER NOT NULL,"
                   " issues_to_bind INTEGER NOT NULL)")
        .Run();
    // A link of 0 goes with a special issue, whose data_863 holds plain text instead of subfields.
    // quantity_received is a stored count, so whatever changes a copy's status has to adjust it as
    // well.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_issues(id INTEGER PRIMARY KEY, order_line INTEGER NOT NULL,"
                   " link INTEGER NOT NULL, data_863 TEXT NOT NULL, special INTEGER NOT NULL, note TEXT NOT NULL,"
                   " quantity_received INTEGER NOT NULL)")
        .Run();
    // Dates are yyyymmdd text, which sorts in date order. The columns are NOT NULL, so an empty
    // string stands for no received date, reason or barcode, and a negative treatment for none.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_copies(id INTEGER PRIMARY KEY, issue INTEGER NOT NULL,"
                   " status INTEGER NOT NULL, participant INTEGER NOT NULL, copy_number INTEGER NOT NULL,"
                   " shipping_method INTEGER NOT NULL, treatment INTEGER NOT NULL, expected TEXT NOT NULL,"
                   " received TEXT NOT NULL, reason TEXT NOT NULL, barcode TEXT NOT NULL)")
        .Run();
    // A present reads the issues of each order line and the copies of each
    // issue: without these every issue scanned all the copies.
    TStatement(db, "CREATE INDEX IF NOT EXISTS bulk_issues_by_order_line ON bulk_issues(order_line)").Run();
    TStatement(db, "CREATE INDEX IF NOT EXISTS bulk_copies_by_issue ON bulk_copies(issue)").Run();
}

// Which database a record id came from: the id is title * 4 + kind.
enum : int { kBulkExpected = 1, kBulkReceived = 2, kBulkBinding = 3 };

// Reads the first eight characters as yyyymmdd and ignores the rest: "20260115" gives 15 January
// 2026. A result of 0 means there is no usable date, and PredictForOrderLine relies on that to
// fall back to today.
TDateTime BulkDateOf(const std::string& text)
{
    if (text.size() < 8) return 0;
    const int year = std::atoi(text.substr(0, 4).c_str()), month = std::atoi(text.substr(4, 2).c_str()),
              day = std::atoi(text.substr(6, 2).c_str());
    // atoi gives 0 for text without digits, so letters in any of the three parts fail these ranges
    // too and end as 0.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return EncodeDate(year, month, day);
}

// Splits copies between the databases: statuses 0 and 2 are still to come, every other status
// counts as arrived. The received and binding kinds therefore show the same copies; a client tells
// them apart by the status element.
bool CopyBelongs(int kind, int32_t status)
{
    const bool expected = status == 0 || status == 2;
    return kind == kBulkExpected ? expected : !expected;
}

// Finds at most one record, the title with the given control number, provided it has an order
// line. The kind does not narrow the search: a title with nothing received yet is still found in
// the received database, with its order lines but no issues.
TRecordIds SearchBulk(TCatalogue& catalogue, const TTermQuery& query, int kind)
{
    if (query.Term.empty()) return {};
    // Checked after the empty term, so an empty term gives no records whatever the use attribute
    // is.
    if (query.Use != 12101) throw ESearchError(114, std::to_string(query.Use));
    const int64_t title = catalogue.RecordOfControlNumber(query.Term);
    if (title < 0) return {};
    bool ordered = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement find(db, "SELECT 1 FROM bulk_orders WHERE title = ? LIMIT 1");
        find.Bind(1, title);
        ordered = find.Step();
    });
    if (!ordered) return {};
    // Title and kind are packed into one number that PresentBulkSerials takes apart with / 4 and %
    // 4. Title 1234 in the received database is 1234 * 4 + 2 = 4938, and 4938 / 4 = 1234 with
    // remainder 2. Kinds must stay within 0 to 3.
    return {title * 4 + kind};
}

// The title's own data from its bibliographic record.
void PutTitleData(TCatalogue& catalogue, int64_t title, const std::function<void(int32_t, const ElementValue&)>& put)
{
    const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(title));
    // Without a readable bibliographic record no title element is put, but the present still goes
    // on to list the patterns and orders.
    if (!record) return;
    // Takes the first subfield with this code in the field, up to the next delimiter or the end of
    // the data. A missing field or subfield gives an empty string, so elements 1 to 6 are put even
    // when they have no text.
    const auto subfield = [&](const char* tag, char code) -> std::string {
        const TIsoField* field = record->Find(tag);
        if (!field) return {};
        const std::string mark = std::string(1, kBulkSubfieldMark) + code;
        const size_t at = field->Data.find(mark);
        if (at == std::string::npos) return {};
        const size_t end = field->Data.find(kBulkSubfieldMark, at + 1);
        // The delimiter and the code take two characters, hence at + 2. With the delimiter at 15
        // and the next one at 39, the value is the 22 characters from 17 to 38.
        return field->Data.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    };
    put(1, ElementValue(subfield("245", 'a')));
    put(2, ElementValue(subfield("260", 'b')));
    put(3, ElementValue(subfield("010", 'a')));
    put(4, ElementValue(subfield("022", 'a')));
    put(5, ElementValue(subfield("050", 'a')));
    put(6, ElementValue(subfield("310", 'a')));
    const TIsoField* fixed = record->Find("008");
    const std::string data = fixed ? fixed->Data : std::string();
    // The language code sits at positions 35 to 37 of the 008 field and the place code at 15 to
    // 17. The size checks keep substr within the data; a shorter field leaves the element out
    // instead of sending part of a code.
    if (data.size() >= 38) put(8, ElementValue(data.substr(35, 3)));
    if (record->Leader.size() >= 8) put(34, ElementValue(record->Leader.substr(6, 2)));
    if (data.size() >= 18) put(35, ElementValue(data.substr(15, 3)));
    // A leader too short to hold the bibliographic level counts as a serial, so element 36 is true
    // for it.
    const char level = record->Leader.size() >= 8 ? record->Leader[7] : 's';
    put(36, ElementValue(level == 'b' || level == 'i' || level == 's'));
}

// One more than the title's largest link, so links removed from the middle are not used again. A
// title without patterns starts at 1.
int32_t NextLink(sqlite3* db, int64_t title)
{
    TStatement find(db, "SELECT COALESCE(MAX(link), 0) FROM bulk_patterns WHERE title = ?");
    find.Bind(1, title);
    return find.Step() ? static_cast<int32_t>(find.Int(0)) + 1 : 1;
}

// Stores the pattern so that the link column and the number in its subfield 8 agree. Expects 0x1F
// form; PatternSubfields has to run first on text typed by a client.
int64_t InsertPattern(sqlite3* db, int64_t title, std::string data853)
{
    // The linking number comes first, as the patterns of holdings records have it.
    int32_t link = NextLink(db, title);
    // A pattern that brings its own subfield 8 keeps that number. For 0x1F "81" 0x1F "av." the
    // next delimiter is at 3, so one character from position 2 is read and the link is 1. A
    // sequence suffix such as "1.2" also gives 1, because strtol stops at the point.
    if (data853.rfind(std::string(1, kBulkSubfieldMark) + "8", 0) == 0) {
        const size_t end = data853.find(kBulkSubfieldMark, 1);
        link = static_cast<int32_t>(std::strtol(data853.substr(2, end == std::string::npos ? end : end - 2).c_str(),
                                                nullptr, 10));
    } else {
        // Otherwise the next free link is put in front: a title whose largest link is 2 has "83"
        // and its delimiter placed before the first subfield.
        data853 = std::string(1, kBulkSubfieldMark) + "8" + std::to_string(link) + data853;
    }
    TStatement(db, "INSERT INTO bulk_patterns(title, link, data_853) VALUES(?, ?, ?)")
        .Bind(1, title)
        .Bind(2, static_cast<int64_t>(link))
        .Bind(3, data853)
        .Run();
    return sqlite3_last_insert_rowid(db);
}

// The field's text as the client writes it ("\\a v. \\b no."), in 0x1F form
// or in "$a" form as typed; nothing when no subfield.
std::string PatternSubfields(const std::string& text)
{
    // Text already in 0x1F form is taken from its first delimiter on, which drops indicators or
    // blanks in front of it.
    if (text.find(kBulkSubfieldMark) != std::string::npos) return text.substr(text.find(kBulkSubfieldMark));
    const size_t first = text.find_first_not_of(' ');
    // The first character that is not a blank decides the mark for the whole text, so a dollar
    // sign inside a backslash-marked value stays part of that value.
    const char mark = first != std::string::npos && text[first] == '\\' ? '\\' : '$';
    std::string stored;
    size_t at = text.find(mark);
    // Each round takes one subfield up to the next mark. "\\a v. \\b no." gives code a with "v."
    // and code b with "no.". A mark at the very end has no code after it and ends the loop.
    while (at != std::string::npos && at + 1 < text.size()) {
        const size_t next = text.find(mark, at + 1);
        std::string value = text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const size_t from = value.find_first_not_of(' '), to = value.find_last_not_of(' ');
        value = from == std::string::npos ? std::string() : value.substr(from, to - from + 1);
        // A mark followed by a blank has no code, so its text is dropped. A code with an empty
        // value is kept.
        if (text[at + 1] != ' ') stored += std::string(1, kBulkSubfieldMark) + text[at + 1] + value;
        at = next;
    }
    return stored;
}

// Slot 0 holds the title's control number and slot 1 the pattern text. Both are checked before the
// database is opened, and a refusal goes back as the message of an ordinary add response with no
// id.
TBERValue AddPatternReply(TCatalogue& catalogue, const TBERValue& privatePdu, const TBERValue& request)
{
    const int64_t key = SlotOf(request, 0).GetInt();
    const std::string data = SlotOf(request, 1).IsPresent() ? PatternSubfields(SlotOf(request, 1).GetText()) : "";
    // The catalogue takes its database for the control number: ask first.
    const int64_t title = key > 0 ? catalogue.RecordOfControlNumber(std::to_string(key)) : -1;
    if (title < 0) return SerialsAddResponse(privatePdu, "There is no title " + std::to_string(key));
    if (data.empty()) return SerialsAddResponse(privatePdu, "The pattern has no subfields");
    int64_t added = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TTransaction transaction(db);
        added = InsertPattern(db, title, data);
        transaction.Commit();
    });
    return SerialsAddResponse(privatePdu, "", added);
}

// The ids stay in request order and duplicates are kept. The check-in pairs barcodes with copies
// by position, so neither may be changed here.
std::vector<int64_t> BulkIdsOf(const TBERValue& list)
{
    std::vector<int64_t> ids;
    for (size_t i = 0; i < list.GetCount(); ++i) ids.push_back(list[i].GetInt());
    return ids;
}

std::string BulkStoredDate(TDateTime value) { return FormatDateTime("yyyymmdd", value); }

// The 863 text as the client sends it ("$a31 $b2" or 0x1F form), stored in 0x1F form.
std::string BulkIssueData(const std::string& text)
{
    std::string stored;
    // IssueSubfields splits the text into codes and values. If it finds none the result is empty,
    // which callers take as no data given.
    for (const auto& [code, value] : IssueSubfields(text)) stored += std::string(1, kBulkSubfieldMark) + code + value;
    return stored;
}

// The part of an order line that is needed to add issues: the title picks the pattern, Quantity
// the default number of copies, and Remaining limits predictions.
struct TBulkOrderFacts {
    int64_t Title = -1;
    int32_t Quantity = 0, Remaining = 0;
};

// Returns nullopt when the order line does not exist, and each caller turns that into a refusal
// naming the id.
std::optional<TBulkOrderFacts> BulkOrderOf(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT title, quantity, issues_remaining FROM bulk_orders WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return TBulkOrderFacts{find.Int(0), static_cast<int32_t>(find.Int(1)), static_cast<int32_t>(find.Int(2))};
}

// Numbers the issue itself and returns the new id; any id in the row is ignored. The order line
// and link are not checked here.
int64_t InsertBulkIssue(sqlite3* db, const TBulkIssueRow& row)
{
    // The inner MAX is the aggregate and the outer one the two-argument scalar. On an empty table
    // this is MAX(0, 999999) + 1 = 1000000, afterwards the largest id plus one. That keeps every
    // id at or above kBulkIdBase, which BulkSerialsIssueReply depends on.
    TStatement(db, "INSERT INTO bulk_issues(id, order_line, link, data_863, special, note, quantity_received)"
                   " VALUES((SELECT MAX(COALESCE(MAX(id), 0), ?) + 1 FROM bulk_issues), ?, ?, ?, ?, ?, ?)")
        .Bind(1, kBulkIdBase - 1)
        .Bind(2, row.OrderLine)
        .Bind(3, static_cast<int64_t>(row.Link))
        .Bind(4, row.Data863)
        .Bind(5, static_cast<int64_t>(row.Special))
        .Bind(6, row.Note)
        .Bind(7, static_cast<int64_t>(row.QuantityReceived))
        .Run();
    return sqlite3_last_insert_rowid(db);
}

// Numbered the same way as issues but in a range of its own, so a copy and an issue may carry the
// same number. Which table an id refers to depends on the operation.
int64_t InsertBulkCopy(sqlite3* db, const TBulkCopyRow& row)
{
    TStatement(db, "INSERT INTO bulk_copies(id, issue, status, participant, copy_number, shipping_method, treatment,"
                   " expected, received, reason, barcode)"
                   " VALUES((SELECT MAX(COALESCE(MAX(id), 0), ?) + 1 FROM bulk_copies), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, kBulkIdBase - 1)
        .Bind(2, row.Issue)
        .Bind(3, static_cast<int64_t>(row.Status))
        .Bind(4, static_cast<int64_t>(row.Participant))
        .Bind(5, static_cast<int64_t>(row.CopyNumber))
        .Bind(6, static_cast<int64_t>(row.ShippingMethod))
        .Bind(7, static_cast<int64_t>(row.Treatment))
        .Bind(8, row.Expected)
        .Bind(9, row.Received)
        .Bind(10, row.Reason)
        .Bind(11, row.Barcode)
        .Run();
    return sqlite3_last_insert_rowid(db);
}

// The copies a new issue of the order line gets: those of its latest issue
// again (participant, number, shipping, treatment), or one a copy ordered.
std::vector<TBulkCopyRow> NewIssueCopies(sqlite3* db, int64_t orderLine, int32_t quantity, const std::string& expected)
{
    std::vector<TBulkCopyRow> copies;
    // The latest issue is the one with the highest id, special or not. Status, dates, reason and
    // barcode are not selected, so a new copy starts with the row's defaults for them.
    TStatement last(db, "SELECT participant, copy_number, shipping_method, treatment FROM bulk_copies WHERE issue ="
                        " (SELECT MAX(id) FROM bulk_issues WHERE order_line = ?) ORDER BY id");
    last.Bind(1, orderLine);
    while (last.Step()) {
        TBulkCopyRow row;
        row.Participant = static_cast<int32_t>(last.Int(0));
        row.CopyNumber = static_cast<int32_t>(last.Int(1));
        row.ShippingMethod = static_cast<int32_t>(last.Int(2));
        row.Treatment = static_cast<int32_t>(last.Int(3));
        copies.push_back(row);
    }
    // Runs only when the lines above found no copies, since copies.empty() is false after the
    // first push unless nothing was there; the check is repeated each round.
    for (int32_t i = 0; copies.empty() && i < quantity; ++i) {
        TBulkCopyRow row;
        row.Participant = 10000 + i;
        row.CopyNumber = i + 1;
        row.ShippingMethod = 1;
        row.Treatment = 0;
        copies.push_back(row);
    }
    // Both kinds of copy get the new issue's date; the expected date of an earlier copy is never
    // carried over.
    for (TBulkCopyRow& row : copies) row.Expected = expected;
    return copies;
}

// Adds one issue together with its copies and returns the issue id. It opens no transaction, so
// the caller must hold one, or a failure half way could leave an issue with only some of its
// copies.
int64_t AddIssueWithCopies(sqlite3* db, const TBulkIssueRow& issue, int32_t quantity, const std::string& expected)
{
    // Must come before the insert. Once the new issue is stored it is the order line's latest, and
    // the lookup would find no copies under it and fall back to the default set.
    std::vector<TBulkCopyRow> copies = NewIssueCopies(db, issue.OrderLine, quantity, expected);
    const int64_t id = InsertBulkIssue(db, issue);
    for (TBulkCopyRow& copy : copies) {
        copy.Issue = id;
        InsertBulkCopy(db, copy);
    }
    return id;
}

// The link a regular issue added by hand goes under. A title with patterns 1 and 2 gives 2; one
// without patterns gives 1, even though no pattern row matches it.
int32_t LargestLink(sqlite3* db, int64_t title)
{
    TStatement find(db, "SELECT COALESCE(MAX(link), 1) FROM bulk_patterns WHERE title = ?");
    find.Bind(1, title);
    return find.Step() ? static_cast<int32_t>(find.Int(0)) : 1;
}

// The next issue of each order line under its latest regular issue's
// pattern, its copies as that issue's; each takes one issue remaining.
std::string PredictForOrderLine(sqlite3* db, int64_t orderLine, int64_t& added)
{
    const std::optional<TBulkOrderFacts> order = BulkOrderOf(db, orderLine);
    if (!order) return "There is no order line " + std::to_string(orderLine);
    // Each prediction takes one from issues_remaining, so this check also keeps the column from
    // going below 0 here.
    if (order->Remaining <= 0) return "Order line " + std::to_string(orderLine) + " has no issues remaining";
    // The join needs a pattern with the issue's own link on the same title, so issues without one
    // are passed over. Special issues are left out because their plain text has no numbering to
    // continue.
    TStatement last(db, "SELECT i.id, i.link, i.data_863, p.data_853 FROM bulk_issues i JOIN bulk_patterns p"
                        " ON p.title = ? AND p.link = i.link WHERE i.order_line = ? AND i.special = 0"
                        " ORDER BY i.id DESC LIMIT 1");
    last.Bind(1, order->Title);
    last.Bind(2, orderLine);
    if (!last.Step()) return "Order line " + std::to_string(orderLine) + " has no issue to predict from";
    const TPredictedIssue next = PredictNextIssue(last.Text(3), last.Text(2));
    if (!next.Valid) return "The next issue of order line " + std::to_string(orderLine) + " cannot be predicted";
    // Dates are stored as yyyymmdd, so the text maximum is also the latest date. An aggregate
    // returns a row even for an issue without copies, and COALESCE makes that an empty string.
    TStatement date(db, "SELECT COALESCE(MAX(expected), '') FROM bulk_copies WHERE issue = ?");
    date.Bind(1, last.Int(0));
    // The interval counts from the latest expected date of the previous issue, or from today if
    // there is none. From 20260115 an interval of 31 days gives 20260215.
    const TDateTime from = date.Step() && BulkDateOf(date.Text(0)) != 0 ? BulkDateOf(date.Text(0)) : Date();
    TBulkIssueRow row;
    row.OrderLine = orderLine;
    row.Link = static_cast<int32_t>(last.Int(1));
    row.Data863 = next.Text;
    added = AddIssueWithCopies(db, row, order->Quantity, BulkStoredDate(from + next.Days));
    // Only predicted issues use up the remaining count; kOpAddIssue leaves it as it is.
    TStatement(db, "UPDATE bulk_orders SET issues_remaining = issues_remaining - 1 WHERE id = ?").Bind(1, orderLine).Run();
    return {};
}

// Carries out every changing operation except adding a pattern. Each case works through a list and
// sets refusal at the first item it cannot handle. The shared end then commits or not and builds
// the reply, so a case must not commit or return by itself.
TBERValue BulkChangeReply(TCatalogue& catalogue, const TBERValue& privatePdu, int operation, const TBERValue& request)
{
    std::string refusal;
    int64_t added = -1;
    int condition = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TTransaction transaction(db);
        // Gives a copy's status and its issue. It sets refusal itself when the copy is missing, so
        // the callers only need to leave their loop.
        const auto copyStatus = [&](int64_t id) -> std::optional<std::pair<int32_t, int64_t>> {
            TStatement find(db, "SELECT status, issue FROM bulk_copies WHERE id = ?");
            find.Bind(1, id);
            if (!find.Step()) {
                refusal = "There is no copy " + std::to_string(id);
                return std::nullopt;
            }
            return std::make_pair(static_cast<int32_t>(find.Int(0)), find.Int(1));
        };
        switch (operation) {
        case kOpAddIssue: {
            const bool special = SlotOf(request, 3).IsPresent() && SlotOf(request, 3).GetBool();
            const std::string text = SlotOf(request, 1).IsPresent() ? SlotOf(request, 1).GetText() : "";
            // Only the date part of the stored form is kept, as the expected column holds eight
            // characters. Without a date the copies are expected today.
            std::string expected = SerialsStoredDate(SlotOf(request, 2)).substr(0, 8);
            if (expected.empty()) expected = BulkStoredDate(Date());
            for (int64_t line : BulkIdsOf(SlotOf(request, 0))) {
                const std::optional<TBulkOrderFacts> order = BulkOrderOf(db, line);
                if (!order) {
                    refusal = "There is no order line " + std::to_string(line);
                    break;
                }
                TBulkIssueRow row;
                row.OrderLine = line;
                row.Special = special;
                // A special issue has no numbering: link 0 and the text exactly as typed. A
                // regular one goes under the title's newest link and is turned into 0x1F form.
                row.Link = special ? 0 : LargestLink(db, order->Title);
                row.Data863 = special ? text : BulkIssueData(text);
                if (row.Data863.empty()) {
                    refusal = "The issue has no data";
                    break;
                }
                // With several order lines the reply carries the id of the last issue added, as
                // each round overwrites the one before.
                added = AddIssueWithCopies(db, row, order->Quantity, expected);
            }
            break;
        }
        // The refusal test stops the work at the first line that cannot be predicted. Lines
        // already predicted in this request are then not committed either.
        case kOpPredictAndAdd:
            for (int64_t line : BulkIdsOf(SlotOf(request, 0)))
                if (refusal.empty()) refusal = PredictForOrderLine(db, line, added);
            break;
        // Each element holds the issue id, its data, a note, a flag saying whether to set the
        // note, and an expected count. Parts that are absent leave the stored values alone.
        case kOpModifyIssues: {
            const TBERValue& list = SlotOf(request, 0);
            for (size_t i = 0; i < list.GetCount() && refusal.empty(); ++i) {
                const TBERValue& element = list[i];
                const int64_t id = SlotOf(element, 0).GetInt();
                TStatement find(db, "SELECT special, order_line FROM bulk_issues WHERE id = ?");
                find.Bind(1, id);
                if (!find.Step()) {
                    refusal = "There is no issue " + std::to_string(id);
                    break;
                }
                const std::string text = SlotOf(element, 1).IsPresent() ? SlotOf(element, 1).GetText() : "";
                // The stored special flag decides how the text is read, not the request, so an
                // issue cannot change kind here.
                const std::string data = find.Int(0) ? text : BulkIssueData(text);
                // Empty data means no change, so an issue's numbering cannot be blanked by
                // accident.
                if (!data.empty())
                    TStatement(db, "UPDATE bulk_issues SET data_863 = ? WHERE id = ?").Bind(1, data).Bind(2, id).Run();
                // The flag tells "leave the note" from "clear the note": with the flag set and no
                // text, the stored note becomes empty.
                if (SlotOf(element, 3).IsPresent() && SlotOf(element, 3).GetBool())
                    TStatement(db, "UPDATE bulk_issues SET note = ? WHERE id = ?")
                        .Bind(1, SlotOf(element, 2).IsPresent() ? SlotOf(element, 2).GetText() : std::string())
                        .Bind(2, id)
                        .Run();
                // A count is kept only when one is given, and never below 0.
                if (SlotOf(element, 4).IsPresent() && SlotOf(element, 4).GetInt() >= 0)
                    TStatement(db, "UPDATE bulk_orders SET expected_count = ? WHERE id = ?")
                        .Bind(1, SlotOf(element, 4).GetInt())
                        .Bind(2, find.Int(1))
                        .Run();
            }
            break;
        }
        // A value of 1 in slot 1 marks received copies for binding, status 1 to 3; any other value
        // takes the mark off again, 3 to 1.
        case kOpBindingStatus: {
            const bool mark = SlotOf(request, 1).GetInt() == 1;
            for (int64_t id : BulkIdsOf(SlotOf(request, 0))) {
                const auto status = copyStatus(id);
                if (!status) break;
                // Copies in another state (still expected, being bound, bound) stay as they are.
                if (status->first == (mark ? 1 : 3))
                    TStatement(db, "UPDATE bulk_copies SET status = ? WHERE id = ?")
                        .Bind(1, mark ? 3 : 1)
                        .Bind(2, id)
                        .Run();
            }
            break;
        }
        // Takes issue ids, whereas the check-in operations take copy ids.
        case kOpDeleteIssues:
            for (int64_t id : BulkIdsOf(SlotOf(request, 0))) {
                // Counted before anything is deleted. Any status besides 0 and 2 means that the
                // copy has arrived, and such an issue must not disappear.
                TStatement received(db, "SELECT COUNT(*) FROM bulk_copies WHERE issue = ? AND status NOT IN (0, 2)");
                received.Bind(1, id);
                received.Step();
                TStatement(db, "DELETE FROM bulk_issues WHERE id = ?").Bind(1, id).Run();
                // sqlite3_changes reports on the latest change only, so it is read right after the
                // DELETE; 0 means no issue had that id.
                if (sqlite3_changes(db) == 0) {
                    refusal = "There is no issue " + std::to_string(id);
                    break;
                }
                // The issue row is already deleted at this point. Refusing still keeps it, because
                // the transaction is then not committed.
                if (received.Int(0) > 0) {
                    refusal = "Issue " + std::to_string(id) + " has received copies";
                    break;
                }
                TStatement(db, "DELETE FROM bulk_copies WHERE issue = ?").Bind(1, id).Run();
            }
            break;
        // Takes copy ids in slot 0 and, optionally, barcodes in slot 1. There may be fewer
        // barcodes than copies.
        case kOpCheckin: {
            const std::string today = BulkStoredDate(Date());
            const TBERValue& barcodes = SlotOf(request, 1);
            const std::vector<int64_t> ids = BulkIdsOf(SlotOf(request, 0));
            std::vector<int64_t> issues;
            for (size_t i = 0; i < ids.size(); ++i) {
                const auto status = copyStatus(ids[i]);
                if (!status) break;
                // Also catches an id listed twice in one request: the second round sees the status
                // 1 written by the first, and the whole request is refused.
                if (status->first != 0 && status->first != 2) {
                    refusal = "Copy " + std::to_string(ids[i]) + " is already received";
                    break;
                }
                // The barcodes go to the copies in the order both came.
                const std::string barcode = i < barcodes.GetCount() ? barcodes[i].GetText() : std::string();
                // A copy without a barcode in the request keeps the one it has. The barcode is
                // bound twice, once for the test and once for the value.
                TStatement(db, "UPDATE bulk_copies SET status = 1, received = ?,"
                               " barcode = CASE WHEN ? = '' THEN barcode ELSE ? END WHERE id = ?")
                    .Bind(1, today)
                    .Bind(2, barcode)
                    .Bind(3, barcode)
                    .Bind(4, ids[i])
                    .Run();
                TStatement(db, "UPDATE bulk_issues SET quantity_received = quantity_received + 1 WHERE id = ?")
                    .Bind(1, status->second)
                    .Run();
                // Each issue is noted once however many of its copies arrive, so issues_to_bind
                // grows by one per issue and not per copy.
                if (std::find(issues.begin(), issues.end(), status->second) == issues.end())
                    issues.push_back(status->second);
            }
            // An issue with no copy left to come is ready for binding.
            for (int64_t issue : issues) {
                // Counted after all copies are updated, since one request may bring in the last
                // copies together. For an issue with copies in status 0, 0 and 2, checking in two
                // leaves 1 open and gives no condition; checking in all three leaves 0.
                TStatement open(db, "SELECT COUNT(*) FROM bulk_copies WHERE issue = ? AND status IN (0, 2)");
                open.Bind(1, issue);
                if (refusal.empty() && open.Step() && open.Int(0) == 0) {
                    condition = kDiagReadyForBinding;
                    TStatement(db, "UPDATE bulk_orders SET issues_to_bind = issues_to_bind + 1 WHERE id ="
                                   " (SELECT order_line FROM bulk_issues WHERE id = ?)")
                        .Bind(1, issue)
                        .Run();
                }
            }
            break;
        }
        // Puts copies back to expected. Only status 1 qualifies, so a copy marked for binding has
        // to lose that mark first.
        case kOpUncheckin:
            for (int64_t id : BulkIdsOf(SlotOf(request, 0))) {
                const auto status = copyStatus(id);
                if (!status) break;
                if (status->first != 1) {
                    refusal = "Copy " + std::to_string(id) + " is not received";
                    break;
                }
                // The status becomes 0 even if the copy was in status 2 before its check-in, as
                // the earlier status is not stored. The barcode goes as well, so the next check-in
                // has to give it again.
                TStatement(db, "UPDATE bulk_copies SET status = 0, received = '', barcode = '' WHERE id = ?")
                    .Bind(1, id)
                    .Run();
                // The lower limit of 0 covers issues whose copies were added with AddBulkCopy,
                // which does not raise this count.
                TStatement(db, "UPDATE bulk_issues SET quantity_received = MAX(quantity_received - 1, 0) WHERE id = ?")
                    .Bind(1, status->second)
                    .Run();
            }
            break;
        default: break;
        }
        // The list is applied as a whole or not at all: one bad id in a list of ten leaves the
        // other nine unchanged too.
        if (refusal.empty()) transaction.Commit();
    });
    // Check-in has its own reply type, which can report success together with a condition; the
    // other operations answer with the add response.
    if (operation == kOpCheckin)
        return refusal.empty() ? SerialsCheckinReply(privatePdu, true, condition,
                                                     condition ? "Issues are ready for binding" : "")
                               : SerialsCheckinReply(privatePdu, false, kDiagBulkSerials, refusal);
    // An id may have been set before a later item was refused. That issue was not committed, so
    // its id must not reach the client.
    return SerialsAddResponse(privatePdu, refusal, refusal.empty() ? added : -1);
}

}  // namespace

TRecordIds SearchBulkExpected(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchBulk(catalogue, query, kBulkExpected);
}
TRecordIds SearchBulkReceived(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchBulk(catalogue, query, kBulkReceived);
}
TRecordIds SearchBulkBinding(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchBulk(catalogue, query, kBulkBinding);
}

// Searches the ordinary serial claims for bulk orders, either by issue or by the title's control
// number. The returned ids are those of SearchSerialClaims, without the title * 4 + kind packing.
TRecordIds SearchBulkClaims(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Term.empty()) return {};
    TTermQuery claims = query;
    // The term is passed on as it is; only the use attribute is changed to the one the claim
    // search knows for issues.
    if (query.Use == kUseBulkClaimIssue) {
        claims.Use = 5103;
        return SearchSerialClaims(catalogue, claims);
    }
    if (query.Use != 12101) throw ESearchError(114, std::to_string(query.Use));
    const int64_t title = catalogue.RecordOfControlNumber(query.Term);
    if (title < 0) return {};
    std::vector<int64_t> holdings;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement find(db, "SELECT DISTINCT holdings FROM bulk_orders WHERE title = ? ORDER BY holdings");
        find.Bind(1, title);
        while (find.Step()) holdings.push_back(find.Int(0));
    });
    TRecordIds ids;
    claims.Use = 5104;
    // Claims are found through the holdings records that the title's order lines name, one search
    // for each. The holdings are collected first, so these searches run outside WithDatabase.
    for (int64_t one : holdings) {
        claims.Term = std::to_string(one);
        for (int64_t id : SearchSerialClaims(catalogue, claims)) ids.push_back(id);
    }
    // Puts the claims of all holdings into one ascending list without repeats; std::unique drops
    // only neighbours, so the sort has to come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

namespace {

// The record's patterns, order lines, issues and copies are written as the
// decoded TaggedElements an element object would leave (tag type 4,
// occurrence 1): a large title has tens of thousands of them, and an element
// object for each, thrown away when the list is sent, was most of a present.
TBERValue BulkElement(int32_t tag, TBERValue content)
{
    TBERValue element = TBERValue::Sequence(ber_tables::TaggedElement);
    element[0] = TBERValue::Integer(4);
    // Choice 2 is the numeric form of a tag value; choice 1 would be a string tag.
    element[1] = TBERValue::Choice(2, TBERValue::Integer(tag));
    element[2] = TBERValue::Integer(1);
    element[3] = std::move(content);
    return element;
}

TBERValue NumberContent(int64_t value) { return TBERValue::Choice(ckNumeric, TBERValue::Integer(value)); }
TBERValue TextContent(std::string text) { return TBERValue::Choice(ckString, TBERValue::Text(std::move(text))); }
TBERValue BooleanContent(bool value) { return TBERValue::Choice(ckBoolean, TBERValue::Boolean(value)); }
// Writes the time part as well, so a stored date without one goes out with six zeros: 20260115
// becomes 20260115000000.
TBERValue DateContent(TDateTime value)
{
    return TBERValue::Choice(ckDate, TBERValue::Text(FormatDateTime("yyyymmddhhnnss", value)));
}

// An element with a subtree, and the list its children go into.
TBERValue SubtreeElement(int32_t tag)
{
    TBERValue tree = TBERValue::Sequence(ber_tables::GenericRecord);
    tree[0] = TBERValue::SequenceOf();
    return BulkElement(tag, TBERValue::Choice(ckSubtree, std::move(tree)));
}

// Slot 3 is the content, its alternative the subtree, and slot 0 of that the list. It works only
// on elements from SubtreeElement, and the reference must not be used after the element has been
// moved.
TBERValue::TItems& ChildrenOf(TBERValue& element) { return element[3].GetAlternative()[0].Items(); }

}  // namespace

// Builds the record in two stages: schema and title data through element objects, then patterns
// and order lines straight into the encoded list. The kind filters issues and copies only, so each
// order line is shown in all three databases.
TBERValue PresentBulkSerials(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    const int64_t title = id / 4;
    const int kind = static_cast<int>(id % 4);
    TXarGenericRecord record(kGRS1Oid, TBERValue::SequenceOf());
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(57)), 1, 1, -1, false, root);
    // Runs before WithDatabase because it reads the bibliographic record from the catalogue. The
    // callback lets PutTitleData choose the tags while the elements are made here.
    PutTitleData(catalogue, title, [&](int32_t tag, const ElementValue& value) {
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(tag));
        element->SetContent(value);
        root->AddElement(std::move(element));
    });
    // The rest goes straight into the element list; the record is not read again.
    TBERValue elements = std::move(record.GetData());
    TBERValue::TItems& top = elements.Items();
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement patterns(db, "SELECT link, data_853 FROM bulk_patterns WHERE title = ? ORDER BY link, id");
        patterns.Bind(1, title);
        while (patterns.Step()) {
            TBERValue pattern = SubtreeElement(9);
            ChildrenOf(pattern).push_back(BulkElement(10, TextContent(patterns.Text(1))));
            ChildrenOf(pattern).push_back(BulkElement(11, TextContent(std::to_string(patterns.Int(0)))));
            top.push_back(std::move(pattern));
        }
        TStatement orders(db, "SELECT id, line_number, vendor, order_date, quantity, issues_remaining, holdings,"
                              " expected_count, po_id, po_line_id, issues_to_bind FROM bulk_orders WHERE title = ?"
                              " ORDER BY id");
        orders.Bind(1, title);
        // Prepared once for the whole record: an issue's copies are one lookup each.
        TStatement issues(db, "SELECT id, link, data_863, special, note, quantity_received FROM bulk_issues"
                              " WHERE order_line = ? ORDER BY id");
        TStatement copy(db, "SELECT id, status, participant, copy_number, shipping_method, treatment,"
                            " expected, received, reason, barcode FROM bulk_copies WHERE issue = ?"
                            " ORDER BY id");
        // Narrows to 32 bits, ids included. Issue and copy ids counting up from 1000000 leave
        // ample room for that.
        const auto number = [](TStatement& row, int column) {
            return NumberContent(static_cast<int32_t>(row.Int(column)));
        };
        // The copies of a title share a few dates: each is formatted once.
        std::map<std::string, TBERValue> dates;
        // Returns a copy of the cached value, because each element needs content of its own to
        // move into place.
        const auto date = [&dates](const std::string& text) {
            auto found = dates.find(text);
            if (found == dates.end()) found = dates.emplace(text, DateContent(BulkDateOf(text))).first;
            return found->second;
        };
        while (orders.Step()) {
            TBERValue order = SubtreeElement(12);
            TBERValue::TItems& line = ChildrenOf(order);
            line.push_back(BulkElement(13, TextContent(orders.Text(1))));
            line.push_back(BulkElement(14, number(orders, 0)));
            line.push_back(BulkElement(15, number(orders, 2)));
            line.push_back(BulkElement(16, date(orders.Text(3))));
            line.push_back(BulkElement(17, number(orders, 4)));
            line.push_back(BulkElement(18, number(orders, 5)));
            line.push_back(BulkElement(38, number(orders, 6)));
            // A negative count means that none is known. The element is then left out rather than
            // sent as a negative number.
            if (orders.Int(7) >= 0) line.push_back(BulkElement(39, number(orders, 7)));
            line.push_back(BulkElement(40, TextContent(orders.Text(8))));
            line.push_back(BulkElement(41, number(orders, 9)));
            line.push_back(BulkElement(42, number(orders, 10)));
            // SQLite refuses new bindings on a statement that has been stepped until it is reset,
            // so Reset comes before Bind for each order line, and likewise for the copies of each
            // issue.
            issues.Reset();
            issues.Bind(1, orders.Int(0));
            while (issues.Step()) {
                std::vector<TBERValue> copies;
                bool none = true;
                copy.Reset();
                copy.Bind(1, issues.Int(0));
                while (copy.Step()) {
                    // Set before the filter, so none means the issue has no copies at all, not
                    // merely none of this kind.
                    none = false;
                    const int32_t status = static_cast<int32_t>(copy.Int(1));
                    if (!CopyBelongs(kind, status)) continue;
                    TBERValue element = SubtreeElement(23);
                    TBERValue::TItems& fields = ChildrenOf(element);
                    fields.reserve(10);  // a copy's fields, room made once
                    fields.push_back(BulkElement(20, number(copy, 0)));
                    fields.push_back(BulkElement(26, date(copy.Text(6))));
                    fields.push_back(BulkElement(27, NumberContent(status)));
                    fields.push_back(BulkElement(28, number(copy, 2)));
                    fields.push_back(BulkElement(29, number(copy, 3)));
                    fields.push_back(BulkElement(30, number(copy, 4)));
                    if (static_cast<int32_t>(copy.Int(5)) >= 0) fields.push_back(BulkElement(31, number(copy, 5)));
                    const std::string received = copy.Text(7), reason = copy.Text(8), barcode = copy.Text(9);
                    if (!received.empty()) fields.push_back(BulkElement(32, date(received)));
                    if (!reason.empty()) fields.push_back(BulkElement(33, TextContent(reason)));
                    if (!barcode.empty()) fields.push_back(BulkElement(37, TextContent(barcode)));
                    copies.push_back(std::move(element));
                }
                // An issue without copies yet waits among the expected.
                if (copies.empty() && !(none && kind == kBulkExpected)) continue;
                TBERValue issue = SubtreeElement(19);
                TBERValue::TItems& parts = ChildrenOf(issue);
                parts.reserve(6 + copies.size());
                // Tag 11 carries the link as text, as it does inside a pattern, so a client can
                // match the two. A special issue has no pattern and no such element.
                if (!issues.Int(3)) parts.push_back(BulkElement(11, TextContent(std::to_string(issues.Int(1)))));
                parts.push_back(BulkElement(20, number(issues, 0)));
                parts.push_back(BulkElement(21, TextContent(issues.Text(2))));
                parts.push_back(BulkElement(22, number(issues, 5)));
                parts.push_back(BulkElement(24, BooleanContent(issues.Int(3) != 0)));
                if (!issues.Text(4).empty()) parts.push_back(BulkElement(25, TextContent(issues.Text(4))));
                for (TBERValue& element : copies) parts.push_back(std::move(element));
                line.push_back(std::move(issue));
            }
            // Moved only now that its children are complete, since line refers into this element.
            top.push_back(std::move(order));
        }
    });
    TBERValue answer = TBERValue::Sequence(ber_tables::T68);
    answer[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(elements));
    return TBERValue::Choice(1, std::move(answer));
}

// Answers the operations that belong to bulk serials alone. An empty value means that the request
// is not one of them, which includes operations 3, 4 and 5.
TBERValue BulkSerialsReply(TCatalogue& catalogue, const TBERValue& privatePdu)
{
    const TBERValue& subsystem = SlotOf(privatePdu.GetAlternative(), 1);
    if (!subsystem.IsPresent() || subsystem.GetChoice() != 7) return TBERValue();
    const TBERValue& operation = subsystem.GetAlternative();
    if (operation.GetChoice() == kOpAddPattern) return AddPatternReply(catalogue, privatePdu, operation.GetAlternative());
    switch (operation.GetChoice()) {
    case kOpAddIssue:
    case kOpPredictAndAdd:
    case kOpModifyIssues:
    case kOpBindingStatus:
        return BulkChangeReply(catalogue, privatePdu, operation.GetChoice(), operation.GetAlternative());
    default:
        return TBERValue();
    }
}

// Proposes copies for distribution. It returns nullopt for another kind of package, and otherwise
// a task package part with the copy ids and any diagnostics. It only reads: no copy is marked, so
// asking again offers the same copies.
std::optional<TBERValue> BulkSerialsDistribution(TCatalogue& catalogue, const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    if (!external.IsPresent() || external.GetDirectReference() != kBulkSerialsDistributePackageOid ||
        external.IsRawContent() || external.GetContent().GetChoice() != 1)
        return std::nullopt;
    const TBERValue& asked = external.GetContent().GetAlternative();
    // An absent quantity counts as 0 and is refused below together with zero and negative ones.
    const int64_t quantity = SlotOf(asked, 0).IsPresent() ? SlotOf(asked, 0).GetInt() : 0;
    TBERValue part = TBERValue::Sequence(ber_tables::T390);
    if (quantity < 1) {
        part[0] = TBERValue::Boolean(false);
        part[1] = TBERValue::SequenceOf(
            {circ_wire::DiagRec(kDiagBulkSerials, "The quantity must be at least 1, not " + std::to_string(quantity))});
        return TBERValue::Choice(2, std::move(part));
    }
    std::vector<TBERValue> kept, diagnostics;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        for (int64_t issue : BulkIdsOf(SlotOf(asked, 1))) {
            // Takes the lowest copy ids first and only status 0. Copies in status 2, which the
            // expected database also shows, are not offered.
            TStatement copies(db, "SELECT id FROM bulk_copies WHERE issue = ? AND status = 0 ORDER BY id LIMIT ?");
            copies.Bind(1, issue);
            copies.Bind(2, quantity);
            int64_t found = 0;
            while (copies.Step()) {
                kept.push_back(TBERValue::Integer(copies.Int(0)));
                ++found;
            }
            // A shortage does not fail the request. An issue with copies in status 0, 0 and 2,
            // asked for 3, gives two ids and the text "has 2 expected copies", while the success
            // flag stays true.
            if (found < quantity)
                diagnostics.push_back(circ_wire::DiagRec(kDiagBulkSerials, "Issue " + std::to_string(issue) + " has " +
                                                                               std::to_string(found) + " expected copies"));
        }
    });
    part[0] = TBERValue::Boolean(true);
    if (!diagnostics.empty()) part[1] = TBERValue::SequenceOf(std::move(diagnostics));
    part[2] = TBERValue::SequenceOf(std::move(kept));
    return TBERValue::Choice(2, std::move(part));
}

// Leaves a mark in the database for TakeBulkDistributionAborted to pick up. The table is made here
// because EnsureBulkSerials does not create it.
void SetBulkDistributionAborted(TCatalogue& catalogue)
{
    catalogue.WithDatabase([](sqlite3* db) {
        TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_distribution_abort(pending INTEGER)").Run();
        TStatement(db, "INSERT INTO bulk_distribution_abort(pending) VALUES (1)").Run();
    });
}

// Reports a pending mark and clears it, so one abort is seen once. Several marks set in between
// are removed together and count as one.
bool TakeBulkDistributionAborted(TCatalogue& catalogue)
{
    bool pending = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Created here too, as the SELECT would fail if no abort had ever been recorded in this
        // database.
        TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_distribution_abort(pending INTEGER)").Run();
        TStatement find(db, "SELECT COUNT(*) FROM bulk_distribution_abort");
        pending = find.Step() && find.Int(0) > 0;
        if (pending) TStatement(db, "DELETE FROM bulk_distribution_abort").Run();
    });
    return pending;
}

// Takes over delete, check-in and undo of check-in when their ids are bulk ids, and returns an
// empty value for the rest.
TBERValue BulkSerialsIssueReply(TCatalogue& catalogue, const TBERValue& privatePdu)
{
    const TBERValue& subsystem = SlotOf(privatePdu.GetAlternative(), 1);
    if (!subsystem.IsPresent() || subsystem.GetChoice() != 7) return TBERValue();
    const TBERValue& operation = subsystem.GetAlternative();
    const int op = operation.GetChoice();
    if (op != kOpDeleteIssues && op != kOpCheckin && op != kOpUncheckin) return TBERValue();
    const TBERValue& ids = SlotOf(operation.GetAlternative(), 0);
    // Only the first id is looked at, so a list is taken to be all bulk ids or none. An id of
    // 999999 is left to the single-issue handling, while 1000000 is handled here.
    if (!ids.IsPresent() || ids.GetCount() == 0 || ids[0].GetInt() < kBulkIdBase) return TBERValue();
    return BulkChangeReply(catalogue, privatePdu, op, operation.GetAlternative());
}

std::vector<TBulkPatternRow> BulkPatternRows(TCatalogue& catalogue, int64_t title)
{
    std::vector<TBulkPatternRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        // Ordered by link, as in the present; the id settles the order of patterns that share a
        // link.
        TStatement find(db, "SELECT id, title, link, data_853 FROM bulk_patterns WHERE title = ? ORDER BY link, id");
        find.Bind(1, title);
        while (find.Step())
            rows.push_back({find.Int(0), find.Int(1), static_cast<int32_t>(find.Int(2)), find.Text(3)});
    });
    return rows;
}

// Unlike the client request, this expects 0x1F form and does not check that the title exists. The
// transaction keeps the lookup of the next link and the insert together.
int64_t AddBulkPattern(TCatalogue& catalogue, int64_t title, const std::string& data853)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TTransaction transaction(db);
        id = InsertPattern(db, title, data853);
        transaction.Commit();
    });
    return id;
}

// Uses row.Id as the primary key and returns it, so the caller chooses the number and must avoid
// one that is taken.
int64_t AddBulkOrder(TCatalogue& catalogue, const TBulkOrderRow& row)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement(db, "INSERT INTO bulk_orders(id, title, line_number, vendor, order_date, quantity, issues_remaining,"
                       " holdings, expected_count, po_id, po_line_id, issues_to_bind)"
                       " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, row.Id)
            .Bind(2, row.Title)
            .Bind(3, row.LineNumber)
            .Bind(4, static_cast<int64_t>(row.Vendor))
            .Bind(5, row.OrderDate)
            .Bind(6, static_cast<int64_t>(row.Quantity))
            .Bind(7, static_cast<int64_t>(row.IssuesRemaining))
            .Bind(8, row.Holdings)
            .Bind(9, static_cast<int64_t>(row.ExpectedCount))
            .Bind(10, row.PurchaseOrderId)
            .Bind(11, static_cast<int64_t>(row.PurchaseOrderLineId))
            .Bind(12, static_cast<int64_t>(row.IssuesToBind))
            .Run();
    });
    return row.Id;
}

// Adds the issue row only: no copies are made and the order line's remaining count stays as it is.
// The returned id is the new one, not row.Id.
int64_t AddBulkIssue(TCatalogue& catalogue, const TBulkIssueRow& row)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        id = InsertBulkIssue(db, row);
    });
    return id;
}

// Adds the copy as given, with any status. The issue's quantity_received is not touched, so a copy
// added as received has to be counted by the caller.
int64_t AddBulkCopy(TCatalogue& catalogue, const TBulkCopyRow& row)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        id = InsertBulkCopy(db, row);
    });
    return id;
}

// Returns all copies of an issue whatever their status, in id order, which is also the order in
// which they were added.
std::vector<TBulkCopyRow> BulkCopyRows(TCatalogue& catalogue, int64_t issue)
{
    std::vector<TBulkCopyRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement find(db, "SELECT id, issue, status, participant, copy_number, shipping_method, treatment, expected,"
                            " received, reason, barcode FROM bulk_copies WHERE issue = ? ORDER BY id");
        find.Bind(1, issue);
        while (find.Step()) {
            TBulkCopyRow row;
            row.Id = find.Int(0);
            row.Issue = find.Int(1);
            row.Status = static_cast<int32_t>(find.Int(2));
            row.Participant = static_cast<int32_t>(find.Int(3));
            row.CopyNumber = static_cast<int32_t>(find.Int(4));
            row.ShippingMethod = static_cast<int32_t>(find.Int(5));
            row.Treatment = static_cast<int32_t>(find.Int(6));
            row.Expected = find.Text(7);
            row.Received = find.Text(8);
            row.Reason = find.Text(9);
            row.Barcode = find.Text(10);
            rows.push_back(row);
        }
    });
    return rows;
}

// Fills the catalogue with one title that covers the cases above: two patterns, three order lines,
// regular and special issues, copies in several states, holdings and claims. Order matters, as
// each step uses ids returned by the ones before, and the order line ids are fixed, so a second
// run on the same database would collide with them.
TDemoBulkSerials AddDemoBulkSerials(TCatalogue& catalogue)
{
    TDemoBulkSerials demo;
    TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields.push_back({"001", "0"});
    record.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    record.Fields.push_back({"022", DataField("  ", {{'a', "1234-5679"}})});
    record.Fields.push_back({"245", DataField("00", {{'a', "BULK Gazette of the realm."}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Halvex City :"}, {'b', "Realm Printing Office,"}, {'c', "2010-"}})});
    demo.Title = catalogue.StoreRecord(-1, BuildIso(record));
    demo.ControlNumber = std::to_string(demo.Title);
    const std::string m(1, kBulkSubfieldMark);
    // Brings its own subfield 8, so its link is 1; the next one gets 2. LargestLink then gives 2
    // for this title, and a regular issue added by hand goes under the second pattern.
    AddBulkPattern(catalogue, demo.Title, m + "81" + m + "av." + m + "bno." + m + "u12" + m + "vr" + m + "i(year)" + m +
                                              "j(month)" + m + "wm");
    AddBulkPattern(catalogue, demo.Title, m + "82" + m + "a(year)" + m + "b(month)" + m + "wm");

    TIsoRecord holdings;
    holdings.Leader = "00000ny  a2200000   4500";
    holdings.Fields.push_back({"001", "0"});
    holdings.Fields.push_back({"004", std::to_string(demo.Title)});
    holdings.Fields.push_back({"008", "1001010u    8   4001aueng0000000"});
    holdings.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', "BULK 1"}})});
    // Claims go to the order lines' first vendor, by letter.
    holdings.Fields.push_back({"941", DataField("  ", {{'a', "140"}, {'k', "6"}})});
    demo.Holdings = catalogue.StoreHoldings(-1, BuildIso(holdings));
    // The customer's claim checks, each holdings record for one of them.
    const auto claimHoldings = [&](const std::string& call, std::vector<TIsoField> fields) {
        TIsoRecord record = holdings;
        // Keeps the 001, 004 and 008 fields of the copied record and drops its 852 and 941, so
        // each variant can bring its own. The first three fields pushed above must therefore stay
        // these three.
        record.Fields.resize(3);
        record.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', call}})});
        for (TIsoField& field : fields) record.Fields.push_back(std::move(field));
        return catalogue.StoreHoldings(-1, BuildIso(record));
    };
    demo.PrintHoldings = claimHoldings("BULK PRINT", {{"941", DataField("  ", {{'a', "140"}, {'k', "2"}})}});
    demo.EdifactHoldings = claimHoldings("BULK EDI", {{"941", DataField("  ", {{'a', "141"}, {'k', "3"}})},
                                                      {"942", DataField("  ", {{'a', "VP-942"}})}});
    demo.NoMaximumHoldings = claimHoldings("BULK NO MAX", {{"941", DataField("  ", {{'a', "140"}})}});
    demo.OtherInstitutionHoldings = claimHoldings("BULK OTHER", {{"941", DataField("  ", {{'a', "3"}, {'k', "3"}})}});
    const auto order = [&](int64_t id, int32_t vendor, int32_t remaining, const std::string& po) {
        TBulkOrderRow row;
        row.Id = id;
        row.Title = demo.Title;
        row.LineNumber = po + "-1";
        row.Vendor = vendor;
        row.OrderDate = "20260105";
        row.Quantity = 3;
        row.IssuesRemaining = remaining;
        row.Holdings = demo.Holdings;
        row.ExpectedCount = 12;
        row.PurchaseOrderId = po;
        row.PurchaseOrderLineId = static_cast<int32_t>(id);
        AddBulkOrder(catalogue, row);
    };
    // The three lines differ in what is left: the first two can be predicted from once they have
    // an issue, while 5552 has 0 remaining and is refused with "has no issues remaining".
    order(5550, 140, 10, "5550");
    order(5551, 141, 11, "5551");
    order(5552, 141, 0, "5552");
    const auto issue = [&](int64_t line, int32_t link, const std::string& data, bool special = false,
                           const std::string& note = "") {
        TBulkIssueRow row;
        row.OrderLine = line;
        row.Link = link;
        row.Data863 = data;
        row.Special = special;
        row.Note = note;
        return AddBulkIssue(catalogue, row);
    };
    const auto copy = [&](int64_t of, int32_t status, int32_t participant, int32_t number, int32_t treatment,
                          const std::string& barcode = "") {
        TBulkCopyRow row;
        row.Issue = of;
        row.Status = status;
        row.Participant = participant;
        row.CopyNumber = number;
        row.ShippingMethod = 1;
        row.Treatment = treatment;
        row.Expected = "20260115";
        // Same split as in CopyBelongs: only copies that have arrived get a received date.
        if (status != 0 && status != 2) row.Received = "20260116";
        row.Barcode = barcode;
        AddBulkCopy(catalogue, row);
    };
    demo.ReceivedIssue = issue(5550, 1, m + "a30" + m + "b12" + m + "i2025" + m + "j12");
    // AddBulkCopy does not count, so the total for the three arrived copies below is written
    // directly.
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "UPDATE bulk_issues SET quantity_received = 3 WHERE id = ?").Bind(1, demo.ReceivedIssue).Run();
    });
    copy(demo.ReceivedIssue, 1, 10000, 1, 0, "39100000055501");
    copy(demo.ReceivedIssue, 3, 10001, 2, 1, "39100000055502");
    copy(demo.ReceivedIssue, 5, 20000, 3, -1, "39100000055503");
    // The three copies are all still to come, two in status 0 and one in status 2, so only two of
    // them can be distributed although the expected database shows three.
    demo.ExpectedIssue = issue(5550, 1, m + "a31" + m + "b1" + m + "i2026" + m + "j01");
    copy(demo.ExpectedIssue, 0, 10000, 1, 0);
    copy(demo.ExpectedIssue, 0, 10001, 2, 1);
    copy(demo.ExpectedIssue, 2, 20000, 3, -1);
    demo.SpecialIssue = issue(5550, 0, "BULK supplement", true, "Sent with the January issue");
    copy(demo.SpecialIssue, 0, 10000, 1, 0);
    demo.SecondPattern = issue(5551, 2, m + "a2026" + m + "b01");
    copy(demo.SecondPattern, 0, 10000, 1, 0);
    // Claims of the title's copies: waiting (1), sent (3), filled (4) with
    // a transmit date it does not show, and a deleted one (9).
    const auto claim = [&](int32_t sequence, int32_t status, int64_t of, int32_t participant, bool transmitted,
                           const std::string& reason) {
        TXarGenericRecord made(kGRS1Oid);
        TXarTaggedElement* root = made.GetRoot();
        TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(24)), 1, 1, -1, false, root);
        const auto put = [root](int32_t tag, const ElementValue& value) {
            TGRS1TagAdapter::SetValue(value, 4, tag, -1, false, root);
        };
        put(2, ElementValue(sequence));
        put(3, ElementValue(status));
        // The fraction of a TDateTime is the part of the day, so 0.375 is 09:00.
        put(4, ElementValue::FromDateTime(EncodeDate(2026, 1, 20) + 0.375));
        if (transmitted) put(5, ElementValue::FromDateTime(EncodeDate(2026, 1, 21) + 0.375));
        put(6, ElementValue(static_cast<int32_t>(1)));
        put(9, ElementValue(static_cast<int32_t>(demo.Holdings)));
        put(10, ElementValue(static_cast<int32_t>(of)));
        put(11, ElementValue(static_cast<int32_t>(140)));
        put(14, ElementValue(std::string(of == demo.SpecialIssue ? "BULK supplement" : "v. 31 no. 1")));
        put(39, ElementValue(static_cast<int32_t>(0)));
        if (!reason.empty()) put(41, ElementValue(reason));
        put(43, ElementValue(participant));
        put(44, ElementValue(static_cast<int32_t>(1)));
        put(47, ElementValue(std::string("5550-1")));
        UpdateClaimRecord(catalogue, kSerialClaimsDatabase, 1, "", *root->GetElementList());
    };
    // Three claims name the expected issue, each for a different participant, and one names the
    // special issue. All share demo.Holdings, so a search by the title's control number reaches
    // them through that single holdings id.
    claim(1, 1, demo.ExpectedIssue, 20000, false, "");
    claim(2, 3, demo.ExpectedIssue, 10001, true, "");
    claim(3, 4, demo.SpecialIssue, 10000, true, "Received late");
    claim(4, 9, demo.ExpectedIssue, 10000, false, "");
    return demo;
}

}  // namespace halvex::server
