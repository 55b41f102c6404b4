/*
 * Turns lines of text into print jobs, places each line by its number and sends failures to the
 * log and to a reporter or window. A buffer's job first applies the stored printer settings, then
 * begins, draws with a running line number that page breaks reset, and ends; an exception on the
 * way aborts the job and is reported instead of thrown on. PrintReceiptLines takes a shorter path
 * without settings or page breaks. The installed printer, the failure reporter and the flag that
 * silences repeated "no printer" reports are shared by the whole process. The canvas font also
 * outlives a job, so code that changes its name puts it back.
 */
#include "client/circ/receipts/receipt_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "client/circ/receipts/fee_receipt_file.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/forms.h"
#include "platform/ui/printer.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"
#include "utilities/text_routines.h"

namespace halvex {

namespace {

constexpr int kLeftMargin = 10;
constexpr int kIndentMargin = 40;
constexpr int kTopOffset = 10;
// Print and PrintReceiptLines draw these after their text; PrintReceipt and PrintFile stop at
// their last text line.
constexpr int kTrailingBlankLines = 8;
// In bytes, and inclusive: a file of exactly 1048576 bytes is still read, one byte more is
// refused.
constexpr std::uintmax_t kMaxReceiptFileSize = 1024 * 1024;

// The platform's printer, with the canvas font kept between jobs.
class TPlatformReceiptPrinter : public IReceiptPrinter {
public:
    bool HasPrinters() const override
    {
        if (!ui::Printer().GetPrinters().empty()) return true;
        // With no printer installed, a stored PDF path still counts. The configuration object is
        // built anew on each call rather than kept.
        return IsPdfPrinterName(TRegistryPrinterConfiguration().GetReceiptPrinter());
    }

    bool SelectPrinter(const std::string& name) override
    {
        return ui::SelectPrinterOrPdfFile(name);
    }
    std::string GetCurrentPrinterName() const override
    {
        // While output goes to a file, that file's path stands as the printer name, the same kind
        // of name SelectPrinter accepts.
        const std::string file = ui::Printer().GetOutputFile();
        return file.empty() ? ui::Printer().GetPrinterName() : file;
    }
    int GetOrientation() const override
    {
        return ui::Printer().GetOrientation() == ui::TPrinterOrientation::poLandscape ? poLandscape : poPortrait;
    }
    void SetOrientation(int orientation) override
    {
        ui::Printer().SetOrientation(orientation == poLandscape ? ui::TPrinterOrientation::poLandscape
                                                                : ui::TPrinterOrientation::poPortrait);
    }
    bool GetDeviceMode(TPrinterDeviceMode& mode) override
    {
        mode.PaperSize = static_cast<std::int16_t>(ui::PaperSizeCode(ui::Printer().GetPaperSize()));
        mode.Scale = static_cast<std::int16_t>(ui::Printer().GetScale());
        // Both flags are set, so a mode read here and handed back to SetDeviceMode applies paper
        // size and scale together.
        mode.Fields = DM_PAPERSIZE | DM_SCALE;
        return true;
    }
    void SetDeviceMode(const TPrinterDeviceMode& mode) override
    {
        // Filled by PaperSizeFromCode and used only after that call returned true.
        ui::TPaperSize size;
        // A paper the platform does not name leaves the printer's own.
        if ((mode.Fields & DM_PAPERSIZE) && ui::PaperSizeFromCode(mode.PaperSize, size)) ui::Printer().SetPaperSize(size);
        if (mode.Fields & DM_SCALE) ui::Printer().SetScale(mode.Scale);
    }

