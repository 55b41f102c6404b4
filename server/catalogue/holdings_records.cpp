/*
 * Keeps an ASN and a record state for holdings records in two SQLite tables beside the catalogue's
 * own, and builds demo serials that use them. The tables are created by the first write, and a
 * reader takes a missing table as no values kept. The state decides how a holdings record is sent:
 * as plain MARC when it is 0, otherwise wrapped as a kept update. The demo builders work from the
 * top down, title, then holdings, then items, because each level needs the id that storing the
 * level above returned.
 */
#include "server/catalogue/holdings_records.h"

#include <sqlite3.h>

#include <algorithm>

#include "server/extended_services.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"

namespace halvex::server {
namespace {

// ElementData alternatives of the holdings element's record.
enum : int { kOctets = -4, kExternal = -8 };

// Called by the writers before each change; IF NOT EXISTS makes repeated calls harmless. The
// holdings number is the primary key of both tables, and INSERT OR REPLACE depends on that to keep
// one value for a record.
void EnsureTables(sqlite3* db)
{
    for (const char* sql : {"CREATE TABLE IF NOT EXISTS holdings_asn(holdings INTEGER PRIMARY KEY, asn INTEGER NOT NULL)",
                            "CREATE TABLE IF NOT EXISTS holdings_states(holdings INTEGER PRIMARY KEY,"
                            " state INTEGER NOT NULL)"})
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Exception(std::string("SQL error: ") + sqlite3_errmsg(db));
}

// True when the table exists (a catalogue without kept values has none).
bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt*& statement)
{
    // When preparing fails SQLite sets the statement to null, and sqlite3_finalize accepts null,
    // so callers finalize whatever the answer was.
    return sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
}

// An item's list of units values (65-68), each value a (4, 69).
TBERValue UnitsList(int tag, const std::vector<std::string>& values)
{
    // Occurrences count from 1: the values "12" and "3" become (4, 69) number 1 and number 2. An
    // empty list still gives the element, with no children.
    std::vector<TBERValue> list;
    int occurrence = 0;
    for (const std::string& value : values) list.push_back(GrsElement(69, ++occurrence, GrsText(value)));
    return GrsElement(tag, 1, GrsSubtree(std::move(list)));
}

// A copy of title under one of its holdings records (an insert goes under
// the title's first holdings record at its location), its barcode the
// prefix, the holdings number and the copy number.
int64_t StoreHoldingsItem(TCatalogue& catalogue, int64_t title, int64_t holdings, const char* prefix, int number,
                          int location, const std::string& callNumber, const std::vector<TBERValue>& details)
{
    TItemCopy copy;
    char barcode[32];
    // Prefix "3960", holdings 57 and copy 1 give "396000005701". The widths are minimums, so a
    // longer holdings number makes the barcode longer and is not cut to six digits.
    std::snprintf(barcode, sizeof barcode, "%s%06lld%02d", prefix, static_cast<long long>(holdings), number);
    copy.Barcode = barcode;
    copy.Holdings = holdings;
    copy.Location = location;
    copy.ShelfLocation = location;
    copy.Copy = number;
    copy.CallNumber = callNumber;
    copy.ItemClass = 2;
    copy.LoanPeriod = 14;
    // The id -1 asks for a new item; the id that comes back is needed by the two steps that
    // follow.
    const int64_t id = catalogue.StoreItem(-1, title, copy);
    // Moves the item to the holdings record that was asked for. In the demo serial the item of the
    // Stated record has location 10000, where the Main record stands too, so without this update
    // it would end up under Main.
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement place(db, "UPDATE items SET holdings = ? WHERE id = ?");
        place.Bind(1, holdings).Bind(2, id).Run();
    });
    SetItemDetails(catalogue, id, details);
    return id;
}

}  // namespace

