// The print handler over the real record printer with a recording print
// device, the Print window answered by the scripted responder: which kinds
// print, how many runs and how many Print windows; customer slips by the
// word processor; and the word processor's documents with stand-ins for
// soffice and lp on PATH.

#include "client/output/receipts/receipt_print_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_test_support.h"
#include "client/output/formatters/print_device_test_support.h"
#include "client/output/record_commands.h"
#include "client/output/receipts/receipt_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/ui_testing.h"
#include "platform/wordproc/odf_test_support.h"
#include "platform/wordproc/odf_text_document.h"
#include "utilities/data_path.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;
using namespace wordproc_testing;

// The marks are independent of each other, so one copy may ask for several printouts.
struct TCopyMarks {
    bool Slip = false;
    bool Return = false;
    bool Replace = false;
};

// A saved receipt of order 5001 with one line and a copy per entry.
TPartialPtr<TXarRecAcqzReceipt> SavedReceipt(const std::vector<TCopyMarks>& copies)
{
    auto receipt = receipt_test::Receipt(
        receipt_test::OverTheWire(receipt_test::ReceiptElement(5001, {receipt_test::LineElement(1, 2)})));
    // The copies all go to the receipt's single line, in the order of the entries.
    for (const TCopyMarks& marks : copies) {
        auto copy = std::make_unique<TXarReceivedCopyRec>();
        copy->Quantity = 1;
        copy->PrintReceipt = marks.Slip;
        copy->ReturnPrint = marks.Return;
        copy->ReplacePrint = marks.Replace;
        receipt->GetLineItems().GetItem(0).AddReceivedCopy(std::move(copy), false);
    }
    return receipt;
}

// The server's customer receipt entries: barcode, title, template.
std::unique_ptr<TXarQelReceiptPrintList> CustomerList(const std::vector<std::vector<std::string>>& entries)
{
    std::vector<TBERValue> items;
    // Each entry needs all three strings, as they are indexed without a check.
    for (const auto& e : entries) {
        TBERValue entry = TBERValue::Sequence(ber_tables::QelReceiptPrintRec);
        entry[0] = TBERValue::Text(e[0]);
        entry[1] = TBERValue::Text(e[1]);
        entry[8] = TBERValue::Boolean(false);
        // This element comes out as the record's PrintFile, which decides between the word
        // processor and the record printer; element 0 comes out as BarcodeNumber.
        entry[9] = TBERValue::Text(e[2]);
        items.push_back(std::move(entry));
    }
    const TBERValue list = TBERValue::SequenceOf(std::move(items));
    return std::make_unique<TXarQelReceiptPrintList>(&list);
}

// Stands in for the word processor and keeps what it was asked to print. The receipts are
// destroyed when PrintReceipts returns, so only text is kept, as "3100 receiptQel.dot" for barcode
// 3100.
class TRecordingWordManager : public IQelReceiptWordManager {
public:
    void PrintReceipts(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts) override
    {
        for (const auto& receipt : receipts) Printed.push_back(receipt->BarcodeNumber + " " + receipt->PrintFile);
    }
    void SetTemplate(const std::string& name) override { Template = name; }
    std::vector<std::string> Printed;
    std::string Template;
};

// Runs the real record commands and swaps only the print device, so the tests count what reaches
// the printer. The device's counts add up over a whole test, which is why later checks expect
// running totals.
class ReceiptPrintHandlerTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterReceiptRecordClass();
        InstallRecordCommands();
        device_ = std::make_shared<testing_support::TRecordingPrintDevice>();
        // RecordPrinter() is dereferenced at once, so this comes after the record commands are
        // installed.
        RecordPrinter()->SetPrintDevice(device_);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still up.
        RemoveRecordCommands();
        TUiTest::TearDown();
    }
    // Queues one OK answer for the Print window. A test that then finds Pending() at 0 knows that
    // the window did come and took the answer.
    void ExpectOnePrintWindow()
    {
        Responder().ExpectForm("TPrintForm", ui::mrOk);
    }

    testing_support::TTemporaryUserFolders folders_{"receiptprint"};
    std::shared_ptr<testing_support::TRecordingPrintDevice> device_;
};

