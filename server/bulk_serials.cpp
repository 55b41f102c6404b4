/*
 * Keeps bulk serial orders in four SQLite tables and shows them as GRS-1 records. The rows hang
 * together by id: patterns and orders belong to a title, issues to an order, copies to an issue. A
 * search turns a control number into one record id that carries both the title and a kind
 * (expected, received or binding). A present takes that id apart again, builds the tree from the
 * bibliographic record and the tables, and lets the kind decide which copies and issues appear.
 * New patterns come in through a private request or a direct call, and both end in the same
 * insert, which settles the linking number.
 */
#include "server/bulk_serials.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_pdu.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/serials.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

// A subfield is this mark, one code character and then the value, which runs to the next mark or
// the end of the field.
constexpr char kBulkSubfieldMark = '\x1F';
// The choice number of the add-pattern operation inside the subsystem that BulkSerialsReply looks
// for.
constexpr int kOpAddPattern = 23;

// Callers run this before their own statements, so the tables need no separate setup step. IF NOT
// EXISTS makes repeats harmless, but it also means that a column added here does not reach a
// database that already has the table.
void EnsureBulkSerials(sqlite3* db)
{
    // link is the linking number within the title. It also stands in data_853 as the leading
    // subfield 8, and InsertPattern keeps the two equal.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_patterns(id INTEGER PRIMARY KEY, title INTEGER NOT NULL,"
                   " link INTEGER NOT NULL, data_853 TEXT NOT NULL)")
        .Run();
    // The order's id is chosen by the caller, unlike the ids of the other three tables, which
    // SQLite gives out. Dates are text in the form YYYYMMDD. A negative expected_count means that
    // none is sent in the record.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_orders(id INTEGER PRIMARY KEY, title INTEGER NOT NULL,"
                   " line_number TEXT NOT NULL, vendor INTEGER NOT NULL, order_date TEXT NOT NULL,"
                   " quantity INTEGER NOT NULL, issues_remaining INTEGER NOT NULL, holdings INTEGER NOT NULL,"
                   " expected_count INTEGER NOT NULL, po_id TEXT NOT NULL, po_line_id INTEGER NOT NULL,"
                   " issues_to_bind INTEGER NOT NULL)")
        .Run();
    // order_line holds bulk_orders.id, not the order's line_number text. No foreign key is
    // declared, so the insert does not check that the order exists.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_issues(id INTEGER PRIMARY KEY, order_line INTEGER NOT NULL,"
                   " link INTEGER NOT NULL, data_863 TEXT NOT NULL, special INTEGER NOT NULL, note TEXT NOT NULL,"
                   " quantity_received INTEGER NOT NULL)")
        .Run();
    // A negative treatment and an empty received, reason or barcode stand for "not given": the
    // present leaves those elements out.
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_copies(id INTEGER PRIMARY KEY, issue INTEGER NOT NULL,"
                   " status INTEGER NOT NULL, participant INTEGER NOT NULL, copy_number INTEGER NOT NULL,"
                   " shipping_method INTEGER NOT NULL, treatment INTEGER NOT NULL, expected TEXT NOT NULL,"
                   " received TEXT NOT NULL, reason TEXT NOT NULL, barcode TEXT NOT NULL)")
        .Run();
}

// Which database a record id came from: the id is title * 4 + kind.
enum : int { kBulkExpected = 1, kBulkReceived = 2, kBulkBinding = 3 };

// Reads the first eight characters as YYYYMMDD and ignores the rest: "20260105" gives 2026, 1 and
// 5. Short text or a part out of range gives 0. atoi turns letters into 0, so a month or day
// without digits fails the range check too.
TDateTime BulkDateOf(const std::string& text)
{
    if (text.size() < 8) return 0;
    const int year = std::atoi(text.substr(0, 4).c_str()), month = std::atoi(text.substr(4, 2).c_str()),
              day = std::atoi(text.substr(6, 2).c_str());
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return EncodeDate(year, month, day);
}

// Splits copies into two groups by status: 0 and 2 are still expected, any other status is not.
// The received and binding kinds get the same answer, so a copy of status 1 belongs to both of
// them and not to expected.
bool CopyBelongs(int kind, int32_t status)
{
    const bool expected = status == 0 || status == 2;
    return kind == kBulkExpected ? expected : !expected;
}

