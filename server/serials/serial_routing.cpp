#include "server/serials/serial_routing.h"

#include <sqlite3.h>

#include <cstdlib>
#include <optional>

#include "client/protocol/ber/z3950_tables.h"
#include "server/circ_wire.h"
#include "server/circulation/circulation.h"
#include "server/iso_record.h"
#include "server/serials/serials.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int kDiagRouting = 224;
constexpr const char* kRoutingListOid = "1.2.840.10003.5.1000.24.19";
constexpr const char* kPatronRoutingOid = "1.2.840.10003.5.1000.24.20";

void EnsureRoutingTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS routing_lists(holdings INTEGER PRIMARY KEY, bib INTEGER NOT NULL,"
                   " location INTEGER NOT NULL, copy TEXT NOT NULL, title TEXT NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS routing_entries(holdings INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " patron INTEGER NOT NULL, PRIMARY KEY(holdings, position))")
        .Run();
    TStatement(db, "CREATE INDEX IF NOT EXISTS routing_entries_patron ON routing_entries(patron)").Run();
}

std::optional<int64_t> WholeNumber(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

// The first subfield code of a field's data (indicators first).
std::string SubfieldOf(const std::string& data, char code)
{
    for (size_t at = data.find('\x1F'); at != std::string::npos; at = data.find('\x1F', at + 1)) {
        if (at + 1 >= data.size() || data[at + 1] != code) continue;
        const size_t end = data.find('\x1F', at + 1);
        return data.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    }
    return {};
}

struct TRoutedPatron {
    int64_t Id = -1;
    std::string Barcode, Name, Address, Type, Phone;
};

// The address field: the first 270 with first indicator "1", else "2",
// else the first 270.
const TIsoField* AddressField(const TIsoRecord& record)
{
    for (char indicator : {'1', '2'})
        for (const TIsoField& field : record.Fields)
            if (field.Tag == "270" && !field.Data.empty() && field.Data[0] == indicator) return &field;
    return record.Find("270");
}

std::optional<TRoutedPatron> ReadPatron(TStatement& find)
{
    if (!find.Step()) return std::nullopt;
    TRoutedPatron patron;
    patron.Id = find.Int(0);
    patron.Barcode = find.Text(1);
    if (const std::optional<TIsoRecord> record = ParseIso(find.Text(2))) {
        patron.Name = record->Subfield("100", 'a');
        patron.Type = record->Subfield("030", 'a');
        if (const TIsoField* address = AddressField(*record)) {
            patron.Address = SubfieldOf(address->Data, 'a');
            patron.Phone = SubfieldOf(address->Data, 'k');
        }
    }
    return patron;
}

std::optional<TRoutedPatron> PatronById(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT id, barcode, marc FROM patrons WHERE id = ?");
    find.Bind(1, id);
    return ReadPatron(find);
}

std::optional<TRoutedPatron> PatronByBarcode(sqlite3* db, const std::string& barcode)
{
    TStatement find(db, "SELECT id, barcode, marc FROM patrons WHERE barcode = ?");
    find.Bind(1, barcode);
    return ReadPatron(find);
}

struct TListRow {
    int64_t Holdings = -1, Bib = -1, Location = 0;
    std::string Copy, Title;
};

std::optional<TListRow> FindList(sqlite3* db, int64_t holdings)
{
    TStatement find(db, "SELECT holdings, bib, location, copy, title FROM routing_lists WHERE holdings = ?");
    find.Bind(1, holdings);
    if (!find.Step()) return std::nullopt;
    return TListRow{find.Int(0), find.Int(1), find.Int(2), find.Text(3), find.Text(4)};
}

std::vector<int64_t> EntriesOf(sqlite3* db, int64_t holdings)
{
    std::vector<int64_t> patrons;
    TStatement find(db, "SELECT patron FROM routing_entries WHERE holdings = ? ORDER BY position");
    find.Bind(1, holdings);
    while (find.Step()) patrons.push_back(find.Int(0));
    return patrons;
}

void WriteEntries(sqlite3* db, int64_t holdings, const std::vector<int64_t>& patrons)
{
    TStatement(db, "DELETE FROM routing_entries WHERE holdings = ?").Bind(1, holdings).Run();
    int64_t position = 1;
    for (int64_t patron : patrons)
        TStatement(db, "INSERT INTO routing_entries(holdings, position, patron) VALUES(?, ?, ?)")
            .Bind(1, holdings)
            .Bind(2, position++)
            .Bind(3, patron)
            .Run();
}

// What a new list row takes from the holdings record and its title; read
// before the database is taken (the catalogue's calls take it too).
std::optional<TListRow> ListFromHoldings(TCatalogue& catalogue, int64_t holdings)
{
    const int64_t title = catalogue.TitleOfHoldings(holdings);
    if (title < 0) return std::nullopt;
    TListRow row;
    row.Holdings = holdings;
    row.Bib = title;
    for (const THoldingsCopy& copy : catalogue.GetCopies(title).Holdings)
        if (copy.Id == holdings)
            if (const std::optional<TIsoRecord> record = ParseIso(copy.Marc)) {
                row.Location = WholeNumber(record->Subfield("852", 'b')).value_or(-1);
                row.Copy = record->Subfield("852", 't');
                if (row.Copy.empty()) row.Copy = "1";
            }
    if (const std::optional<TIsoRecord> bib = ParseIso(catalogue.GetRecord(title)))
        row.Title = bib->Subfield("245", 'a');
    return row;
}

void InsertList(sqlite3* db, const TListRow& row)
{
    TStatement(db, "INSERT OR IGNORE INTO routing_lists(holdings, bib, location, copy, title) VALUES(?, ?, ?, ?, ?)")
        .Bind(1, row.Holdings)
        .Bind(2, row.Bib)
        .Bind(3, row.Location)
        .Bind(4, row.Copy)
        .Bind(5, row.Title)
        .Run();
}

TBERValue Answer(const char* oid, TBERValue body)
{
    TBERValue answer = TBERValue::Sequence(bt::T68);
    answer[0] = TBERValue::ExternalValue(oid, std::move(body));
    return TBERValue::Choice(1, std::move(answer));
}

TBERValue Missing(const std::string& what) { return TBERValue::Choice(2, circ_wire::DiagRec(14, what + " is gone")); }

TBERValue PresentHoldingsList(sqlite3* db, int64_t holdings)
{
    const std::optional<TListRow> row = FindList(db, holdings);
    if (!row) return Missing("the routing list of " + std::to_string(holdings));
    TBERValue body = TBERValue::Sequence(bt::T375);
    body[0] = TBERValue::Integer(row->Holdings);
    body[1] = TBERValue::Integer(row->Bib);
    body[2] = TBERValue::Integer(row->Location);
    body[3] = TBERValue::Text(row->Copy);
    body[4] = TBERValue::Text(row->Title);
    std::vector<TBERValue> entries;
    for (int64_t id : EntriesOf(db, holdings)) {
        TBERValue entry = TBERValue::Sequence(bt::T374);
        entry[0] = TBERValue::Integer(id);
        const TRoutedPatron patron = PatronById(db, id).value_or(TRoutedPatron{});
        entry[1] = TBERValue::Text(patron.Name);
        entry[2] = TBERValue::Text(patron.Address);
        entry[3] = TBERValue::Text(patron.Type);
        entry[4] = TBERValue::Text(patron.Phone);
        entries.push_back(std::move(entry));
    }
    if (!entries.empty()) body[6] = TBERValue::SequenceOf(std::move(entries));
    return Answer(kRoutingListOid, std::move(body));
}

TBERValue PresentPatronLists(sqlite3* db, int64_t patronId)
{
    const std::optional<TRoutedPatron> patron = PatronById(db, patronId);
    if (!patron) return Missing("patron " + std::to_string(patronId));
    TBERValue body = TBERValue::Sequence(bt::T380);
    body[0] = TBERValue::Integer(patron->Id);
    body[1] = TBERValue::Text(patron->Name);
    body[2] = TBERValue::Text(patron->Type);
    body[3] = TBERValue::Text(patron->Barcode);
    std::vector<TBERValue> entries;
    TStatement lists(db, "SELECT DISTINCT l.holdings, l.location, l.copy, l.title FROM routing_lists l"
                         " JOIN routing_entries e ON e.holdings = l.holdings WHERE e.patron = ? ORDER BY l.holdings");
    lists.Bind(1, patronId);
    while (lists.Step()) {
        TBERValue entry = TBERValue::Sequence(bt::T379);
        entry[0] = TBERValue::Integer(lists.Int(0));
        entry[2] = TBERValue::Integer(lists.Int(1));
        entry[3] = TBERValue::Text(lists.Text(2));
        entry[4] = TBERValue::Text(lists.Text(3));
        entries.push_back(std::move(entry));
    }
    if (!entries.empty()) body[4] = TBERValue::SequenceOf(std::move(entries));
    return Answer(kPatronRoutingOid, std::move(body));
}

TBERValue AddReply(const TBERValue& privatePdu, const std::string& refusal)
{
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(refusal.empty() ? 0 : 1);
    if (!refusal.empty()) body[2] = circ_wire::DiagRec(kDiagRouting, refusal);
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(4, TBERValue::Choice(1, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

int64_t IssueHoldings(sqlite3* db, int64_t issue)
{
    const bool known = [&] {
        TStatement table(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'serial_issues'");
        return table.Step();
    }();
    if (!known) return -1;
    TStatement find(db, "SELECT holdings FROM serial_issues WHERE id = ?");
    find.Bind(1, issue);
    return find.Step() ? find.Int(0) : -1;
}

}  // namespace

bool IsSerialRoutingUse(int use)
{
    return use == kUseRoutingList || use == kUseIssueRoutingList || use == kUsePatronRoutingLists;
}

TRecordIds SearchSerialRouting(TCatalogue& catalogue, const TTermQuery& query)
{
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureRoutingTables(db);
        if (query.Use == kUsePatronRoutingLists) {
            const std::optional<int64_t> patron = WholeNumber(query.Term);
            if (!patron) return;
            TStatement on(db, "SELECT 1 FROM routing_entries WHERE patron = ? LIMIT 1");
            on.Bind(1, *patron);
            if (on.Step()) ids.push_back(*patron);
            return;
        }
        int64_t holdings = -1;
        if (query.Use == kUseIssueRoutingList) {
            // An issue the server does not know fails the search; a known
            // issue whose holdings have no list finds nothing.
            const std::string issue = query.Term.substr(0, query.Term.find(':'));
            const std::optional<int64_t> id = WholeNumber(issue);
            holdings = id ? IssueHoldings(db, *id) : -1;
            if (holdings < 0) throw ESearchError(kDiagRouting, "There is no issue " + issue);
        } else {
            holdings = WholeNumber(query.Term).value_or(-1);
        }
        if (holdings >= 0 && FindList(db, holdings)) ids.push_back(holdings);
    });
    return ids;
}

TBERValue PresentSerialRouting(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    TBERValue answer;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureRoutingTables(db);
        answer = syntax == kPatronRoutingOid ? PresentPatronLists(db, id) : PresentHoldingsList(db, id);
    });
    return answer;
}

