/*
 * Turns account payment responses into the text lines of a fine receipt. Each response yields a
 * patron block, with its items when details are wanted, and the closing lines with date, amount
 * paid and new balance come once at the end. Labels and switches are looked up through a
 * TReceiptFieldSource built from the receipt kind and the configuration, and many lines are left
 * out when their label is empty. The helpers append to the caller's list, so the order of the
 * calls is the order on paper.
 */
#include "client/circ/receipts/fine_receipt_formatter.h"

#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/new_messages.h"

namespace halvex {

using C = ICircPrintoutConfig;
using namespace receipt_rules;

namespace {

// -1 means no fine code.
std::string FineName(int code) { return code < 0 ? std::string() : GetFineCodeName(code); }

// Takes the code from the first item, which may be a summary or a detailed item; the two types
// keep it in different fields. No items, or a first item of another type, gives -1, which FineName
// turns into an empty name.
int FirstFineCode(const TXarPatAcctResponse& response)
{
    if (response.GetField(1) <= 0) return -1;
    const TXarPatDataItem* first = response.GetItem(0);
    if (const auto* summary = dynamic_cast<const TXarPatAcctSummary*>(first)) return summary->GetFeeCode();
    if (const auto* item = dynamic_cast<const TXarPatAcctItems*>(first)) return item->GetField4();
    return -1;
}

// Zero is printed, a negative amount is not. An item's paid amount arrives here with its sign
// turned: -500 from the server becomes 500 and prints, while a positive value would become
// negative and leave no line.
void AddAmountLine(TReceiptLines& lines, const std::string& label, int64_t cents)
{
    if (!label.empty() && cents >= 0) lines.push_back(label + " " + FormatReceiptAmount(cents));
}

void AddItemLines(TCirculationParameters* parameters, const TXarPatAcctItems& item, const TReceiptFieldSource& fields,
                  TReceiptLines& lines)
{
    const TXarPatAcctData* data = item.GetData();
    AddLabelledLine(lines, fields.Text("AuthorFieldLabel", &C::GetAuthorLabel), item.GetAuthor());
    AddTitleLines(lines, fields.Text("TitleFieldLabel", &C::GetTitleLabel), item.GetTitle());
    AddLabelledLine(lines, fields.Text("CallNumberFieldLabel", &C::GetCallNumberLabel), item.GetCallNumber());
    AddLabelledLine(lines, fields.Text("ItemIdFieldLabel", &C::GetItemIdLabel),
                    data ? data->GetItemBarcode() : std::string());
    const std::string locationLabel = fields.Text("LocationFieldLabel", &C::GetLocationLabel);
    if (data && !locationLabel.empty()) {
        // An unknown location comes back as the text "-1"; it is made empty here so that the
        // number never reaches the receipt and the choice below can test for it.
        auto name = [parameters](int number) {
            const std::string text = ReceiptLocationName(parameters, number);
            return text == "-1" ? std::string() : text;
        };
        const std::string owning = name(data->GetField5()), shelving = name(data->GetField6());
        const int show = fields.Integer("LocationsToShow", &C::GetLocationsToShow);
        // With one of the two unknown, the shelving location is shown when it
        // is the one asked for, else the owning one.
        const std::string location = owning.empty() || shelving.empty()
                                         ? (show == 1 && !shelving.empty() ? shelving : owning)
                                         : FormatLocations(owning, shelving, show);
        // With the shelving location unknown, the owning one prints whatever the setting is. With
        // the owning one unknown and a setting other than 1, the text is empty and the line is
        // left out.
        if (!location.empty()) lines.push_back(locationLabel + " " + location);
    }
    // A due date of 0 counts as none and gets no line.
    if (data && data->GetDueDateTime() != 0)
        AddLabelledLine(lines, fields.Text("ItemDueDate", &C::GetItemDueDateLabel),
                        FormatReceiptDate(data->GetDueDateTime(), TReceiptDateFormat::ShortDate));
    // The server sends what was paid as a negative amount.
    AddAmountLine(lines, fields.Text("AmountPaidForItem", &C::GetAmountPaidForItemLabel), -int64_t{item.GetField5()});
    if (data) AddAmountLine(lines, fields.Text("NewBalanceForItem", &C::GetNewBalanceForItemLabel), data->GetBalance());
    const std::string fineLabel = fields.Text("FineCode", &C::GetFineCodeLabel);
    if (!fineLabel.empty()) lines.push_back(fineLabel + " " + FineName(item.GetField4()));
    lines.push_back(" ");
}

// The payment type, the patron block, a blank line and the items.
void AddPatronBlock(TCirculationParameters* parameters, const TXarPatAcctResponse& response,
                    const TReceiptFieldSource& fields, TReceiptLines& lines)
{
    const std::string typeLabel = fields.Text("PaymentType", &C::GetPaymentTypeLabel);
    if (!typeLabel.empty()) {
        // The first item's code names the whole payment, even if later items carry other codes.
        // Types 1 and 0 need that name and print no payment type line without it; type 2 does not
        // use it.
        const std::string category = FineName(FirstFineCode(response));
        switch (response.GetField(2)) {
        case 2: lines.push_back(typeLabel + " " + GetNewMessage("FineReceiptFormatAccount")); break;
        case 1:
            if (!category.empty())
                lines.push_back(typeLabel + " " + category + " " + GetNewMessage("FineReceiptFormatCategory"));
            break;
        case 0:
            if (!category.empty())
                lines.push_back(typeLabel + " " + category + " " + GetNewMessage("FineReceiptFormatCharge"));
            break;
        default: break;
        }
    }
    AddLabelledLine(lines, fields.Text("PatronNameFieldLabel", &C::GetPatronNameLabel), response.GetText(2));
    const std::string patronId = TCircPatronBarcodeReceiptUtil::FormatPatronBarcode(
        fields.Text("PatronIdFieldLabel", &C::GetPatronIdLabel), response.GetText(1),
        fields.PatronBarcodeCharactersToShow());
    if (!patronId.empty()) lines.push_back(patronId);
    AddLabelledLine(lines, fields.Text("ReceiptNumber", &C::GetReceiptNumberLabel), response.GetText(5));
    const std::string refLabel = fields.Text("TransactionRefNum", &C::GetTransactionRefNumLabel);
    if (!refLabel.empty()) lines.push_back(refLabel + " " + std::to_string(response.GetField(6)));
    lines.push_back(" ");
    const int count = response.GetField(1);
    // The first item decides whether details are printed at all: if it is a summary, the loop does
    // not run. The count is tested before GetItem(0), so an empty response is not asked for an
    // item. Inside the loop, entries of another type are skipped.
    const bool details = fields.Boolean("PrintItemDetail", &C::GetPrintItemDetail) && count > 0 &&
                         dynamic_cast<const TXarPatAcctItems*>(response.GetItem(0));
    for (int i = 0; details && i < count; ++i)
        if (const auto* item = dynamic_cast<const TXarPatAcctItems*>(response.GetItem(i)))
            AddItemLines(parameters, *item, fields, lines);
}

// Takes the amounts as arguments instead of a response, so that a single payment and a sum over
// several can share it. A payment date of 0 or less leaves out the date line, but the amounts
// still print.
void AddClosingLines(TDateTime paidAt, int64_t paid, int64_t balance, const TReceiptFieldSource& fields,
                     TReceiptLines& lines)
{
    const std::string dateLabel = fields.Text("PaymentDateFieldLabel", &C::GetPaymentDateLabel);
    if (!dateLabel.empty() && paidAt > 0)
        lines.push_back(dateLabel + " " +
                        FormatReceiptDate(paidAt, fields.Boolean("IncludePaymentTime", &C::GetIncludePaymentTime)
                                                      ? TReceiptDateFormat::ShortDateTime
                                                      : TReceiptDateFormat::ShortDate));
    AddAmountLine(lines, fields.Text("AmountPaid", &C::GetAmountPaidLabel), paid);
    AddAmountLine(lines, fields.Text("NewBalance", &C::GetNewBalanceLabel), balance);
}

}  // namespace

void TFineReceiptFormatter::AddPaymentLines(TCirculationParameters* parameters, const TXarPatAcctResponse& response,
                                            const ICircPrintoutConfig* config, TReceiptLines& lines)
{
    const TReceiptFieldSource fields(ReceiptKind, config);
    AddPatronBlock(parameters, response, fields, lines);
    AddClosingLines(response.GetPaymentDate(), response.GetField(3), response.GetField(4), fields, lines);
}

// Prints one patron block per response but a single set of closing lines with the totals. Two
// responses with 500 and 250 paid and balances of 1000 and 0 close with 750 paid and a balance of
// 1000.
void TFineReceiptFormatter::AddPaymentListLines(TCirculationParameters* parameters,
                                                const std::vector<const TObject*>& responses,
                                                const ICircPrintoutConfig* config, TReceiptLines& lines)
{
    const TReceiptFieldSource fields(ReceiptKind, config);
    const TXarPatAcctResponse* last = nullptr;
    int64_t paid = 0, balance = 0;
    for (const TObject* object : responses) {
        const auto* response = dynamic_cast<const TXarPatAcctResponse*>(object);
        // Null entries and objects of other types fail the cast and add neither lines nor amounts.
        if (!response) continue;
        AddPatronBlock(parameters, *response, fields, lines);
        paid += response->GetField(3);
        balance += response->GetField(4);
        last = response;
    }
    // The date is that of the last payment response in list order, which need not be the latest
    // one. With no payment response in the list, nothing is appended.
    if (last) AddClosingLines(last->GetPaymentDate(), paid, balance, fields, lines);
}

std::string TFineReceiptFormatter::GetReprintText(const ICircPrintoutConfig* config)
{
    // A non-empty text in the configuration wins; a missing configuration or an empty text falls
    // back to the receipt settings.
    if (config && !config->GetReprintText().empty()) return config->GetReprintText();
    return ReadReceiptString(*CreateReceiptSettings(ReceiptKind), ReceiptKind, "ReprintText");
}

}  // namespace halvex
