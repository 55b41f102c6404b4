// The Print and Save commands with their windows, through the real
// connection to the stand-in server: the Print window's formats, range and
// remembered format, a print read back from a PDF, copies and printing in
// the background over a second connection on the recording printer, the
// "Warning!" question's three answers, the CSV names, the cancelled flag and
// a generation that fails.

#include "client/output/record_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "client/output/export/export_data_sets.h"
#include "client/output/export/export_loans.h"
#include "client/output/export/export_trees.h"
#include "client/output/file_exists_form.h"
#include "client/output/export/generator_registry.h"
#include "client/output/export/generator_test_support.h"
#include "client/output/export/marc_generators.h"
#include "client/output/formatters/print_device_test_support.h"
#include "client/output/print_form.h"
#include "client/output/record_output.h"
#include "client/protocol/connection/connection_manager.h"
#include "client/protocol/connection/connection_ui.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "utilities/settings/printer_configuration.h"
#include "utilities/singleton.h"
#include "utilities/testing/process.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using output_test::FileBytes;
using testing_support::TRecordingPrintDevice;

constexpr int kUseAny = 1016;

// A generator of the tests: a name, the data sets it takes, and what its
// body does besides writing its name.
class TTestGenerator : public TFormatGenerator {
public:
    // The accepts function decides which data sets offer this format. The body may be left out;
    // GenerateBody tests for that before calling it.
    TTestGenerator(std::string name, std::function<bool(const TExportDataSet&)> accepts,
                   std::function<void(TTestGenerator&)> body = {})
        : name_(std::move(name)), accepts_(std::move(accepts)), body_(std::move(body))
    {
    }
    std::string GetFormatName() const override { return name_; }
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override { return accepts_(dataSet); }
    int SetOption(int option) override
    {
        Options.push_back(option);
        return option;
    }
    void GenerateBody() override
    {
        // The name goes out as a line of its own, so a test can find in the recorded texts which
        // format was printed. It is written before the body runs, so a body that throws does so
        // with output already begun.
        GetFormatter()->OutputLine(name_, oaLeft, 0, 100);
        GetFormatter()->NewLine();
        if (body_) body_(*this);
    }
    std::vector<int> Options;

private:
    std::string name_;
    std::function<bool(const TExportDataSet&)> accepts_;
    std::function<void(TTestGenerator&)> body_;
};

// Serves as the accepts function of a test generator; the dynamic_cast also takes classes derived
// from T.
template <class T>
bool Is(const TExportDataSet& dataSet)
{
    return dynamic_cast<const T*>(&dataSet) != nullptr;
}

// Registers a test generator under the name of a row. The lambda copies its arguments because the
// registry calls it long after Row has returned, and each call makes a new generator.
void Row(const char* row, std::string name, std::function<bool(const TExportDataSet&)> accepts,
         std::function<void(TTestGenerator&)> body = {})
{
    TPSEGeneratorFactory::RegisterGenerator(row, [=] { return std::make_shared<TTestGenerator>(name, accepts, body); });
}

// The cast to a reference throws on another kind of form, so a wrong window fails the test instead
// of being used through a null pointer.
TPrintForm& PrintWindow(ui::TForm& form) { return dynamic_cast<TPrintForm&>(form); }

std::vector<std::string> Entries(ui::TComboBox& combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo.GetItems().GetCount(); ++i) entries.push_back(combo.GetItems().Get(i));
    return entries;
}

// The stand-in's entry with alice's credentials, for the connection manager.
class TStandInConnectionUI : public TSilentConnectionUI {
public:
    explicit TStandInConnectionUI(int port) : port_(port) {}
    // Both ways of asking lead to the same server, and the name passed to FindServer is ignored,
    // so the connection manager can log in without a window.
    bool ChooseServer(TConnectionSettings& server) override { return FindServer("halvex", server); }
    bool FindServer(const std::string&, TConnectionSettings& server) override
    {
        server.Name = "halvex";
        server.Address = "127.0.0.1";
        server.Port = port_;
        server.DefaultDatabase = "Default";
        server.UserID = "alice";
        server.Password = "secret";
        server.LoginKind = 3;
        return true;
    }

private:
    int port_;
};

