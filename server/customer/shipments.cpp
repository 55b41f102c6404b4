/*
 * Keeps shipping boxes, shipments and shippers' invoices in SQLite tables and serves them as GRS-1
 * records. Searches return ids, which the matching present function turns back into rows and
 * elements. Updates parse the client's elements into a record, check it, write it in a transaction
 * and return it with its stored id. The database callbacks call EnsureShipments first, so the
 * tables exist before they are queried. Offering uninvoiced shipments takes several calls: the
 * term searches fill a thread-local context, FinishAddShipmentInvoice turns it into an offer id,
 * and PresentAddShipmentInvoice takes that id apart again.
 */
#include "server/customer/shipments.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/customer/qel_shipment_records.h"
#include "client/protocol/records/schema_factory.h"
#include "server/acquisitions/acq_wire.h"
#include "server/customer/box_titles.h"
#include "server/circ_wire.h"
#include "server/database_names.h"
#include "server/extended_services.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {

namespace bt = ber_tables;

namespace {

// The use attributes the searches below tell apart. A search function that gets one it does not
// handle throws ESearchError with condition 114 and the number as its text.
constexpr int kUseShipInvoiceIdTerm = 5002;
constexpr int kUseShipBoxIdTerm = 13009;
constexpr int kUseShipShipmentIdTerm = 13010;
constexpr int kUseShipShipperTerm = 13011;
constexpr int kUseShipAvailableTerm = 13014;
constexpr int kUseShipInsertFlagTerm = 13015;

// Boxes answer above this; shipments by their own number.
constexpr int64_t kShippingBoxIdBase = 1000000;
// An uninvoiced-shipments offer: shipper x this + one shipment's number (0: all).
constexpr int64_t kShipOfferShipperFactor = 1000000;

// Id is the table's row id; as a search result the box answers with kShippingBoxIdBase added, so
// row 4 is 1000004. The piece count is not given here, as EnsureShipments counts it from the
// items.
struct TDemoShippingBox {
    int64_t Id;
    const char* BoxId;
    int64_t Participant;
    int64_t BoxType;
    int64_t ReceiptStatus;
    int64_t Shipment;  // 0: none
};

// Three boxes waiting for a shipment (North twice, South once); the shipped
// "2026/1" holds a North and an East box, the shipped "2026/2" a South box.
constexpr TDemoShippingBox kDemoShippingBoxes[] = {
    {1, "B30000-0101", 30000, 1, 0, 0}, {2, "B30000-0102", 30000, 3, 0, 0}, {3, "B31000-0101", 31000, 1, 0, 0},
    {4, "B30000-0091", 30000, 1, 1, 1}, {5, "B32000-0091", 32000, 1, 1, 1}, {6, "B31000-0091", 31000, 1, 1, 2},
};

// Box refers to the Id of a TDemoShippingBox. The order of the array decides the stored positions,
// and with them the order in which a box lists its items.
struct TDemoShippingItem {
    int64_t Box;
    int64_t ItemId;
    const char* Barcode;
    const char* Title;
    int64_t Price;  // hundredths of EUR
};

constexpr TDemoShippingItem kDemoShippingItems[] = {
    {1, 7501, "39100000000501", "Pohjantahti", 2990},  {1, 7502, "39100000000502", "Tuntematon sotilas", 2490},
    {2, 7503, "39100000000503", "Suomen kartasto", 8900}, {3, 7504, "39100000000504", "Kotiseutu", 1500},
    {4, 7491, "39100000000491", "Sinuhe", 2200},       {4, 7492, "39100000000492", "Kalevala", 2450},
    {5, 7493, "39100000000493", "Komisario Palmu", 1800}, {6, 7494, "39100000000494", "Rautatie", 1650},
};

// Date is text in the form ShippingStamp writes, year first and down to the seconds. A demo
// shipment has one shipper, though the table allows several with a position.
struct TDemoShipment {
    int64_t Id;
    const char* ShipmentId;
    int64_t Status;
    const char* Date;
    const char* Tracking;
    int64_t Shipper;
};

// The number of rows here also seeds the 2026 id sequence: with two rows the next id given out for
// 2026 is "2026/3". The shipment ids therefore have to run from 1 without gaps, or a later id
// could collide with a stored one.
constexpr TDemoShipment kDemoShipments[] = {
    {1, "2026/1", 1, "20260412120000", "1Z-2026-0001", 5},
    {2, "2026/2", 1, "20260503090000", "1Z-2026-0002", 5},
};

// Last year's shipments the shipper has not billed yet: "2025/41" with one
// box, "2025/42" with two (so that a new invoice can take two of three).
constexpr TDemoShipment kDemoEarlierShipments[] = {
    {3, "2025/41", 1, "20251104100000", "1Z-2025-0041", 5},
    {4, "2025/42", 1, "20251118100000", "1Z-2025-0042", 5},
};

constexpr TDemoShippingBox kDemoEarlierBoxes[] = {
    {21, "B30000-0081", 30000, 1, 2, 3}, {22, "B31000-0081", 31000, 1, 2, 4}, {23, "B32000-0081", 32000, 1, 2, 4}};

// The account a shipper's invoices charge, by currency: an invoice above the
// allowance asks to be confirmed; a disabled account refuses it.
struct TDemoShipmentInvoiceAccount {
    // Shipper and currency form the table's primary key, so a shipper has at most one account in a
    // currency. UpdateShipmentInvoice looks the account up by this pair.
    int64_t Shipper;
    const char* Currency;
    int64_t Account;
    const char* Name;
    int64_t Allowance;  // hundredths
    bool Active;
};

constexpr TDemoShipmentInvoiceAccount kDemoShipmentInvoiceAccounts[] = {
    {5, "EUR", 7540, "Freight", 50000, true},
    {5, "USD", 7542, "Freight (USD)", 55000, true},
    {5, "SEK", 7541, "Freight (SEK)", 0, false},
};

// Invoices of this shipper may be paid at once.
constexpr int64_t kAutoPaymentShipper = 5;

// Boxes the Main Library (10000) packs: one in progress with two titles
// (2 + 1 copies, their copies boxed in the box titles' demo), one prepared
// for shipment and one shipped. Their item details and delivery addresses
// sit in tables of their own.
struct TDemoPackedBox {
    // Participant and box type have no field, as EnsurePackedBoxes writes 10000 and 1 for these
    // boxes. Address is a key of kDemoShippingAddresses, and BoxSubtree sends both the key and its
    // text.
    int64_t Id;
    const char* BoxId;
    int64_t ReceiptStatus;
    int64_t Address;
};

constexpr TDemoPackedBox kDemoPackedBoxes[] = {
    {11, "B10000-0201", 0, 10001}, {12, "B10000-0191", 1, 10000}, {13, "B10000-0181", 2, 10000}};

// Copies of one title share a TitleKey: items 7611 and 7612 both carry 961. Issue is an empty
// string, not null, where the item has none, because the details table allows no nulls.
struct TDemoPackedItem {
    int64_t Box;
    int64_t ItemId;
    const char* Barcode;
    const char* Title;
    const char* Issue;
    const char* Publisher;
    const char* Material;
    int64_t TitleKey;
    int64_t Price;  // hundredths of EUR
};

constexpr TDemoPackedItem kDemoPackedItems[] = {
    {11, 7611, "39100000000611", "Kevat, kesa ja syksy", "Vol. 3", "Otava", "AM", 961, 1250},
    {11, 7612, "39100000000612", "Kevat, kesa ja syksy", "Vol. 3", "Otava", "AM", 961, 1250},
    {11, 7621, "39100000000621", "Kirjastolehti", "2026:4", "Kirjastoseura", "AS", 962, 900},
    {12, 7631, "39100000000631", "Sinisen meren saaret", "", "Tammi", "AM", 963, 2100},
    {13, 7641, "39100000000641", "Pohjoinen tuuli", "", "Gummerus", "AM", 964, 1800},
};

// Where the participants' boxes go (the box's address id to its label text).
constexpr std::pair<int64_t, const char*> kDemoShippingAddresses[] = {
    {10000, "Main Library, Kirjastokatu 1, 00100 Halvex"},
    {10001, "Branch Library, Puistotie 5, 00200 Halvex"},
    {20000, "County Library, Maantie 12, 30100 Countyside"},
};

// Accepts a term only when the whole of it is a decimal number that fits 64 bits: "12" gives 12,
// while "", "12a", " 12" and "+12" give nothing. A minus sign is accepted, so a caller that needs
// a row id has to test for a positive value itself.
std::optional<int64_t> ShipNumber(const std::string& term)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(term.data(), term.data() + term.size(), value);
    if (term.empty() || error != std::errc() || end != term.data() + term.size()) return std::nullopt;
    return value;
}