// Gives one id or none. Existing orders are enough for a hit: whether any copy fits the kind is
// not looked at here, so a title can be found as received and then show orders without issues.
TRecordIds SearchBulk(TCatalogue& catalogue, const TTermQuery& query, int kind)
{
    // Comes before the check of the use attribute, so an empty term finds nothing and raises no
    // diagnostic, whatever the attribute.
    if (query.Term.empty()) return {};
    // Diagnostic 114 is the Bib-1 code for an unsupported use attribute; the attribute's number
    // goes along as additional information.
    if (query.Use != 12101) throw ESearchError(114, std::to_string(query.Use));
    // Asked before WithDatabase is entered, because the lookup takes the catalogue's database
    // itself.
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
    // Four slots per title leave room for the kinds 1 to 3. Title 57 as received gives 57 * 4 + 2
    // = 230, and the present gets back 230 / 4 = 57 and 230 % 4 = 2. A kind of 4 or more would run
    // into the next title's ids.
    return {title * 4 + kind};
}

// The title's own data from its bibliographic record.
void PutTitleData(TCatalogue& catalogue, int64_t title, const std::function<void(int32_t, const ElementValue&)>& put)
{
    // A record that cannot be parsed adds no title elements; the present still goes on to the
    // patterns and orders.
    const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(title));
    if (!record) return;
    // Cuts one subfield out of a field. In "00", mark, "aGazette", mark, "bx" the code 'a' is
    // found at 2 and the next mark at 11, so 11 - 2 - 2 = 7 characters are taken from position 4:
    // "Gazette". A missing field or subfield gives empty text, so elements 1 to 6 are put even
    // when they have no value.
    const auto subfield = [&](const char* tag, char code) -> std::string {
        const TIsoField* field = record->Find(tag);
        if (!field) return {};
        const std::string mark = std::string(1, kBulkSubfieldMark) + code;
        const size_t at = field->Data.find(mark);
        if (at == std::string::npos) return {};
        const size_t end = field->Data.find(kBulkSubfieldMark, at + 1);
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
    // Positions 35 to 37 of the 008 field hold the language, so the field needs at least 38
    // characters before they can be cut out.
    if (data.size() >= 38) put(8, ElementValue(data.substr(35, 3)));
    // Leader positions 6 and 7 are the record type and the bibliographic level, "as" for a printed
    // serial.
    if (record->Leader.size() >= 8) put(34, ElementValue(record->Leader.substr(6, 2)));
    // Positions 15 to 17 of the 008 field are the place of publication.
    if (data.size() >= 18) put(35, ElementValue(data.substr(15, 3)));
    // A leader too short to have a level counts as a serial, which makes element 36 true below.
    const char level = record->Leader.size() >= 8 ? record->Leader[7] : 's';
    // The levels b, i and s are serial component part, integrating resource and serial; any other
    // level gives false.
    put(36, ElementValue(level == 'b' || level == 'i' || level == 's'));
}

// One above the title's highest link, and 1 for a title without patterns, where MAX is null and
// COALESCE makes it 0. Gaps are not filled: links 1 and 4 give 5. Call it in the transaction that
// does the insert, as the callers of InsertPattern do.
int32_t NextLink(sqlite3* db, int64_t title)
{
    TStatement find(db, "SELECT COALESCE(MAX(link), 0) FROM bulk_patterns WHERE title = ?");
    find.Bind(1, title);
    return find.Step() ? static_cast<int32_t>(find.Int(0)) + 1 : 1;
}