// Runs each test with new commands, a new recording device and its own user folders, while one
// server serves the whole suite. Tests queue the answers to the windows first and then call the
// command, because the modal windows open and close inside that call.
class RecordCommandsTest : public output_test::TStandInTest {
protected:
    static void SetUpTestSuite() { StartServer(); }
    static void TearDownTestSuite() { StopServer(); }
    void SetUp() override
    {
        TStandInTest::SetUp();
        // Settings written by a test, such as the remembered format or the main printer, land in
        // these folders and do not reach the next test.
        folders_ = std::make_unique<testing_support::TTemporaryUserFolders>("recordcommands");
        // The registry is shared by the whole program; clearing it first gives each test exactly
        // the three formats below plus those it adds with Row.
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        TPSEGeneratorFactory::RegisterGenerator("TMARC2709Generator", [] { return std::make_shared<TMARC2709Generator>(); });
        TPSEGeneratorFactory::RegisterGenerator("TMARCTextGenerator", [] { return std::make_shared<TMARCTextGenerator>(); });
        TPSEGeneratorFactory::RegisterGenerator("TTextGenerator", [] { return std::make_shared<TTextGenerator>(); });
        InstallRecordCommands();
        device_ = std::make_shared<TRecordingPrintDevice>();
        // The printer exists only after InstallRecordCommands, so the device has to be set after
        // it.
        RecordPrinter()->SetPrintDevice(device_);
    }
    void TearDown() override
    {
        RemoveRecordCommands();
        TPSEGeneratorFactory::ClearRegisteredGenerators();
        // A test may have installed a handler that was a local variable and is gone by now; this
        // drops the pointer to it.
        SetConnectionHandler(nullptr);
        SetConnectionUI(nullptr);
        folders_.reset();
        TStandInTest::TearDown();
    }
    // The data sets in these tests are built on the plain pointer of the search, so the returned
    // pointer has to be kept as long as they are used.
    TAPISearchPtr Search(const std::string& term)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "Default", 5, kUseAny, term);
        search->SetQueryText("Keyword: " + term);
        search->Execute();
        return search;
    }
    // The title given here comes back in the printed heading "Text from the Message Display
    // Window".
    std::shared_ptr<TExportText> Text(std::vector<std::string> lines)
    {
        return std::make_shared<TExportText>(std::move(lines), "the Message Display Window");
    }
    std::string File(const std::string& name) const { return folders_->Root() + "/" + name; }

    std::unique_ptr<testing_support::TTemporaryUserFolders> folders_;
    std::shared_ptr<TRecordingPrintDevice> device_;
};

// ---- the Print window

TEST_F(RecordCommandsTest, ThePrintWindowListsTheFormatsOfTheDataSetButTheExchangeFile)
{
    // SetUp registered the MARC format earlier, yet the list below starts with these two rows, so
    // the order does not follow the time of registration.
    Row("TBriefBibliographicGenerator", "List of Titles", Is<TExportSingleBibRecords>);
    Row("TCardGenerator", "Full", Is<TExportSingleBibRecords>);
    TAPISearchPtr search = Search("vineyard");
    auto* form = ui::Create<TPrintForm>(&ui::Application());
    TExportSingleBibRecords titles(search.get());
    form->SetDataSet(&titles);
    EXPECT_EQ(form->DataSetTypeLabel->GetCaption(), "Bibliographic Records");
    // SetUp also registered the binary MARC format, and it takes these records; its absence here
    // shows that the Print window leaves it out.
    EXPECT_EQ(Entries(*form->FormatCombo), (std::vector<std::string>{"List of Titles", "Full", "MARC"}));
    EXPECT_EQ(form->FormatCombo->GetItemIndex(), 0);
    EXPECT_EQ(form->GetSelectedGenerator()->GetFormatName(), "List of Titles");
    // The mask pads the number with blanks to five characters; GetCopies still reads it as 1.
    EXPECT_EQ(form->NumberOfCopiesMask->GetEditText(), "    1");
    EXPECT_EQ(form->GetCopies(), 1);
    EXPECT_TRUE(form->SelectedRecordsRadio->GetChecked());
    EXPECT_FALSE(form->RangeGroupBox->GetEnabled());

    // A data set no generator takes: nothing to choose, nothing to print.
    TExportThankYouData unknown({"x"}, "lines");
    form->SetDataSet(&unknown);
    EXPECT_TRUE(Entries(*form->FormatCombo).empty());
    EXPECT_EQ(form->GetSelectedGenerator(), nullptr);
    // The form is freed while both data sets still exist, since it was given plain pointers to
    // them.
    ui::TComponent::Free(form);
}

