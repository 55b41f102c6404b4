/*
 * Answers searches and presents for six acquisitions databases by flattening orders, receipts,
 * invoices, payments, accounts and purchase requests into hits. A hit holds both the values its
 * search uses are compared with and the elements it is presented with. Five databases match terms
 * against these hits, while purchase requests are searched by their own desk and use the hits for
 * presents alone. Hit tables are cached by schema number and rebuilt when the database's change
 * counters move, so a search and the presents after it normally share one table. The builders that
 * read a desk's tables with their own SQL first call that desk, because its tables may not exist
 * yet.
 */
#include "server/acquisitions/acq_search_databases.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_demo_orders.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/acquisitions/invoices.h"
#include "server/opac_records.h"
#include "server/acquisitions/orders.h"
#include "server/acquisitions/payments.h"
#include "server/acquisitions/purchase_requests.h"
#include "server/acquisitions/receipts.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace {

namespace bt = ber_tables;
using circ_wire::Int;
using circ_wire::Text;
const TBERValue& Get(const TBERValue& seq, const TTagTable& table, int tag) { return circ_wire::R(seq, table, tag); }

constexpr int64_t kLineFactor = 1000;

// One hit: what its uses match and the elements it is presented with.
struct TAcqHit {
    int64_t Id = 0;
    // Keyed by use. One use can hold several texts, and the words of a term may be spread over
    // them.
    std::map<int, std::vector<std::string>> Words;
    std::map<int, std::vector<int64_t>> Numbers;  // numbers and "yyyymmdd" days
    std::map<int, std::vector<int64_t>> Amounts;  // hundredths
    // Tag and value in the order they are sent; the order of the Put calls in a builder is the
    // order in the record.
    std::vector<std::pair<int32_t, ElementValue>> Elements;
    // Zero means the hit has no amount. The amount is kept apart from Elements because it is sent
    // as a number with a unit, which PresentHit builds and adds last.
    int32_t AmountTag = 0;
    int64_t Amount = 0;
    std::string Currency;

    void Word(int use, const std::string& text)
    {
        if (!text.empty()) Words[use].push_back(text);
    }
    void Number(int use, int64_t value)
    {
        // Builders pass -1 for an absent value. Leaving it out keeps such a hit from matching a
        // "less than" search, and lets SearchKind see that the use holds nothing here.
        if (value >= 0) Numbers[use].push_back(value);
    }
    // Unlike Number, this keeps a negative value: an account without a location sends -1 as
    // element 25.
    void Put(int32_t tag, int64_t value) { Elements.emplace_back(tag, ElementValue(static_cast<int32_t>(value))); }
    // A "yyyymmdd" day as a date element; nothing for none.
    void PutDay(int32_t tag, int64_t day)
    {
        // Day 20240315 splits into 2024, 3 and 15. A day that TryEncodeDate refuses adds no
        // element.
        TDateTime date = 0;
        if (day > 0 && TryEncodeDate(static_cast<int>(day / 10000), static_cast<int>(day / 100 % 100),
                                     static_cast<int>(day % 100), date))
            Elements.emplace_back(tag, ElementValue::FromDateTime(date));
    }
    void Put(int32_t tag, const std::string& value)
    {
        if (!value.empty()) Elements.emplace_back(tag, ElementValue(value));
    }
};

// The hits of a kind with their places by id.
struct THitTable {
    std::vector<TAcqHit> Hits;
    // Holds positions in Hits, so Hits must not be reordered or shortened once this is filled.
    // Tables are handed out as const for that reason.
    std::unordered_map<int64_t, size_t> ById;
};
using THitTablePtr = std::shared_ptr<const THitTable>;


struct TAcqKind {
    int Schema;
    std::function<std::vector<TAcqHit>(TCatalogue&)> Hits;
};