// Passes occurrence 1, also for elements that repeat, such as the items of a box. The shippers and
// boxes of a shipment are numbered, so ShipmentSubtree calls GrsElement for them directly.
TBERValue ShipValue(int tag, TBERValue content) { return GrsElement(tag, 1, std::move(content)); }
TBERValue ShipDate(const std::string& text) { return TBERValue::Choice(-24, TBERValue::Text(text)); }
// Amounts travel through this code as whole hundredths and become protocol money here, so 2990
// with "EUR" is 29.90 EUR. This keeps rounding out of the tables.
TBERValue ShipMoney(int tag, int64_t hundredths, const std::string& currency)
{
    return ShipValue(tag, TBERValue::Choice(1, ProtocolMoney(hundredths, currency)));
}

// Puts the schema's OID in front of the given elements, so callers pass just the content. The
// result is alternative 1, a record; ShipGone and the syntax refusals give alternative 2, a
// diagnostic, in the same place.
TBERValue ShipRecord(int schema, std::vector<TBERValue> elements)
{
    elements.insert(elements.begin(), GrsElement(1, 1, GrsText(SchemaOid(schema)), 1));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

TBERValue ShipGone(const std::string& what)
{
    return TBERValue::Choice(2, circ_wire::DiagRec(14, what + " is gone"));
}

// A box's values and items, as the subtree of tag (4,28), (4,26) or (4,27).
TBERValue BoxSubtree(sqlite3* db, int64_t row)
{
    // The left join keeps a box that has no shipment; its shipment id column is then null and
    // element 21 is left out.
    TStatement box(db, "SELECT b.id, b.box_id, b.participant, b.box_type, b.receipt_status, b.pieces, s.shipment_id"
                       " FROM shipping_boxes b LEFT JOIN shipments s ON s.id = b.shipment WHERE b.id = ?");
    box.Bind(1, row);
    // The absent value tells PresentShipping that the row does not exist, which it turns into a
    // ShipGone diagnostic.
    if (!box.Step()) return TBERValue();
    std::vector<TBERValue> children = {ShipValue(1, GrsNumber(box.Int(0))), ShipValue(2, GrsText(box.Text(1))),
                                       ShipValue(3, GrsNumber(box.Int(2))), ShipValue(6, GrsNumber(box.Int(3))),
                                       ShipValue(7, GrsNumber(box.Int(4))), ShipValue(8, GrsNumber(box.Int(5)))};
    if (!box.IsNull(6)) children.push_back(ShipValue(21, GrsText(box.Text(6))));
    // Joined from the box's address id to the label text, so an address id without a stored text
    // is still sent, as element 4 without element 5.
    TStatement address(db, "SELECT a.address, t.address FROM shipping_box_addresses a LEFT JOIN shipping_addresses t"
                           " ON t.location = a.address WHERE a.box = ?");
    address.Bind(1, row);
    if (address.Step()) {
        children.push_back(ShipValue(4, GrsNumber(address.Int(0))));
        if (!address.IsNull(1)) children.push_back(ShipValue(5, GrsText(address.Text(1))));
    }
    // Box and position together tie an item to its details. They are the primary key of the
    // details table, so the join cannot return an item twice.
    TStatement items(db, "SELECT i.item_id, i.barcode, i.title, i.price, i.currency, d.issue, d.lccn, d.country,"
                         " d.publisher, d.language, d.material, d.title_key, d.date_published"
                         " FROM shipping_box_items i LEFT JOIN shipping_box_item_details d"
                         " ON d.box = i.box AND d.position = i.position WHERE i.box = ? ORDER BY i.position");
    items.Bind(1, row);
    while (items.Step()) {
        std::vector<TBERValue> item = {ShipValue(10, GrsNumber(items.Int(0))), ShipValue(11, GrsText(items.Text(1))),
                                       ShipValue(12, GrsText(items.Text(2))),
                                       ShipMoney(17, items.Int(3), items.Text(4))};
        // The issue column allows no nulls, so a null here means that the item has no details row
        // at all, and the detail elements are left out together.
        if (!items.IsNull(5)) {
            // Pairs of element tag and result column: tag 13 takes column 5, the issue, and tag 19
            // takes column 10, the material. Tag 17 is missing from the list because the price has
            // already been added above.
            for (const auto& [tag, column] : {std::pair{13, 5}, {14, 6}, {15, 7}, {16, 8}, {18, 9}, {19, 10}})
                item.push_back(ShipValue(tag, GrsText(items.Text(column))));
            item.push_back(ShipValue(31, GrsNumber(items.Int(11))));
            item.push_back(ShipValue(32, GrsText(items.Text(12))));
        }
        children.push_back(ShipValue(9, GrsSubtree(std::move(item))));
    }
    return GrsSubtree(std::move(children));
}

// Gathers the shipment's values, its shippers and the full subtree of each box it holds, so that
// one present brings the whole shipment. Like BoxSubtree it returns an absent value when the row
// does not exist.
TBERValue ShipmentSubtree(sqlite3* db, int64_t row)
{
    TStatement shipment(db, "SELECT id, shipment_id, status, shipment_date, tracking FROM shipments WHERE id = ?");
    shipment.Bind(1, row);
    if (!shipment.Step()) return TBERValue();
    std::vector<TBERValue> children = {ShipValue(20, GrsNumber(shipment.Int(0))),
                                       ShipValue(21, GrsText(shipment.Text(1))),
                                       ShipValue(22, GrsNumber(shipment.Int(2)))};
    // A shipment without a date is stored with an empty text, for which no date element is sent.
    if (!shipment.Text(3).empty()) children.push_back(ShipValue(23, ShipDate(shipment.Text(3))));
    TStatement shippers(db, "SELECT vendor FROM shipment_shippers WHERE shipment = ? ORDER BY position");
    shippers.Bind(1, row);
    // Counts from 1 to tell repeated elements with the same tag apart, and starts again for the
    // boxes, which have a tag of their own.
    int occurrence = 0;
    while (shippers.Step()) children.push_back(GrsElement(24, ++occurrence, GrsNumber(shippers.Int(0))));
    children.push_back(ShipValue(25, GrsText(shipment.Text(4))));
    // BoxSubtree runs its own statements while this one is still being stepped through. SQLite
    // allows that on one connection, as they are separate statements and nothing here writes.
    TStatement boxes(db, "SELECT id FROM shipping_boxes WHERE shipment = ? ORDER BY id");
    boxes.Bind(1, row);
    occurrence = 0;
    while (boxes.Step()) children.push_back(GrsElement(27, ++occurrence, BoxSubtree(db, boxes.Int(0))));
    return GrsSubtree(std::move(children));
}

// The terms of the uninvoiced-shipments search being evaluated.
struct TShipOfferContext {
    // An optional without a value means that the term was not part of the search, as opposed to a
    // term that came with an empty or unusable value. Offer is set by the insert flag or the
    // shipment id term, once the shipments have been checked.
    std::optional<std::string> InvoiceId;
    std::optional<int64_t> Shipper;
    std::optional<int64_t> Offer;
};
// The term searches and the finishing call have to run on the same thread, because they share
// nothing else. Searches on different threads do not see each other's terms.
thread_local TShipOfferContext shipOfferContext;

// The invoice id each offer was last asked for, which its record echoes.
std::mutex shipOfferIdsMutex;
// Keyed by the offer id, so a later search for the same offer replaces the invoice id. It lives in
// memory: an offer without an entry, as after a restart, is presented with an empty invoice id.
// Hold shipOfferIdsMutex for reads and writes.
std::map<int64_t, std::string> shipOfferInvoiceIds;

// The shipper's shipped shipments no invoice line holds.
std::vector<int64_t> UninvoicedShipments(sqlite3* db, int64_t shipper)
{
    // NOT IN works here because the shipment column of the invoice lines allows no nulls; one null
    // in the subquery would leave the result empty. With the fresh demo rows shipper 5 gets 2, 3
    // and 4, as shipment 1 is billed. The offers and UpdateShipmentInvoice use this same list, so
    // what is offered is also what can be saved.
    TStatement find(db, "SELECT s.id FROM shipments s JOIN shipment_shippers p ON p.shipment = s.id"
                        " WHERE p.vendor = ? AND s.status = 1 AND s.id NOT IN"
                        " (SELECT shipment FROM shipment_invoice_lines) ORDER BY s.id");
    find.Bind(1, shipper);
    std::vector<int64_t> ids;
    while (find.Step()) ids.push_back(find.Int(0));
    return ids;
}

}  // namespace

