/*
 * Decides which slips a check-in reply calls for, composes them and prints them. PrintCheckInSlips
 * drives the flow: CheckInSlipsFor picks the slips from the reply and the options,
 * CheckInSlipLines builds the lines of one slip with its formatter and config, and the lines go to
 * the receipt printer with the slip's number of copies. The request wrapper is the exception: it
 * is chosen like the others but has no lines or copies here and goes to an IWrapperPrinter
 * instead.
 */
#include "client/circ/receipts/checkin_slips.h"

#include "client/circ/receipts/checkin_slip_formatters.h"
#include "client/circ/receipts/circ_printout_config_manager.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/checkin_messages.h"
#include "utilities/settings/print_options.h"

namespace halvex {

namespace {

// Frames a slip body with the texts shared by the formatters: starting text, text after the
// heading, body, text before the ending, ending text. The formatter is a template argument because
// these steps are static and belong to its receipt kind. The body comes as a callable since the
// formatters' AddBodyLines differ in their parameters.
template <class TFormatter, class TBody>
TReceiptLines SlipLines(IParameterConnection* connection, const ICircPrintoutConfigPtr& config, TBody body)
{
    TReceiptLines lines;
    TFormatter::AddStartingText(lines, connection);
    TFormatter::AddTextAfterHeading(lines, config.get());
    // Without a connection the body gets null parameters, so it must accept them.
    body(connection ? connection->GetCirculationParameterSet() : nullptr, lines);
    TFormatter::AddTextBeforeEnding(lines, config.get());
    TFormatter::AddEndingText(lines, config.get());
    return lines;
}

// Gives the layout configured for a slip, or nullptr without a connection and for the request
// wrapper. Callers pass the result on with get(), so the formatters have to work without a layout.
ICircPrintoutConfigPtr SlipConfig(TCheckInSlip slip, IParameterConnection* connection)
{
    if (!connection) return nullptr;
    const ICircPrintoutConfigManagerPtr manager = TCircPrintoutConfigManagerFactory::GetManager(connection);
    switch (slip) {
    case TCheckInSlip::InTransit: return manager->GetInTransitSlipConfig();
    case TCheckInSlip::RequestedInTransit: return manager->GetInTransitRequestedSlipConfig();
    case TCheckInSlip::SatisfiedRequest: return manager->GetSatisfiedRequestSlipConfig();
    case TCheckInSlip::BilledMaterial: return manager->GetBilledMaterialSlipConfig();
    case TCheckInSlip::AgencyRequested: return manager->GetAgencyRequestedSlipConfig();
    case TCheckInSlip::RequestWrapper: break;
    }
    return nullptr;
}

bool HasBooking(const TXarCkInResponse& reply)
{
    // The booking hangs on the request, so the request is tested first; && keeps a null request
    // from being dereferenced.
    return reply.RequestInfo() && reply.RequestInfo()->BookingInfo();
}

}  // namespace

TCheckInSlipOptions TCheckInSlipOptions::FromPrintOptions(const TPrintOptions& options)
{
    TCheckInSlipOptions o;
    o.InTransit = options.GetCheckInInTransitPrintOption();
    o.RequestedInTransit = options.GetCheckInRequestedInTransitPrintOption();
    // Requested governs the satisfied request slip, the one for an item held here; an item that
    // travels on has RequestedInTransit.
    o.Requested = options.GetCheckInRequestedPrintOption();
    o.BilledMaterial = options.GetCheckInBilledMaterialPrintOption();
    o.RequestWrapper = options.GetPrintRequestWrapper();
    o.RequestWrapperAtAnyLocation = options.GetPrintRequestWrapperAtAnyCheckInLocation();
    o.AgencyRequested = options.GetPrintAgencyRequestedSlip();
    return o;
}

// Lists the slips in printing order. For a held item with a request and a bill, and the options
// Requested, BilledMaterial and RequestWrapper set, the result is SatisfiedRequest,
// BilledMaterial, RequestWrapper.
std::vector<TCheckInSlip> CheckInSlipsFor(const TXarCkInResponse& reply, const TCheckInSlipOptions& options)
{
    std::vector<TCheckInSlip> slips;
    // No bibliographic part means no slips at all. PrintCheckInSlips relies on this when it
    // dereferences BibInfo() for the wrapper.
    if (!reply.BibInfo()) return slips;
    const int status = reply.GetStatus();
    const bool request = reply.RequestInfo() != nullptr;
    // The status and the matching part of the reply must both be there: transit information with
    // another status gives no in-transit slip.
    if (reply.TransitInfo() && status == kCkInInTransit && options.InTransit) slips.push_back(TCheckInSlip::InTransit);
    if (request && status == kCkInRequestedInTransit && options.RequestedInTransit)
        slips.push_back(TCheckInSlip::RequestedInTransit);
    if (request && status == kCkInHeldForRequest && options.Requested) slips.push_back(TCheckInSlip::SatisfiedRequest);
    // Bill and agency slips do not look at the status, so they can join any of the slips above.
    if (reply.BillInfo() && options.BilledMaterial) slips.push_back(TCheckInSlip::BilledMaterial);
    // Held here: either wrapper option; travelling on: only "at any location".
    if (request && ((status == kCkInHeldForRequest && (options.RequestWrapper || options.RequestWrapperAtAnyLocation)) ||
                    (status == kCkInRequestedInTransit && options.RequestWrapperAtAnyLocation)))
        slips.push_back(TCheckInSlip::RequestWrapper);
    if (reply.AgencyRequestInfo() && options.AgencyRequested) slips.push_back(TCheckInSlip::AgencyRequested);
    return slips;
}

TReceiptLines CheckInSlipLines(TCheckInSlip slip, const TXarCkInResponse& reply, IParameterConnection* connection)
{
    // Held in a local for the whole call. The lambdas below capture it and the phone layout by
    // reference, which works because SlipLines runs the body before it returns.
    const ICircPrintoutConfigPtr config = SlipConfig(slip, connection);
    const TPatronPhoneFormatter phone(connection);
    switch (slip) {
    case TCheckInSlip::InTransit:
        return SlipLines<TInTransitSlipFormatter>(connection, config, [&](TCirculationParameters* p, TReceiptLines& l) {
            TInTransitSlipFormatter::AddBodyLines(p, reply, config.get(), l);
        });
    case TCheckInSlip::RequestedInTransit:
        return SlipLines<TInTransitRequestedSlipFormatter>(
            connection, config, [&](TCirculationParameters* p, TReceiptLines& l) {
                TInTransitRequestedSlipFormatter::AddBodyLines(p, reply, config.get(), l, &phone);
                // Added inside the body step, so the booking lines stand after the body and before
                // the text that precedes the ending.
                if (HasBooking(reply)) TInTransitRequestedSlipFormatter::AddBookingLines(reply, l, config.get());
            });
    case TCheckInSlip::SatisfiedRequest:
        return SlipLines<TSatisfiedRequestSlipFormatter>(
            connection, config, [&](TCirculationParameters* p, TReceiptLines& l) {
                TSatisfiedRequestSlipFormatter::AddBodyLines(p, reply, config.get(), l, &phone);
                if (HasBooking(reply)) TSatisfiedRequestSlipFormatter::AddBookingLines(reply, l, config.get());
            });
    case TCheckInSlip::BilledMaterial:
        return SlipLines<TBilledMaterialSlipFormatter>(connection, config,
                                                       [&](TCirculationParameters* p, TReceiptLines& l) {
                                                           TBilledMaterialSlipFormatter::AddBodyLines(p, reply,
                                                                                                      config.get(), l);
                                                       });
    case TCheckInSlip::AgencyRequested:
        return SlipLines<TAgencyRequestSlipFormatter>(connection, config,
                                                      [&](TCirculationParameters* p, TReceiptLines& l) {
                                                          TAgencyRequestSlipFormatter::AddBodyLines(p, reply,
                                                                                                    config.get(), l);
                                                      });
    case TCheckInSlip::RequestWrapper: break;
    }
    // Reached for the request wrapper, which has no receipt lines.
    return {};
}

// Copies are set per receipt kind by the formatters. The request wrapper gives 0, as it is not
// printed as a receipt.
int CheckInSlipCopies(TCheckInSlip slip)
{
    switch (slip) {
    case TCheckInSlip::InTransit: return TInTransitSlipFormatter::GetCopiesToPrint();
    case TCheckInSlip::RequestedInTransit: return TInTransitRequestedSlipFormatter::GetCopiesToPrint();
    case TCheckInSlip::SatisfiedRequest: return TSatisfiedRequestSlipFormatter::GetCopiesToPrint();
    case TCheckInSlip::BilledMaterial: return TBilledMaterialSlipFormatter::GetCopiesToPrint();
    case TCheckInSlip::AgencyRequested: return TAgencyRequestSlipFormatter::GetCopiesToPrint();
    case TCheckInSlip::RequestWrapper: break;
    }
    return 0;
}

// Returns the slips handed to a printer, in order. This can be fewer than CheckInSlipsFor chose:
// without a wrapperPrinter the wrapper is skipped and not listed, while the remaining slips still
// print.
std::vector<TCheckInSlip> PrintCheckInSlips(const TXarCkInResponse& reply, const TCheckInSlipOptions& options,
                                            IParameterConnection* connection, IWrapperPrinter* wrapperPrinter)
{
    std::vector<TCheckInSlip> printed;
    for (const TCheckInSlip slip : CheckInSlipsFor(reply, options)) {
        if (slip == TCheckInSlip::RequestWrapper) {
            if (!wrapperPrinter) continue;
            // Both dereferences rest on CheckInSlipsFor, which lists the wrapper only if the reply
            // has a request and a bibliographic part.
            wrapperPrinter->PrintWrapper(*reply.RequestInfo(), reply.BibInfo()->GetTitle(), reply.GetItemBarcode(),
                                         connection);
        } else {
            const TReceiptLines lines = CheckInSlipLines(slip, reply, connection);
            // Applied before each receipt and not once ahead of the loop, so an agency slip that
            // follows a wrapper has the receipt settings applied again.
            ApplyReceiptPrinterSettings();
            PrintReceiptLines(lines, CheckInSlipCopies(slip));
        }
        printed.push_back(slip);
    }
    return printed;
}

}  // namespace halvex
