/*
 * Runs soffice, and lp when a printer is to print, as child processes under a time limit, and
 * turns the outcome into a result code. Print and ConvertToRtf take the same course: find the
 * program, make a private folder, convert into it, and check that the expected file is there
 * before passing it on. When Print fails and the caller wants the reason, the document or its PDF
 * is copied out before the run's folder goes.
 */
#include "platform/wordproc/document_printer.h"

#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/printer.h"
#include "utilities/child_process.h"
#include "utilities/data_path.h"
#include "utilities/private_folder.h"
#include "utilities/process_runner.h"
#include "utilities/settings/printer_configuration.h"

namespace halvex {

namespace {

namespace fs = std::filesystem;

// True when the program ran to its end with exit code 0 within the limit.
bool RunToEnd(const std::vector<std::string>& argv, int timeLimitMs)
{
    std::unique_ptr<TChildProcess> child;
    try {
        child = TChildProcess::Start(argv);
    } catch (const std::exception&) {
        return false;
    }
    // The steady clock keeps the limit true when the system time is changed. With the 20 ms pause
    // below, a limit of 300 ms ends a hanging program after about 320 ms.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    while (child->Poll()) {
        if (std::chrono::steady_clock::now() >= until) {
            child->Terminate();
            return false;
        }
        timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return child->EndedWell();
}

// The file copied into the user's "Unprinted" folder under its own name
// (numbered when that is taken); its new path, empty when it could not be
// kept. The caller's copy lives in a folder of the run that goes with it.
std::string Keep(const std::string& file)
{
    const std::string data = GetUserDataFolder();
    if (data.empty()) return {};
    const fs::path folder = fs::path(data) / "Unprinted";
    std::error_code failed;
    fs::create_directories(folder, failed);
    if (failed) return {};
    const fs::path source(file);
    fs::path kept = folder / source.filename();
    // The first copy keeps its plain name, so numbering starts at 2: with wrapper.odt and wrapper
    // (2).odt there, the next is wrapper (3).odt.
    for (int n = 2; fs::exists(kept, failed); ++n)
        kept = folder / (source.stem().string() + " (" + std::to_string(n) + ")" + source.extension().string());
    // No overwrite option: if the name was taken since the check, the copy fails and the older
    // file stays.
    fs::copy_file(source, kept, failed);
    return failed ? std::string() : kept.string();
}

// Hands the result back unchanged, so a caller can report and return in one statement. Without a
// failure string nothing is copied to "Unprinted". The file must still exist at the call.
TDocumentPrintResult Failing(TDocumentPrintResult result, const std::string& what, const std::string& file,
                             std::string* failure)
{
    if (!failure) return result;
    const std::string kept = Keep(file);
    *failure = what + (kept.empty() ? " The document could not be kept." : " It is kept as \"" + kept + "\".");
    return result;
}

std::string QueueName(const std::string& printer)
{
    return printer.empty() ? "The default print queue" : "The print queue \"" + printer + "\"";
}

}  // namespace

TDocumentPrintResult TDocumentPrinter::Print(const std::string& documentPath, int timeLimitMs, std::string* failure)
{
    // Cleared first, so success leaves it empty and WithFailure then adds nothing.
    if (failure) failure->clear();
    const std::string office = FindExecutable("soffice");
    if (office.empty())
        return Failing(TDocumentPrintResult::SoftwareMissing, "soffice (LibreOffice) is not installed.", documentPath,
                       failure);
    const std::string printer = TRegistryPrinterConfiguration().GetMainPrinter();
    // A main printer that names a PDF file needs no lp, so lp is neither looked up nor missed.
    const bool toFile = ui::IsPdfFileName(printer);
    const std::string lp = toFile ? std::string() : FindExecutable("lp");
    if (!toFile && lp.empty())
        return Failing(TDocumentPrintResult::SoftwareMissing, "lp (CUPS) is not installed.", documentPath, failure);

    const std::string cannotConvert = "soffice could not make a PDF of the document.";
    const TPrivateFolder run("halvex-print");
    // The folder lives as long as this local, so the PDF must be copied or taken by lp before
    // Print returns.
    if (run.Path().empty()) return Failing(TDocumentPrintResult::Failed, cannotConvert, documentPath, failure);
    const std::vector<std::string> convert = {office, "-env:UserInstallation=file://" + run.Path() + "/profile",
                                              "--headless", "--convert-to", "pdf", "--outdir", run.Path(),
                                              documentPath};
    // Only the last extension is replaced: letter.v2.odt is expected as letter.v2.pdf.
    const std::string pdf = run.Path() + "/" + fs::path(documentPath).stem().string() + ".pdf";
    std::error_code failed;
    // soffice ends well also when it could not load the document: no PDF then.
    if (!RunToEnd(convert, timeLimitMs) || !fs::is_regular_file(pdf, failed))
        return Failing(TDocumentPrintResult::Failed, cannotConvert, documentPath, failure);
    if (toFile) {
        // From here on a PDF exists, so failures keep that instead of the source document. An
        // existing target file is replaced.
        fs::copy_file(pdf, printer, fs::copy_options::overwrite_existing, failed);
        if (!failed) return TDocumentPrintResult::Printed;
        return Failing(TDocumentPrintResult::Failed, "The PDF could not be written to \"" + printer + "\".", pdf,
                       failure);
    }
    std::vector<std::string> print = {lp};
    // With no printer set, "-d" is left out and lp picks its default. The name is an argument of
    // its own, so "Front Desk" needs no quoting.
    if (!printer.empty()) print.insert(print.end(), {"-d", printer});
    print.push_back(pdf);
    // The limit starts afresh for lp, so with 120000 ms the whole call can take about four
    // minutes.
    if (RunToEnd(print, timeLimitMs)) return TDocumentPrintResult::Printed;
    return Failing(TDocumentPrintResult::Failed, QueueName(printer) + " did not take the document.", pdf, failure);
}

std::string TDocumentPrinter::WithFailure(const std::string& message, const std::string& failure)
{
    return failure.empty() ? message : message + "\n\n" + failure;
}

// Unlike Print, this gives only the result code: no sentence for the user, and no copy in
// "Unprinted".
TDocumentPrintResult TDocumentPrinter::ConvertToRtf(const std::string& documentPath, const std::string& rtfPath,
                                                   int timeLimitMs)
{
    const std::string office = FindExecutable("soffice");
    if (office.empty()) return TDocumentPrintResult::SoftwareMissing;
    const TPrivateFolder run("halvex-rtf");
    if (run.Path().empty()) return TDocumentPrintResult::Failed;
    const std::vector<std::string> convert = {office, "-env:UserInstallation=file://" + run.Path() + "/profile",
                                              "--headless", "--convert-to", "rtf", "--outdir", run.Path(),
                                              documentPath};
    if (!RunToEnd(convert, timeLimitMs)) return TDocumentPrintResult::Failed;
    const std::string rtf = run.Path() + "/" + fs::path(documentPath).stem().string() + ".rtf";
    std::error_code failed;
    if (!fs::is_regular_file(rtf, failed)) return TDocumentPrintResult::Failed;
    // A copy also works when rtfPath is on another file system, where a rename would fail; the
    // original goes with the run's folder.
    fs::copy_file(rtf, rtfPath, fs::copy_options::overwrite_existing, failed);
    return failed ? TDocumentPrintResult::Failed : TDocumentPrintResult::Printed;
}

}  // namespace halvex