namespace {

// The packing details of the boxes' items and the boxes' delivery
// addresses, with the demo's packed boxes; inside EnsureShipments' transaction.
void EnsurePackedBoxes(sqlite3* db)
{
    // The position is that of the item in shipping_box_items. Whoever writes an item has to write
    // its details under the same position, or BoxSubtree will not find them.
    TStatement(db, "CREATE TABLE shipping_box_item_details(box INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " issue TEXT NOT NULL, lccn TEXT NOT NULL, country TEXT NOT NULL, publisher TEXT NOT NULL,"
                   " language TEXT NOT NULL, material TEXT NOT NULL, title_key INTEGER NOT NULL,"
                   " date_published TEXT NOT NULL, PRIMARY KEY(box, position))")
        .Run();
    TStatement(db, "CREATE TABLE shipping_box_addresses(box INTEGER PRIMARY KEY, address INTEGER NOT NULL)").Run();
    TStatement(db, "CREATE TABLE shipping_addresses(location INTEGER PRIMARY KEY, address TEXT NOT NULL)").Run();
    for (const auto& [location, text] : kDemoShippingAddresses)
        TStatement(db, "INSERT INTO shipping_addresses VALUES(?, ?)").Bind(1, location).Bind(2, std::string(text)).Run();
    // The earlier demo items get their titles' keys, so that their lists keep one row per title.
    TStatement(db, "INSERT INTO shipping_box_item_details SELECT box, position, '', '', 'fi', '', 'fin', 'AM',"
                   " 800 + position, '' FROM shipping_box_items")
        .Run();
    // Has to come after the copy above, which reads the box items present at that moment. Were the
    // packed items stored first, the copy would already give them details rows, and the inserts
    // below would break the primary key.
    for (const TDemoPackedBox& b : kDemoPackedBoxes) {
        // Counted from the items so that the stored number agrees with them: box 11 gets 3.
        int64_t pieces = 0;
        for (const TDemoPackedItem& i : kDemoPackedItems) pieces += i.Box == b.Id ? 1 : 0;
        TStatement(db, "INSERT INTO shipping_boxes VALUES(?, ?, 10000, 1, ?, ?, NULL)")
            .Bind(1, b.Id)
            .Bind(2, std::string(b.BoxId))
            .Bind(3, b.ReceiptStatus)
            .Bind(4, pieces)
            .Run();
        TStatement(db, "INSERT INTO shipping_box_addresses VALUES(?, ?)").Bind(1, b.Id).Bind(2, b.Address).Run();
        // Starts again for each packed box, so box 11 has the positions 1, 2 and 3, unlike the
        // earlier demo items, which share one counter.
        int64_t position = 0;
        for (const TDemoPackedItem& i : kDemoPackedItems) {
            if (i.Box != b.Id) continue;
            TStatement(db, "INSERT INTO shipping_box_items VALUES(?, ?, ?, ?, ?, ?, 'EUR')")
                .Bind(1, b.Id)
                .Bind(2, ++position)
                .Bind(3, i.ItemId)
                .Bind(4, std::string(i.Barcode))
                .Bind(5, std::string(i.Title))
                .Bind(6, i.Price)
                .Run();
            // Uses the position just given to the item without raising it again, as the two rows
            // belong together.
            TStatement(db, "INSERT INTO shipping_box_item_details VALUES(?, ?, ?, '', 'fi', ?, 'fin', ?, ?, '2026')")
                .Bind(1, b.Id)
                .Bind(2, position)
                .Bind(3, std::string(i.Issue))
                .Bind(4, std::string(i.Publisher))
                .Bind(5, std::string(i.Material))
                .Bind(6, i.TitleKey)
                .Run();
        }
    }
}

}  // namespace

