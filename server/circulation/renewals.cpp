/*
 * Fills the database with patrons, items and loans that each show one outcome of a renewal, and
 * returns their barcodes. The barcodes are set before the database is looked at, so the caller
 * gets them whether or not the demo is added. Patrons go in through the desk first, then one
 * transaction writes items, loans and a fine, and last the desk sets pieces, groups and a request
 * on the items just stored.
 */
#include "server/circulation/renewals.h"

#include <sqlite3.h>

#include <cmath>

#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex::server {
namespace {

std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }
// Drops the time of day and adds 23:59, so a loan falls due at the end of its day whatever the
// hour the demo is made.
TDateTime EndOfDay(TDateTime value) { return std::floor(value) + EncodeTime(23, 59, 0, 0); }

constexpr int kLooseGroup = 31;
constexpr int kBoxedSet = 32;

}  // namespace

TRenewalDemo AddRenewalDemo(TCatalogue& catalogue)
{
    TRenewalDemo demo;
    demo.Plain = "RNW-PLAIN";
    demo.Overdue = "RNW-OVERDUE";
    demo.Requested = "RNW-REQUESTED";
    demo.AtLimit = "RNW-LIMIT";
    demo.Pieces = "RNW-PIECES";
    demo.Group = {"RNW-GROUP-1", "RNW-GROUP-2", "RNW-GROUP-3"};
    demo.BoxedSet = {"RNW-SET-1", "RNW-SET-2", "RNW-SET-3"};
    demo.OwingItem = "RNW-OWING";

    TCirculation& desk = catalogue.Circulation();
    bool present = false;
    catalogue.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT COUNT(*) FROM patrons WHERE barcode = ?");
        find.Bind(1, demo.Renewer);
        present = find.Step() && find.Int(0) > 0;
    });
    // The renewer's barcode alone decides: once that patron exists nothing is written, so repeated
    // calls add no second set of items.
    if (present) return demo;

    const TDateTime now = desk.Now();
    const std::string valid = FormatDateTime("yyyymmdd", now + 730);
    TPatronData rolf;
    rolf.Barcode = demo.Renewer;
    rolf.LastName = "Renewer";
    rolf.FirstName = "Rolf";
    rolf.Expiry = valid;
    rolf.Phone = "555-0131";
    rolf.City = "Halvex City";
    desk.AddPatron(rolf);
    TPatronData sara = rolf;
    sara.Barcode = demo.Owing;
    sara.LastName = "Settle";
    sara.FirstName = "Sara";
    sara.Phone = "555-0132";
    desk.AddPatron(sara);

    struct TLoan {
        std::string Item, Patron;
        int Renewals;
        // Lent 10 days ago for 28 days leaves 18 days to run; the overdue loan replaces this with
        // -1, which is yesterday at 23:59.
        double DueInDays = 18;
    };
    std::vector<TLoan> loans = {{demo.Plain, demo.Renewer, 0},
                                {demo.Requested, demo.Renewer, 0},
                                {demo.AtLimit, demo.Renewer, 2},
                                {demo.Pieces, demo.Renewer, 0},
                                {demo.OwingItem, demo.Owing, 0},
                                {demo.Overdue, demo.Renewer, 0, -1}};
    for (const auto* set : {&demo.Group, &demo.BoxedSet})
        for (const std::string& item : *set) loans.push_back({item, demo.Renewer, 0, 18});

    catalogue.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // The items hang under the first lendable title, without holdings.
        TStatement title(db, "SELECT record FROM items WHERE loan_period > 0 ORDER BY id LIMIT 1");
        // Without a lendable title the items go under record 1.
        const int64_t record = title.Step() ? title.Int(0) : 1;
        int copy = 90;
        for (const TLoan& loan : loans) {
            TStatement item(db, "INSERT INTO items(record, holdings, barcode, location, shelf, copy, call_number,"
                                " item_class, flags, loan_period) VALUES (?, NULL, ?, 10000, 0, ?, 'RNW', 1, 'YNNNN', 28)");
            item.Bind(1, record).Bind(2, loan.Item).Bind(3, copy++);
            item.Run();
            // Read straight after the item's insert, because the loan inserted below replaces the
            // connection's last row id.
            const int64_t itemId = sqlite3_last_insert_rowid(db);
            TStatement patron(db, "SELECT id FROM patrons WHERE barcode = ?");
            patron.Bind(1, loan.Patron);
            // An item whose patron is not found stays in the catalogue without a loan.
            if (!patron.Step()) continue;
            TStatement lend(db, "INSERT INTO loans(item, patron, out_at, due_at, renewals) VALUES (?, ?, ?, ?, ?)");
            lend.Bind(1, itemId).Bind(2, patron.Int(0)).Bind(3, Stamp(now - 10)).Bind(4, Stamp(EndOfDay(now + loan.DueInDays)));
            lend.Bind(5, loan.Renewals);
            lend.Run();
        }
        // The amount is in hundredths, so 400 is 4.00. Selecting from patrons means no fine is
        // written if the barcode is unknown.
        TStatement owing(db, "INSERT INTO fines(patron, amount, reason, created_at)"
                             " SELECT id, 400, 'Overdue', ? FROM patrons WHERE barcode = ?");
        owing.Bind(1, Stamp(now - 5)).Bind(2, demo.Owing);
        owing.Run();
        transaction.Commit();
    });
    // The desk names the items by barcode, so these calls follow the commit that stores them.
    desk.SetItemPieces(demo.Pieces, 2, "1 book, 1 map");
    for (const std::string& item : demo.Group) desk.SetItemGroup(item, kLooseGroup, false);
    for (const std::string& item : demo.BoxedSet) desk.SetItemGroup(item, kBoxedSet, true);
    desk.AddRequest("P0008", demo.Requested, TCirculation::kMainDesk);
    return demo;
}

}  // namespace halvex::server
