// The printout engine on a recording device (pages of 1000 by 500, a line
// of Arial 10 pt 20 high): lines, tables and their growth, page breaks, and
// the print-abort dialog with its Cancel.

#include "offline/circ_print.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "offline/circ_printouts.h"
#include "offline/print_abort_dialog.h"
#include "offline/print_test_support.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex::tarvik {
namespace {

using tarvik_testing::TRecordingPrintDevice;
using Lines = std::vector<std::string>;

// Each test gets a fresh fixture and so an empty recording. Tests change the device's page size or
// set its OnDraw hook before they print.
class CircPrintTest : public ui::testing::TUiTest {
protected:
    TRecordingPrintDevice device;
};

TEST_F(CircPrintTest, LinesGoDownThePageInTheirFontAndAlignment) {
    TCircPrint printout("Circ Test", device);
    EXPECT_EQ(printout.GetFont().Name, "Arial");
    EXPECT_EQ(printout.GetFont().Size, 10);
    TPrintLine& title = printout.AddLine("Title");
    title.SetAlignment(ui::TAlignment::taCenter);
    // GetFont gives a const reference to the part's own copy, so a font is changed by copying it,
    // editing the copy and setting it back. The other lines keep their 10 pt.
    ui::TFont big = title.GetFont();
    big.Size = 12;
    title.SetFont(big);
    printout.AddBlankLine();
    printout.AddLine("left");
    printout.AddLine("right").SetAlignment(ui::TAlignment::taRightJustify);
    EXPECT_EQ(printout.GetPartCount(), 4);
    EXPECT_EQ(static_cast<TPrintLine&>(printout.GetPart(1)).GetText(), " ");
    // With four parts the last valid index is 3.
    EXPECT_THROW(printout.GetPart(4), ERangeError);

    ASSERT_TRUE(printout.Print());
    EXPECT_EQ(device.GetTitle(), "Circ Test");
    EXPECT_TRUE(device.Ended);
    EXPECT_EQ(device.Lines(), (Lines{"1 0 Title", "1 24  ", "1 44 left", "1 64 right"}));
    // Every line spans the page; the title centred across it.
    for (const auto& draw : device.Draws) EXPECT_EQ(draw.Rect.Width(), 1000);
    EXPECT_EQ(device.Draws[0].Alignment, ui::TAlignment::taCenter);
    EXPECT_EQ(device.Draws[0].Rect.Height(), 24);
    EXPECT_EQ(device.Draws[3].Alignment, ui::TAlignment::taRightJustify);
    EXPECT_EQ(printout.GetPart(0).GetHeight(), 24);
    // After printing, the position is just below the last line: 24 + 3 x 20 = 84.
    EXPECT_EQ(printout.GetPosition(), 84);
}

TEST_F(CircPrintTest, TablesGrowAsTheirCellsAndWidthsAreSet) {
    TCircPrint printout("Circ Test", device);
    TPrintTable& table = printout.Add<TPrintTable>();
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.ColumnCount(), 0);
    // Reading outside the table gives an empty text and does not make it grow.
    EXPECT_EQ(table.GetCell(3, 3), "");
    // Row 1 makes two rows, and column 2 gives row 1 three cells. Row 0 stays without cells, and
    // no column widths appear, as those are kept apart from the cells.
    table.SetCell(2, 1, "c");
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetCell(0, 1), "");
    EXPECT_EQ(table.GetCell(2, 1), "c");
    EXPECT_EQ(table.GetCell(0, 0), "");
    // Setting the third width first fills the two before it with the default of 10.
    table.SetColumnWidth(2, 50);
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.GetColumnWidth(0), 10);
    EXPECT_EQ(table.GetColumnWidth(1), 10);
    EXPECT_EQ(table.GetColumnWidth(2), 50);
    EXPECT_EQ(table.GetColumnWidth(7), 0);
    EXPECT_FALSE(table.GetHeaderRow());
    EXPECT_TRUE(table.GetHeaderFont().Style.Bold);
    EXPECT_TRUE(table.GetHeaderFont().Style.Underline);
    // The bold and underline belong to the header font alone; the body font, copied from the same
    // source, stays plain.
    EXPECT_FALSE(table.GetFont().Style.Bold);
    // Whole units, truncated.
    device.PageWidth = 999;
    // 33 x 999 / 100 is 329.67, cut to 329.
    EXPECT_EQ(table.PercentToWidth(33), 329);
    EXPECT_EQ(table.PercentToWidth(100), 999);
    EXPECT_EQ(table.PercentToWidth(0), 0);
}

