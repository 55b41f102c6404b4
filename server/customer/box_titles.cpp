/*
 * Keeps titles and copies waiting for a box in SQLite tables, answers search terms over them,
 * presents a hit as a GRS-1 record and numbers new boxes. A term's answer mixes title ids with
 * offset copy ids, so that intersecting a participant or box type term with an item term leaves
 * just that copy; FinishBoxTitles then reduces the joined set to what is shown. Participant and
 * box type terms leave their values in thread-local state for a following item term, so the terms
 * of one query must run in order on one thread. The tables are created on first use.
 */
#include "server/customer/box_titles.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/extended_services.h"
#include "server/opac_records.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

constexpr int kBoxDiagExecutionFailed = 224;

// A single copy's answer: its item id above this.
constexpr int64_t kBoxCopyIdBase = 1000000;

// One seed row of `box_titles`, filled by position. Currency, second amount and title key are not
// here: EnsureBoxTitles supplies them as 'EUR', 0 and 900 + Id.
struct TDemoBoxTitle {
    int64_t Id;
    int64_t Participant;
    int64_t BoxType;
    const char* Title;
    const char* Issue;
    const char* Lccn;
    const char* Country;
    const char* Publisher;
    int64_t Price;  // hundredths of EUR
    const char* Language;
    const char* Material;
    int64_t PurchaseOrder;
    const char* Published;
};

// North (30000) waits for two monographs of 2 and 3 copies and an oversize
// atlas; South (31000) for one title, whose copy North may not take.
constexpr TDemoBoxTitle kDemoBoxTitles[] = {
    {1, 30000, 1, "Kalevala", "", "2001012345", "fi", "Otava", 2450, "fin", "AM", 5601, "2001"},
    {2, 30000, 1, "Seitseman veljesta", "", "2003054321", "fi", "WSOY", 1990, "fin", "AM", 5601, "2003"},
    {3, 30000, 3, "Atlas of Finland", "", "2005011111", "fi", "Karttakeskus", 8900, "fin", "AM", 5602, "2005"},
    {4, 31000, 1, "Muumipeikko ja pyrstotahti", "", "2002077777", "fi", "WSOY", 1500, "fin", "AM", 5603, "2002"},
};

// The Main Library (10000) packs for itself: two titles already in its box
// "B10000-0201" (their copies boxed), two waiting (3 and 2 copies, one
// publisher with two commas); the County Library (20000) waits for one.
constexpr TDemoBoxTitle kDemoPackingTitles[] = {
    {61, 10000, 1, "Kevat, kesa ja syksy", "Vol. 3", "2026000611", "fi", "Otava", 1250, "fin", "AM", 5641, "2026"},
    {62, 10000, 1, "Kirjastolehti", "2026:4", "2026000621", "fi", "Kirjastoseura", 900, "fin", "AS", 5641, "2026"},
    {65, 10000, 1, "Talvi, tunturi", "", "2026000651", "fi", "Otava, Helsinki, FI", 1990, "fin", "AM", 5642, "2025"},
    {66, 10000, 1, "Saaristo", "", "2026000661", "fi", "WSOY", 2450, "fin", "AM", 5642, "2024"},
    {67, 20000, 1, "Maakunta", "", "2026000671", "fi", "Tammi", 1500, "fin", "AM", 5643, "2023"},
};

// Title refers to TDemoBoxTitle::Id. No foreign key checks it, and the joins on title_id would
// silently drop a copy whose title does not exist.
struct TDemoBoxCopy {
    int64_t ItemId;
    int64_t Title;
    const char* Barcode;
};

// Item ids and barcodes must be unique across this table and kDemoPackingCopies together, since
// both fill `box_title_copies`, where the one is the primary key and the other UNIQUE.
constexpr TDemoBoxCopy kDemoBoxCopies[] = {
    {7101, 1, "39100000000101"}, {7102, 1, "39100000000102"}, {7201, 2, "39100000000201"},
    {7202, 2, "39100000000202"}, {7203, 2, "39100000000203"}, {7301, 3, "39100000000301"},
    {7401, 4, "39100000000401"},
};