void SetHoldingsASN(TCatalogue& catalogue, int64_t holdings, int64_t asn)
{
    // A second call for the same holdings record replaces its ASN, while one ASN may belong to
    // many holdings records.
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        TStatement store(db, "INSERT OR REPLACE INTO holdings_asn(holdings, asn) VALUES(?, ?)");
        store.Bind(1, holdings).Bind(2, asn).Run();
    });
}

// Adds to ids the holdings records kept under asn and leaves the whole list in ascending order
// without duplicates, including what the caller had put in. With {7, 3} given and 7 and 9 kept,
// the result is {3, 7, 9}.
void AddKeptASNHoldings(TCatalogue& catalogue, int64_t asn, TRecordIds& ids)
{
    TRecordIds kept;
    catalogue.WithDatabase([&](sqlite3* db) {
        sqlite3_stmt* statement = nullptr;
        if (Prepare(db, "SELECT holdings FROM holdings_asn WHERE asn = ?", statement)) {
            sqlite3_bind_int64(statement, 1, asn);
            while (sqlite3_step(statement) == SQLITE_ROW) kept.push_back(sqlite3_column_int64(statement, 0));
        }
        sqlite3_finalize(statement);
    });
    // A row in the table does not prove that the holdings record exists, so ids without a title
    // are passed over. This lookup runs after the database callback has ended and its statement is
    // finalized.
    for (int64_t id : kept)
        if (catalogue.TitleOfHoldings(id) >= 0) ids.push_back(id);
    // unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

void SetHoldingsRecordState(TCatalogue& catalogue, int64_t holdings, int state)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureTables(db);
        // State 0 is stored as the absence of a row, which ReadHoldingsStates turns back into 0.
        // The return leaves only the callback.
        if (state == 0) {
            TStatement remove(db, "DELETE FROM holdings_states WHERE holdings = ?");
            remove.Bind(1, holdings).Run();
            return;
        }
        TStatement store(db, "INSERT OR REPLACE INTO holdings_states(holdings, state) VALUES(?, ?)");
        store.Bind(1, holdings).Bind(2, state).Run();
    });
}

// Fills in RecordState for copies that were read before, on a connection the caller already holds.
// Without the table the field keeps the value it came with.
void ReadHoldingsStates(sqlite3* db, std::vector<THoldingsCopy>& holdings)
{
    sqlite3_stmt* statement = nullptr;
    if (Prepare(db, "SELECT state FROM holdings_states WHERE holdings = ?", statement)) {
        for (THoldingsCopy& copy : holdings) {
            // One statement serves all copies. SQLite refuses to bind to a statement that has been
            // stepped and not reset, so the reset comes before the bind; on the first round it
            // does nothing.
            sqlite3_reset(statement);
            sqlite3_bind_int64(statement, 1, copy.Id);
            copy.RecordState = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
        }
    }
    sqlite3_finalize(statement);
}

// A client gets the MARC bytes directly only for state 0. For another state the same bytes travel
// inside a kept update, so that the client sees the record together with the state it waits in.
TBERValue HoldingsRecordContent(const THoldingsCopy& holdings)
{
    if (holdings.RecordState == 0)
        return TBERValue::Choice(kOctets, TBERValue::Text(holdings.Marc, TTagKind::TTbOctStr));
    TKeptUpdate kept;
    kept.Action = 2;
    // The state travels as text in the description, so state 1 is sent as "1".
    kept.Description = std::to_string(holdings.RecordState);
    // This is the time of the call, since no time is stored with the state; two readings of the
    // same record can differ here.
    kept.CreatedAt = UtcTimestamp();
    kept.Note = std::to_string(holdings.Id) + " 104 Holdings record kept in a record state";
    kept.Record = holdings.Marc;
    kept.Condition = 1;
    kept.AddInfo = "the record waits in a record state";
    // KeptUpdateRecord returns a choice, and only its first part is wanted inside the external.
    // Moving it out is fine because record is local and not used again.
    TBERValue record = KeptUpdateRecord(&kept, holdings.Id);
    return TBERValue::Choice(kExternal, std::move(record.GetAlternative()[0]));
}

