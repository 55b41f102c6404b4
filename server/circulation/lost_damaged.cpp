/*
 * Keeps the cost data of items, serves it as GRS-1 records and books charges for lost or damaged
 * copies. SetItemCost fills item_costs, and search, present and charging each join that table with
 * items, so an item without a cost row does not exist for them. LostDamagedResult checks a
 * request, stores the charge in lost_damaged_charges and answers with a package, and
 * LostDamagedCharges reads the charges back. Amounts are decimal text in the database and digits
 * with a scale on the wire; Money and DecimalOf convert between the two.
 */
#include "server/circulation/lost_damaged.h"

#include <sqlite3.h>

#include <cstdlib>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/xar_pdu.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

// Run at the start of each database block here, so the entry points can be called in any order on
// a new database. Prices are TEXT so that a decimal such as 12.50 keeps its digits exactly.
void EnsureLostDamagedTables(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS item_costs(item INTEGER PRIMARY KEY, acquired TEXT NOT NULL,"
                   " lamination INTEGER NOT NULL, invoice_price TEXT NOT NULL, original_price TEXT NOT NULL,"
                   " currency TEXT NOT NULL, rate TEXT NOT NULL, depreciation INTEGER NOT NULL,"
                   " max_depreciation INTEGER NOT NULL, binding TEXT NOT NULL, lamination_cost TEXT NOT NULL,"
                   " surcharge INTEGER NOT NULL, fines TEXT NOT NULL, locked INTEGER NOT NULL,"
                   " accession TEXT NOT NULL)")
        .Run();
    // The table itself accepts several rows for one item; the lookup in LostDamagedResult is what
    // holds them to one per item and kind of charge.
    TStatement(db, "CREATE TABLE IF NOT EXISTS lost_damaged_charges(id INTEGER PRIMARY KEY, item INTEGER NOT NULL,"
                   " lost INTEGER NOT NULL, amount TEXT NOT NULL, currency TEXT NOT NULL, note TEXT NOT NULL,"
                   " user TEXT NOT NULL)")
        .Run();
}

TBERValue Content(int kind, TBERValue value) { return TBERValue::Choice(kind, std::move(value)); }

// A decimal text as an IntUnit of the currency: digits and a scale factor.
TBERValue Money(const std::string& decimal, const std::string& currency)
{
    // Drops the point and counts the characters after it: "12.50" becomes digits 1250 with scale
    // 2, "100" becomes 100 with scale 0. Trailing zeros are kept, and an empty text gives 0.
    std::string digits;
    int scale = 0;
    bool after = false;
    for (char c : decimal) {
        if (c == '.') {
            after = true;
            continue;
        }
        digits += c;
        if (after) ++scale;
    }
    // DecimalOf reads the scale back from slot 3 and CurrencyOf the code from slot 2, so these
    // positions must stay in step with both.
    TBERValue unit = TBERValue::Sequence(bt::T3);
    unit[0] = TBERValue::Sequence(bt::T2);
    unit[0][0] = TBERValue::Text("z3950", TTagKind::TTbPChar);
    unit[1] = TBERValue::Choice(1, TBERValue::Text("iso4217-1990", TTagKind::TTbPChar));
    unit[2] = TBERValue::Choice(1, TBERValue::Text(currency, TTagKind::TTbPChar));
    unit[3] = TBERValue::Integer(scale);
    TBERValue value = TBERValue::Sequence(bt::T4);
    value[0] = TBERValue::Text(digits.empty() ? "0" : digits, TTagKind::TTbBigInt);
    value[1] = std::move(unit);
    return Content(1, std::move(value));
}

// The IntUnit's value as a decimal text, and whether it is above 0.
std::string DecimalOf(const TBERValue& intUnit, bool& positive)
{
    // The reverse of Money. A missing value counts as 0 and a missing scale as 0, so the digits
    // are then taken as a whole number.
    std::string digits = SlotOf(intUnit, 0).IsPresent() ? SlotOf(intUnit, 0).GetText() : "0";
    const TBERValue& unit = SlotOf(intUnit, 1);
    const int scale = SlotOf(unit, 3).IsPresent() ? static_cast<int>(SlotOf(unit, 3).GetInt()) : 0;
    // The sign is taken off before the zeros are put in front; otherwise -5 with scale 2 would
    // turn into "0.-5" instead of "-0.05".
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    // One digit other than 0 is enough, wherever the point falls, so 0.01 is positive while 000
    // and negative amounts are not.
    positive = !negative && digits.find_first_not_of('0') != std::string::npos;
    // Pads until at least one digit stands before the point: 5 with scale 2 grows to 005 and
    // becomes "0.05", while 1250 becomes "12.50" without padding.
    if (scale > 0) {
        while (static_cast<int>(digits.size()) <= scale) digits.insert(0, "0");
        digits.insert(digits.size() - static_cast<size_t>(scale), ".");
    }
    return (negative ? "-" : "") + digits;
}

