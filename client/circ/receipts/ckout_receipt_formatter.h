#pragma once
// The check-out and renew receipt: the lines of one check-out or renew
// response, and the heading of a group of items due on one day.

#include <string>

#include "client/circ/receipts/receipt_fields.h"
#include "client/circ/receipts/receipt_formatter.h"

namespace halvex {

class TCirculationParameters;
class TXarCkOutResponse;

class TCkOutReceiptFormatter : public TReceiptKindFormatter<TReceiptKind::CheckOutRenew> {
public:
    // Patron name, masked patron ID (the barcode of the patron the caller
    // serves: the response carries none), phone, author, title, call number,
    // item ID, transaction reference, checked-out and due dates, location.
    // parameters: the window's connection's (location names); phone: its
    // phone layout (nullptr: the current connection's).
    static void AddItemLines(const std::string& patronBarcode, TCirculationParameters* parameters,
                             const ICircPrintoutConfig* config, TReceiptLines& lines,
                             const TXarCkOutResponse& response, const IPhoneFormatter* phone = nullptr);
    // "Due Date: January 2, 2027"; nothing without a label or a due date.
    static void AddDueDateHeading(const TXarCkOutResponse& response, TReceiptLines& lines,
                                  const ICircPrintoutConfig* config);
};

}  // namespace halvex
