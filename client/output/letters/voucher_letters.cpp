/*
 * Lays out a voucher, its customer variant and the customer binding slips through the shared
 * formatter. Both voucher bodies first find the voucher and its payment, then load template_, and
 * only then write, because each heading is looked up in template_ through Value. The base version
 * writes head, payment and notes; the customer version reuses the head and payment and puts its
 * own code, approval and classification blocks around them. Binding slips take another path: a
 * parser supplies a post table and a callback fills its named fields from the slip.
 */
#include "client/output/letters/voucher_letters.h"

#include "client/output/letters/acqz_export_ds.h"
#include "client/output/letters/acqz_letter_services.h"
#include "client/output/letters/acqz_letter_texts.h"
#include "client/output/formatters/pse_formatter.h"
#include "utilities/int_unit.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

// Passed as the alignment of OutputLine and, narrowed to uint8_t, as that of TPlacement, so the
// values must fit both.
constexpr int kLeft = 0, kRight = 1, kCentre = 2;

// A null unit counts as 0, so callers can add up amounts without testing each pointer first.
int64_t VoucherAmountOf(const TCurrencyUnit* unit) { return unit ? letter_text::Amount(*unit) : 0; }
std::string VoucherCodeOf(const TCurrencyUnit* unit) { return unit ? unit->GetCurrencyCode() : std::string(); }

std::string UnitMoney(const TCurrencyUnit* unit)
{
    // A null unit still goes through Money, with an empty currency code and the amount 0.
    return letter_text::Money(VoucherCodeOf(unit), VoucherAmountOf(unit));
}

}  // namespace

bool TAcqzVoucherGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportVoucherRecord*>(&dataSet) != nullptr;
}

// Two casts in a row: the data set must be a voucher record, and the voucher it holds must offer
// the acquisitions interface. Either one failing gives nullptr, which both GenerateBody methods
// take as nothing to print.
const IXarRecAcqzVoucher* TAcqzVoucherGenerator::Voucher() const
{
    const auto* data = dynamic_cast<const TExportVoucherRecord*>(GetDataSet());
    return data ? dynamic_cast<const IXarRecAcqzVoucher*>(data->GetVoucher()) : nullptr;
}

std::vector<std::string> TAcqzVoucherGenerator::ReadTemplate() const
{
    IAcqzLetterServices* services = GetAcqzLetterServices();
    const bool customer = services && services->IsCustomerDatabase();
    const std::string fallback = TemplatePath("ENG", customer ? "printvoucherQel.utf" : "printvoucher.utf");
    // The reference cast throws on a data set of another type, where a pointer cast would give
    // null. GenerateBody calls this only after Voucher() has found a voucher, which already proves
    // the type.
    const auto& data = dynamic_cast<const TExportVoucherRecord&>(*GetDataSet());
    // An empty template name makes the fallback the first choice as well, so ReadDescriptorFile
    // then gets the same path twice.
    const std::string chosen = data.GetTemplateName().empty() ? fallback : TemplatePath(data.GetTemplateName());
    return ReadDescriptorFile(chosen, fallback);
}

// Reads template_, so it has values to find only after GenerateBody has stored the result of
// ReadTemplate there.
std::string TAcqzVoucherGenerator::Value(const std::string& name) const
{
    return TStringWizard::ValueOfName(template_, name);
}

void TAcqzVoucherGenerator::WriteHead(const IXarAcqzPaymentRecord& payment)
{
    IPSEFormatter& f = *GetFormatter();
    f.SetBold(true);
    // The template decides the side: "BeginRTL" equal to "1" puts the header and the date at the
    // right, and every other value, a missing one included, centres them. The voucher number below
    // is centred in both cases.
    const TPlacement placement{static_cast<uint8_t>(Value("BeginRTL") == "1" ? kRight : kCentre), 0};
    WriteNumberedLines(template_, "HeaderString", placement);
    WriteDateLine(Value("DateFormat"), placement, payment.GetPaymentDate());
    WriteLabelValue(Value("VoucherID"), payment.GetVoucherNumber(), {kCentre, 0});
    f.SetBold(true);
    f.OutputLine(Value("PayTo"), kLeft, 0, 120);
    WriteAllLines(payment.GetPayeeAddressLines());
}