struct TDemoPackingCopy {
    int64_t ItemId;
    int64_t Title;
    const char* Barcode;
    const char* Box;  // nullptr: waiting
};

// Titles 61 and 62 have only boxed copies, so as seeded no search finds them: participant 10000
// matches titles 65 and 66 with items 7651 to 7653, 7661 and 7662.
constexpr TDemoPackingCopy kDemoPackingCopies[] = {
    {7611, 61, "39100000000611", "B10000-0201"}, {7612, 61, "39100000000612", "B10000-0201"},
    {7621, 62, "39100000000621", "B10000-0201"}, {7651, 65, "39100000000651", nullptr},
    {7652, 65, "39100000000652", nullptr},       {7653, 65, "39100000000653", nullptr},
    {7661, 66, "39100000000661", nullptr},       {7662, 66, "39100000000662", nullptr},
    {7671, 67, "39100000000671", nullptr},
};

// The participant and box type terms of the search being evaluated, read by
// its item terms (which come after them in the query).
struct TBoxQueryContext {
    // An empty value means that no such term came before, and OneCopy then skips that check.
    std::optional<int64_t> Participant;
    std::optional<int64_t> BoxType;
};
// Filled by SearchBoxTitles, emptied by OneCopy as it reads it and by FinishBoxTitles. A value
// left behind would make a later query's item term be checked against an earlier query's
// participant. One instance per thread keeps searches on different threads apart.
thread_local TBoxQueryContext boxQueryContext;

std::optional<int64_t> BoxTerm(const std::string& term)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(term.data(), term.data() + term.size(), value);
    // Both tests are needed: from_chars stops at the first character that is not part of the
    // number, so "30000x" gives 30000 without an error and only the end pointer shows the rest. An
    // empty term or one too large for int64_t sets the error.
    if (error != std::errc() || end != term.data() + term.size()) return std::nullopt;
    return value;
}

// Gives ids of both kinds. Participant 30000 yields titles 1, 2 and 3 and copies such as 1007101;
// intersected with the answer for box type 1 this leaves titles 1 and 2 with their copies,
// intersected with OneCopy's 1007101 only that copy.
TRecordIds WaitingTitles(sqlite3* db, const char* column, int64_t value)
{
    TRecordIds ids;
    // The titles with a copy still waiting, and those copies.
    const std::string sql = std::string("SELECT t.id, c.item_id FROM box_titles t JOIN box_title_copies c"
                                        " ON c.title_id = t.id WHERE c.box_id IS NULL AND t.") +
                            column + " = ?";
    // A column name cannot be a bound parameter, so it is part of the SQL text and callers must
    // pass a literal. Only the value is bound.
    TStatement find(db, sql.c_str());
    find.Bind(1, value);
    while (find.Step()) {
        ids.push_back(find.Int(0));
        ids.push_back(kBoxCopyIdBase + find.Int(1));
    }
    // The join repeats a title for each waiting copy, title 2 three times. std::unique drops only
    // neighbours, so the sort has to come first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

TRecordIds OneCopy(sqlite3* db, const TTermQuery& query)
{
    // Taken and cleared before anything can throw, so a refused item leaves nothing behind for the
    // next query.
    const TBoxQueryContext context = std::exchange(boxQueryContext, {});
    TStatement find(db, query.Use == kUseBoxBarcodeTerm
                            ? "SELECT c.item_id, t.participant, t.box_type FROM box_title_copies c JOIN box_titles t"
                              " ON t.id = c.title_id WHERE c.box_id IS NULL AND c.barcode = ?"
                            : "SELECT c.item_id, t.participant, t.box_type FROM box_title_copies c JOIN box_titles t"
                              " ON t.id = c.title_id WHERE c.box_id IS NULL AND c.item_id = ?");
    if (query.Use == kUseBoxBarcodeTerm) {
        find.Bind(1, query.Term);
    } else {
        const std::optional<int64_t> itemId = BoxTerm(query.Term);
        // A term that is no number is answered like an unknown item.
        if (!itemId) throw ESearchError(kDiagBoxItemNotFound, query.Term);
        find.Bind(1, *itemId);
    }
    // The WHERE clause leaves out boxed copies, so a boxed item and an unknown one both end here.
    // One Step is enough, as the item id and the barcode are each unique.
    if (!find.Step()) throw ESearchError(kDiagBoxItemNotFound, query.Term);
    // Item 7401 belongs to participant 31000, so after a participant term of 30000 it gives 3296.
    // The participant is tested before the box type, so an item that differs in both also gives
    // 3296.
    if (context.Participant && *context.Participant != find.Int(1))
        throw ESearchError(kDiagItemNotForParticipant, query.Term);
    if (context.BoxType && *context.BoxType != find.Int(2)) throw ESearchError(kDiagItemOtherBoxType, query.Term);
    // The same offset as in WaitingTitles, or the intersection with a participant or box type term
    // would come out empty.
    return {kBoxCopyIdBase + find.Int(0)};
}

TBERValue BoxValue(int tag, TBERValue content) { return GrsElement(tag, 1, std::move(content)); }

TBERValue BoxMoney(int tag, int64_t hundredths, const std::string& currency)
{
    return BoxValue(tag, TBERValue::Choice(1, ProtocolMoney(hundredths, currency)));
}

}  // namespace

