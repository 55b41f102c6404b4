#pragma once
// The slips of one check-in, in the order the desk prints them: in-transit,
// requested in-transit, satisfied request, billed material, the request
// wrapper, agency requested. Each slip that the reply calls for and the
// operator asked for prints as its own job on the receipt printer, with the
// slip's own layout from the server and its own number of copies.

#include <string>
#include <vector>

#include "client/circ/receipts/receipt_formatter.h"

namespace halvex {

class IParameterConnection;
class TPrintOptions;
class TXarCircCkinRequestInfo;
class TXarCkInResponse;

enum class TCheckInSlip {
    InTransit,
    RequestedInTransit,
    SatisfiedRequest,
    BilledMaterial,
    RequestWrapper,
    AgencyRequested,
};

// Which slips the operator wants: the check boxes of the check-in window.
struct TCheckInSlipOptions {
    bool InTransit = true;
    bool RequestedInTransit = true;
    bool Requested = true;
    bool BilledMaterial = true;
    bool RequestWrapper = false;
    bool RequestWrapperAtAnyLocation = false;
    bool AgencyRequested = false;

    // The user's stored choices.
    static TCheckInSlipOptions FromPrintOptions(const TPrintOptions& options);
};

// Prints the request wrapper that goes with a requested item. connection:
// the check-in window's (the pickup location's name); may be nullptr.
class IWrapperPrinter {
public:
    virtual ~IWrapperPrinter() = default;
    virtual void PrintWrapper(const TXarCircCkinRequestInfo& request, const std::string& title,
                              const std::string& itemBarcode, IParameterConnection* connection) = 0;
};

// The slips a reply calls for under these options, in printing order.
std::vector<TCheckInSlip> CheckInSlipsFor(const TXarCkInResponse& reply, const TCheckInSlipOptions& options);

// The whole slip of one kind (heading, the layout's texts, body, booking
// lines, ending) for the connection (nullptr: no location heading, no
// layout, no names). Nothing for the wrapper, which is no receipt.
TReceiptLines CheckInSlipLines(TCheckInSlip slip, const TXarCkInResponse& reply, IParameterConnection* connection);
// The slip's number of copies from the user's settings.
int CheckInSlipCopies(TCheckInSlip slip);

// Prints every slip the reply calls for, each as its own job on the
// receipt printer; the wrapper through wrapperPrinter (none without one).
// connection: the window's. Answers the slips printed, in order.
std::vector<TCheckInSlip> PrintCheckInSlips(const TXarCkInResponse& reply, const TCheckInSlipOptions& options,
                                            IParameterConnection* connection, IWrapperPrinter* wrapperPrinter);

}  // namespace halvex