TEST_F(RecordCommandsTest, TheRangeIsOfferedForLoansAndForTreesOnlyWithHierarchies)
{
    auto* form = ui::Create<TPrintForm>(&ui::Application());
    // An empty list is enough: whether the range is offered depends on the kind of data set, not
    // on its records.
    TExportLoanData loans(std::vector<TXarLoanData*>{}, connection_, "Loans");
    form->SetDataSet(&loans);
    EXPECT_TRUE(form->RangeGroupBox->GetEnabled());
    EXPECT_TRUE(form->AllRadio->GetChecked());
    EXPECT_TRUE(form->SelectedRecordsRadio->GetEnabled());
    EXPECT_FALSE(form->SelectWithChildRadioButton->GetEnabled());
    // Option 0 belongs to "all"; the last part of this test shows 1 where the range is not
    // offered.
    EXPECT_EQ(form->GetRangeOption(), 0);

    // alice's profile has record hierarchies and FRBR; bob's has neither.
    connection_->RequestParameters(pkGeneral, {});
    // The tree is owned by the form, so freeing the form frees it too.
    auto* tree = new ui::TStringTree(form);
    TExportBibTreeData contents(tree, connection_, "View Record");
    form->SetDataSet(&contents);
    EXPECT_TRUE(form->RangeGroupBox->GetEnabled());
    EXPECT_TRUE(form->SelectWithChildRadioButton->GetEnabled());
    ui::TComponent::Free(form);

    // The second user logs in through a handler of its own, which leaves the fixture's connection
    // as it is.
    TConnectionHandler other;
    TConnection* clerk = server::testing::LogIn(other, server_->Port(), "bob", "builder");
    clerk->RequestParameters(pkGeneral, {});
    form = ui::Create<TPrintForm>(&ui::Application());
    tree = new ui::TStringTree(form);
    TExportBibTreeData clerkContents(tree, clerk, "View Record");
    form->SetDataSet(&clerkContents);
    EXPECT_FALSE(form->RangeGroupBox->GetEnabled());
    EXPECT_FALSE(form->SelectWithChildRadioButton->GetEnabled());
    EXPECT_EQ(form->GetRangeOption(), 1);
    ui::TComponent::Free(form);
}

TEST_F(RecordCommandsTest, TheFormatOfBibliographicRecordsIsRememberedForTheUserOnly)
{
    Row("TBriefBibliographicGenerator", "List of Titles", Is<TExportSingleBibRecords>);
    Row("TCardGenerator", "Full", Is<TExportSingleBibRecords>);
    TAPISearchPtr search = Search("vineyard");
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        // Entry 1 is "Full", not the default entry 0, so finding it again later proves that it was
        // remembered.
        PrintWindow(form).FormatCombo->SetItemIndex(1);
        PrintWindow(form).OKBtn->Click();
    });
    RecordPrinter()->Export(std::make_shared<TExportSingleBibRecords>(search.get()), false);
    EXPECT_EQ(TRegistryPrinterConfiguration().GetPrintingFormat(), "Full");
    // "Full" is the line that the test generator writes in GenerateBody.
    EXPECT_NE(std::find(device_->Texts().begin(), device_->Texts().end(), "Full"), device_->Texts().end());

    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        EXPECT_EQ(PrintWindow(form).FormatCombo->GetText(), "Full");
        PrintWindow(form).CancelBtn->Click();
    });
    RecordPrinter()->Export(std::make_shared<TExportSingleBibRecords>(search.get()), false);

    // Text lines printed in another format leave the choice alone.
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) { PrintWindow(form).OKBtn->Click(); });
    // Text lines offer only the format "Text", so this print is confirmed in a format other than
    // the remembered one.
    RecordPrinter()->Export(Text({"one"}), false);
    EXPECT_EQ(TRegistryPrinterConfiguration().GetPrintingFormat(), "Full");

    // Another user of this computer starts with the first format.
    testing_support::TTemporaryUserFolders colleague("recordcommands-colleague");
    EXPECT_EQ(TRegistryPrinterConfiguration().GetPrintingFormat(), "");
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        EXPECT_EQ(PrintWindow(form).FormatCombo->GetText(), "List of Titles");
        PrintWindow(form).CancelBtn->Click();
    });
    RecordPrinter()->Export(std::make_shared<TExportSingleBibRecords>(search.get()), false);
}

