/*
 * Carries printer selection, paper settings, jobs and drawing over to the program's one printer,
 * adding only a font of its own. SetFont keeps that font whether or not a job runs; during a job
 * it also goes to the canvas at once, and BeginDoc puts it there for a font set earlier. TextWidth
 * and GetLineSpacing ask IsPrinting before they touch the canvas, while DrawText goes straight to
 * it and so belongs between BeginDoc and EndDoc.
 */
#include "client/output/formatters/print_device.h"

#include "platform/ui/printer.h"

namespace halvex {

bool TUIPrintDevice::SelectPrinter(const std::string& name) { return ui::SelectPrinterOrPdfFile(name); }

std::string TUIPrintDevice::GetCurrentPrinterName() const
{
    // An output file takes precedence, so after a PDF path was selected its path is reported where
    // a printer name would be.
    const std::string file = ui::Printer().GetOutputFile();
    return file.empty() ? ui::Printer().GetPrinterName() : file;
}

int TUIPrintDevice::GetOrientation() const
{
    return ui::Printer().GetOrientation() == ui::TPrinterOrientation::poLandscape ? poLandscape : poPortrait;
}

void TUIPrintDevice::SetOrientation(int orientation)
{
    ui::Printer().SetOrientation(orientation == poLandscape ? ui::TPrinterOrientation::poLandscape
                                                            : ui::TPrinterOrientation::poPortrait);
}

bool TUIPrintDevice::GetDeviceMode(TPrinterDeviceMode& mode)
{
    mode.PaperSize = static_cast<std::int16_t>(ui::PaperSizeCode(ui::Printer().GetPaperSize()));
    mode.Scale = static_cast<std::int16_t>(ui::Printer().GetScale());
    // Assigned, not added: bits the caller left in Fields are dropped, and only the two members
    // filled here count as set.
    mode.Fields = DM_PAPERSIZE | DM_SCALE;
    return true;
}

void TUIPrintDevice::SetDeviceMode(const TPrinterDeviceMode& mode)
{
    ui::TPaperSize size;
    // A paper the platform does not name leaves the printer's own.
    if ((mode.Fields & DM_PAPERSIZE) && ui::PaperSizeFromCode(mode.PaperSize, size)) ui::Printer().SetPaperSize(size);
    if (mode.Fields & DM_SCALE) ui::Printer().SetScale(mode.Scale);
}

std::vector<std::string> TUIPrintDevice::GetPrinters() { return ui::Printer().GetPrinters(); }

void TUIPrintDevice::SelectPrinterIndex(int index)
{
    // GetCurrentPrinterName prefers the output file, so a path left set would still be reported
    // after a printer was picked by index.
    ui::Printer().SetOutputFile("");
    ui::Printer().SetPrinterIndex(index);
}

void TUIPrintDevice::SetCopies(int copies) { ui::Printer().SetCopies(copies); }

void TUIPrintDevice::SetTitle(const std::string& title) { ui::Printer().SetTitle(title); }

void TUIPrintDevice::BeginDoc()
{
    ui::Printer().BeginDoc();
    ui::Printer().GetCanvas().SetFont(font_);
}

void TUIPrintDevice::NewPage() { ui::Printer().NewPage(); }

void TUIPrintDevice::EndDoc() { ui::Printer().EndDoc(); }

void TUIPrintDevice::Abort()
{
    if (ui::Printer().IsPrinting()) ui::Printer().Abort();
}

bool TUIPrintDevice::IsPrinting() const { return ui::Printer().IsPrinting(); }

int TUIPrintDevice::GetPageNumber() const { return ui::Printer().GetPageNumber(); }

int TUIPrintDevice::GetPageWidth() const { return ui::Printer().GetPageWidth(); }

int TUIPrintDevice::GetPageHeight() const { return ui::Printer().GetPageHeight(); }

int TUIPrintDevice::GetPixelsPerInchX() const { return ui::Printer().GetDpi(); }

int TUIPrintDevice::GetPixelsPerInchY() const { return ui::Printer().GetDpi(); }

void TUIPrintDevice::SetFont(const ui::TFont& font)
{
    font_ = font;
    if (ui::Printer().IsPrinting()) ui::Printer().GetCanvas().SetFont(font_);
}

int TUIPrintDevice::TextWidth(const std::string& text)
{
    if (ui::Printer().IsPrinting()) return ui::Printer().GetCanvas().TextWidth(text);
    return 0;
}

int TUIPrintDevice::GetLineSpacing()
{
    if (ui::Printer().IsPrinting()) return ui::Printer().GetCanvas().GetLineSpacing();
    // Outside a job the stored font is measured instead of the canvas; the two letters reach above
    // and below the line.
    return ui::Printer().TextHeight(font_, "Ag");
}

void TUIPrintDevice::DrawText(const std::string& text, const ui::TRect& rect, unsigned flags)
{
    ui::TRect bounds = rect;
    ui::Printer().GetCanvas().DrawText(text, bounds, flags);
}

}  // namespace halvex
