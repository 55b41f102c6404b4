// The printer formatters on the recording printer (1100 x 1100 units at 100
// dpi: margins 50, usable width 1000, bottom edge 1050, a 10-point line 20
// high), and one page printed to a PDF file in each font of the office
// suite and read back.

#include "client/output/formatters/print_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "client/output/formatters/formatter_factory.h"
#include "client/output/formatters/print_device_test_support.h"
#include "platform/ui/printer.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_formatter.h"
#include "utilities/date_time.h"
#include "utilities/settings/font_manager.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using testing_support::TRecordingPrintDevice;
using TTexts = std::vector<std::string>;

// ApplyFont asks only for the name, so the 24 points and the bold answered here must not show up
// in any job.
class TFixedFontManager : public IFontManager {
public:
    explicit TFixedFontManager(std::string name = "Liberation Serif") : name_(std::move(name)) {}
    std::string GetFontName() const override { return name_; }
    std::int32_t GetFontSize() const override { return 24; }
    bool GetFontBold() const override { return true; }
    void SetFontName(const std::string&) override {}
    void SetFontSize(std::int32_t) override {}
    void SetFontBold(bool) override {}

private:
    std::string name_;
};

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// Every formatter of a test draws on the one device below, so draws and counters add up over them,
// and a job must end before the next formatter's BeginDoc.
class PrintFormatterTest : public ::testing::Test {
protected:
    template <class Formatter = TPrintFormatter>
    std::shared_ptr<Formatter> Make(int copies = 1, bool headers = false)
    {
        // Without a printer configuration, BeginDoc leaves the device's selection alone unless
        // SetPrinterName found a printer.
        auto formatter = std::make_shared<Formatter>(copies, std::make_shared<TFixedFontManager>(), nullptr, device);
        formatter->SetPrintHeaders(headers);
        return formatter;
    }
    // "page y text" of every draw from the first on.
    TTexts Placed(size_t first = 0) const
    {
        TTexts placed;
        for (size_t i = first; i < device->Draws.size(); ++i) {
            const auto& d = device->Draws[i];
            placed.push_back(std::to_string(d.Page) + " " + std::to_string(d.Rect.Top) + " " + d.Text);
        }
        return placed;
    }

    std::shared_ptr<TRecordingPrintDevice> device = std::make_shared<TRecordingPrintDevice>();
};

// Both drawing operations give the same message, although it names only one of them; measuring has
// its own.
TEST_F(PrintFormatterTest, PercentagesOutsideZeroToOneHundredTwentyAreRefusedByEachOperation)
{
    auto formatter = Make();
    formatter->BeginDoc();
    const std::string drawing = "TFormatGenerator: Invalid boundary percent for OutputStringWithWrap.  Please report this error.";
    const std::string measuring = "TFormatGenerator: Invalid boundary percent for MaxWordExtent.  Please report this error.";
    // Valid means left at least 0, right at most 120 and left below right: 119 to 120 passes at
    // one percent wide, and 50 to 50 is refused as empty.
    struct TCase {
        int Left, Right;
        bool Valid;
    } cases[] = {{0, 120, true}, {119, 120, true}, {0, 121, false}, {50, 50, false}, {60, 50, false}, {-1, 10, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Left) + "-" + std::to_string(c.Right));
        const std::pair<std::string, std::function<void()>> operations[] = {
            {drawing, [&] { formatter->OutputLine("x", oaLeft, c.Left, c.Right); }},
            {drawing, [&] { formatter->OutputStringWithWrap("x", oaLeft, c.Left, c.Right); }},
            {measuring, [&] { formatter->MaxWordExtent("x", c.Left, c.Right); }}};
        for (const auto& [message, operation] : operations) {
            if (c.Valid) {
                EXPECT_NO_THROW(operation());
                continue;
            }
            try {
                operation();
                ADD_FAILURE() << "accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.what(), message);
            }
        }
    }
}

