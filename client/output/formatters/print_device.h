#pragma once
// What the printer formatters draw on: the printer's selection and device
// mode (IPrinterDevice, for the stored printer configuration), a job of pages
// and text drawn into rectangles on its canvas. TUIPrintDevice is the
// program's printer; a printer name that is the path of a PDF file prints to
// that file.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/printer.h"
#include "platform/ui/types.h"
#include "utilities/settings/printer_configuration.h"

namespace halvex {

class IPrintDevice : public IPrinterDevice {
public:
    // The installed printers, read again from the system.
    virtual std::vector<std::string> GetPrinters() = 0;
    // Makes the printer at that place of GetPrinters current.
    virtual void SelectPrinterIndex(int index) = 0;
    virtual void SetCopies(int copies) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool IsPrinting() const = 0;
    // From 1 while printing.
    virtual int GetPageNumber() const = 0;
    // In device units, and the device units of an inch across and down.
    virtual int GetPageWidth() const = 0;
    virtual int GetPageHeight() const = 0;
    virtual int GetPixelsPerInchX() const = 0;
    virtual int GetPixelsPerInchY() const = 0;
    // The canvas font; it stays from one job to the next.
    virtual ui::TFont GetFont() const = 0;
    virtual void SetFont(const ui::TFont& font) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    // The font's height plus its external leading.
    virtual int GetLineSpacing() = 0;
    // The system's DrawText, clipped to rect.
    virtual void DrawText(const std::string& text, const ui::TRect& rect, unsigned flags) = 0;
};
using IPrintDevicePtr = std::shared_ptr<IPrintDevice>;

// The program's printer (ui::Printer()).
class TUIPrintDevice : public IPrintDevice {
public:
    bool SelectPrinter(const std::string& name) override;
    std::string GetCurrentPrinterName() const override;
    int GetOrientation() const override;
    void SetOrientation(int orientation) override;
    bool GetDeviceMode(TPrinterDeviceMode& mode) override;
    void SetDeviceMode(const TPrinterDeviceMode& mode) override;

    std::vector<std::string> GetPrinters() override;
    void SelectPrinterIndex(int index) override;
    void SetCopies(int copies) override;
    void SetTitle(const std::string& title) override;
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    bool IsPrinting() const override;
    int GetPageNumber() const override;
    int GetPageWidth() const override;
    int GetPageHeight() const override;
    int GetPixelsPerInchX() const override;
    int GetPixelsPerInchY() const override;
    ui::TFont GetFont() const override { return font_; }
    void SetFont(const ui::TFont& font) override;
    int TextWidth(const std::string& text) override;
    int GetLineSpacing() override;
    void DrawText(const std::string& text, const ui::TRect& rect, unsigned flags) override;

private:
    ui::TFont font_ = ui::DefaultPrinterFont();
};

}  // namespace halvex