TBERValue SerialRoutingReply(TCatalogue& catalogue, const TBERValue& privatePdu)
{
    const TBERValue& subsystem = SlotOf(privatePdu.GetAlternative(), 1);
    if (!subsystem.IsPresent() || subsystem.GetChoice() != 7) return TBERValue();
    const int operation = subsystem.GetAlternative().GetChoice();
    if (operation < 12 || operation > 14) return TBERValue();
    const TBERValue& request = subsystem.GetAlternative().GetAlternative();
    std::optional<TListRow> fromHoldings;
    if (operation == 12) fromHoldings = ListFromHoldings(catalogue, SlotOf(request, 0).GetInt());
    std::string refusal;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureRoutingTables(db);
        TTransaction transaction(db);
        switch (operation) {
        case 12: {
            const int64_t holdings = SlotOf(request, 0).GetInt();
            if (!fromHoldings) {
                refusal = "There is no holdings record " + std::to_string(holdings);
                return;
            }
            std::vector<int64_t> patrons;
            const TBERValue& list = SlotOf(request, 1);
            for (size_t i = 0; i < list.GetCount(); ++i) {
                const int64_t patron = SlotOf(list[i], 0).GetInt();
                if (!PatronById(db, patron)) {
                    refusal = "There is no patron " + std::to_string(patron);
                    return;
                }
                patrons.push_back(patron);
            }
            InsertList(db, *fromHoldings);
            WriteEntries(db, holdings, patrons);
            break;
        }
        case 13: {
            const int64_t patron = SlotOf(request, 0).GetInt();
            const TBERValue& list = SlotOf(request, 1);
            TStatement remove(db, list.IsPresent() ? "DELETE FROM routing_entries WHERE patron = ? AND holdings = ?"
                                                   : "DELETE FROM routing_entries WHERE patron = ?");
            remove.Bind(1, patron);
            if (list.IsPresent()) remove.Bind(2, list.GetInt());
            remove.Run();
            if (sqlite3_changes(db) == 0) refusal = "The patron " + std::to_string(patron) + " is on no such routing list";
            break;
        }
        case 14: {
            const int64_t patron = SlotOf(request, 0).GetInt();
            const int64_t holdings = SlotOf(request, 2).GetInt();
            const TBERValue& replacing = SlotOf(request, 1);
            std::optional<TRoutedPatron> next;
            if (replacing.IsPresent() && replacing.GetChoice() == 2) {
                next = PatronByBarcode(db, replacing.GetAlternative().GetText());
                if (!next) {
                    refusal = "There is no patron with the barcode " + replacing.GetAlternative().GetText();
                    return;
                }
            } else if (replacing.IsPresent()) {
                next = PatronById(db, replacing.GetAlternative().GetInt());
                if (!next) {
                    refusal = "There is no patron " + std::to_string(replacing.GetAlternative().GetInt());
                    return;
                }
            }
            if (!next) {
                refusal = "No replacing patron was given";
                return;
            }
            std::vector<int64_t> entries = EntriesOf(db, holdings);
            std::vector<int64_t> replaced;
            bool found = false;
            for (int64_t entry : entries) {
                if (entry == patron) {
                    found = true;
                    entry = next->Id;
                }
                bool twice = false;
                for (int64_t kept : replaced) twice = twice || kept == entry;
                if (!twice) replaced.push_back(entry);
            }
            if (!found) {
                refusal = "The patron " + std::to_string(patron) + " is not on the routing list " + std::to_string(holdings);
                return;
            }
            WriteEntries(db, holdings, replaced);
            break;
        }
        }
        if (refusal.empty()) transaction.Commit();
    });
    return AddReply(privatePdu, refusal);
}