    void SetCopies(int copies) override { ui::Printer().SetCopies(copies); }
    void BeginDoc() override
    {
        ui::Printer().BeginDoc();
        // A font chosen between jobs was only remembered by SetFont; here it reaches the canvas of
        // the new job. PrintFile relies on this when it picks the fixed-pitch font before starting
        // its job.
        ui::Printer().GetCanvas().SetFont(font_);
    }
    void NewPage() override { ui::Printer().NewPage(); }
    void EndDoc() override { ui::Printer().EndDoc(); }
    void Abort() override { ui::Printer().Abort(); }
    int GetPageHeight() const override { return ui::Printer().GetPageHeight(); }
    int GetDpi() const override { return ui::Printer().GetDpi(); }
    ui::TFont GetFont() const override { return font_; }
    void SetFont(const ui::TFont& font) override
    {
        font_ = font;
        // Outside a job the font is just stored, and BeginDoc applies it later.
        if (ui::Printer().IsPrinting()) ui::Printer().GetCanvas().SetFont(font_);
    }
    int TextHeight(const std::string& text) const override
    {
        // Works with or without a running job: TReceiptBuffer's constructor measures its line
        // height before any job exists, so the remembered font is passed along in that case.
        if (ui::Printer().IsPrinting()) return ui::Printer().GetCanvas().TextHeight(text);
        return ui::Printer().TextHeight(font_, text);
    }
    void TextOut(int x, int y, const std::string& text) override { ui::Printer().GetCanvas().TextOut(x, y, text); }

private:
    ui::TFont font_ = ui::DefaultPrinterFont();
};

// Guards the installed printer pointer while it is read, created or replaced. Printing through the
// returned pointer happens outside the lock.
std::mutex& PrinterMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Empty until GetReceiptPrinter first fills it, and again after SetReceiptPrinter(nullptr).
// Returned by reference so that both functions work on the same slot.
std::shared_ptr<IReceiptPrinter>& InstalledPrinter()
{
    static std::shared_ptr<IReceiptPrinter> printer;
    return printer;
}

TReceiptFailureReporter& InstalledReporter()
{
    static TReceiptFailureReporter reporter;
    return reporter;
}

// One failure: the program log and the "Messages" window (or the installed
// reporter).
void ReportFailure(const std::string& reason)
{
    const std::string text = ReceiptPrintFailedText(reason);
    // Logged before the branch below, so the line is written whether a reporter or the window
    // takes the message. The text is an argument, not the format, so a percent sign in a reason
    // stays plain text.
    GetLogger().Log("%s\n", text.c_str());
    // An empty std::function tests false, which is how a null reporter leads to the window.
    if (const TReceiptFailureReporter& reporter = InstalledReporter()) {
        reporter(text);
        return;
    }
    std::shared_ptr<IMessageReporter> window = ui::Create<TMsgDispForm>(&ui::Application())->GetReporter();
    window->AddMessage(text);
    window->ShowIfNotEmpty();
}

// Set by ReportNoPrinter. It is cleared when a buffer or PrintReceiptLines has a printer to work
// with, and when a new reporter is installed.
bool& NoPrinterReported()
{
    static bool reported = false;
    return reported;
}

// A receipt that cannot go anywhere is a failure, told once: a desk scanning
// on without a printer must not meet a window at every item.
void ReportNoPrinter()
{
    if (NoPrinterReported()) return;
    // Set before reporting, so a further call made while the report is being shown returns at
    // once.
    NoPrinterReported() = true;
    ReportFailure(kNoReceiptPrinter);
}

// Runs inside catch handlers ahead of ReportFailure: an exception leaving Abort there would skip
// the report of the original failure.
void AbortQuietly(IReceiptPrinter& printer)
{
    try {
        printer.Abort();
    } catch (const std::exception&) {
        // The failure itself is what gets reported.
    }
}

std::vector<std::string> ReadReceiptFile(const std::string& fileName)
{
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    // Tested before open, because opening a named pipe for reading could block until a writer
    // appears. A missing file and a folder end here too.
    if (error || !std::filesystem::is_regular_file(status))
        throw EFileError("Cannot open file \"" + fileName + "\". Not a regular file.");
    if (std::filesystem::file_size(fileName, error) > kMaxReceiptFileSize || error)
        throw EFileError("Cannot open file \"" + fileName + "\". The file is too large.");
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link, although the
    // status call above follows links.
    const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw EFileError("Cannot open file \"" + fileName + "\". " + std::strerror(errno));
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is repeated; it is not an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may change errno, so the value for the message is kept first.
            const int saved = errno;
            close(fd);
            throw EFileError("Cannot read file \"" + fileName + "\". " + std::strerror(saved));
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // Checked again while reading because the file may have grown since its size was taken. At
        // most one 8192-byte block beyond the limit is held before giving up.
        if (text.size() > kMaxReceiptFileSize) {
            close(fd);
            throw EFileError("Cannot open file \"" + fileName + "\". The file is too large.");
        }
    }
    close(fd);
    return SplitLines(text);
}

}  // namespace