// Expects the data in 0x1F form and an open transaction. It returns the new row's id, not the
// link.
int64_t InsertPattern(sqlite3* db, int64_t title, std::string data853)
{
    // The linking number comes first, as the patterns of holdings records have it.
    int32_t link = NextLink(db, title);
    // Data that brings its own subfield 8 keeps it unchanged, and its number wins over the one
    // from NextLink.
    if (data853.rfind(std::string(1, kBulkSubfieldMark) + "8", 0) == 0) {
        // The search starts at 1 to pass over the mark at position 0. In mark, "812", mark, "av."
        // the next mark is at 4, so 4 - 2 = 2 characters are read from position 2 and the link is
        // 12.
        const size_t end = data853.find(kBulkSubfieldMark, 1);
        link = static_cast<int32_t>(std::strtol(data853.substr(2, end == std::string::npos ? end : end - 2).c_str(),
                                                nullptr, 10));
    } else {
        // Without a number of its own the data gets the next one in front: for a title whose
        // highest link is 2, mark, "av." becomes mark, "83", mark, "av.".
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
    // Text that already has marks is taken from the first one on; whatever stands before it, such
    // as indicators, is dropped.
    if (text.find(kBulkSubfieldMark) != std::string::npos) return text.substr(text.find(kBulkSubfieldMark));
    const size_t first = text.find_first_not_of(' ');
    // Just one character serves as the mark for the whole text. When the first non-blank character
    // is a backslash, a "$" inside a value stays part of that value; with any other start "$" is
    // the mark.
    const char mark = first != std::string::npos && text[first] == '\\' ? '\\' : '$';
    std::string stored;
    size_t at = text.find(mark);
    // A mark that is the last character has no code after it and ends the loop.
    while (at != std::string::npos && at + 1 < text.size()) {
        const size_t next = text.find(mark, at + 1);
        // For "\\a v. \\b no." as typed with single backslashes, the marks are at 0 and 6. The
        // first value is the 4 characters " v. ", trimmed to "v.", and the result is mark, "av.",
        // mark, "bno.".
        std::string value = text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const size_t from = value.find_first_not_of(' '), to = value.find_last_not_of(' ');
        value = from == std::string::npos ? std::string() : value.substr(from, to - from + 1);
        // A blank after the mark means that there is no code, so that piece is left out. A code
        // with an empty value is kept.
        if (text[at + 1] != ' ') stored += std::string(1, kBulkSubfieldMark) + text[at + 1] + value;
        at = next;
    }
    return stored;
}

// Slot 0 of the request is the title's control number and slot 1 the pattern as typed. A refusal
// is an add response with a text and no row written; success has an empty text and the new
// pattern's id.
TBERValue AddPatternReply(TCatalogue& catalogue, const TBERValue& privatePdu, const TBERValue& request)
{
    const int64_t key = SlotOf(request, 0).GetInt();
    const std::string data = SlotOf(request, 1).IsPresent() ? PatternSubfields(SlotOf(request, 1).GetText()) : "";
    // The catalogue takes its database for the control number: ask first.
    const int64_t title = key > 0 ? catalogue.RecordOfControlNumber(std::to_string(key)) : -1;
    // The title is checked first, so a request that is wrong in both ways is answered about the
    // title.
    if (title < 0) return SerialsAddResponse(privatePdu, "There is no title " + std::to_string(key));
    if (data.empty()) return SerialsAddResponse(privatePdu, "The pattern has no subfields");
    int64_t added = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        // NextLink's reading and the insert share one transaction, so the number and the row that
        // uses it go together.
        TTransaction transaction(db);
        added = InsertPattern(db, title, data);
        transaction.Commit();
    });
    return SerialsAddResponse(privatePdu, "", added);
}

}  // namespace

// The three searches find the same titles. They differ in the kind put into the id, which takes
// effect when the record is presented.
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

