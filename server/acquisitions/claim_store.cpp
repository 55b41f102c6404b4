/*
 * Keeps claims as encoded GRS-1 records in the SQLite table grs1_records, one row per database
 * name and id, with a few elements copied into integer columns. Searches look at those columns and
 * return ids; presenting an id decodes the stored record and adds order or issue details to the
 * answer without saving them. Inserts, replacements and deletions go through one writer, which
 * checks the schema, settles id and status, and refreshes record and columns together. The
 * functions that read or write claims create the table first if needed, so there is no set-up call
 * to make. A separate check accepts or refuses the program and command line of a job schedule.
 */
#include "server/acquisitions/claim_store.h"

#include "server/acquisitions/edifact_tracker.h"

#include <sqlite3.h>

#include <cctype>
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <regex>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/acquisitions/orders.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int kDiagUnsupportedUse = 114;
constexpr int kDiagExecutionFailed = 224;
// The action numbers callers pass to the update functions; WriteClaimRecord refuses any other,
// while ScheduleRefusal lets others through unchecked.
enum : int { kInsert = 1, kReplace = 2, kDelete = 3 };
constexpr int32_t kCreated = 2;

// StoredForm encodes and ListOf decodes with this same entry. Rows already in the table depend on
// it, so the two must stay in step.
const TTagEntry kRecordEntry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};

std::string Upper(std::string text)
{
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Wraps the element list in an EXTERNAL under the GRS-1 OID; ListOf undoes exactly this.
std::string StoredForm(const TBERValue& list)
{
    return EncodeValue(TBERValue::ExternalValue(kGRS1Oid, list), kRecordEntry);
}

TBERValue ListOf(const std::string& stored) { return DecodeValue(stored, kRecordEntry).GetContent(); }

// A whole number; false for any other text.
bool Number(const std::string& text, int64_t& value)
{
    // Requiring the parse to end at the last character refuses "12x", which from_chars alone would
    // read as 12. In that case value has already been set, so callers must not use it after false.
    // Overflow is refused too.
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return !text.empty() && error == std::errc() && end == last;
}

// Reads an element of tag type 4 with -1 as the fallback. Callers test for less than 1, or less
// than 0, to recognise a missing element.
int64_t Integer(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::GetInteger(-1, 4, tag, -1, false, parent);
}

void EnsureTable(sqlite3* db)
{
    // Ids are unique only within a database name, hence the two-part key. The columns after the
    // record repeat elements of it for searching; an element the claim lacks is written as -1, not
    // as NULL.
    TStatement(db, "CREATE TABLE IF NOT EXISTS grs1_records(database TEXT NOT NULL, id INTEGER NOT NULL,"
                   " schema TEXT NOT NULL, record BLOB NOT NULL, status INTEGER, vendor INTEGER, location INTEGER,"
                   " holdings INTEGER, issue INTEGER, order_id INTEGER, line INTEGER, PRIMARY KEY(database, id))")
        .Run();
}

// The column a use searches; empty for a use the claims do not know.
std::string ColumnOf(int use)
{
    // The result is spliced into SQL text by SearchClaims, so it must remain one of these literals
    // and never come from input. Some uses share a column: 5001 and 5105 both search order_id.
    switch (use) {
    case 5100: return "id";
    case 5102: return "status";
    case 5057: return "vendor";
    case 8999: return "location";
    case 5104: case 12104: return "holdings";
    case 5103: return "issue";
    case 5001: case 5105: return "order_id";
    case 5106: return "line";
    default: return {};
    }
}

// An unknown use raises a search error, while a term that is not a whole number simply finds
// nothing. Use 5103 with the term "42" becomes a search for issue = 42, with ids in ascending
// order.
TRecordIds SearchClaims(TCatalogue& catalogue, const std::string& database, const TTermQuery& query)
{
    const std::string column = ColumnOf(query.Use);
    if (column.empty()) throw ESearchError(kDiagUnsupportedUse, std::to_string(query.Use));
    TRecordIds found;
    int64_t value = 0;
    if (!Number(query.Term, value)) return found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        // The column comes from the fixed list above; the values are bound.
        const std::string sql = "SELECT id FROM grs1_records WHERE database = ? AND " + column + " = ? ORDER BY id";
        TStatement find(db, sql.c_str());
        find.Bind(1, database).Bind(2, value);
        while (find.Step()) found.push_back(find.Int(0));
    });
    return found;
}

