/*
 * Prints each invoice of the data set as a letter: head, vendor, dates, a row per invoice line
 * with its locations, and the closing fields. GenerateBody moves invoice_, currentLine_ and
 * currentLocation_ along, and GetFieldText answers the template's fields from them, so each must
 * be set before the writes that use it. Amounts are whole ten-thousandths: 12.50 is 125000. They
 * build up from the line to the invoice, each line total being converted from its own currency to
 * the invoice's, which is that of the first priced line.
 */
#include "client/output/letters/invoice_letters.h"

#include "client/output/letters/acqz_export_ds.h"
#include "client/output/letters/acqz_letter_services.h"
#include "client/output/letters/acqz_letter_texts.h"
#include "utilities/int_unit.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

constexpr const char* kDefaultInvoiceTemplate = "invoiceprint.utf";

int64_t InvoiceAmountOf(const TCurrencyUnit* unit) { return unit ? letter_text::Amount(*unit) : 0; }

// Each amount in the currency (converted from its own), added.
int64_t SumIn(const IXarRecAcqzInvoice& invoice, const std::vector<const TCurrencyUnit*>& amounts,
              const std::string& currency)
{
    int64_t sum = 0;
    for (const TCurrencyUnit* amount : amounts)
        if (amount) sum += invoice.AmountIn(*amount, currency);
    return sum;
}

int64_t AmountIn(const IXarRecAcqzInvoice& invoice, const TCurrencyUnit* amount, const std::string& currency)
{
    return amount ? invoice.AmountIn(*amount, currency) : 0;
}

// Price x quantity of the parts, rounded at each step.
int64_t PartsTotal(const std::vector<TPrintVolumePart>& parts)
{
    // Prices become ten-thousandths before they are multiplied: 2 at 12.50 and 1 at 10.00 give
    // 250000 + 100000 = 350000.
    int64_t sum = 0;
    for (const TPrintVolumePart& part : parts) sum += InvoiceAmountOf(part.Price) * part.Quantity;
    return sum;
}

int64_t WeightedPartPrice(const std::vector<TPrintVolumePart>& parts)
{
    // Without parts, or when the first part has the quantity -1, there is no average and the price
    // is 0.
    if (parts.empty() || parts.front().Quantity == -1) return 0;
    int64_t quantities = 0;
    for (const TPrintVolumePart& part : parts) quantities += part.Quantity;
    const int64_t sum = PartsTotal(parts);
    // With 350000 for 3 copies the average is 116667, or 11.6667. A total quantity of 0 returns
    // the plain sum, because DivideRounded needs a divisor other than 0.
    return quantities == 0 ? sum : letter_text::DivideRounded(sum, quantities);
}

// The base a percent applies to: the parts, else price x quantity.
int64_t DiscountBase(const IXarAcqzInvoiceLineItem& line)
{
    const std::vector<TPrintVolumePart> parts = line.GetPrintVolumeParts();
    if (!parts.empty()) return PartsTotal(parts);
    return InvoiceAmountOf(line.GetUnitPriceAmount()) * line.GetQuantity();
}

// percent in ten-thousandths of a percent: amount x percent / 100.
int64_t PercentOf(int64_t amount, int64_t percent) { return letter_text::DivideRounded(amount * percent, 1000000); }

// Declared ahead because LineCurrencyOf calls it before its definition.
std::string CurrencyOf(const IXarAcqzInvoiceLineItem* line);

std::string LineCurrencyOf(const IXarAcqzInvoiceLineItem& line) { return CurrencyOf(&line); }

std::string CurrencyOf(const IXarAcqzInvoiceLineItem* line)
{
    const TCurrencyUnit* price = line ? line->GetUnitPriceAmount() : nullptr;
    return price ? price->GetCurrencyCode() : std::string();
}

// The invoice's currency: that of its first line's price.
std::string InvoiceCurrencyOf(const IXarRecAcqzInvoice& invoice)
{
    // Null lines and lines without a price are passed over; if no line has a price, the currency
    // is empty.
    for (int i = 0; i < invoice.GetPrintLineCount(); ++i)
        if (const IXarAcqzInvoiceLineItem* line = invoice.GetPrintLine(i); line && line->GetUnitPriceAmount())
            return CurrencyOf(line);
    return std::string();
}

}  // namespace

bool TAcqzInvoiceGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportInvoiceRecord*>(&dataSet) != nullptr;
}