TEST_F(CircPrintTest, TableCellsDrawInTheirColumnsWithTheHeaderRowBold) {
    for (bool header : {true, false}) {
        // Hides the fixture's device, so each round starts with an empty recording.
        TRecordingPrintDevice device;
        TCircPrint printout("Circ Test", device);
        printout.AddLine("above");
        TPrintTable& table = printout.Add<TPrintTable>();
        table.SetHeaderRow(header);
        table.SetColumnWidth(0, 20);
        table.SetColumnWidth(1, 30);
        table.AddRow({"Number", "Data"});
        // Fewer cells leave columns empty; cells beyond the widths are not drawn.
        table.AddRow({"0"});
        table.AddRow({"1", "x", "never"});
        printout.AddLine("below");
        ASSERT_TRUE(printout.Print());
        // The first column is 20 percent of 1000, so the second starts at 200, shown as @200
        // before the text. The tops are the same in both rounds because the header row is 20 high
        // with either font.
        EXPECT_EQ(device.Lines(), (Lines{"1 0 above", "1 20 Number", "1 20 @200 Data", "1 40 0", "1 60 1",
                                         "1 60 @200 x", "1 80 below"}));
        // Draw 0 is the line above the table, so draws 1 and 2 are the heading cells and draw 3 is
        // the first body cell. "Data" gets 30 percent of 1000.
        EXPECT_EQ(device.Draws[2].Rect.Width(), 300);
        for (size_t i : {1u, 2u}) {
            EXPECT_EQ(device.Draws[i].Font.Style.Bold, header);
            EXPECT_EQ(device.Draws[i].Font.Style.Underline, header);
        }
        EXPECT_FALSE(device.Draws[3].Font.Style.Bold);
        // Three rows of 20. The table began at 20, which puts the line below it at 80.
        EXPECT_EQ(table.GetHeight(), 60);
    }
}

TEST_F(CircPrintTest, ATableRunsOnToTheNextPageFromTheTop) {
    TCircPrint printout("Circ Test", device);
    for (int i = 0; i < 3; ++i) printout.AddLine("head " + std::to_string(i));
    TPrintTable& table = printout.Add<TPrintTable>();
    table.SetColumnWidth(0, 100);
    for (int i = 0; i < 30; ++i) table.AddRow({"row " + std::to_string(i)});
    printout.AddLine("after the table");
    ASSERT_TRUE(printout.Print());
    // The three lines end at 60, which leaves room for (500 - 60) / 20 = 22 rows. The other eight
    // fill the second page down to 160.
    EXPECT_EQ(device.Pages, 2);
    const Lines lines = device.Lines();
    ASSERT_EQ(lines.size(), 34u);
    // Rows from 60 down to the last that fits (480 + 20 = 500), then on the
    // next page from its top; the part after the table goes on below it.
    EXPECT_EQ(lines[3], "1 60 row 0");
    EXPECT_EQ(lines[24], "1 480 row 21");
    EXPECT_EQ(lines[25], "2 0 row 22");
    EXPECT_EQ(lines[32], "2 140 row 29");
    EXPECT_EQ(lines[33], "2 160 after the table");
    // Nothing is drawn over anything else.
    std::set<std::pair<int, int>> places;
    // The insert fails when a page and top come up twice. That works as a check here because the
    // table has a single column, so no two draws share a row.
    for (const auto& draw : device.Draws) EXPECT_TRUE(places.insert({draw.Page, draw.Rect.Top}).second) << draw.Text;
}

TEST_F(CircPrintTest, ALineThatDoesNotFitStartsANewPage) {
    // Three lines end at 60; a fourth would reach 80, past the page's 70.
    device.PageHeight = 70;
    TCircPrint printout("Circ Test", device);
    for (const char* text : {"one", "two", "three", "four"}) printout.AddLine(text);
    ASSERT_TRUE(printout.Print());
    EXPECT_EQ(device.Lines(), (Lines{"1 0 one", "1 20 two", "1 40 three", "2 0 four"}));
}

// Clicks a button when a posted message reaches it: what a press of Cancel
// is while the printout runs.
class TPressLater : public ui::TForm {
public:
    TPressLater(ui::TComponent* owner, ui::TButton* button) : TForm(owner), button_(button) {}
    void MessageHandler(ui::TMessage& message) override {
        // The click comes from a posted message, not from the draw hook itself, so it waits until
        // the printout next handles messages, as an operator's press would.
        if (message.Msg == ui::WM_USER + 1) ui::testing::Click(button_);
        TForm::MessageHandler(message);
    }

private:
    // Not created here: the tests pass the abort dialog's Cancel button.
    ui::TButton* button_;
};