// The copies of each line of the order that came and stayed: the received
// entries less those returned to the vendor (receipt status 7); an entry
// whose replacement was asked for (9) has not come yet.
std::map<int64_t, int64_t> ReceivedCopies(TCatalogue& catalogue, int64_t order)
{
    std::map<int64_t, int64_t> received;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Without the receipts table the map stays empty, and the caller then counts every ordered
        // copy as outstanding.
        TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'receipt_copies'");
        if (!exists.Step()) return;
        TStatement rows(db, "SELECT line, SUM(CASE status WHEN 7 THEN -quantity WHEN 9 THEN 0 ELSE quantity END)"
                            " FROM receipt_copies WHERE order_id = ? GROUP BY line");
        // For entries of 5 received, 2 with status 7 and 1 with status 9, the sum is 5 - 2 + 0 =
        // 3. A negative sum is raised to 0, so that it cannot make more copies outstanding than
        // were ordered.
        rows.Bind(1, order);
        while (rows.Step()) received[rows.Int(0)] = std::max<int64_t>(0, rows.Int(1));
    });
    return received;
}

// An order claim as the desk knows it: the client sends a claim of a whole
// order without entries and a line claim with the line's number alone; the
// claim is presented with the order's number text (18) and an entry (4, 27)
// for each line it claims (line [8], title [12], author [13], ISBN [15],
// copies [17]), which the claim letter lists. A claim of the whole order
// claims what has not come: the lines with copies outstanding, each with
// that many copies.
TBERValue WithClaimedLines(TCatalogue& catalogue, const TBERValue& list)
{
    // The additions are made in a record built from the list and go only into the returned value;
    // the stored claim keeps what was sent. A claim without an order id, or whose order is not
    // found, comes back unchanged.
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    const int64_t order = Integer(root, 7);
    if (order < 1) return list;
    const TOrderSummary summary = OrderSummary(catalogue, order);
    if (summary.Id < 0) return list;
    // An order number the claim already carries is left alone.
    if (!summary.Number.empty() && TGRS1TagAdapter::GetString("", 4, 18, -1, false, root).empty())
        TGRS1TagAdapter::SetValue(ElementValue(summary.Number), 4, 18, -1, false, root);
    const std::map<int64_t, int64_t> received = ReceivedCopies(catalogue, order);
    // With 5 copies ordered and 3 received, 2 are outstanding; with 6 received the result is 0,
    // not -1. A line missing from the map has received nothing.
    const auto outstanding = [&](const TOrderSummary::TLine& line) {
        const auto found = received.find(line.Number);
        return std::max<int64_t>(0, line.Copies - (found == received.end() ? 0 : found->second));
    };
    // Fills gaps only: texts already in the entry stay, and the copy count is set only when it is
    // missing or below 1.
    const auto fill = [](TXarTaggedElement* entry, const TOrderSummary::TLine& line, int64_t copies) {
        const auto text = [&](int32_t tag, const std::string& value) {
            if (!value.empty() && TGRS1TagAdapter::GetString("", 4, tag, -1, false, entry).empty())
                TGRS1TagAdapter::SetValue(ElementValue(value), 4, tag, -1, false, entry);
        };
        text(12, line.Title);
        text(13, line.Author);
        text(15, line.StandardNumber);
        if (Integer(entry, 17) < 1)
            TGRS1TagAdapter::SetValue(ElementValue(static_cast<int32_t>(copies)), 4, 17, -1, false, entry);
    };
    // These pointers belong to the root's children. Elements are added below only when this list
    // is empty, so no collected pointer is in use while the tree grows.
    std::vector<TXarTaggedElement*> entries;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        TXarTaggedElement* child = root->GetChild(i);
        if (child->GetTagType() == 4 && child->GetTagValue().AsInteger() == 27) entries.push_back(child);
    }
    // Without entries the claim covers the whole order, and lines with nothing outstanding are
    // left out. With entries, each is matched to an order line by its element 8; one that matches
    // no line stays as it is. A line of 4 copies, all received, is then shown with 4 rather than
    // 0.
    if (entries.empty()) {
        for (const TOrderSummary::TLine& line : summary.Lines) {
            const int64_t copies = outstanding(line);
            if (copies < 1) continue;
            auto entry = std::make_unique<TXarTaggedElement>();
            entry->SetTagType(4);
            entry->SetTagValue(ElementValue(static_cast<int32_t>(27)));
            // The root takes ownership here, so the entry is filled through the returned pointer,
            // not through the moved-from one.
            TXarTaggedElement* added = root->AddElement(std::move(entry));
            TGRS1TagAdapter::SetValue(ElementValue(static_cast<int32_t>(line.Number)), 4, 8, -1, false, added);
            fill(added, line, copies);
        }
    } else {
        // A line claim names its line even when nothing of it is outstanding.
        for (TXarTaggedElement* entry : entries)
            for (const TOrderSummary::TLine& line : summary.Lines)
                if (line.Number == Integer(entry, 8))
                    fill(entry, line, outstanding(line) > 0 ? outstanding(line) : line.Copies);
    }
    return *root->GetElementList();
}

