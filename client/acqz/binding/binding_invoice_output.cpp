/*
 * Fills an ODF invoice template from a binding invoice record and sends the result to a printer.
 * PrintQelBindingInvoice makes a manager for one call; its Print lends the record to
 * BuildDocument, saves the returned document and runs the document printer on the saved file.
 * BuildDocument looks up the names behind the record's ids, writes the header bookmarks and then
 * inserts the line table. Failures while building are shown where they happen and come back as a
 * null document, so Print adds a message only for saving and printing.
 */
#include "client/acqz/binding/binding_invoice_output.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/binding/binding_invoice_form.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/vendors.h"
#include "client/organisation/acq_statuses.h"
#include "client/organisation/locations.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "client/shell/data_modules.h"
#include "platform/ui/dialogs.h"
#include "platform/wordproc/document_printer.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/algorithms.h"
#include "utilities/data_path.h"
#include "utilities/language/utility_routines.h"
#include "utilities/private_folder.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

std::string BindingInvoiceText(const std::string& key, const std::string& defaultText)
{
    return AcqModule ? GetDataModuleMessage(AcqModule, key) : defaultText;
}

std::string ProblemPrintingBindingInvoiceText()
{
    return BindingInvoiceText("ProblemPrintingBindingInvoice", "Sorry, there was a problem printing the invoice.");
}

void BindingInvoiceErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