TExportInvoiceRecord& TAcqzInvoiceGenerator::Data() const
{
    // The reference cast throws on another type, so SupportsDataSet has to have accepted the data
    // set.
    return dynamic_cast<TExportInvoiceRecord&>(*GetDataSet());
}

std::unique_ptr<TAcqzFileParser> TAcqzInvoiceGenerator::CreateParser()
{
    const std::string name = Data().GetTemplateName();
    // Other template names start with their language: "FREinvoice.utf" gives "FRE". The default
    // template has no such prefix and is taken as English.
    languageCode_ = name == kDefaultInvoiceTemplate ? std::string("ENG") : name.substr(0, 3);
    const std::string path = TemplatePath(name.empty() ? std::string(kDefaultInvoiceTemplate) : name);
    return std::make_unique<TAcqzInvoiceFileParser>(path, kDefaultInvoiceTemplate);
}

void TAcqzInvoiceGenerator::GenerateBody()
{
    const int count = Data().GetInvoiceCount();
    const auto lookup = [this](const std::string& name) { return GetFieldText(name); };
    for (invoiceIndex_ = 0; invoiceIndex_ < count; ++invoiceIndex_) {
        Parser.reset();
        Parser = CreateParser();
        invoice_ = Data().GetInvoice(invoiceIndex_);
        // Clears the last invoice's position before anything is written, because the fields before
        // the table go through the same lookup and would otherwise show its last line and
        // location.
        currentLine_ = nullptr;
        currentLocation_.reset();
        if (!Parser || !invoice_) continue;
        const std::string language = Parser->UsedFallback ? std::string("ENG") : languageCode_;
        WriteHeader();
        WriteVendor(invoice_->GetPrintVendor(), 1);
        WriteDate(language, 0);
        WriteEntityText(invoice_->GetInvoiceNumber(), std::string());
        WriteDateWithLabel(language, invoice_->GetInvoiceDate());
        WriteFieldList(Parser->PreTable, true, lookup);
        if (invoice_->GetPrintLineCount() > 0) WriteColumnHeadings(Parser->TableColumns, false);
        for (int i = 0; i < invoice_->GetPrintLineCount(); ++i) {
            currentLine_ = invoice_->GetPrintLine(i);
            if (!currentLine_) continue;
            WriteColumns(Parser->TableColumns, lookup);
            const std::vector<TPrintLocation> locations = currentLine_->GetPrintLocations();
            if (!locations.empty()) {
                WriteColumnHeadings(Parser->LocationsTableColumns, true);
                for (const TPrintLocation& location : locations) {
                    currentLocation_ = location;
                    WriteColumns(Parser->LocationsTableColumns, lookup);
                }
            }
            WriteFieldList(Parser->TableRows, true, lookup);
        }
        WriteFieldList(Parser->PostTableColumns, true, lookup);
        WriteFieldList(Parser->PostTable, false, lookup);
        // Breaks go between invoices: three invoices get one after the first and one after the
        // second, none after the last.
        if (invoiceIndex_ < count - 1) GetFormatter()->NewPage();
    }
    UpdateProgress();
}

int64_t TAcqzInvoiceGenerator::LineDiscountAmount(const IXarRecAcqzInvoice& invoice,
                                                  const IXarAcqzInvoiceLineItem& line)
{
    const std::string currency = LineCurrencyOf(line);
    // A computed discount above 0 is taken as the whole discount; percent and fixed amount count
    // only without it.
    if (const int64_t computed = AmountIn(invoice, line.GetComputedDiscount(), currency); computed > 0) return computed;
    // With 200.00 at 5 percent: 2000000 x 50000 / 1000000 = 100000, or 10.00; a fixed 1.50 then
    // brings the discount to 115000.
    int64_t discount = line.GetDiscountPercent() == 0 ? 0 : PercentOf(DiscountBase(line), line.GetDiscountPercent());
    discount += AmountIn(invoice, line.GetFixedDiscount(), currency);
    return discount;
}

int64_t TAcqzInvoiceGenerator::LineTotalAmount(const IXarRecAcqzInvoice& invoice, const IXarAcqzInvoiceLineItem& line)
{
    const std::string currency = LineCurrencyOf(line);
    int64_t base = 0;
    const TPrintInvoiceIssues issues = line.GetInvoicedIssues();
    // The base comes from one source only, in this order: volume parts, the amount of the invoiced
    // issues, price x quantity.
    if (!line.GetPrintVolumeParts().empty())
        base = PartsTotal(line.GetPrintVolumeParts());
    else if (issues.Present)
        base = issues.Amount;
    else
        base = InvoiceAmountOf(line.GetUnitPriceAmount()) * line.GetQuantity();
    // Taxes and fees are brought to the line's currency first. Base 2000000 plus tax 80000 plus
    // fee 20000 less discount 115000 gives 1985000, or 198.50.
    return base + SumIn(invoice, line.GetTaxAmounts(), currency) + SumIn(invoice, line.GetFeeAmounts(), currency) -
           LineDiscountAmount(invoice, line);
}

