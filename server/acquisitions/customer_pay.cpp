/*
 * Finds the shipment that a line of a shipper's invoice came by, in a table that is built on first
 * use. Each lookup first makes sure the table and its rows exist on the connection it is given,
 * then reads by invoice, order and line. The connection is the caller's and may already be inside
 * a transaction.
 */
#include "server/acquisitions/customer_pay.h"

#include <sqlite3.h>

#include <optional>

#include "server/sql_statement.h"

namespace halvex::server {

namespace {

void EnsureCustomerPay(sqlite3* db)
{
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'customer_pay_shipments'");
    // The table and its rows are made together, so finding the table is enough to skip the
    // inserts, which would break the primary key if run again.
    if (exists.Step()) return;
    // Made inside a change already under way, or in a transaction of its own.
    std::optional<TTransaction> transaction;
    // SQLite refuses a BEGIN inside an open transaction. With autocommit off, the caller's commit
    // or rollback decides over these rows too.
    if (sqlite3_get_autocommit(db)) transaction.emplace(db);
    TStatement(db,
               "CREATE TABLE customer_pay_shipments(invoice TEXT NOT NULL, order_id INTEGER NOT NULL, "
               "line_number INTEGER NOT NULL, shipment TEXT NOT NULL, PRIMARY KEY(invoice, order_id, line_number))")
        .Run();
    // Shipper 5's invoices of the invoice desk, a line a shipment.
    const struct {
        const char* Invoice;
        int64_t Order, Line;
        const char* Shipment;
    } rows[] = {{"INV-7530", 5700, 1, "SHP-7530-A"}, {"INV-7530", 5700, 2, "SHP-7530-B"},
                {"INV-7531", 5701, 1, "SHP-7531-A"}, {"INV-7532", 5702, 1, "SHP-7532-A"},
                {"INV-7534", 5703, 1, "SHP-7534-A"}, {"INV-7534", 5703, 2, "SHP-7534-B"}};
    for (const auto& row : rows)
        TStatement(db, "INSERT INTO customer_pay_shipments(invoice, order_id, line_number, shipment) VALUES(?, ?, ?, ?)")
            .Bind(1, std::string(row.Invoice))
            .Bind(2, row.Order)
            .Bind(3, row.Line)
            .Bind(4, std::string(row.Shipment))
            .Run();
    if (transaction) transaction->Commit();
}

}  // namespace

std::string ShipmentOfInvoiceLine(sqlite3* db, const std::string& invoice, int64_t order, int64_t line)
{
    EnsureCustomerPay(db);
    TStatement find(db,
                    "SELECT shipment FROM customer_pay_shipments WHERE invoice = ? AND order_id = ? AND line_number = ?");
    find.Bind(1, invoice).Bind(2, order).Bind(3, line);
    // The three bound columns are the primary key, so at most one row matches.
    return find.Step() ? find.Text(0) : std::string();
}

}  // namespace halvex::server