std::unique_ptr<TOdfTextDocument> TQelBindingInvoiceOutputManager::BuildDocument()
{
    const std::string name = MapWordTemplateName(kTemplate);
    // With no TemplateFolder the usual data path lookup applies; otherwise the name is looked for
    // in that folder.
    const std::optional<std::string> path =
        TemplateFolder.empty() ? ResolveDataPath(name) : ResolveCaseInsensitive(TemplateFolder, name);
    if (!path) {
        ui::MessageDlg(BindingInvoiceText("NoBindingInvoiceTemplateFile",
                                          "Sorry, the binding invoice cannot be printed because the template file "
                                          "is missing."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return nullptr;
    }
    // Lets a failing step show the message and leave in one return; a partly filled document is
    // destroyed on the way out.
    const auto problem = [] {
        BindingInvoiceErrorBox(ProblemPrintingBindingInvoiceText());
        return std::unique_ptr<TOdfTextDocument>();
    };
    // The record is missing when neither Print nor SetRecord has supplied one, and also after
    // Print, which clears the pointer.
    if (!record_) return problem();
    auto document = std::make_unique<TOdfTextDocument>();
    std::error_code failed;
    // The template may be a directory of parts or a single file. The error_code overload does not
    // throw: a failed check gives false, and the path is then tried as a file.
    const bool parts = std::filesystem::is_directory(*path, failed);
    if (!(parts ? document->OpenParts(*path) : document->Open(*path))) return problem();

    IQelBindingInvoiceRecord& record = *record_;
    TQelBindingAmount* total = record.GetInvoiceTotal();
    // A record without a total has an empty currency here and a zero amount in the header below.
    const std::string currency = total ? total->GetCurrencyCode() : std::string();
    const IListPtr binders = TVendorManagerFactory::GetManager(connection_)->GetBinderVendors();
    TVendorMatch match(record.GetBinderId());
    const IVendorPtr binder = binders ? FirstMatch<IVendor>(binders, match) : nullptr;
    const TAcqzStatuses statuses(connection_, -1, kBindingInvoiceStatuses);
    if (!document->SetBookmarkText("Invoice_Id", record.GetInvoiceId())) return problem();
    // An unknown binder keeps what the template says there.
    if (binder && !document->SetBookmarkText("Binder_Name", binder->GetName())) return problem();
    // These bookmarks are written even when the value is empty, and one that cannot be set ends
    // the build.
    const std::pair<const char*, std::string> header[] = {
        {"Binding_List", record.GetBindingListNumber()},
        {"Currency", currency},
        {"Status", statuses.FindStatus(record.GetStatus()).Name},
        {"Invoice_Total", BindingInvoiceMoneyText(total ? total->GetValue() : TDecimalAmount{0, 0}, currency)}};
    for (const auto& [bookmark, value] : header)
        if (!document->SetBookmarkText(bookmark, value)) return problem();

    const TLocationList locations(connection_, -1);
    TQelBindingTypeManager types(connection_);
    TQelBindingSizeManager sizes(connection_);
    std::vector<std::vector<std::string>> rows;
    int number = 0;
    for (const auto& line : record.GetLines()) {
        const TLocationItem* location = locations.FindLocation(line->GetLocationId());
        // Fresh strings for each line, so a name from the line before cannot carry over into this
        // row.
        std::string type, size;
        types.GetName(line->GetBindingTypeId(), type);
        sizes.GetName(line->GetSizeId(), size);
        const auto money = [&currency](const TDecimalAmount& value) { return BindingInvoiceMoneyText(value, currency); };
        // The order must follow the template's captions, because only their number is checked
        // below. An order "A7" with line number 2 gives "A7-2" in the second cell.
        rows.push_back({std::to_string(++number),
                        line->GetOrderId() + "-" + std::to_string(line->GetLineNumber()),
                        line->GetTitle(),
                        location ? location->Name : std::string(),
                        line->GetCopyNumberText(),
                        type,
                        TMARC21CountriesModule::Default().GetCountryName(TStringWizard::TrimSpaces(line->GetCountryCode())),
                        size,
                        money(line->GetBindingCharge().GetValue()),
                        money(line->GetAttributeTotal().Value),
                        money(line->GetCorrectionCharge().GetValue()),
                        money(line->GetLineTotal().Value)});
    }
    // The captions' paragraph must have a caption a column, or the columns would shift.
    const std::optional<std::string> captions = document->GetBookmarkParagraphText("Table_Start");
    if (!captions) return problem();
    // Starts at one because there is one caption more than there are separators: "A|B|C" has two
    // bars and gives 3, so kColumns needs eleven bars.
    int cells = 1;
    for (char c : *captions)
        if (c == '|') ++cells;
    if (cells != kColumns || !document->InsertTableAtBookmark("Table_Start", rows, kColumns, true)) return problem();
    return document;
}

void TQelBindingInvoiceOutputManager::Print(IQelBindingInvoiceRecord& record)
{
    record_ = &record;
    const std::unique_ptr<TOdfTextDocument> document = BuildDocument();
    // The record is borrowed for the build only; clearing the pointer keeps the manager from
    // holding on to a record that its caller may destroy.
    record_ = nullptr;
    if (!document) return;
    // The document goes to the printer from a folder of the run, which goes with it.
    const TPrivateFolder run("halvex-binding-invoice");
    const std::string path = run.Path() + "/binding-invoice.odt";
    // The empty check must come first: without a folder the path would be "/binding-invoice.odt",
    // and SaveAs would aim at the root directory.
    if (run.Path().empty() || !document->SaveAs(path)) {
        BindingInvoiceErrorBox(ProblemPrintingBindingInvoiceText());
        return;
    }
    std::string failure;
    // The printer works on the saved file, so run has to stay in scope until this call returns.
    switch (TDocumentPrinter::Print(path, TimeLimitMs, &failure)) {
    case TDocumentPrintResult::Printed:
        return;
    case TDocumentPrintResult::SoftwareMissing:
        BindingInvoiceErrorBox(TDocumentPrinter::WithFailure(GetNewMessage("RequiredSoftwareNotFound"), failure));
        return;
    case TDocumentPrintResult::Failed:
        BindingInvoiceErrorBox(TDocumentPrinter::WithFailure(ProblemPrintingBindingInvoiceText(), failure));
        return;
    }
}

void PrintQelBindingInvoice(IQelBindingInvoiceRecord& record, TConnection* connection)
{
    TQelBindingInvoiceOutputManager(connection).Print(record);
}

}  // namespace halvex