int64_t TAcqzInvoiceGenerator::LinesTotalAmount(const IXarRecAcqzInvoice& invoice)
{
    const std::string currency = InvoiceCurrencyOf(invoice);
    int64_t lines = 0;
    for (int i = 0; i < invoice.GetPrintLineCount(); ++i) {
        const IXarAcqzInvoiceLineItem* line = invoice.GetPrintLine(i);
        if (!line) continue;
        TCurrencyUnit total;
        // LineTotalAmount returns bare digits in the line's currency, so they are wrapped with
        // that currency and a scale of 4 before conversion; a line without a price takes the
        // invoice's currency.
        total.SetCurrencyCode(LineCurrencyOf(*line).empty() ? currency : LineCurrencyOf(*line));
        total.SetValue(TDecimalAmount{LineTotalAmount(invoice, *line), 4});
        lines += invoice.AmountIn(total, currency);
    }
    return lines;
}

int64_t TAcqzInvoiceGenerator::InvoiceDiscountAmount(const IXarRecAcqzInvoice& invoice)
{
    const std::string currency = InvoiceCurrencyOf(invoice);
    if (const int64_t computed = AmountIn(invoice, invoice.GetComputedDiscount(), currency); computed > 0)
        return computed;
    // The percent applies to the lines total, which already holds line taxes, fees and discounts,
    // but not the invoice's own fees and taxes. Lines of 1985000 at 10 percent give 198500.
    const int64_t discount =
        invoice.GetDiscountPercent() == 0 ? 0 : PercentOf(LinesTotalAmount(invoice), invoice.GetDiscountPercent());
    return discount + AmountIn(invoice, invoice.GetFixedDiscount(), currency);
}

int64_t TAcqzInvoiceGenerator::InvoiceTotalAmount(const IXarRecAcqzInvoice& invoice)
{
    const std::string currency = InvoiceCurrencyOf(invoice);
    // With an invoice fee of 50000 and no tax, that example ends at 50000 + 1985000 - 198500 =
    // 1836500, or 183.65.
    return SumIn(invoice, invoice.GetFeeAmounts(), currency) + SumIn(invoice, invoice.GetTaxAmounts(), currency) +
           LinesTotalAmount(invoice) - InvoiceDiscountAmount(invoice);
}

// Writes the notes straight to the letter, one field per note, with the setting the template gives
// this name. A template without a value for it prints no notes.
void TAcqzInvoiceGenerator::WriteNotes(const std::string& fieldName, const IXarAcqzAttachedNotes* notes)
{
    if (!Parser || !notes) return;
    const std::string value = Parser->GetValue(fieldName);
    if (value.empty()) return;
    const TParseItem field(fieldName + "=" + value, false);
    for (int i = 0; i < notes->GetNoteCount(); ++i) WriteField(field, letter_text::OneLine(notes->GetNoteText(i)));
}