// The first copy goes into both the slips and the returns, the second into the replacements, which
// makes three runs. The slips open the window, so both notice runs are sent with showDialog false.
TEST_F(ReceiptPrintHandlerTest, EachKindPrintsOnceWithOnePrintWindow)
{
    ExpectOnePrintWindow();
    auto receipt = SavedReceipt({{true, true, false}, {false, false, true}});
    TReceiptPrintHandler handler([] { return false; });
    handler.HandleAddResponse(*receipt, false);
    // A slip, a return notice and a replacement notice.
    EXPECT_EQ(device_->Finished, 3);
    EXPECT_EQ(Responder().Pending(), 0u);
}

// No copy carries a mark, so the slips come from printAll alone. Both copies share one data set,
// hence one job and not two.
TEST_F(ReceiptPrintHandlerTest, PrintAllGivesEveryCopyASlip)
{
    ExpectOnePrintWindow();
    auto receipt = SavedReceipt({{false, false, false}, {false, false, false}});
    TReceiptPrintHandler([] { return false; }).HandleAddResponse(*receipt, true);
    EXPECT_EQ(device_->Finished, 1);
    EXPECT_EQ(device_->Jobs, 1);
    EXPECT_EQ(Responder().Pending(), 0u);
}

// With no slips and no returns, the replacement run is the first to print and has to open the
// window itself.
TEST_F(ReceiptPrintHandlerTest, ReplacementsAloneAskForThePrintWindow)
{
    ExpectOnePrintWindow();
    auto receipt = SavedReceipt({{false, false, true}});
    TReceiptPrintHandler([] { return false; }).HandleAddResponse(*receipt, false);
    EXPECT_EQ(device_->Finished, 1);
    EXPECT_EQ(Responder().Pending(), 0u);

    // Nothing asked: nothing printed, no window.
    auto quiet = SavedReceipt({{false, false, false}});
    TReceiptPrintHandler([] { return false; }).HandleAddResponse(*quiet, false);
    // Still the one run from the first receipt.
    EXPECT_EQ(device_->Finished, 1);
}

TEST_F(ReceiptPrintHandlerTest, CustomerSlipsOfAWordTemplateGoToTheWordProcessor)
{
    // The line is needed because the handler stops at a receipt without lines. Its slip mark plays
    // no part, since customer mode takes the server's list and never walks the copies.
    auto receipt = SavedReceipt({{true, false, false}});
    receipt->SetPrintList(CustomerList({{"3100", "Dune", "receiptQel.dot"}, {"3101", "Emma", "receiptQel.dot"}}));
    auto manager = std::make_shared<TRecordingWordManager>();
    TReceiptPrintHandler handler([] { return true; });
    // The hook hands out the same manager each time, so the test can read what was printed after
    // the handler has let go of it.
    handler.MakeWordManager = [manager] { return manager; };
    handler.HandleAddResponse(*receipt, false);
    EXPECT_EQ(manager->Printed, (std::vector<std::string>{"3100 receiptQel.dot", "3101 receiptQel.dot"}));
    // No Print window and nothing through the record printer.
    EXPECT_EQ(device_->Jobs, 0);

    // A ".utf" template prints through the record printer.
    ExpectOnePrintWindow();
    receipt->SetPrintList(CustomerList({{"3102", "Emma", "receiptQel.utf"}}));
    handler.HandleAddResponse(*receipt, false);
    EXPECT_EQ(device_->Finished, 1);
    // The count stays at the two slips of the first save, so the third went to the record printer
    // alone.
    EXPECT_EQ(manager->Printed.size(), 2u);
}

TEST_F(ReceiptPrintHandlerTest, ALinesDistributionAndTheBulkSerialsSlips)
{
    ExpectOnePrintWindow();
    auto receipt = SavedReceipt({{false, false, false}});
    TReceiptPrintHandler([] { return false; })
        .PrintDistribution(receipt->GetLineItems().GetItem(0), nullptr, "Ship by air", 101, "AB/100");
    EXPECT_EQ(device_->Finished, 1);
    EXPECT_EQ(Responder().Pending(), 0u);

    // A ".utf" template prints without the Print window, on its choices.
    std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts;
    receipts.push_back(TXarQelPrintReceipt::Create("3100", "Dune", "1", "", "", "", "am", "", false, "", "", "5001"));
    PrintCustomerReceipts(std::move(receipts), "receiptQel.utf", nullptr);
    // One run for the distribution and one for the slip. No second window answer was queued,
    // because this path passes showDialog false.
    EXPECT_EQ(device_->Finished, 2);
    EXPECT_EQ(Responder().Pending(), 0u);
}