// Writes one of two tables, invoices (with credits, if there are some) or account amounts, then
// the net pay. Cells of a row are separate line() calls with their own left and right bounds, and
// end() closes the row, so a row's cells must all come before its end().
void TAcqzVoucherGenerator::WritePayment(const IXarRecAcqzVoucher& voucher, const IXarAcqzPaymentRecord& payment)
{
    IPSEFormatter& f = *GetFormatter();
    const std::string currency = payment.GetPaymentCurrency();
    const auto line = [&](const std::string& text, int alignment, int left, int right) {
        f.OutputLine(text, alignment, left, right);
    };
    const auto end = [&] {
        f.NewLine();
        UpdateProgress();
    };
    WriteLabelValue(Value("Currency"), currency, {kCentre, 0});
    end();
    const std::vector<TPrintCredit> credits = voucher.GetPrintCredits();
    // Declared outside the invoice branch because the net pay at the end needs it. It stays 0
    // unless the credits table is printed.
    int64_t applied = 0;
    if (payment.HasInvoices()) {
        f.SetBold(true);
        line(Value("InvoicesThisVoucher"), kCentre, 0, 120);
        end();
        end();
        line(Value("InvoiceID"), kLeft, 0, 42);
        line(Value("InvoiceDate"), kLeft, 48, 68);
        line(Value("InvoicePaymentDue"), kLeft, 80, 95);
        end();
        f.SetBold(false);
        int64_t sum = 0;
        const std::string picture = Value("DateFormat");
        for (const TPrintVoucherInvoice& invoice : payment.GetPrintInvoices()) {
            line(invoice.Number, kLeft, 0, 43);
            // A template without a "DateFormat" value gives an empty picture, and "c" is then used
            // as the format instead.
            line(TStringWizard::FormatDateTimeUTF8(picture.empty() ? "c" : picture, invoice.Date), kLeft, 48, 73);
            line(letter_text::Money(invoice.Currency, invoice.Total), kLeft, 80, 95);
            end();
            sum += invoice.Total;
        }
        f.SetBold(true);
        line(Value("InvoiceTotals"), kRight, 48, 73);
        line(letter_text::Money(currency, sum), kLeft, 80, 95);
        f.SetBold(false);
        end();
        end();
        // Credits are printed only below invoices; a payment by accounts skips them even when the
        // voucher has some. The test for an empty list also protects the front() call further
        // down.
        if (!credits.empty()) {
            f.SetBold(true);
            line(Value("CreditsThisVoucher"), kCentre, 0, 120);
            end();
            end();
            line(Value("CreditID"), kLeft, 0, 42);
            line(Value("CreditAmount"), kLeft, 48, 68);
            line(Value("CreditApplied"), kLeft, 80, 95);
            end();
            f.SetBold(false);
            int64_t amounts = 0;
            for (const TPrintCredit& credit : credits) {
                line(credit.CreditId, kLeft, 0, 42);
                line(UnitMoney(credit.Amount), kLeft, 48, 68);
                line(UnitMoney(credit.Applied), kLeft, 80, 95);
                end();
                // Two totals run side by side: amounts is only printed in the totals row, while
                // applied is also taken off the net pay.
                amounts += VoucherAmountOf(credit.Amount);
                applied += VoucherAmountOf(credit.Applied);
            }
            const std::string creditCurrency = VoucherCodeOf(credits.front().Amount);
            f.SetBold(true);
            line(Value("CreditTotals"), kRight, 0, 43);
            line(letter_text::Money(creditCurrency, amounts), kLeft, 48, 68);
            line(letter_text::Money(creditCurrency, applied), kLeft, 80, 95);
            f.SetBold(false);
            end();
            end();
        }
    } else {
        f.SetBold(true);
        end();
        line(Value("AccountName"), kLeft, 0, 43);
        line(Value("FiscalYear"), kLeft, 48, 75);
        line(Value("AccountAmount"), kLeft, 80, 100);
        end();
        f.SetBold(false);
        IAcqzLetterServices* services = GetAcqzLetterServices();
        TConnection* connection = GetDataSet()->GetConnection();
        for (const TPrintAccount& account : payment.GetPrintAccountAmounts()) {
            // Without the services the name and year cells stay blank, but the amount is still
            // printed and the row still closed.
            if (services) {
                line(services->GetAccountName(connection, account.AccountId, account.FiscalYearId), kLeft, 0, 43);
                line(services->GetFiscalYearName(connection, account.FiscalYearId), kLeft, 48, 75);
            }
            line(UnitMoney(account.Amount), kLeft, 80, 100);
            end();
        }
        end();
    }
    f.SetBold(true);
    line(Value("NetPay"), kCentre, 0, 120);
    end();
    f.SetBold(false);
    // Less what the credits apply, not their whole amounts.
    const int64_t net = payment.GetPaymentTotal() - (payment.HasInvoices() ? applied : 0);
    line(letter_text::Money(currency, net), kCentre, 0, 120);
    end();
}

