#include "platform/wordproc/document_printer.h"

#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/printer.h"
#include "utilities/child_process.h"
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

}  // namespace

TDocumentPrintResult TDocumentPrinter::Print(const std::string& documentPath, int timeLimitMs)
{
    const std::string office = FindExecutable("soffice");
    if (office.empty()) return TDocumentPrintResult::SoftwareMissing;
    const std::string printer = TRegistryPrinterConfiguration().GetMainPrinter();
    const bool toFile = ui::IsPdfFileName(printer);
    const std::string lp = toFile ? std::string() : FindExecutable("lp");
    if (!toFile && lp.empty()) return TDocumentPrintResult::SoftwareMissing;

    const TPrivateFolder run("halvex-print");
    if (run.Path().empty()) return TDocumentPrintResult::Failed;
    const std::vector<std::string> convert = {office, "-env:UserInstallation=file://" + run.Path() + "/profile",
                                              "--headless", "--convert-to", "pdf", "--outdir", run.Path(),
                                              documentPath};
    if (!RunToEnd(convert, timeLimitMs)) return TDocumentPrintResult::Failed;
    const std::string pdf = run.Path() + "/" + fs::path(documentPath).stem().string() + ".pdf";
    std::error_code failed;
    if (!fs::is_regular_file(pdf, failed)) return TDocumentPrintResult::Failed;
    if (toFile) {
        fs::copy_file(pdf, printer, fs::copy_options::overwrite_existing, failed);
        return failed ? TDocumentPrintResult::Failed : TDocumentPrintResult::Printed;
    }
    std::vector<std::string> print = {lp};
    if (!printer.empty()) print.insert(print.end(), {"-d", printer});
    print.push_back(pdf);
    return RunToEnd(print, timeLimitMs) ? TDocumentPrintResult::Printed : TDocumentPrintResult::Failed;
}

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
    fs::copy_file(rtf, rtfPath, fs::copy_options::overwrite_existing, failed);
    return failed ? TDocumentPrintResult::Failed : TDocumentPrintResult::Printed;
}

}  // namespace halvex
