/*
 * Answers searches of the binding databases and hands out new binding list ids. BindingRecords
 * folds the database name to upper case, makes sure the tables exist, turns the query tree into a
 * set of row ids through Evaluate and a leaf function for that database, and builds one GRS-1
 * record for each id. A proposed invoice takes another path: its query terms are parameters, and
 * the record is computed from a list's bound copies without being stored. Amounts are whole
 * hundredths of the currency until Money encodes them. The tables start out with demo rows, which
 * EnsureBindingTables inserts once.
 */
#include "server/customer/binding.h"
#include "server/customer/binding_internal.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/xar_pdu.h"
#include "client/protocol/records/int_unit_ber.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/circulation/circ_search_support.h"
#include "server/database_names.h"
#include "server/extended_services.h"
#include "server/opac_records.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace binding_detail {

// Accepts a term only if all of it is one decimal number that fits 64 bits. "0042" gives 42 and
// "-1" gives -1, while "12a", " 12", "+12" and an empty term give nothing.
std::optional<int64_t> BindingNumber(const std::string& term)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(term.data(), term.data() + term.size(), value);
    // Parsing stops at the first character that is no digit, so the end must be compared as well:
    // "12a" reads 12 without an error but leaves the "a".
    if (term.empty() || error != std::errc() || end != term.data() + term.size()) return std::nullopt;
    return value;
}

// Runs a query whose first column is an id and collects the ids in a set, so a row found twice
// counts once. The bind callback runs before the first step; a query without parameters passes an
// empty one.
TIds SelectIds(sqlite3* db, const std::string& sql, const std::function<void(TStatement&)>& bind)
{
    TIds ids;
    TStatement find(db, sql.c_str());
    bind(find);
    while (find.Step()) ids.insert(find.Int(0));
    return ids;
}

// Rows whose column (a name of this file, never of the query) equals the
// term; a number column with a term that is no number finds nothing.
TIds ByColumn(sqlite3* db, const char* table, const char* column, const std::string& term, bool number,
              const char* relation = "=")
{
    // Table, column and relation become part of the SQL text, so they must stay constants from the
    // leaf functions. The term itself is bound as a parameter.
    const std::string sql = std::string("SELECT id FROM ") + table + " WHERE " + column + " " + relation + " ?";
    // Text must match exactly: SQLite's default comparison respects case and trims nothing.
    if (!number) return SelectIds(db, sql, [&](TStatement& s) { s.Bind(1, term); });
    const std::optional<int64_t> value = BindingNumber(term);
    if (!value) return {};
    return SelectIds(db, sql, [&](TStatement& s) { s.Bind(1, *value); });
}

// The location condition of a scope: 1 the customer's copies, 0 the
// participants', 2 all.
const char* ScopeCondition(int64_t scope)
{
    // The conditions are fixed strings, which callers append to a WHERE clause. A scope other than
    // 0 and 1, say 7, also ends at "1", which is true for each row.
    if (scope == 1) return "location = 10000";
    if (scope == 0) return "location <> 10000";
    return "1";
}

// Walks a Z39.50 type-1 query tree from the bottom up. An operand is read into a term and given to
// leaf for its ids; an operator joins the sets of its two sides. The caller's leaf decides which
// table and which Use attributes count, so one walk serves several databases.
TIds Evaluate(const TBERValue& node, int depth, const TBindingTermReader& read,
              const std::function<TIds(const TTermQuery&)>& leaf)
{
    // The tree comes from the client, so its depth is capped to bound the recursion. The root is
    // depth 0; an absent node is refused in the same way as one that lies too deep.
    if (depth > kMaxBindingDepth || !node.IsPresent()) throw ESearchError(108, "");
    // Choice 0 is an operand, and 102 within it is a term with its attributes. Other operands,
    // such as a reference to a result set, fall through to the error below.
    if (node.GetChoice() == 0 && node.GetAlternative().GetChoice() == 102)
        return leaf(read(node.GetAlternative().GetAlternative()));
    if (node.GetChoice() != 1) throw ESearchError(108, "");
    const TBERValue& operation = node.GetAlternative();
    // Both sides are evaluated even if the left one is empty, so an unsupported term on the right
    // is still reported.
    const TIds left = Evaluate(SlotOf(operation, 0), depth + 1, read, leaf);
    const TIds right = Evaluate(SlotOf(operation, 1), depth + 1, read, leaf);
    TIds joined;
    // With {1, 2, 8} on the left and {2, 3} on the right, AND gives {2}, OR gives {1, 2, 3, 8} and
    // AND-NOT gives {1, 8}. These algorithms need both inputs in ascending order, which the sets
    // supply.
    switch (SlotOf(operation, 2).GetChoice()) {
    case 0:
        std::set_intersection(left.begin(), left.end(), right.begin(), right.end(),
                              std::inserter(joined, joined.end()));
        break;
    case 1:
        std::set_union(left.begin(), left.end(), right.begin(), right.end(), std::inserter(joined, joined.end()));
        break;
    case 2:
        // The one operator here whose sides cannot be swapped: it keeps ids of the left that are
        // missing on the right.
        std::set_difference(left.begin(), left.end(), right.begin(), right.end(), std::inserter(joined, joined.end()));
        break;
    default:
        throw ESearchError(129, "");
    }
    return joined;
}

// Flattens a query into its terms, left before right, for a database whose terms are parameters
// and not conditions. It follows the same tree and depth rules as Evaluate but runs no query.
void CollectBindingTerms(const TBERValue& node, int depth, const TBindingTermReader& read,
                         std::vector<TTermQuery>& terms)
{
    if (depth > kMaxBindingDepth || !node.IsPresent()) throw ESearchError(108, "");
    if (node.GetChoice() == 0 && node.GetAlternative().GetChoice() == 102) {
        terms.push_back(read(node.GetAlternative().GetAlternative()));
        return;
    }
    // A flat list cannot tell OR or AND-NOT from AND, so anything but AND is refused before its
    // terms are collected.
    if (node.GetChoice() != 1 || SlotOf(node.GetAlternative(), 2).GetChoice() != 0)
        throw ESearchError(108, "the invoice terms are ANDed");
    CollectBindingTerms(SlotOf(node.GetAlternative(), 0), depth + 1, read, terms);
    CollectBindingTerms(SlotOf(node.GetAlternative(), 1), depth + 1, read, terms);
}

TBERValue Value(int tag, TBERValue content) { return GrsElement(tag, 1, std::move(content)); }
TBERValue Number(int tag, int64_t value) { return Value(tag, GrsNumber(value)); }
TBERValue Text(int tag, const std::string& value) { return Value(tag, GrsText(value)); }
// An amount of 1250 with "EUR" stands for 12.50 euros. Amounts stay integers up to this point,
// which avoids rounding in the sums.
TBERValue Money(int tag, int64_t hundredths, const std::string& currency)
{
    return Value(tag, TBERValue::Choice(1, ProtocolMoney(hundredths, currency)));
}
// The extra last argument sets this element apart from Value(1, ...), which the same records use
// for data of their own.
TBERValue Schema(int number) { return GrsElement(1, 1, GrsText(SchemaOid(number)), 1); }

