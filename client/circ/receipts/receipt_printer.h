#pragma once
// The receipt printer: the one place where circulation receipts and slips,
// plain lines of text, become a print job on the printer each user chooses
// for receipts. TReceiptBuffer collects the entries of one patron's visit
// and prints them between a header and a footer; PrintReceiptLines prints
// an array of lines at once.
//
// Printing goes through an IReceiptPrinter: the process-wide one drives the
// platform's printer (a receipt printer named by a PDF path prints to that
// file); tests put a recording printer in its place.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "utilities/settings/printer_configuration.h"

namespace halvex {

// A printer as the receipts need it: the selection and device mode of the
// printer configuration, and a job drawn line by line on its canvas. Units
// are those of the canvas (the device mode's scale already applied).
class IReceiptPrinter : public IPrinterDevice {
public:
    // At least one printer is installed (a PDF receipt printer counts).
    virtual bool HasPrinters() const = 0;
    virtual void SetCopies(int copies) = 0;
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Ends a job that failed; nothing when none runs.
    virtual void Abort() = 0;
    // The printable page height and the vertical resolution.
    virtual int GetPageHeight() const = 0;
    virtual int GetDpi() const = 0;
    // The canvas font; it stays from one job to the next.
    virtual ui::TFont GetFont() const = 0;
    virtual void SetFont(const ui::TFont& font) = 0;
    virtual int TextHeight(const std::string& text) const = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
};

// The process-wide receipt printer: the platform's printer unless a test
// installed another (nullptr restores the platform's).
std::shared_ptr<IReceiptPrinter> GetReceiptPrinter();
void SetReceiptPrinter(std::shared_ptr<IReceiptPrinter> printer);

// True for a receipt printer name that is the path of a PDF file.
bool IsPdfPrinterName(const std::string& name);

// Where a failed print is told: the "Messages" window unless replaced
// (nullptr restores it). The program log always gets the line as well.
using TReceiptFailureReporter = std::function<void(const std::string& text)>;
void SetReceiptFailureReporter(TReceiptFailureReporter reporter);
// The text of a failed job.
std::string ReceiptPrintFailedText(const std::string& reason);
// The reason given when neither a printer nor a PDF receipt printer is there;
// told once until a receipt finds a printer again.
inline constexpr const char* kNoReceiptPrinter =
    "no printer is installed. Choose a printer or a PDF file in File > Receipt Printer Setup.";

// Selects the stored receipt printer; when it is installed, its orientation,
// paper size and scale. An empty or unknown name leaves the default printer
// in its own setup.
void ApplyReceiptPrinterSettings();
void ApplyReceiptPrinterSettings(const std::shared_ptr<IReceiptPrinter>& printer,
                                 const IPrinterConfiguration& configuration);

// The lines in one job on the printer currently selected, then eight blank
// lines; no settings are applied and there are no page breaks. Nothing for
// no lines or no printer.
void PrintReceiptLines(const std::vector<std::string>& lines, int copies);
void PrintReceiptLines(IReceiptPrinter& printer, const std::vector<std::string>& lines, int copies);

// The last fee receipt, kept in the user's data folder; its first line is
// the kind marker ("OCTOPUS" for a card payment, else a blank).
std::string FeeReceiptPath();
inline constexpr const char* OctopusReceiptMarker = "OCTOPUS";
// Replaces the fee receipt (mode 0600, through a temporary file renamed into
// place). Raises EFileError when it cannot be written.
void WriteFeeReceipt(const std::string& marker, const std::vector<std::string>& lines);

class TReceiptBuffer {
public:
    using TLines = std::vector<std::string>;

    // notOwning: the window folds this buffer into another one later; the
    // entries are shared between the buffers either way, so neither frees
    // what the other still prints. The printer defaults to the process-wide
    // one, the configuration to the user's stored one.
    explicit TReceiptBuffer(bool notOwning = false, std::shared_ptr<IReceiptPrinter> printer = nullptr,
                            std::shared_ptr<const IPrinterConfiguration> configuration = nullptr);
    ~TReceiptBuffer();
    TReceiptBuffer(const TReceiptBuffer&) = delete;
    TReceiptBuffer& operator=(const TReceiptBuffer&) = delete;

    // One entry (a copy of lines); false, with nothing kept, when no printer
    // is installed.
    bool AddLines(const TLines& lines);
    // The entries held; 0 once MarkPrinted was called.
    int GetLineCount() const;
    // Appends every entry of other (which keeps them too) and sets Combined.
    void AppendBuffer(const TReceiptBuffer& other);
    bool PrinterAvailable() const { return printerAvailable_; }
    bool IsOwning() const { return owning_; }
    bool IsCombined() const { return combined_; }
    // The receipt went out by other means; one-way.
    void MarkPrinted() { printedMark_ = true; }
    bool IsMarkedPrinted() const { return printedMark_; }
    bool GetFollowsPrint() const { return followsPrint_; }
    void SetFollowsPrint(bool value) { followsPrint_ = value; }
    int GetLineHeight() const { return lineHeight_; }
    int GetBottomLimit() const { return bottomLimit_; }

    // Every entry in one job between header and footer, then eight blank
    // lines; printed entries leave the buffer. Nothing without entries. A
    // failed job is reported once and keeps the entries not yet printed.
    void Print(const TLines& header, const TLines& footer, int copies, bool boldFirstLine,
               bool indentFollowingLines);
    // One receipt; nothing for an empty body. No blank lines after the footer.
    void PrintReceipt(const TLines& body, const TLines& header, const TLines& footer, int copies,
                      bool fixedPitchBody);
    // Reprints a saved receipt file (FeeReceiptPath's layout). A file that is
    // not a readable regular file of at most 1 MiB raises EFileError.
    void PrintFile(const std::string& fileName);

private:
    void PrintLines(int& line, const TLines* lines, bool boldFirstLine, bool indentFollowingLines);
    void PrintLinesFixedPitch(int& line, const TLines* lines);
    void PrintBlankLines(int& line, int count);
    void CheckPageBreak(int& line, int linesAhead);
    void StartJob(int copies, int& line);
    // The receipt printer set up, the job started, the header between two
    // blank lines; the next line number.
    int BeginReceipt(int copies, const TLines& header);
    void SetBold(bool bold);
    void Failed(const std::exception& error);

    std::vector<std::shared_ptr<const TLines>> entries_;
    std::shared_ptr<IReceiptPrinter> printer_;
    std::shared_ptr<const IPrinterConfiguration> configuration_;
    int lineHeight_ = 0;
    int bottomLimit_ = 0;
    bool owning_ = true;
    bool printerAvailable_ = false;
    bool printedMark_ = false;
    bool combined_ = false;
    bool followsPrint_ = false;
    bool refusalLogged_ = false;
};

}  // namespace halvex
