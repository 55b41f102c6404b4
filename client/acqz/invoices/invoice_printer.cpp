/*
 * Gathers invoices from the server one search at a time and prints them as a single job.
 * AddInvoice puts each outcome into one of two lists, the records found or the lines for the
 * Messages window. Print shows and clears the second list, then moves the first into a
 * TExportInvoices data set for the installed record printer. Once a job is handed over both lists
 * are empty, and the same printer can collect another.
 */
#include "client/acqz/invoices/invoice_printer.h"

#include "client/acqz/invoices/invoice_record.h"
#include "client/output/record_output.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"

namespace halvex {

namespace {

constexpr const char* kPrintInvoicesDatabase = "DEFAULT-INVOICES";
constexpr int kPrintUseNumber = 5002;
constexpr int kPrintUseVendor = 5057;

void AddPrintTerm(TAPISearch& search, int use, const std::string& text)
{
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf->GetTerm().GetTerm().SetText(text);
    search.GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
}

// A vendor of -1 means that none was named: "INV-9999" with -1 gives "Invoice INV-9999 was not
// found and is not printed."
std::string NotFoundLine(const std::string& number, int32_t vendorId)
{
    std::string line = "Invoice " + number;
    if (vendorId != -1) line += " of vendor " + std::to_string(vendorId);
    return line + " was not found and is not printed.";
}

}  // namespace

TExportInvoices::TExportInvoices(TInvoiceRecords invoices, std::string templateName, TConnection* connection)
    : TExportInvoiceRecord({}, std::move(templateName), connection), invoices_(std::move(invoices))
{
}

// The data set keeps ownership of the record; an index out of range throws std::out_of_range.
IXarRecAcqzInvoice* TExportInvoices::InvoiceAt(int index) const { return invoices_.at(static_cast<size_t>(index)).get(); }

TExportInvoices::~TExportInvoices() = default;

std::string TExportInvoices::GetTitle() const
{
    return invoices_.size() == 1 ? "1 invoice" : std::to_string(invoices_.size()) + " invoices";
}

std::shared_ptr<TInvoicePrinter> TInvoicePrinter::Create(const std::string& templateName, TConnection& connection)
{
    return std::make_shared<TInvoicePrinter>(templateName, connection);
}

TInvoicePrinter::TInvoicePrinter(std::string templateName, TConnection& connection)
    : templateName_(std::move(templateName)), connection_(connection)
{
}

TInvoicePrinter::~TInvoicePrinter() = default;

void TInvoicePrinter::AddInvoice(const std::string& invoiceNumber, int32_t vendorId)
{
    TAPISearchPtr search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection_), kPrintInvoicesDatabase);
    search->SetWindowCount(1);
    AddPrintTerm(*search, kPrintUseNumber, invoiceNumber);
    if (vendorId != -1) AddPrintTerm(*search, kPrintUseVendor, std::to_string(vendorId));
    search->GetSearchRequest().SetString(5, kInvoiceSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(kInvoiceSyntax);
    search->Execute();
    if (!search->Failed() && search->GetResultCount() > 0) {
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // The cast comes before the release: a hit of another class is left with its pointer and
        // falls through to the not-found line.
        if (auto* invoice = dynamic_cast<TXarRecAcqzInvoice*>(record.get())) {
            record.release();
            invoices_.emplace_back(invoice);
            return;
        }
    }
    notFound_.push_back(NotFoundLine(invoiceNumber, vendorId));
}

void TInvoicePrinter::Print()
{
    if (!notFound_.empty()) {
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        messages->AddMessages(notFound_);
        messages->ShowIfNotEmpty();
        notFound_.clear();
    }
    // With no invoice found, no empty job reaches the record printer.
    if (invoices_.empty()) return;
    std::shared_ptr<IRecordOutput> output = GetRecordOutput();
    // Before program start installs the record printer nothing is printed.
    if (!output) return;
    // The records move into the data set. On the early return above they stay here, so a later
    // Print still has them.
    output->Print(std::make_shared<TExportInvoices>(std::move(invoices_), templateName_, &connection_), false);
    invoices_.clear();
}

}  // namespace halvex
