/*
 * Composes the body lines of the check-in slips from a check-in response. Each AddBodyLines makes
 * a TSlipLineWriter for its receipt kind and calls the writer's operations one after another;
 * these append to the caller's line list, so the order of calls is the order on paper. Labels come
 * from a TReceiptFieldSource, looked up by field name and config getter, and values come from the
 * response, with location and class names from the circulation parameters. Booking lines are a
 * separate step that the caller runs after the body.
 */
#include "client/circ/receipts/checkin_slip_formatters.h"

#include <cmath>

#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/checkin_messages.h"

namespace halvex {

using C = ICircPrintoutConfig;
using namespace receipt_rules;

namespace {

// A date without time of day prints as the short date alone.
std::string DateWithTimeOfDay(TDateTime value)
{
    // The whole part of a TDateTime counts days and the fraction is the time of day. 45000.5
    // differs from its floor 45000, so the time is asked for; 45000.0 does not. A value at exactly
    // midnight therefore prints without a time.
    return FormatReceiptDate(value, value != std::floor(value));
}

// The lines of the slips' table, one operation each, for one slip.
class TSlipLineWriter {
public:
    // The writer keeps references and pointers to what it is given and copies none of it, so
    // response, parameters and lines must outlive it. The bibliographic and request parts are
    // looked up once here and may be null; the operations that use them test for that.
    TSlipLineWriter(TReceiptKind kind, const ICircPrintoutConfig* config, TCirculationParameters* parameters,
                    const TXarCkInResponse& response, TReceiptLines& lines)
        : fields_(kind, config),
          parameters_(parameters),
          response_(response),
          bib_(response.BibInfo()),
          request_(response.RequestInfo()),
          lines_(lines)
    {
    }

