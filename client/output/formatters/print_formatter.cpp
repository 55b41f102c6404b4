/*
 * Turns lines and columns of text into rectangles on a print device, keeping the current height on
 * the page in currentY_. BeginDoc picks the printer, starts the job, computes the margins and
 * prints the headers; margin settings changed later count from the next BeginDoc or BeginSection.
 * OutputLine draws without moving on, and NewLine advances and turns the page when needed, which
 * repeats the headers. For wrapping, MaxWordExtent says how many bytes go on a line and
 * DrawFirstLine draws and removes them; the plain formatter loops over the rest at once, the
 * column formatter stores it for FlushColumns.
 */
#include "client/output/formatters/print_formatter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "utilities/settings/font_manager.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Inches, used when a setting is negative, as each is until set; 0 is a real margin of nothing.
constexpr float kDefaultMargin = 0.5f;
constexpr float kDefaultHeaderGap = 0.25f;

int ToInt(long long value)
{
    if (value > INT_MAX || value < INT_MIN) throw EIntOverflow("Arithmetic overflow");
    return static_cast<int>(value);
}

// A distance in inches in device units, rounded to the nearest.
int DeviceUnits(float setting, float fallback, int pixelsPerInch)
{
    const double units = std::round(static_cast<double>(setting < 0 ? fallback : setting) * pixelsPerInch);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(units >= INT_MIN && units <= INT_MAX)) throw EIntOverflow("Arithmetic overflow");
    return static_cast<int>(units);
}

// Capped at the text's size, for a sequence cut off at the end; an empty text gives 0.
size_t FirstCharacter(const std::string& text)
{
    return std::min(text.size(),
                    static_cast<size_t>(TStringWizard::UTF8SequenceLength(static_cast<unsigned char>(text[0]))));
}