TEST_F(PrintFormatterTest, ColumnRectanglesAndAlignment)
{
    auto formatter = Make();
    formatter->BeginDoc();
    formatter->OutputLine("abcd", oaLeft, 20, 120);
    formatter->OutputLine("abcd", oaRight, 0, 100);
    formatter->OutputLine("abcd", oaCentre, 0, 100);
    formatter->OutputLine("", oaLeft, 0, 100);
    ASSERT_EQ(device->Draws.size(), 3u);
    const auto& left = device->Draws[0];
    // 50 + 20 * 1000 / 100, and for the right side 50 + 120 * 1000 / 100: the column goes past the
    // right edge at 1050.
    EXPECT_EQ(left.Rect.Left, 250);
    EXPECT_EQ(left.Rect.Right, 1250);
    EXPECT_EQ(left.Rect.Top, 50);
    EXPECT_EQ(left.Rect.Bottom, 70);
    EXPECT_EQ(left.Flags, ui::dt::WordBreak | ui::dt::NoPrefix);
    EXPECT_EQ(device->Draws[1].Flags, ui::dt::WordBreak | ui::dt::NoPrefix | ui::dt::Right);
    // Outside the headers a right-aligned text keeps the full column and leaves the placing to the
    // Right flag; only in header mode is the left side moved in to the text.
    EXPECT_EQ(device->Draws[1].Rect.Left, 50);
    // Centring moves the left side itself, to 530 for four characters of 10 units; no centring
    // flag is passed.
    EXPECT_EQ(device->Draws[2].Rect.Left, (50 + 1050 - 40) / 2);
    EXPECT_EQ(formatter->GetCurrentY(), 50);
}

// A Right of 10 gives a column of 100 units, ten ordinary characters; extents are in bytes, so ten
// two-byte letters make 20.
TEST_F(PrintFormatterTest, MaxWordExtentAndWrappedLines)
{
    struct TCase {
        const char* Name;
        std::string Text;
        int Right;
        int Extent;
        TTexts Lines;
    } cases[] = {
        {"narrower than the column", "short", 10, 5, {"short"}},
        {"one long word is cut to what fits", "abcdefghijklmnop", 10, 10, {"abcdefghij", "klmnop"}},
        {"the second word's line begins with a blank", "aaaaaa bbbbbb", 10, 6, {"aaaaaa", " bbbbbb"}},
        {"three lines", "aaaaaa bbbbbb cccccc", 10, 6, {"aaaaaa", " bbbbbb", " cccccc"}},
        {"a blank among the first four bytes", "ab cdefghijklmnopqrstu", 10, 3, {"ab", "cdefghijkl", "mnopqrstu"}},
        {"line breaks print as blanks", "ab\r\ncd", 10, 6, {"ab  cd"}},
        {"whole characters", Repeat("\xC3\xA9", 12), 10, 20, {Repeat("\xC3\xA9", 10), Repeat("\xC3\xA9", 2)}},
        // Nothing fits: one character a line instead of a line without end.
        {"no character fits", "WWWW", 1, 1, {"W", "W", "W", "W"}},
        {"no multi-byte character fits", "\xE2\x80\x94W", 1, 3, {"\xE2\x80\x94", "W"}},
    };
    // With Right 1 the column is 10 units and a "W" takes 30, yet each line still takes one
    // character, so the wrapping ends. A carriage return and a line feed become a blank each,
    // which is why that case prints two.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        device->Draws.clear();
        auto formatter = Make();
        // Must come before MaxWordExtent: the margins it computes give the column its width.
        formatter->BeginDoc();
        EXPECT_EQ(formatter->MaxWordExtent(c.Text, 0, c.Right), c.Extent);
        formatter->OutputStringWithWrap(c.Text, oaLeft, 0, c.Right);
        EXPECT_EQ(device->Texts(), c.Lines);
        for (size_t i = 0; i < device->Draws.size(); ++i) EXPECT_EQ(device->Draws[i].Rect.Top, 50 + 20 * static_cast<int>(i));
        // The device is shared by the cases; still printing, it would make the next BeginDoc
        // throw.
        formatter->EndDoc();
    }
}