TEST_F(CircPrintTest, CancelStopsThePrintoutAfterThePartBeingDrawn) {
    auto* dialog = ui::Create<TPrintAbortDlg>(&ui::Application());
    auto* later = ui::Create<TPressLater>(&ui::Application(), dialog->CancelBtn);
    TCircPrint printout("Circ Transaction Log", device);
    for (int i = 0; i < 100; ++i) printout.AddLine("line " + std::to_string(i));
    // Runs inside each draw, so the dialog's texts are checked while the job is under way.
    device.OnDraw = [&](const TRecordingPrintDevice::TDraw& draw) {
        EXPECT_TRUE(dialog->GetVisible());
        EXPECT_EQ(dialog->NowPrintingLabel->GetCaption(), "Now printing");
        EXPECT_EQ(dialog->TitleLabel->GetCaption(), "Circ Transaction Log");
        EXPECT_EQ(dialog->OnLabel->GetCaption(), "on");
        EXPECT_EQ(dialog->PrinterLabel->GetCaption(), "Desk Printer");
        if (draw.Text == "line 9") later->PostMessage(ui::WM_USER + 1);
    };
    EXPECT_FALSE(printout.Print(dialog));
    EXPECT_EQ(device.Draws.size(), 10u);
    EXPECT_EQ(device.Draws.back().Text, "line 9");
    EXPECT_TRUE(device.IsAborted());
    EXPECT_FALSE(device.Ended);
    EXPECT_FALSE(dialog->GetVisible());

    // The dialog serves the next printout again.
    device.OnDraw = nullptr;
    device.Draws.clear();
    TCircPrint next("Circ Payment Receipt", device);
    next.AddLine("Thank you for your payment");
    // True also shows that the first job's abort does not carry over into this one.
    EXPECT_TRUE(next.Print(dialog));
    EXPECT_TRUE(device.Ended);
    EXPECT_EQ(dialog->TitleLabel->GetCaption(), "Circ Payment Receipt");
}

TEST_F(CircPrintTest, CancelDuringALongLogAbortsTheJob) {
    // The log is its heading lines and one table: Cancel pressed while the
    // table draws takes effect after it, and the job is aborted, not ended.
    char pattern[] = "/tmp/halvex-tarvik-log-XXXXXX";
    // mkdtemp writes the finished name into the array in place, so the pattern has to be a
    // writable char array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string file = std::string(pattern) + "/Trans01.DAT";
    {
        std::ofstream out(file, std::ios::binary);
        // The lines end in "\r\n" so that reading them also has to drop the "\r".
        for (int i = 0; i < 2000; ++i) out << "2;20240105143200;12;alice;P" << i << ";I;1\r\n";
    }
    auto* dialog = ui::Create<TPrintAbortDlg>(&ui::Application());
    auto* later = ui::Create<TPressLater>(&ui::Application(), dialog->CancelBtn);
    auto log = LogPrintout(device, "01", file, ShownFileName(file), {{"Number", 10}, {"Data", 90}}, 45296.5);
    device.OnDraw = [&](const TRecordingPrintDevice::TDraw& draw) {
        // "10" is the running number in the eleventh file row. The second drawn column holds the
        // first field, "2" in each line, so the message is posted once.
        if (draw.Text == "10") later->PostMessage(ui::WM_USER + 1);
    };
    EXPECT_FALSE(log->Print(dialog));
    EXPECT_TRUE(device.IsAborted());
    EXPECT_FALSE(device.Ended);
    EXPECT_FALSE(dialog->GetVisible());
    std::filesystem::remove_all(pattern);
}

TEST_F(CircPrintTest, APrinterErrorAbortsTheJobAndHidesTheDialog) {
    auto* dialog = ui::Create<TPrintAbortDlg>(&ui::Application());
    TCircPrint printout("Circ Test", device);
    printout.AddLine("one");
    printout.AddLine("two");
    device.OnDraw = [](const TRecordingPrintDevice::TDraw& draw) {
        // Thrown from inside the second part's drawing, so the error passes through Print's catch
        // block with a job running and the dialog visible.
        if (draw.Text == "two") throw ui::EPrinter("The printer is out of paper");
    };
    // The error arrives with its own type, since Print rethrows what it caught.
    EXPECT_THROW(printout.Print(dialog), ui::EPrinter);
    EXPECT_TRUE(device.IsAborted());
    EXPECT_FALSE(device.IsPrinting());
    EXPECT_FALSE(dialog->GetVisible());
}

}  // namespace
}  // namespace halvex::tarvik
