// What Tarvik prints, on the recording device and, where pdftotext is
// there, through the real printer into a PDF file read back as text: the
// log of the station's file, the receipts of the selected rows and the
// summary.

#include "offline/circ_printouts.h"

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/multi_column_list_box.h"
#include "offline/main_form.h"
#include "offline/print_abort_dialog.h"
#include "offline/print_test_support.h"
#include "offline/summary_dialog.h"
#include "offline/tarvik_globals.h"
#include "offline/tarvik_test_support.h"
#include "offline/transaction_texts.h"
#include "platform/ui/actions.h"
#include "platform/ui/menus.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/testing/process.h"

namespace halvex::tarvik {
namespace {

using namespace ui::testing;
using tarvik_testing::TRecordingPrintDevice;
using Texts = std::vector<std::string>;

// A fixed moment lets the date line be compared as literal text. The printouts show it as
// "1/5/2024 14:32:09", with no leading zero in month or day.
const TDateTime kNow = EncodeDateTime(2024, 1, 5, 14, 32, 9, 0);
// The shares add up to 100: 7 + 10 + 14 + 17 + 9 + 43. The log's table must take over both
// headings and shares in this order.
const std::vector<TLogColumn> kColumns = {{"Number", 7},    {"Transaction", 10}, {"Date/Time", 14},
                                          {"Location", 17}, {"Username", 9},     {"Data", 43}};

// Tests here either build a printout directly on a recording device, for which Write is enough, or
// go through the main form's menu, which needs Start. Both work in the base class's folder_, and a
// form started here uses station 01, so its transaction file is Trans01.DAT there.
class CircPrintoutsTest : public tarvik_testing::TTarvikFolderTest {
protected:
    // Binary mode keeps each "\r\n" as given. The stream is a temporary that closes at the end of
    // its statement, so the file is complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ + name, std::ios::binary) << text;
        return folder_ + name;
    }
    // The settings must be on disk before ReadSettings, and read before the form is made on them.
    // Location and user are set directly instead of through a login, so no dialog has to be
    // answered and no log-in line gets into the file unless a test logs one.
    TMainForm* Start() {
        WriteSettings("[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n");
        ReadSettings();
        globals_->SetText(tiLocation, "Main Desk");
        globals_->SetText(tiUserName, "alice");
        return ui::Create<TMainForm>(&ui::Application(), *globals_);
    }
    // The PDF's text, a line a visible line, blanks around cut; empty (and
    // the test skipped) without pdftotext.
    std::vector<std::string> PdfLines(const std::string& pdf) {
        const std::string pdftotext = test_support::FindProgram("pdftotext");
        // Callers take an empty result as the sign to skip, and have to test for it before they
        // index the lines.
        if (pdftotext.empty()) return {};
        std::vector<std::string> lines;
        std::string text;
        EXPECT_TRUE(test_support::PdfTextLines(pdftotext, pdf, lines, text));
        return lines;
    }
    // The output file is a setting of the one shared printer and would carry over to the next
    // test. The test for a machine without a printer depends on it being empty.
    void TearDown() override {
        ui::Printer().SetOutputFile("");
        TTarvikFolderTest::TearDown();
    }
};

TEST_F(CircPrintoutsTest, TheLogIsTheFilesRawFieldsUnderTheListsHeadings) {
    // The five lines differ in their number of fields: four, seven, six, one and three. A line
    // that is no transaction, such as "x", still gets a row and uses up a number, so the payment
    // after it is number 4.
    const std::string file = Write("Trans01.DAT",
                                   "0;20240105080000;12;alice\r\n"
                                   "2;20240105081000;12;alice;21234000456789;31234000000001;1\r\n"
                                   "1;20240105082000;12;alice;31234000000002;20240106100000\r\n"
                                   "x\r\n"
                                   "5;20240105083000;12\r\n");
    TRecordingPrintDevice device;
    auto printout = LogPrintout(device, "01", file, ShownFileName(file), kColumns, kNow);
    EXPECT_EQ(printout->GetTitle(), "Circ Transaction Log");
    // Five parts precede the table, and five draws precede its first heading, which is why
    // "Number" is looked for in draw 5 below.
    ASSERT_EQ(printout->GetPartCount(), 6);
    // The cast to a reference throws if part 5 is not a table, so the test ends here instead of
    // reading cells from something else. The table is already filled at this point, before Print
    // is called.
    auto& table = dynamic_cast<TPrintTable&>(printout->GetPart(5));
    EXPECT_TRUE(table.GetHeaderRow());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table.GetColumnWidth(i), kColumns[size_t(i)].Percent);
    const std::vector<Texts> rows = {
        {"Number", "Transaction", "Date/Time", "Location", "Username", "Data"},
        // A log-in leaves Data empty.
        {"0", "0", "20240105080000", "12", "alice", ""},
        // The data after the fourth ";" stays whole.
        {"1", "2", "20240105081000", "12", "alice", "21234000456789;31234000000001;1"},
        {"2", "1", "20240105082000", "12", "alice", "31234000000002;20240106100000"},
        // Fewer fields fill fewer columns.
        {"3", "x"},
        {"4", "5", "20240105083000", "12"},
    };
    // The heading row counts as a row: five lines of the file give 6. This has to hold before the
    // loops index the table by the expected rows.
    ASSERT_EQ(table.RowCount(), static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        // The loop covers all six columns even for short rows. For {"3", "x"} the columns 2 to 5
        // must read as "", so a value left over from a longer line would show up.
        for (size_t c = 0; c < 6; ++c)
            EXPECT_EQ(table.GetCell(int(c), int(r)), c < rows[r].size() ? rows[r][c] : "") << r << "," << c;
    }

