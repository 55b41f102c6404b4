#pragma once
// The check-in receipt: the lines of one check-in response. A date or a
// location the response does not give prints as "Unspecified".

#include "client/circ/receipts/receipt_fields.h"
#include "client/circ/receipts/receipt_formatter.h"

namespace halvex {

class TCirculationParameters;
class TXarCkInResponse;

class TCkInReceiptFormatter : public TReceiptKindFormatter<TReceiptKind::CheckIn> {
public:
    // Patron name, masked patron ID, author, title, call number, item ID,
    // checked-out, due and check-in dates, location, transaction reference.
    // A response without its title part leaves out author, title, call
    // number and location. parameters: the window's connection's.
    static void AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                             const ICircPrintoutConfig* config, TReceiptLines& lines);
};

}  // namespace halvex