std::vector<std::string> WordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise never be pushed. Bytes from 0x80
    // up count as letters, so a UTF-8 character does not split a word. "ED / 5500" gives "ed" and
    // "5500".
    for (const unsigned char c : text + " ") {
        if (std::isalnum(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

bool Holds(int64_t value, int64_t term, int relation)
{
    switch (relation) {
    case 1: return value < term;
    case 2: return value <= term;
    case 4: return value >= term;
    case 5: return value > term;
    // Relation 3, equal, lands here, and so does any number not listed above.
    default: return value == term;
    }
}

std::optional<int64_t> WholeNumber(const std::string& text)
{
    // Eighteen digits always fit in int64_t, so stoll cannot throw for range. Signs, blanks and
    // points are refused, which means a term can never be negative.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stoll(text);
}

// "25", "25.5" or "25.00" as hundredths.
std::optional<int64_t> HundredthsOf(const std::string& text)
{
    // Without a point, substr takes the whole text. For "25.5" the whole part is 25 and the rest
    // "5" is padded to "50", giving 2550. "25." counts as 25.00, while ".5" is refused for its
    // empty whole part.
    const size_t point = text.find('.');
    const std::optional<int64_t> whole = WholeNumber(text.substr(0, point));
    if (!whole) return std::nullopt;
    std::string cents = point == std::string::npos ? "" : text.substr(point + 1);
    // A third decimal is refused, not rounded, so "25.005" matches nothing.
    if (cents.size() > 2) return std::nullopt;
    while (cents.size() < 2) cents += '0';
    const std::optional<int64_t> fraction = WholeNumber(cents);
    return fraction ? std::optional<int64_t>(*whole * 100 + *fraction) : std::nullopt;
}

// Looks for the use among the words, then the numbers, then the amounts, and the first map that
// has it decides. The flag reports that the hit holds the use even when the term does not match;
// SearchKind needs that to tell "no match" from "use not indexed".
bool Matches(const TAcqHit& hit, const TTermQuery& query, bool& indexed)
{
    if (const auto words = hit.Words.find(query.Use); words != hit.Words.end()) {
        indexed = true;
        std::set<std::string> held;
        for (const std::string& text : words->second)
            for (const std::string& word : WordsOf(text)) held.insert(word);
        const std::vector<std::string> wanted = WordsOf(query.Term);
        // Each word of the term must occur as a whole word, in any order: "peace war" finds "War
        // and Peace", but "pea" does not. A term with no words, such as "/", matches nothing, as
        // all_of alone would accept it.
        return !wanted.empty() &&
               std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return held.count(w) > 0; });
    }
    if (const auto numbers = hit.Numbers.find(query.Use); numbers != hit.Numbers.end()) {
        indexed = true;
        const std::optional<int64_t> term = WholeNumber(query.Term);
        // One fitting value is enough, so an order line with several states is found by each of
        // them. A term that is not a whole number matches nothing.
        return term && std::any_of(numbers->second.begin(), numbers->second.end(),
                                   [&](int64_t v) { return Holds(v, *term, query.Relation); });
    }
    if (const auto amounts = hit.Amounts.find(query.Use); amounts != hit.Amounts.end()) {
        indexed = true;
        const std::optional<int64_t> term = HundredthsOf(query.Term);
        return term && std::any_of(amounts->second.begin(), amounts->second.end(),
                                   [&](int64_t v) { return Holds(v, *term, query.Relation); });
    }
    return false;
}

// Every use one of the six databases reads (and 1016, any): another use
// is refused, while a use only another kind reads matches every hit.
void CheckAcqSearchUse(int use)
{
    // A use newly given to a hit has to be listed here too, or its search is refused before any
    // hit is looked at.
    static const std::set<int> kUses = {
        4,    7,    8,    31,   59,   1003, 1016, 1018, 2004, 5001, 5002, 5056, 5057, 5060, 5062, 5065, 5067,
        5070, 5071, 5072, 5076, 5085, 5086, 5201, 5202, 5203, 5204, 5205, 5206, 5207, 5208, 5209, 5210, 5211,
        5212, 5213, 5214, 5215, 5216, 5217, 5218, 5219, 5220, 5221, 5222, 5223, 5224, 5225, 5226, 5227, 5228,
        5229, 5230, 5231, 5232, 5239, 5240, 8999, 12101, 12126};
    if (!kUses.count(use)) throw ESearchError(114, std::to_string(use));
}

// The uses any hit of the kind indexes: another use matches every hit.
TRecordIds SearchKind(const std::vector<TAcqHit>& hits, const TTermQuery& query)
{
    CheckAcqSearchUse(query.Use);
    // Gathered over all hits, not just the matching ones: a use that some hit holds but whose term
    // fits none must give an empty result.
    bool indexedAnywhere = false;
    TRecordIds found;
    for (const TAcqHit& hit : hits) {
        bool indexed = false;
        if (Matches(hit, query, indexed)) found.push_back(hit.Id);
        indexedAnywhere = indexedAnywhere || indexed;
    }
    // This depends on the rows, not on a fixed list. If no hit of the kind has a value for a use,
    // say because each order lacks that date, the use counts as not indexed and matches
    // everything.
    if (!indexedAnywhere) {
        found.clear();
        for (const TAcqHit& hit : hits) found.push_back(hit.Id);
    }
    // unique removes only neighbouring duplicates, so the sort has to come first. It also gives
    // the result in ascending id order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

TBERValue PresentHit(const THitTable& table, int schema, int64_t id)
{
    const auto found = table.ById.find(id);
    // An id can come from an earlier search whose row has since gone from the rebuilt table. That
    // answers with a diagnostic in choice 2 instead of a record.
    if (found == table.ById.end()) return TBERValue::Choice(2, circ_wire::DiagRec(14, "record " + std::to_string(id) + " is gone"));
    const TAcqHit* hit = &table.Hits[found->second];
    TXarGenericRecord record(kGRS1Oid, TBERValue::SequenceOf());
    TXarTaggedElement* root = record.GetRoot();
    // The schema's identifier goes in ahead of the hit's own elements and names the schema they
    // belong to.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, root);
    // The hit elements all use tag type 4; the builders supply just the tag value.
    const auto add = [root](int32_t tag) {
        auto element = std::make_unique<TXarTaggedElement>();
        element->SetTagType(4);
        element->SetTagValue(ElementValue(tag));
        return element;
    };
    for (const auto& [tag, value] : hit->Elements) {
        auto element = add(tag);
        element->SetContent(value);
        root->AddElement(std::move(element));
    }
    if (hit->AmountTag != 0) {
        TCurrencyUnit amount;
        // The 2 is the number of decimals, so an amount of 1250 is sent as 12.50.
        amount.SetValue(TDecimalAmount{hit->Amount, 2});
        amount.SetCurrencyCode(hit->Currency);
        auto element = add(hit->AmountTag);
        element->SetIntUnitContent(amount.GetIntUnitRecord());
        root->AddElement(std::move(element));
    }
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kGRS1Oid, *root->GetElementList());
    return TBERValue::Choice(1, std::move(external));
}

// --- the stand-in's rows -------------------------------------------------------------

struct TOrderCopy {
    int64_t Id = 0;
    std::vector<int> States;
    TBERValue Header;
    std::vector<TBERValue> Lines;
};

// Absent money becomes -1, so callers can test for >= 0 and still treat a price of zero as a real
// price.
int64_t MoneyHundredths(const TBERValue& money) { return money.IsPresent() ? ProtocolHundredths(money) : -1; }

std::string MoneyCurrency(const TBERValue& money)
{
    if (!money.IsPresent()) return {};
    // A named local, because TCurrencyUnit is given its address.
    TIntUnitRecord record = IntUnitFromBER(money);
    return TCurrencyUnit(&record).GetCurrencyCode();
}

// yyyymmdd of a protocol date; -1 when absent.
int64_t DayNumber(const TBERValue& value)
{
    if (!value.IsPresent()) return -1;
    // The date sits two levels down: slot 0 is the year and slot 1 a choice, whose alternative 1
    // holds month and day. A date given in another form counts as absent.
    const TBERValue& date = SlotOf(SlotOf(value, 0), 0);
    const TBERValue& part = SlotOf(date, 1);
    if (!date.IsPresent() || !part.IsPresent() || part.GetChoice() != 1) return -1;
    const TBERValue& md = part.GetAlternative();
    // 2024, 3 and 15 become 20240315. Such numbers sort as their dates do, so Holds can compare
    // days like other numbers.
    return SlotOf(date, 0).GetInt() * 10000 + SlotOf(md, 0).GetInt() * 100 + SlotOf(md, 1).GetInt();
}

std::vector<TOrderCopy> Orders(TCatalogue& catalogue)
{
    (void)OrderSummary(catalogue, -1);  // the desk's tables
    // The ids are collected first, and the orders are presented after WithDatabase has returned,
    // so no statement is open on the table while PresentOrder runs.
    std::vector<std::pair<int64_t, std::string>> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement all(db, "SELECT id, states FROM orders ORDER BY id");
        while (all.Step()) rows.emplace_back(all.Int(0), all.Text(1));
    });
    std::vector<TOrderCopy> orders;
    for (const auto& [id, states] : rows) {
        const TBERValue presented = PresentOrder(catalogue, id, kOrderRecordOid, "F", nullptr, "");
        // Anything but choice 1 is not a record; that order is left out and the others are still
        // built.
        if (presented.GetChoice() != 1) continue;
        const TBERValue& record = presented.GetAlternative()[0].GetAlternative();
        TOrderCopy order;
        order.Id = id;
        // Header and lines are copied because the presented value they come from ends with this
        // pass of the loop.
        order.Header = record[1];
        for (const TBERValue& line : record[2].Items()) order.Lines.push_back(line);
        for (const TBERValue& state : SlotOf(order.Header, 24).Items()) order.States.push_back(static_cast<int>(state.GetInt()));
        orders.push_back(std::move(order));
    }
    return orders;
}