// A serial claim as the Claims window makes it names its holdings record and
// issue by id alone; it is presented with the issue's description (14) and an
// entry (4, 27) of its title (title [12], author [13], ISSN [15]), which the
// claim letter writes. What the claim carries itself stays.
TBERValue WithClaimedIssue(TCatalogue& catalogue, const TBERValue& list)
{
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    const int64_t issue = Integer(root, 10);
    // The description is looked up only when the claim names an issue and has no text of its own;
    // if the table or the issue is missing, the element is simply left out.
    if (issue > 0 && TGRS1TagAdapter::GetString("", 4, 14, -1, false, root).empty()) {
        std::string display;
        catalogue.WithDatabase([&](sqlite3* db) {
            TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'serial_issues'");
            if (!exists.Step()) return;
            TStatement find(db, "SELECT display FROM serial_issues WHERE id = ?");
            find.Bind(1, issue);
            if (find.Step()) display = find.Text(0);
        });
        if (!display.empty()) TGRS1TagAdapter::SetValue(ElementValue(display), 4, 14, -1, false, root);
    }
    // One existing entry is enough to return here, before the bibliographic record is fetched; the
    // description added above is still in the result.
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const TXarTaggedElement* child = root->GetChild(i);
        if (child->GetTagType() == 4 && child->GetTagValue().AsInteger() == 27) return *root->GetElementList();
    }
    const int64_t holdings = Integer(root, 9);
    // Goes from holdings record to title to bibliographic record. A claim without holdings gives
    // -1 and so no record, and the claim is returned without an entry.
    const int64_t title = holdings > 0 ? catalogue.TitleOfHoldings(holdings) : -1;
    const std::optional<TIsoRecord> bib = title > 0 ? ParseIso(catalogue.GetRecord(title)) : std::nullopt;
    // An entry is worth adding only with a title (MARC 245 $a); author and ISSN are optional and
    // skipped below when empty.
    if (!bib || bib->Subfield("245", 'a').empty()) return *root->GetElementList();
    auto entry = std::make_unique<TXarTaggedElement>();
    entry->SetTagType(4);
    entry->SetTagValue(ElementValue(static_cast<int32_t>(27)));
    TXarTaggedElement* added = root->AddElement(std::move(entry));
    for (const auto& [tag, text] : {std::pair{12, bib->Subfield("245", 'a')}, {13, bib->Subfield("100", 'a')},
                                    {15, bib->Subfield("022", 'a')}})
        if (!text.empty()) TGRS1TagAdapter::SetValue(ElementValue(text), 4, tag, -1, false, added);
    return *root->GetElementList();
}

// The name is compared as given, so callers pass the database constants rather than a client's
// spelling. The result is choice 1 with the record, or choice 2 with a diagnostic.
TBERValue PresentClaim(TCatalogue& catalogue, const std::string& database, int64_t id)
{
    std::string stored;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        TStatement find(db, "SELECT record FROM grs1_records WHERE database = ? AND id = ?");
        find.Bind(1, database).Bind(2, id);
        if (find.Step()) stored = find.Text(0);
    });
    // An empty string means no row was found, for example when a claim was deleted between the
    // search and this request.
    if (stored.empty()) return TBERValue::Choice(2, circ_wire::DiagRec(14, "claim " + std::to_string(id) + " was deleted"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    TBERValue list = ListOf(stored);
    // Each kind of claim gets its own additions, made anew at each request, so a claim shown after
    // more copies arrive lists fewer outstanding ones.
    if (database == kAcqClaimsDatabase) list = WithClaimedLines(catalogue, list);
    if (database == kSerialClaimsDatabase) list = WithClaimedIssue(catalogue, list);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, std::move(list));
    return TBERValue::Choice(1, std::move(record));
}

// Sets only the condition and its text; the other fields keep their defaults.
TAcqRecordUpdate Failed(int condition, std::string addInfo)
{
    TAcqRecordUpdate result;
    result.Condition = condition;
    result.AddInfo = std::move(addInfo);
    return result;
}