std::vector<int64_t> RoutingPatrons(TCatalogue& catalogue, int64_t holdings)
{
    std::vector<int64_t> patrons;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureRoutingTables(db);
        patrons = EntriesOf(db, holdings);
    });
    return patrons;
}

void SetRoutingList(TCatalogue& catalogue, int64_t holdings, const std::vector<int64_t>& patrons)
{
    const std::optional<TListRow> row = ListFromHoldings(catalogue, holdings);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureRoutingTables(db);
        TTransaction transaction(db);
        if (row) InsertList(db, *row);
        WriteEntries(db, holdings, patrons);
        transaction.Commit();
    });
}

TDemoRoutingLists AddDemoSerialRouting(TCatalogue& catalogue)
{
    TDemoRoutingLists demo;
    TIsoRecord title;
    title.Leader = "00000nas a2200000 a 4500";
    title.Fields.push_back({"001", "hxrouting1"});
    title.Fields.push_back({"008", "100101c20109999xx mr p       0   a0eng d"});
    title.Fields.push_back({"245", DataField("00", {{'a', "Routing monthly."}})});
    const int64_t bib = catalogue.StoreRecord(-1, BuildIso(title));
    const auto holdings = [&](const std::string& call, bool notes) {
        TIsoRecord record;
        record.Leader = "00000ny  a2200000   4500";
        record.Fields.push_back({"001", "0"});
        record.Fields.push_back({"004", std::to_string(bib)});
        record.Fields.push_back({"008", "1001010u    8   4001aueng0000000"});
        record.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', call}, {'t', "1"}})});
        record.Fields.push_back({"853", DataField("20", {{'8', "1"}, {'a', "v."}, {'b', "no."}, {'u', "12"},
                                                         {'v', "r"}, {'i', "(year)"}, {'j', "(month)"}, {'w', "m"}})});
        if (notes) {
            record.Fields.push_back({"950", DataField(" 2", {{'a', "Staff copy: keep the covers"}})});
            record.Fields.push_back({"951", DataField(" 1", {{'a', "Pass on within three days"}})});
        }
        return catalogue.StoreHoldings(-1, BuildIso(record));
    };
    demo.Listed = holdings("ROUTING 1", true);
    demo.Shared = holdings("ROUTING 2", false);
    demo.Unlisted = holdings("ROUTING 3", false);

    const auto patron = [&](const std::string& barcode, const std::string& last, const std::string& phone) {
        TPatronData data;
        data.Barcode = barcode;
        data.LastName = last;
        data.Type = "A";
        data.Expiry = "20991231";
        data.Street = "1 " + last + " Street";
        data.City = "Halvex City";
        data.Phone = phone;
        return catalogue.Circulation().AddPatron(data);
    };
    demo.WithPhone = patron("RT0001", "Routing, Ada", "5550101");
    demo.WithoutPhone = patron("RT0002", "Routing, Ben", "");
    demo.TwoAddresses = patron("RT0003", "Routing, Cleo", "5550103");
    demo.Spare = patron("RT0004", "Routing, Dora", "5550104");
    demo.TwoAddressesBarcode = "RT0003";
    demo.SpareBarcode = "RT0004";
    // Cleo's work address comes first ("2"), her home address ("1") after.
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT marc FROM patrons WHERE id = ?");
        find.Bind(1, demo.TwoAddresses);
        if (!find.Step()) return;
        std::optional<TIsoRecord> record = ParseIso(find.Text(0));
        if (!record) return;
        std::vector<TIsoField> fields;
        for (TIsoField& field : record->Fields) {
            if (field.Tag == "270")
                fields.push_back({"270", DataField("2 ", {{'a', "Work: 9 Office Row"}, {'k', "5550999"}})});
            fields.push_back(field);
        }
        record->Fields = fields;
        TStatement(db, "UPDATE patrons SET marc = ? WHERE id = ?")
            .BindBlob(1, BuildIso(*record))
            .Bind(2, demo.TwoAddresses)
            .Run();
    });
    SetRoutingList(catalogue, demo.Listed, {demo.WithPhone, demo.WithoutPhone, demo.TwoAddresses});
    SetRoutingList(catalogue, demo.Shared, {demo.WithPhone, demo.Spare});
    TSerialIssueRow issue;
    issue.Holdings = demo.Listed;
    issue.Link = 1;
    issue.Data863 = "$a30 $b8 $i2026 $j08 ";
    issue.Expected = "20260815000000";
    demo.Issue = AddSerialIssue(catalogue, issue);
    return demo;
}

}  // namespace halvex::server