    ASSERT_TRUE(printout->Print());
    const auto& draws = device.Draws;
    EXPECT_EQ(draws[0].Text, "Transaction Log for Station: 01");
    EXPECT_EQ(draws[0].Alignment, ui::TAlignment::taCenter);
    EXPECT_EQ(draws[0].Font.Size, 12);
    EXPECT_TRUE(draws[0].Font.Style.Bold && draws[0].Font.Style.Underline);
    EXPECT_EQ(draws[1].Text, "(File: " + ShownFileName(file) + ")");
    EXPECT_EQ(draws[1].Font.Size, 9);
    EXPECT_TRUE(draws[1].Font.Style.Italic);
    EXPECT_EQ(draws[3].Text, "Date/Time: 1/5/2024 14:32:09");
    EXPECT_TRUE(draws[3].Font.Style.Italic);
    EXPECT_EQ(draws[5].Text, "Number");
    EXPECT_TRUE(draws[5].Font.Style.Bold);
    // The name shown is the lower-case one; the file read is the real one.
    EXPECT_EQ(ShownFileName(file), ShownFileName(folder_) + "trans01.dat");
}

TEST_F(CircPrintoutsTest, AMissingFilePrintsTheHeadingsOnly) {
    TRecordingPrintDevice device;
    auto printout = LogPrintout(device, "01", folder_ + "Trans01.DAT", folder_ + "trans01.dat", kColumns, kNow);
    ASSERT_TRUE(printout->Print());
    // The one row is the headings. A file that cannot be found is no error for the log: Print
    // succeeds and the last text drawn is the last heading.
    EXPECT_EQ(dynamic_cast<TPrintTable&>(printout->GetPart(5)).RowCount(), 1);
    EXPECT_EQ(device.Texts().back(), "Data");
    // The empty braces make an array of eight zeros.
    EXPECT_EQ(CountTransactions(folder_ + "Trans01.DAT"), (std::array<int, 8>{}));
}

