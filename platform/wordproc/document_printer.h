#pragma once
// Prints a word-processor document without showing a word processor: the
// office suite's soffice turns it into a PDF in a private folder of the run,
// with a profile of that run (a running office of the user is never taken
// over), and the PDF goes to the main printer of "PrinterSetup" through
// CUPS' lp (the default printer when none is set), or is copied to that
// printer when it names a PDF file. Each program is started from an
// argument vector and ended when it overruns its time.
//
// When a print fails, the document the user would have had is kept in the
// "Unprinted" folder of the user's data folder (the PDF when soffice made
// one, else the document itself), and `failure` gets one sentence for the
// user naming what failed and where the document is kept.

#include <string>

namespace halvex {

enum class TDocumentPrintResult {
    Printed,
    SoftwareMissing,  // no soffice, or no lp when a printer is to print
    Failed,           // a program failed or overran, or no PDF came
};

class TDocumentPrinter {
public:
    // timeLimitMs: for each program.
    static TDocumentPrintResult Print(const std::string& documentPath, int timeLimitMs = 120000,
                                      std::string* failure = nullptr);
    // The caller's message with the failure's sentence after it (the
    // message alone when there is none).
    static std::string WithFailure(const std::string& message, const std::string& failure);
    // The document as RTF at rtfPath, written by soffice in a private
    // folder of the run and moved there (Printed when it is written).
    static TDocumentPrintResult ConvertToRtf(const std::string& documentPath, const std::string& rtfPath,
                                             int timeLimitMs = 120000);
};

}  // namespace halvex