    void Author()
    {
        if (bib_) AddLabelledLine(lines_, fields_.Text("AuthorFieldLabel", &C::GetAuthorLabel), bib_->GetAuthor());
    }
    void RootTitle()
    {
        if (bib_) AddTitleLines(lines_, fields_.Text("RootTitleFieldLabel", &C::GetRootTitleLabel), bib_->GetRootTitle());
    }
    // labelAlone: an empty title still prints its label.
    void Title(bool labelAlone)
    {
        if (!bib_) return;
        const std::string label = fields_.Text("TitleFieldLabel", &C::GetTitleLabel);
        // With the label "Title:" and an empty title, labelAlone gives the line "Title:". An empty
        // label, or a title that is there, takes the AddTitleLines path whatever labelAlone says.
        if (labelAlone && !label.empty() && bib_->GetTitle().empty()) lines_.push_back(label);
        else AddTitleLines(lines_, label, bib_->GetTitle());
    }
    void PartTitle()
    {
        if (bib_)
            AddLabelledLine(lines_, fields_.Text("PartTitleFieldLabel", &C::GetPartTitleLabel), bib_->GetPartTitle());
    }
    void CallNumber()
    {
        if (bib_)
            AddLabelledLine(lines_, fields_.Text("CallNumberFieldLabel", &C::GetCallNumberLabel),
                            bib_->GetCallNumber());
    }
    void Units()
    {
        if (bib_) AddLabelledLine(lines_, fields_.Text("UnitsFieldLabel", &C::GetUnitsLabel), bib_->GetUnits());
    }
    void CopyNumber()
    {
        // A copy number of 0 or less counts as none; without this test the slip would show a
        // number such as 0.
        if (bib_ && bib_->GetCopyNumber() > 0)
            AddLabelledLine(lines_, fields_.Text("CopyNumberFieldLabel", &C::GetCopyNumberLabel),
                            std::to_string(bib_->GetCopyNumber()));
    }
    void ItemBarcode()
    {
        // The barcode comes from the response itself, so this line does not depend on the
        // bibliographic part.
        AddLabelledLine(lines_, fields_.Text("ItemBarcodeFieldLabel", &C::GetItemIdLabel), response_.GetItemBarcode());
    }
    void LogonLocation()
    {
        // Without parameters the name is an empty string, and the labelled line is still asked
        // for.
        const std::string name = parameters_ ? parameters_->GetLocationName(parameters_->GetLocation()) : std::string();
        AddLabelledLine(lines_, fields_.Text("LogonLocationFieldLabel", &C::GetLogonLocationLabel), name, true);
    }
    // The lines every slip opens with, through the logon location.
    void ItemLines(bool withRootTitle, bool titleLabelAlone)
    {
        // Sets the common order for all five slips. The plain in-transit and billed slips leave
        // the root title out; the satisfied request and agency slips also ask for the lone title
        // label.
        Author();
        if (withRootTitle) RootTitle();
        Title(titleLabelAlone);
        PartTitle();
        CallNumber();
        Units();
        CopyNumber();
        ItemBarcode();
        LogonLocation();
    }
    void ItemClass()
    {
        // Needs two sources: the class code from the bibliographic part and its description from
        // the parameters. If either is missing there is no line, not a bare code.
        if (!bib_ || !parameters_) return;
        AddLabelledLine(lines_, fields_.Text("ItemClassFieldLabel", &C::GetItemClassLabel),
                        parameters_->GetCodeDescription(bib_->GetItemClass()));
    }
    void TransitLocation()
    {
        if (const TXarCircCkinTransitInfo* transit = response_.TransitInfo())
            AddLabelledLine(lines_, fields_.Text("ShelvingLocationFieldLabel", &C::GetShelvingLocationLabel),
                            ReceiptLocationName(parameters_, transit->GetLocation()));
    }
    void TransactionReference()
    {
        // There is no test for zero here, so a reference number of 0 is passed on as "0".
        AddLabelledLine(lines_, fields_.Text("TransactionRefNum", &C::GetTransactionRefNumLabel),
                        std::to_string(response_.TransactionRefNumber()));
    }
    // The name is a parameter because its source differs: request slips pass the request's patron,
    // the billed slip the patron of the response itself. PatronBarcode takes its argument for the
    // same reason.
    void PatronName(const std::string& name)
    {
        AddLabelledLine(lines_, fields_.Text("PatronNameFieldLabel", &C::GetPatronNameLabel), name);
    }
    void PatronBarcode(const std::string& barcode)
    {
        // The label, the barcode and the configured number of characters to show go in together
        // and one finished line comes back; an empty result adds nothing to the slip.
        const std::string line = TCircPatronBarcodeReceiptUtil::FormatPatronBarcode(
            fields_.Text("PatronBarcodeFieldLabel", &C::GetPatronIdLabel), barcode,
            fields_.PatronBarcodeCharactersToShow());
        if (!line.empty()) lines_.push_back(line);
    }
    void RequestPatronName()
    {
        if (request_) PatronName(request_->GetPatronName());
    }
    void RequestPatronBarcode()
    {
        if (request_) PatronBarcode(request_->GetPatronBarcode());
    }
    // The label alone, then each address line after a blank.
    void PatronAddress(bool onlyWithAnAddressLine)
    {
        if (!request_) return;
        const std::string label = fields_.Text("PatronAddressLabel", &C::GetPatronAddressLabel);
        const std::string first = request_->GetAddress1();
        const std::string second = request_->GetAddress2();
        // An empty label drops the whole block, address included. Otherwise three lines are
        // written even if an address is empty: "12 Elm St" and "" give the label, " 12 Elm St" and
        // a line with a single blank. With onlyWithAnAddressLine the block needs at least one of
        // the two addresses.
        if (label.empty() || (onlyWithAnAddressLine && first.empty() && second.empty())) return;
        lines_.push_back(label);
        lines_.push_back(" " + first);
        lines_.push_back(" " + second);
    }
    void PatronPhone(const IPhoneFormatter& phone)
    {
        if (request_)
            AddLabelledLine(lines_, fields_.Text("PatronPhoneLabel", &C::GetPatronPhoneLabel),
                            phone.FormatPhoneNumber(request_->GetPhone()));
    }
    void PickupLocation()
    {
        if (request_)
            AddLabelledLine(lines_, fields_.Text("PickupLocationLabel", &C::GetPickupLocationLabel),
                            ReceiptLocationName(parameters_, request_->GetPickupLocation()));
    }
    void CheckInDate()
    {
        const TDateTime date = response_.GetCheckInDate();
        // Zero and negative dates count as not set. This differs from the bill and expiration
        // dates, where only 0 does.
        if (date > 0)
            AddLabelledLine(lines_, fields_.Text("CheckInDateLabel", &C::GetCheckInDateLabel),
                            FormatReceiptDate(date, TReceiptDateFormat::ShortDateTime));
    }
    void Restrictions()
    {
        if (request_)
            AddLabelledLine(lines_, fields_.Text("RestrictionsLabel", &C::GetRestrictionsLabel),
                            request_->GetRestrictions());
    }
    // Not for a booking, whose times say when the item is wanted.
    void RequestExpiration()
    {
        if (request_ && !request_->BookingInfo()) Expiration(request_->GetExpireDate());
    }
    void AgencyExpiration()
    {
        // Shares Expiration with the request slips, so the agency slip uses the same label field
        // for its date.
        if (const TXarCircCkinAgencyRequestInfo* agency = response_.AgencyRequestInfo())
            Expiration(agency->GetExpireDate());
    }
    void RequestingLocation()
    {
        if (const TXarCircCkinAgencyRequestInfo* agency = response_.AgencyRequestInfo())
            AddLabelledLine(lines_, fields_.Text("RequestingLocationLabel", &C::GetRequestingLocationLabel),
                            ReceiptLocationName(parameters_, agency->GetRequestingLocation()));
    }
    void BillDate()
    {
        const TXarCircCkinBillInfo* bill = response_.BillInfo();
        // Both conditions are needed: a bill may be present and still carry no date (0).
        if (bill && bill->GetBillDate() != 0)
            AddLabelledLine(lines_, fields_.Text("BillDateFieldLabel", &C::GetBillDateLabel),
                            DateWithTimeOfDay(bill->GetBillDate()));
    }

private:
    // A request without an expiration date (0) has no line.
    void Expiration(TDateTime date)
    {
        if (date != 0)
            AddLabelledLine(lines_, fields_.Text("RequestExpirationDateLabel", &C::GetRequestExpirationDateLabel),
                            FormatReceiptDate(date, TReceiptDateFormat::ShortDate));
    }