// ---- printing

TEST_F(RecordCommandsTest, TextLinesPrintedToAPdfFileReadBack)
{
    const std::string pdftotext = test_support::FindProgram("pdftotext");
    if (pdftotext.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the PDF is not read back";
    // Without a device the formatter draws on the program's printer instead of the recorder, which
    // makes the PDF real.
    RecordPrinter()->SetPrintDevice(nullptr);
    const std::string pdf = File("messages.pdf");
    // The path of a file stands as the main printer, and the print ends up in that file.
    TRegistryPrinterConfiguration().SetMainPrinter(pdf);
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        EXPECT_EQ(Entries(*PrintWindow(form).FormatCombo), std::vector<std::string>{"Text"});
        PrintWindow(form).OKBtn->Click();
    });
    RecordPrinter()->Export(Text({"The item is overdue.", "Fines: 2.50"}), false);
    // The printer object is shared by the program; its output file is cleared so that later prints
    // do not go to this PDF.
    ui::Printer().SetOutputFile("");
    EXPECT_FALSE(RecordPrinter()->GetCancelled());
    std::string text;
    std::vector<std::string> lines;
    ASSERT_TRUE(test_support::PdfTextLines(pdftotext, pdf, lines, text));
    EXPECT_NE(text.find("Text from the Message Display Window"), std::string::npos) << text;
    // The comparison checks the order of the lines. If the first were missing, find would return
    // npos, the largest value, and the test would fail.
    EXPECT_LT(text.find("The item is overdue."), text.find("Fines: 2.50")) << text;
}

TEST_F(RecordCommandsTest, CopiesOfTheWindowGoToThePrinterAndAreKeptForPrintsWithoutIt)
{
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        PrintWindow(form).NumberOfCopiesMask->SetText("3");
        PrintWindow(form).OKBtn->Click();
    });
    RecordPrinter()->Export(Text({"one"}), false);
    // The three copies reach the device directly from the window.
    EXPECT_EQ(device_->Copies, 3);
    EXPECT_EQ(device_->Finished, 1);
    // The printer's own entries keep what their last window gave.
    EXPECT_EQ(RecordPrinter()->GetCopies(), 0);

    auto generator = std::make_shared<TTextGenerator>();
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        // Text that is not a number counts as one copy, as the next check shows.
        PrintWindow(form).NumberOfCopiesMask->SetText("x");
        PrintWindow(form).OKBtn->Click();
    });
    RecordPrinter()->Print(Text({"two"}), generator, true);
    EXPECT_EQ(RecordPrinter()->GetCopies(), 1);
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        PrintWindow(form).NumberOfCopiesUpDown->SetPosition(2);
        PrintWindow(form).OKBtn->Click();
    });
    RecordPrinter()->Print(Text({"three"}), generator, true);
    EXPECT_EQ(RecordPrinter()->GetCopies(), 2);
    // No window is queued: this print must use the 2 copies kept from the one before.
    RecordPrinter()->Print(Text({"four"}), generator, false);
    EXPECT_EQ(device_->Copies, 2);
    // One print through Export and three through Print make four finished jobs.
    EXPECT_EQ(device_->Finished, 4);
    // An answer still waiting here would mean that an expected window never opened.
    EXPECT_EQ(Responder().Pending(), 0u);
}