std::shared_ptr<IReceiptPrinter> GetReceiptPrinter()
{
    std::lock_guard lock(PrinterMutex());
    std::shared_ptr<IReceiptPrinter>& printer = InstalledPrinter();
    // Created on first use and then shared. After SetReceiptPrinter(nullptr) the next call builds
    // a new platform printer, which starts with the default printer font.
    if (!printer) printer = std::make_shared<TPlatformReceiptPrinter>();
    return printer;
}

void SetReceiptPrinter(std::shared_ptr<IReceiptPrinter> printer)
{
    std::lock_guard lock(PrinterMutex());
    // Buffers built earlier keep the printer they were given; the replacement affects later calls
    // of GetReceiptPrinter.
    InstalledPrinter() = std::move(printer);
}

bool IsPdfPrinterName(const std::string& name) { return ui::IsPdfFileName(name); }

void SetReceiptFailureReporter(TReceiptFailureReporter reporter)
{
    InstalledReporter() = std::move(reporter);
    // A new place to tell it: the missing printer is told there too.
    NoPrinterReported() = false;
}

std::string ReceiptPrintFailedText(const std::string& reason)
{
    return "The receipt could not be printed: " + reason;
}

void ApplyReceiptPrinterSettings(const std::shared_ptr<IReceiptPrinter>& printer,
                                 const IPrinterConfiguration& configuration)
{
    ApplyPrinterConfiguration(printer, configuration, TPrinterRole::prReceipt);
}

void ApplyReceiptPrinterSettings()
{
    ApplyReceiptPrinterSettings(GetReceiptPrinter(), TRegistryPrinterConfiguration());
}

void PrintReceiptLines(IReceiptPrinter& printer, const std::vector<std::string>& lines, int copies)
{
    // Tested before the printer, so an empty receipt does not raise a "no printer" report: nothing
    // was lost.
    if (lines.empty()) return;
    if (!printer.HasPrinters()) {
        ReportNoPrinter();
        return;
    }
    // A printer was found, so the next time one is missing is reported again.
    NoPrinterReported() = false;
    try {
        printer.SetCopies(copies);
        printer.BeginDoc();
        int position = 1;
        for (const std::string& line : lines) {
            // An empty line measures as a blank, so the lines after it keep
            // their own places.
            const int height = printer.TextHeight(line.empty() ? std::string(" ") : line);
            // The position counts from 1 and is multiplied by this line's own height. At a height
            // of 20, three lines land at 30, 50 and 70.
            printer.TextOut(kLeftMargin, height * position + kTopOffset, line);
            ++position;
        }
        for (int i = 0; i < kTrailingBlankLines; ++i, ++position)
            printer.TextOut(kLeftMargin, printer.TextHeight(" ") * position + kTopOffset, " ");
        // Inside the try block, so a failure while closing the job is aborted and reported like
        // one while drawing.
        printer.EndDoc();
    } catch (const std::exception& error) {
        AbortQuietly(printer);
        ReportFailure(error.what());
    }
}

void PrintReceiptLines(const std::vector<std::string>& lines, int copies)
{
    PrintReceiptLines(*GetReceiptPrinter(), lines, copies);
}

std::string FeeReceiptPath() { return StoredFeeReceiptPath(); }

void WriteFeeReceipt(const std::string& marker, const std::vector<std::string>& lines)
{
    // An empty marker is stored as one blank. PrintFile takes the first line off as the marker, so
    // {"Paid 5,00"} with no marker becomes " \r\nPaid 5,00\r\n" and reprints just the payment
    // line.
    std::string text = (marker.empty() ? std::string(" ") : marker) + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    if (!StoreFeeReceipt(text)) throw EFileError("Cannot write file \"" + FeeReceiptPath() + "\".");
}

