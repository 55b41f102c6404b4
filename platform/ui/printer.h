#pragma once
// The printer: printers by name, orientation, copies, paper size, and PDF
// output to a file. Pages are drawn on its canvas between BeginDoc and EndDoc.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "utilities/exceptions.h"

namespace halvex::ui {

namespace detail { struct PrinterImpl; }

HALVEX_EXCEPTION(EPrinter, Exception);

enum class TPrinterOrientation { poPortrait, poLandscape };
enum class TPaperSize { A4, A5, A3, Letter, Legal, Executive };

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Installed printers; empty when the system has none (PDF still works).
    std::vector<std::string> GetPrinters() const;
    std::string GetPrinterName() const;
    // False when no printer has that name.
    bool SetPrinterName(const std::string& name);
    int GetPrinterIndex() const;
    void SetPrinterIndex(int index);
    TPrinterOrientation GetOrientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    int GetCopies() const;
    void SetCopies(int copies);
    TPaperSize GetPaperSize() const;
    void SetPaperSize(TPaperSize size);
    // The device mode's scale in percent (100 when never set). Above or below
    // 100 the canvas draws scaled: page size and resolution then answer in the
    // canvas's scaled units, so half an inch stays half an inch on paper.
    int GetScale() const;
    void SetScale(int percent);
    // The system's default printer (the first one listed when none is marked).
    void SelectDefaultPrinter();
    // Height of text in the font on this printer, in canvas units; works
    // outside a job too.
    int TextHeight(const TFont& font, const std::string& text) const;
    // A path: the document goes to this PDF file instead of a printer.
    std::string GetOutputFile() const;
    void SetOutputFile(const std::string& path);
    std::string GetTitle() const;
    void SetTitle(const std::string& title);

    // "Printing in progress" when already printing.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool IsPrinting() const;
    bool IsAborted() const;
    int GetPageNumber() const;
    // Page size in device pixels and the resolution.
    int GetPageWidth() const;
    int GetPageHeight() const;
    int GetDpi() const;
    // Valid between BeginDoc and EndDoc ("Printer is not currently printing").
    TCanvas& GetCanvas();

    detail::PrinterImpl* Impl() const { return impl_.get(); }

private:
    std::unique_ptr<detail::PrinterImpl> impl_;
};

TPrinter& Printer();

// The printers' text font before a job sets its own: 10 points, black.
TFont DefaultPrinterFont();
// A printer name that is an absolute path ending in ".pdf" prints to that file.
bool IsPdfFileName(const std::string& name);
// Makes the printer of that name current, or the PDF file it names; an
// unknown or empty name selects the default printer and answers false.
bool SelectPrinterOrPdfFile(const std::string& name);

// The device mode's paper numbers: 1 Letter, 5 Legal, 7 Executive, 8 A3, 9 A4,
// 11 A5. False for any other number.
bool PaperSizeFromCode(int code, TPaperSize& size);
int PaperSizeCode(TPaperSize size);
// The system's fixed-pitch font family.
std::string FixedPitchFontName();

}  // namespace halvex::ui