TEST_F(RecordCommandsTest, ABackgroundPrintRunsOverASecondConnectionThatGoesAfterwards)
{
    // The handler is a local variable and must outlive every connection in this test; the desk
    // connection is therefore closed on the last line.
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    SetConnectionUI(std::make_shared<TStandInConnectionUI>(server_->Port()));
    TConnection* desk = TSingleton<TConnectionManager>::Instance().Connect();
    ASSERT_NE(desk, nullptr);
    // Counts the sessions on the server, which tells whether a second connection was really made
    // and ended, independently of the client's own count.
    const auto sessions = [] { return server_->Server().GetSessionCount(); };
    const int before = sessions();
    // These start with values that would fail the checks below, so the checks hold only if the
    // generator really ran and set them.
    TConnection* printedOver = nullptr;
    int during = 0;
    bool waitShown = true;
    // The body captures the local variables by reference; that works because it runs inside the
    // Export call below.
    Row("TAcqzClaimGenerator", "Claims", Is<TExportRecordList>, [&](TTestGenerator& generator) {
        printedOver = generator.GetDataSet()->GetConnection();
        during = sessions();
        // The wait window must be gone before the generation starts, not merely after the print.
        waitShown = RecordPrinter()->GetWaitWindow() != nullptr;
    });
    // The list needs no records; it only has to be a TExportRecordList, the kind whose connection
    // can be switched.
    auto list = std::make_shared<TExportRecordList>(std::vector<std::unique_ptr<TObject>>{}, desk);
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        TPrintForm& print = PrintWindow(form);
        EXPECT_TRUE(print.BackgroundPrint->GetVisible());
        print.BackgroundPrint->SetChecked(true);
        EXPECT_TRUE(print.PrintInBackground());
        print.OKBtn->Click();
    });
    RecordPrinter()->Export(list, false);
    ASSERT_NE(printedOver, nullptr);
    EXPECT_NE(printedOver, desk);
    EXPECT_EQ(during, before + 1);
    EXPECT_FALSE(waitShown);
    // The client has dropped the second connection by the time Export returns, and the desk
    // connection is still the current one.
    EXPECT_EQ(handler.GetConnectionCount(), 1);
    EXPECT_EQ(handler.GetCurrentConnection(), desk);
    // The list was switched to the second connection for the print and must have its own one back.
    EXPECT_EQ(list->GetConnection(), desk);
    // The server may notice the closed connection a little later, so this waits in steps of 10 ms,
    // at most 200 times or about two seconds, before the check.
    for (int i = 0; i < 200 && sessions() != before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sessions(), before);

    // Other data sets print over their own connection, without the choice.
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        EXPECT_FALSE(PrintWindow(form).BackgroundPrint->GetVisible());
        PrintWindow(form).OKBtn->Click();
    });
    RecordPrinter()->Export(Text({"one"}), false);
    EXPECT_EQ(handler.GetConnectionCount(), 1);
    TSingleton<TConnectionManager>::Instance().Disconnect(desk);
}

TEST_F(RecordCommandsTest, TheCancelledFlagTellsOfTheLastPrintWindow)
{
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) { PrintWindow(form).CancelBtn->Click(); });
    // The weak pointer shows whether anything still holds the data set after the command, without
    // keeping it alive itself.
    std::weak_ptr<TExportDataSet> cancelled;
    {
        // The inner block ends the life of the local pointer, and the move empties it, so only the
        // command could still hold the data.
        auto text = Text({"one"});
        cancelled = text;
        GetRecordOutput()->Print(std::move(text), false);
    }
    EXPECT_TRUE(GetRecordOutput()->IsPrintCancelled());
    EXPECT_TRUE(cancelled.expired());
    // A cancelled window must not even start a job on the device.
    EXPECT_EQ(device_->Jobs, 0);
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) { PrintWindow(form).OKBtn->Click(); });
    // This goes through Output with the command number instead of calling Print, so the mapping of
    // the number is covered too.
    GetRecordOutput()->Output(cmPrint, Text({"one"}));
    EXPECT_FALSE(GetRecordOutput()->IsPrintCancelled());
    EXPECT_EQ(device_->Jobs, 1);
}