// What a hit of an order's line is found by: its title, author, numbers and vendor.
void AddLineUses(TAcqHit& hit, const TOrderCopy& order, const TBERValue& line)
{
    // Shared by the order, receipt and invoice builders, so a title, author or vendor term works
    // alike in all three. Absent texts and numbers arrive as empty or -1 and are dropped by Word
    // and Number.
    const TBERValue& h = order.Header;
    hit.Word(4, Text(line, bt::T276, 12));
    hit.Word(1003, Text(line, bt::T276, 11));
    hit.Number(12101, Int(line, bt::T276, 10, -1));
    // One field of the line answers both uses 7 and 8.
    hit.Word(7, Text(line, bt::T276, 5));
    hit.Word(8, Text(line, bt::T276, 5));
    hit.Word(1018, Text(line, bt::T276, 20));
    hit.Word(5071, Text(line, bt::T276, 45));
    hit.Word(5240, Text(line, bt::T276, 24));
    hit.Number(5072, Int(line, bt::T276, 39, -1));
    hit.Number(8999, Int(line, bt::T276, 29, -1));
    hit.Word(5001, Text(h, bt::T273, 11));
    hit.Number(5057, Int(h, bt::T273, 0, -1));
    hit.Word(5239, Text(h, bt::T273, 17));
}