// Creates the whole set of tables with the demo rows on the first call and does nothing
// afterwards. The shipments table stands for the whole set, so a table or column added here later
// does not reach a database that already has shipments.
void EnsureShipments(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'shipments'");
    if (exists.Step()) return;
    // Tables and rows go in together. If the shipments table could stay behind without the others,
    // the test above would take the set for complete at the next call.
    TTransaction transaction(db);
    TStatement(db, "CREATE TABLE shipments(id INTEGER PRIMARY KEY, shipment_id TEXT NOT NULL UNIQUE,"
                   " status INTEGER NOT NULL, shipment_date TEXT NOT NULL, tracking TEXT NOT NULL)")
        .Run();
    TStatement(db, "CREATE TABLE shipment_shippers(shipment INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " vendor INTEGER NOT NULL)")
        .Run();
    // A null shipment means that the box waits for one; the search for available boxes tests for
    // it. As box_id is unique, a lookup by it needs a single step.
    TStatement(db, "CREATE TABLE shipping_boxes(id INTEGER PRIMARY KEY, box_id TEXT NOT NULL UNIQUE,"
                   " participant INTEGER NOT NULL, box_type INTEGER NOT NULL, receipt_status INTEGER NOT NULL,"
                   " pieces INTEGER NOT NULL, shipment INTEGER)")
        .Run();
    TStatement(db, "CREATE TABLE shipping_box_items(box INTEGER NOT NULL, position INTEGER NOT NULL,"
                   " item_id INTEGER NOT NULL, barcode TEXT NOT NULL, title TEXT NOT NULL, price INTEGER NOT NULL,"
                   " currency TEXT NOT NULL)")
        .Run();
    // The invoice id is not unique by itself, since two shippers may use the same one.
    // SearchAddShipmentInvoice and UpdateShipmentInvoice test the pair of invoice id and shipper
    // instead.
    TStatement(db, "CREATE TABLE shipment_invoices(id INTEGER PRIMARY KEY, invoice_id TEXT NOT NULL,"
                   " shipper INTEGER NOT NULL, status INTEGER NOT NULL, total INTEGER NOT NULL,"
                   " currency TEXT NOT NULL, invoice_date TEXT NOT NULL, auto_payment_allowed INTEGER NOT NULL,"
                   " auto_payment INTEGER NOT NULL DEFAULT 0)")
        .Run();
    TStatement(db, "CREATE TABLE shipment_invoice_accounts(shipper INTEGER NOT NULL, currency TEXT NOT NULL,"
                   " account INTEGER NOT NULL, name TEXT NOT NULL, allowance INTEGER NOT NULL,"
                   " active INTEGER NOT NULL, PRIMARY KEY(shipper, currency))")
        .Run();
    for (const TDemoShipmentInvoiceAccount& a : kDemoShipmentInvoiceAccounts)
        TStatement(db, "INSERT INTO shipment_invoice_accounts VALUES(?, ?, ?, ?, ?, ?)")
            .Bind(1, a.Shipper)
            .Bind(2, std::string(a.Currency))
            .Bind(3, a.Account)
            .Bind(4, std::string(a.Name))
            .Bind(5, a.Allowance)
            .Bind(6, int64_t{a.Active})
            .Run();
    // The table does not stop a shipment from being billed twice. That rule is kept by
    // UpdateShipmentInvoice, which checks the lines against UninvoicedShipments before it writes
    // them.
    TStatement(db, "CREATE TABLE shipment_invoice_lines(invoice INTEGER NOT NULL, shipment INTEGER NOT NULL,"
                   " amount INTEGER NOT NULL)")
        .Run();
    // Holds the last number given out in a year, not the next one; NextShipmentIdResult raises it
    // before reading.
    TStatement(db, "CREATE TABLE shipment_id_sequences(year INTEGER PRIMARY KEY, last INTEGER NOT NULL)").Run();
    for (const TDemoShipment& s : kDemoShipments) {
        TStatement(db, "INSERT INTO shipments VALUES(?, ?, ?, ?, ?)")
            .Bind(1, s.Id)
            .Bind(2, std::string(s.ShipmentId))
            .Bind(3, s.Status)
            .Bind(4, std::string(s.Date))
            .Bind(5, std::string(s.Tracking))
            .Run();
        TStatement(db, "INSERT INTO shipment_shippers VALUES(?, 1, ?)").Bind(1, s.Id).Bind(2, s.Shipper).Run();
    }
    // These get rows 3 and 4 but do not count for the 2026 sequence, as their ids belong to 2025.
    for (const TDemoShipment& s : kDemoEarlierShipments) {
        TStatement(db, "INSERT INTO shipments VALUES(?, ?, ?, ?, ?)")
            .Bind(1, s.Id)
            .Bind(2, std::string(s.ShipmentId))
            .Bind(3, s.Status)
            .Bind(4, std::string(s.Date))
            .Bind(5, std::string(s.Tracking))
            .Run();
        TStatement(db, "INSERT INTO shipment_shippers VALUES(?, 1, ?)").Bind(1, s.Id).Bind(2, s.Shipper).Run();
    }
    // These boxes have no item rows, hence the piece count of 0.
    for (const TDemoShippingBox& b : kDemoEarlierBoxes)
        TStatement(db, "INSERT INTO shipping_boxes VALUES(?, ?, ?, ?, ?, 0, ?)")
            .Bind(1, b.Id)
            .Bind(2, std::string(b.BoxId))
            .Bind(3, b.Participant)
            .Bind(4, b.BoxType)
            .Bind(5, b.ReceiptStatus)
            .Bind(6, b.Shipment)
            .Run();
    // The demo's shipments of this year are the first of their year.
    TStatement(db, "INSERT INTO shipment_id_sequences VALUES(2026, ?)")
        .Bind(1, static_cast<int64_t>(std::size(kDemoShipments)))
        .Run();
    // The pieces are counted from the demo items, so box 1 gets 2 and box 3 gets 1.
    for (const TDemoShippingBox& b : kDemoShippingBoxes) {
        int64_t pieces = 0;
        for (const TDemoShippingItem& i : kDemoShippingItems) pieces += i.Box == b.Id ? 1 : 0;
        TStatement insert(db, "INSERT INTO shipping_boxes VALUES(?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, b.Id).Bind(2, std::string(b.BoxId)).Bind(3, b.Participant).Bind(4, b.BoxType);
        insert.Bind(5, b.ReceiptStatus).Bind(6, pieces);
        // A parameter left unbound is null in SQLite, which is how a waiting box gets a null
        // shipment. Binding the 0 of the demo row would hide the box from the search for available
        // ones.
        if (b.Shipment != 0) insert.Bind(7, b.Shipment);
        insert.Run();
    }
    // One counter runs over the items of all these boxes, so box 4 has the positions 5 and 6. The
    // order within a box is still right, and EnsurePackedBoxes relies on the distinct positions to
    // give each item its own title key, 801 to 808.
    int64_t position = 0;
    for (const TDemoShippingItem& i : kDemoShippingItems)
        TStatement(db, "INSERT INTO shipping_box_items VALUES(?, ?, ?, ?, ?, ?, 'EUR')")
            .Bind(1, i.Box)
            .Bind(2, ++position)
            .Bind(3, i.ItemId)
            .Bind(4, std::string(i.Barcode))
            .Bind(5, std::string(i.Title))
            .Bind(6, i.Price)
            .Run();
    // "INV-S-1" bills "2026/1"; "2026/2" waits for its invoice.
    TStatement(db, "INSERT INTO shipment_invoices(id, invoice_id, shipper, status, total, currency, invoice_date,"
                   " auto_payment_allowed) VALUES(1, 'INV-S-1', 5, 0, 4500, 'EUR', '20260420000000', 1)")
        .Run();
    // This line is what takes shipment 1 out of UninvoicedShipments; its amount equals the
    // invoice's total, 45.00 EUR.
    TStatement(db, "INSERT INTO shipment_invoice_lines VALUES(1, 1, 4500)").Run();
    // Runs after the box items are stored, because it derives their details from them, and before
    // the commit, so that its tables belong to the same set.
    EnsurePackedBoxes(db);
    transaction.Commit();
}

// Finds boxes that wait for a shipment, or one box or shipment by its printed id. Both kinds come
// back in one id space, which PresentShipping and the record locks take apart by
// kShippingBoxIdBase.
TRecordIds SearchShipping(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseShipAvailableTerm && query.Use != kUseShipShipmentIdTerm && query.Use != kUseShipBoxIdTerm)
        throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        // This use has no value to compare with, so the term is not looked at. A box qualifies
        // when it is in progress, status 0, and has no shipment.
        if (query.Use == kUseShipAvailableTerm) {
            TStatement find(db, "SELECT id FROM shipping_boxes WHERE receipt_status = 0 AND shipment IS NULL"
                                " ORDER BY id");
            while (find.Step()) found.push_back(kShippingBoxIdBase + find.Int(0));
            return;
        }
        if (query.Term.empty()) return;
        const bool shipment = query.Use == kUseShipShipmentIdTerm;
        TStatement find(db, shipment ? "SELECT id FROM shipments WHERE shipment_id = ?"
                                     : "SELECT id FROM shipping_boxes WHERE box_id = ?");
        find.Bind(1, query.Term);
        // Both id columns are unique, so there is at most one hit. Shipment row 2 answers as 2 and
        // box row 2 as 1000002, which is why shipment rows have to stay below the base.
        if (find.Step()) found.push_back((shipment ? 0 : kShippingBoxIdBase) + find.Int(0));
    });
    return found;
}

// Rebuilds the record from the tables at each call, so it shows changes made after the search. An
// empty syntax is served as GRS-1; another syntax gets diagnostic 239.
TBERValue PresentShipping(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    TBERValue subtree;
    // Undoes the offset of SearchShipping: 1000004 is box row 4, while 4 is shipment row 4.
    const bool box = id >= kShippingBoxIdBase;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        subtree = box ? BoxSubtree(db, id - kShippingBoxIdBase) : ShipmentSubtree(db, id);
    });
    if (!subtree.IsPresent()) return ShipGone("shipping record " + std::to_string(id));
    return ShipRecord(64, {ShipValue(box ? 28 : 29, std::move(subtree))});
}

// Evaluates one term of the search for a new invoice. The invoice id and shipper terms just fill
// the context, so they have to come before the insert flag or shipment id term, which reads them.
// The returned 1 is a placeholder that marks the term as matched; the real id waits in the context
// until FinishAddShipmentInvoice.
TRecordIds SearchAddShipmentInvoice(TCatalogue& catalogue, const TTermQuery& query)
{
    TShipOfferContext& context = shipOfferContext;
    switch (query.Use) {
    case kUseShipInvoiceIdTerm:
        context.InvoiceId = query.Term;
        return {1};
    case kUseShipShipperTerm:
        // A shipper that is not a number becomes -1, the same value that stands for a missing
        // shipper term, and so has no open shipments in the demo data.
        context.Shipper = ShipNumber(query.Term).value_or(-1);
        return {1};
    case kUseShipInsertFlagTerm:
    case kUseShipShipmentIdTerm:
        break;
    default:
        throw ESearchError(114, std::to_string(query.Use));
    }
    const int64_t shipper = context.Shipper.value_or(-1);
    const std::string invoiceId = context.InvoiceId.value_or("");
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        const std::vector<int64_t> open = UninvoicedShipments(db, shipper);
        if (query.Use == kUseShipInsertFlagTerm) {
            // The flag "0" asks that the invoice id be new for this shipper. With another flag
            // value this test is skipped, and an id already in use is let through to the offer.
            if (query.Term == "0") {
                TStatement taken(db, "SELECT 1 FROM shipment_invoices WHERE invoice_id = ? AND shipper = ?");
                taken.Bind(1, invoiceId).Bind(2, shipper);
                if (taken.Step()) throw ESearchError(kDiagDuplicateShipmentInvoice, invoiceId);
            }
            if (open.empty()) throw ESearchError(kDiagNoUninvoicedShipment, std::to_string(shipper));
            // The offer for all open shipments has 0 as its lower part: shipper 5 gives 5000000.
            context.Offer = shipper * kShipOfferShipperFactor;
            return;
        }
        TStatement find(db, "SELECT id FROM shipments WHERE shipment_id = ?");
        find.Bind(1, query.Term);
        const int64_t row = find.Step() ? find.Int(0) : -1;
        // An unknown shipment id gives -1, which is not in the list. Unknown, unsent and billed
        // shipments and those of another shipper therefore end in the same refusal.
        if (std::find(open.begin(), open.end(), row) == open.end())
            throw ESearchError(kDiagNoUninvoicedShipment, query.Term);
        // Shipment row 4 of shipper 5 becomes offer 5000004. The row has to stay below the factor,
        // or it would run into the shipper's part.
        context.Offer = shipper * kShipOfferShipperFactor + row;
    });
    return {1};
}

