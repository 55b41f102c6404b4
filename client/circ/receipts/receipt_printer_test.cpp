// The receipt buffer and the receipt printer on the recording printer (line
// height 20, page height 1000, 100 dpi: the bottom limit is 950), the fee
// receipt file, and one receipt printed to a PDF file and read back.

#include "client/circ/receipts/receipt_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "client/circ/receipts/receipts_test_support.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/printer.h"
#include "utilities/logger.h"
#include "utilities/testing/process.h"

namespace halvex {
namespace {

using receipts_test::TReceiptTest;
using TLines = std::vector<std::string>;

// "page x y text" with " B" for bold and " F" for the fixed-pitch font.
std::vector<std::string> Render(const std::vector<TRecordingReceiptPrinter::TDraw>& draws)
{
    std::vector<std::string> rendered;
    for (const auto& d : draws) {
        std::string line = std::to_string(d.Page) + " " + std::to_string(d.X) + " " + std::to_string(d.Y) + " " + d.Text;
        if (d.Bold) line += " B";
        // The fixed-pitch font is recognised by name, the same name the printing code asks for.
        if (d.Font == ui::FixedPitchFontName()) line += " F";
        rendered.push_back(line);
    }
    return rendered;
}

// Expected blank lines by line number: line n is drawn at y = 20 * n + 10, so Blanks(1, 3, 1) is a
// single blank at 70. The text is itself a blank, hence two spaces at the end.
std::vector<std::string> Blanks(int page, int firstLine, int count)
{
    std::vector<std::string> blanks;
    for (int n = firstLine; n < firstLine + count; ++n) blanks.push_back(std::to_string(page) + " 10 " + std::to_string(20 * n + 10) + "  ");
    return blanks;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Numbers start at 0: Numbered("L", 46) gives L0 to L45.
TLines Numbered(const std::string& prefix, int count)
{
    TLines lines;
    for (int i = 0; i < count; ++i) lines.push_back(prefix + std::to_string(i));
    return lines;
}

class ReceiptPrinterTest : public TReceiptTest {
public:
    std::string WriteFile(const std::string& name, const std::string& content)
    {
        const std::string path = language->Folder() + "/" + name;
        // The temporary stream is closed at the end of this statement, so the content is on file
        // before the path is returned. Binary mode keeps "\r\n" as written.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

// Runs each case on a new buffer but the same recording printer, and compares the number of jobs,
// the drawn lines where given, and the state the printer is left in.
TEST_F(ReceiptPrinterTest, TheBufferPrintsAsLaidDown)
{
    using TCheck = std::function<void(const TRecordingReceiptPrinter&, const std::vector<std::string>&)>;
    // Looks for the whole rendered string, so a line that came out bold or in the fixed-pitch font
    // would not match one written without its suffix.
    const auto has = [](const std::vector<std::string>& rendered, const std::string& line) {
        return std::find(rendered.begin(), rendered.end(), line) != rendered.end();
    };
    struct TCase {
        const char* Name;
        std::function<void(TReceiptBuffer&, ReceiptPrinterTest&)> Run;
        int Jobs;
        std::vector<std::string> Draws;  // empty: not compared
        TCheck Check;
    };
    const TCase cases[] = {
        {"no entries: no job, whatever the header and footer",
         [](TReceiptBuffer& b, ReceiptPrinterTest&) { b.Print({"Header"}, {"Footer"}, 1, true, true); }, 0, {}, nullptr},
        {"three entries, bold first lines and indented others",
         [](TReceiptBuffer& b, ReceiptPrinterTest&) {
             for (const char* e : {"A", "B", "C"}) b.AddLines({std::string(e) + "1", std::string(e) + "2"});
             b.Print({"Header"}, {"Footer"}, 2, true, true);
             EXPECT_EQ(b.GetLineCount(), 0);
         },
         1,
         Join({Blanks(1, 1, 1), {"1 10 50 Header"}, Blanks(1, 3, 1), {"1 10 90 A1 B", "1 40 110 A2"}, Blanks(1, 6, 1),
               {"1 10 150 B1 B", "1 40 170 B2"}, Blanks(1, 9, 1), {"1 10 210 C1 B", "1 40 230 C2"}, Blanks(1, 12, 1),
               {"1 10 270 Footer"}, Blanks(1, 14, 8)}),
         [](const TRecordingReceiptPrinter& p, const std::vector<std::string>&) { EXPECT_EQ(p.Jobs[0].Copies, 2); }},
        // Line 46 of a page ends at 47 * 20 = 940, line 47 would end at 960.
        {"a line that would pass the bottom limit starts a new page, at the line height + 10",
         [](TReceiptBuffer& b, ReceiptPrinterTest&) {
             b.AddLines(Numbered("L", 46));
             b.Print({}, {}, 1, false, false);
             EXPECT_EQ(b.GetBottomLimit(), 950);
         },
         1, {},
         [has](const TRecordingReceiptPrinter& p, const std::vector<std::string>& rendered) {
             EXPECT_EQ(p.Jobs[0].Pages, 2);
             EXPECT_TRUE(has(rendered, "1 10 930 L43"));
             EXPECT_TRUE(has(rendered, "2 10 30 L44"));
             EXPECT_TRUE(has(rendered, "2 10 50 L45"));
         }},
        {"blank lines beyond the bottom limit never break the page",
         [](TReceiptBuffer& b, ReceiptPrinterTest&) {
             b.AddLines(Numbered("L", 44));
             b.Print({}, {}, 1, false, false);
         },
         1, {},
         [](const TRecordingReceiptPrinter& p, const std::vector<std::string>&) {
             EXPECT_EQ(p.Jobs[0].Pages, 1);
             EXPECT_EQ(p.Jobs[0].Draws.back().Y, 20 * 55 + 10);
         }},
        {"after MarkPrinted the buffer counts nothing but still prints",
         [](TReceiptBuffer& b, ReceiptPrinterTest&) {
             b.AddLines({"Item"});
             // The mark changes what GetLineCount answers and nothing else; Print looks at the
             // entries themselves.
             b.MarkPrinted();
             EXPECT_EQ(b.GetLineCount(), 0);
             b.Print({}, {}, 1, false, false);
         },
         1, Join({Blanks(1, 1, 2), {"1 10 70 Item"}, Blanks(1, 4, 1), Blanks(1, 5, 8)}), nullptr},
        {"a receipt with an empty body prints nothing",
         [](TReceiptBuffer& b, ReceiptPrinterTest&) { b.PrintReceipt({}, {"Header"}, {"Footer"}, 1, false); }, 0, {},
         nullptr},
        {"a receipt: fixed-pitch body, no blank lines after the footer",
         [](TReceiptBuffer& b, ReceiptPrinterTest&) { b.PrintReceipt({"Paid 5,00"}, {"Header"}, {"Footer"}, 1, true); },
         1,
         Join({Blanks(1, 1, 1), {"1 10 50 Header"}, Blanks(1, 3, 1), {"1 10 90 Paid 5,00 F"}, Blanks(1, 5, 1),
               {"1 10 130 Footer"}}),
         nullptr},
        {"a saved receipt with the card marker in other letter case: the ordinary font",
         [](TReceiptBuffer& b, ReceiptPrinterTest& t) { b.PrintFile(t.WriteFile("r.txt", "Octopus\r\nPaid\r\n")); }, 1,
         Join({Blanks(1, 1, 1), {"1 10 50 Paid"}}), nullptr},
        {"a saved card-payment receipt: the fixed-pitch font",
         [](TReceiptBuffer& b, ReceiptPrinterTest& t) { b.PrintFile(t.WriteFile("r.txt", "OCTOPUS\r\nPaid\r\n")); }, 1,
         {"1 10 30   F", "1 10 50 Paid F"}, nullptr},
        {"a saved receipt of the marker alone prints nothing",
         [](TReceiptBuffer& b, ReceiptPrinterTest& t) { b.PrintFile(t.WriteFile("r.txt", " \r\n")); }, 0, {}, nullptr},
        {"PrintReceiptLines with no lines starts no job",
         [](TReceiptBuffer&, ReceiptPrinterTest&) { PrintReceiptLines({}, 1); }, 0, {}, nullptr},
        {"PrintReceiptLines with one line: the line at its height + 10, then eight blank lines",
         [](TReceiptBuffer&, ReceiptPrinterTest&) { PrintReceiptLines({"Due 1/5/2027"}, 2); }, 1,
         Join({{"1 10 30 Due 1/5/2027"}, Blanks(1, 2, 8)}),
         [](const TRecordingReceiptPrinter& p, const std::vector<std::string>&) { EXPECT_EQ(p.Jobs[0].Copies, 2); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The printer outlives each case, and so does its font; both are reset so that no case
        // sees traces of the one before.
        printer->Jobs.clear();
        printer->SetFont(ui::TFont());
        TReceiptBuffer buffer;
        c.Run(buffer, *this);
        // Stops here on a wrong count, because several checks below read Jobs[0] directly.
        ASSERT_EQ(static_cast<int>(printer->Jobs.size()), c.Jobs);
        const std::vector<std::string> rendered = Render(printer->AllDraws());
        if (!c.Draws.empty()) {
            EXPECT_EQ(rendered, c.Draws);
        }
        if (c.Check) c.Check(*printer, rendered);
        // Whatever font a case used, the ordinary one must be back, as the next receipt would
        // otherwise inherit it.
        EXPECT_EQ(printer->GetFont().Name, ui::TFont().Name);
        EXPECT_FALSE(printer->GetFont().Style.Bold);
        for (const auto& job : printer->Jobs) EXPECT_TRUE(job.Ended);
    }
    // Stands after the loop and so covers all cases: none of them may have reported a failure.
    EXPECT_TRUE(failures.empty());
}

TEST_F(ReceiptPrinterTest, AnEmptyLineTakesTheHeightOfABlank)
{
    // Measured as itself it would have no height and "b" would cover it.
    PrintReceiptLines({"a", "", "b"}, 1);
    ASSERT_EQ(printer->Jobs.size(), 1u);
    // The empty line is measured as a blank but drawn as itself, so it ends in one space here and
    // not in two as the Blanks do.
    EXPECT_EQ(Render(printer->Jobs[0].Draws), Join({{"1 10 30 a", "1 10 50 ", "1 10 70 b"}, Blanks(1, 4, 8)}));
}

TEST_F(ReceiptPrinterTest, AFailedJobIsReportedOnceAndKeepsWhatWasNotPrinted)
{
    auto log = std::make_shared<TMemoryLogger>();
    SetLogger(log);
    TReceiptBuffer buffer;
    // Each letter is an entry of its own, so the buffer can drop A and keep the others.
    for (const char* e : {"A", "B", "C"}) buffer.AddLines({e});
    // Draws: blank, blank, A, blank, then B fails.
    printer->FailAtDraw = 5;
    buffer.Print({}, {}, 1, false, false);
    // Taken out before the assertions: a failing ASSERT leaves the test at once and would
    // otherwise leave this logger installed.
    SetLogger(nullptr);
    ASSERT_EQ(printer->Jobs.size(), 1u);
    EXPECT_TRUE(printer->Jobs[0].Aborted);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], ReceiptPrintFailedText("The printer is out of paper"));
    EXPECT_NE(log->GetText().find(failures[0]), std::string::npos);
    // A had left the buffer once its trailing blank was drawn; B failed at its first line and is
    // still there with C.
    EXPECT_EQ(buffer.GetLineCount(), 2);

    printer->FailAtDraw = 0;
    buffer.Print({}, {}, 1, false, false);
    ASSERT_EQ(printer->Jobs.size(), 2u);
    EXPECT_EQ(Render(printer->Jobs[1].Draws), Join({Blanks(1, 1, 2), {"1 10 70 B"}, Blanks(1, 4, 1), {"1 10 110 C"},
                                                    Blanks(1, 6, 1), Blanks(1, 7, 8)}));
    EXPECT_EQ(buffer.GetLineCount(), 0);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(ReceiptPrinterTest, AFailureWithoutReporterGoesToTheMessagesWindow)
{
    // An empty reporter sends the text to the window.
    SetReceiptFailureReporter(nullptr);
    printer->FailAtDraw = 1;
    PrintReceiptLines({"a"}, 1);
    TMsgDispForm* window = nullptr;
    // Searches the application's components for the window that the failed print opened; if there
    // were several, the last one found is used.
    for (int i = 0; i < ui::Application().GetComponentCount(); ++i)
        if (auto* form = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i))) window = form;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetMessages(), std::vector<std::string>{ReceiptPrintFailedText("The printer is out of paper")});
}

TEST_F(ReceiptPrinterTest, WithoutPrinterNothingIsKeptAndTheLogSaysSoOnce)
{
    // Must happen before the buffer is built, since its constructor asks for a printer just once.
    printer->Printers.clear();
    auto log = std::make_shared<TMemoryLogger>();
    SetLogger(log);
    TReceiptBuffer buffer;
    EXPECT_FALSE(buffer.PrinterAvailable());
    EXPECT_FALSE(buffer.AddLines({"a"}));
    // The second refusal adds nothing to the log: the buffer has logged already, and the
    // process-wide report has been made.
    EXPECT_FALSE(buffer.AddLines({"b"}));
    SetLogger(nullptr);
    EXPECT_EQ(buffer.GetLineCount(), 0);
    const std::string text = log->GetText();
    const std::string line = "Receipt not kept: no printer is installed.\n";
    // Compared as a whole, so it proves the order as well: the refusal comes first, then the
    // failure text, each a single time.
    EXPECT_EQ(text, line + ReceiptPrintFailedText(kNoReceiptPrinter) + "\n");
    // The function without a buffer shares the same flag, so this loss stays silent too.
    PrintReceiptLines({"a"}, 1);
    EXPECT_TRUE(printer->Jobs.empty());
    // The receipts that went nowhere are a failure, told once.
    EXPECT_EQ(failures, std::vector<std::string>{ReceiptPrintFailedText(kNoReceiptPrinter)});
    // Once a printer is there again, the next loss is told again.
    printer->Printers = {"Desk"};
    // Finding a printer clears the flag. That makes the loss of "b" below the second reported
    // failure.
    PrintReceiptLines({"a"}, 1);
    EXPECT_EQ(printer->Jobs.size(), 1u);
    printer->Printers.clear();
    PrintReceiptLines({"b"}, 1);
    EXPECT_EQ(failures.size(), 2u);
}

// Prints through a buffer with the default configuration, so the settings take the full way from
// the stored values to the job.
TEST_F(ReceiptPrinterTest, TheStoredReceiptPrinterIsSelectedWithItsSetup)
{
    struct TCase {
        const char* Stored;  // nullptr: nothing stored
        std::string Printer;
        int Orientation;
        std::int16_t PaperSize;
        std::int16_t Scale;
    };
    const TCase cases[] = {
        // Not stored or not installed: the default printer as it is.
        {nullptr, "Office", poPortrait, 9, 100},
        {"Kitchen", "Office", poPortrait, 9, 100},
        // Found without regard to letter case, with its stored setup.
        {"receipts", "Receipts", poLandscape, 5, 120},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored ? c.Stored : "(none)");
        // A new printer for each case, because a selection or paper size applied in one case would
        // remain on it for the next.
        auto fresh = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(fresh);
        TRegistryPrinterConfiguration configuration;
        // Nothing in the loop removes stored values, so the case without any has to be first.
        // "Kitchen" is stored with the full setup as well, which shows that a printer that is not
        // installed passes none of it to the default printer.
        if (c.Stored) {
            configuration.SetReceiptPrinter(c.Stored);
            configuration.SetReceiptPrinterOrientation(poLandscape);
            configuration.SetReceiptPrinterPaperSize(5);
            configuration.SetReceiptPrinterScale(120);
        }
        TReceiptBuffer buffer;
        buffer.AddLines({"a"});
        // The settings are applied by Print, not when the buffer is built.
        buffer.Print({}, {}, 1, false, false);
        ASSERT_EQ(fresh->Jobs.size(), 1u);
        EXPECT_EQ(fresh->Jobs[0].Printer, c.Printer);
        EXPECT_EQ(fresh->Jobs[0].Orientation, c.Orientation);
        EXPECT_EQ(fresh->Jobs[0].Mode.PaperSize, c.PaperSize);
        EXPECT_EQ(fresh->Jobs[0].Mode.Scale, c.Scale);
    }
}

TEST_F(ReceiptPrinterTest, TheFeeReceiptIsPrivateAndReprints)
{
    WriteFeeReceipt(OctopusReceiptMarker, {"Octopus card 1234", "Paid 20,00"});
    const std::string path = FeeReceiptPath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "fee_receipt.txt");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask keeps just the permission bits: read and write for the owner, nothing for group and
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Replaces the card receipt. The empty marker becomes a blank, so the reprint below uses the
    // ordinary font and shows no line of the first receipt.
    WriteFeeReceipt("", {"Paid 5,00"});
    TReceiptBuffer buffer;
    buffer.PrintFile(path);
    ASSERT_EQ(printer->Jobs.size(), 1u);
    EXPECT_EQ(Render(printer->Jobs[0].Draws), Join({Blanks(1, 1, 1), {"1 10 50 Paid 5,00"}}));
    // No temporary file stays behind.
    int files = 0;
    // Counts by the start of the name, so a leftover whose name begins with the receipt's own
    // would raise the count above one.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        files += entry.path().filename().string().rfind("fee_receipt", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(ReceiptPrinterTest, PrintFileReadsOnlyASmallRegularFile)
{
    TReceiptBuffer buffer;
    EXPECT_THROW(buffer.PrintFile(language->Folder() + "/missing.txt"), EFileError);
    EXPECT_THROW(buffer.PrintFile(language->Folder()), EFileError);
    // Three bytes for the marker line plus 1048576 make 1048579, just over the limit, so the size
    // check refuses the file before it is opened.
    EXPECT_THROW(buffer.PrintFile(WriteFile("big.txt", " \r\n" + std::string(1024 * 1024, 'x'))), EFileError);
    // PrintFile restores the font on its error path too, and a file that could not be read starts
    // no job.
    EXPECT_EQ(printer->GetFont().Name, ui::TFont().Name);
    EXPECT_TRUE(printer->Jobs.empty());
}

TEST_F(ReceiptPrinterTest, AReceiptPrintedToAPdfFileReadsBack)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    // Drops the recording printer, so the buffer below gets the platform's own.
    SetReceiptPrinter(nullptr);
    const std::string pdf = language->Folder() + "/receipt.pdf";
    TRegistryPrinterConfiguration configuration;
    // Stored before the buffer is built: its constructor asks HasPrinters, which accepts a PDF
    // path even where no printer is installed.
    configuration.SetReceiptPrinter(pdf);
    configuration.SetReceiptPrinterPaperSize(11);
    TReceiptBuffer buffer;
    ASSERT_TRUE(buffer.PrinterAvailable());
    ASSERT_TRUE(buffer.AddLines({"Title: The Hobbit", "Due Date: 1/15/2027"}));
    ASSERT_TRUE(buffer.AddLines({"Title: Smilla's Sense of Snow", "Due Date: 1/22/2027"}));
    buffer.Print({"Halvex City Library - Main Library"}, {"Thank you for your patronage!"}, 1, false, false);
    EXPECT_TRUE(failures.empty());
    // The stored paper code 11 has reached the platform's printer as A5.
    EXPECT_EQ(ui::Printer().GetPaperSize(), ui::TPaperSize::A5);
    EXPECT_EQ(ui::Printer().GetScale(), 140);
    ui::Printer().SetOutputFile("");
    std::string text;
    std::vector<std::string> lines;
    ASSERT_TRUE(test_support::PdfTextLines(pdftotext, pdf, lines, text));
    // The list holds the text lines in drawing order; the blank lines between the entries do not
    // appear in it.
    EXPECT_EQ(lines, (std::vector<std::string>{"Halvex City Library - Main Library", "Title: The Hobbit",
                                               "Due Date: 1/15/2027", "Title: Smilla's Sense of Snow",
                                               "Due Date: 1/22/2027", "Thank you for your patronage!"}));
}

}  // namespace
}  // namespace halvex
