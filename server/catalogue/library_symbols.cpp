/*
 * Adds or removes a library symbol on a bibliographic record and answers with a private PDU.
 * LibrarySymbolReply unpacks the request, checks permission, symbol and record in that order,
 * changes one row and lets Reply build the answer. The symbols live in a table of their own, which
 * LibrarySymbolsOf reads; both go through WithSymbols so that the table exists before it is used.
 */
#include "server/catalogue/library_symbols.h"

#include "client/protocol/ber/z3950_tables.h"
#include "server/catalogue.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int kPrivatePdu = 200;
constexpr int kCataloguing = 6;
constexpr int kModifyRequest = 0;
constexpr int kModifyResponse = 1;
constexpr const char* kBib1 = "1.2.840.10003.4.1";
// Bib-1: record does not exist, permission denied, duplicate, not found.
constexpr int kNoSuchRecord = 1028;
constexpr int kDenied = 1014;
constexpr int kDuplicate = 224;
constexpr int kAbsent = 1001;

// Creates the table on first use, so reading before any symbol was stored finds an empty list. The
// primary key allows a symbol once per record, which the duplicate check relies on.
void WithSymbols(TCatalogue& catalogue, const std::function<void(sqlite3* db)>& body)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS symbols(record INTEGER NOT NULL, symbol TEXT NOT NULL,"
                     " PRIMARY KEY(record, symbol))",
                     nullptr, nullptr, nullptr);
        body(db);
    });
}

// Wraps the result in the same layers as the request: the private PDU, cataloguing, then the
// modify response. Slot 0 of the request is copied back when present. Condition and text are used
// only when the status is false.
TBERValue Reply(const TBERValue& request, bool status, int condition = 0, const std::string& addInfo = "")
{
    TBERValue body = TBERValue::Sequence(bt::T414);
    body[0] = TBERValue::Boolean(status);
    if (!status) {
        TBERValue diag = TBERValue::Sequence(bt::T5);
        diag[0] = TBERValue::Text(kBib1, TTagKind::TTbPOID);
        diag[1] = TBERValue::Integer(condition);
        diag[2] = TBERValue::Text(addInfo, TTagKind::TTbPChar);
        body[1] = TBERValue::Choice(-16, std::move(diag));
    }
    TBERValue pdu = TBERValue::Choice(kPrivatePdu, TBERValue::Sequence(bt::T490));
    TBERValue& privatePdu = pdu.GetAlternative();
    if (request.GetCount() > 0 && request[0].IsPresent()) privatePdu[0] = request[0];
    privatePdu[1] = TBERValue::Choice(kCataloguing, TBERValue::Choice(kModifyResponse, std::move(body)));
    return pdu;
}

}  // namespace

TBERValue LibrarySymbolReply(TCatalogue& catalogue, const TParameterTable* parameters, const std::string& profile,
                             const TBERValue& request)
{
    // An empty value tells the caller that the request is not a symbol change; no diagnostic is
    // built for it.
    if (request.GetCount() < 2 || !request[1].IsPresent() || request[1].GetChoice() != kCataloguing) return {};
    const TBERValue& operation = request[1].GetAlternative();
    if (!operation.IsPresent() || operation.GetChoice() != kModifyRequest) return {};
    const TBERValue& body = operation.GetAlternative();
    // Lets a body with fewer slots be read like a full one. The absent value is static because the
    // lambda returns a reference, which must outlive the call.
    auto slot = [&](size_t i) -> const TBERValue& {
        static const TBERValue absent;
        return i < body.GetCount() ? body[i] : absent;
    };
    const int64_t action = slot(0).GetInt();
    const int64_t record = slot(1).GetInt();
    const std::string symbol = slot(2).GetText();
    // Checked before the record is read, so a denied profile gets condition 1014 whether or not
    // the record exists.
    if (parameters && parameters->IsPermissionDenied("recordAccess.update", profile))
        return Reply(request, false, kDenied, "recordAccess.update is not granted");
    if (symbol.empty()) return Reply(request, false, kAbsent, "No library symbol given");
    const std::string iso = catalogue.GetRecord(record);
    // Offset 6 is the leader's type of record; u, v, x and y are MARC holdings records, which take
    // no symbols. The length test comes first, so an empty or very short record is never indexed.
    if (iso.size() < 7 || std::string("uvxy").find(iso[6]) != std::string::npos)
        return Reply(request, false, kNoSuchRecord, "No bibliographic record " + std::to_string(record));
    bool changed = false;
    WithSymbols(catalogue, [&](sqlite3* db) {
        if (action == 1) {
            TStatement insert(db, "INSERT OR IGNORE INTO symbols(record, symbol) VALUES(?, ?)");
            insert.Bind(1, record).Bind(2, symbol).Run();
        } else {
            TStatement remove(db, "DELETE FROM symbols WHERE record = ? AND symbol = ?");
            remove.Bind(1, record).Bind(2, symbol).Run();
        }
        // Read right after the statement, before another one can replace the count. An ignored
        // duplicate insert and a delete without a match both leave 0, which becomes condition 224
        // or 1001 below.
        changed = sqlite3_changes(db) > 0;
    });
    if (changed) return Reply(request, true);
    if (action == 1) return Reply(request, false, kDuplicate, "The record already has the symbol " + symbol);
    return Reply(request, false, kAbsent, "The record has no symbol " + symbol);
}

// The symbols in the order they were added, as row ids grow with each insert; none gives an empty
// list.
std::vector<std::string> LibrarySymbolsOf(TCatalogue& catalogue, int64_t record)
{
    std::vector<std::string> symbols;
    WithSymbols(catalogue, [&](sqlite3* db) {
        TStatement select(db, "SELECT symbol FROM symbols WHERE record = ? ORDER BY rowid");
        select.Bind(1, record);
        while (select.Step()) symbols.push_back(select.Text(0));
    });
    return symbols;
}

}  // namespace halvex::server