// The test hook's lines: hits of one vendor only, many enough to pass a
// client's first present window. Their ids lie above every order's.
constexpr int64_t kBulkLineBase = int64_t{1} << 40;

void EnsureBulkLines(sqlite3* db)
{
    // Called before reading as well as before writing, so the SELECT in AddBulkLineHits also works
    // in a database where no bulk lines were ever added.
    TStatement(db, "CREATE TABLE IF NOT EXISTS acq_search_bulk_lines(vendor INTEGER NOT NULL, lines INTEGER NOT NULL, "
                   "currency TEXT NOT NULL)")
        .Run();
}

void AddBulkLineHits(TCatalogue& catalogue, std::vector<TAcqHit>& hits)
{
    std::vector<std::tuple<int64_t, int64_t, std::string>> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkLines(db);
        TStatement all(db, "SELECT vendor, lines, currency FROM acq_search_bulk_lines ORDER BY rowid");
        while (all.Step()) rows.emplace_back(all.Int(0), all.Int(1), all.Text(2));
    });
    // Ids are given out anew at each build, in rowid order, so they stay the same while rows are
    // only added. A first row of 250 lines takes the base up to base + 249, and the second row
    // starts at base + 250.
    int64_t next = kBulkLineBase;
    for (const auto& [vendor, lines, currency] : rows) {
        for (int64_t i = 1; i <= lines; ++i) {
            TAcqHit hit;
            hit.Id = next++;
            const std::string number = "BULK / " + std::to_string(vendor) + "-" + std::to_string((i - 1) / 100 + 1);
            const std::string title = "Bulk line " + std::to_string(i);
            hit.Word(4, title);
            hit.Number(5057, vendor);
            hit.Word(5001, number);
            hit.Number(5056, (i - 1) % 100 + 1);
            hit.Number(5206, 5);
            hit.Number(5213, 1);
            hit.Put(1, hit.Id);
            hit.Put(2, (i - 1) % 100 + 1);
            hit.Put(3, 5);
            hit.Put(4, 1);
            hit.Put(5, title);
            hit.Put(9, vendor);
            hit.Word(5201, currency);
            hit.Put(10, currency);
            hit.Put(33, number);
            hit.Put(35, 0);
            hit.Elements.emplace_back(36, ElementValue(true));
            hit.Put(37, title);
            hit.AmountTag = 8;
            hit.Amount = 100 + i % 900;
            hit.Currency = currency;
            hits.push_back(std::move(hit));
        }
    }
}

std::vector<TAcqHit> POHits(TCatalogue& catalogue)
{
    std::vector<TAcqHit> hits;
    for (const TOrderCopy& order : Orders(catalogue)) {
        const TBERValue& h = order.Header;
        for (const TBERValue& line : order.Lines) {
            const int64_t number = Int(line, bt::T276, 8, -1);
            TAcqHit hit;
            hit.Id = order.Id * kLineFactor + number;
            AddLineUses(hit, order, line);
            hit.Number(5056, number);
            hit.Word(5211, Text(line, bt::T276, 17));
            hit.Number(5062, Int(h, bt::T273, 9, -1));
            hit.Word(5201, Text(h, bt::T273, 26));
            hit.Number(5202, Int(h, bt::T273, 10, -1));
            hit.Number(5204, Int(line, bt::T276, 3, -1));
            // Each state is held as a number of its own under the same use, so a search for any
            // one of them finds the line.
            for (const int state : order.States) hit.Number(5205, state);
            // The line's own status wins, and the order's stands in when the line has none. Use
            // 5207 below falls back to the header in the same way.
            const int64_t status = Int(line, bt::T276, 9, Int(h, bt::T273, 8, -1));
            hit.Number(5206, status);
            hit.Number(5207, Int(line, bt::T276, 28, Int(h, bt::T273, 2, -1)));
            hit.Number(5208, Int(line, bt::T276, 40, -1));
            hit.Number(5209, Int(line, bt::T276, 38, -1));
            hit.Number(5210, Int(h, bt::T273, 28, -1));
            const TBERValue& price = Get(line, bt::T276, 6);
            // A price of zero is indexed; an absent one, -1, is not.
            if (MoneyHundredths(price) >= 0) hit.Amounts[5212].push_back(MoneyHundredths(price));
            // The default is 0 and not -1, so a line without a quantity is found by 0 and also
            // presented with 0.
            const int64_t quantity = Int(line, bt::T276, 27, 0);
            hit.Number(5213, quantity);
            hit.Number(5214, DayNumber(Get(h, bt::T273, 21)));
            hit.Number(5215, DayNumber(Get(line, bt::T276, 7)));
            hit.Number(5216, DayNumber(Get(h, bt::T273, 6)));
            hit.Number(5217, DayNumber(Get(line, bt::T276, 15)));
            hit.Number(5060, DayNumber(Get(h, bt::T273, 13)));
            hit.Put(1, hit.Id);
            hit.Put(2, number);
            hit.Put(3, status);
            hit.Put(4, quantity);
            hit.Put(5, Text(line, bt::T276, 12));
            hit.Put(7, Int(line, bt::T276, 10, 0));
            hit.Put(9, Int(h, bt::T273, 0, 0));
            hit.Put(10, Text(h, bt::T273, 26));
            hit.Put(33, Text(h, bt::T273, 11));
            hit.Put(35, Int(h, bt::T273, 9, 0));
            hit.PutDay(6, DayNumber(Get(h, bt::T273, 6)));
            hit.Elements.emplace_back(36, ElementValue(true));
            hit.Put(37, Text(line, bt::T276, 12));
            // Without a price AmountTag stays 0 and the record has no amount element, which
            // differs from an amount of zero.
            if (price.IsPresent()) {
                hit.AmountTag = 8;
                hit.Amount = MoneyHundredths(price);
                hit.Currency = MoneyCurrency(price);
            }
            hits.push_back(std::move(hit));
        }
    }
    // Added to the same table, so the bulk lines follow the same search and present path as real
    // lines.
    AddBulkLineHits(catalogue, hits);
    return hits;
}

