/*
 * Draws a printout as one job: TCircPrint walks its parts in order, and each part draws itself
 * through the owner's TPrintDevice. The vertical position is shared state kept in the owner: a
 * part reads it, may have it set to 0 by FitOnPage when a page starts, and leaves a height that
 * TCircPrint then adds to it. That height therefore has to be measured against the position as it
 * stands after drawing, not before. Cancel and errors while drawing meet in TCircPrint::Print,
 * which ends or aborts the job.
 */
#include "offline/circ_print.h"

#include <algorithm>
#include <exception>

#include "offline/print_abort_dialog.h"
#include "platform/ui/forms.h"
#include "platform/ui/printer.h"
#include "utilities/exceptions.h"

namespace halvex::tarvik {

namespace {

// Holds no state of its own: each call asks ui::Printer() afresh, so one shared instance is
// enough.
class TPlatformPrintDevice : public TPrintDevice {
public:
    std::string GetPrinterName() const override {
        ui::TPrinter& printer = ui::Printer();
        // Printing to a file: the file is where it goes.
        if (!printer.GetOutputFile().empty()) return printer.GetOutputFile();
        return printer.GetPrinterName();
    }
    std::string GetTitle() const override { return ui::Printer().GetTitle(); }
    void SetTitle(const std::string& title) override { ui::Printer().SetTitle(title); }
    void BeginDoc() override { ui::Printer().BeginDoc(); }
    void NewPage() override { ui::Printer().NewPage(); }
    void EndDoc() override { ui::Printer().EndDoc(); }
    void Abort() override { ui::Printer().Abort(); }
    bool IsPrinting() const override { return ui::Printer().IsPrinting(); }
    bool IsAborted() const override { return ui::Printer().IsAborted(); }
    int GetPageWidth() const override { return ui::Printer().GetPageWidth(); }
    int GetPageHeight() const override { return ui::Printer().GetPageHeight(); }
    int LineHeight(const ui::TFont& font) const override { return ui::Printer().TextHeight(font, " "); }
    void DrawText(const ui::TFont& font, const ui::TRect& rect, const std::string& text,
                  ui::TAlignment alignment) override {
        ui::TCanvas& canvas = ui::Printer().GetCanvas();
        // The canvas belongs to the printer and outlives this call, so its font is put back after
        // the text is drawn.
        const ui::TFont before = canvas.GetFont();
        canvas.SetFont(font);
        // NoPrefix prints an "&" as it stands instead of underlining the character after it. Left
        // alignment adds no flag, being the default.
        unsigned flags = ui::dt::SingleLine | ui::dt::NoPrefix;
        if (alignment == ui::TAlignment::taCenter) flags |= ui::dt::Center;
        if (alignment == ui::TAlignment::taRightJustify) flags |= ui::dt::Right;
        ui::TRect box = rect;
        canvas.DrawText(text, box, flags);
        canvas.SetFont(before);
    }
};

ui::TFont DefaultPrintFont() {
    ui::TFont font;
    font.Name = "Arial";
    font.Size = 10;
    font.Color = ui::clBlack;
    return font;
}

}  // namespace

// The device is built on the first call and lives until the program ends, so a printout can keep a
// reference to it.
TPrintDevice& PlatformPrinter() {
    static TPlatformPrintDevice device;
    return device;
}

// --- TCircSubPrint --------------------------------------------------------------

TCircSubPrint::TCircSubPrint(TCircPrint& owner) : owner_(owner), font_(owner.GetFont()) {}

int TCircSubPrint::FitOnPage(int top, int height) {
    TPrintDevice& device = owner_.GetDevice();
    // Ending exactly on the page's edge still fits: with a page of 500 and a height of 20, a top
    // of 480 stays and 481 moves on. At the top of a page even a part taller than the page stays,
    // since a new page would give it no more room.
    if (top <= 0 || top + height <= device.GetPageHeight()) return top;
    device.NewPage();
    // The owner's position must follow the page change, because the part's height is added to it
    // afterwards.
    owner_.SetPosition(0);
    return 0;
}

// --- TPrintLine -----------------------------------------------------------------

TPrintLine::TPrintLine(TCircPrint& owner, std::string text) : TCircSubPrint(owner), text_(std::move(text)) {}

void TPrintLine::Print() {
    TPrintDevice& device = GetOwner().GetDevice();
    const int height = device.LineHeight(GetFont());
    const int top = FitOnPage(GetOwner().GetPosition(), height);
    device.DrawText(GetFont(), ui::Rect(0, top, device.GetPageWidth(), top + height), text_, GetAlignment());
    height_ = height;
}

// --- TPrintTable ----------------------------------------------------------------

TPrintTable::TPrintTable(TCircPrint& owner) : TCircSubPrint(owner), headerFont_(owner.GetFont()) {
    // The header font is the table's own copy, taken at construction: a later SetFont on the table
    // or the printout does not change it.
    headerFont_.Style.Bold = true;
    headerFont_.Style.Underline = true;
}

std::string TPrintTable::GetCell(int column, int row) const {
    if (row < 0 || row >= RowCount() || column < 0) return {};
    const auto& cells = rows_[size_t(row)];
    return column < static_cast<int>(cells.size()) ? cells[size_t(column)] : std::string();
}

void TPrintTable::SetCell(int column, int row, const std::string& text) {
    if (row < 0 || column < 0) return;
    if (row >= RowCount()) rows_.resize(size_t(row) + 1);
    auto& cells = rows_[size_t(row)];
    if (column >= static_cast<int>(cells.size())) cells.resize(size_t(column) + 1);
    cells[size_t(column)] = text;
}

void TPrintTable::AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

int TPrintTable::GetColumnWidth(int column) const {
    return column >= 0 && column < ColumnCount() ? widths_[size_t(column)] : 0;
}

void TPrintTable::SetColumnWidth(int column, int percent) {
    if (column < 0) return;
    if (column >= ColumnCount()) widths_.resize(size_t(column) + 1, 10);
    widths_[size_t(column)] = percent;
}

int TPrintTable::PercentToWidth(int percent) const {
    // Multiplied as long long, so a large page width does not overflow int before the division.
    return static_cast<int>(static_cast<long long>(percent) * GetOwner().GetDevice().GetPageWidth() / 100);
}

void TPrintTable::Print() {
    TPrintDevice& device = GetOwner().GetDevice();
    const int bodyHeight = device.LineHeight(GetFont());
    const int headerHeight = headerRow_ ? device.LineHeight(headerFont_) : bodyHeight;
    int y = GetOwner().GetPosition();
    for (size_t row = 0; row < rows_.size(); ++row) {
        const bool header = headerRow_ && row == 0;
        const int height = header ? std::max(bodyHeight, headerHeight) : bodyHeight;
        // A row that does not fit goes on at the top of a new page.
        y = FitOnPage(y, height);
        const auto& cells = rows_[row];
        int left = 0, tallest = 0;
        // Stops at the shorter of the two lists: with two widths, a row of one cell draws one and
        // a row of three draws two.
        for (size_t column = 0; column < widths_.size() && column < cells.size(); ++column) {
            const int width = PercentToWidth(widths_[column]);
            const int cellHeight = header ? headerHeight : bodyHeight;
            device.DrawText(header ? headerFont_ : GetFont(), ui::Rect(left, y, left + width, y + cellHeight),
                            cells[column], ui::TAlignment::taLeftJustify);
            tallest = std::max(tallest, cellHeight);
            left += width;
        }
        // A row without a drawn cell leaves tallest at 0 and takes no room.
        y += tallest;
    }
    // The position is read again because a page break has set it to 0. A table that starts at 60
    // and ends at 160 on the next page reports 160 - 0 = 160; one that runs from 20 to 80 on one
    // page reports 60.
    height_ = y - GetOwner().GetPosition();
}

// --- TCircPrint -----------------------------------------------------------------

TCircPrint::TCircPrint(std::string title, TPrintDevice& device)
    : title_(std::move(title)), device_(device), font_(DefaultPrintFont()) {}

TCircPrint::~TCircPrint() = default;

TCircSubPrint& TCircPrint::GetPart(int index) const {
    if (index < 0 || index >= GetPartCount()) throw ERangeError("TCircPrint: Data out of range");
    return *parts_[size_t(index)];
}

bool TCircPrint::Print(TPrintAbortDlg* abortDialog) {
    device_.SetTitle(title_);
    // Outside the try: if the job cannot begin, the dialog is not up yet and there is nothing to
    // hide.
    device_.BeginDoc();
    position_ = 0;
    try {
        if (abortDialog) abortDialog->ShowFor(device_);
        // Lets the dialog paint and takes a Cancel pressed before the first part.
        ui::Application().ProcessMessages();
        for (const auto& part : parts_) {
            if (device_.IsAborted()) break;
            part->Print();
            position_ += part->GetHeight();
            // Runs after the last part too, so a Cancel pressed while that one draws still makes
            // the result false.
            ui::Application().ProcessMessages();
        }
    } catch (...) {
        if (abortDialog) abortDialog->Hide();
        // An error can also come out of ProcessMessages after a Cancel has already stopped the
        // job, hence the check.
        if (device_.IsPrinting()) device_.Abort();
        throw;
    }
    if (abortDialog) abortDialog->Hide();
    const bool cancelled = device_.IsAborted();
    if (!cancelled) device_.EndDoc();
    return !cancelled;
}

}  // namespace halvex::tarvik