std::string TAcqzInvoiceGenerator::GetFieldText(const std::string& name)
{
    if (!invoice_) return std::string();
    TConnection* connection = Data().GetConnection();
    // May be nullptr; then names that need a lookup stay blank while numbers and amounts still
    // print.
    IAcqzLetterServices* services = GetAcqzLetterServices();
    const std::string invoiceCurrency = InvoiceCurrencyOf(*invoice_);

    if (name == "InvoiceDiscount") return letter_text::Money(invoiceCurrency, InvoiceDiscountAmount(*invoice_));
    if (name == "InvoiceFee")
        return letter_text::Money(invoiceCurrency, SumIn(*invoice_, invoice_->GetFeeAmounts(), invoiceCurrency));
    if (name == "InvoiceTax")
        return letter_text::Money(invoiceCurrency, SumIn(*invoice_, invoice_->GetTaxAmounts(), invoiceCurrency));
    if (name == "InvoiceTotal") return letter_text::Money(invoiceCurrency, InvoiceTotalAmount(*invoice_));
    if (name == "InvoiceCurrency") return invoiceCurrency;
    if (name == "PaymentMethod")
        return services ? services->GetPaymentMethodName(connection, invoice_->GetPaymentMethodId()) : std::string();
    // The notes are already in the letter when WriteNotes returns, so the empty result leaves the
    // caller no text to repeat. Asking for this field twice writes the notes twice.
    if (name == "InvoiceNotes") {
        WriteNotes(name, invoice_->GetPrintNotes());
        return std::string();
    }
    if (name == "VendorNotes") {
        IVendorRecord* vendor = invoice_->GetPrintVendor();
        return vendor ? letter_text::NotesText(vendor->GetPrintNoteTexts(4), "  ") : std::string();
    }
    // Location fields are handled before the line test and need a current location; the quantities
    // come first because they need no services.
    if (name == "LocationName" || name == "LocationAddress" || name == "OrderQuantity" ||
        name == "ReceivedQuantity" || name == "InvoicedQuantity") {
        if (!currentLocation_) return std::string();
        if (name == "OrderQuantity") return std::to_string(currentLocation_->OrderQuantity);
        if (name == "ReceivedQuantity") return std::to_string(currentLocation_->ReceivedQuantity);
        if (name == "InvoicedQuantity") return std::to_string(currentLocation_->InvoicedQuantity);
        if (!services) return std::string();
        if (name == "LocationName") return services->GetLocationName(connection, currentLocation_->LocationId);
        return currentLocation_->AddressId == -1 ? std::string()
                                                 : services->GetAddressName(connection, currentLocation_->AddressId);
    }

    const IXarAcqzInvoiceLineItem* line = currentLine_;
    // Everything above works without a current line, as in the fields before the table; what
    // follows is blank there.
    if (!line) return std::string();
    const std::string currency = CurrencyOf(line);
    // A line without a price has no amounts to print.
    const bool priced = line->GetUnitPriceAmount() != nullptr || !line->GetPrintVolumeParts().empty() ||
                        line->GetInvoicedIssues().Present;
    if (name == "LineNumber")
        return (line->GetPONumber().empty() ? std::to_string(line->GetPOId()) : line->GetPONumber()) + "-" +
               std::to_string(line->GetPOLineNumber());
    if (name == "Price") {
        const std::vector<TPrintVolumePart> parts = line->GetPrintVolumeParts();
        // Price is "0.0" for a line with invoiced issues, even if it has parts too; parts alone
        // give their weighted average in a customer database and "0.0" elsewhere.
        if (line->GetInvoicedIssues().Present) return "0.0";
        if (!parts.empty())
            return services && services->IsCustomerDatabase()
                       ? letter_text::Money(CurrencyOf(line), WeightedPartPrice(parts))
                       : std::string("0.0");
        return priced ? letter_text::Money(currency, InvoiceAmountOf(line->GetUnitPriceAmount())) : std::string();
    }
    if (name == "Quantity") return std::to_string(line->GetQuantity());
    // Blank rather than a zero amount. Quantity stands above this test and prints for unpriced
    // lines too.
    if (!priced && (name == "DiscountAmount" || name == "FeeAmount" || name == "TaxAmount" || name == "LineTotal"))
        return std::string();
    if (name == "DiscountAmount") return letter_text::Money(currency, LineDiscountAmount(*invoice_, *line));
    if (name == "FeeAmount") return letter_text::Money(currency, SumIn(*invoice_, line->GetFeeAmounts(), currency));
    if (name == "TaxAmount") return letter_text::Money(currency, SumIn(*invoice_, line->GetTaxAmounts(), currency));
    if (name == "LineTotal") return letter_text::Money(currency, LineTotalAmount(*invoice_, *line));
    if (name == "Title") return line->GetTitle();
    if (name == "VendorTitleID") return line->GetVendorTitleId();
    if (name == "Status")
        return services && connection ? services->GetInvoiceStatusName(connection, line->GetStatusId()) : "";
    if (name == "AccountName") {
        if (!services) return std::string();
        std::vector<std::string> names;
        for (const TPrintAccount& account : line->GetPrintAccounts())
            names.push_back(services->GetAccountName(connection, account.AccountId, account.FiscalYearId));
        // Join keeps empty names, so an account without a name still leaves its comma.
        return letter_text::Join(names, ", ");
    }
    if (name == "LineNote") {
        WriteNotes(name, line->GetPrintNotes());
        return std::string();
    }
    return std::string();
}

}  // namespace halvex