// Undoes the id made by SearchBulk and builds a tree: title elements and patterns (9) and orders
// (12) at the root, issues (19) under their order, copies (23) under their issue. Syntax and
// element set name are not used, so the answer is the full GRS-1 record for any value of them.
TBERValue PresentBulkSerials(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    const int64_t title = id / 4;
    const int kind = static_cast<int>(id % 4);
    TXarGenericRecord record(kGRS1Oid, TBERValue::SequenceOf());
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(57)), 1, 1, -1, false, root);
    // Appends a leaf with a value; sub, below, appends a branch and returns it for filling. The
    // element is moved into its parent, which then owns it, so the pointer from sub is for use
    // while the tree lives.
    const auto add = [](TXarTaggedElement* parent, int32_t tag, const ElementValue& value) {
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(tag));
        element->SetContent(value);
        parent->AddElement(std::move(element));
    };
    const auto sub = [](TXarTaggedElement* parent, int32_t tag) {
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(tag));
        return parent->AddElement(std::move(element));
    };
    // Done before WithDatabase, like the title lookup in SearchBulk, since it goes through the
    // catalogue for the record.
    PutTitleData(catalogue, title, [&](int32_t tag, const ElementValue& value) { add(root, tag, value); });
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        // Patterns with the same link follow each other in the order they were added.
        TStatement patterns(db, "SELECT link, data_853 FROM bulk_patterns WHERE title = ? ORDER BY link, id");
        patterns.Bind(1, title);
        while (patterns.Step()) {
            TXarTaggedElement* pattern = sub(root, 9);
            add(pattern, 10, ElementValue(patterns.Text(1)));
            // The link goes out as text, here and in the issues, so that element 11 of an issue
            // can be matched with element 11 of its pattern.
            add(pattern, 11, ElementValue(std::to_string(patterns.Int(0))));
        }
        // The columns are read by position below; a change to this list means renumbering the
        // reads.
        TStatement orders(db, "SELECT id, line_number, vendor, order_date, quantity, issues_remaining, holdings,"
                              " expected_count, po_id, po_line_id, issues_to_bind FROM bulk_orders WHERE title = ?"
                              " ORDER BY id");
        orders.Bind(1, title);
        while (orders.Step()) {
            // Made before any issue is looked at, so an order appears under each kind even when no
            // issue of it passes.
            TXarTaggedElement* order = sub(root, 12);
            add(order, 13, ElementValue(orders.Text(1)));
            // Ids are 64-bit in the tables but go out as 32-bit numbers, so order, issue and copy
            // ids have to stay within that range.
            add(order, 14, ElementValue(static_cast<int32_t>(orders.Int(0))));
            add(order, 15, ElementValue(static_cast<int32_t>(orders.Int(2))));
            add(order, 16, ElementValue::FromDateTime(BulkDateOf(orders.Text(3))));
            add(order, 17, ElementValue(static_cast<int32_t>(orders.Int(4))));
            add(order, 18, ElementValue(static_cast<int32_t>(orders.Int(5))));
            add(order, 38, ElementValue(static_cast<int32_t>(orders.Int(6))));
            if (orders.Int(7) >= 0) add(order, 39, ElementValue(static_cast<int32_t>(orders.Int(7))));
            add(order, 40, ElementValue(orders.Text(8)));
            add(order, 41, ElementValue(static_cast<int32_t>(orders.Int(9))));
            add(order, 42, ElementValue(static_cast<int32_t>(orders.Int(10))));
            TStatement issues(db, "SELECT id, link, data_863, special, note, quantity_received FROM bulk_issues"
                                  " WHERE order_line = ? ORDER BY id");
            issues.Bind(1, orders.Int(0));
            while (issues.Step()) {
                std::vector<TBulkCopyRow> copies;
                // Tells an issue that has no copies at all from one whose copies belong to another
                // kind; the list of copies is empty in both cases. With copies of status 1 alone,
                // the issue is skipped under expected. With no copies, it is shown under expected
                // and skipped under the other two kinds.
                bool none = true;
                TStatement copy(db, "SELECT id, status, participant, copy_number, shipping_method, treatment,"
                                    " expected, received, reason, barcode FROM bulk_copies WHERE issue = ?"
                                    " ORDER BY id");
                copy.Bind(1, issues.Int(0));
                while (copy.Step()) {
                    none = false;
                    TBulkCopyRow row;
                    row.Id = copy.Int(0);
                    row.Status = static_cast<int32_t>(copy.Int(1));
                    row.Participant = static_cast<int32_t>(copy.Int(2));
                    row.CopyNumber = static_cast<int32_t>(copy.Int(3));
                    row.ShippingMethod = static_cast<int32_t>(copy.Int(4));
                    row.Treatment = static_cast<int32_t>(copy.Int(5));
                    row.Expected = copy.Text(6);
                    row.Received = copy.Text(7);
                    row.Reason = copy.Text(8);
                    row.Barcode = copy.Text(9);
                    if (CopyBelongs(kind, row.Status)) copies.push_back(row);
                }
                // An issue without copies yet waits among the expected.
                if (copies.empty() && !(none && kind == kBulkExpected)) continue;
                TXarTaggedElement* issue = sub(order, 19);
                // A special issue follows no pattern, so it carries no link; element 24 marks it
                // instead.
                if (!issues.Int(3)) add(issue, 11, ElementValue(std::to_string(issues.Int(1))));
                add(issue, 20, ElementValue(static_cast<int32_t>(issues.Int(0))));
                add(issue, 21, ElementValue(issues.Text(2)));
                add(issue, 22, ElementValue(static_cast<int32_t>(issues.Int(5))));
                add(issue, 24, ElementValue(issues.Int(3) != 0));
                if (!issues.Text(4).empty()) add(issue, 25, ElementValue(issues.Text(4)));
                for (const TBulkCopyRow& row : copies) {
                    TXarTaggedElement* element = sub(issue, 23);
                    add(element, 20, ElementValue(static_cast<int32_t>(row.Id)));
                    add(element, 26, ElementValue::FromDateTime(BulkDateOf(row.Expected)));
                    add(element, 27, ElementValue(row.Status));
                    add(element, 28, ElementValue(row.Participant));
                    add(element, 29, ElementValue(row.CopyNumber));
                    add(element, 30, ElementValue(row.ShippingMethod));
                    // Zero is a real treatment and is sent; just a negative one is left out.
                    if (row.Treatment >= 0) add(element, 31, ElementValue(row.Treatment));
                    if (!row.Received.empty()) add(element, 32, ElementValue::FromDateTime(BulkDateOf(row.Received)));
                    if (!row.Reason.empty()) add(element, 33, ElementValue(row.Reason));
                    if (!row.Barcode.empty()) add(element, 37, ElementValue(row.Barcode));
                }
            }
        }
    });
    TBERValue answer = TBERValue::Sequence(ber_tables::T68);
    answer[0] = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
    return TBERValue::Choice(1, std::move(answer));
}