    TReceiptFieldSource fields_;
    TCirculationParameters* parameters_;
    const TXarCkInResponse& response_;
    // This and request_ point into response_ and are not owned.
    const TXarCircCkinBibInfo* bib_;
    const TXarCircCkinRequestInfo* request_;
    TReceiptLines& lines_;
};

// Shared by the two request slips, which differ here only in the kind used to look up the labels.
// Without a request, or with a request that has no booking, nothing is added, so callers need not
// check first.
void AddBookingLinesOf(TReceiptKind kind, const TXarCkInResponse& response, TReceiptLines& lines,
                       const ICircPrintoutConfig* config)
{
    const TXarCircCkinRequestInfo* request = response.RequestInfo();
    const TXarCircCkinBookingInfo* booking = request ? request->BookingInfo() : nullptr;
    if (!booking) return;
    const TReceiptFieldSource fields(kind, config);
    const auto time = [&](const char* name, TReceiptFieldSource::TTextGetter getter, TDateTime value) {
        // A time the booking does not carry (0) is no time to print.
        if (value != 0) AddLabelledLine(lines, fields.Text(name, getter), DateWithTimeOfDay(value));
    };
    // Printed in the order of the booking's course: preparation, start, end, inspection. Each time
    // is left out on its own, so a booking with only a start and an end gives two lines.
    time("StartPrepTimeFieldLabel", &C::GetPrepStartTimeLabel, booking->GetPrepStart());
    time("StartTimeFieldLabel", &C::GetStartTimeLabel, booking->GetStart());
    time("EndTimeFieldLabel", &C::GetEndTimeLabel, booking->GetEnd());
    time("EndInspectionTimeFieldLabel", &C::GetInspectionEndTimeLabel, booking->GetInspectionEnd());
    const std::string label = fields.Text("NotesLabel", &C::GetNotesLabel);
    const std::string notes = booking->GetNotes();
    // Notes need both a label and a text; a label alone is not printed.
    if (label.empty() || notes.empty()) return;
    // One-line notes follow the label: "Notes:" and "Bring cart" give "Notes: Bring cart". Notes
    // with a CR LF pair put the label on its own line and the whole text goes to AddTextLines. A
    // lone line feed does not count as a break here.
    if (notes.find("\r\n") == std::string::npos) {
        lines.push_back(label + " " + notes);
        return;
    }
    lines.push_back(label);
    AddTextLines(lines, notes);
}

}  // namespace

void TInTransitSlipFormatter::AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                                           const ICircPrintoutConfig* config, TReceiptLines& lines)
{
    TSlipLineWriter slip(ReceiptKind, config, parameters, response, lines);
    // The shared item lines go first, then where the item travels, and the transaction reference
    // closes the body.
    slip.ItemLines(false, false);
    slip.TransitLocation();
    slip.TransactionReference();
}