// Swaps the placeholder ids for the offer built by the terms. The given ids count just as empty or
// not: an empty set means that the terms had no common match, and then nothing is offered.
TRecordIds FinishAddShipmentInvoice(const TRecordIds& ids)
{
    // The context is emptied before the tests, so the terms do not carry over into this thread's
    // next search even when this one found nothing.
    const TShipOfferContext context = std::exchange(shipOfferContext, {});
    if (ids.empty() || !context.Offer) return {};
    {
        const std::lock_guard<std::mutex> lock(shipOfferIdsMutex);
        shipOfferInvoiceIds[*context.Offer] = context.InvoiceId.value_or("");
    }
    return {*context.Offer};
}

// Presents an invoice that is not stored yet: the header with the asked invoice id and shipper,
// and a line for each shipment it could bill. The client can fill it in and send it to
// UpdateShipmentInvoice.
TBERValue PresentAddShipmentInvoice(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    // Takes the offer apart: 5000004 is shipper 5 with shipment row 4, and 5000000 is shipper 5
    // with 0, meaning all open shipments.
    const int64_t shipper = id / kShipOfferShipperFactor;
    const int64_t one = id % kShipOfferShipperFactor;
    std::string invoiceId;
    {
        // The lock ends with this block, so it is not held during the database work below.
        const std::lock_guard<std::mutex> lock(shipOfferIdsMutex);
        if (const auto found = shipOfferInvoiceIds.find(id); found != shipOfferInvoiceIds.end()) invoiceId = found->second;
    }
    // The -1 stands where a stored invoice has its row id. These header elements are there even
    // when no shipment is open, so an outdated offer gives a record without lines, not a
    // diagnostic.
    std::vector<TBERValue> elements = {ShipValue(1, GrsNumber(-1)), ShipValue(2, GrsText(invoiceId)),
                                       ShipValue(3, GrsNumber(shipper)),
                                       ShipValue(7, TBERValue::Choice(-1, TBERValue::Boolean(shipper == kAutoPaymentShipper)))};
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        // The list is read again here, so a shipment billed between the search and this call no
        // longer appears in the offer.
        for (int64_t row : UninvoicedShipments(db, shipper)) {
            if (one != 0 && row != one) continue;
            TStatement shipment(db, "SELECT shipment_id, tracking, shipment_date,"
                                    " (SELECT COUNT(*) FROM shipping_boxes WHERE shipment = shipments.id)"
                                    " FROM shipments WHERE id = ?");
            shipment.Bind(1, row);
            if (!shipment.Step()) continue;
            std::vector<TBERValue> line = {ShipValue(14, GrsText(shipment.Text(0))),
                                           ShipValue(15, GrsText(shipment.Text(1)))};
            if (!shipment.Text(2).empty()) line.push_back(ShipValue(16, ShipDate(shipment.Text(2))));
            line.push_back(ShipValue(17, GrsNumber(shipment.Int(3))));
            elements.push_back(ShipValue(11, GrsSubtree(std::move(line))));
        }
    });
    return ShipRecord(67, std::move(elements));
}

// Finds stored invoices by invoice id or by shipper. An invoice id may give several results, as
// different shippers can use the same one.
TRecordIds SearchShipmentInvoices(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseShipInvoiceIdTerm && query.Use != kUseShipShipperTerm)
        throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        TStatement find(db, query.Use == kUseShipInvoiceIdTerm
                                ? "SELECT id FROM shipment_invoices WHERE invoice_id = ? ORDER BY id"
                                : "SELECT id FROM shipment_invoices WHERE shipper = ? ORDER BY id");
        // The invoice id is compared as text and the shipper as a number; a shipper term that is
        // not a number is searched as -1.
        if (query.Use == kUseShipInvoiceIdTerm) find.Bind(1, query.Term);
        else find.Bind(1, ShipNumber(query.Term).value_or(-1));
        while (find.Step()) found.push_back(find.Int(0));
    });
    return found;
}

TBERValue PresentShipmentInvoice(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    if (!syntax.empty() && syntax != kGRS1Oid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    std::vector<TBERValue> elements;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        TStatement invoice(db, "SELECT id, invoice_id, shipper, status, total, currency, invoice_date,"
                               " auto_payment_allowed, auto_payment FROM shipment_invoices WHERE id = ?");
        invoice.Bind(1, id);
        // Leaves `elements` empty, which is how the code after the callback knows that the invoice
        // does not exist.
        if (!invoice.Step()) return;
        elements = {ShipValue(1, GrsNumber(invoice.Int(0))),   ShipValue(2, GrsText(invoice.Text(1))),
                    ShipValue(3, GrsNumber(invoice.Int(2))),   ShipValue(4, GrsNumber(invoice.Int(3))),
                    ShipMoney(5, invoice.Int(4), invoice.Text(5)), ShipValue(6, ShipDate(invoice.Text(6))),
                    ShipValue(7, TBERValue::Choice(-1, TBERValue::Boolean(invoice.Int(7) != 0)))};
        // The automatic payment element is sent when it is set and left out otherwise, while the
        // permission in element 7 is there either way.
        if (invoice.Int(8) != 0) elements.push_back(ShipValue(8, TBERValue::Choice(-1, TBERValue::Boolean(true))));
        // The amount is column 3 and the box count column 4, so the calls below do not read the
        // columns in order.
        TStatement lines(db, "SELECT s.shipment_id, s.tracking, s.shipment_date, l.amount,"
                             " (SELECT COUNT(*) FROM shipping_boxes WHERE shipment = s.id)"
                             " FROM shipment_invoice_lines l JOIN shipments s ON s.id = l.shipment"
                             " WHERE l.invoice = ? ORDER BY s.id");
        lines.Bind(1, id);
        // The lines table has no currency of its own, so the line amounts are sent in the currency
        // of the invoice.
        const std::string currency = invoice.Text(5);
        while (lines.Step())
            elements.push_back(ShipValue(11, GrsSubtree({ShipValue(14, GrsText(lines.Text(0))),
                                                         ShipValue(15, GrsText(lines.Text(1))),
                                                         ShipValue(16, ShipDate(lines.Text(2))),
                                                         ShipValue(17, GrsNumber(lines.Int(4))),
                                                         ShipMoney(18, lines.Int(3), currency)})));
    });
    if (elements.empty()) return ShipGone("shipment invoice " + std::to_string(id));
    return ShipRecord(67, std::move(elements));
}