void EnsureBoxTitles(sqlite3* db)
{
    // This one table stands for all three and their rows. A table added below would not appear in
    // a database that already has `box_titles`.
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'box_titles'");
    if (exists.Step()) return;
    TTransaction transaction(db);
    // The column order is relied on twice: the insert below is positional, and PresentBoxTitle
    // reads the columns by index, the price as 8 and its currency as 9.
    TStatement(db, "CREATE TABLE box_titles(id INTEGER PRIMARY KEY, participant INTEGER NOT NULL,"
                   " box_type INTEGER NOT NULL, title TEXT NOT NULL, issue TEXT NOT NULL, lccn TEXT NOT NULL,"
                   " country TEXT NOT NULL, publisher TEXT NOT NULL, price INTEGER NOT NULL, currency TEXT NOT NULL,"
                   " language TEXT NOT NULL, material TEXT NOT NULL, second_amount INTEGER NOT NULL,"
                   " purchase_order INTEGER NOT NULL, title_key INTEGER NOT NULL, date_published TEXT NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE box_title_copies(item_id INTEGER PRIMARY KEY, title_id INTEGER NOT NULL,"
                   " barcode TEXT NOT NULL UNIQUE, box_id TEXT)")
        .Run();
    // Starts without rows; a participant gets one with its first box id.
    TStatement(db, "CREATE TABLE box_id_sequences(participant INTEGER PRIMARY KEY, last INTEGER NOT NULL)").Run();
    std::vector<TDemoBoxTitle> titles(std::begin(kDemoBoxTitles), std::end(kDemoBoxTitles));
    titles.insert(titles.end(), std::begin(kDemoPackingTitles), std::end(kDemoPackingTitles));
    // The title key is derived from the id, 961 for title 61.
    for (const TDemoBoxTitle& t : titles)
        TStatement(db, "INSERT INTO box_titles VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, 'EUR', ?, ?, 0, ?, ?, ?)")
            .Bind(1, t.Id)
            .Bind(2, t.Participant)
            .Bind(3, t.BoxType)
            .Bind(4, std::string(t.Title))
            .Bind(5, std::string(t.Issue))
            .Bind(6, std::string(t.Lccn))
            .Bind(7, std::string(t.Country))
            .Bind(8, std::string(t.Publisher))
            .Bind(9, t.Price)
            .Bind(10, std::string(t.Language))
            .Bind(11, std::string(t.Material))
            .Bind(12, t.PurchaseOrder)
            .Bind(13, 900 + t.Id)
            .Bind(14, std::string(t.Published))
            .Run();
    // The insert does not name box_id, which leaves it NULL, so these copies all wait.
    for (const TDemoBoxCopy& c : kDemoBoxCopies)
        TStatement(db, "INSERT INTO box_title_copies(item_id, title_id, barcode) VALUES(?, ?, ?)")
            .Bind(1, c.ItemId)
            .Bind(2, c.Title)
            .Bind(3, std::string(c.Barcode))
            .Run();
    for (const TDemoPackingCopy& c : kDemoPackingCopies) {
        TStatement insert(db, "INSERT INTO box_title_copies(item_id, title_id, barcode, box_id) VALUES(?, ?, ?, ?)");
        insert.Bind(1, c.ItemId).Bind(2, c.Title).Bind(3, std::string(c.Barcode));
        // SQLite takes a parameter that was not bound as NULL, which marks the copy as waiting.
        if (c.Box) insert.Bind(4, std::string(c.Box));
        insert.Run();
    }
    transaction.Commit();
}