// --- the word processor's documents ---

std::string SlipContent()
{
    // A small template with the cases the tests look for. The title holds sample text that filling
    // must replace, and the order bookmarks hold zeros that must give way to the real number. The
    // Start bookmarks mark paragraphs that are to disappear when their value is empty.
    return ContentXml("<text:p>Barcode <text:bookmark text:name=\"BarcodeNumberStart\"/>"
                      "<text:bookmark text:name=\"BarcodeNumber\"/></text:p>" +
                      RangeBookmark("Title", "Sample") + RangeBookmark("LCCN", "") +
                      "<text:p>LCCN <text:bookmark text:name=\"LCCNStart\"/></text:p>" +
                      RangeBookmark("OrderId_Barcode", "*0*") + RangeBookmark("OrderId_Number", "0"));
}

// Adds a template in the user's data folder and fake programs on PATH to the base fixture, so that
// the real word manager can run from filling a slip to printing it.
class QelReceiptWordManagerTest : public ReceiptPrintHandlerTest {
protected:
    void SetUp() override
    {
        ReceiptPrintHandlerTest::SetUp();
        fs::create_directories(folders_.DataFolder());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its template.
        ASSERT_TRUE(WriteOdtText(folders_.DataFolder() + "/receiptQel.odt", SlipContent()));
    }
    std::vector<std::unique_ptr<TXarQelPrintReceipt>> Receipts(const std::vector<std::string>& barcodes)
    {
        std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts;
        for (const std::string& barcode : barcodes) {
            // The title carries characters that XML reserves, so that a value written without
            // escaping would show.
            receipts.push_back(
                TXarQelPrintReceipt::Create(barcode, "Cats <&> dogs " + barcode, "101", "", "", "", "am", "", false, "",
                                            "", "5001"));
            // The file on disk is receiptQel.odt, so printing works only if the manager turns a
            // Word template name into the ODF one, whatever the case of its extension.
            receipts.back()->PrintFile = "receiptQel.DOT";
        }
        return receipts;
    }
    // The run folders soffice was handed, from its argument vector.
    std::string RunFolder() const
    {
        // The fake writes one argument to a line, and the sixth is the run folder. With fewer
        // arguments the result is an empty string, so check for that before relying on the path.
        const std::vector<std::string> args = wordproc_testing::Lines(Slurp(fakes_.Log() + "/soffice.args"));
        return args.size() > 5 ? args[5] : std::string();
    }

    // The base class is built first, so folders_ already has its root when this member is made.
    TFakePrograms fakes_{folders_.Root()};
};

