#include "server/bulk_serials.h"

#include <sqlite3.h>

#include <cstdlib>

#include "client/protocol/xar_pdu.h"
#include "server/iso_record.h"
#include "server/serials.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

constexpr char kBulkSubfieldMark = '\x1F';
constexpr int kOpAddPattern = 23;

void EnsureBulkSerials(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS bulk_patterns(id INTEGER PRIMARY KEY, title INTEGER NOT NULL,"
                   " link INTEGER NOT NULL, data_853 TEXT NOT NULL)")
        .Run();
}

int32_t NextLink(sqlite3* db, int64_t title)
{
    TStatement find(db, "SELECT COALESCE(MAX(link), 0) FROM bulk_patterns WHERE title = ?");
    find.Bind(1, title);
    return find.Step() ? static_cast<int32_t>(find.Int(0)) + 1 : 1;
}

int64_t InsertPattern(sqlite3* db, int64_t title, std::string data853)
{
    // The linking number comes first, as the patterns of holdings records have it.
    int32_t link = NextLink(db, title);
    if (data853.rfind(std::string(1, kBulkSubfieldMark) + "8", 0) == 0) {
        const size_t end = data853.find(kBulkSubfieldMark, 1);
        link = static_cast<int32_t>(std::strtol(data853.substr(2, end == std::string::npos ? end : end - 2).c_str(),
                                                nullptr, 10));
    } else {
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
    if (text.find(kBulkSubfieldMark) != std::string::npos) return text.substr(text.find(kBulkSubfieldMark));
    const size_t first = text.find_first_not_of(' ');
    const char mark = first != std::string::npos && text[first] == '\\' ? '\\' : '$';
    std::string stored;
    size_t at = text.find(mark);
    while (at != std::string::npos && at + 1 < text.size()) {
        const size_t next = text.find(mark, at + 1);
        std::string value = text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const size_t from = value.find_first_not_of(' '), to = value.find_last_not_of(' ');
        value = from == std::string::npos ? std::string() : value.substr(from, to - from + 1);
        if (text[at + 1] != ' ') stored += std::string(1, kBulkSubfieldMark) + text[at + 1] + value;
        at = next;
    }
    return stored;
}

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

}  // namespace

TBERValue BulkSerialsReply(TCatalogue& catalogue, const TBERValue& privatePdu)
{
    const TBERValue& subsystem = SlotOf(privatePdu.GetAlternative(), 1);
    if (!subsystem.IsPresent() || subsystem.GetChoice() != 7) return TBERValue();
    const TBERValue& operation = subsystem.GetAlternative();
    if (operation.GetChoice() == kOpAddPattern) return AddPatternReply(catalogue, privatePdu, operation.GetAlternative());
    return TBERValue();
}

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

TDemoBulkSerials AddDemoBulkSerials(TCatalogue& catalogue)
{
    TDemoBulkSerials demo;
    TIsoRecord record;
    record.Leader = "00000nas a2200000 a 4500";
    record.Fields.push_back({"001", "0"});
    record.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    record.Fields.push_back({"245", DataField("00", {{'a', "BULK Gazette of the realm."}})});
    demo.Title = catalogue.StoreRecord(-1, BuildIso(record));
    demo.ControlNumber = std::to_string(demo.Title);
    const std::string m(1, kBulkSubfieldMark);
    AddBulkPattern(catalogue, demo.Title, m + "81" + m + "av." + m + "bno." + m + "u12" + m + "vr" + m + "i(year)" + m +
                                              "j(month)" + m + "wm");
    AddBulkPattern(catalogue, demo.Title, m + "82" + m + "i(year)" + m + "j(month)" + m + "wm");
    return demo;
}

}  // namespace halvex::server
