// The purchase-request list's Print over the stand-in server: the template
// fields of real requests (a table of the cases that matter), a page per
// request and none after the last, the refused data set, and the list
// window's Print of its selected rows through the program's printer to a
// PDF.
#include "client/acqz/requests/purchase_request_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/acqz/requests/purchase_request_management_form.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/output/export/export_data_sets.h"
#include "client/output/file_chooser.h"
#include "client/output/export/generator_registry.h"
#include "client/output/print_form.h"
#include "client/output/record_commands.h"
#include "client/output/formatters/text_formatter.h"
#include "platform/ui/menus.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/exceptions.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// The written lines with a marker where a page ends.
class TPagedLinesFormatter : public TTextLinesFormatter {
public:
    // Writes the break as an ordinary line, so GetLines() shows where it falls between the texts.
    void NewPage() override { WriteLine("<page>"); }
};

// Runs the generator directly on records fetched from the server, or through the list window, with
// this generator as the only one registered.
class PurchaseRequestOutputTest : public request_test::TRequestWindowTest {
protected:
    void SetUp() override
    {
        // The base goes first. The registry is then emptied before the generator is added, as the
        // Print test counts on finding exactly one format.
        TRequestWindowTest::SetUp();
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("prlist");
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        InstallPurchaseRequestListGenerator();
    }
    void TearDown() override
    {
        // Only the Print test installs the commands. Removing them here covers it also when an
        // ASSERT ends it early.
        RemoveRecordCommands();
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        TRequestWindowTest::TearDown();
        // Released after the base has torn down, so that anything it still closes finds the
        // folders in place.
        folders_.reset();
    }
    // The request of that id as the server sends it.
    TPartialPtr<TPurchaseRequestRecord> Request(int32_t id)
    {
        // An id that is not found gives an empty pointer, which the tests catch with ASSERT_TRUE
        // before they use the record.
        auto found = Requests(12, std::to_string(id));
        return found.empty() ? TPartialPtr<TPurchaseRequestRecord>() : std::move(found.front());
    }
    // Generates without the registry or any window. The data set and the formatter must both be
    // set before Generate(), and data has to live only until this returns.
    std::vector<std::string> Generate(TPurchaseRequestListExportDataSet& data)
    {
        TPurchaseRequestListGenerator generator;
        auto formatter = std::make_shared<TPagedLinesFormatter>();
        generator.SetDataSet(&data);
        generator.SetFormatter(formatter);
        generator.Generate();
        std::vector<std::string> lines;
        // Trailing blanks are cut so that the texts can be compared exactly. The lines are copied,
        // as the formatter goes when this returns.
        for (const std::string& line : formatter->GetLines()) lines.push_back(TFormatter::WithoutTrailingBlanks(line));
        return lines;
    }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
};