void TAcqzVoucherGenerator::WriteNotes(const IXarAcqzPaymentRecord& payment)
{
    IPSEFormatter& f = *GetFormatter();
    f.NewLine();
    f.SetBold(true);
    f.OutputLine(Value("VendorNotes"), kLeft, 0, 120);
    f.SetBold(false);
    f.NewLine();
    f.OutputLine(letter_text::OneLine(payment.GetPrintNoteText()), kLeft, 0, 120);
    f.NewLine();
    UpdateProgress();
}

// ReadTemplate is virtual, so a derived class can change the template and keep this sequence. It
// must run before WriteHead, which already looks up headings. Without a voucher or payment nothing
// is written at all.
void TAcqzVoucherGenerator::GenerateBody()
{
    const IXarRecAcqzVoucher* voucher = Voucher();
    const IXarAcqzPaymentRecord* payment = voucher ? voucher->GetPrintPayment() : nullptr;
    if (!payment) return;
    template_ = ReadTemplate();
    WriteHead(*payment);
    WritePayment(*voucher, *payment);
    WriteNotes(*payment);
}

// Narrows the base test and doesn't replace it: the base generator goes on accepting the same
// voucher records while the customer mode is on.
bool TAcqzQelVoucherGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    IAcqzLetterServices* services = GetAcqzLetterServices();
    return services && services->IsCustomerDatabase() && TAcqzVoucherGenerator::SupportsDataSet(dataSet);
}

// Unlike the base version this doesn't ask for the customer mode: the fallback is the customer
// template in each case.
std::vector<std::string> TAcqzQelVoucherGenerator::ReadTemplate() const
{
    const auto& data = dynamic_cast<const TExportVoucherRecord&>(*GetDataSet());
    const std::string fallback = TemplatePath("printvoucherQel.utf");
    return ReadDescriptorFile(data.GetTemplateName().empty() ? fallback : TemplatePath(data.GetTemplateName()),
                              fallback);
}