// The result and the owner point into the given orders, so that vector has to outlive them and
// stay unchanged. The owner is set only when a line is found; callers test the returned pointer
// before using either.
const TBERValue* LineOf(const std::vector<TOrderCopy>& orders, int64_t orderId, int64_t number, const TOrderCopy** owner)
{
    for (const TOrderCopy& order : orders) {
        if (order.Id != orderId) continue;
        for (const TBERValue& line : order.Lines)
            if (Int(line, bt::T276, 8, -1) == number) {
                *owner = &order;
                return &line;
            }
    }
    return nullptr;
}

std::vector<TAcqHit> ReceiptHits(TCatalogue& catalogue)
{
    (void)SearchReceipts(catalogue, TTermQuery{kUseReceiptOrderId, 3, false, false, false, false, false, "0"});
    // Built before the receipt rows are read and kept until the function ends, since LineOf
    // returns pointers into it.
    const std::vector<TOrderCopy> orders = Orders(catalogue);
    struct TRow {
        int64_t Id, Order, Line, Quantity, Status, Condition;
    };
    std::vector<TRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement all(db, "SELECT id, order_id, line, quantity, status, condition FROM receipt_copies ORDER BY id");
        while (all.Step()) rows.push_back({all.Int(0), all.Int(1), all.Int(2), all.Int(3), all.Int(4), all.Int(5)});
    });
    std::vector<TAcqHit> hits;
    for (const TRow& row : rows) {
        TAcqHit hit;
        hit.Id = row.Id;
        const TOrderCopy* order = nullptr;
        // A receipt whose order or line is not found still becomes a hit. It then has its own line
        // number, condition, status and quantity, but no title, vendor or order number to be found
        // by or to show.
        const TBERValue* line = LineOf(orders, row.Order, row.Line, &order);
        if (line) AddLineUses(hit, *order, *line);
        hit.Number(5056, row.Line);
        hit.Number(5219, row.Condition);
        hit.Number(5220, row.Status);
        hit.Number(5221, row.Quantity);
        hit.Put(1, row.Id);
        hit.Put(2, row.Line);
        if (line) {
            hit.Put(5, Text(*line, bt::T276, 12));
            hit.Put(7, Int(*line, bt::T276, 10, 0));
            hit.Put(9, Int(order->Header, bt::T273, 0, 0));
            hit.Put(33, Text(order->Header, bt::T273, 11));
            hit.Put(37, Text(*line, bt::T276, 12));
        }
        hit.Put(11, row.Quantity);
        hit.Put(12, row.Status);
        hit.Put(13, row.Condition);
        hits.push_back(std::move(hit));
    }
    return hits;
}

// These describe the encoded header and line columns of the invoice tables: DecodeValue needs them
// to read the stored text back as sequences of the right tables.
const TTagEntry kSearchInvoiceHeader{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T292, nullptr, 0, 0};
const TTagEntry kSearchInvoiceLine{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T291, nullptr, 0, 0};