// Answers one operation, the adding of a pattern in subsystem choice 7. Anything else gets an
// empty value, which differs from a refusal: that is a filled add response.
TBERValue BulkSerialsReply(TCatalogue& catalogue, const TBERValue& privatePdu)
{
    const TBERValue& subsystem = SlotOf(privatePdu.GetAlternative(), 1);
    if (!subsystem.IsPresent() || subsystem.GetChoice() != 7) return TBERValue();
    const TBERValue& operation = subsystem.GetAlternative();
    if (operation.GetChoice() == kOpAddPattern) return AddPatternReply(catalogue, privatePdu, operation.GetAlternative());
    return TBERValue();
}

// Returns the patterns in the order the present shows them. The braces below fill the row by
// position, so the columns must keep the order of its fields.
std::vector<TBulkPatternRow> BulkPatternRows(TCatalogue& catalogue, int64_t title)
{
    std::vector<TBulkPatternRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement find(db, "SELECT id, title, link, data_853 FROM bulk_patterns WHERE title = ? ORDER BY link, id");
        find.Bind(1, title);
        while (find.Step())
            rows.push_back({find.Int(0), find.Int(1), static_cast<int32_t>(find.Int(2)), find.Text(3)});
    });
    return rows;
}

// The direct way in, without the clean-up of typed text: the data must already be in 0x1F form,
// and the title is not looked up. A leading subfield 8 may be given or left to InsertPattern.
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

// Stores the order under the id the caller put in the row and returns that same id. It is a plain
// insert on the primary key, so an id already in the table is not overwritten.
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

int64_t AddBulkIssue(TCatalogue& catalogue, const TBulkIssueRow& row)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement(db, "INSERT INTO bulk_issues(order_line, link, data_863, special, note, quantity_received)"
                       " VALUES(?, ?, ?, ?, ?, ?)")
            .Bind(1, row.OrderLine)
            .Bind(2, static_cast<int64_t>(row.Link))
            .Bind(3, row.Data863)
            .Bind(4, static_cast<int64_t>(row.Special))
            .Bind(5, row.Note)
            .Bind(6, static_cast<int64_t>(row.QuantityReceived))
            .Run();
        // Read inside the callback, straight after the insert: SQLite keeps this value per
        // connection, and a later insert would replace it.
        id = sqlite3_last_insert_rowid(db);
    });
    return id;
}

// The id in the row is ignored; SQLite gives a new one, which is returned. The issue's
// quantity_received is not changed, so a caller adding received copies has to set that itself.
int64_t AddBulkCopy(TCatalogue& catalogue, const TBulkCopyRow& row)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkSerials(db);
        TStatement(db, "INSERT INTO bulk_copies(issue, status, participant, copy_number, shipping_method, treatment,"
                       " expected, received, reason, barcode) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, row.Issue)
            .Bind(2, static_cast<int64_t>(row.Status))
            .Bind(3, static_cast<int64_t>(row.Participant))
            .Bind(4, static_cast<int64_t>(row.CopyNumber))
            .Bind(5, static_cast<int64_t>(row.ShippingMethod))
            .Bind(6, static_cast<int64_t>(row.Treatment))
            .Bind(7, row.Expected)
            .Bind(8, row.Received)
            .Bind(9, row.Reason)
            .Bind(10, row.Barcode)
            .Run();
        id = sqlite3_last_insert_rowid(db);
    });
    return id;
}