// Reads a column such as "3,3" or "9201,9202". Order and duplicates are kept, since an attribute
// listed twice is charged twice; pieces that are no number are skipped, and an empty text gives an
// empty list.
std::vector<int64_t> IdList(const std::string& text)
{
    std::vector<int64_t> ids;
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        // Without a further comma the piece runs to the end of the text. A trailing comma adds
        // nothing: in "3," the next start equals the length and the loop ends.
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (const auto value = BindingNumber(piece)) ids.push_back(*value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

// --- demo rows ---------------------------------------------------------------

struct TDemoList {
    int64_t Id;
    const char* ListId;
    // Type 1 is a serial list. Scope is read as in ScopeCondition. Of the statuses, 3 is partly
    // bound, 4 bound and 5 invoiced; ProposedInvoice accepts 3 and 4.
    int64_t Type, Binder, Scope, Status;
    const char* Currency;
    const char* FiscalYear;
    // Year, month and day as eight digits, so that comparing the text also compares the dates.
    // ListLeaf relies on this for its ranges.
    const char* Created;
};

// Binders 4 (Old Town Binders, with rates) and 120 (Riverside Bindery).
constexpr TDemoList kDemoLists[] = {
    {1, "BL-2026-0001", 0, 4, 1, 0, "EUR", "2026", "20260105"},
    {2, "BL-2026-0002", 1, 4, 2, 1, "EUR", "2026", "20260112"},
    {3, "BL-2026-0003", 0, 4, 0, 2, "EUR", "2026", "20260203"},
    {4, "BL-2026-0004", 1, 120, 2, 3, "USD", "2026", "20260210"},
    {5, "BL-2026-0005", 0, 4, 2, 4, "EUR", "2026", "20260301"},
    {6, "BL-2026-0006", 1, 120, 1, 5, "USD", "2026", "20260315"},
    {7, "BL-2025-0007", 0, 120, 0, 0, "USD", "2025", "20251120"},
    // Back from the binder to be received: customer and participant copies.
    {8, "BL-2024-0008", 0, 120, 2, 2, "USD", "2024", "20241115"},
};

struct TDemoListTitle {
    // List is the number of a TDemoList row, not its "BL-" id. The ids follow the list: title 502
    // is the second of list 5.
    int64_t Id, List, BibId;
    const char* Title;
    int64_t Status, QelCopies, QelType;
    // Attribute numbers separated by commas, read by IdList. "3,3" means attribute 3 twice.
    const char* QelAttributes;
    int64_t ParticipantCopies, ParticipantType;
    const char* ParticipantAttributes;
    int64_t Size, Colour;
    const char* OrderId;
    int64_t LineNumber;
    const char* Lccn;
    const char* StandardNumber;
    const char* MarcFormat;
    const char* Country;
    // The key under which EligibleLeaf finds the copies that may be bound for this title. In the
    // demo only 7101 and 7201 have such rows.
    int64_t EligibleKey;
};

// List 7 has no titles here, so its record carries the list's own elements alone.
constexpr TDemoListTitle kDemoListTitles[] = {
    {101, 1, 41, "The Voyage of the Beagle", 0, 2, 1, "3", 0, 2, "", 1, 1, "5590", 1, "2001001001", "0140432686",
     "am", "enk", 7101},
    {201, 2, 42, "Nature", 1, 1, 1, "1", 1, 2, "", 2, 2, "5591", 1, "sn0000001", "0028-0836", "as", "xxk", 7201},
    {301, 3, 43, "Flora of the North", 2, 0, 1, "", 1, 2, "", 1, 3, "5592", 1, "2003003003", "9510000003", "am",
     "fi", 7301},
    {401, 4, 44, "Science", 3, 0, 1, "", 1, 2, "", 1, 1, "5593", 1, "sn0000002", "0036-8075", "as", "dcu", 7401},
    {501, 5, 45, "Atlas of the Oceans", 4, 1, 1, "3", 1, 2, "", 1, 2, "5594", 1, "2005005005", "9780000005", "am",
     "xxu", 7501},
    {502, 5, 46, "A History of Binding", 4, 2, 1, "3,3", 0, 2, "", 2, 2, "5594", 2, "2005005006", "9780000006",
     "am", "enk", 7502},
    {601, 6, 47, "The Lancet", 5, 1, 1, "", 0, 2, "", 1, 1, "5595", 1, "sn0000003", "0140-6736", "as", "enk", 7601},
    {801, 8, 48, "Collected Maps", 2, 2, 1, "", 1, 2, "", 1, 1, "5620", 1, "2024008001", "9780000008", "am", "xxu",
     7801},
    {802, 8, 49, "An Unbound Pamphlet", 2, 0, 1, "", 0, 2, "", 1, 1, "5621", 1, "2024008002", "9780000009", "am",
     "xxu", 7802},
};

struct TDemoBoundCopy {
    // Title is the id of a TDemoListTitle row. Location decides whose binding type and attributes
    // apply: the customer's at its own location, the participants' elsewhere.
    int64_t Id, Title, Location;
    const char* Volume;
    const char* Issues;
    int64_t Status;
    const char* Barcode;
    // Four sheets at 40 add 1.60 to the copy's invoice line.
    int64_t NoteSheets, NoteCost;  // sheets, hundredths each
};

// Copies with status 4 are the ones an invoice proposal bills. List 4 has one of two bound (4001),
// and copy 5005 is left out of list 5's proposal because it stands at 3.
constexpr TDemoBoundCopy kDemoBoundCopies[] = {
    {1001, 101, 10000, "v.1", "", 0, "39200000001001", 0, 0},
    {1002, 101, 10000, "v.2", "", 0, "39200000001002", 0, 0},
    {2001, 201, 10000, "", "v.12 no.1-3", 1, "39200000002001", 4, 40},
    {2002, 201, 30000, "", "v.12 no.1-3", 1, "39200000002002", 2, 40},
    {3001, 301, 30000, "v.1", "", 2, "39200000003001", 0, 0},
    {4001, 401, 31000, "", "v.140 no.1-4", 4, "39200000004001", 0, 0},
    {4002, 401, 31000, "", "v.140 no.5-8", 3, "39200000004002", 0, 0},
    {5001, 501, 10000, "", "", 4, "39200000005001", 0, 0},
    {5002, 501, 30000, "", "", 4, "39200000005002", 0, 0},
    {5003, 502, 10000, "v.1", "", 4, "39200000005003", 3, 20},
    {5004, 502, 10000, "v.2", "", 4, "39200000005004", 0, 0},
    {5005, 502, 10000, "v.3", "", 3, "39200000005005", 0, 0},
    {6001, 601, 10000, "", "v.403 no.1-6", 5, "39200000006001", 0, 0},
    {8001, 801, 10000, "v.1", "", 2, "39200000008001", 0, 0},
    {8002, 801, 10000, "v.2", "", 2, "39200000008002", 0, 0},
    {8003, 801, 30000, "v.1", "", 2, "39200000008003", 0, 0},
};

struct TDemoCandidate {
    int64_t Id, BibId;
    const char* Title;
    const char* OrderId;
    int64_t LineNumber;
    const char* Volume;
    const char* Issue;
    const char* CallNumber;
    // An OrderPart of -1 means none, and CandidateRecord then leaves the element out. Capacity is
    // the number of issues to a volume, 0 for the monographs.
    int64_t Capacity, OrderPart;
    const char* Lccn;
    int64_t Material;
    const char* Country;
    const char* Publisher;
    int64_t ListType, Vendor;
};

constexpr TDemoCandidate kDemoCandidates[] = {
    {1, 31, "Kalevala", "5596", 1, "v.1-2", "", "PH324 .K3", 0, -1, "2001012345", 1, "fi", "Otava", 0, 1},
    {2, 32, "Nature", "5597", 1, "", "v.13 no.1-6", "Q1 .N2", 3, 2, "sn0000001", 2, "xxk", "Macmillan", 1, 2},
    {3, 33, "Science", "5598", 2, "", "v.141 no.1-4", "Q1 .S35", 4, 1, "sn0000002", 2, "dcu", "AAAS", 1, 1},
    // The first list's Beagle under its listed line and under another line;
    // three copies at the customer's own library; a serial whose five issues
    // of one holdings bind two to a volume.
    {4, 41, "The Voyage of the Beagle", "5590", 1, "v.1", "", "QH365 .V2", 0, -1, "2001001001", 1, "enk", "Murray", 0,
     264},
    {5, 41, "The Voyage of the Beagle", "5590", 2, "v.3", "", "QH365 .V2", 0, -1, "2001001001", 1, "enk", "Murray", 0,
     264},
    {6, 51, "BIND5 Three Copies", "5760", 1, "", "", "Z269 .B5", 0, -1, "2026005760", 1, "xxu", "Halvex Press", 0,
     264},
    {7, 52, "BIND5 Quarterly", "5761", 1, "", "v.1 no.1-5", "Z671 .B5", 2, 1, "sn2026005", 2, "xxu", "Halvex Press",
     1, 264},
};

struct TDemoCandidateGroup {
    // Candidate is the id of a TDemoCandidate row. CopyKey is what a saved bound copy keeps in
    // binding_copy_keys, which leads an invoice back to the order line. A VolumeCopyKey of 0 means
    // there is none.
    int64_t Id, Candidate, Location, Pieces, CopyKey, VolumeCopyKey;
    // For a serial, both lists have as many entries as Pieces: group 21 has 3 pieces, three issues
    // and holdings 8801 three times. For a monograph both are empty.
    const char* IssueIds;
    const char* HoldingsIds;
};

constexpr TDemoCandidateGroup kDemoCandidateGroups[] = {
    {11, 1, 10000, 2, 7001, 0, "", ""},
    {12, 1, 30000, 1, 7002, 7102, "", ""},
    {21, 2, 10000, 3, 7003, 0, "9201,9202,9203", "8801,8801,8801"},
    {22, 2, 31000, 2, 7004, 0, "9201,9202", "8802,8802"},
    {31, 3, 30000, 1, 7005, 0, "9301", "8803"},
    {41, 4, 10000, 1, 7011, 0, "", ""},
    {51, 5, 10000, 1, 7012, 0, "", ""},
    {61, 6, 10000, 3, 7013, 0, "", ""},
    {71, 7, 30000, 5, 7014, 0, "9107,9108,9109,9110,9111", "8901,8901,8901,8901,8901"},
};

struct TDemoEligible {
    // Key is no id of its own: rows that belong to the same title share it, as the three rows with
    // 7201 do.
    int64_t Id, Key;
    bool Selected;
    // IssueId is 0 for a copy that is no serial issue, and EligibleRecord sends that 0 as it is.
    int64_t Location, IssueId;
    const char* IssueText;
    int64_t CopyNumber;
    const char* OrderLine;
    int64_t Capacity;
};

constexpr TDemoEligible kDemoEligible[] = {
    {1, 7201, true, 10000, 9101, "v.12 no.1", 1, "5591 - 1", 3},
    {2, 7201, false, 10000, 9102, "v.12 no.2", 1, "5591 - 1", 3},
    {3, 7201, true, 30000, 9101, "v.12 no.1", 1, "5591 - 1", 3},
    {4, 7101, true, 10000, 0, "", 1, "5590 - 1", 0},
};

// The binders' rates as their vendor records hold them (binder 120 has
// none): binding type, size, hundredths; attribute 3.
struct TBinderRate {
    int64_t Binder, Type, Size, Rate;
};
// Binder 4 takes 12.50 for type 1 in size 1, 16.00 for type 1 in size 2 and 9.00 for type 2 in
// size 1. Other combinations have no row.
constexpr TBinderRate kBinderRates[] = {{4, 1, 1, 1250}, {4, 1, 2, 1600}, {4, 2, 1, 900}};
constexpr int64_t kBinderAttributeRates[][3] = {{4, 3, 250}};

// Gives 0 when no rate matches, so a copy without a rate still gets an invoice line, with a charge
// of nothing: (4, 1, 2) gives 1600, (4, 2, 2) and any rate of binder 120 give 0.
int64_t BinderRate(int64_t binder, int64_t type, int64_t size)
{
    int64_t rate = 0;
    for (const TBinderRate& r : kBinderRates)
        if (r.Binder == binder && r.Type == type && r.Size == size) rate = r.Rate;
    return rate;
}

// Rows are binder, attribute, hundredths: attribute 3 costs 2.50 at binder 4. An unknown pair
// costs 0.
int64_t BinderAttributeRate(int64_t binder, int64_t attribute)
{
    for (const auto& r : kBinderAttributeRates)
        if (r[0] == binder && r[1] == attribute) return r[2];
    return 0;
}

// More than one full page, so reading this invoice page by page takes two ranges, such as LBI1-100
// and LBI101-150.
constexpr int kDemoInvoiceLines = 150;
constexpr int kDemoFullPageLines = 100;

// The funds binding invoices charge, by list: the bound lists' within
// allowances their proposals go beyond (Riverside's once a line is
// charged), the old list's closed.
struct TDemoInvoiceFund {
    // The list's text id and not its row number, so a fund can remain for a list that has no row,
    // as BL-2025-0010 does.
    const char* ListId;
    int64_t Account;
    const char* Name;
    const char* Number;
    int64_t Allowance;  // hundredths
    bool Enabled;
};
// The proposal for BL-2026-0005 comes to 66.60 before corrections, against an allowance of 50.00.
// Riverside has no rates, so the one for BL-2026-0004 starts at 0.00 against 2.00.
constexpr TDemoInvoiceFund kDemoInvoiceFunds[] = {
    {"BL-2026-0005", 9101, "Binding - Monographs", "BND-2026-01", 5000, true},
    {"BL-2026-0004", 9103, "Binding - Serials", "BND-2026-02", 200, true},
    {"BL-2025-0010", 9102, "Binding - Old Stock", "BND-2025-09", 100000, false},
};

// --- records -----------------------------------------------------------------

TBERValue ListRecord(sqlite3* db, int64_t id)
{
    TStatement list(db, "SELECT list_id, list_type, binder, scope, currency, status FROM binding_lists WHERE id = ?");
    list.Bind(1, id);
    // A list that is not found gives an absent value, which BindingRecords leaves out of its
    // answer.
    if (!list.Step()) return {};
    const std::string currency = list.Text(4);
    std::vector<TBERValue> elements{Schema(61),           Number(1, id),        Text(2, list.Text(0)),
                                    Number(3, list.Int(1)), Number(4, list.Int(2)), Number(5, list.Int(3)),
                                    Text(6, currency),    Number(7, list.Int(5))};
    TStatement dates(db, "SELECT sent, due FROM binding_list_dates WHERE list = ?");
    dates.Bind(1, id);
    // Only lists with saved dates have this row, and either date in it may be empty. GrsDate is
    // called only for a date that is there.
    if (dates.Step()) {
        if (!dates.Text(0).empty()) elements.push_back(Value(8, GrsDate(dates.Text(0))));
        if (!dates.Text(1).empty()) elements.push_back(Value(9, GrsDate(dates.Text(1))));
    }
    TStatement titles(db, "SELECT id, bib_id, title, status, qel_copies, qel_type, qel_attributes,"
                          " participant_copies, participant_type, participant_attributes, size, colour, order_id,"
                          " line_number, lccn, standard_number, marc_format, country, eligible_key"
                          " FROM binding_list_titles WHERE list = ? ORDER BY id");
    titles.Bind(1, id);
    while (titles.Step()) {
        // A title ordered on one line is shown as "5590 - 1", made from its own columns. If
        // several lines were saved for it, the stored text, such as "5590-1; 5590-2", takes its
        // place.
        std::string orderLines = titles.Text(12) + " - " + std::to_string(titles.Int(13));
        TStatement references(db, "SELECT order_lines FROM binding_title_order_lines WHERE title = ?");
        references.Bind(1, titles.Int(0));
        if (references.Step()) orderLines = references.Text(0);
        std::vector<TBERValue> t{Number(11, titles.Int(1)),
                                 Text(12, orderLines),
                                 Text(13, titles.Text(2)),
                                 Number(14, titles.Int(3)),
                                 Number(16, titles.Int(4)),
                                 Number(17, titles.Int(5))};
        // The element repeats once for each entry: "3,3" writes 18 twice, and an empty column
        // writes none.
        for (int64_t attribute : IdList(titles.Text(6))) t.push_back(Number(18, attribute));
        t.push_back(Number(19, titles.Int(7)));
        t.push_back(Number(20, titles.Int(8)));
        for (int64_t attribute : IdList(titles.Text(9))) t.push_back(Number(21, attribute));
        t.push_back(Number(22, titles.Int(10)));
        t.push_back(Number(23, titles.Int(11)));
        TStatement remarks(db, "SELECT remarks FROM binding_title_remarks WHERE title = ?");
        remarks.Bind(1, titles.Int(0));
        if (remarks.Step()) t.push_back(Text(15, remarks.Text(0)));
        TStatement copies(db, "SELECT id, location, volume, issues, status, barcode, note_sheets, note_cost"
                              " FROM binding_bound_copies WHERE title = ? ORDER BY id");
        copies.Bind(1, titles.Int(0));
        while (copies.Step()) {
            // A copy gets a subtree of its own, so the tags in it count apart from those of the
            // title around it.
            std::vector<TBERValue> c{Number(26, copies.Int(1)), Text(27, copies.Text(2)), Text(28, copies.Text(3)),
                                     Number(29, copies.Int(4))};
            TStatement issues(db, "SELECT issue_id FROM binding_copy_issues WHERE copy = ? ORDER BY position");
            issues.Bind(1, copies.Int(0));
            while (issues.Step()) c.push_back(Number(33, issues.Int(0)));
            // Saved notes come back as typed; the demo's rows have a count only.
            TStatement notes(db, "SELECT note FROM binding_copy_notes WHERE copy = ? ORDER BY position");
            notes.Bind(1, copies.Int(0));
            // Saved notes come first and are counted. Made-up texts then fill up to the copy's
            // sheet count: with 2 notes and 4 sheets, "Note sheet 3" and "Note sheet 4" follow.
            // With as many notes as sheets, or more, nothing is added.
            int64_t noted = 0;
            for (; notes.Step(); ++noted) c.push_back(Text(31, notes.Text(0)));
            for (int64_t sheet = noted + 1; sheet <= copies.Int(6); ++sheet)
                c.push_back(Text(31, "Note sheet " + std::to_string(sheet)));
            // The price per sheet means something only if there are sheets, so a count of 0 leaves
            // it out.
            if (copies.Int(6) > 0) c.push_back(Money(32, copies.Int(7), currency));
            TStatement charge(db, "SELECT correction FROM binding_copy_charges WHERE copy = ?");
            charge.Bind(1, copies.Int(0));
            // The correction and the copy key below live in tables of their own, filled by saves.
            // Without a row the element is missing, which a reader can tell from a 0.
            if (charge.Step()) c.push_back(Money(30, charge.Int(0), currency));
            TStatement key(db, "SELECT copy_key FROM binding_copy_keys WHERE copy = ?");
            key.Bind(1, copies.Int(0));
            if (key.Step()) c.push_back(Number(38, key.Int(0)));
            // The row id of the bound copy, unlike the copy key in 38, which belongs to the
            // ordered copy.
            c.push_back(Number(42, copies.Int(0)));
            c.push_back(Text(48, copies.Text(5)));
            t.push_back(Value(25, GrsSubtree(std::move(c))));
        }
        t.push_back(Number(41, titles.Int(18)));
        t.push_back(Text(43, titles.Text(17)));
        t.push_back(Text(44, titles.Text(14)));
        t.push_back(Text(46, titles.Text(15)));
        t.push_back(Text(47, titles.Text(16)));
        // The title is added only after its copies, since the move gives its elements away.
        elements.push_back(Value(10, GrsSubtree(std::move(t))));
    }
    return TBERValue::SequenceOf(std::move(elements));
}

TBERValue CandidateRecord(sqlite3* db, int64_t id)
{
    TStatement title(db, "SELECT bib_id, title, order_id, line_number, volume, issue, call_number, capacity,"
                         " order_part, lccn FROM binding_candidates WHERE id = ?");
    title.Bind(1, id);
    if (!title.Step()) return {};
    // Element 1 is the bibliographic id here, not the candidate's row id, whereas a list record
    // puts its own row id there. Candidates 4 and 5 therefore both send 41 and differ in their
    // order line, elements 3 and 4.
    std::vector<TBERValue> elements{Schema(62),           Number(1, title.Int(0)), Text(2, title.Text(1)),
                                    Text(3, title.Text(2)), Number(4, title.Int(3)), Text(6, title.Text(4)),
                                    Text(7, title.Text(5)), Text(14, title.Text(6)), Number(15, title.Int(7))};
    // The column cannot be null, so -1 stands for no order part and is not sent.
    if (title.Int(8) >= 0) elements.push_back(Number(16, title.Int(8)));
    elements.push_back(Text(18, title.Text(9)));
    TStatement groups(db, "SELECT location, pieces, copy_key, volume_copy_key, issue_ids, holdings_ids"
                          " FROM binding_candidate_groups WHERE candidate = ? ORDER BY id");
    groups.Bind(1, id);
    // All groups of the candidate are sent, even if the search asked for one location: the leaf
    // picks candidates, not groups.
    while (groups.Step()) {
        std::vector<TBERValue> g{Number(9, groups.Int(0)), Number(10, groups.Int(1)), Number(12, groups.Int(2))};
        if (groups.Int(3) != 0) g.push_back(Number(13, groups.Int(3)));
        // Issues and holdings are written in column order, so the first 17 goes with the first 11
        // and so on.
        for (int64_t issue : IdList(groups.Text(4))) g.push_back(Number(11, issue));
        for (int64_t holdings : IdList(groups.Text(5))) g.push_back(Number(17, holdings));
        elements.push_back(Value(8, GrsSubtree(std::move(g))));
    }
    return TBERValue::SequenceOf(std::move(elements));
}

TBERValue EligibleRecord(sqlite3* db, int64_t id)
{
    TStatement copy(db, "SELECT selected, location, issue_id, issue_text, copy_number, order_line, capacity"
                        " FROM binding_eligible_copies WHERE id = ?");
    copy.Bind(1, id);
    if (!copy.Step()) return {};
    // Elements are written whether or not they hold something: a copy that is no issue sends 0 as
    // its issue id and an empty issue text.
    return TBERValue::SequenceOf({Schema(68), Value(1, GrsFlag(copy.Int(0) != 0)), Number(2, copy.Int(1)),
                                  Number(3, copy.Int(2)), Text(4, copy.Text(3)), Number(5, copy.Int(4)),
                                  Text(6, copy.Text(5)), Number(7, copy.Int(6))});
}

// Adds up one line in hundredths. Bound copy 5003 has a charge of 1600, 3 sheets at 20 and
// attribute 3 twice at 250: 1600 + 60 + 500 = 2160, or 21.60, before a correction.
int64_t LineTotal(const TInvoiceLine& line)
{
    int64_t total = line.Charge + line.Correction + line.Sheets * line.SheetPrice;
    for (const auto& [id, charge] : line.Attributes) total += charge;
    return total;
}

TBERValue InvoiceLine(const TInvoiceLine& line, const std::string& currency)
{
    std::vector<TBERValue> l{Text(14, line.OrderId), Number(15, line.LineNumber), Text(17, line.Title),
                             Number(18, line.Location), Number(19, line.Type), Text(20, line.Country),
                             Number(21, line.Size), Number(22, line.Colour), Number(23, line.Sheets)};
    // Left out when there are no sheets. LineTotal needs no such test, because 0 sheets multiply
    // the price away.
    if (line.Sheets > 0) l.push_back(Money(24, line.SheetPrice, currency));
    l.push_back(Money(25, line.Charge, currency));
    l.push_back(Money(26, line.Correction, currency));
    l.push_back(Money(27, LineTotal(line), currency));
    // Each attribute has a subtree that pairs its number with its charge, so the same attribute
    // twice stays two entries.
    for (const auto& [id, charge] : line.Attributes)
        l.push_back(Value(28, GrsSubtree({Number(29, id), Money(30, charge, currency)})));
    return Value(12, GrsSubtree(std::move(l)));
}

// Builds the same record for a proposal and for a stored invoice. The line count is an argument of
// its own because lines may be only the page asked for: an invoice of 150 lines read as LBI1-100
// holds 100 lines and still says 150.
TBERValue InvoiceRecord(int64_t recordId, const std::string& invoiceId, int64_t binder, const std::string& listId,
                        int64_t status, const std::string& currency, const std::vector<TInvoiceLine>& lines,
                        int64_t lineCount, int64_t total, bool autoPayment = false)
{
    std::vector<TBERValue> elements{Schema(63),          Number(1, recordId), Text(2, invoiceId), Number(3, binder),
                                    Text(4, listId),     Number(5, status),   Money(6, total, currency),
                                    Value(8, GrsFlag(true))};
    // Sent only when it is on; a proposal leaves the argument at its default and never has the
    // element.
    if (autoPayment) elements.push_back(Value(9, GrsFlag(true)));
    for (const TInvoiceLine& line : lines) elements.push_back(InvoiceLine(line, currency));
    elements.push_back(Number(31, lineCount));
    return TBERValue::SequenceOf(std::move(elements));
}

// A binding invoice starts "Open": the default invoice status (parameter
// 10015) of the demo's institution.
constexpr int64_t kOpenInvoiceStatus = 1;

// The list's bound copies (status 4) at the binder's rates, one line each.
std::vector<TBERValue> ProposedInvoice(sqlite3* db, const std::vector<TTermQuery>& terms)
{
    std::string invoiceId, listId;
    std::optional<int64_t> binder;
    // If a term occurs twice, the last one counts. The invoice id is only passed on into the
    // record; the binder and the list decide what is billed.
    for (const TTermQuery& t : terms) {
        if (t.Use == 5002) invoiceId = t.Term;
        else if (t.Use == 13004) binder = BindingNumber(t.Term);
        else if (t.Use == 13000) listId = t.Term;
        else throw ESearchError(114, std::to_string(t.Use));
    }
    // A missing list or binder gives an empty answer and no error. The same happens when the
    // binder term is no number, since BindingNumber then gives nothing.
    if (!binder || listId.empty()) return {};
    // A partly bound list is invoiced for the copies already bound.
    TStatement list(db, "SELECT id, currency FROM binding_lists WHERE list_id = ? AND binder = ? AND status IN (3, 4)");
    // The binder must be the list's own, so asking with another binder finds no list. List ids are
    // unique, so there is one row at most.
    list.Bind(1, listId).Bind(2, *binder);
    if (!list.Step()) return {};
    const std::string currency = list.Text(1);
    std::vector<TInvoiceLine> lines;
    // A copy of a title bound from several order lines is billed under the
    // order line of its ordered copy; without one, under the title's first.
    TStatement copies(db, "SELECT COALESCE(o.order_id, t.order_id), COALESCE(o.line_number, t.line_number), t.title,"
                          " c.location, t.qel_type, t.participant_type, t.size, t.colour, c.note_sheets, c.note_cost,"
                          " t.country, t.qel_attributes, t.participant_attributes FROM binding_bound_copies c"
                          " JOIN binding_list_titles t ON t.id = c.title LEFT JOIN binding_copy_keys k ON k.copy = c.id"
                          " LEFT JOIN binding_candidate_groups g ON g.copy_key = k.copy_key"
                          " LEFT JOIN binding_candidates o ON o.id = g.candidate"
                          " WHERE t.list = ? AND c.status = 4 GROUP BY c.id ORDER BY t.id, c.id");
    // The left joins keep copies that have no saved key, as in the demo rows, and COALESCE then
    // takes the title's order line. A copy key that occurs in several candidate groups would
    // repeat the copy; GROUP BY reduces it to one row, so it is billed once.
    copies.Bind(1, list.Int(0));
    while (copies.Step()) {
        TInvoiceLine line;
        line.OrderId = copies.Text(0);
        line.LineNumber = copies.Int(1);
        line.Title = copies.Text(2);
        line.Location = copies.Int(3);
        // Type and attributes are chosen by the same test, so a copy is priced fully by the
        // customer's choices or fully by the participants'. Copy 5001 at 10000 has type 1 and
        // attribute 3; copy 5002 at 30000 has type 2 and none.
        const bool customer = line.Location == kCustomerLocation;
        line.Type = customer ? copies.Int(4) : copies.Int(5);
        line.Size = copies.Int(6);
        line.Colour = copies.Int(7);
        line.Sheets = copies.Int(8);
        line.SheetPrice = copies.Int(9);
        line.Country = copies.Text(10);
        line.Charge = BinderRate(*binder, line.Type, line.Size);
        // An attribute without a rate is still listed, with a charge of 0.
        for (int64_t attribute : IdList(copies.Text(customer ? 11 : 12)))
            line.Attributes.emplace_back(attribute, BinderAttributeRate(*binder, attribute));
        lines.push_back(std::move(line));
    }
    // A list of which nothing is bound yet gives no record, not an invoice without lines.
    if (lines.empty()) return {};
    int64_t total = 0;
    // For list 5 the copies 5001 to 5004 come to 1500, 900, 2160 and 2100 before corrections,
    // which is 66.60.
    for (const TInvoiceLine& line : lines) total += LineTotal(line);
    // The record id is -1 because nothing has been stored. All lines are sent, so their number is
    // also the line count.
    return {NamedCircRecord(kAddInvoiceDatabase, kGRS1Oid,
                            InvoiceRecord(-1, invoiceId, *binder, listId, kOpenInvoiceStatus, currency, lines,
                                          static_cast<int64_t>(lines.size()), total))};
}

// "LBI<first>-<last>": the lines wanted; all without one.
std::pair<int64_t, int64_t> LineRange(const std::string& elementSetName)
{
    // "LBI101-150" gives 101 and 150. A name that lacks the dash or a number, such as "LBI101-",
    // falls back to all lines and raises no error.
    if (elementSetName.rfind("LBI", 0) != 0) return {1, INT64_MAX};
    // The search starts behind the prefix, so the first dash splits the two numbers.
    const size_t dash = elementSetName.find('-', 3);
    if (dash == std::string::npos) return {1, INT64_MAX};
    const auto first = BindingNumber(elementSetName.substr(3, dash - 3));
    const auto last = BindingNumber(elementSetName.substr(dash + 1));
    if (!first || !last) return {1, INT64_MAX};
    return {*first, *last};
}

std::vector<TBERValue> StoredInvoices(sqlite3* db, const TIds& ids, const std::string& elementSetName)
{
    // One range serves all invoices found. If it matches no line, as "LBI9-3" does, the invoice is
    // still sent, without lines but with its count.
    const auto [first, last] = LineRange(elementSetName);
    std::vector<TBERValue> records;
    for (int64_t id : ids) {
        TStatement invoice(db, "SELECT invoice_id, binder, list_id, status, currency FROM binding_invoices WHERE id = ?");
        invoice.Bind(1, id);
        if (!invoice.Step()) continue;
        std::vector<TInvoiceLine> lines;
        int64_t count = 0, total = 0;
        TStatement rows(db, "SELECT line_number, order_id, order_line, title, location, binding_type, country, size,"
                            " colour, note_sheets, note_price, charge, correction FROM binding_invoice_lines"
                            " WHERE invoice = ? ORDER BY line_number");
        rows.Bind(1, id);
        // All rows are stepped through, also those outside the range, because the count covers the
        // whole invoice.
        while (rows.Step()) {
            TInvoiceLine line;
            // Column 0 is the position on the invoice; LineNumber takes column 2, the line of the
            // order. Only the position is compared with the range.
            line.OrderId = rows.Text(1);
            line.LineNumber = rows.Int(2);
            line.Title = rows.Text(3);
            line.Location = rows.Int(4);
            line.Type = rows.Int(5);
            line.Country = rows.Text(6);
            line.Size = rows.Int(7);
            line.Colour = rows.Int(8);
            line.Sheets = rows.Int(9);
            line.SheetPrice = rows.Int(10);
            line.Charge = rows.Int(11);
            line.Correction = rows.Int(12);
            // Only the page's lines need their attribute charges read.
            const bool wanted = rows.Int(0) >= first && rows.Int(0) <= last;
            if (wanted) {
                TStatement attributes(db, "SELECT attribute, charge FROM binding_invoice_line_attributes"
                                          " WHERE invoice = ? AND line_number = ? ORDER BY position");
                attributes.Bind(1, id).Bind(2, rows.Int(0));
                while (attributes.Step()) line.Attributes.emplace_back(attributes.Int(0), attributes.Int(1));
            }
            ++count;
            total += LineTotal(line);
            // Last, because the move empties the line that LineTotal has just read.
            if (wanted) lines.push_back(std::move(line));
        }
        TStatement flags(db, "SELECT auto_payment FROM binding_invoice_flags WHERE invoice = ?");
        flags.Bind(1, id);
        // An invoice without a flag row has no automatic payment. Step must come first: without a
        // row there is no column to read.
        const bool autoPayment = flags.Step() && flags.Int(0) != 0;
        records.push_back(NamedCircRecord(kInvoiceDatabase, kGRS1Oid,
                                          InvoiceRecord(id, invoice.Text(0), invoice.Int(1), invoice.Text(2),
                                                        invoice.Int(3), invoice.Text(4), lines, count, total,
                                                        autoPayment)));
    }
    return records;
}

TIds ListLeaf(sqlite3* db, const TTermQuery& q)
{
    switch (q.Use) {
    case 13000:
        return ByColumn(db, "binding_lists", "list_id", q.Term, false);
    case 13001:
        return ByColumn(db, "binding_lists", "fiscal_year", q.Term, false);
    case 13002:
        return ByColumn(db, "binding_lists", "list_type", q.Term, true);
    case 13003:
        return ByColumn(db, "binding_lists", "status", q.Term, true);
    case 13004:
        return ByColumn(db, "binding_lists", "binder", q.Term, true);
    case 13005:
        // Relation 4 means on or after, 2 on or before, and anything else the same day. "20260201"
        // with relation 4 finds lists 3 to 6; two such terms joined by AND give a period. The term
        // has to be in the column's eight-digit form.
        return ByColumn(db, "binding_lists", "created", q.Term, false,
                        q.Relation == 4 ? ">=" : q.Relation == 2 ? "<=" : "=");
    case 13008:
        // A list stores its scope, so this is a plain comparison: scope 2 finds lists made for all
        // copies, not all lists. For candidates the same attribute filters by location.
        return ByColumn(db, "binding_lists", "scope", q.Term, true);
    default:
        // An attribute this database does not know ends the search, with its number as the detail,
        // so a mistyped query is not taken for one that found nothing.
        throw ESearchError(114, std::to_string(q.Use));
    }
}

TIds CandidateLeaf(sqlite3* db, const TTermQuery& q)
{
    switch (q.Use) {
    case 13007:
        return ByColumn(db, "binding_candidates", "material", q.Term, true);
    case 5001:
        return ByColumn(db, "binding_candidates", "order_id", q.Term, false);
    case 13006:
        return ByColumn(db, "binding_candidates", "lccn", q.Term, false);
    case 1053:
        return ByColumn(db, "binding_candidates", "country", q.Term, false);
    case 1018:
        return ByColumn(db, "binding_candidates", "publisher", q.Term, false);
    case 13002:
        return ByColumn(db, "binding_candidates", "list_type", q.Term, true);
    case 5057:
        return ByColumn(db, "binding_candidates", "vendor", q.Term, true);
    case 8999: {
        const auto location = BindingNumber(q.Term);
        if (!location) return {};
        // The location is kept on the groups, so this selects their candidate column. A candidate
        // with several groups there is still one id; 10000 finds 1, 2, 4, 5 and 6.
        return SelectIds(db, "SELECT candidate FROM binding_candidate_groups WHERE location = ?",
                         [&](TStatement& s) { s.Bind(1, *location); });
    }
    case 13008: {
        const auto scope = BindingNumber(q.Term);
        if (!scope) return {};
        // A candidate can match both scopes: 1 and 2 have groups at the customer and at
        // participants. The condition is complete as text, so nothing is bound.
        return SelectIds(db, std::string("SELECT candidate FROM binding_candidate_groups WHERE ") + ScopeCondition(*scope),
                         [](TStatement&) {});
    }
    default:
        throw ESearchError(114, std::to_string(q.Use));
    }
}

TIds EligibleLeaf(sqlite3* db, const TTermQuery& q)
{
    // Usually one side of an AND with the scope below. Key 7201 finds rows 1, 2 and 3, and scope 1
    // finds 1, 2 and 4; together they leave 1 and 2.
    if (q.Use == 13016) return ByColumn(db, "binding_eligible_copies", "eligible_key", q.Term, true);
    if (q.Use == 13008) {
        const auto scope = BindingNumber(q.Term);
        if (!scope) return {};
        return SelectIds(db, std::string("SELECT id FROM binding_eligible_copies WHERE ") + ScopeCondition(*scope),
                         [](TStatement&) {});
    }
    throw ESearchError(114, std::to_string(q.Use));
}

TIds InvoiceLeaf(sqlite3* db, const TTermQuery& q)
{
    if (q.Use == 5002) return ByColumn(db, "binding_invoices", "invoice_id", q.Term, false);
    // The binder alone may find several invoices: 120 finds both of the demo's.
    if (q.Use == 13004) return ByColumn(db, "binding_invoices", "binder", q.Term, true);
    throw ESearchError(114, std::to_string(q.Use));
}

}  // namespace binding_detail

using namespace binding_detail;

bool IsBindingDatabase(const std::string& name)
{
    return IsDatabaseNamed(
        name, {kListsDatabase, kCandidatesDatabase, kEligibleDatabase, kAddInvoiceDatabase, kInvoiceDatabase});
}

// Works in two halves. The tables that saves fill are created with IF NOT EXISTS on each call, so
// a database made before one of them was added still gets it. The main tables and their demo rows
// are made once, in one transaction. Both entry points below call this before their first query.
void EnsureBindingTables(sqlite3* db)
{
    // What saves keep beyond the demo's own columns.
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_list_dates(list INTEGER PRIMARY KEY, sent TEXT NOT NULL,"
                   " due TEXT NOT NULL)")
        .Run();
    // The double key lets a barcode occur once on a list and again on other lists.
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_list_barcodes(list INTEGER NOT NULL, barcode TEXT NOT NULL,"
                   " PRIMARY KEY(list, barcode))")
        .Run();
    // A title's references when it has more than one ("5590-1; 5590-2"):
    // its order and line columns keep the first.
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_title_order_lines(title INTEGER PRIMARY KEY,"
                   " order_lines TEXT NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_copy_charges(copy INTEGER PRIMARY KEY,"
                   " correction INTEGER NOT NULL)")
        .Run();
    // A saved copy's ordered copy (its copy key), whose order line it is billed under.
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_copy_keys(copy INTEGER PRIMARY KEY, copy_key INTEGER NOT NULL)")
        .Run();
    // Position keeps the order in which the issues were saved; ListRecord sorts by it.
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_copy_issues(copy INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " issue_id INTEGER NOT NULL, PRIMARY KEY(copy, position))")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_copy_notes(copy INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " note TEXT NOT NULL, PRIMARY KEY(copy, position))")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_save_fault(id INTEGER PRIMARY KEY)").Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_title_remarks(title INTEGER PRIMARY KEY,"
                   " remarks TEXT NOT NULL)")
        .Run();
    // What a saved invoice keeps beyond its lines, and the funds the lists'
    // invoices charge (a list without one charges nothing).
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_invoice_line_attributes(invoice INTEGER NOT NULL,"
                   " line_number INTEGER NOT NULL, position INTEGER NOT NULL, attribute INTEGER NOT NULL,"
                   " charge INTEGER NOT NULL, PRIMARY KEY(invoice, line_number, position))")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_invoice_flags(invoice INTEGER PRIMARY KEY,"
                   " auto_payment INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE IF NOT EXISTS binding_invoice_funds(list_id TEXT PRIMARY KEY, account INTEGER NOT NULL,"
                   " name TEXT NOT NULL, number TEXT NOT NULL, allowance INTEGER NOT NULL, enabled INTEGER NOT NULL)")
        .Run();
    // Runs on each call. OR IGNORE leaves a fund alone once its list has one, so changes to the
    // row survive.
    for (const TDemoInvoiceFund& f : kDemoInvoiceFunds)
        TStatement(db, "INSERT OR IGNORE INTO binding_invoice_funds VALUES(?, ?, ?, ?, ?, ?)")
            .Bind(1, std::string(f.ListId))
            .Bind(2, f.Account)
            .Bind(3, std::string(f.Name))
            .Bind(4, std::string(f.Number))
            .Bind(5, f.Allowance)
            .Bind(6, int64_t{f.Enabled ? 1 : 0})
            .Run();
    // This one table stands for all those created below. That works because they and their rows
    // are committed together: a run that breaks off before the commit leaves no binding_lists
    // behind, and the next call starts over.
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'binding_lists'");
    if (exists.Step()) return;
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE binding_lists(id INTEGER PRIMARY KEY, list_id TEXT NOT NULL UNIQUE,"
                   " list_type INTEGER NOT NULL, binder INTEGER NOT NULL, scope INTEGER NOT NULL,"
                   " status INTEGER NOT NULL, currency TEXT NOT NULL, fiscal_year TEXT NOT NULL,"
                   " created TEXT NOT NULL)")
        .Run();
    // Rows are inserted below without column names, so the order of these columns must match the
    // Bind numbers there. A new column needs a change in both places.
    TStatement(db, "CREATE TABLE binding_list_titles(id INTEGER PRIMARY KEY, list INTEGER NOT NULL,"
                   " bib_id INTEGER NOT NULL, title TEXT NOT NULL, status INTEGER NOT NULL, qel_copies INTEGER NOT NULL,"
                   " qel_type INTEGER NOT NULL, qel_attributes TEXT NOT NULL, participant_copies INTEGER NOT NULL,"
                   " participant_type INTEGER NOT NULL, participant_attributes TEXT NOT NULL, size INTEGER NOT NULL,"
                   " colour INTEGER NOT NULL, order_id TEXT NOT NULL, line_number INTEGER NOT NULL, lccn TEXT NOT NULL,"
                   " standard_number TEXT NOT NULL, marc_format TEXT NOT NULL, country TEXT NOT NULL,"
                   " eligible_key INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE binding_bound_copies(id INTEGER PRIMARY KEY, title INTEGER NOT NULL,"
                   " location INTEGER NOT NULL, volume TEXT NOT NULL, issues TEXT NOT NULL, status INTEGER NOT NULL,"
                   " barcode TEXT NOT NULL, note_sheets INTEGER NOT NULL, note_cost INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE binding_candidates(id INTEGER PRIMARY KEY, bib_id INTEGER NOT NULL,"
                   " title TEXT NOT NULL, order_id TEXT NOT NULL, line_number INTEGER NOT NULL, volume TEXT NOT NULL,"
                   " issue TEXT NOT NULL, call_number TEXT NOT NULL, capacity INTEGER NOT NULL,"
                   " order_part INTEGER NOT NULL, lccn TEXT NOT NULL, material INTEGER NOT NULL,"
                   " country TEXT NOT NULL, publisher TEXT NOT NULL, list_type INTEGER NOT NULL,"
                   " vendor INTEGER NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE binding_candidate_groups(id INTEGER PRIMARY KEY, candidate INTEGER NOT NULL,"
                   " location INTEGER NOT NULL, pieces INTEGER NOT NULL, copy_key INTEGER NOT NULL,"
                   " volume_copy_key INTEGER NOT NULL, issue_ids TEXT NOT NULL, holdings_ids TEXT NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE binding_eligible_copies(id INTEGER PRIMARY KEY, eligible_key INTEGER NOT NULL,"
                   " selected INTEGER NOT NULL, location INTEGER NOT NULL, issue_id INTEGER NOT NULL,"
                   " issue_text TEXT NOT NULL, copy_number INTEGER NOT NULL, order_line TEXT NOT NULL,"
                   " capacity INTEGER NOT NULL)")
        .Run();
    // Holds the list's text id with no foreign key, so an invoice may outlast its list.
    TStatement(db, "CREATE TABLE binding_invoices(id INTEGER PRIMARY KEY, invoice_id TEXT NOT NULL,"
                   " binder INTEGER NOT NULL, list_id TEXT NOT NULL, status INTEGER NOT NULL, currency TEXT NOT NULL)")
        .Run();
    // The charges are stored with the line, so a later change of the binder's rates does not alter
    // a saved invoice. The key orders lines within their invoice; order_line is the line of the
    // order and may repeat.
    TStatement(db, "CREATE TABLE binding_invoice_lines(invoice INTEGER NOT NULL, line_number INTEGER NOT NULL,"
                   " order_id TEXT NOT NULL, order_line INTEGER NOT NULL, title TEXT NOT NULL,"
                   " location INTEGER NOT NULL, binding_type INTEGER NOT NULL, country TEXT NOT NULL,"
                   " size INTEGER NOT NULL, colour INTEGER NOT NULL, note_sheets INTEGER NOT NULL,"
                   " note_price INTEGER NOT NULL, charge INTEGER NOT NULL, correction INTEGER NOT NULL,"
                   " PRIMARY KEY(invoice, line_number))")
        .Run();
    for (const TDemoList& l : kDemoLists)
        TStatement(db, "INSERT INTO binding_lists VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, l.Id)
            .Bind(2, std::string(l.ListId))
            .Bind(3, l.Type)
            .Bind(4, l.Binder)
            .Bind(5, l.Scope)
            .Bind(6, l.Status)
            .Bind(7, std::string(l.Currency))
            .Bind(8, std::string(l.FiscalYear))
            .Bind(9, std::string(l.Created))
            .Run();
    // Twenty values for twenty columns, bound by position. The char pointers are wrapped in
    // std::string so that they are bound as text.
    for (const TDemoListTitle& t : kDemoListTitles)
        TStatement(db, "INSERT INTO binding_list_titles VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?)")
            .Bind(1, t.Id)
            .Bind(2, t.List)
            .Bind(3, t.BibId)
            .Bind(4, std::string(t.Title))
            .Bind(5, t.Status)
            .Bind(6, t.QelCopies)
            .Bind(7, t.QelType)
            .Bind(8, std::string(t.QelAttributes))
            .Bind(9, t.ParticipantCopies)
            .Bind(10, t.ParticipantType)
            .Bind(11, std::string(t.ParticipantAttributes))
            .Bind(12, t.Size)
            .Bind(13, t.Colour)
            .Bind(14, std::string(t.OrderId))
            .Bind(15, t.LineNumber)
            .Bind(16, std::string(t.Lccn))
            .Bind(17, std::string(t.StandardNumber))
            .Bind(18, std::string(t.MarcFormat))
            .Bind(19, std::string(t.Country))
            .Bind(20, t.EligibleKey)
            .Run();
    for (const TDemoBoundCopy& c : kDemoBoundCopies)
        TStatement(db, "INSERT INTO binding_bound_copies VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, c.Id)
            .Bind(2, c.Title)
            .Bind(3, c.Location)
            .Bind(4, std::string(c.Volume))
            .Bind(5, std::string(c.Issues))
            .Bind(6, c.Status)
            .Bind(7, std::string(c.Barcode))
            .Bind(8, c.NoteSheets)
            .Bind(9, c.NoteCost)
            .Run();
    for (const TDemoCandidate& c : kDemoCandidates)
        TStatement(db, "INSERT INTO binding_candidates VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, c.Id)
            .Bind(2, c.BibId)
            .Bind(3, std::string(c.Title))
            .Bind(4, std::string(c.OrderId))
            .Bind(5, c.LineNumber)
            .Bind(6, std::string(c.Volume))
            .Bind(7, std::string(c.Issue))
            .Bind(8, std::string(c.CallNumber))
            .Bind(9, c.Capacity)
            .Bind(10, c.OrderPart)
            .Bind(11, std::string(c.Lccn))
            .Bind(12, c.Material)
            .Bind(13, std::string(c.Country))
            .Bind(14, std::string(c.Publisher))
            .Bind(15, c.ListType)
            .Bind(16, c.Vendor)
            .Run();
    for (const TDemoCandidateGroup& g : kDemoCandidateGroups)
        TStatement(db, "INSERT INTO binding_candidate_groups VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, g.Id)
            .Bind(2, g.Candidate)
            .Bind(3, g.Location)
            .Bind(4, g.Pieces)
            .Bind(5, g.CopyKey)
            .Bind(6, g.VolumeCopyKey)
            .Bind(7, std::string(g.IssueIds))
            .Bind(8, std::string(g.HoldingsIds))
            .Run();
    // SQLite has no boolean type, so the flag goes in as 1 or 0 and EligibleRecord tests it
    // against 0.
    for (const TDemoEligible& e : kDemoEligible)
        TStatement(db, "INSERT INTO binding_eligible_copies VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, e.Id)
            .Bind(2, e.Key)
            .Bind(3, int64_t{e.Selected ? 1 : 0})
            .Bind(4, e.Location)
            .Bind(5, e.IssueId)
            .Bind(6, std::string(e.IssueText))
            .Bind(7, e.CopyNumber)
            .Bind(8, std::string(e.OrderLine))
            .Bind(9, e.Capacity)
            .Run();
    // The invoiced serial list's invoice: 150 issues bound at 9.00 each.
    TStatement(db, "INSERT INTO binding_invoices VALUES(1, 'INV-B-0150', 120, 'BL-2026-0006', ?, 'USD')")
        .Bind(1, kOpenInvoiceStatus)
        .Run();
    for (int64_t n = 1; n <= kDemoInvoiceLines; ++n)
        TStatement(db, "INSERT INTO binding_invoice_lines VALUES(1, ?, '5595', 1, ?, 10000, 1, 'enk', 1, 1, 0, 0,"
                       " 900, 0)")
            .Bind(1, n)
            .Bind(2, "The Lancet v." + std::to_string(400 + (n - 1) / 6) + " no." + std::to_string((n - 1) % 6 + 1))
            .Run();
    // An invoice of exactly one first page: 100 volumes at 12.50, of a list
    // no longer kept, whose fund is closed.
    TStatement(db, "INSERT INTO binding_invoices VALUES(2, 'INV-B-0100', 120, 'BL-2025-0010', ?, 'USD')")
        .Bind(1, kOpenInvoiceStatus)
        .Run();
    // The titles run from "Annual Report 1926" to "Annual Report 2025", and the lines add up to
    // 1250.00.
    for (int64_t n = 1; n <= kDemoFullPageLines; ++n)
        TStatement(db, "INSERT INTO binding_invoice_lines VALUES(2, ?, '5591', 1, ?, 10000, 1, 'xxk', 1, 1, 0, 0,"
                       " 1250, 0)")
            .Bind(1, n)
            .Bind(2, "Annual Report " + std::to_string(1925 + n))
            .Run();
    transaction.Commit();
}

// Answers one search with finished records. The name must be one that IsBindingDatabase accepts,
// because whatever matches none of the tests below is treated as the eligible copies. Errors in
// the query leave as ESearchError from the tree walk or from a leaf; a search that finds nothing
// gives an empty vector.
std::vector<TBERValue> BindingRecords(TCatalogue& catalogue, const std::string& database, const TBERValue& structure,
                                      const TBindingTermReader& read, const std::string& elementSetName,
                                      const std::string& user, const std::function<void(const std::string&)>& log,
                                      const std::function<void(int64_t)>& lockOne)
{
    std::string upper = database;
    // toupper is undefined for negative values, and a char above 127 may be one, hence the cast to
    // unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<TBERValue> records;
    // Search, lock and reading all happen in one callback. The return statements inside it leave
    // only the callback; records is captured by reference and returned at the end.
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBindingTables(db);
        if (upper == kAddInvoiceDatabase) {
            std::vector<TTermQuery> terms;
            // The terms are collected, not evaluated: there is no stored proposal to search, only
            // a list to compute one from.
            CollectBindingTerms(structure, 0, read, terms);
            records = ProposedInvoice(db, terms);
            return;
        }
        if (upper == kInvoiceDatabase) {
            const TIds ids = Evaluate(structure, 0, read, [&](const TTermQuery& q) { return InvoiceLeaf(db, q); });
            // Written after the search has succeeded, so a query that ends in an error leaves no
            // entry. An empty element set name is logged as "B".
            if (log) log(user + " read binding invoices as " + (elementSetName.empty() ? "B" : elementSetName));
            records = StoredInvoices(db, ids, elementSetName);
            return;
        }
        const bool lists = upper == kListsDatabase, candidates = upper == kCandidatesDatabase;
        const TIds ids = Evaluate(structure, 0, read, [&](const TTermQuery& q) {
            return lists ? ListLeaf(db, q) : candidates ? CandidateLeaf(db, q) : EligibleLeaf(db, q);
        });
        // A list found on its own is taken as opened for editing, while a longer result is only
        // browsed. The callback runs before the record is read, and may be empty if the caller
        // wants no lock.
        if (lists && ids.size() == 1 && lockOne) lockOne(*ids.begin());
        for (int64_t id : ids) {
            TBERValue content = lists ? ListRecord(db, id) : candidates ? CandidateRecord(db, id) : EligibleRecord(db, id);
            // An id whose row is not found yields no record. The database name is sent in upper
            // case, however the client wrote it.
            if (content.IsPresent()) records.push_back(NamedCircRecord(upper, kGRS1Oid, std::move(content)));
        }
    });
    return records;
}

// Gives out the next list id of the current year. Taking an id uses it up even if no list is saved
// under it.
TBERValue NextBindingIdResult(TCatalogue& catalogue, const TServiceUser& user)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(Now(), year, month, day);
    const std::string prefix = "BL-" + std::to_string(year) + "-";
    int64_t next = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureBindingTables(db);
        TTransaction transaction(db);
        TStatement(db, "CREATE TABLE IF NOT EXISTS binding_id_sequences(year INTEGER PRIMARY KEY,"
                       " last INTEGER NOT NULL)")
            .Run();
        // A year's numbers go on after its demo and saved lists.
        int64_t highest = 0;
        // Compares the first characters exactly, so a list of another year or with an id of
        // another form does not count.
        TStatement lists(db, "SELECT list_id FROM binding_lists WHERE substr(list_id, 1, ?) = ?");
        lists.Bind(1, static_cast<int64_t>(prefix.size())).Bind(2, prefix);
        // What follows the prefix must be a number: "BL-2026-0006" counts as 6, and a suffix with
        // letters is ignored.
        while (lists.Step())
            if (const auto number = BindingNumber(lists.Text(0).substr(prefix.size()))) highest = std::max(highest, *number);
        // The first id of a year is one above the highest list: with the demo's 2026 lists that is
        // 6 + 1 = 7. The next call finds last at 7 and gives 8, though no list 7 was saved. If a
        // list 12 has been saved by then, it gives 13. Taking the larger of the two avoids both
        // repeated numbers and those already on a list.
        TStatement(db, "INSERT INTO binding_id_sequences(year, last) VALUES(?1, ?2 + 1)"
                       " ON CONFLICT(year) DO UPDATE SET last = max(last, ?2) + 1")
            .Bind(1, static_cast<int64_t>(year))
            .Bind(2, highest)
            .Run();
        // Read back inside the same transaction, so this is the number just written.
        TStatement read(db, "SELECT last FROM binding_id_sequences WHERE year = ?");
        read.Bind(1, static_cast<int64_t>(year));
        if (read.Step()) next = read.Int(0);
        transaction.Commit();
    });
    char number[16];
    // Pads to at least four digits, so 7 becomes "0007"; from 10000 on the number simply grows
    // longer.
    std::snprintf(number, sizeof number, "%04lld", static_cast<long long>(next));
    const std::string id = prefix + number;
    // The log callback is optional, so it is tested before the call.
    if (user.Log) user.Log(user.Name + " took binding list id " + id);
    TBERValue result = TBERValue::Sequence(ber_tables::T351);
    // Slots that are not set stay absent in the answer; the success flag and the id are the two it
    // carries.
    result[0] = TBERValue::Boolean(true);
    result[2] = TBERValue::Text(id);
    return TBERValue::Choice(2, std::move(result));
}

}  // namespace halvex::server