// Follows three slips through one run. The middle one has no barcode, so it shows both that an
// empty value removes its paragraph and that the slip itself still prints.
TEST_F(QelReceiptWordManagerTest, SlipsAreFilledJoinedAndPrinted)
{
    // The fakes must be in place before PrintReceipts, which looks for the programs while it runs.
    fakes_.Office();
    fakes_.Lp();
    TQelReceiptWordManager manager;
    manager.PrintReceipts(Receipts({"3100", "", "3102"}));
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes_.Log() + "/converted.odt")) << printed.Error();
    const std::string xml = printed.ContentXml();
    EXPECT_NE(xml.find("Cats &lt;&amp;&gt; dogs 3100"), std::string::npos) << xml;
    // The order number 5001 appears between asterisks in the barcode bookmark, in place of the
    // template's "*0*".
    EXPECT_NE(xml.find("*5001*"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Sample"), std::string::npos) << xml;
    // Two page breaks; the empty barcode's and every empty LCCN's paragraph gone.
    size_t breaks = 0;
    // The closing quote and slash limit the hits to places where the name ends an empty element,
    // so other mentions of the name are not counted. Three slips have two gaps between them, hence
    // two breaks.
    for (size_t at = xml.find("HalvexPageBreak\"/>"); at != std::string::npos; at = xml.find("HalvexPageBreak\"/>", at + 1))
        ++breaks;
    EXPECT_EQ(breaks, 2u) << xml;
    size_t barcodes = 0;
    for (size_t at = xml.find("Barcode "); at != std::string::npos; at = xml.find("Barcode ", at + 1)) ++barcodes;
    // Three slips less the one whose barcode paragraph was removed.
    EXPECT_EQ(barcodes, 2u) << xml;
    EXPECT_EQ(xml.find("LCCN "), std::string::npos) << xml;
    EXPECT_EQ(Slurp(fakes_.Log() + "/printed"), "PDF of receipts");
    // The run's own profile, and its folder gone afterwards.
    const std::string run = RunFolder();
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(wordproc_testing::Lines(Slurp(fakes_.Log() + "/soffice.args"))[0], "-env:UserInstallation=file://" + run + "/profile");
    EXPECT_FALSE(fs::exists(run));
    EXPECT_TRUE(Responder().Messages().empty());
}

// The shipped template, kept as its parts: every bookmark the slips fill is
// in it, and a slip made from it prints.
TEST_F(QelReceiptWordManagerTest, TheShippedTemplateHoldsEveryBookmark)
{
    // Removes the fixture's small template, so that the slip printed further down has to come from
    // the shipped one.
    fs::remove(folders_.DataFolder() + "/receiptQel.odt");
    TOdfTextDocument shipped;
    ASSERT_TRUE(shipped.OpenParts(GetShippedDataFolder() + "/receiptQel.odt")) << shipped.Error();
    const std::vector<std::string> names = shipped.GetBookmarkNames();
    // The names come from the manager itself, so a bookmark added there is checked here without a
    // change to the test.
    for (const std::string& bookmark : TQelReceiptWordManager::BookmarkNames())
        EXPECT_NE(std::find(names.begin(), names.end(), bookmark), names.end()) << bookmark;
    // The Start bookmarks are listed by hand, so a new one has to be added here too.
    for (const char* start : {"BarcodeNumberStart", "LCCNStart", "VolumeStart", "IssueStart"})
        EXPECT_NE(std::find(names.begin(), names.end(), start), names.end()) << start;

    fakes_.Office();
    fakes_.Lp();
    TQelReceiptWordManager manager;
    manager.PrintReceipts(Receipts({"3100"}));
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes_.Log() + "/converted.odt")) << printed.Error();
    const std::string xml = printed.ContentXml();
    // The value is expected right after the bookmark, which itself stays in the document.
    EXPECT_NE(xml.find("Barcode: <text:bookmark text:name=\"BarcodeNumber\"/>3100"), std::string::npos) << xml;
    EXPECT_NE(xml.find("Monograph/Item"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("LCCN:"), std::string::npos) << xml;
    const std::vector<TZipEntry> entries = ReadZip(fakes_.Log() + "/converted.odt");
    ASSERT_FALSE(entries.empty());
    // An ODF package has its mimetype entry first and uncompressed, so that the file type can be
    // read without unpacking anything.
    EXPECT_EQ(entries[0].Name, "mimetype");
    EXPECT_TRUE(entries[0].Stored);
    EXPECT_TRUE(Responder().Messages().empty());
}

// A slip whose template is missing is left out, the others print, and the
// Messages window names the barcode left out.
TEST_F(QelReceiptWordManagerTest, ASlipThatCannotBeMadeIsLeftOut)
{
    fakes_.Office();
    fakes_.Lp();
    Responder().ExpectMessage(ui::mrOk);
    auto receipts = Receipts({"3100", "3101"});
    // Without SetTemplate each slip follows its own PrintFile, so only this one lacks a template.
    receipts[0]->PrintFile = "branchslip.dot";
    TQelReceiptWordManager manager;
    manager.PrintReceipts(std::move(receipts));
    TOdfTextDocument printed;
    ASSERT_TRUE(printed.Open(fakes_.Log() + "/converted.odt")) << printed.Error();
    const std::string xml = printed.ContentXml();
    EXPECT_NE(xml.find("dogs 3101"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("dogs 3100"), std::string::npos) << xml;
    // One slip is left, so there is nothing to separate and the slip left out must not leave a
    // break behind.
    EXPECT_EQ(xml.find("HalvexPageBreak\"/>"), std::string::npos) << xml;
    std::vector<std::string> lines;
    // The Messages window is not handed to the test, so it is looked for among the open forms by
    // its type.
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible())
            for (const std::string& line : messages->GetMessages()) lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{"This receipt was not printed: 3100"});
    EXPECT_EQ(Responder().Pending(), 0u);
}

