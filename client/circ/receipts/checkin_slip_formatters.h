#pragma once
// The five slips a check-in can call for: the item travels (in-transit),
// travels to the patron who asked for it (requested in-transit), waits here
// for that patron (satisfied request), had been billed (billed material),
// or goes to the agency that asked for it (agency requested). Each prints
// the lines of its body in its own order; the request slips add the times
// of a booking after the body.

#include "client/circ/receipts/receipt_fields.h"
#include "client/circ/receipts/receipt_formatter.h"

namespace halvex {

class TCirculationParameters;
class TXarCkInResponse;

// Every body operation: parameters are the window's connection's (logon
// location, location names, item classes); config the slip's layout or
// nullptr. A part of the response that a line needs and that is missing
// leaves that line out.
class TInTransitSlipFormatter : public TReceiptKindFormatter<TReceiptKind::InTransit> {
public:
    static void AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                             const ICircPrintoutConfig* config, TReceiptLines& lines);
};

class TInTransitRequestedSlipFormatter : public TReceiptKindFormatter<TReceiptKind::InTransitRequested> {
public:
    // phone: the phone layout of the window's connection (nullptr: the
    // current connection's).
    static void AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                             const ICircPrintoutConfig* config, TReceiptLines& lines,
                             const IPhoneFormatter* phone = nullptr);
    static void AddBookingLines(const TXarCkInResponse& response, TReceiptLines& lines,
                                const ICircPrintoutConfig* config);
};

class TSatisfiedRequestSlipFormatter : public TReceiptKindFormatter<TReceiptKind::SatisfiedRequest> {
public:
    static void AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                             const ICircPrintoutConfig* config, TReceiptLines& lines,
                             const IPhoneFormatter* phone = nullptr);
    static void AddBookingLines(const TXarCkInResponse& response, TReceiptLines& lines,
                                const ICircPrintoutConfig* config);
};

class TBilledMaterialSlipFormatter : public TReceiptKindFormatter<TReceiptKind::BilledMaterial> {
public:
    static void AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                             const ICircPrintoutConfig* config, TReceiptLines& lines);
};

class TAgencyRequestSlipFormatter : public TReceiptKindFormatter<TReceiptKind::AgencyRequest> {
public:
    static void AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                             const ICircPrintoutConfig* config, TReceiptLines& lines);
};

}  // namespace halvex