bool AnswersAsHoldings(const TTermQuery& query) { return query.Use == kUseHoldingsId; }

// An empty answer means that masking may go on. Otherwise the text names the holdings record and
// the holder of its lock; session tells the lock table whose own lock does not count as another's.
std::string HoldingsMaskingRefusal(TCatalogue& catalogue, int64_t holdings, const void* session)
{
    const std::string holder = catalogue.GetLocks().HeldByOther(TRecordLocks::TKind::Holdings, holdings, session);
    return holder.empty() ? "" : TRecordLocks::LockedText(holdings, holder);
}

// Locations alternate, so a count of 3 gives 10000, 10001 and 10000 with the texts "copy 1" to
// "copy 3". The ids are returned in the order of creation, and a count of zero or less stores
// nothing.
std::vector<int64_t> AddHoldingsUnderASN(TCatalogue& catalogue, int64_t title, int64_t asn, int count)
{
    std::vector<int64_t> ids;
    for (int n = 0; n < count; ++n) {
        TIsoRecord record;
        record.Leader = "00000ny  a2200000   4500";
        record.Fields.push_back({"001", "0"});
        record.Fields.push_back({"004", std::to_string(title)});
        record.Fields.push_back({"852", DataField("0 ", {{'b', n % 2 ? "10001" : "10000"}})});
        record.Fields.push_back({"866", DataField("40", {{'a', "copy " + std::to_string(n + 1)}})});
        // The ASN is not part of the MARC record but a row keyed by the new id, so it can be set
        // only after the record is stored.
        const int64_t id = catalogue.StoreHoldings(-1, BuildIso(record));
        SetHoldingsASN(catalogue, id, asn);
        ids.push_back(id);
    }
    return ids;
}

