#pragma once
// A receipt printer that prints nothing and keeps what it was asked to do:
// each job with its printer, setup, copies and pages, and each draw with its
// position, text, boldness and font. For the tests of everything that
// prints receipts.

#include <string>
#include <vector>

#include "client/circ/receipts/receipt_printer.h"

namespace halvex {

class TRecordingReceiptPrinter : public IReceiptPrinter {
public:
    struct TDraw {
        int Page = 0;
        int X = 0;
        int Y = 0;
        std::string Text;
        bool Bold = false;
        std::string Font;
    };
    struct TJob {
        std::string Printer;
        int Orientation = poPortrait;
        TPrinterDeviceMode Mode;
        int Copies = 1;
        int Pages = 0;
        bool Ended = false;
        bool Aborted = false;
        std::vector<TDraw> Draws;
    };

    // The installed printers; the first is the default.
    std::vector<std::string> Printers = {"Office", "Receipts"};
    int LineHeight = 20;
    int PageHeight = 1000;
    int Dpi = 100;
    // Draws from this one on (counting from 1 over all jobs) raise EPrinter;
    // 0: never.
    int FailAtDraw = 0;

    std::vector<TJob> Jobs;

    bool HasPrinters() const override { return !Printers.empty(); }
    bool SelectPrinter(const std::string& name) override;
    std::string GetCurrentPrinterName() const override { return current_; }
    int GetOrientation() const override { return orientation_; }
    void SetOrientation(int orientation) override { orientation_ = orientation; }
    bool GetDeviceMode(TPrinterDeviceMode& mode) override;
    void SetDeviceMode(const TPrinterDeviceMode& mode) override { mode_ = mode; }
    void SetCopies(int copies) override { copies_ = copies; }
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    int GetPageHeight() const override { return PageHeight; }
    int GetDpi() const override { return Dpi; }
    ui::TFont GetFont() const override { return font_; }
    void SetFont(const ui::TFont& font) override { font_ = font; }
    // Like the platform's canvas: an empty text has no height.
    int TextHeight(const std::string& text) const override { return text.empty() ? 0 : LineHeight; }
    void TextOut(int x, int y, const std::string& text) override;

    // Every draw of every job, in order.
    std::vector<TDraw> AllDraws() const;

private:
    std::string current_ = "Office";
    int orientation_ = poPortrait;
    TPrinterDeviceMode mode_{9, 100, DM_PAPERSIZE | DM_SCALE};
    int copies_ = 1;
    int draws_ = 0;
    bool printing_ = false;
    ui::TFont font_;
};

}  // namespace halvex
