/*
 * Sorts what a saved receipt asks to have printed into separate record lists and hands each list,
 * wrapped in a data set with a matching generator, to the record output or, for some customer
 * slips, to the word processor. Ownership of the records moves along that path, so a list is not
 * read again once it is handed on. The order of the runs matters, because an earlier run decides
 * whether a later one opens the Print window. Distribution lists, receiving reports and other
 * callers' customer slips take the same route without the sorting.
 */
#include "client/output/receipts/receipt_print_handler.h"

#include <utility>

#include "client/acqz/binding/binding_receipts.h"
#include "client/acqz/serials/bulk_serials_managers.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/output/record_output.h"
#include "client/output/receipts/distribution_generators.h"
#include "client/output/receipts/receipt_data_sets.h"
#include "client/output/receipts/receipt_generators.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex {
namespace {

using TRecords = std::vector<std::unique_ptr<TObject>>;

TConnection* CurrentConnection()
{
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// Takes over both arguments. With no record output installed nothing is printed and the caller is
// not told.
void PrintThrough(std::shared_ptr<TExportDataSet> data, IFormatGeneratorPtr generator, bool showDialog)
{
    if (const std::shared_ptr<IRecordOutput> output = GetRecordOutput())
        output->PrintWith(std::move(data), std::move(generator), showDialog);
}

// Every record must really be a TXarQelPrintReceipt, because static_cast does not check. Each
// pointer is released into the new list, which leaves the caller's list full of nulls.
std::vector<std::unique_ptr<TXarQelPrintReceipt>> AsCustomerReceipts(TRecords& records)
{
    std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts;
    for (auto& record : records)
        receipts.emplace_back(static_cast<TXarQelPrintReceipt*>(record.release()));
    return receipts;
}

}  // namespace

// An empty customerMode falls back to the database flag. Either way the function is called at each
// save rather than here, so a handler made at program start follows a flag that is set later.
TReceiptPrintHandler::TReceiptPrintHandler(std::function<bool()> customerMode)
    : MakeWordManager([] { return std::make_shared<TQelReceiptWordManager>(); }),
      customerMode_(customerMode ? std::move(customerMode) : [] { return TQelDatabaseFlag::IsSet(); })
{
}

void TReceiptPrintHandler::HandleAddResponse(TXarRecAcqzReceipt& receipt, bool printAll)
{
    const TXarReceiptLineItems& lines = receipt.GetLineItems();
    // A receipt without lines ends here, before the customer list is looked at.
    if (lines.GetCount() == 0) return;
    TRecords receipts, returns, replacements, customers;
    TConnection* connection = CurrentConnection();
    if (customerMode_()) {
        if (const TXarQelReceiptPrintList* list = receipt.GetPrintList())
            for (int i = 0; i < list->Count(); ++i)
                if (const TXarQelReceiptPrintRec* entry = list->Get(i))
                    customers.push_back(TXarQelPrintReceipt::CreateFromPrintRecord(*entry, receipt.POId));
    } else {
        for (int l = 0; l < lines.GetCount(); ++l) {
            const TXarReceiptLineItemRec& line = lines.GetItem(l);
            const TXarReceivedCopies* copies = line.GetReceivedCopies();
            if (!copies) continue;
            // Builds a new record at each call, so a copy marked for both a slip and a return
            // notice gives each list a record of its own.
            const auto make = [&](int copy) {
                return TXarPrintReceipt::Create(receipt.POId, connection, receipt.PONumber, receipt.VendorNoteText,
                                                copy, &line, receipt.VendorId);
            };
            for (int c = 0; c < copies->GetCount(); ++c) {
                const TXarReceivedCopyRec& copy = copies->GetCopy(c);
                // printAll widens the slips only; the notices still follow their marks. Two
                // copies, one marked for a return and neither for a slip, give two slips and one
                // notice with printAll, and just the notice without it.
                if (printAll || copy.PrintReceipt) receipts.push_back(make(c));
                if (copy.ReturnPrint) returns.push_back(make(c));
                if (copy.ReplacePrint) replacements.push_back(make(c));
            }
        }
    }

    if (!customers.empty()) {
        // The first slip's template name picks the route for the whole list.
        const auto* first = static_cast<const TXarQelPrintReceipt*>(customers.front().get());
        if (first->PrintFile.find(".utf") != std::string::npos) {
            PrintThrough(std::make_shared<TExportQelReceiptRecord>(std::move(customers), connection),
                         std::make_shared<TAcqzQelReceiptGenerator>(), true);
        } else if (IQelReceiptWordManagerPtr manager = MakeWordManager()) {
            manager->PrintReceipts(AsCustomerReceipts(customers));
        }
    }
    // Noted before the list is moved away, since the later runs still need to know whether slips
    // were printed.
    const bool slips = !receipts.empty();
    if (slips)
        PrintThrough(std::make_shared<TExportReceiptRecord>(std::move(receipts), connection),
                     std::make_shared<TAcqzReceiptGenerator>(), true);
    const bool notices = !returns.empty();
    if (notices)
        PrintThrough(std::make_shared<TExportNotices>(std::move(returns), connection),
                     std::make_shared<TAcqzReturnNoticeGenerator>(), !slips);
    // With returns and replacements but no slips, the return run opens the window and this one
    // does not.
    if (!replacements.empty())
        PrintThrough(std::make_shared<TExportNotices>(std::move(replacements), connection),
                     std::make_shared<TAcqzReplacementNoticeGenerator>(), !slips && !notices);
}

void TReceiptPrintHandler::PrintDistribution(TXarReceiptLineItemRec& line, TConnection* connection,
                                             const std::string& vendorNoteText, int32_t vendorId,
                                             const std::string& poText)
{
    // The data set takes the order text before the vendor note, the reverse of this method's
    // parameters. Both are strings, so a swap would still compile.
    PrintThrough(std::make_shared<TExportDistributionRecord>(&line, connection, poText, vendorId, vendorNoteText),
                 std::make_shared<TAcqzDistributionGenerator>(), true);
}

// The caller's templateName chooses the route here, and the receipts' own PrintFile is not
// consulted.
void PrintCustomerReceipts(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts, const std::string& templateName,
                           TConnection* connection)
{
    if (receipts.empty()) return;
    if (templateName.find(".utf") != std::string::npos) {
        // A vector of derived pointers does not convert to a vector of TObject pointers, so they
        // are moved over one by one.
        TRecords records;
        for (auto& receipt : receipts) records.push_back(std::move(receipt));
        PrintThrough(std::make_shared<TExportQelReceiptRecord>(std::move(records), connection),
                     std::make_shared<TAcqzBulkSerialsReceiptGenerator>(templateName), false);
        return;
    }
    TQelReceiptWordManager manager;
    manager.SetTemplate(templateName);
    manager.PrintReceipts(std::move(receipts));
}

void PrintReceivingReport(TConnection* connection, TXarRecAcqzInvoice& invoice, TVendorRecord* vendor)
{
    PrintThrough(std::make_shared<TExportReceiptReportDataSet>(&invoice, connection, vendor),
                 std::make_shared<TAcqzReceiptReportGenerator>(), true);
}

void InstallReceiptPrintHandler()
{
    SetReceiptPrintHandler(std::make_shared<TReceiptPrintHandler>());
    // Bound copies' receipts are customer slips too, and so are the bulk check-in's.
    SetBindingReceiptPrinter(PrintCustomerReceipts);
    SetBulkSerialsReceiptPrinter(PrintCustomerReceipts);
}

}  // namespace halvex