namespace {

// Gives a failed update with condition 1044. A caller with a more exact condition overwrites it
// afterwards, as UpdateShipping does with kDiagBoxExecutionFailed.
TAcqRecordUpdate ShippingRefused(std::string why)
{
    TAcqRecordUpdate result;
    result.Condition = 1044;
    result.AddInfo = std::move(why);
    return result;
}

// A zero date means no date and gives an empty text, which ShipmentSubtree then leaves out. Noon
// on 12 April 2026 becomes "20260412120000".
std::string ShippingStamp(TDateTime value)
{
    return value == 0 ? std::string() : FormatDateTime("yyyymmddhhnnss", value);
}

// The box row's values and items from the record; a new row when row is 0.
int64_t WriteShippingBox(sqlite3* db, TQelBoxRecord& box, int64_t row, std::optional<int64_t> shipment)
{
    // Runs inside the caller's transaction, as the box, its items, their details and the waiting
    // copies have to change together. The box label is unique in the table, so a new row needs a
    // label not stored yet.
    if (row == 0) {
        TStatement insert(db, "INSERT INTO shipping_boxes(box_id, participant, box_type, receipt_status, pieces,"
                              " shipment) VALUES(?, ?, ?, ?, ?, ?)");
        insert.Bind(1, box.GetBoxId()).Bind(2, box.GetParticipantId()).Bind(3, box.GetBoxTypeId());
        insert.Bind(4, box.GetReceiptStatus()).Bind(5, box.GetPieceCount());
        // Left unbound for a box that is saved on its own, which stores a null and makes it a
        // waiting box.
        if (shipment) insert.Bind(6, *shipment);
        insert.Run();
        // Has to be read before the item inserts below, as the next insert on this connection
        // changes the value.
        row = sqlite3_last_insert_rowid(db);
    } else {
        // Does not touch the shipment column, so saving a box by itself keeps it in its shipment.
        // WriteShipment sets that column with a statement of its own.
        TStatement(db, "UPDATE shipping_boxes SET box_id = ?, participant = ?, box_type = ?, receipt_status = ?,"
                       " pieces = ? WHERE id = ?")
            .Bind(1, box.GetBoxId())
            .Bind(2, box.GetParticipantId())
            .Bind(3, box.GetBoxTypeId())
            .Bind(4, box.GetReceiptStatus())
            .Bind(5, box.GetPieceCount())
            .Bind(6, row)
            .Run();
    }
    // The record's items are the box's full content, so the old rows go and the positions are
    // given anew from 1. An item missing from the record is thereby removed from the box.
    TStatement(db, "DELETE FROM shipping_box_items WHERE box = ?").Bind(1, row).Run();
    TStatement(db, "DELETE FROM shipping_box_item_details WHERE box = ?").Bind(1, row).Run();
    // The waiting copies this box held come back; those it holds now leave the answers.
    TStatement(db, "UPDATE box_title_copies SET box_id = NULL WHERE box_id = ?").Bind(1, box.GetBoxId()).Run();
    int64_t position = 0;
    for (auto items = box.GetItems(); !items->IsDone(); items->Next()) {
        TQelBoxItemRecord& item = items->CurrentItem();
        const TCurrencyUnit* price = item.GetPrice();
        // Prices are brought to two decimals before the digits are stored, so 12.5 becomes 1250.
        // An item without a price is stored as 0 in EUR.
        const TDecimalAmount cents = price ? price->GetValue().Rescaled(2) : TDecimalAmount{0, 2};
        TStatement(db, "INSERT INTO shipping_box_items VALUES(?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, row)
            .Bind(2, ++position)
            .Bind(3, item.GetItemId())
            .Bind(4, item.GetBarcode())
            .Bind(5, item.GetTitle())
            .Bind(6, cents.Digits)
            .Bind(7, price ? price->GetCurrencyCode() : std::string("EUR"))
            .Run();
        // Shares the position given to the item row above, which is how BoxSubtree joins the two.
        TStatement(db, "INSERT INTO shipping_box_item_details VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(1, row)
            .Bind(2, position)
            .Bind(3, item.GetIssueVolume())
            .Bind(4, item.GetLCCN())
            .Bind(5, item.GetCountry())
            .Bind(6, item.GetPublisher())
            .Bind(7, item.GetLanguage())
            .Bind(8, item.GetMaterialCode())
            .Bind(9, item.GetTitleKey())
            .Bind(10, item.GetDatePublished())
            .Run();
        // Matches no row when the item is not one of the waiting copies; the item is then simply
        // part of the box.
        TStatement(db, "UPDATE box_title_copies SET box_id = ? WHERE item_id = ?")
            .Bind(1, box.GetBoxId())
            .Bind(2, item.GetItemId())
            .Run();
    }
    // A record without an address leaves the stored address as it is. The box is the key of the
    // address table, so a new address replaces the old one.
    if (box.GetAddressId() > 0)
        TStatement(db, "INSERT OR REPLACE INTO shipping_box_addresses VALUES(?, ?)")
            .Bind(1, row)
            .Bind(2, box.GetAddressId())
            .Run();
    return row;
}

// The condition for a record that could be read but whose content is not acceptable: a shipment
// without a shipper, or a box with an item of another participant.
constexpr int kDiagBoxExecutionFailed = 224;

// The reason a box may not hold its items: a waiting copy of another
// participant's title. Empty when it may.
std::string ForeignBoxItem(sqlite3* db, TQelBoxRecord& box)
{
    // Stops at the first offending item and names it with its real participant. An item not found
    // among the waiting copies has no known participant here and passes.
    for (auto items = box.GetItems(); !items->IsDone(); items->Next()) {
        const int32_t itemId = items->CurrentItem().GetItemId();
        TStatement find(db, "SELECT t.participant FROM box_title_copies c JOIN box_titles t ON t.id = c.title_id"
                            " WHERE c.item_id = ?");
        find.Bind(1, itemId);
        if (find.Step() && find.Int(0) != box.GetParticipantId())
            return "item " + std::to_string(itemId) + " belongs to participant " + std::to_string(find.Int(0));
    }
    return {};
}

// Writes the shipment row, then its shippers, then its boxes, since the last two refer to the
// row's id. A row of 0 asks for a new shipment. The caller owns the transaction, so the steps
// become visible together.
int64_t WriteShipment(sqlite3* db, TQelShipmentRecord& shipment, int64_t row)
{
    if (row == 0) {
        TStatement(db, "INSERT INTO shipments(shipment_id, status, shipment_date, tracking) VALUES(?, ?, ?, ?)")
            .Bind(1, shipment.GetShipmentId())
            .Bind(2, shipment.GetStatus())
            .Bind(3, ShippingStamp(shipment.GetShipmentDate()))
            .Bind(4, shipment.GetTrackingNumber())
            .Run();
        // Read before the shippers are inserted, because their rows would change the last inserted
        // id.
        row = sqlite3_last_insert_rowid(db);
    } else {
        TStatement(db, "UPDATE shipments SET shipment_id = ?, status = ?, shipment_date = ?, tracking = ? WHERE id = ?")
            .Bind(1, shipment.GetShipmentId())
            .Bind(2, shipment.GetStatus())
            .Bind(3, ShippingStamp(shipment.GetShipmentDate()))
            .Bind(4, shipment.GetTrackingNumber())
            .Bind(5, row)
            .Run();
    }
    // The shippers are replaced as a whole and numbered from 1 in the record's order, which
    // ShipmentSubtree keeps when it sends them.
    TStatement(db, "DELETE FROM shipment_shippers WHERE shipment = ?").Bind(1, row).Run();
    int64_t position = 0;
    for (auto shippers = shipment.GetShippers(); !shippers->IsDone(); shippers->Next())
        TStatement(db, "INSERT INTO shipment_shippers VALUES(?, ?, ?)")
            .Bind(1, row)
            .Bind(2, ++position)
            .Bind(3, shippers->GetShipperId())
            .Run();
    // The boxes it names are its own now; the rest leave it.
    TStatement(db, "UPDATE shipping_boxes SET shipment = NULL WHERE shipment = ?").Bind(1, row).Run();
    // Comes after the release above: the boxes named by the record are attached again one by one,
    // and a box it no longer names stays without a shipment.
    for (auto boxes = shipment.GetAssignedBoxes(); !boxes->IsDone(); boxes->Next()) {
        // The status is set on the record's own box, not just on the row, so the record returned
        // to the client shows it as well.
        TQelBoxRecord& box = boxes->GetCurrent();
        // A box goes out with its shipment: prepared, or shipped with it.
        box.SetReceiptStatus(shipment.GetStatus() == 1 ? 2 : 1);
        TStatement find(db, "SELECT id FROM shipping_boxes WHERE box_id = ?");
        find.Bind(1, box.GetBoxId());
        // A box is recognised by its label, not by the id in the record. A label not stored yet
        // gives 0, which makes WriteShippingBox insert the box.
        const int64_t boxRow = find.Step() ? find.Int(0) : 0;
        // The box is written first, as an argument of this statement, and then attached. For a
        // known box this is the step that sets the shipment, because WriteShippingBox leaves the
        // column alone on an update.
        TStatement(db, "UPDATE shipping_boxes SET shipment = ? WHERE id = ?")
            .Bind(1, row)
            .Bind(2, WriteShippingBox(db, box, boxRow, row))
            .Run();
    }
    return row;
}

}  // namespace

bool IsShippingDatabase(const std::string& name) { return IsDatabaseNamed(name, {kShippingDatabase}); }

// Handles insert (1), replace (2) and release of a lock (5) for both boxes and shipments. The
// record is parsed first because its type decides which table and which lock are meant. The lock
// rules come next, and the database is opened after them, so a locked record is refused without a
// transaction.
TAcqRecordUpdate UpdateShipping(TCatalogue& catalogue, int action, const std::string& recordId,
                                const TBERValue& list, const void* session)
{
    if (action != 1 && action != 2 && action != 5)
        return ShippingRefused("action " + std::to_string(action) + " is not supported");
    TPartialPtr<TXarGenericRecord> record = TXarGenericRecord::CreateRecord(kGRS1Oid, list);
    // The parsed record is a box, a shipment or something else, so at most one of the two pointers
    // is used from here on. A box record also has to hold its box element.
    auto* box = dynamic_cast<TQelBoxRecord*>(record.get());
    auto* shipment = dynamic_cast<TQelShipmentRecord*>(record.get());
    if ((!box || !box->GetBoxElement()) && !shipment) return ShippingRefused("neither a box nor a shipment");
    int64_t row = box ? box->GetRecordId() : shipment->GetRecordNumber();
    // A positive record id given with the request wins over the number inside the record. Without
    // a usable one the record's own number stays.
    if (const std::optional<int64_t> given = ShipNumber(recordId); given && *given > 0) row = *given;
    // Locks use the same numbers as the search results, so box 7 is locked as 1000007 and does not
    // clash with shipment 7.
    const int64_t lockId = box ? kShippingBoxIdBase + row : row;
    TRecordLocks& locks = catalogue.GetLocks();
    // A release needs no database work and does not test whether the row exists.
    if (action == 5) {
        locks.Unlock(TRecordLocks::TKind::Shipping, lockId, session);
        TAcqRecordUpdate released;
        released.Success = true;
        released.Id = row;
        released.What = "Record released";
        return released;
    }
    if (action == 2) {
        if (row <= 0) return ShippingRefused("no record id to replace");
        // Two separate refusals: one names the other holder of the lock, the next one applies when
        // nobody holds it. A replace therefore goes through only under the session's own lock.
        const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Shipping, lockId, session);
        if (!holder.empty()) return ShippingRefused(TRecordLocks::LockedText(row, holder));
        if (!locks.IsLocked(TRecordLocks::TKind::Shipping, lockId))
            return ShippingRefused("record " + std::to_string(row) + " is not locked for update");
    }
    TAcqRecordUpdate result;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        // The waiting copies a box takes are marked in the same transaction.
        EnsureBoxTitles(db);
        // Opened after the table setup, as EnsureShipments runs a transaction of its own.
        TTransaction transaction(db);
        if (action == 2) {
            // An update of a missing row would change nothing without an error, while the item or
            // shipper rows would still be written for it. The row is therefore tested first.
            TStatement exists(db, box ? "SELECT 1 FROM shipping_boxes WHERE id = ?" : "SELECT 1 FROM shipments WHERE id = ?");
            exists.Bind(1, row);
            if (!exists.Step()) {
                result = ShippingRefused("record " + std::to_string(row) + " does not exist");
                return;
            }
        }
        if (shipment && !shipment->GetShippers()->GetCount()) {
            result = ShippingRefused("a shipment needs a shipper");
            result.Condition = kDiagBoxExecutionFailed;
            return;
        }
        if (box) {
            const std::string foreign = ForeignBoxItem(db, *box);
            if (!foreign.empty()) {
                result = ShippingRefused(foreign);
                result.Condition = kDiagBoxExecutionFailed;
                return;
            }
        }
        // An insert passes 0, whatever number the record carries, so it makes a new row. A box
        // saved on its own is passed no shipment.
        const int64_t stored =
            box ? WriteShippingBox(db, *box, action == 1 ? 0 : row, std::nullopt) : WriteShipment(db, *shipment, action == 1 ? 0 : row);
        transaction.Commit();
        // The stored id is put into the record before its elements are copied into the reply
        // below, so that the client learns the number of a new record.
        if (box) box->SetRecordId(static_cast<int32_t>(stored));
        else shipment->SetRecordNumber(static_cast<int32_t>(stored));
        result.Success = true;
        result.Id = stored;
        result.What = action == 1 ? "Record inserted" : "Record replaced";
        result.Returned = TBERValue::ExternalValue(kGRS1Oid, *record->GetRoot()->GetElementList());
    });
    return result;
}

