/*
 * Keeps a print run in memory as a list of jobs and holds the caller to the order of calls a
 * printer demands. BeginDoc copies the current printer, orientation, mode and copies into a new
 * job at the back of Jobs, so later setup changes reach only the next job. Until EndDoc or Abort,
 * NewPage and TextOut write to that last job; outside a job they raise EPrinter.
 */
#include "client/circ/receipts/recording_receipt_printer.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/printer.h"

namespace halvex {

namespace {

bool SameName(const std::string& a, const std::string& b)
{
    // The size test comes first because std::equal reads b as far as a is long.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

// The match ignores case and keeps the installed spelling: "office" selects "Office". An empty or
// unknown name selects the first printer and gives false.
bool TRecordingReceiptPrinter::SelectPrinter(const std::string& name)
{
    for (const std::string& printer : Printers)
        if (!name.empty() && SameName(printer, name)) {
            current_ = printer;
            return true;
        }
    current_ = Printers.empty() ? std::string() : Printers.front();
    return false;
}

bool TRecordingReceiptPrinter::GetDeviceMode(TPrinterDeviceMode& mode)
{
    mode = mode_;
    return true;
}

void TRecordingReceiptPrinter::BeginDoc()
{
    if (printing_) throw ui::EPrinter("Printing in progress");
    if (Printers.empty()) throw ui::EPrinter("There is no default printer currently selected");
    TJob job;
    job.Printer = current_;
    job.Orientation = orientation_;
    job.Mode = mode_;
    job.Copies = copies_;
    job.Pages = 1;
    Jobs.push_back(job);
    printing_ = true;
}

void TRecordingReceiptPrinter::NewPage()
{
    if (!printing_) throw ui::EPrinter("Printer is not currently printing");
    ++Jobs.back().Pages;
}

void TRecordingReceiptPrinter::EndDoc()
{
    if (!printing_) throw ui::EPrinter("Printer is not currently printing");
    Jobs.back().Ended = true;
    printing_ = false;
}

void TRecordingReceiptPrinter::Abort()
{
    if (!printing_) return;
    Jobs.back().Aborted = true;
    printing_ = false;
}

void TRecordingReceiptPrinter::TextOut(int x, int y, const std::string& text)
{
    if (!printing_) throw ui::EPrinter("Printer is not currently printing");
    // A failing draw counts too: with FailAtDraw 3 two draws are kept and every later one raises,
    // leaving the job open until Abort or EndDoc.
    ++draws_;
    if (FailAtDraw > 0 && draws_ >= FailAtDraw) throw ui::EPrinter("The printer is out of paper");
    Jobs.back().Draws.push_back({Jobs.back().Pages, x, y, text, font_.Style.Bold, font_.Name});
}

std::vector<TRecordingReceiptPrinter::TDraw> TRecordingReceiptPrinter::AllDraws() const
{
    std::vector<TDraw> draws;
    for (const TJob& job : Jobs) draws.insert(draws.end(), job.Draws.begin(), job.Draws.end());
    return draws;
}

}  // namespace halvex