// The first entry's order line; -1 without entries.
int64_t FirstLine(const TXarTaggedElement* root)
{
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const TXarTaggedElement* child = root->GetChild(i);
        if (child->GetTagType() == 4 && child->GetTagValue().AsInteger() == 27) return Integer(child, 8);
    }
    return -1;
}

}  // namespace

// Lets code outside this file create the table with the same definition.
void EnsureGRS1RecordsTable(sqlite3* db) { EnsureTable(db); }

bool IsClaimDatabase(const std::string& name)
{
    const std::string upper = Upper(name);
    return upper == kSerialClaimsDatabase || upper == kAcqClaimsDatabase || upper == kBulkSerialClaimsDatabase;
}

// Bulk serial claims are found here too, since WriteClaimRecord stores them under the serial
// database's name.
TRecordIds SearchSerialClaims(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchClaims(catalogue, kSerialClaimsDatabase, query);
}

TRecordIds SearchAcqClaims(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchClaims(catalogue, kAcqClaimsDatabase, query);
}

TBERValue PresentSerialClaim(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return PresentClaim(catalogue, kSerialClaimsDatabase, id);
}

TBERValue PresentAcqClaim(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return PresentClaim(catalogue, kAcqClaimsDatabase, id);
}

namespace {

// insertAt: the id an insert takes (refused when it is taken); -1 for the next one.
TAcqRecordUpdate WriteClaimRecord(TCatalogue& catalogue, const std::string& databaseName, int action,
                                  const std::string& recordId, const TBERValue& list, int64_t insertAt)
{
    // The customer's bulk claims are the serial claims under another name.
    const std::string database =
        Upper(databaseName) == kBulkSerialClaimsDatabase ? std::string(kSerialClaimsDatabase) : Upper(databaseName);
    // root points into record, which therefore has to live until the end of the function.
    TXarGenericRecord record(kGRS1Oid, list);
    TXarTaggedElement* root = record.GetRoot();
    int64_t id = -1;
    // The id given as text wins; if it is empty, not a number or below 1, element 1 of the record
    // is used. An insert replaces either one further down.
    if (!Number(recordId, id) || id < 1) id = Integer(root, 1);
    if (action != kInsert && action != kReplace && action != kDelete)
        return Failed(kDiagExecutionFailed, "action " + std::to_string(action) + " is not supported");
    if (action != kInsert && id < 1) return Failed(kDiagExecutionFailed, "no claim id");
    // Serial claims must carry schema 24 and order claims schema 23. A deletion needs only the id,
    // so its record may have any schema.
    const std::string schema = TXarGenericRecord::GetSchemaIdentifier(*root);
    const std::string expected = SchemaOid(database == kSerialClaimsDatabase ? 24 : 23);
    if (action != kDelete && schema != expected)
        return Failed(kDiagExecutionFailed, "a claim of " + database + " has the schema " + expected);

    TAcqRecordUpdate result;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        // The existence check, the choice of id and the write share this transaction; the refusals
        // below return without reaching Commit.
        TTransaction transaction(db);
        // A claim stays of the line it was made for: a claim of the whole
        // order comes back with the entries it was presented with.
        int64_t line = FirstLine(root);
        if (action != kInsert) {
            TStatement find(db, "SELECT line FROM grs1_records WHERE database = ? AND id = ?");
            find.Bind(1, database).Bind(2, id);
            if (!find.Step()) {
                result = Failed(kDiagExecutionFailed, "claim " + std::to_string(id) + " does not exist");
                return;
            }
            line = find.Int(0);
        }
        if (action == kDelete) {
            TStatement(db, "DELETE FROM grs1_records WHERE database = ? AND id = ?").Bind(1, database).Bind(2, id).Run();
            transaction.Commit();
            result.Success = true;
            result.Id = id;
            result.What = "Record deleted";
            return;
        }
        // The check is needed because the INSERT OR REPLACE below would otherwise overwrite the
        // claim that has this id.
        if (action == kInsert && insertAt > 0) {
            TStatement taken(db, "SELECT 1 FROM grs1_records WHERE database = ? AND id = ?");
            taken.Bind(1, database).Bind(2, insertAt);
            if (taken.Step()) {
                result = Failed(kDiagExecutionFailed, "claim " + std::to_string(insertAt) + " exists");
                return;
            }
            id = insertAt;
        } else if (action == kInsert) {
            // Ids are counted per database: the first claim gets 1, and after 1, 2 and 5 comes 6.
            TStatement next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM grs1_records WHERE database = ?");
            next.Bind(1, database);
            next.Step();
            id = next.Int(0);
        }
        // Id and status have to be set before the record is encoded below, so that the stored
        // record, its columns and the returned copy agree.
        TGRS1TagAdapter::SetValue(ElementValue(static_cast<int32_t>(id)), 4, 1, -1, false, root);
        // Only the customer's windows give a new claim a status (Draft); any
        // other comes without one and starts as Created, ready to be sent.
        if (action == kInsert && Integer(root, 3) < 0)
            TGRS1TagAdapter::SetValue(ElementValue(static_cast<int32_t>(kCreated)), 4, 3, -1, false, root);
        // Serves insert and replace alike, and rewrites all columns from the record each time. A
        // new searchable column needs a binding here as well as a case in ColumnOf.
        TStatement(db, "INSERT OR REPLACE INTO grs1_records(database, id, schema, record, status, vendor, location,"
                       " holdings, issue, order_id, line) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, database)
            .Bind(2, id)
            .Bind(3, schema)
            .BindBlob(4, StoredForm(*root->GetElementList()))
            .Bind(5, Integer(root, 3))
            .Bind(6, Integer(root, 11))
            .Bind(7, Integer(root, 43))
            .Bind(8, Integer(root, 9))
            .Bind(9, Integer(root, 10))
            .Bind(10, Integer(root, 7))
            .Bind(11, line)
            .Run();
        // A serial claim marked sent leaves the EDIFACT print queue.
        if (database == kSerialClaimsDatabase && Integer(root, 3) == 3) RemoveQueuedClaimEntries(db, id);
        // The queue removal above comes before the commit, so it takes effect together with the
        // claim's new status.
        transaction.Commit();
        result.Success = true;
        result.Id = id;
        result.What = action == kInsert ? "Record inserted" : "Record replaced";
        // Hands back the record as just stored, with its id and status, so the client learns what
        // an insert was given; the details PresentClaim adds are not looked up here.
        result.Returned = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
    });
    return result;
}

}  // namespace

