/*
 * Turns a list of receipts into one printed document. PrintReceipts lets FillReceipt make a slip
 * from the template for each receipt, saves the slip in the run's folder and appends it to the
 * first one that succeeded; the joined file then goes to the document printer. Trouble with single
 * slips is gathered while the rest go on, whereas a missing folder, an unsaved joined file or a
 * failed print ends the run with an error box.
 */
#include "client/output/receipts/qel_receipt_word_manager.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/receipts/receipt_request.h"
#include "client/output/letters/acqz_file_parser.h"
#include "client/output/receipts/receipt_generators.h"
#include "client/protocol/new_messages.h"
#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/dialogs.h"
#include "platform/wordproc/document_printer.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"
#include "utilities/language/utility_routines.h"
#include "utilities/private_folder.h"

namespace halvex {
namespace {

// Falls back to the English text only while there is no AcqModule, so messages can be shown
// without it. Once the module exists, the default is not used.
std::string AcqText(const std::string& key, const std::string& defaultText)
{
    return AcqModule ? GetDataModuleMessage(AcqModule, key) : defaultText;
}

// Where the private folder of a run is made (as TPrivateFolder chooses).
std::string RunFolderParent()
{
    // The path found here is only quoted in an error message. With the error code, is_directory
    // reports trouble as false instead of throwing, and the search goes on to TMPDIR and then
    // /tmp. TMPDIR is taken when it is not empty, without a look at the disk.
    std::error_code failed;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && std::filesystem::is_directory(runtime, failed))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

void ErrorBox(const std::string& text) { ui::MessageDlg(text, ui::TMsgDlgType::mtError, ui::mbOK); }

}  // namespace

// Built on the first call and kept, so the reference stays valid. FillReceipt spells the names out
// itself, so a new bookmark has to be added in both places.
const std::vector<std::string>& TQelReceiptWordManager::BookmarkNames()
{
    static const std::vector<std::string> names = {"BarcodeNumber", "Title",        "BibId",  "ISSN_ISBN",
                                                   "LCCN",          "Participant",  "MARCFormat",
                                                   "PubCountry",    "Continuation", "Volume", "Issue",
                                                   "OrderId_Number", "OrderId_Barcode"};
    return names;
}

// Each way to nullptr has already shown its message, so the caller only has to note the barcode.
// The receipt itself is not changed.
std::unique_ptr<TOdfTextDocument> TQelReceiptWordManager::FillReceipt(const TXarQelPrintReceipt& receipt)
{
    const std::string name = TemplatePath(MapWordTemplateName(templateName_.empty() ? receipt.PrintFile : templateName_));
    // An empty name is not looked up; it ends in the same message as a template that is not found.
    const std::optional<std::string> path = name.empty() ? std::nullopt : ResolveDataPath(name);
    if (!path) {
        ui::MessageDlg(AcqText("NoReceiptTemplateFile",
                               "Sorry, the receipt cannot be printed because the template file is missing."),
                       ui::TMsgDlgType::mtInformation, ui::mbOK);
        return nullptr;
    }
    auto document = std::make_unique<TOdfTextDocument>();
    // The shipped template is a folder of its parts; a library's own is a file.
    std::error_code failed;
    // If the check itself fails, the path is treated as a file, and Open then decides whether it
    // can be used.
    const bool parts = std::filesystem::is_directory(*path, failed);
    if (!(parts ? document->OpenParts(*path) : document->Open(*path))) {
        ErrorBox(AcqText("ProblemPrintingReceipt", "Sorry, there was a problem printing the receipt."));
        return nullptr;
    }
    // An empty value takes the paragraph of its "...Start" bookmark away.
    const auto setOrRemove = [&](const char* bookmark, const std::string& value) {
        if (value.empty()) document->RemoveBookmarkParagraph(std::string(bookmark) + "Start");
        else document->SetBookmarkText(bookmark, value);
    };
    // Only barcode, LCCN, volume and issue can drop their paragraph: an empty Volume removes the
    // one at "VolumeStart". The other fields are set even when empty, so their paragraphs stay on
    // the slip.
    setOrRemove("BarcodeNumber", receipt.BarcodeNumber);
    document->SetBookmarkText("Title", receipt.Title);
    document->SetBookmarkText("BibId", receipt.BibId);
    document->SetBookmarkText("ISSN_ISBN", receipt.IssnIsbn);
    setOrRemove("LCCN", receipt.Lccn);
    document->SetBookmarkText("Participant", receipt.Participant);
    document->SetBookmarkText("MARCFormat", TAcqzReceiptHelper::GetMARCFormatText(receipt));
    document->SetBookmarkText("PubCountry", TAcqzReceiptHelper::GetCountryText(receipt));
    document->SetBookmarkText("Continuation", TAcqzReceiptHelper::GetContinuationText(receipt));
    setOrRemove("Volume", receipt.Volume);
    setOrRemove("Issue", receipt.Issue);
    document->SetBookmarkText("OrderId_Number", receipt.OrderId);
    // Start and stop characters of the barcode font the template uses.
    if (!receipt.OrderId.empty()) document->SetBookmarkText("OrderId_Barcode", "*" + receipt.OrderId + "*");
    return document;
}

// Takes over the receipts and prints all usable slips as one job. An empty list returns before a
// folder is made or a message shown.
void TQelReceiptWordManager::PrintReceipts(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts)
{
    if (receipts.empty()) return;
    // Has to live until Print has returned, because the document being printed lies in this
    // folder.
    const TPrivateFolder run("halvex-receipts");
    if (run.Path().empty()) {
        std::string text = AcqText("QELTempDirectoryCreateFailed", "Could not create a folder for the receipts in %s.");
        const std::string parent = RunFolderParent();
        // Only the first "%s" is replaced. A translation without the placeholder gets the folder
        // added at its end, so the message names it either way.
        if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, parent);
        else text += " " + parent;
        ErrorBox(text);
        return;
    }
    std::unique_ptr<TOdfTextDocument> joined;
    std::vector<std::string> leftOut;
    for (size_t i = 0; i < receipts.size(); ++i) {
        std::unique_ptr<TOdfTextDocument> slip = FillReceipt(*receipts[i]);
        // A slip that was filled but cannot be saved counts as left out too and is not joined. The
        // index as file name keeps slips with equal barcodes apart.
        if (!slip || !slip->SaveAs(run.Path() + "/" + std::to_string(i) + ".odt")) {
            leftOut.push_back(receipts[i]->BarcodeNumber);
            continue;
        }
        // The first usable slip becomes the base, whichever it is: if receipt 0 of three fails, 1
        // is the base and 2 is appended to it.
        if (!joined) joined = std::move(slip);
        else joined->AppendDocument(*slip);
    }
    if (!leftOut.empty()) {
        // The window is created with the application as its owner, so it is not deleted here. It
        // comes before the printing and lists all barcodes together instead of one box per slip.
        auto* messages = ui::Create<TMsgDispForm>(&ui::Application());
        for (const std::string& barcode : leftOut)
            messages->AddMessage(AcqText("ReceiptLeftOut", "This receipt was not printed: ") + barcode);
        messages->ShowIfNotEmpty();
    }
    // No slip could be used; the messages above have already said so.
    if (!joined) return;
    const std::string document = run.Path() + "/receipts.odt";
    if (!joined->SaveAs(document)) {
        ErrorBox(AcqText("ProblemPrintingReceipt", "Sorry, there was a problem printing the receipt."));
        return;
    }
    std::string failure;
    // TimeLimitMs bounds the printing. The reason left in failure is joined to the message in both
    // error cases, and a successful print shows nothing.
    switch (TDocumentPrinter::Print(document, TimeLimitMs, &failure)) {
    case TDocumentPrintResult::Printed:
        break;
    case TDocumentPrintResult::SoftwareMissing:
        ErrorBox(TDocumentPrinter::WithFailure(GetNewMessage("RequiredSoftwareNotFound"), failure));
        break;
    case TDocumentPrintResult::Failed:
        ErrorBox(TDocumentPrinter::WithFailure(
            AcqText("ProblemPrintingReceipt", "Sorry, there was a problem printing the receipt."), failure));
        break;
    }
}

}  // namespace halvex
