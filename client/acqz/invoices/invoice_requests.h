#pragma once
// The modify-invoice request (private acquisitions operation 5): adds,
// updates, deletes or unlocks one invoice. Its body is { [1] number,
// [2] header?, [3] lines?, [4] action, [5] override warnings, [6] deletion
// reason (always written), [7] auto payment, [8] accession number?,
// [9] payment SAP code?, [10] trailer value }; the header and lines are the
// invoice record's own. The server answers with an add response.
//
// Building the request leaves the invoice as it was. Lines go out when
// their quantity is above 0, when they have volume parts or locations, and
// always when they are marked deleted (so that the server learns of it).

#include <cstdint>
#include <string>

#include "client/protocol/ovel_request.h"

namespace halvex {

class TXarRecAcqzInvoice;

enum : int { kModifyInvoiceRequest = 5 };

// Actions of the request ([4]).
enum : int32_t {
    kModifyInvoiceAdd = 0,
    kModifyInvoiceUpdate = 1,
    kModifyInvoiceDelete = 2,
    kModifyInvoiceUnlock = 4,
};

class TXarAcqzModifyInvoiceRequest : public TXarOvelRequest {
public:
    // No number, header or lines; action -1; flags false; no reason,
    // accession number or SAP code; trailer value -1.
    explicit TXarAcqzModifyInvoiceRequest(TObject* connection);

    // The number and the header (its total recomputed).
    void SetInvoice(TXarRecAcqzInvoice& invoice);
    // Replaces the lines written before; clearReceipts sends every received
    // quantity (line, volume part, location) as 0. Not for an unlock.
    void SetLines(const TXarRecAcqzInvoice& invoice, bool clearReceipts);
    void SetAction(int32_t action);
    void SetOverrideWarnings(bool flag);
    void SetDeletionReason(const std::string& text);
    void SetAutoPayment(bool flag);
    // Left out when empty.
    void SetAccessionNumber(const std::string& text);
    // Left out below 0.
    void SetPaymentSAPCode(int32_t code);
    void SetTrailerValue(int32_t value);
};

}  // namespace halvex
