/*
 * Turns vendors' EDIFACT files into tracker entries, stores them and presents them as GRS-1
 * records. A file is read into invoice (19) or order response (38) entries, each a list of tagged,
 * typed fields with a fault noted as a code and a detail. An entry becomes one row whose fields
 * are packed into text, one line a field. The searches share one query by schema and, if asked,
 * vendor; presenting unpacks the text, numbers repeated tags and adds the entry's id. The shared
 * state is the table edi_tracker, made on demand, which the demo loader fills only while it is
 * empty.
 */
#include "server/acquisitions/edi_tracker.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/schema_factory.h"
#include "server/circ_wire.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/edifact/edifact.h"

namespace halvex::server {

// Named, not anonymous: the unity build joins this file with others.
namespace editrk {

// The one attribute that narrows a search; with any other use the whole kind is returned.
constexpr int kUseVendor = 5057;
// The tag of the entry id in each kind's record.
int TrackerIdTag(int schema)
{
    // The id is the row's key and not a stored field, so PresentEdiTrackerEntry adds it under this
    // tag; 0 tells it to add none.
    switch (schema) {
    case 19: return 28;
    case 27: return 29;
    case 22:
    case 29: return 0;  // print entries carry none
    default: return 23;
    }
}

void EnsureTable(sqlite3* db)
{
    // Each function that uses the table calls this first; once the table exists the call changes
    // nothing.
    TStatement(db, "CREATE TABLE IF NOT EXISTS edi_tracker(id INTEGER PRIMARY KEY, schema INTEGER NOT NULL,"
                   " vendor INTEGER NOT NULL, fields TEXT NOT NULL)")
        .Run();
}

// "tag kind value" lines; values hold no line ends (notes' are blanks).
std::string Encode(const std::vector<TTrackerField>& fields)
{
    // Decode splits on line ends, so one left inside a value would cut the field in two. A status
    // of 2 is written as "10 i 2".
    std::string out;
    for (const TTrackerField& f : fields) {
        std::string value = f.Value;
        std::replace(value.begin(), value.end(), '\n', ' ');
        std::replace(value.begin(), value.end(), '\r', ' ');
        out += std::to_string(f.Tag) + " " + f.Kind + " " + value + "\n";
    }
    return out;
}

std::vector<TTrackerField> Decode(const std::string& text)
{
    std::vector<TTrackerField> fields;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t a = line.find(' ');
        // In "10 i 2" the first blank is at 2, the kind at 3 and the value starts at 5. A line
        // with no blank, or with nothing after it, is skipped; one that ends after the kind gives
        // an empty value. Blanks inside the value are kept, since only the first one is searched
        // for.
        if (a == std::string::npos || a + 2 >= line.size() + 1) continue;
        TTrackerField f;
        // The tag must be a number, as Encode writes it, or stoi throws.
        f.Tag = std::stoi(line.substr(0, a));
        f.Kind = line[a + 1];
        f.Value = a + 3 <= line.size() ? line.substr(a + 3) : std::string();
        fields.push_back(std::move(f));
    }
    return fields;
}

// Presenting reads kind i back with stoll, so a field of this kind must hold a number; making it
// here ensures that.
TTrackerField Int(int tag, int64_t value) { return {tag, 'i', std::to_string(value)}; }
TTrackerField Text(int tag, std::string value) { return {tag, 't', std::move(value)}; }
TTrackerField Date(int tag, std::string stamp) { return {tag, 'd', std::move(stamp)}; }

// yyyymmdd of a DTM 102 date, plus the time of day.
std::string Stamp(const std::string& date) { return date.size() == 8 ? date + "000000" : std::string(); }

std::string Now() { return FormatDateTime("yyyymmddhhnnss", halvex::Now()); }

// The order reference "order-line": the code of what is wrong with it, 0 when sound.
int ReferenceFault(const std::string& reference, int64_t& order, int& line)
{
    const size_t dash = reference.find('-');
    if (dash == std::string::npos) return 3;
    const std::string orderText = reference.substr(0, dash), lineText = reference.substr(dash + 1);
    const auto digits = [](const std::string& s) {
        // Nine digits at most, so the largest value, 999999999, still fits an int and the
        // conversions below cannot overflow.
        return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(lineText)) return 4;
    if (!digits(orderText)) return 5;
    order = std::stoll(orderText);
    line = std::stoi(lineText);
    return 0;
}

std::string FirstDate(const edifact::TMessage& m, const std::string& qualifier)
{
    // The first DTM with the qualifier counts, wherever it stands in the message; without one the
    // result is empty.
    for (const auto& s : m.segments)
        if (s.tag == "DTM" && s.Value(0) == qualifier) return s.Value(0, 1);
    return {};
}

std::vector<TTrackerEntry> ReadInvoices(const std::string& fileName, const edifact::TInterchange& interchange,
                                        int64_t vendor)
{
    std::vector<TTrackerEntry> entries;
    // Holds the invoice numbers of this file only; entries already stored are not compared.
    std::set<std::string> numbers;
    for (const edifact::TMessage& m : interchange.messages) {
        TTrackerEntry e{19, vendor, {}};
        std::string number;
        int code = -1, status = 0;
        std::string detail;
        bool inLines = false;
        int lines = 0;
        const auto fault = [&](int c, std::string d, int s) {
            // One fault is kept per invoice: the first of the highest status. A bad order
            // reference (status 1) gives way to a later fault of status 2, but a second fault of
            // the same status changes nothing.
            if (code != -1 && status >= s) return;
            code = c;
            detail = std::move(d);
            status = s;
        };
        // The message must open with BGM; a message with no segments at all is reported with UNT
        // as its detail.
        if (m.segments.empty() || m.segments.front().tag != "BGM")
            fault(9, m.segments.empty() ? std::string("UNT") : m.segments.front().tag, 2);
        for (const auto& s : m.segments) {
            if (s.tag == "BGM") number = s.Value(1);
            else if (s.tag == "LIN") {
                inLines = true;
                ++lines;
            } else if (s.tag == "UNS") {
                inLines = false;
            } else if (!inLines && lines == 0 && (s.tag == "QTY" || s.tag == "PRI" || s.tag == "PIA")) {
                // A quantity, price or product id before the first LIN belongs to no line. After
                // UNS the line count is above 0, so the same tags in the summary are not faulted.
                fault(7, s.tag, 2);
            } else if (inLines && s.tag == "RFF" && s.Value(0) == "LI") {
                int64_t order = 0;
                int line = 0;
                // Status 1, not 2: a bad reference spoils one line, and the walk goes on to the
                // remaining lines.
                if (const int c = ReferenceFault(s.Value(0, 1), order, line)) fault(c, s.Value(0, 1), 1);
            }
        }
        // Known only after the walk. A message that neither opens with BGM nor has lines still
        // reports 9, since that fault came first with the same status.
        if (lines == 0) fault(29, "", 2);
        // The first invoice with a number is accepted and each repeat in the file is faulted; an
        // empty number is not compared.
        if (!number.empty() && !numbers.insert(number).second) fault(16, number, 2);
        e.Fields = {Text(2, number), Int(10, status), Text(24, fileName)};
        const std::string date = FirstDate(m, "137");
        // 20240501 is stored as the text 2024-05-01; a date of any other length is left out.
        if (date.size() == 8) e.Fields.push_back(Text(7, date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2)));
        if (code != -1) {
            e.Fields.push_back(Int(5, code));
            // Fault 29 has no detail, so its entry carries tag 5 without tag 6.
            if (!detail.empty()) e.Fields.push_back(Text(6, detail));
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The line's action (LIN 1229) as the tracker's status: 5 accepted, 3 changed,
// 2 cancelled by the vendor, 7 not accepted.
int ResponseStatus(const std::string& action)
{
    // Anything else, 7 and an empty action included, ends as 0.
    if (action == "5") return 3;
    if (action == "3") return 2;
    if (action == "2") return 1;
    return 0;
}

std::vector<TTrackerEntry> ReadResponses(const std::string& fileName, const edifact::TInterchange& interchange,
                                         int64_t vendor, const std::function<bool(int64_t)>& orderExists)
{
    // Unlike invoices, which give an entry per message, responses give one per LIN, so a message
    // without lines yields nothing.
    std::vector<TTrackerEntry> entries;
    for (const edifact::TMessage& m : interchange.messages) {
        const std::string date = Stamp(FirstDate(m, "137"));
        TTrackerEntry* e = nullptr;
        for (const auto& s : m.segments) {
            if (s.tag == "LIN") {
                // The status must stay the first field: the reference checks below replace it
                // through Fields.front().
                entries.push_back({38, vendor, {Int(10, ResponseStatus(s.Value(1))), Text(24, fileName)}});
                // A later push_back may move the vector's entries, so this pointer is taken anew
                // after each one and must not be kept across it.
                e = &entries.back();
                if (!date.empty()) e->Fields.push_back(Date(25, date));
            } else if (!e) {
                // Segments before the first LIN, or after UNS until another LIN, belong to no line
                // and are dropped.
                continue;
            } else if (s.tag == "UNS") {
                e = nullptr;
            } else if (s.tag == "IMD" && s.Value(1) == "050") {
                e->Fields.push_back(Text(9, s.Value(2, 3)));
            } else if (s.tag == "QTY") {
                static const std::pair<const char*, int> kQuantities[] = {
                    {"21", 26}, {"12", 17}, {"83", 19}, {"187", 18}, {"85", 20}, {"52", 27}};
                // The leading zero makes an empty quantity read as 0 instead of throwing; "12"
                // becomes "012", still read as decimal 12.
                for (const auto& [qualifier, tag] : kQuantities)
                    if (s.Value(0) == qualifier) e->Fields.push_back(Int(tag, std::stoll("0" + s.Value(0, 1))));
            } else if (s.tag == "DTM" && (s.Value(0) == "11" || s.Value(0) == "44")) {
                // Qualifier 11 goes to tag 15 and 44 to tag 16. Stamp adds midnight, so 20240501
                // becomes 20240501000000.
                e->Fields.push_back(Date(s.Value(0) == "11" ? 15 : 16, Stamp(s.Value(0, 1))));
            } else if (s.tag == "FTX") {
                e->Fields.push_back(Text(21, s.Value(3)));
            } else if (s.tag == "RFF" && s.Value(0) == "LI") {
                int64_t order = 0;
                int line = 0;
                const int fault = ReferenceFault(s.Value(0, 1), order, line);
                // A malformed reference sets the status to 4 whatever action the vendor sent, and
                // keeps the reference as received for the operator to see.
                if (fault) {
                    e->Fields.push_back(Int(5, fault));
                    e->Fields.push_back(Text(6, s.Value(0, 1)));
                    e->Fields.front() = Int(10, 4);
                } else if (!orderExists(order)) {
                    // A well-formed reference to an order that is not known ends the same way,
                    // with code 17.
                    e->Fields.push_back(Int(5, 17));
                    e->Fields.push_back(Text(6, s.Value(0, 1)));
                    e->Fields.front() = Int(10, 4);
                } else {
                    // Only a line matched to a known order gets tag 3, which
                    // PresentEdiTrackerEntry later takes as the sign of a match.
                    e->Fields.push_back(Int(3, order));
                    e->Fields.push_back(Int(4, line));
                    e->Fields.push_back(Text(30, std::to_string(order)));
                }
            }
        }
    }
    return entries;
}

TRecordIds SearchKind(TCatalogue& catalogue, int schema, const TTermQuery& query)
{
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTable(db);
        const bool byVendor = query.Use == kUseVendor;
        TStatement select(db, byVendor ? "SELECT id FROM edi_tracker WHERE schema = ? AND vendor = ? ORDER BY id"
                                       : "SELECT id FROM edi_tracker WHERE schema = ? ORDER BY id");
        select.Bind(1, static_cast<int64_t>(schema));
        if (byVendor) {
            int64_t vendor = -1;
            try {
                vendor = std::stoll(query.Term);
            } catch (const std::exception&) {
                // A term that does not start with a number, or is out of range, finds nothing. The
                // return leaves only the callback, with ids still empty.
                return;
            }
            select.Bind(2, vendor);
        }
        while (select.Step()) ids.push_back(select.Int(0));
    });
    return ids;
}

}  // namespace editrk