TDemoHoldings AddDemoHoldingsRecords(TCatalogue& catalogue)
{
    TDemoHoldings demo;
    {
        TIsoRecord title;
        title.Leader = "00000nas a2200000 a 4500";
        title.Fields.push_back({"001", "hxhold1"});
        title.Fields.push_back({"008", "070101c20209999xx qr p       0   a0eng d"});
        title.Fields.push_back({"022", DataField("0 ", {{'a', "1234-5679"}})});
        title.Fields.push_back({"245", DataField("00", {{'a', "Holdings quarterly review."}})});
        // Stored before the holdings, whose 004 must carry this id.
        demo.Serial = catalogue.StoreRecord(-1, BuildIso(title));
    }
    const std::string link = std::to_string(demo.Serial);
    // Adds the fields common to the four holdings records and puts each under the same ASN, so
    // that a search for it finds them all.
    const auto holdings = [&](std::vector<TIsoField> fields) {
        TIsoRecord record;
        record.Leader = "00000ny  a2200000   4500";
        record.Fields.push_back({"001", "0"});
        record.Fields.push_back({"004", link});
        record.Fields.push_back({"008", "0701010u    8   4001aueng0000000"});
        for (TIsoField& field : fields) record.Fields.push_back(std::move(field));
        const int64_t id = catalogue.StoreHoldings(-1, BuildIso(record));
        SetHoldingsASN(catalogue, id, kDemoSerialASN);
        return id;
    };
    // Subfield 8 ties values to captions: 863 "2.1" and "2.2" are the first and second value under
    // the 853 with "2", and the 866 with "2" says the same as text, v.5-6. The 863 "3.1" has no
    // 853 to match. The 866 stands before the 864 and 865, so readers cannot count on tag order.
    demo.Main = holdings({
        {"852", DataField("0 ", {{'b', "10000"}, {'h', "Z 671 .H65"}})},
        {"853", DataField("20", {{'8', "1"}, {'a', "v."}, {'i', "(year)"}})},
        {"853", DataField("20", {{'8', "2"}, {'a', "v."}, {'i', "(year)"}})},
        {"854", DataField("20", {{'8', "1"}, {'a', "suppl."}})},
        {"855", DataField("20", {{'8', "1"}, {'a', "index"}, {'i', "(year)"}})},
        {"863", DataField("41", {{'8', "1.1"}, {'a', "1-4"}, {'i', "2020-2023"}})},
        {"863", DataField("42", {{'8', "2.1"}, {'a', "5"}, {'i', "2024"}})},
        {"863", DataField("43", {{'8', "2.2"}, {'a', "6"}, {'i', "2025"}})},
        {"863", DataField("44", {{'8', "3.1"}, {'a', "7"}})},
        {"866", DataField("40", {{'8', "2"}, {'a', "1 v.5-6 (2024-2025)"}, {'z', "v.6 incomplete"}})},
        {"864", DataField("40", {{'8', "1.1"}, {'a', "1-2"}})},
        {"867", DataField("40", {{'a', "Special issue (2022)"}})},
        {"865", DataField("40", {{'8', "1.1"}, {'a', "1"}, {'i', "2020-2023"}})},
    });
    // The 866 here has link number 0, which matches none of the captions, and its text covers the
    // holdings as a whole.
    demo.Branch = holdings({
        {"852", DataField("0 ", {{'b', "10001"}, {'h', "Z 671 .H65"}})},
        {"853", DataField("20", {{'8', "1"}, {'a', "v."}})},
        {"863", DataField("40", {{'8', "1.1"}, {'a', "1-6"}})},
        {"866", DataField("40", {{'8', "0"}, {'a', "v.1- (2020-)"}})},
    });
    // Text only, without captions or coded values, so there is nothing to pair.
    demo.Closed = holdings({
        {"852", DataField("0 ", {{'b', "20000"}, {'h', "ARCHIVE 12"}})},
        {"866", DataField("40", {{'a', "v.1-3 (2020-2022)"}, {'z', "In closed stacks"}})},
    });
    // Its 852 has no subfield b, so this record names no location of its own.
    demo.Stated = holdings({
        {"852", DataField("0 ", {{'h', "Z 671 .H65 NEW"}})},
        {"866", DataField("40", {{'a', "v.7- (2026-)"}})},
    });
    // From here on HoldingsRecordContent sends this record as a kept update, while the other three
    // stay plain MARC.
    SetHoldingsRecordState(catalogue, demo.Stated, 1);

    // Enumeration and year go into lists 65 and 67; lists 66 and 68 are present but empty, which
    // differs from leaving them out.
    const auto item = [&](int64_t holdingsId, int number, int location, const std::vector<std::string>& enumeration,
                          const std::string& year) {
        StoreHoldingsItem(catalogue, demo.Serial, holdingsId, "3960", number, location, "Z 671 .H65",
                          {GrsElement(63, 1, GrsNumber(1)), UnitsList(65, enumeration), UnitsList(66, {}),
                           UnitsList(67, {year}), UnitsList(68, {})});
    };
    // The copy number starts again at 1 under each holdings record. The barcodes stay distinct
    // because they also contain the holdings number.
    item(demo.Main, 1, 10000, {"1"}, "2020");
    item(demo.Main, 2, 10000, {"2"}, "2021");
    item(demo.Main, 3, 10000, {"5"}, "2024");
    item(demo.Branch, 1, 10001, {"1"}, "2020");
    item(demo.Closed, 1, 20000, {"1"}, "2020");
    item(demo.Stated, 1, 10000, {"7"}, "2026");
    return demo;
}