// ---------------------------------------------------------------------------

TReceiptBuffer::TReceiptBuffer(bool notOwning, std::shared_ptr<IReceiptPrinter> printer,
                               std::shared_ptr<const IPrinterConfiguration> configuration)
    : printer_(printer ? std::move(printer) : GetReceiptPrinter()),
      configuration_(configuration ? std::move(configuration) : std::make_shared<TRegistryPrinterConfiguration>()),
      owning_(!notOwning)
{
    // Asked once: a printer that is added or removed later does not change what this buffer
    // accepts. The height of a blank measured here is the line spacing of all its jobs, whatever
    // font a line uses.
    printerAvailable_ = printer_->HasPrinters();
    if (printerAvailable_) lineHeight_ = printer_->TextHeight(" ");
}

TReceiptBuffer::~TReceiptBuffer() = default;

bool TReceiptBuffer::AddLines(const TLines& lines)
{
    if (!printerAvailable_) {
        // The log line appears once per buffer, while ReportNoPrinter speaks once per process
        // until its flag is cleared. An empty entry is refused as well but not reported, since no
        // text is lost.
        if (!refusalLogged_) GetLogger().Log("Receipt not kept: no printer is installed.\n");
        refusalLogged_ = true;
        if (!lines.empty()) ReportNoPrinter();
        return false;
    }
    NoPrinterReported() = false;
    // Held as shared constant data: AppendBuffer copies just the pointer, and neither buffer can
    // alter text the other will print.
    entries_.push_back(std::make_shared<const TLines>(lines));
    return true;
}

// Counts entries, not lines of text: three entries of two lines each give 3.
int TReceiptBuffer::GetLineCount() const { return printedMark_ ? 0 : static_cast<int>(entries_.size()); }

void TReceiptBuffer::AppendBuffer(const TReceiptBuffer& other)
{
    // The entries go behind those already here, in their order. Printing one buffer later drops
    // its own pointers and leaves the other's in place.
    entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
    combined_ = true;
}

void TReceiptBuffer::SetBold(bool bold)
{
    ui::TFont font = printer_->GetFont();
    // The font stays on the printer between calls, so it is set again only when the weight really
    // changes.
    if (font.Style.Bold == bold) return;
    font.Style.Bold = bold;
    printer_->SetFont(font);
}

void TReceiptBuffer::CheckPageBreak(int& line, int linesAhead)
{
    if ((line + linesAhead) * lineHeight_ > bottomLimit_) {
        printer_->NewPage();
        line = 1;
    }
}

void TReceiptBuffer::PrintLines(int& line, const TLines* lines, bool boldFirstLine, bool indentFollowingLines)
{
    if (!lines) return;
    for (size_t i = 0; i < lines->size(); ++i) {
        CheckPageBreak(line, 1);
        // Set for each line, so bold from the first line, or from an earlier entry, does not carry
        // over to the next.
        SetBold(boldFirstLine && i == 0);
        const int x = indentFollowingLines && i > 0 ? kIndentMargin : kLeftMargin;
        printer_->TextOut(x, lineHeight_ * line + kTopOffset, (*lines)[i]);
        ++line;
    }
}

void TReceiptBuffer::PrintLinesFixedPitch(int& line, const TLines* lines)
{
    ui::TFont font = printer_->GetFont();
    const std::string previous = font.Name;
    font.Name = ui::FixedPitchFontName();
    printer_->SetFont(font);
    PrintLines(line, lines, false, false);
    // Read again rather than reusing the earlier copy: PrintLines may have changed the weight, and
    // only the name is to go back.
    font = printer_->GetFont();
    font.Name = previous;
    printer_->SetFont(font);
}

void TReceiptBuffer::PrintBlankLines(int& line, int count)
{
    // No page check here: blanks may run past the bottom limit without opening an empty page. The
    // line number still advances, so the next text line finds the page full and breaks it.
    for (int i = 0; i < count; ++i) {
        printer_->TextOut(kLeftMargin, lineHeight_ * line + kTopOffset, " ");
        ++line;
    }
}