TRecordIds SearchBoxTitles(TCatalogue& catalogue, const TTermQuery& query)
{
    // Refusing other attributes here lets the last branch below stand for the participant term
    // without a test of its own.
    if (query.Use != kUseBoxTypeTerm && query.Use != kUseBoxParticipantTerm && query.Use != kUseBoxItemIdTerm &&
        query.Use != kUseBoxBarcodeTerm)
        throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBoxTitles(db);
        if (query.Use == kUseBoxItemIdTerm || query.Use == kUseBoxBarcodeTerm) {
            found = OneCopy(db, query);
            return;
        }
        const std::optional<int64_t> value = BoxTerm(query.Term);
        // A participant or box type that is no whole number finds nothing and raises no error,
        // unlike an item id, and it leaves the context as it was.
        if (!value) return;
        if (query.Use == kUseBoxTypeTerm) {
            // Kept even when no title matches, so that a following item term is refused with its
            // own condition.
            boxQueryContext.BoxType = value;
            found = WaitingTitles(db, "box_type", *value);
        } else {
            boxQueryContext.Participant = value;
            found = WaitingTitles(db, "participant", *value);
        }
    });
    return found;
}

TRecordIds FinishBoxTitles(const TRecordIds& ids)
{
    // Ends the query's context, which no item term has consumed if the query had none.
    boxQueryContext = {};
    TRecordIds titles;
    for (int64_t id : ids)
        if (id < kBoxCopyIdBase) titles.push_back(id);
    // From 1, 2, 1007101 and 1007102 only 1 and 2 remain; 1007101 alone is returned unchanged, and
    // an empty set stays empty.
    return titles.empty() ? ids : titles;
}

TBERValue PresentBoxTitle(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    // An empty syntax is accepted and answered in GRS-1 too.
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    std::vector<TBERValue> elements;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBoxTitles(db);
        const bool single = id >= kBoxCopyIdBase;
        // Selecting `t.*` keeps the copy's columns out, so both queries give the same column
        // positions for the reads below.
        TStatement title(db, single ? "SELECT t.* FROM box_titles t JOIN box_title_copies c ON c.title_id = t.id"
                                      " WHERE c.item_id = ?"
                                    : "SELECT * FROM box_titles WHERE id = ?");
        title.Bind(1, single ? id - kBoxCopyIdBase : id);
        // Leaves the elements empty, which is turned into the diagnostic after the callback.
        if (!title.Step()) return;
        elements.push_back(GrsElement(1, 1, GrsText(SchemaOid(66)), 1));
        elements.push_back(BoxValue(1, GrsText(title.Text(3))));
        elements.push_back(BoxValue(2, GrsText(title.Text(4))));
        elements.push_back(BoxValue(3, GrsText(title.Text(5))));
        elements.push_back(BoxValue(4, GrsText(title.Text(6))));
        elements.push_back(BoxValue(5, GrsText(title.Text(7))));
        elements.push_back(BoxMoney(6, title.Int(8), title.Text(9)));
        elements.push_back(BoxValue(7, GrsText(title.Text(10))));
        elements.push_back(BoxValue(8, GrsText(title.Text(11))));
        // Zero means that there is no second amount, and the element is left out, as for all
        // seeded titles.
        if (title.Int(12) != 0) elements.push_back(BoxMoney(13, title.Int(12), title.Text(9)));
        elements.push_back(BoxValue(14, GrsNumber(title.Int(13))));
        elements.push_back(BoxValue(16, GrsNumber(title.Int(1))));
        elements.push_back(BoxValue(17, GrsNumber(title.Int(14))));
        elements.push_back(BoxValue(18, GrsText(title.Text(15))));
        // A single copy is read by its item id whatever its box, so it can still be presented once
        // boxed. For a title only waiting copies are listed, and if none are left the record has
        // its values without copies.
        TStatement copies(db, single ? "SELECT item_id, barcode FROM box_title_copies WHERE item_id = ?2"
                                     : "SELECT item_id, barcode FROM box_title_copies WHERE title_id = ?1"
                                       " AND box_id IS NULL ORDER BY item_id");
        copies.Bind(1, title.Int(0)).Bind(2, id - kBoxCopyIdBase);
        while (copies.Step())
            elements.push_back(BoxValue(10, GrsSubtree({GrsElement(9, 1, GrsNumber(copies.Int(0))),
                                                        GrsElement(12, 1, GrsText(copies.Text(1)))})));
    });
    if (elements.empty())
        return TBERValue::Choice(2, circ_wire::DiagRec(14, "box title " + std::to_string(id) + " is gone"));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