TEST_F(PrintFormatterTest, HeadersOffOnAndWithoutThePageLine)
{
    struct TCase {
        const char* Name;
        bool Headers, OmitPageLine, Bold;
        TTexts Expected;  // "*" stands for the date and time
        // All headers: margin 50, 14 under the page number, 28 for the blank line in 14 points, 20
        // each for heading and title, then the gap of 25, which is 157. Without the page line the
        // 14 drops out, leaving 143.
        int BodyTop;
    } cases[] = {
        {"off: the first line at the top margin", false, false, false, {"body"}, 50},
        {"without the page line", true, true, false, {"Report from Catalogue", "Titles A-C", "body"}, 50 + 28 + 20 + 20 + 25},
        {"all of them", true, false, false, {"Main Library", "Page 1", "*", "Report from Catalogue", "Titles A-C", "body"},
         50 + 14 + 28 + 20 + 20 + 25},
        {"bold for everything", true, false, true,
         {"Main Library", "Page 1", "*", "Report from Catalogue", "Titles A-C", "body"}, 50 + 14 + 28 + 20 + 20 + 25},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        device->Draws.clear();
        auto formatter = Make(1, c.Headers);
        formatter->SetOmitPageLine(c.OmitPageLine);
        formatter->SetBold(c.Bold);
        formatter->SetServerName("Main Library");
        formatter->SetHeading("Report from Catalogue");
        formatter->SetTitle("Titles A-C");
        formatter->BeginDoc();
        formatter->OutputLine("body", oaLeft, 0, 100);
        TTexts texts = device->Texts();
        // Fatal, because the loop below uses the same index for both lists.
        ASSERT_EQ(texts.size(), c.Expected.size());
        // The date and time come from the clock, so that text is only checked for being there.
        for (size_t i = 0; i < texts.size(); ++i)
            if (c.Expected[i] == "*") EXPECT_FALSE(texts[i].empty());
            else
                EXPECT_EQ(texts[i], c.Expected[i]);
        EXPECT_EQ(device->Draws.back().Rect.Top, c.BodyTop);
        // The header code asks for bold at 14 points, but OutputLine puts the formatter's option
        // over it; without the option the server name is not bold either.
        for (const auto& draw : device->Draws) EXPECT_EQ(draw.Font.Style.Bold, c.Bold) << draw.Text;
        // Records 0 to 2 are server name, page number and date only when the page line is printed.
        if (c.Headers && !c.OmitPageLine) {
            EXPECT_EQ(device->Draws[0].Font.Size, 14);
            EXPECT_EQ(device->Draws[1].Font.Size, 7);
            // "Page 1" at the right edge, the date under it.
            EXPECT_EQ(device->Draws[1].Rect.Left, 1050 - 60);
            EXPECT_EQ(device->Draws[2].Rect.Top, 50 + 14);
            // Neither the page number nor the date may wrap in a font a
            // fraction wider than its measure.
            for (const size_t field : {1u, 2u})
                EXPECT_EQ(device->Draws[field].Flags & (ui::dt::WordBreak | ui::dt::SingleLine), ui::dt::SingleLine);
        }
        // The body in the job's font again.
        EXPECT_EQ(device->Draws.back().Font.Size, 10);
        formatter->EndDoc();
    }
}

TEST_F(PrintFormatterTest, ThePageBreaksBeforeALineWouldStartBelowTheBottomEdge)
{
    for (const bool headers : {false, true}) {
        SCOPED_TRACE(headers ? "headers" : "no headers");
        device->Draws.clear();
        auto formatter = Make(1, headers);
        formatter->SetOmitPageLine(false);
        formatter->SetServerName("Main Library");
        formatter->BeginDoc();
        const size_t first = device->Draws.size();
        const int top = formatter->GetCurrentY();
        // Without headers 51 lines go on the first page, so 60 reach the second.
        for (int i = 0; i < 60; ++i) {
            formatter->OutputLine("line " + std::to_string(i), oaLeft, 0, 100);
            formatter->NewLine();
        }
        // The extra one is the line that starts exactly at the bottom edge: without headers the
        // tops run 50, 70 and so on to 1050, 51 lines.
        const int perPage = (1050 - top) / 20 + 1;
        TTexts placed = Placed(first);
        // The last line of page one; it comes before any header of page two, so the index counts
        // body lines only.
        EXPECT_EQ(placed[static_cast<size_t>(perPage - 1)],
                  "1 " + std::to_string(top + 20 * (perPage - 1)) + " line " + std::to_string(perPage - 1));
        // The page's headers, then the first line one line below them.
        const auto next = std::find_if(device->Draws.begin(), device->Draws.end(),
                                       [&](const auto& d) { return d.Text == "line " + std::to_string(perPage); });
        ASSERT_NE(next, device->Draws.end());
        EXPECT_EQ(next->Page, 2);
        // NewPage puts currentY_ below the headers and NewLine then adds its own height, so page
        // two starts one line lower than page one.
        EXPECT_EQ(next->Rect.Top, top + 20);
        // The headers are repeated after the device has turned the page, so they carry the new
        // number.
        const bool pageTwo = std::any_of(device->Draws.begin(), device->Draws.end(),
                                         [](const auto& d) { return d.Page == 2 && d.Text == "Page 2"; });
        EXPECT_EQ(pageTwo, headers);
        formatter->EndDoc();
    }
}

