#pragma once
// The customer's shipment invoices at the payment desk: which shipment each
// line of a shipper's invoice came by, so the lines offered for payment (and
// the vouchers that pay them) carry their shipment id. Table
// `customer_pay_shipments(invoice, order_id, line_number, shipment)`, made
// with its demo rows on first use; docs/server.md ("Customer payments").

#include <cstdint>
#include <string>

struct sqlite3;

namespace halvex::server {

// The shipment the invoice's line came by; empty for a line of no shipment.
std::string ShipmentOfInvoiceLine(sqlite3* db, const std::string& invoice, int64_t order, int64_t line);

}  // namespace halvex::server