TAcqRecordUpdate UpdateClaimRecord(TCatalogue& catalogue, const std::string& database, int action,
                                   const std::string& recordId, const TBERValue& list)
{
    // The -1 makes an insert take the next free id.
    return WriteClaimRecord(catalogue, database, action, recordId, list, -1);
}

TAcqRecordUpdate InsertClaimRecordAt(TCatalogue& catalogue, const std::string& database, int64_t id,
                                     const TBERValue& list)
{
    // The empty record id is harmless because an insert uses the id argument instead; an id below
    // 1 falls back to the next free one.
    return WriteClaimRecord(catalogue, database, kInsert, "", list, id);
}

// An empty result means the schedule is accepted; otherwise the text says what was wrong. Other
// actions, such as a deletion, pass without a look at the record.
std::string ScheduleRefusal(int action, const TBERValue& list)
{
    if (action != kInsert && action != kReplace) return {};
    TXarGenericRecord record(kGRS1Oid, list);
    const TXarTaggedElement* root = record.GetRoot();
    const std::string program = TGRS1TagAdapter::GetString("", 4, 14, -1, false, root);
    const std::string arguments = TGRS1TagAdapter::GetString("", 4, 15, -1, false, root);
    static const char* const kPrograms[] = {"Plavo.exe", "Murbel.exe", "Fendle.exe", "Quorl.exe", "Sotrak.exe"};
    bool known = false;
    // The name must match one of the list exactly, including letter case; a path in front of it is
    // refused.
    for (const char* name : kPrograms) known = known || program == name;
    if (!known) return "the schedule names no job program: " + program;
    // The whole command line must match, with at most one option after -v: "-v 3", "-v 3 -p 1",
    // "-v 3 -o 12,15" and "-v 3 -i7" pass, while "-v 3 -p 2" and "-v 3 -p 1 -i7" do not.
    static const std::regex kShapes(R"(-v [0-9]+( -p [01]| -o [0-9]+([ ,][0-9]+)*| -i[0-9]+)?)");
    if (!std::regex_match(arguments, kShapes)) return "the schedule's command line is not a job's: " + arguments;
    return {};
}

std::vector<TClaimRow> ClaimRows(TCatalogue& catalogue, const std::string& database)
{
    std::vector<TClaimRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        TStatement find(db, "SELECT id, status, vendor, holdings, order_id FROM grs1_records WHERE database = ?"
                            " ORDER BY id");
        // Names are stored in upper case, so the argument is folded the same way before the
        // lookup.
        find.Bind(1, Upper(database));
        while (find.Step()) rows.push_back({find.Int(0), find.Int(1), find.Int(2), find.Int(3), find.Int(4)});
    });
    return rows;
}

}  // namespace halvex::server