std::string TTrackerEntry::Value(int tag) const
{
    // Gives the first field of the tag, though a tag may repeat; an absent field and an empty one
    // look the same.
    for (const TTrackerField& f : Fields)
        if (f.Tag == tag) return f.Value;
    return {};
}

std::vector<TTrackerEntry> ReadVendorEdiFile(const std::string& fileName, const std::string& text, int64_t vendor,
                                             const std::function<bool(int64_t orderId)>& orderExists)
{
    edifact::TInterchange interchange;
    // The start of the name alone tells the kind, in lower case: any file not named "invoic..." is
    // read as order responses.
    const bool invoices = fileName.rfind("invoic", 0) == 0;
    try {
        interchange = edifact::ReadInterchange(text);
    } catch (const edifact::TEdifactError& e) {
        // What the reader refuses: a message begun without UNH, or else an unexpected segment.
        const bool noHeader = e.Problem() == "segment outside a message";
        // When the interchange cannot be read, the whole file gives a single entry, with the
        // status a failed invoice (2) or an unmatched response line (4) would have.
        TTrackerEntry failed{invoices ? 19 : 38, vendor,
                             {editrk::Int(10, invoices ? 2 : 4), editrk::Text(24, fileName),
                              editrk::Int(5, noHeader ? 6 : 2), editrk::Text(6, noHeader ? e.Tag() : e.what())}};
        return {failed};
    }
    return invoices ? editrk::ReadInvoices(fileName, interchange, vendor)
                    : editrk::ReadResponses(fileName, interchange, vendor, orderExists);
}