void TReceiptBuffer::StartJob(int copies, int& line)
{
    printer_->SetCopies(copies);
    printer_->BeginDoc();
    line = 1;
    // Leaves half an inch free at the bottom. For a page height of 1000 at 100 dpi the limit is
    // 1000 - 50 = 950.
    bottomLimit_ = printer_->GetPageHeight() - static_cast<int>(std::lround(printer_->GetDpi() * 0.5));
}

int TReceiptBuffer::BeginReceipt(int copies, const TLines& header)
{
    // Comes before the job starts, so that orientation, paper size and scale are in place when
    // StartJob reads the page height.
    ApplyReceiptPrinterSettings(printer_, *configuration_);
    int line = 1;
    StartJob(copies, line);
    PrintBlankLines(line, 1);
    PrintLines(line, &header, false, false);
    PrintBlankLines(line, 1);
    return line;
}

void TReceiptBuffer::Failed(const std::exception& error)
{
    AbortQuietly(*printer_);
    ReportFailure(error.what());
}

void TReceiptBuffer::Print(const TLines& header, const TLines& footer, int copies, bool boldFirstLine,
                           bool indentFollowingLines)
{
    if (entries_.empty()) return;
    try {
        int line = BeginReceipt(copies, header);
        while (!entries_.empty()) {
            PrintLines(line, entries_.front().get(), boldFirstLine, indentFollowingLines);
            PrintBlankLines(line, 1);
            // Removed only after its lines and the blank below are drawn. If the second line of an
            // entry fails, the whole entry is still at the front and the next Print starts with
            // it.
            entries_.erase(entries_.begin());
        }
        PrintLines(line, &footer, false, false);
        PrintBlankLines(line, kTrailingBlankLines);
        printer_->EndDoc();
    } catch (const std::exception& error) {
        Failed(error);
    }
}

void TReceiptBuffer::PrintReceipt(const TLines& body, const TLines& header, const TLines& footer, int copies,
                                  bool fixedPitchBody)
{
    if (body.empty()) return;
    try {
        int line = BeginReceipt(copies, header);
        // Prints the body passed in; the entries collected by AddLines are neither used nor
        // removed.
        if (fixedPitchBody) PrintLinesFixedPitch(line, &body);
        else PrintLines(line, &body, false, false);
        PrintBlankLines(line, 1);
        PrintLines(line, &footer, false, false);
        printer_->EndDoc();
    } catch (const std::exception& error) {
        Failed(error);
    }
}

void TReceiptBuffer::PrintFile(const std::string& fileName)
{
    const std::string previousFont = printer_->GetFont().Name;
    // Puts back the name alone, on a freshly read font, so other changes made meanwhile stay.
    const auto restoreFont = [&] {
        ui::TFont font = printer_->GetFont();
        font.Name = previousFont;
        printer_->SetFont(font);
    };
    TLines lines;
    try {
        // Reading is finished before any job starts. Its errors go to the caller, unlike printing
        // errors, which are reported and swallowed below.
        lines = ReadReceiptFile(fileName);
    } catch (...) {
        restoreFont();
        throw;
    }
    if (lines.empty()) {
        restoreFont();
        return;
    }
    const std::string marker = lines.front();
    lines.erase(lines.begin());
    if (!lines.empty()) {
        try {
            ApplyReceiptPrinterSettings(printer_, *configuration_);
            // An exact, case-sensitive comparison: "Octopus" keeps the ordinary font. The font is
            // set ahead of StartJob, so the leading blank line is drawn in it too.
            if (marker == OctopusReceiptMarker) {
                ui::TFont font = printer_->GetFont();
                font.Name = ui::FixedPitchFontName();
                printer_->SetFont(font);
            }
            int line = 1;
            StartJob(1, line);
            PrintBlankLines(line, 1);
            PrintLines(line, &lines, false, false);
            printer_->EndDoc();
        } catch (const std::exception& error) {
            Failed(error);
        }
    }
    restoreFont();
}

}  // namespace halvex