// The value a captioned line of the shipped template carries, "" when the
// field is not written.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& caption)
{
    // rfind with position 0 tests whether the line begins with the caption. The first such line
    // wins, so with several requests only the first one's value is found.
    for (const std::string& line : lines)
        if (line.rfind(caption, 0) == 0) {
            // "Title:   Winter Gardens" gives "Winter Gardens"; a line with the caption alone
            // gives "", the same as no line at all.
            const size_t value = line.find_first_not_of(' ', caption.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return std::string();
}

TEST_F(PurchaseRequestOutputTest, TheFieldsOfEachRequestComeFromItsRecordAndTheConnectionsLists)
{
    TConnection* connection = LogOn("alice", "secret");
    auto withIsbn = Request(1);
    auto withIssn = Request(6);
    auto anonymous = Request(9104);
    auto unknown = Request(7);
    ASSERT_TRUE(withIsbn && withIssn && anonymous && unknown);
    // Ids the lists do not have, no number and notes of blanks only.
    unknown->SetGroupId(17);
    // The changes stay in the record in hand, as nothing here saves it. The generator reads that
    // same object, so they show in the output.
    unknown->SetStatusId(99);
    unknown->SetISBN("");
    unknown->SetISSN("");
    unknown->SetNotes("   ");
    // Value is a std::string because the last row's date is worked out at run time. The rows cover
    // the fallbacks: 9104 has no requestor's name and shows its creator "bob"; the unknown group
    // 17 shows as its number, while the unknown status 99 shows nothing.
    const struct {
        TPurchaseRequestRecord* Record;
        const char* Caption;
        std::string Value;
    } cases[] = {
        {withIsbn.get(), "Title:", "The Left Hand of Darkness"},
        {withIsbn.get(), "ISBN/ISSN:", "9780441478125"},
        {withIsbn.get(), "Notes:", "*"},
        {withIsbn.get(), "Category:", "Book"},
        {withIsbn.get(), "Status:", "Submitted for review"},
        {withIsbn.get(), "Vendor:", "Acme Library Supply"},
        {withIsbn.get(), "Requestor:", "Reader 1"},
        {withIssn.get(), "ISBN/ISSN:", "0363-0277"},
        {withIssn.get(), "Category:", "Journal"},
        {withIssn.get(), "Group:", "Adult fiction"},
        {anonymous.get(), "Requestor:", "bob"},
        {anonymous.get(), "Vendor:", ""},
        {unknown.get(), "Group:", "17"},
        {unknown.get(), "Status:", ""},
        {unknown.get(), "ISBN/ISSN:", ""},
        {unknown.get(), "Notes:", ""},
        {unknown.get(), "Requested:", FormatDateTime("ddddd tt", unknown->GetDateCreated())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Record->GetRequestId()) + " " + c.Caption);
        // One record to a data set, so the first line with the caption belongs to this case. The
        // empty template name selects the default template.
        TPurchaseRequestListExportDataSet data({c.Record}, "", connection);
        EXPECT_EQ(ValueOf(Generate(data), c.Caption), c.Value);
    }
}

TEST_F(PurchaseRequestOutputTest, EveryRequestGetsAPageWithNoBreakAfterTheLast)
{
    TConnection* connection = LogOn("alice", "secret");
    auto a = Request(1), b = Request(6), c = Request(9100);
    ASSERT_TRUE(a && b && c);
    // The template is named outright here, where the test above leaves the name empty.
    TPurchaseRequestListExportDataSet data({a.get(), b.get(), c.get()}, kDefaultPurchaseRequestTemplate, connection);
    EXPECT_EQ(data.GetFormatName(), "Purchase Request Records");
    // The valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(data.GetPurchaseRequest(3), nullptr);
    const std::vector<std::string> lines = Generate(data);
    std::vector<std::string> titles;
    // Keeps only the titles and the page marks, in the order written, which leaves their sequence
    // to compare.
    for (const std::string& line : lines)
        if (line == "<page>" || line.rfind("Title:", 0) == 0) titles.push_back(line == "<page>" ? line : ValueOf({line}, "Title:"));
    // Three titles with two marks between them: one break fewer than there are requests.
    EXPECT_EQ(titles, (std::vector<std::string>{"The Left Hand of Darkness", "<page>", "Library Journal", "<page>",
                                                "Winter Gardens"}));
    EXPECT_NE(lines.back(), "<page>");
}

TEST_F(PurchaseRequestOutputTest, AChosenTemplateIsReadFromTheDataFolderAndAPathIsNot)
{
    TConnection* connection = LogOn("alice", "secret");
    auto request = Request(1);
    ASSERT_TRUE(request);
    // The folder has to exist first, as an ofstream creates a file but no directory.
    std::filesystem::create_directories(folders_->DataFolder());
    // The unnamed stream is closed at the end of the statement, so the file is complete before a
    // generator reads it. GetFieldText does not know "Shelf" and leaves that field empty.
    std::ofstream(folders_->DataFolder() + "/BranchPurchaseRequest.UTF")
        << "BeginPostTable\nTitle=Wanted:,0,20\nShelf=Shelf:,0,20\nEndPostTable\n";
    // Outside the data folders: must not be read, the shipped one is.
    const std::string outside = folders_->Root() + "/outside.utf";
    std::ofstream(outside) << "BeginPostTable\nAuthor=Outside:,0,20\nEndPostTable\n";
    // The caption found tells which template was read: "Wanted:" the one in the data folder,
    // "Title:" the shipped one, "Outside:" the one that must not be used. The two paths are
    // refused by name, while "missing.utf" passes as a plain name and falls back because it cannot
    // be read.
    const struct {
        std::string Template;
        const char* Caption;
    } cases[] = {
        {"BranchPurchaseRequest.UTF", "Wanted:"},
        {outside, "Title:"},
        {"../outside.utf", "Title:"},
        {"missing.utf", "Title:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Template);
        TPurchaseRequestListExportDataSet data({request.get()}, c.Template, connection);
        const std::vector<std::string> lines = Generate(data);
        EXPECT_EQ(ValueOf(lines, c.Caption), "The Left Hand of Darkness");
        // Checked for every case, so the outside template may not show up beside the expected one
        // either.
        EXPECT_EQ(ValueOf(lines, "Outside:"), "");
    }
}

TEST_F(PurchaseRequestOutputTest, OnlyAPurchaseRequestListIsTaken)
{
    TPurchaseRequestListGenerator generator;
    // An empty list without a connection is enough, as only its type is asked about.
    TPurchaseRequestListExportDataSet list({}, "", nullptr);
    EXPECT_TRUE(generator.SupportsDataSet(list));
    TExportText text({"a line"}, "Messages");
    EXPECT_FALSE(generator.SupportsDataSet(text));
    // The list was only asked about and the text is refused, so the generator has no
    // purchase-request data set when GenerateBody is called next.
    EXPECT_THROW(generator.SetDataSet(&text), Exception);
    try {
        generator.GenerateBody();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "TPurchaseRequestListGenerator: Invalid dataset type selected.  Please report this error.");
    }
}

TEST_F(PurchaseRequestOutputTest, TheListPrintsItsSelectedRowsThroughTheChosenTemplate)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    // Skipped before anything is installed or printed; TearDown still runs after a skip.
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    InstallRecordCommands();
    RecordPrinter()->SetPrintDevice(nullptr);
    auto* form = TPurchaseRequestManagementForm::ShowSearchResults(LogOn("alice", "secret"), nullptr);
    ASSERT_NE(form, nullptr);
    form->PurchaseRequestTree->ClearSelection();
    // Filled while walking the rows, not from the list of ids, because the pages are expected in
    // the order of the rows.
    std::vector<std::string> chosen;
    for (int row = 0; row < form->GetRowCount(); ++row)
        if (const int32_t id = form->GetRowRecord(row)->GetRequestId(); id == 1 || id == 6 || id == 9100) {
            form->SelectRow(row, true);
            chosen.push_back(form->GetRowRecord(row)->GetTitle());
        }
    // All three must be listed, or the comparison at the end would pass with fewer pages than
    // meant.
    ASSERT_EQ(chosen.size(), 3u);
    const std::string pdf = folders_->Root() + "/requests.pdf";
    // The PDF's path is set as the main printer, so the print goes to the file that is read back
    // below.
    TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    Responder().ExpectForm(
        "TFileChooser",
        [](ui::TForm& window) {
            auto& chooser = dynamic_cast<TFileChooser&>(window);
            const int shipped = chooser.TemplateCombo->GetItems().IndexOf(kDefaultPurchaseRequestTemplate);
            // Ends only the lambda: without the shipped template the combo is left alone and the
            // chooser still returns mrOk.
            ASSERT_GE(shipped, 0);
            chooser.TemplateCombo->SetItemIndex(shipped);
        },
        ui::mrOk);
    Responder().ExpectForm("TPrintForm", [](ui::TForm& window) {
        auto& print = dynamic_cast<TPrintForm&>(window);
        // A single format, since SetUp emptied the registry before adding this one. The ASSERT
        // also guards the Get(0) that follows.
        ASSERT_EQ(print.FormatCombo->GetItems().GetCount(), 1);
        EXPECT_EQ(print.FormatCombo->GetItems().Get(0), "Purchase Request Records");
        print.OKBtn->Click();
    });
    form->PrintSelectedMenuItem->Click();
    ui::testing::ProcessEvents();
    // Both windows must have opened by now, the chooser and then the print window.
    Responder().VerifyAndClear();
    // Printer() is shared by the whole program, so no output file is left set in it for later
    // tests.
    ui::Printer().SetOutputFile("");
    std::vector<std::string> printed;
    std::string text;
    // Gives the PDF's text twice: as lines, for the titles, and whole, for counting the form
    // feeds.
    ASSERT_TRUE(test_support::PdfTextLines(pdftotext, pdf, printed, text));
    std::vector<std::string> titles;
    for (const std::string& line : printed)
        if (line.rfind("Title:", 0) == 0) titles.push_back(ValueOf({line}, "Title:"));
    // Compares the order as well as the titles, so a page out of place fails too.
    EXPECT_EQ(titles, chosen) << text;
    // A page each: pdftotext ends every page with a form feed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << text;
}

}  // namespace
}  // namespace halvex
