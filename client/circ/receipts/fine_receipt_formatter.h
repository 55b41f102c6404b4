#pragma once
// The fine receipt: the lines of the server's answers to payments on a
// patron's account. Negative amounts and balances are left out rather
// than printed.

#include <string>
#include <vector>

#include "client/circ/receipts/receipt_fields.h"
#include "client/circ/receipts/receipt_formatter.h"

namespace halvex {

class TCirculationParameters;
class TObject;
class TXarPatAcctResponse;

class TFineReceiptFormatter : public TReceiptKindFormatter<TReceiptKind::Fine> {
public:
    // One payment: payment type, patron name, masked patron ID, receipt
    // number, transaction reference, a blank line, the paid items' details,
    // payment date, amount paid and new balance. parameters: the window's
    // connection's (location names); may be nullptr.
    static void AddPaymentLines(TCirculationParameters* parameters, const TXarPatAcctResponse& response,
                                const ICircPrintoutConfig* config, TReceiptLines& lines);
    // Several payments: each one's patron block and items, then the last
    // one's date and the summed amounts. Entries that are not account
    // answers are passed over.
    static void AddPaymentListLines(TCirculationParameters* parameters, const std::vector<const TObject*>& responses,
                                    const ICircPrintoutConfig* config, TReceiptLines& lines);
    // The layout's reprint text, else the user's ("Reprinting Fine Receipt");
    // empty when that is empty.
    static std::string GetReprintText(const ICircPrintoutConfig* config);
};

}  // namespace halvex