// The text without its last character.
void DropLastCharacter(std::string& text)
{
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

TPrintFormatter::TPrintFormatter(int copies, std::shared_ptr<IFontManager> fontManager,
                                 std::shared_ptr<IPrinterConfiguration> printerConfiguration, IPrintDevicePtr device)
    : TFormatter(true), copies_(copies), fontManager_(std::move(fontManager)),
      printerConfiguration_(std::move(printerConfiguration)), device_(std::move(device))
{
}

void TPrintFormatter::SetPrinterName(const std::string& name)
{
    const std::vector<std::string> printers = device_->GetPrinters();
    const auto found = std::find(printers.begin(), printers.end(), name);
    // -1 for a name not in the list sends BeginDoc to the printer configuration.
    printerIndex_ = found == printers.end() ? -1 : static_cast<int>(found - printers.begin());
}

void TPrintFormatter::ApplyFont(bool tenPoints)
{
    ui::TFont font = device_->GetFont();
    // A font from SetFont replaces the whole font; the font manager supplies only the name,
    // leaving the device font's size and style.
    if (font_) font = *font_;
    else if (fontManager_) font.Name = fontManager_->GetFontName();
    if (tenPoints) font.Size = 10;
    device_->SetFont(font);
}

void TPrintFormatter::ComputeMargins()
{
    const int across = device_->GetPixelsPerInchX();
    const int down = device_->GetPixelsPerInchY();
    leftMargin_ = DeviceUnits(leftSetting_, kDefaultMargin, across);
    rightEdge_ = ToInt(static_cast<long long>(device_->GetPageWidth()) - DeviceUnits(rightSetting_, kDefaultMargin, across));
    topMargin_ = DeviceUnits(topSetting_, kDefaultMargin, down);
    bottomEdge_ = ToInt(static_cast<long long>(device_->GetPageHeight()) - DeviceUnits(bottomSetting_, kDefaultMargin, down));
    headerGap_ = DeviceUnits(headerGapSetting_, kDefaultHeaderGap, down);
}

void TPrintFormatter::CheckMargins()
{
    if (leftMargin_ < rightEdge_ && topMargin_ < bottomEdge_) return;
    // The job has already begun, so it is ended before the throw; otherwise the next BeginDoc
    // would find the device still printing.
    device_->Abort();
    throw Exception("TPrintFormatter: The current margins make printing impossible on this printer.");
}

void TPrintFormatter::BeginDoc()
{
    if (device_->IsPrinting())
        throw Exception("TPrintFormatter: Attempt to print while printer is already printing.  Please report this error.");
    if (printerIndex_ < 0) {
        device_->GetPrinters();
        if (printerConfiguration_) ApplyPrinterConfiguration(device_, *printerConfiguration_, TPrinterRole::prMain);
    } else {
        device_->SelectPrinterIndex(printerIndex_);
    }
    device_->SetCopies(std::max(1, copies_));
    ApplyFont(true);
    device_->SetTitle(JobTitle);
    device_->BeginDoc();
    // Page size and resolution are read from the chosen printer, so this follows the selection;
    // currentY_ and the headers need its results.
    ComputeMargins();
    currentY_ = topMargin_;
    CheckMargins();
    PrintHeaders();
}

// currentY_ is left alone: a section's headers go on from where the last one stopped, without a
// new page.
void TPrintFormatter::BeginSection()
{
    ApplyFont(false);
    ComputeMargins();
    CheckMargins();
    PrintHeaders();
}

// Only the size lasts: OutputLine replaces the bold given here with bold_.
void TPrintFormatter::HeaderFont(int size, bool bold)
{
    ui::TFont font = device_->GetFont();
    font.Size = size;
    font.Style.Bold = bold;
    device_->SetFont(font);
}

void TPrintFormatter::PrintHeaders()
{
    if (!device_->IsPrinting())
        throw Exception("TPrntFormatter: Attempt to print headers while printer is inactive.  Please report this error.");
    if (!printHeaders_) return;
    const ui::TFont kept = device_->GetFont();
    headerMode_ = true;
    try {
        if (!omitPageLine_) {
            HeaderFont(14, true);
            OutputLine(serverName_, oaLeft, 0, 100);
            HeaderFont(7, false);
            OutputLine("Page " + std::to_string(device_->GetPageNumber()), oaRight, 0, 100);
            NewLine();
            OutputLine(NowText(), oaRight, 0, 100);
        }
        // NewLine takes its height from the current font, so this blank line is 14 points high
        // only because the font is set first.
        HeaderFont(14, true);
        NewLine();
        HeaderFont(10, false);
        if (!heading_.empty()) {
            OutputLine(heading_, oaLeft, 0, 100);
            NewLine();
        }
        if (!title_.empty()) {
            OutputLine(title_, oaLeft, 0, 100);
            NewLine();
        }
    } catch (...) {
        headerMode_ = false;
        device_->SetFont(kept);
        throw;
    }
    headerMode_ = false;
    device_->SetFont(kept);
    currentY_ += headerGap_;
}

void TPrintFormatter::NewLine()
{
    // With a bottom edge of 1050 and a height of 20, a currentY_ of 1030 moves to 1050 on the same
    // page; from 1050 the page breaks, and the height is then added below the new page's headers.
    const int height = device_->GetLineSpacing();
    // The headers of a page too small for them run on below its edge: a page
    // break there would start the headers again without end.
    if (!headerMode_ && device_->IsPrinting() && static_cast<long long>(currentY_) + height > bottomEdge_) NewPage();
    currentY_ = ToInt(static_cast<long long>(currentY_) + height);
}

void TPrintFormatter::NewPage()
{
    device_->NewPage();
    currentY_ = topMargin_;
    PrintHeaders();
}

void TPrintFormatter::EndDoc()
{
    if (device_->IsPrinting()) device_->EndDoc();
}

void TPrintFormatter::Abort() { device_->Abort(); }

std::string TPrintFormatter::GetProgressText()
{
    if (!device_->IsPrinting()) return "Not printing.";
    return "Printing page \n" + std::to_string(device_->GetPageNumber());
}

void TPrintFormatter::CheckDrawingPercents(int left, int right)
{
    // One text for both drawing operations.
    if (!ValidPercents(left, right))
        throw Exception(
            "TFormatGenerator: Invalid boundary percent for OutputStringWithWrap.  Please report this error.");
}

void TPrintFormatter::OutputLine(const std::string& text, int alignment, int left, int right)
{
    CheckDrawingPercents(left, right);
    ui::TFont font = device_->GetFont();
    font.Style.Bold = bold_;
    font.Style.Italic = italic_;
    device_->SetFont(font);
    const long long usable = static_cast<long long>(rightEdge_) - leftMargin_;
    // From 20 to 120 percent with a left margin of 50 and 1000 usable units gives 250 and 1250, so
    // a column may run past the right edge.
    const int columnLeft = ToInt(leftMargin_ + left * usable / 100);
    const int columnRight = ToInt(leftMargin_ + right * usable / 100);
    // The percentages are checked and the style set even for an empty text; only the drawing is
    // left out.
    if (text.empty()) return;
    ui::TRect rect{columnLeft, currentY_, columnRight, ToInt(static_cast<long long>(currentY_) + device_->GetLineSpacing())};
    unsigned flags = ui::dt::WordBreak | ui::dt::NoPrefix;
    if (alignment == oaRight) {
        flags |= ui::dt::Right;
        if (headerMode_) {
            rect.Left = std::max(columnLeft, columnRight - device_->TextWidth(text));
            // The page number and the date are one line each: the width is
            // measured to a whole unit and the font's own can be a fraction
            // more, which would wrap the last word and clip the first glyph.
            flags = (flags & ~ui::dt::WordBreak) | ui::dt::SingleLine | ui::dt::NoClip;
        }
    } else if (alignment == oaCentre) {
        rect.Left = ToInt((static_cast<long long>(columnLeft) + columnRight - device_->TextWidth(text)) / 2);
    }
    device_->DrawText(text, rect, flags);
}

// Needs the margins of BeginDoc, since the column width comes from them; the result is a count of
// bytes to cut from the text's front.
int TPrintFormatter::MaxWordExtent(const std::string& text, int left, int right)
{
    if (!ValidPercents(left, right))
        throw Exception("TFormatGenerator: Invalid boundary percent for MaxWordExtent.  Please report this error.");
    const long long available = static_cast<long long>(right - left) * (static_cast<long long>(rightEdge_) - leftMargin_) / 100;
    const size_t length = text.size();
    if (length == 0 || device_->TextWidth(text) < available) return static_cast<int>(length);
    auto fits = [&](size_t bytes) { return device_->TextWidth(text.substr(0, bytes)) < available; };

    // One long word: no blank in the 80 bytes after the first three.
    if (length <= 3 || text.find(' ', 3) == std::string::npos || text.find(' ', 3) >= 83) {
        // "ab cdefghijklmnopqrstu" returns 3: the short word goes on a line of its own with its
        // blank, without being measured.
        const size_t blank = text.find(' ');
        if (blank != std::string::npos && blank < 4) return static_cast<int>(blank + 1);
        // Exact fits count here, unlike above: sixteen letters of 10 units in a column of 100 are
        // cut to ten.
        std::string word = text.substr(0, std::min(length, text.find(' ')));
        DropLastCharacter(word);
        // Whole characters, and at least one: the wrapping must go on.
        while (word.size() > FirstCharacter(word) && device_->TextWidth(word) > available) DropLastCharacter(word);
        return static_cast<int>(std::max(word.size(), FirstCharacter(text)));
    }

    // Whole words, each with the blanks after it, while they fit.
    size_t accepted = 0;
    size_t measured = 0;
    while (accepted < length) {
        size_t wordEnd = text.find(' ', accepted);
        if (wordEnd == std::string::npos) wordEnd = length;
        size_t runEnd = text.find_first_not_of(' ', wordEnd);
        if (runEnd == std::string::npos) runEnd = length;
        measured = runEnd;
        // In a column of 100, "aaaaaa bbbbbb cccccc" accepts 7 bytes at 70 units and stops at 14,
        // which measure 140; the result is 6, and the blank starts the next line.
        if (!fits(runEnd)) break;
        accepted = runEnd;
    }
    if (accepted == length) return static_cast<int>(length);
    // Up to the last blank after the last word that fits: the next line
    // begins with that blank (a lone leading blank goes on its own).
    if (accepted > 0) return static_cast<int>(std::max<size_t>(accepted - 1, 1));
    // Not even the first word fits: all of it but its last character.
    std::string prefix = text.substr(0, measured);
    DropLastCharacter(prefix);
    return static_cast<int>(std::max(prefix.size(), FirstCharacter(text)));
}

void TPrintFormatter::DrawFirstLine(std::string& text, int alignment, int left, int right)
{
    const size_t extent = static_cast<size_t>(MaxWordExtent(text, left, right));
    // Blanks are trimmed only from what is drawn; the erase below takes the full extent, so they
    // do not come back on the next line.
    OutputLine(TFormatter::WithoutTrailingBlanks(text.substr(0, extent)), alignment, left, right);
    text.erase(0, extent);
}

void TPrintFormatter::OutputStringWithWrap(const std::string& text, int alignment, int left, int right)
{
    if (text.empty()) return OutputLine(text, alignment, left, right);
    CheckDrawingPercents(left, right);
    std::string rest = TStringWizard::LineBreaksToSpaces(text);
    while (!rest.empty()) {
        DrawFirstLine(rest, alignment, left, right);
        // Between lines only: after the last one currentY_ still names that line, and the caller
        // moves on. A page break may fall here, headers included.
        if (!rest.empty()) NewLine();
    }
}

// Does not call NewLine, so the next column starts on the same row; the remainder keeps its own
// alignment and percentages for the later lines.
void TColumnPrintFormatter::OutputStringWithWrap(const std::string& text, int alignment, int left, int right)
{
    if (text.empty()) return OutputLine(text, alignment, left, right);
    CheckDrawingPercents(left, right);
    std::string rest = TStringWizard::LineBreaksToSpaces(text);
    DrawFirstLine(rest, alignment, left, right);
    if (!rest.empty()) pieces_.Store(rest, alignment, left, right);
}

}  // namespace halvex