// An invoice line's hit id: the line's row in invoice_lines.
std::vector<TAcqHit> InvoiceHits(TCatalogue& catalogue)
{
    (void)SearchInvoices(catalogue, TTermQuery{5057, 3, false, false, false, false, false, "0"});
    const std::vector<TOrderCopy> orders = Orders(catalogue);
    struct TRow {
        int64_t Row, Invoice, Vendor, Status, Order, Line, Quantity;
        std::string Number, Header, Body;
    };
    std::vector<TRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        // The inner join leaves out a line whose invoice row is missing. Ordering by rowid puts
        // the hits in id order.
        TStatement all(db,
                       "SELECT l.rowid, i.id, i.vendor, i.status, l.order_id, l.line_number, l.quantity, i.number, "
                       "i.header, l.line FROM invoice_lines l JOIN invoices i ON i.id = l.invoice_id ORDER BY l.rowid");
        while (all.Step())
            rows.push_back({all.Int(0), all.Int(1), all.Int(2), all.Int(3), all.Int(4), all.Int(5), all.Int(6),
                            all.Text(7), all.Text(8), all.Text(9)});
    });
    std::vector<TAcqHit> hits;
    for (const TRow& row : rows) {
        const TBERValue header = DecodeValue(row.Header, kSearchInvoiceHeader);
        const TBERValue body = DecodeValue(row.Body, kSearchInvoiceLine);
        TAcqHit hit;
        hit.Id = row.Row;
        const TOrderCopy* order = nullptr;
        const TBERValue* line = LineOf(orders, row.Order, row.Line, &order);
        if (line) AddLineUses(hit, *order, *line);
        // AddLineUses has just put the order's vendor under this use. An invoice belongs to its
        // own vendor, so that value is removed first: for an order placed with vendor 3 and
        // invoiced by vendor 7, only 7 finds the hit.
        hit.Numbers.erase(5057);
        hit.Number(5057, row.Vendor);
        hit.Word(5002, row.Number);
        hit.Number(5056, row.Line);
        hit.Number(5224, row.Status);
        hit.Number(5227, row.Quantity);
        const TBERValue& price = Get(body, bt::T291, 8);
        // The price comes from the invoice line and not from the order line, so the two databases
        // can give different amounts for one order line.
        if (MoneyHundredths(price) >= 0) hit.Amounts[5226].push_back(MoneyHundredths(price));
        const std::string currency = MoneyCurrency(price);
        hit.Word(5225, currency);
        // The same day serves twice: as a number for searching and, through PutDay, as a date
        // element.
        const int64_t day = DayNumber(Get(header, bt::T292, 3));
        hit.Number(5228, day);
        hit.Put(14, row.Number);
        hit.Put(2, row.Line);
        if (line) {
            hit.Put(5, Text(*line, bt::T276, 12));
            hit.Put(7, Int(*line, bt::T276, 10, 0));
            hit.Put(33, Text(order->Header, bt::T273, 11));
            hit.Put(37, Text(*line, bt::T276, 12));
        }
        hit.Put(9, row.Vendor);
        hit.PutDay(15, day);
        hit.Put(16, row.Status);
        hit.Put(18, row.Quantity);
        hit.Put(19, currency);
        if (price.IsPresent()) {
            hit.AmountTag = 17;
            hit.Amount = MoneyHundredths(price);
            hit.Currency = currency;
        }
        hits.push_back(std::move(hit));
    }
    return hits;
}

// A paid invoice of a voucher: the payment row's rowid.
std::vector<TAcqHit> PaymentHits(TCatalogue& catalogue)
{
    (void)SearchVouchers(catalogue, TTermQuery{5057, 3, false, false, false, false, false, "0"});
    std::vector<TAcqHit> hits;
    catalogue.WithDatabase([&](sqlite3* db) {
        // Payment rows for the same voucher and invoice are merged into one hit. Rows 4 and 6 for
        // one invoice give the single id 4, and taking the lowest rowid keeps that id when further
        // rows are added. ORDER BY 1 sorts by it.
        TStatement all(db,
                       "SELECT MIN(p.rowid), v.voucher, v.vendor, v.made, p.invoice, v.status FROM voucher_payments p "
                       "JOIN vouchers v ON v.id = p.voucher_id GROUP BY p.voucher_id, p.invoice ORDER BY 1");
        while (all.Step()) {
            TAcqHit hit;
            hit.Id = all.Int(0);
            // Payments are indexed by invoice number and vendor alone. By SearchKind's rule any
            // other accepted use returns all payments.
            hit.Word(5002, all.Text(4));
            hit.Number(5057, all.Int(2));
            hit.Put(20, all.Text(1));
            hit.PutDay(21, all.Int(3));
            hit.Put(9, all.Int(2));
            hit.Put(14, all.Text(4));
            hits.push_back(std::move(hit));
        }
    });
    return hits;
}