// Gives out the next shipment id of the current year. The number is used up even if the client
// never stores the shipment, so the ids may have gaps but do not repeat within a year.
TBERValue NextShipmentIdResult(TCatalogue& catalogue)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, and the year is that of the server's local time, so the sequence
    // changes over at local midnight.
    const int64_t year = 1900 + local.tm_year;
    int64_t next = 0;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        TTransaction transaction(db);
        // The first request of a year inserts 1 and later ones add 1. With the demo rows the 2026
        // sequence stands at 2, so the first id given out in that year is "2026/3".
        TStatement(db, "INSERT INTO shipment_id_sequences(year, last) VALUES(?1, 1)"
                       " ON CONFLICT(year) DO UPDATE SET last = last + 1")
            .Bind(1, year)
            .Run();
        // Read in the same transaction as the increase, so that no other connection can raise the
        // number in between.
        TStatement read(db, "SELECT last FROM shipment_id_sequences WHERE year = ?");
        read.Bind(1, year);
        if (read.Step()) next = read.Int(0);
        transaction.Commit();
    });
    TBERValue result = TBERValue::Sequence(bt::T351);
    result[0] = TBERValue::Boolean(true);
    result[2] = TBERValue::Text(std::to_string(year) + "/" + std::to_string(next));
    return TBERValue::Choice(2, std::move(result));
}

namespace {

// The confirm condition is a question: the same invoice passes when it is sent again with the
// override. The disabled account is a plain refusal that a confirmation does not lift.
constexpr int kDiagShipmentInvoiceConfirm = 18001;
constexpr int kDiagShipmentInvoiceAccountDisabled = 3216;

// Two decimals and then the bare digits give hundredths, the unit of the tables: 450.5 becomes
// 45050.
int64_t ShipHundredths(const TCurrencyUnit& unit) { return unit.GetValue().Rescaled(2).Digits; }

// The amount the line carries in (4,18); 0 without one.
int64_t LineHundredths(IQelShipmentInvoiceLine& line)
{
    // An element with another kind of content counts as no amount. The unit returned by
    // GetCurrencyUnit is owned here and freed on return.
    const TXarTaggedElement* amount = TGRS1TagAdapter::FindElement(4, 18, -1, false, line.GetElement());
    std::unique_ptr<TCurrencyUnit> unit =
        amount && amount->GetContentKind() == ckIntUnit ? amount->GetCurrencyUnit() : nullptr;
    return unit ? ShipHundredths(*unit) : 0;
}

// The counterpart of ShippingRefused for invoices, with the condition chosen by the caller.
// Failures stays empty unless the refusal concerns an account; the caller then adds an entry.
TShipmentInvoiceSave InvoiceRefused(int condition, std::string why)
{
    TShipmentInvoiceSave save;
    save.Update.Condition = condition;
    save.Update.AddInfo = std::move(why);
    return save;
}

// The failure's reason as the client reads it: 0 the account is disabled,
// 3 the amount exceeds the allowance (a question).
constexpr int64_t kFailDisabled = 0;
constexpr int64_t kFailConfirm = 3;

// Describes one account that cannot be charged. `needed` is the amount beyond the allowance in
// hundredths; it is left out at 0, as for a disabled account, where no amount would help.
TBERValue InvoiceFundFailure(int64_t account, const std::string& name, int64_t reason, int64_t needed,
                             const std::string& currency)
{
    TBERValue record = TBERValue::Sequence(bt::T268);
    circ_wire::F(record, bt::T268, 1) = TBERValue::SequenceOf();
    circ_wire::F(record, bt::T268, 2) = TBERValue::Integer(account);
    // The kind of string is looked up in the table's entry for the tag, so the text is encoded as
    // the field declares it. The account goes out twice, as a number in field 2 and as text in
    // field 4.
    circ_wire::F(record, bt::T268, 3) = TBERValue::Text(name, bt::T268.Entries[SlotOfTag(bt::T268, 3)].Kind);
    circ_wire::F(record, bt::T268, 4) =
        TBERValue::Text(std::to_string(account), bt::T268.Entries[SlotOfTag(bt::T268, 4)].Kind);
    circ_wire::F(record, bt::T268, 5) = TBERValue::Integer(reason);
    if (needed > 0) circ_wire::F(record, bt::T268, 6) = ProtocolMoney(needed, currency);
    return record;
}

}  // namespace

bool IsShipmentInvoiceDatabase(const std::string& name) { return IsDatabaseNamed(name, {kShipmentInvoiceDatabase}); }

// Tells whether the request carries the client's yes to going beyond the allowance. A missing
// qualifier, another reference or content in another encoding counts as no, so the question is
// asked again and the invoice is not saved unasked.
bool ShipmentInvoiceConfirmed(const TBERValue& qualifier)
{
    if (!qualifier.IsPresent() || qualifier.GetDirectReference() != kShipmentInvoiceOverrideOid ||
        qualifier.GetEncoding() != 0 || qualifier.IsRawContent())
        return false;
    TPartialPtr<TXarGenericRecord> record = TXarGenericRecord::CreateRecord(kGRS1Oid, qualifier.GetContent());
    return record && TGRS1TagAdapter::GetBoolean(false, 4, 35, -1, false, record->GetRoot());
}

