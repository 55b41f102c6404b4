/*
 * Fills two print templates by looking up values by field name. For each printout a generator
 * accepts its own kind of data set, makes the parser for its template, and GenerateBody then
 * writes the template's field lists and columns with GetFieldText as the lookup. GetFieldText
 * reads members that GenerateBody sets just before a write, so an answer depends on the group or
 * invoice line reached at that moment. The distribution keeps pointers into its data, while the
 * report copies the values of the current line.
 */
#include "client/output/receipts/distribution_generators.h"

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/output/pse_module.h"
#include "client/output/receipts/receipt_data_sets.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

constexpr const char* kDistributionTemplate = "DistributionPrint.utf";
constexpr const char* kReceivingReportTemplate = "receivingreport.utf";

}  // namespace

// Date 0 stands for "no date" and has to be caught here, or it would be formatted as a real day.
// For example, 4 May 2026 gives "May 04, 2026", with the day in two digits.
std::string ReceiptReportDate(TDateTime date)
{
    return date == 0 ? std::string() : TStringWizard::FormatDateTimeUTF8("mmmm dd, yyyy", date);
}

// --- distribution ---

std::string TAcqzDistributionGenerator::GetFormatName() const { return GetPSEText("PSEAcqDistributionFormat"); }

// The pointer cast gives null for another kind of data set. GenerateBody casts the same object by
// reference, which throws std::bad_cast, so a data set has to pass this test first.
bool TAcqzDistributionGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportDistributionRecord*>(&dataSet) != nullptr;
}

std::unique_ptr<TAcqzFileParser> TAcqzDistributionGenerator::CreateParser()
{
    // The same name fills both path arguments, so there is no second template to fall back on.
    return std::make_unique<TAcqzDistributionFileParser>(kDistributionTemplate, kDistributionTemplate);
}

// Writes the receipt's own fields once, then the headings, then a row for each checked group. With
// two groups of which only the first is checked, that makes one heading line and one row.
void TAcqzDistributionGenerator::GenerateBody()
{
    TCustomAcqzFormatGenerator::GenerateBody();
    receipt_ = dynamic_cast<const TExportDistributionRecord&>(*GetDataSet()).GetDistribution();
    // Clears the group of an earlier run, so group names asked for in the field list below come
    // out empty instead of showing an old group.
    currentGroup_ = nullptr;
    // The lookup captures the generator and not the values, so the same lambda serves every row
    // and follows currentGroup_.
    const auto lookup = [this](const std::string& name) { return GetFieldText(name); };
    WriteFieldList(Parser->TableRows, true, lookup);
    const TXarReceiptGroupDistList* groups = receipt_ ? receipt_->Distribution : nullptr;
    // No receipt, no list and an empty list all end here, with the field list written but no
    // headings.
    if (!groups || groups->GetCount() == 0) return;
    // The headings even when no group is checked.
    WriteColumnHeadings(Parser->TableColumns, false);
    for (int i = 0; i < groups->GetCount(); ++i) {
        const TXarReceiptGroupDist& group = groups->GetDist(i);
        if (!group.Selected) continue;
        // Must be set before WriteColumns, which fetches the row's texts through the lookup. After
        // the loop it still points to the last checked group.
        currentGroup_ = &group;
        WriteColumns(Parser->TableColumns, lookup);
    }
}

// Answers from the receipt first, then from the current group; the two sets of names do not
// overlap, so the order changes no result. Names match exactly, case included. An unknown name, or
// a group name asked for before a checked group is reached, gives an empty text.
std::string TAcqzDistributionGenerator::GetFieldText(const std::string& name) const
{
    if (receipt_) {
        const TXarPrintReceipt& r = *receipt_;
        if (name == "OrderID") return r.OrderIdText;
        if (name == "LineNumber") return r.LineNumber;
        if (name == "Title") return r.Title;
        if (name == "VendorTitleID") return r.VendorTitleId;
        if (name == "BibId") return r.BibId;
        if (name == "ISBN") return r.StdNumber;
        if (name == "ReceiptDate") return ReceiptReportDate(r.ReceiptDate);
        if (name == "Condition") return r.Condition;
        if (name == "Status") return r.Status;
        if (name == "OnNBL") return r.OnNBL;
        if (name == "VendorNotes") return r.VendorNotes;
    }
    if (currentGroup_) {
        if (name == "LibraryName") return currentGroup_->LibraryName;
        if (name == "AmountOrdered") return std::to_string(currentGroup_->OrderedQuantity);
        if (name == "AmountDistributed") return std::to_string(currentGroup_->DistributedQuantity);
        if (name == "GroupName") return currentGroup_->GroupName;
    }
    return {};
}

// --- receiving report ---

bool TAcqzReceiptReportGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportReceiptReportDataSet*>(&dataSet) != nullptr;
}

std::unique_ptr<TAcqzFileParser> TAcqzReceiptReportGenerator::CreateParser()
{
    return std::make_unique<TAcqzReceiptReportFileParser>(kReceivingReportTemplate, kReceivingReportTemplate);
}

// Writes the letter head, then the table, then the closing fields. A missing invoice or line list
// skips only the table, so the form still comes out with its head and end.
void TAcqzReceiptReportGenerator::GenerateBody()
{
    TCustomAcqzFormatGenerator::GenerateBody();
    const auto& data = dynamic_cast<const TExportReceiptReportDataSet&>(*GetDataSet());
    const auto lookup = [this](const std::string& name) { return GetFieldText(name); };
    // Resets the values of an earlier run. With an invoice without lines nothing sets them again,
    // and the closing fields would otherwise show the last line of the invoice before.
    quantity_ = 0;
    description_.clear();
    receiptDate_ = 0;
    WriteHeader();
    WriteVendor(data.GetVendor(), 1);
    WriteSalutation();
    if (const TXarRecAcqzInvoice* invoice = data.GetInvoice(); invoice && invoice->LineItems) {
        const TXarAcqzInvoiceLineItemList& lines = *invoice->LineItems;
        // Headings depend on there being a line at all; the count is tested because an empty list
        // reaches this point too.
        if (lines.GetCount() > 0) WriteColumnHeadings(Parser->TableColumns, false);
        for (int i = 0; i < lines.GetCount(); ++i) {
            const TXarAcqzInvoiceLineItem& line = lines.GetLine(i);
            quantity_ = line.Quantity;
            // A line made from an order carries no text of its own: its title
            // describes it.
            description_ = line.LineText.empty() ? line.Title : line.LineText;
            receiptDate_ = line.OrderLineDate;
            WriteColumns(Parser->TableColumns, lookup);
            // Inside the loop, so these fields follow each table line: three invoice lines give
            // three blocks. The distribution writes its field list once, ahead of the table.
            WriteFieldList(Parser->TableRows, true, lookup);
        }
    }
    // The members still hold the last line here. After lines with quantities 1, 2 and 3, a
    // "Quantity" among the closing fields would read "3".
    WriteFieldList(Parser->PostTable, true, lookup);
}

// Line values come from the members set by GenerateBody, the last two names have fixed texts.
// Quantity always gives digits, "0" before the first line, and "AgencyComments" gives two blanks,
// which differ from the empty text of an unknown name.
std::string TAcqzReceiptReportGenerator::GetFieldText(const std::string& name) const
{
    if (name == "Quantity") return std::to_string(quantity_);
    if (name == "Description") return description_;
    if (name == "ReceiptDate") return ReceiptReportDate(receiptDate_);
    if (name == "AgencyComments") return "  ";
    if (name == "FormID") return "ACCTG";
    return {};
}

}  // namespace halvex