std::vector<TAcqHit> AccountHits(TCatalogue& catalogue)
{
    std::vector<TAcqHit> hits;
    // Goes through AccountRows instead of its own SQL, so no separate call is needed to have the
    // account tables made.
    for (const TAccountRow& row : AccountRows(catalogue)) {
        TAcqHit hit;
        hit.Id = row.Id;
        hit.Word(5231, row.Name);
        hit.Word(5232, row.Number);
        hit.Number(5076, row.FiscalYear);
        hit.Word(5218, row.FundCode);
        hit.Put(22, row.FiscalYear);
        hit.Put(23, row.Number);
        hit.Put(24, row.Name);
        hit.Put(25, row.Location);
        hit.Put(31, row.Id);
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::vector<TAcqHit> RequestHits(TCatalogue& catalogue)
{
    std::vector<TAcqHit> hits;
    // Use 1016 with an empty term asks for all requests. These hits get no words or numbers,
    // because SearchRequests never reads them; they exist to be presented.
    for (const int64_t id : SearchPurchaseRequests(catalogue, TTermQuery{1016, 3, false, false, false, false, false, ""})) {
        const TBERValue presented = PresentPurchaseRequest(catalogue, id, kGRS1Oid, "F", nullptr, "");
        // A request that does not come back as a record is left out, so presenting its id answers
        // that the record is gone.
        if (presented.GetChoice() != 1) continue;
        const TPurchaseRequestRecord request(kGRS1Oid, presented.GetAlternative()[0].GetAlternative());
        TAcqHit hit;
        hit.Id = id;
        hit.Put(26, request.GetGroupId());
        hit.Put(5, request.GetTitle());
        hit.Put(27, request.GetQuantity());
        // An unset date is zero and would otherwise be sent as a real day.
        if (request.GetDateCreated() > 0)
            hit.Elements.emplace_back(28, ElementValue::FromDateTime(request.GetDateCreated()));
        hit.Put(29, request.GetStatusId());
        hit.Put(30, request.GetStaffCreator());
        hit.Put(9, request.GetVendorId());
        hit.Put(32, id);
        hit.Put(37, request.GetTitleSortKey());
        hits.push_back(std::move(hit));
    }
    return hits;
}

// The request database's own index answers its uses; any other use matches every request.
TRecordIds SearchRequests(TCatalogue& catalogue, const TTermQuery& query)
{
    static const std::set<int> kRequestUses = {4,    1003, 7,    8,    1018, 5071, 12126, 2004, 5072,
                                               5057, 5222, 5085, 5086, 31,   59,   5065,  5067, 5070};
    // Stays outside the try below, so a use that none of the databases reads is still refused and
    // not turned into a list of all requests.
    CheckAcqSearchUse(query.Use);
    // Use 5224, an invoice status, is accepted by the check above but means nothing for a request,
    // so it returns all of them, as SearchKind does for the other kinds.
    if (!kRequestUses.count(query.Use))
        return SearchPurchaseRequests(catalogue, TTermQuery{1016, 3, false, false, false, false, false, ""});
    // A refusal from the request desk for a listed use is answered with all requests instead of
    // reaching the client as an error.
    try {
        return SearchPurchaseRequests(catalogue, query);
    } catch (const ESearchError&) {
        return SearchPurchaseRequests(catalogue, TTermQuery{1016, 3, false, false, false, false, false, ""});
    }
}

// What the database holds now: a change on the catalogue's connection or
// another one gives a new key.
std::pair<int64_t, int64_t> DataKey(TCatalogue& catalogue)
{
    std::pair<int64_t, int64_t> key{0, 0};
    catalogue.WithDatabase([&](sqlite3* db) {
        // Both counters are needed. total_changes counts rows changed through this connection,
        // while data_version moves when another connection commits and ignores this connection's
        // own writes.
        key.first = sqlite3_total_changes64(db);
        TStatement version(db, "PRAGMA data_version");
        if (version.Step()) key.second = version.Int(0);
    });
    return key;
}

// A search's terms and its presents read the same rows: the hits are built
// once for each state of the tables, and shared, as a present asks for one
// hit at a time.
THitTablePtr CachedHits(TCatalogue& catalogue, int schema,
                        const std::function<std::vector<TAcqHit>(TCatalogue&)>& build)
{
    struct TCached {
        // The cache has one entry for each schema, shared by the whole process. The address keeps
        // one catalogue from being given another's hits; two catalogues used in turn replace each
        // other's entry.
        const TCatalogue* Catalogue = nullptr;
        std::pair<int64_t, int64_t> Key;
        // Shared ownership lets a caller finish with an old table after a rebuild has replaced it
        // here.
        THitTablePtr Table;
    };
    static std::mutex mutex;
    static std::map<int, TCached> cache;
    const std::pair<int64_t, int64_t> before = DataKey(catalogue);
    {
        // The lock covers the lookup and is let go before the build, which reads whole tables. Two
        // threads may therefore build the same table at once; each returns its own, and the one
        // stored last stays in the cache.
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = cache.find(schema);
        if (found != cache.end() && found->second.Catalogue == &catalogue && found->second.Key == before)
            return found->second.Table;
    }
    auto table = std::make_shared<THitTable>();
    table->Hits = build(catalogue);
    // emplace keeps the first place for an id, so if two hits shared one, the earlier would be
    // presented.
    for (size_t i = 0; i < table->Hits.size(); ++i) table->ById.emplace(table->Hits[i].Id, i);
    std::lock_guard<std::mutex> lock(mutex);
    // The key is read again because building can itself write, as when the account tables are made
    // and given their demo rows. With the key from before the build, the next call would not match
    // and would build once more.
    cache[schema] = TCached{&catalogue, DataKey(catalogue), table};
    return table;
}

// These numbers pick the schema identifier sent in a record and are also the cache keys, so two
// kinds must never share one.
constexpr int kPOSchema = 48;
constexpr int kReceiptSchema = 49;
constexpr int kInvoiceSchema = 50;
constexpr int kPaymentSchema = 51;
constexpr int kAccountSchema = 52;
constexpr int kRequestSchema = 53;

}  // namespace

void AddDemoAcqSearchOrders(TCatalogue& catalogue)
{
    // An Id of -1 means there is no such order yet. Once the order exists, a repeated call leaves
    // here and adds no second receipt.
    if (OrderSummary(catalogue, 5500).Id != -1) return;
    TDemoDeskOrder order;
    order.Number = "ED / 5500";
    order.Id = 5500;
    order.Source = 5002;
    order.Copies = 3;
    order.Title = "War and Peace";
    order.Free = true;
    // A negative result means the order was not added, and a receipt row would then refer to
    // nothing.
    if (AddDemoDeskOrder(catalogue, order) < 0) return;
    (void)SearchReceipts(catalogue, TTermQuery{kUseReceiptOrderId, 3, false, false, false, false, false, "0"});
    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // The order is for three copies, and this row records a quantity of 2 against an order
        // quantity of 3, so the demo receipt differs from its order in quantity.
        TStatement(db, "INSERT INTO receipt_copies(order_id, line, quantity, status, new_book_list, condition, "
                       "order_quantity, direct) VALUES(5500, 1, 2, 1, 0, 1, 3, 0)")
            .Run();
        transaction.Commit();
    });
}