void TInTransitRequestedSlipFormatter::AddBodyLines(TCirculationParameters* parameters,
                                                    const TXarCkInResponse& response,
                                                    const ICircPrintoutConfig* config, TReceiptLines& lines,
                                                    const IPhoneFormatter* phone)
{
    // Built even if the caller passes a phone layout. It must be declared at function level
    // because PatronPhone receives it by reference.
    const TPatronPhoneFormatter currentPhone;
    TSlipLineWriter slip(ReceiptKind, config, parameters, response, lines);
    slip.ItemLines(true, false);
    slip.ItemClass();
    // On this slip the transaction reference stands between the patron's name and barcode; the
    // satisfied request slip prints it before both.
    slip.RequestPatronName();
    slip.TransactionReference();
    slip.RequestPatronBarcode();
    // With false the address block appears for any request as long as its label is set, even with
    // both address lines empty.
    slip.PatronAddress(false);
    slip.PatronPhone(phone ? *phone : currentPhone);
    slip.PickupLocation();
    slip.CheckInDate();
    slip.Restrictions();
}

void TInTransitRequestedSlipFormatter::AddBookingLines(const TXarCkInResponse& response, TReceiptLines& lines,
                                                       const ICircPrintoutConfig* config)
{
    AddBookingLinesOf(ReceiptKind, response, lines, config);
}

void TSatisfiedRequestSlipFormatter::AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                                                  const ICircPrintoutConfig* config, TReceiptLines& lines,
                                                  const IPhoneFormatter* phone)
{
    const TPatronPhoneFormatter currentPhone;
    TSlipLineWriter slip(ReceiptKind, config, parameters, response, lines);
    slip.ItemLines(true, true);
    slip.ItemClass();
    slip.TransactionReference();
    // Unlike the requested in-transit slip, this one shows until when the request is valid.
    slip.RequestExpiration();
    slip.RequestPatronName();
    slip.RequestPatronBarcode();
    // With true a patron without an address gets no address label.
    slip.PatronAddress(true);
    slip.PatronPhone(phone ? *phone : currentPhone);
    slip.PickupLocation();
    slip.CheckInDate();
    slip.Restrictions();
}

void TSatisfiedRequestSlipFormatter::AddBookingLines(const TXarCkInResponse& response, TReceiptLines& lines,
                                                     const ICircPrintoutConfig* config)
{
    AddBookingLinesOf(ReceiptKind, response, lines, config);
}

void TBilledMaterialSlipFormatter::AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                                                const ICircPrintoutConfig* config, TReceiptLines& lines)
{
    TSlipLineWriter slip(ReceiptKind, config, parameters, response, lines);
    slip.ItemLines(false, false);
    slip.TransactionReference();
    // Patron data comes from the response and not from a request, so these lines do not need one.
    slip.PatronName(response.GetPatronName());
    slip.PatronBarcode(response.GetPatronBarcode());
    slip.BillDate();
}

void TAgencyRequestSlipFormatter::AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                                               const ICircPrintoutConfig* config, TReceiptLines& lines)
{
    TSlipLineWriter slip(ReceiptKind, config, parameters, response, lines);
    slip.ItemLines(true, true);
    slip.ItemClass();
    // The agency's part of the response supplies this line and the next; without it the slip ends
    // after the item class.
    slip.AgencyExpiration();
    slip.RequestingLocation();
}

}  // namespace halvex
