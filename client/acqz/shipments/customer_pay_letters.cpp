/*
 * Turns a voucher into a letter and prints it. PrintVoucherLetter looks up the vendor, LetterData
 * copies voucher and vendor into a plain structure, BuildLetter fills the page templates and joins
 * them, and PrintLetter saves the result in a private folder and passes it to PrintAndClose. The
 * place reached in the invoices is kept in nextInvoice_, nextCredit_ and insideCredits_:
 * BuildLetter resets them and FillRows moves them on, so pages have to be filled in order. The
 * steps report their own failures in message boxes, and their callers just stop.
 */
#include "client/acqz/shipments/customer_pay_letters.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/payments/payment_texts.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/search/api_search.h"
#include "components/currency_controller.h"
#include "platform/ui/dialogs.h"
#include "platform/wordproc/document_printer.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"
#include "utilities/exceptions.h"
#include "utilities/private_folder.h"

namespace halvex {

namespace {

// Rows that fit on the first page and on each further one. FillRows numbers bookmarks from 1 up to
// these limits, so a change here needs templates with the same number of rows.
constexpr int kLetterFirstRows = 7;
constexpr int kLetterPageRows = 16;
constexpr int kLetterPaymentAddress = 4;
constexpr const char* kLetterFirstTemplate = "QelVoucherPrint.dot";
constexpr const char* kLetterNextTemplate = "QelVoucherPrintContinuation.dot";
const std::string kSixBlanks = "      ";

void LetterError(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

// Without a shared currency controller the bare integer is printed, with neither currency nor
// decimal point.
std::string LetterMoney(const std::string& code, int64_t amount)
{
    TCurrencyController* controller = GetSharedCurrencyController();
    return controller ? controller->FormatAmount(payment_money::TrimTrailingBlanks(code), amount)
                      : std::to_string(amount);
}

std::string LetterDateTime(TDateTime value) { return FormatDateTime("c", value); }

// Empty text counts as blank too, since the search finds nothing in it.
bool LetterBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// No blanks are added around "OfPages", so the message text has to bring its own.
std::string LetterPageText(int page, int pages)
{
    return std::to_string(page) + GetNewMessage("OfPages") + std::to_string(pages);
}

}  // namespace

// Tells the user about a failure itself, so the result needs no second message; it is true only
// when the document was printed.
bool TQelVoucherManager::PrintAndClose(const std::string& documentPath)
{
    std::string failure;
    switch (TDocumentPrinter::Print(documentPath, TimeLimitMs, &failure)) {
    case TDocumentPrintResult::Printed: return true;
    case TDocumentPrintResult::SoftwareMissing:
        LetterError(TDocumentPrinter::WithFailure(GetNewMessage("RequiredSoftwareNotFound"), failure));
        return false;
    case TDocumentPrintResult::Failed:
        LetterError(TDocumentPrinter::WithFailure(GetNewMessage("ProblemPrintingVoucherLetter"), failure));
        return false;
    }
    // Reached only with a result that none of the cases names.
    return false;
}

// Rounds up the rows left over after the first page: 7 rows need no further page, 8 to 23 need
// one, and 24 need two, as (24 - 7 + 15) / 16 is 2.
int TQelVoucherLetterManager::ContinuationPages(int rows)
{
    if (rows <= kLetterFirstRows) return 0;
    return (rows - kLetterFirstRows + kLetterPageRows - 1) / kLetterPageRows;
}

// Payment and vendor are filled in independently, and either may be missing; the fields of a
// missing one keep their defaults. The result holds texts and numbers of its own, so building the
// pages no longer needs the records.
TQelLetterVoucher TQelVoucherLetterManager::LetterData(const TXarRecAcqzVoucher& voucher, TVendorRecord* vendor)
{
    TQelLetterVoucher letter;
    const TXarAcqzPaymentRecord* payment = voucher.GetPaymentRecord();
    if (payment) {
        letter.CurrencyCode = payment->GetCurrencyCode();
        letter.VoucherId = payment->GetVoucherId();
        letter.VoucherDate = payment->GetPaymentDate();
        letter.AccountClass = payment->GetAccountClassificationText();
        const TXarAcqzPaymentInvoices* invoices = payment->GetInvoices();
        // The total is shown in the first invoice's currency; the voucher's own serves when there
        // are no invoices.
        letter.TotalCurrency =
            invoices && invoices->GetCount() > 0 ? invoices->GetInvoice(0).GetCurrencyCode() : letter.CurrencyCode;
        // The total is net of credits: 30.00 with 5.00 applied gives 25.00. This matches the rows,
        // where credits appear as negative amounts.
        letter.TotalAmount =
            payment_texts::Fixed(payment_money::Subtract(payment->GetTotal(), voucher.GetAppliedCredits()));
        for (int i = 0; invoices && i < invoices->GetCount(); ++i) {
            const TXarAcqzPaymentInvoiceRecord& entry = invoices->GetInvoice(i);
            TQelLetterInvoice row;
            row.InvoiceId = entry.GetInvoiceId();
            row.Date = entry.GetInvoiceDate();
            row.Quantity = entry.GetValue11();
            row.Payment = payment_texts::Fixed(entry.GetPayment());
            row.Currency = entry.GetCurrencyCode();
            if (const TXarAcqzPaymentCredits* credits = entry.GetCreditList())
                for (int c = 0; c < credits->GetCount(); ++c) {
                    const TXarAcqzPaymentCreditRecord* credit = credits->GetCredit(c).get();
                    const TDecimalAmount applied = entry.GetAppliedAmount(credit);
                    // The list can hold credits that were not used on this invoice. They must get
                    // no entry, because each entry takes up a row and counts towards the number of
                    // pages.
                    if (!payment_money::Positive(applied)) continue;
                    row.Credits.push_back({credit->GetCreditId(), payment_texts::Fixed(applied), credit->GetCurrencyCode()});
                }
            letter.Invoices.push_back(std::move(row));
        }
    }
    if (vendor) {
        letter.HasVendor = true;
        letter.VendorName = vendor->GetName();
        if (const IVendorAddress* address = vendor->FindAddressOfType(kLetterPaymentAddress)) {
            letter.HasVendorAddress = true;
            // A blank line is kept as an empty string, so the address has four entries whenever it
            // exists; BuildLetter checks for that number and takes the last as the city line.
            for (const std::string& line :
                 {address->GetAddressLine1(), address->GetAddressLine2(), address->GetAddressLine3()})
                letter.VendorAddress.push_back(LetterBlank(line) ? std::string() : line);
            letter.VendorAddress.push_back(address->GetCity() + ", " + address->GetState() + "  " +
                                           address->GetPostalCode());
        }
    }
    return letter;
}

// Gives nullptr only after telling the user, so callers add no message of their own.
std::unique_ptr<TOdfTextDocument> TQelVoucherLetterManager::OpenTemplate(const char* name)
{
    const std::optional<std::string> path = ResolveDataPath(MapWordTemplateName(name));
    if (!path) {
        ui::MessageDlg(GetNewMessage("NoVoucherTemplateFile"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return nullptr;
    }
    auto document = std::make_unique<TOdfTextDocument>();
    // The shipped templates are folders of their parts; a library's own are files.
    std::error_code failed;
    // With the error code given, a failing check does not throw; it yields false and the path is
    // then opened as a file.
    const bool parts = std::filesystem::is_directory(*path, failed);
    if (!(parts ? document->OpenParts(*path) : document->Open(*path))) {
        LetterError(GetNewMessage("ProblemPrintingVoucherLetter"));
        return nullptr;
    }
    return document;
}

// Writes rows from the place where the last page stopped until the page is full or the invoices
// end. With 7 rows, an invoice with 8 credits puts itself and credits 1 to 6 on the first page;
// nextCredit_ is then 6, and the next page begins with credits 7 and 8. The result is false if any
// bookmark could not be set.
bool TQelVoucherLetterManager::FillRows(TOdfTextDocument& page, const TQelLetterVoucher& letter, int capacity)
{
    int row = 1;
    bool filled = true;
    const auto set = [&](const char* name, const std::string& text) {
        // The bookmark call stands first, so that an earlier failure does not keep the later texts
        // from being tried.
        filled = page.SetBookmarkText(name + std::to_string(row), text) && filled;
    };
    // The invoice id is repeated on each credit row, so the row can still be understood on a page
    // without the invoice's own row. Item number and quantity are not set.
    const auto creditRow = [&](const TQelLetterInvoice& invoice, const TQelLetterCredit& credit) {
        // "CreditID" has no text of its own: the language table's, else the key.
        set("ArticlesOrService", GetNewMessage("InvoiceID") + kSixBlanks + invoice.InvoiceId + kSixBlanks +
                                     GetNewMessage("CreditID") + kSixBlanks + credit.CreditId);
        set("Amount", LetterMoney(credit.Currency, -credit.Amount));
        ++row;
    };
    const auto creditsOf = [&](const TQelLetterInvoice& invoice) {
        while (nextCredit_ < invoice.Credits.size() && row <= capacity) creditRow(invoice, invoice.Credits[nextCredit_++]);
        // The page is full with credits left over: insideCredits_ stays true and the invoice stays
        // current, which is how the next call knows where to go on.
        if (nextCredit_ < invoice.Credits.size()) return;
        insideCredits_ = false;
        ++nextInvoice_;
    };
    // Credits left over from the page before come first; if they fill this page as well, the loop
    // below does not start.
    if (insideCredits_ && nextInvoice_ < letter.Invoices.size()) creditsOf(letter.Invoices[nextInvoice_]);
    while (!insideCredits_ && nextInvoice_ < letter.Invoices.size() && row <= capacity) {
        const TQelLetterInvoice& invoice = letter.Invoices[nextInvoice_];
        set("ItemNumber", std::to_string(nextInvoice_ + 1));
        set("ArticlesOrService", GetNewMessage("InvoiceID") + kSixBlanks + invoice.InvoiceId + kSixBlanks +
                                     GetNewMessage("Dated") + kSixBlanks + LetterDateTime(invoice.Date));
        set("Quantity", std::to_string(invoice.Quantity));
        set("Amount", LetterMoney(invoice.Currency, invoice.Payment));
        ++row;
        // An invoice whose row ends the page has its credits on the next.
        insideCredits_ = true;
        nextCredit_ = 0;
        creditsOf(invoice);
    }
    return filled;
}

std::unique_ptr<TOdfTextDocument> TQelVoucherLetterManager::BuildLetter(const TQelLetterVoucher& letter,
                                                                        const std::string& folder)
{
    // The place belongs to one letter, so a second letter from the same manager has to start again
    // at the first invoice.
    nextInvoice_ = 0;
    nextCredit_ = 0;
    insideCredits_ = false;
    int rows = 0;
    // Has to count just as FillRows writes, one row for the invoice and one for each credit, or
    // the page count would not fit the rows.
    for (const TQelLetterInvoice& invoice : letter.Invoices) rows += 1 + int(invoice.Credits.size());
    const int continuations = ContinuationPages(rows);
    const int pages = continuations + 1;
    std::unique_ptr<TOdfTextDocument> first = OpenTemplate(kLetterFirstTemplate);
    if (!first) return nullptr;
    // From here on, filled collects the failures; they are reported once, after the whole page has
    // been tried.
    bool filled = first->SetBookmarkText("CurrencySymbol", letter.CurrencyCode);
    filled = first->SetBookmarkText("PONumber", letter.VoucherId) && filled;
    filled = first->SetBookmarkText("VoucherDate", LetterDateTime(letter.VoucherDate)) && filled;
    if (letter.HasVendor) {
        filled = first->SetBookmarkText("VendorName", letter.VendorName) && filled;
        if (letter.HasVendorAddress && letter.VendorAddress.size() == 4) {
            // For an empty line the bookmark is left as the template has it.
            for (int line = 0; line < 3; ++line)
                if (!letter.VendorAddress[line].empty())
                    filled = first->SetBookmarkText("VendorAddress" + std::to_string(line + 1),
                                                    letter.VendorAddress[line]) &&
                             filled;
            filled = first->SetBookmarkText("VendorAddress4", letter.VendorAddress[3]) && filled;
        }
    }
    filled = first->SetBookmarkText("TotalAmount", LetterMoney(letter.TotalCurrency, letter.TotalAmount)) && filled;
    filled = first->SetBookmarkText("AccountClass1", letter.AccountClass) && filled;
    filled = first->SetBookmarkText("Page", GetNewMessage("Page") + LetterPageText(1, pages)) && filled;
    filled = FillRows(*first, letter, kLetterFirstRows) && filled;
    // Page 0 is saved before any other page is appended, so 0.odt holds the first page alone. If
    // this page fails there is no letter.
    if (!filled || !first->SaveAs(folder + "/0.odt")) {
        LetterError(GetNewMessage("ProblemPrintingVoucherLetter"));
        return nullptr;
    }
    for (int page = 1; page <= continuations; ++page) {
        std::unique_ptr<TOdfTextDocument> next = OpenTemplate(kLetterNextTemplate);
        if (!next) continue;
        bool ok = next->SetBookmarkText("CurrencySymbol", letter.CurrencyCode);
        ok = next->SetBookmarkText("PONumber", letter.VoucherId) && ok;
        // The loop counts continuations, so the printed number is one higher: with 24 rows its
        // pages 1 and 2 are shown as 2 and 3 of 3.
        ok = next->SetBookmarkText("PageNumber", LetterPageText(page + 1, pages)) && ok;
        ok = next->SetBookmarkText("VoucherDate", LetterDateTime(letter.VoucherDate)) && ok;
        // Without a vendor the bookmark is emptied here, while the first page leaves it untouched.
        ok = next->SetBookmarkText("VendorName", letter.HasVendor ? letter.VendorName : std::string()) && ok;
        ok = FillRows(*next, letter, kLetterPageRows) && ok;
        if (!ok || !next->SaveAs(folder + "/" + std::to_string(page) + ".odt")) {
            LetterError(GetNewMessage("ProblemPrintingVoucherLetter"));
            continue;
        }
        first->AppendDocument(*next);
    }
    return first;
}

void TQelVoucherLetterManager::PrintLetter(const TQelLetterVoucher& letter)
{
    // Stays in scope until printing has returned, as both the page files and the letter lie in
    // this folder.
    const TPrivateFolder run("halvex-voucher-letter");
    // Stored before the check, so it is empty after a run that got no folder.
    lastRun_ = run.Path();
    if (run.Path().empty()) {
        LetterError(GetNewMessage("ProblemPrintingVoucherLetter"));
        return;
    }
    std::unique_ptr<TOdfTextDocument> document = BuildLetter(letter, run.Path());
    if (!document) return;
    const std::string path = run.Path() + "/letter.odt";
    if (!document->SaveAs(path)) {
        LetterError(GetNewMessage("ProblemPrintingVoucherLetter"));
        return;
    }
    PrintAndClose(path);
}

// Prints even if the vendor cannot be had. The lookup needs both a connection and a payment
// record; without either it is skipped with no message.
void TQelVoucherLetterManager::PrintVoucherLetter(const TXarRecAcqzVoucher& voucher, TConnection* connection)
{
    TPartialPtr<TVendorRecord> vendor;
    const TXarAcqzPaymentRecord* payment = voucher.GetPaymentRecord();
    if (connection && payment) {
        try {
            TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), kVendorDatabase, 1,
                                                                kUseLocalNumber, std::to_string(payment->GetVendorId()));
            search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
            search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
            search->Execute();
            // The order matters: the record is asked for only after the search has succeeded and
            // counted at least one result.
            if (search->Failed() || search->GetResultCount() < 1 || !search->FindRecord(1)) {
                LetterError(payment_texts::OldText("AcqParamvendorRecord", "Vendor record not returned."));
            } else if (!dynamic_cast<TVendorRecord*>(search->FindRecord(1))) {
                LetterError(GetNewMessage("IncorrectVendorFormat"));
            } else {
                // The type was checked above while the search still held the record, so the static
                // cast holds; release() then passes ownership on to vendor without a second
                // deletion.
                TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
                vendor.reset(static_cast<TVendorRecord*>(record.release()));
            }
        } catch (const Exception& e) {
            LetterError(e.what());
        }
    }
    // Without the vendor the letter still prints, without name and address.
    PrintLetter(LetterData(voucher, vendor.get()));
}

}  // namespace halvex