// Saves an invoice after a series of checks: the record itself, then its existence or a duplicate,
// then the shipments, then the account. The transaction starts after the last check, so a refusal
// leaves the tables as they were. `confirmed` lifts the allowance check and no other.
TShipmentInvoiceSave UpdateShipmentInvoice(TCatalogue& catalogue, int action, const std::string& recordId,
                                           const TBERValue& list, bool confirmed)
{
    if (action != 1 && action != 2) return InvoiceRefused(1044, "action " + std::to_string(action) + " is not supported");
    TPartialPtr<TXarGenericRecord> record = TXarGenericRecord::CreateRecord(kGRS1Oid, list);
    auto* invoice = dynamic_cast<TQelShipmentInvoiceRecord*>(record.get());
    if (!invoice) return InvoiceRefused(1044, "not a shipment invoice");
    int64_t row = invoice->GetRecordNumber();
    if (const std::optional<int64_t> given = ShipNumber(recordId); given && *given > 0) row = *given;
    const std::string invoiceId = invoice->GetInvoiceId();
    const int64_t shipper = invoice->GetShipperId();
    // These checks need no database and come first, so the code below can count on an invoice id,
    // at least one line and, for a replace, a positive row.
    if (invoiceId.empty()) return InvoiceRefused(1044, "a shipment invoice needs an invoice id");
    if (invoice->GetLines().empty()) return InvoiceRefused(1044, "a shipment invoice needs a shipment");
    if (action == 2 && row <= 0) return InvoiceRefused(1044, "no record id to replace");
    const TCurrencyUnit& totalUnit = invoice->GetTotal();
    const int64_t total = ShipHundredths(totalUnit);
    // A total without a currency counts as EUR, both for choosing the account and for the stored
    // invoice.
    const std::string currency = totalUnit.GetCurrencyCode().empty() ? std::string("EUR") : totalUnit.GetCurrencyCode();
    TShipmentInvoiceSave save;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureShipments(db);
        if (action == 2) {
            TStatement exists(db, "SELECT 1 FROM shipment_invoices WHERE id = ?");
            exists.Bind(1, row);
            if (!exists.Step()) {
                save = InvoiceRefused(1044, "shipment invoice " + std::to_string(row) + " does not exist");
                return;
            }
        } else {
            // The same invoice id is allowed for another shipper. A replace does not come here, as
            // it would find its own row.
            TStatement taken(db, "SELECT 1 FROM shipment_invoices WHERE invoice_id = ? AND shipper = ?");
            taken.Bind(1, invoiceId).Bind(2, shipper);
            if (taken.Step()) {
                save = InvoiceRefused(kDiagDuplicateShipmentInvoice, invoiceId);
                return;
            }
        }
        // Each line names a shipment of the shipper that no other invoice bills.
        std::vector<std::pair<int64_t, int64_t>> lines;
        const std::vector<int64_t> open = UninvoicedShipments(db, shipper);
        for (const auto& line : invoice->GetLines()) {
            // The subquery gives the invoice that bills the shipment, or null when there is none.
            // This tells a shipment of the invoice being replaced from one billed elsewhere.
            TStatement find(db, "SELECT s.id, (SELECT invoice FROM shipment_invoice_lines WHERE shipment = s.id)"
                                " FROM shipments s WHERE s.shipment_id = ?");
            find.Bind(1, line->GetShipmentId());
            const bool found = find.Step();
            const int64_t shipment = found ? find.Int(0) : -1;
            // When an invoice is replaced, its own shipments are already billed and so not in the
            // open list. Replacing demo invoice 1 with "2026/1" passes here because the shipment's
            // invoice is row 1; on an insert the same shipment is refused.
            const bool ours = found && !find.IsNull(1) && action == 2 && find.Int(1) == row;
            if (!ours && std::find(open.begin(), open.end(), shipment) == open.end()) {
                save = InvoiceRefused(kDiagNoUninvoicedShipment, line->GetShipmentId());
                return;
            }
            lines.emplace_back(shipment, LineHundredths(*line));
        }
        // A shipper without an account in the currency is not checked further, and the invoice is
        // saved. In the demo, shipper 5 is checked for EUR and USD and refused for SEK.
        TStatement account(db, "SELECT account, name, allowance, active FROM shipment_invoice_accounts"
                               " WHERE shipper = ? AND currency = ?");
        account.Bind(1, shipper).Bind(2, currency);
        if (account.Step()) {
            if (account.Int(3) == 0) {
                save = InvoiceRefused(kDiagShipmentInvoiceAccountDisabled, "An account of the invoice cannot be charged");
                save.Failures.push_back(InvoiceFundFailure(account.Int(0), account.Text(1), kFailDisabled, 0, currency));
                return;
            }
            // For EUR the demo allowance is 50000, so a total of 600.00 is 60000 and the failure
            // reports 10000, or 100.00, as missing. A total of exactly 500.00 passes without a
            // question.
            if (total > account.Int(2) && !confirmed) {
                save = InvoiceRefused(kDiagShipmentInvoiceConfirm, "The invoice goes beyond an account's free balance");
                save.Failures.push_back(
                    InvoiceFundFailure(account.Int(0), account.Text(1), kFailConfirm, total - account.Int(2), currency));
                return;
            }
        }
        TTransaction transaction(db);
        const std::string date = ShippingStamp(invoice->GetInvoiceDate());
        if (action == 1) {
            // Whether automatic payment is allowed follows from the shipper, not from the record
            // the client sent; the client's own choice goes into the last column.
            TStatement(db, "INSERT INTO shipment_invoices(invoice_id, shipper, status, total, currency, invoice_date,"
                           " auto_payment_allowed, auto_payment) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
                .Bind(1, invoiceId)
                .Bind(2, shipper)
                .Bind(3, invoice->GetStatus())
                .Bind(4, total)
                .Bind(5, currency)
                .Bind(6, date)
                .Bind(7, int64_t{shipper == kAutoPaymentShipper})
                .Bind(8, int64_t{invoice->GetAutoPayment()})
                .Run();
            row = sqlite3_last_insert_rowid(db);
        } else {
            // The invoice id, the shipper and the payment permission stay as they were inserted; a
            // replace changes the other values and the lines.
            TStatement(db, "UPDATE shipment_invoices SET status = ?, total = ?, currency = ?, invoice_date = ?,"
                           " auto_payment = ? WHERE id = ?")
                .Bind(1, invoice->GetStatus())
                .Bind(2, total)
                .Bind(3, currency)
                .Bind(4, date)
                .Bind(5, int64_t{invoice->GetAutoPayment()})
                .Bind(6, row)
                .Run();
            // The lines are replaced as a whole. A shipment dropped from the invoice has no line
            // afterwards and so becomes open for another one.
            TStatement(db, "DELETE FROM shipment_invoice_lines WHERE invoice = ?").Bind(1, row).Run();
        }
        for (const auto& [shipment, amount] : lines)
            TStatement(db, "INSERT INTO shipment_invoice_lines VALUES(?, ?, ?)")
                .Bind(1, row)
                .Bind(2, shipment)
                .Bind(3, amount)
                .Run();
        transaction.Commit();
        // Set before the elements are copied into the reply, so that a new invoice comes back with
        // its row id in place of the -1 of the offer.
        invoice->SetRecordNumber(static_cast<int32_t>(row));
        save.Update.Success = true;
        save.Update.Id = row;
        save.Update.What = action == 1 ? "Record inserted" : "Record replaced";
        save.Update.Returned = TBERValue::ExternalValue(kGRS1Oid, *record->GetRoot()->GetElementList());
    });
    return save;
}

// Builds the reply for an invoice refused over its account. It carries the diagnostic and the list
// of failures together, so the client gets both the condition, which may be a question, and the
// account with the missing amount.
TBERValue ShipmentInvoiceFundReply(const TShipmentInvoiceSave& save)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(save.Update.Condition, save.Update.AddInfo);
    body[3] = TBERValue::SequenceOf(save.Failures);
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    // Acquisitions (4), its add response (1).
    reply[1] = TBERValue::Choice(4, TBERValue::Choice(1, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

}  // namespace halvex::server