TEST_F(CircPrintoutsTest, ReceiptsListTheirRowsNewestFirst) {
    // Four types share three footers: check-outs and renewals end with the same recall notice.
    struct Case {
        int type;
        const char* title;
        const char* heading;
        const char* footer;
    } cases[] = {
        {ttCheckIn, "Circ Checkin Receipt", "Checkin Receipt from Station: 01", "Fines are payable in 30 days"},
        {ttCheckOut, "Circ Checkout Receipt", "Checkout Receipt from Station: 01", "All items are subject to recall"},
        {ttRenewal, "Circ Renew Receipt", "Renew Receipt from Station: 01", "All items are subject to recall"},
        {ttPayment, "Circ Payment Receipt", "Payment Receipt from Station: 01", "Thank you for your payment"},
    };
    for (const Case& c : cases) {
        TRecordingPrintDevice device;
        auto printout = ReceiptPrintout(device, c.type, "01", {});
        // Types without a receipt give a null pointer, so this must stop the test before the
        // printout is used.
        ASSERT_NE(printout, nullptr);
        EXPECT_EQ(printout->GetTitle(), c.title);
        ASSERT_TRUE(printout->Print());
        // No row of its type: the heading and the footer only.
        EXPECT_EQ(device.Texts(), (Texts{c.heading, " ", c.footer}));
        EXPECT_TRUE(device.Draws.back().Font.Style.Bold);
        EXPECT_EQ(device.Draws.back().Alignment, ui::TAlignment::taCenter);
    }
    // These are the types without a receipt. The caller gets no printout at all for them, not an
    // empty one, and must check for null.
    for (int type : {ttLogIn, ttAddFee, ttNewPatron, ttUsageCount}) {
        TRecordingPrintDevice device;
        EXPECT_EQ(ReceiptPrintout(device, type, "01", {}), nullptr) << type;
    }

    TRecordingPrintDevice device;
    // The receipt prints the rows in the order it is given them, here 14:35 before 14:34; putting
    // the newest first is the caller's work. Each "; " in Display starts a new line, so the first
    // row yields four lines and the second three.
    auto printout = ReceiptPrintout(device, ttCheckOut, "01",
                                    {{"1/5/2024 14:35:00", "Main Desk", "alice",
                                      "Patron: P; Item: I2; Type: Selected; Time: 1/6/2024 10:00:00 AM"},
                                     {"1/5/2024 14:34:00", "Main Desk", "alice", "Patron: P; Item: I1; Type: Regular"}});
    ASSERT_TRUE(printout->Print());
    // Each row takes three lines for time, location and user, a blank, its Display lines and
    // another blank. That makes 9 texts for the first row and 8 for the second, between the
    // heading with its blank and the footer.
    EXPECT_EQ(device.Texts(), (Texts{"Checkout Receipt from Station: 01", " ",
                                     "Date/Time: 1/5/2024 14:35:00", "Location: Main Desk", "Username: alice", " ",
                                     "Patron: P", "Item: I2", "Type: Selected", "Time: 1/6/2024 10:00:00 AM", " ",
                                     "Date/Time: 1/5/2024 14:34:00", "Location: Main Desk", "Username: alice", " ",
                                     "Patron: P", "Item: I1", "Type: Regular", " ",
                                     "All items are subject to recall"}));
    EXPECT_TRUE(device.Draws[2].Font.Style.Italic);
}

TEST_F(CircPrintoutsTest, TheSummaryCountsTheWholeFile) {
    // Of the twelve lines eight count. Left out are type 9, which is above the range, "x", the
    // empty line and -1. The lines come from two users, two locations and two days, as the count
    // does not filter by any of these.
    const std::string file = Write("Trans01.DAT",
                                   "0;20240101080000;3;bob\r\n"
                                   "2;20240101081000;3;bob;P;I;1\r\n"
                                   "2;20240101082000;3;bob;P;J;1\r\n"
                                   "9;20240101083000;3;bob\r\n"
                                   "x;20240101084000;3;bob\r\n"
                                   "\r\n"
                                   "0;20240105080000;12;alice\r\n"
                                   "1;20240105081000;12;alice;I\r\n"
                                   "3;20240105082000;12;alice;P;-1;1\r\n"
                                   "5;20240105083000;12;alice;P;-500\r\n"
                                   "7;20240105084000;12;alice;I\r\n"
                                   "-1;20240105085000;12;alice\r\n");
    // The index is the type: two log-ins at 0, one check-in at 1, two check-outs at 2, one renewal
    // at 3, one payment at 5 and one line of type 7, eight together.
    EXPECT_EQ(CountTransactions(file), (std::array<int, 8>{2, 1, 2, 1, 0, 1, 0, 1}));

    TRecordingPrintDevice device;
    auto printout = SummaryPrintout(device, "Summary Report for Station: 01", ShownFileName(file),
                                    CountTransactions(file), kNow);
    EXPECT_EQ(printout->GetTitle(), "Tarvik Summary");
    ASSERT_TRUE(printout->Print());
    // Payments are not printed.
    EXPECT_EQ(device.Lines(),
              (Texts{"1 0 Summary Report for Station: 01", "1 24  ", "1 44 Date/Time: 1/5/2024 14:32:09", "1 64  ",
                     "1 84 Transaction File:", "1 84 @250 " + ShownFileName(folder_) + "trans01.dat", "1 104 ", "1 104 @100 Logins:",
                     "1 104 @250 2", "1 124 ", "1 124 @100 Checkins:", "1 124 @250 1", "1 144 ",
                     "1 144 @100 Checkouts:", "1 144 @250 2", "1 164 ", "1 164 @100 Renewals:", "1 164 @250 1",
                     "1 184  "}));
}