// The run's folder cannot be made: the message names where it was to be.
TEST_F(QelReceiptWordManagerTest, NoFolderForTheRun)
{
    // Sets an environment variable for as long as the object lives, so that a changed value does
    // not reach the tests that follow. Name keeps the caller's pointer, which must outlive the
    // object; the string literals used here do.
    struct TVariable {
        TVariable(const char* name, const char* value) : Name(name)
        {
            // Copied before setenv, which may invalidate the pointer from getenv. An empty
            // optional means the variable was not set, which differs from being set to an empty
            // text, so the destructor removes it in that case.
            if (const char* old = std::getenv(name)) Old = old;
            setenv(name, value, 1);
        }
        ~TVariable()
        {
            if (Old) setenv(Name, Old->c_str(), 1);
            else unsetenv(Name);
        }
        const char* Name;
        std::optional<std::string> Old;
    };
    const std::string missing = folders_.Root() + "/no-such-folder";
    // Both variables point at the same absent folder, so neither offers a usable place and the
    // expected message names one path.
    TVariable runtime("XDG_RUNTIME_DIR", missing.c_str());
    TVariable tmp("TMPDIR", missing.c_str());
    // Both programs are available, which leaves the folder as the sole reason for the failure.
    fakes_.Office();
    fakes_.Lp();
    Responder().ExpectMessage(ui::mrOk);
    TQelReceiptWordManager().PrintReceipts(Receipts({"3100"}));
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].text, "Could not create a folder for the receipts in " + missing + ".");
    // soffice writes this file when it starts, so its absence shows the run ended before that.
    EXPECT_FALSE(fs::exists(fakes_.Log() + "/soffice.args"));
}

// Three failures in turn with one manager, whose time limit and template carry over from step to
// step. The answers are queued at the start and the messages cleared between steps, so that each
// step sees its own.
TEST_F(QelReceiptWordManagerTest, FailuresAreReportedAndTheFolderGoes)
{
    // None on PATH.
    Responder().ExpectMessage(ui::mrOk).ExpectMessage(ui::mrOk).ExpectMessage(ui::mrOk);
    TQelReceiptWordManager manager;
    manager.PrintReceipts(Receipts({"3100"}));
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find("does not have software required"), std::string::npos);
    Responder().ClearMessages();

    // A soffice that hangs is ended at the limit.
    fakes_.Program("soffice", "printf '%s\\n' \"$@\" > \"$HALVEX_FAKE_LOG/soffice.args\"\nexec sleep 30\n");
    fakes_.Lp();
    // 300 ms against a sleep of 30 seconds, so the limit is sure to be reached and the test stays
    // short.
    manager.TimeLimitMs = 300;
    manager.PrintReceipts(Receipts({"3100"}));
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].text, "Sorry, there was a problem printing the receipt.\n\nsoffice could not "
                                              "make a PDF of the document. It is kept as \"" +
                                                  folders_.DataFolder() + "/Unprinted/receipts (2).odt\".");
    EXPECT_TRUE(fs::exists(folders_.DataFolder() + "/Unprinted/receipts (2).odt"));
    // The run folder goes even after a failure; what is kept is the joined document in the
    // Unprinted folder.
    EXPECT_FALSE(fs::exists(RunFolder()));
    // With no PDF made, lp is not reached.
    EXPECT_FALSE(fs::exists(fakes_.Log() + "/printed"));
    Responder().ClearMessages();

    // A missing template: that slip is left out, nothing else to print.
    manager.SetTemplate("missing.dot");
    manager.PrintReceipts(Receipts({"3100"}));
    // More messages may follow, so only the first one's text is fixed.
    ASSERT_GE(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].text,
              "Sorry, the receipt cannot be printed because the template file is missing.");
}

}  // namespace
}  // namespace halvex