void TAcqzQelVoucherGenerator::GenerateBody()
{
    const IXarRecAcqzVoucher* voucher = Voucher();
    const IXarAcqzPaymentRecord* payment = voucher ? voucher->GetPrintPayment() : nullptr;
    if (!payment) return;
    template_ = ReadTemplate();
    IPSEFormatter& f = *GetFormatter();
    WriteHead(*payment);

    IAcqzLetterServices* services = GetAcqzLetterServices();
    TConnection* connection = GetDataSet()->GetConnection();
    // The single space stands when there is no connection, no services, the code isn't to be
    // printed, or its number is -1. The line is written either way, so the layout below it doesn't
    // shift.
    std::string sap = " ";
    if (connection && services && services->PrintsVoucherSAPCode(connection) && payment->GetSAPCodeNumber() != -1)
        sap = services->GetSAPCodeText(connection, payment->GetSAPCodeNumber());
    f.SetBold(true);
    f.OutputLine(Value("SAPCode-OutsidePayerYearMonth"), kLeft, 0, 120);
    f.SetBold(false);
    f.NewLine();
    f.OutputLine(sap, kLeft, 0, 120);
    f.NewLine();
    f.OutputLine(payment->GetOutsidePayerYearMonth(), kLeft, 0, 120);
    f.NewLine();
    UpdateProgress();

    WritePayment(*voucher, *payment);

    f.NewLine();
    f.SetBold(true);
    for (const char* key : {"QelApproval", "EmbassyApproval", "ApprovalDate"}) {
        f.OutputLine(Value(key), kLeft, 0, 120);
        // The first NewLine ends the heading's own line and the other two leave blank lines under
        // it.
        for (int i = 0; i < 3; ++i) f.NewLine();
    }
    f.OutputLine(Value("AccountClassification"), kLeft, 0, 120);
    f.SetBold(false);
    f.NewLine();
    f.NewLine();
    const std::vector<TPrintClassification> classifications = voucher->GetPrintClassifications();
    for (const TPrintClassification& entry : classifications) {
        // Code, space, formatted amount, hyphen and text form one centred line. A null amount
        // leaves the code empty and formats 0.
        f.OutputLine(VoucherCodeOf(entry.Amount) + " " + UnitMoney(entry.Amount) + "-" + entry.Text, kCentre, 0, 120);
        f.NewLine();
    }
    // An empty list takes one line here in place of its entries, so the block keeps its height of
    // at least one row.
    if (classifications.empty()) f.NewLine();
    f.NewLine();
    UpdateProgress();
    // The same heading and note text as WriteNotes, but without its leading NewLine, as the
    // classification block has already moved to a new line.
    f.SetBold(true);
    f.OutputLine(Value("VendorNotes"), kLeft, 0, 120);
    f.SetBold(false);
    f.NewLine();
    f.OutputLine(letter_text::OneLine(payment->GetPrintNoteText()), kLeft, 0, 120);
    f.NewLine();
    UpdateProgress();
}

// --- binding slips ---

bool TQelBindingSlipGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportQelBindingSlipRecord*>(&dataSet) != nullptr;
}

std::unique_ptr<TAcqzFileParser> TQelBindingSlipGenerator::CreateParser()
{
    return std::make_unique<TAcqzBindingSlipQelFileParser>("bindingSlipQel.utf", "bindingSlipQel.utf");
}

// Maps a field name of the post table to the slip's text. Names must match exactly, case included,
// and an unknown name gives an empty string, not an error.
std::string TQelBindingSlipGenerator::GetFieldText(const IQelBindingSlip& slip, const std::string& name)
{
    if (name == "LineNumber") return slip.GetLineNumberText();
    if (name == "LCCN") return slip.GetControlNumber();
    if (name == "CallNumber") return slip.GetCallNumber();
    if (name == "QelBindingType") return slip.GetQelBindingType();
    if (name == "QelAttributes") return slip.GetQelAttributes();
    if (name == "ParticipantBindingType") return slip.GetParticipantBindingType();
    if (name == "ParticipantAttributes") return slip.GetParticipantAttributes();
    if (name == "Participants") return slip.GetParticipantSummaryText();
    if (name == "Notes") return slip.GetNotes();
    if (name == "SpineLabel") return slip.GetSpineLabel();
    return std::string();
}

void TQelBindingSlipGenerator::GenerateBody()
{
    const auto& data = dynamic_cast<const TExportQelBindingSlipRecord&>(*GetDataSet());
    bool first = true;
    for (int i = 0; i < data.GetRecordCount(); ++i) {
        const IQelBindingSlip* slip = data.GetBindingSlip(i);
        if (!slip) continue;
        // The page break comes before every printed slip but the first, and null slips are skipped
        // earlier. With slips 0 to 2 and slip 0 null, only slip 2 starts with NewPage, so no blank
        // page appears.
        if (!first) GetFormatter()->NewPage();
        first = false;
        // Each slip gets a newly created parser, and WritePostTable reads that parser's PostTable,
        // so the assignment has to come first.
        Parser = CreateParser();
        WritePostTable(Parser->PostTable, false, [slip](const std::string& name) { return GetFieldText(*slip, name); });
        UpdateProgress();
    }
}

}  // namespace halvex