TEST_F(CircPrintoutsTest, TheSummaryDialogShowsTheCountsAndPrintsThem) {
    TMainForm* form = Start();
    // The line of type 9 must not count, which leaves one log-in and one payment.
    Write("Trans01.DAT", "0;20240101080000;3;bob\r\n5;20240101083000;3;bob;P;-500\r\n9;x\r\n");
    const std::string pdf = folder_ + "summary.pdf";
    ui::Printer().SetOutputFile(pdf);
    // The answer has to be registered before the menu item is chosen, because the dialog runs
    // inside that call. The captured locals are still alive then.
    Responder().ExpectForm("TSummaryDlg", [&](ui::TForm& dialog) {
        auto& summary = static_cast<TSummaryDlg&>(dialog);
        EXPECT_EQ(summary.GetCaption(), "Summary Report for Station: 01");
        EXPECT_EQ(summary.FileLabel->GetCaption(), ShownFileName(folder_) + "trans01.dat");
        EXPECT_TRUE(summary.FileCaptionLabel->GetFont().Style.Bold);
        EXPECT_EQ(summary.LogInsLabel->GetCaption(), "1");
        EXPECT_EQ(summary.CheckInsLabel->GetCaption(), "0");
        EXPECT_EQ(summary.PaymentsLabel->GetCaption(), "1");
        EXPECT_EQ(summary.GetActiveControl(), summary.CloseBtn);
        // Print leaves the dialog open, so Close is still needed to end it.
        Click(summary.PrintBtn);
        Click(summary.CloseBtn);
    });
    ChooseMenuItem(form->MainMenu->FindItemByName("SummaryMenuItem"));
    // Shown again, it counts again: the file has grown.
    form->LogTransaction(ttCheckIn, "Item: I", "I");
    Responder().ExpectForm("TSummaryDlg", [](ui::TForm& dialog) {
        EXPECT_EQ(static_cast<TSummaryDlg&>(dialog).CheckInsLabel->GetCaption(), "1");
    }, ui::mrOk);
    form->SummaryExecute();
    // The form keeps the dialog after it has closed, and its counts can still be read.
    EXPECT_EQ(form->SummaryDlg->GetCounts()[ttCheckIn], 1);

    const std::vector<std::string> lines = PdfLines(pdf);
    // The skip stands after the checks of the dialog, so those run also on a machine without
    // pdftotext.
    if (lines.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Summary Report for Station: 01");
    // The dialog prints the current time, not kNow, so only the shape of the line can be checked.
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("Date/Time: \\d+/\\d+/\\d{4} \\d\\d:\\d\\d:\\d\\d")));
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("Transaction File: +" + ShownFileName(folder_) + "trans01.dat"))) << lines[2];
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("Logins: +1"))) << lines[3];
    // The PDF comes from the first showing, the only one in which Print was clicked, so the
    // check-in logged later does not appear in it.
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("Checkouts: +0"))) << lines[5];
    for (const std::string& line : lines) EXPECT_EQ(line.find("Payments"), std::string::npos);
}

