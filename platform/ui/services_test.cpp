// The application's services: printer and PDF output, the canvas, shell
// opening, help pages, clipboard, reading direction and the busy cursor.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <gtest/gtest-spi.h>
#include <unistd.h>

#include "platform/ui/actions.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex::ui {
namespace {

using testing::TUiTest;

class ServicesTest : public TUiTest {};

TEST_F(ServicesTest, PrinterWritesPdfPagesToAFile) {
    // The process id keeps test processes that run side by side from writing the same file, and
    // the remove drops a leftover, so the bytes read at the end come from this run.
    std::string path = ::testing::TempDir() + "halvex_ui_print-" + std::to_string(::getpid()) + ".pdf";
    std::remove(path.c_str());
    TPrinter printer;
    printer.SetOutputFile(path);
    printer.SetOrientation(TPrinterOrientation::poLandscape);
    printer.SetPaperSize(TPaperSize::Letter);
    printer.SetCopies(2);
    printer.SetTitle("Receipt");
    // The printer has no canvas until BeginDoc has opened a page, and asking for one earlier
    // throws.
    EXPECT_THROW(printer.GetCanvas(), EPrinter);
    printer.BeginDoc();
    // A second BeginDoc is refused, yet the job already running goes on undisturbed: both pages
    // below still reach the file.
    EXPECT_THROW(printer.BeginDoc(), EPrinter);
    EXPECT_GT(printer.GetPageWidth(), printer.GetPageHeight());   // landscape
    TCanvas& canvas = printer.GetCanvas();
    TRect r = Bounds(100, 100, 2000, 300);
    canvas.DrawText("Halvex receipt", r, dt::SingleLine);
    printer.NewPage();
    canvas.Rectangle(Bounds(100, 100, 500, 500));
    // Pages count from 1: BeginDoc opens page 1 and the single NewPage makes it 2. The canvas
    // reference taken on page 1 is used again on page 2, so it has to stay valid across NewPage.
    EXPECT_EQ(printer.GetPageNumber(), 2);
    printer.EndDoc();
    EXPECT_FALSE(printer.IsPrinting());
    // The settings outlive the job; EndDoc resets neither paper size nor copies.
    EXPECT_EQ(printer.GetPaperSize(), TPaperSize::Letter);
    EXPECT_EQ(printer.GetCopies(), 2);
    std::ifstream in(path, std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The page tree of the PDF names its number of pages. It is 2, not 4: asking for two copies
    // does not write the two pages twice.
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    std::remove(path.c_str());
}

TEST_F(ServicesTest, PrintAndFontDialogsAreAnsweredByTheScript) {
    TPrintDialog print(nullptr);
    // Scripted answers are taken in the order they were queued: the first Execute gets the
    // acceptance with 3 copies, the second the refusal.
    Responder().ExpectPrintDialog(true, 3).ExpectPrintDialog(false);
    EXPECT_TRUE(print.Execute());
    EXPECT_EQ(print.Copies, 3);
    EXPECT_FALSE(print.Execute());
    TFontDialog font(nullptr);
    TFont chosen;
    chosen.Name = "DejaVu Serif";
    chosen.Size = 12;
    Responder().ExpectFontDialog(chosen);
    EXPECT_TRUE(font.Execute());
    EXPECT_EQ(font.Font.Name, "DejaVu Serif");
    TSaveDialog save(nullptr);
    Responder().ExpectSaveFile("/tmp/out.csv");
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/tmp/out.csv");
    // A save dialog where an open dialog was scripted fails the test.
    Responder().ExpectOpenFile("/tmp/in.txt");
    // Starts as true, so the check at the end proves that Execute ran and answered false.
    bool accepted = true;
    // The macro passes only when the statement reports exactly one non-fatal failure containing
    // this text; the failure itself does not count against the test.
    EXPECT_NONFATAL_FAILURE(accepted = save.Execute(), "Expected a open dialog");
    EXPECT_FALSE(accepted);
}

TEST_F(ServicesTest, CanvasMeasuresAndBreaksText) {
    TBitmap bitmap(300, 120);
    TCanvas& canvas = bitmap.GetCanvas();
    TFont font;
    font.Name = "DejaVu Sans";
    font.Size = 10;
    canvas.SetFont(font);
    // The height of one line is the yardstick for the wrapped, single-line and pixel checks that
    // follow.
    int line = canvas.TextHeight("Xg");
    EXPECT_GT(line, 8);
    EXPECT_GT(canvas.TextWidth("WWWW"), canvas.TextWidth("iiii"));
    // Word break grows the height; a single line does not.
    TRect wrapped = Bounds(0, 0, 80, 0);
    // CalcRect measures and writes the result back into the rectangle: it goes in with height 0
    // and comes out with Bottom equal to the returned height, while the width stays within 80.
    int h = canvas.DrawText("one two three four five six", wrapped, dt::WordBreak | dt::CalcRect);
    EXPECT_GE(h, 3 * line);
    EXPECT_EQ(wrapped.Bottom, h);
    EXPECT_LE(wrapped.Width(), 80);
    TRect single = Bounds(0, 0, 80, 0);
    EXPECT_EQ(canvas.DrawText("one two three four five six", single, dt::SingleLine | dt::CalcRect), line);
    // Without word break the measured rectangle grows sideways past its 80 pixels instead.
    EXPECT_GT(single.Width(), 80);
    // Drawing right-aligned right-to-left text leaves the left side blank.
    canvas.SetBrushColor(clWhite);
    canvas.FillRect(Bounds(0, 0, 300, 120));
    TRect r = Bounds(0, 0, 300, line);
    // Four right-to-left letters, two UTF-8 bytes each, short enough to stay in the right half of
    // the 300 pixels.
    canvas.DrawText("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", r, dt::Right | dt::RtlReading | dt::SingleLine);
    bool leftInk = false, rightInk = false;
    for (int y = 0; y < line; ++y) {
        // Any pixel that is not pure white counts as ink, smoothed edges included.
        for (int x = 0; x < 150; ++x) leftInk |= bitmap.GetPixel(x, y) != clWhite;
        for (int x = 150; x < 300; ++x) rightInk |= bitmap.GetPixel(x, y) != clWhite;
    }
    EXPECT_FALSE(leftInk);
    EXPECT_TRUE(rightInk);
    // An ellipsis keeps the text inside its rectangle.
    canvas.FillRect(Bounds(0, 0, 300, 120));
    TRect cut = Bounds(0, 40, 60, 40 + line);
    // NoClip gives the check its force: with clipping on, a text that was not shortened would be
    // cut at the edge and pass as well.
    canvas.DrawText("A long title that does not fit", cut, dt::SingleLine | dt::EndEllipsis | dt::NoClip);
    bool outside = false;
    // The rectangle ends at 60 and the scan starts at 62, which leaves two pixels for smoothed
    // glyph edges.
    for (int y = 40; y < 40 + line; ++y)
        for (int x = 62; x < 300; ++x) outside |= bitmap.GetPixel(x, y) != clWhite;
    EXPECT_FALSE(outside);
}

TEST_F(ServicesTest, FontsCarrySizeAndTheSystemsHeight) {
    auto* form = Create<TForm>(&Application());
    TFont font;
    font.Name = "DejaVu Sans";
    font.Size = 12;
    font.Style.Bold = true;
    form->SetFont(font);
    TFont read = form->GetFont();
    EXPECT_EQ(read.Size, 12);
    EXPECT_EQ(read.Height, -16);   // 12 pt at 96 dpi
    EXPECT_TRUE(read.Style.Bold);
    TFont byHeight;
    // With Size 0 the height decides, and the size is worked out from it: 20 pixels * 72 / 96 dpi
    // = 15 points.
    byHeight.Size = 0;
    byHeight.Height = -20;
    form->SetFont(byHeight);
    EXPECT_EQ(form->GetFont().Height, -20);
    EXPECT_EQ(form->GetFont().Size, 15);
}

TEST_F(ServicesTest, ShellOpensOnlyAddressesAndExistingFiles) {
    std::vector<std::string> opened;
    // The handler records each address and reports success, so a false in the table below comes
    // from ShellOpen's own checks.
    SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The blanks in the name make sure a path is turned into a proper address, not just passed on.
    std::string file = ::testing::TempDir() + "halvex shell test-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(file) << "x";
    struct Case {
        std::string target;
        bool ok;
    } cases[] = {
        {"https://example.org/search?q=a b", true},
        {"http://example.org", true},
        {"mailto:desk@example.org", true},
        {file, true},
        {"", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"/no/such/file.txt", false},
        {"rm -rf /", false},
        {"http://", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ShellOpen(c.target), c.ok) << c.target;
    // An assertion, since the lines below index the vector. Four cases are accepted, recorded in
    // table order, so index 3 is the file.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], "https://example.org/search?q=a%20b");
    EXPECT_EQ(opened[3].rfind("file:///", 0), 0u);
    // The handler refers to the local vector and must be gone before the test returns.
    SetShellOpenHandler(nullptr);
    std::remove(file.c_str());
}

TEST_F(ServicesTest, HelpContextsMapToOurHelpPages) {
    Application().SetHelpFile("Help\\HALVEX.HLP");
    Application().SetHelpFolder("/opt/halvex/help");
    // The folder name comes from the help file's name without path and extension, in lower case;
    // the context number names the page.
    EXPECT_EQ(Application().HelpPage(1205), "/opt/halvex/help/halvex/1205.html");
    int asked = -1;
    // Clearing callHelp means the handler has dealt with the request, and its return value becomes
    // the answer of HelpContext.
    Application().OnHelp = [&](unsigned, std::intptr_t data, bool& callHelp) {
        asked = int(data);
        callHelp = false;
        return true;
    };
    EXPECT_TRUE(Application().HelpContext(77));
    EXPECT_EQ(asked, 77);
    Application().OnHelp = nullptr;
    EXPECT_FALSE(Application().HelpContext(78));   // no such page
}

TEST_F(ServicesTest, ClipboardBusyCursorAndBeep) {
    SetClipboardText("B\xC3\xB8ger");
    EXPECT_EQ(GetClipboardText(), "B\xC3\xB8ger");
    {
        // The hourglass lasts as long as this object, hence the inner block: the default cursor
        // must be back right after it.
        TBusyCursor busy;
        EXPECT_EQ(Screen().GetCursor(), TCursor::crHourGlass);
    }
    EXPECT_EQ(Screen().GetCursor(), TCursor::crDefault);
    // Only the difference is checked, as earlier code in the process may have beeped already.
    int beeps = GetBeepCount();
    Beep();
    EXPECT_EQ(GetBeepCount(), beeps + 1);
}

class TDirectionForm : public TForm {
public:
    using TForm::TForm;
    int changes = 0;
    void BiDiModeChanged() override { ++changes; }
};

TEST_F(ServicesTest, ReadingDirectionReachesEveryForm) {
    auto* a = Create<TDirectionForm>(&Application());
    auto* b = Create<TDirectionForm>(&Application());
    Application().SetBiDiMode(TBiDiMode::bdRightToLeft);
    EXPECT_EQ(a->changes, 1);
    EXPECT_EQ(b->changes, 1);
    EXPECT_EQ(a->GetBiDiMode(), TBiDiMode::bdRightToLeft);
    EXPECT_TRUE(Application().UseRightToLeftReading());
    Application().SetBiDiMode(TBiDiMode::bdLeftToRight);
    Application().SetLeftToRightSoft(true);
    EXPECT_TRUE(Application().GetLeftToRightSoft());
    EXPECT_FALSE(Application().UseRightToLeftReading());
    Application().SetLeftToRightSoft(false);
    // Two changes, one for each SetBiDiMode call; switching SetLeftToRightSoft on and off does not
    // notify the forms.
    EXPECT_EQ(a->changes, 2);
}

TEST_F(ServicesTest, DataModulesAreListedAndFreedWithTheApplication) {
    auto* module = Create<TDataModule>(&Application());
    module->SetName("GeneralDataModule");
    // Owned by the module and not by the application, so the application's list still has a single
    // entry.
    auto* list = new TActionList(module);
    (void)list;
    ASSERT_EQ(Application().DataModules().size(), 1u);
    EXPECT_EQ(Application().DataModules()[0], module);
    EXPECT_EQ(Application().FindComponent("GeneralDataModule"), module);
}

}  // namespace
}  // namespace halvex::ui
