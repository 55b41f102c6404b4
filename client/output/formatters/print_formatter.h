#pragma once
// The printer formatters: one line of columns at a time (TPrintFormatter), or
// columns whose text goes on over several lines (TColumnPrintFormatter).
// Positions are device units; margins default to half an inch and the gap
// under the headers to a quarter, each rounded to the device per axis. The
// text is always 10 points; the bold and italic options decide the style of
// everything drawn, the headers' own styles included.

#include <memory>
#include <optional>
#include <string>

#include "client/output/formatters/column_data.h"
#include "client/output/formatters/formatter.h"
#include "client/output/formatters/print_device.h"
#include "platform/ui/canvas.h"

namespace halvex {

class IFontManager;

class TPrintFormatter : public TFormatter, public IPrintFormatter {
public:
    static constexpr const char* JobTitle = "Halvex Client Print Job";

    // copies below 1 print once.
    TPrintFormatter(int copies, std::shared_ptr<IFontManager> fontManager,
                    std::shared_ptr<IPrinterConfiguration> printerConfiguration, IPrintDevicePtr device);

    void Abort() override;
    // A new page first when the next line would pass the bottom edge.
    void NewLine() override;
    void BeginDoc() override;
    void BeginSection() override;
    void EndDoc() override;
    int MaxWordExtent(const std::string& text, int left, int right) override;
    void OutputLine(const std::string& text, int alignment, int left, int right) override;
    void OutputStringWithWrap(const std::string& text, int alignment, int left, int right) override;
    void NewPage() override;
    std::string GetProgressText() override;
    bool IsActive() override { return device_->IsPrinting(); }

    void SetPrinterName(const std::string& name) override;
    void SetFont(const ui::TFont& font) override { font_ = font; }
    void SetHeaderGap(float inches) override { headerGapSetting_ = inches; }
    void SetBottomMargin(float inches) override { bottomSetting_ = inches; }
    void SetLeftMargin(float inches) override { leftSetting_ = inches; }
    void SetRightMargin(float inches) override { rightSetting_ = inches; }
    void SetTopMargin(float inches) override { topSetting_ = inches; }

    int GetCopies() const { return copies_; }
    int GetPrinterIndex() const { return printerIndex_; }
    int GetLeftMargin() const { return leftMargin_; }
    int GetTopMargin() const { return topMargin_; }
    int GetRightEdge() const { return rightEdge_; }
    int GetBottomEdge() const { return bottomEdge_; }
    int GetHeaderGap() const { return headerGap_; }
    int GetCurrentY() const { return currentY_; }
    IPrintDevice& GetDevice() const { return *device_; }

protected:
    static void CheckDrawingPercents(int left, int right);
    // The first line of text drawn and taken off.
    void DrawFirstLine(std::string& text, int alignment, int left, int right);

private:
    void ApplyFont(bool tenPoints);
    void ComputeMargins();
    void CheckMargins();
    void PrintHeaders();
    void HeaderFont(int size, bool bold);

    int copies_;
    std::shared_ptr<IFontManager> fontManager_;
    std::shared_ptr<IPrinterConfiguration> printerConfiguration_;
    IPrintDevicePtr device_;
    std::optional<ui::TFont> font_;
    float headerGapSetting_ = -1, bottomSetting_ = -1, leftSetting_ = -1, rightSetting_ = -1, topSetting_ = -1;
    int printerIndex_ = -1;
    int leftMargin_ = 0, topMargin_ = 0, rightEdge_ = 0, bottomEdge_ = 0, headerGap_ = 0;
    int currentY_ = 0;
    bool headerMode_ = false;
};

class TColumnPrintFormatter : public TPrintFormatter, public IColumnFormatter {
public:
    using TPrintFormatter::TPrintFormatter;
    // Only the first line is drawn; the rest waits for FlushColumns.
    void OutputStringWithWrap(const std::string& text, int alignment, int left, int right) override;
    bool FlushColumns() override { return pieces_.Flush(*this); }
    const TColumnPieces& GetPieces() const { return pieces_; }

private:
    TColumnPieces pieces_;
};

}  // namespace halvex