TEST_F(RecordCommandsTest, AFailingGenerationAbortsThePrintAndReachesTheCaller)
{
    // The name line has been written when the body throws, so the formatter is active and there is
    // a job to abort.
    Row("TAcqzClaimGenerator", "Broken", Is<TExportText>,
        [](TTestGenerator&) { throw Exception("the template is missing"); });
    Responder().ExpectForm("TPrintForm", [](ui::TForm& form) {
        // The failing format stands first in the list, ahead of the "Text" format from SetUp.
        PrintWindow(form).FormatCombo->SetItemIndex(0);
        PrintWindow(form).OKBtn->Click();
    });
    std::weak_ptr<TExportDataSet> data;
    try {
        auto text = Text({"one"});
        data = text;
        RecordPrinter()->Export(std::move(text), false);
        // Reached only if Export swallowed the exception.
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(DescribeException(e), "Exception Exception has been raised: the template is missing");
    }
    // The job must be aborted once and never finished, or a half-made print would count as done.
    EXPECT_EQ(device_->Aborted, 1);
    EXPECT_EQ(device_->Finished, 0);
    // The data set is released even though the command was left by an exception.
    EXPECT_TRUE(data.expired());
}

// ---- saving

TEST_F(RecordCommandsTest, AnExistingFileIsOverwrittenAppendedToOrLeftAlone)
{
    const std::string file = File("messages.txt");
    // Runs one save with the given answer to the question and returns the bytes of the file
    // afterwards.
    const auto save = [&](const std::function<void(TFileExistsForm&)>& answer, const std::string& line) {
        // Every round starts from the same content. The temporary stream is closed at the end of
        // this statement, before the saver opens the file; binary mode keeps the line end exactly
        // as written.
        std::ofstream(file, std::ios::binary) << "kept\r\n";
        Responder().ExpectSaveFile(file, [&](ui::TOpenDialog& dialog) {
            EXPECT_EQ(dialog.Title, "Save Records");
            EXPECT_EQ(dialog.Filter, "Text|*.txt|");
            EXPECT_EQ(dialog.FilterIndex, 1);
            // The dialog's own overwrite prompt must be off, otherwise the user would be asked
            // twice.
            EXPECT_EQ(dialog.Options & ui::ofOverwritePrompt, 0u);
        });
        Responder().ExpectForm("TFileExistsForm", [&](ui::TForm& form) {
            auto& question = dynamic_cast<TFileExistsForm&>(form);
            EXPECT_EQ(question.WarningLabel->GetCaption(),
                      file + " already exists. Do you want to overwrite the file, append to the file, or cancel?");
            // The focus starts on the Overwrite button.
            EXPECT_EQ(question.GetActiveControl(), question.OverwriteBtn);
            answer(question);
        });
        RecordFileSaver()->Export(Text({line}), false);
        return FileBytes(file);
    };
    EXPECT_EQ(save([](TFileExistsForm& q) { q.OverwriteBtn->Click(); }, "new"), "new\r\n");
    EXPECT_EQ(save([](TFileExistsForm& q) { q.AppendBtn->Click(); }, "more"), "kept\r\nmore\r\n");
    // Cancel must leave the old content untouched, so "lost" appears nowhere.
    EXPECT_EQ(save([](TFileExistsForm& q) { q.CancelBtn->Click(); }, "lost"), "kept\r\n");
    // The next dialog starts where the last one saved.
    EXPECT_EQ(RecordFileSaver()->GetInitialFolder(), folders_->Root());
}