// Gives the code only if the unit was sent as alternative 1, the form Money writes. A missing unit
// or another form gives an empty text.
std::string CurrencyOf(const TBERValue& intUnit)
{
    const TBERValue& unit = SlotOf(SlotOf(intUnit, 1), 2);
    return unit.IsPresent() && unit.GetChoice() == 1 ? unit.GetAlternative().GetText() : "";
}

// A refusal travels as a normal result package: false in slot 0 and one diagnostic, condition 100
// with the reason, in slot 1.
TBERValue Failed(const std::string& addInfo)
{
    TBERValue package = TBERValue::Sequence(bt::T238);
    package[0] = TBERValue::Boolean(false);
    package[1] = TBERValue::SequenceOf({circ_wire::DiagRec(100, addInfo)});
    return TBERValue::Choice(2, std::move(package));
}

}  // namespace

// Replaces the item's whole cost row, so a caller who changes one value must pass the others
// again. The item id is not checked against items here.
void SetItemCost(TCatalogue& catalogue, int64_t item, const TItemCost& c)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureLostDamagedTables(db);
        TStatement put(db, "INSERT OR REPLACE INTO item_costs(item, acquired, lamination, invoice_price, original_price,"
                           " currency, rate, depreciation, max_depreciation, binding, lamination_cost, surcharge, fines,"
                           " locked, accession) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The positions follow the column list of the INSERT above; a new column has to be added
        // in both places and in the table.
        put.Bind(1, item).Bind(2, c.AcquiredAt).Bind(3, c.Lamination).Bind(4, c.InvoicePrice).Bind(5, c.OriginalPrice);
        put.Bind(6, c.Currency).Bind(7, c.ExchangeRate).Bind(8, c.Depreciation).Bind(9, c.MaxDepreciation);
        put.Bind(10, c.BindingCost).Bind(11, c.LaminationCost).Bind(12, c.Surcharge).Bind(13, c.OverdueFines);
        put.Bind(14, c.Locked ? 1 : 0).Bind(15, c.AccessionNumber);
        put.Run();
    });
}

// Finds items by barcode alone; another use attribute raises diagnostic 114 before the database is
// touched. A barcode whose item has no cost row gives an empty result, not an error.
TRecordIds SearchLostDamaged(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseItemBarcode) throw ESearchError(114, std::to_string(query.Use));
    TRecordIds ids;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureLostDamagedTables(db);
        TStatement find(db, "SELECT i.id FROM items i JOIN item_costs c ON c.item = i.id WHERE i.barcode = ?");
        find.Bind(1, query.Term);
        while (find.Step()) ids.push_back(find.Int(0));
    });
    return ids;
}

