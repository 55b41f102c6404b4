/*
 * Keeps superseded title records in an SQLite table and answers searches and presents on them.
 * ArchiveTitle copies what the catalogue holds at that moment, so it has to run before the replace
 * or delete. Both kinds of search give archive numbers, the key of the table, and PresentArchive
 * takes such a number back to its row. Each function that reads or writes the table creates it
 * first if needed, so no setup call is required.
 */
#include "server/serials/archive_records.h"

#include <sqlite3.h>

#include <cctype>
#include <ctime>

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue/cat_updates.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

void EnsureArchiveTable(sqlite3* db)
{
    // AUTOINCREMENT never gives a number out twice, even after rows are deleted, so an archive
    // number held in a result set cannot come to mean another version.
    TStatement(db, "CREATE TABLE IF NOT EXISTS archive(number INTEGER PRIMARY KEY AUTOINCREMENT,"
                   " record INTEGER NOT NULL, user TEXT NOT NULL, at TEXT NOT NULL, marc BLOB NOT NULL,"
                   " xml TEXT NOT NULL)").Run();
    TStatement(db, "CREATE INDEX IF NOT EXISTS archive_record ON archive(record)").Run();
}

// Local time as 19 characters, such as "1998-05-14 09:30:00", which fits the buffer with its final
// null. localtime_r fills the caller's own struct, not one shared between threads.
std::string NowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// The number at the end of a term ("12", "ocm00012"); -1 for none.
int64_t TrailingNumber(const std::string& term)
{
    // Walks back over the digits: "ocm00012" stops at the "m" and gives 12, while "12a" ends in no
    // digit and gives -1.
    size_t start = term.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(term[start - 1]))) --start;
    const std::string digits = term.substr(start);
    // Eighteen digits always fit into an int64_t. A longer run could make stoll throw, so it
    // counts as no number.
    if (digits.empty() || digits.size() > 18) return -1;
    return std::stoll(digits);
}

// Stays empty when no row has the number. Bind counts parameters from 1, Int and Text count
// columns from 0.
std::optional<TArchivedVersion> FindVersion(TCatalogue& catalogue, int64_t number)
{
    std::optional<TArchivedVersion> version;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureArchiveTable(db);
        TStatement statement(db, "SELECT record, user, at, marc, xml FROM archive WHERE number = ?");
        statement.Bind(1, number);
        if (!statement.Step()) return;
        version = TArchivedVersion{number, statement.Int(0), statement.Text(1), statement.Text(2), statement.Text(3),
                                   statement.Text(4)};
    });
    return version;
}

// Wraps the condition as alternative 2, a diagnostic in the place of a record, where
// PresentArchive gives a found version as alternative 1. The OID names the Bib-1 diagnostic set.
TBERValue Diagnostic(int condition, const std::string& addInfo)
{
    TBERValue diag = TBERValue::Sequence(ber_tables::T5);
    diag[0] = TBERValue::Text("1.2.840.10003.4.1", TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
    return TBERValue::Choice(2, TBERValue::Choice(-16, std::move(diag)));
}

}  // namespace

void ArchiveTitle(TCatalogue& catalogue, int64_t id, const std::string& user)
{
    const std::string marc = catalogue.GetRecord(id);
    // Without this return a replace of a missing title would leave a row with empty MARC, and
    // HasArchivedVersions would then be true for it.
    if (marc.empty()) return;
    // The xml column is NOT NULL, so a title without XML is kept with an empty text.
    const std::string xml = FindRecordXml(catalogue, id).value_or("");
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureArchiveTable(db);
        TStatement(db, "INSERT INTO archive(record, user, at, marc, xml) VALUES(?, ?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, user)
            .Bind(3, NowText())
            .BindBlob(4, marc)
            .Bind(5, xml)
            .Run();
    });
}