int64_t AddTrackerEntry(TCatalogue& catalogue, const TTrackerEntry& entry)
{
    int64_t id = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        editrk::EnsureTable(db);
        TTransaction transaction(db);
        TStatement(db, "INSERT INTO edi_tracker(schema, vendor, fields) VALUES(?, ?, ?)")
            .Bind(1, static_cast<int64_t>(entry.Schema))
            .Bind(2, entry.Vendor)
            .Bind(3, editrk::Encode(entry.Fields))
            .Run();
        // Read on the same connection before the callback ends, so that no other insert can come
        // between and change it.
        id = sqlite3_last_insert_rowid(db);
        transaction.Commit();
    });
    return id;
}

int LoadDemoEdiTracker(TCatalogue& catalogue, const std::string& folder)
{
    bool empty = true;
    catalogue.WithDatabase([&](sqlite3* db) {
        editrk::EnsureTable(db);
        TStatement count(db, "SELECT COUNT(*) FROM edi_tracker");
        empty = count.Step() && count.Int(0) == 0;
    });
    // Entries already there, from an earlier run or from elsewhere, stop the whole load, so the
    // demo rows are not doubled.
    if (!empty) return 0;
    const auto orderExists = [&catalogue](int64_t order) {
        bool found = false;
        catalogue.WithDatabase([&](sqlite3* db) {
            // Prepared by hand so that a failure to prepare can be taken as an answer. The probe
            // is then null, which sqlite3_finalize accepts.
            sqlite3_stmt* probe = nullptr;
            // The orders table comes with the order desk; without it no order is known.
            if (sqlite3_prepare_v2(db, "SELECT 1 FROM orders WHERE id = ?", -1, &probe, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(probe, 1, order);
                found = sqlite3_step(probe) == SQLITE_ROW;
            }
            sqlite3_finalize(probe);
        });
        return found;
    };
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives no files instead of
    // throwing; the fixed entries below are still stored.
    for (const auto& f : std::filesystem::directory_iterator(folder, error))
        if (f.path().extension() == ".edi") files.push_back(f.path());
    // Directory order is unspecified; sorting gives the entries the same order of ids on each
    // load.
    std::sort(files.begin(), files.end());
    int stored = 0;
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const size_t a = name.find('-'), b = name.find('-', a + 1);
        // The vendor stands between the first two dashes, so "invoic-235-a.edi" is vendor 235.
        // Names without two dashes, or without a number there, are skipped.
        if (a == std::string::npos || b == std::string::npos) continue;
        int64_t vendor = 0;
        try {
            vendor = std::stoll(name.substr(a + 1, b - a - 1));
        } catch (const std::exception&) {
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file is read in full before its first entry is added. orderExists enters
        // WithDatabase itself, so this loop runs outside any such callback.
        for (const TTrackerEntry& e : ReadVendorEdiFile(name, text, vendor, orderExists)) {
            AddTrackerEntry(catalogue, e);
            ++stored;
        }
    }
    using editrk::Date;
    using editrk::Int;
    using editrk::Text;
    // Today at 09:00:00, in the fourteen-digit form the other date fields have.
    const std::string day = FormatDateTime("yyyymmdd", halvex::Date()) + "090000";
    const std::vector<TTrackerEntry> others = {
        // Orders in every status, one that failed to go out.
        {20, 235, {Int(3, 5500), Text(30, "ED / 5500"), Int(10, 0), Date(8, day)}},
        {20, 235, {Int(3, 5002), Text(30, "5002"), Int(10, 1), Date(8, day)}},
        {20, 235, {Int(3, 0), Text(30, "ED / 5510"), Int(10, 2), Date(8, day), Int(5, 8), Text(6, "vendor 235")}},
        {22, 235, {Int(3, 5500), Text(30, "ED / 5500"), Date(8, day)}},
        // MARC orders and requests in every status; the failed one lost its record (no bib id).
        {27, 235, {Int(3, 0), Int(4, 0), Text(9, "Dune"), Int(10, 0), Int(14, 3), Text(24, "marc-235.mrc"), Date(8, day)}},
        {27, 235, {Int(3, 0), Int(4, 0), Text(9, "Emma"), Int(10, 1), Int(14, 4), Text(24, "marc-235.mrc"), Date(8, day)}},
        {27, 235, {Int(3, 5500), Int(4, 1), Text(30, "ED / 5500"), Text(9, "War and Peace"), Int(10, 2), Int(14, 5),
                   Text(24, "marc-235.mrc"), Date(8, day)}},
        {27, 235, {Int(3, 0), Int(4, 0), Text(9, "Ulysses"), Int(10, 3), Int(14, 6), Int(5, 12), Text(6, "FUND9"),
                   Text(24, "marc-235.mrc"), Date(8, day)}},
        {27, 235, {Int(3, 0), Int(4, 0), Text(9, "Unreadable"), Int(10, 4), Int(5, 24), Text(24, "marc-235.mrc"),
                   Date(8, day)}},
        // Claims: not transmitted, and one whose vendor has no SAN.
        {28, 235, {Int(11, 1), Text(9, "The Journal of Demo Studies"), Text(13, "v.12 no.3"), Int(10, 0), Date(12, day)}},
        {28, 235, {Int(11, 2), Text(9, "The Journal of Demo Studies"), Text(13, "v.12 no.4"), Int(10, 1), Int(5, 7),
                   Date(12, day)}},
        {29, 235, {Int(11, 3), Text(9, "The Journal of Demo Studies"), Text(13, "v.12 no.5"), Date(12, day)}},
    };
    // Each entry is committed by itself, so a failure part way leaves the earlier ones stored, and
    // the next load then finds the table filled.
    for (const TTrackerEntry& e : others) {
        AddTrackerEntry(catalogue, e);
        ++stored;
    }
    return stored;
}

TRecordIds SearchEdiInvoices(TCatalogue& c, const TTermQuery& q) { return editrk::SearchKind(c, 19, q); }
TRecordIds SearchEdiOrders(TCatalogue& c, const TTermQuery& q) { return editrk::SearchKind(c, 20, q); }
TRecordIds SearchEdiPrintOrders(TCatalogue& c, const TTermQuery& q) { return editrk::SearchKind(c, 22, q); }
TRecordIds SearchEdiMARCOrders(TCatalogue& c, const TTermQuery& q) { return editrk::SearchKind(c, 27, q); }
TRecordIds SearchEdiClaims(TCatalogue& c, const TTermQuery& q) { return editrk::SearchKind(c, 28, q); }
TRecordIds SearchEdiPrintClaims(TCatalogue& c, const TTermQuery& q) { return editrk::SearchKind(c, 29, q); }
TRecordIds SearchEdiOrderResponses(TCatalogue& c, const TTermQuery& q) { return editrk::SearchKind(c, 38, q); }

TBERValue PresentEdiTrackerEntry(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    int schema = 0;
    int64_t vendor = 0;
    std::string fields;
    catalogue.WithDatabase([&](sqlite3* db) {
        editrk::EnsureTable(db);
        TStatement select(db, "SELECT schema, vendor, fields FROM edi_tracker WHERE id = ?");
        select.Bind(1, id);
        if (select.Step()) {
            schema = static_cast<int>(select.Int(0));
            vendor = select.Int(1);
            fields = select.Text(2);
        }
    });
    // The schema is still 0 when no row has the id, which happens when an entry was deleted after
    // the search that found it.
    if (schema == 0) return TBERValue::Choice(2, circ_wire::DiagRec(14, "record " + std::to_string(id) + " is gone"));
    std::vector<TBERValue> elements{GrsElement(1, 1, GrsText(SchemaOid(schema)), 1), GrsElement(1, 1, GrsNumber(vendor))};
    std::map<int, int> occurrences;
    for (const TTrackerField& f : editrk::Decode(fields)) {
        // Repeated tags are numbered in stored order: two free texts under tag 21 become
        // occurrences 1 and 2.
        const int occurrence = ++occurrences[f.Tag];
        // The stored kind picks the GRS-1 type; any letter but i and d is sent as text.
        TBERValue content = f.Kind == 'i'   ? GrsNumber(std::stoll(f.Value))
                            : f.Kind == 'd' ? GrsDate(f.Value)
                                            : GrsText(f.Value);
        elements.push_back(GrsElement(f.Tag, occurrence, std::move(content)));
    }
    if (const int tag = editrk::TrackerIdTag(schema)) elements.push_back(GrsElement(tag, 1, GrsNumber(id)));
    if (schema == 38) {
        bool matched = false;
        for (const TTrackerField& f : editrk::Decode(fields)) matched = matched || f.Tag == 3;
        // A matched response carries its id twice, under 23 from TrackerIdTag and under 22 here;
        // an unmatched one has only 23.
        if (matched) elements.push_back(GrsElement(22, 1, GrsNumber(id)));
    }
    TBERValue external = TBERValue::Sequence(ber_tables::T68);
    external[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(external));
}

}  // namespace halvex::server