// Builds the record for an item id as found by SearchLostDamaged. The two unnamed texts have no
// influence on the result. Alternative 1 of the answer is a record, alternative 2 a diagnostic.
TBERValue PresentLostDamaged(TCatalogue& catalogue, int64_t id, const std::string&, const std::string&)
{
    std::vector<TBERValue> elements;
    bool found = false;
    int64_t titleRecord = -1;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureLostDamagedTables(db);
        TStatement item(db, "SELECT i.barcode, i.item_class, i.record, c.acquired, c.lamination, c.invoice_price,"
                            " c.original_price, c.currency, c.rate, c.depreciation, c.max_depreciation, c.binding,"
                            " c.lamination_cost, c.surcharge, c.fines, c.locked, c.accession"
                            " FROM items i JOIN item_costs c ON c.item = i.id WHERE i.id = ?");
        item.Bind(1, id);
        // Leaves the lambda, not the method; found stays false and the diagnostic is returned
        // further down.
        if (!item.Step()) return;
        found = true;
        const std::string currency = item.Text(7);
        // These first five elements are added without conditions. The title is later inserted at
        // index 5 and depends on that count.
        elements.push_back(GrsElement(1, 1, GrsText(kLostDamagedSchemaOid), 1));
        elements.push_back(GrsElement(1, 1, GrsNumber(id)));
        elements.push_back(GrsElement(2, 1, GrsText(item.Text(0))));
        elements.push_back(GrsElement(3, 1, GrsNumber(item.Int(1))));
        elements.push_back(GrsElement(4, 1, GrsText(item.Text(16))));
        const int64_t record = item.Int(2);
        // Element 6 is sent only while the item has a loan that is not yet returned.
        TStatement loan(db, "SELECT out_at FROM loans WHERE item = ? AND returned_at IS NULL");
        loan.Bind(1, id);
        if (loan.Step()) elements.push_back(GrsElement(6, 1, Content(-24, TBERValue::Text(loan.Text(0)))));
        elements.push_back(GrsElement(7, 1, Content(-24, TBERValue::Text(item.Text(3)))));
        elements.push_back(GrsElement(8, 1, GrsNumber(item.Int(4))));
        // An empty price means not known and is left out, so the client can tell it from a price
        // of 0.
        if (!item.Text(5).empty()) elements.push_back(GrsElement(9, 1, Money(item.Text(5), currency)));
        if (!item.Text(6).empty()) elements.push_back(GrsElement(10, 1, Money(item.Text(6), currency)));
        elements.push_back(GrsElement(11, 1, GrsText(item.Text(8))));
        // A negative value stands for not set and is left out, while 0 is sent as a real value.
        if (item.Int(9) >= 0) elements.push_back(GrsElement(12, 1, GrsNumber(item.Int(9))));
        if (item.Int(10) >= 0) elements.push_back(GrsElement(13, 1, GrsNumber(item.Int(10))));
        // Binding and lamination costs are sent in USD whatever the currency of the item's prices.
        if (!item.Text(11).empty()) elements.push_back(GrsElement(14, 1, Money(item.Text(11), "USD")));
        if (!item.Text(12).empty()) elements.push_back(GrsElement(15, 1, Money(item.Text(12), "USD")));
        elements.push_back(GrsElement(16, 1, GrsNumber(item.Int(13))));
        elements.push_back(GrsElement(17, 1, GrsText(item.Text(14))));
        elements.push_back(GrsElement(18, 1, Content(-1, TBERValue::Boolean(item.Int(15) != 0))));
        titleRecord = record;
    });
    if (!found) return TBERValue::Choice(2, circ_wire::DiagRec(14, "item " + std::to_string(id) + " has no cost"));
    // The title comes from the bibliographic record, not from the item tables. Index 5 puts it
    // after element 4 and before 6 or 7, which keeps the elements in number order. If the record
    // cannot be parsed, the answer goes out without a title.
    if (const std::optional<TIsoRecord> bib = ParseIso(catalogue.GetRecord(titleRecord)))
        elements.insert(elements.begin() + 5, GrsElement(5, 1, GrsText(bib->Subfield("245", 'a'))));
    TBERValue record = TBERValue::Sequence(bt::T68);
    record[0] = TBERValue::ExternalValue(kGRS1Oid, TBERValue::SequenceOf(std::move(elements)));
    return TBERValue::Choice(1, std::move(record));
}

// Checks the request's form, then the amount, the item and earlier charges, and stores the charge
// only when all have passed. Each refusal comes back as a package from Failed, not as an
// exception.
TBERValue LostDamagedResult(TCatalogue& catalogue, const std::string& user, const TBERValue& request)
{
    const TBERValue& external = SlotOf(request, 8);
    // The content's alternative may be read only after the package is known to be present, of the
    // expected type and decoded, so the order of these conditions matters.
    if (!external.IsPresent() || external.GetDirectReference() != kLostDamagedPackageOid || external.IsRawContent() ||
        external.GetContent().GetChoice() != 1)
        return Failed("the lost/damaged request is missing");
    const TBERValue& fields = external.GetContent().GetAlternative();
    // A missing id becomes -1 and goes through the item lookup like any other. A missing lost flag
    // means damaged.
    const int64_t id = SlotOf(fields, 0).IsPresent() ? SlotOf(fields, 0).GetInt() : -1;
    const bool lost = SlotOf(fields, 1).IsPresent() && SlotOf(fields, 1).GetBool();
    bool positive = false;
    // Without an amount, positive stays false and the request is refused below. Digits 0 with
    // scale 2 are refused too, and the message shows them as 0.00.
    const std::string amount =
        SlotOf(fields, 2).IsPresent() ? DecimalOf(SlotOf(fields, 2), positive) : std::string("0");
    const std::string currency = SlotOf(fields, 2).IsPresent() ? CurrencyOf(SlotOf(fields, 2)) : "";
    const std::string note = SlotOf(fields, 3).IsPresent() ? SlotOf(fields, 3).GetText() : "";
    if (!positive) return Failed("the replacement cost " + amount + " is not above 0");

    // A return inside the lambda ends only the lambda, so the reason is carried out in this text;
    // empty means that the charge was stored.
    std::string refused;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureLostDamagedTables(db);
        TStatement item(db, "SELECT 1 FROM items i JOIN item_costs c ON c.item = i.id WHERE i.id = ?");
        item.Bind(1, id);
        if (!item.Step()) {
            refused = "item " + std::to_string(id) + " is not known";
            return;
        }
        // The kind is part of the lookup: an item can be charged once as damaged and once as lost,
        // but a repeated request of the same kind is refused.
        TStatement charged(db, "SELECT 1 FROM lost_damaged_charges WHERE item = ? AND lost = ?");
        charged.Bind(1, id).Bind(2, lost ? 1 : 0);
        if (charged.Step()) {
            refused = "item " + std::to_string(id) + " is already charged as " + (lost ? "lost" : "damaged");
            return;
        }
        TStatement keep(db, "INSERT INTO lost_damaged_charges(item, lost, amount, currency, note, user)"
                            " VALUES (?, ?, ?, ?, ?, ?)");
        keep.Bind(1, id).Bind(2, lost ? 1 : 0).Bind(3, amount).Bind(4, currency).Bind(5, note).Bind(6, user);
        keep.Run();
    });
    if (!refused.empty()) return Failed(refused);
    // Same package type as a refusal, but with true in slot 0 and no diagnostics set.
    TBERValue package = TBERValue::Sequence(bt::T238);
    package[0] = TBERValue::Boolean(true);
    return TBERValue::Choice(2, std::move(package));
}