std::vector<TArchivedVersion> ArchivedVersions(TCatalogue& catalogue, int64_t id)
{
    std::vector<TArchivedVersion> versions;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureArchiveTable(db);
        // Ordering by number gives the order of the changes. The time would not do, as it has
        // whole seconds only and two changes can share one.
        TStatement statement(db, "SELECT number, user, at, marc, xml FROM archive WHERE record = ? ORDER BY number");
        statement.Bind(1, id);
        while (statement.Step())
            versions.push_back(TArchivedVersion{statement.Int(0), id, statement.Text(1), statement.Text(2),
                                                statement.Text(3), statement.Text(4)});
    });
    return versions;
}

bool HasArchivedVersions(TCatalogue& catalogue, int64_t id)
{
    bool found = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureArchiveTable(db);
        // Only asks whether a row exists, so no MARC or XML is loaded.
        TStatement statement(db, "SELECT 1 FROM archive WHERE record = ? LIMIT 1");
        statement.Bind(1, id);
        found = statement.Step();
    });
    return found;
}

TRecordIds SearchArchive(TCatalogue& catalogue, const TTermQuery& query)
{
    // Any use other than the two is diagnostic 114, an unsupported use attribute. A supported use
    // whose term ends in no number is no error, it just finds nothing.
    if (query.Use != kUseLocalNumber && query.Use != kUseArchiveNumber)
        throw ESearchError(114, std::to_string(query.Use));
    const int64_t number = TrailingNumber(query.Term);
    if (number < 0) return {};
    // An archive number finds itself or nothing: 7 gives {7}. A title number gives all its
    // versions: title 42 archived as 3 and 7 gives {3, 7}.
    if (query.Use == kUseArchiveNumber) return FindVersion(catalogue, number) ? TRecordIds{number} : TRecordIds{};
    TRecordIds ids;
    for (const TArchivedVersion& version : ArchivedVersions(catalogue, number)) ids.push_back(version.Number);
    return ids;
}

// The element set name is left unnamed because it has no effect on the answer.
TBERValue PresentArchive(TCatalogue& catalogue, int64_t number, const std::string& syntax, const std::string&)
{
    const std::optional<TArchivedVersion> version = FindVersion(catalogue, number);
    if (!version) return Diagnostic(14, "archived version " + std::to_string(number) + " is not there");
    TBERValue record = TBERValue::Sequence(ber_tables::T68);
    if (syntax == kGRS1Oid) {
        std::vector<TBERValue> elements;
        // The schema identifier comes first, set apart by the tag type 1 in the last argument. The
        // next element has the same tag value 1 but is the archive number.
        elements.push_back(GrsElement(1, 1, GrsText(kArchiveSchemaOid), 1));
        elements.push_back(GrsElement(1, 1, GrsNumber(version->Number)));
        elements.push_back(GrsElement(2, 1, GrsNumber(version->Record)));
        elements.push_back(GrsElement(3, 1, GrsText(version->User)));
        elements.push_back(GrsElement(4, 1, GrsText(version->At)));
        elements.push_back(GrsElement(5, 1, GrsText(version->Xml)));
        record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    } else {
        // The stored octets go out unchanged; the syntax only labels them. With none asked for,
        // the label is the OID of USMARC.
        record[0] = TBERValue::ExternalOctets(syntax.empty() ? "1.2.840.10003.5.10" : syntax, version->Marc);
    }
    return TBERValue::Choice(1, std::move(record));
}

void MarkArchivedTitle(TCatalogue& catalogue, int64_t id, TBERValue& elements)
{
    // The list is checked first, so an absent one costs no query.
    if (!elements.IsPresent() || !HasArchivedVersions(catalogue, id)) return;
    // Slots 0 and 1 are the tag type and value, slot 3 the content. The count is tested before the
    // slots are read. Only an existing (4, 60) is set to true; none is added.
    for (TBERValue& element : elements.Items())
        if (element.GetCount() > 3 && element[0].GetInt() == 4 && element[1].GetAlternative().GetInt() == 60)
            element[3] = TBERValue::Choice(-1, TBERValue::Boolean(true));
}

}  // namespace halvex::server
