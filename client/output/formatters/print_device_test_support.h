/*
 * Keeps the state of a print job in plain members and appends a record for each text drawn, so a
 * test sets the printers, page size and resolution, runs a formatter, then reads the records and
 * counters. BeginDoc puts the page back to 1 and NewPage raises it; EndDoc and Abort both end the
 * job but are counted apart. Draws, counters and font outlast a job, so a test with several jobs
 * sees their sum unless it clears them.
 */
#pragma once
// A printer that records instead of printing: every text drawn with its page,
// rectangle, flags and font. Characters are 10 units wide ("W" 30), a line is
// twice the font's point size high; the page and resolution are set per test.

#include <string>
#include <vector>

#include "client/output/formatters/print_device.h"
#include "utilities/string_wizard.h"

namespace halvex::testing_support {

class TRecordingPrintDevice : public IPrintDevice {
public:
    // Font is a copy taken at the draw, so a later SetFont leaves earlier records as they were.
    struct TDraw {
        int Page;
        std::string Text;
        ui::TRect Rect;
        unsigned Flags;
        ui::TFont Font;
    };

    // IPrinterDevice: the printer configuration's view.
    bool SelectPrinter(const std::string& name) override
    {
        // Stored even when the name is not in Printers and the answer is false.
        Selected = name;
        for (const std::string& printer : Printers)
            if (printer == name) return true;
        return false;
    }
    std::string GetCurrentPrinterName() const override { return Selected; }
    int GetOrientation() const override { return Orientation; }
    void SetOrientation(int orientation) override { Orientation = orientation; }
    bool GetDeviceMode(TPrinterDeviceMode& mode) override
    {
        mode = Mode;
        return true;
    }
    void SetDeviceMode(const TPrinterDeviceMode& mode) override { Mode = mode; }

    std::vector<std::string> GetPrinters() override
    {
        ++PrinterListReads;
        return Printers;
    }
    // at() throws std::out_of_range for an index outside the list; a negative one becomes a huge
    // size_t and throws too.
    void SelectPrinterIndex(int index) override { Selected = Printers.at(static_cast<size_t>(index)); }
    void SetCopies(int copies) override { Copies = copies; }
    void SetTitle(const std::string& title) override { Title = title; }
    void BeginDoc() override
    {
        printing_ = true;
        page_ = 1;
        ++Jobs;
    }
    void NewPage() override { ++page_; }
    void EndDoc() override
    {
        printing_ = false;
        ++Finished;
    }
    void Abort() override
    {
        printing_ = false;
        ++Aborted;
    }
    bool IsPrinting() const override { return printing_; }
    int GetPageNumber() const override { return page_; }
    int GetPageWidth() const override { return PageWidth; }
    int GetPageHeight() const override { return PageHeight; }
    int GetPixelsPerInchX() const override { return DpiX; }
    int GetPixelsPerInchY() const override { return DpiY; }
    ui::TFont GetFont() const override { return font_; }
    void SetFont(const ui::TFont& font) override { font_ = font; }
    int TextWidth(const std::string& text) override
    {
        int width = 0;
        for (size_t i = 0; i < text.size();) {
            // Judged by the first byte, then the whole UTF-8 sequence is skipped: "aW" gives 40,
            // and a two-byte letter 10, not 20. The step of at least 1 keeps the loop moving.
            width += text[i] == 'W' ? 30 : 10;
            i += std::max(1, TStringWizard::UTF8SequenceLength(static_cast<unsigned char>(text[i])));
        }
        return width;
    }
    int GetLineSpacing() override { return font_.Size * 2; }
    void DrawText(const std::string& text, const ui::TRect& rect, unsigned flags) override
    {
        Draws.push_back({page_, text, rect, flags, font_});
    }

    // The texts drawn, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const TDraw& draw : Draws) texts.push_back(draw.Text);
        return texts;
    }

    std::vector<std::string> Printers = {"Office Laser", "Desk Inkjet"};
    std::string Selected;
    int Orientation = 0;
    TPrinterDeviceMode Mode{};
    // Eleven inches at 100 dpi: with the default half-inch margins 1000 units stay usable, so one
    // percent is 10 units, one ordinary character.
    int PageWidth = 1100;
    int PageHeight = 1100;
    int DpiX = 100;
    int DpiY = 100;
    int Copies = 0;
    std::string Title;
    int Jobs = 0;
    int Finished = 0;
    int Aborted = 0;
    int PrinterListReads = 0;
    std::vector<TDraw> Draws;

private:
    bool printing_ = false;
    int page_ = 0;
    ui::TFont font_;
};

}  // namespace halvex::testing_support
