/*
 * Turns one check-in response into receipt lines and appends them to the caller's list in printing
 * order. Labels and switches come through one field source, which reads the server's layout when a
 * configuration is given and the user's settings otherwise; an empty label removes its line.
 * Names, call number and item ID also need a value, whereas the two helpers put a word in place of
 * a missing date or location.
 */
#include "client/circ/receipts/ckin_receipt_formatter.h"

#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/new_messages.h"

namespace halvex {

using C = ICircPrintoutConfig;
using namespace receipt_rules;

namespace {

std::string UnspecifiedText() { return GetNewMessage("CkInReceiptFormatUnspecified"); }

// Printed whenever the label is set; no date reads "Unspecified".
void AddDateOrUnspecified(TReceiptLines& lines, const std::string& label, TDateTime date, bool withTime)
{
    if (label.empty()) return;
    // A date of 0 means that there is none, and the time switch then has no effect: "Due Date:"
    // with 0 gives "Due Date: Unspecified".
    lines.push_back(label + " " + (date == 0 ? UnspecifiedText() : FormatReceiptDate(date, withTime)));
}

std::string LocationOrUnspecified(TCirculationParameters* parameters, std::int32_t number)
{
    const std::string name = ReceiptLocationName(parameters, number);
    // A location without a name comes back as its number in text form, so a missing one, -1, is
    // recognised by the text "-1". An unknown but real number such as 30000 is not replaced and
    // prints as it is.
    return name == "-1" ? UnspecifiedText() : name;
}

}  // namespace

void TCkInReceiptFormatter::AddBodyLines(TCirculationParameters* parameters, const TXarCkInResponse& response,
                                         const ICircPrintoutConfig* config, TReceiptLines& lines)
{
    const TReceiptFieldSource fields(ReceiptKind, config);
    const TXarCircCkinBibInfo* bib = response.BibInfo();
    AddLabelledLine(lines, fields.Text("PatronNameFieldLabel", &C::GetPatronNameLabel), response.GetPatronName());
    // Label and barcode are formatted together, and the result is empty when either is missing,
    // hence the test before adding. With four characters to show, 21234000111222 prints as
    // **********1222.
    const std::string patronId =
        TCircPatronBarcodeReceiptUtil::FormatPatronBarcode(fields.Text("PatronIdFieldLabel", &C::GetPatronIdLabel),
                                                           response.GetPatronBarcode(),
                                                           fields.PatronBarcodeCharactersToShow());
    if (!patronId.empty()) lines.push_back(patronId);
    if (bib) {
        AddLabelledLine(lines, fields.Text("AuthorFieldLabel", &C::GetAuthorLabel), bib->GetAuthor());
        AddTitleLines(lines, fields.Text("TitleFieldLabel", &C::GetTitleLabel), bib->GetTitle());
        AddLabelledLine(lines, fields.Text("CallNumberFieldLabel", &C::GetCallNumberLabel), bib->GetCallNumber());
    }
    AddLabelledLine(lines, fields.Text("ItemIdFieldLabel", &C::GetItemIdLabel), response.GetItemBarcode());
    AddDateOrUnspecified(lines, fields.Text("CheckedOutDateFieldLabel", &C::GetCheckedOutDateLabel),
                         response.GetCheckOutDate(),
                         fields.Boolean("IncludeCheckedOutTime", &C::GetCheckedOutDateWithTime));
    AddDateOrUnspecified(lines, fields.Text("DueDateFieldLabel", &C::GetDueDateLabel), response.GetDueDate(),
                         fields.Boolean("IncludeDueTime", &C::GetDueDateWithTime));
    // The user's settings print a check-in date only when there is one; the
    // server's layout asks for the line always.
    const TDateTime checkIn = response.GetCheckInDate();
    // Without this condition the helper would print "Unspecified" for a missing check-in date
    // under the user's settings too.
    if (checkIn > 0 || fields.HasLayout())
        AddDateOrUnspecified(lines, fields.Text("CheckInDateFieldLabel", &C::GetCheckInDateLabel), checkIn,
                             fields.Boolean("IncludeCheckInTime", &C::GetCheckInDateWithTime));
    const std::string locationLabel = fields.Text("LocationFieldLabel", &C::GetLocationLabel);
    // Both locations are read from the title part, so it has to be tested before they are.
    if (bib && !locationLabel.empty()) {
        const std::string owning = LocationOrUnspecified(parameters, bib->GetLocation1());
        const std::string shelving = LocationOrUnspecified(parameters, bib->GetLocation2());
        // The integer chooses the locations: 0 the owning one, 1 the shelving one, 2 both, joined
        // as "Main Library -- Branch Library".
        lines.push_back(locationLabel + " " +
                        FormatLocations(owning, shelving, fields.Integer("LocationsToShow", &C::GetLocationsToShow)));
    }
    // A number always gives a text, so reference 0 prints as "0" and only an empty label removes
    // this line.
    AddLabelledLine(lines, fields.Text("TransactionRefNum", &C::GetTransactionRefNumLabel),
                    std::to_string(response.TransactionRefNumber()));
}

}  // namespace halvex
