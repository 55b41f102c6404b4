/*
 * Turns one check-out or renew response into the lines of its item, and separately into the
 * heading for a day on which items are due. Values are fetched from the response by number, and
 * labels and switches come from the server's layout or, without one, from the user's settings. A
 * date of 0 drops its line, while a location without a name still prints as its number. Both
 * methods append to the caller's list, so the order of calls is the order on paper.
 */
#include "client/circ/receipts/ckout_receipt_formatter.h"

#include "client/protocol/circ/checkout_messages.h"

namespace halvex {

using C = ICircPrintoutConfig;
using namespace receipt_rules;

namespace {

// The numbers count separately for each type of value: item ID and due date are both 1 but are
// read with GetText and GetDate. A constant passed to the wrong getter compiles and fetches
// something else.
enum : int {
    kItemIdText = 1,
    kTitleText = 2,
    kAuthorText = 3,
    kCallNumberText = 4,
    kPatronNameText = 5,
    kPatronPhoneText = 6,
    kDueDate = 1,
    kCheckedOutDate = 2,
    kOwningLocation = 11,
    kShelvingLocation = 12,
};

void AddDateLine(TReceiptLines& lines, const std::string& label, TDateTime date, bool withTime)
{
    if (label.empty() || date == 0) return;
    lines.push_back(label + " " + FormatReceiptDate(date, withTime));
}

}  // namespace

void TCkOutReceiptFormatter::AddItemLines(const std::string& patronBarcode, TCirculationParameters* parameters,
                                          const ICircPrintoutConfig* config, TReceiptLines& lines,
                                          const TXarCkOutResponse& response, const IPhoneFormatter* phone)
{
    const TReceiptFieldSource fields(ReceiptKind, config);
    AddLabelledLine(lines, fields.Text("PatronNameFieldLabel", &C::GetPatronNameLabel),
                    response.GetText(kPatronNameText));
    const std::string patronId = TCircPatronBarcodeReceiptUtil::FormatPatronBarcode(
        fields.Text("PatronIdFieldLabel", &C::GetPatronIdLabel), patronBarcode, fields.PatronBarcodeCharactersToShow());
    if (!patronId.empty()) lines.push_back(patronId);
    // This has to be a named local because the next statement may take its address. A ten-digit
    // number prints like (555) 123-4567; one of another length, such as 555-1234, passes through
    // unchanged.
    const TPatronPhoneFormatter currentPhone;
    AddLabelledLine(lines, fields.Text("PatronPhoneFieldLabel", &C::GetPatronPhoneLabel),
                    (phone ? phone : &currentPhone)->FormatPhoneNumber(response.GetText(kPatronPhoneText)));
    AddLabelledLine(lines, fields.Text("AuthorFieldLabel", &C::GetAuthorLabel), response.GetText(kAuthorText));
    AddTitleLines(lines, fields.Text("TitleFieldLabel", &C::GetTitleLabel), response.GetText(kTitleText));
    AddLabelledLine(lines, fields.Text("CallNumberFieldLabel", &C::GetCallNumberLabel),
                    response.GetText(kCallNumberText));
    AddLabelledLine(lines, fields.Text("ItemIdFieldLabel", &C::GetItemIdLabel), response.GetText(kItemIdText));
    // The number becomes a text that is never empty, so reference 0 still prints; only an empty
    // label removes the line.
    AddLabelledLine(lines, fields.Text("TransactionRefNum", &C::GetTransactionRefNumLabel),
                    std::to_string(response.TransactionRefNumber()));
    AddDateLine(lines, fields.Text("CheckedOutDateFieldLabel", &C::GetCheckedOutDateLabel),
                response.GetDate(kCheckedOutDate),
                fields.Boolean("IncludeCheckedOutTime", &C::GetCheckedOutDateWithTime));
    AddDateLine(lines, fields.Text("DueDateFieldLabel", &C::GetDueDateLabel), response.GetDate(kDueDate),
                fields.Boolean("IncludeDueTime", &C::GetDueDateWithTime));

    const std::string locationLabel = fields.Text("LocationFieldLabel", &C::GetLocationLabel);
    // Leaving early works because the location is the last line. A line added further down would
    // vanish together with an empty location label.
    if (locationLabel.empty()) return;
    // Nothing is replaced by a word here: owning location 30000 without a name and shelving
    // location -1 print as "30000 -- -1".
    const std::string owning = ReceiptLocationName(parameters, response.GetInteger(kOwningLocation));
    const std::string shelving = ReceiptLocationName(parameters, response.GetInteger(kShelvingLocation));
    AddLabelledLine(lines, locationLabel,
                    FormatLocations(owning, shelving, fields.Integer("LocationsToShow", &C::GetLocationsToShow)));
}

void TCkOutReceiptFormatter::AddDueDateHeading(const TXarCkOutResponse& response, TReceiptLines& lines,
                                               const ICircPrintoutConfig* config)
{
    // The heading shares its label with the due date line of the items, so emptying that one
    // setting removes both.
    const std::string label = TReceiptFieldSource(ReceiptKind, config).Text("DueDateFieldLabel", &C::GetDueDateLabel);
    const TDateTime due = response.GetDate(kDueDate);
    if (label.empty() || due == 0) return;
    // The long date carries no time, so the switch for the due time is not asked.
    lines.push_back(label + " " + FormatReceiptDate(due, TReceiptDateFormat::LongDate));
}

}  // namespace halvex