// Each call adds a row and replaces none, so two calls with 100 lines for one vendor give 200
// hits. The insert moves the change counter in DataKey, which makes the next order search or
// present rebuild its table.
void AddAcqSearchBulkOrderLines(TCatalogue& catalogue, int64_t vendorId, int64_t lines, const std::string& currency)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBulkLines(db);
        TTransaction transaction(db);
        TStatement(db, "INSERT INTO acq_search_bulk_lines(vendor, lines, currency) VALUES(?, ?, ?)")
            .Bind(1, vendorId)
            .Bind(2, lines)
            .Bind(3, currency)
            .Run();
        transaction.Commit();
    });
}

bool IsAcqSearchDatabase(const std::string& name)
{
    // Names are compared exactly, including upper and lower case.
    for (const char* database : {kAcqSearchPODatabase, kAcqSearchReceiptDatabase, kAcqSearchInvoiceDatabase,
                                 kAcqSearchPaymentDatabase, kAcqSearchAccountDatabase, kAcqSearchRequestDatabase})
        if (name == database) return true;
    return false;
}

// The shared pointer returned by CachedHits lives until the end of the full expression, so the
// hits stay valid while SearchKind walks them. The searches below rely on the same.
TRecordIds SearchAcqPOHits(TCatalogue& catalogue, const TTermQuery& query) { return SearchKind(CachedHits(catalogue, kPOSchema, POHits)->Hits, query); }
TRecordIds SearchAcqReceiptHits(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchKind(CachedHits(catalogue, kReceiptSchema, ReceiptHits)->Hits, query);
}
TRecordIds SearchAcqInvoiceHits(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchKind(CachedHits(catalogue, kInvoiceSchema, InvoiceHits)->Hits, query);
}
TRecordIds SearchAcqPaymentHits(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchKind(CachedHits(catalogue, kPaymentSchema, PaymentHits)->Hits, query);
}
TRecordIds SearchAcqAccountHits(TCatalogue& catalogue, const TTermQuery& query)
{
    return SearchKind(CachedHits(catalogue, kAccountSchema, AccountHits)->Hits, query);
}
// Does not use SearchKind: the request hits index nothing, so it would return all of them for any
// accepted use.
TRecordIds SearchAcqRequestHits(TCatalogue& catalogue, const TTermQuery& query) { return SearchRequests(catalogue, query); }

// The two unnamed parameters are ignored, here and in the presents below: the record is GRS-1
// whatever syntax or element set was asked for. The id has to come from a search of the same
// database, as each kind numbers its hits in its own way.
TBERValue PresentAcqPOHit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return PresentHit(*CachedHits(catalogue, kPOSchema, POHits), kPOSchema, id);
}
TBERValue PresentAcqReceiptHit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return PresentHit(*CachedHits(catalogue, kReceiptSchema, ReceiptHits), kReceiptSchema, id);
}
TBERValue PresentAcqInvoiceHit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return PresentHit(*CachedHits(catalogue, kInvoiceSchema, InvoiceHits), kInvoiceSchema, id);
}
TBERValue PresentAcqPaymentHit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return PresentHit(*CachedHits(catalogue, kPaymentSchema, PaymentHits), kPaymentSchema, id);
}
TBERValue PresentAcqAccountHit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    return PresentHit(*CachedHits(catalogue, kAccountSchema, AccountHits), kAccountSchema, id);
}
TBERValue PresentAcqRequestHit(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    // Requests are searched without the cache, so the first present after a change builds the hits
    // of all requests, and later ones are served from that table.
    return PresentHit(*CachedHits(catalogue, kRequestSchema, RequestHits), kRequestSchema, id);
}

}  // namespace halvex::server
