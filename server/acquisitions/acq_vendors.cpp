#include "server/acquisitions/acq_vendors.h"

#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue.h"
#include "server/sql_statement.h"

namespace halvex::server {

namespace {

// Sort names differ from the names in letter case only, some starting in
// lower case, so that a chooser shows whether its order folds case.
const TVendorRow kDemoVendors[] = {
    {1, 1, "Acme Library Supply", "acme library supply", true, false, false, false},
    {2, 1, "Nordic Subscription Agency", "nordic subscription agency", true, false, false, false},
    {3, 2, "Baltic Book Distributors", "Baltic Book Distributors", true, false, true, false},
    {4, 1, "Old Town Binders", "old town binders", false, false, true, false},
    {5, 1, "Harbour Freight Forwarding", "HARBOUR FREIGHT FORWARDING", true, false, false, true},
    {101, 1, "Demo Books Ltd", "DEMO BOOKS", true, false, false, false},
    {102, 1, "Closed Vendor", "CLOSED", false, true, false, false},
    // The order request window's: a contract vendor with a discount and an
    // EDIFACT vendor, each with an order whose customer account is not chosen.
    {110, 1, "Westbay Contract Books", "westbay contract books", true, false, false, false},
    {111, 1, "Zenith EDI Books", "zenith edi books", true, false, false, false},
    // A binder without rates: the vendor window builds its zero rates.
    {120, 1, "Riverside Bindery", "riverside bindery", true, false, true, false},
    // The bulk serials check-in's order lines (5550-5552).
    {140, 1, "Verso Serials Agency", "verso serials agency", true, false, false, false},
    {141, 1, "Vista Periodicals", "vista periodicals", true, false, false, false},
    // A second vendor whose invoice INQ-8001 has the number of 171's.
    {170, 1, "Demo Books Trading", "DEMO BOOKS TRADING", true, false, false, false},
    {171, 1, "Quayside Books", "quayside books", true, false, false, false},
    // The "Add Invoice Line Items" dialog's orders and their invoices.
    {185, 1, "Harbour Lane Books", "harbour lane books", true, false, false, false},
    // Fifty orders of one vendor, for the choosers that page (orders 5310-5359).
    {200, 1, "Paging Press", "paging press", true, false, false, false},
    // The receiving windows': receipt notes to show and to print, a returns alert.
    {220, 1, "Riverside Receiving Books", "riverside receiving books", true, false, false, false},
    // The payment windows' vendor: invoices in USD and EUR and two credits.
    // The purchase-request window's: its order address names a listed country.
    {240, 1, "Zwart Request Books", "zwart request books", true, false, false, false},
    // The EDIFACT configuration's: a fully set-up EDIFACT vendor, nothing
    // switched on or scheduled.
    {241, 1, "Kestrel EDI Books", "kestrel edi books", true, false, false, false},
    {250, 1, "Riverside Paper Books", "riverside paper books", true, false, false, false},
    // Sending orders: two e-mail vendors, a paper vendor, an EDIFACT vendor
    // whose cancellations are printed.
    {260, 1, "Quayside Mail Books", "quayside mail books", true, false, false, false},
    {261, 1, "Lakeside Mail Books", "lakeside mail books", true, false, false, false},
    {262, 1, "Paper Lane Books", "paper lane books", true, false, false, false},
    {263, 1, "Tidewater EDI Books", "tidewater edi books", true, false, false, false},
    // The acquisitions day's paper vendor, with no other order.
    {264, 1, "Meadow Day Books", "meadow day books", true, false, false, false},
};

}  // namespace

void WriteVendorRow(sqlite3* db, const TVendorRow& v)
{
    // A row saved again keeps its vendor record.
    TStatement(db, "INSERT INTO vendors(id, institution, name, sort_name, active, excluded, binder, shipper)"
                   " VALUES(?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET institution = excluded.institution,"
                   " name = excluded.name, sort_name = excluded.sort_name, active = excluded.active,"
                   " excluded = excluded.excluded, binder = excluded.binder, shipper = excluded.shipper")
        .Bind(1, v.Id)
        .Bind(2, v.Institution)
        .Bind(3, v.Name)
        .Bind(4, v.SortName)
        .Bind(5, int64_t{v.Active})
        .Bind(6, int64_t{v.Excluded})
        .Bind(7, int64_t{v.Binder})
        .Bind(8, int64_t{v.Shipper})
        .Run();
}

namespace {

// Makes the table, with the demo vendors, on first use; a table of before
// the vendor records gets their column and the demo records.
void EnsureVendors(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'vendors'");
    const bool made = exists.Step();
    TStatement column(db, "SELECT 1 FROM pragma_table_info('vendors') WHERE name = 'record'");
    if (made && column.Step()) return;
    TTransaction transaction(db);
    if (made) {
        TStatement(db, "ALTER TABLE vendors ADD COLUMN record BLOB").Run();
    } else {
        TStatement(db, "CREATE TABLE IF NOT EXISTS vendors(id INTEGER PRIMARY KEY, institution INTEGER NOT NULL,"
                       " name TEXT NOT NULL, sort_name TEXT NOT NULL, active INTEGER NOT NULL,"
                       " excluded INTEGER NOT NULL, binder INTEGER NOT NULL, shipper INTEGER NOT NULL, record BLOB)")
            .Run();
        for (const TVendorRow& v : kDemoVendors) WriteVendorRow(db, v);
    }
    AddDemoVendorRecords(db);
    transaction.Commit();
}

TBERValue TreeInteger(int64_t value) { return TBERValue::Choice(1, TBERValue::Integer(value)); }
TBERValue TreeText(const std::string& text) { return TBERValue::Choice(2, TBERValue::Text(text, TTagKind::TTbPChar)); }

}  // namespace

std::vector<TVendorRow> VendorRows(TCatalogue& catalogue, bool activeOnly)
{
    std::vector<TVendorRow> rows;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureVendors(db);
        TStatement all(db, "SELECT id, institution, name, sort_name, active, excluded, binder, shipper FROM vendors"
                           " WHERE active <> 0 OR ? = 0 ORDER BY id");
        all.Bind(1, int64_t{activeOnly});
        while (all.Step()) {
            TVendorRow v;
            v.Id = all.Int(0);
            v.Institution = all.Int(1);
            v.Name = all.Text(2);
            v.SortName = all.Text(3);
            v.Active = all.Int(4) != 0;
            v.Excluded = all.Int(5) != 0;
            v.Binder = all.Int(6) != 0;
            v.Shipper = all.Int(7) != 0;
            rows.push_back(std::move(v));
        }
    });
    return rows;
}

void SaveVendor(TCatalogue& catalogue, const TVendorRow& vendor)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureVendors(db);
        TTransaction transaction(db);
        WriteVendorRow(db, vendor);
        transaction.Commit();
    });
}

TBERValue VendorsParameterValue(TCatalogue& catalogue)
{
    TBERValue rows = TBERValue::SequenceOf();
    for (const TVendorRow& v : VendorRows(catalogue)) {
        TBERValue row = TBERValue::SequenceOf({TreeInteger(v.Id), TreeText(v.Name), TreeText(""),
                                               TreeInteger(v.Active), TreeInteger(v.Excluded),
                                               TreeInteger(v.Institution), TreeText(v.SortName),
                                               TreeInteger(v.Binder), TreeInteger(v.Shipper)});
        rows.Items().push_back(TBERValue::Choice(3, std::move(row)));
    }
    return TBERValue::Choice(7, std::move(rows));
}

}  // namespace halvex::server
