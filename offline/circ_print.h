#pragma once
// Tarvik's printouts: a titled list of parts drawn from the top of the page
// down, each part a text line (TPrintLine) or a table (TPrintTable). A part
// that no longer fits on the page starts a new one; the next part goes on
// below the last thing drawn. While a printout runs, the print-abort dialog
// says what prints where and lets the operator cancel; its Cancel takes
// effect after the part being drawn, since messages are handled only
// between the parts.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/types.h"

namespace halvex::tarvik {

class TPrintAbortDlg;

// Where a printout draws: the printer in the program, a recording in tests.
// Units are the device's; a page is GetPageWidth() by GetPageHeight().
class TPrintDevice {
public:
    virtual ~TPrintDevice() = default;
    virtual std::string GetPrinterName() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Stops the job at the printer: nothing more is drawn, the job is not ended.
    virtual void Abort() = 0;
    virtual bool IsPrinting() const = 0;
    virtual bool IsAborted() const = 0;
    virtual int GetPageWidth() const = 0;
    virtual int GetPageHeight() const = 0;
    // The height of a single blank in the font.
    virtual int LineHeight(const ui::TFont& font) const = 0;
    // One line of text in the rectangle, aligned in it, clipped to it.
    virtual void DrawText(const ui::TFont& font, const ui::TRect& rect, const std::string& text,
                          ui::TAlignment alignment) = 0;
};

// The platform's printer (ui::Printer()): the one chosen in "Printer Setup...".
TPrintDevice& PlatformPrinter();

class TCircPrint;

class TCircSubPrint {
public:
    // The part takes a copy of the printout's font.
    explicit TCircSubPrint(TCircPrint& owner);
    virtual ~TCircSubPrint() = default;

    TCircPrint& GetOwner() const { return owner_; }
    const ui::TFont& GetFont() const { return font_; }
    void SetFont(const ui::TFont& font) { font_ = font; }
    ui::TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(ui::TAlignment alignment) { alignment_ = alignment; }
    // How far the part reached below the printout's position when it was
    // last drawn (measured from the top of the page it ended on when it
    // started a new one); 0 before.
    int GetHeight() const { return height_; }

    virtual void Print() {}

protected:
    // A new page when `height` more does not fit below `top` (unless `top`
    // is already the top of a page); the top to draw at.
    int FitOnPage(int top, int height);

    int height_ = 0;

private:
    TCircPrint& owner_;
    ui::TFont font_;
    ui::TAlignment alignment_ = ui::TAlignment::taLeftJustify;
};

class TPrintLine : public TCircSubPrint {
public:
    explicit TPrintLine(TCircPrint& owner, std::string text = {});
    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    void Print() override;

private:
    std::string text_;
};

class TPrintTable : public TCircSubPrint {
public:
    explicit TPrintTable(TCircPrint& owner);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The number of column widths.
    int ColumnCount() const { return static_cast<int>(widths_.size()); }
    // Empty beyond the rows or a row's cells.
    std::string GetCell(int column, int row) const;
    // Appends empty rows, and empty cells to the row, up to the cell first.
    void SetCell(int column, int row, const std::string& text);
    // Appends a row of cells.
    void AddRow(std::vector<std::string> cells);
    // In whole percent of the page width; 0 beyond the columns.
    int GetColumnWidth(int column) const;
    // Appends columns of width 10 up to the column first.
    void SetColumnWidth(int column, int percent);
    bool GetHeaderRow() const { return headerRow_; }
    // Row 0 in the header font (the printout's font, bold and underlined).
    void SetHeaderRow(bool header) { headerRow_ = header; }
    const ui::TFont& GetHeaderFont() const { return headerFont_; }
    // percent x the page width / 100, truncated.
    int PercentToWidth(int percent) const;

    void Print() override;

private:
    std::vector<std::vector<std::string>> rows_;
    std::vector<int> widths_;
    bool headerRow_ = false;
    ui::TFont headerFont_;
};

class TCircPrint {
public:
    explicit TCircPrint(std::string title, TPrintDevice& device = PlatformPrinter());
    ~TCircPrint();
    TCircPrint(const TCircPrint&) = delete;
    TCircPrint& operator=(const TCircPrint&) = delete;

    const std::string& GetTitle() const { return title_; }
    TPrintDevice& GetDevice() const { return device_; }
    // The parts' default font: Arial 10 pt.
    const ui::TFont& GetFont() const { return font_; }
    void SetFont(const ui::TFont& font) { font_ = font; }
    // The vertical position on the current page.
    int GetPosition() const { return position_; }
    void SetPosition(int position) { position_ = position; }

    // Appends a part made for this printout; the printout owns it.
    template <class TPart, class... TArgs>
    TPart& Add(TArgs&&... args) {
        auto part = std::make_unique<TPart>(*this, std::forward<TArgs>(args)...);
        TPart& added = *part;
        parts_.push_back(std::move(part));
        return added;
    }
    TPrintLine& AddLine(const std::string& text) { return Add<TPrintLine>(text); }
    // A text line of one blank.
    void AddBlankLine() { AddLine(" "); }
    int GetPartCount() const { return static_cast<int>(parts_.size()); }
    TCircSubPrint& GetPart(int index) const;

    // Prints every part as one job, with the abort dialog when given. False
    // when the operator cancelled. A printer error is raised as it comes,
    // the job aborted and the dialog hidden first.
    bool Print(TPrintAbortDlg* abortDialog = nullptr);

private:
    std::string title_;
    TPrintDevice& device_;
    ui::TFont font_;
    int position_ = 0;
    std::vector<std::unique_ptr<TCircSubPrint>> parts_;
};

}  // namespace halvex::tarvik