TEST_F(PrintFormatterTest, AColumnOfThreeLinesGoesOnUnderItselfAfterTheRow)
{
    auto formatter = Make<TColumnPrintFormatter>();
    formatter->BeginDoc();
    // Columns of 100 units take ten characters: this text needs three lines, the next one, the
    // last two.
    formatter->OutputStringWithWrap("aaaaaa bbbbbb cccccc", oaLeft, 0, 10);
    formatter->OutputStringWithWrap("XYZ", oaLeft, 50, 60);
    formatter->OutputStringWithWrap("dddddd eeeeee", oaRight, 70, 80);
    EXPECT_EQ(Placed(), (TTexts{"1 50 aaaaaa", "1 50 XYZ", "1 50 dddddd"}));
    EXPECT_TRUE(formatter->FlushColumns());
    // The waiting lines come row by row, not column by column: both second lines at 70, then the
    // third at 90.
    EXPECT_EQ(Placed(3), (TTexts{"1 70  bbbbbb", "1 70  eeeeee", "1 90  cccccc"}));
    // Record 4 is the second line of the right-aligned column, so the stored piece kept its
    // alignment.
    EXPECT_EQ(device->Draws[4].Flags & ui::dt::Right, ui::dt::Right);
    // The flush leaves currentY_ a line below its last text, at 90 + 20.
    EXPECT_EQ(formatter->GetCurrentY(), 110);
    EXPECT_FALSE(formatter->FlushColumns());
    EXPECT_EQ(formatter->GetCurrentY(), 110);
}

TEST_F(PrintFormatterTest, ImpossibleMarginsAbortTheJob)
{
    auto formatter = Make();
    // 600 units from the left, and the right edge at 1100 - 500 = 600: a width of 0 is refused,
    // not only a negative one.
    formatter->SetLeftMargin(6);
    formatter->SetRightMargin(5);
    try {
        formatter->BeginDoc();
        ADD_FAILURE() << "printed";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TPrintFormatter: The current margins make printing impossible on this printer.");
    }
    // CheckMargins ends the job before it throws, which lets the next formatter begin on this
    // device.
    EXPECT_EQ(device->Aborted, 1);
    EXPECT_FALSE(formatter->IsActive());
    EXPECT_TRUE(device->Draws.empty());

    auto tall = Make();
    tall->SetTopMargin(5.5f);
    tall->SetBottomMargin(5.5f);
    EXPECT_THROW(tall->BeginDoc(), Exception);
    EXPECT_EQ(device->Aborted, 2);
}

TEST_F(PrintFormatterTest, MarginsAreRoundedWithEachAxissResolution)
{
    device->DpiX = 600;
    device->DpiY = 300;
    device->PageWidth = 5100;
    device->PageHeight = 3300;
    auto formatter = Make();
    formatter->SetLeftMargin(0.3333f);
    formatter->SetTopMargin(0.101f);
    formatter->BeginDoc();
    // 0.3333 * 600 = 199.98 rounds up to 200; 0.101 * 300 = 30.3 rounds down to 30. The sides not
    // set use half an inch, 300 across and 150 down.
    EXPECT_EQ(formatter->GetLeftMargin(), 200);
    EXPECT_EQ(formatter->GetRightEdge(), 5100 - 300);
    EXPECT_EQ(formatter->GetTopMargin(), 30);
    EXPECT_EQ(formatter->GetBottomEdge(), 3300 - 150);
    EXPECT_EQ(formatter->GetHeaderGap(), 75);
}

TEST_F(PrintFormatterTest, TheJobItsCopiesFontAndPrinter)
{
    const std::pair<int, int> copies[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}};
    for (const auto& [asked, printed] : copies) {
        auto formatter = Make(asked);
        formatter->BeginDoc();
        EXPECT_EQ(device->Copies, printed) << asked;
        formatter->EndDoc();
    }
    EXPECT_EQ(device->Title, "Halvex Client Print Job");
    // The font manager's name, always at 10 points.
    EXPECT_EQ(device->GetFont().Name, "Liberation Serif");
    EXPECT_EQ(device->GetFont().Size, 10);

    auto formatter = Make();
    ui::TFont given;
    given.Name = "DejaVu Sans Mono";
    given.Size = 24;
    formatter->SetFont(given);
    formatter->SetPrinterName("Desk Inkjet");
    EXPECT_EQ(formatter->GetPrinterIndex(), 1);
    EXPECT_EQ(formatter->GetProgressText(), "Not printing.");
    formatter->BeginDoc();
    EXPECT_EQ(device->Selected, "Desk Inkjet");
    EXPECT_EQ(device->GetFont().Name, "DejaVu Sans Mono");
    EXPECT_EQ(device->GetFont().Size, 10);
    EXPECT_EQ(formatter->GetProgressText(), "Printing page \n1");
    // Refused before anything is changed, so the first job is still running and Abort below has
    // one to end.
    try {
        formatter->BeginDoc();
        ADD_FAILURE() << "a second job";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TPrintFormatter: Attempt to print while printer is already printing.  Please report this error.");
    }
    formatter->Abort();
    EXPECT_FALSE(formatter->IsActive());
    try {
        // Headers are off here, and it still throws: PrintHeaders checks for a running job before
        // it looks at that option.
        formatter->NewPage();
        ADD_FAILURE() << "headers without a job";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TPrntFormatter: Attempt to print headers while printer is inactive.  Please report this error.");
    }
    // A name not found clears the earlier index, so the choice goes back to the configuration.
    formatter->SetPrinterName("Nowhere");
    EXPECT_EQ(formatter->GetPrinterIndex(), -1);
}