// Lists the charges in id order. The tables are created first, so a database without charges gives
// an empty list.
std::vector<TLostDamagedCharge> LostDamagedCharges(TCatalogue& catalogue)
{
    std::vector<TLostDamagedCharge> charges;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureLostDamagedTables(db);
        TStatement all(db, "SELECT item, lost, amount, currency, note, user FROM lost_damaged_charges ORDER BY id");
        while (all.Step())
            charges.push_back({all.Int(0), all.Int(1) != 0, all.Text(2), all.Text(3), all.Text(4), all.Text(5)});
    });
    return charges;
}

// Stores one title with four copies whose cost rows differ, and returns the barcodes in copy
// order.
std::vector<std::string> AddDemoLostDamagedItems(TCatalogue& catalogue)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields.push_back({"001", "hxlost1"});
    record.Fields.push_back({"008", "061215s2019    xx            000 0 eng d"});
    record.Fields.push_back({"245", DataField("10", {{'a', "Replacement costs explained /"}})});
    const int64_t title = catalogue.StoreRecord(-1, BuildIso(record));
    // 1295 days back from today, so the copy is more than three and less than four years old
    // whenever the demo is loaded.
    const TDateTime acquired = Date() - (3 * 365 + 200);
    std::vector<std::string> barcodes;
    // Stores a copy and its cost together; the item must be stored first because its new id is the
    // key of the cost row. The number is padded to two digits, so copy 1 gets barcode
    // 39600100000001.
    const auto item = [&](int number, const TItemCost& cost, int itemClass) {
        TItemCopy copy;
        copy.Barcode = "3960" + std::string(number < 10 ? "0" : "") + std::to_string(number) + "00000001";
        copy.Location = 10000;
        copy.ShelfLocation = 10000;
        copy.Copy = number;
        copy.CallNumber = "HF 5681 .R4";
        copy.ItemClass = itemClass;
        copy.LoanPeriod = 28;
        const int64_t id = catalogue.StoreItem(-1, title, copy);
        SetItemCost(catalogue, id, cost);
        barcodes.push_back(copy.Barcode);
    };
    TItemCost original;
    original.AcquiredAt = FormatDateTime("yyyymmdd", acquired);
    original.OriginalPrice = "100";
    original.Depreciation = 1000;
    original.MaxDepreciation = 5000;
    original.BindingCost = "5";
    original.Surcharge = 1000;
    original.AccessionNumber = "A-2023-0101";
    item(1, original, 1);
    // A newer copy, 100 days old, that is laminated and has both an invoice price and an original
    // price, which differ so that it shows which one is used.
    TItemCost invoiced;
    invoiced.AcquiredAt = FormatDateTime("yyyymmdd", Date() - 100);
    invoiced.Lamination = 1;
    invoiced.InvoicePrice = "40";
    invoiced.OriginalPrice = "45";
    invoiced.Depreciation = 500;
    invoiced.Surcharge = 0;
    invoiced.AccessionNumber = "A-2026-0042";
    // The copy the demo books: of the class that offers bookings (general 18).
    item(2, invoiced, 3);
    // Copies 3 and 4 start from the first copy's costs and change one value each: -1 leaves out
    // element 12, and the empty original price leaves out element 10.
    TItemCost noRate = original;
    noRate.Depreciation = -1;
    item(3, noRate, 1);
    TItemCost noPrice = original;
    noPrice.OriginalPrice = "";
    item(4, noPrice, 1);
    return barcodes;
}

}  // namespace halvex::server