TBERValue NextBoxIdResult(TCatalogue& catalogue, const TParameterTable* parameters, const TServiceUser& user,
                          const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    int64_t participant = 0;
    // Each test guards the next: the content is opened only when it is present, of the expected
    // package and decoded. If one fails, the participant stays 0 and is refused below.
    if (external.IsPresent() && external.GetDirectReference() == kNextBoxIdPackageOid && !external.IsRawContent() &&
        external.GetContent().GetChoice() == 1 && SlotOf(external.GetContent().GetAlternative(), 0).IsPresent())
        participant = SlotOf(external.GetContent().GetAlternative(), 0).GetInt();
    // A participant is a location of the user's list (general parameter 2).
    bool known = false;
    // Without parameters or a matching list no participant is known, so the request is refused.
    // The first column of a row is the location's number.
    if (const TBERValue* rows = parameters ? parameters->Find(0, 2, user.Profile) : nullptr;
        rows && rows->GetChoice() == 7) {
        for (const TBERValue& row : rows->GetAlternative().Items()) {
            if (row.GetChoice() != 3 || row.GetAlternative().GetCount() == 0) continue;
            const TBERValue& id = row.GetAlternative()[0];
            if (id.GetChoice() == 1 && id.GetAlternative().GetInt() == participant) known = true;
        }
    }
    TBERValue result = TBERValue::Sequence(bt::T351);
    // The second test refuses 0, the value of a request without a participant, even if the list
    // should hold it.
    if (!known || participant <= 0) {
        result[0] = TBERValue::Boolean(false);
        result[1] = TBERValue::SequenceOf({circ_wire::DiagRec(
            kBoxDiagExecutionFailed, "participant " + std::to_string(participant) + " is not known")});
        result[2] = TBERValue::Text("");
        return TBERValue::Choice(2, std::move(result));
    }
    int64_t next = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Comes before the transaction because it opens one of its own when the tables are
        // missing.
        EnsureBoxTitles(db);
        TTransaction transaction(db);
        // The first request stores 1 and each later one adds 1. Reading the number back in the
        // same transaction ensures that it is the one just stored. It is used up even if no box is
        // ever saved under it.
        TStatement(db, "INSERT INTO box_id_sequences(participant, last) VALUES(?1, 1)"
                       " ON CONFLICT(participant) DO UPDATE SET last = last + 1")
            .Bind(1, participant)
            .Run();
        TStatement read(db, "SELECT last FROM box_id_sequences WHERE participant = ?");
        read.Bind(1, participant);
        if (read.Step()) next = read.Int(0);
        transaction.Commit();
    });
    char sequence[16];
    // Four digits are the least width, not a limit: 1 becomes "0001", giving "B30000-0001" for
    // participant 30000, and 10000 is written with five.
    std::snprintf(sequence, sizeof sequence, "%04lld", static_cast<long long>(next));
    result[0] = TBERValue::Boolean(true);
    result[2] = TBERValue::Text("B" + std::to_string(participant) + "-" + sequence);
    return TBERValue::Choice(2, std::move(result));
}

}  // namespace halvex::server