TEST_F(RecordCommandsTest, TheFirstSaveDialogStartsInTheDocumentsFolder)
{
    // SetUp makes a new saver for each test, so no folder has been remembered yet.
    Responder().ExpectSaveFile("", [](ui::TOpenDialog& dialog) { EXPECT_EQ(dialog.InitialDir, ui::DocumentsFolder()); });
    RecordFileSaver()->Export(Text({"one"}), false);
}

TEST_F(RecordCommandsTest, TheExchangeFileIsChosenByItsFilterAndAskedAboutUnderItsOwnName)
{
    TAPISearchPtr search = Search("vineyard");
    // Without any hits the files checked below would hold no records to look at.
    ASSERT_GT(search->GetResultCount(), 0u);
    const std::string file = File("titles");
    // Only "titles.rec" exists, not "titles". The question can therefore appear only if the ending
    // was added before the test for an existing file.
    std::ofstream(file + ".rec") << "older";
    Responder().ExpectSaveFile(file, [](ui::TOpenDialog& dialog) {
        EXPECT_EQ(dialog.Filter, "MARC (Binary)|*.rec|MARC|*.txt|");
        // The binary format is the first filter; the saver picks the generator by this number, not
        // by the ending of the file.
        dialog.FilterIndex = 1;
    });
    Responder().ExpectForm("TFileExistsForm", [&](ui::TForm& form) {
        EXPECT_EQ(dynamic_cast<TFileExistsForm&>(form).FileName, file + ".rec");
        dynamic_cast<TFileExistsForm&>(form).OverwriteBtn->Click();
    });
    RecordFileSaver()->Export(std::make_shared<TExportSingleBibRecords>(search.get()), false);
    const std::string bytes = FileBytes(file + ".rec");
    ASSERT_GT(bytes.size(), 24u);
    // An ISO 2709 record ends with the byte 0x1D, so the file holds complete records and not the
    // word "older".
    EXPECT_EQ(bytes.back(), '\x1D');

    // The second filter selects the text form. No such file exists yet, so no question is queued.
    Responder().ExpectSaveFile(file + ".txt", [](ui::TOpenDialog& dialog) { dialog.FilterIndex = 2; });
    RecordFileSaver()->Export(std::make_shared<TExportSingleBibRecords>(search.get()), false);
    // 245 is the MARC field of the title; finding its tag shows that the records were written as
    // readable text.
    EXPECT_NE(FileBytes(file + ".txt").find("245"), std::string::npos);
}

TEST_F(RecordCommandsTest, ACSVFileGetsItsEndingUnlessItsNameHoldsOne)
{
    struct TCase {
        std::string Chosen;
        std::string Written;
    };
    // The cases cover the rule: the test is case-sensitive, ".csv" counts anywhere in the name,
    // and an empty name stays empty.
    const TCase cases[] = {{"a", "a.csv"}, {"a.CSV", "a.CSV.csv"}, {"a.csv.txt", "a.csv.txt"}, {"a.csv", "a.csv"},
                           {"", ""}};
    for (const TCase& c : cases) EXPECT_EQ(TRecordFileSaver::CSVFileName(c.Chosen), c.Written) << c.Chosen;

    auto generator = std::make_shared<TTextGenerator>();
    Responder().ExpectSaveFile(File("a.CSV"), [](ui::TOpenDialog& dialog) {
        EXPECT_EQ(dialog.Title, "Save Records");
        EXPECT_EQ(dialog.Filter, "csv|*.*|");
    });
    // No question is queued, because "a.CSV.csv" does not exist before this save.
    RecordFileSaver()->SaveToFile(Text({"1;2"}), generator);
    EXPECT_EQ(FileBytes(File("a.CSV.csv")), "1;2\r\n");
    EXPECT_FALSE(std::filesystem::exists(File("a.CSV")));

    // An existing CSV file is asked about; Cancel writes nothing.
    Responder().ExpectSaveFile(File("a.CSV"));
    Responder().ExpectForm("TFileExistsForm", ui::mrCancel);
    RecordFileSaver()->SaveToFile(Text({"3;4"}), generator);
    EXPECT_EQ(FileBytes(File("a.CSV.csv")), "1;2\r\n");
}

}  // namespace
}  // namespace halvex
