#pragma once
// The customer's shipments, their boxes and the shippers' invoices.
//
// "DEFAULT-QEL_SHIPPING" (GRS-1 schema .24.64): `shipping_boxes` and their
// `shipping_box_items`, `shipments` and their `shipment_shippers`. 13014
// with an empty term finds the boxes available for a shipment (receipt
// status 0, in no shipment); 13010 a shipment by its id, 13009 a box by its
// id (an empty id finds nothing). With attribute 7 = 1 the one record found
// is locked for the session (kind Shipping). A box record answers (4,28), a
// shipment (4,29) with its assigned boxes (4,27).
//
// "DEFAULT-QEL_ADD_SHIPMENT_INVOICE" (schema .24.67): 5002 invoice id AND
// 13011 shipper AND 13015 insert flag (or 13010 one shipment id) answer one
// record of the shipper's shipped shipments that no invoice line holds yet,
// a line (4,11) per shipment, record number -1. Condition 3295 when flag 0
// meets an invoice id the shipper already has; 3299 for an unknown shipment
// id or when none is left. "DEFAULT-QEL_SHIPMENT_INVOICE": 5002 AND 13011
// find the stored invoice (`shipment_invoices`, `shipment_invoice_lines`).
//
// The next shipment id (package .24.34): "<year>/<n>", n counted per year
// in `shipment_id_sequences`.

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/ber/ber_codec.h"
#include "server/acquisitions/acq_vendor_records.h"
#include "server/catalogue.h"

struct sqlite3;

namespace halvex::server {

inline constexpr const char* kShippingDatabase = "DEFAULT-QEL_SHIPPING";
inline constexpr const char* kAddShipmentInvoiceDatabase = "DEFAULT-QEL_ADD_SHIPMENT_INVOICE";
inline constexpr const char* kShipmentInvoiceDatabase = "DEFAULT-QEL_SHIPMENT_INVOICE";
inline constexpr const char* kNextShipmentIdPackageOid = "1.2.840.10003.9.1000.24.34";
inline constexpr int kDiagDuplicateShipmentInvoice = 3295;
inline constexpr int kDiagNoUninvoicedShipment = 3299;

// Creates the tables with the demo rows, in one transaction, when missing.
void EnsureShipments(sqlite3* db);

TRecordIds SearchShipping(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentShipping(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&);

TRecordIds SearchAddShipmentInvoice(TCatalogue& catalogue, const TTermQuery& query);
// The offer the terms settled on, once they are joined.
TRecordIds FinishAddShipmentInvoice(const TRecordIds& ids);
TBERValue PresentAddShipmentInvoice(TCatalogue& catalogue, int64_t id, const std::string& syntax,
                                    const std::string&);

TRecordIds SearchShipmentInvoices(TCatalogue& catalogue, const TTermQuery& query);
TBERValue PresentShipmentInvoice(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&);

// "DEFAULT-QEL_SHIPPING" in any case.
bool IsShippingDatabase(const std::string& name);
// Update of a box (4,28) or a shipment (4,29): insert (1) writes the new
// record id into (4,1) or (4,20); replace (2) needs the session's lock;
// special update (5) releases the lock and stores nothing. A shipment's
// assigned boxes (by box id) move into it, its other boxes out of it.
TAcqRecordUpdate UpdateShipping(TCatalogue& catalogue, int action, const std::string& recordId,
                                const TBERValue& list, const void* session);

// "DEFAULT-QEL_SHIPMENT_INVOICE" in any case.
bool IsShipmentInvoiceDatabase(const std::string& name);
inline constexpr const char* kShipmentInvoiceOverrideOid = "1.2.840.10003.10.1000.24.2";
// The action qualifier confirms a fund warning: a GRS-1 record with (4,35) true.
bool ShipmentInvoiceConfirmed(const TBERValue& qualifier);
// Update is the record answer; a fund refusal (Condition 18001 or 3216)
// carries its encumbrance failure records and goes back as an add response.
struct TShipmentInvoiceSave {
    TAcqRecordUpdate Update;
    std::vector<TBERValue> Failures;
};
// Insert (1) or replace (2) of a shipment invoice (schema .24.67) with its
// lines, the shipper's shipments no other invoice bills. The shipper's
// account for the total's currency (`shipment_invoice_accounts`) refuses a
// disabled account (3216, even confirmed) and asks for a total above its
// allowance (18001) until confirmed. Shipper 5's invoices allow auto payment.
TShipmentInvoiceSave UpdateShipmentInvoice(TCatalogue& catalogue, int action, const std::string& recordId,
                                           const TBERValue& list, bool confirmed);
// The private add-response PDU of a fund refusal.
TBERValue ShipmentInvoiceFundReply(const TShipmentInvoiceSave& save);

// The taskPackage alternative of the reply: success and the new id.
TBERValue NextShipmentIdResult(TCatalogue& catalogue);

}  // namespace halvex::server