TEST_F(CircPrintoutsTest, TheReceiptOfTheSelectedRowsAndTheLogThroughThePrinter) {
    TMainForm* form = Start();
    form->LogTransaction(ttLogIn, "", "");
    for (const char* item : {"31234000000001", "31234000000002"}) {
        // Two check-outs, a payment and a third check-out follow the log-in, so that the rows
        // selected below are not all neighbours.
        const TTransactionTexts loan = LoanTexts("21234000456789", item, TLoanKind::Regular);
        form->LogTransaction(ttCheckOut, loan.Display, loan.Data);
    }
    const TTransactionTexts payment = PaymentTexts("21234000456789", TDecimalAmount::Parse("-5"));
    form->LogTransaction(ttPayment, payment.Display, payment.Data);
    const TTransactionTexts third = LoanTexts("21234000456789", "31234000000003", TLoanKind::InHouse);
    form->LogTransaction(ttCheckOut, third.Display, third.Data);
    // Rows from the top: check-out 3, payment, check-out 2, check-out 1, log-in.
    TMultiColumnListBox* list = form->TransactionList;
    // Rows 0, 2 and 3 are the three check-outs; the payment at 1 and the log-in at 4 stay
    // unselected.
    for (int row : {0, 2, 3}) list->SetSelected(row, true);
    list->SetItemIndex(2);
    // The command's state is brought up to date once the selection and the current row are set.
    // The menu item chosen further down needs the action enabled.
    form->UpdateReceiptCommand();
    ASSERT_TRUE(form->PrintReceiptAction->GetEnabled());
    // The rows come in the list's order from the top, which is newest first: the third loan is
    // rows[0] and the first is rows[2].
    const std::vector<TReceiptRow> rows = form->SelectedRows(ttCheckOut);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Display, third.Display);
    EXPECT_EQ(rows[2].Display, "Patron: 21234000456789; Item: 31234000000001; Type: Regular");
    EXPECT_EQ(rows[0].Location, "Main Desk");
    EXPECT_EQ(rows[0].User, "alice");
    // The time is that of the run, so it is compared with the list's own cell instead of a
    // literal.
    EXPECT_EQ(rows[0].DateTime, list->GetCell(0, 2));

    const std::string receipt = folder_ + "receipt.pdf";
    // The path has to be set before each printout starts. A second path for the log keeps it from
    // overwriting the receipt.
    ui::Printer().SetOutputFile(receipt);
    ChooseMenuItem(form->MainMenu->FindItemByName("PrintReceiptMenuItem"));
    const std::string log = folder_ + "log.pdf";
    ui::Printer().SetOutputFile(log);
    ChooseMenuItem(form->MainMenu->FindItemByName("PrintLogFileMenuItem"));
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_FALSE(form->PrintAbortDlg->GetVisible());

    std::vector<std::string> lines = PdfLines(receipt);
    if (lines.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    std::vector<std::string> items;
    // Just the lines that begin with "Item: " are kept, one for each loan, which is enough to
    // prove which rows were printed and in what order.
    for (const std::string& line : lines)
        if (line.rfind("Item: ", 0) == 0) items.push_back(line);
    EXPECT_EQ(lines.front(), "Checkout Receipt from Station: 01");
    EXPECT_EQ(items, (Texts{"Item: 31234000000003", "Item: 31234000000002", "Item: 31234000000001"}));
    EXPECT_EQ(lines.back(), "All items are subject to recall");

    lines = PdfLines(log);
    // Nine lines are the heading, the file's name, the time, the column headings and the five
    // transactions.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Transaction Log for Station: 01");
    EXPECT_EQ(lines[1], "(File: " + ShownFileName(folder_) + "trans01.dat)");
    // The bold headings fill their narrow columns.
    EXPECT_TRUE(std::regex_match(lines[3], std::regex("Number *Transaction *Date/Time +Location +Username *Data")))
        << lines[3];
    EXPECT_TRUE(std::regex_match(lines[4], std::regex("0 +0 +\\d{14} +12 +alice"))) << lines[4];
    EXPECT_TRUE(std::regex_match(lines[5], std::regex("1 +2 +\\d{14} +12 +alice +21234000456789;31234000000001;1")))
        << lines[5];
    // The log follows the file from its oldest line, so the payment, row 1 of the list, has number
    // 3 here. The amount of -5 stands in the data as -500.
    EXPECT_TRUE(std::regex_match(lines[7], std::regex("3 +5 +\\d{14} +12 +alice +21234000456789;-500"))) << lines[7];
}

TEST_F(CircPrintoutsTest, WithoutAPrinterThePrintoutSaysSo) {
    // With a printer installed the message below would not come, so there is nothing to test on
    // such a machine.
    if (!ui::Printer().GetPrinters().empty()) GTEST_SKIP() << "this machine has a printer";
    TMainForm* form = Start();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "There is no default printer currently selected");
    ChooseMenuItem(form->MainMenu->FindItemByName("PrintLogFileMenuItem"));
    // The abort dialog must not be left open when printing could not even begin.
    EXPECT_FALSE(form->PrintAbortDlg->GetVisible());
}

}  // namespace
}  // namespace halvex::tarvik