class PrintToPdfTest : public ui::testing::TUiTest {};

// The first line from `from` on holding one of the texts; lines.size()
// when none does.
size_t LineOf(const std::vector<std::string>& lines, const std::vector<std::string>& texts, size_t from = 0)
{
    for (size_t line = from; line < lines.size(); ++line)
        for (const std::string& text : texts)
            if (lines[line].find(text) != std::string::npos) return line;
    // Being the count of lines, this is above any found line, so a "less than" check also fails
    // for a missing text.
    return lines.size();
}

// In each font of the office suite (or what the machine puts in its
// place): the page line's fields whole above the heading, two columns on
// one line, then the wrapped text.
TEST_F(PrintToPdfTest, APagePrintedToAPdfFileReadsBack)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    for (const char* font : {"Liberation Serif", "Liberation Sans", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
                             "DejaVu Sans Mono"}) {
        SCOPED_TRACE(font);
        // Made anew for each font, so a report left by the last one cannot pass for this one's.
        testing_support::TTemporaryUserFolders folders("print-pdf");
        ASSERT_TRUE(folders.Made());
        const std::string pdf = folders.Root() + "/report.pdf";
        auto configuration = std::make_shared<TRegistryPrinterConfiguration>();
        // A path in place of a printer name; with no printer set on the formatter, BeginDoc takes
        // it from this configuration.
        configuration->SetMainPrinter(pdf);
        IPSEFormatterPtr formatter = TFormatterFactory::CreatePrintFormatter(
            1, std::make_shared<TFixedFontManager>(font), configuration, true);
        formatter->SetBold(false);
        formatter->SetServerName("Halvex City Library");
        formatter->SetHeading("List of Titles from Catalogue");
        formatter->SetTitle("");
        // Now() counts in days, so times 86400 gives seconds; the floor starts the range at the
        // full second.
        const double secondsBefore = std::floor(Now() * 86400);
        formatter->BeginDoc();
        formatter->OutputLine("The Hobbit", oaLeft, 0, 50);
        // No NewLine in between, so both texts must come out on one line of the PDF.
        formatter->OutputLine("Tolkien", oaLeft, 60, 100);
        formatter->NewLine();
        formatter->OutputStringWithWrap("Smilla's Sense of Snow", oaLeft, 0, 50);
        formatter->EndDoc();
        const double secondsAfter = std::floor(Now() * 86400);
        // The printer outlives this loop, and a path left set would send later printing to this
        // file.
        ui::Printer().SetOutputFile("");
        // The page's date and time is one of the seconds the print took.
        std::vector<std::string> stamps;
        // The half second puts each time in the middle of its second, so rounding in the division
        // cannot show the neighbouring one.
        for (double second = secondsBefore; second <= secondsAfter; ++second)
            stamps.push_back(TDateFormatter::FormatDate("c", (second + 0.5) / 86400));
        std::string text;
        std::vector<std::string> lines;
        ASSERT_TRUE(test_support::PdfTextLines(pdftotext, pdf, lines, text));
        const size_t heading = LineOf(lines, {"List of Titles from Catalogue"});
        ASSERT_LT(heading, lines.size()) << text;
        EXPECT_LT(LineOf(lines, {"Halvex City Library"}), heading) << text;
        EXPECT_LT(LineOf(lines, stamps), heading) << stamps.front() << " missing in\n" << text;
        EXPECT_LT(LineOf(lines, {"Page 1"}), heading) << text;
        const size_t row = LineOf(lines, {"The Hobbit"}, heading + 1);
        ASSERT_LT(row, lines.size()) << text;
        EXPECT_NE(lines[row].find("Tolkien"), std::string::npos) << text;
        EXPECT_LT(LineOf(lines, {"Smilla's Sense of Snow"}, row + 1), lines.size()) << text;
    }
}

}  // namespace
}  // namespace halvex