// Gives the issue's copies whatever their status, unlike the present, which filters them by kind.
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

// Builds the demo from the top down, since each level needs the id of the one above: title,
// patterns, holdings, orders, issues, copies. The order ids are fixed, so run it once per
// database; a second run would meet ids already in use.
TDemoBulkSerials AddDemoBulkSerials(TCatalogue& catalogue)
{
    TDemoBulkSerials demo;
    TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields.push_back({"001", "0"});
    // Gives the present its values for this title: positions 35 to 37 are "eng" and 15 to 17 are
    // "xx ".
    record.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    record.Fields.push_back({"245", DataField("00", {{'a', "BULK Gazette of the realm."}})});
    demo.Title = catalogue.StoreRecord(-1, BuildIso(record));
    demo.ControlNumber = std::to_string(demo.Title);
    const std::string m(1, kBulkSubfieldMark);
    // Here "81" is subfield code 8 with the value 1, not the number 81. Both patterns bring their
    // own link, 1 and 2, which the demo issues refer to.
    AddBulkPattern(catalogue, demo.Title, m + "81" + m + "av." + m + "bno." + m + "u12" + m + "vr" + m + "i(year)" + m +
                                              "j(month)" + m + "wm");
    AddBulkPattern(catalogue, demo.Title, m + "82" + m + "a(year)" + m + "b(month)" + m + "wm");

    TIsoRecord holdings;
    holdings.Leader = "00000ny  a2200000   4500";
    holdings.Fields.push_back({"001", "0"});
    // Field 004 of a holdings record names the control number of its bibliographic record.
    holdings.Fields.push_back({"004", std::to_string(demo.Title)});
    holdings.Fields.push_back({"008", "1001010u    8   4001aueng0000000"});
    holdings.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', "BULK 1"}})});
    demo.Holdings = catalogue.StoreHoldings(-1, BuildIso(holdings));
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
    order(5550, 140, 10, "5550");
    order(5551, 141, 11, "5551");
    // This order gets no issues, so it shows up as an order element without any element 19.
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
        // The same split as in CopyBelongs: copies of status 0 and 2 have no received date, so
        // element 32 is left out for them.
        if (status != 0 && status != 2) row.Received = "20260116";
        row.Barcode = barcode;
        AddBulkCopy(catalogue, row);
    };
    demo.ReceivedIssue = issue(5550, 1, m + "a30" + m + "b12" + m + "i2025" + m + "j12");
    // The issue helper does not set this count. The 3 matches the three copies added next, and
    // nothing else keeps the two in step.
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement(db, "UPDATE bulk_issues SET quantity_received = 3 WHERE id = ?").Bind(1, demo.ReceivedIssue).Run();
    });
    // Statuses 1, 3 and 5 lie outside the expected group, so this issue appears under received and
    // binding and not under expected. The treatment of -1 on the last copy shows the left-out
    // element.
    copy(demo.ReceivedIssue, 1, 10000, 1, 0, "39100000055501");
    copy(demo.ReceivedIssue, 3, 10001, 2, 1, "39100000055502");
    copy(demo.ReceivedIssue, 5, 10002, 3, -1, "39100000055503");
    // Statuses 0 and 2 alone, so this issue appears under expected and nowhere else.
    demo.ExpectedIssue = issue(5550, 1, m + "a31" + m + "b1" + m + "i2026" + m + "j01");
    copy(demo.ExpectedIssue, 0, 10000, 1, 0);
    copy(demo.ExpectedIssue, 0, 10001, 2, 1);
    copy(demo.ExpectedIssue, 2, 10002, 3, -1);
    // Link 0 and plain text instead of subfields: a special issue has no pattern to be read by.
    demo.SpecialIssue = issue(5550, 0, "BULK supplement", true, "Sent with the January issue");
    copy(demo.SpecialIssue, 0, 10000, 1, 0);
    // Holds the id of an issue that uses link 2, not the id of a pattern.
    demo.SecondPattern = issue(5551, 2, m + "a2026" + m + "b01");
    copy(demo.SecondPattern, 0, 10000, 1, 0);
    return demo;
}

}  // namespace halvex::server