TDemoSerialIssues AddDemoSerialIssues(TCatalogue& catalogue)
{
    TDemoSerialIssues demo;
    TIsoRecord title;
    title.Leader = "00000nas a2200000 a 4500";
    title.Fields.push_back({"001", "hxissues1"});
    title.Fields.push_back({"008", "050101c20059999xx mr p       0   a0eng d"});
    title.Fields.push_back({"022", DataField("0 ", {{'a', "2049-3630"}})});
    title.Fields.push_back({"245", DataField("00", {{'a', "Serial issues monthly."}})});
    demo.Title = catalogue.StoreRecord(-1, BuildIso(title));

    TIsoRecord holdings;
    holdings.Leader = "00000ny  a2200000   4500";
    holdings.Fields.push_back({"001", "0"});
    holdings.Fields.push_back({"004", std::to_string(demo.Title)});
    holdings.Fields.push_back({"008", "0501010u    8   4001aueng0000000"});
    holdings.Fields.push_back({"852", DataField("0 ", {{'b', "10000"}, {'h', "Z 692 .S5"}})});
    // The fields go through a vector because the elements of a bare initializer list are const and
    // could only be copied. Among them are a range over a volume change (v.12 no.12 to v.13 no.1),
    // a combined issue (1/2), a caption set with the year before the number, and a "9.1" without
    // captions, which has its "v." in the value itself.
    for (TIsoField& field : std::vector<TIsoField>{
             {"853", DataField("20", {{'8', "1"}, {'a', "v."}, {'b', "no."}, {'u', "12"}, {'v', "r"},
                                      {'i', "(year)"}, {'j', "(month)"}, {'w', "m"}})},
             {"853", DataField("20", {{'8', "2"}, {'a', "+ed."}, {'i', "(year)"}})},
             {"853", DataField("20", {{'8', "3"}, {'a', "v."}, {'i', "(year)"}, {'b', "no."}})},
             {"854", DataField("20", {{'8', "1"}, {'a', "no."}, {'i', "(year)"}})},
             {"855", DataField("20", {{'8', "1"}, {'a', "v."}, {'i', "(year)"}})},
             {"863", DataField("40", {{'8', "1.1"}, {'a', "12"}, {'b', "3"}, {'i', "2005"}, {'j', "03"}})},
             {"863", DataField("41", {{'8', "1.2"}, {'a', "12-13"}, {'b', "12-1"}, {'i', "2005-2006"}, {'j', "12-01"}})},
             {"863", DataField("40", {{'8', "1.3"}, {'a', "14"}, {'b', "1/2"}, {'i', "2007"}, {'j', "01/02"}})},
             {"863", DataField("40", {{'8', "2.1"}, {'a', "2"}, {'i', "2006"}})},
             {"863", DataField("40", {{'8', "3.1"}, {'a', "20"}, {'i', "2010"}, {'b', "4"}})},
             {"863", DataField("40", {{'8', "9.1"}, {'a', "v.30"}, {'i', "2015"}})},
             {"864", DataField("40", {{'8', "1.1"}, {'a', "1"}, {'i', "2005"}, {'o', "Index"}})},
             {"865", DataField("40", {{'8', "1.1"}, {'a', "12"}, {'i', "2005"}, {'z', "Bound with v. 13"},
                                      {'z', "Lacks title page"}})},
         })
        holdings.Fields.push_back(std::move(field));
    demo.Holdings = catalogue.StoreHoldings(-1, BuildIso(holdings));

    // Elements 63 and 64 are put in front of whatever the caller passes. units is taken by value,
    // so the insertion changes only this copy.
    const auto item = [&](int number, std::vector<TBERValue> units) {
        units.insert(units.begin(), {GrsElement(63, 1, GrsNumber(1)), GrsElement(64, 1, GrsNumber(1))});
        return StoreHoldingsItem(catalogue, demo.Title, demo.Holdings, "3962", number, 10000, "Z 692 .S5", units);
    };
    // Volume 12, number 3 of March 2005, the same issue that the 863 "1.1" describes.
    demo.Issue = item(1, {UnitsList(65, {"12", "3"}), UnitsList(66, {}), UnitsList(67, {"2005", "03"}),
                          UnitsList(68, {})});
    // This item has no units lists at all, not even empty ones, so readers have to cope with their
    // absence.
    demo.Blank = item(2, {});
    return demo;
}

}  // namespace halvex::server
